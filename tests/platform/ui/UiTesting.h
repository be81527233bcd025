// Test support for the window system: the window system's input driver (a manual clock,
// input at client points, pumping) and a fixture that checks every test leaves no window
// behind.
#pragma once

#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/testing/InputDriver.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest {

using vrk::ui::testing::InputDriver;

inline vrk::ui::WindowManager& WM()
{
    return vrk::ui::WindowManager::Get();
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
    InputDriver input;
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
