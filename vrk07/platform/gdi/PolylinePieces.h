// For drawing code that maps a long line as it goes: the line handed to the context in
// pieces that share their end points, drawn as one Polyline of all the points would draw it
// (the dash position runs on from piece to piece; the current position and the dash position
// LineTo carries stay as they are). Only where that is exact: a one-pixel pen with a copying
// mix mode on an aliased image, one context for output and attributes.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

class CDC;

namespace vrk::gdi {

class DeviceContext;

class VRK07_API PolylinePieces
{
public:
    // Points per piece that pay (the last point of one piece is the first of the next).
    static constexpr int kPoints = 4097;

    // For the pen and modes selected in dc now; they must stay while pieces are added.
    explicit PolylinePieces(CDC& dc);
    bool Applies() const { return m_dc != nullptr; }
    // The next piece (2 .. kPoints points; the first piece starts the line). False, and
    // nothing drawn, where the piece cannot be drawn so (a point far outside the device
    // space): the caller then draws the whole line with Polyline instead, which with a
    // copying pen paints each pixel as that call alone would.
    bool Add(const POINT* pts, int n);
    // The same, with the least and greatest coordinates of the piece's points already known
    // (left, top, right, bottom, inclusive; a larger box is allowed but may refuse more).
    bool Add(const POINT* pts, int n, const RECT& bounds);

private:
    DeviceContext* m_dc = nullptr;
    int m_phase = 0;
};

} // namespace vrk::gdi
