/*
 * Checks the CString operations one family at a time, mostly with tables of a call, its arguments
 * and the expected text or number. Indexes and counts outside the string are clamped or ignored,
 * and lengths and positions count bytes, not characters. Several cases pass a string part of its
 * own text, where the source must stay readable until the result is built. Direct buffer access
 * comes in pairs: GetBuffer hands out writable characters, and ReleaseBuffer then settles the
 * length.
 */
#include <vrk07/platform/core/String.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(StringTest, ConstructionIsBoundedAndNullSafe)
{
    EXPECT_EQ(CString(static_cast<LPCTSTR>(nullptr)).GetLength(), 0);
    EXPECT_EQ(CString('x', 3), "xxx");
    // A negative count is treated as zero.
    EXPECT_EQ(CString('x', -2), "");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString("ab", 10), "ab"); // stops at the terminator instead of reading on
    EXPECT_EQ(CString("ab", -1), "");
    CString s = "abc";
    // The source lies inside the buffer being assigned to, so its characters have to be read
    // before that buffer is overwritten or freed.
    s = static_cast<LPCTSTR>(s) + 1; // assignment from its own buffer
    EXPECT_EQ(s, "bc");
    EXPECT_EQ(CString("h\xC3\xA9").GetLength(), 3); // lengths are bytes
}

TEST(StringTest, IndexingOutsideTheStringIsHarmless)
{
    CString s = "abc";
    EXPECT_EQ(s.GetAt(0), 'a');
    EXPECT_EQ(s[2], 'c');
    // Indexes of type int, size_t and unsigned all have to compile, without being ambiguous with
    // indexing the converted LPCTSTR.
    EXPECT_EQ(s[static_cast<std::size_t>(1)], 'b');
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(s[100u], '\0');
    s.SetAt(1, 'X');
    // Index 3 is the terminator of "abc". Writing there is ignored, so the text stays terminated
    // and its length does not change.
    s.SetAt(3, 'Y');
    s.SetAt(-1, 'Z');
    EXPECT_EQ(s, "aXc");
}

TEST(StringTest, FindFamily)
{
    const CString s = "abcabc";
    // Results count from the start of the string, not of the search: Find('c', 3) skips the c at 2
    // and gives 5. A negative start counts as 0. Empty text is found at any start up to the
    // length, so 6 is valid and 7 gives -1.
    struct
    {
        const char* what;
        int got, expected;
    } cases[] = {
        {"Find('c')", s.Find('c'), 2},
        {"Find('c', 3)", s.Find('c', 3), 5},
        {"Find('c', 6)", s.Find('c', 6), -1},
        {"Find('c', -5)", s.Find('c', -5), 2},
        {"Find('z')", s.Find('z'), -1},
        {"Find('\\0')", s.Find('\0'), -1},
        {"Find(\"bc\", 2)", s.Find("bc", 2), 4},
        {"Find(\"abcabcx\")", s.Find("abcabcx"), -1},
        {"Find(\"\")", s.Find(""), 0},
        {"Find(\"\", 6)", s.Find("", 6), 6},
        {"Find(\"\", 7)", s.Find("", 7), -1},
        {"Find(null)", s.Find(static_cast<LPCTSTR>(nullptr)), -1},
        {"ReverseFind('a')", s.ReverseFind('a'), 3},
        {"ReverseFind('q')", s.ReverseFind('q'), -1},
        {"FindOneOf(\"xc\")", s.FindOneOf("xc"), 2},
        {"FindOneOf(\"\")", s.FindOneOf(""), -1},
        {"empty Find('a')", CString().Find('a'), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(StringTest, ExtractionClampsItsArguments)
{
    const CString s = "hello";
    // A negative start moves to 0 but leaves the count alone: Mid(-2, 3) is "hel", not "h". With
    // INT_MAX as the count, start plus count would overflow an int, so the clamping must not
    // depend on that sum.
    struct
    {
        const char* what;
        CString got;
        const char* expected;
    } cases[] = {
        {"Mid(1, 3)", s.Mid(1, 3), "ell"},
        {"Mid(-2, 3)", s.Mid(-2, 3), "hel"},
        {"Mid(3, 100)", s.Mid(3, 100), "lo"},
        {"Mid(10, 2)", s.Mid(10, 2), ""},
        {"Mid(2, -1)", s.Mid(2, -1), ""},
        {"Mid(2)", s.Mid(2), "llo"},
        {"Mid(-1)", s.Mid(-1), "hello"},
        {"Mid(INT_MAX, INT_MAX)", s.Mid(INT_MAX, INT_MAX), ""},
        {"Mid(1, INT_MAX)", s.Mid(1, INT_MAX), "ello"},
        {"Left(2)", s.Left(2), "he"},
        {"Left(-1)", s.Left(-1), ""},
        {"Left(99)", s.Left(99), "hello"},
        {"Right(2)", s.Right(2), "lo"},
        {"Right(99)", s.Right(99), "hello"},
        {"Right(-3)", s.Right(-3), ""},
        {"SpanIncluding", CString("123abc").SpanIncluding("0123456789"), "123"},
        {"SpanIncluding none", CString("abc").SpanIncluding("0123456789"), ""},
        {"SpanExcluding", CString("abc,def").SpanExcluding(","), "abc"},
        {"SpanExcluding all", CString("abc").SpanExcluding(","), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(StringTest, TrimFamily)
{
    struct
    {
        const char* what;
        // Takes the string by value, so each case trims a copy of its own. Lambdas without
        // captures convert to this function pointer.
        CString (*op)(CString);
        // A text argument is a set of characters, not a suffix: ".0" takes the two zeros off
        // "1.500" and stops at the 5. An empty set trims nothing and does not fall back to white
        // space.
        const char* input;
        const char* expected;
    } cases[] = {
        {"Trim", [](CString s) { return s.Trim(); }, "  \t a b \r\n", "a b"},
        {"TrimLeft", [](CString s) { return s.TrimLeft(); }, "  \t a b \r\n", "a b \r\n"},
        {"TrimRight", [](CString s) { return s.TrimRight(); }, "  \t a b \r\n", "  \t a b"},
        {"Trim all space", [](CString s) { return s.Trim(); }, " \t\v\f ", ""},
        {"Trim empty", [](CString s) { return s.Trim(); }, "", ""},
        {"Trim('x')", [](CString s) { return s.Trim('x'); }, "xxaxbxx", "axb"},
        {"TrimLeft('x')", [](CString s) { return s.TrimLeft('x'); }, "xxa", "a"},
        {"TrimRight('x')", [](CString s) { return s.TrimRight('x'); }, "axx", "a"},
        {"Trim(set)", [](CString s) { return s.Trim("xy"); }, "xyaxy", "a"},
        {"TrimLeft(set)", [](CString s) { return s.TrimLeft("0"); }, "000120", "120"},
        {"TrimRight(set)", [](CString s) { return s.TrimRight(".0"); }, "1.500", "1.5"},
        {"Trim(empty set)", [](CString s) { return s.Trim(""); }, " a ", " a "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.op(c.input), c.expected) << c.what << " of '" << c.input << "'";
}

TEST(StringTest, EditingOperations)
{
    CString s = "aaa";
    EXPECT_EQ(s.Replace("a", "bb"), 3);
    EXPECT_EQ(s, "bbbbbb");
    // Empty search text matches nothing, so the string stays as it is and the count is 0.
    EXPECT_EQ(s.Replace("", "x"), 0);
    // Matches do not overlap: six b's hold "bbb" twice, not four times.
    EXPECT_EQ(s.Replace("bbb", ""), 2);
    EXPECT_EQ(s, "");

    s = "banana";
    EXPECT_EQ(s.Replace('a', 'o'), 3);
    EXPECT_EQ(s, "bonono");
    EXPECT_EQ(s.Remove('o'), 3);
    EXPECT_EQ(s, "bnn");
    CString self = "xyx";
    // Inserted text is not searched again; replacing x by xx would otherwise never finish.
    EXPECT_EQ(self.Replace(self.Left(1), "xx"), 2); // old text taken from the string itself
    EXPECT_EQ(self, "xxyxx");

    s = "hello";
    // Insert returns the new length. -5 is moved to the front and 99 to the end, and null text
    // adds nothing, so the length goes 6, 8, 8.
    EXPECT_EQ(s.Insert(-5, 'x'), 6);
    EXPECT_EQ(s.Insert(99, "yz"), 8);
    EXPECT_EQ(s.Insert(1, static_cast<LPCTSTR>(nullptr)), 8);
    EXPECT_EQ(s, "xhelloyz");
    // The index -1 becomes 0 while the count stays 2, so "xh" goes and six characters are left.
    EXPECT_EQ(s.Delete(-1, 2), 6);
    EXPECT_EQ(s, "elloyz");
    EXPECT_EQ(s.Delete(1, 99), 1);
    EXPECT_EQ(s.Delete(5), 1);
    EXPECT_EQ(s, "e");

    // The literal is split because b and c are hex digits and would otherwise be read as part of
    // the escape.
    s = "\xC3\xA4"
        "bc"; // "äbc"
    s.MakeUpper();
    EXPECT_EQ(s, "\xC3\xA4"
                 "BC"); // only ASCII letters change
    s.MakeLower();
    EXPECT_EQ(s, "\xC3\xA4"
                 "bc");
    s = "a\xC3\xA9"
        "b\xE2\x82\xAC"; // "aéb€"
    s.MakeReverse();
    EXPECT_EQ(s, "\xE2\x82\xAC"
                 "b\xC3\xA9"
                 "a"); // characters reversed, sequences intact
    // C3 begins a two-byte sequence and takes only the first A9. The second A9 moves alone, which
    // gives b, A9, C3 A9, a.
    s = "a\xC3\xA9\xA9"
        "b"; // a stray continuation byte is a character of its own
    s.MakeReverse();
    EXPECT_EQ(s, "b\xA9\xC3\xA9"
                 "a");
    s = "Key";
    EXPECT_EQ(s.MakeUpper().Find('E'), 1); // chained as newer classic code does
    EXPECT_EQ(s.MakeLower().MakeReverse(), "yek");
}

TEST(StringTest, TokenizeWalksDelimitedFields)
{
    const CString line = ",,1.5, -2;x,,";
    int pos = 0;
    std::string tokens;
    // The loop ends on pos, not on an empty token: pos becomes -1 once no token is left. Runs of
    // delimiters are skipped, so ",," yields no empty field, while the space in " -2" is kept.
    for (CString t = line.Tokenize(",;", pos); pos != -1; t = line.Tokenize(",;", pos))
        tokens += "[" + t.str() + "]";
    EXPECT_EQ(tokens, "[1.5][ -2][x]");
    pos = 99;
    EXPECT_EQ(line.Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);
    pos = 0;
    // With no delimiters the whole rest is one token. pos then stands at the length, 3, and only
    // the next call reports the end with -1.
    EXPECT_EQ(CString("abc").Tokenize("", pos), "abc");
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(CString("abc").Tokenize("", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(StringTest, ComparisonAndConcatenation)
{
    const CString a = "abc";
    EXPECT_LT(a.Compare("abd"), 0);
    EXPECT_GT(a.Compare("ab"), 0);
    EXPECT_EQ(a.Compare("abc"), 0);
    EXPECT_GT(a.Compare("ABD"), 0);
    EXPECT_EQ(a.CompareNoCase("ABC"), 0);
    EXPECT_LT(a.CompareNoCase("ABD"), 0);
    // The first byte, C3, is 195 and sorts after 'z', which is 122. As a signed char it would be
    // negative and sort before it.
    EXPECT_GT(CString("\xC3\xA9").Compare("z"), 0); // bytes compare unsigned
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != "abd");
    EXPECT_TRUE(a < "abd" && "abd" > a && a <= a && a >= "abc");
    EXPECT_TRUE(CString("b") > CString("a"));

    // Evaluated from the left: a + "-" is already a CString, so 'x' is appended as a character and
    // not added to a pointer as a number.
    CString s = a + "-" + 'x' + CString("y");
    s += 'z';
    s += "!";
    // The source is the buffer that has to grow, so its 8 characters must still be readable when
    // the second half is written.
    s += s;
    EXPECT_EQ(s, "abc-xyz!abc-xyz!");
    EXPECT_EQ('<' + a, "<abc");
    EXPECT_EQ(std::strcmp(static_cast<LPCTSTR>(a), "abc"), 0);
}

TEST(StringTest, DirectBufferAccess)
{
    CString s = "abc";
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "abc"); // holds the current text
    std::memcpy(p, "0123456789", 10);
    // Without an argument the length runs up to the first zero. The memcpy wrote none, so this
    // relies on a terminator right behind the ten characters asked for.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "0123456789");

    p = s.GetBuffer(0);
    p[3] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "012");
    s.GetBuffer(0);
    // An explicit length cuts the text without looking for a zero.
    s.ReleaseBuffer(1);
    EXPECT_EQ(s, "0");
    s.GetBuffer(2);
    s.ReleaseBuffer(50); // longer than the buffer: clamped
    EXPECT_EQ(s.GetLength(), 2);

    p = s.GetBufferSetLength(3);
    std::memcpy(p, "xyz", 3);
    s.ReleaseBuffer();
    EXPECT_EQ(s, "xyz");
    s.LockBuffer()[0] = 'X'; // writes through to the text, length unchanged
    s.UnlockBuffer();
    EXPECT_EQ(s, "Xyz");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

} // namespace
