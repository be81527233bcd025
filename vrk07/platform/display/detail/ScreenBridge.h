// A display-layer screen as the window manager sees it: forwards the window manager's calls
// to the Screen. The bridge either refers to its screen (the screen's own) or owns it (a
// screen the window manager made on first need).
#pragma once

#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/ui/detail/ScreenPort.h>

namespace vrk::display::detail {

class ScreenBridge final : public vrk::ui::ScreenPort
{
public:
    explicit ScreenBridge(Screen& screen) : m_screen(&screen) {}
    explicit ScreenBridge(std::unique_ptr<Screen> owned)
        : m_screen(owned.get()), m_owned(std::move(owned))
    {
    }

    Screen* Target() const { return m_screen; }
    // The bridge the window manager uses for the screen.
    static ScreenBridge& Of(Screen& screen) { return *screen.m_bridge; }

    void WindowShown(HWND hWnd, bool bShown) override { m_screen->WindowShown(hWnd, bShown); }
    void WindowMoved(HWND hWnd) override { m_screen->WindowMoved(hWnd); }
    void WindowTextChanged(HWND hWnd) override { m_screen->WindowTextChanged(hWnd); }
    void WindowDestroyed(HWND hWnd) override { m_screen->WindowDestroyed(hWnd); }
    void Present(HWND hWnd) override { m_screen->Present(hWnd); }
    bool WaitForInput(int nTimeoutMs) override { return m_screen->WaitForInput(nTimeoutMs); }
    bool GetClipboardText(std::string& text) override { return m_screen->GetClipboardText(text); }
    bool SetClipboardText(const std::string& text) override
    {
        return m_screen->SetClipboardText(text);
    }

private:
    Screen* m_screen;
    std::unique_ptr<Screen> m_owned;
};

} // namespace vrk::display::detail
