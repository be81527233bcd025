// Spline cost as the chart pays it: build and solve once, then sample the curve
// at as many evenly spaced X values as there are points (at least 100).
#include <vrk07/numeric/Spline.h>
#include <vrk07/numeric/detail/SplineSamples.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Data
{
    std::vector<double> x;
    std::vector<double> y;
};

Data MakeData(int n)
{
    Data d;
    d.x.resize(n);
    d.y.resize(n);
    for (int i = 0; i < n; i++) {
        d.x[i] = i * 0.5 + 0.1 * std::sin(i);
        d.y[i] = std::cos(i * 0.3);
    }
    return d;
}

void BM_SplineSolve(benchmark::State& state)
{
    Data d = MakeData(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CSpline s(static_cast<int>(d.x.size()), d.x.data(), d.y.data());
        s.Solve();
        benchmark::DoNotOptimize(s.m_E.GetData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// With increasing X the interval is found by halving, so a whole curve costs
// about n log n.
void BM_SplineSampleCurve(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Data d = MakeData(n);
    CSpline s(n, d.x.data(), d.y.data());
    s.Solve();
    int m = n > 100 ? n : 100;
    double xmin = d.x.front();
    double xmax = d.x.back();
    for (auto _ : state) {
        double sum = 0.0;
        for (int j = 0; j < m; j++) {
            sum += s.Expect(xmin + j * (xmax - xmin) / (m - 1));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * m);
}

// The same samples in one walk from left to right (what the chart now does).
void BM_SplineSampleCurveOrdered(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Data d = MakeData(n);
    CSpline s(n, d.x.data(), d.y.data());
    s.Solve();
    int m = n > 100 ? n : 100;
    double xmin = d.x.front();
    double xmax = d.x.back();
    std::vector<double> xs(m);
    std::vector<double> ys(m);
    for (int j = 0; j < m; j++) {
        xs[j] = xmin + j * (xmax - xmin) / (m - 1);
    }
    for (auto _ : state) {
        s.ExpectOrdered(xs.data(), ys.data(), m);
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * m);
}

} // namespace

BENCHMARK(BM_SplineSolve)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_SplineSampleCurve)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_SplineSampleCurveOrdered)->RangeMultiplier(10)->Range(10, 100000);

namespace {

// Solve and sample in one go, as the chart draws a smoothed line: the second derivatives and
// the samples without a spline object (the same values to the bit).
void BM_SplineSolveAndSampleEvenly(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d = MakeData(n);
    const int m = n > 100 ? n : 100;
    std::vector<double> ys(m);
    for (auto _ : state) {
        const bool ok = vrk::numeric::SampleSplineEvenly(d.x.data(), d.y.data(), n, d.x.front(),
                                                         d.x.back(), m, nullptr, ys.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// What the same costs through CSpline: Solve, then the samples in one walk.
void BM_SplineSolveThenSampleOrdered(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d = MakeData(n);
    const int m = n > 100 ? n : 100;
    std::vector<double> xs(m);
    std::vector<double> ys(m);
    const double xmin = d.x.front();
    const double xmax = d.x.back();
    for (auto _ : state) {
        CSpline s(n, d.x.data(), d.y.data());
        s.Solve();
        for (int j = 0; j < m; j++) {
            xs[j] = xmin + j * (xmax - xmin) / (m - 1);
        }
        s.ExpectOrdered(xs.data(), ys.data(), m);
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// 2000 points are solved as one chain (too few for blocks a lane), 10^4 and more in blocks.
BENCHMARK(BM_SplineSolveAndSampleEvenly)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SplineSolveThenSampleOrdered)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(100000);

namespace {

// Evenly spaced points with a sample on each (the chart's common case: a series over a
// regular grid), against the same through CSpline.
Data MakeEvenData(int n)
{
    Data d;
    d.x.resize(n);
    d.y.resize(n);
    for (int i = 0; i < n; i++) {
        d.x[i] = i;
        d.y[i] = std::sin(i / 1000.0) + 0.2 * std::cos(i * 2.1);
    }
    return d;
}

void BM_SplineSolveAndSampleEvenlySpaced(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d = MakeEvenData(n);
    std::vector<double> ys(n);
    const bool wide = state.range(1) == 0;
    vrk::numeric::UsePairLanesOnly(!wide);
    for (auto _ : state) {
        const bool ok = vrk::numeric::SampleSplineEvenly(d.x.data(), d.y.data(), n, d.x.front(),
                                                         d.x.back(), n, nullptr, ys.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(ys.data());
    }
    vrk::numeric::UsePairLanesOnly(false);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SplineSolveThenSampleOrderedEvenlySpaced(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data d = MakeEvenData(n);
    std::vector<double> xs(n);
    std::vector<double> ys(n);
    for (auto _ : state) {
        CSpline s(n, d.x.data(), d.y.data());
        s.Solve();
        for (int j = 0; j < n; j++) {
            xs[j] = d.x.front() + j * (d.x.back() - d.x.front()) / (n - 1);
        }
        s.ExpectOrdered(xs.data(), ys.data(), n);
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// Range 1: 0 the widest lanes the processor has, 1 two-double lanes only.
BENCHMARK(BM_SplineSolveAndSampleEvenlySpaced)->Args({100000, 0})->Args({100000, 1});
BENCHMARK(BM_SplineSolveThenSampleOrderedEvenlySpaced)->Arg(100000);
