// Writing an 800 x 600 chart-like image as PNG: the writer the images use beside cairo's own
// (zlib at its default level with adaptive filters, what the images used before), in the
// same run. The counter "bytes" is the size of the file each writes.
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/PngWriter.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Draws one chart-like picture and times three ways of encoding it as PNG: the image's own save to
// a file, cairo's writer, and the encoder alone into memory. All three take the picture from
// ChartImage, which draws it on the first call and keeps it, so they encode the same pixels and
// the drawing stays outside the timed loops. The size of the output is read once, after the loop.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A frame, a grid, tick labels, titles and a dense noisy line, as a chart has them.
CDC& ChartImage()
{
    static CDC dc;
    // A live handle means an earlier benchmark has already drawn the picture.
    if (dc.m_hDC != nullptr) {
        return dc;
    }
    dc.CreateImageDC(kWidth, kHeight);
    CPen grid(PS_DOT, 0, RGB(160, 160, 160));
    CPen line(PS_SOLID, 0, RGB(0, 0, 200));
    // The first pen is kept and selected again at the end, because grid and line die on return
    // while the static dc lives on.
    CPen* old = dc.SelectObject(&grid);
    for (int x = 80; x <= 760; x += 68) {
        dc.MoveTo(x, 40);
        dc.LineTo(x, 540);
    }
    for (int y = 40; y <= 540; y += 50) {
        dc.MoveTo(80, y);
        dc.LineTo(760, y);
    }
    dc.SelectStockObject(BLACK_PEN);
    // Without the null brush the rectangle would fill its inside and cover the grid.
    dc.SelectStockObject(NULL_BRUSH);
    // Rectangle leaves out its right and bottom edges, so 761 and 541 put the border on 760 and
    // 540, along the last grid lines.
    dc.Rectangle(80, 40, 761, 541);
    for (int i = 0; i <= 10; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", i * 100000);
        dc.TextOut(60 + 68 * i, 550, label);
        std::snprintf(label, sizeof label, "%.1f", 1.0 - 0.2 * i);
        dc.TextOut(40, 32 + 50 * i, label);
    }
    dc.TextOut(360, 10, "Response over time");
    dc.SelectObject(&line);
    std::vector<POINT> pts;
    unsigned seed = 7;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = ((seed >> 8) & 0xFFFF) / 65535.0 - 0.5;
        // About 294 points share each pixel column. x runs from 80 to 759, and y stays within 90
        // to 490 (290, plus or minus 180 for the sine and 20 for the noise), inside the frame.
        pts.push_back(POINT{80 + i * 680 / 200000,
                            static_cast<LONG>(290 - 180 * std::sin(i / 20000.0) + 40 * noise)});
    }
    dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    dc.SelectObject(old);
    return dc;
}

long FileSize(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        // A file that cannot be opened shows as -1 in the "bytes" counter.
        return -1;
    }
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

void BM_PngWrite(benchmark::State& state)
{
    vrk::gdi::ImageSurface* image = ChartImage().GetImageSurface();
    const std::string path = "/tmp/vrk07_png_bench.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(image->SavePng(path));
    }
    state.counters["bytes"] = static_cast<double>(FileSize(path.c_str()));
}
BENCHMARK(BM_PngWrite)->Unit(benchmark::kMillisecond);

void BM_PngWriteCairo(benchmark::State& state)
{
    vrk::gdi::ImageSurface* image = ChartImage().GetImageSurface();
    // Once is enough, as nothing draws on the image during the loop.
    image->Flush();
    const char* path = "/tmp/vrk07_png_bench_cairo.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(cairo_surface_write_to_png(image->CairoSurface(), path));
    }
    state.counters["bytes"] = static_cast<double>(FileSize(path));
}
BENCHMARK(BM_PngWriteCairo)->Unit(benchmark::kMillisecond);

void BM_PngEncodeInMemory(benchmark::State& state)
{
    vrk::gdi::ImageSurface* image = ChartImage().GetImageSurface();
    image->Flush();
    // Declared outside the loop so that its capacity can be reused between passes and its last
    // size reported.
    std::vector<unsigned char> file;
    for (auto _ : state) {
        vrk::gdi::EncodePng(image->Data(), image->Width(), image->Height(), image->Stride(), file);
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_PngEncodeInMemory)->Unit(benchmark::kMillisecond);

} // namespace
