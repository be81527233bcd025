/*
 * Pins down what CString::Format writes, by comparing its output with literal text. The tests go
 * from ordinary printf conversions to arguments that do not fit their conversion, then to very
 * long output and to calls where the string is its own argument. The helper F turns a format and
 * its arguments into a fresh CString, so a table row is one call beside its expected text.
 */
#include <vrk07/platform/core/String.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

template <class... Args> CString F(const char* fmt, const Args&... args)
{
    CString s;
    s.Format(fmt, args...);
    return s;
}

enum class Shade : short
{
    Dark = 3
};

// The argument's own type decides how wide an integer is read, so a 64-bit value survives a plain
// %d, while 4000000000u becomes 4000000000 - 2^32 = -294967296. Explicit h and hh still narrow:
// 70000 - 65536 = 4464 and 300 - 256 = 44. A pointer prints as 16 uppercase digits without a
// prefix.
TEST(FormatTest, ConversionsMatchPrintf)
{
    const void* ptr = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1234ABCD));
    struct
    {
        CString got;
        const char* expected;
    } cases[] = {
        {F("%d", 42), "42"},
        {F("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {F("%+d % d %i", 5, 5, -7), "+5  5 -7"},
        {F("%x %X %o %#x", 255, 255, 8, 255), "ff FF 10 0xff"},
        {F("%u %x", -1, -1), "4294967295 ffffffff"},
        {F("%llx", -1LL), "ffffffffffffffff"},
        {F("%d", 1LL << 40), "1099511627776"},
        {F("%d", 4000000000u), "-294967296"}, // read as the int it is passed as
        {F("%hd %hhu", 70000, 300), "4464 44"},
        {F("%I64d %ld %lu %zu", 5LL, 6L, 7UL, static_cast<std::size_t>(8)), "5 6 7 8"},
        {F("%d %d %d", true, 'A', Shade::Dark), "1 65 3"},
        {F("%c%3c|%-3c|", 'A', 'B', 'C'), "A  B|C  |"},
        {F("%s %s %s", "abc", CString("xyz"), std::string("q")), "abc xyz q"},
        {F("%.2s|%-4s|%4s", "abcdef", "ab", "ab"), "ab|ab  |  ab"},
        {F("%s", static_cast<const char*>(nullptr)), "(null)"},
        {F("%f", 1.5), "1.500000"},
        {F("%.2f %.0f", 3.14159, 2.5), "3.14 2"},
        {F("%.5g", 123456.0), "1.2346e+05"},
        {F("%.5g|%g", 0.5, 0.0001), "0.5|0.0001"},
        {F("%e %E", 1.0, 2.0), "1.000000e+00 2.000000E+00"},
        {F("%8.3f|%-8.2e|%+.1f", 3.14159, 1234.5, 2.0), "   3.142|1.23e+03|+2.0"},
        {F("%.2f", 3.0f), "3.00"},
        {F("%.2f %g", 3, 7u), "3.00 7"}, // integers convert to double for floating conversions
        {F("%*d|%-*d|%*d", 5, 42, 4, 7, -4, 7), "   42|7   |7   "},
        {F("%.*f %.*f", 2, 1.0, -1, 1.0), "1.00 1.000000"},
        {F("100%% %%d"), "100% %d"},
        {F("%%.%df", 2), "%.2f"},
        {F("%p", ptr), "000000001234ABCD"},
        {F("%p", nullptr), "0000000000000000"},
        {F("no conversions"), "no conversions"},
        {F(""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

// A conversion whose argument has the wrong type is copied out unchanged but still uses that
// argument up, so "%d then %s" with 1.0 and "ok" gives "%d then ok". In the bad '*' row, "x" and 5
// are both consumed and the next %d gets 6.
TEST(FormatTest, MismatchesAndMissingArgumentsAreWrittenLiterally)
{
    int untouched = 7;
    struct
    {
        CString got;
        const char* expected;
    } cases[] = {
        {F("%d", 1.5), "%d"},
        {F("[%5.2d]", 2.5), "[%5.2d]"},
        {F("%x", "text"), "%x"},
        {F("%s", 5), "%s"},
        {F("%s", 2.0), "%s"},
        {F("%f", "1.5"), "%f"},
        {F("%c", "c"), "%c"},
        {F("%p", 5), "%p"},
        {F("%d %d", 1), "1 %d"},
        {F("%d %s %f"), "%d %s %f"},
        {F("%n", &untouched), "%n"},
        {F("%y %d", 1), "%y 1"}, // unknown conversion takes no argument
        {F("%1$d", 1), "%1$d"},  // positional forms are not supported
        {F("%ls %lc", "w", 'c'), "%ls %lc"},
        {F("%*d %d", "x", 5, 6), "%*d 6"}, // a bad '*' spoils its conversion only
        {F("%d", std::pair<int, int>(1, 2)), "%d"},
        {F("abc%"), "abc%"},
        {F("abc%-5"), "abc%-5"},
        {F("%s and %d", 3, "x"), "%s and %d"},
        {F("%d then %s", 1.0, "ok"), "%d then ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    // %n must never store through its pointer argument.
    EXPECT_EQ(untouched, 7);
    CString s = "keep";
    // A null format empties the string instead of keeping the old text.
    s.Format(static_cast<LPCTSTR>(nullptr), 1);
    EXPECT_EQ(s, "");
}

TEST(FormatTest, OutputGrowsWithoutAFixedBuffer)
{
    const std::string big(100000, 'q');
    EXPECT_EQ(F("<%s>", big.c_str()).GetLength(), 100002);
    EXPECT_EQ(F("%s%s", CString(big.c_str()), big).GetLength(), 200000);
    // One digit, the point and 500 decimals make 502.
    EXPECT_EQ(F("%.500f", 1.0).GetLength(), 502);
    // 1e300 has 301 digits before the point; the point and 20 decimals add 21.
    EXPECT_EQ(F("%.20f", 1e300).GetLength(), 301 + 21);
    EXPECT_EQ(F("%300d", 1).GetLength(), 300);
    // Huge widths and precisions are bounded.
    EXPECT_EQ(F("%999999999d", 1).GetLength(), 65536);
    EXPECT_EQ(F("%*d", INT_MAX, 1).GetLength(), 65536);
    // A precision is just an upper limit for %s, so a huge one pads nothing.
    EXPECT_EQ(F("%.*s", INT_MAX, "abc"), "abc");
}

TEST(FormatTest, FormatMayUseTheStringItselfAndAppendFormatKeepsIt)
{
    CString s = "abc";
    // Both arguments refer to the text being replaced, so the old buffer has to stay readable
    // until the result is complete.
    s.Format("%s!%s", s, static_cast<LPCTSTR>(s));
    EXPECT_EQ(s, "abc!abc");
    s.AppendFormat(" %d", 5);
    EXPECT_EQ(s, "abc!abc 5");
    CString fmt = "%d-%d";
    fmt.Format(fmt, 1, 2);
    EXPECT_EQ(fmt, "1-2");
}

} // namespace
