// Cairo helpers shared by the surfaces that paint with cairo (image, PDF,
// SVG), so that every output draws the same shapes, dashes and brushes.
#pragma once

#include <vrk07/platform/gdi/detail/Geometry.h>
#include <vrk07/platform/gdi/detail/Surface.h>

#include <cairo.h>

namespace vrk::gdi {

// The classic cosmetic dash patterns in pixels, alternately drawn and skipped:
// PS_DASH 18 6, PS_DOT 3 3, PS_DASHDOT 9 6 3 6, PS_DASHDOTDOT 9 3 3 3 3 3,
// PS_ALTERNATE 1 1; count 0 for solid pens.
struct DashPattern
{
    const int* lengths = nullptr;
    int count = 0;
    int total = 0;
};
DashPattern CosmeticDash(UINT style);
// Whether position pos (0 .. total-1) of the pattern is drawn.
bool DashOn(const DashPattern& d, int pos);
// The phase after a cosmetic stroke through the points (each segment
// advances by its major-axis length), as the image surface's line walk does.
int CosmeticDashAdvance(const POINT* pts, int n, bool closed, UINT style, int phase);

// The 8 x 8 hatch tiles: whether pixel (x, y), 0..7, of the tile is a hatch
// line. HS_HORIZONTAL: row 7; HS_VERTICAL: column 7; HS_FDIAGONAL: x == y;
// HS_BDIAGONAL: x + y == 7; HS_CROSS and HS_DIAGCROSS: both of their pair.
bool HatchBit(int hatch, int x, int y);

// Clips cr to the request's clip (shifted by -dx, -dy).
void SetCairoClip(cairo_t* cr, const DrawInfo& info, double dx = 0, double dy = 0);
void SetSourceColor(cairo_t* cr, COLORREF c);
// A cairo source for a brush (hatch tiles, patterns aligned to the brush origin); destroy it after.
cairo_pattern_t* BrushPattern(const DeviceBrush& b);
// The path of a primitive. Fill geometry uses the points themselves (a pixel
// is inside when its centre is); strokes of odd width go through pixel
// centres, of even width through pixel corners (the rectangle's own edges).
// With a limit, geometry beyond it is cut (lines, polygons) or clamped
// (rectangles, ellipses) first: cairo's fixed-point coordinates overflow
// past about 2^23. An ellipse filled with strokeWidth 0 (no outline) is
// inscribed in left..right-1 x top..bottom-1.
void AddPath(cairo_t* cr, const Path& path, bool forStroke, int strokeWidth = 1,
             const RectD* limit = nullptr);
// Width, caps and joins of a pen (cosmetic: width 1, flat caps).
void SetPenStroke(cairo_t* cr, const DevicePen& pen, bool cosmetic);
// The cosmetic dash pattern of the pen at a phase (none for solid pens).
void SetCosmeticDash(cairo_t* cr, const DevicePen& pen, int phase);

} // namespace vrk::gdi
