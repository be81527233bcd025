// Figures for the hot paths of the core layer: array growth, checked formatting and the
// archive form of a double array.
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/String.h>

#include <benchmark/benchmark.h>

namespace {

void BM_ArrayAdd(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CArray<double, double> a;
        for (int i = 0; i < n; ++i)
            a.Add(i * 0.5);
        benchmark::DoNotOptimize(a.GetData());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAdd)->Arg(1000)->Arg(1000000);

void BM_FormatNumber(benchmark::State& state)
{
    CString s;
    double v = 0.1;
    for (auto _ : state) {
        s.Format("%.4g", v);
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
            CArchive ar(&file, CArchive::store);
            a.Serialize(ar);
        }
        file.SeekToBegin();
        CArray<double, double> b;
        CArchive ar(&file, CArchive::load);
        b.Serialize(ar);
        benchmark::DoNotOptimize(b.GetData());
    }
    state.SetBytesProcessed(state.iterations() * n * 8 * 2);
}
BENCHMARK(BM_DoubleArrayArchive)->Arg(100000);

} // namespace
