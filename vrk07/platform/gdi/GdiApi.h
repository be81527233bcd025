// The classic free functions of the drawing layer, on handles.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>

#include <functional>

// ---- objects
HGDIOBJ GetStockObject(int nIndex); // null for an unknown index
// FALSE for null and unknown objects and for a selected one (freed once deselected);
// TRUE for stock objects, which stay.
BOOL DeleteObject(HGDIOBJ hObject);
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject);
int GetObjectA(HGDIOBJ hObject, int nCount, LPVOID lpObject);
DWORD GetObjectType(HGDIOBJ hObject); // 0 for unknown handles
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
HGDIOBJ GetCurrentObject(HDC hDC, UINT uObjectType);
HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
HPEN CreatePenIndirect(const LOGPEN* lpLogPen);
HBRUSH CreateSolidBrush(COLORREF crColor);
HBRUSH CreateHatchBrush(int nIndex, COLORREF crColor);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
HFONT CreateFontIndirect(const LOGFONT* lpLogFont);
HFONT CreateFontIndirectA(const LOGFONT* lpLogFont);

// ---- device contexts
int GetDeviceCaps(HDC hDC, int nIndex);
int GetMapMode(HDC hDC);
int SetMapMode(HDC hDC, int nMapMode);
BOOL GetViewportExtEx(HDC hDC, LPSIZE lpSize);
BOOL GetViewportOrgEx(HDC hDC, LPPOINT lpPoint);
BOOL GetWindowExtEx(HDC hDC, LPSIZE lpSize);
BOOL GetWindowOrgEx(HDC hDC, LPPOINT lpPoint);
BOOL LPtoDP(HDC hDC, LPPOINT lpPoints, int nCount);
BOOL DPtoLP(HDC hDC, LPPOINT lpPoints, int nCount);
BOOL DeleteDC(HDC hDC);

// ---- drawing on handles: each does what the CDC member of that name does
BOOL MoveToEx(HDC hDC, int x, int y, LPPOINT lpPoint); // lpPoint (may be null): the old position
BOOL GetCurrentPositionEx(HDC hDC, LPPOINT lpPoint);
BOOL LineTo(HDC hDC, int x, int y);
BOOL Polyline(HDC hDC, const POINT* lppt, int cPoints);
BOOL PolylineTo(HDC hDC, const POINT* lppt, DWORD cPoints);
BOOL Polygon(HDC hDC, const POINT* lppt, int cPoints);
BOOL PolyPolygon(HDC hDC, const POINT* lppt, const INT* lpPolyCounts, int nCount);
BOOL Rectangle(HDC hDC, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hDC, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hDC, int left, int top, int right, int bottom, int width, int height);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);  // 0 on failure
int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr); // 0 on failure
BOOL InvertRect(HDC hDC, const RECT* lprc);
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
COLORREF GetPixel(HDC hDC, int x, int y);
COLORREF SetPixel(HDC hDC, int x, int y, COLORREF crColor);
BOOL PatBlt(HDC hDC, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC hDC, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop);
// Setters return the previous value (CLR_INVALID, 0 or GDI_ERROR for a bad handle).
COLORREF SetBkColor(HDC hDC, COLORREF color);
COLORREF GetBkColor(HDC hDC);
int SetBkMode(HDC hDC, int mode);
int GetBkMode(HDC hDC);
COLORREF SetTextColor(HDC hDC, COLORREF color);
COLORREF GetTextColor(HDC hDC);
UINT SetTextAlign(HDC hDC, UINT align);
UINT GetTextAlign(HDC hDC);
int SetROP2(HDC hDC, int rop2);
int GetROP2(HDC hDC);
int SetPolyFillMode(HDC hDC, int mode);
int SetStretchBltMode(HDC hDC, int mode);
int GetStretchBltMode(HDC hDC);
BOOL SetBrushOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
// The ...Ex forms put the previous value into the last argument when it is not null.
BOOL SetViewportOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
BOOL OffsetViewportOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
BOOL SetWindowOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
BOOL OffsetWindowOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
BOOL SetViewportExtEx(HDC hDC, int x, int y, LPSIZE lpsz);
BOOL SetWindowExtEx(HDC hDC, int x, int y, LPSIZE lpsz);
int SaveDC(HDC hDC);
BOOL RestoreDC(HDC hDC, int nSavedDC);
int GetClipBox(HDC hDC, LPRECT lprect);
int IntersectClipRect(HDC hDC, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hDC, int left, int top, int right, int bottom);
int SelectClipRgn(HDC hDC, HRGN hrgn); // null removes the clip region
// A memory context like hDC (null: like the screen); DeleteDC frees it.
HDC CreateCompatibleDC(HDC hDC);
HBITMAP CreateCompatibleBitmap(HDC hDC, int cx, int cy);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBRUSH CreatePatternBrush(HBITMAP hbm);
HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                 LPCSTR pszFaceName);
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);

// ---- text, on the font selected in the context (font engine)
BOOL GetTextExtentPoint32(HDC hDC, LPCSTR lpString, int c, LPSIZE lpSize);
BOOL GetTextExtentPoint32A(HDC hDC, LPCSTR lpString, int c, LPSIZE lpSize);
BOOL GetTextMetrics(HDC hDC, LPTEXTMETRIC lptm);
BOOL GetTextMetricsA(HDC hDC, LPTEXTMETRIC lptm);
BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int c);
BOOL TextOutA(HDC hDC, int x, int y, LPCSTR lpString, int c);
BOOL ExtTextOut(HDC hDC, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                const INT* lpDx);
BOOL ExtTextOutA(HDC hDC, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                 const INT* lpDx);
int DrawText(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
int DrawTextA(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

// ---- system colours: a fixed classic scheme (the desktop's standard one)
//   0 COLOR_SCROLLBAR            RGB(192,192,192)  16 COLOR_BTNSHADOW         RGB(128,128,128)
//   1 COLOR_BACKGROUND           RGB(  0,128,128)  17 COLOR_GRAYTEXT          RGB(128,128,128)
//   2 COLOR_ACTIVECAPTION        RGB(  0,  0,128)  18 COLOR_BTNTEXT           RGB(  0,  0,  0)
//   3 COLOR_INACTIVECAPTION      RGB(128,128,128)  19 COLOR_INACTIVECAPTIONTEXT RGB(192,192,192)
//   4 COLOR_MENU                 RGB(192,192,192)  20 COLOR_BTNHIGHLIGHT      RGB(255,255,255)
//   5 COLOR_WINDOW               RGB(255,255,255)  21 COLOR_3DDKSHADOW        RGB(  0,  0,  0)
//   6 COLOR_WINDOWFRAME          RGB(  0,  0,  0)  22 COLOR_3DLIGHT           RGB(223,223,223)
//   7 COLOR_MENUTEXT             RGB(  0,  0,  0)  23 COLOR_INFOTEXT          RGB(  0,  0,  0)
//   8 COLOR_WINDOWTEXT           RGB(  0,  0,  0)  24 COLOR_INFOBK            RGB(255,255,225)
//   9 COLOR_CAPTIONTEXT          RGB(255,255,255)  25 (unused)                RGB(  0,  0,  0)
//  10 COLOR_ACTIVEBORDER         RGB(192,192,192)  26 COLOR_HOTLIGHT          RGB(  0,  0,255)
//  11 COLOR_INACTIVEBORDER       RGB(192,192,192)  27 COLOR_GRADIENTACTIVECAPTION   RGB(
//  16,132,208) 12 COLOR_APPWORKSPACE         RGB(128,128,128)  28 COLOR_GRADIENTINACTIVECAPTION
//  RGB(181,181,181) 13 COLOR_HIGHLIGHT            RGB(  0,  0,128)  29 COLOR_MENUHILIGHT       RGB(
//  0,  0,128) 14 COLOR_HIGHLIGHTTEXT        RGB(255,255,255)  30 COLOR_MENUBAR RGB(192,192,192) 15
//  COLOR_BTNFACE              RGB(192,192,192)
// Any other index gives 0.
DWORD GetSysColor(int nIndex);
// A stock solid brush of that colour (never to be deleted); null for other indexes.
HBRUSH GetSysColorBrush(int nIndex);

// ---- the beep: silent by default; 0xFFFFFFFF is the simple beep.
BOOL MessageBeep(UINT uType);

namespace vrk::gdi {
using BeepHandler = std::function<void(UINT uType)>;
// Installs the handler MessageBeep calls (an empty one: silent); returns the previous one.
BeepHandler SetBeepHandler(BeepHandler handler);
} // namespace vrk::gdi
