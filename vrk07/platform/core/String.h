// CString: a string of UTF-8 bytes with the classic interface. Lengths and indexes count bytes.
// Index arguments out of range are clamped (Left, Mid, Right, Insert, Delete) or ignored
// (SetAt); GetAt and operator[] give '\0' outside the string.
//
// Format and AppendFormat are printf-style but type-checked: each conversion is matched against
// the C++ type of its argument, and output grows as needed (no fixed-size buffer).
//   %d %i          any integer type (bool, char and enums included), printed with its value
//   %u %x %X %o    any integer type; a negative one is shown as the unsigned number of the same
//                  width (at least int), so -1 with %x gives ffffffff
//   %c             any integer type, written as one byte
//   %f %F %e %E %g %G %a %A
//                  float or double; an integer argument is converted to double
//   %s             const char* / char* (null gives "(null)"), CString, std::string, string_view
//   %p             any pointer, as 2 * sizeof(void*) upper-case hex digits
//   %%             a percent sign
// Flags - + space # 0, a width, a precision ('*' takes an int argument for either) and the
// length modifiers hh h l ll L q j z t I I32 I64 are accepted; h and hh narrow the value as
// printf does, the others only document the caller's intent. Widths and precisions above
// 65536 are taken as 65536.
// A conversion whose argument is missing or of a type it does not accept, an unknown
// conversion, %n and positional forms (%1$d) are written as their literal text (for example
// "%d"), consuming the arguments they would have taken, and formatting goes on.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace vrk::core {

// One formatting argument, reduced to what the conversions need.
struct FormatArg
{
    enum class Kind
    {
        Signed,
        Unsigned,
        Floating,
        String,
        Pointer,
        Unsupported
    };
    Kind kind = Kind::Unsupported;
    int width = 0; // bytes of the original integer type
    long long i = 0;
    unsigned long long u = 0;
    double d = 0.0;
    const char* s = nullptr;
    std::size_t len = static_cast<std::size_t>(-1); // -1: s is terminated by '\0'
    const void* p = nullptr;
};

// Formats into out (appending) with the rules above.
VRK07_API void AppendFormatted(std::string& out, const char* lpszFormat, const FormatArg* args,
                               std::size_t nArgs);

template <class T> FormatArg MakeFormatArg(const T& value);

} // namespace vrk::core

// A CString is one pointer to its characters, with a small header in front of them (reference
// count, length, allocated length). Copies share the characters; a string about to change gets
// characters of its own first when they are shared (copy on write), so a change never shows
// through another string. The count is atomic: copies of one string may be made and destroyed
// in several threads, as long as each CString object is used by one thread at a time. An empty
// string points at one shared static buffer and holds no memory. Short buffers come from the
// fixed allocators of FixedAllocator.h. The text may hold '\0' bytes (from a string_view);
// LPCTSTR sees it up to the first one.
class VRK07_API CString
{
public:
    CString() noexcept : m_pchData(EmptyChars()) {}
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept : m_pchData(stringSrc.m_pchData)
    {
        stringSrc.m_pchData = EmptyChars();
    }
    CString(LPCTSTR lpsz);
    CString(const unsigned char* lpsz) : CString(reinterpret_cast<LPCTSTR>(lpsz)) {}
    // nRepeat copies of ch (none when nRepeat < 1).
    CString(TCHAR ch, int nRepeat = 1);
    // At most nLength bytes of lpch, stopping early at a '\0'.
    CString(LPCTSTR lpch, int nLength);
    explicit CString(std::string_view sv);
    ~CString() { Release(); }

    int GetLength() const noexcept { return GetData()->Length(); }
    BOOL IsEmpty() const noexcept { return GetData()->Length() == 0; }
    void Empty();

    TCHAR GetAt(int nIndex) const;
    // A template so that every integer index type binds here rather than to the built-in
    // subscript of the LPCTSTR conversion (which would be ambiguous for unsigned indexes).
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    TCHAR operator[](I nIndex) const
    {
        if constexpr (std::is_signed_v<I>) {
            if (nIndex < 0)
                return '\0';
        }
        if (static_cast<unsigned long long>(nIndex) >= static_cast<unsigned long long>(GetLength()))
            return '\0';
        return m_pchData[static_cast<std::size_t>(nIndex)];
    }
    void SetAt(int nIndex, TCHAR ch);
    operator LPCTSTR() const noexcept { return m_pchData; }
    LPCTSTR GetString() const noexcept { return m_pchData; }

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(LPCTSTR lpsz);
    CString& operator=(TCHAR ch);
    CString& operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCTSTR>(psz); }

    CString& operator+=(const CString& string);
    CString& operator+=(LPCTSTR lpsz);
    CString& operator+=(TCHAR ch);
    CString& Append(LPCTSTR lpsz) { return *this += lpsz; }
    CString& AppendChar(TCHAR ch) { return *this += ch; }
    void SetString(LPCTSTR lpsz) { *this = lpsz; }

    friend VRK07_API CString operator+(const CString& string1, const CString& string2);
    friend VRK07_API CString operator+(const CString& string, LPCTSTR lpsz);
    friend VRK07_API CString operator+(LPCTSTR lpsz, const CString& string);
    friend VRK07_API CString operator+(const CString& string, TCHAR ch);
    friend VRK07_API CString operator+(TCHAR ch, const CString& string);

    // Byte-wise comparison (strcmp): < 0, 0 or > 0.
    int Compare(LPCTSTR lpsz) const;
    // ASCII letters compared without case, every other byte as it is.
    int CompareNoCase(LPCTSTR lpsz) const;
    // Comparison by the current C locale's collation (strcoll).
    int Collate(LPCTSTR lpsz) const;
    int CollateNoCase(LPCTSTR lpsz) const;

    // Extraction; counts are clamped to the string.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    // The leading bytes that are (not) in lpszCharSet.
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    // ASCII case mapping; other bytes stay. Each returns the string, so calls can be chained.
    CString& MakeUpper();
    CString& MakeLower();
    // Reverses the characters, keeping each UTF-8 sequence's bytes in order.
    CString& MakeReverse();

    // Counts of replaced/removed items; new lengths for Insert and Delete.
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(TCHAR chRemove);
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // Trimming: white space (space, \t, \n, \v, \f, \r), one character, or any of a set.
    CString& Trim();
    CString& Trim(TCHAR chTarget);
    CString& Trim(LPCTSTR lpszTargets);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR chTarget);
    CString& TrimLeft(LPCTSTR lpszTargets);
    CString& TrimRight();
    CString& TrimRight(TCHAR chTarget);
    CString& TrimRight(LPCTSTR lpszTargets);

    // Searching: indexes of the first match at or after nStart (a negative start counts as 0),
    // -1 when there is none or nStart lies beyond the string.
    int Find(TCHAR ch) const { return Find(ch, 0); }
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const { return Find(lpszSub, 0); }
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;
    // The next token at or after iStart, delimiters in lpszTokens skipped before it; iStart moves
    // past the token and its delimiter. At the end: an empty string and iStart -1.
    CString Tokenize(LPCTSTR lpszTokens, int& iStart) const;

    // The string with the number nID from the string table (vrk::core::RegisterString);
    // FALSE and an empty string when there is none.
    BOOL LoadString(UINT nID);

    // Direct buffer access. GetBuffer returns characters of this string's own (never shared)
    // with room for at least nMinBufLength bytes plus a terminator, holding the current text;
    // until ReleaseBuffer the length is at least nMinBufLength, the new bytes '\0'.
    // ReleaseBuffer ends the access and sets the length, at most the length the buffer was
    // handed out with (nNewLength < 0: up to the first '\0' within it).
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBuffer() { return GetBuffer(0); }
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    // Own characters that stay unshared until UnlockBuffer: copies of a locked string take
    // characters of their own, so writes through the pointer reach this string only.
    LPTSTR LockBuffer();
    void UnlockBuffer();
    // Gives up room beyond the text.
    void FreeExtra();
    // The room for characters this string's buffer really has (the terminator not counted).
    int GetAllocLength() const noexcept;

    template <class... Args> void Format(LPCTSTR lpszFormat, const Args&... args)
    {
        std::string out;
        Append(out, lpszFormat, args...);
        AssignBytes(out.data(), out.size());
    }
    template <class... Args> void AppendFormat(LPCTSTR lpszFormat, const Args&... args)
    {
        std::string out;
        Append(out, lpszFormat, args...);
        AppendBytes(out.data(), out.size());
    }

    // The bytes as a standard string (a copy) or a view of them.
    std::string str() const
    {
        return std::string(m_pchData, static_cast<std::size_t>(GetLength()));
    }
    std::string_view view() const noexcept
    {
        return std::string_view(m_pchData, static_cast<std::size_t>(GetLength()));
    }

private:
    // The header in front of the characters. nRefs counts the strings sharing them; -1 marks
    // characters nobody shares: the static empty buffer, or a locked string's.
    //
    // The room is not kept here. A short buffer is a slot of a fixed-size allocator, whose size
    // tells the room; a large one (kLarge set, lengths never reach that bit) has its room in a
    // word just in front of this header.
    struct Data
    {
        static constexpr std::uint32_t kLarge = 0x80000000u;
        std::atomic<int> nRefs;
        std::uint32_t nLengthWord;
        int Length() const noexcept { return static_cast<int>(nLengthWord & ~kLarge); }
        bool IsLarge() const noexcept { return (nLengthWord & kLarge) != 0; }
        void SetLength(std::size_t n) noexcept
        {
            nLengthWord = (nLengthWord & kLarge) | static_cast<std::uint32_t>(n);
        }
        char* Chars() noexcept { return reinterpret_cast<char*>(this + 1); }
    };
    static_assert(sizeof(Data) == 8);
    struct EmptyBuffer
    {
        Data hdr;
        char chars[4];
    };
    static EmptyBuffer s_empty;

    template <class... Args>
    static void Append(std::string& out, LPCTSTR lpszFormat, const Args&... args)
    {
        const std::array<vrk::core::FormatArg, sizeof...(Args)> packed{
            vrk::core::MakeFormatArg(args)...};
        vrk::core::AppendFormatted(out, lpszFormat, packed.data(), packed.size());
    }

    Data* GetData() const noexcept { return reinterpret_cast<Data*>(m_pchData) - 1; }
    static char* EmptyChars() noexcept { return s_empty.hdr.Chars(); }
    static Data* AllocData(std::size_t nLength, std::size_t nRoom);
    static void FreeData(Data* pData) noexcept;
    // Room for characters in pData's buffer, the terminator not counted.
    static std::size_t Room(const Data* pData) noexcept;
    void Release() noexcept;
    bool IsShared() const noexcept;
    // Makes the characters this string's own, with room for nLength (keeping the first
    // nKeep bytes), and sets the length to nLength with its terminator.
    char* PrepareWrite(std::size_t nLength, std::size_t nKeep, bool bGrow = false);
    void AssignBytes(const char* p, std::size_t n);
    void AppendBytes(const char* p, std::size_t n);
    // Keeps the bytes [nFirst, nEnd) only.
    CString& KeepRange(std::size_t nFirst, std::size_t nEnd);

    LPTSTR m_pchData;
};

static_assert(sizeof(CString) == sizeof(void*), "CString is one pointer");

template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& s) const noexcept
    {
        return std::hash<std::string_view>()(s.view());
    }
};

VRK07_API bool operator==(const CString& s1, const CString& s2);
VRK07_API bool operator==(const CString& s1, LPCTSTR s2);
VRK07_API bool operator<(const CString& s1, const CString& s2);
VRK07_API bool operator<(const CString& s1, LPCTSTR s2);
VRK07_API bool operator<(LPCTSTR s1, const CString& s2);
VRK07_API bool operator>(const CString& s1, const CString& s2);
VRK07_API bool operator>(const CString& s1, LPCTSTR s2);
VRK07_API bool operator>(LPCTSTR s1, const CString& s2);
VRK07_API bool operator<=(const CString& s1, const CString& s2);
VRK07_API bool operator<=(const CString& s1, LPCTSTR s2);
VRK07_API bool operator<=(LPCTSTR s1, const CString& s2);
VRK07_API bool operator>=(const CString& s1, const CString& s2);
VRK07_API bool operator>=(const CString& s1, LPCTSTR s2);
VRK07_API bool operator>=(LPCTSTR s1, const CString& s2);

namespace vrk::core {

template <class T> FormatArg MakeFormatArg(const T& value)
{
    using D = std::decay_t<T>;
    FormatArg a;
    if constexpr (std::is_enum_v<D>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_same_v<D, bool>) {
        a.kind = FormatArg::Kind::Unsigned;
        a.width = static_cast<int>(sizeof(int));
        a.u = value ? 1u : 0u;
    } else if constexpr (std::is_integral_v<D>) {
        a.width = static_cast<int>(sizeof(D));
        if constexpr (std::is_signed_v<D>) {
            a.kind = FormatArg::Kind::Signed;
            a.i = static_cast<long long>(value);
        } else {
            a.kind = FormatArg::Kind::Unsigned;
            a.u = static_cast<unsigned long long>(value);
        }
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = FormatArg::Kind::Floating;
        a.d = static_cast<double>(value);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        a.kind = FormatArg::Kind::String;
        a.s = value;
        a.p = value;
    } else if constexpr (std::is_base_of_v<CString, D>) {
        a.kind = FormatArg::Kind::String;
        a.s = value.GetString();
        a.len = static_cast<std::size_t>(value.GetLength());
        a.p = a.s;
    } else if constexpr (std::is_null_pointer_v<D>) {
        a.kind = FormatArg::Kind::Pointer;
        a.p = nullptr;
    } else if constexpr (std::is_class_v<D> && std::is_convertible_v<const T&, std::string_view>) {
        const std::string_view sv = value;
        a.kind = FormatArg::Kind::String;
        a.s = sv.data();
        a.len = sv.size();
        a.p = sv.data();
    } else if constexpr (std::is_pointer_v<D> && !std::is_function_v<std::remove_pointer_t<D>>) {
        a.kind = FormatArg::Kind::Pointer;
        a.p = const_cast<const void*>(static_cast<const volatile void*>(value));
    }
    return a;
}

} // namespace vrk::core
