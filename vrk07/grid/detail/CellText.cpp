/*
 * Turns numbers into cell text and editor text into numbers. A host's format passes through
 * IsSafeFormat before Print hands it to snprintf; a refused one is replaced by a fixed default, so
 * the argument type always matches the conversion. In the other direction ParseOperation splits a
 * text at one operator, Operation::Result computes it, and TruncateToInt brings a double into int
 * range. Nothing here keeps state between calls.
 */
#include <vrk07/grid/detail/CellText.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vrk::grid {
namespace {

constexpr int kMaxField = 64;

// Reads a decimal field of at most kMaxField; false when it is larger.
bool ReadField(const char*& p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Tested after every digit, so value never exceeds 649 and cannot overflow however long
        // the field is. No digits at all is accepted, because width and precision are optional.
        if (value > kMaxField)
            return false;
        ++p;
    }
    return true;
}

template <class T> CString Print(const char* lpszFormat, T value)
{
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The format was checked by IsSafeFormat for exactly one conversion taking a T.
    const int n = std::snprintf(nullptr, 0, lpszFormat, value);
    if (n < 0)
        return CString();
    // n leaves out the terminator that snprintf also writes, hence the extra byte here and the
    // resize afterwards: "3.14" gives n = 4 and a buffer of 5.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), lpszFormat, value);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    out.resize(static_cast<size_t>(n));
    return CString(std::string_view(out));
}

} // namespace

bool IsSafeFormat(const char* lpszFormat, FormatKind kind)
{
    if (lpszFormat == nullptr)
        return false;
    int conversions = 0;
    for (const char* p = lpszFormat; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        if (++conversions > 1)
            return false;
        // strchr also finds the terminating zero of its list, so without the *p test this loop
        // would run past the end of the format.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        if (!ReadField(p))
            return false;
        if (*p == '.') {
            ++p;
            if (!ReadField(p))
                return false;
        }
        if (*p == 'l')
            ++p;
        // For the same reason a format ending inside a conversion, such as "50%", must be refused
        // before the strchr below, which would accept the zero.
        if (*p == '\0')
            return false;
        const char* accepted = kind == FormatKind::Real ? "eEfFgGaA" : "diuxXo";
        if (!std::strchr(accepted, *p))
            return false;
    }
    return conversions == 1;
}

CString FormatReal(const char* lpszFormat, double value)
{
    // Reals take a double with or without l.
    return Print(IsSafeFormat(lpszFormat, FormatKind::Real) ? lpszFormat : "%.4g", value);
}

CString FormatInteger(const char* lpszFormat, int value)
{
    if (!IsSafeFormat(lpszFormat, FormatKind::Integer))
        return Print("%d", value);
    // With l the conversion reads a long.
    bool bLong = false;
    for (const char* p = lpszFormat; p && *p; ++p) {
        if (*p == '%' && p[1] == '%') {
            ++p;
            continue;
        }
        if (*p == '%') {
            const char* q = p + 1;
            while (*q && !std::strchr("diuxXo", *q))
                ++q;
            // q stands on the conversion letter, so the character before it tells the size: "%5ld"
            // stops at d with l before it and gets a long, while "%d" has nothing in between.
            bLong = q > p + 1 && q[-1] == 'l';
            break;
        }
    }
    return bLong ? Print(lpszFormat, static_cast<long>(value)) : Print(lpszFormat, value);
}

double Operation::Result() const
{
    switch (op) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    default:
        // Dividing by zero gives an infinity or NaN, which TruncateToInt answers with nothing.
        return left / right;
    }
}

std::optional<Operation> ParseOperation(const CString& text)
{
    // The first operator kind found wins, wherever the others stand.
    for (char op : {'+', '-', '*', '/'}) {
        const int p = text.Find(op);
        if (p < 0)
            continue;
        // An empty operand reads as 0, so a plain "-5" splits into "" and "5" and still gives -5.
        const CString left = text.Left(p);
        const CString right = text.Mid(p + 1);
        return Operation{std::atof(left), std::atof(right), op};
    }
    return std::nullopt;
}

std::optional<int> TruncateToInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Casting a double outside the int range is undefined, so both limits are handled before the
    // cast. NaN would fail both comparisons and has to be gone by now.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace vrk::grid
