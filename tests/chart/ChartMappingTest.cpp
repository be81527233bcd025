// Data-to-logical mapping of the base chart: scale factors, truncation toward zero,
// either direction of the Y axis, the inverse mapping and the axis crossing values.
#include <vrk07/chart/Chart.h>
#include <vrk07/chart/detail/FastMapping.h>
#include <vrk07/platform/core/Version.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Mapped coordinates are kept within +-2^30, far outside every surface.
constexpr int kFar = 1 << 30;

// Scale() comes last because it derives the factors from the plot and the ranges set before it; a
// range set afterwards has no effect on the mapping until the next Scale(). The result is the
// caller's own chart, not a copy. A plot whose top is greater than its bottom, such as (100, 1100,
// 1100, 100), has Y growing upward.
CChart& MakeChart(CChart& chart, CRect plot, double x0, double x1, double y0, double y1)
{
    chart.SetPlotRect(plot);
    chart.SetXScale(x0, x1);
    chart.SetYScale(y0, y1);
    chart.Scale();
    return chart;
}

// One data point and the logical point it must hit. The ranges may run backwards (x0 greater than
// x1), and expected is compared exactly, since truncation leaves no tolerance.
struct MapCase
{
    const char* name;
    CRect plot;
    double x0, x1, y0, y1;
    double x, y;
    CPoint expected;
};

TEST(ChartMappingTest, MapsDataPointsForEitherYDirection)
{
    // The offset from the range start is multiplied by the factor, truncated and added to the
    // plot's left or bottom edge. Y up, middle: 5 * 100 + 100 = 600 and 50 * 10 + 100 = 600. Y
    // down, middle: 0.5 * -100 + 110 = 60. Reversed range: the factor is 100 / (0 - 100) = -1, so
    // 25 gives (25 - 100) * -1 = 75.
    const MapCase cases[] = {
        {"y up, middle", CRect(100, 1100, 1100, 100), 0, 10, 0, 100, 5, 50, CPoint(600, 600)},
        {"y up, minimum at bottom left", CRect(100, 1100, 1100, 100), 0, 10, 0, 100, 0, 0,
         CPoint(100, 100)},
        {"y up, maximum at top right", CRect(100, 1100, 1100, 100), 0, 10, 0, 100, 10, 100,
         CPoint(1100, 1100)},
        // 0.0099 * 100 = 0.99 truncates to no offset at all.
        {"y up, 0.99 truncates to 0", CRect(100, 1100, 1100, 100), 0, 10, 0, 100, 0.0099, 0,
         CPoint(100, 100)},
        {"y down, top edge", CRect(10, 10, 210, 110), 0, 1, 0, 1, 0, 1, CPoint(10, 10)},
        {"y down, middle", CRect(10, 10, 210, 110), 0, 1, 0, 1, 0, 0.5, CPoint(10, 60)},
        {"y down, bottom edge", CRect(10, 10, 210, 110), 0, 1, 0, 1, 1, 0, CPoint(210, 110)},
        // Offsets of -0.5 and -1.5 units: toward zero, not toward minus infinity.
        {"negative half unit", CRect(0, 100, 100, 0), 0, 100, 0, 100, -0.5, -0.5, CPoint(0, 0)},
        {"negative unit and a half", CRect(0, 100, 100, 0), 0, 100, 0, 100, -1.5, -1.5,
         CPoint(-1, -1)},
        {"positive unit and a half", CRect(0, 100, 100, 0), 0, 100, 0, 100, 1.5, 1.5, CPoint(1, 1)},
        {"reversed range", CRect(0, 100, 100, 0), 100, 0, 0, 100, 25, 0, CPoint(75, 0)},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        MakeChart(chart, c.plot, c.x0, c.x1, c.y0, c.y1);
        const CPoint p = chart.TransPhyToLog(c.x, c.y);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        // The overload taking a CDoublePoint must agree with the one taking two doubles.
        const CPoint q = chart.TransPhyToLog(CDoublePoint(c.x, c.y));
        EXPECT_EQ(q.x, c.expected.x);
        EXPECT_EQ(q.y, c.expected.y);
    }
}

// The Y factor is (top - bottom) / (maximum - minimum), so its sign carries the direction of the
// axis and no separate flag is needed for it here.
TEST(ChartMappingTest, ScaleFactorsFollowThePlotAndTheRange)
{
    CChart up;
    MakeChart(up, CRect(100, 1100, 1100, 100), 0, 10, 0, 100);
    EXPECT_DOUBLE_EQ(up.GetXaxisType().m_dScale, 100.0);
    // (1100 - 100) / 100 = 10.
    EXPECT_DOUBLE_EQ(up.GetYaxisType().m_dScale, 10.0);

    CChart down;
    MakeChart(down, CRect(10, 10, 210, 110), 0, 1, 0, 1);
    EXPECT_DOUBLE_EQ(down.GetXaxisType().m_dScale, 200.0);
    // (10 - 110) / 1 = -100: a top smaller than the bottom makes the factor negative.
    EXPECT_DOUBLE_EQ(down.GetYaxisType().m_dScale, -100.0);

    // The default chart: plot (0, 1200, 1200, 0) over 0..1000 on both axes.
    CChart fresh;
    // No setter runs first, so the factors come from the constructor's plot and ranges: 1200 /
    // 1000 = 1.2.
    fresh.Scale();
    EXPECT_DOUBLE_EQ(fresh.GetXaxisType().m_dScale, 1.2);
    EXPECT_DOUBLE_EQ(fresh.GetYaxisType().m_dScale, 1.2);
}

TEST(ChartMappingTest, NewRangeTakesEffectOnlyAfterScale)
{
    CChart chart;
    MakeChart(chart, CRect(0, 100, 100, 0), 0, 100, 0, 100);
    // Both minima stay 0, so any change in the mapped point below can come only from the factors.
    chart.SetXScale(0, 50);
    chart.SetYScale(0, 10);
    EXPECT_EQ(chart.GetXMax(), 50.0);
    EXPECT_EQ(chart.GetYMax(), 10.0);
    // The getters already report the new range, yet the mapping still uses the old factor of 1, so
    // 25 maps to 25.
    EXPECT_EQ(chart.TransPhyToLog(25, 5).x, 25);
    EXPECT_EQ(chart.TransPhyToLog(25, 5).y, 5);
    chart.Scale();
    // The factors are now 100 / 50 = 2 for X and 100 / 10 = 10 for Y, so 25 * 2 and 5 * 10 both
    // give 50.
    EXPECT_EQ(chart.TransPhyToLog(25, 5).x, 50);
    EXPECT_EQ(chart.TransPhyToLog(25, 5).y, 50);
}

// Both minima come before both maxima, unlike the minimum and maximum pairs of SetXScale and
// SetYScale. Four different values make any swapped pair show up.
TEST(ChartMappingTest, SetScaleTakesXMinYMinXMaxYMax)
{
    CChart chart;
    chart.SetScale(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(chart.GetXMin(), 1.0);
    EXPECT_EQ(chart.GetYMin(), 2.0);
    EXPECT_EQ(chart.GetXMax(), 3.0);
    EXPECT_EQ(chart.GetYMax(), 4.0);
}

TEST(ChartMappingTest, InverseMappingReturnsTheDataPointWithinOneUnit)
{
    const CRect plots[] = {CRect(100, 1100, 1100, 100), CRect(10, 10, 210, 110)};
    for (const CRect& plot : plots) {
        CChart chart;
        // The Y range runs backwards, from 20 to -5, so each plot direction is also tested with a
        // Y factor of the opposite sign.
        MakeChart(chart, plot, -3.0, 7.0, 20.0, -5.0);
        // Truncation loses less than one logical unit, which is 1 / |factor| in data units. For
        // the first plot that is 1 / 100 in X and 1 / 40 in Y; fabs is needed because the Y factor
        // there is -40.
        const double xTol = 1.0 / std::fabs(chart.GetXaxisType().m_dScale);
        const double yTol = 1.0 / std::fabs(chart.GetYaxisType().m_dScale);
        for (const CDoublePoint& d : {CDoublePoint(-3, 20), CDoublePoint(0.123, 4.56),
                                      CDoublePoint(6.99, -4.99), CDoublePoint(2.5, 7.5)}) {
            const CDoublePoint back = chart.TransLogToPhy(chart.TransPhyToLog(d));
            EXPECT_NEAR(back.x, d.x, xTol);
            EXPECT_NEAR(back.y, d.y, yTol);
            // The overload taking two integers must give exactly the same doubles as the one
            // taking a point, hence the exact comparison.
            const CPoint p = chart.TransPhyToLog(d);
            const CDoublePoint same = chart.TransLogToPhy(p.x, p.y);
            EXPECT_EQ(same.x, back.x);
            EXPECT_EQ(same.y, back.y);
        }
    }
}

TEST(ChartMappingTest, RectangleOfTheRangeIsThePlotForEitherYDirection)
{
    const CRect plots[] = {CRect(100, 1100, 1100, 100), CRect(10, 10, 210, 110)};
    for (const CRect& plot : plots) {
        CChart chart;
        MakeChart(chart, plot, 0, 10, 0, 100);
        // The corners are kept as mapped and not sorted: a plot with its top above its bottom
        // comes back with top greater than bottom, otherwise the comparison would fail for one of
        // the two directions.
        EXPECT_EQ(chart.TransPhyToLog(0.0, 0.0, 10.0, 100.0), plot);
    }
    CChart chart;
    MakeChart(chart, CRect(100, 1100, 1100, 100), 0, 10, 0, 100);
    // left X(x1), top Y(y2), right X(x2), bottom Y(y1).
    EXPECT_EQ(chart.TransPhyToLog(2.0, 30.0, 4.0, 60.0), CRect(300, 700, 500, 400));
}

// With m_bLargeCoords at 0 a mapped coordinate is held to the range of a signed 16-bit integer,
// -32768 to 32767; with 1 the much wider limit kFar applies.
TEST(ChartMappingTest, SixteenBitPlatformsClampMappedCoordinates)
{
    CChart chart;
    MakeChart(chart, CRect(0, 100, 100, 0), 0, 100, 0, 100);
    EXPECT_EQ(chart.m_bLargeCoords, 1);
    EXPECT_EQ(chart.TransPhyToLog(40000, -40000).x, 40000);
    EXPECT_EQ(chart.TransPhyToLog(40000, -40000).y, -40000);
    // The flag is consulted when a point is mapped, so it takes effect without another Scale().
    chart.m_bLargeCoords = 0;
    EXPECT_EQ(chart.TransPhyToLog(40000, -40000).x, 32767);
    EXPECT_EQ(chart.TransPhyToLog(40000, -40000).y, -32768);
    // Only the 16-bit limits apply: 500 lies outside the 100 unit plot and is still returned
    // unchanged.
    EXPECT_EQ(chart.TransPhyToLog(500, 500).x, 500);
}

// Restores the platform id the version information reports.
class ReportedPlatform
{
public:
    // The setter hands back the id it replaces, which is kept for the destructor, so nested
    // objects unwind to the right id and a failed assertion that leaves the scope restores it too.
    explicit ReportedPlatform(DWORD id) : m_previous(vrk::core::SetReportedPlatformId(id)) {}
    ~ReportedPlatform() { vrk::core::SetReportedPlatformId(m_previous); }
    // A copy would restore the id a second time, possibly after another object had changed it.
    ReportedPlatform(const ReportedPlatform&) = delete;
    ReportedPlatform& operator=(const ReportedPlatform&) = delete;

private:
    DWORD m_previous;
};

TEST(ChartMappingTest, ConstructionAsksThePlatformWhetherCoordinatesAreSixteenBit)
{
    struct Case
    {
        DWORD platformId;
        int largeCoords;
        int farX; // where data 40000 lands with one unit per data unit
    };
    const Case cases[] = {
        {VER_PLATFORM_WIN32_NT, 1, 40000},
        {VER_PLATFORM_WIN32_WINDOWS, 0, 32767}, // the family with 16-bit coordinates
        {VER_PLATFORM_WIN32s, 1, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("platform id " + std::to_string(c.platformId));
        // The chart is held by pointer so that it can be constructed inside the inner scope and
        // outlive it.
        std::unique_ptr<CChart> chart;
        {
            // The id is replaced only while the constructor runs. It is restored at the closing
            // brace, so the checks below see what the chart stored and not a fresh query.
            ReportedPlatform platform(c.platformId);
            chart = std::make_unique<CChart>();
        }
        // Asked once, at construction: the answer stays with the chart.
        EXPECT_EQ(chart->m_bLargeCoords, c.largeCoords);
        // Plot and ranges are both 100 wide, so the factor is 1 and data 40000 would land at 40000
        // if nothing limited it.
        MakeChart(*chart, CRect(0, 100, 100, 0), 0, 100, 0, 100);
        EXPECT_EQ(chart->TransPhyToLog(40000, 50).x, c.farX);
        EXPECT_EQ(chart->TransPhyToLog(40000, 50).y, 50);
    }
}

TEST(ChartMappingTest, ZeroWidthRangeAndFarValuesStayDefined)
{
    // A zero-width range makes the scale infinite: the range end itself maps to the
    // origin (0 x infinity), everything else to the clamped extremes, never wrapped.
    CChart chart;
    // 1000 / 0 gives an infinite factor on both axes.
    MakeChart(chart, CRect(100, 1100, 1100, 100), 5.0, 5.0, 2.0, 2.0);
    EXPECT_TRUE(std::isinf(chart.GetXaxisType().m_dScale));
    // 0 * infinity is NaN, which counts as no offset, so the point falls on the plot's left and
    // bottom edges at 100.
    const CPoint origin = chart.TransPhyToLog(5.0, 2.0);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 100);
    // 1 * infinity is infinite and must be limited before it becomes an integer. The result is
    // kFar itself, not kFar plus the plot's 100.
    const CPoint above = chart.TransPhyToLog(6.0, 3.0);
    EXPECT_EQ(above.x, kFar);
    EXPECT_EQ(above.y, kFar);
    const CPoint below = chart.TransPhyToLog(4.0, 1.0);
    EXPECT_EQ(below.x, -kFar);
    EXPECT_EQ(below.y, -kFar);

    CChart far;
    MakeChart(far, CRect(0, 100, 100, 0), 0, 100, 0, 100);
    // These values are finite but far beyond an int, and converting them unchecked would be
    // undefined behaviour in C++.
    EXPECT_EQ(far.TransPhyToLog(1e300, -1e300).x, kFar);
    EXPECT_EQ(far.TransPhyToLog(1e300, -1e300).y, -kFar);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With a finite factor too, NaN means no offset, and the left edge of this plot is 0.
    EXPECT_EQ(far.TransPhyToLog(nan, nan).x, 0);
    MakeChart(chart, CRect(100, 1100, 1100, 100), 5.0, 5.0, 2.0, 2.0);
    // The narrower limits apply to infinite offsets as well: x = 6 lies above the range end 5, and
    // y = 1 lies below 2.
    chart.m_bLargeCoords = 0;
    EXPECT_EQ(chart.TransPhyToLog(6.0, 1.0).x, 32767);
    EXPECT_EQ(chart.TransPhyToLog(6.0, 1.0).y, -32768);
}

// Long lines are mapped with the factors read once; every point must land where
// TransPhyToLog puts it, including the far, infinite, NaN and overflowing cases above.
TEST(ChartMappingTest, MappingManyPointsAtOnceMatchesPointByPoint)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    struct Range
    {
        double x0, x1, y0, y1;
    };
    // An ordinary range, a wide X range with Y reversed, a zero width, a width larger than a
    // double can hold, and a tiny X range beside a huge Y range. For the first plot the tiny one
    // has a factor of 1000 / 1e-300 = 1e303.
    const Range ranges[] = {{0, 10, 0, 100},
                            {-1e6, 1e6, 3, -3},
                            {5, 5, 2, 2},
                            {-big, big, -big, big},
                            {0, 1e-300, 0, 1e300}};
    // Sixteen values, used for X and Y in every combination, give 256 pairs.
    const double values[] = {0,     0.99,   -0.5, -1.5, 5,   7.25, 1e6, -1e6,
                             1e300, -1e300, big,  -big, inf, -inf, nan, 4.4e-7};
    for (const Range& r : ranges) {
        for (int large : {1, 0}) {
            for (const CRect& plot : {CRect(100, 1100, 1100, 100), CRect(10, 10, 210, 110)}) {
                CChart chart;
                MakeChart(chart, plot, r.x0, r.x1, r.y0, r.y1);
                // The flag is set before the FastMapping is built, because the map takes its
                // factors from the chart once.
                chart.m_bLargeCoords = large;
                const vrk::chart::FastMapping map(chart, chart.GetViewOrigin());
                std::vector<double> xs;
                std::vector<double> ys;
                for (double x : values) {
                    for (double y : values) {
                        const CPoint want = chart.TransPhyToLog(x, y);
                        const CPoint got = map.Point(x, y);
                        ASSERT_EQ(got.x, want.x) << r.x0 << " " << x;
                        ASSERT_EQ(got.y, want.y) << r.y0 << " " << y;
                        xs.push_back(x);
                        ys.push_back(y);
                    }
                }
                // All of them at once, and runs of finite values only (the quick pass),
                // with whether every pair was finite.
                // Each pair also after a point in range, so that a batch may need a limit on
                // one side of one coordinate only.
                const size_t pairs = xs.size();
                // The bound is the count taken before the loop, since the vectors grow inside it.
                // The first 256 entries stay as they were, and 512 more follow: (5, 5), pair 0,
                // (5, 5), pair 1 and so on, 768 in all.
                for (size_t i = 0; i < pairs; ++i) {
                    xs.push_back(5);
                    ys.push_back(5);
                    xs.push_back(xs[i]);
                    ys.push_back(ys[i]);
                }
                std::vector<size_t> starts;
                // A step of 37 is no multiple of the 16 values, so the runs begin at different Y
                // values: 0, 37 and 74 are entries 0, 5 and 10 of the list.
                for (size_t first = 0; first < pairs; first += 37)
                    starts.push_back(first);
                // A step of two keeps each start on a (5, 5) entry, so a run of two is that point
                // followed by one tested pair.
                for (size_t first = pairs; first < xs.size(); first += 2)
                    starts.push_back(first);
                for (const size_t first : starts) {
                    for (size_t n : {size_t{1}, size_t{2}, size_t{5}, xs.size() - first}) {
                        // Near the end the fixed lengths are cut to what is left: from entry 766 a
                        // run of five becomes two. At least one point always remains, because each
                        // start is below the size.
                        n = std::min(n, xs.size() - first);
                        std::vector<CPoint> got(n);
                        RECT bounds{};
                        const bool finite = map.Points(&xs[first], &ys[first], static_cast<int>(n),
                                                       got.data(), &bounds);
                        bool wantFinite = true;
                        const CPoint p0 = chart.TransPhyToLog(xs[first], ys[first]);
                        // Seeded with the first mapped point and not with zeros, which would pull
                        // 0 into the bounds of a run lying wholly on one side of it.
                        RECT wantBounds{p0.x, p0.y, p0.x, p0.y};
                        for (size_t i = 0; i < n; ++i) {
                            const CPoint want = chart.TransPhyToLog(xs[first + i], ys[first + i]);
                            ASSERT_EQ(got[i].x, want.x) << xs[first + i];
                            ASSERT_EQ(got[i].y, want.y) << ys[first + i];
                            // This is about the data, not the result: 1e300 counts as finite even
                            // where its coordinate is limited. Points that are not finite are
                            // still mapped and still widen the bounds.
                            wantFinite &=
                                std::isfinite(xs[first + i]) && std::isfinite(ys[first + i]);
                            // Left and top are the smallest coordinates and right and bottom the
                            // largest ones, whichever way Y runs, so top is not the upper edge in
                            // a chart with Y up. The largest values are included, not one past
                            // them.
                            wantBounds.left = std::min(wantBounds.left, want.x);
                            wantBounds.right = std::max(wantBounds.right, want.x);
                            wantBounds.top = std::min(wantBounds.top, want.y);
                            wantBounds.bottom = std::max(wantBounds.bottom, want.y);
                        }
                        ASSERT_EQ(finite, wantFinite) << first << " " << n;
                        ASSERT_EQ(bounds.left, wantBounds.left) << first << " " << n;
                        ASSERT_EQ(bounds.top, wantBounds.top) << first << " " << n;
                        ASSERT_EQ(bounds.right, wantBounds.right) << first << " " << n;
                        ASSERT_EQ(bounds.bottom, wantBounds.bottom) << first << " " << n;
                    }
                }
            }
        }
    }
}

// The stored argument is passed in every mode, also where the mode ignores it, so that a value
// leaking through would show.
struct LocationCase
{
    const char* name;
    short mode;
    double stored; // argument of SetXloc / SetYloc
    int border;
    double expected;
};

TEST(ChartMappingTest, AxisLocationByModeFrameAndRange)
{
    // X axis over a Y range -1..3, Y axis over an X range -10..20.
    const LocationCase xCases[] = {
        {"mode 3 lowered to the maximum", 3, 5.0, 1, 3.0},
        {"mode 3 raised to the minimum", 3, -4.0, 1, -1.0},
        {"mode 3 inside", 3, 1.25, 0, 1.25},
        {"mode 2 stores 0", 2, 7.0, 1, 0.0},
        {"mode 0 with frame keeps the stored 0", 0, 9.0, 1, 0.0},
        {"mode 0 without frame", 0, 9.0, 0, -1.0},
        {"mode 1 without frame", 1, 9.0, 0, 3.0},
        {"mode 1 with frame", 1, 9.0, 1, 0.0},
    };
    for (const LocationCase& c : xCases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        chart.SetScale(-10.0, -1.0, 20.0, 3.0);
        chart.SetPlotBorder(c.border != 0);
        chart.SetXloc(c.mode, c.stored);
        EXPECT_EQ(chart.m_nXAxisLoc, c.mode);
        // Only mode 3 records the argument; the other modes record 0. The record also keeps a
        // value outside the range, such as 5.0, because the limiting to 3.0 happens when the
        // location is read.
        EXPECT_EQ(chart.GetXaxisType().m_dLocation, c.mode == 3 ? c.stored : 0.0);
        // The location of the X axis is a Y value. Without a frame, mode 0 gives the Y minimum -1
        // and mode 1 the maximum 3; with a frame both give the stored 0.
        EXPECT_DOUBLE_EQ(chart.GetXAxisLocation(), c.expected);
    }
    const LocationCase yCases[] = {
        {"mode 3 inside", 3, 12.5, 1, 12.5},
        {"mode 3 lowered to the maximum", 3, 50.0, 1, 20.0},
        {"mode 3 raised to the minimum", 3, -50.0, 0, -10.0},
        {"mode 2 stores 0", 2, 4.0, 1, 0.0},
        {"mode 0 without frame", 0, 0.0, 0, -10.0},
        {"mode 1 without frame", 1, 0.0, 0, 20.0},
        {"mode 1 with frame", 1, 0.0, 1, 0.0},
    };
    for (const LocationCase& c : yCases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        chart.SetScale(-10.0, -1.0, 20.0, 3.0);
        chart.SetPlotBorder(c.border != 0);
        chart.SetYloc(c.mode, c.stored);
        EXPECT_EQ(chart.m_nYAxisLoc, c.mode);
        EXPECT_EQ(chart.GetYaxisType().m_dLocation, c.mode == 3 ? c.stored : 0.0);
        // The same rules with the ranges exchanged: the Y axis crosses at an X value, held within
        // -10 to 20.
        EXPECT_DOUBLE_EQ(chart.GetYAxisLocation(), c.expected);
    }

    // A crossing value outside the range is kept inside it even for 0 itself.
    CChart chart;
    chart.SetScale(0.0, 2.0, 10.0, 5.0);
    chart.SetXloc(2, 0.0);
    EXPECT_DOUBLE_EQ(chart.GetXAxisLocation(), 2.0);
}

TEST(ChartMappingTest, AreaAccessorsNameTheRecordsThemselves)
{
    CChart chart;
    chart.SetChartRect(CRect(0, 500, 600, 0));
    chart.SetPlotRect(CRect(50, 450, 550, 50));
    // Comparing addresses proves that the accessors refer to the chart's own records; equal but
    // copied rectangles would fail.
    EXPECT_EQ(&chart.GetChartRect(), &chart.GetChartWndType().m_Rect);
    EXPECT_EQ(&chart.GetPlotRect(), &chart.GetPlotWndType().m_Rect);
    EXPECT_EQ(chart.GetChartRect(), CRect(0, 500, 600, 0));
    EXPECT_EQ(chart.GetPlotRect(), CRect(50, 450, 550, 50));
    // The origin is the plot's left and bottom edge, the point to which the two range minima map.
    EXPECT_EQ(chart.GetViewOrigin(), CPoint(50, 50));
    EXPECT_EQ(chart.GetAreaBrush(0), &chart.m_PlotWnd.m_Brush);
    EXPECT_EQ(chart.GetAreaBrush(1), &chart.m_ChartWnd.m_Brush);
    // Index 0 is the plot area and 1 the chart area. Other indices yield null, so a caller with an
    // unchecked index has to test the pointer.
    EXPECT_EQ(chart.GetAreaBrush(2), nullptr);
    EXPECT_EQ(chart.GetAreaPen(0), &chart.m_PlotWnd.m_Pen);
    EXPECT_EQ(chart.GetAreaPen(1), &chart.m_ChartWnd.m_Pen);
    EXPECT_EQ(chart.GetAreaPen(7), nullptr);
}

} // namespace
