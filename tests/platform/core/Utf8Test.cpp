/*
 * Checks the UTF-8 functions in both directions, from bytes to characters and back. One table of
 * well-formed and malformed strings feeds the first two tests, so a row added to it is checked for
 * decoding, counting, stepping and snapping alike. The last test starts from code points instead
 * and needs no table.
 */
#include <vrk07/platform/core/Utf8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vrk::core;

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::vector<char32_t> chars; // what decoding from the start gives
};

std::vector<char32_t> DecodeAll(const std::string& s)
{
    std::vector<char32_t> out;
    // Utf8Decode moves pos itself, so the loop ends only if every call consumes at least one byte,
    // even a malformed one.
    for (size_t pos = 0; pos < s.size();)
        out.push_back(Utf8Decode(s, pos));
    return out;
}

constexpr char32_t R = kReplacementCharacter;

const DecodeCase kCases[] = {
    {"ascii", "ab", {'a', 'b'}},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
    {"stray continuation",
     "a\x80"
     "b",
     {'a', R, 'b'}},
    {"continuations after a character", "\xC3\xA9\xA9\xA9", {0xE9, R, R}},
    {"truncated at the end", "a\xE2\x82", {'a', R, R}},
    {"truncated before ascii",
     "\xE2\x82"
     "b",
     {R, R, 'b'}},
    {"overlong", "\xC0\xAF", {R, R}},
    {"surrogate", "\xED\xA0\x80", {R, R, R}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"lead bytes F8..FF", "\xF8\xFF", {R, R}},
    {"Latin-1 is not UTF-8", "caf\xE9", {'c', 'a', 'f', R}},
};

TEST(Utf8Test, MalformedBytesAreOneReplacementCharacterEach)
{
    for (const DecodeCase& c : kCases) {
        EXPECT_EQ(DecodeAll(c.bytes), c.chars) << c.name;
        EXPECT_EQ(Utf8Count(c.bytes), c.chars.size()) << c.name;
    }
}

TEST(Utf8Test, StepsForwardAndBackVisitTheSameBoundaries)
{
    for (const DecodeCase& c : kCases) {
        const std::string& s = c.bytes;
        std::vector<size_t> forward{0};
        for (size_t p = 0; p < s.size();)
            forward.push_back(p = Utf8Next(s, p));
        // Both lists hold 0 and the size, and inserting at the front keeps this one ascending:
        // "ab" gives {0, 1, 2} either way.
        std::vector<size_t> backward{s.size()};
        for (size_t p = s.size(); p > 0;)
            backward.insert(backward.begin(), p = Utf8Prev(s, p));
        EXPECT_EQ(forward, backward) << c.name;
        // Every byte position snaps to the boundary at or before it.
        for (size_t p = 0; p <= s.size(); ++p) {
            // The boundaries ascend, so the last one not above p wins: with boundaries 0, 2, 5 and
            // 9, position 4 expects 2.
            size_t expect = 0;
            for (size_t b : forward)
                if (b <= p)
                    expect = b;
            EXPECT_EQ(Utf8Snap(s, p), expect) << c.name << " at " << p;
        }
    }
}

TEST(Utf8Test, EncodesWhatDecodesAndRefusesNonCharacters)
{
    // These are the edges of the one- to four-byte forms; U+FFFD must also survive as a character
    // in its own right.
    for (char32_t cp : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF),
                        char32_t(0x800), char32_t(0xFFFD), char32_t(0x10000), char32_t(0x10FFFF)}) {
        std::string s = Utf8Encode(cp);
        size_t pos = 0;
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(Utf8Decode(s, pos), cp);
        EXPECT_EQ(pos, s.size());
    }
    std::string out = "x";
    EXPECT_FALSE(Utf8Append(out, 0xD800));
    EXPECT_FALSE(Utf8Append(out, 0x110000));
    EXPECT_EQ(out, "x");
    // Positions at or past the end are clamped: 99 in "abc" counts as 3, so the step back lands on
    // 2.
    EXPECT_EQ(Utf8Next("", 0), 0u);
    EXPECT_EQ(Utf8Prev("abc", 99), 2u);
}

} // namespace
