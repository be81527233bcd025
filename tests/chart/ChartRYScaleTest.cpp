// Automatic scaling of the multi-series chart: the rounding functions, the whole-chart
// modes, per-axis scaling by flags, range queries and the top-down orientation.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

CDoubleArray Values(std::initializer_list<double> values)
{
    CDoubleArray a;
    for (double v : values) {
        a.Add(v);
    }
    return a;
}

void AddSeries(CChartRY& chart, std::initializer_list<double> x, std::initializer_list<double> y)
{
    CDoubleArray xa = Values(x);
    CDoubleArray ya = Values(y);
    chart.AddData(xa, ya, 1, CString("s"), 0);
}

struct Range
{
    double min, max;
};

Range XRange(CChartRY& c)
{
    return {c.GetXMin(), c.GetXMax()};
}

Range YRange(CChartRY& c)
{
    return {c.GetYMin(), c.GetYMax()};
}

} // namespace

TEST(ChartRYScaleTest, HalfStepRoundingMovesEveryEndOutward)
{
    struct Case
    {
        double x, up, down;
    };
    const Case cases[] = {
        {3.2, 3.5, 3.0}, {3.5, 4.0, 3.5},    {3.7, 4.0, 3.5}, {3.0, 3.5, 2.5},      {100, 150, 50},
        {0.0, 0.0, 0.0}, {-3.2, -3.0, -3.5}, {9.9, 10, 9.5},  {0.032, 0.035, 0.03},
    };
    CChartRY chart;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(chart.FindUpperScale(c.x), c.up);
        EXPECT_DOUBLE_EQ(chart.FindLowerScale(c.x), c.down);
    }
}

TEST(ChartRYScaleTest, GridAlignedRoundingGivesWholeSteps)
{
    struct Case
    {
        double x;
        int n;
        double expected;
        bool upper;
    };
    const Case cases[] = {
        {32, 11, 40, true},    {140, 11, 150, true}, {2.5, 11, 10, true}, {0.5, 11, 1, true},
        {32, 1, 35, true},     {250, 11, 20, false}, {3.2, 11, 0, false}, {0, 11, 0, false},
        {-32, 11, -40, false}, {-2.5, 11, 0, true},  {32, 0, 30, false},
    };
    CChartRY chart;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " n=" << c.n << (c.upper ? " up" : " down"));
        const double r = c.upper ? chart.FindUpperScale(c.x, c.n) : chart.FindLowerScale(c.x, c.n);
        EXPECT_DOUBLE_EQ(r, c.expected);
    }
    // Zero rounded up through the negative branch keeps the sign of -0.0.
    EXPECT_TRUE(std::signbit(chart.FindUpperScale(0.0, 11)));
}

TEST(ChartRYScaleTest, FindAutoMaxPicksTheNextNiceInterval)
{
    struct Case
    {
        double x;
        int n;
        double expected;
    };
    const Case cases[] = {
        {35, 10, 40},  {1000, 10, 1250}, {2, 1, 2.5},   {9, 11, 11},  {0.00001, 1, 0.0001},
        {0, 3, 3e-10}, {-5, 2, 2e-10},   {7.4, 1, 7.5}, {75, 1, 100},
    };
    CChartRY chart;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " / " << c.n);
        EXPECT_NEAR(chart.FindAutoMax(c.x, c.n), c.expected, std::fabs(c.expected) * 1e-12);
    }
}

TEST(ChartRYScaleTest, FindAutoMaxEndsForEveryInput)
{
    CChartRY chart;
    // No intervals would make the step infinite: they count as one interval.
    EXPECT_DOUBLE_EQ(chart.FindAutoMax(35, 0), 40);
    EXPECT_DOUBLE_EQ(chart.FindAutoMax(35, -4), 40);
    // Nothing nice lies above infinity or NaN: the value comes back.
    EXPECT_EQ(chart.FindAutoMax(kInf, 10), kInf);
    EXPECT_TRUE(std::isnan(chart.FindAutoMax(kNaN, 10)));
    EXPECT_DOUBLE_EQ(chart.FindAutoMax(-kInf, 10), 1e-10 * 10);
    // The largest finite values end in the last decades.
    EXPECT_GT(chart.FindAutoMax(1e300, 1), 1e300);
    EXPECT_EQ(chart.FindAutoMax(std::numeric_limits<double>::max(), 1),
              std::numeric_limits<double>::max());
}

TEST(ChartRYScaleTest, ScaleChartWithoutSeriesChangesNothing)
{
    CChartRY chart;
    chart.SetXScale(0, 500); // not yet applied to the factors
    for (int mode = 0; mode <= 6; ++mode) {
        chart.ScaleChart(mode);
        EXPECT_DOUBLE_EQ(chart.m_XAxis.m_dScale, 1.0) << mode;
        EXPECT_DOUBLE_EQ(chart.GetXMax(), 500) << mode;
    }
    chart.ScaleChart(7);
    EXPECT_DOUBLE_EQ(chart.m_XAxis.m_dScale, 1200.0 / 500.0);
}

TEST(ChartRYScaleTest, ModesChooseTheRangesFromTheData)
{
    struct Case
    {
        int mode;
        Range x, y;
    };
    // X data 3.2 .. 32, Y data -2 .. 9; 11 grid positions on both axes.
    const Case cases[] = {
        {0, {3.2, 32}, {-2, 9}}, {1, {0, 40}, {-5.5, 11}}, {2, {3, 35}, {-2.5, 9.5}},
        {3, {0, 40}, {-10, 10}}, {4, {3.2, 32}, {0, 10}},  {5, {0, 40}, {-2, 9}},
        {6, {0, 40}, {0, 10}},   {8, {3.2, 32}, {-2, 9}},  {-1, {3.2, 32}, {-2, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CChartRY chart;
        AddSeries(chart, {3.2, 10, 32}, {-2, 9, 4});
        chart.ScaleChart(c.mode);
        EXPECT_DOUBLE_EQ(chart.GetXMin(), c.x.min);
        EXPECT_DOUBLE_EQ(chart.GetXMax(), c.x.max);
        EXPECT_DOUBLE_EQ(chart.GetYMin(), c.y.min);
        EXPECT_DOUBLE_EQ(chart.GetYMax(), c.y.max);
        // Every mode ends with fresh scale factors.
        EXPECT_DOUBLE_EQ(chart.m_XAxis.m_dScale, 1200.0 / (c.x.max - c.x.min));
        EXPECT_DOUBLE_EQ(chart.m_YAxis.m_dScale, 1200.0 / (c.y.max - c.y.min));
    }
}

TEST(ChartRYScaleTest, EqualEndsAndEmptySeries)
{
    struct Case
    {
        const char* name;
        double value;
        Range y;
    };
    // A constant series spans [0, v]; a constant negative one would turn the range
    // upside down and is not applied.
    const Case cases[] = {
        {"positive", 4, {0, 4}}, {"zero", 0, {0, 1}}, {"negative", -4, {0, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartRY chart;
        AddSeries(chart, {1, 2, 3}, {c.value, c.value, c.value});
        chart.ScaleChart(0);
        EXPECT_DOUBLE_EQ(chart.GetYMin(), c.y.min);
        EXPECT_DOUBLE_EQ(chart.GetYMax(), c.y.max);
    }

    // A series without points counts as [0, 0].
    CChartRY chart;
    AddSeries(chart, {5, 10}, {5, 10});
    chart.AddEmptyDataSerials(2);
    chart.ScaleChart(0);
    EXPECT_DOUBLE_EQ(chart.GetYMin(), 0);
    EXPECT_DOUBLE_EQ(chart.GetYMax(), 10);
}

TEST(ChartRYScaleTest, ModeOneKeepsTheXMinimumAndSetsTheGridCounts)
{
    CChartRY chart;
    AddSeries(chart, {0, 33}, {1, 2});
    chart.SetXScale(5, 100);
    chart.SetAxisSubGridNum(3, 0);
    chart.ScaleChart(1);
    EXPECT_DOUBLE_EQ(chart.GetXMin(), 5);
    EXPECT_DOUBLE_EQ(chart.GetXMax(), 35);
    EXPECT_EQ(chart.m_XAxis.m_nGridNum, 4);
    EXPECT_EQ(chart.m_XSubGrid.m_nGridNum, 11);

    // The Y zero line lies a third of the height from the side the data reach farther.
    CChartRY down;
    AddSeries(down, {0, 1}, {-9, 2});
    down.ScaleChart(1);
    EXPECT_DOUBLE_EQ(down.GetYMin(), -11);
    EXPECT_DOUBLE_EQ(down.GetYMax(), 5.5);

    // A Y grid count of zero must not hang the nice-value search.
    CChartRY noGrid;
    AddSeries(noGrid, {0, 1}, {0, 9});
    noGrid.SetGridNum(0, 1);
    noGrid.ScaleChart(1);
    EXPECT_DOUBLE_EQ(noGrid.GetYMax(), 10);
}

TEST(ChartRYScaleTest, NonFiniteValuesStayOutOfTheRanges)
{
    CChartRY chart;
    AddSeries(chart, {0, kNaN, 2, kInf, 4}, {1, 5, -kInf, kNaN, 3});
    chart.ScaleChart(0);
    EXPECT_DOUBLE_EQ(chart.GetXMin(), 0);
    EXPECT_DOUBLE_EQ(chart.GetXMax(), 4);
    EXPECT_DOUBLE_EQ(chart.GetYMin(), 1);
    EXPECT_DOUBLE_EQ(chart.GetYMax(), 5);

    // A series with nothing finite counts like an empty one.
    CChartRY bad;
    AddSeries(bad, {kNaN, kInf}, {kNaN, -kInf});
    AddSeries(bad, {2, 6}, {2, 6});
    double lo = -1;
    double hi = -1;
    bad.GetRangeFromData(0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(hi, 6);
}

TEST(ChartRYScaleTest, ZerosOfBothSignsGiveTheFirstOnesSign)
{
    // A zero end of the data range is the first zero of the array, as Min and Max keep it,
    // wherever the zeros lie: a "-0" would show in the tick labels.
    struct Case
    {
        const char* name;
        std::initializer_list<double> values;
        bool negativeMin; // sign of the zero minimum of the values
        bool negativeMax; // sign of the zero maximum of the negated values
    };
    const Case cases[] = {
        {"short", {0.0, -0.0, 1}, false, true},
        {"adjacent lanes", {0.0, -0.0, 1, 2}, false, true},
        {"minus first", {-0.0, 0.0, 1, 2}, true, false},
        {"far lanes", {1, 0.0, 2, -0.0, 3}, false, true},
        {"tail", {3, 2, 1, 5, 0.0, 4, -0.0}, false, true},
        {"all zeros", {-0.0, 0.0, 0.0, 0.0, 0.0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoubleArray values = Values(c.values);
        CDoubleArray negated = Values(c.values);
        negated.MulBy(-1.0);
        ASSERT_EQ(std::signbit(values.Min()), c.negativeMin);
        ASSERT_EQ(std::signbit(negated.Max()), c.negativeMax);
        CChartRY chart;
        chart.AddData(values, negated, 1, CString("s"), 0);
        double lo = 5;
        double hi = 5;
        chart.GetRangeFromData(0, lo, hi);
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(std::signbit(lo), c.negativeMin);
        if (negated.Min() == 0.0) {
            continue; // all zeros: the equal-ends rule makes the maximum 1
        }
        chart.GetRangeFromData(1, lo, hi);
        EXPECT_EQ(hi, 0.0);
        EXPECT_EQ(std::signbit(hi), c.negativeMax);
    }
}

TEST(ChartRYScaleTest, ScaleChartExFollowsItsFlags)
{
    struct Case
    {
        const char* name;
        int axis;
        DWORD flags;
        double min, max;
        Range expected;
    };
    // Data: X 3.2 .. 32, Y -2 .. 9; defaults: both ranges 0 .. 1000.
    const Case cases[] = {
        {"exact", 0, 0, 2, 9, {2, 9}},
        {"exact, upside down is refused", 0, 0, 9, 2, {0, 1000}},
        {"both ends from the data", 0, 0x08, 0, 0, {3, 35}},
        {"0x08 wins over 0x20", 1, 0x28, 0, 0, {-2.5, 9.5}},
        {"grid aligned", 0, 0x48, 0, 0, {0, 40}},
        {"maximum from the data", 0, 0x20, 1, 0, {1, 35}},
        {"maximum; data below the given minimum", 1, 0x20, 1, 0, {0.5, 9.5}},
        {"minimum from the data", 0, 0x10, 0, 50, {3, 50}},
        {"minimum and maximum", 0, 0x30, 0, 0, {3, 35}},
        {"other axis numbers act on Y", 2, 0, 2, 9, {2, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartRY chart;
        AddSeries(chart, {3.2, 10, 32}, {-2, 9, 4});
        chart.ScaleChartEx(c.axis, c.flags, c.min, c.max);
        const Range r = c.axis == 0 ? XRange(chart) : YRange(chart);
        EXPECT_DOUBLE_EQ(r.min, c.expected.min);
        EXPECT_DOUBLE_EQ(r.max, c.expected.max);
        EXPECT_DOUBLE_EQ(chart.m_XAxis.m_dScale, 1200.0 / (chart.GetXMax() - chart.GetXMin()));
    }
}

TEST(ChartRYScaleTest, ScaleChartExWithoutSeriesRoundsTheGivenBounds)
{
    CChartRY chart;
    chart.ScaleChartEx(0, 0x08, 3.2, 32);
    EXPECT_DOUBLE_EQ(chart.GetXMin(), 3);
    EXPECT_DOUBLE_EQ(chart.GetXMax(), 35);
    chart.ScaleChartEx(1, 0x30, 3.2, 32);
    EXPECT_DOUBLE_EQ(chart.GetYMin(), 3);
    EXPECT_DOUBLE_EQ(chart.GetYMax(), 35);
}

TEST(ChartRYScaleTest, RecordFormScalesXThenY)
{
    CChartRY chart;
    AddSeries(chart, {3.2, 32}, {-2, 9});
    CScaleType x;
    CScaleType y;
    y.m_dwFlags = 0;
    y.m_dMin = -1;
    y.m_dMax = 1;
    chart.ScaleChartEx(x, y);
    EXPECT_DOUBLE_EQ(chart.GetXMin(), 3);
    EXPECT_DOUBLE_EQ(chart.GetXMax(), 35);
    EXPECT_DOUBLE_EQ(chart.GetYMin(), -1);
    EXPECT_DOUBLE_EQ(chart.GetYMax(), 1);
}

TEST(ChartRYScaleTest, RangeQueries)
{
    CChartRY chart;
    chart.SetXScale(-1, 7);
    double lo = 42;
    double hi = 43;
    chart.GetRange(0, 0x02, lo, hi); // data range of a chart without series: untouched
    EXPECT_DOUBLE_EQ(lo, 42);
    EXPECT_DOUBLE_EQ(hi, 43);
    AddSeries(chart, {5, 6}, {1, 2});
    chart.GetRange(0, 0x03, lo, hi); // 0x01 is tested first
    EXPECT_DOUBLE_EQ(lo, 42);
    chart.GetRange(0, 0x02, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 5);
    EXPECT_DOUBLE_EQ(hi, 6);
    chart.GetRange(0, 0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -1);
    EXPECT_DOUBLE_EQ(hi, 7);
    chart.GetRange(1, 0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(hi, 1000);

    EXPECT_EQ(chart.GetGridNum(0), 11);
    chart.SetGridNum(6, 1);
    EXPECT_EQ(chart.GetGridNum(1), 6);
    EXPECT_EQ(chart.GetGridNum(5), 5);
    EXPECT_DOUBLE_EQ(chart.round(2.5), 3.0);
    EXPECT_DOUBLE_EQ(chart.round(-2.5), -2.0);
}

TEST(ChartRYScaleTest, TopDownScaleRaisesAFractionalXMaximum)
{
    struct Case
    {
        double xmax;
        short decimals;
        double expected;
    };
    const Case cases[] = {{7.3, 0, 8}, {3.05, 1, 3.1}, {3.25, 1, 3.25}, {7, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xmax);
        CChartRY chart;
        chart.m_bTopDown = 1;
        chart.SetPlotRect(CRect(100, 1100, 1100, 100));
        chart.SetXScale(0, c.xmax);
        chart.SetYScale(0, 10);
        chart.SetTicDecimal(c.decimals, 0);
        chart.Scale();
        EXPECT_NEAR(chart.GetXMax(), c.expected, 1e-12);
        EXPECT_DOUBLE_EQ(chart.m_YAxis.m_dScale, -100.0);
        // Y minimum at the top edge, values growing downward.
        EXPECT_EQ(chart.TransPhyToLog(0, 0), CPoint(100, 1100));
        EXPECT_EQ(chart.TransPhyToLog(0, 10), CPoint(100, 100));
    }
}
