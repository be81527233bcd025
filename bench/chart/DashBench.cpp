// Dense dashed series against the solid line of the same data, drawn alternately in one
// loop so that both meet the machine in the same state: counter "ratio" is the dashed
// line's time over the solid line's. y = sin(x / 1000) + noise, 10^6 points on an
// 800 x 600 image in the chart's scaled space (about 1,400 points per pixel column).
// "thin" is a pen of width 0 dashed by the drawing layer (the automatic pens), "walked" a
// pen one point wide dashed by the chart's own walk.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Drawing
{
    CDoubleArray x;
    CDoubleArray y;
    CChartRY chart;
    CDC dc;

    Drawing(int n, int width, int style, int bkMode)
    {
        x.SetSize(n);
        y.SetSize(n);
        unsigned state = 17;
        for (int i = 0; i < n; ++i) {
            state = state * 1664525u + 1013904223u;
            const double noise = ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
            x[i] = i;
            y[i] = std::sin(i / 1000.0 + 17) + 0.2 * noise;
        }
        chart.AddData(x, y, 1, CString("s"), 0);
        chart.SetLineThickness(0, width);
        chart.SetLineType(0, style);
        chart.m_nFontScale = 1;
        chart.m_nFontSize = 10;
        chart.SetTickPercent(1.0);
        chart.CreateChart(CRect(0, 900, 1200, 0), CRect(120, 840, 1160, 90), "signal", "x", "y");
        chart.ScaleChart(2);
        dc.CreateImageDC(kWidth, kHeight);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1200, 900);
        dc.SetViewportExt(kWidth, -kHeight);
        dc.SetViewportOrg(0, kHeight);
        chart.ShowChart(&dc);
        dc.SetBkMode(bkMode);
    }
};

double Seconds(Drawing& d)
{
    const auto t0 = std::chrono::steady_clock::now();
    d.chart.DrawDataSerials();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// range(0): points; range(1): pen width (hundredths of a point); range(2): pen style;
// range(3): 1 for a transparent background (gaps not painted).
void BM_DashedAgainstSolid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int bkMode = state.range(3) != 0 ? TRANSPARENT : OPAQUE;
    Drawing solid(n, width, PS_SOLID, bkMode);
    Drawing dashed(n, width, static_cast<int>(state.range(2)), bkMode);
    double tSolid = 0;
    double tDashed = 0;
    for (auto _ : state) {
        tSolid += Seconds(solid);
        tDashed += Seconds(dashed);
    }
    state.counters["solid_ms"] = 1000 * tSolid / static_cast<double>(state.iterations());
    state.counters["dashed_ms"] = 1000 * tDashed / static_cast<double>(state.iterations());
    state.counters["ratio"] = tDashed / tSolid;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DashedAgainstSolid)
    ->ArgNames({"n", "width", "style", "transparent"})
    ->Args({1000000, 0, PS_DASH, 0})
    ->Args({1000000, 0, PS_DOT, 0})
    ->Args({1000000, 0, PS_DASHDOT, 0})
    ->Args({1000000, 0, PS_DASHDOTDOT, 0})
    ->Args({1000000, 0, PS_DASH, 1})
    ->Args({1000000, 0, PS_DOT, 1})
    ->Args({1000000, 0, PS_DASHDOT, 1})
    ->Args({1000000, 0, PS_DASHDOTDOT, 1})
    ->Args({1000000, 100, PS_DASH, 0})
    ->Args({1000000, 100, PS_DASHDOTDOT, 0})
    ->Args({1000000, 300, PS_DASH, 0})
    ->Unit(benchmark::kMillisecond);

// The chart's own walk on a mapping stretched vertically by range(0) logical units to a
// device pixel (dashes of 11 units, as a one-point pen on a 96 dpi screen gets them from an
// unstretched X axis), for the same picture on the device: a random walk of 2,000 points
// over an 800 x 600 image. Pieces that fall on one device point are drawn once, so the time
// stays bounded however many elements the stretch puts on a pixel (about 10^5 at 10^6).
// range(1): device pen width (0 is one pixel); range(2): raster operation.
void BM_StretchedDashWalk(benchmark::State& state)
{
    const int stretch = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kWidth, kHeight * stretch);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
    dc.SetROP2(static_cast<int>(state.range(2)));
    CChartRY chart;
    chart.SetCDC(&dc);
    CPen pen;
    pen.CreatePen(PS_SOLID, width, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    CArray<CPoint, CPoint> points;
    unsigned seed = 7;
    double y = kHeight / 2.0;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        y += (((seed >> 8) & 0xFFFF) / 65535.0 - 0.5) * 40.0;
        y = y < 10 ? 10 : (y > kHeight - 10 ? kHeight - 10 : y);
        points.Add(CPoint(i * (kWidth - 20) / 2000 + 10, static_cast<int>(y * stretch)));
    }
    for (auto _ : state) {
        chart.DrawDashDotLP(points, 11, 4, 7, 3);
    }
    dc.SelectObject(old);
    state.SetItemsProcessed(state.iterations() * points.GetSize());
}
BENCHMARK(BM_StretchedDashWalk)
    ->ArgNames({"stretch", "width", "rop"})
    ->ArgsProduct({{1, 1000, 1000000}, {0, 3}, {R2_COPYPEN}})
    ->ArgsProduct({{1, 1000, 1000000}, {0}, {R2_XORPEN}})
    ->Unit(benchmark::kMillisecond);

} // namespace
