// Base chart axis lines, grid lines, tick labels, line charts and one-call creation.
#include "ChartTestSupport.h"

#include <vrk07/chart/Chart.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Mapped coordinates are kept within +-2^30, far outside every surface.
constexpr int kFar = 1 << 30;

using chart_test::Line;
using chart_test::RecordingDC;
using chart_test::SyntheticFonts;
using chart_test::Text;

// A chart on the recording context in the default 1200 x 1200 y-up space, with the
// default ranges 0..1000 and fonts made for the context.
class ChartAxesDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.SetCDC(&rec.dc);
        chart.SetPlotRect(CRect(100, 1100, 1100, 100));
        chart.Scale(); // 1 logical unit per data unit
        chart.m_nFontScale = 1;
        chart.CreateFonts(14);
        rec.Clear();
    }

    std::vector<Text> TextsOf(int first, int count)
    {
        const auto all = rec.Texts();
        return std::vector<Text>(all.begin() + first, all.begin() + first + count);
    }

    SyntheticFonts synthetic;
    RecordingDC rec;
    CChart chart;
};

TEST_F(ChartAxesDrawing, DefaultAxisHasElevenLabelsPerAxisAtTheirGridValues)
{
    chart.AddLabels();
    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 22u);
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE("label " + std::to_string(i));
        const std::string value = std::to_string(i * 100);
        const CSize sz = rec.Extent(chart.m_LabelFont, value.c_str());
        // X labels: centred on the value, hanging below the plot bottom.
        const Text& x = texts[i];
        EXPECT_EQ(x.text, value);
        EXPECT_EQ(x.at, CPoint(100 + i * 100 - sz.cx / 2, 100 - static_cast<int>(0.3 * sz.cy)));
        EXPECT_EQ(x.font.lfHeight, 17);
        EXPECT_EQ(x.font.lfPitchAndFamily, 0x20);
        // Y labels: right of them a tenth of their width from the plot's left edge,
        // centred on the value.
        const Text& y = texts[11 + i];
        EXPECT_EQ(y.text, value);
        EXPECT_EQ(y.at, CPoint(100 - sz.cx - sz.cx / 10, 100 + i * 100 + sz.cy / 2));
    }
}

TEST_F(ChartAxesDrawing, LabelsAreMeasuredOnTheAttributeSide)
{
    // An attribute context with two device pixels per logical unit: there the
    // synthetic label font (17 units) is 34 pixels high and advances 17 pixels,
    // so "1000" measures 34 units, against 32 on the output side.
    CDC attr;
    ASSERT_TRUE(attr.CreateImageDC(2400, 2400));
    attr.SetMapMode(MM_ANISOTROPIC);
    attr.SetWindowExt(1200, 1200);
    attr.SetViewportExt(2400, -2400);
    attr.SetViewportOrg(0, 2400);
    const CSize outputExtent = rec.Extent(chart.m_LabelFont, "1000");
    rec.dc.SetAttribDC(attr.m_hDC);
    const CSize attrExtent = rec.Extent(chart.m_LabelFont, "1000");
    ASSERT_NE(attrExtent.cx, outputExtent.cx);

    chart.SetGridNum(2, 0);
    chart.SetTitleView(false, 1);
    chart.AddLabels();
    rec.dc.SetAttribDC(rec.dc.m_hDC);
    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "1000");
    EXPECT_EQ(texts[1].at.x, 1100 - attrExtent.cx / 2);
}

TEST_F(ChartAxesDrawing, LabelsUseTheFixedPointFormatOfTheirAxis)
{
    struct Case
    {
        int xDecimals;
        int yDecimals;
        const char* firstX;
        const char* lastX;
        const char* firstY;
    };
    // Negative decimals mean none; past 64 the count is held at 64.
    const std::string zeros40(40, '0');
    const std::string zeros64(64, '0');
    const std::string x40first = "0." + zeros40;
    const std::string x40last = "1000." + zeros40;
    const std::string x64first = "0." + zeros64;
    const std::string x64last = "1000." + zeros64;
    const Case cases[] = {
        {2, 0, "0.00", "1000.00", "0"},
        {0, 3, "0", "1000", "0.000"},
        {-4, 1, "0", "1000", "0.0"},
        {40, 15, x40first.c_str(), x40last.c_str(), "0.000000000000000"},
        {32767, -32768, x64first.c_str(), x64last.c_str(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("decimals " + std::to_string(c.xDecimals) + ", " +
                     std::to_string(c.yDecimals));
        chart.SetTicDecimal(c.xDecimals, 0);
        chart.SetTicDecimal(c.yDecimals, 1);
        rec.Clear();
        chart.AddLabels();
        const auto texts = rec.Texts();
        ASSERT_EQ(texts.size(), 22u);
        EXPECT_EQ(texts[0].text, c.firstX);
        EXPECT_EQ(texts[10].text, c.lastX);
        EXPECT_EQ(texts[11].text, c.firstY);
    }

    // Values that are not whole: 11 positions over 0..1 with one decimal.
    chart.SetScale(0.0, 0.0, 1.0, 1.0);
    chart.Scale();
    chart.SetTicDecimal(1, 0);
    rec.Clear();
    chart.AddLabels();
    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 22u);
    const char* expected[] = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5",
                              "0.6", "0.7", "0.8", "0.9", "1.0"};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(texts[i].text, expected[i]);
    }

    // More decimals than a double's 15 or 17 significant digits show its binary expansion,
    // as the C conversion writes it.
    chart.SetTicDecimal(20, 0);
    rec.Clear();
    chart.AddLabels();
    ASSERT_EQ(rec.Texts().size(), 22u);
    EXPECT_EQ(rec.Texts()[1].text, "0.10000000000000000555");
    EXPECT_EQ(rec.Texts()[3].text, "0.30000000000000004441");
}

TEST_F(ChartAxesDrawing, LabelRowsFollowTheAxisLocationModes)
{
    chart.SetScale(-200.0, -100.0, 800.0, 900.0);
    chart.Scale();
    chart.SetGridNum(2, 0);
    chart.SetGridNum(2, 1);
    const CSize xs = rec.Extent(chart.m_LabelFont, "-200");
    const CSize ys = rec.Extent(chart.m_LabelFont, "-100");
    const int lift = static_cast<int>(0.3 * xs.cy);
    struct Case
    {
        short mode;
        double location;
        int xLabelY; // y of the X label row
        int yLabelX; // x of the first Y label
    };
    const Case cases[] = {
        {0, 0.0, 100 - lift, 100 - ys.cx - ys.cx / 10},
        {1, 0.0, 1100 + xs.cy + lift, 1100 + ys.cx / 10},
        // Mode 2 stands at data 0: Y(0) = 200, X(0) = 300.
        {2, 0.0, 200 - lift, 300 - ys.cx - ys.cx / 10},
        // Mode 3 stands at the crossing value: Y(400) = 600, X(500) = 800.
        {3, 400.0, 600 - lift, 800 - ys.cx - ys.cx / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        chart.SetXloc(c.mode, c.location);
        chart.SetYloc(c.mode, c.location + 100.0);
        rec.Clear();
        chart.AddLabels();
        const auto texts = rec.Texts();
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0].text, "-200");
        EXPECT_EQ(texts[0].at, CPoint(100 - xs.cx / 2, c.xLabelY));
        EXPECT_EQ(texts[1].text, "800");
        EXPECT_EQ(texts[2].text, "-100");
        EXPECT_EQ(texts[2].at, CPoint(c.yLabelX, 100 + ys.cy / 2));
        EXPECT_EQ(texts[3].text, "900");
    }
}

TEST_F(ChartAxesDrawing, LabelSwitchesHideTheirRows)
{
    struct Case
    {
        short hideX;
        bool showX;
        bool showY;
        size_t expected;
    };
    const Case cases[] = {
        {1, true, true, 11}, {0, false, true, 11}, {0, true, false, 11}, {1, true, false, 0}};
    for (const Case& c : cases) {
        chart.m_bHideXLabels = c.hideX;
        chart.SetTitleView(c.showX, 0);
        chart.SetTitleView(c.showY, 1);
        rec.Clear();
        chart.AddLabels();
        EXPECT_EQ(rec.Texts().size(), c.expected);
    }
    // Only X hidden: what remains is the Y row.
    chart.m_bHideXLabels = 1;
    chart.SetTitleView(true, 1);
    rec.Clear();
    chart.AddLabels();
    ASSERT_FALSE(rec.Texts().empty());
    EXPECT_EQ(rec.Texts()[0].at.y, 100 + rec.Extent(chart.m_LabelFont, "0").cy / 2);
}

TEST_F(ChartAxesDrawing, DefaultGridHasNineInteriorLinesPerAxisInTheXGridPen)
{
    chart.m_YAxis.m_GridPen.DeleteObject();
    chart.m_YAxis.m_GridPen.CreatePen(PS_SOLID, 3, 0x00FF00); // never used by the base chart
    chart.AddGrids();
    const auto lines = rec.Lines();
    ASSERT_EQ(lines.size(), 18u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const int at = 100 + (i + 1) * 100;
        EXPECT_EQ(lines[i].from, CPoint(at, 100));
        EXPECT_EQ(lines[i].to, CPoint(at, 1100));
        EXPECT_EQ(lines[9 + i].from, CPoint(100, at));
        EXPECT_EQ(lines[9 + i].to, CPoint(1100, at));
        for (const Line* l : {&lines[i], &lines[9 + i]}) {
            EXPECT_EQ(l->pen.lopnStyle, PS_DASHDOT);
            EXPECT_EQ(l->pen.lopnColor, 0x00FFFFu);
        }
    }
}

TEST_F(ChartAxesDrawing, GridCountsBelowThreeDrawNoInteriorLines)
{
    // Two positions are the range ends only. One has no step to the next (its value would
    // be 0 times infinity): it is labelled at both ends as well. None or fewer: no label.
    struct Case
    {
        int count;
        bool labelled;
    };
    for (const Case c : {Case{2, true}, Case{1, true}, Case{0, false}, Case{-5, false}}) {
        SCOPED_TRACE("grid count " + std::to_string(c.count));
        chart.SetGridNum(c.count, 0);
        chart.SetGridNum(c.count, 1);
        rec.Clear();
        chart.AddGrids();
        EXPECT_TRUE(rec.Lines().empty());
        chart.AddLabels();
        const auto texts = rec.Texts();
        if (!c.labelled) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0].text, "0");
        EXPECT_EQ(texts[1].text, "1000");
        EXPECT_EQ(texts[2].text, "0");
        EXPECT_EQ(texts[3].text, "1000");
        EXPECT_EQ(texts[1].at.x, 1100 - rec.Extent(chart.m_LabelFont, "1000").cx / 2);
    }
}

TEST_F(ChartAxesDrawing, GridSwitchesAndCountsPerAxis)
{
    chart.SetGridNum(5, 0); // 3 interior vertical lines at 250, 500, 750
    chart.SetGridNum(3, 1); // 1 interior horizontal line at 500
    chart.AddGrids();
    auto lines = rec.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].from.x, 350);
    EXPECT_EQ(lines[2].from.x, 850);
    EXPECT_EQ(lines[3].from, CPoint(100, 600));

    chart.SetGridView(false);
    rec.Clear();
    chart.AddGrids();
    EXPECT_TRUE(rec.Lines().empty());
    chart.m_YAxis.m_bShowGrid = 1;
    rec.Clear();
    chart.AddGrids();
    lines = rec.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].to, CPoint(1100, 600));
}

TEST_F(ChartAxesDrawing, GridColourChangesBothDirectionsAndKeepsStyle)
{
    chart.SetGridColor(0xFF00FF);
    EXPECT_EQ(chart.GetXGridPen(), &chart.m_XAxis.m_GridPen);
    LOGPEN lp{};
    ASSERT_NE(chart.GetXGridPen()->GetLogPen(&lp), 0);
    EXPECT_EQ(lp.lopnStyle, PS_DASHDOT);
    EXPECT_EQ(lp.lopnWidth.x, 1);
    EXPECT_EQ(lp.lopnColor, 0xFF00FFu);
    chart.AddGrids();
    const auto lines = rec.Lines();
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines.front().pen.lopnColor, 0xFF00FFu);
    EXPECT_EQ(lines.back().pen.lopnColor, 0xFF00FFu);
}

TEST_F(ChartAxesDrawing, SettersIgnoreUnknownAxisNumbers)
{
    chart.SetGridNum(5, 2);
    chart.SetTicDecimal(3, 7);
    chart.SetTitleView(false, -1);
    for (const AxisType* axis : {&chart.m_XAxis, &chart.m_YAxis}) {
        EXPECT_EQ(axis->m_nGridNum, 11);
        EXPECT_EQ(axis->m_nTicDecimal, 0);
        EXPECT_EQ(axis->m_bShowLabels, 1);
    }
    chart.SetTicDecimal(70000, 1); // kept as 16 bits, as the field is
    EXPECT_EQ(chart.m_YAxis.m_nTicDecimal, static_cast<short>(70000));
}

struct AxisCase
{
    const char* name;
    short xLoc;
    short yLoc;
    int border;
    std::vector<std::pair<CPoint, CPoint>> lines;
};

TEST_F(ChartAxesDrawing, AxisLinesCrossAtZeroOnlyInModeTwo)
{
    chart.SetScale(200.0, -300.0, 1200.0, 700.0); // X = 0 lies left of the plot
    chart.Scale();
    const CPoint yAxisFrom(-100, 100), yAxisTo(-100, 1100); // X(0) = -100
    const CPoint xAxisFrom(100, 400), xAxisTo(1100, 400);   // Y(0) = 400
    const AxisCase cases[] = {
        {"frame marks the axes", 0, 0, 1, {}},
        {"modes 1 with frame", 1, 0, 1, {}},
        {"no frame, modes 0", 0, 0, 0, {}},
        {"no frame, mode 3 draws nothing here", 3, 3, 0, {}},
        {"Y axis at zero, even outside the plot", 0, 2, 1, {{yAxisFrom, yAxisTo}}},
        {"X axis at zero", 2, 1, 1, {{xAxisFrom, xAxisTo}}},
        {"both at zero", 2, 2, 1, {{yAxisFrom, yAxisTo}, {xAxisFrom, xAxisTo}}},
    };
    chart.m_XAxis.m_AxisPen.DeleteObject();
    chart.m_XAxis.m_AxisPen.CreatePen(PS_SOLID, 2, 0xFF0000);
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        chart.m_nXAxisLoc = c.xLoc;
        chart.m_nYAxisLoc = c.yLoc;
        chart.m_PlotWnd.m_bBorder = c.border;
        CPen* before = rec.dc.GetCurrentPen();
        rec.Clear();
        chart.AddAxis();
        const auto lines = rec.Lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].from, c.lines[i].first);
            EXPECT_EQ(lines[i].to, c.lines[i].second);
            // The Y axis in its red pen, the X axis in its own.
            const bool isY = lines[i].from.x == lines[i].to.x;
            EXPECT_EQ(lines[i].pen.lopnColor, isY ? 0x0000FFu : 0xFF0000u);
        }
        EXPECT_EQ(rec.dc.GetCurrentPen(), before);
    }
}

TEST_F(ChartAxesDrawing, AxisPenThatCouldNotBeMadeLeavesThePreviousPen)
{
    // The Y axis line then takes the pen in use; the X axis pen must not stay behind.
    const HGDIOBJ before = rec.dc.GetCurrentPen()->GetSafeHandle();
    chart.m_YAxis.m_AxisPen.DeleteObject();
    chart.SetXloc(2, 0.0);
    chart.SetYloc(2, 0.0);
    chart.AddAxis();
    EXPECT_EQ(rec.Lines().size(), 2u);
    EXPECT_EQ(rec.dc.GetCurrentPen()->GetSafeHandle(), before);
}

TEST_F(ChartAxesDrawing, NumberedLineChartUsesTheDefaultPens)
{
    double x[] = {0, 100, 200, 300, 400};
    double y[] = {0, 400, 100, 900, 500};
    for (const int pen : {0, 9, -1}) {
        chart.LineChart(x, y, 5, pen);
    }
    EXPECT_TRUE(rec.Recording().Items().empty());

    CPen* before = rec.dc.GetCurrentPen();
    chart.LineChart(x, y, 4, 3);
    const auto lines = rec.Shapes("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<CPoint> expected = {CPoint(100, 100), CPoint(200, 500), CPoint(300, 200),
                                          CPoint(400, 1000)};
    ASSERT_EQ(lines[0].logical.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(CPoint(lines[0].logical[i]), expected[i]);
    }
    EXPECT_EQ(lines[0].pen.lopnStyle, PS_DOT);
    EXPECT_EQ(lines[0].pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 1);
    EXPECT_EQ(rec.dc.GetCurrentPen(), before);
}

TEST_F(ChartAxesDrawing, PaletteLineChartDrawsTheIndexRange)
{
    double x[] = {0, 100, 200, 300, 400, 500};
    double y[] = {0, 100, 200, 300, 400, 500};
    CPen* before = rec.dc.GetCurrentPen();
    chart.LineChart(x, y, 2, 5, 4, 3, PS_DASH);
    auto lines = rec.Shapes("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].logical.size(), 3u);
    EXPECT_EQ(CPoint(lines[0].logical[0]), CPoint(300, 300));
    EXPECT_EQ(CPoint(lines[0].logical[2]), CPoint(500, 500));
    EXPECT_EQ(lines[0].pen.lopnStyle, PS_DASH);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 3);
    EXPECT_EQ(lines[0].pen.lopnColor, 0xFFFF00u);
    EXPECT_EQ(rec.dc.GetCurrentPen(), before);

    // A palette index outside 0..7 names no colour; an empty or reversed index
    // range has no points.
    rec.Clear();
    chart.LineChart(x, y, 0, 6, 8, 1, PS_SOLID);
    chart.LineChart(x, y, 0, 6, -1, 1, PS_SOLID);
    chart.LineChart(x, y, 3, 3, 0, 1, PS_SOLID);
    chart.LineChart(x, y, 4, 2, 0, 1, PS_SOLID);
    EXPECT_TRUE(rec.Shapes("Polyline").empty());
}

TEST_F(ChartAxesDrawing, PolylineOutOfMemoryIsReportedAndDrawsNothing)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    double x[] = {0, 100, 200};
    double y[] = {0, 100, 200};
    vrk::core::FailNextAllocations(1);
    chart.PolylinePhy(x, y, 3);
    vrk::core::ResetAllocationFailures();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, "Out of memory");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(rec.Shapes("Polyline").empty());

    chart.PolylinePhy(x, y, 3);
    EXPECT_EQ(rec.Shapes("Polyline").size(), 1u);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(ChartAxesDrawing, DataPrimitivesDrawAtMappedPoints)
{
    chart.MoveToPhy(100.0, 200.0);
    chart.LineToPhy(CDoublePoint(300.0, 400.0));
    chart.LineFromToPhy(CDoublePoint(0.0, 0.0), CDoublePoint(1000.0, 1000.0));
    chart.TextOutPhy(500.0, 600.0, "mark");
    chart.TextOutPhy(CDoublePoint(10.0, 20.0), "spot");
    const auto lines = rec.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, CPoint(200, 300));
    EXPECT_EQ(lines[0].to, CPoint(400, 500));
    EXPECT_EQ(lines[1].from, CPoint(100, 100));
    EXPECT_EQ(lines[1].to, CPoint(1100, 1100));
    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "mark");
    EXPECT_EQ(texts[0].at, CPoint(600, 700));
    EXPECT_EQ(texts[1].at, CPoint(110, 120));
    // Device rectangle of a data rectangle: one pixel per unit, y flipped.
    EXPECT_EQ(chart.TransPhyToDP(0.0, 0.0, 1000.0, 1000.0), CRect(100, 100, 1100, 1100));
}

TEST(ChartAxesTest, ZeroWidthRangesDrawOnlyDefinedCoordinates)
{
    SyntheticFonts synthetic;
    RecordingDC rec;
    CChart chart;
    chart.m_nFontScale = 1;
    chart.SetScale(5.0, -2.0, 5.0, -2.0); // both ranges of zero width
    chart.SetXloc(2, 0.0);
    chart.SetYloc(2, 0.0);
    chart.m_PlotWnd.m_bBorder = 0;
    ASSERT_EQ(
        chart.Create(&rec.dc, CRect(0, 1200, 1200, 0), CRect(100, 1100, 1100, 100), "T", "X", "Y"),
        1);
    chart.AddAxis();
    double x[] = {4.0, 5.0, 6.0};
    double y[] = {-3.0, -2.0, -1.0};
    chart.LineChart(x, y, 3, 1);

    // The range ends map to the view origin; everything else to the far ends of the
    // coordinate range, never to a wrapped-around value.
    const auto polylines = rec.Shapes("Polyline");
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].logical.size(), 3u);
    EXPECT_EQ(CPoint(polylines[0].logical[0]), CPoint(-kFar, -kFar));
    EXPECT_EQ(CPoint(polylines[0].logical[1]), CPoint(100, 100));
    EXPECT_EQ(CPoint(polylines[0].logical[2]), CPoint(kFar, kFar));
    // Grid lines collapse onto the origin; the axes at zero map to the extremes
    // (and fall outside the surface). No other coordinate appears.
    const auto lines = rec.Lines();
    ASSERT_FALSE(lines.empty());
    for (const Line& l : lines) {
        for (const CPoint& p : {l.from, l.to}) {
            EXPECT_TRUE(p.x == 100 || p.x == kFar || p.x == -kFar) << p.x;
            EXPECT_TRUE(p.y == 100 || p.y == kFar || p.y == -kFar) << p.y;
        }
    }
}

// A derived chart that logs the virtual calls the base makes.
class LoggingChart : public CChart
{
public:
    void Scale() override
    {
        calls.push_back("Scale");
        CChart::Scale();
    }
    CPoint GetViewOrigin() override { return CPoint(7, 9); }
    void DrawTitles() override { calls.push_back("DrawTitles"); }
    void AddLabels() override { calls.push_back("AddLabels"); }
    void AddGrids() override { calls.push_back("AddGrids"); }
    void AddAxis() override { calls.push_back("AddAxis"); }

    std::vector<std::string> calls;
};

TEST(ChartAxesTest, CreateAndTheMappingReachTheDerivedChart)
{
    RecordingDC rec;
    LoggingChart chart;
    CChart& base = chart;
    EXPECT_EQ(base.Create(&rec.dc, CRect(0, 1200, 1200, 0), CRect(0, 1000, 1000, 0), "", "", ""),
              1);
    const std::vector<std::string> expected = {"Scale", "DrawTitles", "AddLabels", "AddGrids"};
    EXPECT_EQ(chart.calls, expected);
    // The derived origin moves every mapped point; the default range maps 1:1 here.
    EXPECT_EQ(base.TransPhyToLog(10.0, 20.0), CPoint(17, 29));
    EXPECT_EQ(base.TransLogToPhy(CPoint(17, 29)).x, 10.0);
}

TEST(ChartAxesTest, CreateDrawsTheWholeFrameOfAFreshChart)
{
    SyntheticFonts synthetic;
    RecordingDC rec;
    CChart chart;
    chart.m_nFontScale = 1;
    ASSERT_EQ(chart.Create(&rec.dc, CRect(0, 1200, 1200, 0), CRect(150, 1050, 1150, 150), "Title",
                           "X", "Y"),
              1);
    EXPECT_EQ(chart.m_pDC, &rec.dc);
    EXPECT_EQ(chart.GetChartRect(), CRect(0, 1200, 1200, 0));
    EXPECT_EQ(chart.GetPlotRect(), CRect(150, 1050, 1150, 150));
    EXPECT_STREQ(chart.GetTitle().m_strText, "Title");
    EXPECT_DOUBLE_EQ(chart.GetXaxisType().m_dScale, 1.0);
    LOGFONT lf{};
    chart.m_TitleFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 22); // CreateFonts(14) with the chart's scale

    // Areas, then titles, labels and grid; no axis lines and no data.
    std::vector<std::string> ops;
    for (const auto& it : rec.Recording().Items()) {
        if (ops.empty() || ops.back() != it.op) {
            ops.push_back(it.op);
        }
    }
    const std::vector<std::string> expected = {"Rectangle", "TextOut", "LineTo"};
    EXPECT_EQ(ops, expected);
    EXPECT_EQ(rec.Shapes("Rectangle").size(), 2u);
    EXPECT_EQ(rec.Texts().size(), 3u + 22u);
    EXPECT_EQ(rec.Lines().size(), 18u);
    EXPECT_TRUE(rec.Shapes("Polyline").empty());
}

// The same frame in a space whose Y axis points down (top 100, bottom 1100): no step
// may assume Y up. Y maps as 1100 - y, so the X label row and the X title stand at
// the plot's bottom edge value and the Y labels hang from their grid values.
TEST(ChartAxesTest, CreateInAYDownSpaceKeepsEveryFormula)
{
    SyntheticFonts synthetic;
    RecordingDC rec(false);
    rec.dc.SetMapMode(MM_ANISOTROPIC);
    rec.dc.SetWindowExt(1200, 1200);
    rec.dc.SetViewportExt(1200, 1200);
    CChart chart;
    chart.m_nFontScale = 1;
    ASSERT_EQ(chart.Create(&rec.dc, CRect(0, 0, 1200, 1200), CRect(100, 100, 1100, 1100), "Title",
                           "Width", "Depth"),
              1);
    EXPECT_DOUBLE_EQ(chart.GetYaxisType().m_dScale, -1.0);
    // MulDiv(280, 96, 1200) = 22 as a character height; 22 * 4 / 5 = 17.
    LOGFONT lf{};
    chart.m_TitleFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -22);
    chart.m_LabelFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -17);

    const auto rects = rec.Shapes("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(CPoint(rects[0].logical[0]), CPoint(0, 0));
    EXPECT_EQ(CPoint(rects[0].logical[1]), CPoint(1200, 1200));
    EXPECT_EQ(CPoint(rects[1].logical[0]), CPoint(100, 100));
    EXPECT_EQ(CPoint(rects[1].logical[1]), CPoint(1100, 1100));

    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 3u + 22u);
    const CSize title = rec.Extent(chart.m_TitleFont, "Title");
    const CSize xTitle = rec.Extent(chart.m_TitleFont, "Width");
    const CSize yTitle = rec.Extent(chart.m_TitleFont, "Depth");
    const CSize digits = rec.Extent(chart.m_TitleFont, "123456");
    EXPECT_EQ(texts[0].at, CPoint(600 - title.cx / 2, 100 + (0 - 100) / 2 + title.cy / 2));
    EXPECT_EQ(texts[1].at, CPoint(600 - xTitle.cx / 2, 1100 - (3 * xTitle.cy) / 2));
    const int yTitleX = 100 - digits.cx < 0 ? 0 : 100 - digits.cx;
    EXPECT_EQ(texts[2].at, CPoint(yTitleX, 600 - yTitle.cx / 2));
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE("label " + std::to_string(i));
        const std::string value = std::to_string(i * 100);
        const CSize sz = rec.Extent(chart.m_LabelFont, value.c_str());
        const Text& x = texts[3 + i];
        EXPECT_EQ(x.text, value);
        EXPECT_EQ(x.at, CPoint(100 + i * 100 - sz.cx / 2, 1100 - static_cast<int>(0.3 * sz.cy)));
        const Text& y = texts[14 + i];
        EXPECT_EQ(y.text, value);
        EXPECT_EQ(y.at, CPoint(100 - sz.cx - sz.cx / 10, 1100 - i * 100 + sz.cy / 2));
    }

    const auto lines = rec.Lines();
    ASSERT_EQ(lines.size(), 18u);
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE("grid " + std::to_string(i));
        EXPECT_EQ(lines[i - 1].from, CPoint(100 + i * 100, 1100));
        EXPECT_EQ(lines[i - 1].to, CPoint(100 + i * 100, 100));
        EXPECT_EQ(lines[8 + i].from, CPoint(100, 1100 - i * 100));
        EXPECT_EQ(lines[8 + i].to, CPoint(1100, 1100 - i * 100));
    }
}

} // namespace
