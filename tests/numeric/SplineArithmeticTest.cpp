// The spline's numbers to the last bit: the second derivatives and the values must be those
// of the tridiagonal system built, eliminated and evaluated in the order written out below,
// operation for operation. Charts and hosts compare sampled curves exactly, so a reordered
// sum or a division turned into a multiplication is a fault even where it is more accurate.
#include <vrk07/numeric/Spline.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

double Guarded(double step)
{
    return std::fabs(step) <= 1e-20 ? std::copysign(1e-20, step) : step;
}

// The natural spline written out step by step.
struct WrittenOut
{
    std::vector<double> x, y, S;
    int n;

    WrittenOut(const std::vector<double>& xs, const std::vector<double>& ys)
        : x(xs), y(ys), S(xs.size(), 0.0), n(static_cast<int>(xs.size()))
    {
        std::vector<double> F(n, 0.0), G(n, 0.0), R(n, 0.0);
        for (int i = 1; i <= n - 2; i++) {
            S[i] = i == 1 ? 0.0 : Guarded(x[i] - x[i - 1]);
            F[i] = Guarded(2.0 * (x[i + 1] - x[i - 1]));
            G[i] = i == n - 2 ? 0.0 : Guarded(x[i + 1] - x[i]);
            R[i] = 6.0 * (y[i + 1] - y[i]) / Guarded(x[i + 1] - x[i]) +
                   6.0 * (y[i - 1] - y[i]) / Guarded(x[i] - x[i - 1]);
        }
        for (int j = 2; j <= n - 2; j++) {
            S[j] = S[j] / F[j - 1];
            F[j] = F[j] - S[j] * G[j - 1];
            R[j] = R[j] - S[j] * R[j - 1];
        }
        S[n - 2] = R[n - 2] / F[n - 2];
        for (int i = n - 3; i >= 1; i--) {
            S[i] = (R[i] - G[i] * S[i + 1]) / F[i];
        }
        S[0] = 0.0;
        S[n - 1] = 0.0;
    }

    double At(double v) const
    {
        if (!(v >= x[0])) {
            return y[0];
        }
        if (v > x[n - 1]) {
            return y[n - 1];
        }
        int k = 1;
        while (!(x[k - 1] <= v && v <= x[k])) {
            k++;
        }
        const double sixth = 1.0 / 6.0;
        const double h = x[k] - x[k - 1];
        const double a = x[k] - v;
        const double b = v - x[k - 1];
        return a * a * a * S[k - 1] / (6.0 * h) + b * b * b * S[k] / (6.0 * h) +
               a * (y[k - 1] / h - S[k - 1] * h * sixth) + b * (y[k] / h - h * S[k] * sixth);
    }
};

std::uint64_t Bits(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

struct DataSet
{
    const char* what;
    std::vector<double> x;
    std::vector<double> y;
};

std::vector<DataSet> DataSets()
{
    std::vector<DataSet> sets = {
        {"four points", {0, 1, 3, 7}, {2, -1, 4, 0.5}},
        {"uneven steps and signs", {-3.5, -1, 0.25, 0.3, 2, 9.75}, {1, -2, 0.5, 7, 1, -3}},
        {"far from the origin", {1e9, 1e9 + 0.5, 1e9 + 2, 1e9 + 2.25, 1e9 + 4}, {3, 1, 4, 1, 5}},
        {"large values", {0, 10, 20, 30, 40}, {1e12, -3e12, 7e11, 2e12, 0}},
        // Steps below the guard are lengthened to it; with equal values beside them the
        // system stays moderate.
        {"steps below the guard", {-1, 0, 1e-21, 1, 2}, {0, 1, 1, 0, 1}},
    };
    DataSet many{"three hundred uneven points", {}, {}};
    for (int i = 0; i < 300; i++) {
        many.x.push_back(i * 0.37 + std::sin(i) * 0.1);
        many.y.push_back(std::cos(i * 0.3) * 1e3 + i);
    }
    sets.push_back(many);
    return sets;
}

} // namespace

TEST(SplineArithmetic, SecondDerivativesAndValuesMatchTheWrittenOutStepsBitForBit)
{
    for (const DataSet& d : DataSets()) {
        SCOPED_TRACE(d.what);
        std::vector<double> x = d.x;
        std::vector<double> y = d.y;
        const int n = static_cast<int>(x.size());
        CSpline spline(n, x.data(), y.data());
        spline.Solve();
        const WrittenOut ref(d.x, d.y);
        ASSERT_EQ(spline.m_E.GetSize(), n);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(Bits(spline.m_E[i]), Bits(ref.S[i]))
                << "S[" << i << "] = " << spline.m_E[i] << ", expected " << ref.S[i];
        }
        // At the points, beside them, at fractions of every interval and outside the range.
        std::vector<double> at = {d.x.front() - 1, d.x.back() + 1};
        for (int i = 0; i < n; i++) {
            at.push_back(d.x[i]);
            at.push_back(std::nextafter(d.x[i], -INFINITY));
            at.push_back(std::nextafter(d.x[i], INFINITY));
            if (i + 1 < n) {
                for (double f : {0.1, 0.25, 0.5, 0.8}) {
                    at.push_back(d.x[i] + f * (d.x[i + 1] - d.x[i]));
                }
            }
        }
        for (double v : at) {
            EXPECT_EQ(Bits(spline.Expect(v)), Bits(ref.At(v)))
                << "at " << v << ": " << spline.Expect(v) << ", expected " << ref.At(v);
        }
        // The ordered evaluation gives the same bits.
        std::vector<double> sorted;
        for (double v : at) {
            if (v >= d.x.front() - 1) {
                sorted.push_back(v);
            }
        }
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> values(sorted.size());
        spline.ExpectOrdered(sorted.data(), values.data(), static_cast<int>(sorted.size()));
        for (size_t j = 0; j < sorted.size(); j++) {
            EXPECT_EQ(Bits(values[j]), Bits(ref.At(sorted[j]))) << "ordered, at " << sorted[j];
        }
    }
}
