// The menu bar of a window with a menu (Menu.cpp): it lives in the window's non-client area,
// so the window system draws it with the frame and hands it the presses on it.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>

class CDC;

namespace vrk::ui {

// Draws the bar of hWnd into strip (window coordinates of dc, a context on the whole window).
void PaintMenuBar(HWND hWnd, CDC& dc, const CRect& strip);
// A press on the bar at a screen point (WM_NCLBUTTONDOWN, HTMENU): opens the menu under it.
void MenuBarPress(HWND hWnd, POINT ptScreen);

} // namespace vrk::ui
