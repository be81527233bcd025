// Input routing (hit tests, capture, activation, disabled windows, double-clicks, the wheel),
// the modal message box, and a long random run of input against an edit control and a
// scrolling window.
#include "UiTesting.h"

#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/MessageBoxWnd.h>

#include <deque>
#include <random>

using namespace uitest;

namespace {

// The frame is a popup at screen position (100, 100), 300 wide and 200 high. The logging child
// covers (10, 10) to (110, 60) of it, and the tests choose their points by these rectangles.
class InputTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(
            frame.Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300)));
        ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 10, 110, 60), &frame, 1));
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        UiTest::TearDown();
    }
    // Notes each message before the base class handles it, so messages that the base class
    // consumes are counted too.
    struct Frame : CFrameWnd
    {
        std::vector<UINT> messages;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            messages.push_back(m);
            return CFrameWnd::WindowProc(m, w, l);
        }
    } frame;
    LogWnd child;
};

TEST_F(InputTest, PressesGoToTheWindowUnderThePointerInItsClientCoordinates)
{
    CPoint got(-1, -1);
    child.onMessage = [&](UINT m, WPARAM, LPARAM l) {
        if (m == WM_LBUTTONDOWN)
            got = CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    };
    // The point is given relative to the frame. The child starts at (10, 10), so it sees 15 - 10 =
    // 5 and 17 - 10 = 7.
    input.Click(&frame, POINT{15, 17});
    EXPECT_EQ(got, CPoint(5, 7));
    EXPECT_EQ(child.Count(WM_LBUTTONUP), 1);
    input.Click(&frame, POINT{200, 150}); // beside the child: the frame
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 1);
    // A count of one also shows that the first click, which landed on the child, did not reach the
    // frame as well.
    EXPECT_EQ(std::count(frame.messages.begin(), frame.messages.end(), WM_LBUTTONDOWN), 1);
    EXPECT_EQ(CWnd::GetActiveWindow(), &frame);
}

TEST_F(InputTest, CaptureTakesTheMouseWhereverThePointerIs)
{
    child.SetCapture();
    CPoint got;
    child.onMessage = [&](UINT m, WPARAM, LPARAM l) {
        if (m == WM_LBUTTONUP)
            got = CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    };
    // This point is over the bare frame, yet the captured child gets it in its own coordinates:
    // 250 - 10 = 240 and 150 - 10 = 140.
    input.Click(&frame, POINT{250, 150});
    EXPECT_EQ(got, CPoint(240, 140)); // relative to the child, outside it
    EXPECT_EQ(std::count(frame.messages.begin(), frame.messages.end(), WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(::ReleaseCapture());
    EXPECT_EQ(child.Count(WM_CAPTURECHANGED), 1);
    // The same point once more: with the capture gone, the hit test decides again and the frame
    // gets the press.
    input.Click(&frame, POINT{250, 150});
    EXPECT_EQ(std::count(frame.messages.begin(), frame.messages.end(), WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, DisabledWindowsGetNoInput)
{
    child.EnableWindow(FALSE);
    child.SetFocus();
    input.Click(&frame, POINT{15, 15});
    input.TypeText("x");
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(child.Count(WM_CHAR), 0);
    frame.EnableWindow(FALSE); // a disabled top-level window blocks its children too
    // The child is enabled again so that nothing but the disabled frame can be what stops the next
    // click.
    child.EnableWindow(TRUE);
    input.Click(&frame, POINT{15, 15});
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 0);
    frame.EnableWindow(TRUE);
}

TEST_F(InputTest, DoubleClicksOnlyForWindowsThatAskAndOnlyWhenQuickAndClose)
{
    // gap is the time between the first two presses and dx the sideways distance of the second.
    // downs and dbls are the messages those two presses should give.
    struct Case
    {
        const char* name;
        UINT classStyle;
        DWORD gap;
        int dx;
        int downs, dbls;
    };
    const Case cases[] = {
        {"quick and close", CS_DBLCLKS, 100, 0, 1, 1},
        {"too slow", CS_DBLCLKS, 600, 0, 2, 0},
        {"too far", CS_DBLCLKS, 100, 5, 2, 0},
        {"class without double-clicks", 0, 100, 0, 2, 0},
    };
    for (const Case& c : cases) {
        // A new window for each case, because the double-click style belongs to the window class
        // and the message counts must start at zero.
        LogWnd w;
        ASSERT_TRUE(w.Create(AfxRegisterWndClass(c.classStyle), nullptr, WS_VISIBLE,
                             CRect(150, 10, 250, 60), &frame, 9));
        POINT p = InputDriver::ToScreen(&w, POINT{20, 20});
        // Moves the clock on so that the first press of this case cannot pair with the last press
        // of the case before.
        input.Advance(1000);
        DWORD t = input.Now();
        // The events are injected with their own time stamps instead of going through input.Click,
        // which makes the gap exact and independent of how fast the test runs.
        WM().InjectMouseButton(p, 0, true, t);
        WM().InjectMouseButton(p, 0, false, t + 10);
        POINT q{p.x + c.dx, p.y};
        WM().InjectMouseButton(q, 0, true, t + c.gap);
        WM().InjectMouseButton(q, 0, false, t + c.gap + 10);
        if (c.dbls) {
            // A third press right after a double-click starts again.
            WM().InjectMouseButton(q, 0, true, t + c.gap + 20);
            WM().InjectMouseButton(q, 0, false, t + c.gap + 30);
        }
        input.Pump();
        // The third press sent in the double-click case is one more plain press: there the presses
        // give down, double, down, so 1 + 1 = 2 downs and 1 double. The other cases expect 2 + 0.
        EXPECT_EQ(w.Count(WM_LBUTTONDOWN), c.downs + c.dbls) << c.name;
        EXPECT_EQ(w.Count(WM_LBUTTONDBLCLK), c.dbls) << c.name;
        // The next case puts its window in the same place, so this one has to go first.
        w.DestroyWindow();
    }
}

TEST_F(InputTest, TheWheelGoesToTheFocusWindowAndUpToParentsThatLeaveItAlone)
{
    LogWnd inner;
    ASSERT_TRUE(inner.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), &child, 2));
    inner.SetFocus();
    short delta = 0;
    UINT keys = 0;
    child.onMessage = [&](UINT m, WPARAM w, LPARAM) {
        if (m == WM_MOUSEWHEEL) {
            // The high word holds a signed distance. Without the cast to short, -120 would read as
            // 65416.
            delta = static_cast<short>(HIWORD(w));
            keys = LOWORD(w);
        }
    };
    // The pointer rests on the bare frame, outside both the child and the inner window, so a wheel
    // message reaching them must have followed the focus.
    input.MouseMove(nullptr, POINT{390, 290}); // far from the focus window
    // Sets the key state directly, so that MK_CONTROL appears in the wheel message without a key
    // press being sent. It is cleared right after the wheel turn so that it does not affect later
    // input.
    WM().SetKeyDown(VK_CONTROL, true);
    input.Wheel(nullptr, WM().CursorPos(), -120);
    WM().SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(inner.Count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(child.Count(WM_MOUSEWHEEL), 1); // passed on by DefWindowProc
    EXPECT_EQ(delta, -120);
    EXPECT_TRUE(keys & MK_CONTROL);
}

TEST_F(InputTest, MouseMovesAreMergedWhileTheQueueWaits)
{
    POINT base = InputDriver::ToScreen(&child, POINT{1, 1});
    // The points run from (1, 1) to (20, 1) in the child. All lie inside it, so without merging it
    // would count twenty moves.
    for (int i = 0; i < 20; ++i)
        WM().InjectMouseMove(POINT{base.x + i, base.y}, input.Now());
    input.Pump();
    EXPECT_EQ(child.Count(WM_MOUSEMOVE), 1);
}

// A screen that runs scripted steps whenever a loop waits for input.
class ScriptScreen : public vrk::ui::ScreenPort
{
public:
    // Steps run first in, first out, one for each wait, so input made by one step can be handled
    // before the next begins.
    std::deque<std::function<void()>> steps;
    void WindowShown(HWND, bool) override {}
    void WindowMoved(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void Present(HWND) override {}
    bool WaitForInput(int) override
    {
        // With no steps left the answer is false, which ends the wait of a box that nobody is
        // going to answer.
        if (steps.empty())
            return false;
        // The step leaves the queue before it runs. If it starts a loop that waits in turn, that
        // loop goes on with the following step instead of repeating this one.
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        return true;
    }
};

// Puts the script screen in place for the time of a test. The window manager is given a pointer to
// a member of the fixture, so TearDown has to take it back before the fixture goes.
class MessageBoxTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        WM().SetScreen(&screen);
    }
    void TearDown() override
    {
        WM().SetScreen(nullptr);
        InputTest::TearDown();
    }
    ScriptScreen screen;
};

TEST_F(MessageBoxTest, NobodyAnsweringGivesTheDefaultButtonAndTheTextOnStandardError)
{
    struct Case
    {
        UINT type;
        int answer;
    };
    // No steps are queued, so the default button decides: the second of Yes and No is No, and the
    // third of Yes, No and Cancel is Cancel.
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
                          {MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, IDNO},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}};
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        int r = AfxMessageBox("Out of memory", c.type);
        // Ends the capture begun in this round; a second capture must not start while one is still
        // running.
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, c.answer) << c.type;
        EXPECT_NE(err.find("Out of memory"), std::string::npos);
    }
    EXPECT_EQ(vrk::ui::MessageBoxWnd::Current(), nullptr);
    EXPECT_TRUE(frame.IsWindowEnabled()); // the owner is enabled again
}

TEST_F(MessageBoxTest, AScriptAnswersWithKeysOrTheMouseWhileTheOwnerIsDisabled)
{
    bool ownerDisabled = false;
    std::string text;
    // The box exists only while AfxMessageBox runs, so the step copies what it sees into outer
    // variables. A failed ASSERT here leaves just the step, not the test.
    screen.steps.push_back([&] {
        auto* box = vrk::ui::MessageBoxWnd::Current();
        ASSERT_NE(box, nullptr);
        text = box->Text();
        ownerDisabled = !frame.IsWindowEnabled();
        EXPECT_EQ(box->FocusedButton(), IDYES);
        input.KeyPress(VK_TAB); // to No
        input.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNO), IDNO);
    EXPECT_EQ(text, "Save changes?");
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_EQ(CWnd::GetActiveWindow(), &frame);

    screen.steps.push_back([&] {
        auto* box = vrk::ui::MessageBoxWnd::Current();
        ASSERT_NE(box, nullptr);
        // The button rectangle is in the box's coordinates, so the click is given relative to the
        // box and not to the frame.
        input.Click(box, box->ButtonRect(IDCANCEL).CenterPoint());
    });
    EXPECT_EQ(AfxMessageBox("Go on?", MB_OKCANCEL), IDCANCEL);

    // Clicks on the disabled owner do nothing while the box is up.
    screen.steps.push_back([&] { input.Click(&frame, POINT{15, 15}); });
    // A separate step, so that the click on the owner is handled while the box is still up. Escape
    // then ends a box whose single button is OK, and the answer is IDOK.
    screen.steps.push_back([&] { input.KeyPress(VK_ESCAPE); });
    EXPECT_EQ(AfxMessageBox("Blocked", MB_OK), IDOK);
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 0);
}

TEST_F(MessageBoxTest, ABoxWhoseOwnerGoesAwayEndsUnansweredAndNothingDangles)
{
    // Reports its own destruction through a flag outside the object, since the object cannot be
    // asked once it is gone.
    struct Owner : CFrameWnd
    {
        bool* gone = nullptr;
        ~Owner() override { *gone = true; }
    };
    bool gone = false;
    // Must come from new and must not be deleted here, because it deletes itself with its window.
    // The handle is copied beforehand for the same reason: after the box returns, owner points to
    // nothing.
    Owner* owner = new Owner;
    owner->gone = &gone;
    ASSERT_TRUE(owner->Create(nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100)));
    HWND hOwner = owner->m_hWnd;
    screen.steps.push_back([&] { owner->DestroyWindow(); });
    // A box with Yes and No has no Cancel to report, so ending unanswered gives IDNO. The OK and
    // Cancel box ended by the quit request below gives IDCANCEL.
    EXPECT_EQ(::MessageBox(hOwner, "bye", "t", MB_YESNO), IDNO);
    EXPECT_EQ(vrk::ui::MessageBoxWnd::Current(), nullptr);
    EXPECT_TRUE(gone); // a frame made with new deleted itself with its window
    // A quit request inside a box ends the box and stays for the outer loop.
    screen.steps.push_back([&] { ::PostQuitMessage(5); });
    EXPECT_EQ(AfxMessageBox("quit", MB_OKCANCEL), IDCANCEL);
    EXPECT_TRUE(WM().QuitPosted());
    // The quit request outlives the box, so it has to be cleared here or it would end the next
    // loop to run.
    WM().ClearQuit();
    // A recorder installed by a test still takes the boxes.
    vrk::core::testing::MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(AfxMessageBox("recorded", MB_YESNO), IDYES);
    // Yes is also the default button, so it is this count that shows the recorder took the box.
    EXPECT_EQ(boxes.Count(), 1);
}

// Random input, fixed seed: clicks, drags, keys, characters and the wheel against a frame with
// an edit control and a window with scroll bars, some of it destroying and re-creating them.
TEST_F(InputTest, ALongRandomRunOfInputBreaksNothing)
{
    // Moves its contents with the vertical bar and the wheel, while its horizontal bar can destroy
    // the edit control beside it in the middle of handling input.
    struct Scroller : CWnd
    {
        void OnVScroll(UINT code, UINT pos, CScrollBar*) override
        {
            int p = GetScrollPos(SB_VERT);
            // np may leave the range at either end; SetScrollPos brings it back.
            int np = code == SB_LINEDOWN   ? p + 1
                     : code == SB_LINEUP   ? p - 1
                     : code == SB_PAGEDOWN ? p + 10
                     : code == SB_PAGEUP   ? p - 10
                                           : (code == SB_THUMBTRACK ? static_cast<int>(pos) : p);
            SetScrollPos(SB_VERT, np);
            // Reads the position again instead of using np, so the contents move by what the bar
            // really moved. From 495, a page down asks for 505, the bar stops at 500 and the
            // window scrolls by -5.
            ScrollWindow(0, p - GetScrollPos(SB_VERT));
        }
        // Not owned. It must follow every replacement of the edit control, so make sets it again.
        CWnd* victim = nullptr;
        void OnHScroll(UINT code, UINT, CScrollBar*) override
        {
            // SB_LINEDOWN has the same value as SB_LINERIGHT, so the right arrow adds one and any
            // other code takes one away.
            SetScrollPos(SB_HORZ, GetScrollPos(SB_HORZ) + (code == SB_LINEDOWN ? 1 : -1));
            // A press on the left arrow destroys the edit control from inside this handler,
            // whatever it is doing (it may hold the focus or the mouse).
            if (code == SB_LINELEFT && victim)
                victim->DestroyWindow();
        }
        BOOL OnMouseWheel(UINT, short z, CPoint) override
        {
            // One notch of 120 moves three positions, towards the top when positive. Turns smaller
            // than 40 round to nothing.
            SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) - z / 40);
            return TRUE;
        }
    };
    auto edit = std::make_unique<CEdit>();
    auto view = std::make_unique<Scroller>();
    // Replaces both objects and their windows together. The loop destroys the old windows before
    // calling it again.
    auto make = [&] {
        edit = std::make_unique<CEdit>();
        view = std::make_unique<Scroller>();
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                 CRect(120, 10, 280, 34), &frame, 2009));
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_BORDER,
                                 CRect(120, 40, 290, 190), &frame, 7));
        view->SetScrollRange(SB_VERT, 0, 500);
        view->SetScrollRange(SB_HORZ, 0, 50);
        view->victim = edit.get();
    };
    make();
    std::mt19937 rng(20240607);
    // Takes the remainder of the raw generator output, since the standard distributions may give
    // different numbers with different libraries. n must be above zero.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const UINT keys[] = {VK_LEFT,  VK_RIGHT,   VK_HOME,   VK_END,    VK_BACK, VK_DELETE,
                         VK_SHIFT, VK_CONTROL, VK_RETURN, VK_ESCAPE, VK_TAB,  'A',
                         'Z',      '5',        VK_INSERT, VK_F9,     VK_PRIOR};
    CRect win;
    frame.GetWindowRect(&win);
    DWORD t = input.Now();
    for (int i = 0; i < 100000; ++i) {
        // Steps of 1 to 300 let neighbouring presses fall both close together and further apart in
        // time.
        t += static_cast<DWORD>(1 + pick(300));
        // Reaches from ten pixels outside the frame on one side to nine beyond the other, so some
        // input misses it.
        POINT p{win.left - 10 + pick(win.Width() + 20), win.top - 10 + pick(win.Height() + 20)};
        switch (pick(10)) {
        case 0:
        case 1:
            // Presses and releases are drawn independently, so there are releases without a press
            // and buttons that stay down.
            WM().InjectMouseButton(p, pick(3), pick(2) == 0, t);
            break;
        case 2:
            WM().InjectMouseMove(p, t);
            break;
        case 3:
        case 4:
            WM().InjectKey(keys[pick(static_cast<int>(std::size(keys)))], pick(3) != 0, t);
            break;
        case 5:
        case 6:
            // Two in three are printable ASCII, 32 to 126. The rest come from 0 to 0x2FFF and so
            // include control characters and codes outside ASCII.
            WM().InjectChar(static_cast<UINT>(pick(3) ? 32 + pick(95) : pick(0x3000)), t);
            break;
        case 7:
            // From -240 to 240, which is up to two notches either way with every fraction between.
            WM().InjectWheel(p, pick(481) - 240, t);
            break;
        case 8:
            if (pick(50) == 0)
                edit->SetFocus();
            else if (pick(200) == 0)
                view->SetFocus();
            break;
        default:
            // Besides the rare random rebuild, this makes a new pair once the scroller has
            // destroyed the edit control; otherwise the rest of the run would have no edit control
            // to type into.
            if (pick(500) == 0 || !edit->m_hWnd) {
                edit->DestroyWindow();
                view->DestroyWindow();
                make();
            }
            break;
        }
        // The lambda copies t, so the clock does not refer to a local variable after the test
        // ends.
        WM().SetClock([t] { return t; });
        // Handling the queue at every seventh event lets input pile up, so some of it is still
        // waiting when its window is destroyed.
        if (i % 7 == 0)
            WM().PumpPending();
    }
    WM().PumpPending();
    CString s;
    edit->GetWindowText(s);
    EXPECT_LE(s.GetLength(), 30000);
    EXPECT_TRUE(::IsWindow(edit->m_hWnd));
    int pos = view->GetScrollPos(SB_VERT);
    EXPECT_GE(pos, 0);
    EXPECT_LE(pos, 500);
    // The run leaves keys down and perhaps the mouse captured. That state is held by the window
    // manager and not by the frame, so it is reset here.
    for (int vk = 0; vk < 256; ++vk)
        WM().SetKeyDown(vk, false);
    WM().ReleaseCapture();
}

} // namespace
