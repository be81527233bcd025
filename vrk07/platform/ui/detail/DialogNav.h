// The dialog manager's keyboard rules: Tab and Shift+Tab through WS_TABSTOP controls (into
// nested pages marked WS_EX_CONTROLPARENT), arrows within a WS_GROUP group (an auto radio
// button is clicked as it gets the focus), Enter for the focused push button or the default
// one, Escape for IDCANCEL, '&' mnemonics with Alt (or alone when the focus takes no
// characters), and an up-down control's buddy handing Up and Down to it.
#pragma once

#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/ui/Msg.h>

#include <vector>

namespace vrk::ui::detail {

// Every control of the dialog in tab order, nested pages flattened into their place.
std::vector<HWND> DialogControls(HWND hDlg);
HWND NextTabItem(HWND hDlg, HWND hCtl, bool bPrevious);
HWND NextGroupItem(HWND hDlg, HWND hCtl, bool bPrevious);
// The focus to a control; an edit gets its whole text selected.
void GotoControl(HWND hCtl);
// The default push button's identifier (DM_GETDEFID), IDOK when none.
int DefaultId(HWND hDlg);
bool DialogKey(HWND hDlg, MSG* pMsg);

// While an exchange runs, WM_COMMAND notifications to this window are ignored (setting a
// control's text must not look like the user's edit).
HWND& NotifyLockout();

} // namespace vrk::ui::detail
