// One-pixel polylines of a million points on an 800 x 600 image, beside a
// plain loop over the same points in the same run (the floor any drawing of
// them has to pay), wide lines and the pieces of dashed wide lines, and the
// fills and blits the charts and the grid use.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A dense chart-like curve: x walks the width, y a noisy sine.
const std::vector<POINT>& Curve(int n)
{
    static std::vector<POINT> pts;
    if (static_cast<int>(pts.size()) != n) {
        pts.resize(static_cast<size_t>(n));
        unsigned seed = 12345;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double noise = static_cast<double>((seed >> 16) % 41) - 20.0;
            pts[static_cast<size_t>(i)].x =
                static_cast<LONG>(static_cast<long long>(i) * kWidth / n);
            pts[static_cast<size_t>(i)].y =
                static_cast<LONG>(kHeight / 2 + 200.0 * std::sin(i * 0.0005) + noise);
        }
    }
    return pts;
}

void BM_PlainLoopOverThePoints(benchmark::State& state)
{
    const std::vector<POINT>& pts = Curve(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // What a line walk cannot avoid: visiting every segment once.
        long long steps = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            steps += std::max(std::llabs(static_cast<long long>(pts[i].x) - pts[i - 1].x),
                              std::llabs(static_cast<long long>(pts[i].y) - pts[i - 1].y));
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoopOverThePoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PlainPixelWalkOverThePoints(benchmark::State& state)
{
    // The same pixels written by a bare floating-point walk into a raw
    // buffer, without clipping, dashes or raster operations.
    const std::vector<POINT>& pts = Curve(static_cast<int>(state.range(0)));
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xFFFFFF);
    for (auto _ : state) {
        for (size_t i = 1; i < pts.size(); ++i) {
            const long long dx = static_cast<long long>(pts[i].x) - pts[i - 1].x;
            const long long dy = static_cast<long long>(pts[i].y) - pts[i - 1].y;
            const long long n = std::max(std::llabs(dx), std::llabs(dy));
            for (long long k = 0; k < n; ++k) {
                const long long x = pts[i - 1].x + dx * k / n;
                const long long y = pts[i - 1].y + dy * k / n;
                pixels[static_cast<size_t>(y * kWidth + x)] = 0xFF;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainPixelWalkOverThePoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_CosmeticPolyline(benchmark::State& state)
{
    const std::vector<POINT>& pts = Curve(static_cast<int>(state.range(0)));
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    CPen pen(static_cast<int>(state.range(1)), 0, RGB(0, 0, 255));
    dc.SelectObject(&pen);
    for (auto _ : state)
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CosmeticPolyline)
    ->Args({1000000, PS_SOLID})
    ->Args({1000000, PS_DASH})
    ->Unit(benchmark::kMillisecond);

void BM_CosmeticPolylineInChartSpace(benchmark::State& state)
{
    // The same curve through the y-up mapping of the charts.
    const std::vector<POINT>& device = Curve(static_cast<int>(state.range(0)));
    std::vector<POINT> pts(device.size());
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = POINT{device[i].x * 1200 / kWidth, 1200 - device[i].y * 1200 / kHeight};
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
    for (auto _ : state)
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CosmeticPolylineInChartSpace)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AntialiasedPolyline(benchmark::State& state)
{
    const std::vector<POINT>& pts = Curve(static_cast<int>(state.range(0)));
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    dc.SetAntialias(TRUE);
    for (auto _ : state)
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AntialiasedPolyline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_WidePolyline(benchmark::State& state)
{
    const std::vector<POINT>& pts = Curve(static_cast<int>(state.range(0)));
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 255));
    dc.SelectObject(&pen);
    for (auto _ : state)
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WidePolyline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The pieces of a dashed wide line, as the chart's walk hands them over: 10^5 two-point
// polylines of a 4-pixel pen in batches of 8,192, along the dense curve. range(0): 1 to copy
// them from kept stencils (the default), 0 to stroke each with cairo.
void BM_WideDashPieces(benchmark::State& state)
{
    const std::vector<POINT>& curve = Curve(200000);
    std::vector<POINT> pts;
    for (size_t i = 0; i + 1 < curve.size(); i += 2) {
        pts.push_back(curve[i]);
        pts.push_back(POINT{curve[i].x, curve[i].y + (curve[i + 1].y - curve[i].y) / 2});
    }
    const std::vector<DWORD> counts(8192, 2);
    vrk::gdi::ImageSurface::UseStrokeStencils(state.range(0) != 0);
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    CPen pen(PS_SOLID, 4, RGB(0, 0, 255));
    dc.SelectObject(&pen);
    for (auto _ : state) {
        for (size_t at = 0; at + 2 * counts.size() <= pts.size(); at += 2 * counts.size())
            dc.PolyPolyline(pts.data() + at, counts.data(), static_cast<int>(counts.size()));
    }
    vrk::gdi::ImageSurface::UseStrokeStencils(true);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size() / 2));
}
BENCHMARK(BM_WideDashPieces)->ArgName("stencils")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillRectWholeImage(benchmark::State& state)
{
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    CBrush brush(RGB(200, 220, 240));
    CRect all(0, 0, kWidth, kHeight);
    for (auto _ : state)
        dc.FillRect(&all, &brush);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillRectWholeImage)->Unit(benchmark::kMicrosecond);

void BM_MarkerStampsWithSrcAnd(benchmark::State& state)
{
    // The chart's marker path: a 7 x 7 image stamped onto every point.
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap marker;
    marker.CreateCompatibleBitmap(&dc, 7, 7);
    CBitmap* old = mem.SelectObject(&marker);
    mem.Rectangle(0, 0, 7, 7);
    const std::vector<POINT>& pts = Curve(10000);
    for (auto _ : state)
        for (const POINT& p : pts)
            dc.StretchBlt(p.x - 3, p.y - 3, 7, 7, &mem, 0, 0, 7, 7, SRCAND);
    mem.SelectObject(old);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(pts.size()));
}
BENCHMARK(BM_MarkerStampsWithSrcAnd)->Unit(benchmark::kMillisecond);

} // namespace
