// Geometry helpers shared by the device context and the surfaces: clipping
// lines and polygons to a rectangle in double arithmetic (slopes are kept),
// and saturating 64-bit coordinates, so that nothing far outside a surface
// reaches a rasteriser as a huge or wrapped-around number.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>

#include <cstdint>
#include <vector>

namespace vrk::gdi {

struct PointD
{
    double x;
    double y;
};

struct RectD
{
    double left;
    double top;
    double right;
    double bottom;
};

inline LONG Saturate(int64_t v, int64_t limit)
{
    return static_cast<LONG>(v < -limit ? -limit : (v > limit ? limit : v));
}

// a + b limited to the 32-bit range (logical corners of huge extents).
inline LONG AddSat(int64_t a, int64_t b)
{
    const int64_t v = a + b;
    return static_cast<LONG>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

inline LONG Saturate(double v, double limit)
{
    if (!(v == v))
        return 0; // NaN
    return static_cast<LONG>(v < -limit ? -limit : (v > limit ? limit : v));
}

// Clips the segment to the closed rectangle (Liang-Barsky); false when none of it is inside.
bool ClipSegment(PointD& a, PointD& b, const RectD& r);

// Clips an open polyline: the parts inside the rectangle, each of two points
// or more, are appended to runs (a run is a new polyline).
void ClipPolyline(const PointD* pts, size_t n, const RectD& r,
                  std::vector<std::vector<PointD>>& runs);

// Clips a closed polygon (Sutherland-Hodgman). Inside the rectangle the
// covered area is unchanged for both fill rules.
std::vector<PointD> ClipPolygon(const PointD* pts, size_t n, const RectD& r);

// True when every point lies inside the closed rectangle.
bool AllInside(const PointD* pts, size_t n, const RectD& r);

} // namespace vrk::gdi
