// Number texts of grid cells without a window: the printf-style formats a host may give (checked
// before they reach the C library) and the one-operation arithmetic of the in-place editor.
#pragma once

#include <vrk07/platform/core/String.h>

#include <optional>

namespace vrk::grid {

// The kind of value one format conversion takes.
enum class FormatKind
{
    Real,    // %e %E %f %F %g %G %a %A, optionally with l
    Integer, // %d %i %u %x %X %o, optionally with l
};

// True when lpszFormat holds exactly one conversion of the kind, with optional flags (- + space
// # 0), a width and a precision of at most 64 each, and any literal text and %% around it.
// Anything else (%s, %n, %*d, two conversions, none, a null format) is refused.
bool IsSafeFormat(const char* lpszFormat, FormatKind kind);

// The value printed with the format, or with "%.4g" (reals) / "%d" (integers) when the format is
// refused. Refused formats never reach the C library.
CString FormatReal(const char* lpszFormat, double value);
CString FormatInteger(const char* lpszFormat, int value);

// The arithmetic of a closing editor: the first "+" of the text, else the first "-", "*" or "/"
// splits it into two operands read with atof. Nothing when the text has no operator.
struct Operation
{
    double left;
    double right;
    char op;
    double Result() const;
};
std::optional<Operation> ParseOperation(const CString& text);

// A finite double truncated toward zero into an int, saturating at the int limits; nothing for
// infinities and not-a-number.
std::optional<int> TruncateToInt(double value);

} // namespace vrk::grid
