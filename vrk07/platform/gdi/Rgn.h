// CRgn: a region of device pixels (clipping, hit tests).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/gdi/GdiObject.h>

namespace vrk::gdi {
class Region;
}

class VRK07_API CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN hRgn);

    CRgn();

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);
    // Region type of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION), ERROR on failure.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
    int CopyRgn(CRgn* pRgnSrc);
    BOOL EqualRgn(CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT lpRect) const;

    // The pixels, null when the object holds no region.
    const vrk::gdi::Region* GetRegion() const;
    vrk::gdi::Region* GetRegion();

    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
