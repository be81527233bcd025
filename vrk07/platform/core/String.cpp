/*
 * Implements a reference-counted byte string and the type-checked printf-style formatter. The
 * characters of a string follow a Data header holding the count and length; copies share that
 * block until one of them is changed. A count above 0 is the number of sharers, while a negative
 * count marks the static empty buffer or a locked string, neither of which is shared by copying.
 * Code that changes characters first gets an unshared buffer through PrepareWrite, AssignBytes,
 * AppendBytes or GetBuffer, or builds a new string and assigns it. When a buffer is replaced, the
 * old one is released only after its characters have been read, because arguments may point into
 * it.
 */
#include <vrk07/platform/core/String.h>

#include <vrk07/platform/core/FixedAllocator.h>
#include <vrk07/platform/core/Utf8.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Upper limit for field widths and precisions, which bounds the padding one conversion can produce
// and keeps the parsed numbers well inside int.
constexpr int kMaxWidth = 65536;

// Tests ASCII white space only and ignores the locale, so bytes of multi-byte UTF-8 characters
// never match.
bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Changes a to z only; other bytes, including those of UTF-8 sequences, pass through.
char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// A null set contains nothing. The test for '\0' is needed because strchr also finds the
// terminator, so an embedded zero byte would otherwise belong to every set.
bool InSet(char ch, LPCTSTR set)
{
    return set != nullptr && ch != '\0' && std::strchr(set, ch) != nullptr;
}

// Takes long long so that int arguments and limits compare without conversion trouble; expects lo
// <= hi, both within int.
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

// One parsed conversion. For width and precision -1 means not given, which differs from 0: "%.0f"
// and "%f" print differently.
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

// The spec must suit T exactly, since snprintf cannot check it; BuildSpec supplies "ll" for the
// 64-bit integers and no length for double.
template <class T> void AppendPrintf(std::string& out, const std::string& spec, T value)
{
    // Most numbers fit the small buffer; longer ones are measured and written in place.
    char small[128];
    const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    // Negative is an error; zero is a valid empty result, as "%.0d" gives for the value 0.
    if (n <= 0)
        return;
    // snprintf returns the length it needed without the terminator, so 128 or more means the text
    // in the buffer was cut short.
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    // The extra byte is for the terminator snprintf writes. For 200 characters the string grows by
    // 201 and then drops the last one.
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(n) + 1);
    std::snprintf(&out[old], static_cast<std::size_t>(n) + 1, spec.c_str(), value);
    out.resize(old + static_cast<std::size_t>(n));
}

// Rebuilds the conversion from its parsed parts, so the length modifier in the caller's format
// never reaches snprintf: "%-5hd" becomes "%-5lld". Flags the conversion does not allow are
// dropped, as are repeated ones.
std::string BuildSpec(const Spec& s, const char* allowedFlags, const char* length, char conv)
{
    std::string spec = "%";
    for (char f : s.flags) {
        // The search starts at 1 to look only at the flags added so far, behind the '%'.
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

// Pads with spaces and counts bytes, not characters: width 5 with "abc" adds two spaces, on the
// right when the '-' flag is set. Text longer than the width is not cut.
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

// False for a null pointer too, which is how a missing argument arrives.
bool IsInteger(const FormatArg* a)
{
    return a && (a->kind == Kind::Signed || a->kind == Kind::Unsigned);
}

// The value as the signed/unsigned number of its promoted width, as printf reads it.
long long SignedValue(const FormatArg& a)
{
    if (a.kind == Kind::Signed)
        return a.i;
    // Narrower values are read as 32 bits first: an unsigned 4294967295 of width 4 prints as -1
    // with %d.
    if (a.width < 8)
        return static_cast<long long>(static_cast<int>(static_cast<unsigned int>(a.u)));
    return static_cast<long long>(a.u);
}

unsigned long long UnsignedValue(const FormatArg& a)
{
    if (a.kind == Kind::Unsigned)
        return a.u;
    // Going through 32 bits keeps the sign from spreading: an int -1 prints as 4294967295 with %u,
    // not as a 64-bit number.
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
        // The value is cut to the narrow type here, because BuildSpec always asks for "ll": 300
        // with %hhd prints 44.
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
        // '+' and space have a meaning for signed conversions only, and '#' has none for u, so
        // they are filtered out.
        AppendPrintf(out, BuildSpec(s, s.conv == 'u' ? "-0" : "-0#", "ll", s.conv), v);
        return true;
    }
    case 'c': {
        if (!IsInteger(a) || s.bWide)
            return false;
        // A zero byte is a valid character here; AppendPadded gets the length 1 and does not look
        // for a terminator.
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
        // A null string prints as text, and a precision still applies: "%.3s" gives "(nu".
        if (p == nullptr) {
            p = "(null)";
            n = std::strlen(p);
        } else if (a->len != static_cast<std::size_t>(-1)) {
            // A known length is used as it is, so embedded zero bytes are printed as well.
            n = a->len;
        } else {
            // With a precision no more than that many bytes are read, so the characters need no
            // terminator within that range.
            n = s.precision >= 0 ? strnlen(p, static_cast<std::size_t>(s.precision))
                                 : std::strlen(p);
        }
        // Needed for the null text and for arguments with a known length, which have not been
        // limited yet.
        if (s.precision >= 0 && n > static_cast<std::size_t>(s.precision))
            n = static_cast<std::size_t>(s.precision);
        AppendPadded(out, s, p, n);
        return true;
    }
    case 'p': {
        if (!a || (a->kind != Kind::Pointer && a->kind != Kind::String))
            return false;
        // Two hex digits per byte and the terminator. The address is always written in full, with
        // leading zeros: 16 digits where pointers have 8 bytes.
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
        // Integers are accepted and converted, so "%f" with the int 3 prints 3.000000.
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
    // Unknown conversions are refused, and the caller then copies their text.
    default:
        return false;
    }
}

// Moves p past the digits and limits the value after each one, so no number of digits can
// overflow: "99999999" gives 65536. Without digits the result is 0, which makes "%.f" a precision
// of 0.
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
    // Both limits are needed: the caller negates a negative width and stores the result in an int.
    if (a->kind == Kind::Signed)
        value = std::max<long long>(std::min<long long>(a->i, kMaxWidth), -kMaxWidth);
    else
        value = static_cast<long long>(std::min<unsigned long long>(a->u, kMaxWidth));
    return true;
}

} // namespace

// Appends the format to out in one pass, taking arguments from left to right. A conversion that is
// malformed, unsupported or lacks a fitting argument is not an error: its own text is copied to
// the output instead. A null format appends nothing.
void AppendFormatted(std::string& out, const char* lpszFormat, const FormatArg* args,
                     std::size_t nArgs)
{
    if (lpszFormat == nullptr)
        return;
    std::size_t next = 0;
    // Returns null once the arguments have run out, without moving further; Render then refuses
    // the conversion.
    auto take = [&]() -> const FormatArg* { return next < nArgs ? &args[next++] : nullptr; };

    const char* p = lpszFormat;
    while (*p != '\0') {
        // Plain text up to the next '%' is copied in one piece.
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
        // Remembers the '%' so that a conversion that fails can be copied as written.
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }

        Spec s;
        bool bOk = true;
        // The test for the end is needed because strchr would find the terminator in its own flag
        // list.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            s.flags += *p++;
        if (*p == '*') {
            ++p;
            long long w = 0;
            if (StarValue(take(), w)) {
                // A negative width argument means left alignment: -8 becomes the '-' flag and
                // width 8.
                if (w < 0) {
                    s.flags += '-';
                    w = -w;
                }
                s.width = static_cast<int>(w);
            } else {
                // Parsing goes on after a failure, so the whole conversion is consumed and copied
                // as one piece.
                bOk = false;
            }
        } else if (*p >= '0' && *p <= '9') {
            s.width = ParseNumber(p);
            // "%1$d" stops at the '$', which then counts as the conversion letter: "%1$" is
            // copied, "d" follows as plain text, and no argument is used.
            if (*p == '$')
                bOk = false; // positional arguments are not supported
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                long long prec = 0;
                // A negative precision argument counts as no precision at all.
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
            // The doubled letters are tested before the single ones, or the second letter would be
            // taken for the conversion.
            s.bNarrowChar = true;
            p += 2;
        } else if (*p == 'h') {
            s.bNarrowShort = true;
            ++p;
        } else if (p[0] == 'l' && p[1] == 'l') {
            // Only skipped, like the modifiers further down: each argument carries its own type
            // and width.
            p += 2;
        } else if (*p == 'l') {
            s.bWide = true; // only matters for %lc and %ls
            ++p;
        } else if (*p == 'I' && p[1] == '6' && p[2] == '4') {
            // The sized forms have to be tested before the bare 'I', which would leave their
            // digits behind.
            p += 3;
        } else if (*p == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (*p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'I') {
            ++p;
        }
        // The format ended inside a conversion, as in "50%". The rest is copied, and stopping here
        // keeps p from moving past the terminator.
        if (*p == '\0') {
            out.append(start);
            break;
        }
        s.conv = *p++;

        // 'n' takes its argument so that later ones stay in step, but it is never carried out.
        const bool bTakesArgument = std::strchr("diuoxXcspfFeEgGaAn", s.conv) != nullptr;
        // The argument is taken even when the conversion has already failed, so the next
        // conversion gets its own.
        const FormatArg* a = bTakesArgument ? take() : nullptr;
        if (s.conv == 'n' || !bOk || !Render(out, s, a))
            out.append(start, static_cast<std::size_t>(p - start));
    }
}

} // namespace vrk::core

// ---------------------------------------------------------------------------------------------
// CString: storage

constinit CString::EmptyBuffer CString::s_empty = {{-1, 0}, {0, 0, 0, 0}};

namespace {

// Keeps lengths and capacities within int, the type GetLength and GetAllocLength work with.
constexpr std::size_t kMaxLength = static_cast<std::size_t>(INT_MAX) - 64;

[[noreturn]] void TooLong()
{
    throw std::length_error("CString longer than INT_MAX bytes");
}

} // namespace

// Returns a block with count 1, its length set and the terminator written; the characters are left
// for the caller to fill. nRoom is only a wish: it is raised to nLength and cut to kMaxLength, and
// only a length beyond that limit throws.
CString::Data* CString::AllocData(std::size_t nLength, std::size_t nRoom)
{
    if (nRoom < nLength)
        nRoom = nLength;
    if (nRoom > kMaxLength) {
        if (nLength > kMaxLength)
            TooLong();
        nRoom = kMaxLength;
    }
    const std::size_t bytes = sizeof(Data) + nRoom + 1;
    Data* d;
    if (bytes <= vrk::core::kSmallBufferMax) {
        // The class size of a short buffer is all ours: the room grows to fill it.
        d = static_cast<Data*>(vrk::core::AllocateSmall(vrk::core::SmallGranted(bytes)));
        ::new (d) Data{{1}, static_cast<std::uint32_t>(nLength)};
    } else {
        // Large blocks hold a capacity word, then the Data header, then the characters. Room reads
        // the word just before the header, and FreeData steps back over it.
        auto* room = static_cast<std::size_t*>(::operator new(sizeof(std::size_t) + bytes));
        *room = nRoom;
        d = ::new (room + 1) Data{{1}, static_cast<std::uint32_t>(nLength) | Data::kLarge};
    }
    d->Chars()[nLength] = '\0';
    return d;
}

// The number of characters that fit, without the terminator. The static empty buffer reports 0,
// and for small blocks the room follows from the size the allocator granted.
std::size_t CString::Room(const Data* pData) noexcept
{
    if (pData == &s_empty.hdr)
        return 0;
    if (pData->IsLarge())
        return reinterpret_cast<const std::size_t*>(pData)[-1];
    return vrk::core::SmallGrantedOf(pData) - sizeof(Data) - 1;
}

int CString::GetAllocLength() const noexcept
{
    return static_cast<int>(Room(GetData()));
}

// Mirrors AllocData: the large form has to hand operator delete the address of the capacity word,
// not that of the header.
void CString::FreeData(Data* pData) noexcept
{
    if (pData->IsLarge()) {
        std::size_t* room = reinterpret_cast<std::size_t*>(pData) - 1;
        pData->~Data();
        ::operator delete(room);
        return;
    }
    // The size is asked for while the header still exists, before its destructor runs.
    const std::size_t bytes = vrk::core::SmallGrantedOf(pData);
    pData->~Data();
    vrk::core::FreeSmall(pData, bytes);
}

// Gives up this string's hold but leaves m_pchData pointing at the old characters, so callers must
// set it straight afterwards.
void CString::Release() noexcept
{
    Data* d = GetData();
    if (d == &s_empty.hdr)
        return;
    // A count of 1 (or a locked string) means nobody else can be taking a share right now.
    const int n = d->nRefs.load(std::memory_order_acquire);
    // With two owners releasing at once both may read 2; the one whose fetch_sub returns 1 is the
    // last and frees the block. The acq_rel order makes the other owner's accesses complete before
    // that.
    if (n == 1 || n < 0 || d->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        FreeData(d);
}

// False for the negative counts, so code about to write must test for the static empty buffer
// separately.
bool CString::IsShared() const noexcept
{
    return GetData()->nRefs.load(std::memory_order_acquire) > 1;
}

// Makes the characters writable for this string alone, sets the length to nLength and keeps the
// first nKeep characters. Anything between the two is for the caller to fill. Pointers obtained
// earlier may be invalid afterwards, since the characters can move.
char* CString::PrepareWrite(std::size_t nLength, std::size_t nKeep, bool bGrow)
{
    if (nLength > kMaxLength)
        TooLong();
    // Length 0 goes back to the static empty buffer, which must not be written to.
    if (nLength == 0) {
        Release();
        m_pchData = EmptyChars();
        return m_pchData;
    }
    Data* d = GetData();
    const std::size_t len = static_cast<std::size_t>(d->Length());
    // Limits the copy to what the old string has and the new one can hold.
    nKeep = std::min({nKeep, len, nLength});
    if (d == &s_empty.hdr || IsShared() || nLength > Room(d)) {
        // With bGrow the room rises by half: going from 100 to 101 characters asks for 150.
        const std::size_t room = bGrow ? std::max(nLength, len + len / 2) : nLength;
        Data* nd = AllocData(nLength, room);
        // The copy has to come before Release, which may free the old characters.
        std::memcpy(nd->Chars(), m_pchData, nKeep);
        Release();
        m_pchData = nd->Chars();
        d = nd;
    }
    // Reached for a buffer that could be used in place as well, where a shorter length simply cuts
    // the text.
    d->SetLength(nLength);
    d->Chars()[nLength] = '\0';
    return m_pchData;
}

// Replaces the contents with n bytes, embedded zeros included, and reuses the present buffer when
// it is unshared and large enough.
void CString::AssignBytes(const char* p, std::size_t n)
{
    if (n == 0) {
        Empty();
        return;
    }
    if (n > kMaxLength)
        TooLong();
    Data* d = GetData();
    if (d != &s_empty.hdr && !IsShared() && n <= Room(d)) {
        std::memmove(m_pchData, p, n); // p may lie in this string
        d->SetLength(n);
        m_pchData[n] = '\0';
        return;
    }
    // The old buffer lives until the copy is done, because p may point into it.
    Data* nd = AllocData(n, n);
    std::memcpy(nd->Chars(), p, n);
    Release();
    m_pchData = nd->Chars();
}

void CString::AppendBytes(const char* p, std::size_t n)
{
    if (n == 0)
        return;
    const std::size_t len = static_cast<std::size_t>(GetLength());
    // Written as a subtraction so that a huge n cannot overflow the sum.
    if (n > kMaxLength - len)
        TooLong();
    Data* d = GetData();
    if (d != &s_empty.hdr && !IsShared() && len + n <= Room(d)) {
        std::memmove(m_pchData + len, p, n); // p may lie in this string (s += s)
        d->SetLength(len + n);
        m_pchData[len + n] = '\0';
        return;
    }
    // Appends grow by half as much again, so a string built piece by piece copies each byte
    // a bounded number of times. The old characters stay alive until p has been read.
    Data* nd = AllocData(len + n, len == 0 ? n : std::max(len + n, len + len / 2));
    std::memcpy(nd->Chars(), m_pchData, len);
    std::memcpy(nd->Chars() + len, p, n);
    Release();
    m_pchData = nd->Chars();
}

// Shares the buffer when the count is positive. Starting from the empty buffer gives AssignBytes a
// valid string to replace in the other case.
CString::CString(const CString& stringSrc) : m_pchData(EmptyChars())
{
    Data* d = stringSrc.GetData();
    if (d->nRefs.load(std::memory_order_relaxed) > 0) {
        // Relaxed order is enough, since the source holds a share itself and keeps the block alive
        // meanwhile.
        d->nRefs.fetch_add(1, std::memory_order_relaxed);
        m_pchData = stringSrc.m_pchData;
    } else {
        // The empty buffer, or a locked string: characters of our own.
        AssignBytes(stringSrc.m_pchData, static_cast<std::size_t>(d->Length()));
    }
}

CString::CString(LPCTSTR lpsz) : m_pchData(EmptyChars())
{
    if (lpsz != nullptr)
        AssignBytes(lpsz, std::strlen(lpsz));
}

// The full size is taken, so zero bytes inside the view are kept.
CString::CString(std::string_view sv) : m_pchData(EmptyChars())
{
    AssignBytes(sv.data(), sv.size());
}

// A count of 0 or less gives the empty string.
CString::CString(TCHAR ch, int nRepeat) : m_pchData(EmptyChars())
{
    if (nRepeat > 0)
        std::memset(PrepareWrite(static_cast<std::size_t>(nRepeat), 0), ch,
                    static_cast<std::size_t>(nRepeat));
}

// Takes at most nLength characters and stops earlier at a zero byte; a null pointer or a length of
// 0 or less gives the empty string.
CString::CString(LPCTSTR lpch, int nLength) : m_pchData(EmptyChars())
{
    if (lpch != nullptr && nLength > 0)
        AssignBytes(lpch, strnlen(lpch, static_cast<std::size_t>(nLength)));
}

void CString::Empty()
{
    Release();
    m_pchData = EmptyChars();
}

// Equal pointers mean self-assignment or an already shared buffer, with nothing to do. Otherwise
// the copy is made first, so an allocation failure leaves this string unchanged, and the swap
// hands the old buffer to the temporary.
CString& CString::operator=(const CString& stringSrc)
{
    if (m_pchData != stringSrc.m_pchData) {
        CString copy(stringSrc);
        std::swap(m_pchData, copy.m_pchData);
    }
    return *this;
}

// Takes over the buffer without changing its count and leaves the source empty.
CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc) {
        Release();
        m_pchData = stringSrc.m_pchData;
        stringSrc.m_pchData = EmptyChars();
    }
    return *this;
}

// ---------------------------------------------------------------------------------------------
// CString: operations

TCHAR CString::GetAt(int nIndex) const
{
    // An index outside the string, the length itself included, gives a zero character.
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_pchData[nIndex];
}

// Ignores an index outside the string. PrepareWrite separates the characters first, so other
// strings sharing them keep the old text.
void CString::SetAt(int nIndex, TCHAR ch)
{
    const int len = GetLength();
    if (nIndex >= 0 && nIndex < len)
        PrepareWrite(static_cast<std::size_t>(len), static_cast<std::size_t>(len))[nIndex] = ch;
}

CString& CString::operator=(LPCTSTR lpsz)
{
    if (lpsz == nullptr)
        Empty();
    else
        AssignBytes(lpsz, std::strlen(lpsz)); // lpsz may point into this string
    return *this;
}

// Assigning '\0' gives a string of length 1 that holds a zero byte, not an empty one.
CString& CString::operator=(TCHAR ch)
{
    AssignBytes(&ch, 1);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    if (IsEmpty() && string.GetData()->nRefs.load(std::memory_order_relaxed) > 0)
        return *this = string; // a share instead of a copy
    AppendBytes(string.m_pchData, static_cast<std::size_t>(string.GetLength()));
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    if (lpsz != nullptr)
        AppendBytes(lpsz, std::strlen(lpsz));
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    AppendBytes(&ch, 1);
    return *this;
}

namespace {

// Joins in a temporary of the final size, so the operands are only read and embedded zero bytes
// survive.
CString Concat(std::string_view a, std::string_view b)
{
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return CString(std::string_view(s));
}

} // namespace

CString operator+(const CString& string1, const CString& string2)
{
    return Concat(string1.view(), string2.view());
}

CString operator+(const CString& string, LPCTSTR lpsz)
{
    return Concat(string.view(), lpsz ? std::string_view(lpsz) : std::string_view());
}

CString operator+(LPCTSTR lpsz, const CString& string)
{
    return Concat(lpsz ? std::string_view(lpsz) : std::string_view(), string.view());
}

CString operator+(const CString& string, TCHAR ch)
{
    return Concat(string.view(), std::string_view(&ch, 1));
}

CString operator+(TCHAR ch, const CString& string)
{
    return Concat(std::string_view(&ch, 1), string.view());
}

// Ends at the first zero byte on either side; a null pointer compares as the empty string.
int CString::Compare(LPCTSTR lpsz) const
{
    return std::strcmp(m_pchData, lpsz ? lpsz : "");
}

// Folds ASCII letters only: "abc" against "ABD" returns 'c' - 'd', which is -1.
int CString::CompareNoCase(LPCTSTR lpsz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(lpsz ? lpsz : "");
    for (;; ++a, ++b) {
        // The bytes are compared as unsigned, so those above 127 sort after ASCII.
        const int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        const int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        // Testing ca alone is enough for the end: if ca equals cb and is 0, both strings have
        // ended.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// The order follows the collation rules of the current C locale.
int CString::Collate(LPCTSTR lpsz) const
{
    return std::strcoll(m_pchData, lpsz ? lpsz : "");
}

// Works on lowered copies, so the operands stay as they are; only ASCII letters are folded before
// collating.
int CString::CollateNoCase(LPCTSTR lpsz) const
{
    CString a(*this), b(lpsz);
    a.MakeLower();
    b.MakeLower();
    return a.Collate(b);
}

bool operator==(const CString& s1, const CString& s2)
{
    // Strings that share a buffer are equal without reading it. Otherwise whole lengths are
    // compared, whereas the pointer form below stops at the first zero byte.
    return s1.GetString() == s2.GetString() || s1.view() == s2.view();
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
    // The operands are exchanged, so the sign to test for is reversed too.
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
    // The length is more than enough as a count; the other Mid cuts it to what remains.
    return Mid(nFirst, GetLength());
}

// Both numbers are limited to the string: "hello" with (3, 10) gives "lo". A negative start
// becomes 0 without shortening the count, so (-2, 3) gives "hel".
CString CString::Mid(int nFirst, int nCount) const
{
    const int len = GetLength();
    const int first = Clamp(nFirst, 0, len);
    const int count = Clamp(nCount, 0, len - first);
    // The whole string was asked for, so a share of it is returned where possible.
    if (first == 0 && count == len)
        return *this;
    return CString(view().substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

// "hello" with 2 becomes Mid(3, 2), which is "lo"; a count beyond the length gives the whole
// string.
CString CString::Right(int nCount) const
{
    const int count = Clamp(nCount, 0, GetLength());
    return Mid(GetLength() - count, count);
}

// "123abc" with the set "0123456789" gives "123"; a null set matches nothing and gives the empty
// string.
CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    const std::string_view v = view();
    std::size_t n = 0;
    while (n < v.size() && InSet(v[n], lpszCharSet))
        ++n;
    return Left(static_cast<int>(n));
}

// Ends at the first character from the set or at an embedded zero byte, which InSet alone would
// pass over.
CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    const std::string_view v = view();
    std::size_t n = 0;
    while (n < v.size() && v[n] != '\0' && !InSet(v[n], lpszCharSet))
        ++n;
    return Left(static_cast<int>(n));
}

// The characters are separated from other sharers even if no letter changes. For an empty string
// the loop writes nothing to the static buffer.
CString& CString::MakeUpper()
{
    const std::size_t len = static_cast<std::size_t>(GetLength());
    char* p = PrepareWrite(len, len);
    for (std::size_t i = 0; i < len; ++i)
        p[i] = AsciiUpper(p[i]);
    return *this;
}

CString& CString::MakeLower()
{
    const std::size_t len = static_cast<std::size_t>(GetLength());
    char* p = PrepareWrite(len, len);
    for (std::size_t i = 0; i < len; ++i)
        p[i] = AsciiLower(p[i]);
    return *this;
}

CString& CString::MakeReverse()
{
    // Characters change places, the bytes of each keep their order (a malformed byte is a
    // character of its own, as everywhere).
    const std::string_view v = view();
    std::string out;
    out.reserve(v.size());
    // Walks back from the end: Utf8Prev gives the start of the character before end, and its bytes
    // are appended in their own order.
    for (std::size_t end = v.size(); end > 0;) {
        std::size_t start = vrk::core::Utf8Prev(v, end);
        out.append(v.substr(start, end - start));
        end = start;
    }
    AssignBytes(out.data(), out.size());
    return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    if (chOld == chNew)
        return 0;
    const std::size_t len = static_cast<std::size_t>(GetLength());
    const void* first = std::memchr(m_pchData, chOld, len);
    if (first == nullptr)
        return 0; // nothing to change: the characters stay shared
    // Kept as an offset, because PrepareWrite may move the characters and leave the found pointer
    // invalid.
    const std::size_t from = static_cast<std::size_t>(static_cast<const char*>(first) - m_pchData);
    char* p = PrepareWrite(len, len);
    int n = 0;
    for (std::size_t i = from; i < len; ++i) {
        if (p[i] == chOld) {
            p[i] = chNew;
            ++n;
        }
    }
    return n;
}

// Replaces from left to right and does not search the replacement again: "aaa" with "aa" to "b"
// gives "ba" and returns 1. The result is built aside, as both arguments may point into this
// string.
int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    if (lpszOld == nullptr || *lpszOld == '\0')
        return 0;
    const std::string_view from(lpszOld);
    const std::string_view to(lpszNew ? lpszNew : "");
    const std::string_view v = view();
    std::string result;
    int n = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = v.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        result.append(v.substr(pos, hit - pos));
        result.append(to);
        pos = hit + from.size();
        ++n;
    }
    // Without a hit the string is not touched and stays shared.
    if (n > 0) {
        result.append(v.substr(pos));
        AssignBytes(result.data(), result.size());
    }
    return n;
}

int CString::Remove(TCHAR chRemove)
{
    const std::size_t len = static_cast<std::size_t>(GetLength());
    if (std::memchr(m_pchData, chRemove, len) == nullptr)
        return 0;
    // The first call gives writable characters to close up; the second, after the count is known,
    // shortens the string and sets the new terminator.
    char* p = PrepareWrite(len, len);
    char* end = std::remove(p, p + len, chRemove);
    // Computed before the second PrepareWrite, which may free the buffer p and end point into.
    const std::size_t kept = static_cast<std::size_t>(end - p);
    PrepareWrite(kept, kept);
    return static_cast<int>(len - kept);
}

namespace {

// A negative index inserts at the front and one past the end appends. The result is built in a
// separate string, since what may point into s.
void InsertAt(CString& s, int nIndex, std::string_view what)
{
    const std::size_t at = static_cast<std::size_t>(Clamp(nIndex, 0, s.GetLength()));
    std::string out(s.view());
    out.insert(at, what);
    s = CString(std::string_view(out));
}

} // namespace

int CString::Insert(int nIndex, TCHAR ch)
{
    InsertAt(*this, nIndex, std::string_view(&ch, 1));
    return GetLength();
}

// A null pointer inserts nothing; the current length is returned all the same.
int CString::Insert(int nIndex, LPCTSTR pstr)
{
    if (pstr != nullptr)
        InsertAt(*this, nIndex, pstr);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    const int len = GetLength();
    const int first = Clamp(nIndex, 0, len);
    const int count = Clamp(nCount, 0, len - first);
    if (count > 0) {
        char* p = PrepareWrite(static_cast<std::size_t>(len), static_cast<std::size_t>(len));
        // The tail moves before the string is cut. Deleting 2 at index 1 of "abcdef" makes
        // "adefef" here, and the shorter length then leaves "adef".
        std::memmove(p + first, p + first + count, static_cast<std::size_t>(len - first - count));
        PrepareWrite(static_cast<std::size_t>(len - count), static_cast<std::size_t>(len - count));
    }
    return GetLength();
}

namespace {

// Returns the full size when every character matches, so a trim from the left then leaves nothing.
template <class Pred> std::size_t LeadingCount(std::string_view v, Pred in)
{
    std::size_t n = 0;
    while (n < v.size() && in(v[n]))
        ++n;
    return n;
}

// Gives the length that remains after the matching characters at the end are dropped.
template <class Pred> std::size_t KeptFromRight(std::string_view v, Pred in)
{
    std::size_t n = v.size();
    while (n > 0 && in(v[n - 1]))
        --n;
    return n;
}

} // namespace

// Keeps the characters from nFirst up to but not including nEnd; needs nFirst <= nEnd <= length,
// or the subtraction would wrap.
CString& CString::KeepRange(std::size_t nFirst, std::size_t nEnd)
{
    // Nothing cut: the characters stay as they are (and stay shared).
    if (nFirst == 0 && nEnd == static_cast<std::size_t>(GetLength()))
        return *this;
    // The new string is complete before the assignment releases the characters the view refers to.
    return *this = CString(view().substr(nFirst, nEnd - nFirst));
}

CString& CString::TrimLeft()
{
    return KeepRange(LeadingCount(view(), IsSpace), view().size());
}

CString& CString::TrimLeft(TCHAR chTarget)
{
    return KeepRange(LeadingCount(view(), [&](char c) { return c == chTarget; }), view().size());
}

CString& CString::TrimLeft(LPCTSTR lpszTargets)
{
    return KeepRange(LeadingCount(view(), [&](char c) { return InSet(c, lpszTargets); }),
                     view().size());
}

CString& CString::TrimRight()
{
    return KeepRange(0, KeptFromRight(view(), IsSpace));
}

CString& CString::TrimRight(TCHAR chTarget)
{
    return KeepRange(0, KeptFromRight(view(), [&](char c) { return c == chTarget; }));
}

CString& CString::TrimRight(LPCTSTR lpszTargets)
{
    return KeepRange(0, KeptFromRight(view(), [&](char c) { return InSet(c, lpszTargets); }));
}

// Cutting the right end first leaves fewer characters to copy when the left end is cut.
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

// A negative start searches from the beginning; a start at or past the end finds nothing.
int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    const std::size_t hit = view().find(ch, static_cast<std::size_t>(nStart));
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (lpszSub == nullptr)
        return -1;
    if (nStart < 0)
        nStart = 0;
    // A start equal to the length is allowed, so an empty lpszSub is found there: in "abc" from 3
    // the result is 3.
    if (nStart > GetLength())
        return -1;
    const std::size_t hit = view().find(lpszSub, static_cast<std::size_t>(nStart));
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(TCHAR ch) const
{
    const std::size_t hit = view().rfind(ch);
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (lpszCharSet == nullptr || *lpszCharSet == '\0')
        return -1;
    const std::size_t hit = view().find_first_of(lpszCharSet);
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

// iStart is the caller's cursor: begin with 0 and pass it back until it is -1. For "a,,b" with ","
// the calls return "a" (cursor 2), "b" (cursor 4) and then an empty string with -1. Empty tokens
// are skipped.
CString CString::Tokenize(LPCTSTR lpszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    const std::string_view v = view();
    std::size_t i = static_cast<std::size_t>(iStart);
    while (i < v.size() && InSet(v[i], lpszTokens))
        ++i;
    // Only delimiters were left, which ends the search just as reaching the end does.
    if (i >= v.size()) {
        iStart = -1;
        return CString();
    }
    std::size_t j = i;
    while (j < v.size() && !InSet(v[j], lpszTokens))
        ++j;
    // Steps over the delimiter that ended the token; at the end of the string the next call
    // reports -1.
    iStart = static_cast<int>(j < v.size() ? j + 1 : j);
    return CString(v.substr(i, j - i));
}

// Makes the string at least nMinBufLength long and returns its characters for writing. The length
// stays that large until ReleaseBuffer: "abc" with 10 has length 10, the last seven bytes being
// zero.
LPTSTR CString::GetBuffer(int nMinBufLength)
{
    const std::size_t len = static_cast<std::size_t>(GetLength());
    const std::size_t n = std::max(len, static_cast<std::size_t>(std::max(nMinBufLength, 0)));
    if (n > kMaxLength)
        TooLong();
    Data* d = GetData();
    // Always characters of our own, even for an empty string: the caller writes into them.
    if (d == &s_empty.hdr || IsShared() || n > Room(d)) {
        Data* nd = AllocData(n, n);
        std::memcpy(nd->Chars(), m_pchData, len);
        Release();
        m_pchData = nd->Chars();
        d = nd;
    }
    // The zeros let ReleaseBuffer find the end of the text when it is called with a negative
    // length.
    std::memset(m_pchData + len, 0, n - len);
    d->SetLength(n);
    m_pchData[n] = '\0';
    return m_pchData;
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    const std::size_t n = static_cast<std::size_t>(std::max(nNewLength, 0));
    char* p = GetBuffer(static_cast<int>(n));
    // GetBuffer never shortens, so the length is set here: a string of 8 asked for 5 keeps its
    // first 5 characters in the same buffer.
    GetData()->SetLength(n);
    p[n] = '\0';
    return p;
}

// Ends direct writing. A negative length means up to the first zero byte; a larger one than the
// present length is cut to it, so this call never lengthens the string.
void CString::ReleaseBuffer(int nNewLength)
{
    const std::size_t len = static_cast<std::size_t>(GetLength());
    std::size_t n;
    if (nNewLength < 0)
        n = strnlen(m_pchData, len);
    else
        n = std::min(static_cast<std::size_t>(nNewLength), len);
    if (n == len)
        return;
    PrepareWrite(n, n);
}

// GetBuffer(0) comes first because it guarantees a buffer of our own, so the count of the static
// empty buffer is not touched. With the count at -1, copies take their own characters instead of a
// share.
LPTSTR CString::LockBuffer()
{
    char* p = GetBuffer(0);
    GetData()->nRefs.store(-1, std::memory_order_relaxed);
    return p;
}

void CString::UnlockBuffer()
{
    Data* d = GetData();
    // Only a locked buffer returns to a count of 1; the static empty buffer has to keep its
    // negative count.
    if (d != &s_empty.hdr && d->nRefs.load(std::memory_order_relaxed) < 0)
        d->nRefs.store(1, std::memory_order_relaxed);
}

void CString::FreeExtra()
{
    const std::size_t len = static_cast<std::size_t>(GetLength());
    Data* d = GetData();
    // Nothing is done for shared characters, or when a buffer of the exact length would be granted
    // the same size.
    if (d == &s_empty.hdr || IsShared() ||
        vrk::core::SmallGranted(sizeof(Data) + len + 1) == sizeof(Data) + Room(d) + 1)
        return;
    if (len == 0) {
        Empty();
        return;
    }
    // Read before Release, as the new block starts with count 1 and the lock has to be carried
    // over to it.
    const bool bLocked = d->nRefs.load(std::memory_order_relaxed) < 0;
    Data* nd = AllocData(len, len);
    std::memcpy(nd->Chars(), m_pchData, len);
    Release();
    m_pchData = nd->Chars();
    if (bLocked)
        nd->nRefs.store(-1, std::memory_order_relaxed);
}
