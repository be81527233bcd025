// Settings and data a careless or hostile host may give: grid counts far beyond the plot's
// pixels, data at the ends of the double range, and rectangles, extents and sizes at the
// ends of the int range. Drawing stays bounded by the plot, ranges stay finite, and no
// arithmetic overflows (the sanitizer build checks the last).
#include "ChartRYTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace chartry_test;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

// Draws the frame (areas, axes, grids, labels, titles), a second X scale over the whole
// X range, and the series.
void DrawAll(CChartRY& chart, CDC& dc)
{
    chart.ShowChart(&dc);
    chart.Add2ndXtics(chart.GetXMin(), chart.GetXMax());
    chart.AddLabels2ndAxis(chart.GetXMin(), chart.GetXMax());
    chart.DrawDataSerials();
}

struct DenseCase
{
    const char* what;
    std::function<void(CChartRY&)> set;
    int xGrid; // the X grid count the chart keeps afterwards
};

std::vector<DenseCase> DenseCases()
{
    auto wide = [](double x1) {
        return [x1](CChartRY& c) {
            c.SetXScale(0, 1);
            AddSeries(c, {0, x1 / 2, x1}, {1, 3, 2});
            c.ScaleChart(1);
            EXPECT_GE(c.GetXMax(), x1); // whole tens past the int range as well
        };
    };
    return {
        {"ScaleChart(1) over 0..1e6", wide(1e6), 100001},
        {"ScaleChart(1) over 0..1e12", wide(1e12), INT_MAX},
        {"grid counts INT_MAX",
         [](CChartRY& c) {
             c.SetGridNum(INT_MAX, 0);
             c.SetGridNum(INT_MAX, 1);
         },
         INT_MAX},
        {"grid 10,000 with minor grids of 100,000",
         [](CChartRY& c) {
             for (int axis = 0; axis < 2; ++axis) {
                 c.SetGridNum(10000, axis);
                 c.SetAxisSubGridNum(100000, axis);
                 c.SetShowSubGrid(true, axis);
             }
         },
         10000},
        {"grid 500 with minor grids of INT_MAX",
         [](CChartRY& c) {
             for (int axis = 0; axis < 2; ++axis) {
                 c.SetGridNum(500, axis);
                 c.SetAxisSubGridNum(INT_MAX, axis);
                 c.SetShowSubGrid(true, axis);
             }
         },
         500},
        {"second scale INT_MAX",
         [](CChartRY& c) {
             c.Set2ndAxisGridNum(INT_MAX, 0);
             c.m_SecondXAxis.m_bShowGrid = 1;
         },
         -1},
    };
}

// Every setting, on a recording: the counts stay as set or computed, and what is drawn is
// bounded by the plot's 1000 pixels per axis (major and minor lines, ticks and labels of
// two axes and the second scale).
TEST(ChartRYExtremesTest, DenseGridsDrawNoMoreThanThePlotShows)
{
    for (const DenseCase& c : DenseCases()) {
        SCOPED_TRACE(c.what);
        RecordedChart r;
        r.Range(0, 10, 0, 10);
        r.chart.SetShowGrid(true, 0);
        r.chart.SetShowGrid(true, 1);
        c.set(r.chart);
        if (c.xGrid >= 0) {
            EXPECT_EQ(r.chart.m_XAxis.m_nGridNum, c.xGrid);
        }
        r.Clear();
        DrawAll(r.chart, r.dc);
        EXPECT_LE(r.Recording().ItemsOf("LineTo").size(), 8000u);
        EXPECT_LE(r.Recording().ItemsOf("TextOut").size(), 2100u);
    }
}

// The same settings on an image and on a vector document end, and a grid denser than the
// pixels still covers every pixel column it covered before.
TEST(ChartRYExtremesTest, DenseGridsEndOnEverySurface)
{
    const std::string svg = testing::TempDir() + "/dense_grid.svg";
    for (const DenseCase& c : DenseCases()) {
        SCOPED_TRACE(c.what);
        for (int surface = 0; surface < 2; ++surface) {
            CDC dc;
            ASSERT_TRUE(surface == 0 ? dc.CreateImageDC(600, 600)
                                     : dc.CreateSvgDC(svg.c_str(), 600, 600));
            CChartRY chart;
            chart.SetChartRect(CRect(0, 600, 600, 0));
            chart.SetPlotRect(CRect(50, 550, 550, 50));
            UseSyntheticFonts(chart, 12);
            chart.SetShowGrid(true, 0);
            chart.SetShowGrid(true, 1);
            c.set(chart);
            chart.Scale();
            DrawAll(chart, dc);
        }
    }

    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(600, 600));
    CChartRY chart;
    chart.SetChartRect(CRect(0, 600, 600, 0));
    chart.SetPlotRect(CRect(50, 550, 550, 50));
    UseSyntheticFonts(chart, 12);
    chart.SetXScale(0, 1);
    chart.SetYScale(0, 1);
    chart.Scale();
    chart.SetGridNum(5000, 0);
    chart.SetShowGrid(true, 0);
    chart.SetGridPen(0, PS_SOLID, 0); // black
    chart.SetShowGrid(false, 1);
    chart.SetShowSubGrid(false, 1);
    chart.ShowChart(&dc);
    for (int x = 51; x < 550; ++x) {
        EXPECT_EQ(dc.GetPixel(x, 325) & 0xFFFFFF, 0u) << x;
    }
}

// Finite data that reach the ends of the double range: every mode gives finite ends and a
// finite, non-zero scale; the labels are numbers and the series lies in the plot.
TEST(ChartRYExtremesTest, DataNearTheDoubleRangeGiveFiniteAxes)
{
    struct
    {
        const char* what;
        std::initializer_list<double> x, y;
    } data[] = {
        {"+-1e308", {-1e308, 1e308}, {-1e308, 1e308}},
        {"+-largest", {-kMax, 0, kMax}, {kMax, -kMax, kMax}},
        {"just below the largest", {1.7e308, 1.75e308}, {1.6e308, 1.79e308}},
        {"largest and tiny", {-kMax, 1e-300}, {-1e-300, kMax}},
    };
    for (const auto& d : data) {
        for (int mode = 0; mode <= 6; ++mode) {
            SCOPED_TRACE(testing::Message() << d.what << ", mode " << mode);
            RecordedChart r;
            r.Range(0, 10, 0, 10);
            AddSeries(r.chart, d.x, d.y);
            r.chart.ScaleChart(mode);
            for (const AxisType* a : {&r.chart.m_XAxis, &r.chart.m_YAxis}) {
                EXPECT_TRUE(std::isfinite(a->m_dMin));
                EXPECT_TRUE(std::isfinite(a->m_dMax));
                EXPECT_LT(a->m_dMin, a->m_dMax);
                EXPECT_TRUE(std::isfinite(a->m_dScale));
                EXPECT_NE(a->m_dScale, 0.0);
            }
            r.Clear();
            DrawAll(r.chart, r.dc);
            for (const Text& t : Texts(r.Recording())) {
                EXPECT_EQ(t.text.find("nan"), std::string::npos) << t.text;
                EXPECT_EQ(t.text.find("inf"), std::string::npos) << t.text;
            }
            // Ranges that hold the data put its points inside the plot.
            const bool holds =
                r.chart.GetXMin() <= std::min(d.x) && r.chart.GetXMax() >= std::max(d.x) &&
                r.chart.GetYMin() <= std::min(d.y) && r.chart.GetYMax() >= std::max(d.y);
            if (mode == 0 || mode == 2) {
                EXPECT_TRUE(holds) << r.chart.GetXMin() << " " << r.chart.GetXMax() << " "
                                   << r.chart.GetYMin() << " " << r.chart.GetYMax();
            }
            if (holds) {
                for (const vrk::gdi::RecordedItem* item : r.Recording().ItemsOf("Polyline")) {
                    for (const POINT& p : item->logical) {
                        EXPECT_GE(p.x, 100);
                        EXPECT_LE(p.x, 1100);
                        EXPECT_GE(p.y, 100);
                        EXPECT_LE(p.y, 1100);
                    }
                }
            }
        }
    }
    // The rounding functions themselves stay finite at the ends of the range.
    CChartRY chart;
    for (double v : {1.2e308, 1.5e308, 1.7e308, kMax}) {
        SCOPED_TRACE(v);
        EXPECT_GE(chart.FindUpperScale(v), v);
        EXPECT_TRUE(std::isfinite(chart.FindUpperScale(v)));
        EXPECT_LE(chart.FindLowerScale(-v), -v);
        EXPECT_TRUE(std::isfinite(chart.FindLowerScale(-v)));
        EXPECT_TRUE(std::isfinite(chart.FindUpperScale(v, 11)));
        EXPECT_TRUE(std::isfinite(chart.FindAutoMax(v, 3)));
        EXPECT_TRUE(std::isfinite(chart.FindAutoXaxis(v)));
    }
    // At the small end the rounded bound still lies beyond the value, and on its side of 0.
    for (double v : {std::numeric_limits<double>::denorm_min(), 3e-320, 2.2e-308, 1e-300}) {
        SCOPED_TRACE(v);
        EXPECT_GE(chart.FindUpperScale(v), v);
        EXPECT_LE(chart.FindLowerScale(-v), -v);
        EXPECT_GE(chart.FindLowerScale(v), 0.0);
        EXPECT_LE(chart.FindLowerScale(v), v);
    }
    EXPECT_DOUBLE_EQ(chart.FindUpperScale(3e-320), 3.5e-320);
}

// Public settings at the ends of the int range draw without overflowing.
TEST(ChartRYExtremesTest, SettingsAtTheEndsOfTheIntRangeSaturate)
{
    struct
    {
        const char* what;
        std::function<void(RecordedChart&)> set;
    } cases[] = {
        {"font scale INT_MAX", [](RecordedChart& r) { r.chart.m_nFontScale = INT_MAX; }},
        {"font scale INT_MIN", [](RecordedChart& r) { r.chart.m_nFontScale = INT_MIN; }},
        {"plot INT_MIN..INT_MAX",
         [](RecordedChart& r) { r.chart.SetPlotRect(CRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN)); }},
        {"chart and plot INT_MIN..INT_MAX",
         [](RecordedChart& r) {
             r.chart.SetChartRect(CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
             r.chart.SetPlotRect(CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
         }},
        {"extreme window extents",
         [](RecordedChart& r) {
             r.dc.SetMapMode(MM_ANISOTROPIC);
             r.dc.SetWindowExt(INT_MAX, -INT_MAX);
             r.dc.SetViewportExt(1, 1);
         }},
        {"tiny window extents",
         [](RecordedChart& r) {
             r.dc.SetMapMode(MM_ANISOTROPIC);
             r.dc.SetWindowExt(1, 1);
             r.dc.SetViewportExt(INT_MAX, -INT_MAX);
         }},
        {"marker size INT_MAX",
         [](RecordedChart& r) {
             LOGPEN pen{PS_SOLID, {1, 0}, 0};
             r.chart.SetMarkerStyle(0, 1, 0, &pen, CSize(INT_MAX, INT_MAX), 0, 0);
         }},
        {"marker size INT_MIN",
         [](RecordedChart& r) {
             LOGPEN pen{PS_SOLID, {1, 0}, 0};
             r.chart.SetMarkerStyle(0, 1, 3, &pen, CSize(INT_MIN, INT_MIN), 0, 0);
         }},
    };
    for (const auto& c : cases) {
        for (short mode = 0; mode <= 3; ++mode) {
            SCOPED_TRACE(testing::Message() << c.what << ", axis mode " << mode);
            RecordedChart r;
            AddSeries(r.chart, {0, 1, 2, 3}, {3, -1, 2, 0});
            r.chart.m_bRecreateFonts = 1;
            r.chart.SetXloc(mode, 1.0);
            r.chart.SetYloc(mode, 1.0);
            c.set(r);
            r.chart.ScaleChart(2);
            r.chart.CreateFonts(INT_MAX);
            DrawAll(r.chart, r.dc);
            r.chart.DrawLegend();
            EXPECT_TRUE(std::isfinite(r.chart.m_XAxis.m_dScale));
        }
    }
}

} // namespace
