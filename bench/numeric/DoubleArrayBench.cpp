// Copying a double array (construction and assignment, one block each) against the same
// bytes copied into fresh memory, alternately in one loop.
#include "../LoadingFloor.h"

#include <vrk07/numeric/DoubleArray.h>

#include <benchmark/benchmark.h>

namespace {

// Times copy construction and assignment of a CDoubleArray against a raw copy of the same bytes.
// Values() builds the source before timing starts, and each benchmark hands the source block, its
// size in bytes and a lambda with the work to bench_floor::AgainstFreshCopy. Each lambda makes its
// array anew and destroys it before returning, so releasing the block is part of every call.
CDoubleArray Values(int n)
{
    CDoubleArray a;
    a.SetSize(n);
    for (int i = 0; i < n; ++i) {
        a[i] = i * 0.25;
    }
    return a;
}

void BM_DoubleArrayCopyAgainstCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const CDoubleArray source = Values(n);
    bench_floor::AgainstFreshCopy(state, {source.GetData()},
                                  static_cast<std::size_t>(n) * sizeof(double), [&] {
                                      CDoubleArray copy(source);
                                      benchmark::DoNotOptimize(copy.GetData());
                                  });
}
BENCHMARK(BM_DoubleArrayCopyAgainstCopy)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

void BM_DoubleArrayAssignAgainstCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const CDoubleArray source = Values(n);
    bench_floor::AgainstFreshCopy(state, {source.GetData()},
                                  static_cast<std::size_t>(n) * sizeof(double), [&] {
                                      // Starts empty on every call, so the assignment can't reuse
                                      // a block left from the call before; a target kept outside
                                      // the lambda could measure a plain overwrite instead.
                                      CDoubleArray target;
                                      target = source;
                                      benchmark::DoNotOptimize(target.GetData());
                                  });
}
BENCHMARK(BM_DoubleArrayAssignAgainstCopy)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

} // namespace
