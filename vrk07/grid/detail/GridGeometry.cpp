/*
 * Computes scroll positions, wheel distances, selection moves and visible spans from plain
 * numbers, with no window and no stored state. Scroll sums are formed in 64 bits and clamped, so
 * extreme steps saturate instead of wrapping. The grid's scroll and wheel handlers pass the
 * results on to the bar, which has the final say on the position.
 */
#include <vrk07/grid/detail/GridGeometry.h>

#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/ui/Msg.h>

#include <algorithm>
#include <climits>

namespace vrk::grid {

namespace {

int AddClamped(int a, int b)
{
    const long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

} // namespace

int ScrollTarget(UINT code, int pos, int line, int page, int total, int trackPos)
{
    switch (code) {
    case SB_LINEUP:
        return std::max(AddClamped(pos, -line), 0);
    case SB_LINEDOWN:
        return std::min(AddClamped(pos, line), total);
    case SB_PAGEUP:
        return std::max(AddClamped(pos, -page), 0);
    case SB_PAGEDOWN:
        return std::min(AddClamped(pos, page), total);
    case SB_THUMBTRACK:
        // Passed on unclamped; CGridCtrl::OnScroll reads back the position the bar accepted.
        return trackPos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return total;
    default: // SB_THUMBPOSITION, SB_ENDSCROLL and anything else stay
        return pos;
    }
}

int WheelDisplacement(int delta, int line, int page)
{
    // Wheel up is positive but moves toward 0, hence the minus: 120 gives -3 lines, and 40 gives
    // -1, which means a page.
    const int lines = MulDiv(-delta, 3, 120);
    if (lines == -1)
        return delta > 0 ? -page : page;
    const long long d = static_cast<long long>(lines) * line;
    // Only the downward side is limited: with a line of 20 and a page of 50, a notch down gives 50
    // rather than 60, and a notch up gives -60.
    return static_cast<int>(std::clamp<long long>(d, INT_MIN, page));
}

Place MoveTarget(int direction, Place cur, int rows, int cols, int fixedRows, int fixedCols,
                 bool fixedRowsEditable, bool fixedColsEditable)
{
    switch (direction) {
    case 0:
        return {cur.row, std::min(cur.col + 1, cols - 1)};
    case 1:
        return {std::min(cur.row + 1, rows - 1), cur.col};
    case 2:
        return {cur.row, std::max(cur.col - 1, fixedColsEditable ? 0 : fixedCols)};
    case 3:
        return {std::max(cur.row - 1, fixedRowsEditable ? 0 : fixedRows), cur.col};
    default:
        return {direction, direction};
    }
}

void SpanMeeting(int first, int last, const std::function<void(int, int&, int&)>& extent, int from,
                 int to, int* pBegin, int* pEnd)
{
    // The first item that ends after from, then the first from there that starts at or after to.
    int lo = first, hi = last;
    // Both searches halve the range, which relies on extents that never decrease. For rows 20 high
    // and the band [25, 45), row 1 is the first to end after 25 and row 3 the first to start at or
    // after 45, giving [1, 3).
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        int a, b;
        extent(mid, a, b);
        if (b > from)
            hi = mid;
        else
            lo = mid + 1;
    }
    *pBegin = lo;
    // lo is kept from the first search, so the end never falls before the beginning.
    hi = last;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        int a, b;
        extent(mid, a, b);
        if (a >= to)
            hi = mid;
        else
            lo = mid + 1;
    }
    *pEnd = lo;
}

} // namespace vrk::grid
