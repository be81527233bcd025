// Screens show the top-level windows and feed input to the window manager.
//
// The window system asks for a screen the first time it needs one: VRK07_SCREEN=headless or
// VRK07_SCREEN=sdl forces the kind; otherwise SDL is used when a display is present ($DISPLAY
// or $WAYLAND_DISPLAY) and starts, and the headless screen everywhere else.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

#include <memory>
#include <string>

namespace vrk::display {

namespace detail {
class ScreenBridge;
}

class VRK07_API Screen
{
public:
    Screen();
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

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

    // ---- what the window manager tells a screen, and asks of it
    // A top-level window became visible or hidden, changed its rectangle or its text, or is
    // going away.
    virtual void WindowShown(HWND hWnd, bool bShown) = 0;
    virtual void WindowMoved(HWND hWnd) = 0;
    virtual void WindowTextChanged(HWND hWnd);
    virtual void WindowDestroyed(HWND hWnd) = 0;
    // The pixels of a top-level window changed.
    virtual void Present(HWND hWnd) = 0;
    // Delivers pending input, waiting up to nTimeoutMs (negative: no limit) for some; false
    // when no input can ever come.
    virtual bool WaitForInput(int nTimeoutMs) = 0;
    // The desktop's clipboard text; false leaves the clipboard to the window system.
    virtual bool GetClipboardText(std::string& text);
    virtual bool SetClipboardText(const std::string& text);

protected:
    // Makes this screen the window manager's (not owned) or, with false, leaves it.
    void Attach(bool bAttach);

private:
    friend class detail::ScreenBridge;
    std::unique_ptr<detail::ScreenBridge> m_bridge;
};

// Runs the application's message loop until WM_QUIT, or until nothing can ever come (a
// headless screen with nothing to do); returns the exit code of WM_QUIT (0 otherwise).
VRK07_API int RunMessageLoop();

} // namespace vrk::display
