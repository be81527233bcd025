// The window system's painting machinery (WndPaint.cpp): the drawing layer's window-context
// hooks, the default painting of DefWindowProc, and contexts on a window's pixels.
#pragma once

#include <vrk07/platform/core/Types.h>

namespace vrk::ui {

// Makes CWnd::GetDC, BeginPaint and their kin of the drawing layer reach the window system.
void InstallPaintHooks();

// Makes the message box the AfxMessageBox handler, unless a handler was installed already
// (MessageBoxWnd.cpp). Both are run by the window manager when it starts (the first window or
// message loop), explicitly rather than from static initialisers, so that a statically linked
// program has them too; idempotent.
void InstallMessageBox();

// What DefWindowProc does for WM_PAINT (validates), WM_NCPAINT (border, client edge and
// scroll bars) and WM_ERASEBKGND (the window or dialog colour).
void DefaultPaint(HWND hWnd);
void DefaultNcPaint(HWND hWnd);
BOOL DefaultEraseBackground(HWND hWnd, HDC hDC);

} // namespace vrk::ui
