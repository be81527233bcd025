// The series pattern page: what it shows for a pattern and what leaving it writes back.
#include "SheetTesting.h"

#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/ControlTypes.h>

#include <functional>

using namespace sheettest;

namespace {

// Builds a known pattern and lets the caller alter the parts its test is about. The line, outline
// and fill use three different standard colours, so a page that mixes them up is noticed.
CCustomDataSerialDrawing Pattern(std::function<void(CCustomDataSerialDrawing&)> change)
{
    CCustomDataSerialDrawing p;
    p.m_LinePen.lopnColor = CChart::Colors[2];
    p.m_LinePen.lopnWidth.x = 100;
    p.m_LinePen.lopnStyle = PS_DASH;
    p.m_MarkerPen.lopnColor = CChart::Colors[1];
    p.m_MarkerPen.lopnWidth.x = 3;
    p.m_MarkerPen.lopnStyle = PS_DOT;
    p.m_crMarkerColor = CChart::Colors[6];
    p.m_bMarker = 1;
    p.m_nMarkerStyle = 2;
    p.m_MarkerSize = CSize(8, 8);
    // A null argument gives an empty function, and calling one throws, so it is tested first.
    if (change)
        change(p);
    return p;
}

// What the page showed, kept after its windows are gone. The starting values are ones the controls
// do not return: -2 is neither an item nor CB_ERR, which is -1, and 9 is no check state. A field
// that was never read therefore cannot pass a check.
struct Shown
{
    int lineColor = -2, lineColors = 0, fore = -2, back = -2, weight = -2, style = -2, shape = -2;
    UINT smoothed = 9, transparent = 9, lineCustom = 9, markerCustom = 9;
    bool lineEnabled = false;
};

// Shows the page in a sheet, reads what it shows, and presses OK.
Shown ShowAndLeave(vrk::display::HeadlessScreen& screen, CSerialPatternPg& page)
{
    Shown s;
    CCustomPropertySh sheet("Pattern");
    sheet.AddPageT(&page, "S");
    // The controls exist only while the sheet is open, so their state is copied in this step.
    // Enter then presses OK, which makes the page write its values, and the caller reads them from
    // the page afterwards.
    screen.Script([&] {
        s.lineColor = page.m_LineColor.GetCurSel();
        s.lineColors = page.m_LineColor.GetCount();
        s.fore = page.m_MarkerColorF.GetCurSel();
        s.back = page.m_MarkerColorB.GetCurSel();
        s.weight = page.m_LineWeight.GetCurSel();
        s.style = page.m_LineStyle.GetCurSel();
        s.shape = page.m_MarkerStyle.GetCurSel();
        s.smoothed = page.IsDlgButtonChecked(2000);
        s.transparent = page.IsDlgButtonChecked(2010);
        s.lineCustom = page.IsDlgButtonChecked(2012);
        s.markerCustom = page.IsDlgButtonChecked(2014);
        s.lineEnabled = page.GetDlgItem(2001)->IsWindowEnabled() != FALSE;
        screen.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    return s;
}

} // namespace

class PatternPage : public ::testing::Test
{
protected:
    void SetUp() override { vrk::resources::RegisterLibraryResources(); }
    vrk::display::HeadlessScreen screen;
};

TEST_F(PatternPage, ShowsThePatternAndLeavingWritesWhatItShows)
{
    // Each row changes the base pattern in one respect and then checks two things: what the page
    // showed while open, and the pattern it holds after OK.
    struct Case
    {
        const char* name;
        std::function<void(CCustomDataSerialDrawing&)> change;
        std::function<void(const Shown&, const CCustomDataSerialDrawing&)> check;
    };
    // A colour that is not among the eight standard ones, so no picker has an item for it at
    // first.
    const COLORREF odd = RGB(10, 20, 30);
    const Case cases[] = {
        {"standard colours", nullptr,
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // The position in a colour picker equals the index in CChart::Colors, so Colors[2] is
             // item 2. The width of 100 is item 3 of the weight picker.
             EXPECT_EQ(s.lineColor, 2);
             EXPECT_EQ(s.lineColors, 8);
             EXPECT_EQ(s.fore, 1);
             EXPECT_EQ(s.back, 6);
             EXPECT_EQ(s.weight, 3);
             EXPECT_EQ(s.style, 1);
             EXPECT_EQ(s.shape, 2);
             EXPECT_EQ(d.m_LinePen.lopnColor, CChart::Colors[2]);
             EXPECT_EQ(d.m_MarkerPen.lopnColor, CChart::Colors[1]);
             EXPECT_EQ(d.m_MarkerPen.lopnWidth.x, 3); // carried through
             EXPECT_EQ(d.m_MarkerPen.lopnStyle, static_cast<UINT>(PS_DOT));
             EXPECT_EQ(d.m_crMarkerColor, CChart::Colors[6]);
             EXPECT_EQ(d.m_MarkerSize, CSize(8, 8));
         }},
        {"line colour of its own",
         [odd](CCustomDataSerialDrawing& p) { p.m_LinePen.lopnColor = odd; },
         [odd](const Shown& s, const CCustomDataSerialDrawing& d) {
             // The line picker adds a ninth item for a colour it does not know, and that is why
             // this colour comes back unchanged. The test leaves open where the new item stands.
             EXPECT_EQ(s.lineColors, 9);
             EXPECT_GE(s.lineColor, 0);
             EXPECT_EQ(d.m_LinePen.lopnColor, odd);
         }},
        {"marker colours of their own",
         [odd](CCustomDataSerialDrawing& p) {
             p.m_MarkerPen.lopnColor = odd;
             p.m_crMarkerColor = odd;
         },
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // The marker pickers add no item. An unknown colour selects item 0, and leaving the
             // page writes Colors[0] in its place, so the colour the pattern had is not kept.
             EXPECT_EQ(s.fore, 0);
             EXPECT_EQ(s.back, 0);
             EXPECT_EQ(d.m_MarkerPen.lopnColor, CChart::Colors[0]);
             EXPECT_EQ(d.m_crMarkerColor, CChart::Colors[0]);
         }},
        {"hollow markers", [](CCustomDataSerialDrawing& p) { p.m_bMarkerTransparent = 1; },
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // The fill picker has one item after the eight colours 0 to 6 and 7 would suggest:
             // for hollow markers it selects item 7, together with the check box.
             EXPECT_EQ(s.back, 7);
             EXPECT_EQ(s.transparent, BST_CHECKED);
             EXPECT_EQ(d.m_bMarkerTransparent, 1);
         }},
        {"default width", [](CCustomDataSerialDrawing& p) { p.m_LinePen.lopnWidth.x = 0; },
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // A width of 0 selects the first item, and leaving the page writes that item's width,
             // 25, so the 0 does not come back.
             EXPECT_EQ(s.weight, 0);
             EXPECT_EQ(d.m_LinePen.lopnWidth.x, 25);
         }},
        {"smoothing 2", [](CCustomDataSerialDrawing& p) { p.m_nSmoothIndex = 2; },
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // A check box knows just on and off, so any smoothing shown as checked returns as 1
             // and the 2 is lost.
             EXPECT_EQ(s.smoothed, BST_CHECKED);
             EXPECT_EQ(d.m_nSmoothIndex, 1u);
         }},
        {"style and shape no item shows",
         [](CCustomDataSerialDrawing& p) {
             p.m_LinePen.lopnStyle = 7;
             p.m_nMarkerStyle = 9;
         },
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // With no matching item the picker has no selection, and leaving the page then keeps
             // the stored number as it was: 7 for the style and 9 for the shape.
             EXPECT_EQ(s.style, CB_ERR);
             EXPECT_EQ(s.shape, CB_ERR);
             EXPECT_EQ(d.m_LinePen.lopnStyle, 7u);
             EXPECT_EQ(d.m_nMarkerStyle, 9u);
         }},
        {"no line", [](CCustomDataSerialDrawing& p) { p.m_bLine = 0; },
         [](const Shown& s, const CCustomDataSerialDrawing& d) {
             // Switching the line off disables its controls but does not erase its settings, so
             // the dash style is still there when the line is switched on again.
             EXPECT_EQ(s.lineCustom, BST_UNCHECKED);
             EXPECT_FALSE(s.lineEnabled);
             EXPECT_EQ(d.m_bLine, 0);
             EXPECT_EQ(d.m_LinePen.lopnStyle, static_cast<UINT>(PS_DASH));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CSerialPatternPg page;
        CCustomDataSerialDrawing p = Pattern(k.change);
        // The page works on its own copy, so the result is read from GetData and not from the
        // local pattern. InitData has to come before the sheet opens, as the controls are filled
        // from that copy.
        page.InitData(p);
        const Shown s = ShowAndLeave(screen, page);
        k.check(s, page.GetData());
    }
}

TEST_F(PatternPage, WithoutInitDataItOffersCustomLineAndMarkers)
{
    CSerialPatternPg page;
    // Before the page is shown, -1 means that nothing has been chosen for either pair. Showing the
    // page turns this into Custom for both, and OK then writes 1 for line and markers.
    EXPECT_EQ(page.m_nRadioLine, -1);
    EXPECT_EQ(page.m_nRadioMarker, -1);
    const Shown s = ShowAndLeave(screen, page);
    EXPECT_EQ(s.lineCustom, BST_CHECKED);
    EXPECT_EQ(s.markerCustom, BST_CHECKED);
    EXPECT_EQ(page.GetData().m_bLine, 1);
    EXPECT_EQ(page.GetData().m_bMarker, 1);
}

TEST_F(PatternPage, APageNeverShownKeepsItsCopy)
{
    CSerialPatternPg first;
    CSerialPatternPg second;
    // Leaving a page that was shown can alter a pattern, as it turns a width of 0 into 25. These
    // values must come through untouched because the second page has no controls to read from.
    CCustomDataSerialDrawing p = Pattern([](CCustomDataSerialDrawing& d) {
        d.m_LinePen.lopnStyle = 7;
        d.m_LinePen.lopnWidth.x = 33;
    });
    second.InitData(p);
    CCustomPropertySh sheet("Pattern");
    sheet.AddPageT(&first, "");
    sheet.AddPageT(&second, "Two");
    screen.Script([&] {
        // A page gets its window when it is first activated. The first page is in front here, so
        // the second has none when OK is pressed.
        EXPECT_EQ(second.m_hWnd, nullptr);
        screen.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(second.GetData().m_LinePen.lopnStyle, 7u);
    EXPECT_EQ(second.GetData().m_LinePen.lopnWidth.x, 33);
}

TEST_F(PatternPage, TheTransparentBoxAndTheFillColourFollowEachOther)
{
    CSerialPatternPg page;
    CCustomDataSerialDrawing p =
        Pattern([](CCustomDataSerialDrawing& d) { d.m_bMarkerTransparent = 1; });
    page.InitData(p);
    CCustomPropertySh sheet("Pattern");
    sheet.AddPageT(&page, "S");
    screen.Script([&] {
        // The shape picker draws its samples with the fill of the pattern, so it must know from
        // the start that the markers are hollow.
        EXPECT_EQ(page.m_MarkerStyle.m_bTransparent, 1);
        // The fill picker stands on its transparent item, and Home moves it to item 0, a real
        // colour. That choice has to clear the check box without a click on it.
        page.GetDlgItem(2007)->SetFocus();
        screen.KeyPress(VK_HOME); // black fill
    });
    screen.Script([&] {
        EXPECT_EQ(page.IsDlgButtonChecked(2010), BST_UNCHECKED);
        EXPECT_EQ(page.m_bTransparentMarker, 0);
        EXPECT_EQ(page.m_MarkerStyle.m_bTransparent, 0);
        EXPECT_EQ(page.m_MarkerStyle.m_crBackground, CChart::Colors[0]);
        // Now the other way round: the space bar checks the box again, and both the page's field
        // and the samples must follow.
        page.GetDlgItem(2010)->SetFocus();
        screen.KeyPress(VK_SPACE);
    });
    screen.Script([&] {
        EXPECT_EQ(page.m_bTransparentMarker, 1);
        EXPECT_EQ(page.m_MarkerStyle.m_bTransparent, 1);
        screen.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.GetData().m_bMarkerTransparent, 1);
    // The colour is the black chosen in between and not the Colors[6] of the starting pattern, so
    // making the markers hollow again does not discard the chosen fill.
    EXPECT_EQ(page.GetData().m_crMarkerColor, CChart::Colors[0]);
}

TEST_F(PatternPage, AMarkerSizeThatDoesNotParseKeepsThePageWithOneMessage)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    CSerialPatternPg page;
    CCustomDataSerialDrawing p = Pattern(nullptr);
    page.InitData(p);
    CCustomPropertySh sheet("Pattern");
    sheet.AddPageT(&page, "S");
    screen.Script([&] {
        // The first Enter must be refused because "big" is no integer. The next step can run only
        // if the sheet stayed open, and it puts in a good number so that OK succeeds.
        page.SetDlgItemText(2004, "big");
        screen.KeyPress(VK_RETURN);
    });
    screen.Script([&] {
        EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
        page.SetDlgItemText(2004, "12");
        screen.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, "Please enter an integer.");
    // The page has one box for the size, and its number sets both width and height, so markers
    // stay square.
    EXPECT_EQ(page.GetData().m_MarkerSize, CSize(12, 12));
}

// The samples the pickers draw follow the pattern when the page opens and the colours as they
// are chosen; each pair of buttons enables or disables its own group of controls.
TEST_F(PatternPage, PickersFollowTheColoursAndButtonsTheirGroups)
{
    CSerialPatternPg page;
    // The line starts switched off and the markers on, so the two groups begin in opposite states
    // and a button that acts on the wrong group is noticed.
    CCustomDataSerialDrawing p = Pattern([](CCustomDataSerialDrawing& d) { d.m_bLine = 0; });
    page.InitData(p);
    CCustomPropertySh sheet("Pattern");
    sheet.AddPageT(&page, "S");
    const int lineGroup[] = {2000, 2001, 2002, 2003};
    const int markerGroup[] = {2004, 2005, 2006, 2007, 2009, 2010};
    // Gives one digit for each control in the order of the list, so a failed comparison shows
    // which control is wrong. The count is passed along because the array arrives as a pointer.
    auto enabled = [&](const int* ids, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += page.GetDlgItem(ids[i])->IsWindowEnabled() ? '1' : '0';
        return s;
    };
    // Here the messages are pumped inside the step, as this test presses and checks many times
    // within a single step.
    auto press = [&](int nID) {
        page.GetDlgItem(nID)->SetFocus();
        screen.KeyPress(VK_SPACE);
        screen.Pump();
    };
    auto choose = [&](int nID, int nIndex) {
        page.GetDlgItem(nID)->SetFocus();
        screen.KeyPress(VK_HOME);
        for (int i = 0; i < nIndex; ++i)
            screen.KeyPress(VK_DOWN);
        screen.Pump();
    };
    screen.Script([&] {
        // The line colour reaches two pickers, style and weight. The shape picker takes its
        // outline from the marker pen and its fill from the marker colour.
        EXPECT_EQ(page.m_LineStyle.m_LogPen.lopnColor, CChart::Colors[2]);
        EXPECT_EQ(page.m_LineWeight.m_LogPen.lopnColor, CChart::Colors[2]);
        EXPECT_EQ(page.m_MarkerStyle.m_LogPen.lopnColor, CChart::Colors[1]);
        EXPECT_EQ(page.m_MarkerStyle.m_LogPen.lopnWidth.x, 3);
        EXPECT_EQ(page.m_MarkerStyle.m_LogPen.lopnStyle, static_cast<UINT>(PS_DOT));
        EXPECT_EQ(page.m_MarkerStyle.m_crBackground, CChart::Colors[6]);
        EXPECT_EQ(page.m_MarkerStyle.m_bTransparent, 0);
        int lower = 0, upper = 0;
        page.m_Spin.GetRange(lower, upper);
        EXPECT_EQ(lower, 2);
        EXPECT_EQ(upper, 72);
        // The position 8 comes from the marker size in the pattern and lies within the range of 2
        // to 72 set for the arrows.
        EXPECT_EQ(page.m_Spin.GetPos(), 8);

        EXPECT_EQ(enabled(lineGroup, 4), "0000");
        EXPECT_EQ(enabled(markerGroup, 6), "111111");
        // Each pair of buttons has its own field, with 1 for Custom and 0 for none. Pressing 2012
        // must enable the line group, and 2013 further down must disable the marker group and
        // leave the line group enabled.
        press(2012);
        EXPECT_EQ(page.m_nRadioLine, 1);
        EXPECT_EQ(enabled(lineGroup, 4), "1111");
        press(2013);
        EXPECT_EQ(page.m_nRadioMarker, 0);
        EXPECT_EQ(enabled(markerGroup, 6), "000000");
        EXPECT_EQ(enabled(lineGroup, 4), "1111");
        press(2014);
        EXPECT_EQ(enabled(markerGroup, 6), "111111");
        press(2011);
        EXPECT_EQ(enabled(lineGroup, 4), "0000");
        // The line is switched on again because its colour picker has to be enabled for the next
        // choice, and because OK is to write a pattern with a line.
        press(2012);

        choose(2002, 4); // cyan line
        // Both samples must change as soon as the colour is chosen, before the page is left.
        EXPECT_EQ(page.m_LineStyle.m_LogPen.lopnColor, CChart::Colors[4]);
        EXPECT_EQ(page.m_LineWeight.m_LogPen.lopnColor, CChart::Colors[4]);
        choose(2006, 3); // green outline
        EXPECT_EQ(page.m_MarkerStyle.m_LogPen.lopnColor, CChart::Colors[3]);
        // Choosing an outline colour replaces the colour alone. The width of 3 has no control that
        // shows it here, so it has to be carried along from the pattern.
        EXPECT_EQ(page.m_MarkerStyle.m_LogPen.lopnWidth.x, 3);
        choose(2007, 5); // magenta fill
        EXPECT_EQ(page.m_MarkerStyle.m_crBackground, CChart::Colors[5]);
        screen.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    const CCustomDataSerialDrawing& d = page.GetData();
    EXPECT_EQ(d.m_bLine, 1);
    EXPECT_EQ(d.m_bMarker, 1);
    // The written colours are the last ones chosen, 4, 3 and 5, in place of the starting 2, 1 and
    // 6. The outline keeps its width and dotted style through the same write.
    EXPECT_EQ(d.m_LinePen.lopnColor, CChart::Colors[4]);
    EXPECT_EQ(d.m_MarkerPen.lopnColor, CChart::Colors[3]);
    EXPECT_EQ(d.m_MarkerPen.lopnWidth.x, 3);
    EXPECT_EQ(d.m_MarkerPen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(d.m_crMarkerColor, CChart::Colors[5]);
}
