// EditProperties through the sheet, driven as a user would: OK writes the pages back and the
// chart draws the new settings; Cancel changes nothing; a bad entry keeps the sheet open on
// its page with one message.
#include "SheetTesting.h"

#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/TabCtrl.h>

#include <vector>

using namespace sheettest;

namespace {

// A plain copy of the axis values the tests watch. A snapshot taken before the sheet opens stays
// as it was while the chart changes.
struct AxisState
{
    double min, max, scale, location;
    int grids;
    // The defaulted comparison goes member by member and compares doubles exactly, so even a
    // change in the last digit counts as a difference.
    bool operator==(const AxisState&) const = default;
};

AxisState StateOf(const AxisType& a)
{
    return AxisState{a.m_dMin, a.m_dMax, a.m_dScale, a.m_dLocation, a.m_nGridNum};
}

// A copy of the pattern values these tests compare. The marker pen and the smoothing index are not
// part of it, so a test that is about those has to check them itself.
struct PatternState
{
    int line, marker;
    UINT style;
    LONG width;
    COLORREF color;
    UINT shape;
    LONG size;
    COLORREF fill;
    int hollow;
    bool operator==(const PatternState&) const = default;
};

PatternState StateOf(const CCustomDataSerialDrawing& p)
{
    // The values are matched to the members by position, so this list and the order of the members
    // in PatternState must be changed together.
    return PatternState{p.m_bLine,
                        p.m_bMarker,
                        p.m_LinePen.lopnStyle,
                        p.m_LinePen.lopnWidth.x,
                        p.m_LinePen.lopnColor,
                        p.m_nMarkerStyle,
                        p.m_MarkerSize.cx,
                        p.m_crMarkerColor,
                        p.m_bMarkerTransparent};
}

// The whole chart in one value: four axis records, the two axis locations and one pattern for each
// series. Comparing it with an earlier snapshot also finds changes in places the test did not
// touch.
struct ChartState
{
    AxisState x, y, xs, ys;
    short xLoc, yLoc;
    std::vector<PatternState> patterns;
    bool operator==(const ChartState&) const = default;
};

ChartState StateOf(CChartRY& c)
{
    // The last braces start the list of patterns empty, and the loop below fills it in series
    // order, so patterns[1] belongs to the second series.
    ChartState s{StateOf(c.m_XAxis),
                 StateOf(c.m_YAxis),
                 StateOf(c.m_XSubGrid),
                 StateOf(c.m_YSubGrid),
                 c.m_nXAxisLoc,
                 c.m_nYAxisLoc,
                 {}};
    for (int i = 0; i < c.GetDataSerials(); ++i)
        s.patterns.push_back(StateOf(c.GetDataSerialAt(i)->m_Pattern));
    return s;
}

std::vector<std::string> TabTexts(CCustomPropertySh* sheet)
{
    std::vector<std::string> out;
    CTabCtrl* tab = sheet->GetTabControl();
    for (int i = 0; i < tab->GetItemCount(); ++i) {
        // The buffer is made anew for each tab, so no text of the previous tab can remain in it.
        char buf[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        // The size given includes the closing zero, so at most 63 characters of a title are read.
        item.cchTextMax = sizeof buf;
        tab->GetItem(i, &item);
        out.emplace_back(buf);
    }
    return out;
}

// Keyboard choice of item nIndex in a closed picker: Home, then Down.
void Choose(vrk::display::HeadlessScreen& screen, CWnd* picker, int nIndex)
{
    // Home makes the result independent of the item that was selected before: index 5 is Home to
    // item 0 and then five times Down. Nothing is pumped here, so the tests read the effect in a
    // later step.
    picker->SetFocus();
    screen.KeyPress(VK_HOME);
    for (int i = 0; i < nIndex; ++i)
        screen.KeyPress(VK_DOWN);
}

// A button pressed from the keyboard.
void Press(vrk::display::HeadlessScreen& screen, CWnd* button)
{
    // There is no Pump after the key press, so what the button changes is to be looked at in the
    // next scripted step.
    button->SetFocus();
    screen.KeyPress(VK_SPACE);
}

} // namespace

using EditProperties = SheetFixture;

TEST_F(EditProperties, OkWritesThePagesBackAndTheChartDrawsThem)
{
    const double xLocation = chart.m_YAxis.m_dLocation;
    const ChartState before = StateOf(chart);
    const COLORREF magenta = CChart::Colors[5];
    CDC old;
    Draw(chart, old);
    // The chart may already hold magenta pixels before the edit, so they are counted first and the
    // later count is compared with this number.
    const int magentaBefore = CountPixels(old, 400, magenta);

    // EditProperties makes its own sheet, so the first step looks it up once it is open and the
    // later steps share the pointer. It may be used only while EditProperties is running.
    CCustomPropertySh* sheet = nullptr;
    screen.Script([&] {
        sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(TabTexts(sheet),
                  (std::vector<std::string>{"X Axis", "Y Axis", "Flow", "Serial 2", "Serial 3"}));
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(Text(Ctrl(sheet, 1262)), "X axis scale");
        EXPECT_EQ(Text(Ctrl(sheet, 1271)), "Bottom");
        // The switch ends this step, and the next one looks at the new page. Both axis pages use
        // the same control numbers, so what Ctrl finds depends on the page that is active.
        sheet->SetActivePage(1);
    });
    screen.Script([&] {
        EXPECT_EQ(Text(Ctrl(sheet, 1262)), "Y axis scale");
        EXPECT_EQ(Text(Ctrl(sheet, 1271)), "Left");
        EXPECT_EQ(Text(Ctrl(sheet, 1208)), "90");
        EXPECT_EQ(Text(Ctrl(sheet, 1207)), "-60");
        EXPECT_EQ(Text(Ctrl(sheet, 1266)), "1000"); // the default maximum
        CWnd* max = Ctrl(sheet, 1208);
        max->SetFocus();
        // With the whole text selected, the typed 250 replaces the 90 and is not added to it.
        max->SendMessage(EM_SETSEL, 0, -1);
        screen.TypeText("250");
        Press(screen, Ctrl(sheet, 1217)); // Other
    });
    screen.Script([&] {
        EXPECT_TRUE(Ctrl(sheet, 1273)->IsWindowEnabled());
        EXPECT_EQ(Text(Ctrl(sheet, 1208)), "250");
        // Pages 0 and 1 are the axes and the series follow, so page 3 is the series at index 1.
        // Leaving the Y page here also makes it take over the 250 and the Other button.
        sheet->SetActivePage(3); // Serial 2
    });
    screen.Script([&] {
        Choose(screen, Ctrl(sheet, 2002), 5); // line colour: magenta
    });
    screen.Script([&] {
        Choose(screen, Ctrl(sheet, 2003), 7); // weight 2.00 pt
    });
    screen.Script([&] {
        Press(screen, Ctrl(sheet, 2014)); // markers: Custom
    });
    screen.Script([&] {
        // The shape picker can be used only after the Custom button has enabled it, which is why
        // the press and the choice are separate steps.
        EXPECT_TRUE(Ctrl(sheet, 2005)->IsWindowEnabled());
        Choose(screen, Ctrl(sheet, 2005), 3); // circle
    });
    screen.Script([&] { screen.KeyPress(VK_RETURN); }); // OK

    // All steps queued above run inside this call. It returns 1 when the sheet was closed with OK.
    EXPECT_EQ(chart.EditProperties(), 1);

    // The expected state starts as the old one and gets just the edited values, so a change to
    // anything else in the snapshot makes the comparison fail.
    ChartState expected = before;
    expected.y.max = 250.0;
    expected.y.scale = chart.m_YAxis.m_dScale; // the factor follows the new range
    expected.x.scale = chart.m_XAxis.m_dScale;
    expected.yLoc = 3;
    expected.patterns[1].color = magenta;
    // Item 7 of the weight picker reads 2.00 pt and is stored as 200, so widths are kept in
    // hundredths of a point.
    expected.patterns[1].width = 200;
    expected.patterns[1].marker = 1;
    expected.patterns[1].shape = 3;
    // Shown and left, the other pattern values come back as the pickers show them.
    expected.patterns[1].style = chart.GetDataSerialAt(1)->m_Pattern.m_LinePen.lopnStyle;
    expected.patterns[1].fill = chart.GetDataSerialAt(1)->m_Pattern.m_crMarkerColor;
    EXPECT_EQ(StateOf(chart), expected);
    EXPECT_EQ(chart.m_YAxis.m_dLocation, xLocation); // the crossing value travels unchanged
    // The factor is the drawing length divided by the range: 900 / 310, about 2.903. This check is
    // needed because the comparison above took the factor from the chart itself.
    EXPECT_DOUBLE_EQ(chart.m_YAxis.m_dScale, (1060.0 - 160.0) / (250.0 + 60.0));

    CDC now;
    Draw(chart, now);
    // The margin of 200 pixels asks for a drawn line and markers, not a few stray points of the
    // same colour.
    EXPECT_GT(CountPixels(now, 400, magenta), magentaBefore + 200);
    EXPECT_TRUE(now.SaveImage(ShotPath("after_ok").c_str()));
}

TEST_F(EditProperties, CancelLeavesTheChartAsItWasAutomaticRangesIncluded)
{
    const ChartState before = StateOf(chart);
    CCustomPropertySh* sheet = nullptr;
    screen.Script([&] {
        sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        // The automatic buttons show what scaling would choose, unlike the chart's range.
        EXPECT_NE(Text(Ctrl(sheet, 1265)), "10");
        sheet->SetActivePage(1);
    });
    screen.Script([&] {
        sheet->GetActivePage()->SetDlgItemText(1208, "5000");
        Press(screen, Ctrl(sheet, 1217));
        // Leaving the Y page puts the 5000 and the Other button into the page's records. Cancel
        // must therefore drop values that a page has already accepted, not just text still in a
        // box.
        sheet->SetActivePage(2);
    });
    screen.Script([&] { Choose(screen, Ctrl(sheet, 2002), 6); });
    // Going back to the first page makes the pattern page write its new colour too, so all three
    // kinds of edit are pending when Escape comes.
    screen.Script([&] { sheet->SetActivePage(0); });
    screen.Script([&] { screen.KeyPress(VK_ESCAPE); });
    EXPECT_EQ(chart.EditProperties(), 0);
    EXPECT_EQ(StateOf(chart), before);
}

TEST_F(EditProperties, LettersInTheMaximumKeepTheSheetOnThatPageWithOneMessage)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    const ChartState before = StateOf(chart);
    CCustomPropertySh* sheet = nullptr;
    // It starts as false, so the test also fails if the step that sets it never runs.
    bool open = false;
    screen.Script([&] {
        sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        sheet->SetActivePage(1);
    });
    screen.Script([&] {
        CWnd* max = Ctrl(sheet, 1208);
        max->SetFocus();
        max->SendMessage(EM_SETSEL, 0, -1);
        screen.TypeText("abc");
    });
    screen.Script([&] { screen.KeyPress(VK_RETURN); });
    // This step needs a sheet that is still open: the Enter before it must have been refused,
    // leaving the same page in front and the focus in the faulty box.
    screen.Script([&] {
        open = ::IsWindow(sheet->m_hWnd) != FALSE;
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        EXPECT_EQ(CWnd::GetFocus(), Ctrl(sheet, 1208));
        // Changing tabs is refused the same way.
        sheet->SetActivePage(0);
    });
    screen.Script([&] {
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        screen.KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(chart.EditProperties(), 0);
    EXPECT_TRUE(open);
    // One message comes from Enter and one from the attempt to change tabs. Escape adds none, as
    // it does not read the boxes.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[0].text, "Please enter a number.");
    // The type holds buttons and icon in one number, and the mask keeps the icon bits alone.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[1].text, "Please enter a number.");
    EXPECT_EQ(StateOf(chart), before);
}

// What the axis page accepts when it is left, and what reaches the chart.
TEST_F(EditProperties, TypedRangesAndGridCountsThatWouldBreakTheChartAreRefused)
{
    struct Case
    {
        int id;
        const char* text;
        const char* message; // null: accepted
        int grids;           // the Y record's grid lines after OK (accepted entries)
        double min, max;     // the Y range after OK (accepted entries)
    };
    // The Y range starts as -60 to 90 with 11 grid lines, and one box is changed in each row. A
    // maximum of "-70" is accepted because the ends still differ, while "-60" makes them equal.
    // Accepted counts are stored one higher, so "100000" gives 100001, and "-3" is taken as 0 and
    // gives 1.
    const Case cases[] = {
        {1208, "-60", vrk::editors::kEmptyRange, 0, 0, 0}, // equal ends
        {1207, "90", vrk::editors::kEmptyRange, 0, 0, 0},
        {1208, "nan", vrk::ui::kParseReal, 0, 0, 0},
        {1208, "inf", vrk::ui::kParseReal, 0, 0, 0},
        {1207, "-1e400", vrk::ui::kParseReal, 0, 0, 0},
        {1208, "", vrk::ui::kParseReal, 0, 0, 0},
        {1209, "2147483647", vrk::editors::kGridCountRange, 0, 0, 0},
        {1210, "2147483647", vrk::editors::kGridCountRange, 0, 0, 0},
        {1209, "x", vrk::ui::kParseInt, 0, 0, 0},
        // The axis turned round: the chart draws it from the top down.
        {1208, "-70", nullptr, 11, -60.0, -70.0},
        {1207, "1e3", nullptr, 11, 1000.0, 90.0},
        {1209, "100000", nullptr, 100001, -60.0, 90.0},
        {1209, "2147483646", nullptr, 2147483647, -60.0, 90.0},
        {1209, "1000", nullptr, 1001, -60.0, 90.0},
        {1209, "1", nullptr, 2, -60.0, 90.0},
        {1209, "0", nullptr, 1, -60.0, 90.0},
        {1209, "-3", nullptr, 1, -60.0, 90.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.id) + " = '" + k.text + "'");
        // An accepted entry changes the chart, so each row gets a chart of its own and the
        // starting range of -60 to 90 holds for all of them.
        CChartRY c;
        MakeChart(c);
        vrk::core::testing::MessageBoxRecorder boxes;
        CCustomPropertySh* sheet = nullptr;
        // No page has the index -1, so the check further down fails if the step that reads the
        // page never ran.
        int page = -1;
        screen.Script([&] {
            sheet = Sheet();
            ASSERT_NE(sheet, nullptr);
            sheet->SetActivePage(1);
        });
        screen.Script([&] {
            sheet->GetActivePage()->SetDlgItemText(k.id, k.text);
            screen.KeyPress(VK_RETURN);
        });
        // A refused entry leaves the sheet open, so one more step is needed to look at it and
        // close it. An accepted entry has closed the sheet by then, and such a step would stay in
        // the queue.
        if (k.message != nullptr)
            screen.Script([&] {
                ASSERT_TRUE(::IsWindow(sheet->m_hWnd));
                page = sheet->GetActiveIndex();
                // One side is made a std::string so that the texts are compared and not the two
                // pointers. An empty range moves the focus to the minimum, 1207, even when the
                // maximum was typed. The other messages leave it on the typed box.
                const bool range = k.message == std::string(vrk::editors::kEmptyRange);
                EXPECT_EQ(CWnd::GetFocus(), Ctrl(sheet, range ? 1207 : k.id));
                screen.KeyPress(VK_ESCAPE);
            });
        const int result = c.EditProperties();
        // An empty queue shows that the sheet did not close before the steps meant for it had run.
        EXPECT_EQ(screen.PendingSteps(), 0u);
        if (k.message != nullptr) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(page, 1);
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes[0].text, k.message);
            EXPECT_EQ(c.m_YAxis.m_dMax, 90.0);
            EXPECT_EQ(c.m_YAxis.m_dMin, -60.0);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(c.m_YAxis.m_nGridNum, k.grids);
            EXPECT_EQ(c.m_YAxis.m_dMin, k.min);
            EXPECT_EQ(c.m_YAxis.m_dMax, k.max);
            // The chart draws and scales such a record without trouble.
            CDC dc;
            // Rows with 100001 and 2147483647 grid lines are drawn here as well, so drawing has to
            // cope with such counts and still come to an end.
            Draw(c, dc, 200);
            EXPECT_TRUE(std::isfinite(c.m_YAxis.m_dScale));
            // Scaling starts from the record just accepted, which may run from the larger number
            // to the smaller one, and must leave two finite ends.
            c.ScaleChart(3);
            EXPECT_TRUE(std::isfinite(c.m_YAxis.m_dMin) && std::isfinite(c.m_YAxis.m_dMax));
        }
    }
}

TEST_F(EditProperties, AChartWithoutSeriesShowsTheTwoAxisPagesWithItsOwnValuesAsAutomatic)
{
    CChartRY empty;
    // With no series there is no data to find a range from, so the automatic buttons show this
    // range, 2 and 4. The standard buttons keep their fixed numbers.
    empty.SetXScale(2.0, 4.0);
    CCustomPropertySh* sheet = nullptr;
    screen.Script([&] {
        sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(TabTexts(sheet), (std::vector<std::string>{"X Axis", "Y Axis"}));
        EXPECT_EQ(Text(Ctrl(sheet, 1265)), "4");
        EXPECT_EQ(Text(Ctrl(sheet, 1263)), "2");
        EXPECT_EQ(Text(Ctrl(sheet, 1266)), "1000");
        EXPECT_EQ(Text(Ctrl(sheet, 1268)), "10");
        EXPECT_EQ(Text(Ctrl(sheet, 1270)), "10");
        EXPECT_EQ(Text(Ctrl(sheet, 1264)), "0");
        screen.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(empty.EditProperties(), 1);
    EXPECT_EQ(empty.m_XAxis.m_dMax, 4.0);
}

TEST_F(EditProperties, OkAtOnceTakesBackTheFirstPageAsShownAndTheOthersUntouched)
{
    // Both ranges have more than five digits, so it can be told whether a value passed through the
    // text boxes of its page.
    chart.SetXScale(0.1234567, 12345.678);
    chart.SetYScale(-1.234567, 98.765432);
    chart.m_nXAxisLoc = 2;
    chart.m_nYAxisLoc = 1;
    // The factors must match the new ranges before the snapshot is taken, or the later comparison
    // would see an old factor.
    chart.Scale();
    ChartState expected = StateOf(chart);
    screen.Script([&] { screen.KeyPress(VK_RETURN); });
    EXPECT_EQ(chart.EditProperties(), 1);
    // The X page was shown: its range comes back as its five-digit boxes read.
    expected.x.min = 0.12346;
    // The box shows 12345.678 as "12346", and OK reads that text back. The Y page was never
    // opened, so -1.234567 and 98.765432 stay in full.
    expected.x.max = 12346.0;
    expected.x.scale = chart.m_XAxis.m_dScale;
    EXPECT_EQ(StateOf(chart), expected);
    // The new factor is 910 / 12345.87654, about 0.0737, worked out from the rounded ends and not
    // from the ones set above.
    EXPECT_DOUBLE_EQ(chart.m_XAxis.m_dScale, (1060.0 - 150.0) / (12346.0 - 0.12346));
}

// Titles go to the tabs in the order they were given, whatever added the pages.
TEST_F(EditProperties, SheetTitlesLandOnTabsByPosition)
{
    CChartScalePG a;
    CSerialPatternPg b;
    CChartScalePG c;
    CCustomPropertySh sheet("Titles");
    sheet.AddPageT(&a, "One");
    sheet.AddPage(&b); // takes no title of its own
    sheet.AddPageT(&c, "");
    // The title list is now "One", "", "Three", as AddPage put nothing into it. The second tab
    // meets the empty entry and keeps the page's own title, the third takes "Three", and "Four"
    // finds no tab.
    sheet.m_PageTitles.Add("Three");
    sheet.m_PageTitles.Add("Four"); // more titles than pages
    std::vector<std::string> tabs;
    screen.Script([&] {
        // The texts are copied while the sheet is open, since the tab control is gone once DoModal
        // has returned.
        tabs = TabTexts(&sheet);
        screen.KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(tabs, (std::vector<std::string>{"One", "Serial Patterns", "Three"}));
}
