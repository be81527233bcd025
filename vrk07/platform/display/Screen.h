// Screens show the top-level windows and feed input to the window manager.
//
// The window system asks for a screen the first time it needs one: VRK07_SCREEN=headless or
// VRK07_SCREEN=sdl forces the kind; otherwise SDL is used when a display is present ($DISPLAY
// or $WAYLAND_DISPLAY) and starts, and the headless screen everywhere else.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ScreenPort.h>

#include <memory>

namespace vrk::display {

class VRK07_API Screen : public vrk::ui::ScreenPort
{
public:
    enum class Kind
    {
        Headless,
        Sdl,
    };
    virtual Kind GetKind() const = 0;

    // The kind the environment asks for (VRK07_SCREEN, then the presence of a display).
    static Kind DefaultKind();
    // A screen of the default kind; headless when SDL was asked for but cannot start.
    static std::unique_ptr<Screen> CreateDefault();
    // Makes screen the window manager's screen for the rest of the program and owns it.
    static Screen* Install(std::unique_ptr<Screen> screen);
    // The screen the window manager uses now, if it is one of ours.
    static Screen* Current();
};

// Runs the application's message loop until WM_QUIT, or until nothing can ever come (a
// headless screen with nothing to do); returns the exit code of WM_QUIT (0 otherwise).
VRK07_API int RunMessageLoop();

} // namespace vrk::display
