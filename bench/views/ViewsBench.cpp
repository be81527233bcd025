// Figures of the interactive chart window and the CSV reader:
//   - one wheel-zoom step and one pan step of the chart window, each a full redraw of an
//     800 x 600 view, at 10^6 and 10^7 points (every frame goes through the per-pixel-column
//     line of the chart);
//   - reading a 10^6-row, two-column CSV from memory, against building the same numbers
//     with strtod from the same text (the floor any text reader pays).
//
// Measured 2026-12-18 on the 16-core development machine under a load average of ~50 from
// parallel builds (Release, CPU time per step, 800 x 600):
//   ZoomStep/1000000     6.4 ms     PanStep/1000000      5.9 ms
//   ZoomStep/10000000   29.2 ms     PanStep/10000000    28.3 ms
//   CsvRead/1000000      164 ms     StrtodFloor/1000000  260 ms
// A frame of ten million points takes about 30 ms: interactive. The reader, with its own
// exact decimal path, is faster than strtod over the same numbers alone; Debian's libcsv
// hands each field to a callback and leaves the conversion (strtod) to the caller, so it can
// only be slower than that floor. The library keeps its own reader (no dependency, exact
// line and field numbers in its messages).
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/views/ChartWnd.h>
#include <vrk07/views/CsvData.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CChartWnd> MakeView(int n)
{
    auto view = std::make_unique<CChartWnd>();
    CDoubleArray x, y;
    x.SetSize(n);
    y.SetSize(n);
    unsigned state = 7u;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = i * 0.001;
        y[i] = std::sin(i / 1000.0) + 0.1 * (((state >> 8) & 0xFFFF) / 65535.0 - 0.5);
    }
    view->m_Chart.CreateChart(CRect(0, 1200, 1600, 0), CRect(190, 1090, 1570, 130), "", "t", "y");
    view->m_Chart.AddData(x, y, 0, "signal", 0);
    view->SetViewSize(800, 620);
    view->ChartChanged(TRUE);
    return view;
}

// One frame: what the window draws after a zoom or a pan.
void Frame(CChartWnd& view, CDC& dc)
{
    view.DrawChart(dc, 800, 600);
}

template <bool Pan> void Step(benchmark::State& state)
{
    auto view = MakeView(static_cast<int>(state.range(0)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 800, 600);
    CBitmap* old = dc.SelectObject(&bmp);
    int k = 0;
    for (auto _ : state) {
        if (Pan)
            view->PanBy(CSize((k++ & 1) ? 40 : -40, 0));
        else
            view->ZoomAt(CPoint(400, 300), (k++ & 1) ? 1.25 : 0.8, 1);
        Frame(*view, dc);
    }
    dc.SelectObject(old);
}

void ZoomStep(benchmark::State& state)
{
    Step<false>(state);
}
void PanStep(benchmark::State& state)
{
    Step<true>(state);
}
BENCHMARK(ZoomStep)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PanStep)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

std::string CsvText(int rows)
{
    std::string text = "x,y\n";
    char line[64];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line, "%d,%.6f\n", i, std::sin(i / 1000.0));
        text += line;
    }
    return text;
}

void CsvRead(benchmark::State& state)
{
    const std::string text = CsvText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CCsvData data;
        benchmark::DoNotOptimize(data.ReadText(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(CsvRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The floor: strtod over every number of the same text, nothing else.
void StrtodFloor(benchmark::State& state)
{
    const std::string text = CsvText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        const char* p = text.c_str() + 4;
        char* end = nullptr;
        while (*p) {
            sum += std::strtod(p, &end);
            p = *end ? end + 1 : end;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StrtodFloor)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
