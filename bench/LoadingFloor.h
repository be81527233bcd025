// Shared by the loading benchmarks: the time of an operation against a copy of the same
// bytes into fresh memory, measured alternately in one loop so that both meet the allocator
// in the same state (whether a block of that size comes back from the heap or from the
// system with its pages still to be touched). The counter "ratio" is the operation's total
// time over the copy's.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench_floor {

template <class Operation>
void AgainstFreshCopy(benchmark::State& state, const std::vector<const void*>& sources,
                      std::size_t bytesEach, Operation operation)
{
    using Clock = std::chrono::steady_clock;
    double own = 0.0;
    double floor = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<void*> blocks;
        for (const void* src : sources) {
            void* p = std::malloc(bytesEach);
            std::memcpy(p, src, bytesEach);
            benchmark::DoNotOptimize(p);
            blocks.push_back(p);
        }
        for (void* p : blocks) {
            std::free(p);
        }
        const auto t1 = Clock::now();
        operation();
        const auto t2 = Clock::now();
        floor += std::chrono::duration<double>(t1 - t0).count();
        own += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ms"] = benchmark::Counter(own * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["copy_ms"] =
        benchmark::Counter(floor * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floor > 0.0 ? own / floor : 0.0;
}

} // namespace bench_floor
