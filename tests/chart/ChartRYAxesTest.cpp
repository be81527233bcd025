// Axis lines, major and minor grids, tick labels, the second X scale and chart creation
// of the multi-series chart, asserted on what a recording context received.
#include "ChartRYTestSupport.h"

#include <vrk07/platform/gdi/Pen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

using namespace chartry_test;

namespace {

// COLORREF keeps red in the lowest byte and blue in the third, so yellow is 0x00FFFF. The tests
// tell kinds of lines apart by pen colour alone, and a changed default colour would make them
// count the wrong lines.
constexpr COLORREF kYellow = 0x00FFFF; // major grid pens after construction
constexpr COLORREF kRed = 0x0000FF;    // axis pens and minor grid pens

// The limits are inclusive, so lines lying on the border pass. They repeat the plot edges of the
// recorded chart, 100 and 1100, and have to change along with them.
bool InsidePlot(const Segment& s)
{
    auto in = [](CPoint p) { return p.x >= 100 && p.x <= 1100 && p.y >= 100 && p.y <= 1100; };
    return in(s.from) && in(s.to);
}

// Takes the X of the starting points only, which describes vertical lines completely. Sorting
// makes front and back the outermost lines whatever the drawing order was.
std::vector<int> Xs(const std::vector<Segment>& segments)
{
    std::vector<int> xs;
    for (const Segment& s : segments) {
        xs.push_back(s.from.x);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

TEST(ChartRYAxesTest, FullGridLinesWithMinorLinesBetweenThem)
{
    RecordedChart r;
    r.Range(0, 100, 0, 10);
    // Selector 1 is the Y axis. Hiding its grid takes its minor lines away too, so every recorded
    // grid line below belongs to X.
    r.chart.SetShowGrid(false, 1);
    r.chart.AddGrids();
    const CChartRY& c = r.chart;
    (void)c;

    // Major lines at X = 10 .. 90 over the whole height; none at 0 or 100 (the border).
    const std::vector<Segment> major = SegmentsOfColor(r.Recording(), kYellow);
    // Eleven grid positions from 0 to 100 stand 10 apart; without the two on the border nine
    // remain.
    ASSERT_EQ(major.size(), 9u);
    for (int i = 1; i <= 9; ++i) {
        const CPoint from = r.chart.TransPhyToLog(10.0 * i, 0);
        const CPoint to = r.chart.TransPhyToLog(10.0 * i, 10);
        EXPECT_TRUE(Contains(major, from, to)) << i;
    }
    // Nine minor lines in every interval, over half the height.
    const std::vector<Segment> minor = SegmentsOfColor(r.Recording(), kRed);
    // Ten intervals with nine lines each. The minor lines do not depend on the border, since none
    // of them falls on an interval's end.
    ASSERT_EQ(minor.size(), 90u);
    for (int i = 0; i < 10; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const double x = 10.0 * i + j;
            // The lines run from 0 to 5, half of the Y range of 10.
            EXPECT_TRUE(Contains(minor, r.chart.TransPhyToLog(x, 0), r.chart.TransPhyToLog(x, 5)))
                << x;
        }
    }

    // Without the border the lines at both ends are drawn as well.
    r.Clear();
    // The recording was cleared first, because the lines of both passes would otherwise be counted
    // together.
    r.chart.SetPlotBorder(false);
    r.chart.SetShowSubGrid(false, 0);
    r.chart.AddGrids();
    const std::vector<int> xs = Xs(SegmentsOfColor(r.Recording(), kYellow));
    // All eleven positions are drawn now, the first at logical 100 and the last at 1100.
    ASSERT_EQ(xs.size(), 11u);
    EXPECT_EQ(xs.front(), 100);
    EXPECT_EQ(xs.back(), 1100);
    EXPECT_TRUE(SegmentsOfColor(r.Recording(), kRed).empty());
}

TEST(ChartRYAxesTest, ShortTicksStandOnAxesCrossingAtZero)
{
    RecordedChart r;
    r.Range(0, 100, -5, 5);
    // Mode 2 puts the axis at data value 0, which lies in the middle of the Y range, so the ticks
    // have to start there and not at the plot's edge.
    r.chart.SetXloc(2, 0.0);
    r.chart.SetYloc(2, 0.0);
    // The fraction applies to the whole range: 0.05 * 10 makes X ticks 0.5 high in Y units, and
    // minor ticks half of that, 0.25.
    r.chart.SetTickPercent(0.05);
    r.chart.SetShowSubGrid(false, 1);
    r.chart.SetGridPen(1, PS_SOLID, 1); // Y major ticks in blue
    r.chart.AddGrids();

    const int y0 = r.chart.TransPhyToLog(0, 0).y;
    const int yTick = r.chart.TransPhyToLog(0, 0.5).y;
    const int yMinor = r.chart.TransPhyToLog(0, 0.25).y;
    for (const Segment& s : SegmentsOfColor(r.Recording(), kYellow)) {
        EXPECT_EQ(s.from.y, y0);
        EXPECT_EQ(s.to.y, yTick);
    }
    // The loop above would also pass with nothing recorded, so the count is checked separately.
    EXPECT_EQ(SegmentsOfColor(r.Recording(), kYellow).size(), 9u);
    for (const Segment& s : SegmentsOfColor(r.Recording(), kRed)) {
        EXPECT_EQ(s.from.y, y0);
        EXPECT_EQ(s.to.y, yMinor);
    }
    // Y ticks half as long relative to the width: X = 0 to 2.5.
    const std::vector<Segment> yTicks = SegmentsOfColor(r.Recording(), 0xFF0000);
    // 0.05 of the X range of 100 would be 5; Y ticks take half of it, 2.5.
    ASSERT_EQ(yTicks.size(), 9u);
    for (const Segment& s : yTicks) {
        EXPECT_EQ(s.from.x, r.chart.TransPhyToLog(0, 0).x);
        EXPECT_EQ(s.to.x, r.chart.TransPhyToLog(2.5, 0).x);
    }

    // Ticks that would stand out of the top of the plot start at the bottom instead.
    r.Clear();
    // A tick from 4.9 would end at 4.9 + 0.5 = 5.4, above the maximum of 5, so it starts from the
    // minimum -5.
    r.chart.SetXloc(3, 4.9);
    r.chart.SetShowGrid(false, 1);
    r.chart.AddGrids();
    for (const Segment& s : SegmentsOfColor(r.Recording(), kYellow)) {
        EXPECT_EQ(s.from.y, r.chart.TransPhyToLog(0, -5).y);
    }
}

TEST(ChartRYAxesTest, TickPercentAboveOneMeansFullLines)
{
    // NaN is listed because every ordered comparison with it is false, so a plain test for values
    // above one would let it through.
    const double values[] = {3.0, std::numeric_limits<double>::quiet_NaN()};
    for (double t : values) {
        RecordedChart r;
        r.Range(0, 100, 0, 10);
        r.chart.SetTickPercent(t);
        r.chart.ShowChart(&r.dc);
        // The corrected value is written back to the member, not just used for this drawing.
        EXPECT_DOUBLE_EQ(r.chart.m_dTickPercent, 1.0);
        for (const Segment& s : SegmentsOfColor(r.Recording(), kYellow)) {
            EXPECT_TRUE(InsidePlot(s));
        }
    }
}

TEST(ChartRYAxesTest, GridCountsBelowTwoDrawNothingForThatGrid)
{
    struct Case
    {
        int major;
        int minor;
        size_t majorLines;
        size_t minorLines;
    };
    // For one axis, n positions give n - 2 major lines inside the border, and m positions per
    // interval give (n - 1) * (m - 2) minor lines. With 3/3 that is 1 and 2 * 1 = 2; with 2/2 both
    // are 0. Without a major interval there is nothing to subdivide, so 1/11 draws no minor lines.
    const Case cases[] = {{1, 11, 0, 0}, {0, 11, 0, 0},  {-7, 11, 0, 0}, {11, 1, 9, 0},
                          {11, 0, 9, 0}, {11, -2, 9, 0}, {2, 2, 0, 0},   {3, 3, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "/" << c.minor);
        RecordedChart r;
        r.Range(0, 100, 0, 10);
        r.chart.SetGridNum(c.major, 0);
        r.chart.SetGridNum(c.major, 1);
        r.chart.SetAxisSubGridNum(c.minor, 0);
        r.chart.SetAxisSubGridNum(c.minor, 1);
        r.chart.AddGrids();
        const std::vector<Segment> all = Segments(r.Recording());
        // X and Y receive the same counts, so each number is doubled.
        EXPECT_EQ(SegmentsOfColor(r.Recording(), kYellow).size(), 2 * c.majorLines);
        EXPECT_EQ(SegmentsOfColor(r.Recording(), kRed).size(), 2 * c.minorLines);
        for (const Segment& s : all) {
            EXPECT_TRUE(InsidePlot(s));
        }
    }
}

TEST(ChartRYAxesTest, AxisLinesWhereTheBorderDoesNotMarkThem)
{
    struct Case
    {
        const char* name;
        short xLoc, yLoc;
        bool border;
        bool showY;
        size_t lines;
    };
    const Case cases[] = {
        {"border marks both", 0, 0, true, true, 0},  {"no border", 0, 0, false, true, 2},
        {"Y crossing at zero", 0, 2, true, true, 1}, {"both crossing", 2, 3, true, true, 2},
        {"Y hidden", 2, 2, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedChart r;
        // Zero lies inside both ranges, so an axis crossing there is clearly apart from the
        // border.
        r.Range(-10, 10, -5, 5);
        r.chart.SetXloc(c.xLoc, 1.0);
        // The second argument matters only for mode 3; in mode 2 the axis crosses at 0 whatever is
        // passed.
        r.chart.SetYloc(c.yLoc, 2.0);
        r.chart.SetPlotBorder(c.border);
        r.chart.SetShowAxis(c.showY ? 1 : 0, 1);
        r.chart.AddAxis();
        // Only AddAxis() has drawn, so the red lines can be axis lines alone, although the minor
        // grid pens have the same colour.
        const std::vector<Segment> lines = SegmentsOfColor(r.Recording(), kRed);
        EXPECT_EQ(lines.size(), c.lines);
        for (const Segment& s : lines) {
            // Across the whole plot, at the crossing value.
            const bool vertical = s.from.x == s.to.x;
            // The end points are compared in order: an axis is drawn from the range minimum to the
            // maximum.
            if (vertical) {
                EXPECT_EQ(s.from, r.chart.TransPhyToLog(r.chart.GetYAxisLocation(), -5));
                EXPECT_EQ(s.to, r.chart.TransPhyToLog(r.chart.GetYAxisLocation(), 5));
            } else {
                EXPECT_EQ(s.from, r.chart.TransPhyToLog(-10, r.chart.GetXAxisLocation()));
                EXPECT_EQ(s.to, r.chart.TransPhyToLog(10, r.chart.GetXAxisLocation()));
            }
        }
    }
}

TEST(ChartRYAxesTest, LabelsStandWhereTheAxisModesPutThem)
{
    struct Case
    {
        short xLoc, yLoc;
    };
    // Mode 4 has no placement of its own and shows the fallback, the label at the mapped point
    // without any vertical shift for X or horizontal shift for Y.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xLoc);
        RecordedChart r;
        r.Range(0, 1, -1, 1);
        r.chart.SetTicDecimal(1, 0);
        r.chart.SetTicDecimal(2, 1);
        r.chart.SetGridNum(5, 1);
        r.chart.SetXloc(c.xLoc, 0.5);
        r.chart.SetYloc(c.yLoc, 0.25);
        r.chart.AddLabels();
        const std::vector<Text> texts = Texts(r.Recording());
        // The X labels come first, eleven for the default grid, then the five Y labels; the
        // indices below rely on this order.
        ASSERT_EQ(texts.size(), 11u + 5u);
        const int cy = 20;
        const int lift = 6; // 0.3 x 20
        for (int i = 0; i <= 10; ++i) {
            const Text& t = texts[static_cast<size_t>(i)];
            char expected[8];
            std::snprintf(expected, sizeof expected, "%.1f", i / 10.0);
            EXPECT_EQ(t.text, expected);
            // The expected positions count every character as 10 units wide and 20 high, so "0.0"
            // is 30 wide and starts 15 left of its tick.
            const int cx = 10 * static_cast<int>(t.text.size());
            const CPoint p = r.chart.TransPhyToLog(0 + i * 1.0 / 10, r.chart.GetXAxisLocation());
            EXPECT_EQ(t.at.x, p.x - cx / 2);
            // Indexed by the axis mode. Y grows upward here, so 100 - 6 = 94 is below the plot and
            // 1100 + 20 + 6 = 1126 above it. Modes 0 and 1 use the plot's edges; the others follow
            // the axis itself.
            const int y[] = {100 - lift, 1100 + cy + lift, p.y - lift, p.y + cy, p.y};
            EXPECT_EQ(t.at.y, y[c.xLoc]);
        }
        const char* yTexts[] = {"-1.00", "-0.50", "0.00", "0.50", "1.00"};
        for (int i = 0; i < 5; ++i) {
            const Text& t = texts[static_cast<size_t>(11 + i)];
            EXPECT_EQ(t.text, yTexts[i]);
            const int cx = 10 * static_cast<int>(t.text.size());
            const CPoint p = r.chart.TransPhyToLog(r.chart.GetYAxisLocation(), -1 + i * 0.5);
            // Half the text height upward centres the label on its tick.
            EXPECT_EQ(t.at.y, p.y + cy / 2);
            // Also indexed by mode. A label of five characters is 50 wide with a gap of a tenth,
            // 5: modes 0 and 2 start it 55 left of the axis, and mode 1 starts it 5 to the right.
            const int x[] = {p.x - cx - cx / 10, p.x + cx / 10, p.x - cx - cx / 10, p.x, p.x};
            EXPECT_EQ(t.at.x, x[c.yLoc]);
        }
    }
}

TEST(ChartRYAxesTest, LabelSwitchesCountsAndDecimals)
{
    RecordedChart r;
    r.Range(0, 1000, 0, 10);
    r.chart.m_bHideXLabels = 1;
    r.chart.AddLabels();
    EXPECT_EQ(Texts(r.Recording()).size(), 11u); // the Y labels only

    // One grid position has no step: the two range ends are labelled.
    r.Clear();
    r.chart.m_bHideXLabels = 0;
    // With selector 1 this removes the Y labels, so the texts counted from here on are all X
    // labels.
    r.chart.SetTitleView(false, 1);
    r.chart.SetGridNum(1, 0);
    r.chart.AddLabels();
    std::vector<Text> texts = Texts(r.Recording());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "0");
    EXPECT_EQ(texts[1].text, "1000");

    // No grid position, no label.
    for (int n : {0, -4}) {
        // Both counts must give nothing, although a count of 1 still labels the two ends.
        r.Clear();
        r.chart.SetGridNum(n, 0);
        r.chart.AddLabels();
        EXPECT_TRUE(Texts(r.Recording()).empty()) << n;
    }

    // A negative count of decimals means none; up to 64 are written as the C conversion
    // writes them, digits of the binary value included; more are held at 64.
    struct DecimalCase
    {
        short decimals;
        double xMax;
        std::string last;
    };
    // 0.1 has no exact binary form, so twenty decimals show 0.10000000000000000555 and not zeros
    // to the end. 32767 is the largest short and checks that the limit of 64 holds for any stored
    // count.
    const DecimalCase decimalCases[] = {
        {-3, 1000, "1000"},
        {20, 0.1, "0.10000000000000000555"},
        {40, 1000, "1000." + std::string(40, '0')},
        {32767, 1000, "1000." + std::string(64, '0')},
    };
    // Two positions have one interval, so the texts are exactly the range's two ends and the
    // second is the maximum.
    r.chart.SetGridNum(2, 0);
    for (const DecimalCase& c : decimalCases) {
        SCOPED_TRACE(c.decimals);
        r.Range(0, c.xMax, 0, 10);
        // Written to the member directly, so the limits must hold where the label is formatted and
        // cannot depend on a setter.
        r.chart.m_XAxis.m_nTicDecimal = c.decimals;
        r.Clear();
        r.chart.AddLabels();
        texts = Texts(r.Recording());
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, c.last);
    }
}

TEST(ChartRYAxesTest, SecondScaleTicksAndLabel)
{
    RecordedChart r;
    r.Range(0, 100, 0, 10);
    r.chart.SetTickPercent(0.1); // ticks one data unit long, hanging below the X axis
    r.chart.Add2ndXtics(0, 50);
    const std::vector<Segment> ticks = SegmentsOfColor(r.Recording(), kRed);
    // The count of the second scale means intervals, not positions: its default of 11 gives 12
    // ticks, where the main grid's 11 gives 11 positions.
    ASSERT_EQ(ticks.size(), 12u);
    const double y0 = r.chart.GetXAxisLocation();
    for (int i = 0; i <= 11; ++i) {
        // The step is 50 / 11, about 4.545, and tick 11 lands on 50. The division comes last, so
        // that the expected end is exact.
        const double x = 0 + i * 50.0 / 11;
        EXPECT_EQ(ticks[static_cast<size_t>(i)].from, r.chart.TransPhyToLog(x, y0));
        // 0.1 of the Y range of 10 is 1, measured downward from the axis, so these ticks lie
        // outside the plot.
        EXPECT_EQ(ticks[static_cast<size_t>(i)].to, r.chart.TransPhyToLog(x, y0 - 1));
    }

    r.Clear();
    r.chart.AddLabels2ndAxis(0, 50);
    const std::vector<Text> texts = Texts(r.Recording());
    ASSERT_EQ(texts.size(), 1u);
    // The single label shows the number of intervals, 11, and not the data value 50 at which it
    // stands.
    EXPECT_EQ(texts[0].text, "11");
    // The label hangs from the lower end of the last tick; two characters of 10 units are centred
    // by moving 10 to the left.
    const CPoint p = r.chart.TransPhyToLog(50, y0 - 1);
    EXPECT_EQ(texts[0].at, CPoint(p.x - 10, p.y));

    // No interval, no ticks; a hidden second axis draws none either.
    r.Clear();
    r.chart.Set2ndAxisGridNum(0, 0);
    r.chart.Add2ndXtics(0, 50);
    r.chart.Set2ndAxisGridNum(4, 0);
    // The count is a valid 4 by now, so only the flag can keep the ticks away.
    r.chart.m_SecondXAxis.m_bShowGrid = 0;
    r.chart.Add2ndXtics(0, 50);
    EXPECT_TRUE(Segments(r.Recording()).empty());
}

TEST(ChartRYAxesTest, CreationSetsRectanglesTitlesAndScale)
{
    CChartRY chart;
    // The chart rectangle comes first and the plot rectangle second, followed by the title, the X
    // label and the Y label.
    EXPECT_EQ(chart.CreateChart(CRect(0, 600, 800, 0), CRect(100, 500, 700, 100), CString("A"),
                                CString("B"), CString("C")),
              1);
    EXPECT_EQ(chart.GetPlotRect(), CRect(100, 500, 700, 100));
    EXPECT_EQ(chart.GetChartRect(), CRect(0, 600, 800, 0));
    // Creation calculates the factors itself: the plot is 600 wide over the default range of 1000,
    // and no Scale() is needed afterwards.
    EXPECT_DOUBLE_EQ(chart.m_XAxis.m_dScale, 600.0 / 1000.0);
    EXPECT_EQ(chart.GetTitle().m_strText, CString("A"));
    EXPECT_EQ(chart.GetYlabel().m_strText, CString("C"));
    EXPECT_EQ(chart.m_bSecondX, 0);

    CChartRY second;
    second.SetTitle(CString("kept"));
    EXPECT_EQ(second.Create2ndX(CRect(0, 600, 800, 0), CRect(100, 500, 700, 100), CString("A"),
                                CString("B"), CString("C")),
              1);
    // Of the three texts only the X label is taken. The existing title stays and the Y label stays
    // empty, although "A" and "C" were passed.
    EXPECT_EQ(second.GetTitle().m_strText, CString("kept"));
    EXPECT_EQ(second.GetXlabel().m_strText, CString("B"));
    EXPECT_EQ(second.GetYlabel().m_strText, CString(""));
    EXPECT_EQ(second.m_bSecondX, 1);
    EXPECT_DOUBLE_EQ(second.m_YAxis.m_dScale, 400.0 / 1000.0);
}

TEST(ChartRYAxesTest, ShowChartPaintsTheAreasOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        int update;
        int secondX;
        size_t rectangles;
    };
    // A chart with a second scale paints no area even with the area update on, so both settings
    // have to allow it before the two rectangles appear.
    const Case cases[] = {
        {"default", 1, 0, 2}, {"area update off", 0, 0, 0}, {"second scale", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedChart r;
        r.chart.SetAreaUpdate(c.update);
        r.chart.m_bSecondX = c.secondX;
        r.chart.ShowChart(&r.dc);
        EXPECT_EQ(r.Recording().ItemsOf("Rectangle").size(), c.rectangles);
        // Grids and labels are drawn in every case.
        EXPECT_FALSE(Texts(r.Recording()).empty());
        EXPECT_FALSE(SegmentsOfColor(r.Recording(), kYellow).empty());
    }
}

TEST(ChartRYAxesTest, DrawingWithoutAContextDoesNothing)
{
    CChartRY chart;
    // A series is present so that the data and legend calls have something they could try to draw.
    AddSeries(chart, {0, 1, 2}, {0, 1, 0});
    chart.SetTickPercent(2.0);
    // The calls below take no context and depend on the one the chart holds, which is null here;
    // each must return without drawing.
    chart.ShowChart(nullptr);
    chart.AddAxis();
    chart.AddGrids();
    chart.AddLabels();
    chart.Add2ndXtics(0, 1);
    chart.AddLabels2ndAxis(0, 1);
    chart.DrawDataSerials();
    chart.DrawLegendEx();
    // ERROR is the GDI region result for failure, so a caller can tell that no clipping was set.
    EXPECT_EQ(chart.ClipToPlotArea(), ERROR);
    EXPECT_EQ(chart.ClipToChartArea(), ERROR);
    // The tick fraction of 2.0 is brought down to 1 even though nothing could be drawn.
    EXPECT_DOUBLE_EQ(chart.m_dTickPercent, 1.0);
}

TEST(ChartRYAxesTest, GridLinesComeIntervalByIntervalInDrawingOrder)
{
    RecordedChart r;
    r.Range(0, 100, 0, 10);
    // Without the border the lines at both range ends are drawn, so the list below also fixes
    // their place in the order.
    r.chart.SetPlotBorder(false);
    // Three positions make two intervals of 50 in X and 5 in Y, and three minor positions leave
    // one minor line in the middle of each.
    r.chart.SetGridNum(3, 0);
    r.chart.SetGridNum(3, 1);
    r.chart.SetAxisSubGridNum(3, 0);
    r.chart.SetAxisSubGridNum(3, 1);
    // The Y pens get colours of their own so that an X line and a Y line drawn in each other's
    // place are noticed.
    r.chart.SetGridPen(1, PS_SOLID, 1);
    r.chart.SetAxisSubPen(3, PS_SOLID, 1);
    r.chart.AddGrids();

    // Reads the colour back from the pen in use, so the expected list does not repeat the palette.
    auto color = [](CPen& pen) {
        LOGPEN lp{};
        pen.GetLogPen(&lp);
        return lp.lopnColor;
    };
    const COLORREF xMajor = color(r.chart.m_XAxis.m_GridPen);
    const COLORREF xMinor = color(r.chart.m_XSubGrid.m_GridPen);
    const COLORREF yMajor = color(r.chart.m_YAxis.m_GridPen);
    const COLORREF yMinor = color(r.chart.m_YSubGrid.m_GridPen);
    struct Line
    {
        double x0, y0, x1, y1;
        COLORREF color;
    };
    // In every interval: its minor lines, the major line at its end, and for the first
    // interval the major line at its start; X first, then Y.
    const Line expected[] = {
        {25, 0, 25, 5, xMinor},   {50, 0, 50, 10, xMajor},   {0, 0, 0, 10, xMajor},
        {75, 0, 75, 5, xMinor},   {100, 0, 100, 10, xMajor}, {0, 2.5, 50, 2.5, yMinor},
        {0, 5, 100, 5, yMajor},   {0, 0, 100, 0, yMajor},    {0, 7.5, 50, 7.5, yMinor},
        {0, 10, 100, 10, yMajor},
    };
    const std::vector<Segment> drawn = Segments(r.Recording());
    // The sizes must match before the loop, which indexes the expected lines by the number of
    // drawn ones.
    ASSERT_EQ(drawn.size(), std::size(expected));
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        const Line& e = expected[i];
        EXPECT_EQ(drawn[i].from, r.chart.TransPhyToLog(e.x0, e.y0));
        EXPECT_EQ(drawn[i].to, r.chart.TransPhyToLog(e.x1, e.y1));
        EXPECT_EQ(drawn[i].color, e.color);
    }
}

// Each pen setter replaces one record's pen: the given style, the palette colour of the
// index, the old width; selectors it does not list change nothing.
TEST(ChartRYAxesTest, PenSettersReplaceOnlyTheirRecordsPenAndKeepItsWidth)
{
    using Setter = void (CChartRY::*)(unsigned long, int, int);
    // The explicit return type makes this a reference to the chart's own pen; a returned copy
    // could not be replaced. The order of the array defines the numbers used as changed: X, Y, X
    // minor, Y minor, second X.
    auto axisPen = [](CChartRY& c, int which) -> CPen& {
        AxisType* records[] = {&c.m_XAxis, &c.m_YAxis, &c.m_XSubGrid, &c.m_YSubGrid,
                               &c.m_SecondXAxis};
        return records[which]->m_GridPen;
    };
    struct Target
    {
        const char* what;
        Setter set;
        int selector;
        int changed; // index into the records above, -1: none
    };
    // Besides the valid selectors the table tries one past the end and, for the main grid, -1. The
    // second axis has a single record, so its selector 1 already changes nothing.
    const Target targets[] = {
        {"grid X", &CChartRY::SetGridPen, 0, 0},       {"grid Y", &CChartRY::SetGridPen, 1, 1},
        {"grid 2", &CChartRY::SetGridPen, 2, -1},      {"grid -1", &CChartRY::SetGridPen, -1, -1},
        {"sub X", &CChartRY::SetAxisSubPen, 0, 2},     {"sub Y", &CChartRY::SetAxisSubPen, 1, 3},
        {"sub 2", &CChartRY::SetAxisSubPen, 2, -1},    {"second 0", &CChartRY::Set2ndAxisPen, 0, 4},
        {"second 1", &CChartRY::Set2ndAxisPen, 1, -1},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        CChartRY chart;
        // All five pens start out alike, so a setter that reached the wrong record would be seen
        // by style and colour.
        for (int i = 0; i < 5; ++i) {
            CPen& pen = axisPen(chart, i);
            // The pen made by the constructor is released before a new one is created in the same
            // object.
            pen.DeleteObject();
            pen.CreatePen(PS_DOT, 3, 0x123456);
        }
        (chart.*t.set)(5, PS_DASHDOTDOT, t.selector); // magenta
        for (int i = 0; i < 5; ++i) {
            LOGPEN lp{};
            axisPen(chart, i).GetLogPen(&lp);
            // Checked for the changed pen too: the setter takes no width and has to carry over the
            // 3. A LOGPEN keeps the width in x.
            EXPECT_EQ(lp.lopnWidth.x, 3) << i;
            if (i == t.changed) {
                EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASHDOTDOT)) << i;
                EXPECT_EQ(lp.lopnColor, 0xFF00FFu) << i;
            } else {
                EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT)) << i;
                EXPECT_EQ(lp.lopnColor, 0x123456u) << i;
            }
        }
    }
}

// A top-down chart maps the range minima to the plot's top-left corner and grows downward
// from there, both ways of the mapping.
TEST(ChartRYAxesTest, TopDownChartsMeasureFromThePlotsTopLeft)
{
    RecordedChart r;
    // The flag is set before Scale(), which gives the Y factor its sign; a later change would need
    // another Scale() to match.
    r.chart.m_bTopDown = 1;
    r.chart.SetXScale(0, 10);
    r.chart.SetYScale(0, 10);
    r.chart.Scale(); // a top-down plot gets a Y factor of -100 here
    EXPECT_EQ(r.chart.GetViewOrigin(), CPoint(100, 1100));
    EXPECT_EQ(r.chart.TransPhyToLog(0.0, 0.0), CPoint(100, 1100));
    // 100 + 5 * 100 = 600 and 1100 + 2.5 * -100 = 850, so larger Y values lie lower.
    EXPECT_EQ(r.chart.TransPhyToLog(5.0, 2.5), CPoint(600, 850));
    // The inverse starts from the same corner: (850 - 1100) / -100 = 2.5.
    EXPECT_EQ(r.chart.TransLogToPhy(600, 850).y, 2.5);
    // The origin follows the flag at once, without Scale(), and moves back to the plot's bottom
    // left corner.
    r.chart.m_bTopDown = 0;
    EXPECT_EQ(r.chart.GetViewOrigin(), CPoint(100, 100));
}
