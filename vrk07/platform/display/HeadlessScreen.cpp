#include <vrk07/platform/display/HeadlessScreen.h>

#include <vrk07/platform/core/Utf8.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/Wnd.h>

namespace vrk::display {

namespace {

vrk::ui::WindowManager& WM()
{
    return vrk::ui::WindowManager::Get();
}

} // namespace

HeadlessScreen::HeadlessScreen() : HeadlessScreen(true) {}

HeadlessScreen::HeadlessScreen(bool bInstall) : m_bInstalled(bInstall)
{
    if (!bInstall)
        return;
    WM().SetClock([this] { return m_time; });
    WM().SetScreen(this);
}

HeadlessScreen::~HeadlessScreen()
{
    if (!m_bInstalled)
        return;
    if (WM().Screen() == this)
        WM().SetScreen(nullptr);
    WM().SetClock(nullptr);
}

void HeadlessScreen::Settle()
{
    if (!m_inStep)
        Pump();
}

void HeadlessScreen::Pump()
{
    WM().PumpPending();
}

void HeadlessScreen::Advance(DWORD ms)
{
    m_time += ms;
    Settle();
}

POINT HeadlessScreen::ToScreen(CWnd* pWnd, CPoint ptClient) const
{
    POINT p = ptClient;
    if (pWnd)
        ::ClientToScreen(pWnd->m_hWnd, &p);
    return p;
}

void HeadlessScreen::Modifiers(UINT nFlags, bool bDown)
{
    if (nFlags & MK_SHIFT)
        WM().InjectKey(VK_SHIFT, bDown, m_time);
    if (nFlags & MK_CONTROL)
        WM().InjectKey(VK_CONTROL, bDown, m_time);
}

void HeadlessScreen::Button(POINT pt, int nButton, bool bDown, UINT nFlags)
{
    Modifiers(nFlags, true);
    WM().InjectMouseButton(pt, nButton, bDown, m_time);
    Modifiers(nFlags, false);
}

void HeadlessScreen::ClickScreen(CPoint pt, UINT nFlags)
{
    m_time += 1000;
    WM().InjectMouseMove(pt, m_time);
    Modifiers(nFlags, true);
    WM().InjectMouseButton(pt, 0, true, m_time);
    m_time += 5;
    WM().InjectMouseButton(pt, 0, false, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void HeadlessScreen::Click(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    ClickScreen(ToScreen(pWnd, ptClient), nFlags);
}

void HeadlessScreen::DoubleClickScreen(CPoint pt, UINT nFlags)
{
    m_time += 1000;
    WM().InjectMouseMove(pt, m_time);
    Modifiers(nFlags, true);
    for (int i = 0; i < 2; ++i) {
        WM().InjectMouseButton(pt, 0, true, m_time);
        m_time += 5;
        WM().InjectMouseButton(pt, 0, false, m_time);
        m_time += 55;
    }
    Modifiers(nFlags, false);
    Settle();
}

void HeadlessScreen::DoubleClick(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    DoubleClickScreen(ToScreen(pWnd, ptClient), nFlags);
}

void HeadlessScreen::RightClick(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 1000;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Button(p, 1, true, nFlags);
    m_time += 5;
    Button(p, 1, false, nFlags);
    Settle();
}

void HeadlessScreen::MouseDown(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 10;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Button(p, 0, true, nFlags);
    Settle();
}

void HeadlessScreen::MouseMove(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 10;
    Modifiers(nFlags, true);
    WM().InjectMouseMove(ToScreen(pWnd, ptClient), m_time);
    Modifiers(nFlags, false);
    Settle();
}

void HeadlessScreen::MouseUp(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_time += 10;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Button(p, 0, false, nFlags);
    Settle();
}

void HeadlessScreen::Drag(CWnd* pWnd, CPoint from, CPoint to, UINT nFlags)
{
    MouseDown(pWnd, from, nFlags);
    MouseMove(pWnd, to, nFlags);
    MouseUp(pWnd, to, nFlags);
}

void HeadlessScreen::Wheel(CWnd* pWnd, CPoint ptClient, int nDelta, UINT nFlags)
{
    m_time += 10;
    POINT p = ToScreen(pWnd, ptClient);
    WM().InjectMouseMove(p, m_time);
    Modifiers(nFlags, true);
    WM().InjectWheel(p, nDelta, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void HeadlessScreen::KeyDown(UINT nVirtKey, UINT nFlags)
{
    m_time += 10;
    Modifiers(nFlags, true);
    WM().InjectKey(nVirtKey, true, m_time);
    Settle();
}

void HeadlessScreen::KeyUp(UINT nVirtKey, UINT nFlags)
{
    m_time += 10;
    WM().InjectKey(nVirtKey, false, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void HeadlessScreen::KeyPress(UINT nVirtKey, UINT nFlags)
{
    m_time += 10;
    Modifiers(nFlags, true);
    WM().InjectKey(nVirtKey, true, m_time);
    WM().InjectKey(nVirtKey, false, m_time);
    Modifiers(nFlags, false);
    Settle();
}

void HeadlessScreen::TypeText(const char* lpszUtf8)
{
    if (!lpszUtf8)
        return;
    m_time += 10;
    std::string_view text(lpszUtf8);
    for (size_t pos = 0; pos < text.size();)
        WM().InjectChar(vrk::core::Utf8Decode(text, pos), m_time);
    Settle();
}

std::shared_ptr<vrk::gdi::ImageSurface> HeadlessScreen::Capture(CWnd* pWnd)
{
    if (!pWnd)
        return nullptr;
    Settle();
    vrk::ui::WindowRecord* top = WM().Find(WM().TopLevelOf(pWnd->m_hWnd));
    if (!top)
        return nullptr;
    WM().EnsureBacking(*top);
    WM().UpdateWindow(top->hwnd);
    return top->backing ? top->backing->Clone() : nullptr;
}

bool HeadlessScreen::SavePng(CWnd* pWnd, const std::string& path)
{
    auto image = Capture(pWnd);
    return image && image->SavePng(path);
}

COLORREF HeadlessScreen::GetPixel(CWnd* pWnd, int x, int y)
{
    if (!pWnd)
        return CLR_INVALID;
    Settle();
    vrk::ui::WindowRecord* r = WM().Find(pWnd->m_hWnd);
    vrk::ui::WindowRecord* top = WM().Find(WM().TopLevelOf(pWnd->m_hWnd));
    if (!r || !top || !top->backing)
        return CLR_INVALID;
    POINT o = WM().ClientOriginInBacking(*r);
    if (!WM().VisibleClientInBacking(*r).PtInRect(POINT{o.x + x, o.y + y}))
        return CLR_INVALID;
    return top->backing->GetPixel(o.x + x, o.y + y);
}

void HeadlessScreen::Script(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
}

void HeadlessScreen::WindowShown(HWND, bool) {}
void HeadlessScreen::WindowMoved(HWND) {}
void HeadlessScreen::WindowDestroyed(HWND) {}
void HeadlessScreen::Present(HWND)
{
    ++m_presents;
}

bool HeadlessScreen::WaitForInput(int)
{
    if (m_steps.empty())
        return false; // nothing drives this screen: modal loops end by themselves
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_inStep;
    step();
    --m_inStep;
    return true;
}

} // namespace vrk::display
