// The cells whose in-place editor has a window, however it was opened (the grid's OpenCell, the
// cell's OnOpen, OnEditData or OnEditProperties called by the host). The grid closes every open
// editor of its cells without asking each of its cells whether it is open.
#pragma once

#include <vector>

class CCellObj;

namespace vrk::grid {

// The cells with an open editor, in the order they were opened.
std::vector<CCellObj*> OpenEditors();

// Kept by CCellObj: the editor got a window, or the cell closed it or is going away.
void NoteEditorOpened(CCellObj* cell);
void NoteEditorGone(CCellObj* cell);

} // namespace vrk::grid
