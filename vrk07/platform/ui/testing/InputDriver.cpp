/*
 * Turns scripted clicks, keys, wheel turns and text into events injected into the window manager,
 * each stamped with the driver's own time. An input method moves the time forward, converts client
 * points to the screen, injects the events with Shift and Control around them, and ends in Settle,
 * which pumps the queue unless the driver is held. The pixel functions read the result from the
 * backing surface of the top-level window.
 */
#include <vrk07/platform/ui/testing/InputDriver.h>

#include <vrk07/platform/core/Utf8.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

namespace vrk::ui::testing {

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

} // namespace

InputDriver::InputDriver(bool bOwnClock, DWORD start) : m_time(start), m_bOwnClock(bOwnClock)
{
    // The clock function keeps a pointer to this driver, so the destructor must take it away
    // again.
    if (m_bOwnClock)
        WM().SetClock([this] { return m_time; });
}

InputDriver::~InputDriver()
{
    if (m_bOwnClock)
        WM().SetClock(nullptr);
}

void InputDriver::Settle()
{
    // Pumps at exactly zero, so holds nest: two calls of Hold(true) need two of Hold(false), and
    // the calls must pair up.
    if (!m_held)
        Pump();
}

void InputDriver::Pump()
{
    WM().PumpPending();
}

void InputDriver::Hold(bool bHold)
{
    m_held += bHold ? 1 : -1;
}

void InputDriver::Advance(DWORD ms)
{
    // While held, the time moves on but nothing is pumped until a later call.
    m_time += ms;
    Settle();
}

POINT InputDriver::ToScreen(CWnd* pWnd, CPoint ptClient)
{
    POINT p = ptClient;
    if (pWnd)
        ::ClientToScreen(pWnd->m_hWnd, &p);
    return p;
}

void InputDriver::Modifiers(UINT nFlags, bool bDown)
{
    // Flags other than these two are ignored, so mouse button bits in nFlags have no effect.
    if (nFlags & MK_SHIFT)
        WM().InjectKey(VK_SHIFT, bDown, m_time);
    if (nFlags & MK_CONTROL)
        WM().InjectKey(VK_CONTROL, bDown, m_time);
}

void InputDriver::Button(POINT pt, int nButton, bool bDown, UINT nFlags)
{
    // The modifier keys go up again straight after the event; in a Shift-drag they are pressed and
    // released around each of its steps.
    Modifiers(nFlags, true);
    WM().InjectMouseButton(pt, nButton, bDown, m_time);
    Modifiers(nFlags, false);
}

void InputDriver::ClickScreen(CPoint pt, UINT nFlags)
{
    m_time += 1000;
    // The pointer is moved first, so that the press happens with the mouse already at the point.
    WM().InjectMouseMove(pt, m_time);
    Modifiers(nFlags, true);
    WM().InjectMouseButton(pt, 0, true, m_time);
    m_time += 5;
    WM().InjectMouseButton(pt, 0, false, m_time);
    Modifiers(nFlags, false);
    // One pump for the whole click: press and release are both injected before it.
    Settle();
}

void InputDriver::Click(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    ClickScreen(ToScreen(pWnd, ptClient), nFlags);
}

void InputDriver::DoubleClickScreen(CPoint pt, UINT nFlags)
{
    m_time += 1000;
    WM().InjectMouseMove(pt, m_time);
    Modifiers(nFlags, true);
    // The presses come 60 ms apart: down at 0, up at 5, down at 60, up at 65.
    for (int i = 0; i < 2; ++i) {
        WM().InjectMouseButton(pt, 0, true, m_time);
        m_time += 5;
        WM().InjectMouseButton(pt, 0, false, m_time);
        m_time += 55;
    }
    Modifiers(nFlags, false);
    Settle();
}

void InputDriver::DoubleClick(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    DoubleClickScreen(ToScreen(pWnd, ptClient), nFlags);
}

void InputDriver::RightClick(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 1000;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Button(p, 1, true, nFlags);
    m_time += 5;
    Button(p, 1, false, nFlags);
    Settle();
}

void InputDriver::MouseDown(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    // Adds 10 ms, not the 1000 of ClickScreen. Two MouseDown and MouseUp pairs in a row have their
    // presses 20 ms apart; call Advance between them to keep them separate.
    m_time += 10;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Button(p, 0, true, nFlags);
    Settle();
}

void InputDriver::MouseMove(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 10;
    Modifiers(nFlags, true);
    WM().InjectMouseMove(ToScreen(pWnd, ptClient), m_time);
    Modifiers(nFlags, false);
    Settle();
}

void InputDriver::MouseUp(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 10;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Button(p, 0, false, nFlags);
    Settle();
}

void InputDriver::Drag(CWnd* pWnd, CPoint from, CPoint to, UINT nFlags)
{
    // One move straight to the end point, with no points between; each of the three steps is
    // pumped by itself unless held.
    MouseDown(pWnd, from, nFlags);
    MouseMove(pWnd, to, nFlags);
    MouseUp(pWnd, to, nFlags);
}

void InputDriver::Wheel(CWnd* pWnd, CPoint ptClient, int nDelta, UINT nFlags)
{
    m_time += 10;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Modifiers(nFlags, true);
    WM().InjectWheel(p, nDelta, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void InputDriver::KeyDown(UINT nVirtKey, UINT nFlags)
{
    m_time += 10;
    // The modifiers stay down after this call; KeyUp with the same nFlags releases them.
    Modifiers(nFlags, true);
    WM().InjectKey(nVirtKey, true, m_time);
    Settle();
}

void InputDriver::KeyUp(UINT nVirtKey, UINT nFlags)
{
    m_time += 10;
    WM().InjectKey(nVirtKey, false, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void InputDriver::KeyPress(UINT nVirtKey, UINT nFlags)
{
    m_time += 10;
    Modifiers(nFlags, true);
    WM().InjectKey(nVirtKey, true, m_time);
    WM().InjectKey(nVirtKey, false, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void InputDriver::TypeText(const char* lpszUtf8)
{
    if (!lpszUtf8)
        return;
    m_time += 10;
    std::string_view text(lpszUtf8);
    // Utf8Decode moves pos past the character it reads, which is what ends the loop. The
    // characters share one time stamp.
    for (size_t pos = 0; pos < text.size();)
        WM().InjectChar(vrk::core::Utf8Decode(text, pos), m_time);
    Settle();
}

std::shared_ptr<vrk::gdi::ImageSurface> InputDriver::Capture(CWnd* pWnd)
{
    if (!pWnd)
        return nullptr;
    Settle();
    WindowRecord* top = WM().Find(WM().TopLevelOf(pWnd->m_hWnd));
    if (!top)
        return nullptr;
    // The surface must exist before UpdateWindow paints into it. The caller gets a clone, so later
    // painting does not change a captured picture.
    WM().EnsureBacking(*top);
    WM().UpdateWindow(top->hwnd);
    return top->backing ? top->backing->Clone() : nullptr;
}

COLORREF InputDriver::ClientPixel(CWnd* pWnd, int x, int y)
{
    if (!pWnd)
        return CLR_INVALID;
    Settle();
    return PixelShown(pWnd, x, y);
}

COLORREF InputDriver::PixelShown(CWnd* pWnd, int x, int y)
{
    if (!pWnd)
        return CLR_INVALID;
    const WindowRecord* r = WM().View(pWnd->m_hWnd);
    const WindowRecord* top = WM().View(WM().TopLevelOf(pWnd->m_hWnd));
    if (!r || !top || !top->backing)
        return CLR_INVALID;
    // With the client origin at (21, 31) in the backing surface, client point (4, 5) is read at
    // (25, 36). The surface is shared by the whole top-level window, so where a child covers the
    // point, the child's pixel is returned.
    POINT o = WM().ClientOriginInBacking(*r);
    if (!WM().VisibleClientInBacking(*r).PtInRect(POINT{o.x + x, o.y + y}))
        return CLR_INVALID;
    return top->backing->GetPixel(o.x + x, o.y + y);
}

} // namespace vrk::ui::testing
