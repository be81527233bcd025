/*
 * Stands in for a display: input calls go on to the input driver, while this class keeps a queue
 * of scripted steps and a count of presents. A modal loop that needs input calls WaitForInput,
 * which runs the oldest step, or returns false when the queue is empty.
 */
#include <vrk07/platform/display/HeadlessScreen.h>

#include <vrk07/platform/gdi/detail/ImageSurface.h>

namespace vrk::display {

HeadlessScreen::HeadlessScreen() : HeadlessScreen(true) {}

HeadlessScreen::HeadlessScreen(bool bInstall) : m_bInstalled(bInstall), m_input(bInstall, 1000000)
{
    // Attaching waits for the constructor body, when the members that the overrides use have been
    // built.
    if (bInstall)
        Attach(true);
}

HeadlessScreen::~HeadlessScreen()
{
    // Detaching happens here because the overrides and members are gone by the time the base
    // destructor runs. A screen built with false never attached itself, so it skips this.
    if (m_bInstalled)
        Attach(false);
}

void HeadlessScreen::Pump()
{
    m_input.Pump();
}

void HeadlessScreen::Advance(DWORD ms)
{
    m_input.Advance(ms);
}

void HeadlessScreen::ClickScreen(CPoint pt, UINT nFlags)
{
    m_input.ClickScreen(pt, nFlags);
}

void HeadlessScreen::Click(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_input.Click(pWnd, ptClient, nFlags);
}

void HeadlessScreen::DoubleClickScreen(CPoint pt, UINT nFlags)
{
    m_input.DoubleClickScreen(pt, nFlags);
}

void HeadlessScreen::DoubleClick(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_input.DoubleClick(pWnd, ptClient, nFlags);
}

void HeadlessScreen::RightClick(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_input.RightClick(pWnd, ptClient, nFlags);
}

void HeadlessScreen::MouseDown(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_input.MouseDown(pWnd, ptClient, nFlags);
}

void HeadlessScreen::MouseMove(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_input.MouseMove(pWnd, ptClient, nFlags);
}

void HeadlessScreen::MouseUp(CWnd* pWnd, CPoint ptClient, UINT nFlags)
{
    m_input.MouseUp(pWnd, ptClient, nFlags);
}

void HeadlessScreen::Drag(CWnd* pWnd, CPoint from, CPoint to, UINT nFlags)
{
    m_input.Drag(pWnd, from, to, nFlags);
}

void HeadlessScreen::Wheel(CWnd* pWnd, CPoint ptClient, int nDelta, UINT nFlags)
{
    m_input.Wheel(pWnd, ptClient, nDelta, nFlags);
}

void HeadlessScreen::KeyDown(UINT nVirtKey, UINT nFlags)
{
    m_input.KeyDown(nVirtKey, nFlags);
}

void HeadlessScreen::KeyUp(UINT nVirtKey, UINT nFlags)
{
    m_input.KeyUp(nVirtKey, nFlags);
}

void HeadlessScreen::KeyPress(UINT nVirtKey, UINT nFlags)
{
    m_input.KeyPress(nVirtKey, nFlags);
}

void HeadlessScreen::TypeText(const char* lpszUtf8)
{
    m_input.TypeText(lpszUtf8);
}

std::shared_ptr<vrk::gdi::ImageSurface> HeadlessScreen::Capture(CWnd* pWnd)
{
    return m_input.Capture(pWnd);
}

bool HeadlessScreen::SavePng(CWnd* pWnd, const std::string& path)
{
    auto image = Capture(pWnd);
    // Without a captured image the result is false and nothing is written to path.
    return image && image->SavePng(path);
}

COLORREF HeadlessScreen::GetPixel(CWnd* pWnd, int x, int y)
{
    return m_input.ClientPixel(pWnd, x, y);
}

void HeadlessScreen::Script(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
}

// With no display there is nothing to update for these events.
void HeadlessScreen::WindowShown(HWND, bool) {}
void HeadlessScreen::WindowMoved(HWND) {}
void HeadlessScreen::WindowDestroyed(HWND) {}
void HeadlessScreen::Present(HWND)
{
    ++m_presents;
}

// The timeout is ignored: the call never sleeps, it either runs a step or gives up at once.
bool HeadlessScreen::WaitForInput(int)
{
    if (m_steps.empty())
        return false; // nothing drives this screen: modal loops end by themselves
    // The step leaves the queue before it runs, since it may open another modal loop, whose wait
    // must get the next step and not this one again. It may also add steps through Script.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    // The loop that waits handles the step's input.
    m_input.Hold(true);
    step();
    // Released before returning, so input calls made outside a step are handled at once again.
    m_input.Hold(false);
    return true;
}

} // namespace vrk::display
