// Combo and list boxes: the item model, sorted insertion through CompareItem, owner drawing,
// the drop-down list and its keyboard, and the notifications.
#include "UiTesting.h"

#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/detail/ItemList.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// The colour order of the chart's colour picker: by the sum of the channels, and for equal
// sums by blue, then green, then red of the first colour being greater (not symmetric).
int ColourOrder(DWORD a, DWORD b)
{
    if (a == b)
        return 0;
    // Red is in the lowest byte and blue in the third, so 0xFF0000 is blue and 0x0000FF is red.
    int ra = a & 0xFF, ga = (a >> 8) & 0xFF, ba = (a >> 16) & 0xFF;
    int rb = b & 0xFF, gb = (b >> 8) & 0xFF, bb = (b >> 16) & 0xFF;
    int sa = ra + ga + ba, sb = rb + gb + bb;
    if (sa != sb)
        return sa < sb ? -1 : 1;
    // When the sums are equal but the channels differ, some channel of a must be greater, so the
    // answer is -1 whichever colour comes first. Blue against red gives -1 here, and red against
    // blue gives -1 at the red test below.
    if (ba > bb)
        return -1;
    if (ga > gb)
        return -1;
    if (ra > rb)
        return -1;
    // Reached when all three channels agree and the values differ in the top byte alone.
    return 1;
}

// The sums run 0, then 255 three times, 510 three times and 765. They never fall, so a sorted box
// filled in this order puts each colour at the end; tests use the position in this table as the
// expected index.
const DWORD kStandard[8] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00,
                            0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A sorted owner-drawn combo box without texts, ordered like the colour picker, that records
// every comparison and drawing request it gets.
class ColourCombo : public CComboBox
{
public:
    // The fields are copied out because the request is passed by pointer and belongs to the
    // caller.
    struct Compare
    {
        UINT id1;
        DWORD data1;
        UINT id2;
        DWORD data2;
    };
    std::vector<Compare> compares;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<DWORD> deleted;
    // Set it before creating the box if another height is wanted, as the height is asked for
    // through MeasureItem.
    UINT measureHeight = 20;

    void DrawItem(LPDRAWITEMSTRUCT p) override { draws.push_back(*p); }
    void MeasureItem(LPMEASUREITEMSTRUCT p) override { p->itemHeight = measureHeight; }
    int CompareItem(LPCOMPAREITEMSTRUCT p) override
    {
        compares.push_back({p->itemID1, static_cast<DWORD>(p->itemData1), p->itemID2,
                            static_cast<DWORD>(p->itemData2)});
        return ColourOrder(static_cast<DWORD>(p->itemData1), static_cast<DWORD>(p->itemData2));
    }
    void DeleteItem(LPDELETEITEMSTRUCT p) override
    {
        deleted.push_back(static_cast<DWORD>(p->itemData));
    }
    // Passes the colour itself where a string pointer is expected. This works for owner-drawn
    // boxes without CBS_HASSTRINGS, which keep the value as item data; a box that holds strings
    // would read it as an address.
    int Add(DWORD c) { return AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(c))); }
    std::vector<DWORD> Values()
    {
        std::vector<DWORD> v;
        for (int i = 0; i < GetCount(); ++i)
            v.push_back(static_cast<DWORD>(GetItemData(i)));
        return v;
    }
};

// The parent window logs its messages and collects the notification codes of its controls, which
// the tests compare in order. Derived fixtures share both.
class ListControlsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400,
                                    300, nullptr, nullptr));
        // The code is in the high word of wParam. The control's id in the low word is dropped, so
        // codes from several controls would run together. A test that sets its own onMessage
        // replaces this handler and collects no codes.
        parent.onMessage = [this](UINT m, WPARAM w, LPARAM) {
            if (m == WM_COMMAND)
                codes.push_back(HIWORD(w));
        };
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        UiTest::TearDown();
    }
    // For a drop-down box the height covers the field and the opened list together; a simple box
    // is that high all the time.
    bool MakeCombo(CComboBox& c, DWORD style, int height = 120)
    {
        return c.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | style,
                        CRect(10, 10, 130, 10 + height), &parent, 5);
    }
    // Keeps the order and the repeats of the codes asked for, so a test can check a sequence while
    // ignoring notifications it does not care about.
    std::vector<UINT> Codes(std::initializer_list<UINT> only)
    {
        std::vector<UINT> out;
        for (UINT c : codes)
            if (std::find(only.begin(), only.end(), c) != only.end())
                out.push_back(c);
        return out;
    }
    LogWnd parent;
    std::vector<UINT> codes;
};

TEST(ItemList, BinaryInsertionComparesExistingItemsWithTheNewOne)
{
    struct Case
    {
        std::vector<DWORD> added;
        std::vector<DWORD> order;
    };
    // Within one sum ColourOrder puts the existing item first, so newcomers line up in the order
    // they were added. In the second case yellow, magenta and cyan arrive in that order and stay
    // so, between the 255 sums and white. Grey 0x808080 has the sum 384 and falls between 0 and
    // 765.
    const Case cases[] = {
        // The eight standard colours in table order stay in table order.
        {{0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF},
         {0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF}},
        // Added backwards they do not: the rule is not symmetric, and each probe asks the
        // existing item first (black, green, red, blue, yellow, magenta, cyan, white).
        {{0xFFFFFF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0x0000FF, 0xFF0000, 0x000000},
         {0x000000, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF}},
        // A colour off the table goes by its sum.
        {{0x000000, 0xFFFFFF, 0x808080}, {0x000000, 0x808080, 0xFFFFFF}},
        // Equal values: the later one goes after the earlier (a tie is "existing first").
        {{0x0000FF, 0x0000FF, 0x000000, 0x0000FF}, {0x000000, 0x0000FF, 0x0000FF, 0x0000FF}},
    };
    for (const Case& c : cases) {
        vrk::ui::detail::ItemList list;
        // The existing item is named by its index and the new one is passed itself, because it has
        // no place in the list yet. The lambda refers to this round's list, so both are made anew
        // for each case.
        vrk::ui::detail::ItemList::Compare cmp = [&list](int e,
                                                         const vrk::ui::detail::ListItem& added) {
            return ColourOrder(static_cast<DWORD>(list.At(e)->data),
                               static_cast<DWORD>(added.data));
        };
        for (DWORD v : c.added) {
            vrk::ui::detail::ListItem it;
            it.data = v;
            list.Add(it, &cmp);
        }
        std::vector<DWORD> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(static_cast<DWORD>(list.At(i)->data));
        EXPECT_EQ(got, c.order);
    }
}

TEST(ItemList, TextsSortWithoutCaseAndKeepTiesInOrder)
{
    vrk::ui::detail::ItemList list;
    vrk::ui::detail::ItemList::Compare cmp = [&list](int e,
                                                     const vrk::ui::detail::ListItem& added) {
        return vrk::ui::detail::ItemList::CompareText(list.At(e)->text, added.text);
    };
    for (const char* t : {"beta", "Alpha", "alpha", "Beta", "gamma", "ALPHA"}) {
        vrk::ui::detail::ListItem it;
        it.text = t;
        it.data = static_cast<ULONG_PTR>(list.Count());
        list.Add(it, &cmp);
    }
    std::vector<std::string> got;
    for (int i = 0; i < list.Count(); ++i)
        got.push_back(list.At(i)->text);
    EXPECT_EQ(got, (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "beta", "Beta", "gamma"}));
    // The search starts after the given index, with -1 for the beginning. The last argument asks
    // for the whole text instead of a prefix, so "alph" finds nothing while "GAMMA" finds item 5
    // despite its case.
    EXPECT_EQ(list.FindText(-1, "BE", false), 3);
    EXPECT_EQ(list.FindText(3, "be", false), 4);
    EXPECT_EQ(list.FindText(4, "be", false), 3); // wraps around
    EXPECT_EQ(list.FindText(-1, "alph", true), -1);
    EXPECT_EQ(list.FindText(-1, "GAMMA", true), 5);
}

TEST_F(ListControlsTest, SortedOwnerDrawnComboAsksCompareItemExistingFirst)
{
    ColourCombo combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT));
    // The table is already in sorted order, so each colour is added at the end and its index is i.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(combo.Add(kStandard[i]), i);
    EXPECT_EQ(combo.Values(), std::vector<DWORD>(kStandard, kStandard + 8));
    ASSERT_FALSE(combo.compares.empty());
    // Since nothing was inserted in the middle, an existing item's index is also its place in
    // kStandard. The new item has no index, which the request shows as -1.
    for (const auto& c : combo.compares) {
        EXPECT_LT(c.id1, 8u);
        EXPECT_EQ(c.data1, kStandard[c.id1]); // the existing item, by index
        EXPECT_EQ(c.id2, static_cast<UINT>(-1));
    }
    // The last comparison for white was against the item before it.
    EXPECT_EQ(combo.compares.back().data2, 0xFFFFFFu);
    // A ninth colour goes where its sum puts it; the item data is the value itself.
    int at = combo.Add(0x808080);
    EXPECT_EQ(combo.GetItemData(at), 0x808080u);
    // The search also takes a value in place of a string. Grey went in at index 4, behind the
    // three colours with the sum 255, so blue is still at 1.
    EXPECT_EQ(combo.FindString(-1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(0xFF0000))), 1);
    EXPECT_EQ(combo.FindStringExact(-1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(0x123456))),
              CB_ERR);
    // The window is destroyed while the ColourCombo is still whole. In the base class destructor a
    // virtual call would no longer reach its DeleteItem, and the count of 8 + 1 items would not be
    // recorded.
    combo.DestroyWindow();
    // Every item went back to its owner as the box went.
    EXPECT_EQ(combo.deleted.size(), 9u);
}

TEST_F(ListControlsTest, ItemHeightsComeFromMeasureItem)
{
    ColourCombo combo;
    combo.measureHeight = 20;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT));
    combo.Add(0x0000FF);
    // Index -1 asks for the height of the field, and 0 and above for that of an item.
    EXPECT_EQ(combo.GetItemHeight(-1), 20);
    EXPECT_EQ(combo.GetItemHeight(0), 20);
    CRect r;
    combo.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 20 + 6); // the field and its edges; the rest of 120 is the list's
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, ComboCallsAtTheClassicErrorsAndEdges)
{
    CComboBox combo;
    // Without a window every call answers the error value.
    EXPECT_EQ(combo.AddString("x"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS));
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(0), CB_ERR); // an empty list
    // Each call answers the index where the text landed: "apple" goes before "pear", and "Plum"
    // comes after both because case does not count.
    EXPECT_EQ(combo.AddString("pear"), 0);
    EXPECT_EQ(combo.AddString("apple"), 0);
    EXPECT_EQ(combo.AddString("Plum"), 2);
    EXPECT_EQ(combo.InsertString(1, "kiwi"), 1); // inserting does not sort
    // Four items are in the list by now, so 9 is beyond the end and refused, while -1 means append
    // and gives index 4.
    EXPECT_EQ(combo.InsertString(9, "far"), CB_ERR);
    EXPECT_EQ(combo.InsertString(-1, "last"), 4);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR); // an index out of range clears the selection
    CString s;
    combo.GetLBText(3, s);
    EXPECT_EQ(s, "Plum");
    EXPECT_EQ(combo.GetLBTextLen(3), 4);
    EXPECT_EQ(combo.GetLBTextLen(17), CB_ERR);
    // s still holds "Plum" from before, so the check below shows that a bad index empties the
    // string instead of leaving it.
    combo.GetLBText(17, s);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(combo.SetItemData(1, 99), CB_OKAY);
    EXPECT_EQ(combo.GetItemData(1), 99u);
    // The error value is -1 converted to an unsigned type, so an item whose data is -1 could not
    // be told from a failure.
    EXPECT_EQ(combo.GetItemData(-3), static_cast<DWORD_PTR>(CB_ERR));
    // The list is now apple, kiwi, pear, Plum, last. A prefix search finds pear first, and the
    // exact search finds Plum in spite of its case.
    EXPECT_EQ(combo.FindString(-1, "p"), 2);
    EXPECT_EQ(combo.FindStringExact(-1, "PLUM"), 3);
    EXPECT_EQ(combo.SelectString(-1, "ki"), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    // Answers the number of items left, 5 - 1 = 4, and not an index.
    EXPECT_EQ(combo.DeleteString(1), 4);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR); // the selected item went
    EXPECT_EQ(combo.DeleteString(40), CB_ERR);
    // Longer than a 16-bit length can express, so a length cut to 16 bits would show in the check
    // below.
    std::string longText(100000, 'x');
    EXPECT_GE(combo.AddString(longText.c_str()), 0);
    EXPECT_EQ(combo.GetLBTextLen(combo.FindStringExact(-1, longText.c_str())), 100000);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_TRUE(codes.empty()); // nothing of this is the user's doing
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, KeyboardChangesTheClosedSelectionAndTells)
{
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_HASSTRINGS));
    for (const char* t : {"one", "two", "three", "four", "five", "six"})
        combo.AddString(t);
    combo.SetFocus();
    struct Step
    {
        UINT key;
        int sel;
    };
    // Each step starts from the selection the step before it left. The first Down begins with
    // nothing selected and so chooses item 0.
    const Step steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 5},
                          {VK_UP, 4},   {VK_HOME, 0}, {VK_UP, 0}};
    for (const Step& s : steps) {
        input.KeyPress(s.key);
        EXPECT_EQ(combo.GetCurSel(), s.sel) << s.key;
    }
    // Five changes; pressing Up at the top changed nothing.
    EXPECT_EQ(Codes({CBN_SELCHANGE}).size(), 5u);
    // Type-ahead: "t" finds two, "th" three; a second "t" after a pause cycles.
    input.TypeText("th");
    EXPECT_EQ(combo.GetCurSel(), 2);
    // The pause ends the typed prefix. Without it the next letter would be added to "th" and
    // searched as "thf".
    input.Advance(2000);
    input.TypeText("f");
    EXPECT_EQ(combo.GetCurSel(), 3);
    input.Advance(2000);
    // After the pause the search goes on from the item behind the selection, so the same letter
    // moves from "four" to "five".
    input.TypeText("f");
    EXPECT_EQ(combo.GetCurSel(), 4);
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, TheDropDownOpensBelowPicksAndCloses)
{
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_HASSTRINGS));
    for (const char* t : {"red", "green", "blue"})
        combo.AddString(t);
    input.Click(&combo, CPoint(50, 5));
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(CWnd::GetFocus(), &combo);
    CRect field, dropped;
    combo.GetWindowRect(&field);
    combo.GetDroppedControlRect(&dropped);
    // The dropped rectangle includes the field, so its top is the field's top and just its bottom
    // lies lower.
    EXPECT_EQ(dropped.top, field.top);
    EXPECT_GT(dropped.bottom, field.bottom);
    EXPECT_EQ(dropped.left, field.left);
    // Click the second item of the list, just below the field.
    int itemH = combo.GetItemHeight(0);
    // One pixel for the list's edge, one whole item and half of the next lead to the middle of the
    // second item. The point is then converted because the click is given relative to the parent.
    POINT pt{field.left + 20, field.bottom + 1 + itemH + itemH / 2};
    ::ScreenToClient(parent.m_hWnd, &pt);
    input.Click(&parent, pt);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 1);
    // The change is told after the list has closed, and a choice by mouse sends no cancel.
    EXPECT_EQ(Codes({CBN_DROPDOWN, CBN_SELENDOK, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_SELCHANGE}),
              (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, DroppedKeysMoveTheHighlightUntilEnterOrEscape)
{
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_HASSTRINGS));
    for (const char* t : {"a", "b", "c", "d"})
        combo.AddString(t);
    combo.SetCurSel(0);
    combo.SetFocus();
    struct Case
    {
        // The key that opens the list, whether Alt is held with it, the key that closes it, and
        // the selection expected afterwards.
        UINT open;
        bool alt;
        UINT close;
        int sel;
    };
    // The cases build on each other, so their order matters. The first moves the highlight from 0
    // to 2 and Enter takes it. The second starts at 2 and Escape keeps 2. The third goes to the
    // top with Home and F4 takes item 0.
    const Case cases[] = {
        {VK_F4, false, VK_RETURN, 2}, {VK_DOWN, true, VK_ESCAPE, 2}, {VK_F4, false, VK_F4, 0}};
    for (const Case& c : cases) {
        if (c.alt)
            WM().SetKeyDown(VK_MENU, true);
        input.KeyPress(c.open);
        // Alt is let go before the Down keys that follow, so that they move the highlight and do
        // not count as Alt+Down again.
        WM().SetKeyDown(VK_MENU, false);
        ASSERT_TRUE(combo.GetDroppedState());
        input.KeyPress(VK_DOWN);
        input.KeyPress(VK_DOWN);
        // While the list is open the selection is still the one the case started with: 0 in the
        // first case and 2 in the other two.
        EXPECT_EQ(combo.GetCurSel(), c.sel == 0 ? 2 : (c.close == VK_ESCAPE ? 2 : 0))
            << "the selection waits for the list to close";
        if (c.close == VK_F4)
            input.KeyPress(VK_HOME);
        input.KeyPress(c.close);
        EXPECT_FALSE(combo.GetDroppedState());
        EXPECT_EQ(combo.GetCurSel(), c.sel);
    }
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, LosingTheFocusOrItemsWhileDroppedIsSafe)
{
    ColourCombo combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED));
    for (DWORD c : kStandard)
        combo.Add(c);
    combo.SetFocus();
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    input.KeyPress(VK_DOWN);
    // Items go while the list is shown: the list follows.
    EXPECT_EQ(combo.DeleteString(0), 7);
    EXPECT_EQ(combo.DeleteString(0), 6);
    input.Pump();
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ResetContent();
    input.Pump();
    // The list is open but empty, so Down has nothing to highlight and Enter closes it without
    // choosing.
    input.KeyPress(VK_DOWN);
    input.KeyPress(VK_RETURN);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // Dropping an empty list, then losing the focus, closes it.
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    parent.SetFocus();
    EXPECT_FALSE(combo.GetDroppedState());
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, OwnerDrawRequestsNameTheFieldAndTheListItems)
{
    ColourCombo combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT));
    for (DWORD c : kStandard)
        combo.Add(c);
    combo.SetCurSel(2);
    combo.SetFocus();
    // Drops the requests made while the box was set up, so that what follows is one repaint of the
    // closed field.
    combo.draws.clear();
    combo.UpdateWindow();
    ASSERT_EQ(combo.draws.size(), 1u);
    // Refers into the vector, so it must not be used after draws is cleared again below.
    const DRAWITEMSTRUCT& f = combo.draws[0];
    EXPECT_EQ(f.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(f.CtlID, 5u);
    EXPECT_EQ(f.itemID, 2u);
    EXPECT_EQ(f.itemData, kStandard[2]);
    EXPECT_EQ(f.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(f.itemState, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(f.hwndItem, combo.m_hWnd);
    combo.ShowDropDown(TRUE);
    // Cleared after the list opens and before the queue is handled, so the requests counted are
    // those of the painting that follows.
    combo.draws.clear();
    input.Pump();
    std::vector<UINT> ids;
    // The field may be painted again along with the list; its requests carry ODS_COMBOBOXEDIT and
    // are left out.
    for (const auto& d : combo.draws)
        if (!(d.itemState & ODS_COMBOBOXEDIT)) {
            ids.push_back(d.itemID);
            EXPECT_EQ(d.itemState & ODS_SELECTED, d.itemID == 2u ? ODS_SELECTED : 0u);
            EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 20);
        }
    // The box was made 120 high and its field takes 26. The remaining 94 have room for four whole
    // items of 20; a fifth would need 100.
    EXPECT_EQ(ids, (std::vector<UINT>{0, 1, 2, 3})); // as many as fit in the list
    combo.ShowDropDown(FALSE);
    combo.DestroyWindow();
}

// A plain combo box inside a parent that answers the owner messages itself.
TEST_F(ListControlsTest, PlainControlsSendTheOwnerMessagesToTheParent)
{
    std::vector<UINT> seen;
    // Takes the place of the fixture's handler. Writing itemHeight into the structure is how the
    // parent answers, and the control reports that 17 back below.
    parent.onMessage = [&](UINT m, WPARAM, LPARAM l) {
        if (m == WM_MEASUREITEM)
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 17;
        if (m == WM_DRAWITEM || m == WM_MEASUREITEM || m == WM_COMPAREITEM || m == WM_DELETEITEM)
            seen.push_back(m);
    };
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT));
    EXPECT_EQ(combo.GetItemHeight(0), 17);
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(1)));
    // A second item is needed for a comparison to happen at all; the first has nothing to be
    // compared with.
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(2)));
    combo.SetCurSel(0);
    combo.UpdateWindow();
    combo.DestroyWindow();
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_COMPAREITEM), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_DRAWITEM), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_DELETEITEM), 2);
}

// Notes the keys the list offers its owner and answers in the three ways there are: -2 means the
// key is dealt with, an index moves the selection there, and -1 leaves the key to the list.
class KeyedList : public CListBox
{
public:
    int VKeyToItem(UINT nKey, UINT nIndex) override
    {
        keys.push_back(nKey);
        (void)nIndex;
        if (nKey == VK_F2)
            return -2; // handled
        if (nKey == VK_F3)
            return 3; // go to item 3
        return -1;
    }
    std::vector<UINT> keys;
};

TEST_F(ListControlsTest, ListBoxSelectsByMouseAndKeysAndTellsWithNotify)
{
    KeyedList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
                                LBS_WANTKEYBOARDINPUT,
                            CRect(10, 10, 150, 80), &parent, 6));
    // Sorted, the list reads alpha, bravo, charlie, delta, echo, foxtrot, golf, hotel, so F3 leads
    // to delta and End to hotel at 7.
    for (const char* t : {"delta", "alpha", "charlie", "bravo", "echo", "foxtrot", "golf", "hotel"})
        list.AddString(t);
    CString s;
    list.GetText(0, s);
    EXPECT_EQ(s, "alpha");
    list.SetFocus();
    input.KeyPress(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 0);
    input.KeyPress(VK_F3);
    EXPECT_EQ(list.GetCurSel(), 3);
    input.KeyPress(VK_F2);
    EXPECT_EQ(list.GetCurSel(), 3);
    input.KeyPress(VK_END);
    EXPECT_EQ(list.GetCurSel(), 7);
    EXPECT_GT(list.GetTopIndex(), 0); // scrolled to show it
    EXPECT_EQ(list.keys, (std::vector<UINT>{VK_DOWN, VK_F3, VK_F2, VK_END}));
    // End scrolled the list down, so item 1 has to be brought back into view before it can be
    // clicked.
    list.SetTopIndex(0);
    CRect item;
    ASSERT_EQ(list.GetItemRect(1, &item), LB_OKAY);
    input.Click(&list, CPoint(item.left + 5, item.top + 2));
    EXPECT_EQ(list.GetCurSel(), 1);
    input.DoubleClick(&list, CPoint(item.left + 5, item.top + 2));
    // The four changes are Down, F3, End and the click. F2 moved nothing, and the double-click
    // fell on the item already selected.
    EXPECT_EQ(Codes({LBN_SELCHANGE}).size(), 4u);
    EXPECT_EQ(Codes({LBN_DBLCLK}).size(), 1u);
    EXPECT_EQ(list.SetCurSel(99), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    BOOL outside = FALSE;
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, item.top + 2), outside), 1u);
    EXPECT_FALSE(outside);
    list.DestroyWindow();
}

} // namespace

namespace {

// For a combo box with an edit field this is the text in the field, and for one without it the
// text of the selected item.
CString TextOf(CWnd& w)
{
    CString s;
    w.GetWindowText(s);
    return s;
}

// A box with an edit field: the field takes the focus and the typing, the selection follows
// the typed text, and choosing an item writes its text into the field.
TEST_F(ListControlsTest, ADropDownBoxTypesIntoItsFieldAndTheListFollows)
{
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT));
    for (const char* t : {"banana", "apricot", "apple"})
        combo.AddString(t);
    combo.SetFocus();
    // The box passes the focus on to its edit field, a child window with the id 1001, so the focus
    // window is not the box itself.
    CWnd* field = CWnd::GetFocus();
    ASSERT_NE(field, &combo);
    EXPECT_EQ(field->GetParent(), &combo);
    EXPECT_EQ(field->GetDlgCtrlID(), 1001);
    EXPECT_EQ(Codes({CBN_SETFOCUS}), std::vector<UINT>{CBN_SETFOCUS});

    codes.clear();
    input.TypeText("ap");
    EXPECT_EQ(TextOf(combo), "ap");
    // "ap" begins two items but is the whole text of neither, and with the list closed the
    // selection needs the whole text.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // Each typed letter gives an update followed by a change. No CBN_SELCHANGE appears, as the
    // user chose nothing from the list.
    EXPECT_EQ(Codes({CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE}),
              (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    input.TypeText("ple");
    EXPECT_EQ(combo.GetCurSel(), 0) << "the typed text names an item";
    // The low word is the start and the high word the end. Equal values mean a caret without a
    // selection, here behind the five letters.
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(5, 5)));
    EXPECT_TRUE(combo.SetEditSel(1, 3));
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(1, 3)));
    // Replaces the marked letters 1 and 2, the "pp" of "apple", which leaves a, x and le.
    input.TypeText("x");
    EXPECT_EQ(TextOf(combo), "axle");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);

    // Down with the list closed chooses the next item and shows it, selected.
    codes.clear();
    input.KeyPress(VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(TextOf(combo), "apple");
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(0, 5)));
    // The text in the field was replaced too, but by the box and not by typing, so there is no
    // CBN_EDITCHANGE.
    EXPECT_EQ(Codes({CBN_EDITCHANGE, CBN_SELCHANGE}), std::vector<UINT>{CBN_SELCHANGE});

    // Typing into the open list highlights the first item that starts so; Enter takes it.
    input.KeyPress(VK_F4);
    ASSERT_TRUE(combo.GetDroppedState());
    // "apple" is still selected in the field from the Down key, so the letter replaces it instead
    // of being added.
    input.TypeText("b");
    EXPECT_EQ(TextOf(combo), "b");
    codes.clear();
    input.KeyPress(VK_RETURN);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(TextOf(combo), "banana");
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(Codes({CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE, CBN_EDITCHANGE}),
              (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

    // Escape leaves what was typed.
    input.KeyPress(VK_F4);
    input.TypeText("zz");
    input.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(TextOf(combo), "zz");

    // Forgets the notifications of the typing above, so that the check below sees what setting the
    // text sends.
    codes.clear();
    combo.SetWindowText("apricot");
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_TRUE(Codes({CBN_EDITCHANGE, CBN_EDITUPDATE}).empty()) << "the program set it";
    combo.SetCurSel(0);
    EXPECT_EQ(TextOf(combo), "apple");

    // The field is emptied before the limit is set, so that all three characters allowed come from
    // the typing and the rest are refused.
    combo.SetWindowText("");
    EXPECT_TRUE(combo.LimitText(3));
    input.TypeText("abcdef");
    EXPECT_EQ(TextOf(combo), "abc");
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, ASimpleBoxShowsItsListAndAClickChooses)
{
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_SIMPLE, 120));
    for (const char* t : {"one", "two", "three", "four"})
        combo.AddString(t);
    CRect wr;
    combo.GetWindowRect(&wr);
    EXPECT_EQ(wr.Height(), 120) << "the list lies inside the box";
    CWnd* field = combo.GetDlgItem(1001);
    ASSERT_NE(field, nullptr);
    CRect fr;
    field->GetWindowRect(&fr);
    // The second item: one item height below the field's bottom edge.
    int itemH = combo.GetItemHeight(0);
    // The point is relative to the box, so its window origin is subtracted. The 4 steps over the
    // edges between the field and the list, and one and a half items lead to the middle of the
    // second.
    POINT pt{fr.left + 10 - wr.left, fr.bottom - wr.top + 4 + itemH + itemH / 2};
    codes.clear();
    input.Click(&combo, pt);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(TextOf(combo), "two");
    // A click in the list leaves the focus with the field, so the keys pressed next still reach
    // the box.
    EXPECT_EQ(CWnd::GetFocus(), field);
    EXPECT_EQ(Codes({CBN_SELCHANGE}), std::vector<UINT>{CBN_SELCHANGE});
    input.KeyPress(VK_F4);
    EXPECT_FALSE(combo.GetDroppedState()) << "nothing to drop";
    input.KeyPress(VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(TextOf(combo), "three");
    combo.DestroyWindow();
}

TEST_F(ListControlsTest, ABoxWithoutAFieldAnswersItsSelectionAsItsText)
{
    CComboBox combo;
    ASSERT_TRUE(MakeCombo(combo, CBS_DROPDOWNLIST | CBS_HASSTRINGS));
    combo.AddString("first");
    combo.AddString("second");
    EXPECT_EQ(TextOf(combo), "");
    combo.SetCurSel(1);
    EXPECT_EQ(TextOf(combo), "second");
    EXPECT_EQ(combo.GetWindowTextLength(), 6);
    // Limits and text selection belong to an edit field. A box without one answers the error
    // value, which is compared as an int because GetEditSel gives an unsigned number.
    EXPECT_EQ(combo.LimitText(4), CB_ERR);
    EXPECT_EQ(static_cast<int>(combo.GetEditSel()), CB_ERR);
    EXPECT_EQ(combo.SetEditSel(0, 1), CB_ERR);
    combo.DestroyWindow();
}

} // namespace

namespace {

class MultiListTest : public ListControlsTest
{
protected:
    // The selection mode is fixed when the window is created, so each test passes its own style
    // and calls this first. The list also takes the focus, ready for keys.
    void Make(DWORD style)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | style,
                                CRect(10, 10, 150, 200), &parent, 6));
        for (const char* t : {"a", "b", "c", "d", "e", "f"})
            list.AddString(t);
        list.SetFocus();
    }
    void TearDown() override
    {
        // The list goes before the base class destroys the parent it sits in.
        list.DestroyWindow();
        ListControlsTest::TearDown();
    }
    std::vector<int> Selected()
    {
        int buf[16] = {};
        int n = list.GetSelItems(16, buf);
        // On a single-selection list the count is LB_ERR, which is negative; taking at least 0
        // turns it into an empty result. The buffer of 16 is ample for the six items.
        return std::vector<int>(buf, buf + std::max(n, 0));
    }
    // flags are the MK_ modifiers held during the click, such as MK_SHIFT.
    void ClickItem(int i, UINT flags = 0)
    {
        CRect r;
        list.GetItemRect(i, &r);
        input.Click(&list, r.CenterPoint(), flags);
    }
    CListBox list;
};

TEST_F(MultiListTest, TheSelectionCallsOfSeveralItems)
{
    Make(LBS_MULTIPLESEL);
    EXPECT_EQ(list.GetSelCount(), 0);
    EXPECT_EQ(list.SetSel(1), LB_OKAY);
    EXPECT_EQ(list.SetSel(4), LB_OKAY);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 4}));
    EXPECT_EQ(list.GetCaretIndex(), 4);
    EXPECT_EQ(list.GetCurSel(), 4) << "the caret";
    // With several selections there is no single one to set, so the call is refused and the marks
    // stay as they were.
    EXPECT_EQ(list.SetCurSel(2), LB_ERR);
    // Both ends belong to the range, so 2 and 3 join 1 and 4. The range 3 to 3 below takes away
    // one item.
    EXPECT_EQ(list.SelItemRange(TRUE, 2, 3), LB_OKAY);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.SelItemRange(FALSE, 3, 3), LB_OKAY);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 4}));
    int two[2] = {-7, -7};
    // Three items are marked at this point but the buffer has room for two, so two are written and
    // the answer is 2.
    EXPECT_EQ(list.GetSelItems(2, two), 2) << "no more than asked for";
    EXPECT_EQ(list.GetSel(4), 1);
    EXPECT_EQ(list.GetSel(5), 0);
    EXPECT_EQ(list.GetSel(6), LB_ERR);
    EXPECT_EQ(list.SetSel(6), LB_ERR);
    // Items keep their marks as others come and go.
    list.DeleteString(0);
    // The marks belong to the items and not to the positions: without the first item 1, 2, 4
    // become 0, 1, 3, and the insertion at the front moves them back.
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 3}));
    list.InsertString(0, "z");
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(list.SetSel(-1, FALSE), LB_OKAY); // every item
    EXPECT_EQ(list.GetSelCount(), 0);
    list.SetAnchorIndex(3);
    EXPECT_EQ(list.GetAnchorIndex(), 3);

    // A single-selection list refuses them.
    CListBox single;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE, CRect(200, 10, 300, 100), &parent, 7));
    single.AddString("x");
    EXPECT_EQ(single.SetSel(0), LB_ERR);
    EXPECT_EQ(single.GetSelCount(), LB_ERR);
    EXPECT_EQ(single.GetSelItems(4, two), LB_ERR);
    EXPECT_EQ(single.SelItemRange(TRUE, 0, 0), LB_ERR);
    single.SetCurSel(0);
    EXPECT_EQ(single.GetSel(0), 1);
    single.DestroyWindow();
}

TEST_F(MultiListTest, MultipleSelectionTogglesWithClicksAndSpace)
{
    Make(LBS_MULTIPLESEL);
    ClickItem(1);
    ClickItem(3);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    // A click turns the mark of its item over, so the second click on item 1 removes it and leaves
    // item 3 alone.
    ClickItem(1);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    codes.clear();
    input.KeyPress(VK_DOWN); // the caret only
    EXPECT_EQ(list.GetCaretIndex(), 2);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_TRUE(Codes({LBN_SELCHANGE}).empty());
    // Works on the caret, which Down moved from 1 to 2, so item 2 joins item 3.
    input.KeyPress(VK_SPACE);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Codes({LBN_SELCHANGE}), std::vector<UINT>{LBN_SELCHANGE});
}

TEST_F(MultiListTest, ExtendedSelectionFollowsShiftCtrlAndDrags)
{
    Make(LBS_EXTENDEDSEL);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> selected;
        int caret;
        int anchor;
    };
    // The steps form one run, each starting from the marks, caret and anchor left by the last, so
    // none can be moved or dropped alone. Shift selects from the anchor to the caret and drops the
    // rest: from anchor 2, Shift+Down turns {1, 3, 5} into {2, 3}. Ctrl with a click or Space
    // toggles one item and moves the anchor there.
    const Step steps[] = {
        {"click", [&] { ClickItem(1); }, {1}, 1, 1},
        {"shift+click", [&] { ClickItem(3, MK_SHIFT); }, {1, 2, 3}, 3, 1},
        {"ctrl+click adds", [&] { ClickItem(5, MK_CONTROL); }, {1, 2, 3, 5}, 5, 5},
        {"ctrl+click removes", [&] { ClickItem(2, MK_CONTROL); }, {1, 3, 5}, 2, 2},
        {"shift+down from the anchor", [&] { input.KeyPress(VK_DOWN, MK_SHIFT); }, {2, 3}, 3, 2},
        {"ctrl+down moves the caret", [&] { input.KeyPress(VK_DOWN, MK_CONTROL); }, {2, 3}, 4, 2},
        {"ctrl+space toggles", [&] { input.KeyPress(VK_SPACE, MK_CONTROL); }, {2, 3, 4}, 4, 4},
        {"down selects one", [&] { input.KeyPress(VK_DOWN); }, {5}, 5, 5},
        {"shift+home", [&] { input.KeyPress(VK_HOME, MK_SHIFT); }, {0, 1, 2, 3, 4, 5}, 0, 5},
        {"drag",
         [&] {
             CRect a, b;
             list.GetItemRect(1, &a);
             list.GetItemRect(3, &b);
             // A drag acts like a click on the first item followed by Shift on the last: the
             // anchor stays at 1 and the caret ends at 3.
             input.Drag(&list, a.CenterPoint(), b.CenterPoint());
         },
         {1, 2, 3},
         3,
         1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Selected(), s.selected) << s.what;
        EXPECT_EQ(list.GetCaretIndex(), s.caret) << s.what;
        EXPECT_EQ(list.GetAnchorIndex(), s.anchor) << s.what;
    }
}

} // namespace
