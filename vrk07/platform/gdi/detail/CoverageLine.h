// Antialiased one-pixel lines by our own walk: each pixel gets the share of it
// that a line one pixel wide covers, measured along the line's minor axis, and
// a whole path is composed once from the largest share any of its segments
// gives a pixel. So a path looks as one stroke (where segments overlap nothing
// darkens), the cost is linear in the pixels the segments cross, and a dense
// polyline costs what its points do, where cairo's stroker grows faster.
#pragma once

#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/detail/Surface.h>

#include <cstdint>

namespace vrk::gdi {

// RGB24 pixels (0x00RRGGBB words), rows of stride bytes.
struct CoverageTarget
{
    uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Whether StrokeCoverage draws this pen: cosmetic, solid, copied onto the pixels.
bool CoverageStrokes(const DevicePen& pen, int rop2);

// Strokes the sub-paths of a Polyline or Polygon path (polygons closed) in
// colour, antialiased, within clip (null: the whole target). Points name pixel
// centres, as the aliased walk's do.
void StrokeCoverage(const CoverageTarget& target, const Path& path, COLORREF color,
                    const Region* clip);

} // namespace vrk::gdi
