// For drawing code that thins its output down to what the device can show
// (a long series drawn as a few points per pixel column): which device column
// a logical x lands in, and whether the output is pixels drawn with the
// classic aliased rules, where such thinning cannot change a pixel.
#pragma once

#include <vrk07/platform/core/Api.h>

class CDC;

namespace vrk::gdi {

class DeviceContext;

enum class RasterKind
{
    None,        // no pixels in memory: vector output or a recording
    Aliased,     // pixels, classic aliased drawing
    Antialiased, // pixels, smooth edges
};

struct RasterInfo
{
    RasterKind kind = RasterKind::None;
    int width = 0; // device pixels of the output (0 unless kind has pixels)
    int height = 0;
};

// What the output side of dc draws on.
VRK07_API RasterInfo GetRasterInfo(const CDC& dc);

// The device x of logical x coordinates on the attribute side of a context,
// looked up once for many questions. It follows later mapping changes and is
// valid while the context lives; for a CDC without a context Valid() is false.
class VRK07_API DeviceColumnMap
{
public:
    explicit DeviceColumnMap(const CDC& dc);
    bool Valid() const { return m_dc != nullptr; }
    // LPtoDP's x of (x, 0); 0 when not Valid().
    int Column(int x) const;

private:
    const DeviceContext* m_dc;
};

} // namespace vrk::gdi
