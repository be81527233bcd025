// Figures for the hot paths of the core layer: array growth, checked formatting and the
// archive form of a double array.
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/String.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Times single adds to an array, a block append, string formatting and a store-and-load round
// trip. Inputs are built before the timed loop, and a pointer to each result goes to
// DoNotOptimize, so that the compiler cannot drop the work behind it. The block append and the
// bare malloc with memcpy take the same sizes and count bytes alike, so their rates compare
// directly.
void BM_ArrayAdd(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new array in each pass, so that growth from empty and the final release are both
        // timed.
        CArray<double, double> a;
        for (int i = 0; i < n; ++i)
            a.Add(i * 0.5);
        benchmark::DoNotOptimize(a.GetData());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAdd)->Arg(1000)->Arg(1000000);

// A block of doubles appended at once (one growth, one copy), beside the copy of the same
// bytes into fresh memory.
void BM_ArrayAppendRange(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> src(static_cast<size_t>(n), 1.5);
    for (auto _ : state) {
        CArray<double, double> a;
        a.AppendRange(src.data(), n);
        benchmark::DoNotOptimize(a.GetData());
    }
    state.SetBytesProcessed(state.iterations() * 8LL * n);
}
BENCHMARK(BM_ArrayAppendRange)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_MemcpyToFreshMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> src(static_cast<size_t>(n), 1.5);
    for (auto _ : state) {
        void* p = std::malloc(static_cast<size_t>(n) * 8);
        std::memcpy(p, src.data(), static_cast<size_t>(n) * 8);
        // Lets the pointer escape; otherwise the compiler could remove the malloc, the copy and
        // the free together.
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
    state.SetBytesProcessed(state.iterations() * 8LL * n);
}
BENCHMARK(BM_MemcpyToFreshMemory)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_FormatNumber(benchmark::State& state)
{
    CString s;
    double v = 0.1;
    for (auto _ : state) {
        s.Format("%.4g", v);
        // Varies the text: 0.1, 1.35, 2.6 and so on; after 8000 passes v is near 10000.1 and %.4g
        // turns to exponent form, 1e+04.
        v += 1.25;
        benchmark::DoNotOptimize(s.GetString());
    }
}
BENCHMARK(BM_FormatNumber);

void BM_FormatMixed(benchmark::State& state)
{
    CString s;
    const CString name = "Serial";
    for (auto _ : state) {
        s.Format("%s %d: %8.3f (%x)", name, 42, 3.14159, 0xBEEFu);
        benchmark::DoNotOptimize(s.GetString());
    }
}
BENCHMARK(BM_FormatMixed);

void BM_DoubleArrayArchive(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CArray<double, double> a;
    a.SetSize(n);
    for (int i = 0; i < n; ++i)
        a[i] = i * 0.25;
    for (auto _ : state) {
        CMemFile file;
        {
            // The storing archive is destroyed before the file is rewound, so anything its
            // destructor still writes comes ahead of the load.
            CArchive ar(&file, CArchive::store);
            a.Serialize(ar);
        }
        file.SeekToBegin();
        CArray<double, double> b;
        CArchive ar(&file, CArchive::load);
        b.Serialize(ar);
        benchmark::DoNotOptimize(b.GetData());
    }
    // The doubles count twice, once stored and once loaded: 1,600,000 bytes a pass for n = 100000.
    state.SetBytesProcessed(state.iterations() * n * 8 * 2);
}
BENCHMARK(BM_DoubleArrayArchive)->Arg(100000);

} // namespace
