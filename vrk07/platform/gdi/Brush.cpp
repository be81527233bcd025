/*
 * Turns a colour, a hatch index, a LOGBRUSH or a bitmap into a brush record attached to the
 * object. Solid, hatched and system-colour requests end in CreateBrushIndirect; CreatePatternBrush
 * attaches its own record because it also notes whether the bitmap was one bit deep. A create call
 * on an object that already holds a handle fails.
 */
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

using vrk::gdi::GdiRecord;

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    // The cast gives null when the handle's wrapper is an object of another class.
    return dynamic_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

CBrush::CBrush() = default;

CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    CreateHatchBrush(nIndex, crColor);
}

CBrush::CBrush(CBitmap* pBitmap)
{
    CreatePatternBrush(pBitmap);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    LOGBRUSH lb{BS_SOLID, crColor, 0};
    return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    LOGBRUSH lb{BS_HATCHED, crColor, nIndex};
    return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (lpLogBrush == nullptr || m_hObject != nullptr)
        return FALSE;
    LOGBRUSH lb = *lpLogBrush;
    std::shared_ptr<vrk::gdi::ImageSurface> tile;
    switch (lb.lbStyle) {
    case BS_SOLID:
        // Fields the style does not use are zeroed, so GetLogBrush does not hand back leftovers
        // from the caller.
        lb.lbHatch = 0;
        break;
    case BS_NULL:
        lb.lbColor = 0;
        lb.lbHatch = 0;
        break;
    case BS_HATCHED:
        if (lb.lbHatch < HS_HORIZONTAL || lb.lbHatch > HS_DIAGCROSS)
            return FALSE;
        break;
    case BS_PATTERN:
    case BS_PATTERN8X8: {
        // For pattern styles lbHatch carries a record id. A bitmap is tried first, then a brush,
        // since GetLogBrush reports a pattern brush's own id.
        GdiRecord* source = GdiRecord::FromId(static_cast<uint32_t>(lb.lbHatch), OBJ_BITMAP);
        if (source == nullptr)
            source = GdiRecord::FromId(static_cast<uint32_t>(lb.lbHatch), OBJ_BRUSH);
        if (source == nullptr)
            return FALSE;
        // A bitmap may still be drawn on, so its pixels are cloned; the tile of an existing brush
        // is shared.
        tile = source->type == OBJ_BITMAP ? (source->image ? source->image->Clone() : nullptr)
                                          : source->pattern;
        if (!tile)
            return FALSE;
        lb.lbStyle = BS_PATTERN;
        lb.lbColor = 0;
        break;
    }
    default:
        return FALSE;
    }
    // Attached only after every check, so rejected input leaves the object without a handle.
    GdiRecord* record = AttachNew(OBJ_BRUSH);
    if (record == nullptr)
        return FALSE;
    record->brush = lb;
    record->pattern = tile;
    // The id exists only once the record does, so it replaces the caller's lbHatch here.
    if (lb.lbStyle == BS_PATTERN)
        record->brush.lbHatch = static_cast<LONG>(record->id);
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    if (pBitmap == nullptr || m_hObject != nullptr)
        return FALSE;
    std::shared_ptr<vrk::gdi::ImageSurface> image = pBitmap->GetSurface();
    if (!image)
        return FALSE;
    std::shared_ptr<vrk::gdi::ImageSurface> tile = image->Clone();
    if (!tile)
        return FALSE;
    GdiRecord* record = AttachNew(OBJ_BRUSH);
    if (record == nullptr)
        return FALSE;
    record->brush = LOGBRUSH{BS_PATTERN, 0, static_cast<LONG>(record->id)};
    record->pattern = tile;
    const GdiRecord* bitmap = GdiRecord::FromHandle(pBitmap->m_hObject);
    // Bitmap pixels are held as 32-bit words whatever the depth, so a one-bit source has to be
    // noted on the record.
    record->monoPattern = bitmap != nullptr && bitmap->bitsPixel == 1;
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex > COLOR_MENUBAR || nIndex == 25)
        return FALSE;
    return CreateSolidBrush(GetSysColor(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush)
{
    GdiRecord* record = Record();
    if (record == nullptr || pLogBrush == nullptr)
        return 0;
    *pLogBrush = record->brush;
    return sizeof(LOGBRUSH);
}
