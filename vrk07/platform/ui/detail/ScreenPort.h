// The window manager's view of whatever shows the top-level windows and feeds input: the
// display layer's screens (headless, SDL) implement it. With no screen installed the window
// system runs headless on its own: nothing is shown and no input arrives unless a test
// injects it.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vrk::gdi {
class ImageSurface;
}

namespace vrk::ui {

// What a screen sees of a top-level window: its pixels, place, title and style, and a way to
// ask for the pixels to be shown again. Screens never see the window's record.
class TopLevelWindow
{
public:
    // Empty when hWnd names no top-level window.
    static std::optional<TopLevelWindow> Of(HWND hWnd);

    HWND Handle() const { return m_hWnd; }
    // The window's pixels; null until it was first shown.
    vrk::gdi::ImageSurface* Surface() const;
    CRect Rect() const; // on the screen
    std::string Text() const;
    DWORD Style() const;
    // The screen must show the pixels again (it was exposed, or it was just shown): they are
    // presented when the message loop is next idle.
    void RequestPresent() const;

private:
    explicit TopLevelWindow(HWND hWnd) : m_hWnd(hWnd) {}
    HWND m_hWnd;
};

class ScreenPort
{
public:
    virtual ~ScreenPort() = default;

    // A top-level window became visible or hidden, changed its rectangle or its text, or is
    // going away. TopLevelWindow::Of(hWnd) still works during the call.
    virtual void WindowShown(HWND hWnd, bool bShown) = 0;
    virtual void WindowMoved(HWND hWnd) = 0;
    virtual void WindowTextChanged(HWND hWnd) { (void)hWnd; }
    virtual void WindowDestroyed(HWND hWnd) = 0;

    // The surface of a top-level window holds new pixels.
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

// Installs a screen (not owned; null returns to the built-in headless mode), and the one in
// use now (made on first need).
void SetScreen(ScreenPort* pScreen);
ScreenPort* CurrentScreen();
// Replaces the window system's clock (milliseconds; null: the real clock). Headless screens
// run on a clock of their own.
void SetClock(std::function<DWORD()> clock);

// Input as a screen delivers it (screen coordinates, time in milliseconds).
namespace screen_input {
void MouseMove(POINT ptScreen, DWORD time);
void MouseButton(POINT ptScreen, int nButton, bool bDown, DWORD time); // 0 left, 1 right, 2 middle
void Wheel(POINT ptScreen, int nDelta, DWORD time);
void Key(UINT nVirtKey, bool bDown, DWORD time);
void Char(UINT nCode, DWORD time);
POINT CursorPos();
DWORD Now();
// A native window was moved or resized by the user (rect on the screen); the window is
// activated when the desktop gives it the focus.
void Moved(HWND hWnd, const CRect& rect, bool bRepaint);
void Activated(HWND hWnd);
// Runs every message that is ready (headless screens after each input).
void Pump();
} // namespace screen_input

} // namespace vrk::ui
