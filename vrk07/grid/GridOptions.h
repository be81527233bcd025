// Switches for hosts of very large grids. Both trade a promise of the host for speed; both are
// off by default, so a grid behaves exactly as the classic one does.
#pragma once

#include <vrk07/platform/core/Api.h>

namespace vrk::grid {

// Painting visits only the cells that can touch the area being painted. It assumes cells stay
// where the grid's layout put them (rows downward, columns rightward, the fixed ones shifted by
// the scroll position). On: every paint draws every cell of the three lists, for a host that
// moves cells by hand.
VRK07_API void PaintEveryCell(bool bOn);
VRK07_API bool PaintsEveryCell();

// DeselectAllCells asks every cell of the list, as the classic grid does: a million cells cost
// tens of milliseconds a click or arrow key. On: it visits only the open editors and the cells
// whose mark the grid knows of: the marks it set itself and those it painted or was asked to
// repaint (InvalObj, InvalOneRow, the range's Update). A host that sets m_bSelected by hand then
// shows the mark or asks for its repaint before the next deselection, or the mark stays.
VRK07_API void DeselectKnownCellsOnly(bool bOn);
VRK07_API bool DeselectsKnownCellsOnly();

} // namespace vrk::grid
