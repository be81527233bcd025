// Test support for the window system: a manual clock, input at client points, pumping, and a
// fixture that checks every test leaves no window behind.
#pragma once

#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/Wnd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest {

inline vrk::ui::WindowManager& WM()
{
    return vrk::ui::WindowManager::Get();
}

class Driver
{
public:
    Driver()
    {
        WM().SetClock([this] { return m_time; });
    }
    ~Driver() { WM().SetClock(nullptr); }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    DWORD Now() const { return m_time; }
    void Advance(DWORD ms) { m_time += ms; }
    void Pump() { WM().PumpPending(); }

    static POINT ToScreen(CWnd* w, POINT client)
    {
        ::ClientToScreen(w->m_hWnd, &client);
        return client;
    }
    // Presses far apart in time, so that two clicks never make a double-click.
    void Click(CWnd* w, POINT client, int button = 0)
    {
        m_time += 1000;
        POINT s = ToScreen(w, client);
        WM().InjectMouseMove(s, m_time);
        WM().InjectMouseButton(s, button, true, m_time);
        WM().InjectMouseButton(s, button, false, m_time + 5);
        Pump();
    }
    void DoubleClick(CWnd* w, POINT client)
    {
        m_time += 1000;
        POINT s = ToScreen(w, client);
        for (int i = 0; i < 2; ++i) {
            WM().InjectMouseButton(s, 0, true, m_time);
            WM().InjectMouseButton(s, 0, false, m_time + 5);
            m_time += 50;
        }
        Pump();
    }
    void Down(POINT screen)
    {
        m_time += 10;
        WM().InjectMouseMove(screen, m_time);
        WM().InjectMouseButton(screen, 0, true, m_time);
        Pump();
    }
    void Move(POINT screen)
    {
        m_time += 10;
        WM().InjectMouseMove(screen, m_time);
        Pump();
    }
    void Up(POINT screen)
    {
        m_time += 10;
        WM().InjectMouseButton(screen, 0, false, m_time);
        Pump();
    }
    void Key(UINT vk, bool shift = false, bool ctrl = false)
    {
        m_time += 10;
        if (shift)
            WM().InjectKey(VK_SHIFT, true, m_time);
        if (ctrl)
            WM().InjectKey(VK_CONTROL, true, m_time);
        WM().InjectKey(vk, true, m_time);
        WM().InjectKey(vk, false, m_time);
        if (ctrl)
            WM().InjectKey(VK_CONTROL, false, m_time);
        if (shift)
            WM().InjectKey(VK_SHIFT, false, m_time);
        Pump();
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            WM().InjectChar(static_cast<unsigned char>(*p), m_time);
        Pump();
    }
    void Wheel(int delta)
    {
        m_time += 10;
        WM().InjectWheel(WM().CursorPos(), delta, m_time);
        Pump();
    }

private:
    DWORD m_time = 100000;
};

// The colour of a pixel of a window's client area, from its top-level backing surface.
inline COLORREF ClientPixel(CWnd* w, int x, int y)
{
    vrk::ui::WindowRecord* r = WM().Find(w->m_hWnd);
    vrk::ui::WindowRecord* top = WM().Find(WM().TopLevelOf(w->m_hWnd));
    if (!r || !top || !top->backing)
        return CLR_INVALID;
    POINT o = WM().ClientOriginInBacking(*r);
    return top->backing->GetPixel(o.x + x, o.y + y);
}

// Every test starts and ends with no window, no queued message and no quit request.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WM().PumpPending();
        WM().ClearQuit();
        ASSERT_EQ(WM().WindowCount(), 0u);
    }
    void TearDown() override
    {
        WM().PumpPending();
        WM().ClearQuit();
        EXPECT_EQ(WM().WindowCount(), 0u) << "a test left windows behind";
        for (HWND h : WM().TopLevelWindows())
            ::DestroyWindow(h);
        for (int vk = 0; vk < 256; ++vk)
            WM().SetKeyDown(vk, false);
    }
    Driver input;
};

// A window that records the messages it gets (by name of the test's choosing).
class LogWnd : public CWnd
{
public:
    std::vector<UINT> messages;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        if (onMessage)
            onMessage(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT m) const
    {
        int n = 0;
        for (UINT x : messages)
            n += x == m;
        return n;
    }
};

} // namespace uitest
