// How the grid paints its cells. A frame visits only the cells that can touch the area being
// painted, in the order of the cell lists, so the picture is the one that drawing every cell in
// list order gives. It walks every cell instead when it cannot be sure of that: the cell list
// is not row-major, a fixed list is not the one the grid built, or a style lets texts leave their
// cells (DT_NOCLIP). Cells are expected where the grid's layout put them (rows downward, columns
// rightward, the fixed ones shifted by the scroll position); a host that moves cells by hand
// into other places asks for every cell with PaintEveryCell.
#pragma once

#include <vrk07/grid/GridOptions.h>

namespace vrk::grid {

// How far a cell's drawing may reach beyond its rectangle: its selection handles and a wide
// border pen.
constexpr int kPaintMargin = 32;

} // namespace vrk::grid
