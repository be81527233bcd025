// The pickers: colour ordering and sorted insertion, item values and texts, the drawing of
// each kind of item, and the integer list's search.
#include "platform/ui/UiTesting.h"

#include <vrk07/chart/Chart.h>
#include <vrk07/editors/ColorComboBox.h>
#include <vrk07/editors/IntegerListBox.h>
#include <vrk07/editors/LineStyleComboBox.h>
#include <vrk07/editors/LineWeightComboBox.h>
#include <vrk07/editors/MarkerStyleComboBox.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/ControlTypes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Tests the owner-drawn combo boxes and the integer list in two ways. Tests on the PickerTest
// fixture create the controls as children of a real parent window and check sorting, item values,
// searching and selection. The drawing tests mostly skip the window: Request builds a
// DRAWITEMSTRUCT over an in-memory image, DrawItem paints into it, and the result is read back by
// exact pixel colour with GetPixel, RowsWith and Bounds. A new Request wipes the item, so one
// image serves several draws in turn.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Calls CompareItem directly, as a sorted owner-drawn list without strings would. An itemID of -1
// marks an item that is not in the list yet, so b can only be taken from itemData2. The result is
// negative when a goes first, 0 when they are equal and positive when b goes first.
int Compare(CComboBox& box, DWORD a, DWORD b)
{
    COMPAREITEMSTRUCT cis{};
    cis.itemID1 = 0;
    cis.itemData1 = a;
    cis.itemID2 = static_cast<UINT>(-1);
    cis.itemData2 = b;
    return box.CompareItem(&cis);
}

// A drawing request for one item on an image, as the list sends it: the rectangle already
// filled with the window colour.
DRAWITEMSTRUCT Request(CDC& dc, CRect rc, UINT id, DWORD data, UINT action, UINT state)
{
    dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    // Set on every request, so a test that wants another background colour has to set it after
    // this call.
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = id;
    dis.itemAction = action;
    dis.itemState = state;
    // The request only refers to the caller's image, so dc must outlive it, and whatever DrawItem
    // paints can be read from dc.
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = rc;
    dis.itemData = data;
    return dis;
}

// Rows (or columns) in the rectangle that hold a pixel of the colour.
int RowsWith(CDC& dc, const CRect& rc, COLORREF c)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (dc.GetPixel(x, y) == c) {
                ++n;
                // One match is enough for a row, so for a horizontal line the count is its
                // thickness and not its number of pixels.
                break;
            }
        }
    }
    return n;
}

// The smallest rectangle around the pixels of exactly this colour. Right and bottom lie one past
// the last match, so matches from x 34 to 45 give left 34, right 46 and Width() 12. With no match
// the inverted start values come back, and their width means nothing.
CRect Bounds(CDC& dc, const CRect& rc, COLORREF c)
{
    CRect b(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (dc.GetPixel(x, y) == c) {
                // The explicit int is needed because the CRect fields are LONG, and std::min
                // cannot deduce one type from LONG and int.
                b.left = std::min<int>(b.left, x);
                b.top = std::min<int>(b.top, y);
                b.right = std::max<int>(b.right, x + 1);
                b.bottom = std::max<int>(b.bottom, y + 1);
            }
    return b;
}

class PickerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400,
                                    300, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window goes while the base fixture is still in place.
        parent.DestroyWindow();
        UiTest::TearDown();
    }
    // With texts the box sorts by its item strings. Without CBS_HASSTRINGS a sorted box asks
    // CompareItem for the order instead, which is the case the colour picker needs. The result is
    // returned rather than asserted, so callers wrap the call in ASSERT_TRUE.
    bool Make(CComboBox& c, bool texts, UINT id = 5)
    {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST |
                      CBS_OWNERDRAWVARIABLE | CBS_SORT | (texts ? CBS_HASSTRINGS : 0);
        return c.Create(style, CRect(10, 10, 130, 130), &parent, id) != FALSE;
    }
    LogWnd parent;
};

} // namespace

TEST(ColorOrder, DarkerFirstAndTheStandardColoursInTableOrder)
{
    CColorComboBox box;
    struct Case
    {
        COLORREF a, b;
        int expected;
    };
    const COLORREF* c = CChart::Colors;
    // The mixed colours go by the sum of their components: (0, 0, 11) gives 11 against 10 for (10,
    // 0, 0), so the second goes first and the result is 1. Two different colours with the same sum
    // give -1 either way round, and identical ones give 0.
    const Case cases[] = {
        {c[0], c[1], -1},
        {c[1], c[2], -1},
        {c[2], c[3], -1},
        {c[3], c[4], -1},
        {c[4], c[5], -1},
        {c[5], c[6], -1},
        {c[6], c[7], -1},
        // Equal sums: not symmetric, both orders say "first".
        {RGB(255, 0, 0), RGB(0, 0, 255), -1},
        {RGB(0, 0, 255), RGB(255, 0, 0), -1},
        {c[7], c[0], 1},
        {RGB(10, 20, 30), RGB(10, 20, 30), 0},
        {RGB(0, 10, 0), RGB(10, 0, 0), -1},
        {RGB(10, 0, 0), RGB(0, 10, 0), -1},
        {RGB(0, 0, 11), RGB(10, 0, 0), 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Compare(box, k.a, k.b), k.expected) << std::hex << k.a << " vs " << k.b;
}

TEST_F(PickerTest, ColourPickerKeepsTheTableOrderAndFindsItsSelection)
{
    CColorComboBox box;
    ASSERT_TRUE(Make(box, false));
    // RGB leaves the high byte 0, so this value cannot be confused with a colour, not even with
    // white, 0x00FFFFFF.
    EXPECT_EQ(box.GetColor(), 0xFFFFFFFFul); // nothing selected
    for (int i = 0; i < 8; ++i)
        box.AddColorItem(CChart::Colors[i]);
    ASSERT_EQ(box.GetCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box.GetItemData(i), CChart::Colors[i]) << i;
    box.SetCurSel(3);
    EXPECT_EQ(box.GetColor(), CChart::Colors[3]);
    MEASUREITEMSTRUCT mis{};
    // A starting height other than 20, so the check shows that MeasureItem sets its own.
    mis.itemHeight = 13;
    box.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 20u);
}

TEST_F(PickerTest, TextPickersGiveEachItemItsValue)
{
    CLineWeightComboBox weights;
    CLineStyleComboBox styles;
    CMarkerStyleComboBox markers;
    ASSERT_TRUE(Make(weights, true, 6));
    ASSERT_TRUE(Make(styles, true, 7));
    ASSERT_TRUE(Make(markers, true, 8));
    // Weights are hundredths of a point, so 25 reads "0.25 pt". The box sorts these as text, which
    // matches the numeric order here because each has a single digit before the point; "10.00 pt"
    // would sort before "2.00 pt".
    for (unsigned long w = 25; w <= 200; w += 25)
        weights.AddLineWeight(w);
    for (int s = 4; s >= 0; --s) // added backwards: the texts order them
        styles.AddLineStyle(s);
    for (int m = 0; m <= 6; ++m)
        markers.AddMarkerStyle(m);
    const char* texts[] = {"0.25 pt", "0.50 pt", "0.75 pt", "1.00 pt",
                           "1.25 pt", "1.50 pt", "1.75 pt", "2.00 pt"};
    for (int i = 0; i < 8; ++i) {
        CString t;
        weights.GetLBText(i, t);
        EXPECT_STREQ(t, texts[i]);
        EXPECT_EQ(weights.GetItemData(i), static_cast<DWORD_PTR>(25 * (i + 1)));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(styles.GetItemData(i), static_cast<DWORD_PTR>(i));
    // With nothing selected the value is all ones, since 0 is PS_SOLID, a real style.
    EXPECT_EQ(styles.GetStyle(), 0xFFFFFFFFu);
    styles.SetCurSel(2);
    EXPECT_EQ(styles.GetStyle(), 2u);
    weights.SetCurSel(7);
    EXPECT_EQ(weights.GetWeight(), 200ul);
    markers.SetCurSel(6);
    EXPECT_EQ(markers.GetStyle(), 6u);
    EXPECT_EQ(markers.m_bTransparent, 1);
    EXPECT_EQ(markers.m_crBackground, GetSysColor(COLOR_WINDOW));
}

TEST(PickerDrawing, ColourItemsFillAndFrameInTheInverseWhenSelected)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(60, 40));
    CColorComboBox box;
    const COLORREF red = RGB(255, 0, 0);
    // Away from the image's origin, so drawing that ignored the item's left and top would miss the
    // pixels tested.
    const CRect rc(5, 5, 55, 25);
    DRAWITEMSTRUCT dis = Request(dc, rc, 0, red, ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS);
    const COLORREF text = dc.GetTextColor();
    box.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(30, 15), red);
    // The inverse takes each component from 255, so red (255, 0, 0) gives (0, 255, 255). Right and
    // bottom are exclusive, which makes (54, 24) the last pixel of the item.
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 255, 255)); // the frame
    EXPECT_EQ(dc.GetPixel(54, 24), RGB(0, 255, 255));
    EXPECT_EQ(dc.GetTextColor(), text);
    // Unselected, whole item: no frame.
    dis = Request(dc, rc, 0, red, ODA_DRAWENTIRE, 0);
    box.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(5, 5), red);
}

TEST(PickerDrawing, StyleSamplesUseTheItemsStyleAndWeightsTheirWidth)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(200, 40)); // 96 pixels per inch
    const CRect rc(0, 0, 200, 20);
    CLineStyleComboBox styles;
    styles.SetColor(RGB(0, 0, 255));
    // Solid covers the row; dotted leaves gaps.
    DRAWITEMSTRUCT dis = Request(dc, rc, 0, PS_SOLID, ODA_DRAWENTIRE, 0);
    styles.DrawItem(&dis);
    int solid = 0;
    for (int x = 0; x < 200; ++x)
        solid += dc.GetPixel(x, 10) == RGB(0, 0, 255);
    dis = Request(dc, rc, 0, PS_DOT, ODA_DRAWENTIRE, 0);
    styles.DrawItem(&dis);
    int dotted = 0;
    for (int x = 0; x < 200; ++x)
        dotted += dc.GetPixel(x, 10) == RGB(0, 0, 255);
    // One short of the 200 columns, because LineTo leaves out its end pixel.
    EXPECT_GE(solid, 199);
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, 150);

    // Weights: 200 hundredths of a point are 3 pixels at 96 per inch, 25 the thinnest line.
    struct Case
    {
        DWORD weight;
        int rows;
    };
    // At 96 pixels per inch a point is 96/72 pixels: 200 hundredths give 2.67, drawn as 3 rows,
    // 150 give exactly 2 and 100 give 1.33, drawn as 1. A weight of 25 gives 0.33 and still has to
    // show one row.
    for (const Case& k : {Case{200, 3}, Case{100, 1}, Case{25, 1}, Case{150, 2}}) {
        CLineWeightComboBox weights;
        weights.SetColor(RGB(255, 0, 0));
        DRAWITEMSTRUCT w = Request(dc, rc, 0, k.weight, ODA_DRAWENTIRE, 0);
        weights.DrawItem(&w);
        EXPECT_EQ(RowsWith(dc, CRect(150, 0, 200, 20), RGB(255, 0, 0)), k.rows) << k.weight;
    }
}

TEST(PickerDrawing, MarkersAreSquaresOfThreeFifthsTheItemHeightCentred)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(80, 40));
    CMarkerStyleComboBox markers;
    markers.SetForegroundColor(RGB(0, 0, 255));
    markers.SetBackgroundColor(RGB(255, 255, 0));
    markers.SetTransparent(0);
    const CRect rc(0, 10, 80, 30);                                 // 20 high
    DRAWITEMSTRUCT dis = Request(dc, rc, 0, 0, ODA_DRAWENTIRE, 0); // square
    markers.DrawItem(&dis);
    const CRect outline = Bounds(dc, rc, RGB(0, 0, 255));
    // Three fifths of 20 is 12. Centred, that leaves 4 pixels above, so top is 10 + 4 = 14, and 34
    // on each side of the 80 pixel width.
    EXPECT_EQ(outline.Height(), 12);
    EXPECT_EQ(outline.Width(), 12);
    EXPECT_EQ(outline.top, 14);
    EXPECT_EQ(outline.left, 34);
    EXPECT_EQ(dc.GetPixel(40, 20), RGB(255, 255, 0)); // filled

    markers.SetTransparent(1);
    dis = Request(dc, rc, 0, 3, ODA_DRAWENTIRE, 0); // circle, hollow
    markers.DrawItem(&dis);
    // The centre of the item still has the colour Request filled it with, so the circle was not
    // filled.
    EXPECT_EQ(dc.GetPixel(40, 20), GetSysColor(COLOR_WINDOW));
    EXPECT_GT(RowsWith(dc, rc, RGB(0, 0, 255)), 8);

    // Selection frames only on a selection change: black when selected.
    dis = Request(dc, rc, 0, 4, ODA_SELECT, ODS_SELECTED);
    markers.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(0, 10), kBlack);
    dis = Request(dc, rc, 0, 4, ODA_DRAWENTIRE, ODS_SELECTED);
    markers.DrawItem(&dis);
    // A full redraw of a selected marker adds no frame, where the other combo boxes do draw one.
    EXPECT_NE(dc.GetPixel(0, 10), kBlack);
}

TEST_F(PickerTest, IntegerListSearchesAroundAndSelects)
{
    CIntegerListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(10, 10, 100, 100),
                            &parent, 9));
    EXPECT_EQ(list.AddInteger(5), 0);
    EXPECT_EQ(list.AddInteger(7), 1);
    EXPECT_EQ(list.AddInteger(5), 2);
    EXPECT_EQ(list.InsertInteger(-1, -4), 3);
    struct Case
    {
        int start, value, expected;
    };
    // The list holds 5, 7, 5, -4. The search includes the start item, so from 2 the answer for 5
    // is 2, and it wraps at the end, so from 3 it is 0. A start equal to the count, 4, finds
    // nothing although 5 is in the list, while a negative start searches from the top.
    const Case cases[] = {
        {1, 5, 2},    {2, 5, 2}, {3, 5, 0},  {4, 5, -1}, {0, 5, 0},
        {0, 7, 1},    {2, 7, 1}, {0, -4, 3}, {1, 9, -1}, {-3, 5, 0}, // before the top: all
        {-1, -1, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(list.FindInteger(k.start, k.value), k.expected)
            << "from " << k.start << " for " << k.value;
    EXPECT_EQ(list.SelectInteger(0, 9), -1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    // Starting at 1 passes over the 5 at index 0 and selects the one at index 2.
    EXPECT_EQ(list.SelectInteger(1, 5), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.GetInteger(3), -4);
    list.DestroyWindow();
}

TEST_F(PickerTest, SortedIntegerListOrdersSigned)
{
    CIntegerListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT,
                            CRect(10, 10, 100, 100), &parent, 9));
    // Item data is unsigned, so a comparison that did not turn it back into int would put -7 and
    // -2 after 10.
    for (int v : {3, -2, 10, 0, -7})
        list.AddInteger(v);
    std::vector<int> got;
    for (int i = 0; i < list.GetCount(); ++i)
        got.push_back(list.GetInteger(i));
    EXPECT_EQ(got, (std::vector<int>{-7, -2, 0, 3, 10}));
    list.DestroyWindow();
}

TEST(PickerDrawing, IntegerItemsHighlightWhenSelectedAndFrameRedWithTheFocus)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(80, 30));
    CIntegerListBox list;
    const CRect rc(0, 0, 80, 16);
    DRAWITEMSTRUCT dis = Request(dc, rc, 0, 42, ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS);
    const COLORREF bk = dc.GetBkColor();
    list.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(79, 8), RGB(255, 0, 0)); // the frame, beside the text
    // Inside the frame and to the right of the digits, so this pixel shows the plain fill.
    EXPECT_EQ(dc.GetPixel(70, 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(RowsWith(dc, rc, GetSysColor(COLOR_HIGHLIGHTTEXT)), 4); // the digits
    EXPECT_EQ(dc.GetBkColor(), bk);
    dis = Request(dc, rc, 0, 42, ODA_DRAWENTIRE, 0);
    list.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(79, 8), bk);
    EXPECT_EQ(dc.GetPixel(70, 8), bk);
    (void)kWhite;
}

// Which frame each picker draws for each kind of drawing request, seen at a corner of the
// item: the request's background colour differs from the item's fill, so a frame in it shows.
TEST(PickerDrawing, SelectionFramesFollowTheActionAndTheState)
{
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF back = RGB(0, 128, 0);
    // Each component of back taken from 255: (255 - 0, 255 - 128, 255 - 0).
    const COLORREF inverseBack = RGB(255, 127, 255);
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF cyan = RGB(0, 255, 255);
    CColorComboBox colors;
    CLineStyleComboBox styles;
    CLineWeightComboBox weights;
    CMarkerStyleComboBox markers;
    struct Case
    {
        const char* name;
        CComboBox* picker;
        DWORD data;
        UINT action, state;
        COLORREF corner;
    };
    // The colour picker frames a selected item in the inverse of the item's colour, the style and
    // weight pickers in the inverse of the background, and the marker picker in black. Losing the
    // selection draws the frame again in the plain colour, which wipes the old one. Where the
    // corner stays the window colour, no frame was drawn; for ODA_FOCUS the colour picker does not
    // even paint its fill.
    const Case cases[] = {
        {"colour", &colors, red, ODA_DRAWENTIRE, ODS_SELECTED, cyan},
        {"colour", &colors, red, ODA_SELECT, ODS_SELECTED, cyan},
        {"colour", &colors, red, ODA_SELECT, 0, red},
        {"colour", &colors, red, ODA_DRAWENTIRE, 0, red},
        {"colour", &colors, red, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, window},
        {"style", &styles, PS_DASH, ODA_DRAWENTIRE, ODS_SELECTED, inverseBack},
        {"style", &styles, PS_DASH, ODA_SELECT, ODS_SELECTED, inverseBack},
        {"style", &styles, PS_DASH, ODA_SELECT, 0, back},
        {"style", &styles, PS_DASH, ODA_DRAWENTIRE, 0, window},
        {"style", &styles, PS_DASH, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, window},
        {"weight", &weights, 100, ODA_DRAWENTIRE, ODS_SELECTED, inverseBack},
        {"weight", &weights, 100, ODA_SELECT, ODS_SELECTED, inverseBack},
        {"weight", &weights, 100, ODA_SELECT, 0, back},
        {"weight", &weights, 100, ODA_DRAWENTIRE, 0, window},
        {"marker", &markers, 1, ODA_SELECT, ODS_SELECTED, kBlack},
        {"marker", &markers, 1, ODA_SELECT, 0, back},
        {"marker", &markers, 1, ODA_DRAWENTIRE, ODS_SELECTED, window},
        {"marker", &markers, 1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, window},
    };
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(120, 30));
    const CRect rc(0, 5, 120, 25);
    for (const Case& k : cases) {
        DRAWITEMSTRUCT dis = Request(dc, rc, 0, k.data, k.action, k.state);
        // Must follow Request, which sets the window colour as background; a frame drawn in that
        // colour could not be told from no frame.
        dc.SetBkColor(back);
        k.picker->DrawItem(&dis);
        EXPECT_EQ(dc.GetPixel(rc.right - 1, rc.top), k.corner)
            << k.name << " action " << k.action << " state " << k.state;
        EXPECT_EQ(dc.GetBkColor(), back) << k.name;
    }
}

TEST_F(PickerTest, AWeightSampleStartsTenPixelsAfterItsText)
{
    // The thinnest line, so no line cap reaches past the ends.
    CLineWeightComboBox weights;
    // Created and filled, because the text in front of the sample comes from the list's item.
    ASSERT_TRUE(Make(weights, true));
    weights.AddLineWeight(25);
    weights.SetColor(RGB(255, 0, 0));
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(200, 30));
    const CRect rc(0, 0, 200, 20);
    DRAWITEMSTRUCT dis = Request(dc, rc, 0, 25, ODA_DRAWENTIRE, 0);
    weights.DrawItem(&dis);
    const CRect line = Bounds(dc, rc, RGB(255, 0, 0));
    // Holds as long as dc measures with the font the item was drawn in: a text 40 pixels wide puts
    // the line's first pixel at 50.
    EXPECT_EQ(line.left, dc.GetTextExtent(CString("0.25 pt")).cx + 10);
    EXPECT_GE(line.right, 199);
    // Half of the item's height of 20, so the sample runs along the middle row.
    EXPECT_EQ(line.top, 10);
    EXPECT_EQ(line.Height(), 1);
}
