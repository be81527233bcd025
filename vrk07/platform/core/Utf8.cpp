/*
 * Reads, steps through and writes UTF-8. Utf8Length holds the validity rules, and decoding,
 * stepping, snapping and counting ask it how far a character reaches, which keeps their boundaries
 * in agreement. Encoding goes through Utf8Append.
 */
#include <vrk07/platform/core/Utf8.h>

#include <algorithm>

namespace vrk::core {

size_t Utf8Length(std::string_view s, size_t pos)
{
    if (pos >= s.size())
        return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80)
        return 1;
    size_t len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 1;
    }
    // pos is below s.size() here, so the subtraction cannot wrap.
    if (len > s.size() - pos)
        return 1;
    for (size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
            return 1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Bytes that fit the pattern can still hold a bad value: C0 80 gives 0, below min 0x80 and so
    // overlong, and ED A0 80 gives the surrogate 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 1;
    return len;
}

char32_t Utf8Decode(std::string_view s, size_t& pos)
{
    size_t len = Utf8Length(s, pos);
    // pos stays where it is at the end, so a decoding loop has to test pos itself.
    if (len == 0)
        return kReplacementCharacter;
    unsigned char b0 = static_cast<unsigned char>(s[pos]);
    if (len == 1) {
        ++pos;
        return b0 < 0x80 ? b0 : kReplacementCharacter;
    }
    // The shift leaves the lead byte's value bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. Utf8Length has already checked the rest.
    char32_t cp = b0 & (0x7F >> len);
    for (size_t i = 1; i < len; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    pos += len;
    return cp;
}

size_t Utf8Next(std::string_view s, size_t pos)
{
    if (pos >= s.size())
        return s.size();
    return pos + Utf8Length(s, pos);
}

size_t Utf8Prev(std::string_view s, size_t pos)
{
    pos = std::min(pos, s.size());
    if (pos == 0)
        return 0;
    auto continuation = [&](size_t i) { return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    // The character ending at pos starts at most three bytes earlier; it counts only if it is
    // well formed and ends exactly at pos, otherwise the byte before pos stands alone.
    for (size_t back = 2; back <= 4 && back <= pos && continuation(pos - back + 1); ++back) {
        // For E2 82 AC and pos 3, back 2 lands on a continuation byte; back 3 lands on E2, whose
        // length is 3, so the result is 0.
        size_t start = pos - back;
        if (!continuation(start))
            return Utf8Length(s, start) == back ? start : pos - 1;
    }
    return pos - 1;
}

size_t Utf8Snap(std::string_view s, size_t pos)
{
    pos = std::min(pos, s.size());
    for (size_t back = 1; back <= 3 && back <= pos; ++back) {
        size_t start = pos - back;
        // The nearest byte that is not a continuation decides. In E2 82 AC, pos 2 finds E2 two
        // bytes back with length 3, which reaches past pos, so the result is 0.
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80)
            return Utf8Length(s, start) > back ? start : pos;
    }
    return pos;
}

bool Utf8Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        return false;
    }
    return true;
}

std::string Utf8Encode(char32_t cp)
{
    std::string out;
    Utf8Append(out, cp);
    return out;
}

size_t Utf8Count(std::string_view s)
{
    size_t n = 0;
    // A malformed byte has length 1, so the loop moves on over any input.
    for (size_t pos = 0; pos < s.size(); pos += Utf8Length(s, pos))
        ++n;
    return n;
}

} // namespace vrk::core
