// Grid arithmetic without a window: scroll requests, the wheel, selection moves and the span
// of rows or columns that meets a band of pixels.
#pragma once

#include <vrk07/platform/core/Types.h>

#include <functional>

namespace vrk::grid {

// The new position of a scroll bar for a request code (SB_LINEUP ...), given the current
// position, the line and page steps, the document length and the position a thumb track carries.
int ScrollTarget(UINT code, int pos, int line, int page, int total, int trackPos);

// The wheel's displacement for delta (120 a notch): three lines a notch, rounded; a count of
// exactly -1 lines is a whole page up; downward movements are limited to one page.
int WheelDisplacement(int delta, int line, int page);

// The target of MoveSelection (0-based row and column).
struct Place
{
    int row;
    int col;
};
Place MoveTarget(int direction, Place current, int rows, int cols, int fixedRows, int fixedCols,
                 bool fixedRowsEditable, bool fixedColsEditable);

// Of the items first..last - 1, whose extents [lo, hi) come from extent(i) and never decrease
// with i, the ones that meet [from, to): returns them as [*pBegin, *pEnd).
void SpanMeeting(int first, int last, const std::function<void(int, int&, int&)>& extent, int from,
                 int to, int* pBegin, int* pEnd);

} // namespace vrk::grid
