/*
 * Implements the handle-based side of the drawing layer: a call turns its handle into the object
 * behind it, lets that object do the work and converts the result back to a handle or plain value.
 * Pens, brushes, fonts and regions resolve to a GdiRecord, device contexts to a DeviceContext, and
 * a handle that resolves to neither yields null, 0 or FALSE. The creating functions borrow a
 * temporary wrapper object and detach its handle, which the caller then ends with DeleteObject.
 * System colours come from a constant table, and the beep goes through one process-wide handler
 * that starts empty.
 */
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/GdiObject.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/Pen.h>

#include <cstring>

using vrk::gdi::DeviceContext;
using vrk::gdi::GdiRecord;

namespace vrk::gdi {

// The classic standard desktop scheme, listed in GdiApi.h.
DWORD SysColorValue(int index)
{
    // The position in the table is the colour index, so entries can't be reordered or dropped; the
    // black filler at 25 keeps COLOR_HOTLIGHT at 26. RGB puts red in the low byte: index 24,
    // RGB(255, 255, 225), reads as 0x00E1FFFF.
    static const DWORD scheme[COLOR_MENUBAR + 1] = {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128),   // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(192, 192, 192), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),       // COLOR_3DDKSHADOW
        RGB(223, 223, 223), // COLOR_3DLIGHT
        RGB(0, 0, 0),       // COLOR_INFOTEXT
        RGB(255, 255, 225), // COLOR_INFOBK
        RGB(0, 0, 0),       // 25: unused
        RGB(0, 0, 255),     // COLOR_HOTLIGHT
        RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
        RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
        RGB(0, 0, 128),     // COLOR_MENUHILIGHT
        RGB(192, 192, 192), // COLOR_MENUBAR
    };
    // The 0 for a bad index equals RGB(0, 0, 0), so callers can't tell it from a black entry such
    // as COLOR_WINDOWTEXT.
    if (index < 0 || index > COLOR_MENUBAR)
        return 0;
    return scheme[index];
}

namespace {

// A local static is built on first use, so a handler can be installed even from another file's
// static initialisation.
BeepHandler& Beeper()
{
    static BeepHandler handler;
    return handler;
}

} // namespace

BeepHandler SetBeepHandler(BeepHandler handler)
{
    // A moved-from std::function has an unspecified value, so the slot must be assigned anew right
    // after this.
    BeepHandler old = std::move(Beeper());
    Beeper() = std::move(handler);
    return old;
}

} // namespace vrk::gdi

// ---- objects -------------------------------------------------------------------

HGDIOBJ GetStockObject(int nIndex)
{
    GdiRecord* r = GdiRecord::Stock(nIndex);
    return r != nullptr ? r->Handle() : nullptr;
}

// The order of the checks matters: stock objects leave before anything is marked, and a record
// with an owning wrapper is deleted through that wrapper. Only ownerless records reach the code at
// the end.
BOOL DeleteObject(HGDIOBJ hObject)
{
    GdiRecord* r = GdiRecord::FromHandle(hObject);
    if (r == nullptr || r->deleted)
        return FALSE;
    if (r->stock)
        return TRUE; // as classic: harmless, and the stock object stays
    if (r->owner != nullptr)
        return r->owner->DeleteObject();
    // From here GetObjectType reports 0 for the record and a second DeleteObject returns FALSE,
    // even while a context still has it selected.
    r->deleted = true;
    // Read before Release, which may free the record. With a pen still selected in one context,
    // selections is 1 and the result is FALSE, yet the deletion stays pending.
    const BOOL ok = r->selections == 0 ? TRUE : FALSE;
    r->Release();
    return ok;
}

// Goes through the CGdiObject for the handle, not the record, since the wrapper knows which
// structure to fill.
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    CGdiObject* obj = CGdiObject::FromHandle(hObject);
    return obj != nullptr ? obj->GetObject(nCount, lpObject) : 0;
}

int GetObjectA(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    return GetObject(hObject, nCount, lpObject);
}

DWORD GetObjectType(HGDIOBJ hObject)
{
    GdiRecord* r = GdiRecord::FromHandle(hObject);
    if (r != nullptr)
        return r->deleted ? 0 : r->type;
    // Context handles are not records, so they are looked up only after the record lookup has
    // failed.
    if (DeviceContext* dc = DeviceContext::FromHandle(static_cast<HDC>(hObject)))
        return dc->GetKind() == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

// For pens, brushes and the like the result comes from the context's Select; regions take a
// separate path with a different kind of result.
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    GdiRecord* r = GdiRecord::FromHandle(hObject);
    if (dc == nullptr || r == nullptr)
        return nullptr;
    if (r->type == OBJ_REGION) {
        const int type = dc->SelectClipRgn(&r->region, RGN_COPY);
        // This is the clip region's type code cast to a handle, not an object: it must not be
        // passed to DeleteObject or selected back.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
    }
    return dc->Select(r);
}

HGDIOBJ GetCurrentObject(HDC hDC, UINT uObjectType)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    GdiRecord* r = dc != nullptr ? dc->Current(uObjectType) : nullptr;
    return r != nullptr ? r->Handle() : nullptr;
}

namespace {

// Objects made by the free functions have no C++ object; DeleteObject frees them.
template <typename H> H Unowned(CGdiObject& obj, BOOL ok)
{
    // The create call is an argument, so it has finished before this body runs, and obj already
    // holds the new handle when ok is true.
    if (!ok)
        return nullptr;
    // Detach parts the handle from the caller's local wrapper; otherwise the wrapper's destructor
    // would take the new object with it on return.
    return static_cast<H>(obj.Detach());
}

} // namespace

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CPen pen;
    return Unowned<HPEN>(pen, pen.CreatePen(nPenStyle, nWidth, crColor));
}

HPEN CreatePenIndirect(const LOGPEN* lpLogPen)
{
    CPen pen;
    return Unowned<HPEN>(pen, pen.CreatePenIndirect(lpLogPen));
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    CBrush brush;
    return Unowned<HBRUSH>(brush, brush.CreateSolidBrush(crColor));
}

HBRUSH CreateHatchBrush(int nIndex, COLORREF crColor)
{
    CBrush brush;
    return Unowned<HBRUSH>(brush, brush.CreateHatchBrush(nIndex, crColor));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    CBrush brush;
    return Unowned<HBRUSH>(brush, brush.CreateBrushIndirect(lpLogBrush));
}

HFONT CreateFontIndirect(const LOGFONT* lpLogFont)
{
    CFont font;
    return Unowned<HFONT>(font, font.CreateFontIndirect(lpLogFont));
}

HFONT CreateFontIndirectA(const LOGFONT* lpLogFont)
{
    return CreateFontIndirect(lpLogFont);
}

// ---- device contexts -----------------------------------------------------------

int GetDeviceCaps(HDC hDC, int nIndex)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    return dc != nullptr ? dc->GetDeviceCaps(nIndex) : 0;
}

// 0 is not a mapping mode (MM_TEXT, the lowest, is 1), so it clearly marks a bad handle.
int GetMapMode(HDC hDC)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    return dc != nullptr ? dc->GetMapMode() : 0;
}

int SetMapMode(HDC hDC, int nMapMode)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    return dc != nullptr ? dc->SetMapMode(nMapMode) : 0;
}

// Like the three getters after it, this copies straight from the context's state and leaves the
// output untouched when it returns FALSE.
BOOL GetViewportExtEx(HDC hDC, LPSIZE lpSize)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (dc == nullptr || lpSize == nullptr)
        return FALSE;
    *lpSize = dc->State().viewportExt;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hDC, LPPOINT lpPoint)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (dc == nullptr || lpPoint == nullptr)
        return FALSE;
    *lpPoint = dc->State().viewportOrg;
    return TRUE;
}

BOOL GetWindowExtEx(HDC hDC, LPSIZE lpSize)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (dc == nullptr || lpSize == nullptr)
        return FALSE;
    *lpSize = dc->State().windowExt;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hDC, LPPOINT lpPoint)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (dc == nullptr || lpPoint == nullptr)
        return FALSE;
    *lpPoint = dc->State().windowOrg;
    return TRUE;
}

// Converts the points in place, one by one, with the context's current mapping.
BOOL LPtoDP(HDC hDC, LPPOINT lpPoints, int nCount)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    // A null array is accepted when nCount is 0 or negative: the loop then does nothing and the
    // result is TRUE.
    if (dc == nullptr || (lpPoints == nullptr && nCount > 0))
        return FALSE;
    for (int i = 0; i < nCount; ++i)
        lpPoints[i] = dc->LPtoDP(lpPoints[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hDC, LPPOINT lpPoints, int nCount)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (dc == nullptr || (lpPoints == nullptr && nCount > 0))
        return FALSE;
    for (int i = 0; i < nCount; ++i)
        lpPoints[i] = dc->DPtoLP(lpPoints[i]);
    return TRUE;
}

BOOL DeleteDC(HDC hDC)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (dc == nullptr)
        return FALSE;
    // Destroys the context object itself, so no DeviceContext pointer obtained from this handle
    // may be used afterwards.
    delete dc;
    return TRUE;
}

// ---- system colours and the beep -------------------------------------------------

DWORD GetSysColor(int nIndex)
{
    return vrk::gdi::SysColorValue(nIndex);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    GdiRecord* r = GdiRecord::SysColorBrush(nIndex);
    return r != nullptr ? static_cast<HBRUSH>(r->Handle()) : nullptr;
}

BOOL MessageBeep(UINT uType)
{
    // Calling an empty std::function throws std::bad_function_call, so the test is what makes the
    // default silent. The result is TRUE either way.
    if (vrk::gdi::Beeper())
        vrk::gdi::Beeper()(uType);
    return TRUE;
}
