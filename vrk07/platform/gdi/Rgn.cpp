/*
 * Implements CRgn as a thin layer over the Region stored in the object's GdiRecord. The methods
 * fetch it through GetRegion and return ERROR or FALSE, or do nothing, when there is none, so the
 * object must hold a region before they have an effect. The pixel work itself is left to Region.
 */
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/Region.h>
#include <vrk07/platform/gdi/Rgn.h>

#include <utility>

using vrk::gdi::GdiRecord;

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    // Null when the handle's object is of another class, such as a pen.
    return dynamic_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

CRgn::CRgn() = default;

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    GdiRecord* record = AttachNew(OBJ_REGION);
    if (record == nullptr)
        return FALSE;
    record->region.SetRect(RECT{x1, y1, x2, y2});
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    if (lpRect == nullptr)
        return FALSE;
    return CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (vrk::gdi::Region* r = GetRegion())
        r->SetRect(RECT{x1, y1, x2, y2});
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    if (lpRect != nullptr)
        SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode)
{
    vrk::gdi::Region* dst = GetRegion();
    const vrk::gdi::Region* a = pRgn1 != nullptr ? pRgn1->GetRegion() : nullptr;
    const vrk::gdi::Region* b = pRgn2 != nullptr ? pRgn2->GetRegion() : nullptr;
    // RGN_COPY reads only the first region, so the second may be null for that mode alone.
    if (dst == nullptr || a == nullptr || (b == nullptr && nCombineMode != RGN_COPY))
        return ERROR;
    // Combine takes references, so an empty region stands in for a missing second one.
    vrk::gdi::Region empty;
    // The result is assigned only on success, so a failed call leaves this region as it was.
    vrk::gdi::Region result;
    int type = result.Combine(*a, b != nullptr ? *b : empty, nCombineMode);
    if (type != ERROR)
        *dst = result;
    return type;
}

int CRgn::CopyRgn(CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(CRgn* pRgn) const
{
    const vrk::gdi::Region* a = GetRegion();
    const vrk::gdi::Region* b = pRgn != nullptr ? pRgn->GetRegion() : nullptr;
    return a != nullptr && b != nullptr && *a == *b ? TRUE : FALSE;
}

int CRgn::OffsetRgn(int x, int y)
{
    vrk::gdi::Region* r = GetRegion();
    if (r == nullptr)
        return ERROR;
    r->Offset(x, y);
    return r->Type();
}

int CRgn::OffsetRgn(POINT point)
{
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    const vrk::gdi::Region* r = GetRegion();
    // An empty region is no failure: it gives a box of zeros and NULLREGION.
    if (r == nullptr || lpRect == nullptr)
        return ERROR;
    *lpRect = r->Bounds();
    return r->Type();
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    const vrk::gdi::Region* r = GetRegion();
    return r != nullptr && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return PtInRegion(point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    const vrk::gdi::Region* r = GetRegion();
    if (r == nullptr || lpRect == nullptr)
        return FALSE;
    // Put in order on a copy, because Intersects treats reversed corners as empty.
    RECT n = *lpRect;
    if (n.left > n.right)
        std::swap(n.left, n.right);
    if (n.top > n.bottom)
        std::swap(n.top, n.bottom);
    return r->Intersects(n) ? TRUE : FALSE;
}

const vrk::gdi::Region* CRgn::GetRegion() const
{
    // The record may belong to another kind of object, so its type is checked first. The pointer
    // leads into the record and is not the caller's to free.
    GdiRecord* record = Record();
    return record != nullptr && record->type == OBJ_REGION ? &record->region : nullptr;
}

vrk::gdi::Region* CRgn::GetRegion()
{
    GdiRecord* record = Record();
    return record != nullptr && record->type == OBJ_REGION ? &record->region : nullptr;
}
