// Buttons, the up-down control, the tab control and statics.
#include "UiTesting.h"

#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>
#include <vrk07/platform/ui/Static.h>
#include <vrk07/platform/ui/TabCtrl.h>
#include <vrk07/platform/ui/detail/TabLayout.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// The hook on the parent sorts what the controls send into four lists, and the tests compare whole
// lists, so a message too many, one missing or one out of order fails them. The lists keep growing
// through a test; one that checks twice clears them in between. Tests that make a parent of their
// own get nothing here unless they hook it up themselves.
class SmallControlsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400,
                                    300, nullptr, nullptr));
        // Installed after CreateEx, so the parent's creation messages never reach it. It returns
        // nothing and can only record; a parent that has to answer a notification is a Refuser.
        parent.onMessage = [this](UINT m, WPARAM w, LPARAM l) {
            if (m == WM_COMMAND)
                commands.push_back({LOWORD(w), HIWORD(w)});
            if (m == WM_NOTIFY) {
                const NMHDR* h = reinterpret_cast<const NMHDR*>(l);
                notifies.push_back(h->code);
                // The header is the first member of NMUPDOWN, so the same lParam may be read as
                // the larger record, but only once the code says that it is one.
                if (h->code == UDN_DELTAPOS) {
                    const NMUPDOWN* u = reinterpret_cast<const NMUPDOWN*>(l);
                    deltas.push_back({u->iPos, u->iDelta});
                }
            }
            // The position travels in the high word, 16 bits wide; the cast to short brings a
            // negative one back with its sign. Other scroll codes are left out.
            if (m == WM_VSCROLL && LOWORD(w) == SB_THUMBPOSITION)
                positions.push_back(static_cast<short>(HIWORD(w)));
        };
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        UiTest::TearDown();
    }
    LogWnd parent;
    std::vector<std::pair<UINT, UINT>> commands;
    std::vector<UINT> notifies;
    std::vector<std::pair<int, int>> deltas;
    std::vector<int> positions;
};

// A refusing parent: answers UDN_DELTAPOS and TCN_SELCHANGING with "no".
class Refuser : public LogWnd
{
public:
    bool refuse = true;
    // TRUE says that the notification was answered and *pResult holds the answer. For both codes
    // nonzero means no: the step or the change of tab does not happen. Other codes return FALSE
    // and leave *pResult untouched.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        if (code == UDN_DELTAPOS || code == TCN_SELCHANGING) {
            *pResult = refuse ? 1 : 0;
            return TRUE;
        }
        return FALSE;
    }
};

TEST_F(SmallControlsTest, AutoRadioButtonsCheckOneOfTheirGroup)
{
    CButton r1, r2, r3, r4, check;
    // WS_GROUP opens a group that runs until the next control with that style: r1, r2 and r3
    // belong together, r4 starts the second group and the check box ends it.
    r1.Create("One", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 0, 80, 16),
              &parent, 1);
    r2.Create("Two", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 20, 80, 36), &parent, 2);
    r3.Create("Three", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 40, 80, 56), &parent,
              3);
    // A new group: its button keeps its check when the first group changes.
    r4.Create("Other", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 60, 80, 76),
              &parent, 4);
    check.Create("Tick", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_GROUP, CRect(0, 80, 80, 96),
                 &parent, 5);
    // A check set by the program sends no BN_CLICKED, so identifier 4 is missing from the commands
    // compared below.
    r4.SetCheck(BST_CHECKED);
    input.Click(&r2, CPoint(5, 5));
    EXPECT_EQ(r2.GetCheck(), BST_CHECKED);
    input.Click(&r3, CPoint(5, 5));
    EXPECT_EQ(r2.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(r3.GetCheck(), BST_CHECKED);
    EXPECT_EQ(r1.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(r4.GetCheck(), BST_CHECKED);
    // Checked radio buttons are the group's tab stop.
    EXPECT_TRUE(r3.GetStyle() & WS_TABSTOP);
    EXPECT_FALSE(r2.GetStyle() & WS_TABSTOP);
    input.Click(&check, CPoint(5, 5));
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    check.SetFocus();
    // Space works as a click on the focused box: it clears the check and sends the second {5,
    // BN_CLICKED}.
    input.KeyPress(VK_SPACE);
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(commands, (std::vector<std::pair<UINT, UINT>>{
                            {2, BN_CLICKED}, {3, BN_CLICKED}, {5, BN_CLICKED}, {5, BN_CLICKED}}));
    // A press that leaves the button before it comes up is no click; a disabled one gets none.
    commands.clear();
    // Points in the parent's client area: (5, 85) is 5 pixels into the check box, whose top is 80,
    // and (300, 200) is outside every button. The mouse calls take screen points, hence the
    // conversion.
    POINT in{5, 85}, out{300, 200};
    ::ClientToScreen(parent.m_hWnd, &in);
    ::ClientToScreen(parent.m_hWnd, &out);
    input.MouseDown(nullptr, in);
    input.MouseMove(nullptr, out);
    input.MouseUp(nullptr, out);
    check.EnableWindow(FALSE);
    input.Click(&check, CPoint(5, 5));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    // The buttons are locals and the parent belongs to the fixture, so their windows must go here,
    // before the objects do.
    for (CButton* b : {&r1, &r2, &r3, &r4, &check})
        b->DestroyWindow();
}

TEST_F(SmallControlsTest, ThreeStateAndPlainCheckBoxes)
{
    CButton tri, plain;
    tri.Create("Tri", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(0, 0, 80, 16), &parent, 1);
    plain.Create("Plain", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 20, 80, 36), &parent, 2);
    std::vector<int> seen;
    // From unchecked, three clicks go once round the cycle and end where they began.
    for (int i = 0; i < 3; ++i) {
        input.Click(&tri, CPoint(5, 5));
        seen.push_back(tri.GetCheck());
    }
    EXPECT_EQ(seen, (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    // Unlike the automatic styles, BS_CHECKBOX leaves its state alone when clicked.
    input.Click(&plain, CPoint(5, 5)); // the owner decides a plain box's state
    EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED);
    plain.SetCheck(BST_INDETERMINATE); // not a three-state box: plain checked
    EXPECT_EQ(plain.GetCheck(), BST_CHECKED);
    tri.DestroyWindow();
    plain.DestroyWindow();
}

// A group box lies above the controls it frames (it comes first) and paints only its frame
// and caption: whatever repaints, the controls inside stay visible and take the clicks.
TEST_F(SmallControlsTest, AGroupBoxLeavesTheControlsItFramesVisible)
{
    CButton box, tick;
    CEdit edit;
    box.Create("Frame", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 210, 150), &parent, 1);
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(40, 40, 160, 62), &parent, 2);
    tick.Create("Tick", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(40, 80, 160, 96), &parent,
                3);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Samples one point in each control, in that control's own coordinates. The box's edge has to
    // differ from both background colours, which shows that the frame itself was drawn and not
    // merely left uncovered.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(InputDriver::PixelShown(&edit, 60, 10), window); // the edit's white field
        EXPECT_EQ(InputDriver::PixelShown(&tick, 6, 8), window);   // the inside of the tick box
        EXPECT_NE(InputDriver::PixelShown(&box, 0, 70), face);     // the box's etched left edge
        EXPECT_NE(InputDriver::PixelShown(&box, 0, 70), window);
    };
    parent.Invalidate();
    parent.UpdateWindow();
    check("whole dialog painted");
    // The critical case: the edit and the tick box are not asked to repaint, so a box that filled
    // its inside would wipe them out here.
    box.Invalidate();
    box.UpdateWindow();
    check("only the box painted again");
    box.SetWindowText("Another caption");
    parent.UpdateWindow();
    check("caption changed");
    input.Click(&tick, CPoint(6, 8));
    EXPECT_EQ(tick.GetCheck(), BST_CHECKED);
    // The list type is spelled out because the pointers are of different classes and a bare braced
    // list could not deduce one.
    for (CWnd* w : std::initializer_list<CWnd*>{&box, &edit, &tick})
        w->DestroyWindow();
}

class SpinTest : public SmallControlsTest
{
protected:
    // The buddy has to be made first: UDS_AUTOBUDDY takes the window that comes just before the
    // spin control. The spin's own rectangle matters little with an alignment style, which moves
    // it to the buddy's edge.
    void Make(DWORD style)
    {
        ASSERT_TRUE(
            buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 70, 30), &parent, 20));
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 16, 20), &parent, 21));
    }
    void TearDown() override
    {
        // Both children go before the base class destroys their parent.
        spin.DestroyWindow();
        buddy.DestroyWindow();
        SmallControlsTest::TearDown();
    }
    CString Text()
    {
        CString s;
        buddy.GetWindowText(s);
        return s;
    }
    CEdit buddy;
    CSpinButtonCtrl spin;
};

TEST_F(SpinTest, AutoBuddyAlignsRightAndShowsTheInteger)
{
    Make(UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS);
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    CRect b, s;
    buddy.GetWindowRect(&b);
    spin.GetWindowRect(&s);
    // The buddy was made at x 10, so b.left - 10 is the screen x of the parent's client origin,
    // and adding 70 gives the old right edge on the screen.
    EXPECT_EQ(s.right, 70 + b.left - 10); // at the buddy's old right edge
    // 45, one more than the 44 left beside a 16-pixel spin: the two overlap by one pixel.
    EXPECT_EQ(b.Width(), 60 - 16 + 1);    // the buddy gave up the spin's width
    EXPECT_EQ(s.Height(), b.Height());
    // The classic range starts 100..0: the up arrow goes towards 0.
    int lo = 0, hi = 0;
    spin.GetRange(lo, hi);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 0);
    spin.SetRange(2, 72);
    spin.SetPos(10);
    EXPECT_EQ(Text(), "10");
    CRect c;
    spin.GetClientRect(&c);
    input.Click(&spin, CPoint(c.Width() / 2, 2)); // up
    EXPECT_EQ(Text(), "11");
    input.Click(&spin, CPoint(c.Width() / 2, c.Height() - 2)); // down
    input.Click(&spin, CPoint(c.Width() / 2, c.Height() - 2));
    EXPECT_EQ(Text(), "9");
    // Each pair is the position before the step and the change asked for: 10 + 1, 11 - 1, 10 - 1.
    // SetPos adds no entry, as it asks nobody.
    EXPECT_EQ(deltas, (std::vector<std::pair<int, int>>{{10, 1}, {11, -1}, {10, -1}}));
    // The positions after the same three steps, reported once the step is made.
    EXPECT_EQ(positions, (std::vector<int>{11, 10, 9}));
    // Up and Down in the buddy step it (a dialog hands them over); the range holds.
    spin.SetPos(71);
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0);
    // The first key goes from 71 to 72; without UDS_WRAP the second stays at the end of the range.
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin.GetPos(), 72);
    spin.SetPos(500);
    EXPECT_EQ(LOWORD(spin.GetPos()), 72);
}

TEST_F(SpinTest, TheBuddysTextIsWhereTheNextStepStarts)
{
    // UDS_NOTHOUSANDS keeps the separator out, so the text is "1235" and not "1,235".
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    spin.SetRange(0, 5000);
    buddy.SetWindowText("1234");
    // SetPos was never called: GetPos reads the number out of the buddy's text.
    EXPECT_EQ(spin.GetPos(), 1234);
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Text(), "1235");
    // A buddy with letters: the high word says so and the last position stays.
    buddy.SetWindowText("12ab");
    // GetPos packs two values: the low word is the position, and a nonzero high word says that the
    // text could not be read as one.
    int p = spin.GetPos();
    EXPECT_NE(HIWORD(p), 0);
    EXPECT_EQ(LOWORD(p), 1235);
}

TEST_F(SpinTest, ThousandsSeparatorsWrapAndRefusal)
{
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_WRAP);
    // 100000 does not fit in 16 bits, so the range and positions go through the 32-bit calls.
    spin.SetRange32(0, 100000);
    spin.SetPos32(99999);
    EXPECT_EQ(Text(), "99,999");
    // The step has to read "99,999" back as 99999, separator included, before it adds one.
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Text(), "100,000");
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0); // wraps to the lower end
    EXPECT_EQ(Text(), "0");
    EXPECT_EQ(spin.GetPos32(), 0);
}

TEST_F(SpinTest, HoldingAnArrowRepeatsOnTheClock)
{
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    spin.SetRange(0, 100);
    spin.SetPos(0);
    CRect c;
    spin.GetClientRect(&c);
    POINT up{c.Width() / 2, 2};
    ::ClientToScreen(spin.m_hWnd, &up);
    // The press itself makes the first step, before any time has passed.
    input.MouseDown(nullptr, up);
    EXPECT_EQ(spin.GetPos(), 1);
    // 399 ms and then 1 ms more pin the first delay at exactly 400.
    input.Advance(399);
    input.Pump();
    EXPECT_EQ(spin.GetPos(), 1); // the first repeat waits
    input.Advance(1);
    input.Pump();
    EXPECT_EQ(spin.GetPos(), 2);
    // After the first repeat the pace is 80 ms: five rounds take the position from 2 to 7. Pumping
    // in each round lets every repeat be handled before the clock moves on.
    for (int i = 0; i < 5; ++i) {
        input.Advance(80);
        input.Pump();
    }
    EXPECT_EQ(spin.GetPos(), 7);
    input.MouseUp(nullptr, up);
    // Long enough for many repeats, so an unchanged position shows that the release stopped them.
    input.Advance(1000);
    input.Pump();
    EXPECT_EQ(spin.GetPos(), 7);
}

TEST_F(SmallControlsTest, AParentCanRefuseAStep)
{
    Refuser p2;
    ASSERT_TRUE(
        p2.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CEdit buddy;
    CSpinButtonCtrl spin;
    // The buddy comes before the spin control here too, for UDS_AUTOBUDDY to find it.
    buddy.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &p2, 1);
    spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT, CRect(50, 0, 66, 20), &p2,
                2);
    spin.SetRange(0, 10);
    spin.SetPos(3);
    // The parent answers UDN_DELTAPOS with 1, so the position stays 3; the same key goes through
    // once refuse is off.
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin.GetPos(), 3);
    p2.refuse = false;
    spin.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin.GetPos(), 4);
    p2.DestroyWindow();
}

TEST(TabLayout, TabsWrapIntoRowsAndTheSelectedOneGrows)
{
    using namespace vrk::ui::detail;
    // Each tab is its text width plus 12 and the height is 13 plus 6, starting at (2, 2): 30 gives
    // 42 wide, 40 gives 52. 10 would give 22, and the minimum width applies instead.
    TabGeometry one = LayoutTabs({30, 40, 10}, 400, 13, false);
    ASSERT_EQ(one.tabs.size(), 3u);
    EXPECT_EQ(one.rows, 1);
    EXPECT_EQ(one.tabHeight, 19);
    EXPECT_EQ(one.tabs[0], CRect(2, 2, 2 + 42, 21));
    EXPECT_EQ(one.tabs[1].left, one.tabs[0].right);
    EXPECT_EQ(one.tabs[1].Width(), 52);
    EXPECT_EQ(one.tabs[2].Width(), kTabMinWidth);
    // It reaches one pixel down over the display area's top edge (y 21).
    EXPECT_EQ(DrawnTabRect(one, 1, 1), CRect(one.tabs[1].left - 2, 0, one.tabs[1].right + 2, 22));
    // x 43 is the last pixel of tab 0, but a selected tab 1 grows 2 pixels to each side and covers
    // it. With tab 2 selected the same point belongs to tab 0 again.
    EXPECT_EQ(HitTestTabs(one, CPoint(one.tabs[1].left - 1, 5), 1), 1); // the grown part
    EXPECT_EQ(HitTestTabs(one, CPoint(one.tabs[1].left - 1, 5), 2), 0);
    EXPECT_EQ(HitTestTabs(one, CPoint(300, 5), 0), -1);
    // Two 72-pixel tabs fit in a row of 160.
    TabGeometry rows = LayoutTabs({60, 60, 60, 60}, 160, 13, true);
    // Two tabs end at 2 + 2 * 72 = 146; a third would end at 218, past 160, and opens the second
    // row. With the last argument false they stay in one row, however wide.
    EXPECT_EQ(rows.rows, 2);
    EXPECT_EQ(rows.tabs[2], CRect(2, 2 + 19, 74, 2 + 2 * 19));
    EXPECT_EQ(LayoutTabs({60, 60, 60, 60}, 160, 13, false).rows, 1);
    CRect r(0, 0, 200, 150);
    // False turns the control's rectangle into the display area: 4 pixels off the left, right and
    // bottom, and at the top 2 + 2 * 19 + 2 = 42. True undoes exactly that.
    AdjustTabRect(rows, false, r);
    EXPECT_EQ(r, CRect(4, 2 + 2 * 19 + 2, 196, 146));
    AdjustTabRect(rows, true, r);
    EXPECT_EQ(r, CRect(0, 0, 200, 150));
}

TEST_F(SmallControlsTest, TabSelectionChangesAskTheParent)
{
    Refuser p2;
    p2.refuse = false;
    ASSERT_TRUE(
        p2.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // Records into the fixture's list, while Refuser's OnNotify gives the answer.
    p2.onMessage = [&](UINT m, WPARAM, LPARAM l) {
        if (m == WM_NOTIFY)
            notifies.push_back(reinterpret_cast<NMHDR*>(l)->code);
    };
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &p2, 9));
    EXPECT_EQ(tab.GetCurSel(), -1);
    tab.InsertItem(0, "One");
    tab.InsertItem(1, "Two");
    tab.InsertItem(2, "Three");
    EXPECT_EQ(tab.GetItemCount(), 3);
    // The first tab inserted becomes the selected one, and without a notification: the list
    // compared below holds only the two from the click.
    EXPECT_EQ(tab.GetCurSel(), 0);
    CRect r;
    tab.GetItemRect(2, &r);
    input.Click(&tab, r.CenterPoint());
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_EQ(notifies, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    p2.refuse = true;
    tab.SetFocus();
    // Left would move from tab 2 to tab 1, but the parent refuses TCN_SELCHANGING.
    input.KeyPress(VK_LEFT);
    EXPECT_EQ(tab.GetCurSel(), 2);
    // Returns the previous selection. The parent is still refusing, which has no effect on a
    // change made by the program.
    EXPECT_EQ(tab.SetCurSel(0), 2); // silent and unasked
    EXPECT_EQ(tab.SetCurSel(7), -1);
    TCHITTESTINFO hit{r.CenterPoint(), 0};
    EXPECT_EQ(tab.HitTest(&hit), 2);
    EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
    TCITEM item{};
    item.mask = TCIF_PARAM;
    item.lParam = 1234;
    EXPECT_TRUE(tab.SetItem(1, &item));
    // Cleared so that the 1234 checked below can only come from GetItem; the mask still asks for
    // the parameter.
    item.lParam = 0;
    EXPECT_TRUE(tab.GetItem(1, &item));
    EXPECT_EQ(item.lParam, 1234);
    EXPECT_FALSE(tab.GetItem(5, &item));
    EXPECT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(tab.GetItemCount(), 2);
    tab.DestroyWindow();
    p2.DestroyWindow();
}

} // namespace
