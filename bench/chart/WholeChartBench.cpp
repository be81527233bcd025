// The whole chart as a host makes it: the series loaded with AddData from the host's
// arrays, the frame, the series drawn, and the image written as PNG, for one series of
// y = sin(x / 1000) + noise at 10^4, 10^6 and 10^7 points on 800 x 600, and ten series with
// the automatic pens; beside it, each step on its own and the floors it is measured
// against: a copy of the same bytes into fresh memory (what any series that owns its data
// must pay) and into memory already touched. bench/matplotlib_chart.py times the same
// charts; bench/compare.py runs both and prints the ratios.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include "../LoadingFloor.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// y = sin(x / 1000) + uniform noise of +-0.1, x = 0, 1, 2, ...
struct Signal
{
    CDoubleArray x;
    CDoubleArray y;
};

const Signal& SignalOf(int n, unsigned seed = 17)
{
    static std::map<std::pair<int, unsigned>, std::unique_ptr<Signal>> cache;
    std::unique_ptr<Signal>& s = cache[{n, seed}];
    if (!s) {
        s = std::make_unique<Signal>();
        s->x.SetSize(n);
        s->y.SetSize(n);
        unsigned state = seed;
        for (int i = 0; i < n; ++i) {
            state = state * 1664525u + 1013904223u;
            const double noise = ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
            s->x[i] = i;
            s->y[i] = std::sin(i / 1000.0 + seed) + 0.2 * noise;
        }
    }
    return *s;
}

void SetChartSpace(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 900);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
}

void Frame(CChartRY& chart)
{
    chart.m_nFontScale = 1;
    chart.m_nFontSize = 10;
    chart.SetTickPercent(1.0);
    chart.CreateChart(CRect(0, 900, 1200, 0), CRect(120, 840, 1160, 90), "signal", "x", "y");
    chart.ScaleChart(2);
}

// The host's whole job for one picture.
void ChartToPng(int series, int n, int penNumber, const char* path)
{
    CChartRY chart;
    for (int s = 0; s < series; ++s) {
        const Signal& d = SignalOf(n, 17u + static_cast<unsigned>(s));
        chart.AddData(const_cast<CDoubleArray&>(d.x), const_cast<CDoubleArray&>(d.y), penNumber,
                      CString("s"), 0);
    }
    Frame(chart);
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    SetChartSpace(dc);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    dc.GetImageSurface()->SavePng(path);
}

void BM_WholeChartToPng(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SignalOf(n);
    for (auto _ : state) {
        ChartToPng(1, n, 1, "/tmp/vrk07_whole_chart.png");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WholeChartToPng)
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

// Pen number 0: the automatic pens, two solid and eight dashed by the platform.
void BM_TenSeriesAutomaticPensToPng(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (int s = 0; s < 10; ++s) {
        SignalOf(n, 17u + static_cast<unsigned>(s));
    }
    for (auto _ : state) {
        ChartToPng(10, n, 0, "/tmp/vrk07_ten_series.png");
    }
    state.SetItemsProcessed(state.iterations() * 10 * n);
}
BENCHMARK(BM_TenSeriesAutomaticPensToPng)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AddData(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Signal& d = SignalOf(n);
    for (auto _ : state) {
        CChartRY chart;
        chart.AddData(const_cast<CDoubleArray&>(d.x), const_cast<CDoubleArray&>(d.y), 1,
                      CString("s"), 0);
        benchmark::DoNotOptimize(chart.GetDataSerialAt(0)->GetXData());
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_AddData)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// AddData against both arrays copied into fresh memory, alternately in one loop.
void BM_AddDataAgainstCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Signal& d = SignalOf(n);
    bench_floor::AgainstFreshCopy(
        state, {d.x.GetData(), d.y.GetData()}, static_cast<std::size_t>(n) * sizeof(double), [&] {
            CChartRY chart;
            chart.AddData(const_cast<CDoubleArray&>(d.x), const_cast<CDoubleArray&>(d.y), 1,
                          CString("s"), 0);
            benchmark::DoNotOptimize(chart.GetDataSerialAt(0)->GetXData());
        });
}
BENCHMARK(BM_AddDataAgainstCopy)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Floor: both arrays copied into freshly allocated memory, then released.
void BM_CopyToFreshMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Signal& d = SignalOf(n);
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    for (auto _ : state) {
        void* x = std::malloc(bytes);
        void* y = std::malloc(bytes);
        std::memcpy(x, d.x.GetData(), bytes);
        std::memcpy(y, d.y.GetData(), bytes);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        std::free(x);
        std::free(y);
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_CopyToFreshMemory)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The same copy into memory already touched (no page faults).
void BM_CopyToWarmMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Signal& d = SignalOf(n);
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    std::unique_ptr<char[]> x(new char[bytes]());
    std::unique_ptr<char[]> y(new char[bytes]());
    for (auto _ : state) {
        std::memcpy(x.get(), d.x.GetData(), bytes);
        std::memcpy(y.get(), d.y.GetData(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_CopyToWarmMemory)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Drawing one series on an image whose frame is drawn, by line kind.
void DrawOnly(benchmark::State& state, int width, int style, int smooth, bool markers)
{
    const int n = static_cast<int>(state.range(0));
    const Signal& d = SignalOf(n);
    CChartRY chart;
    chart.AddData(const_cast<CDoubleArray&>(d.x), const_cast<CDoubleArray&>(d.y), 1, CString("s"),
                  static_cast<unsigned>(smooth));
    chart.SetLineThickness(0, width);
    chart.SetLineType(0, style);
    if (markers) {
        chart.GetDataSerialAt(0)->GetSerialPattern().m_bLine = 0;
        chart.SetMarkerStyle(0, 1, 3, nullptr, CSize(5, 5), 0, RGB(200, 0, 0));
    }
    Frame(chart);
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    if (state.range(1) == 0) {
        SetChartSpace(dc);
    } else {
        // Text mode: logical units are pixels, so marker stamps keep their size exactly.
        chart.CreateChart(CRect(0, 0, kWidth, kHeight), CRect(80, 30, 780, 560), "signal", "x",
                          "y");
        chart.ScaleChart(2);
    }
    chart.ShowChart(&dc);
    for (auto _ : state) {
        chart.DrawDataSerials();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DrawSolid(benchmark::State& state)
{
    DrawOnly(state, 0, PS_SOLID, 0, false);
}
BENCHMARK(BM_DrawSolid)->Args({1000000, 0})->Args({100000, 0})->Unit(benchmark::kMillisecond);

// Dashed by the platform (a one-pixel pen of a dashed style).
void BM_DrawDashedThin(benchmark::State& state)
{
    DrawOnly(state, 0, PS_DASH, 0, false);
}
BENCHMARK(BM_DrawDashedThin)->Args({1000000, 0})->Unit(benchmark::kMillisecond);

// Dashed by the chart's own walk (a pen one point wide).
void BM_DrawDashedByTheChart(benchmark::State& state)
{
    DrawOnly(state, 100, PS_DASH, 0, false);
}
BENCHMARK(BM_DrawDashedByTheChart)->Args({1000000, 0})->Unit(benchmark::kMillisecond);

void BM_DrawSmoothed(benchmark::State& state)
{
    DrawOnly(state, 0, PS_SOLID, 1, false);
}
BENCHMARK(BM_DrawSmoothed)->Args({100000, 0})->Unit(benchmark::kMillisecond);

// Range 1: 0 in the chart's scaled space (stamps there are often stretched by a pixel),
// 1 in text mode (every stamp at its own size).
void BM_DrawMarkers(benchmark::State& state)
{
    DrawOnly(state, 0, PS_SOLID, 0, true);
}
BENCHMARK(BM_DrawMarkers)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// A wide dashed pen over a path whose segments run a billion units past the plot: the walk
// draws only the dashes near what shows (before, it walked every dash along the whole length).
void BM_DashWalkFarOutside(benchmark::State& state)
{
    CChartRY chart;
    Frame(chart);
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    SetChartSpace(dc);
    chart.ShowChart(&dc);
    chart.ClipToPlotArea();
    CPen pen(PS_SOLID, 4, RGB(0, 0, 200));
    CPen* old = dc.SelectObject(&pen);
    CArray<CPoint, CPoint> path;
    for (int i = 0; i < 1000; ++i) {
        path.Add(CPoint(i % 2 == 0 ? -1000000000 : 1000000000, 100 + (i * 7) % 700));
    }
    for (auto _ : state) {
        chart.DrawDashDotLP(path, 16, 6, 10, 0);
    }
    dc.SelectObject(old);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DashWalkFarOutside)->Unit(benchmark::kMillisecond);

void DocumentChart(benchmark::State& state, bool pdf)
{
    const int n = static_cast<int>(state.range(0));
    const Signal& d = SignalOf(n);
    for (auto _ : state) {
        CChartRY chart;
        chart.AddData(const_cast<CDoubleArray&>(d.x), const_cast<CDoubleArray&>(d.y), 1,
                      CString("s"), 0);
        Frame(chart);
        CDC dc;
        if (pdf) {
            dc.CreatePdfDC("/tmp/vrk07_whole_chart.pdf", kWidth, kHeight, 96);
        } else {
            dc.CreateSvgDC("/tmp/vrk07_whole_chart.svg", kWidth, kHeight, 96);
        }
        SetChartSpace(dc);
        chart.ShowChart(&dc);
        chart.DrawDataSerials();
        dc.DeleteDC();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_WholeChartToPdf(benchmark::State& state)
{
    DocumentChart(state, true);
}
BENCHMARK(BM_WholeChartToPdf)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_WholeChartToSvg(benchmark::State& state)
{
    DocumentChart(state, false);
}
BENCHMARK(BM_WholeChartToSvg)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Peak memory of a 10^7-point chart to PNG, in MB, against what the host's arrays and the
// series' own copy take. Meaningful when run on its own (--benchmark_filter=PeakMemory):
// the peak is the process's.
void BM_PeakMemory10M(benchmark::State& state)
{
    const int n = 10000000;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Signal& d = SignalOf(n);
    for (auto _ : state) {
        ChartToPng(1, n, 1, "/tmp/vrk07_peak.png");
    }
    benchmark::DoNotOptimize(d.x.GetData());
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const double arrays = 2.0 * n * sizeof(double) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = static_cast<double>(after.ru_maxrss) / 1024.0;
    state.counters["before_MB"] = static_cast<double>(before.ru_maxrss) / 1024.0;
    state.counters["arrays_MB"] = arrays;
    state.counters["allowed_MB"] =
        static_cast<double>(before.ru_maxrss) / 1024.0 + 2 * arrays * 1.1;
}
BENCHMARK(BM_PeakMemory10M)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
