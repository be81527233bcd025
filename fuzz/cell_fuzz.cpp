// Drives the number texts of grid cells: host formats checked and printed for reals and
// integers, the closing editor's one-operation arithmetic, and both through a windowless grid
// (SetText with a host or cell format, a committed edit of a number cell). A refused format
// prints exactly as the default does, an accepted one never upsets the C library (ASan, UBSan),
// and arithmetic always ends in a text.
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/grid/detail/CellText.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using vrk::grid::FormatInteger;
using vrk::grid::FormatKind;
using vrk::grid::FormatReal;
using vrk::grid::IsSafeFormat;

double Value(FuzzedDataProvider& in)
{
    static const double kSpecial[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(),
        -0.0,
        2147483647.5,
        -2147483648.5,
        1e300,
    };
    if (in.ConsumeBool())
        return kSpecial[in.ConsumeIntegralInRange<size_t>(0, std::size(kSpecial) - 1)];
    return in.ConsumeFloatingPoint<double>();
}

// Formats near the accepted shape, so that the checker's edges are reached often.
std::string Format(FuzzedDataProvider& in)
{
    if (in.ConsumeBool())
        return in.ConsumeRandomLengthString(24);
    static const char* kParts[] = {"%", "%%", "-", "+", " ", "#", "0", "64", "65",  ".",
                                   "l", "ll", "h", "L", "f", "g", "e", "a",  "d",   "u",
                                   "x", "o",  "s", "n", "*", "c", "p", "1$", " mm", "9999999999"};
    std::string out;
    const int n = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < n; ++i)
        out += kParts[in.ConsumeIntegralInRange<size_t>(0, std::size(kParts) - 1)];
    return out;
}

// A windowless grid of 3 x 4 cells.
struct Grid : CGridCtrl
{
    Grid()
    {
        m_nDefColWidth = 50;
        SetCols(4);
        SetRows(3);
        UpdateCells(CRect(0, 0, 0, 0), 20, 1);
    }
};

void CheckFormats(const std::string& format, double value, int n)
{
    const char* f = format.c_str();
    const CString real = FormatReal(f, value);
    if (!IsSafeFormat(f, FormatKind::Real) && real != FormatReal("%.4g", value))
        std::abort(); // a refused format printed otherwise than the default
    const CString integer = FormatInteger(f, n);
    if (!IsSafeFormat(f, FormatKind::Integer) && integer != FormatInteger("%d", n))
        std::abort();
    // One conversion cannot be both kinds.
    if (IsSafeFormat(f, FormatKind::Real) && IsSafeFormat(f, FormatKind::Integer))
        std::abort();
}

void CheckOperation(const std::string& text)
{
    const auto op = vrk::grid::ParseOperation(CString(text.c_str()));
    const char* kinds = "+-*/";
    const char* first = nullptr;
    for (const char* k = kinds; *k && !first; ++k)
        if (std::strchr(text.c_str(), *k))
            first = k;
    if (op.has_value() != (first != nullptr))
        std::abort();
    if (op && op->op != *first)
        std::abort(); // the first operator kind found must split the text
    if (op) {
        const double r = op->Result();
        const auto n = vrk::grid::TruncateToInt(r);
        if (n.has_value() != std::isfinite(r))
            std::abort();
        if (n && std::fabs(r) < 2147483647.0 && *n != static_cast<int>(r))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Grid grid;
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
            CheckFormats(Format(in), Value(in), in.ConsumeIntegral<int>());
            break;
        case 1:
            CheckOperation(in.ConsumeRandomLengthString(32));
            break;
        case 2: {
            grid.SetRow(in.ConsumeIntegralInRange(0, 4));
            grid.SetCol(in.ConsumeIntegralInRange(0, 5));
            CCellObj* cell = grid.GetCell();
            const double value = Value(in);
            const std::string format = Format(in);
            const std::string cellFormat = Format(in);
            const int bCell = in.ConsumeBool();
            if (cell)
                cell->m_strNumberFormat = cellFormat.c_str();
            grid.SetText(value, CString(format.c_str()), bCell);
            if (cell && (cell->m_nNumberType != 2 ||
                         cell->m_strText != FormatReal(cell->m_strNumberFormat, value)))
                std::abort();
            (void)grid.GetDouble(0);
            break;
        }
        case 3: {
            CCellObj* cell = grid.GetCell();
            if (!cell)
                break;
            // A committed edit of a number cell: the editor is closed, so the text is the
            // cell's own.
            cell->m_nNumberType = in.ConsumeIntegralInRange(0, 2);
            cell->m_strNumberFormat = Format(in).c_str();
            const std::string typed = in.ConsumeRandomLengthString(32);
            cell->m_strText = typed.c_str();
            cell->m_strOldText = "old";
            const int bCommit = in.ConsumeBool();
            const auto op = vrk::grid::ParseOperation(cell->m_strText);
            cell->OnClose(bCommit);
            if (!bCommit && cell->m_strText != "old")
                std::abort();
            if (bCommit && cell->m_nNumberType == 2 && op &&
                cell->m_strText != FormatReal(cell->m_strNumberFormat, op->Result()))
                std::abort();
            if (bCommit && (cell->m_nNumberType == 0 || !op) &&
                cell->m_strText != CString(typed.c_str()))
                std::abort(); // no arithmetic, so the text stays as typed
            break;
        }
        default: {
            const int row = in.ConsumeIntegralInRange(-1, 4);
            const int col = in.ConsumeIntegralInRange(-1, 5);
            (void)grid.GetDouble(row, col, in.ConsumeBool());
            (void)grid.GetInt(row, col, in.ConsumeBool());
            (void)grid.GetText(row, col, 0);
            break;
        }
        }
    }
    return 0;
}
