// The headless screen driving the ui_demo windows: clicks, typing, scrolling, notifications,
// pixels and screenshots; scripted modal loops; the choice of screen.
#include "../../../examples/ui_demo/DemoWindows.h"

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/MessageBoxWnd.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using vrk::display::HeadlessScreen;
using vrk::display::Screen;

namespace {

// Gives each test a fresh visible frame on a headless screen. Windows that a test creates itself
// must be destroyed before it ends, because TearDown expects none to be left.
class DemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "VRK07 UI demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(40, 40, 680, 460)));
        screen.Pump();
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        screen.Pump();
        EXPECT_EQ(vrk::ui::WindowManager::Get().WindowCount(), 0u);
    }
    // Every visible pixel of the view shows the document at the scroll position.
    void ExpectPatternShown(const char* when)
    {
        CPoint o = frame.m_view.Origin();
        CRect rc;
        frame.m_view.GetClientRect(&rc);
        int bad = 0;
        // Samples a grid rather than each pixel. View pixel (x, y) must show document point (x +
        // o.x, y + o.y), so a scroll that moved the position without repainting is caught.
        for (int y = 0; y < rc.Height(); y += 13)
            for (int x = 0; x < rc.Width(); x += 11)
                bad += screen.GetPixel(&frame.m_view, x, y) != demo::PatternColor(x + o.x, y + o.y);
        EXPECT_EQ(bad, 0) << when << " at " << o.x << "," << o.y;
    }
    // Declared before the frame, so it is constructed first and outlives it.
    HeadlessScreen screen;
    demo::DemoFrame frame;
};

TEST_F(DemoTest, ClickingAndTypingReachTheEditAndItsParentHearsEveryChange)
{
    screen.Click(&frame.m_edit, CPoint(5, 5));
    EXPECT_EQ(CWnd::GetFocus(), &frame.m_edit);
    screen.TypeText("Hi!");
    EXPECT_EQ(frame.EditText(), "Hi!");
    EXPECT_EQ(frame.m_notes, (std::vector<std::string>{"EN_SETFOCUS", "EN_CHANGE:H", "EN_CHANGE:Hi",
                                                       "EN_CHANGE:Hi!"}));
    // Shift+Home selects from the caret back to the start, so the next typed character replaces
    // "Hi!" instead of following it.
    screen.KeyPress(VK_HOME, MK_SHIFT);
    screen.TypeText("\xCE\xBC="); // Greek mu, then '='
    EXPECT_EQ(frame.EditText(), "\xCE\xBC=");
    // Two presses must empty three bytes of text: Backspace removes a whole character, and the mu
    // takes two bytes.
    screen.KeyPress(VK_BACK);
    screen.KeyPress(VK_BACK);
    EXPECT_EQ(frame.EditText(), "");
    // A click into the view takes the focus away from the edit control.
    frame.m_notes.clear();
    screen.Click(&frame.m_view, CPoint(30, 30));
    EXPECT_EQ(frame.m_notes, std::vector<std::string>{"EN_KILLFOCUS"});
}

TEST_F(DemoTest, TheViewScrollsByArrowPageThumbAndWheelAndAlwaysShowsTheRightPixels)
{
    ExpectPatternShown("at the start");
    CRect win;
    frame.m_view.GetWindowRect(&win);
    // Steps in from the exclusive right and bottom edges: 1 for the border, 16 for the horizontal
    // bar below, 8 to the middle of a 16-pixel arrow button. A view ending at (320, 410) would
    // give (311, 385).
    CPoint downArrow(win.right - 1 - 8, win.bottom - 1 - 16 - 8);
    screen.ClickScreen(downArrow);
    EXPECT_EQ(frame.m_view.GetScrollPos(SB_VERT), demo::kLine);
    ExpectPatternShown("after a line");
    screen.ClickScreen(
        CPoint(win.right - 1 - 8, win.bottom - 1 - 16 - 40)); // shaft below the thumb
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    frame.m_view.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nPos, demo::kLine + static_cast<int>(si.nPage));
    ExpectPatternShown("after a page");
    screen.Wheel(&frame.m_view, CPoint(10, 10), -WHEEL_DELTA); // wheel goes to the focus...
    screen.Click(&frame.m_view, CPoint(10, 10));               // ...so the view takes it first
    // Read after the first wheel turn, so whatever that one did does not count and only the second
    // is measured.
    int before = frame.m_view.GetScrollPos(SB_VERT);
    screen.Wheel(&frame.m_view, CPoint(10, 10), -WHEEL_DELTA);
    EXPECT_EQ(frame.m_view.GetScrollPos(SB_VERT), before + 3 * demo::kLine);
    ExpectPatternShown("after the wheel");
    // Drag the horizontal thumb to the far right: the position ends at the limit.
    CPoint hthumb(win.left + 1 + 16 + 4, win.bottom - 1 - 8);
    // With no window given, the points are screen coordinates. The press lands 4 pixels past the
    // left arrow button, on the thumb, which is still at the start of its shaft.
    screen.MouseDown(nullptr, hthumb);
    // The pointer goes far outside the view, so the drag must keep following it there and clamp
    // the position.
    screen.MouseMove(nullptr, CPoint(hthumb.x + 2000, hthumb.y));
    screen.MouseUp(nullptr, CPoint(hthumb.x + 2000, hthumb.y));
    EXPECT_EQ(frame.m_view.GetScrollPos(SB_HORZ), frame.m_view.GetScrollLimit(SB_HORZ));
    ExpectPatternShown("after the thumb");
    EXPECT_GE(frame.m_view.m_nScrollRequests, 4);
}

TEST_F(DemoTest, ScreenshotsAreThePixelsOfTheWindow)
{
    screen.Click(&frame.m_edit, CPoint(5, 5));
    screen.TypeText("shot");
    auto dir = std::filesystem::temp_directory_path() / "vrk07_ui_demo_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "demo.png").string();
    ASSERT_TRUE(screen.SavePng(&frame, path));
    // PNG is lossless, so the reloaded file must equal a fresh capture pixel for pixel; nothing
    // may change the window between the two.
    auto loaded = vrk::gdi::ImageSurface::LoadPng(path);
    auto captured = screen.Capture(&frame);
    ASSERT_TRUE(loaded && captured);
    // The size is that of the frame's rectangle: 680 - 40 = 640 and 460 - 40 = 420.
    ASSERT_EQ(loaded->Width(), 640);
    ASSERT_EQ(loaded->Height(), 420);
    int differ = 0;
    for (int y = 0; y < 420; y += 3)
        for (int x = 0; x < 640; x += 3)
            differ += loaded->GetPixel(x, y) != captured->GetPixel(x, y);
    EXPECT_EQ(differ, 0);
    // The status line under the edit control says what was typed: dark text pixels there.
    CRect status = frame.StatusRect();
    int dark = 0;
    for (int y = status.top; y < status.top + 20; ++y)
        for (int x = status.left; x < status.left + 100; ++x)
            dark += GetRValue(captured->GetPixel(x, y)) < 100 &&
                    GetGValue(captured->GetPixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
    std::filesystem::remove_all(dir);
}

TEST_F(DemoTest, AScriptAnswersAMessageBoxInsideItsModalLoop)
{
    std::string seen;
    // Queued before the box opens, because AfxMessageBox does not return until the box is
    // answered; the step runs inside that call.
    screen.Script([&] {
        auto* box = vrk::ui::MessageBoxWnd::Current();
        // A failed ASSERT leaves only this lambda, not the test; the box would then go unanswered
        // and take its default button.
        ASSERT_NE(box, nullptr);
        seen = box->Text();
        screen.Click(box, box->ButtonRect(IDNO).CenterPoint());
    });
    EXPECT_EQ(AfxMessageBox("Discard the text?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen, "Discard the text?");
    // A step left over here would run in the next modal loop and answer the wrong box.
    EXPECT_EQ(screen.PendingSteps(), 0u);
    // Keys work too, and a box nobody answers takes its default button.
    screen.Script([&] { screen.KeyPress(VK_ESCAPE); });
    EXPECT_EQ(AfxMessageBox("Cancel me", MB_OKCANCEL), IDCANCEL);
    ::testing::internal::CaptureStderr();
    // The second button is made the default so that IDNO cannot be mistaken for a plain
    // first-button answer. The box's text must also appear on stderr, which is captured to check
    // it.
    EXPECT_EQ(AfxMessageBox("Nobody", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Nobody"), std::string::npos);
    // A modal box disables its owner while it is open, so the frame must be enabled again after
    // all three.
    EXPECT_TRUE(frame.IsWindowEnabled());
}

// A queue that never runs empty: a window that posts itself from its handler, or paints
// itself again from every paint.
struct Restless : CWnd
{
    bool paints = false;
    int handled = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            ++handled;
            // Posting from the handler means that a new message is already waiting when this one
            // is done.
            PostMessage(WM_APP);
            return 0;
        }
        if (message == WM_PAINT && paints) {
            ++handled;
            PAINTSTRUCT ps;
            // BeginPaint clears the pending update region, so Invalidate has to come after it;
            // called earlier, its request would be wiped out and the repainting would stop.
            BeginPaint(&ps);
            EndPaint(&ps);
            Invalidate(FALSE);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DemoTest, ModalLoopsSeeTheirInputAndTheirEndWhenTheQueueNeverEmpties)
{
    // WM_APP is posted in both rounds, so the second round adds endless painting to the endless
    // posting.
    for (bool paints : {false, true}) {
        Restless busy;
        busy.paints = paints;
        ASSERT_TRUE(busy.CreateEx(0, nullptr, "busy", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                  nullptr));
        busy.PostMessage(WM_APP);
        // Scripted input still reaches the box ...
        screen.Script([&] {
            auto* box = vrk::ui::MessageBoxWnd::Current();
            ASSERT_NE(box, nullptr);
            box->Press(IDNO);
        });
        EXPECT_EQ(AfxMessageBox("Busy?", MB_YESNO), IDNO) << paints;
        // ... and with none left it takes its default answer instead of spinning for ever.
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(AfxMessageBox("Still busy", MB_YESNO | MB_DEFBUTTON2), IDNO) << paints;
        ::testing::internal::GetCapturedStderr();
        EXPECT_GT(busy.handled, 0) << paints; // the busy window was served meanwhile
        // Ends the stream of messages before the Pump, and removes the window before its C++
        // object leaves scope at the end of the round.
        busy.DestroyWindow();
        screen.Pump();
    }
}

TEST_F(DemoTest, AMessageBoxWrapsAndClipsLongTextToFitTheScreen)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    std::string lines;
    for (int i = 0; i < 400; ++i)
        lines += "line " + std::to_string(i) + "\n";
    const Case cases[] = {
        {"one word of 3300 characters", std::string(3300, 'W')},
        {"3300 characters of short words",
         [] {
             std::string t;
             // Each pass adds 5 characters, so the text stops at exactly 3300, the length of the
             // single-word case, but with places to break.
             while (t.size() < 3300)
                 t += "word ";
             return t;
         }()},
        {"400 lines", lines},
    };
    for (const Case& c : cases) {
        CRect box;
        screen.Script([&] {
            auto* b = vrk::ui::MessageBoxWnd::Current();
            ASSERT_NE(b, nullptr);
            // The box must be measured from inside the script, since it is gone once AfxMessageBox
            // returns.
            b->GetWindowRect(&box);
            b->Press(IDOK);
        });
        EXPECT_EQ(AfxMessageBox(c.text.c_str(), MB_OKCANCEL), IDOK) << c.name;
        // Shows that the script really measured a box: an empty rectangle would meet both upper
        // limits, and IDOK is also what an unanswered box would return.
        EXPECT_GT(box.Width(), 0) << c.name;
        EXPECT_LE(box.Width(), ::GetSystemMetrics(SM_CXSCREEN)) << c.name;
        EXPECT_LE(box.Height(), ::GetSystemMetrics(SM_CYSCREEN)) << c.name;
    }
}

TEST_F(DemoTest, ModifierFlagsAreHeldAroundTheEventAndDoubleClicksArrive)
{
    struct Probe : CWnd
    {
        UINT flags = 0;
        SHORT shift = 0;
        int dbl = 0;
        void OnLButtonDown(UINT f, CPoint) override
        {
            flags = f;
            // Read inside the handler, because the modifier keys are held down only while the
            // event is delivered.
            shift = ::GetKeyState(VK_SHIFT);
        }
        void OnLButtonDblClk(UINT, CPoint) override { ++dbl; }
    } probe;
    ASSERT_TRUE(probe.Create(nullptr, nullptr, WS_VISIBLE, CRect(330, 150, 400, 200), &frame, 7));
    screen.Click(&probe, CPoint(5, 5), MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(probe.flags & (MK_SHIFT | MK_CONTROL | MK_LBUTTON),
              MK_SHIFT | MK_CONTROL | MK_LBUTTON);
    // GetKeyState sets the high bit of its SHORT for a key that is down, so a negative value means
    // held and zero or more means released.
    EXPECT_LT(probe.shift, 0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0); // released after
    screen.Click(&probe, CPoint(5, 5));
    EXPECT_EQ(probe.dbl, 0); // separate clicks stay single
    screen.DoubleClick(&probe, CPoint(5, 5));
    EXPECT_EQ(probe.dbl, 1);
    // The probe is local to this test and goes out of scope before TearDown destroys its parent
    // frame, so its window has to go first.
    probe.DestroyWindow();
}

TEST(ScreenChoiceTest, TheEnvironmentChoosesTheScreen)
{
    struct Case
    {
        const char* screen;  // VRK07_SCREEN, null: unset
        const char* display; // DISPLAY, null: unset
        Screen::Kind kind;
    };
    // VRK07_SCREEN wins over DISPLAY, as the first two rows show. When it is unset, the presence
    // of a display decides; an unknown name without a display gives the headless screen.
    const Case cases[] = {
        {"headless", ":0", Screen::Kind::Headless}, {"sdl", nullptr, Screen::Kind::Sdl},
        {nullptr, nullptr, Screen::Kind::Headless}, {nullptr, ":5", Screen::Kind::Sdl},
        {"bogus", nullptr, Screen::Kind::Headless},
    };
    // Copies the value into a string, because the pointer from getenv may not survive the later
    // setenv and unsetenv calls.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // WAYLAND_DISPLAY is saved and then cleared too, so that the desktop session running the tests
    // cannot sway the rows without a DISPLAY.
    auto screenVar = keep("VRK07_SCREEN"), displayVar = keep("DISPLAY"),
         wayland = keep("WAYLAND_DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Null removes the variable rather than setting it to an empty string, which a program can
    // tell apart from unset.
    auto set = [](const char* name, const char* v) {
        if (v)
            ::setenv(name, v, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("VRK07_SCREEN", c.screen);
        set("DISPLAY", c.display);
        // EXPECT rather than ASSERT: a failing row must not skip the lines below that restore the
        // environment for later tests in this process.
        EXPECT_EQ(Screen::DefaultKind(), c.kind)
            << (c.screen ? c.screen : "-") << " " << (c.display ? c.display : "-");
    }
    set("VRK07_SCREEN", screenVar ? screenVar->c_str() : nullptr);
    set("DISPLAY", displayVar ? displayVar->c_str() : nullptr);
    set("WAYLAND_DISPLAY", wayland ? wayland->c_str() : nullptr);
}

} // namespace
