// Figures of the multi-series chart: automatic scaling over many long series, drawing
// long series on an 800 x 600 image, markers, and the plain pass over the data that any
// renderer must at least make (read both arrays, find their minima and maxima).
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void SetChartSpace(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 900);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
}

// A noisy signal with increasing X, deterministic.
void MakeSignal(CDoubleArray& x, CDoubleArray& y, int n, unsigned seed)
{
    x.SetSize(n);
    y.SetSize(n);
    unsigned state = seed;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
        x[i] = i * 0.001;
        y[i] = std::sin(i * 0.0003 + seed) + 0.4 * noise;
    }
}

std::unique_ptr<CChartRY> MakeChart(int series, int points, int penNumber)
{
    auto chart = std::make_unique<CChartRY>();
    chart->m_nFontScale = 1;
    chart->m_nFontSize = 10;
    chart->CreateChart(CRect(0, 900, 1200, 0), CRect(120, 840, 1160, 90), "bench", "x", "y");
    for (int s = 0; s < series; ++s) {
        CDoubleArray x;
        CDoubleArray y;
        MakeSignal(x, y, points, 17u + static_cast<unsigned>(s));
        chart->AddData(x, y, penNumber, CString("s"), 0);
    }
    chart->ScaleChart(3);
    return chart;
}

void BM_ScaleChart3_100x100k(benchmark::State& state)
{
    static std::unique_ptr<CChartRY> chart = MakeChart(100, 100000, 1);
    for (auto _ : state) {
        chart->ScaleChart(3);
        benchmark::DoNotOptimize(chart->m_YAxis.m_dScale);
    }
    state.SetItemsProcessed(state.iterations() * 100LL * 100000LL);
}
BENCHMARK(BM_ScaleChart3_100x100k)->Unit(benchmark::kMillisecond);

// The least any renderer must do: read both arrays once and find their extremes.
void BM_MinMaxPass_1M(benchmark::State& state)
{
    CDoubleArray x;
    CDoubleArray y;
    MakeSignal(x, y, 1000000, 17u);
    const double* px = x.GetData();
    const double* py = y.GetData();
    const int n = x.GetSize();
    for (auto _ : state) {
        double xl = px[0], xh = px[0], yl = py[0], yh = py[0];
        for (int i = 0; i < n; ++i) {
            xl = px[i] < xl ? px[i] : xl;
            xh = px[i] > xh ? px[i] : xh;
            yl = py[i] < yl ? py[i] : yl;
            yh = py[i] > yh ? py[i] : yh;
        }
        benchmark::DoNotOptimize(xl);
        benchmark::DoNotOptimize(xh);
        benchmark::DoNotOptimize(yl);
        benchmark::DoNotOptimize(yh);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MinMaxPass_1M)->Unit(benchmark::kMillisecond);

// penNumber 1: a thin solid black line, drawn through the pixel-column reduction.
void BM_DrawDataSerials_1M(benchmark::State& state)
{
    auto chart = MakeChart(1, 1000000, 1);
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    SetChartSpace(dc);
    chart->ShowChart(&dc);
    for (auto _ : state) {
        chart->DrawDataSerials();
    }
    state.SetItemsProcessed(state.iterations() * 1000000LL);
}
BENCHMARK(BM_DrawDataSerials_1M)->Unit(benchmark::kMillisecond);

// Frame and series drawn together, as a host's paint handler does.
void ShowAndDraw(benchmark::State& state, CChartRY& chart, long long points)
{
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    SetChartSpace(dc);
    for (auto _ : state) {
        chart.ShowChart(&dc);
        chart.DrawDataSerials();
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_ShowChartAndDraw_1M(benchmark::State& state)
{
    auto chart = MakeChart(1, 1000000, 1);
    ShowAndDraw(state, *chart, 1000000LL);
}
BENCHMARK(BM_ShowChartAndDraw_1M)->Unit(benchmark::kMillisecond);

// The same line drawn through every point (what a vector surface gets), for comparison.
void BM_DrawFullPolyline_1M(benchmark::State& state)
{
    auto chart = MakeChart(1, 1000000, 1);
    CDC dc;
    dc.CreateImageDC(kWidth, kHeight);
    SetChartSpace(dc);
    chart->ShowChart(&dc);
    CDataSerial* s = chart->GetDataSerialAt(0);
    CArray<CPoint, CPoint> points;
    for (auto _ : state) {
        const int n = s->GetCount();
        points.SetSize(n);
        for (int i = 0; i < n; ++i) {
            points[i] = chart->TransPhyToLog(s->m_XArray[i], s->m_YArray[i]);
        }
        chart->ClipToPlotArea();
        chart->DrawDataSerial(points, s, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * 1000000LL);
}
BENCHMARK(BM_DrawFullPolyline_1M)->Unit(benchmark::kMillisecond);

// Pen number 0: automatic pens, so two of the ten lines are solid and eight dashed.
void BM_ShowChartAndDraw_10x100k(benchmark::State& state)
{
    auto chart = MakeChart(10, 100000, 0);
    ShowAndDraw(state, *chart, 1000000LL);
}
BENCHMARK(BM_ShowChartAndDraw_10x100k)->Unit(benchmark::kMillisecond);

void BM_ShowChartAndDraw_Markers10k(benchmark::State& state)
{
    auto chart = MakeChart(1, 10000, 1);
    chart->SetMarkerStyle(0, 1, 3, nullptr, CSize(5, 5), 0, RGB(200, 0, 0));
    ShowAndDraw(state, *chart, 10000LL);
}
BENCHMARK(BM_ShowChartAndDraw_Markers10k)->Unit(benchmark::kMillisecond);

} // namespace
