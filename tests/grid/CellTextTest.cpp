/*
 * Checks the helpers that turn numbers into cell text and cell text into numbers. IsSafeFormat
 * judges a printf-style format for one kind of value, and FormatReal and FormatInteger print with
 * a default where the format does not suit theirs. ParseOperation reads a two-operand expression
 * whose Result is then computed, while TruncateToInt brings a real into the int range. The tests
 * share no state.
 */
#include <vrk07/grid/detail/CellText.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using vrk::grid::FormatInteger;
using vrk::grid::FormatKind;
using vrk::grid::FormatReal;
using vrk::grid::IsSafeFormat;

TEST(NumberFormat, OneBoundedConversionOfTheRightKindIsAccepted)
{
    struct Case
    {
        const char* format;
        bool real;
        bool integer;
    };
    // A formatter has one value to print, so a second conversion or a * would read an argument
    // that is not there, and %n would write through one. %% does not count as a conversion, and 64
    // is the largest width or precision accepted.
    const Case cases[] = {
        {"%.4g", true, false},
        {"%.0lf", true, false},
        {"%e", true, false},
        {"%+08.3f mm", true, false},
        {"%A", true, false},
        {"100%% = %.1f%%", true, false},
        {"%d", false, true},
        {"%5i", false, true},
        {"0x%08X", false, true},
        {"%lu", false, true},
        {"%o", false, true},
        {"%64.64f", true, false},
        // refused for both kinds
        {"%s", false, false},
        {"%n", false, false},
        {"%*d", false, false},
        {"%.*f", false, false},
        {"%d %d", false, false},
        {"%f%f", false, false},
        {"no conversion", false, false},
        {"", false, false},
        {"%", false, false},
        {"%65f", false, false},
        {"%.65f", false, false},
        {"%99999999999d", false, false},
        {"%Lf", false, false},
        {"%hd", false, false},
        {"%lld", false, false},
        {"%c", false, false},
        {"%p", false, false},
        {"%1$d", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeFormat(c.format, FormatKind::Real), c.real) << c.format;
        EXPECT_EQ(IsSafeFormat(c.format, FormatKind::Integer), c.integer) << c.format;
    }
    EXPECT_FALSE(IsSafeFormat(nullptr, FormatKind::Real));
}

TEST(NumberFormat, RefusedFormatsPrintWithTheDefault)
{
    EXPECT_EQ(FormatReal("%.2f", 1.0 / 3), "0.33");
    EXPECT_EQ(FormatReal("%s", 7.0), "7");
    EXPECT_EQ(FormatReal("%n", 2.5), "2.5");
    EXPECT_EQ(FormatReal("%d", 2.5), "2.5"); // an integer conversion does not fit a real
    EXPECT_EQ(FormatReal("%f %f", 1.0), "1");
    EXPECT_EQ(FormatInteger("%d", 42), "42");
    EXPECT_EQ(FormatInteger("%ld items", -3), "-3 items");
    EXPECT_EQ(FormatInteger("%.3f", 42), "42"); // a real conversion does not fit an int
    EXPECT_EQ(FormatInteger("%*d", 42), "42");
    // 1e300 has 301 digits before the point, so the width of 64 adds nothing and the text is 366
    // characters long.
    EXPECT_EQ(FormatReal("%64.64f", 1e300).GetLength(), 301 + 1 + 64);
}

TEST(CellArithmetic, TheFirstOperatorKindSplitsTheText)
{
    struct Case
    {
        const char* text;
        double result;
    };
    // * is looked for before +, and - before /. So 1+2*3 splits into 1+2, read as 1, and 3, giving
    // 3; -7/2 splits into nothing, which counts as 0, and 7/2, read as 7.
    const Case cases[] = {
        {"2*3.5", 7}, {"7/2", 3.5}, {"-7/2", -7}, {"1+2*3", 3},   {"10-4", 6},
        {"*5", 0},    {"5-", 5},    {"a+b", 0},   {"3e2+1", 301},
    };
    for (const Case& c : cases) {
        const auto op = vrk::grid::ParseOperation(c.text);
        ASSERT_TRUE(op) << c.text;
        EXPECT_DOUBLE_EQ(op->Result(), c.result) << c.text;
    }
    EXPECT_FALSE(vrk::grid::ParseOperation("5"));
    EXPECT_FALSE(vrk::grid::ParseOperation(""));
}

TEST(CellArithmetic, IntegerResultsTruncateAndSaturate)
{
    using vrk::grid::TruncateToInt;
    EXPECT_EQ(TruncateToInt(3.9), 3);
    EXPECT_EQ(TruncateToInt(-3.9), -3);
    EXPECT_EQ(TruncateToInt(1e20), INT_MAX);
    EXPECT_EQ(TruncateToInt(-1e20), INT_MIN);
    EXPECT_EQ(TruncateToInt(2147483647.5), INT_MAX);
    // Infinity does not saturate as 1e20 does; like NaN it has no integer result.
    EXPECT_FALSE(TruncateToInt(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(TruncateToInt(std::nan("")));
}
