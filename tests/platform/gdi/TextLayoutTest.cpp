#include <vrk07/platform/gdi/detail/TextLayout.h>

#include <vrk07/platform/gdi/GdiTypes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vrk::gdi;

namespace {

// Synthetic face of cell height 20: every glyph 10 wide, ascent 16.
FontFacePtr Face20()
{
    FontRequest r;
    r.faceName = kSyntheticFaceName;
    r.height = 20;
    return ResolveFont(r);
}

struct ExpectedLine
{
    std::string text; // segments joined by '|'
    int x, y, width;
};

// The '|' makes the split at expanded tabs visible in the expected text: "a\tb" reads "a|b" when
// the tab was expanded and stays one piece with the tab in it when it was not.
std::string Joined(const TextLayout::Line& l)
{
    std::string s;
    for (size_t i = 0; i < l.segments.size(); ++i) {
        if (i)
            s += '|';
        s += l.segments[i].text;
    }
    return s;
}

} // namespace

TEST(TextLayout, PlacesLinesByTheFormatFlags)
{
    struct Case
    {
        const char* name;
        std::string text;
        RECT rect;
        // The raw value 0x24 in one case is DT_VCENTER | DT_SINGLELINE. Its box is 25 high, so the
        // spare 5 is halved to 2 and the line lies at y = 5 + 2 = 7.
        UINT format;
        // Positions are absolute, with the rectangle's origin added. Centring in {-50, -40, 50, 0}
        // gives x = -50 + (100 - 30) / 2 = -15, and bottom alignment gives y = 0 - 20 = -20.
        std::vector<ExpectedLine> lines;
        // Measured from the rectangle's top to the bottom of the text, so it includes the vertical
        // offset: 10 + 20 = 30 for a line centred in 40. Text taller than its box starts above it,
        // and (10 - 20) / 2 = -5 leaves a height of 15.
        int height;
    };
    const RECT box{0, 0, 100, 40};
    // An ellipsis takes 30 of the width first and whole characters fill the rest: 65 - 30 = 35
    // holds three, giving "abc..." of width 60. With DT_TABSTOP the second byte of the format is
    // the tab length in characters. For 2 the stops lie 20 apart, so "bcd" runs from 20 to 50, "e"
    // starts at 60 and the line is 70 wide.
    const Case cases[] = {
        {"left top", "abc", box, DT_SINGLELINE, {{"abc", 0, 0, 30}}, 20},
        {"centre", "abc", box, DT_CENTER | DT_SINGLELINE, {{"abc", 35, 0, 30}}, 20},
        {"right", "abc", box, DT_RIGHT | DT_SINGLELINE, {{"abc", 70, 0, 30}}, 20},
        {"vcentre", "abc", box, DT_VCENTER | DT_SINGLELINE, {{"abc", 0, 10, 30}}, 30},
        {"bottom", "abc", box, DT_BOTTOM | DT_SINGLELINE, {{"abc", 0, 20, 30}}, 40},
        {"grid cell style 0x24", "ab", RECT{10, 5, 60, 30}, 0x24, {{"ab", 10, 7, 20}}, 22},
        {"offset rect",
         "abc",
         RECT{-50, -40, 50, 0},
         DT_CENTER | DT_BOTTOM | DT_SINGLELINE,
         {{"abc", -15, -20, 30}},
         40},
        {"vcentre needs single line", "abc", box, DT_VCENTER | DT_BOTTOM, {{"abc", 0, 0, 30}}, 20},
        {"taller than the box",
         "abc",
         RECT{0, 0, 100, 10},
         DT_VCENTER | DT_SINGLELINE,
         {{"abc", 0, -5, 30}},
         15},
        {"line breaks",
         "ab\ncd\r\nef\rg",
         box,
         DT_RIGHT,
         {{"ab", 80, 0, 20}, {"cd", 80, 20, 20}, {"ef", 80, 40, 20}, {"g", 90, 60, 10}},
         80},
        {"empty lines count",
         "a\n\nb",
         box,
         0,
         {{"a", 0, 0, 10}, {"", 0, 20, 0}, {"b", 0, 40, 10}},
         60},
        {"single line keeps breaks as glyphs",
         "ab\ncd",
         box,
         DT_SINGLELINE,
         {{"ab\ncd", 0, 0, 50}},
         20},
        {"word break",
         "aaa bbb ccc",
         RECT{0, 0, 75, 40},
         DT_WORDBREAK | DT_CENTER,
         {{"aaa bbb", 2, 0, 70}, {"ccc", 22, 20, 30}},
         40},
        {"long word stands alone",
         "abcdefghij klm",
         RECT{0, 0, 50, 40},
         DT_WORDBREAK,
         {{"abcdefghij", 0, 0, 100}, {"klm", 0, 20, 30}},
         40},
        {"blanks at a break dropped",
         "ab    cd",
         RECT{0, 0, 30, 40},
         DT_WORDBREAK,
         {{"ab", 0, 0, 20}, {"cd", 0, 20, 20}},
         40},
        {"word break ignored on a single line",
         "aaa bbb ccc",
         RECT{0, 0, 75, 40},
         DT_WORDBREAK | DT_SINGLELINE,
         {{"aaa bbb ccc", 0, 0, 110}},
         20},
        {"end ellipsis",
         "abcdefghij",
         RECT{0, 0, 65, 20},
         DT_END_ELLIPSIS | DT_SINGLELINE,
         {{"abc...", 0, 0, 60}},
         20},
        {"ellipsis only when too wide",
         "abcdef",
         RECT{0, 0, 60, 20},
         DT_END_ELLIPSIS,
         {{"abcdef", 0, 0, 60}},
         20},
        {"ellipsis on whole code points",
         "\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0",
         RECT{0, 0, 55, 20},
         DT_END_ELLIPSIS,
         {{"\xC2\xB0\xC2\xB0...", 0, 0, 50}},
         20},
        {"nothing fits but the dots",
         "abcdef",
         RECT{0, 0, 5, 20},
         DT_END_ELLIPSIS,
         {{"...", 0, 0, 30}},
         20},
        {"prefix", "&File a&&b", box, DT_SINGLELINE, {{"File a&b", 0, 0, 80}}, 20},
        {"no prefix", "&File", box, DT_SINGLELINE | DT_NOPREFIX, {{"&File", 0, 0, 50}}, 20},
        {"lone ampersand at the end", "ab&", box, DT_SINGLELINE, {{"ab", 0, 0, 20}}, 20},
        {"tabs kept as glyphs", "a\tb", box, DT_SINGLELINE, {{"a\tb", 0, 0, 30}}, 20},
        {"expanded tabs",
         "a\tb",
         RECT{0, 0, 200, 20},
         DT_SINGLELINE | DT_EXPANDTABS,
         {{"a|b", 0, 0, 90}},
         20},
        {"tab stops",
         "a\tbcd\te",
         RECT{0, 0, 200, 20},
         DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (2 << 8),
         {{"a|bcd|e", 0, 0, 70}},
         20},
        {"empty text", "", box, DT_CENTER, {{"", 50, 0, 0}}, 20},
    };
    FontFacePtr f = Face20();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout t = TextLayout::Make(*f, c.text, c.rect.left, c.rect.top, c.rect.right,
                                        c.rect.bottom, c.format);
        // An ASSERT, since the loop below indexes both vectors with the same i.
        ASSERT_EQ(t.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(Joined(t.lines[i]), c.lines[i].text) << "line " << i;
            EXPECT_EQ(t.lines[i].x, c.lines[i].x) << "line " << i;
            EXPECT_EQ(t.lines[i].y, c.lines[i].y) << "line " << i;
            EXPECT_EQ(t.lines[i].width, c.lines[i].width) << "line " << i;
        }
        EXPECT_EQ(t.height, c.height);
        EXPECT_EQ(t.lineHeight, 20);
    }
}

TEST(TextLayout, TabSegmentsStartAtTheStops)
{
    FontFacePtr f = Face20();
    TextLayout t = TextLayout::Make(*f, "ab\tc\t\td", 0, 0, 500, 20, DT_EXPANDTABS);
    ASSERT_EQ(t.lines.size(), 1u);
    const auto& s = t.lines[0].segments;
    // The two tabs in a row have no text between them and add no empty segment; they only push "d"
    // one stop further.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].x, 0);
    EXPECT_EQ(s[1].x, 80);  // 8 average widths of 10
    EXPECT_EQ(s[2].x, 240); // "c" ends at 90, two stops later
    EXPECT_EQ(t.lines[0].width, 250);
}

TEST(TextLayout, CalcRectBoundsTheText)
{
    struct Case
    {
        std::string text;
        RECT rect;
        UINT format;
        RECT expected;
    };
    // The top left corner stays, and the right and bottom edges are moved to fit the text. The
    // given width still decides where words break: 75 holds "aaa bbb", so the result is 70 wide
    // and two lines high. A word longer than the box widens the result to 100, and empty text
    // still counts as one line of 20 with no width.
    const Case cases[] = {
        {"abc", {5, 7, 200, 300}, DT_SINGLELINE | DT_CALCRECT, {5, 7, 35, 27}},
        {"abc", {5, 7, 6, 8}, DT_SINGLELINE | DT_CALCRECT, {5, 7, 35, 27}}, // grows as needed
        {"ab\nabcd\nx", {0, 0, 10, 10}, DT_CALCRECT, {0, 0, 40, 60}},
        {"aaa bbb ccc", {0, 0, 75, 0}, DT_CALCRECT | DT_WORDBREAK, {0, 0, 70, 40}},
        {"abcdefghij klm", {0, 0, 50, 0}, DT_CALCRECT | DT_WORDBREAK, {0, 0, 100, 40}},
        {"", {3, 4, 50, 50}, DT_CALCRECT, {3, 4, 3, 24}},
    };
    FontFacePtr f = Face20();
    for (const Case& c : cases) {
        TextLayout t = TextLayout::Make(*f, c.text, c.rect.left, c.rect.top, c.rect.right,
                                        c.rect.bottom, c.format);
        EXPECT_EQ(t.calcLeft, c.expected.left) << c.text;
        EXPECT_EQ(t.calcTop, c.expected.top) << c.text;
        EXPECT_EQ(t.calcRight, c.expected.right) << c.text;
        EXPECT_EQ(t.calcBottom, c.expected.bottom) << c.text;
    }
}

TEST(TextLayout, PrefixUnderlineSitsUnderItsCharacter)
{
    FontFacePtr f = Face20();
    struct Case
    {
        std::string text;
        UINT format;
        bool has;
        int left, right, top;
    };
    // The top is one pixel below the ascent of 16, so 17 on the first line and 20 + 17 = 37 on the
    // second. In the last case ten characters need 100 of the 80 available; only five fit beside
    // the dots, so the marked "i" is gone and its underline with it.
    const Case cases[] = {
        {"&File", DT_SINGLELINE, true, 0, 10, 17},
        {"Fi&le", DT_SINGLELINE | DT_RIGHT, true, 60, 70, 17}, // line at x 40
        {"a\n&b", 0, true, 0, 10, 37},                         // on the second line
        {"a\t&b", DT_EXPANDTABS, true, 80, 90, 17},            // after a tab stop
        {"a&&b", 0, false, 0, 0, 0},
        {"&File", DT_NOPREFIX, false, 0, 0, 0},
        {"abcdefgh&ij", DT_END_ELLIPSIS, false, 0, 0, 0}, // cut off by the ellipsis
    };
    for (const Case& c : cases) {
        TextLayout t = TextLayout::Make(*f, c.text, 0, 0, 80, 40, c.format);
        EXPECT_EQ(t.hasUnderline, c.has) << c.text;
        // The edges are only compared when an underline is expected and present. A mismatch has
        // already been reported above, and the remaining cases still run.
        if (!c.has || !t.hasUnderline)
            continue;
        EXPECT_EQ(t.underlineLeft, c.left) << c.text;
        EXPECT_EQ(t.underlineRight, c.right) << c.text;
        EXPECT_EQ(t.underlineTop, c.top) << c.text;
        EXPECT_EQ(t.underlineBottom, c.top + 1) << c.text;
    }
}

TEST(TextLayout, DegenerateInputsStayBounded)
{
    FontFacePtr f = Face20();
    // zero-width box: every word on its own line, never an endless loop
    TextLayout t = TextLayout::Make(*f, "a b  c", 0, 0, 0, 0, DT_WORDBREAK);
    // The two blanks before "c" are dropped at the break and do not make a line of their own.
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_EQ(Joined(t.lines[2]), "c");
    // blanks only
    t = TextLayout::Make(*f, "    ", 0, 0, 10, 10, DT_WORDBREAK);
    EXPECT_GE(t.lines.size(), 1u);
    // far coordinates do not wrap around
    t = TextLayout::Make(*f, "abc", INT32_MAX - 5, 0, INT32_MAX, 10, DT_CALCRECT);
    // The text would end at INT32_MAX - 5 + 30. The edge stops at the largest int, since wrapping
    // would put it far to the left of the text.
    EXPECT_EQ(t.calcRight, INT32_MAX);
    t = TextLayout::Make(*f, "a\nb\nc", 0, INT32_MAX - 30, 10, INT32_MAX, DT_CALCRECT);
    EXPECT_EQ(t.calcBottom, INT32_MAX);
}

TEST(TextLayout, ArbitraryBytesAndFlagsKeepTheInvariants)
{
    // bytes that matter to the layout: blanks, tabs, breaks, prefixes and
    // pieces of multi-byte sequences
    const char alphabet[] = {'a',    'W',    ' ',    ' ',    '\t',   '\n',   '\r',   '&',    '.',
                             '\xC2', '\xB0', '\xCF', '\x83', '\xE2', '\x82', '\xAC', '\xFF', '\0'};
    const UINT flags[] = {DT_CENTER,        DT_RIGHT,        DT_VCENTER,    DT_BOTTOM,
                          DT_WORDBREAK,     DT_SINGLELINE,   DT_EXPANDTABS, DT_NOPREFIX,
                          DT_END_ELLIPSIS,  DT_CALCRECT,     DT_TABSTOP,    DT_EXTERNALLEADING,
                          DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS};
    FontFacePtr f = Face20();
    // A fixed seed gives the same 3000 inputs in each run, so the round number in a failure
    // message is enough to find the input again.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the small remainders are taken.
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 39, so empty text is among the inputs.
        std::string text(next() % 40, ' ');
        for (char& c : text)
            c = alphabet[next() % sizeof alphabet];
        UINT format = 0;
        // Each flag is set in about one round of three, independently of the others, so
        // combinations that contradict each other occur too.
        for (UINT fl : flags)
            if (next() % 3 == 0)
                format |= fl;
        format |= (next() % 4) << 8; // tab stop counts mixed into the flag bits
        int left = static_cast<int>(next() % 200) - 100;
        int top = static_cast<int>(next() % 200) - 100;
        // Never negative, so right is not left of left; a width of 0 is possible.
        int width = static_cast<int>(next() % 120);
        int height = static_cast<int>(next() % 80);
        TextLayout t = TextLayout::Make(*f, text, left, top, left + width, top + height, format);
        SCOPED_TRACE(testing::Message() << "round " << round << " format " << std::hex << format);
        ASSERT_FALSE(t.lines.empty());
        // Each line after the first uses up at least one byte of the text. "\n\n" reaches the
        // bound with three lines for two bytes.
        ASSERT_LE(t.lines.size(), text.size() + 1);
        EXPECT_GE(t.calcRight, t.calcLeft);
        EXPECT_EQ(t.calcBottom - t.calcTop, static_cast<int>(t.lines.size()) * t.lineHeight);
        for (const auto& line : t.lines) {
            EXPECT_LE(line.width, t.calcRight - t.calcLeft);
            for (const auto& seg : line.segments) {
                // Segment positions count from the start of their line, not from the rectangle, so
                // they stay at 0 or above even when left is negative.
                EXPECT_GE(seg.x, 0);
                EXPECT_LE(seg.x + f->Extent(seg.text).cx, line.width);
            }
            if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS) &&
                !(format & DT_TABSTOP) && line.width > width) {
                // only the dots themselves may be wider than the box
                EXPECT_EQ(Joined(line), "...");
            }
        }
        if (t.hasUnderline) {
            // An underline spans one glyph, even when the marked character is made of several
            // bytes or of a stray one.
            EXPECT_EQ(t.underlineRight - t.underlineLeft, 10);
        }
    }
}

// Signed overflow here is undefined; the sanitizer build stops on it.
TEST(TextLayout, RectanglesAtTheEndsOfTheIntRangeDoNotOverflow)
{
    FontFacePtr f = Face20();
    // The first rectangle is wider and higher than an int can express. The other two are 5 by 5 at
    // either end, so text that does not fit has to run past the range, for instance when it is
    // right-aligned at INT32_MIN + 5.
    const RECT rects[] = {
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MIN + 5, INT32_MIN + 5},
        {INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX},
    };
    for (const RECT& r : rects)
        for (UINT format :
             {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              DT_WORDBREAK | DT_RIGHT, DT_END_ELLIPSIS | DT_CALCRECT}) {
            TextLayout t =
                TextLayout::Make(*f, "&abc def\nghi", r.left, r.top, r.right, r.bottom, format);
            ASSERT_FALSE(t.lines.empty());
            for (const auto& line : t.lines) {
                EXPECT_GE(static_cast<long long>(line.x), INT32_MIN);
                EXPECT_LE(line.x, INT32_MAX);
            }
        }
}
