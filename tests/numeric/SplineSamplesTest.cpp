// The spline solved and sampled evenly in one go must give what CSpline gives (Solve, then
// Expect at every sample) to the last bit, and must decline every case it does not cover.
#include <vrk07/numeric/Spline.h>
#include <vrk07/numeric/detail/SplineSamples.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using vrk::numeric::EvenSampleX;
using vrk::numeric::SampleBlock;
using vrk::numeric::SampleSplineEvenly;
using vrk::numeric::SampleSplineEvenlyInBlocks;

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Curve
{
    std::vector<double> x;
    std::vector<double> y;
};

Curve Make(int n, const std::function<double(int)>& fx, const std::function<double(int)>& fy)
{
    Curve c;
    for (int i = 0; i < n; ++i) {
        c.x.push_back(fx(i));
        c.y.push_back(fy(i));
    }
    return c;
}

double Noise(int i)
{
    unsigned s = 17u + static_cast<unsigned>(i) * 2654435761u;
    s ^= s >> 13;
    s *= 1664525u;
    return ((s >> 8) & 0xFFFF) / 65535.0 - 0.5;
}

// CSpline's samples, as the chart took them before: solve, then Expect at every X.
std::vector<double> Reference(Curve& c, double xmin, double xmax, int m)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    CSpline s(static_cast<int>(c.x.size()), c.x.data(), c.y.data());
    s.Solve();
    std::vector<double> v(m);
    for (int j = 0; j < m; ++j) {
        v[j] = s.Expect(xmin + j * (xmax - xmin) / (m - 1));
    }
    return v;
}

struct Case
{
    const char* name;
    Curve curve;
    int m;
    double below = 0.0; // the sampled range reaches this far past the points on either side
};

std::vector<Case> CommonCases()
{
    std::vector<Case> cases;
    auto noisy = [](int i) { return std::sin(i / 100.0) + 0.2 * Noise(i); };
    cases.push_back({"evenly spaced, a sample on every point",
                     Make(
                         2000, [](int i) { return double(i); }, noisy),
                     2000});
    cases.push_back({"uneven steps",
                     Make(
                         700, [](int i) { return i * 0.5 + 0.2 * std::sin(i); },
                         [](int i) { return std::cos(i * 0.3); }),
                     700});
    cases.push_back(
        {"three points",
         Make(
             3, [](int i) { return double(i); }, [](int i) { return i == 1 ? 1.0 : 0.0; }),
         100});
    cases.push_back({"four points, many samples per interval",
                     Make(
                         4, [](int i) { return i * i * 1.5; }, [](int i) { return 1.0 / (i + 1); }),
                     100});
    cases.push_back({"samples past both ends",
                     Make(
                         50, [](int i) { return i * 0.1; }, noisy),
                     300, 1.0});
    cases.push_back({"x far from zero",
                     Make(
                         500, [](int i) { return 1.7e9 + i * 0.001; }, noisy),
                     500});
    cases.push_back({"steps of 6e-21 (guarded while solving)",
                     Make(
                         40, [](int i) { return i * 6e-21; }, [](int i) { return i % 3 * 1e-40; }),
                     120});
    cases.push_back(
        {"flat and signed zeros",
         Make(
             30, [](int i) { return double(i); }, [](int i) { return i % 2 ? -0.0 : 0.0; }),
         100});
    cases.push_back({"many points",
                     Make(
                         100000, [](int i) { return i * 0.25; }, noisy),
                     100000});
    return cases;
}

// Point sets that reach the chains run side by side: the counts around the smallest one that
// is cut (four and eight lanes), around a second round of blocks, and with rows left over
// after the blocks; then data whose carry a lane guesses badly.
std::vector<Case> ChainCases()
{
    using vrk::numeric::kSolveBlockRows;
    using vrk::numeric::kSolveLeadRows;
    std::vector<Case> cases;
    auto noisy = [](int i) { return std::cos(i / 37.0) + 0.3 * Noise(i); };
    auto uneven = [](int i) { return i * 0.5 + 0.2 * std::sin(i * 1.3); };
    static std::vector<std::string> names;
    names.clear();
    for (int lanes : {4, 8}) {
        const int smallest = 2 + kSolveLeadRows + lanes * kSolveBlockRows; // points
        for (int n : {smallest - 1, smallest, smallest + 1, smallest + 7,
                      smallest + lanes * kSolveBlockRows - 1, 2 + kSolveLeadRows + 2 * lanes * 2048,
                      2 + kSolveLeadRows + 2 * lanes * 2048 + 2 * lanes - 1}) {
            names.push_back(std::to_string(n) + " points (" + std::to_string(lanes) + " lanes)");
            cases.push_back({nullptr, Make(n, uneven, noisy), n});
        }
    }
    // Stretches of 1e300 some hundred rows before stretches of zeros (from either end): the
    // exact carry is still huge where a lane starts from its guess, and it never shrinks to
    // the zeros' last bit within the block, so blocks are redone whole.
    auto hugeThenZeros = [](int n) {
        return [n](int i) {
            const int d = i < n / 2 ? i : n - 1 - i;
            const bool huge = (d >= 700 && d < 720) || (d >= 1440 && d < 1460);
            return huge ? (i % 2 != 0 ? -1e300 : 1e300) : (i % 3 != 0 ? 0.0 : -0.0);
        };
    };
    cases.push_back({"huge stretches before zeros",
                     Make(
                         6000, [](int i) { return double(i); }, hugeThenZeros(6000)),
                     6000});
    // Zeros of either sign at every block edge: the carried side is a signed zero whose sign
    // a guessed carry gets wrong.
    // (A sample on every point: there the value keeps the sign of a zero curvature.)
    cases.push_back({"signed zeros",
                     Make(
                         5000, [](int i) { return double(i); },
                         [](int i) { return Noise(i) > 0.0 ? 0.0 : -0.0; }),
                     5000});
    // Equal neighbours (the side's second difference is a zero, which keeps its own sign),
    // with zeros of either sign among them.
    cases.push_back({"equal neighbours and signed zeros",
                     Make(
                         5000, [](int i) { return i * 0.75; },
                         [](int i) {
                             return i % 7 == 0 ? (i % 2 != 0 ? -0.0 : 0.0)
                                               : std::floor(i / 3.0) * 1e-3;
                         }),
                     5000});
    // Values spread over 300 decades and steps that grow and shrink: weak damping and wide
    // lanes.
    cases.push_back({"values from 1e-150 to 1e150, steps growing and shrinking by a fifth",
                     Make(
                         4000,
                         [](int i) {
                             double x = 0.0;
                             for (int k = 1; k <= i; ++k) {
                                 x += std::pow(1.2, k % 120 < 60 ? k % 120 : 120 - k % 120);
                             }
                             return x;
                         },
                         [](int i) { return std::pow(10.0, 150.0 * std::sin(i / 300.0)); }),
                     4000});
    for (std::size_t c = 0; c < names.size(); ++c) {
        cases[c].name = names[c].c_str();
    }
    return cases;
}

// The lanes' width for the scope: two doubles, or what the processor offers.
class LaneWidth
{
public:
    explicit LaneWidth(bool bPairsOnly) { vrk::numeric::UsePairLanesOnly(bPairsOnly); }
    ~LaneWidth() { vrk::numeric::UsePairLanesOnly(false); }
    LaneWidth(const LaneWidth&) = delete;
    LaneWidth& operator=(const LaneWidth&) = delete;
};

TEST(SplineSamples, MatchCSplineBitForBit)
{
    std::vector<Case> cases = CommonCases();
    for (Case& c : ChainCases()) {
        cases.push_back(std::move(c));
    }
    for (const bool bPairsOnly : {false, true})
        for (Case& c : cases) {
            const LaneWidth width(bPairsOnly);
            SCOPED_TRACE(bPairsOnly ? "two-double lanes" : "widest lanes");
            SCOPED_TRACE(c.name);
            const int n = static_cast<int>(c.curve.x.size());
            const double xmin = c.curve.x.front() - c.below;
            const double xmax = c.curve.x.back() + c.below;
            const std::vector<double> expected = Reference(c.curve, xmin, xmax, c.m);
            std::vector<double> xs(c.m);
            std::vector<double> ys(c.m);
            ASSERT_TRUE(SampleSplineEvenly(c.curve.x.data(), c.curve.y.data(), n, xmin, xmax, c.m,
                                           xs.data(), ys.data()));
            int differing = 0;
            for (int j = 0; j < c.m; ++j) {
                EXPECT_TRUE(SameBits(xs[j], EvenSampleX(xmin, xmax - xmin, c.m, j))) << j;
                if (!SameBits(ys[j], expected[j]) && differing++ < 5) {
                    ADD_FAILURE() << "sample " << j << ": " << ys[j] << " instead of "
                                  << expected[j];
                }
            }
            EXPECT_EQ(differing, 0);

            // Blocks of irregular sizes (one sample, a few, many), the last one written out.
            std::vector<SampleBlock> blocks;
            for (int first = 0, size = 1; first < c.m; first += size, size = size % 7 + 1) {
                SampleBlock b;
                b.first = first;
                blocks.push_back(b);
            }
            const int last = blocks.back().first;
            std::vector<double> tail(c.m - last);
            ASSERT_TRUE(SampleSplineEvenlyInBlocks(c.curve.x.data(), c.curve.y.data(), n, xmin,
                                                   xmax, c.m, blocks.data(),
                                                   static_cast<int>(blocks.size()), tail.data()));
            for (size_t b = 0; b + 1 < blocks.size(); ++b) {
                const int end = blocks[b + 1].first;
                double low = expected[blocks[b].first];
                double high = low;
                for (int j = blocks[b].first; j < end; ++j) {
                    low = std::fmin(low, expected[j]);
                    high = std::fmax(high, expected[j]);
                }
                EXPECT_EQ(blocks[b].low, low) << b;
                EXPECT_EQ(blocks[b].high, high) << b;
                EXPECT_TRUE(SameBits(blocks[b].firstY, expected[blocks[b].first])) << b;
                EXPECT_TRUE(SameBits(blocks[b].lastY, expected[end - 1])) << b;
            }
            for (int j = last; j < c.m; ++j) {
                EXPECT_TRUE(SameBits(tail[j - last], expected[j])) << j;
            }
        }
}

// Everything CSpline handles in another way (or reports) is declined, so that the caller
// takes CSpline itself.
TEST(SplineSamples, DeclineWhatCSplineDoesOtherwise)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Decline
    {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
    };
    const Decline cases[] = {
        {"two points (too few)", {0, 1}, {0, 1}},
        {"a shared X value", {0, 1, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"X going back", {0, 2, 1, 3, 4}, {0, 1, 2, 3, 4}},
        {"NaN in X", {0, 1, nan, 3, 4}, {0, 1, 2, 3, 4}},
        {"NaN in Y", {0, 1, 2, 3, 4}, {0, nan, 2, 3, 4}},
        {"infinite Y", {0, 1, 2, 3, 4}, {0, 1, inf, 3, 4}},
        {"infinite X at the end", {0, 1, 2, 3, inf}, {0, 1, 2, 3, 4}},
        {"steps the guard makes singular", {0, 1e-21, 2e-21, 3e-21, 4e-21}, {0, 1, 0, 1, 0}},
        {"a span beyond the double range", {-1e308, 0, 1e308, 1.5e308}, {0, 1, 0, 1}},
        {"curvatures beyond the double range", {0, 1e-300, 2e-300, 3e-300}, {0, 1e300, -1e300, 0}},
        {"a short step beside steep ones (CSpline evaluates it wider)",
         {0, 1, 1 + 1e-12, 2, 3},
         {0, 1e6, -1e6, 0, 1}},
    };
    for (const Decline& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.x.size());
        std::vector<double> ys(100);
        EXPECT_FALSE(SampleSplineEvenly(c.x.data(), c.y.data(), n, c.x.front(), c.x.back(), 100,
                                        nullptr, ys.data()));
    }
    // Sampled ranges that cannot be walked.
    const double x[] = {0, 1, 2, 3};
    const double y[] = {0, 1, 0, 1};
    std::vector<double> ys(10);
    EXPECT_FALSE(SampleSplineEvenly(x, y, 4, 3, 0, 10, nullptr, ys.data())); // reversed
    EXPECT_FALSE(SampleSplineEvenly(x, y, 4, 0, inf, 10, nullptr, ys.data()));
    EXPECT_FALSE(SampleSplineEvenly(x, y, 4, nan, 3, 10, nullptr, ys.data()));
    EXPECT_FALSE(SampleSplineEvenly(x, y, 4, 0, 3, 1, nullptr, ys.data())); // one sample
    // Blocks that do not start at 0 or do not increase.
    SampleBlock blocks[2];
    blocks[0].first = 1;
    EXPECT_FALSE(SampleSplineEvenlyInBlocks(x, y, 4, 0, 3, 10, blocks, 1, ys.data()));
    blocks[0].first = 0;
    blocks[1].first = 0;
    EXPECT_FALSE(SampleSplineEvenlyInBlocks(x, y, 4, 0, 3, 10, blocks, 2, ys.data()));
}

} // namespace
