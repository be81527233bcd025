// What dialogs and property sheets share of the dialog keyboard (DialogNavigation.cpp, behind
// IsDialogMessage, GetNextDlgTabItem and GetNextDlgGroupItem).
#pragma once

#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/ui/Msg.h>

#include <vector>

namespace vrk::ui::detail {

// Every control of the dialog in tab order, nested pages (WS_EX_CONTROLPARENT) flattened into
// their place.
std::vector<HWND> DialogControls(HWND hDlg);
// The focus to a control; an edit gets its whole text selected.
void GotoControl(HWND hCtl);
// The default push button's identifier (DM_GETDEFID), IDOK when none.
int DefaultId(HWND hDlg);

// While an exchange runs, WM_COMMAND notifications to this window are ignored (setting a
// control's text must not look like the user's edit).
HWND& NotifyLockout();

} // namespace vrk::ui::detail
