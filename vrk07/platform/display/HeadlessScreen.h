// HeadlessScreen: no display needed. Tests and batch programs drive it with input at client
// or screen points (clicks, double-clicks, drags, keys with modifiers, typed text, the wheel),
// take screenshots of any top-level window, and script the input that modal loops (message
// boxes, later dialogs and property sheets) wait for.
//
// Constructing one installs it as the window manager's screen, on a clock of its own that
// moves only with the input (every click comes a second after the previous event, so two
// clicks never make a double-click by accident); destroying it returns the window system to
// its built-in headless mode and the real clock.
//
// Every input call is handled at once (the messages are pumped), except inside a scripted
// step, where the modal loop that ran the step handles it.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/ui/testing/InputDriver.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class CWnd;

namespace vrk::gdi {
class ImageSurface;
}

namespace vrk::display {

class VRK07_API HeadlessScreen : public Screen
{
public:
    HeadlessScreen();
    // bInstall false: a screen for the window manager to own (Screen::CreateDefault), on the
    // real clock.
    explicit HeadlessScreen(bool bInstall);
    ~HeadlessScreen() override;
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // ---- time (milliseconds)
    DWORD Now() const { return m_input.Now(); }
    void Advance(DWORD ms); // also fires the timers that come due

    // ---- mouse; nFlags may hold MK_SHIFT and MK_CONTROL (the keys are held around the event)
    void Click(CWnd* pWnd, CPoint ptClient, UINT nFlags = 0);
    void ClickScreen(CPoint ptScreen, UINT nFlags = 0);
    void DoubleClick(CWnd* pWnd, CPoint ptClient, UINT nFlags = 0);
    void DoubleClickScreen(CPoint ptScreen, UINT nFlags = 0);
    void RightClick(CWnd* pWnd, CPoint ptClient, UINT nFlags = 0);
    void MouseDown(CWnd* pWnd, CPoint ptClient, UINT nFlags = 0);
    void MouseMove(CWnd* pWnd, CPoint ptClient, UINT nFlags = 0);
    void MouseUp(CWnd* pWnd, CPoint ptClient, UINT nFlags = 0);
    void Drag(CWnd* pWnd, CPoint from, CPoint to, UINT nFlags = 0);
    // The wheel turned by nDelta (120 a notch, positive away from the user) over a point.
    void Wheel(CWnd* pWnd, CPoint ptClient, int nDelta, UINT nFlags = 0);

    // ---- keyboard
    void KeyDown(UINT nVirtKey, UINT nFlags = 0);
    void KeyUp(UINT nVirtKey, UINT nFlags = 0);
    void KeyPress(UINT nVirtKey, UINT nFlags = 0); // down and up
    // UTF-8 text, one WM_CHAR per character, to the focus window.
    void TypeText(const char* lpszUtf8);

    // ---- running and looking
    void Pump();
    // A copy of the pixels of pWnd's top-level window (null when it has none).
    std::shared_ptr<vrk::gdi::ImageSurface> Capture(CWnd* pWnd);
    bool SavePng(CWnd* pWnd, const std::string& path);
    // A pixel of pWnd's client area as it is shown (CLR_INVALID outside).
    COLORREF GetPixel(CWnd* pWnd, int x, int y);
    int PresentCount() const { return m_presents; }

    // ---- scripts for modal loops: each step runs when a loop waits for input; with no step
    // left a modal loop ends by itself (a message box takes its default button)
    void Script(std::function<void()> step);
    size_t PendingSteps() const { return m_steps.size(); }

    // ---- Screen
    Kind GetKind() const override { return Kind::Headless; }
    void WindowShown(HWND hWnd, bool bShown) override;
    void WindowMoved(HWND hWnd) override;
    void WindowDestroyed(HWND hWnd) override;
    void Present(HWND hWnd) override;
    bool WaitForInput(int nTimeoutMs) override;

private:
    bool m_bInstalled = false;
    vrk::ui::testing::InputDriver m_input;
    std::deque<std::function<void()>> m_steps;
    int m_presents = 0;
};

} // namespace vrk::display
