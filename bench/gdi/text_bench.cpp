// 10,000 short text labels (tick-label sized numbers) drawn on an 800 x 600
// image, beside a plain loop over the same labels, in the same run.
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times drawing and measuring 10,000 labels through a CDC. Labels() builds the strings once and
// every benchmark reads that same list, so formatting stays out of the timed loops. DrawLabels
// holds the drawing loop for three benchmarks, which differ only in font face and in whether each
// width is measured first, while BM_MeasureLabels times the measuring alone. Items are labels, so
// the items per second compare directly.
constexpr int kLabels = 10000;

const std::vector<std::string>& Labels()
{
    // Built on the first call, which each benchmark makes before its timed loop. Values run from
    // -1850.00 at i = 0 to 1849.63 at i = 9999, at most 8 characters, so buf has ample room.
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> v;
        v.reserve(kLabels);
        char buf[32];
        for (int i = 0; i < kLabels; ++i) {
            std::snprintf(buf, sizeof buf, "%.2f", (i - 5000) * 0.37);
            v.emplace_back(buf);
        }
        return v;
    }();
    return labels;
}

// The baseline: the same labels and positions, without drawing.
void BM_PlainLoopOverLabels(benchmark::State& state)
{
    const auto& labels = Labels();
    for (auto _ : state) {
        unsigned sum = 0;
        for (int i = 0; i < kLabels; ++i) {
            const std::string& s = labels[i];
            int x = (i * 37) % 760, y = (i * 53) % 580;
            // The position goes into the sum as well, so the compiler can't drop the computation
            // of x and y.
            for (char c : s)
                sum += static_cast<unsigned char>(c) + static_cast<unsigned>(x + y);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void DrawLabels(benchmark::State& state, const char* face, bool measure)
{
    const auto& labels = Labels();
    CDC dc;
    if (!dc.CreateImageDC(800, 600)) {
        state.SkipWithError("no image context");
        return;
    }
    CFont font;
    font.CreatePointFont(90, face, &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    for (auto _ : state) {
        long long w = 0;
        for (int i = 0; i < kLabels; ++i) {
            const std::string& s = labels[i];
            // x stays within 0..759 and y within 0..579. The pair would repeat only after 22040
            // labels, so no two labels share a position.
            int x = (i * 37) % 760, y = (i * 53) % 580;
            if (measure) {
                CSize e = dc.GetTextExtent(s.c_str(), static_cast<int>(s.size()));
                // Centres the label on x; where x is near 0 the text then starts at a negative
                // coordinate.
                x -= e.cx / 2;
                w += e.cx;
            }
            dc.TextOut(x, y, s.c_str(), static_cast<int>(s.size()));
        }
        benchmark::DoNotOptimize(w);
    }
    // font is declared after dc and so destroyed before it; it must be deselected first.
    dc.SelectObject(old);
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void BM_TextOutLabels(benchmark::State& state)
{
    DrawLabels(state, "Arial", false);
}
void BM_MeasureAndTextOutLabels(benchmark::State& state)
{
    DrawLabels(state, "Arial", true);
}
void BM_SyntheticTextOutLabels(benchmark::State& state)
{
    DrawLabels(state, vrk::gdi::kSyntheticFaceName, true);
}

void BM_MeasureLabels(benchmark::State& state)
{
    const auto& labels = Labels();
    CDC dc;
    if (!dc.CreateImageDC(800, 600)) {
        state.SkipWithError("no image context");
        return;
    }
    CFont font;
    font.CreatePointFont(90, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    for (auto _ : state) {
        long long w = 0;
        for (int i = 0; i < kLabels; ++i)
            w += dc.GetTextExtent(labels[i].c_str(), static_cast<int>(labels[i].size())).cx;
        benchmark::DoNotOptimize(w);
    }
    dc.SelectObject(old);
    state.SetItemsProcessed(state.iterations() * kLabels);
}

} // namespace

BENCHMARK(BM_PlainLoopOverLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOutLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureAndTextOutLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticTextOutLabels)->Unit(benchmark::kMillisecond);
