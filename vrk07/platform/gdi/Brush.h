// CBrush: solid, hollow, hatched and pattern brushes.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/GdiObject.h>

class CBitmap;

class VRK07_API CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    static CBrush* FromHandle(HBRUSH hBrush);

    CBrush();
    // When the brush cannot be made the object stays empty (no handle).
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor); // hatched
    explicit CBrush(CBitmap* pBitmap);    // pattern

    BOOL CreateSolidBrush(COLORREF crColor);
    // nIndex is HS_HORIZONTAL .. HS_DIAGCROSS; the hatch is an 8 x 8 pixel
    // pattern aligned to the brush origin.
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    // BS_SOLID, BS_NULL/BS_HOLLOW, BS_HATCHED (lbHatch the HS_ index);
    // BS_PATTERN with lbHatch the id of a pattern brush's bitmap as read back
    // by GetLogBrush. Other styles fail.
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // A copy of the bitmap's pixels is taken; the bitmap may be deleted after.
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateSysColorBrush(int nIndex);

    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    int GetLogBrush(LOGBRUSH* pLogBrush);
};
