/*
 * Reduces each way of asking for a pen to one LOGPEN, which CreatePenIndirect checks and stores in
 * a new GDI record that GetLogPen later copies out. The constructors drop the BOOL result, so a
 * refused request shows only as an object without a handle.
 */
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/Pen.h>

using vrk::gdi::GdiRecord;

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

namespace {

bool ValidStyle(UINT style, const DWORD* lpStyle)
{
    // The mask drops the bits outside the line style, so a style combined with other pen flags is
    // judged by its dash kind alone.
    UINT s = style & PS_STYLE_MASK;
    if (s == PS_USERSTYLE)
        return lpStyle != nullptr;
    return s <= PS_INSIDEFRAME || s == PS_ALTERNATE;
}

} // namespace

CPen* CPen::FromHandle(HPEN hPen)
{
    return dynamic_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

CPen::CPen() = default;

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
           const DWORD* lpStyle)
{
    CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    LOGPEN pen{static_cast<UINT>(nPenStyle), {nWidth, 0}, crColor};
    return CreatePenIndirect(&pen);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
                     const DWORD* lpStyle)
{
    if (pLogBrush == nullptr || nStyleCount < 0)
        return FALSE;
    // User dash arrays are not kept: such pens draw solid.
    UINT style = static_cast<UINT>(nPenStyle);
    // Without an array or a positive count the style stays PS_USERSTYLE, which CreatePenIndirect
    // refuses because it hands ValidStyle no array; a BS_NULL brush still succeeds, since the
    // style becomes PS_NULL below.
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && lpStyle != nullptr && nStyleCount > 0)
        style = (style & ~PS_STYLE_MASK) | PS_SOLID;
    LOGPEN pen{style, {nWidth, 0}, pLogBrush->lbStyle == BS_NULL ? 0 : pLogBrush->lbColor};
    if (pLogBrush->lbStyle == BS_NULL)
        pen.lopnStyle = (style & ~PS_STYLE_MASK) | PS_NULL;
    return CreatePenIndirect(&pen);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    // A held pen must be deleted or detached first; refusing here, before AttachNew, leaves the
    // existing handle untouched.
    if (lpLogPen == nullptr || m_hObject != nullptr || !ValidStyle(lpLogPen->lopnStyle, nullptr))
        return FALSE;
    GdiRecord* record = AttachNew(OBJ_PEN);
    if (record == nullptr)
        return FALSE;
    record->pen = *lpLogPen;
    if (record->pen.lopnWidth.x < 0)
        record->pen.lopnWidth.x = 0;
    return TRUE;
}

int CPen::GetLogPen(LOGPEN* pLogPen)
{
    GdiRecord* record = Record();
    if (record == nullptr || pLogPen == nullptr)
        return 0;
    *pLogPen = record->pen;
    return sizeof(LOGPEN);
}
