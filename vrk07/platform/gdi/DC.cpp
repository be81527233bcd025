// CDC: the classic wrapper over the output and attribute device contexts.
// Drawing goes to m_hDC; measuring, converting and device questions to
// m_hAttribDC; setters go to both when they differ, and return the value of
// the attribute side.
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/Geometry.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <cstdlib>
#include <vector>

using vrk::gdi::DeviceContext;
using vrk::gdi::GdiRecord;

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// Holds the wrappers made by FromHandle until DeleteTempMap frees them.
std::vector<CDC*>& TempDCs()
{
    // Allocated once and not destroyed at exit, so code running in static destructors can still
    // reach the list.
    static auto* temps = new std::vector<CDC*>();
    return *temps;
}

// A HIMETRIC unit is 0.01 mm, and an inch is 25.4 mm.
constexpr int kHimetricInch = 2540;

} // namespace

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}

// Only the output context is deleted; an attribute context of its own is merely forgotten. An
// object that just borrows its context must call Detach before it dies.
CDC::~CDC()
{
    // As classic, a CDC deletes the context it still names.
    if (m_hDC != nullptr)
        DeleteDC();
}

// The handle is resolved on each call and no pointer is kept, so callers have to be ready for
// null.
DeviceContext* CDC::Out() const
{
    return DeviceContext::FromHandle(m_hDC);
}
DeviceContext* CDC::Attr() const
{
    return DeviceContext::FromHandle(m_hAttribDC);
}

// Gives the same wrapper for a context on each call, remembered in its tempWrapper, until
// DeleteTempMap ends the wrapper's life. Attach does not enter its CDC there, so a context
// attached elsewhere can have a second CDC here.
CDC* CDC::FromHandle(HDC hDC)
{
    DeviceContext* context = DeviceContext::FromHandle(hDC);
    if (context == nullptr)
        return nullptr;
    if (context->tempWrapper != nullptr)
        return context->tempWrapper;
    auto* dc = new CDC;
    context->tempWrapper = dc;
    dc->m_hDC = dc->m_hAttribDC = hDC;
    dc->m_bPrinting = DeviceContext::FromHandle(hDC)->IsPrinting() ? TRUE : FALSE;
    TempDCs().push_back(dc);
    return dc;
}

void CDC::DeleteTempMap()
{
    for (CDC* dc : TempDCs()) {
        // The context may be gone by now, or name another wrapper; only a pointer to this one is
        // cleared.
        if (DeviceContext* context = dc->Out(); context != nullptr && context->tempWrapper == dc)
            context->tempWrapper = nullptr;
        // Without this the destructor would delete a context the wrapper only borrowed.
        dc->Detach();
        delete dc;
    }
    TempDCs().clear();
}

// Fails if an output is already held or the handle names no context. From here on the destructor
// deletes the context unless it is detached first.
BOOL CDC::Attach(HDC hDC)
{
    if (m_hDC != nullptr || DeviceContext::FromHandle(hDC) == nullptr)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bPrinting = DeviceContext::FromHandle(hDC)->IsPrinting() ? TRUE : FALSE;
    return TRUE;
}

// Clears both sides but returns only the output handle, which the caller now has to look after. An
// attribute handle that differs must be fetched beforehand.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// Splits the two sides: from here on setters reach both contexts while getters read this one. The
// handle is not checked, and one that names no context makes Attr() null.
void CDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
}
void CDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
}
void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}
// Forgets the handle without deleting the context, so the destructor has nothing left to delete.
void CDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

// ---- creation ------------------------------------------------------------------

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != nullptr)
        return FALSE;
    // Compatible with the output side, where the copies of its bitmaps go.
    int dpiX = 96, dpiY = 96;
    // With no pDC, or one without an output, the default of 96 dpi stays.
    if (pDC != nullptr) {
        if (DeviceContext* o = pDC->Out()) {
            dpiX = o->DpiX();
            dpiY = o->DpiY();
        }
    }
    auto* dc = new DeviceContext(DeviceContext::Kind::Memory, nullptr, dpiX, dpiY);
    // Only the handle is kept from here on; DeleteDC resolves it again to free the context.
    m_hDC = m_hAttribDC = dc->Handle();
    m_bPrinting = FALSE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // Fetched before Detach, which clears the handle that Out() needs.
    DeviceContext* dc = Out();
    Detach();
    // The handle named no live context; the object is empty now, but nothing was deleted.
    if (dc == nullptr)
        return FALSE;
    delete dc;
    return TRUE;
}

BOOL CDC::CreateImageDC(int cx, int cy, int dpi)
{
    // A zero resolution would later be a divisor in conversions such as DPtoHIMETRIC.
    if (m_hDC != nullptr || dpi <= 0)
        return FALSE;
    // A size that cannot be made comes back as null, and the object stays empty.
    auto image = vrk::gdi::ImageSurface::Create(cx, cy, dpi, dpi);
    if (!image)
        return FALSE;
    return CreateSurfaceDC(image);
}

BOOL CDC::SaveImage(LPCTSTR lpszPath) const
{
    const vrk::gdi::ImageSurface* image = GetImageSurface();
    if (image == nullptr || lpszPath == nullptr)
        return FALSE;
    return image->SavePng(lpszPath) ? TRUE : FALSE;
}

BOOL CDC::CreateSurfaceDC(std::shared_ptr<vrk::gdi::Surface> surface)
{
    if (m_hDC != nullptr || !surface)
        return FALSE;
    auto* dc = new DeviceContext(DeviceContext::Kind::Surface, surface);
    m_hDC = m_hAttribDC = dc->Handle();
    m_bPrinting = surface->IsPrinting() ? TRUE : FALSE;
    return TRUE;
}

// ---- what the output is ---------------------------------------------------------

BOOL CDC::IsPrinting() const
{
    // The value stored when the context was created or attached; SetOutputDC and SetAttribDC do
    // not refresh it.
    return m_bPrinting;
}

vrk::gdi::Surface* CDC::GetSurface() const
{
    DeviceContext* o = Out();
    return o != nullptr ? o->GetSurface() : nullptr;
}

vrk::gdi::ImageSurface* CDC::GetImageSurface() const
{
    // Null both without an output and for a surface that is not an image, so SaveImage fails in
    // either case.
    return dynamic_cast<vrk::gdi::ImageSurface*>(GetSurface());
}

CSize CDC::GetDeviceSize() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? CSize(a->DeviceWidth(), a->DeviceHeight()) : CSize(0, 0);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->GetDeviceCaps(nIndex) : 0;
}

void CDC::SetAntialias(BOOL bOn)
{
    // The switch belongs to the output's surface, so without a surface the call does nothing.
    if (vrk::gdi::Surface* s = GetSurface())
        s->SetAntialias(bOn != FALSE);
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    vrk::gdi::Surface* s = GetSurface();
    // A null name is passed on as an empty string. Like the page calls below, this goes to
    // whatever surface there is, without first asking whether it prints.
    return s != nullptr ? s->StartDoc(lpszDocName != nullptr ? lpszDocName : "") : SP_ERROR;
}

int CDC::StartDoc(LPDOCINFO lpDocInfo)
{
    return StartDoc(lpDocInfo != nullptr ? lpDocInfo->lpszDocName : nullptr);
}

int CDC::StartPage()
{
    vrk::gdi::Surface* s = GetSurface();
    return s != nullptr ? s->StartPage() : -1;
}

int CDC::EndPage()
{
    vrk::gdi::Surface* s = GetSurface();
    return s != nullptr ? s->EndPage() : -1;
}

int CDC::EndDoc()
{
    vrk::gdi::Surface* s = GetSurface();
    return s != nullptr ? s->EndDoc() : -1;
}

int CDC::AbortDoc()
{
    vrk::gdi::Surface* s = GetSurface();
    return s != nullptr ? s->AbortDoc() : -1;
}

// ---- state -----------------------------------------------------------------------

int CDC::SaveDC()
{
    // With separate sides both are saved, but only the attribute side's level is returned.
    // RestoreDC uses that one number for both, so the sides must be saved in step.
    int result = 0;
    if (m_hDC != m_hAttribDC)
        if (DeviceContext* o = Out())
            result = o->SaveDC();
    if (DeviceContext* a = Attr())
        result = a->SaveDC();
    return result;
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    // Starts as success so that a side that does not exist cannot spoil the result of the other.
    BOOL result = TRUE;
    if (m_hDC != m_hAttribDC)
        if (DeviceContext* o = Out())
            result = o->RestoreDC(nSavedDC);
    // The call stands before the && so that the attribute side is restored even when the output
    // side failed.
    if (DeviceContext* a = Attr())
        result = a->RestoreDC(nSavedDC) && result;
    else if (m_hDC == m_hAttribDC)
        result = FALSE;
    return result;
}

// ---- mapping ---------------------------------------------------------------------

// Applies f to the output side (when it differs) and the attribute side;
// the result is the attribute side's, or fallback when there is none.
template <typename R, typename F>
static R Both(const CDC& dc, DeviceContext* o, DeviceContext* a, R fallback, F f)
{
    // The fallback is returned only when neither side exists; with an output side alone, its
    // result stands.
    R r = fallback;
    // One context on both sides must get the change only once. Twice would double a relative
    // change such as OffsetViewportOrg, and the second call would report the new value as the
    // previous one.
    if (o != nullptr && o != a)
        r = f(*o);
    if (a != nullptr)
        r = f(*a);
    (void)dc;
    return r;
}

int CDC::GetMapMode() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->GetMapMode() : 0;
}

int CDC::SetMapMode(int nMapMode)
{
    // 0 is not a valid mapping mode, so it can stand for failure.
    return Both(*this, Out(), Attr(), 0, [&](DeviceContext& d) { return d.SetMapMode(nMapMode); });
}

CPoint CDC::GetViewportOrg() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? CPoint(a->State().viewportOrg) : CPoint(0, 0);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // The previous origin is returned as a point, so (0, 0) may mean either a real origin or that
    // there is no context.
    return Both(*this, Out(), Attr(), CPoint(0, 0),
                [&](DeviceContext& d) { return CPoint(d.SetViewportOrg(x, y)); });
}

CPoint CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    return Both(*this, Out(), Attr(), CPoint(0, 0),
                [&](DeviceContext& d) { return CPoint(d.OffsetViewportOrg(nWidth, nHeight)); });
}

CSize CDC::GetViewportExt() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? CSize(a->State().viewportExt) : CSize(0, 0);
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    return Both(*this, Out(), Attr(), CSize(0, 0),
                [&](DeviceContext& d) { return CSize(d.SetViewportExt(cx, cy)); });
}

CSize CDC::SetViewportExt(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // Scaling is relative to the current extent, so the two sides stay equal only if they were
    // equal before.
    return Both(*this, Out(), Attr(), CSize(0, 0), [&](DeviceContext& d) {
        return CSize(d.ScaleViewportExt(xNum, xDenom, yNum, yDenom));
    });
}

CPoint CDC::GetWindowOrg() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? CPoint(a->State().windowOrg) : CPoint(0, 0);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    return Both(*this, Out(), Attr(), CPoint(0, 0),
                [&](DeviceContext& d) { return CPoint(d.SetWindowOrg(x, y)); });
}

CPoint CDC::SetWindowOrg(POINT point)
{
    return SetWindowOrg(point.x, point.y);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    // A relative move as well: each side is shifted from its own current origin.
    return Both(*this, Out(), Attr(), CPoint(0, 0),
                [&](DeviceContext& d) { return CPoint(d.OffsetWindowOrg(nWidth, nHeight)); });
}

CSize CDC::GetWindowExt() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? CSize(a->State().windowExt) : CSize(0, 0);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    return Both(*this, Out(), Attr(), CSize(0, 0),
                [&](DeviceContext& d) { return CSize(d.SetWindowExt(cx, cy)); });
}

CSize CDC::SetWindowExt(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return Both(*this, Out(), Attr(), CSize(0, 0), [&](DeviceContext& d) {
        return CSize(d.ScaleWindowExt(xNum, xDenom, yNum, yDenom));
    });
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    DeviceContext* a = Attr();
    // Without an attribute context the points stay as they were, and the caller is not told.
    if (a == nullptr || lpPoints == nullptr)
        return;
    for (int i = 0; i < nCount; ++i)
        lpPoints[i] = a->DPtoLP(lpPoints[i]);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    // A RECT is laid out as two POINTs, (left, top) and (right, bottom). Each is converted by
    // itself, so a mapping that flips an axis can leave top greater than bottom. A null rectangle
    // is caught in the overload called here.
    DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    DeviceContext* a = Attr();
    if (a != nullptr && lpSize != nullptr)
        *lpSize = a->DPtoLP(*lpSize);
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    DeviceContext* a = Attr();
    if (a == nullptr || lpPoints == nullptr)
        return;
    for (int i = 0; i < nCount; ++i)
        lpPoints[i] = a->LPtoDP(lpPoints[i]);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // Relies on the same layout as DPtoLP for rectangles, and the edges can likewise come out
    // reversed.
    LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    DeviceContext* a = Attr();
    if (a != nullptr && lpSize != nullptr)
        *lpSize = a->LPtoDP(*lpSize);
}

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const
{
    if (lpSize == nullptr)
        return;
    // Without an attribute context 96 dpi is assumed, so the conversion still gives a usable size.
    const int dx = m_hAttribDC != nullptr ? GetDeviceCaps(LOGPIXELSX) : 96;
    const int dy = m_hAttribDC != nullptr ? GetDeviceCaps(LOGPIXELSY) : 96;
    // 48 pixels at 96 dpi give 48 * 2540 / 96 = 1270, half an inch.
    lpSize->cx = MulDiv(lpSize->cx, kHimetricInch, dx);
    lpSize->cy = MulDiv(lpSize->cy, kHimetricInch, dy);
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const
{
    if (lpSize == nullptr)
        return;
    // The same in every mode here: the fixed modes are defined by the resolution.
    const int dx = m_hAttribDC != nullptr ? GetDeviceCaps(LOGPIXELSX) : 96;
    const int dy = m_hAttribDC != nullptr ? GetDeviceCaps(LOGPIXELSY) : 96;
    // The inverse of DPtoHIMETRIC: 1270 at 96 dpi gives 1270 * 96 / 2540 = 48 pixels.
    lpSize->cx = MulDiv(lpSize->cx, dx, kHimetricInch);
    lpSize->cy = MulDiv(lpSize->cy, dy, kHimetricInch);
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const
{
    // Goes by way of whole device pixels, so the result is no finer than one pixel, about 26 units
    // at 96 dpi. Without an attribute context the first step changes nothing and the size counts
    // as pixels.
    LPtoDP(lpSize);
    DPtoHIMETRIC(lpSize);
}

void CDC::HIMETRICtoLP(LPSIZE lpSize) const
{
    // The steps of LPtoHIMETRIC undone in reverse order; each takes the size the other left in
    // place.
    HIMETRICtoDP(lpSize);
    DPtoLP(lpSize);
}

// ---- objects -----------------------------------------------------------------------

namespace {

// Selects a record on both sides; returns the previous handle (attribute side).
HGDIOBJ SelectBoth(const CDC& dc, GdiRecord* record)
{
    // Nothing is selected for a null record, which is how an empty or unfit object leaves the
    // current selection alone.
    if (record == nullptr)
        return nullptr;
    DeviceContext* o = DeviceContext::FromHandle(dc.m_hDC);
    DeviceContext* a = DeviceContext::FromHandle(dc.m_hAttribDC);
    HGDIOBJ prev = nullptr;
    // The same rule as in Both: a context serving both sides is selected into once, or the second
    // call would return the new object as the previous one.
    if (o != nullptr && o != a)
        prev = o->Select(record);
    if (a != nullptr)
        prev = a->Select(record);
    return prev;
}

GdiRecord* RecordOfType(const CGdiObject* obj, DWORD type)
{
    if (obj == nullptr)
        return nullptr;
    // A handle can still lead to a record marked as deleted, so the flag is tested along with the
    // type.
    GdiRecord* r = GdiRecord::FromHandle(obj->m_hObject);
    return r != nullptr && r->type == type && !r->deleted ? r : nullptr;
}

} // namespace

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    // An index without a stock object changes nothing and returns null.
    GdiRecord* r = GdiRecord::Stock(nIndex);
    if (r == nullptr)
        return nullptr;
    return CGdiObject::FromHandle(SelectBoth(*this, r));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return CPen::FromHandle(static_cast<HPEN>(SelectBoth(*this, RecordOfType(pPen, OBJ_PEN))));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    // The brush handed back is the one the attribute side held, and that is the one to select
    // again later.
    return CBrush::FromHandle(
        static_cast<HBRUSH>(SelectBoth(*this, RecordOfType(pBrush, OBJ_BRUSH))));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(SelectBoth(*this, RecordOfType(pFont, OBJ_FONT))));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Bitmaps go to the output side only (one context at a time).
    DeviceContext* o = Out();
    GdiRecord* r = RecordOfType(pBitmap, OBJ_BITMAP);
    // Selecting a bitmap without an output context fails even if there is an attribute context.
    if (o == nullptr || r == nullptr)
        return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(o->Select(r)));
}

int CDC::SelectObject(CRgn* pRgn)
{
    // Null is an error here, whereas SelectClipRgn takes null as a request to drop the clip.
    return pRgn != nullptr ? SelectClipRgn(pRgn) : ERROR;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // Goes by handle, so that the overload below picks the treatment from the record's type and
    // not from the C++ class.
    return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    GdiRecord* r = GdiRecord::FromHandle(hObject);
    if (r == nullptr || r->deleted)
        return nullptr;
    // The result is a number dressed as a handle and cannot be selected back to restore the old
    // clip. The type test is also what the cast to CRgn relies on.
    if (r->type == OBJ_REGION) {
        // Classic: selecting a region sets the clip and returns the region type.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(
            SelectClipRgn(static_cast<CRgn*>(CGdiObject::FromHandle(hObject)))));
    }
    // Kept off the attribute side, like the CBitmap overload.
    if (r->type == OBJ_BITMAP) {
        DeviceContext* o = Out();
        return o != nullptr ? o->Select(r) : nullptr;
    }
    // The remaining types, such as pens, brushes and fonts, go to both sides.
    return SelectBoth(*this, r);
}

CPen* CDC::GetCurrentPen() const
{
    // Current objects are read from the output side, where drawing uses them, whereas SelectObject
    // returns the attribute side's previous pen. The two can differ when the sides were set up
    // separately.
    DeviceContext* o = Out();
    GdiRecord* r = o != nullptr ? o->Current(OBJ_PEN) : nullptr;
    return r != nullptr ? CPen::FromHandle(static_cast<HPEN>(r->Handle())) : nullptr;
}

CBrush* CDC::GetCurrentBrush() const
{
    DeviceContext* o = Out();
    GdiRecord* r = o != nullptr ? o->Current(OBJ_BRUSH) : nullptr;
    return r != nullptr ? CBrush::FromHandle(static_cast<HBRUSH>(r->Handle())) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    DeviceContext* o = Out();
    GdiRecord* r = o != nullptr ? o->Current(OBJ_FONT) : nullptr;
    return r != nullptr ? CFont::FromHandle(static_cast<HFONT>(r->Handle())) : nullptr;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    DeviceContext* o = Out();
    // Agrees with SelectObject, which puts bitmaps on the output side alone.
    GdiRecord* r = o != nullptr ? o->Current(OBJ_BITMAP) : nullptr;
    return r != nullptr ? CBitmap::FromHandle(static_cast<HBITMAP>(r->Handle())) : nullptr;
}

// ---- colours and modes -------------------------------------------------------------

COLORREF CDC::GetBkColor() const
{
    DeviceContext* a = Attr();
    // CLR_INVALID has its top byte set, so it cannot be confused with an RGB colour.
    return a != nullptr ? a->State().bkColor : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return Both(*this, Out(), Attr(), CLR_INVALID,
                [&](DeviceContext& d) { return d.SetBkColor(crColor); });
}

int CDC::GetBkMode() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->State().bkMode : 0;
}

int CDC::SetBkMode(int nBkMode)
{
    return Both(*this, Out(), Attr(), 0, [&](DeviceContext& d) { return d.SetBkMode(nBkMode); });
}

COLORREF CDC::GetTextColor() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->State().textColor : CLR_INVALID;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return Both(*this, Out(), Attr(), CLR_INVALID,
                [&](DeviceContext& d) { return d.SetTextColor(crColor); });
}

UINT CDC::GetTextAlign() const
{
    DeviceContext* a = Attr();
    // 0 is a real alignment (left, top, position not updated), so failure needs a value of its
    // own.
    return a != nullptr ? a->State().textAlign : GDI_ERROR;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    return Both(*this, Out(), Attr(), GDI_ERROR,
                [&](DeviceContext& d) { return d.SetTextAlign(nFlags); });
}

int CDC::GetROP2() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->State().rop2 : 0;
}

int CDC::SetROP2(int nDrawMode)
{
    return Both(*this, Out(), Attr(), 0, [&](DeviceContext& d) { return d.SetROP2(nDrawMode); });
}

int CDC::GetPolyFillMode() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->State().polyFillMode : 0;
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    return Both(*this, Out(), Attr(), 0,
                [&](DeviceContext& d) { return d.SetPolyFillMode(nPolyFillMode); });
}

int CDC::GetStretchBltMode() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->State().stretchMode : 0;
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return Both(*this, Out(), Attr(), 0,
                [&](DeviceContext& d) { return d.SetStretchBltMode(nStretchMode); });
}

CPoint CDC::GetBrushOrg() const
{
    DeviceContext* o = Out();
    return o != nullptr ? CPoint(o->State().brushOrg) : CPoint(0, 0);
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    // The origin matters only where brush tiles are painted, so it is kept on the output side
    // alone and GetBrushOrg reads it there.
    DeviceContext* o = Out();
    return o != nullptr ? CPoint(o->SetBrushOrg(x, y)) : CPoint(0, 0);
}

CPoint CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

int CDC::GetTextCharacterExtra() const
{
    DeviceContext* a = Attr();
    return a != nullptr ? a->State().textCharExtra : 0;
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
    return Both(*this, Out(), Attr(), 0, [&](DeviceContext& d) {
        // The state is exchanged directly, and any value is accepted, negative ones included.
        int old = d.State().textCharExtra;
        d.State().textCharExtra = nCharExtra;
        return old;
    });
}

// ---- lines and shapes -------------------------------------------------------------

CPoint CDC::GetCurrentPosition() const
{
    // The position comes from the attribute side, which is why LineTo and PolylineTo have to move
    // it there too.
    DeviceContext* a = Attr();
    return a != nullptr ? CPoint(a->State().position) : CPoint(0, 0);
}

CPoint CDC::MoveTo(int x, int y)
{
    return Both(*this, Out(), Attr(), CPoint(0, 0),
                [&](DeviceContext& d) { return CPoint(d.MoveTo(x, y)); });
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

BOOL CDC::LineTo(int x, int y)
{
    DeviceContext* o = Out();
    DeviceContext* a = Attr();
    // The attribute side does not draw; it only takes over the end point, so that
    // GetCurrentPosition agrees with the output. It moves even when the output is missing or
    // fails.
    if (a != nullptr && a != o)
        a->MoveTo(x, y);
    return o != nullptr ? o->LineTo(x, y) : FALSE;
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    // The attribute side is left out because, unlike PolylineTo, this is not meant to move the
    // current position.
    DeviceContext* o = Out();
    return o != nullptr ? o->Polyline(lpPoints, nCount) : FALSE;
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
    DeviceContext* o = Out();
    DeviceContext* a = Attr();
    // The new position is the last point; the count is tested first because nCount - 1 is used as
    // an index.
    if (a != nullptr && a != o && lpPoints != nullptr && nCount > 0)
        a->MoveTo(lpPoints[nCount - 1].x, lpPoints[nCount - 1].y);
    return o != nullptr ? o->PolylineTo(lpPoints, nCount) : FALSE;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->PolyPolyline(lpPoints, lpPolyPoints, nCount) : FALSE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->Polygon(lpPoints, nCount) : FALSE;
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->PolyPolygon(lpPoints, lpPolyCounts, nCount) : FALSE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->Rectangle(x1, y1, x2, y2) : FALSE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    // The rectangle is passed as its four edges, so right and bottom are coordinates and not a
    // width and height.
    return lpRect != nullptr ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)
                             : FALSE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->Ellipse(x1, y1, x2, y2) : FALSE;
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return lpRect != nullptr ? Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)
                             : FALSE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->RoundRect(x1, y1, x2, y2, x3, y3) : FALSE;
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return lpRect != nullptr ? RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom,
                                         point.x, point.y)
                             : FALSE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    DeviceContext* o = Out();
    // An empty, deleted or wrong-typed object reaches the context as a null record and not as an
    // early return.
    if (o != nullptr && lpRect != nullptr)
        o->FillRect(*lpRect, RecordOfType(pBrush, OBJ_BRUSH));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    DeviceContext* o = Out();
    if (o != nullptr && lpRect != nullptr)
        o->FrameRect(*lpRect, RecordOfType(pBrush, OBJ_BRUSH));
}

void CDC::InvertRect(LPCRECT lpRect)
{
    DeviceContext* o = Out();
    if (o != nullptr && lpRect != nullptr)
        o->InvertRect(*lpRect);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    DeviceContext* o = Out();
    if (o != nullptr && lpRect != nullptr)
        o->FillSolidRect(*lpRect, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // Turns a size into edges: x = 10 and cx = 5 give 10 to 15. AddSat takes the place of +, which
    // could overflow for huge values.
    const RECT r{x, y, vrk::gdi::AddSat(x, cx), vrk::gdi::AddSat(y, cy)};
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Width and height are right - left and bottom - top. The subtracted edge is widened to 64
    // bits before its sign changes, as the lowest int has no positive counterpart.
    if (lpRect != nullptr)
        Draw3dRect(
            lpRect->left, lpRect->top, vrk::gdi::AddSat(lpRect->right, -int64_t{lpRect->left}),
            vrk::gdi::AddSat(lpRect->bottom, -int64_t{lpRect->top}), clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    using vrk::gdi::AddSat;
    // The top and left lines stop one pixel short, leaving the far corners to the other colour.
    // For a 10 x 10 box at 0 they cover pixels 0 to 8.
    FillSolidRect(x, y, AddSat(cx, -1), 1, clrTopLeft);
    FillSolidRect(x, y, 1, AddSat(cy, -1), clrTopLeft);
    // The size of -1 reaches back from the far edge: for that box the edges are 10 and 9, which is
    // column 9. This counts on FillSolidRect taking reversed edges.
    FillSolidRect(AddSat(x, cx), y, -1, cy, clrBottomRight);
    FillSolidRect(x, AddSat(y, cy), cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    DeviceContext* o = Out();
    if (o == nullptr || lpRect == nullptr)
        return FALSE;
    // All shrinking happens on a copy; the caller's rectangle is written only for BF_ADJUST.
    RECT r = *lpRect;
    auto line = [&](const RECT& part, int colorIndex) {
        o->FillRect(part, GdiRecord::SysColorBrush(colorIndex));
    };
    // Outer layer, then inner layer: (top-left colour, bottom-right colour).
    struct Layer
    {
        UINT raised, sunken;
        int raisedTL, raisedBR, sunkenTL, sunkenBR;
    };
    const Layer layers[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW,
         COLOR_BTNHIGHLIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW,
         COLOR_3DLIGHT},
    };
    for (const Layer& layer : layers) {
        // -1 marks a layer the caller did not ask for; 0 would not do, since it is a valid system
        // colour index.
        int tl = -1, br = -1;
        // If both bits of a layer are given, raised wins.
        if (nEdge & layer.raised) {
            tl = layer.raisedTL;
            br = layer.raisedBR;
        } else if (nEdge & layer.sunken) {
            tl = layer.sunkenTL;
            br = layer.sunkenBR;
        }
        if (tl < 0)
            continue;
        // BF_MONO is tested first and so wins over BF_FLAT; either one gives all four sides a
        // single colour.
        if (nFlags & BF_MONO)
            tl = br = COLOR_WINDOWFRAME;
        else if (nFlags & BF_FLAT)
            tl = br = COLOR_BTNSHADOW;
        // The outer layer may have used up a small rectangle, and then there is no room for the
        // inner one.
        if (r.right <= r.left || r.bottom <= r.top)
            break;
        // Bottom and right are drawn after top and left, so the corner pixels they share end up in
        // the bottom-right colour.
        if (nFlags & BF_TOP)
            line(RECT{r.left, r.top, r.right, r.top + 1}, tl);
        if (nFlags & BF_LEFT)
            line(RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
        if (nFlags & BF_BOTTOM)
            line(RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
        if (nFlags & BF_RIGHT)
            line(RECT{r.right - 1, r.top, r.right, r.bottom}, br);
        // The rectangle shrinks only after all four lines are drawn, as each needs the full
        // extent, and only on the sides requested. With both layers and all sides, 0 to 20 is
        // drawn at 0 and 19, then at 1 and 18.
        if (nFlags & BF_TOP)
            ++r.top;
        if (nFlags & BF_LEFT)
            ++r.left;
        if (nFlags & BF_BOTTOM)
            --r.bottom;
        if (nFlags & BF_RIGHT)
            --r.right;
    }
    // Fills what the layers have left, 2 to 18 in that example, and nothing once the rectangle is
    // used up.
    if ((nFlags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
        line(r, COLOR_BTNFACE);
    if (nFlags & BF_ADJUST)
        *lpRect = r;
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    DeviceContext* o = Out();
    if (o != nullptr && lpRect != nullptr)
        o->DrawFocusRect(*lpRect);
}

// ---- pixels and blits ---------------------------------------------------------------

COLORREF CDC::GetPixel(int x, int y) const
{
    // Pixels exist only on the output side, so reading takes that one although other queries use
    // the attribute side.
    DeviceContext* o = Out();
    return o != nullptr ? o->GetPixel(x, y) : CLR_INVALID;
}

COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->SetPixel(x, y, crColor) : CLR_INVALID;
}

COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
    return SetPixel(point.x, point.y, crColor);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    // SetPixel answers with a colour, and CLR_INVALID is its only sign of failure.
    return SetPixel(x, y, crColor) != CLR_INVALID ? TRUE : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    DeviceContext* o = Out();
    return o != nullptr ? o->PatBlt(x, y, nWidth, nHeight, dwRop) : FALSE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop)
{
    // A plain copy is a stretch with equal sizes, so both calls share one path and the same
    // handling of the source.
    return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    DeviceContext* o = Out();
    if (o == nullptr)
        return FALSE;
    // Pixels are read from the source's output side. A missing source is passed on as null instead
    // of being refused here, since raster operations such as BLACKNESS need none.
    DeviceContext* src = pSrcDC != nullptr ? pSrcDC->Out() : nullptr;
    return o->StretchBlt(x, y, nWidth, nHeight, src, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

// ---- clipping -------------------------------------------------------------------------

int CDC::GetClipBox(LPRECT lpRect) const
{
    DeviceContext* o = Out();
    // Describes the clip of the output side, the one drawing is subject to; ERROR means there is
    // no output context.
    return o != nullptr ? o->GetClipBox(lpRect) : ERROR;
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A CRgn without a region is an error, while a null pRgn is a valid request. Both would end up
    // as a null region below, so they have to be told apart here.
    if (pRgn != nullptr && pRgn->GetRegion() == nullptr)
        return ERROR;
    const vrk::gdi::Region* region = pRgn != nullptr ? pRgn->GetRegion() : nullptr;
    // Both sides get the same clip, so that later relative changes such as OffsetClipRgn start
    // from equal regions.
    return Both(*this, Out(), Attr(), ERROR,
                [&](DeviceContext& d) { return d.SelectClipRgn(region, RGN_COPY); });
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // The same distinction as in the overload above; what a null region means for the given nMode
    // is left to DeviceContext.
    if (pRgn != nullptr && pRgn->GetRegion() == nullptr)
        return ERROR;
    const vrk::gdi::Region* region = pRgn != nullptr ? pRgn->GetRegion() : nullptr;
    return Both(*this, Out(), Attr(), ERROR,
                [&](DeviceContext& d) { return d.SelectClipRgn(region, nMode); });
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    // The corners are passed on unconverted, and each side applies them by itself.
    return Both(*this, Out(), Attr(), ERROR,
                [&](DeviceContext& d) { return d.ExcludeClipRect(x1, y1, x2, y2); });
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return lpRect != nullptr
               ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)
               : ERROR;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    return Both(*this, Out(), Attr(), ERROR,
                [&](DeviceContext& d) { return d.IntersectClipRect(x1, y1, x2, y2); });
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    // ERROR for a null rectangle leaves the clip of both sides as it was.
    return lpRect != nullptr
               ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)
               : ERROR;
}

int CDC::OffsetClipRgn(int x, int y)
{
    return Both(*this, Out(), Attr(), ERROR,
                [&](DeviceContext& d) { return d.OffsetClipRgn(x, y); });
}

int CDC::OffsetClipRgn(SIZE size)
{
    return OffsetClipRgn(size.cx, size.cy);
}

BOOL CDC::PtVisible(int x, int y) const
{
    DeviceContext* o = Out();
    // Asks the output side, whose clip decides what is drawn; without an output nothing counts as
    // visible.
    return o != nullptr && o->PtVisible(x, y) ? TRUE : FALSE;
}

BOOL CDC::PtVisible(POINT point) const
{
    return PtVisible(point.x, point.y);
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    DeviceContext* o = Out();
    // The null tests come first, as the rectangle is dereferenced for the call.
    return o != nullptr && lpRect != nullptr && o->RectVisible(*lpRect) ? TRUE : FALSE;
}
