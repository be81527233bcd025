#include <vrk07/numeric/Spline.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using vrk::core::testing::MessageBoxRecorder;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Points
{
    std::vector<double> x;
    std::vector<double> y;
};

CSpline Build(Points& p)
{
    return CSpline(static_cast<int>(p.x.size()), p.x.data(), p.y.data());
}

std::vector<double> SecondDerivatives(const CSpline& s)
{
    return std::vector<double>(s.m_E.GetData(), s.m_E.GetData() + s.m_E.GetSize());
}

// The natural-spline condition of row i, left side minus right side:
// h[i-1] S[i-1] + 2 (h[i-1] + h[i]) S[i] + h[i] S[i+1] - 6 (dy[i]/h[i] - dy[i-1]/h[i-1]).
double RowResidual(const Points& p, const std::vector<double>& S, size_t i)
{
    double h0 = p.x[i] - p.x[i - 1];
    double h1 = p.x[i + 1] - p.x[i];
    double lhs = h0 * S[i - 1] + 2.0 * (h0 + h1) * S[i] + h1 * S[i + 1];
    double rhs = 6.0 * ((p.y[i + 1] - p.y[i]) / h1 - (p.y[i] - p.y[i - 1]) / h0);
    return lhs - rhs;
}

TEST(Spline, ConstructionCopiesThePointsAndStartsUnsolved)
{
    Points p{{0, 1, 2, 3}, {5, 6, 7, 8}};
    CSpline s = Build(p);
    p.x[0] = 99.0; // the spline keeps its own copy
    EXPECT_EQ(s.m_nMinData, 3);
    EXPECT_EQ(s.m_nCount, 4);
    EXPECT_EQ(s.GetRuntimeClass(), RUNTIME_CLASS(CObject)); // no run-time class of its own
    EXPECT_EQ(s.m_X[0], 0.0);
    EXPECT_EQ(s.m_Y[3], 8.0);
    EXPECT_EQ(s.m_X.GetGrowBy(), 4);
    EXPECT_EQ(SecondDerivatives(s), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(s.m_F.GetSize(), 0);
    EXPECT_EQ(s.m_G.GetSize(), 0);
    EXPECT_EQ(s.m_R.GetSize(), 0);

    CSpline empty;
    EXPECT_EQ(empty.m_nCount, 0);
    for (CDoubleArray* a :
         {&empty.m_F, &empty.m_G, &empty.m_R, &empty.m_E, &empty.m_X, &empty.m_Y}) {
        EXPECT_EQ(a->GetSize(), 0);
        EXPECT_EQ(a->GetGrowBy(), 100);
    }
}

struct SolveCase
{
    const char* what;
    Points points;
    std::vector<double> second; // expected second derivatives
    double at;
    double value;
};

TEST(Spline, SolveGivesTheNaturalSplineSecondDerivatives)
{
    const SolveCase cases[] = {
        {"three points", {{0, 1, 2}, {0, 1, 0}}, {0, -3, 0}, 0.5, 11.0 / 16.0},
        {"five points",
         {{0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}},
         {0, -30.0 / 7.0, 36.0 / 7.0, -30.0 / 7.0, 0},
         1.5,
         25.0 / 56.0},
        {"straight line has no curvature", {{0, 1, 3, 7}, {1, 3, 7, 15}}, {0, 0, 0, 0}, 5.0, 11.0},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Points p = c.points;
        CSpline s = Build(p);
        s.Solve();
        std::vector<double> S = SecondDerivatives(s);
        ASSERT_EQ(S.size(), c.second.size());
        for (size_t i = 0; i < S.size(); i++) {
            EXPECT_NEAR(S[i], c.second[i], 1e-12) << "S[" << i << "]";
        }
        EXPECT_NEAR(s.Expect(c.at), c.value, 1e-12);
        // The work arrays are released again.
        EXPECT_EQ(s.m_F.GetSize(), 0);
        EXPECT_EQ(s.m_G.GetSize(), 0);
        EXPECT_EQ(s.m_R.GetSize(), 0);
        EXPECT_EQ(s.m_F.GetData(), nullptr);
    }
}

TEST(Spline, EveryRowOfTheSystemIsSatisfiedOnUnevenData)
{
    const Points sets[] = {
        {{0, 0.1, 0.5, 2, 2.2, 5, 9}, {3, -1, 4, 1, -5, 9, 2}},
        {{-10, -3, -2.5, 0, 1e-3, 4}, {1e3, -2e3, 5, 0, 7, 1}},
        {{1, 2, 4, 8, 16, 32, 64, 128}, {0, 1, 0, 1, 0, 1, 0, 1}},
        {{0, 1, 2, 3}, {0, 0, 10, 0}},
    };
    for (const Points& set : sets) {
        Points p = set;
        CSpline s = Build(p);
        s.Solve();
        std::vector<double> S = SecondDerivatives(s);
        ASSERT_EQ(S.size(), p.x.size());
        EXPECT_EQ(S.front(), 0.0);
        EXPECT_EQ(S.back(), 0.0);
        for (size_t i = 1; i + 1 < p.x.size(); i++) {
            double scale = 1.0 + std::fabs(6.0 * (p.y[i + 1] - p.y[i]) / (p.x[i + 1] - p.x[i]));
            EXPECT_NEAR(RowResidual(p, S, i) / scale, 0.0, 1e-9) << "row " << i;
        }
        // The curve passes through every point and is continuous in slope at the knots.
        for (size_t i = 0; i < p.x.size(); i++) {
            EXPECT_NEAR(s.Expect(p.x[i]), p.y[i], 1e-9 * (1.0 + std::fabs(p.y[i])));
        }
        for (size_t i = 1; i + 1 < p.x.size(); i++) {
            double d = 1e-7 * (p.x[i + 1] - p.x[i - 1]);
            double left = (s.Expect(p.x[i]) - s.Expect(p.x[i] - d)) / d;
            double right = (s.Expect(p.x[i] + d) - s.Expect(p.x[i])) / d;
            EXPECT_NEAR(left, right, 1e-3 * (1.0 + std::fabs(left))) << "knot " << i;
        }
    }
}

TEST(Spline, ExpectHoldsTheEndValuesOutsideTheRange)
{
    Points p{{0, 1, 2}, {0, 1, 0.5}};
    CSpline s = Build(p);
    s.Solve();
    EXPECT_EQ(s.Expect(-1.0), 0.0);
    EXPECT_EQ(s.Expect(3.0), 0.5);
    EXPECT_EQ(s.Expect(-1e300), 0.0);
    EXPECT_EQ(s.Expect(std::numeric_limits<double>::infinity()), 0.5);
    EXPECT_EQ(s.Expect(kNaN), 0.0); // a NaN argument lies in no interval
}

struct LocationCase
{
    double x;
    int location;
};

TEST(Spline, GetLocationFindsTheFirstIntervalHoldingTheValue)
{
    Points p{{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}};
    CSpline s = Build(p);
    const LocationCase cases[] = {
        {0.0, 1}, {-0.5, 0}, {4.5, 5},   {2.0, 2},  {1.0, 1},
        {2.5, 3}, {4.0, 4},  {3.999, 4}, {kNaN, 0},
    };
    for (const LocationCase& c : cases) {
        EXPECT_EQ(s.GetLocation(c.x), c.location) << "x = " << c.x;
    }
}

// The interval rule written out: below x[0] (or NaN) 0, above the last X n, otherwise the first
// i with x[i-1] <= v <= x[i], else 0.
int FirstInterval(const std::vector<double>& x, double v)
{
    int n = static_cast<int>(x.size());
    if (!(v >= x[0])) {
        return 0;
    }
    if (v > x[n - 1]) {
        return n;
    }
    for (int i = 1; i < n; i++) {
        if (x[i - 1] <= v && v <= x[i]) {
            return i;
        }
    }
    return 0;
}

TEST(Spline, GetLocationFollowsTheIntervalRuleForAnyOrder)
{
    const std::vector<double> sets[] = {
        {0, 0.5, 1.5, 4, 4.25, 10, 11, 20, 21, 22, 40}, // increasing
        {0, 2, 1, 3},                                   // a step back
        {0, 5, 2, 7, 1, 9},                             // zigzag
        {0, 1, 1, 2},                                   // a repeated X
        {3, 2, 1},                                      // decreasing
    };
    for (const std::vector<double>& x : sets) {
        std::vector<double> y(x.size(), 0.0);
        std::vector<double> xs = x;
        CSpline s(static_cast<int>(xs.size()), xs.data(), y.data());
        std::vector<double> probes{-1.0, 1e9, kNaN};
        for (size_t i = 0; i < x.size(); i++) {
            probes.push_back(x[i]);
            probes.push_back(x[i] + 0.125);
            probes.push_back(x[i] - 0.125);
        }
        for (double v : probes) {
            EXPECT_EQ(s.GetLocation(v), FirstInterval(x, v)) << "x = " << v;
        }
    }
}

// Increasing data take the halving search; it must land on the interval the
// scan finds, at the knots, right next to them and outside the range.
TEST(Spline, GetLocationOnIncreasingDataMatchesTheScanEverywhere)
{
    const double kInf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> sets = {
        {2.5},
        {-1, 1},
        {-0.0, 1e-300, 2e-300, 1},
        {-kInf, -1, 0, 1, kInf},
        {1e15, 1e15 + 0.25, 1e15 + 0.5, 1e15 + 1},
    };
    for (int n : {3, 4, 7, 16, 33}) {
        std::vector<double> x;
        double v = -3.0;
        for (int i = 0; i < n; i++) {
            x.push_back(v);
            // Neighbouring doubles now and then, so that every comparison is tight.
            v = (i % 3 == 0) ? std::nextafter(v, kInf) : v + 0.5 + 0.25 * (i % 4);
        }
        sets.push_back(x);
        std::vector<double> dense{0.0};
        for (int i = 1; i < n; i++) {
            dense.push_back(std::nextafter(dense.back(), kInf));
        }
        sets.push_back(dense);
    }
    for (const std::vector<double>& x : sets) {
        SCOPED_TRACE(::testing::Message() << x.size() << " points from " << x.front());
        std::vector<double> xs = x;
        std::vector<double> y(x.size(), 1.0);
        CSpline s(static_cast<int>(xs.size()), xs.data(), y.data());
        std::vector<double> probes{-kInf, kInf, -1e300, 1e300, kNaN, 0.0, -0.0};
        for (double knot : x) {
            probes.push_back(knot);
            probes.push_back(std::nextafter(knot, -kInf));
            probes.push_back(std::nextafter(knot, kInf));
        }
        for (size_t i = 1; i < x.size(); i++) {
            probes.push_back(x[i - 1] + (x[i] - x[i - 1]) * 0.5);
        }
        for (double v : probes) {
            EXPECT_EQ(s.GetLocation(v), FirstInterval(x, v)) << "x = " << v;
        }
    }
}

TEST(Spline, GetLocationFollowsXValuesChangedBeforeSolve)
{
    Points p{{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}};
    CSpline s = Build(p);
    s.m_X[3] = 2.5; // still increasing
    EXPECT_EQ(s.GetLocation(2.75), 4);
    EXPECT_EQ(s.GetLocation(2.25), 3);
    s.m_X[1] = 3.5; // now 0, 3.5, 2, 2.5, 4: the first interval holds 2.25
    s.Solve();
    EXPECT_EQ(s.GetLocation(2.25), 1);
    EXPECT_EQ(s.GetLocation(3.75), 4);
}

TEST(Spline, TooFewPointsReportOnceAndInterpolateLinearly)
{
    MessageBoxRecorder boxes;
    Points p{{0, 2}, {1, 5}};
    CSpline s = Build(p);
    s.Solve();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, "Not enough data!");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(SecondDerivatives(s), (std::vector<double>{0, 0}));
    EXPECT_DOUBLE_EQ(s.Expect(0.5), 2.0);
    EXPECT_DOUBLE_EQ(s.Expect(1.0), 3.0);
    EXPECT_EQ(s.m_F.GetSize(), 0);

    // One point: every X gives its Y.
    boxes.Clear();
    Points one{{3}, {7}};
    CSpline single = Build(one);
    single.Solve();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(single.Expect(-5.0), 7.0);
    EXPECT_EQ(single.Expect(3.0), 7.0);
    EXPECT_EQ(single.Expect(5.0), 7.0);
}

TEST(Spline, AnEmptySplineIsSafeToUse)
{
    MessageBoxRecorder boxes;
    CSpline empty;
    empty.Solve();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(empty.GetLocation(1.0), 0);
    EXPECT_EQ(empty.Expect(1.0), 0.0);

    // So is one made from missing buffers or a negative count.
    CSpline fromNull(3, nullptr, nullptr);
    EXPECT_EQ(fromNull.m_nCount, 0);
    double x[] = {1, 2, 3};
    CSpline negative(-2, x, x);
    EXPECT_EQ(negative.m_nCount, 0);
    EXPECT_EQ(negative.Expect(2.0), 0.0);

    // A host that raises the count past the points it gave is not read beyond them.
    Points p{{0, 1, 2}, {0, 1, 0}};
    CSpline s = Build(p);
    s.m_nCount = 50;
    boxes.Clear();
    s.Solve();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(s.Expect(0.5), 0.0);
}

// A derived class may build and solve the system itself without the sizing
// that Solve does first.
class DirectSpline : public CSpline
{
public:
    DirectSpline(int n, double* x, double* y) : CSpline(n, x, y) {}
    using CSpline::FormEFG;
    using CSpline::SolveBandedSystem;
};

TEST(Spline, TheProtectedStepsWorkWithoutSolve)
{
    Points p{{0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}};
    DirectSpline direct(5, p.x.data(), p.y.data());
    direct.FormEFG();
    ASSERT_EQ(direct.m_F.GetSize(), 5);
    EXPECT_DOUBLE_EQ(direct.m_F[2], 4.0); // 2 (x[3] - x[1])
    EXPECT_DOUBLE_EQ(direct.m_R[1], -12.0);
    direct.SolveBandedSystem();
    CSpline solved = Build(p);
    solved.Solve();
    EXPECT_EQ(SecondDerivatives(direct), SecondDerivatives(solved));

    // A minimum lowered below two points leaves no row to solve.
    Points one{{3}, {7}};
    CSpline single = Build(one);
    single.m_nMinData = 1;
    single.Solve();
    EXPECT_EQ(SecondDerivatives(single), (std::vector<double>{0}));
    EXPECT_EQ(single.Expect(3.0), 7.0);

    // Solving without a system built first stays inside the arrays.
    DirectSpline unformed(5, p.x.data(), p.y.data());
    unformed.SolveBandedSystem();
    EXPECT_EQ(unformed.m_F.GetSize(), 5);
    EXPECT_EQ(unformed.m_E.GetSize(), 5);
}

// Equal neighbouring X values split the curve: each piece is the natural spline of its
// own points, and the shared X gives the first of its points.
TEST(Spline, EqualXValuesSplitTheCurveIntoNaturalPieces)
{
    struct
    {
        const char* what;
        Points points;
        std::vector<Points> pieces;
    } cases[] = {
        {"pair at the start", {{1, 1, 2, 3}, {0, 1, 2, 0}}, {{{1, 2, 3}, {1, 2, 0}}}},
        {"pair inside",
         {{0, 1, 1, 2, 3}, {0, 1, 2, 0, 1}},
         {{{0, 1}, {0, 1}}, {{1, 2, 3}, {2, 0, 1}}}},
        {"pair at the end", {{0, 1, 2, 2}, {0, 3, 1, 5}}, {{{0, 1, 2}, {0, 3, 1}}}},
        {"three equal",
         {{0, 1, 2, 2, 2, 3, 4, 5}, {0, 2, 0, 7, 1, 3, 0, 2}},
         {{{0, 1, 2}, {0, 2, 0}}, {{2, 3, 4, 5}, {1, 3, 0, 2}}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSpline s = Build(c.points);
        s.Solve();
        for (double v : SecondDerivatives(s)) {
            EXPECT_TRUE(std::isfinite(v));
        }
        for (auto& piece : c.pieces) {
            CSpline alone = Build(piece);
            alone.Solve();
            const double lo = piece.x.front();
            const double hi = piece.x.back();
            for (int i = 1; i < 40; i++) {
                const double at = lo + (hi - lo) * i / 40.0;
                EXPECT_NEAR(s.Expect(at), alone.Expect(at), 1e-12) << at;
            }
        }
        // Where X is shared, the first point's Y.
        for (size_t i = 1; i < c.points.x.size(); i++) {
            if (c.points.x[i] == c.points.x[i - 1] &&
                (i == 1 || c.points.x[i - 2] != c.points.x[i])) {
                EXPECT_EQ(s.Expect(c.points.x[i]), c.points.y[i - 1]);
            }
        }
    }
}

// Points near the ends of the double range give finite curves: the same curve as the
// points scaled down, scaled back up.
TEST(Spline, ValuesNearTheDoubleRangeStayFinite)
{
    struct
    {
        const char* what;
        Points points;
        double scale;
    } cases[] = {
        {"X and Y at +-1e308", {{-1e308, 0, 1e308}, {1e308, -1e308, 1e308}}, 1e300},
        {"Y alternating at 1e307", {{0, 1, 2, 3, 4}, {1e307, -1e307, 1e307, -1e307, 1e307}}, 1e10},
        {"wide X",
         {{-1.7e308, -1e308, 0, 1e308, 1.7e308}, {1e308, 5e307, -2e307, 4e307, 0}},
         1e300},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSpline s = Build(c.points);
        s.Solve();
        const bool bScaleX = c.points.x.back() > 1e300;
        Points small = c.points;
        for (double& v : small.x) {
            v = bScaleX ? v / 1e300 : v;
        }
        for (double& v : small.y) {
            v /= c.scale;
        }
        CSpline reference = Build(small);
        reference.Solve();
        for (double v : SecondDerivatives(s)) {
            EXPECT_TRUE(std::isfinite(v));
        }
        for (size_t i = 0; i < c.points.x.size(); i++) {
            EXPECT_DOUBLE_EQ(s.Expect(c.points.x[i]), c.points.y[i]);
        }
        const double lo = c.points.x.front();
        const double hi = c.points.x.back();
        for (int i = 0; i <= 64; i++) {
            const double at = lo + (hi / 64 - lo / 64) * i;
            const double v = s.Expect(at);
            ASSERT_TRUE(std::isfinite(v)) << at;
            const double expected = reference.Expect(bScaleX ? at / 1e300 : at) * c.scale;
            EXPECT_NEAR(v, expected, std::fabs(expected) * 1e-9 + c.scale * 1e-9) << at;
        }
    }
}

// A step far shorter than the next one makes a curvature whose terms outweigh the values
// by hundreds of decades in the plain formula; the curve still passes through its points.
TEST(Spline, ShortStepsBesideSteepOnesKeepThePoints)
{
    const Points cases[] = {
        {{4.9406564584124654e-324, 1e-20, 1},
         {4.9406564584124654e-324, 1, 6.4757780852131225e+305}},
        {{0, 1e-15, 1, 2}, {1, 2, 1e300, -1e300}},
    };
    for (Points p : cases) {
        CSpline s = Build(p);
        s.Solve();
        for (size_t i = 0; i < p.x.size(); i++) {
            EXPECT_DOUBLE_EQ(s.Expect(p.x[i]), p.y[i]) << i;
        }
        for (int i = 0; i <= 32; i++) {
            EXPECT_TRUE(std::isfinite(s.Expect(p.x.back() * i / 32.0)));
        }
    }
}

TEST(Spline, NonFiniteValuesGiveDefinedResults)
{
    Points p{{0, 1, 2, 3}, {0, kNaN, 1, 2}};
    CSpline s = Build(p);
    s.Solve();
    EXPECT_TRUE(std::isnan(s.Expect(0.5)));
    EXPECT_EQ(s.Expect(-1.0), 0.0);
    EXPECT_EQ(s.Expect(4.0), 2.0);

    // A NaN X leaves the values around it in no interval.
    Points q{{0, kNaN, 2}, {1, 2, 3}};
    CSpline t = Build(q);
    t.Solve();
    EXPECT_EQ(t.GetLocation(1.0), 0);
    EXPECT_EQ(t.Expect(1.0), 1.0);
}

// The walk from left to right gives Expect's value to the last bit, for every kind of point
// set (increasing, with shared X, out of order, with NaN, near the double range, with short
// steps beside long ones, one or two points) and every kind of run of values (even steps
// from below the first X to past the last, repeats, a step back, NaN, exactly the points).
TEST(Spline, ExpectOrderedMatchesExpectBitForBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Points> sets = {
        {{0, 1, 2, 3, 4, 5}, {0, 1, 0, -1, 0, 2}},
        {{0, 1, 1, 2, 3, 3, 3, 4}, {1, 2, 5, 3, 0, 1, 2, 4}},
        {{3, 1, 2, 0}, {1, 2, 3, 4}},
        {{0, kNaN, 2, 3}, {1, 2, 3, 4}},
        {{0, 1, 2, 3}, {0, kNaN, 1, 2}},
        {{-1.7e308, -1e308, 0, 1e308, 1.7e308}, {1e308, 5e307, -2e307, 4e307, 0}},
        {{0, 1e-15, 1, 2}, {1, 2, 1e300, -1e300}},
        {{0, 1, 2, 3, 4}, {1e307, -1e307, 1e307, -1e307, 1e307}},
        {{2}, {5}},
        {{1, 2}, {5, 7}},
        {{0, 1, 2, 3}, {0, inf, 1, 2}},
    };
    // Noisy increasing data in the way charts smooth it.
    Points noisy;
    for (int i = 0; i < 500; i++) {
        noisy.x.push_back(i * 0.37 + (i % 7) * 0.01);
        noisy.y.push_back(std::sin(i * 0.05) + ((i * 7919) % 13) * 0.02);
    }
    sets.push_back(noisy);
    for (size_t c = 0; c < sets.size(); c++) {
        SCOPED_TRACE(c);
        Points& p = sets[c];
        CSpline s = Build(p);
        s.Solve();
        double lo = inf;
        double hi = -inf;
        for (double v : p.x) {
            lo = std::isfinite(v) && v < lo ? v : lo;
            hi = std::isfinite(v) && v > hi ? v : hi;
        }
        std::vector<std::vector<double>> runs;
        std::vector<double> even;
        const double from = lo - 0.1 * (hi - lo) - 1.0;
        const double to = hi + 0.1 * (hi - lo) + 1.0;
        for (int j = 0; j < 997; j++) {
            even.push_back(std::isfinite(to - from) ? from + j * (to - from) / 996
                                                    : from / 996 * (996 - j) + to / 996 * j);
        }
        runs.push_back(even);
        runs.push_back(p.x);
        std::vector<double> mixed = {lo, lo, hi, lo, (lo + hi) / 2, kNaN, hi, hi, -inf, inf};
        runs.push_back(mixed);
        for (const std::vector<double>& run : runs) {
            std::vector<double> got(run.size(), -1.0);
            s.ExpectOrdered(run.data(), got.data(), static_cast<int>(run.size()));
            for (size_t j = 0; j < run.size(); j++) {
                const double want = s.Expect(run[j]);
                std::uint64_t a = 0;
                std::uint64_t b = 0;
                std::memcpy(&a, &want, sizeof a);
                std::memcpy(&b, &got[j], sizeof b);
                if (!(std::isnan(want) && std::isnan(got[j]))) {
                    ASSERT_EQ(a, b) << "at " << run[j] << ": " << want << " vs " << got[j];
                }
            }
        }
    }
}

} // namespace
