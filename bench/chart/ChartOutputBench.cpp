// Figures of chart output for reports: a million-point chart written as PDF and SVG
// (time, and the file size as a counter), and the same chart to PNG aliased and
// antialiased, side by side in one run.
//
// Measured 2026-12-18, bench preset, 5 repetitions, medians, load average 17-20 on 16
// cores (wall times inflated; CPU times in brackets):
//   BM_DensePdf      55 ms (39 ms CPU)   38.8 KB
//   BM_DenseSvg      44 ms (29 ms CPU)   156 KB
//   BM_DensePng/0    24 ms (15.6 ms CPU) aliased
//   BM_DensePng/1    30 ms (22.4 ms CPU) antialiased: 1.23 x wall, 1.44 x CPU
// In the same run, bench/chart/WholeChartBench.cpp (AddData included) wrote the
// million-point chart to PDF in 66 ms and to SVG in 61 ms; bench/matplotlib_chart.py
// wrote it to PDF in 486 ms (7.4 x and 8.0 x slower) and to SVG in 440 ms.
// pdftoppm -r 600 of the gallery's million-point PDF: 0.8 s user time, 1.1 s wall at load
// 35-48 (a page with one white fill alone: 0.45 s user), the same pixels as the page
// written with every point.

#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void SetChartSpace(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1600, 1200);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
    dc.SetBkMode(TRANSPARENT);
}

std::unique_ptr<CChartRY> MakeDense()
{
    auto chart = std::make_unique<CChartRY>();
    chart->m_nFontScale = 1;
    chart->m_nFontSize = 9;
    chart->CreateChart(CRect(0, 1200, 1600, 0), CRect(190, 1080, 1240, 150), "dense", "t", "a");
    const int n = 1000000;
    CDoubleArray x;
    CDoubleArray y;
    x.SetSize(n);
    y.SetSize(n);
    unsigned state = 12345u;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
        const double t = i * 1e-5;
        x[i] = t;
        y[i] = std::sin(2 * 3.14159265358979 * 0.7 * t) + 0.35 * noise;
    }
    chart->AddData(x, y, 2, CString("s"), 0);
    chart->SetLineType(0, PS_SOLID);
    chart->ScaleChart(2);
    return chart;
}

CChartRY& Dense()
{
    static std::unique_ptr<CChartRY> chart = MakeDense();
    return *chart;
}

std::string TempPath(const char* ext)
{
    return "/tmp/vrk07_bench_output_" + std::to_string(::getpid()) + "." + ext;
}

double FileSize(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : -1.0;
}

void BM_DensePdf(benchmark::State& state)
{
    const std::string path = TempPath("pdf");
    for (auto _ : state) {
        CDC dc;
        dc.CreatePdfDC(path.c_str(), kWidth, kHeight, 96);
        SetChartSpace(dc);
        Dense().ShowChart(&dc);
        Dense().DrawDataSerials();
        dc.EndDoc();
    }
    state.counters["bytes"] = FileSize(path);
    std::remove(path.c_str());
}
BENCHMARK(BM_DensePdf)->Unit(benchmark::kMillisecond);

void BM_DenseSvg(benchmark::State& state)
{
    const std::string path = TempPath("svg");
    for (auto _ : state) {
        CDC dc;
        dc.CreateSvgDC(path.c_str(), kWidth, kHeight, 96);
        SetChartSpace(dc);
        Dense().ShowChart(&dc);
        Dense().DrawDataSerials();
        dc.DeleteDC();
    }
    state.counters["bytes"] = FileSize(path);
    std::remove(path.c_str());
}
BENCHMARK(BM_DenseSvg)->Unit(benchmark::kMillisecond);

// Arg 0: aliased, 1: antialiased.
void BM_DensePng(benchmark::State& state)
{
    const std::string path = TempPath("png");
    for (auto _ : state) {
        CDC dc;
        dc.CreateImageDC(kWidth, kHeight);
        dc.SetAntialias(state.range(0) != 0);
        SetChartSpace(dc);
        Dense().ShowChart(&dc);
        Dense().DrawDataSerials();
        dc.GetImageSurface()->SavePng(path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_DensePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
