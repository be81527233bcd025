// The classic drawing functions on context handles. Each one does what the
// CDC member of the same name does on a context whose two sides are hDC.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/Rgn.h>

using vrk::gdi::DeviceContext;
using vrk::gdi::GdiRecord;

namespace {

// Functions here resolve their context handle through this call and turn a null result into their
// own failure value, such as FALSE, 0, CLR_INVALID, GDI_ERROR or ERROR. A new function has to make
// the same test before it uses the pointer.
DeviceContext* Dc(HDC hDC)
{
    return DeviceContext::FromHandle(hDC);
}

// A handle passes only if its record exists, has the wanted type and is not marked deleted. The
// deleted test matters because an object deleted while still selected keeps its record until it is
// deselected, so FromHandle alone would still find it. A pen handle given to FillRect comes back
// as null here and makes FillRect return 0.
GdiRecord* Live(HGDIOBJ h, DWORD type)
{
    GdiRecord* r = GdiRecord::FromHandle(h);
    return r != nullptr && r->type == type && !r->deleted ? r : nullptr;
}

// The value is worked out before the null test, so in calls such as Put(lpPoint, dc->MoveTo(x, y))
// the move takes place even when the caller passes no output pointer.
template <typename T> void Put(T* out, const T& value)
{
    if (out != nullptr)
        *out = value;
}

// Objects made here have no C++ object; DeleteObject frees them.
template <typename H> H Unowned(CGdiObject& obj, BOOL ok)
{
    // Detach must run before the caller's local wrapper goes out of scope, because the wrapper's
    // destructor deletes whatever it still names. After it the record has no owner, and a later
    // FromHandle builds a temporary wrapper for the handle. On failure the object is left in the
    // wrapper for its destructor.
    return ok ? static_cast<H>(obj.Detach()) : nullptr;
}

} // namespace

// ---- lines and shapes

BOOL MoveToEx(HDC hDC, int x, int y, LPPOINT lpPoint)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    Put(lpPoint, dc->MoveTo(x, y));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hDC, LPPOINT lpPoint)
{
    DeviceContext* dc = Dc(hDC);
    // A null output pointer is a failure here, unlike in MoveToEx, because returning the position
    // is all this function does.
    if (dc == nullptr || lpPoint == nullptr)
        return FALSE;
    *lpPoint = dc->State().position;
    return TRUE;
}

BOOL LineTo(HDC hDC, int x, int y)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->LineTo(x, y) : FALSE;
}

BOOL Polyline(HDC hDC, const POINT* lppt, int cPoints)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->Polyline(lppt, cPoints) : FALSE;
}

BOOL PolylineTo(HDC hDC, const POINT* lppt, DWORD cPoints)
{
    DeviceContext* dc = Dc(hDC);
    // The count becomes a signed int below, and a value such as 0x80000000 would turn negative, so
    // anything above the largest int is refused first.
    if (dc == nullptr || cPoints > 0x7FFFFFFF)
        return FALSE;
    return dc->PolylineTo(lppt, static_cast<int>(cPoints));
}

BOOL Polygon(HDC hDC, const POINT* lppt, int cPoints)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->Polygon(lppt, cPoints) : FALSE;
}

BOOL PolyPolygon(HDC hDC, const POINT* lppt, const INT* lpPolyCounts, int nCount)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->PolyPolygon(lppt, lpPolyCounts, nCount) : FALSE;
}

BOOL Rectangle(HDC hDC, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->Rectangle(left, top, right, bottom) : FALSE;
}

BOOL Ellipse(HDC hDC, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->Ellipse(left, top, right, bottom) : FALSE;
}

BOOL RoundRect(HDC hDC, int left, int top, int right, int bottom, int width, int height)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->RoundRect(left, top, right, bottom, width, height) : FALSE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = Dc(hDC);
    // The brush has to be a real handle, stock or created. The classic shorthand of a system
    // colour index plus one cast to HBRUSH has no record, so it gives null here and the fill
    // returns 0.
    GdiRecord* brush = Live(hbr, OBJ_BRUSH);
    if (dc == nullptr || lprc == nullptr || brush == nullptr)
        return 0;
    return dc->FillRect(*lprc, brush) ? 1 : 0;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = Dc(hDC);
    GdiRecord* brush = Live(hbr, OBJ_BRUSH);
    // The same three conditions as in FillRect, with 0 as the failure value.
    if (dc == nullptr || lprc == nullptr || brush == nullptr)
        return 0;
    return dc->FrameRect(*lprc, brush) ? 1 : 0;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* dc = Dc(hDC);
    // The rectangle is dereferenced to make the call, so null has to be stopped before it.
    return dc != nullptr && lprc != nullptr ? dc->InvertRect(*lprc) : FALSE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr && lprc != nullptr ? dc->DrawFocusRect(*lprc) : FALSE;
}

// ---- pixels and blits

COLORREF GetPixel(HDC hDC, int x, int y)
{
    DeviceContext* dc = Dc(hDC);
    // A COLORREF colour uses only the low 24 bits, so the all-ones CLR_INVALID cannot be mistaken
    // for a pixel that was read.
    return dc != nullptr ? dc->GetPixel(x, y) : CLR_INVALID;
}

COLORREF SetPixel(HDC hDC, int x, int y, COLORREF crColor)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->SetPixel(x, y, crColor) : CLR_INVALID;
}

BOOL PatBlt(HDC hDC, int x, int y, int w, int h, DWORD rop)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->PatBlt(x, y, w, h, rop) : FALSE;
}

BOOL BitBlt(HDC hDC, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    DeviceContext* dc = Dc(hDC);
    // A plain copy is a stretch whose source and destination sizes are both cx by cy, so the scale
    // is 1 and both blits share one path. The source may resolve to null and is passed on that
    // way, since raster operations such as PATCOPY use no source.
    return dc != nullptr ? dc->StretchBlt(x, y, cx, cy, Dc(hdcSrc), x1, y1, cx, cy, rop) : FALSE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop)
{
    DeviceContext* dc = Dc(hdcDest);
    // Only the destination decides the early FALSE; a null source goes through to the member, as
    // in BitBlt.
    return dc != nullptr
               ? dc->StretchBlt(xDest, yDest, wDest, hDest, Dc(hdcSrc), xSrc, ySrc, wSrc, hSrc, rop)
               : FALSE;
}

// ---- colours and modes

COLORREF SetBkColor(HDC hDC, COLORREF color)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->SetBkColor(color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    // Getters read the stored state directly, while the setters go through a member function of
    // the context.
    return dc != nullptr ? dc->State().bkColor : CLR_INVALID;
}

int SetBkMode(HDC hDC, int mode)
{
    DeviceContext* dc = Dc(hDC);
    // Zero can mean failure because the background modes start at TRANSPARENT, which is 1.
    return dc != nullptr ? dc->SetBkMode(mode) : 0;
}

int GetBkMode(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->State().bkMode : 0;
}

COLORREF SetTextColor(HDC hDC, COLORREF color)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->SetTextColor(color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->State().textColor : CLR_INVALID;
}

UINT SetTextAlign(HDC hDC, UINT align)
{
    DeviceContext* dc = Dc(hDC);
    // Zero would not do as the failure value here: TA_LEFT, TA_TOP and TA_NOUPDATECP are all 0, so
    // 0 is a valid alignment.
    return dc != nullptr ? dc->SetTextAlign(align) : GDI_ERROR;
}

UINT GetTextAlign(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->State().textAlign : GDI_ERROR;
}

int SetROP2(HDC hDC, int rop2)
{
    DeviceContext* dc = Dc(hDC);
    // The drawing modes run from R2_BLACK, 1, to R2_WHITE, 16, which leaves 0 free for failure.
    return dc != nullptr ? dc->SetROP2(rop2) : 0;
}

int GetROP2(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->State().rop2 : 0;
}

int SetPolyFillMode(HDC hDC, int mode)
{
    DeviceContext* dc = Dc(hDC);
    // ALTERNATE is 1 and WINDING is 2, so 0 is again no valid mode.
    return dc != nullptr ? dc->SetPolyFillMode(mode) : 0;
}

int SetStretchBltMode(HDC hDC, int mode)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->SetStretchBltMode(mode) : 0;
}

int GetStretchBltMode(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->State().stretchMode : 0;
}

BOOL SetBrushOrgEx(HDC hDC, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    Put(lppt, dc->SetBrushOrg(x, y));
    return TRUE;
}

// ---- mapping

BOOL SetViewportOrgEx(HDC hDC, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    // The four origin functions fail only when the context does not resolve; after that the change
    // is made and TRUE is returned.
    Put(lppt, dc->SetViewportOrg(x, y));
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hDC, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    Put(lppt, dc->OffsetViewportOrg(x, y));
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hDC, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    Put(lppt, dc->SetWindowOrg(x, y));
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hDC, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    Put(lppt, dc->OffsetWindowOrg(x, y));
    return TRUE;
}

BOOL SetViewportExtEx(HDC hDC, int x, int y, LPSIZE lpsz)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    // Outside the two scalable modes the call is ignored and succeeds; zero extents fail.
    bool ok = true;
    // The member sets ok while the argument is being evaluated, so ok may be read only after this
    // line. The size is written to lpsz even when ok comes back false.
    Put(lpsz, dc->SetViewportExt(x, y, &ok));
    return ok ? TRUE : FALSE;
}

BOOL SetWindowExtEx(HDC hDC, int x, int y, LPSIZE lpsz)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return FALSE;
    // Starts as true, so a call that leaves it untouched counts as success.
    bool ok = true;
    Put(lpsz, dc->SetWindowExt(x, y, &ok));
    return ok ? TRUE : FALSE;
}

// ---- state and clipping

int SaveDC(HDC hDC)
{
    DeviceContext* dc = Dc(hDC);
    // The result is what RestoreDC takes as nSavedDC; 0 marks failure.
    return dc != nullptr ? dc->SaveDC() : 0;
}

BOOL RestoreDC(HDC hDC, int nSavedDC)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->RestoreDC(nSavedDC) : FALSE;
}

int GetClipBox(HDC hDC, LPRECT lprect)
{
    DeviceContext* dc = Dc(hDC);
    // ERROR is 0 and NULLREGION is 1, so an empty clip area can be told apart from a failed call.
    return dc != nullptr ? dc->GetClipBox(lprect) : ERROR;
}

int IntersectClipRect(HDC hDC, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->IntersectClipRect(left, top, right, bottom) : ERROR;
}

int ExcludeClipRect(HDC hDC, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Dc(hDC);
    return dc != nullptr ? dc->ExcludeClipRect(left, top, right, bottom) : ERROR;
}

int SelectClipRgn(HDC hDC, HRGN hrgn)
{
    DeviceContext* dc = Dc(hDC);
    if (dc == nullptr)
        return ERROR;
    // A null region is a real request, to drop the clip region, and not a bad handle. It has to be
    // handled before Live, which returns null for it and would turn the request into ERROR.
    if (hrgn == nullptr)
        return dc->SelectClipRgn(nullptr, RGN_COPY);
    GdiRecord* r = Live(hrgn, OBJ_REGION);
    return r != nullptr ? dc->SelectClipRgn(&r->region, RGN_COPY) : ERROR;
}

// ---- contexts, bitmaps, brushes, fonts and regions

HDC CreateCompatibleDC(HDC hDC)
{
    // Used when hDC is null, which asks for a context at 96 dots per inch. A handle that is not
    // null but does not resolve returns nullptr instead of falling back to these values.
    int dpiX = 96, dpiY = 96;
    if (DeviceContext* dc = Dc(hDC)) {
        dpiX = dc->DpiX();
        dpiY = dc->DpiY();
    } else if (hDC != nullptr) {
        return nullptr;
    }
    return (new DeviceContext(DeviceContext::Kind::Memory, nullptr, dpiX, dpiY))->Handle();
}

HBITMAP CreateCompatibleBitmap(HDC hDC, int cx, int cy)
{
    if (Dc(hDC) == nullptr)
        return nullptr;
    CDC dc; // borrows the handle for the resolution
    dc.Attach(hDC);
    CBitmap bmp;
    const BOOL ok = bmp.CreateCompatibleBitmap(&dc, cx, cy);
    // The handle belongs to the caller, so it is given back before dc is destroyed.
    dc.Detach();
    return Unowned<HBITMAP>(bmp, ok);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    CBitmap bmp;
    // The bitmap is created while the arguments are evaluated, so by the time Unowned calls Detach
    // the wrapper already names the new object.
    return Unowned<HBITMAP>(bmp, bmp.CreateBitmap(nWidth, nHeight, nPlanes, nBitCount, lpBits));
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    CBitmap* bmp = CBitmap::FromHandle(hbm);
    if (bmp == nullptr)
        return nullptr;
    CBrush brush;
    return Unowned<HBRUSH>(brush, brush.CreatePatternBrush(bmp));
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                 LPCSTR pszFaceName)
{
    CFont font;
    // Each DWORD is cut to its low eight bits: OEM_CHARSET, 255, passes unchanged, while 256 would
    // become 0.
    const BOOL ok = font.CreateFont(
        cHeight, cWidth, cEscapement, cOrientation, cWeight, static_cast<BYTE>(bItalic),
        static_cast<BYTE>(bUnderline), static_cast<BYTE>(bStrikeOut), static_cast<BYTE>(iCharSet),
        static_cast<BYTE>(iOutPrecision), static_cast<BYTE>(iClipPrecision),
        static_cast<BYTE>(iQuality), static_cast<BYTE>(iPitchAndFamily), pszFaceName);
    return Unowned<HFONT>(font, ok);
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    CRgn rgn;
    // CombineRgn writes into an existing region, so callers can use this function to make its
    // destination first.
    return Unowned<HRGN>(rgn, rgn.CreateRectRgn(x1, y1, x2, y2));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    CRgn rgn;
    return Unowned<HRGN>(rgn, rgn.CreateRectRgnIndirect(lprect));
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    GdiRecord* dst = Live(hrgnDst, OBJ_REGION);
    GdiRecord* a = Live(hrgnSrc1, OBJ_REGION);
    GdiRecord* b = Live(hrgnSrc2, OBJ_REGION);
    // The second source may be missing only for RGN_COPY, which needs just the first. An unknown
    // or deleted handle counts as missing, the same as null.
    if (dst == nullptr || a == nullptr || (b == nullptr && iMode != RGN_COPY))
        return ERROR;
    // The result is built apart from the inputs, so the destination may also be a source, as in
    // CombineRgn(a, a, b, RGN_OR). It also leaves the destination as it was when the combination
    // returns ERROR.
    vrk::gdi::Region result;
    const vrk::gdi::Region empty;
    const int type = result.Combine(a->region, b != nullptr ? b->region : empty, iMode);
    if (type != ERROR)
        dst->region = result;
    return type;
}
