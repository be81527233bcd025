// Test support: drives the window system's input without a display, on a clock that moves
// only with the input (every click comes a second after the previous event, so two clicks
// never make a double-click by accident). Input goes in at client or screen points (clicks,
// double-clicks, drags, keys with modifiers, typed text, the wheel) and is handled at once:
// the messages are pumped, unless the driver is held (a modal loop that runs a scripted step
// handles the step's input itself).
//
//     vrk::ui::testing::InputDriver input;
//     input.Click(&button, CPoint(5, 5));
//     input.TypeText("abc");
//     EXPECT_EQ(input.ClientPixel(&view, 0, 0), RGB(255, 255, 255));
//
// The headless screen of the display layer drives its input through one of these.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Point.h>

#include <memory>

class CWnd;

namespace vrk::gdi {
class ImageSurface;
}

namespace vrk::ui::testing {

class VRK07_API InputDriver
{
public:
    // bOwnClock: the window system runs on this driver's clock while it exists (back to the
    // real clock afterwards); otherwise only the input's times come from it.
    explicit InputDriver(bool bOwnClock = true, DWORD start = 100000);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    // ---- time (milliseconds)
    DWORD Now() const { return m_time; }
    void Advance(DWORD ms); // also fires the timers that come due

    // ---- mouse; nFlags may hold MK_SHIFT and MK_CONTROL (the keys are held around the event).
    // A null window takes the point as a screen point.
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
    // While held, input is queued but not pumped.
    void Hold(bool bHold);
    // A copy of the pixels of pWnd's top-level window, painted up to date (null when it has
    // none).
    std::shared_ptr<vrk::gdi::ImageSurface> Capture(CWnd* pWnd);
    // A pixel of pWnd's client area as it is shown (CLR_INVALID outside its visible part),
    // once the input so far is handled.
    COLORREF ClientPixel(CWnd* pWnd, int x, int y);
    // The same as it is shown right now, without handling anything first.
    static COLORREF PixelShown(CWnd* pWnd, int x, int y);
    // A client point of pWnd on the screen (a null window: the point itself).
    static POINT ToScreen(CWnd* pWnd, CPoint ptClient);

private:
    void Modifiers(UINT nFlags, bool bDown);
    void Button(POINT pt, int nButton, bool bDown, UINT nFlags);
    void Settle();

    DWORD m_time;
    int m_held = 0;
    bool m_bOwnClock;
};

} // namespace vrk::ui::testing
