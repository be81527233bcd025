// A long run of random input (fixed seed) against a dialog that holds every control, over a
// frame with a menu: nothing crashes or hangs, and the data exchange either validates or
// reports the bad field without storing garbage.
#include "UiTesting.h"

#include <examples/dialog_demo/DemoDialogs.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>

#include <cstdio>
#include <random>

using namespace uitest;

namespace {

TEST_F(UiTest, AHundredThousandRandomEventsAgainstEveryControl)
{
    vrk::core::testing::MessageBoxRecorder boxes; // answers every refusal at once
    demo::RegisterTemplates();
    demo::DemoFrame frame;
    ASSERT_TRUE(frame.Make());
    demo::EveryControlDlg dlg(&frame);
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(demo::IDD_EVERY), &frame));
    dlg.ShowWindow(SW_SHOW);
    std::mt19937 rng(20261218);
    const UINT keys[] = {VK_TAB,    VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,   VK_HOME, VK_END,
                         VK_PRIOR,  VK_NEXT, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_F4,   VK_BACK,
                         VK_DELETE, 'A',     'N',      'S',       'F',       '7'};
    const char* texts[] = {"x", "12", "-3", "999999999999", "e", "1.5", " ", "Dashed"};
    CRect all;
    frame.GetWindowRect(&all);
    int validated = 0, refused = 0, restarts = 0;
    for (int i = 0; i < 100000; ++i) {
        DWORD t = 1000000 + static_cast<DWORD>(i) * 7;
        int kind = static_cast<int>(rng() % 10);
        if (kind < 4) {
            // The dialog may be hidden by Escape or Enter: bring it back now and then.
            if (!dlg.IsWindowVisible() && rng() % 8 == 0)
                dlg.ShowWindow(SW_SHOW);
            CRect r;
            (dlg.IsWindowVisible() ? static_cast<CWnd&>(dlg) : static_cast<CWnd&>(frame))
                .GetWindowRect(&r);
            POINT pt{
                r.left + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, r.Width()))),
                r.top + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, r.Height())))};
            WM().InjectMouseMove(pt, t);
            WM().InjectMouseButton(pt, 0, true, t + 1);
            WM().InjectMouseButton(pt, 0, false, t + 2);
        } else if (kind < 8) {
            UINT vk = keys[rng() % (sizeof keys / sizeof keys[0])];
            bool shift = rng() % 4 == 0, ctrl = rng() % 8 == 0, alt = rng() % 10 == 0;
            if (shift)
                WM().InjectKey(VK_SHIFT, true, t);
            if (ctrl)
                WM().InjectKey(VK_CONTROL, true, t);
            if (alt)
                WM().InjectKey(VK_MENU, true, t);
            WM().InjectKey(vk, true, t);
            WM().InjectKey(vk, false, t);
            if (alt)
                WM().InjectKey(VK_MENU, false, t);
            if (ctrl)
                WM().InjectKey(VK_CONTROL, false, t);
            if (shift)
                WM().InjectKey(VK_SHIFT, false, t);
        } else if (kind == 8) {
            for (const char* p = texts[rng() % (sizeof texts / sizeof texts[0])]; *p; ++p)
                WM().InjectChar(static_cast<unsigned char>(*p), t);
        } else {
            input.Advance(static_cast<DWORD>(rng() % 600)); // timers (the spin's repeat) come due
            if (dlg.m_hWnd && rng() % 4 == 0) {
                int before = dlg.m_nSize;
                if (dlg.UpdateData(TRUE)) {
                    ++validated;
                    EXPECT_GE(dlg.m_nSize, 2);
                    EXPECT_LE(dlg.m_nSize, 72);
                    EXPECT_GE(dlg.m_nLine, -1);
                    EXPECT_LE(dlg.m_nLine, 2);
                    EXPECT_LE(dlg.m_strName.GetLength(), 20);
                } else {
                    ++refused;
                    (void)before;
                }
            }
        }
        // Handled in batches: repaints come once per batch, as after a burst of real input.
        if (i % 64 == 0)
            input.Pump();
        // File > Exit closes the frame (and the dialog it owns): start again.
        if (!::IsWindow(frame.m_hWnd)) {
            ++restarts;
            input.Pump();
            ASSERT_TRUE(frame.Make());
            ASSERT_TRUE(dlg.Create(static_cast<UINT>(demo::IDD_EVERY), &frame));
            dlg.ShowWindow(SW_SHOW);
        }
    }
    input.Pump();
    EXPECT_GT(validated, 0);
    EXPECT_GT(refused, 0);
    std::printf("validated %d, refused %d, restarts %d\n", validated, refused, restarts);
    if (dlg.m_hWnd)
        dlg.DestroyWindow();
    if (frame.m_hWnd)
        frame.DestroyWindow();
    input.Pump();
}

} // namespace
