// Drawing the series of the multi-series chart: dash walk, spline sampling, markers,
// clipping, broken lines, failures, and the pixel-column reduction of long lines.
#include "ChartRYTestSupport.h"

#include <vrk07/numeric/Spline.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace chartry_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr COLORREF kWhite = 0xFFFFFF;

void Points(CArray<CPoint, CPoint>& a, std::initializer_list<CPoint> pts)
{
    a.RemoveAll();
    for (const CPoint& p : pts) {
        a.Add(p);
    }
}

// A chart on a white image in text mode whose data coordinates are the pixels: plot
// (0, h, w, 0) over 0..w and 0..h, origin at the bottom-left corner of the plot, which
// in text mode is the top-left pixel: data (x, y) lands on pixel (x, y).
struct ImageChart
{
    CDC dc;
    CChartRY chart;

    ImageChart(int w, int h, int dpi = 96)
    {
        dc.CreateImageDC(w, h, dpi);
        chart.SetChartRect(CRect(0, h, w, 0));
        chart.SetPlotRect(CRect(0, h, w, 0));
        chart.SetXScale(0, w);
        chart.SetYScale(0, h);
        chart.Scale();
        chart.SetCDC(&dc);
    }
    COLORREF Pixel(int x, int y) { return dc.GetPixel(x, y); }
};

// Markers only (no line), of the given style, at the given data points.
void AddMarkers(CChartRY& chart, std::initializer_list<double> x, std::initializer_list<double> y,
                unsigned int style, int transparent, COLORREF fill, COLORREF outline = 0)
{
    AddSeries(chart, x, y, 26);
    const int i = chart.GetDataSerials() - 1;
    chart.GetDataSerialAt(i)->m_Pattern.m_bLine = 0;
    LOGPEN pen{PS_SOLID, {0, 0}, outline};
    chart.SetMarkerStyle(i, 1, style, &pen, CSize(5, 5), transparent, fill);
}

// An image surface that counts the segments of the lines it is asked to draw (a long line
// may arrive in pieces that share their end points).
class CountingImage : public vrk::gdi::ImageSurface
{
public:
    using ImageSurface::ImageSurface;
    bool DrawPath(const vrk::gdi::Path& path, const vrk::gdi::DevicePen* pen,
                  const vrk::gdi::DeviceBrush* brush, const vrk::gdi::DrawInfo& info) override
    {
        if (path.kind == vrk::gdi::Path::Polyline) {
            for (int i = 0; i < path.nSubPaths; ++i) {
                lineSegments += path.counts[i] - 1;
            }
        }
        return ImageSurface::DrawPath(path, pen, brush, info);
    }
    long long lineSegments = 0;
};

// A 400 x 300 image and a chart on it: in device units, or y up at three logical units a
// pixel.
void SetUpWalkChart(CDC& dc, CChartRY& chart, const std::shared_ptr<CountingImage>& surface,
                    bool yUp)
{
    dc.CreateSurfaceDC(surface);
    if (yUp) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1200, 900);
        dc.SetViewportExt(400, -300);
        dc.SetViewportOrg(0, 300);
    }
    UseSyntheticFonts(chart, 10);
    if (yUp) {
        chart.CreateChart(CRect(0, 900, 1200, 0), CRect(100, 850, 1150, 60), "", "", "");
    } else {
        chart.CreateChart(CRect(0, 0, 400, 300), CRect(30, 20, 390, 280), "", "", "");
    }
}

// Pixels in which two images of the same size differ.
int DifferingPixels(CountingImage& a, CountingImage& b)
{
    a.Flush();
    b.Flush();
    int differing = 0;
    for (int row = 0; row < a.Height(); ++row) {
        for (int col = 0; col < a.Width(); ++col) {
            differing += a.Row(row)[col] != b.Row(row)[col];
        }
    }
    return differing;
}

} // namespace

TEST(ChartRYRenderTest, WidePensAreDashedByTheChart)
{
    // Width 100 (one point) at 72 dots per inch: a 1-unit solid pen, dash unit L = 8,
    // dot D = 3, gap G = 5.
    struct Case
    {
        UINT style;
        std::vector<std::pair<int, int>> dashes; // x ranges drawn along y = 0
    };
    const Case cases[] = {
        {PS_DASH, {{0, 8}, {13, 21}, {26, 34}, {39, 40}}},
        {PS_DOT, {{0, 3}, {8, 11}, {16, 19}, {24, 27}, {32, 35}}},
        {PS_DASHDOT, {{0, 8}, {13, 16}, {21, 29}, {34, 37}}},
        {PS_DASHDOTDOT, {{0, 8}, {13, 16}, {21, 24}, {29, 37}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        RecordedChart r(72);
        r.chart.SetPlotRect(CRect(0, 1000, 1000, 0));
        r.Range(0, 1000, 0, 1000);
        AddSeries(r.chart, {0, 40}, {0, 0}, 26);
        LOGPEN pen{c.style, {100, 0}, 0x0000FF};
        r.chart.SetLineStyle(0, 1, 0, &pen);
        r.chart.DrawDataSerials();
        const std::vector<Segment> drawn = Segments(r.Recording());
        std::vector<std::pair<int, int>> got;
        for (const Segment& s : drawn) {
            EXPECT_EQ(s.from.y, 0);
            EXPECT_EQ(s.to.y, 0);
            if (s.to.x != s.from.x) {
                got.emplace_back(s.from.x, s.to.x);
            }
        }
        EXPECT_EQ(got, c.dashes);
        for (const vrk::gdi::RecordedItem* it : r.Recording().ItemsOf("LineTo")) {
            EXPECT_EQ(it->logPen.lopnStyle, PS_SOLID);
            EXPECT_EQ(it->logPen.lopnWidth.x, 1);
            EXPECT_EQ(it->logPen.lopnColor, 0x0000FFu);
        }
        // The pen is selected only while the series is drawn.
        EXPECT_TRUE(r.Recording().ItemsOf("Polyline").empty());
    }
}

TEST(ChartRYRenderTest, DashPatternRunsOnAcrossVertices)
{
    RecordedChart r;
    CPen pen;
    pen.CreatePen(static_cast<int>(PS_SOLID), 3, COLORREF{0});
    r.dc.SelectObject(&pen);
    CArray<CPoint, CPoint> path;
    Points(path, {CPoint(0, 0), CPoint(5, 0), CPoint(5, 30)});
    EXPECT_EQ(r.chart.DrawDashDotLP(path, 8, 3, 5, 0), 1);
    const std::vector<Segment> s = Segments(r.Recording());
    // The first dash turns the corner and ends 3 units into the second segment; the gap
    // and the next dash follow on it.
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0].from, CPoint(0, 0));
    EXPECT_EQ(s[0].to, CPoint(5, 0));
    EXPECT_EQ(s[1].from, CPoint(5, 0));
    EXPECT_EQ(s[1].to, CPoint(5, 3));
    EXPECT_EQ(s[2].from, CPoint(5, 8));
    EXPECT_EQ(s[2].to, CPoint(5, 16));

    // Fewer than two points: nothing, result 0.
    r.Clear();
    CArray<CPoint, CPoint> one;
    Points(one, {CPoint(1, 1)});
    EXPECT_EQ(r.chart.DrawDashDotLP(one, 8, 3, 5, 0), 0);
    EXPECT_TRUE(r.Recording().Items().empty());

    // A pattern without length cannot move along the path: drawn plainly, and it ends.
    const int lengths[][3] = {{0, 0, 0}, {-8, -3, -5}};
    for (const auto& l : lengths) {
        r.Clear();
        EXPECT_EQ(r.chart.DrawDashDotLP(path, l[0], l[1], l[2], 3), 1);
        ASSERT_EQ(r.Recording().ItemsOf("Polyline").size(), 1u);
        EXPECT_EQ(r.Recording().ItemsOf("Polyline")[0]->logical.size(), 3u);
    }
}

TEST(ChartRYRenderTest, ThinPensAreDrawnByThePlatform)
{
    RecordedChart r;
    r.Range(0, 10, 0, 10);
    AddSeries(r.chart, {0, 5, 10}, {0, 10, 0}, 26);
    r.chart.SetLineType(0, PS_DASHDOT);
    r.chart.SetLineColor(0, 0x00FF00);
    r.chart.DrawDataSerials();
    const auto lines = r.Recording().ItemsOf("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->logPen.lopnStyle, PS_DASHDOT);
    EXPECT_EQ(lines[0]->logPen.lopnWidth.x, 0);
    EXPECT_EQ(lines[0]->logPen.lopnColor, 0x00FF00u);
    ASSERT_EQ(lines[0]->logical.size(), 3u);
    EXPECT_EQ(lines[0]->logical[1].x, 600);
    EXPECT_EQ(lines[0]->logical[1].y, 1100);
    EXPECT_TRUE(Segments(r.Recording()).empty());
}

TEST(ChartRYRenderTest, SmoothedSeriesAreDrawnThroughSplineSamples)
{
    struct Case
    {
        int points;
        size_t samples;
    };
    const Case cases[] = {{3, 3}, {4, 100}, {100, 100}, {250, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        RecordedChart r;
        CDoubleArray x;
        CDoubleArray y;
        for (int i = 0; i < c.points; ++i) {
            x.Add(i * 10.0 / (c.points - 1));
            y.Add(std::sin(i * 1.3));
        }
        r.chart.AddData(x, y, 1, CString("s"), 1);
        r.Range(0, 10, -2, 2);
        r.chart.DrawDataSerials();
        const auto lines = r.Recording().ItemsOf("Polyline");
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->logical.size(), c.samples);
        if (c.points < 4) {
            continue;
        }
        CSpline spline(c.points, x.GetData(), y.GetData());
        spline.Solve();
        const int m = static_cast<int>(c.samples);
        for (int j = 0; j < m; ++j) {
            const double xv = 0.0 + j * (10.0 - 0.0) / (m - 1);
            const CPoint expected = r.chart.TransPhyToLog(xv, spline.Expect(xv));
            EXPECT_EQ(lines[0]->logical[static_cast<size_t>(j)].x, expected.x) << j;
            EXPECT_EQ(lines[0]->logical[static_cast<size_t>(j)].y, expected.y) << j;
        }
    }
}

TEST(ChartRYRenderTest, MarkerCellIsCentredOnThePoint)
{
    // 5 points at 96 dots per inch: a 7 x 7 pixel cell, offset by -3.
    ImageChart img(40, 40);
    AddMarkers(img.chart, {20}, {20}, 0, 0, 0);
    img.chart.DrawDataSerials();
    for (int y = 14; y <= 26; ++y) {
        for (int x = 14; x <= 26; ++x) {
            const bool inside = x >= 17 && x <= 23 && y >= 17 && y <= 23;
            EXPECT_EQ(img.Pixel(x, y), inside ? 0u : kWhite) << x << "," << y;
        }
    }
}

TEST(ChartRYRenderTest, MarkerShapesFilledAndTransparent)
{
    // Pixels of the 7 x 7 cell (relative to its top-left corner) that must be the outline
    // colour (black), the fill (red) or the background (white).
    struct Case
    {
        unsigned int style;
        int transparent;
        std::vector<std::pair<int, int>> outline, fill, background;
    };
    const Case cases[] = {
        {0, 0, {{0, 0}, {6, 6}, {3, 0}}, {{3, 3}, {1, 1}}, {}},
        {0, 1, {{0, 0}, {6, 6}, {3, 0}}, {}, {{3, 3}, {1, 1}}},
        {1, 0, {{0, 3}, {3, 0}}, {{3, 3}}, {{0, 0}, {6, 0}, {0, 6}}},
        {2, 0, {{3, 0}}, {{3, 4}}, {{0, 0}, {6, 0}}},
        {3, 0, {{3, 0}, {0, 3}}, {{3, 3}}, {{0, 0}, {6, 6}}},
        {3, 1, {{3, 0}, {0, 3}}, {}, {{3, 3}, {0, 0}}},
        {4, 0, {{0, 0}, {3, 3}, {5, 5}, {5, 2}, {6, 1}}, {}, {{3, 0}, {0, 3}}},
        {4, 1, {{0, 0}, {3, 3}, {5, 5}, {5, 2}, {6, 1}}, {}, {{3, 0}, {0, 3}}},
        {5, 0, {{0, 0}, {3, 3}, {3, 0}, {0, 3}, {5, 2}}, {}, {{1, 0}, {0, 2}}},
        {6, 0, {{3, 0}, {0, 3}, {3, 5}, {5, 3}}, {}, {{0, 0}, {1, 1}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " transparent " << c.transparent);
        ImageChart img(40, 40);
        AddMarkers(img.chart, {20}, {20}, c.style, c.transparent, 0x0000FF);
        img.chart.DrawDataSerials();
        for (const auto& p : c.outline) {
            EXPECT_EQ(img.Pixel(17 + p.first, 17 + p.second), 0u) << p.first << "," << p.second;
        }
        for (const auto& p : c.fill) {
            EXPECT_EQ(img.Pixel(17 + p.first, 17 + p.second), 0x0000FFu)
                << p.first << "," << p.second;
        }
        for (const auto& p : c.background) {
            EXPECT_EQ(img.Pixel(17 + p.first, 17 + p.second), kWhite) << p.first << "," << p.second;
        }
    }
}

TEST(ChartRYRenderTest, CrossLooksTheSameFilledOrNot)
{
    ImageChart filled(30, 30);
    AddMarkers(filled.chart, {15}, {15}, 4, 0, 0x00FF00);
    filled.chart.DrawDataSerials();
    ImageChart hollow(30, 30);
    AddMarkers(hollow.chart, {15}, {15}, 4, 1, 0x00FF00);
    hollow.chart.DrawDataSerials();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(filled.Pixel(x, y), hollow.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ChartRYRenderTest, MarkersCombineWithTheChartByAnd)
{
    // A blue horizontal line through the cell of a hollow circle: where the marker image
    // shows its white background the line stays, under the black outline it turns black.
    ImageChart img(40, 40);
    AddSeries(img.chart, {0, 40}, {20, 20}, 26);
    img.chart.SetLineColor(0, 0xFF0000);
    AddMarkers(img.chart, {20}, {20}, 3, 1, 0);
    img.chart.DrawDataSerials();
    EXPECT_EQ(img.Pixel(20, 20), 0xFF0000u); // inside the circle
    EXPECT_EQ(img.Pixel(10, 20), 0xFF0000u); // outside the cell
    EXPECT_EQ(img.Pixel(17, 20), 0u);        // the outline on the line
}

TEST(ChartRYRenderTest, UnknownMarkerStyleBeepsAndStampsOnlyTheBackground)
{
    // The image of an unknown style holds only the plot's background, and it is stamped
    // like any other: a coloured background shows, combined by AND, in the cell alone.
    int beeps = 0;
    auto previous = vrk::gdi::SetBeepHandler([&beeps](UINT type) {
        EXPECT_EQ(type, 0xFFFFFFFFu);
        ++beeps;
    });
    ImageChart img(30, 30);
    img.chart.SetAreaColor(0, 1, 0x00FFFF);
    img.dc.FillSolidRect(0, 0, 30, 30, 0xFF00FF);
    AddMarkers(img.chart, {15}, {15}, 0, 0, 0);
    img.chart.GetDataSerialAt(0)->m_Pattern.m_nMarkerStyle = 9;
    img.chart.DrawDataSerials();
    vrk::gdi::SetBeepHandler(previous);
    EXPECT_EQ(beeps, 1);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool inCell = x >= 12 && x <= 18 && y >= 12 && y <= 18;
            ASSERT_EQ(img.Pixel(x, y), inCell ? 0x0000FFu : 0xFF00FFu) << x << "," << y;
        }
    }
}

TEST(ChartRYRenderTest, EveryPointGetsAMarkerAndTheLegendOnlyTheMiddleOne)
{
    struct Case
    {
        int points;
        int markAll;
        size_t stamps;
    };
    const Case cases[] = {{2, 0, 2}, {1, 0, 1}, {3, 0, 1}, {5, 0, 3}, {5, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, markAll " << c.markAll);
        RecordedChart r;
        AddMarkers(r.chart, {0}, {0}, 1, 0, 0);
        CArray<CPoint, CPoint> pts;
        for (int i = 0; i < c.points; ++i) {
            pts.Add(CPoint(200 + 100 * i, 600));
        }
        r.chart.MarkLogEx(pts, nullptr, 1, CSize(5, 5), 0, 0, c.markAll);
        size_t blits = 0;
        for (const vrk::gdi::RecordedItem& it : r.Recording().Items()) {
            if (it.kind == vrk::gdi::RecordedItem::Kind::Blit && it.blit.rop == SRCAND) {
                ++blits;
            }
        }
        EXPECT_EQ(blits, c.stamps);
    }
}

TEST(ChartRYRenderTest, LinesStayInThePlotAndMarkersMayStandOut)
{
    // Plot 20..80 of a 100 x 100 image; a line from far left to far right through the
    // middle and a marker on the plot's left edge.
    CDC dc;
    dc.CreateImageDC(100, 100);
    CChartRY chart;
    chart.SetChartRect(CRect(0, 100, 100, 0));
    chart.SetPlotRect(CRect(20, 80, 80, 20));
    chart.SetXScale(20, 80);
    chart.SetYScale(20, 80);
    chart.Scale();
    chart.SetCDC(&dc);
    AddSeries(chart, {-50, 150}, {50, 50}, 26);
    AddMarkers(chart, {20}, {70}, 0, 0, 0);
    chart.DrawDataSerials();
    // Data y maps to pixel y: origin (20, 20) at the top-left in text mode.
    EXPECT_EQ(dc.GetPixel(19, 50), kWhite);
    EXPECT_EQ(dc.GetPixel(20, 50), 0u);
    EXPECT_EQ(dc.GetPixel(79, 50), 0u);
    EXPECT_EQ(dc.GetPixel(80, 50), kWhite);
    EXPECT_EQ(dc.GetPixel(17, 70), 0u); // half a cell left of the plot
    EXPECT_EQ(dc.GetPixel(16, 70), kWhite);
}

TEST(ChartRYRenderTest, NonFiniteValuesBreakTheLine)
{
    RecordedChart r;
    r.Range(0, 10, 0, 10);
    AddSeries(r.chart, {0, 1, kNaN, 3, 4, 5, 6}, {0, 1, 2, 3, kInf, 5, 6}, 26);
    r.chart.SetMarkerStyle(0, 1, 0, nullptr, CSize(3, 3), 0, 0);
    r.chart.DrawDataSerials();
    // Stretches [0, 1], [3] and [5, 6]; a single point makes no line.
    const auto lines = r.Recording().ItemsOf("Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->logical.size(), 2u);
    EXPECT_EQ(lines[1]->logical.size(), 2u);
    EXPECT_EQ(lines[1]->logical[0].x, r.chart.TransPhyToLog(5, 5).x);
    size_t stamps = 0;
    for (const vrk::gdi::RecordedItem& it : r.Recording().Items()) {
        stamps += it.kind == vrk::gdi::RecordedItem::Kind::Blit && it.blit.rop == SRCAND;
    }
    EXPECT_EQ(stamps, 5u);

    // A smoothed stretch is sampled over its own X range.
    RecordedChart s;
    s.Range(0, 20, -2, 2);
    AddSeries(s.chart, {0, 1, 2, 3, kNaN, 10, 11, 12, 13, 14}, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 1,
              "s", 1);
    s.chart.DrawDataSerials();
    const auto curves = s.Recording().ItemsOf("Polyline");
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0]->logical.size(), 100u);
    EXPECT_EQ(curves[0]->logical.back().x, s.chart.TransPhyToLog(3, 0).x);
    EXPECT_EQ(curves[1]->logical.front().x, s.chart.TransPhyToLog(10, 0).x);
}

TEST(ChartRYRenderTest, LineChartExReadsNoMorePointsThanTheSeriesHolds)
{
    RecordedChart r;
    r.Range(0, 10, 0, 10);
    AddSeries(r.chart, {1, 2, 3}, {1, 2, 3}, 26);
    r.chart.LineChartEx(r.chart.GetDataSerialAt(0), 1000000);
    r.chart.LineChartEx(nullptr, 3);
    const auto lines = r.Recording().ItemsOf("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->logical.size(), 3u);

    r.Clear();
    r.chart.LineChartEx(r.chart.GetDataSerialAt(0), 2);
    ASSERT_EQ(r.Recording().ItemsOf("Polyline").size(), 1u);
    EXPECT_EQ(r.Recording().ItemsOf("Polyline")[0]->logical.size(), 2u);
}

TEST(ChartRYRenderTest, OutOfMemoryForOneSeriesStillDrawsTheNext)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    RecordedChart r;
    r.Range(0, 10, 0, 10);
    AddSeries(r.chart, {1, 2, 3}, {1, 2, 3}, 26);
    AddSeries(r.chart, {1, 2, 3, 4}, {3, 2, 1, 0}, 26);
    vrk::core::FailNextAllocations(1);
    r.chart.DrawDataSerials();
    vrk::core::ResetAllocationFailures();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, "Out of memory");
    EXPECT_EQ(boxes[0].type, 0x10u);
    const auto lines = r.Recording().ItemsOf("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->logical.size(), 4u);
}

TEST(ChartRYRenderTest, ShowChartWithoutAreaUpdateKeepsThePicture)
{
    for (int update = 0; update <= 1; ++update) {
        SCOPED_TRACE(update);
        ImageChart img(200, 200);
        UseSyntheticFonts(img.chart, 8);
        img.chart.SetShowSubGrid(false, 0);
        img.chart.SetShowSubGrid(false, 1);
        img.chart.SetPlotRect(CRect(20, 180, 180, 20));
        img.chart.Scale();
        img.dc.FillSolidRect(0, 0, 200, 200, 0x808080);
        img.chart.SetAreaUpdate(update);
        img.chart.ShowChart(&img.dc);
        // A pixel of the plot off every grid line.
        EXPECT_EQ(img.Pixel(25, 25), update ? kWhite : 0x808080u);
    }
}

TEST(ChartRYRenderTest, ColumnReductionPaintsTheSamePixels)
{
    struct Case
    {
        const char* name;
        bool yUp;
        int breaks; // NaN points every so often
        double spikes;
        bool breakX; // the NaN in X rather than in Y
        bool farEnd; // a last point that maps beyond the coordinate range both ways
    };
    const Case cases[] = {{"text mode", false, 0, 0, false, false},
                          {"y-up anisotropic", true, 0, 0, false, false},
                          {"broken by NaN in Y", true, 4999, 0, false, false},
                          {"broken by NaN in X", false, 7001, 0, true, false},
                          {"spikes far out of the plot", false, 0, 1e6, false, false},
                          {"last point beyond the coordinate range", true, 0, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoubleArray x;
        CDoubleArray y;
        const int n = 60000;
        unsigned state = 7;
        double walk = 0;
        for (int i = 0; i < n; ++i) {
            state = state * 1664525u + 1013904223u;
            walk += ((state >> 9) % 2001) / 1000.0 - 1.0;
            x.Add(c.breakX && i % c.breaks == 17 ? kNaN : i * 0.01);
            double v = walk;
            if (c.spikes != 0 && i % 1503 == 0) {
                v = (i % 2 ? 1 : -1) * c.spikes;
            }
            if (c.breaks != 0 && !c.breakX && i % c.breaks == 17) {
                v = kNaN;
            }
            y.Add(v);
        }
        if (c.farEnd) {
            // Logical offsets of about 7.5e8 across and 3e9 up, three logical units to a
            // pixel: the last segment leaves the plot in a direction that depends on
            // where each coordinate is clamped.
            x.Add(8.6e8);
            y.Add(2.3e9);
        }

        auto render = [&](bool reduced, long long* linePoints) {
            auto surface = std::make_shared<CountingImage>(400, 300);
            CDC dc;
            CChartRY chart;
            SetUpWalkChart(dc, chart, surface, c.yUp);
            chart.AddData(x, y, 1, CString("walk"), 0);
            chart.ScaleChart(0);
            if (c.farEnd) {
                // The data fill the left half; the last segment crosses the right half.
                chart.SetXScale(0, 1200);
                chart.SetYScale(-300, 300);
                chart.Scale();
            }
            if (c.spikes != 0) {
                chart.SetYScale(-300, 300);
                chart.Scale();
            }
            chart.ShowChart(&dc);
            surface->lineSegments = 0;
            if (reduced) {
                chart.DrawDataSerials();
            } else {
                // Every point, stretch by stretch, as a vector surface gets them.
                CDataSerial* s = chart.GetDataSerialAt(0);
                chart.ClipToPlotArea();
                CArray<CPoint, CPoint> pts;
                const int count = s->GetCount();
                for (int i = 0; i <= count; ++i) {
                    if (i == count || std::isnan(s->m_YArray[i]) || std::isnan(s->m_XArray[i])) {
                        chart.DrawDataSerial(pts, s, 1, 0);
                        pts.RemoveAll();
                        continue;
                    }
                    pts.Add(chart.TransPhyToLog(s->m_XArray[i], s->m_YArray[i]));
                }
            }
            *linePoints = surface->lineSegments;
            return surface;
        };
        long long reducedPoints = 0;
        long long fullPoints = 0;
        auto a = render(true, &reducedPoints);
        auto b = render(false, &fullPoints);
        EXPECT_EQ(DifferingPixels(*a, *b), 0);
        // The reduction really took place: at most four points per column and stretch,
        // plus the whole last column of each stretch.
        EXPECT_GE(fullPoints, n - 100);
        EXPECT_LT(reducedPoints, fullPoints / 5);
    }
}

// A long one-pixel line goes to an image in pieces as it is mapped: it paints what its
// points drawn stretch by stretch paint, where stretches break at non-finite values and
// where a point lies beyond what the context maps (the line is then drawn whole).
TEST(ChartRYRenderTest, LongThinDashedLinesPaintAsTheirStretchesDrawnWhole)
{
    struct Case
    {
        const char* name;
        bool yUp;
        int breaks;
        double spikes;
    };
    const Case cases[] = {{"y-up anisotropic", true, 0, 0},
                          {"text mode, broken by NaN", false, 9001, 0},
                          {"text mode, beyond the device range", false, 0, 1e12},
                          {"y-up, broken and spiking", true, 12007, 1e6}};
    for (const Case& c : cases) {
        // Thin dashed pens, and a solid one a point wide (one pixel here).
        const std::pair<int, int> pens[] = {{PS_DASH, 0}, {PS_DASHDOTDOT, 0}, {PS_SOLID, 100}};
        for (const auto& [style, width] : pens) {
            for (int bkMode : {OPAQUE, TRANSPARENT}) {
                SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(style) +
                             (bkMode == OPAQUE ? " opaque" : " transparent"));
                CDoubleArray x;
                CDoubleArray y;
                unsigned state = 5;
                double walk = 0;
                for (int i = 0; i < 40000; ++i) {
                    state = state * 1664525u + 1013904223u;
                    walk += ((state >> 9) % 2001) / 1000.0 - 1.0;
                    x.Add(i * 0.01);
                    double v = walk;
                    if (c.spikes != 0 && i % 1503 == 0) {
                        v = (i % 2 ? 1 : -1) * c.spikes;
                    }
                    y.Add(c.breaks != 0 && i % c.breaks == 17 ? kNaN : v);
                }
                auto render = [&](bool whole) {
                    auto surface = std::make_shared<CountingImage>(400, 300);
                    CDC dc;
                    CChartRY chart;
                    SetUpWalkChart(dc, chart, surface, c.yUp);
                    chart.m_bLargeCoords = 1;
                    chart.AddData(x, y, 1, CString("walk"), 0);
                    chart.SetLineType(0, style);
                    chart.SetLineThickness(0, width);
                    chart.ScaleChart(0);
                    chart.SetYScale(-300, 300);
                    chart.Scale();
                    chart.ShowChart(&dc);
                    dc.SetBkMode(bkMode);
                    if (!whole) {
                        chart.DrawDataSerials();
                        return surface;
                    }
                    CDataSerial* s = chart.GetDataSerialAt(0);
                    chart.ClipToPlotArea();
                    CArray<CPoint, CPoint> pts;
                    const int count = s->GetCount();
                    for (int i = 0; i <= count; ++i) {
                        if (i == count || std::isnan(s->m_YArray[i])) {
                            chart.DrawDataSerial(pts, s, 1, 0);
                            pts.RemoveAll();
                            continue;
                        }
                        pts.Add(chart.TransPhyToLog(s->m_XArray[i], s->m_YArray[i]));
                    }
                    return surface;
                };
                auto a = render(false);
                auto b = render(true);
                EXPECT_EQ(DifferingPixels(*a, *b), 0);
            }
        }
    }
}

// A smoothed thin line samples its spline as many times as it has points; on images the
// samples go through the column reduction, which must paint what every sample joined by a
// polyline paints (the samples computed here one by one with Expect).
TEST(ChartRYRenderTest, SmoothedLinesReducedPaintTheSamePixels)
{
    struct Case
    {
        const char* name;
        bool yUp;
        int repeat; // X values shared by this many neighbours
        double spikes;
    };
    const Case cases[] = {{"text mode", false, 1, 0},
                          {"y-up anisotropic", true, 1, 0},
                          {"shared X values", false, 3, 0},
                          {"spikes far out of the plot", true, 1, 1e4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoubleArray x;
        CDoubleArray y;
        const int n = 20000;
        unsigned state = 11;
        double walk = 0;
        for (int i = 0; i < n; ++i) {
            state = state * 1664525u + 1013904223u;
            walk += ((state >> 9) % 2001) / 1000.0 - 1.0;
            x.Add((i / c.repeat) * 0.01);
            y.Add(c.spikes != 0 && i % 997 == 0 ? c.spikes : walk);
        }
        auto render = [&](bool reduced, long long* linePoints) {
            auto surface = std::make_shared<CountingImage>(400, 300);
            CDC dc;
            CChartRY chart;
            SetUpWalkChart(dc, chart, surface, c.yUp);
            chart.AddData(x, y, 1, CString("walk"), 1);
            chart.ScaleChart(0);
            if (c.spikes != 0) {
                chart.SetYScale(-300, 300);
                chart.Scale();
            }
            chart.ShowChart(&dc);
            surface->lineSegments = 0;
            if (reduced) {
                chart.DrawDataSerials();
            } else {
                CDataSerial* s = chart.GetDataSerialAt(0);
                CSpline spline(n, s->m_XArray.GetData(), s->m_YArray.GetData());
                spline.Solve();
                const double lo = s->m_XArray[0];
                const double hi = s->m_XArray[n - 1];
                CArray<CPoint, CPoint> pts;
                for (int j = 0; j < n; ++j) {
                    const double xv = lo + j * (hi - lo) / (n - 1);
                    pts.Add(chart.TransPhyToLog(xv, spline.Expect(xv)));
                }
                chart.ClipToPlotArea();
                CPen pen;
                pen.CreatePenIndirect(&s->m_Pattern.m_LinePen);
                CPen* old = dc.SelectObject(&pen);
                dc.Polyline(pts.GetData(), static_cast<int>(pts.GetSize()));
                dc.SelectObject(old);
            }
            *linePoints = surface->lineSegments;
            return surface;
        };
        long long reducedPoints = 0;
        long long fullPoints = 0;
        auto a = render(true, &reducedPoints);
        auto b = render(false, &fullPoints);
        EXPECT_EQ(DifferingPixels(*a, *b), 0);
        EXPECT_EQ(fullPoints, n - 1);
        EXPECT_LT(reducedPoints, fullPoints / 5);
    }
}

// A smoothed series as it was drawn before the chart sampled its spline itself: per stretch
// of finite points a CSpline, solved, Expect at every sample, each sample mapped, the line
// drawn with the pattern's pen, then the markers on the points.
void DrawSmoothedReference(CChartRY& chart, CDC& dc, CDataSerial* s)
{
    chart.ClipToPlotArea();
    const int n = s->GetCount();
    const double* x = s->GetXData();
    const double* y = s->GetYData();
    CCustomDataSerialDrawing& pattern = s->m_Pattern;
    auto finite = [&](int i) { return std::isfinite(x[i]) && std::isfinite(y[i]); };
    bool allFinite = true;
    double lo = kInf;
    double hi = -kInf;
    for (int i = 0; i < n; ++i) {
        allFinite = allFinite && finite(i);
        if (std::isfinite(x[i])) {
            lo = std::fmin(lo, x[i]);
            hi = std::fmax(hi, x[i]);
        }
    }
    auto stretch = [&](int begin, int end) {
        const int count = end - begin;
        double xmin = lo;
        double xmax = hi;
        if (!allFinite) {
            xmin = *std::min_element(x + begin, x + end);
            xmax = *std::max_element(x + begin, x + end);
        }
        CArray<CPoint, CPoint> points;
        for (int i = begin; i < end; ++i) {
            points.Add(chart.TransPhyToLog(x[i], y[i]));
        }
        CArray<CPoint, CPoint> path;
        if (count >= 4) {
            CSpline spline(count, const_cast<double*>(x + begin), const_cast<double*>(y + begin));
            spline.Solve();
            const int m = count > 100 ? count : 100;
            for (int j = 0; j < m; ++j) {
                const double xv = xmin + j * (xmax - xmin) / (m - 1);
                path.Add(chart.TransPhyToLog(xv, spline.Expect(xv)));
            }
        } else {
            path.Append(points);
        }
        LOGPEN& lp = pattern.m_LinePen;
        CPen pen;
        if (lp.lopnWidth.x > 0) {
            CSize size(lp.lopnWidth.x * 2540, 0);
            dc.HIMETRICtoLP(&size);
            pen.CreatePen(PS_SOLID, size.cx / 7200, lp.lopnColor);
        } else {
            pen.CreatePenIndirect(&lp);
        }
        CPen* old = dc.SelectObject(&pen);
        if (lp.lopnWidth.x > 0) {
            chart.PolylineLogEx(path, &lp);
        } else {
            dc.Polyline(path.GetData(), static_cast<int>(path.GetSize()));
        }
        dc.SelectObject(old);
        if (pattern.m_bMarker != 0) {
            chart.MarkLogEx(points, &pattern.m_MarkerPen, pattern.m_nMarkerStyle,
                            pattern.m_MarkerSize, pattern.m_bMarkerTransparent,
                            pattern.m_crMarkerColor, 1);
        }
    };
    for (int i = 0; i < n;) {
        if (!finite(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && finite(end)) {
            ++end;
        }
        stretch(i, end);
        i = end;
    }
}

// Every way a smoothed series is drawn (reduced per column or every sample mapped, straight
// where a stretch is too short, with CSpline where the points are not strictly increasing)
// paints what the samples of CSpline paint.
TEST(ChartRYRenderTest, SmoothedSeriesPaintWhatTheSplineSamplesPaint)
{
    struct Case
    {
        const char* name;
        int n;
        bool yUp;
        bool uneven;
        int width; // hundredths of a point
        UINT style;
        bool markers;
        int nanEvery; // a NaN Y at every such index (0: none)
        int repeat;   // X values shared by this many neighbours
    };
    const Case cases[] = {
        {"four points", 4, false, false, 0, PS_SOLID, false, 0, 1},
        {"seven uneven points, y up", 7, true, true, 0, PS_SOLID, false, 0, 1},
        {"5,000 points reduced per column", 5000, false, false, 0, PS_SOLID, false, 0, 1},
        {"5,000 uneven points reduced, y up", 5000, true, true, 0, PS_SOLID, false, 0, 1},
        {"wide dashed pen (every sample)", 3000, true, false, 100, PS_DASH, false, 0, 1},
        {"thin dotted pen (every sample)", 3000, false, true, 0, PS_DOT, false, 0, 1},
        {"with markers", 300, false, true, 0, PS_SOLID, true, 0, 1},
        {"broken by NaN, a stretch of three drawn straight", 2000, false, false, 0, PS_SOLID, false,
         4, 1},
        {"shared X values (CSpline itself)", 2000, true, false, 0, PS_SOLID, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoubleArray x;
        CDoubleArray y;
        unsigned state = 5;
        double walk = 0;
        for (int i = 0; i < c.n; ++i) {
            state = state * 1664525u + 1013904223u;
            walk += ((state >> 9) % 2001) / 1000.0 - 1.0;
            const double step = c.uneven ? 0.3 + ((state >> 3) % 100) / 50.0 : 1.0;
            x.Add(i == 0 ? 0.0 : x[i - 1] + (i % c.repeat == 0 ? step : 0.0));
            y.Add(walk);
        }
        if (c.nanEvery != 0) {
            // NaN at 500, 504, 508 ...: stretches of three between them, long ones elsewhere.
            for (int i = 500; i < 600; i += c.nanEvery) {
                y[i] = kNaN;
            }
            y[1200] = kNaN;
        }
        enum Draw
        {
            kChart,
            kReference,
            kFrameOnly
        };
        auto render = [&](Draw draw) {
            auto surface = std::make_shared<CountingImage>(400, 300);
            CDC dc;
            CChartRY chart;
            SetUpWalkChart(dc, chart, surface, c.yUp);
            chart.AddData(x, y, 1, CString("walk"), 1);
            LOGPEN pen{c.style, {c.width, 0}, 0x0000C0};
            chart.SetLineStyle(0, 1, 1, &pen);
            if (c.markers) {
                LOGPEN outline{PS_SOLID, {0, 0}, 0};
                chart.SetMarkerStyle(0, 1, 1, &outline, CSize(4, 4), 0, 0x00C000);
            }
            chart.ScaleChart(0);
            chart.ShowChart(&dc);
            if (draw == kChart) {
                chart.DrawDataSerials();
            } else if (draw == kReference) {
                DrawSmoothedReference(chart, dc, chart.GetDataSerialAt(0));
            }
            return surface;
        };
        auto drawn = render(kChart);
        auto expected = render(kReference);
        auto frame = render(kFrameOnly);
        EXPECT_EQ(DifferingPixels(*drawn, *expected), 0);
        EXPECT_GT(DifferingPixels(*expected, *frame), 20); // the series did paint
    }
}

TEST(ChartRYRenderTest, ColumnReductionKeepsEveryPointWhereItWouldDiffer)
{
    // X running back and forth, a dashed line, and a recording surface all get the full
    // line.
    struct Case
    {
        const char* name;
        bool backAndForth;
        UINT style;
    };
    const Case cases[] = {{"X turns back", true, PS_SOLID}, {"dashed", false, PS_DASH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = std::make_shared<CountingImage>(200, 100);
        CDC dc;
        dc.CreateSurfaceDC(surface);
        CChartRY chart;
        chart.CreateChart(CRect(0, 0, 200, 100), CRect(0, 0, 200, 100), "", "", "");
        CDoubleArray x;
        CDoubleArray y;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            x.Add(c.backAndForth ? (i % 2 ? 100.0 - i * 0.001 : i * 0.001) : i * 0.01);
            y.Add(std::sin(i * 0.01));
        }
        chart.AddData(x, y, 1, CString("s"), 0);
        chart.SetLineType(0, static_cast<LONG>(c.style));
        chart.ScaleChart(0);
        chart.SetCDC(&dc);
        chart.DrawDataSerials();
        EXPECT_EQ(surface->lineSegments, n - 1);
    }
    RecordedChart r;
    CDoubleArray x;
    CDoubleArray y;
    for (int i = 0; i < 20000; ++i) {
        x.Add(i);
        y.Add(i % 7);
    }
    r.chart.AddData(x, y, 1, CString("s"), 0);
    r.chart.ScaleChart(0);
    r.chart.DrawDataSerials();
    ASSERT_EQ(r.Recording().ItemsOf("Polyline").size(), 1u);
    EXPECT_EQ(r.Recording().ItemsOf("Polyline")[0]->logical.size(), 20000u);
}

TEST(ChartRYRenderTest, MarkerStampsInOtherMappingModes)
{
    // Whatever the mapping, each stamp covers the logical cell centred on its point and
    // reads the whole w x h image.
    struct Case
    {
        const char* name;
        int mapMode;
        SIZE windowExt;
        SIZE viewportExt;
    };
    const Case cases[] = {
        {"lometric", MM_LOMETRIC, {0, 0}, {0, 0}},
        {"isotropic", MM_ISOTROPIC, {1000, 1000}, {400, -400}},
        {"anisotropic", MM_ANISOTROPIC, {640, 160}, {400, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDC dc;
        dc.CreateRecordingDC(400, 400);
        dc.SetMapMode(c.mapMode);
        if (c.windowExt.cx != 0) {
            dc.SetWindowExt(c.windowExt.cx, c.windowExt.cy);
            dc.SetViewportExt(c.viewportExt.cx, c.viewportExt.cy);
        }
        CChartRY chart;
        chart.SetCDC(&dc);
        AddMarkers(chart, {0}, {0}, 6, 1, 0);
        CArray<CPoint, CPoint> pts;
        Points(pts, {CPoint(100, -100), CPoint(233, -71), CPoint(301, -257)});
        chart.MarkLogEx(pts, nullptr, 6, CSize(7, 7), 1, 0, 1);

        const int w = MulDiv(7, 96, 72);
        POINT cell[2] = {{0, 0}, {w, w}};
        dc.DPtoLP(cell, 2);
        const int ox = cell[0].x - (cell[0].x + cell[1].x) / 2;
        const int oy = cell[0].y - (cell[0].y + cell[1].y) / 2;
        std::vector<const vrk::gdi::RecordedItem*> stamps;
        for (const vrk::gdi::RecordedItem& it : dc.GetRecording()->Items()) {
            if (it.kind == vrk::gdi::RecordedItem::Kind::Blit && it.blit.rop == SRCAND) {
                stamps.push_back(&it);
            }
        }
        ASSERT_EQ(stamps.size(), 3u);
        for (size_t i = 0; i < stamps.size(); ++i) {
            SCOPED_TRACE(i);
            const vrk::gdi::RecordedItem& it = *stamps[i];
            ASSERT_EQ(it.logical.size(), 2u);
            EXPECT_EQ(it.logical[0].x, pts[static_cast<int>(i)].x + ox);
            EXPECT_EQ(it.logical[0].y, pts[static_cast<int>(i)].y + oy);
            EXPECT_EQ(it.logical[1].x - it.logical[0].x, cell[1].x - cell[0].x);
            EXPECT_EQ(it.logical[1].y - it.logical[0].y, cell[1].y - cell[0].y);
            EXPECT_EQ(it.blit.xSrc, 0);
            EXPECT_EQ(it.blit.ySrc, 0);
            EXPECT_EQ(it.blit.cxSrc, w);
            EXPECT_EQ(it.blit.cySrc, w);
        }
    }

    // In tenths of a millimetre at 254 dots per inch a logical unit is a pixel, with Y
    // up: a filled square of 18 x 18 pixels around each point.
    CDC dc;
    dc.CreateImageDC(100, 100, 254);
    dc.SetMapMode(MM_LOMETRIC);
    CChartRY chart;
    chart.SetCDC(&dc);
    AddMarkers(chart, {0}, {0}, 0, 0, 0);
    CArray<CPoint, CPoint> pts;
    Points(pts, {CPoint(50, -50)});
    chart.MarkLogEx(pts, nullptr, 0, CSize(5, 5), 0, 0, 1);
    for (int y = 35; y < 65; ++y) {
        for (int x = 35; x < 65; ++x) {
            const bool inside = x >= 41 && x < 59 && y >= 41 && y < 59;
            ASSERT_EQ(dc.GetImageSurface()->GetPixel(x, y), inside ? 0u : kWhite) << x << "," << y;
        }
    }
}

TEST(ChartRYRenderTest, ColumnReductionEndsLikeTheFullLine)
{
    // Ten points per pixel column. The end point of a line is not painted, yet the same
    // pixel may be painted by an earlier segment of the last column: the last column must
    // keep every point.
    struct Case
    {
        const char* name;
        int n;
        double (*y)(int);
    };
    const Case cases[] = {
        {"alternating, ends high", 1000, [](int i) { return i % 2 ? 60.0 : 20.0; }},
        {"alternating, ends low", 999, [](int i) { return i % 2 ? 60.0 : 20.0; }},
        {"saw tooth", 1000, [](int i) { return 10.0 + (i % 7) * 9.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto render = [&](bool reduced, long long* linePoints) {
            auto surface = std::make_shared<CountingImage>(100, 100);
            CDC dc;
            dc.CreateSurfaceDC(surface);
            CChartRY chart;
            chart.SetChartRect(CRect(0, 100, 100, 0));
            chart.SetPlotRect(CRect(0, 100, 100, 0));
            chart.SetXScale(0, 100);
            chart.SetYScale(0, 100);
            chart.Scale();
            chart.SetCDC(&dc);
            CDoubleArray x;
            CDoubleArray y;
            for (int i = 0; i < c.n; ++i) {
                x.Add(i * 0.1);
                y.Add(c.y(i));
            }
            chart.AddData(x, y, 1, CString("s"), 0);
            if (reduced) {
                chart.DrawDataSerials();
            } else {
                CDataSerial* s = chart.GetDataSerialAt(0);
                CArray<CPoint, CPoint> pts;
                for (int i = 0; i < c.n; ++i) {
                    pts.Add(chart.TransPhyToLog(s->m_XArray[i], s->m_YArray[i]));
                }
                chart.ClipToPlotArea();
                chart.DrawDataSerial(pts, s, 1, 0);
            }
            *linePoints = surface->lineSegments;
            return surface;
        };
        long long reducedPoints = 0;
        long long fullPoints = 0;
        auto a = render(true, &reducedPoints);
        auto b = render(false, &fullPoints);
        EXPECT_LT(reducedPoints, fullPoints / 2);
        for (int row = 0; row < 100; ++row) {
            for (int col = 0; col < 100; ++col) {
                ASSERT_EQ(a->GetPixel(col, row), b->GetPixel(col, row)) << col << "," << row;
            }
        }
    }
}

TEST(ChartRYRenderTest, SegmentVectorsAndProjectedPoints)
{
    CChartRY chart;
    struct Case
    {
        CPoint from;
        CPoint to;
        int length; // rounded to the nearest integer
        CSize vector;
    };
    const Case cases[] = {
        {CPoint(0, 0), CPoint(3, 4), 5, CSize(3, 4)},
        {CPoint(5, 5), CPoint(2, 1), 5, CSize(-3, -4)},
        {CPoint(0, 0), CPoint(1, 1), 1, CSize(1, 1)},   // 1.414
        {CPoint(0, 0), CPoint(1, 2), 2, CSize(1, 2)},   // 2.236
        {CPoint(0, 0), CPoint(2, 3), 4, CSize(2, 3)},   // 3.606
        {CPoint(7, -2), CPoint(7, -2), 0, CSize(0, 0)}, // no length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y);
        int length = -1;
        CSize vector(99, 99);
        chart.GetRadianLine(c.from, c.to, length, vector);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(vector, c.vector);
    }
    // Each coordinate is scaled by n / d and rounded half away from zero.
    EXPECT_EQ(chart.ProjectNewPoint(CSize(3, -3), 1, 2), CPoint(2, -2));
    EXPECT_EQ(chart.ProjectNewPoint(CSize(10, 20), 3, 8), CPoint(4, 8));
    EXPECT_EQ(chart.ProjectNewPoint(CSize(-30, 40), 8, 50), CPoint(-5, 6));
}

TEST(ChartRYRenderTest, OneDashElementUpdatesTheWalkState)
{
    // Path (0, 0) - (5, 0) - (5, 30); every case starts on the first segment.
    struct Case
    {
        const char* what;
        int position; // already used on the first segment
        int length;
        int draw;
        int result;
        int segment; // after the element
        int position2;
        CPoint start;
        CPoint end;
        CPoint pen; // the current position at the end
    };
    const Case cases[] = {
        {"ends inside the first segment", 0, 3, 1, 1, 1, 3, CPoint(0, 0), CPoint(5, 0),
         CPoint(3, 0)},
        {"ends exactly at the vertex", 2, 3, 0, 1, 1, 5, CPoint(0, 0), CPoint(5, 0), CPoint(5, 0)},
        {"turns the corner", 0, 8, 1, 1, 2, 3, CPoint(5, 0), CPoint(5, 30), CPoint(5, 3)},
        {"runs past the end of the path", 4, 40, 1, 0, 3, 30, CPoint(5, 30), CPoint(5, 30),
         CPoint(5, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedChart r;
        CPen pen;
        pen.CreatePen(static_cast<int>(PS_SOLID), 1, COLORREF{0});
        r.dc.SelectObject(&pen);
        CArray<CPoint, CPoint> path;
        Points(path, {CPoint(0, 0), CPoint(5, 0), CPoint(5, 30)});
        int segment = 1;
        int count = 3;
        CPoint start = path[0];
        CPoint end = path[1];
        int length = c.length;
        int segmentLength = 5;
        int position = c.position;
        CSize vector(5, 0);
        r.dc.MoveTo(c.position, 0);
        EXPECT_EQ(r.chart.DrawLine(path, segment, count, start, end, length, segmentLength,
                                   position, vector, c.draw),
                  c.result);
        EXPECT_EQ(segment, c.segment);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(position, c.position2);
        EXPECT_EQ(start, c.start);
        if (c.result != 0) {
            EXPECT_EQ(end, c.end);
            EXPECT_EQ(segmentLength, segment == 1 ? 5 : 30);
        }
        EXPECT_EQ(r.dc.GetCurrentPosition(), c.pen);
        // A gap draws nothing; a line draws only up to where the element ended.
        const std::vector<Segment> drawn = Segments(r.Recording());
        if (c.draw == 0) {
            EXPECT_TRUE(drawn.empty());
        } else {
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.back().to, c.pen);
        }
    }
}

TEST(ChartRYRenderTest, MarkerShapesAreDrawnWithTheseCalls)
{
    // Cell (-7, 20, 0, 27): midX = -7 / 2 = -3 (toward zero), midY = 23.
    struct Call
    {
        const char* op;
        std::vector<CPoint> points;
    };
    const CPoint lt(-7, 20), rb(0, 27), lb(-7, 27), rt(0, 20);
    const CPoint mt(-3, 20), mb(-3, 27), lm(-7, 23), rm(0, 23);
    const std::vector<Call> cross = {{"LineTo", {lt, rb}}, {"LineTo", {lb, rt}}};
    const std::vector<Call> upright = {{"LineTo", {mt, mb}}, {"LineTo", {lm, rm}}};
    std::vector<Call> star = cross;
    star.insert(star.end(), upright.begin(), upright.end());
    const std::vector<std::pair<unsigned int, std::vector<Call>>> cases = {
        {0, {{"Rectangle", {lt, rb}}}},
        {1, {{"Polygon", {lm, mt, rm, mb}}}},
        {2, {{"Polygon", {lb, mt, rb}}}},
        {3, {{"Ellipse", {lt, rb}}}},
        {4, cross},
        {5, star},
        {6, upright},
    };
    for (const auto& [style, calls] : cases) {
        SCOPED_TRACE(style);
        RecordedChart r;
        CPen pen;
        pen.CreatePen(static_cast<int>(PS_SOLID), 1, COLORREF{0});
        r.dc.SelectObject(&pen);
        CRect cell(-7, 20, 0, 27);
        r.chart.DrawMarker(&r.dc, cell, style);
        const auto& items = r.Recording().Items();
        ASSERT_EQ(items.size(), calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(items[i].op, calls[i].op) << i;
            ASSERT_EQ(items[i].logical.size(), calls[i].points.size()) << i;
            for (size_t k = 0; k < calls[i].points.size(); ++k) {
                EXPECT_EQ(CPoint(items[i].logical[k].x, items[i].logical[k].y), calls[i].points[k])
                    << i << " " << k;
            }
        }
    }
}

TEST(ChartRYRenderTest, MarkerStampsAreCellsCentredOnThePoints)
{
    // 5 points at 96 dpi: a 7-pixel cell, stamped at the point less 3 with the whole
    // image as source, by AND. The earlier clip is gone: the clip is the surface grown
    // by half a cell.
    struct Case
    {
        CSize size;
        int dpi;
        int cell;
        int offset;
        int origin; // a viewport origin makes the cell's logical corners negative, and
                    // the half of their sum truncates toward zero
    };
    const Case cases[] = {{CSize(5, 5), 96, 7, -3, 0},
                          {CSize(6, 6), 72, 6, -3, 0},
                          {CSize(8, 8), 96, 11, -5, 0},
                          {CSize(5, 5), 96, 7, -4, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << " at " << c.dpi);
        RecordedChart r(c.dpi);
        r.dc.IntersectClipRect(100, 100, 200, 200);
        r.dc.SetViewportOrg(c.origin, c.origin);
        CArray<CPoint, CPoint> pts;
        Points(pts, {CPoint(200, 600), CPoint(0, 0), CPoint(1199, 1199)});
        r.chart.MarkLogEx(pts, nullptr, 0, c.size, 0, 0x0000FF, 1);
        std::vector<const vrk::gdi::RecordedItem*> stamps;
        for (const vrk::gdi::RecordedItem& it : r.Recording().Items()) {
            if (it.kind == vrk::gdi::RecordedItem::Kind::Blit && it.blit.rop == SRCAND) {
                stamps.push_back(&it);
            }
        }
        ASSERT_EQ(stamps.size(), 3u);
        for (size_t i = 0; i < stamps.size(); ++i) {
            const vrk::gdi::BlitRequest& b = stamps[i]->blit;
            // The blit is recorded in device pixels.
            EXPECT_EQ(CPoint(b.x, b.y), pts[static_cast<int>(i)] + CPoint(c.offset, c.offset) +
                                            CPoint(c.origin, c.origin));
            EXPECT_EQ(CSize(b.cx, b.cy), CSize(c.cell, c.cell));
            EXPECT_EQ(CPoint(b.xSrc, b.ySrc), CPoint(0, 0));
            EXPECT_EQ(CSize(b.cxSrc, b.cySrc), CSize(c.cell, c.cell));
        }
        CRect box;
        r.dc.GetClipBox(&box);
        EXPECT_EQ(box, CRect(-c.origin, -c.origin, 1200 - c.origin, 1200 - c.origin));
    }
}

TEST(ChartRYRenderTest, WidePenWidthsAndUndashedStyles)
{
    // Hundredths of a point to logical units in text mode: width x 2540 HIMETRIC, to
    // pixels, then / 7200 truncated. Styles without a pattern draw one plain line with
    // the solid pen of that width.
    struct Case
    {
        LONG width;
        int dpi;
        UINT style;
        int logicalWidth;
    };
    const Case cases[] = {
        {100, 96, PS_SOLID, 1},       {300, 96, PS_SOLID, 4},    {300, 72, PS_SOLID, 3},
        {10, 96, PS_SOLID, 0},        {1000, 300, PS_SOLID, 41}, {200, 96, PS_NULL, 2},
        {200, 96, PS_INSIDEFRAME, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.dpi << " style " << c.style);
        RecordedChart r(c.dpi);
        r.Range(0, 10, 0, 10);
        AddSeries(r.chart, {0, 5, 10}, {0, 10, 0}, 26);
        LOGPEN pen{c.style, {c.width, 0}, 0x00AA00};
        r.chart.SetLineStyle(0, 1, 0, &pen);
        r.chart.DrawDataSerials();
        const auto lines = r.Recording().ItemsOf("Polyline");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->logPen.lopnStyle, PS_SOLID);
        EXPECT_EQ(lines[0]->logPen.lopnWidth.x, c.logicalWidth);
        EXPECT_EQ(lines[0]->logPen.lopnColor, 0x00AA00u);
        EXPECT_EQ(lines[0]->logical.size(), 3u);
        EXPECT_TRUE(Segments(r.Recording()).empty());
    }
}

namespace {

// Logs the frame steps that ShowChart calls through the virtual table, with the clip box
// in force at each.
class StepLog : public CChartRY
{
public:
    std::vector<std::string> steps;
    std::vector<CRect> clips;
    void AddAxis() override { Note("axis"); }
    void AddGrids() override { Note("grids"); }
    void AddLabels() override { Note("labels"); }
    void DrawTitles() override { Note("titles"); }

private:
    void Note(const char* step)
    {
        steps.emplace_back(step);
        CRect box;
        m_pDC->GetClipBox(&box);
        clips.push_back(box);
    }
};

} // namespace

TEST(ChartRYRenderTest, ShowChartDrawsTheFrameInOrderClippedToTheChart)
{
    struct Case
    {
        int secondX;
        int areaUpdate;
        bool painted;
    };
    const Case cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "second X " << c.secondX << ", update " << c.areaUpdate);
        CDC dc;
        dc.CreateRecordingDC(300, 300, 96);
        StepLog chart;
        UseSyntheticFonts(chart, 10);
        chart.SetChartRect(CRect(10, 250, 260, 20));
        chart.SetPlotRect(CRect(40, 220, 240, 50));
        chart.m_bSecondX = c.secondX;
        chart.SetAreaUpdate(c.areaUpdate);
        dc.IntersectClipRect(0, 0, 5, 5); // replaced, not narrowed
        chart.ShowChart(&dc);
        EXPECT_EQ(chart.m_pDC, &dc);
        const std::vector<std::string> order = {"axis", "grids", "labels", "titles"};
        EXPECT_EQ(chart.steps, order);
        for (const CRect& box : chart.clips) {
            EXPECT_EQ(box, CRect(10, 20, 260, 250));
        }
        // The areas are painted before any frame step, and only when asked.
        EXPECT_EQ(!dc.GetRecording()->Items().empty(), c.painted);
    }
}

TEST(ChartRYRenderTest, DashLongerThanThePathDrawsItWhole)
{
    // Element lengths at the top of the int range: the first dash covers the whole path
    // and the walk ends there.
    RecordedChart r;
    CPen pen;
    pen.CreatePen(static_cast<int>(PS_SOLID), 1, COLORREF{0});
    r.dc.SelectObject(&pen);
    CArray<CPoint, CPoint> path;
    Points(path, {CPoint(0, 0), CPoint(5, 0), CPoint(5, 30)});
    for (unsigned int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        r.Clear();
        EXPECT_EQ(r.chart.DrawDashDotLP(path, INT_MAX, INT_MAX, INT_MAX, kind), 1);
        const std::vector<Segment> s = Segments(r.Recording());
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].from, CPoint(0, 0));
        EXPECT_EQ(s[0].to, CPoint(5, 0));
        EXPECT_EQ(s[1].from, CPoint(5, 0));
        EXPECT_EQ(s[1].to, CPoint(5, 30));
    }
}

TEST(ChartRYRenderTest, DotsWithoutLengthDoNotHoldUpTheWalk)
{
    // A pattern kind far past dash-dot-dot with dots and gaps of no length: the dashes
    // still walk the path, one after another, and the walk ends.
    RecordedChart r;
    CPen pen;
    pen.CreatePen(static_cast<int>(PS_SOLID), 1, COLORREF{0});
    r.dc.SelectObject(&pen);
    CArray<CPoint, CPoint> path;
    Points(path, {CPoint(0, 0), CPoint(20, 0)});
    EXPECT_EQ(r.chart.DrawDashDotLP(path, 8, 0, 0, 0xFFFFFFFFu), 1);
    std::vector<std::pair<int, int>> dashes;
    for (const Segment& s : Segments(r.Recording())) {
        if (s.to.x != s.from.x) {
            dashes.emplace_back(s.from.x, s.to.x);
        }
    }
    const std::vector<std::pair<int, int>> expected = {{0, 8}, {8, 16}, {16, 20}};
    EXPECT_EQ(dashes, expected);
}
