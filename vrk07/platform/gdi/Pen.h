// CPen: a pen made from a style, a width in logical units and a colour.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/GdiObject.h>

class VRK07_API CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    static CPen* FromHandle(HPEN hPen);

    CPen();
    // When the pen cannot be made the object stays empty (no handle).
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
         const DWORD* lpStyle = nullptr);

    // Styles PS_SOLID .. PS_INSIDEFRAME (PS_ALTERNATE too). A width of 0 or 1
    // (after mapping) is one device pixel with the classic dash patterns;
    // wider pens draw solid. A negative width counts as 0. FALSE for an
    // unknown style or when the object already holds a pen.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                   const DWORD* lpStyle = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);

    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    // Copies the description as created; 0 when there is no pen.
    int GetLogPen(LOGPEN* pLogPen);
};
