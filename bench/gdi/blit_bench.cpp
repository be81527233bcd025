// Stamping a 7 x 7 marker image 10^5 times with SRCAND onto an 800 x 600 image, as the
// chart stamps its markers: at the image's own size (the copy without runs) and one pixel
// larger each way (the general stretch).
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>

#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <benchmark/benchmark.h>

namespace {

void Stamp(benchmark::State& state, int grow)
{
    CDC dc;
    dc.CreateImageDC(800, 600);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 7, 7);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.PatBlt(0, 0, 7, 7, WHITENESS);
    CBrush red(RGB(200, 0, 0));
    CBrush* oldBrush = mem.SelectObject(&red);
    mem.Ellipse(0, 0, 7, 7);
    mem.SelectObject(oldBrush);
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
    mem.SelectObject(old);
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

} // namespace
