// What the SDL screen asks of the X11 client library directly (X11Errors.cpp).
#pragma once

namespace vrk::display::detail {

// Under X11: a wake-up SDL sent to a window that the program destroyed before the server
// delivered it is no fault of the program. SDL wakes a waiting event loop by sending an event
// to its newest window over a second connection; when that window is destroyed at the same
// moment (a dialog closing), the server answers BadWindow on that connection, and the X
// library's default handler ends the program. Such errors are let pass; every other error
// goes to the handler that was in place. Does nothing where the X library is not loaded.
void TolerateWakeupsToDestroyedWindows();

} // namespace vrk::display::detail
