// What every control of this folder shares: its state kept per window (so that an object that
// subclasses a dialog's control sees the state the control already has), notifications to the
// parent, the font, groups of siblings, and the drawing of the classic look.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/ui/ControlTypes.h>

#include <memory>
#include <string>
#include <vector>

class CDC;
class CWnd;

namespace vrk::ui::detail {

struct ControlState
{
    virtual ~ControlState() = default;
};

ControlState* FindStateRaw(HWND hWnd);
void SetStateRaw(HWND hWnd, std::unique_ptr<ControlState> state);
// Called when the window goes (WM_NCDESTROY).
void DropState(HWND hWnd);

template <class T> T* FindState(HWND hWnd)
{
    return dynamic_cast<T*>(FindStateRaw(hWnd));
}

// The state of a live control window, made on first use.
template <class T> T& State(HWND hWnd)
{
    if (T* t = FindState<T>(hWnd))
        return *t;
    auto p = std::make_unique<T>();
    T& r = *p;
    SetStateRaw(hWnd, std::move(p));
    return r;
}

// WM_COMMAND with the control's identifier and the code, to its parent.
void NotifyParent(HWND hWnd, UINT nCode);
// WM_NOTIFY to the parent; fills the header and returns the parent's answer.
LRESULT NotifyParentNm(HWND hWnd, NMHDR* pHdr, UINT nCode);

// The font set with WM_SETFONT, or the stock GUI font.
HFONT ControlFont(HWND hWnd);
// The line height of a window's font in pixels.
int FontLineHeight(HWND hWnd);
int TextWidth(HWND hWnd, const std::string& text);

// Siblings of a dialog: the first control of hWnd's group (the nearest one at or before it
// with WS_GROUP), and every control of the group in order.
HWND GroupStart(HWND hWnd);
std::vector<HWND> GroupOf(HWND hWnd);

bool IsButtonType(HWND hWnd, DWORD type);
bool IsRadioButton(HWND hWnd);

// The mnemonic of a text: the letter after a single '&', upper-cased; 0 for none.
int MnemonicOf(const char* text);

// ---- the classic look
COLORREF Sys(int nIndex);
void DrawPushFace(CDC& dc, CRect rect, bool bPressed, bool bDefault);
void DrawCheckBoxMark(CDC& dc, const CRect& box, int nCheck, bool bEnabled, bool bPushed);
void DrawRadioMark(CDC& dc, const CRect& box, bool bChecked, bool bEnabled, bool bPushed);
// 0 up, 1 down, 2 left, 3 right; a small filled triangle centred in rect.
void DrawArrowGlyph(CDC& dc, const CRect& rect, int nDir, COLORREF color);
// Text with '&' mnemonics (unless bNoPrefix); grey embossed when disabled.
void DrawLabel(CDC& dc, const char* text, CRect rect, UINT nFormat, bool bEnabled);
void DrawLabel(CDC& dc, const char* text, CRect rect, UINT nFormat, bool bEnabled, COLORREF crText);

// The colours a control paints with, asked of its parent before painting (nMessage is one of
// WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, WM_CTLCOLORDLG): the
// context gets the classic default text and background colours, the parent may change them,
// and the brush it returns (the default one when it returns none) paints the background.
HBRUSH ControlColors(HWND hCtl, CDC& dc, UINT nMessage);
// The classic defaults of a WM_CTLCOLOR* message: sets the colours, returns the brush.
HBRUSH DefaultControlColors(HDC hDC, UINT nMessage);
void DrawSunkenField(CDC& dc, CRect& rect); // the client edge of edits and lists; shrinks rect

} // namespace vrk::ui::detail

namespace vrk::ui::detail {
// The up-down control whose buddy is hWnd and that takes its arrow keys (UDS_ARROWKEYS), or
// null; dialogs hand such a buddy's Up and Down keys to it.
HWND SpinOfBuddy(HWND hBuddy);
} // namespace vrk::ui::detail
