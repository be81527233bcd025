// The window manager's view of whatever shows the top-level windows and feeds input: the
// display layer's screens (headless, SDL) implement it. With no screen installed the window
// system runs headless on its own: nothing is shown and no input arrives unless a test
// injects it.
#pragma once

#include <vrk07/platform/core/Types.h>

#include <functional>
#include <memory>
#include <string>

namespace vrk::ui {

class ScreenPort
{
public:
    virtual ~ScreenPort() = default;

    // A top-level window became visible or hidden, changed its rectangle or its text, or is
    // going away. The window's record and backing surface are still valid during the call.
    virtual void WindowShown(HWND hWnd, bool bShown) = 0;
    virtual void WindowMoved(HWND hWnd) = 0;
    virtual void WindowTextChanged(HWND hWnd) { (void)hWnd; }
    virtual void WindowDestroyed(HWND hWnd) = 0;

    // The backing surface of a top-level window holds new pixels.
    virtual void Present(HWND hWnd) = 0;

    // Called by message loops whose queue is empty. Delivers pending input to the window
    // manager, waiting up to nTimeoutMs (negative: no limit) for some to come. Returns false
    // when no input can ever come (nothing drives this screen), so that a modal loop can end
    // instead of waiting forever.
    virtual bool WaitForInput(int nTimeoutMs) = 0;

    // The desktop's clipboard text, where the screen has one; false leaves the clipboard to
    // the window system, which keeps it in this process.
    virtual bool GetClipboardText(std::string& text)
    {
        (void)text;
        return false;
    }
    virtual bool SetClipboardText(const std::string& text)
    {
        (void)text;
        return false;
    }
};

// Makes the screen that the window manager uses on first need when none was installed; a
// factory set here comes before the display layer's MakeDefaultScreen.
using ScreenFactory = std::function<std::unique_ptr<ScreenPort>()>;
void SetDefaultScreenFactory(ScreenFactory factory);

// The display layer's screen of the environment's kind (display/Screen.cpp). Weak: a program
// without the display layer (the window system's own tests) runs headless on its own, and the
// window manager asks for it on first need rather than a static initialiser registering it.
[[gnu::weak]] std::unique_ptr<ScreenPort> MakeDefaultScreen();

} // namespace vrk::ui
