/*
 * Puts a filter in front of the X library's process-wide error handler, once, and passes on what
 * it does not swallow.
 */
#include <vrk07/platform/display/detail/X11Errors.h>

#include <dlfcn.h>

// Only the types: the library itself is the one SDL loaded.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace vrk::display::detail {

namespace {

using Handler = int (*)(Display*, XErrorEvent*);
using SetHandler = Handler (*)(Handler);

Handler g_previous = nullptr;

int Filter(Display* display, XErrorEvent* error)
{
    if (error && error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return g_previous ? g_previous(display, error) : 0;
}

} // namespace

void TolerateWakeupsToDestroyedWindows()
{
    static bool done = false;
    if (done)
        return;
    // RTLD_NOLOAD finds the library only if it is already loaded; otherwise done stays false and a
    // later call tries again.
    void* lib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib)
        return;
    auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "XSetErrorHandler"));
    if (set) {
        Handler before = set(&Filter);
        // Were Filter its own predecessor, it would call itself without end.
        if (before != &Filter)
            g_previous = before;
        done = true;
    }
    ::dlclose(lib);
}

} // namespace vrk::display::detail
