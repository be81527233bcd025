// What every window class of the library does in Create and PreCreateWindow: a window of its
// own class, unless the caller chose another one in PreCreateWindow (a derived class, or a
// template that names the class).
#pragma once

#include <vrk07/platform/ui/Wnd.h>

namespace vrk::ui {

// PreCreateWindow: the class, where none was chosen yet.
inline BOOL DefaultClass(CREATESTRUCT& cs, LPCTSTR lpszClass)
{
    if (!cs.lpszClass)
        cs.lpszClass = lpszClass;
    return TRUE;
}

// Create: a child control of the class in pParentWnd (dwStyle as given: WS_CHILD is the
// caller's, as classic).
inline BOOL CreateControl(CWnd& control, LPCTSTR lpszClass, LPCTSTR lpszText, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return control.CWnd::Create(lpszClass, lpszText, dwStyle, rect, pParentWnd, nID);
}

} // namespace vrk::ui
