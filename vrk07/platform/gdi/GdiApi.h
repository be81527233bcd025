// The classic free functions of the drawing layer, on handles.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>

#include <functional>

// ---- objects
VRK07_API HGDIOBJ GetStockObject(int nIndex); // null for an unknown index
// FALSE for null and unknown objects and for a selected one (freed once deselected);
// TRUE for stock objects, which stay.
VRK07_API BOOL DeleteObject(HGDIOBJ hObject);
VRK07_API int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject);
VRK07_API int GetObjectA(HGDIOBJ hObject, int nCount, LPVOID lpObject);
VRK07_API DWORD GetObjectType(HGDIOBJ hObject); // 0 for unknown handles
VRK07_API HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
VRK07_API HGDIOBJ GetCurrentObject(HDC hDC, UINT uObjectType);
VRK07_API HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
VRK07_API HPEN CreatePenIndirect(const LOGPEN* lpLogPen);
VRK07_API HBRUSH CreateSolidBrush(COLORREF crColor);
VRK07_API HBRUSH CreateHatchBrush(int nIndex, COLORREF crColor);
VRK07_API HBRUSH CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
VRK07_API HFONT CreateFontIndirect(const LOGFONT* lpLogFont);
VRK07_API HFONT CreateFontIndirectA(const LOGFONT* lpLogFont);

// ---- device contexts
VRK07_API int GetDeviceCaps(HDC hDC, int nIndex);
VRK07_API int GetMapMode(HDC hDC);
VRK07_API int SetMapMode(HDC hDC, int nMapMode);
VRK07_API BOOL GetViewportExtEx(HDC hDC, LPSIZE lpSize);
VRK07_API BOOL GetViewportOrgEx(HDC hDC, LPPOINT lpPoint);
VRK07_API BOOL GetWindowExtEx(HDC hDC, LPSIZE lpSize);
VRK07_API BOOL GetWindowOrgEx(HDC hDC, LPPOINT lpPoint);
VRK07_API BOOL LPtoDP(HDC hDC, LPPOINT lpPoints, int nCount);
VRK07_API BOOL DPtoLP(HDC hDC, LPPOINT lpPoints, int nCount);
VRK07_API BOOL DeleteDC(HDC hDC);

// ---- drawing on handles: each does what the CDC member of that name does
VRK07_API BOOL MoveToEx(HDC hDC, int x, int y,
                        LPPOINT lpPoint); // lpPoint (may be null): the old position
VRK07_API BOOL GetCurrentPositionEx(HDC hDC, LPPOINT lpPoint);
VRK07_API BOOL LineTo(HDC hDC, int x, int y);
VRK07_API BOOL Polyline(HDC hDC, const POINT* lppt, int cPoints);
VRK07_API BOOL PolylineTo(HDC hDC, const POINT* lppt, DWORD cPoints);
VRK07_API BOOL Polygon(HDC hDC, const POINT* lppt, int cPoints);
VRK07_API BOOL PolyPolygon(HDC hDC, const POINT* lppt, const INT* lpPolyCounts, int nCount);
VRK07_API BOOL Rectangle(HDC hDC, int left, int top, int right, int bottom);
VRK07_API BOOL Ellipse(HDC hDC, int left, int top, int right, int bottom);
VRK07_API BOOL RoundRect(HDC hDC, int left, int top, int right, int bottom, int width, int height);
VRK07_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);  // 0 on failure
VRK07_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr); // 0 on failure
VRK07_API BOOL InvertRect(HDC hDC, const RECT* lprc);
VRK07_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
VRK07_API COLORREF GetPixel(HDC hDC, int x, int y);
VRK07_API COLORREF SetPixel(HDC hDC, int x, int y, COLORREF crColor);
VRK07_API BOOL PatBlt(HDC hDC, int x, int y, int w, int h, DWORD rop);
VRK07_API BOOL BitBlt(HDC hDC, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
VRK07_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                          int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
// Setters return the previous value (CLR_INVALID, 0 or GDI_ERROR for a bad handle).
VRK07_API COLORREF SetBkColor(HDC hDC, COLORREF color);
VRK07_API COLORREF GetBkColor(HDC hDC);
VRK07_API int SetBkMode(HDC hDC, int mode);
VRK07_API int GetBkMode(HDC hDC);
VRK07_API COLORREF SetTextColor(HDC hDC, COLORREF color);
VRK07_API COLORREF GetTextColor(HDC hDC);
VRK07_API UINT SetTextAlign(HDC hDC, UINT align);
VRK07_API UINT GetTextAlign(HDC hDC);
VRK07_API int SetROP2(HDC hDC, int rop2);
VRK07_API int GetROP2(HDC hDC);
VRK07_API int SetPolyFillMode(HDC hDC, int mode);
VRK07_API int SetStretchBltMode(HDC hDC, int mode);
VRK07_API int GetStretchBltMode(HDC hDC);
VRK07_API BOOL SetBrushOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
// The ...Ex forms put the previous value into the last argument when it is not null.
VRK07_API BOOL SetViewportOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
VRK07_API BOOL OffsetViewportOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
VRK07_API BOOL SetWindowOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
VRK07_API BOOL OffsetWindowOrgEx(HDC hDC, int x, int y, LPPOINT lppt);
VRK07_API BOOL SetViewportExtEx(HDC hDC, int x, int y, LPSIZE lpsz);
VRK07_API BOOL SetWindowExtEx(HDC hDC, int x, int y, LPSIZE lpsz);
VRK07_API int SaveDC(HDC hDC);
VRK07_API BOOL RestoreDC(HDC hDC, int nSavedDC);
VRK07_API int GetClipBox(HDC hDC, LPRECT lprect);
VRK07_API int IntersectClipRect(HDC hDC, int left, int top, int right, int bottom);
VRK07_API int ExcludeClipRect(HDC hDC, int left, int top, int right, int bottom);
VRK07_API int SelectClipRgn(HDC hDC, HRGN hrgn); // null removes the clip region
// A memory context like hDC (null: like the screen); DeleteDC frees it.
VRK07_API HDC CreateCompatibleDC(HDC hDC);
VRK07_API HBITMAP CreateCompatibleBitmap(HDC hDC, int cx, int cy);
VRK07_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                               const void* lpBits);
VRK07_API HBRUSH CreatePatternBrush(HBITMAP hbm);
VRK07_API HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                           DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                           DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                           DWORD iPitchAndFamily, LPCSTR pszFaceName);
VRK07_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
VRK07_API HRGN CreateRectRgnIndirect(const RECT* lprect);
VRK07_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);

// ---- text, on the font selected in the context (font engine)
VRK07_API BOOL GetTextExtentPoint32(HDC hDC, LPCSTR lpString, int c, LPSIZE lpSize);
VRK07_API BOOL GetTextExtentPoint32A(HDC hDC, LPCSTR lpString, int c, LPSIZE lpSize);
VRK07_API BOOL GetTextMetrics(HDC hDC, LPTEXTMETRIC lptm);
VRK07_API BOOL GetTextMetricsA(HDC hDC, LPTEXTMETRIC lptm);
VRK07_API BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int c);
VRK07_API BOOL TextOutA(HDC hDC, int x, int y, LPCSTR lpString, int c);
VRK07_API BOOL ExtTextOut(HDC hDC, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                          UINT c, const INT* lpDx);
VRK07_API BOOL ExtTextOutA(HDC hDC, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                           UINT c, const INT* lpDx);
VRK07_API int DrawText(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
VRK07_API int DrawTextA(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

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
VRK07_API DWORD GetSysColor(int nIndex);
// A stock solid brush of that colour (never to be deleted); null for other indexes.
VRK07_API HBRUSH GetSysColorBrush(int nIndex);

// ---- the beep: silent by default; 0xFFFFFFFF is the simple beep.
VRK07_API BOOL MessageBeep(UINT uType);

namespace vrk::gdi {
using BeepHandler = std::function<void(UINT uType)>;
// Installs the handler MessageBeep calls (an empty one: silent); returns the previous one.
VRK07_API BeepHandler SetBeepHandler(BeepHandler handler);
} // namespace vrk::gdi
