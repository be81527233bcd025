// Builds a natural spline from the input and evaluates it. Points with increasing (or
// equal) X and finite values must give finite second derivatives and finite values
// everywhere, and the value at a point is its Y; any other points (decreasing X, NaN,
// infinities, too few) must still end without undefined behaviour.
#include <vrk07/numeric/Spline.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

double Value(FuzzedDataProvider& in)
{
    static const double kSpecial[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        1e308,
        -1e308,
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        -0.0,
        0.0,
        1.0,
        1e-20,
        1e-300,
        std::numeric_limits<double>::denorm_min(),
    };
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        return kSpecial[in.ConsumeIntegralInRange<size_t>(0, std::size(kSpecial) - 1)];
    }
    return in.ConsumeFloatingPoint<double>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static vrk::core::testing::MessageBoxRecorder boxes;
    boxes.Clear();
    FuzzedDataProvider in(data, size);
    const bool sorted = in.ConsumeBool();
    const int n = in.ConsumeIntegralInRange(0, 300);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        // Repeats of the previous X are common in real data.
        x.push_back(!x.empty() && in.ConsumeIntegralInRange(0, 5) == 0 ? x.back() : Value(in));
        y.push_back(Value(in));
    }
    bool finite = true;
    for (size_t i = 0; i < x.size(); ++i) {
        finite = finite && std::isfinite(x[i]) && std::isfinite(y[i]);
    }
    if (sorted) {
        std::sort(x.begin(), x.end(), [](double a, double b) { return a < b; });
    }
    const bool increasing = std::is_sorted(x.begin(), x.end());

    CSpline spline(static_cast<int>(x.size()), x.data(), y.data());
    spline.Solve();
    const size_t expectedBoxes = x.size() < 3 ? 1 : 0;
    if (boxes.Count() != expectedBoxes) {
        std::abort(); // too few points are reported once, and only then
    }
    const bool checked = finite && increasing && !x.empty();
    for (int i = 0; i < spline.m_E.GetSize(); ++i) {
        if (checked && !std::isfinite(spline.m_E[i])) {
            std::abort();
        }
    }
    for (size_t i = 0; i < x.size(); ++i) {
        const double v = spline.Expect(x[i]);
        // At a shared X the first of its points holds, up to the rounding of the terms that
        // meet there: the values and the bend h^2 S / 6 of the intervals on either side.
        const bool first = i == 0 || x[i - 1] != x[i];
        long double local = std::fabs(y[i]);
        for (size_t j = (i > 0 ? i - 1 : 0); j < i + 1 && j + 1 < x.size(); ++j) {
            const long double h = static_cast<long double>(x[j + 1]) - x[j];
            const long double s = std::fmax(std::fabs(spline.m_E[static_cast<int>(j)]),
                                            std::fabs(spline.m_E[static_cast<int>(j + 1)]));
            local = std::fmax(local, std::fmax(std::fabs(y[j]), std::fabs(y[j + 1])));
            local = std::fmax(local, h * h * s / 6);
        }
        if (checked && first && !(std::fabs(v - y[i]) <= 1e-9L * local + 1e-300L)) {
            std::abort();
        }
    }
    const int samples = in.ConsumeIntegralInRange(0, 64);
    for (int i = 0; i < samples; ++i) {
        double at = Value(in);
        if (checked && in.ConsumeBool()) {
            // Between two points.
            const double f = in.ConsumeProbability<double>();
            const size_t k = in.ConsumeIntegralInRange<size_t>(0, x.size() - 1);
            const size_t j = std::min(k + 1, x.size() - 1);
            at = x[k] + (x[j] - x[k]) * f;
            if (!std::isfinite(at)) {
                at = x[k] * (1 - f) + x[j] * f;
            }
        }
        const double v = spline.Expect(at);
        if (checked && std::isfinite(at) && !std::isfinite(v)) {
            std::abort();
        }
        (void)spline.GetLocation(at);
    }
    return 0;
}
