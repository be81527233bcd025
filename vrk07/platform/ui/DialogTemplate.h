// Dialog templates as data: the dialog's style, place and size in dialog units, its caption
// and font, and per control its identifier, window class, text, styles and rectangle in
// dialog units. Templates are registered by number at start-up (RegisterDialogTemplate), so a
// dialog or a property page is built from "template 2000" as classic code names it.
//
// Dialog units come from the template's font: a horizontal unit is a quarter of the font's
// average character width, a vertical one an eighth of its height (MapDialogRect).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/Types.h>

#include <string>
#include <vector>

class CFont;

namespace vrk::ui {

struct DialogItemTemplate
{
    UINT nID = 0;         // IDC_STATIC (-1, as UINT) for controls nobody addresses
    std::string strClass; // "Button", "Edit", "Static", "ComboBox", "ListBox", "ScrollBar",
                          // "msctls_updown32", "SysTabControl32", or a registered class
    std::string strText;
    DWORD dwStyle = 0; // WS_CHILD and WS_VISIBLE are implied
    DWORD dwExStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate
{
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units; the size is the client area's
    std::string strCaption;
    WORD wPointSize = 8;
    std::string strFaceName = "MS Sans Serif";
    std::vector<DialogItemTemplate> items;
};

// Registers (or replaces) the template with the number nID.
VRK07_API void RegisterDialogTemplate(UINT nID, const DialogTemplate& tpl);
VRK07_API void UnregisterDialogTemplate(UINT nID);
// The registered template, or null.
VRK07_API const DialogTemplate* FindDialogTemplate(UINT nID);
// A template named by MAKEINTRESOURCE(nID), or by a decimal string such as "#2000".
VRK07_API const DialogTemplate* FindDialogTemplate(LPCTSTR lpszName);

// Whether a window class name is a registered control class (case does not matter).
VRK07_API bool IsDialogControlClass(const char* lpszClass);

// The dialog base units (average character width, line height) of the font that a template
// names, in pixels of the screen.
VRK07_API CSize DialogBaseUnits(WORD wPointSize, const std::string& strFaceName);
VRK07_API CSize DialogBaseUnitsOfFont(CFont* pFont);
// Dialog units to pixels with the given base units (integer, rounded as MulDiv).
VRK07_API CRect DialogUnitsToPixels(const CRect& rect, CSize baseUnits);

} // namespace vrk::ui

// A numeric resource identifier passed where a name is expected.
inline LPCTSTR MAKEINTRESOURCE(UINT nID)
{
    return reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(static_cast<WORD>(nID)));
}
inline bool IS_INTRESOURCE(LPCTSTR p)
{
    return (reinterpret_cast<UINT_PTR>(p) >> 16) == 0;
}

// The base units of the system font: LOWORD the average character width, HIWORD the height.
VRK07_API LONG GetDialogBaseUnits();
// Dialog units of hDlg's font to pixels.
VRK07_API BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
