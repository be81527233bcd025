// Loading a series: InitDataArray from two pointers (each array sized once and copied as a
// block), from two arrays by value (the by-value copies handed over, not copied again), a
// series copied, and a series filled point by point; beside them both arrays copied into
// fresh memory, the floor any series that owns its points pays.
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/series/DataSerial.h>

#include "../LoadingFloor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

// Times the ways a CDataSerial can get its points: from two pointers, from two arrays, from
// another series and by single Add calls. Data supplies the x and y arrays, filled before timing
// starts, and the loops only read them, so every iteration loads the same points. The plain
// benchmarks report bytes per second for comparison with BM_BothArraysToFreshMemory, while those
// ending in AgainstCopy pass the same work as a lambda to bench_floor::AgainstFreshCopy together
// with the source blocks.
struct Data
{
    CDoubleArray x;
    CDoubleArray y;
    explicit Data(int n)
    {
        x.SetSize(n);
        y.SetSize(n);
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = i * 0.5;
        }
    }
};

void BM_InitDataArrayPointers(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    for (auto _ : state) {
        // A new series for each iteration, so each load starts from an empty one and its
        // destruction is timed too.
        CDataSerial s;
        s.InitDataArray(d.x.GetData(), d.y.GetData(), n);
        benchmark::DoNotOptimize(s.GetXData());
    }
    // Each point is two doubles of 8 bytes, so 1,000,000 points count as 16,000,000 bytes per
    // iteration.
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_InitDataArrayPointers)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_InitDataArrayArrays(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    for (auto _ : state) {
        CDataSerial s;
        // d.x and d.y are passed as named objects, not moved, so the copies made for the
        // parameters belong to the figure and d keeps its points for the next iteration.
        s.InitDataArray(d.x, d.y);
        benchmark::DoNotOptimize(s.GetXData());
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_InitDataArrayArrays)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_SeriesCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    CDataSerial source;
    // Loaded once outside the loop; only the copy construction and the destruction of the copy are
    // timed.
    source.InitDataArray(d.x.GetData(), d.y.GetData(), n);
    for (auto _ : state) {
        CDataSerial copy(source);
        benchmark::DoNotOptimize(copy.GetXData());
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_SeriesCopy)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_InitDataArrayPointersAgainstCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    // The size is that of one array, not of both: 8,000,000 bytes for each of the two blocks at
    // 1,000,000 points.
    bench_floor::AgainstFreshCopy(state, {d.x.GetData(), d.y.GetData()},
                                  static_cast<std::size_t>(n) * sizeof(double), [&] {
                                      CDataSerial s;
                                      s.InitDataArray(d.x.GetData(), d.y.GetData(), n);
                                      benchmark::DoNotOptimize(s.GetXData());
                                  });
}
BENCHMARK(BM_InitDataArrayPointersAgainstCopy)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

void BM_InitDataArrayArraysAgainstCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    bench_floor::AgainstFreshCopy(state, {d.x.GetData(), d.y.GetData()},
                                  static_cast<std::size_t>(n) * sizeof(double), [&] {
                                      CDataSerial s;
                                      s.InitDataArray(d.x, d.y);
                                      benchmark::DoNotOptimize(s.GetXData());
                                  });
}
BENCHMARK(BM_InitDataArrayArraysAgainstCopy)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

void BM_SeriesCopyAgainstCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    CDataSerial source;
    source.InitDataArray(d.x.GetData(), d.y.GetData(), n);
    bench_floor::AgainstFreshCopy(state, {d.x.GetData(), d.y.GetData()},
                                  static_cast<std::size_t>(n) * sizeof(double), [&] {
                                      // The copy is taken from the series, while the floor is
                                      // given d's arrays, which hold the same values in blocks of
                                      // the same size.
                                      CDataSerial copy(source);
                                      benchmark::DoNotOptimize(copy.GetXData());
                                  });
}
BENCHMARK(BM_SeriesCopyAgainstCopy)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_AddPointByPoint(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CDataSerial s;
        // The series isn't told n in advance, so whatever growing its storage costs is part of the
        // figure. The points equal those in Data, which keeps the result comparable with the block
        // loads.
        for (int i = 0; i < n; ++i) {
            s.Add(i, i * 0.5);
        }
        benchmark::DoNotOptimize(s.GetXData());
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_AddPointByPoint)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_BothArraysToFreshMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d(n);
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    for (auto _ : state) {
        // Allocated and freed inside the loop, as a series does with its own storage; buffers kept
        // across iterations would leave the cost of obtaining memory out of the floor.
        void* x = std::malloc(bytes);
        void* y = std::malloc(bytes);
        std::memcpy(x, d.x.GetData(), bytes);
        std::memcpy(y, d.y.GetData(), bytes);
        // Lets the pointers escape, so the compiler can't remove the copies as writes to memory
        // that is freed unread.
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        std::free(x);
        std::free(y);
    }
    state.SetBytesProcessed(state.iterations() * 16LL * n);
}
BENCHMARK(BM_BothArraysToFreshMemory)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace
