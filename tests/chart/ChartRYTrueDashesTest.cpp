// Wide dashed lines with SetTrueDashes: dashes and gaps of the pattern's lengths whatever
// the pen's round caps add, and dots that are round dots of the pen's width.
#include "ChartRYTestSupport.h"

#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace chartry_test;

namespace {

// Ink runs along one row of the image: [start, end) pairs.
std::vector<std::pair<int, int>> Runs(CDC& dc, int y, int width)
{
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = 0; x <= width; ++x) {
        const bool ink = x < width && (dc.GetPixel(x, y) & 0xFF) < 128;
        if (ink && start < 0) {
            start = x;
        } else if (!ink && start >= 0) {
            runs.emplace_back(start, x);
            start = -1;
        }
    }
    return runs;
}

// The ink height of the column through x.
int ColumnInk(CDC& dc, int x, int height)
{
    int n = 0;
    for (int y = 0; y < height; ++y) {
        n += (dc.GetPixel(x, y) & 0xFF) < 128 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(ChartRYTrueDashesTest, WidePensKeepTheirPattern)
{
    // 96 dpi, text mode, data on pixels; a 3-point pen is 4 pixels wide; L = 11, D = 4,
    // G = 7. Classic: every dash and dot grows by the caps (15 and 8), gaps shrink to 3.
    // True dashes: dashes 11, dots round dots of 4 to 5 pixels, gaps 7.
    struct Case
    {
        UINT style;
        std::vector<bool> dashes; // the drawn elements of one repetition: dash or dot
    };
    const Case cases[] = {{PS_DASH, {true}},
                          {PS_DOT, {false}},
                          {PS_DASHDOT, {true, false}},
                          {PS_DASHDOTDOT, {true, false, false}}};
    constexpr int kW = 400;
    constexpr int kH = 40;
    for (const Case& c : cases) {
        for (const bool trueDashes : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << " true " << trueDashes);
            CDC dc;
            dc.CreateImageDC(kW, kH, 96);
            CChartRY chart;
            chart.SetChartRect(CRect(0, kH, kW, 0));
            chart.SetPlotRect(CRect(0, kH, kW, 0));
            chart.SetXScale(0, kW);
            chart.SetYScale(0, kH);
            chart.Scale();
            chart.SetCDC(&dc);
            if (trueDashes) {
                chart.SetTrueDashes();
            }
            AddSeries(chart, {10, 390}, {20, 20}, 26);
            LOGPEN pen{c.style, {300, 0}, RGB(0, 0, 0)};
            chart.SetLineStyle(0, 1, 0, &pen);
            chart.DrawDataSerials();

            const auto runs = Runs(dc, 20, kW);
            ASSERT_GE(runs.size(), 8u);
            // The last run may be cut by the end of the line.
            for (size_t k = 0; k + 1 < runs.size(); ++k) {
                const int length = runs[k].second - runs[k].first;
                const bool dash = c.dashes[k % c.dashes.size()];
                const int gap = runs[k + 1].first - runs[k].second;
                if (trueDashes) {
                    EXPECT_NEAR(length, dash ? 11 : 5, 1) << "run " << k;
                    EXPECT_NEAR(gap, 7, 1) << "gap after run " << k;
                    if (!dash) { // as tall as it is long: round
                        const int middle = (runs[k].first + runs[k].second) / 2;
                        EXPECT_NEAR(ColumnInk(dc, middle, kH), length, 1) << "run " << k;
                    }
                } else {
                    EXPECT_NEAR(length, dash ? 15 : 8, 1) << "run " << k;
                    EXPECT_NEAR(gap, 3, 1) << "gap after run " << k;
                }
            }
        }
    }
}

TEST(ChartRYTrueDashesTest, ThinPensAndSolidLinesAreUntouched)
{
    // A pen of one pixel has no caps to take out; a solid line has no pattern.
    for (const LONG width : {0L, 50L}) {
        for (const UINT style : {static_cast<UINT>(PS_DASHDOT), static_cast<UINT>(PS_SOLID)}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " style " << style);
            std::vector<std::pair<int, int>> seen[2];
            for (const bool trueDashes : {false, true}) {
                CDC dc;
                dc.CreateImageDC(200, 20, 96);
                CChartRY chart;
                chart.SetChartRect(CRect(0, 20, 200, 0));
                chart.SetPlotRect(CRect(0, 20, 200, 0));
                chart.SetXScale(0, 200);
                chart.SetYScale(0, 20);
                chart.Scale();
                chart.SetCDC(&dc);
                chart.SetTrueDashes(trueDashes ? TRUE : FALSE);
                AddSeries(chart, {5, 195}, {10, 10}, 26);
                LOGPEN pen{style, {width, 0}, RGB(0, 0, 0)};
                chart.SetLineStyle(0, 1, 0, &pen);
                chart.DrawDataSerials();
                seen[trueDashes ? 1 : 0] = Runs(dc, 10, 200);
            }
            EXPECT_EQ(seen[0], seen[1]);
        }
    }
}
