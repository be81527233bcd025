#include <vrk07/platform/core/String.h>

#include <vrk07/platform/core/Utf8.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxWidth = 65536;

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool InSet(char ch, LPCTSTR set)
{
    return set != nullptr && ch != '\0' && std::strchr(set, ch) != nullptr;
}

int Clamp(long long v, long long lo, long long hi)
{
    return static_cast<int>(std::min(std::max(v, lo), hi));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Formatting

namespace vrk::core {
namespace {

using Kind = FormatArg::Kind;

struct Spec
{
    std::string flags;
    int width = -1;
    int precision = -1;
    bool bNarrowChar = false;  // hh
    bool bNarrowShort = false; // h
    bool bWide = false;        // l with c or s: wide characters, not supported
    char conv = '\0';
};

template <class T> void AppendPrintf(std::string& out, const std::string& spec, T value)
{
    // Most numbers fit the small buffer; longer ones are measured and written in place.
    char small[128];
    const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n <= 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(n) + 1);
    std::snprintf(&out[old], static_cast<std::size_t>(n) + 1, spec.c_str(), value);
    out.resize(old + static_cast<std::size_t>(n));
}

std::string BuildSpec(const Spec& s, const char* allowedFlags, const char* length, char conv)
{
    std::string spec = "%";
    for (char f : s.flags) {
        if (std::strchr(allowedFlags, f) != nullptr && spec.find(f, 1) == std::string::npos)
            spec += f;
    }
    if (s.width >= 0)
        spec += std::to_string(s.width);
    if (s.precision >= 0) {
        spec += '.';
        spec += std::to_string(s.precision);
    }
    spec += length;
    spec += conv;
    return spec;
}

void AppendPadded(std::string& out, const Spec& s, const char* p, std::size_t n)
{
    const bool bLeft = s.flags.find('-') != std::string::npos;
    const std::size_t w = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t pad = w > n ? w - n : 0;
    if (!bLeft)
        out.append(pad, ' ');
    out.append(p, n);
    if (bLeft)
        out.append(pad, ' ');
}

bool IsInteger(const FormatArg* a)
{
    return a && (a->kind == Kind::Signed || a->kind == Kind::Unsigned);
}

// The value as the signed/unsigned number of its promoted width, as printf reads it.
long long SignedValue(const FormatArg& a)
{
    if (a.kind == Kind::Signed)
        return a.i;
    if (a.width < 8)
        return static_cast<long long>(static_cast<int>(static_cast<unsigned int>(a.u)));
    return static_cast<long long>(a.u);
}

unsigned long long UnsignedValue(const FormatArg& a)
{
    if (a.kind == Kind::Unsigned)
        return a.u;
    if (a.width < 8)
        return static_cast<unsigned int>(a.i);
    return static_cast<unsigned long long>(a.i);
}

// Renders one conversion; false when the argument does not fit it.
bool Render(std::string& out, const Spec& s, const FormatArg* a)
{
    switch (s.conv) {
    case 'd':
    case 'i': {
        if (!IsInteger(a))
            return false;
        long long v = SignedValue(*a);
        if (s.bNarrowChar)
            v = static_cast<signed char>(v);
        else if (s.bNarrowShort)
            v = static_cast<short>(v);
        AppendPrintf(out, BuildSpec(s, "-+ 0", "ll", 'd'), v);
        return true;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        if (!IsInteger(a))
            return false;
        unsigned long long v = UnsignedValue(*a);
        if (s.bNarrowChar)
            v = static_cast<unsigned char>(v);
        else if (s.bNarrowShort)
            v = static_cast<unsigned short>(v);
        AppendPrintf(out, BuildSpec(s, s.conv == 'u' ? "-0" : "-0#", "ll", s.conv), v);
        return true;
    }
    case 'c': {
        if (!IsInteger(a) || s.bWide)
            return false;
        const char ch =
            static_cast<char>(a->kind == Kind::Signed ? a->i : static_cast<long long>(a->u));
        AppendPadded(out, s, &ch, 1);
        return true;
    }
    case 's': {
        if (!a || a->kind != Kind::String || s.bWide)
            return false;
        const char* p = a->s;
        std::size_t n;
        if (p == nullptr) {
            p = "(null)";
            n = std::strlen(p);
        } else if (a->len != static_cast<std::size_t>(-1)) {
            n = a->len;
        } else {
            n = s.precision >= 0 ? strnlen(p, static_cast<std::size_t>(s.precision))
                                 : std::strlen(p);
        }
        if (s.precision >= 0 && n > static_cast<std::size_t>(s.precision))
            n = static_cast<std::size_t>(s.precision);
        AppendPadded(out, s, p, n);
        return true;
    }
    case 'p': {
        if (!a || (a->kind != Kind::Pointer && a->kind != Kind::String))
            return false;
        char digits[2 * sizeof(void*) + 1];
        std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a->p)));
        AppendPadded(out, s, digits, std::strlen(digits));
        return true;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
        double v;
        if (a && a->kind == Kind::Floating)
            v = a->d;
        else if (a && a->kind == Kind::Signed)
            v = static_cast<double>(a->i);
        else if (a && a->kind == Kind::Unsigned)
            v = static_cast<double>(a->u);
        else
            return false;
        AppendPrintf(out, BuildSpec(s, "-+ 0#", "", s.conv), v);
        return true;
    }
    default:
        return false;
    }
}

int ParseNumber(const char*& p)
{
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = std::min<long long>(v * 10 + (*p - '0'), kMaxWidth);
        ++p;
    }
    return static_cast<int>(v);
}

// The value of a '*' argument, or false when it is missing or not an integer.
bool StarValue(const FormatArg* a, long long& value)
{
    if (!IsInteger(a))
        return false;
    if (a->kind == Kind::Signed)
        value = std::max<long long>(std::min<long long>(a->i, kMaxWidth), -kMaxWidth);
    else
        value = static_cast<long long>(std::min<unsigned long long>(a->u, kMaxWidth));
    return true;
}

} // namespace

void AppendFormatted(std::string& out, const char* lpszFormat, const FormatArg* args,
                     std::size_t nArgs)
{
    if (lpszFormat == nullptr)
        return;
    std::size_t next = 0;
    auto take = [&]() -> const FormatArg* { return next < nArgs ? &args[next++] : nullptr; };

    const char* p = lpszFormat;
    while (*p != '\0') {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            if (q == nullptr) {
                out.append(p);
                break;
            }
            out.append(p, static_cast<std::size_t>(q - p));
            p = q;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }

        Spec s;
        bool bOk = true;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            s.flags += *p++;
        if (*p == '*') {
            ++p;
            long long w = 0;
            if (StarValue(take(), w)) {
                if (w < 0) {
                    s.flags += '-';
                    w = -w;
                }
                s.width = static_cast<int>(w);
            } else {
                bOk = false;
            }
        } else if (*p >= '0' && *p <= '9') {
            s.width = ParseNumber(p);
            if (*p == '$')
                bOk = false; // positional arguments are not supported
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                long long prec = 0;
                if (StarValue(take(), prec))
                    s.precision = prec < 0 ? -1 : static_cast<int>(prec);
                else
                    bOk = false;
            } else {
                s.precision = ParseNumber(p);
            }
        }
        // Length modifiers.
        if (p[0] == 'h' && p[1] == 'h') {
            s.bNarrowChar = true;
            p += 2;
        } else if (*p == 'h') {
            s.bNarrowShort = true;
            ++p;
        } else if (p[0] == 'l' && p[1] == 'l') {
            p += 2;
        } else if (*p == 'l') {
            s.bWide = true; // only matters for %lc and %ls
            ++p;
        } else if (*p == 'I' && p[1] == '6' && p[2] == '4') {
            p += 3;
        } else if (*p == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (*p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'I') {
            ++p;
        }
        if (*p == '\0') {
            out.append(start);
            break;
        }
        s.conv = *p++;

        const bool bTakesArgument = std::strchr("diuoxXcspfFeEgGaAn", s.conv) != nullptr;
        const FormatArg* a = bTakesArgument ? take() : nullptr;
        if (s.conv == 'n' || !bOk || !Render(out, s, a))
            out.append(start, static_cast<std::size_t>(p - start));
    }
}

} // namespace vrk::core

// ---------------------------------------------------------------------------------------------
// CString

CString::CString(TCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(LPCTSTR lpch, int nLength)
{
    if (lpch != nullptr && nLength > 0)
        m_str.assign(lpch, strnlen(lpch, static_cast<std::size_t>(nLength)));
}

TCHAR CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::operator=(LPCTSTR lpsz)
{
    // lpsz may point into this string.
    m_str = std::string(lpsz ? lpsz : "");
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    m_str += string.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    if (lpsz != nullptr)
        m_str += std::string(lpsz);
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& string1, const CString& string2)
{
    CString s(string1);
    s += string2;
    return s;
}

CString operator+(const CString& string, LPCTSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}

CString operator+(LPCTSTR lpsz, const CString& string)
{
    CString s(lpsz);
    s += string;
    return s;
}

CString operator+(const CString& string, TCHAR ch)
{
    CString s(string);
    s += ch;
    return s;
}

CString operator+(TCHAR ch, const CString& string)
{
    CString s(ch);
    s += string;
    return s;
}

int CString::Compare(LPCTSTR lpsz) const
{
    return std::strcmp(m_str.c_str(), lpsz ? lpsz : "");
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(lpsz ? lpsz : "");
    for (;; ++a, ++b) {
        const int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        const int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int CString::Collate(LPCTSTR lpsz) const
{
    return std::strcoll(m_str.c_str(), lpsz ? lpsz : "");
}

int CString::CollateNoCase(LPCTSTR lpsz) const
{
    CString a(*this), b(lpsz);
    a.MakeLower();
    b.MakeLower();
    return a.Collate(b);
}

bool operator==(const CString& s1, const CString& s2)
{
    return s1.str() == s2.str();
}
bool operator==(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) == 0;
}
bool operator<(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) < 0;
}
bool operator<(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) < 0;
}
bool operator<(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) > 0;
}
bool operator>(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) > 0;
}
bool operator>(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) > 0;
}
bool operator>(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) < 0;
}
bool operator<=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) <= 0;
}
bool operator<=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) <= 0;
}
bool operator<=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) >= 0;
}
bool operator>=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) >= 0;
}
bool operator>=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) >= 0;
}
bool operator>=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) <= 0;
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    const int len = GetLength();
    const int first = Clamp(nFirst, 0, len);
    const int count = Clamp(nCount, 0, len - first);
    return CString(std::string_view(m_str).substr(static_cast<std::size_t>(first),
                                                  static_cast<std::size_t>(count)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    const int count = Clamp(nCount, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    std::size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], lpszCharSet))
        ++n;
    return CString(std::string_view(m_str).substr(0, n));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    std::size_t n = 0;
    while (n < m_str.size() && m_str[n] != '\0' && !InSet(m_str[n], lpszCharSet))
        ++n;
    return CString(std::string_view(m_str).substr(0, n));
}

CString& CString::MakeUpper()
{
    for (char& ch : m_str)
        ch = AsciiUpper(ch);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : m_str)
        ch = AsciiLower(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    // Characters change places, the bytes of each keep their order (a malformed byte is a
    // character of its own, as everywhere).
    std::string out;
    out.reserve(m_str.size());
    for (std::size_t end = m_str.size(); end > 0;) {
        std::size_t start = vrk::core::Utf8Prev(m_str, end);
        out.append(m_str, start, end - start);
        end = start;
    }
    m_str.swap(out);
    return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int n = 0;
    if (chOld == chNew)
        return 0;
    for (char& ch : m_str) {
        if (ch == chOld) {
            ch = chNew;
            ++n;
        }
    }
    return n;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    if (lpszOld == nullptr || *lpszOld == '\0')
        return 0;
    const std::string from(lpszOld);
    const std::string to(lpszNew ? lpszNew : "");
    std::string result;
    int n = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = m_str.find(from, pos);
        if (hit == std::string::npos)
            break;
        result.append(m_str, pos, hit - pos);
        result += to;
        pos = hit + from.size();
        ++n;
    }
    if (n > 0) {
        result.append(m_str, pos, std::string::npos);
        m_str = std::move(result);
    }
    return n;
}

int CString::Remove(TCHAR chRemove)
{
    const std::size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), chRemove), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, TCHAR ch)
{
    m_str.insert(static_cast<std::size_t>(Clamp(nIndex, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    if (pstr != nullptr)
        m_str.insert(static_cast<std::size_t>(Clamp(nIndex, 0, GetLength())), std::string(pstr));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    const int first = Clamp(nIndex, 0, GetLength());
    const int count = Clamp(nCount, 0, GetLength() - first);
    m_str.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(TCHAR chTarget)
{
    std::size_t n = 0;
    while (n < m_str.size() && m_str[n] == chTarget)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(LPCTSTR lpszTargets)
{
    std::size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], lpszTargets))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(TCHAR chTarget)
{
    std::size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == chTarget)
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(LPCTSTR lpszTargets)
{
    std::size_t n = m_str.size();
    while (n > 0 && InSet(m_str[n - 1], lpszTargets))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}
CString& CString::Trim(TCHAR chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}
CString& CString::Trim(LPCTSTR lpszTargets)
{
    return TrimRight(lpszTargets).TrimLeft(lpszTargets);
}

int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    const std::size_t hit = m_str.find(ch, static_cast<std::size_t>(nStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (lpszSub == nullptr)
        return -1;
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetLength())
        return -1;
    const std::size_t hit = m_str.find(lpszSub, static_cast<std::size_t>(nStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(TCHAR ch) const
{
    const std::size_t hit = m_str.rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (lpszCharSet == nullptr || *lpszCharSet == '\0')
        return -1;
    const std::size_t hit = m_str.find_first_of(lpszCharSet);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Tokenize(LPCTSTR lpszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    std::size_t i = static_cast<std::size_t>(iStart);
    while (i < m_str.size() && InSet(m_str[i], lpszTokens))
        ++i;
    if (i >= m_str.size()) {
        iStart = -1;
        return CString();
    }
    std::size_t j = i;
    while (j < m_str.size() && !InSet(m_str[j], lpszTokens))
        ++j;
    iStart = static_cast<int>(j < m_str.size() ? j + 1 : j);
    return CString(std::string_view(m_str).substr(i, j - i));
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufLength), '\0');
    return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<std::size_t>(nNewLength < 0 ? 0 : nNewLength), '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    std::size_t n;
    if (nNewLength < 0)
        n = strnlen(m_str.c_str(), m_str.size());
    else
        n = std::min(static_cast<std::size_t>(nNewLength), m_str.size());
    m_str.resize(n);
}
