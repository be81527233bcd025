/*
 * Turns a text and DT_ flags into positioned lines, without drawing them. Make strips the prefix
 * characters, splits the text into paragraphs and wrapped lines held as byte ranges, then
 * measures, shortens and places each line and cuts it into segments. The mark found in the first
 * step is an index into the stripped text and is followed through the later steps to give the
 * underline. Context does the measuring, so wrapping, ellipsis and alignment agree on tab widths.
 */
#include <vrk07/platform/gdi/detail/TextLayout.h>

#include <vrk07/platform/gdi/GdiTypes.h>

#include <algorithm>

namespace vrk::gdi {

namespace {

constexpr size_t npos = std::string::npos;

// Compares single bytes, which is enough in UTF-8 since the bytes of a longer character are all
// 0x80 or above.
bool IsBreakBlank(char c)
{
    return c == ' ' || c == '\t';
}

struct Context
{
    const FontFace& face;
    bool expandTabs;
    int tabWidth;

    int PlainWidth(std::string_view s) const { return face.Extent(s).cx; }

    // Width of a line with its tabs expanded (when asked for).
    int Width(std::string_view s) const
    {
        if (!expandTabs)
            return PlainWidth(s);
        long long x = 0;
        size_t start = 0;
        for (;;) {
            size_t tab = s.find('\t', start);
            x += PlainWidth(s.substr(start, tab == npos ? npos : tab - start));
            if (tab == npos)
                break;
            // Moves to the next tab stop, also from a position already on one: with stops 48
            // apart, both 48 and 50 go to 96.
            x = (x / tabWidth + 1) * tabWidth;
            start = tab + 1;
        }
        return static_cast<int>(std::min<long long>(x, INT32_MAX));
    }
};

} // namespace

TextLayout TextLayout::Make(const FontFace& face, std::string_view text, int left, int top,
                            int right, int bottom, UINT format)
{
    TextLayout out;
    const FontMetrics& tm = face.Metrics();
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // With DT_TABSTOP, bits 8 to 15 hold the tab size rather than flags. They are cleared
        // after reading, or a size of 8 (0x800) would also switch on DT_NOPREFIX.
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        if (tabChars == 0)
            tabChars = 8;
        format &= ~0xFF00u;
    }
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool wordBreak = (format & DT_WORDBREAK) != 0 && !singleLine;
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
    // The tab width is at least 1, because Context divides by it. Eight characters of average
    // width 6 give 48.
    Context cx{face, (format & DT_EXPANDTABS) != 0,
               std::max(1, tabChars * std::max(1, tm.aveCharWidth))};
    // 64-bit arithmetic and saturation: the rectangle may span the whole int range
    auto sat = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    const int boxWidth = sat(static_cast<long long>(right) - left);

    // 1. Prefix characters.
    std::string p;
    size_t underlinePos = npos;
    if (format & DT_NOPREFIX) {
        p.assign(text);
    } else {
        p.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            // Two ampersands give one literal, a single one marks the next character and a lone
            // one at the end is dropped. Only the first mark counts: Sa&ve gives Save with
            // underlinePos 2.
            if (text[i] == '&') {
                if (i + 1 >= text.size())
                    break;
                if (text[i + 1] == '&') {
                    p += '&';
                    ++i;
                    continue;
                }
                if (underlinePos == npos)
                    underlinePos = p.size();
                continue;
            }
            p += text[i];
        }
    }

    // 2. Paragraphs and 3. wrapped lines, as byte ranges of p.
    std::vector<std::pair<size_t, size_t>> ranges;
    auto addParagraph = [&](size_t s, size_t e) {
        if (!wordBreak) {
            ranges.emplace_back(s, e);
            return;
        }
        size_t pos = s;
        // Lets an empty paragraph through once, so a blank line still takes up a row.
        bool first = true;
        while (first || pos < e) {
            first = false;
            size_t lineStart = pos;
            size_t lastWordEnd = npos;
            size_t lastNext = npos;
            size_t i = pos;
            bool done = false;
            // Takes one word at a time: i to j is the word and j to k the blanks after it. When
            // the line up to j is too wide, it ends at the last word that fitted and the next
            // starts at lastNext, so the blanks between are dropped. With glyphs 10 wide and a box
            // of 70, "one two three" breaks after "one two", which needs exactly 70.
            while (i < e) {
                size_t j = i;
                while (j < e && !IsBreakBlank(p[j]))
                    ++j;
                size_t k = j;
                while (k < e && IsBreakBlank(p[k]))
                    ++k;
                if (cx.Width(std::string_view(p).substr(lineStart, j - lineStart)) > boxWidth) {
                    // Not even the first word fits. It gets a line of its own, unbroken, since
                    // stopping before it would make no progress.
                    if (lastWordEnd == npos) {
                        ranges.emplace_back(lineStart, j);
                        pos = k;
                    } else {
                        ranges.emplace_back(lineStart, lastWordEnd);
                        pos = lastNext;
                    }
                    done = true;
                    break;
                }
                lastWordEnd = j;
                lastNext = k;
                i = k;
            }
            if (!done) {
                ranges.emplace_back(lineStart, e);
                pos = e;
            }
        }
    };
    if (singleLine) {
        addParagraph(0, p.size());
    } else {
        size_t s = 0;
        for (size_t i = 0; i <= p.size(); ++i) {
            if (i == p.size()) {
                addParagraph(s, i);
                break;
            }
            if (p[i] == '\r' || p[i] == '\n') {
                addParagraph(s, i);
                if (p[i] == '\r' && i + 1 < p.size() && p[i + 1] == '\n')
                    ++i;
                s = i + 1;
            }
        }
    }

    // 4. Line texts, ellipses, segments.
    out.lineHeight = tm.height + ((format & DT_EXTERNALLEADING) ? tm.externalLeading : 0);
    const int n = static_cast<int>(ranges.size());
    const long long total = static_cast<long long>(n) * out.lineHeight;
    int y0 = top;
    // Vertical alignment applies to a single line only. Top 10, bottom 50 and a line height of 16
    // give 10 + 24 / 2 = 22; a line taller than the box is centred too and starts above top.
    if (singleLine && (format & DT_VCENTER))
        y0 = sat(top + (static_cast<long long>(bottom) - top - out.lineHeight) / 2);
    else if (singleLine && (format & DT_BOTTOM))
        y0 = sat(static_cast<long long>(bottom) - out.lineHeight);

    int maxWidth = 0;
    for (int li = 0; li < n; ++li) {
        auto [s, e] = ranges[li];
        std::string lineText = p.substr(s, e - s);
        size_t ul = (underlinePos != npos && underlinePos >= s && underlinePos < e)
                        ? underlinePos - s
                        : npos;
        int w = cx.Width(lineText);
        if (ellipsis && w > boxWidth) {
            const std::string dots = "...";
            int dotsWidth = cx.Width(dots);
            size_t keep = 0;
            size_t pos = 0;
            // Grows the kept part by whole code points, so no UTF-8 character is split, while the
            // dots still fit. Eight glyphs of 10 in a box of 50 leave two and the dots; if none
            // fits, the dots stand alone.
            while (pos < lineText.size()) {
                size_t next = pos;
                NextCodePoint(lineText, next);
                if (cx.Width(std::string_view(lineText).substr(0, next)) + dotsWidth > boxWidth)
                    break;
                keep = next;
                pos = next;
            }
            lineText = lineText.substr(0, keep) + dots;
            // The marked character was cut off, so there is nothing to underline.
            if (ul != npos && ul >= keep)
                ul = npos;
            w = cx.Width(lineText);
        }
        Line line;
        line.width = w;
        line.x = left;
        if (format & DT_RIGHT)
            line.x = sat(static_cast<long long>(right) - w);
        else if (format & DT_CENTER)
            line.x = sat(left + (static_cast<long long>(boxWidth) - w) / 2);
        line.y = static_cast<int>(std::clamp<long long>(
            y0 + static_cast<long long>(li) * out.lineHeight, INT32_MIN, INT32_MAX));
        if (cx.expandTabs) {
            long long x = 0;
            size_t start = 0;
            for (;;) {
                size_t tab = lineText.find('\t', start);
                std::string piece = lineText.substr(start, tab == npos ? npos : tab - start);
                if (ul != npos && ul >= start && (tab == npos || ul < tab)) {
                    out.hasUnderline = true;
                    out.underlineLeft =
                        sat(line.x + x +
                            cx.PlainWidth(std::string_view(lineText).substr(start, ul - start)));
                }
                // Measured before piece is moved into the segment.
                int pw = cx.PlainWidth(piece);
                if (!piece.empty())
                    line.segments.push_back({std::move(piece), static_cast<int>(x)});
                x += pw;
                if (tab == npos)
                    break;
                x = (x / cx.tabWidth + 1) * cx.tabWidth;
                start = tab + 1;
            }
        } else {
            if (ul != npos) {
                out.hasUnderline = true;
                out.underlineLeft = sat(static_cast<long long>(line.x) +
                                        cx.PlainWidth(std::string_view(lineText).substr(0, ul)));
            }
            if (!lineText.empty())
                line.segments.push_back({lineText, 0});
        }
        if (ul != npos && out.hasUnderline) {
            size_t q = ul;
            out.underlineRight = sat(static_cast<long long>(out.underlineLeft) +
                                     face.Advance(NextCodePoint(lineText, q)));
            // One pixel high, and a pixel below the baseline when the descent leaves room for it.
            out.underlineTop =
                sat(static_cast<long long>(line.y) + tm.ascent + (tm.descent > 1 ? 1 : 0));
            out.underlineBottom = sat(static_cast<long long>(out.underlineTop) + 1);
            if (out.underlineRight <= out.underlineLeft)
                out.hasUnderline = false;
        }
        maxWidth = std::max(maxWidth, w);
        out.lines.push_back(std::move(line));
    }

    out.calcLeft = left;
    out.calcTop = top;
    out.calcRight =
        static_cast<int>(std::min<long long>(static_cast<long long>(left) + maxWidth, INT32_MAX));
    out.calcBottom = static_cast<int>(std::min<long long>(top + total, INT32_MAX));
    long long h = total;
    // Measured from top to the lower edge of the placed line: in the example 22 + 16 - 10 = 28.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
        h = static_cast<long long>(y0) + out.lineHeight - top;
    out.height = static_cast<int>(std::clamp<long long>(h, INT32_MIN, INT32_MAX));
    return out;
}

} // namespace vrk::gdi
