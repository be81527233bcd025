// Window records, creation and destruction, messages and the queue, focus and key state.
#include "UiTesting.h"

#include <vrk07/platform/ui/FrameWnd.h>

using namespace uitest;

namespace {

// Adds nothing to UiTest; it only gives these tests their group name. What it inherits matters:
// every test starts with an empty queue, no quit request and no window, and TearDown reports a
// failure if a window is still counted. That is why each test below destroys its top-level windows
// before it returns, even when the objects live on the stack.
class WindowTest : public UiTest
{
};

// Takes edges, not a size: Rect(10, 10, 60, 60) is 50 by 50. CreateEx in these tests takes
// position, width and height instead, so the two kinds of numbers must not be mixed.
CRect Rect(int l, int t, int r, int b)
{
    return CRect(l, t, r, b);
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrderAndDestructionReversesThem)
{
    LogWnd top;
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200, nullptr, nullptr));
    EXPECT_TRUE(::IsWindow(top.m_hWnd));
    std::vector<UINT> expected = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
    // Stops the test before begin() + 5 could run past the end. Messages after the first five are
    // allowed and not compared, so the 5 below has to follow the length of the expected list.
    ASSERT_GE(top.messages.size(), expected.size());
    EXPECT_EQ(std::vector<UINT>(top.messages.begin(), top.messages.begin() + 5), expected);

    std::vector<std::string> order;
    struct Tracer : CWnd
    {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void OnDestroy() override { log->push_back(name + " destroy"); }
        // Runs last for each window, and passes on to the base class after logging, unlike
        // OnDestroy above.
        void OnNcDestroy() override
        {
            log->push_back(name + " ncdestroy");
            CWnd::OnNcDestroy();
        }
    } a, b;
    // Both tracers write into one vector, so the relative order of parent and child messages can
    // be compared.
    a.log = b.log = &order;
    a.name = "a";
    b.name = "b";
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, Rect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, Rect(0, 0, 20, 20), &a, 2));
    // Copied now because b.m_hWnd is null once the destruction of its parent has taken b along.
    HWND hb = b.m_hWnd;
    a.DestroyWindow();
    // WM_DESTROY travels from the parent down, WM_NCDESTROY from the child up. So b is completely
    // gone before a gets its last message, although only a was destroyed explicitly.
    EXPECT_EQ(order,
              (std::vector<std::string>{"a destroy", "b destroy", "b ncdestroy", "a ncdestroy"}));
    EXPECT_EQ(a.m_hWnd, nullptr);
    EXPECT_EQ(b.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(hb));
    top.DestroyWindow();
}

TEST_F(WindowTest, CreateFailsCleanlyWhenOnCreateRefusesOrTheParentIsGone)
{
    struct Refuse : CWnd
    {
        // A result of -1 from WM_CREATE refuses the window: CreateEx must then return FALSE and
        // leave the object without a handle.
        int OnCreate(LPCREATESTRUCT) override { return -1; }
    } refuse;
    EXPECT_FALSE(refuse.CreateEx(0, nullptr, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(refuse.m_hWnd, nullptr);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Keeps the value of the handle beyond its window's life, to offer it as a parent below.
    HWND stale = parent.m_hWnd;
    parent.DestroyWindow();
    CWnd child;
    EXPECT_FALSE(child.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 5, 5, stale, nullptr));
    // A child window needs a parent, so null is refused here, while the popups in these tests are
    // created with a null parent.
    EXPECT_FALSE(child.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 5, 5, nullptr, nullptr));
}

TEST_F(WindowTest, StaleHandlesFailQuietlyEverywhere)
{
    CWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "gone", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    RECT r{1, 2, 3, 4};
    // Filled beforehand so that the empty string checked below proves that the failed
    // GetWindowText wrote a terminator, and did not just leave the buffer alone.
    char buf[8] = "xyz";
    EXPECT_EQ(::SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a")), 0);
    EXPECT_FALSE(::PostMessage(h, WM_USER, 0, 0));
    EXPECT_FALSE(::DestroyWindow(h));
    EXPECT_FALSE(::GetClientRect(h, &r));
    EXPECT_EQ(::GetWindowText(h, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(::InvalidateRect(h, nullptr, TRUE));
    EXPECT_EQ(::SetFocus(h), nullptr);
    EXPECT_EQ(::SetCapture(h), nullptr);
    // The result is the previous position, so a failed call gives 0, not the 5 passed in.
    EXPECT_EQ(::SetScrollPos(h, SB_VERT, 5, TRUE), 0);
    EXPECT_EQ(::SetTimer(h, 1, 10, nullptr), 0u);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    // These two go through the object instead of the stale handle: w has no window any more, and
    // its members must cope with that too.
    EXPECT_FALSE(w.DestroyWindow());
    EXPECT_EQ(w.SendMessage(WM_USER), 0);
}

TEST_F(WindowTest, PostedMessagesToAWindowDestroyedMeanwhileAreDropped)
{
    LogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(w.PostMessage(WM_USER + 1));
    w.DestroyWindow();
    // Counted after DestroyWindow, since destruction itself sends messages that w records. The
    // object outlives its window, so a wrongly delivered WM_USER + 1 would show up as one more
    // entry.
    size_t before = w.messages.size();
    input.Pump();
    EXPECT_EQ(w.messages.size(), before);
}

TEST_F(WindowTest, AWindowMayDestroyAndDeleteItselfInsideItsHandler)
{
    struct SelfDestruct : CWnd
    {
        bool* deleted = nullptr;
        // Writes through the pointer, so deleted has to be set before the object can die.
        ~SelfDestruct() override { *deleted = true; }
        // Destroys the window first and then the object, all while the click is still being
        // dispatched. Nothing may touch a member after the delete, neither here nor in the code
        // that called the handler.
        void OnLButtonDown(UINT, CPoint) override
        {
            DestroyWindow();
            delete this;
        }
        // Does nothing, so the end of the window does not end the object and the delete in
        // OnLButtonDown stays the only one.
        void PostNcDestroy() override {}
    };
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, Rect(0, 0, 200, 200)));
    bool deleted = false;
    auto* w = new SelfDestruct;
    w->deleted = &deleted;
    ASSERT_TRUE(
        w->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, Rect(10, 10, 60, 60), &frame, 3));
    // The point is in the frame's client coordinates. (20, 20) lies inside the child's 10 to 60
    // square, so the child gets the button message.
    input.Click(&frame, POINT{20, 20});
    EXPECT_TRUE(deleted);
    EXPECT_EQ(frame.GetDlgItem(3), nullptr);

    // Deleting the object from its own OnDestroy must not send it WM_NCDESTROY afterwards.
    struct DieInDestroy : CWnd
    {
        void OnDestroy() override { delete this; }
    };
    auto* d = new DieInDestroy;
    ASSERT_TRUE(d->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, Rect(0, 0, 5, 5), &frame, 4));
    // Saved because d dangles as soon as its window is destroyed.
    HWND hd = d->m_hWnd;
    ::DestroyWindow(hd);
    EXPECT_FALSE(::IsWindow(hd));
    frame.DestroyWindow();
}

TEST_F(WindowTest, ReentrantSendMessageIsBoundedInsteadOfOverflowingTheStack)
{
    struct Echo : CWnd
    {
        // Counts the WM_USER calls now on the stack: raised before the nested send and lowered
        // after it, so it must be back at 0 when the outermost call returns.
        int depth = 0;
        int maxDepth = 0;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_USER) {
                ++depth;
                maxDepth = std::max(maxDepth, depth);
                // The nested result is ignored and each level returns its own w. The outermost
                // call therefore yields 7 wherever the chain is cut off.
                SendMessage(WM_USER, w + 1, l); // forever, were it not bounded
                --depth;
                return static_cast<LRESULT>(w);
            }
            return CWnd::WindowProc(m, w, l);
        }
    } echo;
    ASSERT_TRUE(echo.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(echo.SendMessage(WM_USER, 7), 7);
    EXPECT_EQ(echo.depth, 0);
    // The lower bound shows that ordinary nesting is still delivered, the upper one that the chain
    // stops at the limit.
    EXPECT_GT(echo.maxDepth, 10);
    EXPECT_LE(echo.maxDepth, vrk::ui::kMaxSendDepth);
    echo.DestroyWindow();
}

TEST_F(WindowTest, GeometryOfClientAreaFramesAndScreenPoints)
{
    struct Case
    {
        DWORD style;
        DWORD exStyle;
        CRect client; // expected client rectangle in window coordinates
    };
    // Each window is 100 by 80. A border takes 1 pixel from every side, a scroll bar 16 from the
    // right or the bottom, and the client edge 2 more from every side. With a border and both bars
    // the right edge is 100 - 1 - 16 = 83 and the bottom 80 - 1 - 16 = 63.
    const Case cases[] = {
        {WS_CHILD, 0, Rect(0, 0, 100, 80)},
        {WS_CHILD | WS_BORDER, 0, Rect(1, 1, 99, 79)},
        {WS_CHILD | WS_VSCROLL, 0, Rect(0, 0, 84, 80)},
        {WS_CHILD | WS_HSCROLL | WS_VSCROLL | WS_BORDER, 0, Rect(1, 1, 83, 63)},
        {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, Rect(3, 3, 97, 77)},
    };
    CWnd top;
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "t", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr));
    for (const Case& c : cases) {
        CWnd w;
        ASSERT_TRUE(w.CreateEx(c.exStyle, nullptr, nullptr, c.style | WS_VISIBLE, 10, 20, 100, 80,
                               top.m_hWnd, nullptr));
        CRect client;
        w.GetClientRect(&client);
        // A client rectangle starts at (0, 0) in its own coordinates, so only its size is
        // compared: 82 by 62 for the case with a border and both bars.
        EXPECT_EQ(client, Rect(0, 0, c.client.Width(), c.client.Height())) << std::hex << c.style;
        CRect win;
        w.GetWindowRect(&win);
        // The parent is at (100, 50) and has no border, so the child at (10, 20) lands on (110,
        // 70) and ends 100 and 80 further on.
        EXPECT_EQ(win, Rect(110, 70, 210, 150));
        CPoint p(0, 0);
        w.ClientToScreen(&p);
        // The client origin lies inside the window by the width of the border: (111, 71) for a 1
        // pixel border. Converting back must give (0, 0) again.
        EXPECT_EQ(p, CPoint(110 + c.client.left, 70 + c.client.top));
        w.ScreenToClient(&p);
        EXPECT_EQ(p, CPoint(0, 0));
        w.DestroyWindow();
    }
    top.DestroyWindow();
}

TEST_F(WindowTest, TextStyleIdAndRelations)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW));
    CWnd child;
    // The style passed in lacks WS_CHILD; the check of GetStyle below expects Create to have added
    // it.
    ASSERT_TRUE(
        child.Create(nullptr, "child", WS_VISIBLE | WS_TABSTOP, Rect(0, 0, 10, 10), &frame, 42));
    CString s;
    frame.GetWindowText(s);
    EXPECT_EQ(s, "Main");
    child.SetWindowText("renamed");
    // Room for three characters and the terminator, so "renamed" comes back as "ren" while
    // GetWindowTextLength still reports all 7.
    char buf[4];
    EXPECT_EQ(child.GetWindowText(buf, sizeof buf), 3); // cut to the buffer, terminated
    EXPECT_STREQ(buf, "ren");
    EXPECT_EQ(child.GetWindowTextLength(), 7);
    EXPECT_EQ(child.GetDlgCtrlID(), 42);
    EXPECT_EQ(frame.GetDlgItem(42), &child);
    EXPECT_EQ(child.GetParent(), &frame);
    EXPECT_EQ(child.GetTopLevelParent(), &frame);
    EXPECT_TRUE(frame.IsChild(&child));
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    // The first argument is removed and the second added. The result tells whether the style
    // changed, so adding WS_GROUP again below gives FALSE.
    EXPECT_TRUE(child.ModifyStyle(WS_TABSTOP, WS_GROUP));
    EXPECT_EQ(child.GetStyle() & (WS_TABSTOP | WS_GROUP), WS_GROUP);
    EXPECT_FALSE(child.ModifyStyle(0, WS_GROUP)); // nothing changed
    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());
    // The result is the earlier state, not success: FALSE because the window was enabled until
    // now.
    EXPECT_FALSE(child.EnableWindow(FALSE));
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.EnableWindow(TRUE)); // it was disabled
    frame.DestroyWindow();
}

TEST_F(WindowTest, ZOrderAndHandingAWindowToAnotherObject)
{
    CWnd top;
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &top, 2));
    EXPECT_EQ(top.GetWindow(GW_CHILD), &a); // creation order: the first is on top
    // Both children cover the same rectangle, so only the z-order decides which one is found at
    // this point.
    EXPECT_EQ(::WindowFromPoint(POINT{5, 5}), a.m_hWnd);
    // The two flags make the zero position and size count for nothing; only the place in the
    // z-order changes.
    a.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(top.GetWindow(GW_CHILD), &b);
    EXPECT_EQ(b.GetNextWindow(), &a);
    EXPECT_EQ(::WindowFromPoint(POINT{5, 5}), b.m_hWnd);

    // Another object takes b's messages; b is left without a window.
    LogWnd taker;
    EXPECT_TRUE(taker.SubclassDlgItem(2, &top));
    EXPECT_EQ(b.m_hWnd, nullptr);
    EXPECT_EQ(top.GetDlgItem(2), &taker);
    taker.SendMessage(WM_USER);
    EXPECT_EQ(taker.Count(WM_USER), 1);
    // The window lives on without an object: FromHandle finds none, and the handle can be attached
    // to b again.
    HWND h = taker.Detach();
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_EQ(::SendMessage(h, WM_USER, 0, 0), 0); // nobody listens, nothing breaks
    EXPECT_TRUE(b.Attach(h));
    // A window belongs to one object at a time, and b holds it now.
    EXPECT_FALSE(taker.Attach(h)); // taken
    top.DestroyWindow();
    EXPECT_EQ(b.m_hWnd, nullptr);
}

TEST_F(WindowTest, PreTranslateRunsFromTheTargetUpToItsTopLevelWindowBeforeDispatch)
{
    std::vector<std::string> order;
    struct Pre : LogWnd
    {
        std::vector<std::string>* log = nullptr;
        std::string name;
        bool eat = false;
        // Logs key-down messages only, so other messages of the same key press add no entry. A
        // nonzero result ends the walk and keeps the message from being dispatched.
        BOOL PreTranslateMessage(MSG* m) override
        {
            if (m->message == WM_KEYDOWN)
                log->push_back(name);
            return eat && m->message == WM_KEYDOWN;
        }
    } top, mid, leaf;
    for (Pre* p : {&top, &mid, &leaf})
        p->log = &order;
    top.name = "top";
    mid.name = "mid";
    leaf.name = "leaf";
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(mid.Create(nullptr, nullptr, WS_VISIBLE, Rect(0, 0, 90, 90), &top, 1));
    ASSERT_TRUE(leaf.Create(nullptr, nullptr, WS_VISIBLE, Rect(0, 0, 50, 50), &mid, 2));
    leaf.SetFocus();
    input.KeyPress('A');
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid", "top"}));
    EXPECT_EQ(leaf.Count(WM_KEYDOWN), 1);
    EXPECT_EQ(leaf.Count(WM_CHAR), 1); // translated
    order.clear();
    mid.eat = true;
    input.KeyPress('B');
    // The leaf is asked before mid consumes the key; top is no longer asked. The leaf's count
    // stays at the 1 from the first key.
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid"}));
    EXPECT_EQ(leaf.Count(WM_KEYDOWN), 1); // consumed before dispatch
    top.DestroyWindow();
}

TEST_F(WindowTest, TranslateMessageMakesCharactersFromKeysWithShiftAndCapsLock)
{
    struct Case
    {
        UINT vk;
        bool shift;
        UINT ch;
    };
    // Letter keys use the code of the capital letter, so 'A' without Shift has to come out as 'a'.
    const Case cases[] = {{'A', false, 'a'},           {'A', true, 'A'},
                          {'7', false, '7'},           {'7', true, '&'},
                          {VK_OEM_PERIOD, false, '.'}, {VK_SUBTRACT, false, '-'},
                          {VK_SPACE, false, ' '},      {VK_RETURN, false, '\r'},
                          {VK_BACK, false, '\b'},      {VK_OEM_2, true, '?'}};
    LogWnd w;
    std::vector<UINT> chars;
    w.onMessage = [&](UINT m, WPARAM wp, LPARAM) {
        if (m == WM_CHAR)
            chars.push_back(static_cast<UINT>(wp));
    };
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    w.SetFocus();
    for (const Case& c : cases) {
        chars.clear();
        input.KeyPress(c.vk, (c.shift ? MK_SHIFT : 0));
        // Exactly one character per key; the assertion also keeps chars[0] below from reading an
        // empty vector.
        ASSERT_EQ(chars.size(), 1u) << c.vk;
        EXPECT_EQ(chars[0], c.ch) << c.vk;
    }
    chars.clear();
    input.KeyPress(VK_LEFT);
    input.KeyPress(VK_F9);
    EXPECT_TRUE(chars.empty()); // keys without characters make none
    input.KeyPress(VK_CAPITAL);
    input.KeyPress('Q');
    EXPECT_EQ(chars, std::vector<UINT>{'Q'});
    // Caps Lock is a toggle, so it is pressed again to turn it off. The window manager is shared
    // by all tests, and TearDown only marks keys as not down.
    input.KeyPress(VK_CAPITAL);
    w.DestroyWindow();
}

TEST_F(WindowTest, GetKeyStateFollowsTheMessagesWhileAsyncStateFollowsInput)
{
    LogWnd w;
    SHORT seenShift = 0;
    // Samples the state inside the handler, because by the time Pump returns the Shift release has
    // been processed as well.
    w.onMessage = [&](UINT m, WPARAM wp, LPARAM) {
        if (m == WM_KEYDOWN && wp == 'X')
            seenShift = ::GetKeyState(VK_SHIFT);
    };
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    w.SetFocus();
    // Injecting changes the asynchronous state at once but only queues the message. GetKeyState
    // changes when the message is retrieved. A negative result means the key is down.
    WM().InjectKey(VK_SHIFT, true, input.Now());
    EXPECT_LT(::GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0); // not yet retrieved
    WM().InjectKey('X', true, input.Now());
    // Shift is already up for GetAsyncKeyState before X is handled, yet the handler must still see
    // it down, since its release comes later in the queue.
    WM().InjectKey(VK_SHIFT, false, input.Now());
    input.Pump();
    EXPECT_LT(seenShift, 0);               // down while the X was processed
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0); // up afterwards
    WM().InjectKey('X', false, input.Now());
    // Sets the key state directly, with no message to retrieve, so GetKeyState shows it without a
    // pump.
    WM().SetKeyDown(VK_CONTROL, true);
    EXPECT_LT(::GetKeyState(VK_CONTROL), 0);
    WM().SetKeyDown(VK_CONTROL, false);
    input.Pump();
    w.DestroyWindow();
}

TEST_F(WindowTest, FocusChangesSendKillBeforeSetAndFollowDestruction)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "f", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100)));
    LogWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_VISIBLE, Rect(0, 0, 10, 10), &frame, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_VISIBLE, Rect(20, 0, 30, 10), &frame, 2));
    std::vector<std::string> log;
    // For WM_KILLFOCUS wParam is the window gaining the focus, for WM_SETFOCUS the one losing it.
    // The log thus checks both the order and the partner.
    a.onMessage = [&](UINT m, WPARAM w, LPARAM) {
        if (m == WM_KILLFOCUS)
            log.push_back(reinterpret_cast<HWND>(w) == b.m_hWnd ? "a kill to b" : "a kill");
        if (m == WM_SETFOCUS)
            log.push_back("a set");
    };
    b.onMessage = [&](UINT m, WPARAM w, LPARAM) {
        if (m == WM_SETFOCUS)
            log.push_back(reinterpret_cast<HWND>(w) == a.m_hWnd ? "b set from a" : "b set");
    };
    a.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &a);
    b.SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"a set", "a kill to b", "b set from a"}));
    // The focus window's destruction hands the focus to its parent.
    b.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), &frame);
    a.SetFocus();
    a.EnableWindow(FALSE); // a disabled window keeps no focus
    EXPECT_EQ(CWnd::GetFocus(), &frame);
    frame.DestroyWindow();
    EXPECT_EQ(::GetFocus(), nullptr);
}

TEST_F(WindowTest, PeekAndGetMessageFollowTheClassicOrder)
{
    LogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr));
    // Gets the initial paint out of the way, so that the WM_PAINT seen below comes from the
    // Invalidate call.
    input.Pump(); // the first paint
    w.PostMessage(WM_USER + 1, 11, 22);
    w.Invalidate();
    ::PostQuitMessage(3);
    MSG msg;
    // PM_NOREMOVE leaves the message queued, so GetMessage must return the same one next.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 22);
    // GetMessage returns 0 for WM_QUIT, with the exit code 3 in wParam. The paint was requested
    // before the quit but has to wait behind it.
    EXPECT_FALSE(::GetMessage(&msg, nullptr, 0, 0)); // posted messages, then quit, then paints
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ::DispatchMessage(&msg);
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)); // validated by the default paint
    // Nothing can come headless: GetMessage ends instead of waiting forever.
    EXPECT_FALSE(::GetMessage(&msg, nullptr, 0, 0));
    w.DestroyWindow();
}

TEST_F(WindowTest, AHandlerThatNeverValidatesIsNotAskedToPaintForever)
{
    struct Lazy : CWnd
    {
        int paints = 0;
        // BeginPaint is what normally validates the area. Without it the window stays invalid, and
        // a pump that went by that alone would never finish; one call is expected.
        void OnPaint() override { ++paints; } // no BeginPaint
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr));
    input.Pump();
    EXPECT_EQ(w.paints, 1);
    w.DestroyWindow();
}

TEST_F(WindowTest, PumpingHandlesAllThatIsQueuedButEndsAWindowThatPostsToItselfForever)
{
    struct Echo : CWnd
    {
        long got = 0;
        bool echo = false;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m != WM_USER)
                return CWnd::WindowProc(m, w, l);
            ++got;
            if (echo)
                PostMessage(WM_USER);
            return 0;
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // A large batch, so that a pump that gives up after a modest number of messages fails the
    // count below. Stopping is only right for a window that keeps feeding the queue.
    for (int i = 0; i < 300000; ++i)
        w.PostMessage(WM_USER);
    EXPECT_TRUE(WM().PumpPending());
    EXPECT_EQ(w.got, 300000);
    w.echo = true;
    w.PostMessage(WM_USER);
    EXPECT_TRUE(WM().PumpPending()); // returns although the window never stops
    // The message posted by hand brings the count to 300001; anything above that was posted by the
    // handler itself.
    EXPECT_GT(w.got, 300001);
    // With the echo off, the next pump can drain what is left instead of being cut short again.
    w.echo = false;
    WM().PumpPending();
    w.DestroyWindow();
}

TEST_F(WindowTest, ClosingTheMainWindowPostsQuit)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // Only the main window's end asks for a quit. PumpPending reports that request by returning
    // false, and TearDown clears it for the next test.
    AfxSetMainWnd(&frame);
    EXPECT_EQ(AfxGetMainWnd(), &frame);
    frame.PostMessage(WM_CLOSE);
    EXPECT_FALSE(WM().PumpPending());
    EXPECT_FALSE(::IsWindow(frame.m_hWnd));
    EXPECT_TRUE(WM().QuitPosted());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(WindowTest, FramesMadeWithNewDeleteThemselvesAndOthersAreLeftAlone)
{
    struct Counted : CFrameWnd
    {
        int* deletes = nullptr;
        // Counts through a pointer, so deletes has to be set on every object before it can die.
        ~Counted() override { ++*deletes; }
    };
    // Declared before holder, so it still exists when holder's frame is destructed at the end of
    // the test and counts once more, after the last check.
    int deletes = 0;
    // Made with new, window destroyed: the object goes with it.
    auto* heap = new Counted;
    heap->deletes = &deletes;
    ASSERT_TRUE(heap->Create(nullptr, "heap", WS_POPUP, CRect(0, 0, 10, 10)));
    // The object deletes itself in this call, so heap must not be used afterwards.
    heap->DestroyWindow();
    EXPECT_EQ(deletes, 1);
    // Made with new, deleted while its window lives: destroyed once, by the delete.
    auto* deleted = new Counted;
    deleted->deletes = &deletes;
    ASSERT_TRUE(deleted->Create(nullptr, "deleted", WS_POPUP, CRect(0, 0, 10, 10)));
    // Copied first, because after the delete the object can no longer be asked for its handle.
    HWND h = deleted->m_hWnd;
    delete deleted;
    EXPECT_EQ(deletes, 2);
    EXPECT_FALSE(::IsWindow(h));
    // On the stack or inside another object: the window goes, the object stays.
    struct Holder
    {
        // Keeps frame from starting at the same address as holder.
        int pad = 0;
        Counted frame;
    } holder;
    holder.frame.deletes = &deletes;
    ASSERT_TRUE(holder.frame.Create(nullptr, "member", WS_POPUP, CRect(0, 0, 10, 10)));
    holder.frame.DestroyWindow();
    EXPECT_EQ(deletes, 2);
    EXPECT_EQ(holder.frame.m_hWnd, nullptr);
    // A frame as a child window of the grid's kind: the parent's destruction takes it along.
    CFrameWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_POPUP, CRect(0, 0, 50, 50)));
    auto* child = new Counted;
    child->deletes = &deletes;
    ASSERT_TRUE(
        child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent));
    EXPECT_EQ(child->GetParent(), &parent);
    parent.DestroyWindow();
    // The child's window goes with its parent's and, being made with new, takes its object along:
    // 2 becomes 3. The parent is on the stack and stays.
    EXPECT_EQ(deletes, 3);
}

TEST_F(WindowTest, AHandlerCalledDirectlyDoesNotReplayAnotherWindowsMessage)
{
    CWnd victim;
    ASSERT_TRUE(victim.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    struct Caller : CWnd
    {
        CWnd* other = nullptr;
        // Calls victim's handler while caller's own WM_CLOSE is being processed. The default
        // handling must not apply that message to victim, which would destroy it.
        void OnClose() override { other->OnClose(); } // not its message: nothing to default
    } caller;
    caller.other = &victim;
    ASSERT_TRUE(caller.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    caller.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(victim.m_hWnd));
    victim.OnClose(); // outside any message
    EXPECT_TRUE(::IsWindow(victim.m_hWnd));
    victim.SendMessage(WM_CLOSE); // its own message: the default destroys it
    EXPECT_FALSE(::IsWindow(victim.m_hWnd));
    // Its OnClose never reached the base class, so WM_CLOSE left this window alive.
    caller.DestroyWindow();
}

TEST_F(WindowTest, MessageTablesRouteCommandsAndMessagesToMembers)
{
    struct Host : CWnd
    {
        int changes = 0;
        LRESULT custom = 0;
        void OnChangeName() { ++changes; }
        LRESULT OnCustom(WPARAM w, LPARAM l)
        {
            custom = static_cast<LRESULT>(w) + l;
            return 99;
        }
        // Both tables are static, so the returned pointer stays valid after the call. The 2 has to
        // match the number of entries.
        const vrk::ui::MessageMap* GetMessageMap() const override
        {
            static const vrk::ui::MessageMapEntry entries[] = {
                vrk::ui::OnNotify<&Host::OnChangeName>(EN_CHANGE, 100, 101),
                vrk::ui::OnMessage<&Host::OnCustom>(WM_APP + 5)};
            static const vrk::ui::MessageMap map{nullptr, entries, 2};
            return &map;
        }
    } host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The low word is the control id, the high word the notification code. The range 100 to 101
    // includes both ends, so 101 counts, 102 does not, and 100 fails on its code: one change in
    // all.
    host.SendMessage(WM_COMMAND, MAKEWPARAM(101, EN_CHANGE), 0);
    host.SendMessage(WM_COMMAND, MAKEWPARAM(102, EN_CHANGE), 0);    // other control
    host.SendMessage(WM_COMMAND, MAKEWPARAM(100, EN_KILLFOCUS), 0); // other code
    EXPECT_EQ(host.changes, 1);
    // 99 is the member's own return value, handed back through SendMessage; 3 + 4 = 7 shows that
    // both parameters arrived.
    EXPECT_EQ(host.SendMessage(WM_APP + 5, 3, 4), 99);
    EXPECT_EQ(host.custom, 7);
    host.DestroyWindow();
}

TEST_F(WindowTest, TimersFireWhenDueAndStopWhenKilled)
{
    LogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(w.SetTimer(7, 100), 7u);
    // The clock is manual and has not moved since SetTimer, so the timer is not due, however often
    // the queue is pumped.
    input.Pump();
    EXPECT_EQ(w.Count(WM_TIMER), 0);
    input.Advance(100);
    input.Pump();
    EXPECT_EQ(w.Count(WM_TIMER), 1);
    // A timer repeats until it is killed: another 100 makes it due a second time without a new
    // SetTimer.
    input.Advance(100);
    input.Pump();
    EXPECT_EQ(w.Count(WM_TIMER), 2);
    EXPECT_TRUE(w.KillTimer(7));
    EXPECT_FALSE(w.KillTimer(7));
    // Five more periods pass, but the killed timer adds nothing to the two messages already
    // counted.
    input.Advance(500);
    input.Pump();
    EXPECT_EQ(w.Count(WM_TIMER), 2);
    w.DestroyWindow();
}

} // namespace
