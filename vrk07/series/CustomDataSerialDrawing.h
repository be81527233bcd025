// How one series is drawn: connecting line and its pen, spline smoothing, and
// the markers stamped at the points.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/Types.h>
// LOGPEN is a plain value type; only the header is used, nothing of the
// drawing layer is linked.
#include <vrk07/platform/core/GraphicsTypes.h>

class VRK07_API CCustomDataSerialDrawing
{
public:
    int m_bLine;
    int m_bMarker;
    LOGPEN m_LinePen; // width (lopnWidth.x) in hundredths of a point
    unsigned int m_nSmoothIndex;
    LOGPEN m_MarkerPen;
    unsigned int m_nMarkerStyle; // 0..6
    CSize m_MarkerSize;          // points
    COLORREF m_crMarkerColor;
    int m_bMarkerTransparent;

    CCustomDataSerialDrawing();
    CCustomDataSerialDrawing(CCustomDataSerialDrawing const& other);
    virtual ~CCustomDataSerialDrawing();

    CCustomDataSerialDrawing& operator=(CCustomDataSerialDrawing const& other);
};
