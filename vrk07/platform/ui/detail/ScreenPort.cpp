// The screens' side of the window manager: the top-level view and the calls a screen makes.
#include <vrk07/platform/ui/detail/ScreenPort.h>

#include <vrk07/platform/ui/detail/WindowManager.h>

namespace vrk::ui {

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

} // namespace

std::optional<TopLevelWindow> TopLevelWindow::Of(HWND hWnd)
{
    // View uses Find, and DestroyRecord tells the screen before it erases the record, so a window
    // on its way out is still found here during WindowDestroyed.
    const WindowRecord* r = WM().View(hWnd);
    if (!r || !r->IsTopLevel())
        return std::nullopt;
    // Only the handle is kept. Each accessor looks the record up again, so an object held longer
    // than its window gives null, an empty rectangle, empty text or style 0.
    return TopLevelWindow(hWnd);
}

vrk::gdi::ImageSurface* TopLevelWindow::Surface() const
{
    const WindowRecord* r = WM().View(m_hWnd);
    // Borrowed from the record, which owns the surface: fetch it again for each use rather than
    // keeping the pointer.
    return r ? r->backing.get() : nullptr;
}

CRect TopLevelWindow::Rect() const
{
    const WindowRecord* r = WM().View(m_hWnd);
    return r ? r->rect : CRect();
}

std::string TopLevelWindow::Text() const
{
    const WindowRecord* r = WM().View(m_hWnd);
    return r ? r->text : std::string();
}

DWORD TopLevelWindow::Style() const
{
    const WindowRecord* r = WM().View(m_hWnd);
    return r ? r->style : 0;
}

void TopLevelWindow::RequestPresent() const
{
    WM().MarkPresent(m_hWnd);
}

void SetScreen(ScreenPort* pScreen)
{
    WM().SetScreen(pScreen);
}

ScreenPort* CurrentScreen()
{
    return WM().Screen();
}

void SetClock(std::function<DWORD()> clock)
{
    WM().SetClock(std::move(clock));
}

namespace screen_input {

void MouseMove(POINT ptScreen, DWORD time)
{
    WM().InjectMouseMove(ptScreen, time);
}

void MouseButton(POINT ptScreen, int nButton, bool bDown, DWORD time)
{
    WM().InjectMouseButton(ptScreen, nButton, bDown, time);
}

void Wheel(POINT ptScreen, int nDelta, DWORD time)
{
    WM().InjectWheel(ptScreen, nDelta, time);
}

void Key(UINT nVirtKey, bool bDown, DWORD time)
{
    WM().InjectKey(nVirtKey, bDown, time);
}

void Char(UINT nCode, DWORD time)
{
    WM().InjectChar(nCode, time);
}

POINT CursorPos()
{
    return WM().CursorPos();
}

DWORD Now()
{
    return WM().Now();
}

void Moved(HWND hWnd, const CRect& rect, bool bRepaint)
{
    // For a top-level window this calls the screen's WindowMoved before it returns, so a screen
    // reporting a move must expect to be called back.
    WM().SetWindowRect(hWnd, rect, bRepaint);
}

void Activated(HWND hWnd)
{
    // A disabled window stays inactive even when the desktop gives it the focus, the same
    // condition ShowWindow applies before activating.
    if (const WindowRecord* r = WM().View(hWnd); r && !(r->style & WS_DISABLED))
        WM().SetActive(hWnd);
}

void Pump()
{
    WM().PumpPending();
}

} // namespace screen_input

} // namespace vrk::ui
