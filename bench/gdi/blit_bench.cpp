// Stamping a 7 x 7 marker image 10^5 times with SRCAND onto an 800 x 600 image, as the
// chart stamps its markers: at the image's own size (the copy without runs) and one pixel
// larger each way (the general stretch), at random places; and along a curve in the chart's
// usual scaled space, where the cell rounds to 7 or 8 pixels one way and 6 or 7 the other.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>

#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The 7 x 7 marker (a red disc on white) in a memory context compatible with dc.
struct MarkerImage
{
    explicit MarkerImage(CDC& dc)
    {
        mem.CreateCompatibleDC(&dc);
        bmp.CreateCompatibleBitmap(&dc, 7, 7);
        old = mem.SelectObject(&bmp);
        mem.PatBlt(0, 0, 7, 7, WHITENESS);
        CBrush red(RGB(200, 0, 0));
        CBrush* oldBrush = mem.SelectObject(&red);
        mem.Ellipse(0, 0, 7, 7);
        mem.SelectObject(oldBrush);
    }
    ~MarkerImage() { mem.SelectObject(old); }
    CDC mem;
    CBitmap bmp;
    CBitmap* old = nullptr;
};

void Stamp(benchmark::State& state, int grow)
{
    CDC dc;
    dc.CreateImageDC(800, 600);
    MarkerImage marker(dc);
    CDC& mem = marker.mem;
    const int n = 100000;
    for (auto _ : state) {
        unsigned seed = 3;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>((seed >> 8) % 800) - 3;
            const int y = static_cast<int>((seed >> 16) % 600) - 3;
            dc.StretchBlt(x, y, 7 + grow, 7 + grow, &mem, 0, 0, 7, 7, SRCAND);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StampUnstretched100k(benchmark::State& state)
{
    Stamp(state, 0);
}
BENCHMARK(BM_StampUnstretched100k)->Unit(benchmark::kMillisecond);

void BM_StampStretched100k(benchmark::State& state)
{
    Stamp(state, 1);
}
BENCHMARK(BM_StampStretched100k)->Unit(benchmark::kMillisecond);

// The same through the general stretch, for comparison in one run.
void BM_StampStretched100kGeneralPath(benchmark::State& state)
{
    vrk::gdi::ImageSurface::UseSmallStampPath(false);
    Stamp(state, 1);
    vrk::gdi::ImageSurface::UseSmallStampPath(true);
}
BENCHMARK(BM_StampStretched100kGeneralPath)->Unit(benchmark::kMillisecond);

// Along a noisy curve (neighbouring stamps close together, as a series' markers are) in a
// 1200 x 900 logical space on the image, y up; the cell of 11 x -10 units, as the chart's.
void StampAlongCurve(benchmark::State& state)
{
    CDC dc;
    dc.CreateImageDC(800, 600);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 900);
    dc.SetViewportExt(800, -600);
    dc.SetViewportOrg(0, 600);
    MarkerImage marker(dc);
    CDC& mem = marker.mem;
    const int n = 100000;
    std::vector<POINT> at(n);
    unsigned seed = 3;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = ((seed >> 8) & 0xFFFF) / 65535.0 - 0.5;
        at[i] = POINT{120 + static_cast<LONG>(i * 1040LL / n),
                      static_cast<LONG>(465 + 300 * std::sin(i / 1000.0) + 60 * noise)};
    }
    for (auto _ : state) {
        for (const POINT& p : at) {
            dc.StretchBlt(p.x - 5, p.y + 5, 11, -10, &mem, 0, 0, 7, 7, SRCAND);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StampAlongCurveScaled100k(benchmark::State& state)
{
    StampAlongCurve(state);
}
BENCHMARK(BM_StampAlongCurveScaled100k)->Unit(benchmark::kMillisecond);

void BM_StampAlongCurveScaled100kGeneralPath(benchmark::State& state)
{
    vrk::gdi::ImageSurface::UseSmallStampPath(false);
    StampAlongCurve(state);
    vrk::gdi::ImageSurface::UseSmallStampPath(true);
}
BENCHMARK(BM_StampAlongCurveScaled100kGeneralPath)->Unit(benchmark::kMillisecond);

} // namespace
