/*
 * Translates brushes, pens, clip regions and paths of a device context into cairo sources, stroke
 * settings and paths in device pixels; the fill or stroke itself is left to the caller.
 * SetCairoClip and AddPath both start a new path, so the clip has to be set before the path is
 * built. Cosmetic dashes come from a single table function, which feeds both the cairo dash setup
 * and the phase arithmetic that carries a pattern on from one line to the next.
 */
#include <vrk07/platform/gdi/detail/CairoPaint.h>
#include <vrk07/platform/gdi/detail/Geometry.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vrk::gdi {

// The 8 x 8 hatches: whether pixel (x, y) of the tile is a hatch line.
bool HatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        // One line on the tile's last row; repeated, that is one line every eight pixels.
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL:
        // Runs from (0, 0) down to (7, 7) and goes on at (0, 0) of the diagonal neighbour, so the
        // line is unbroken across tiles.
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

// Gives alternating drawn and gap lengths in pixels, their number and their sum, for example 9 + 6
// + 3 + 6 = 24 for PS_DASHDOT. The arrays are static because the result points into them. Other
// styles, solid included, give an empty pattern, which the callers take as undashed.
DashPattern CosmeticDash(UINT style)
{
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    static const int alternate[] = {1, 1};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH:
        return {dash, 2, 24};
    case PS_DOT:
        return {dot, 2, 6};
    case PS_DASHDOT:
        return {dashDot, 4, 24};
    case PS_DASHDOTDOT:
        return {dashDotDot, 6, 24};
    case PS_ALTERNATE:
        return {alternate, 2, 2};
    default:
        return {};
    }
}

// Whether position pos of the pattern is drawn (even entries) or a gap.
bool DashOn(const DashPattern& d, int pos)
{
    // Takes off one entry after another until pos falls inside one. With {18, 6} and pos 20, 18 is
    // taken off, 2 is below 6, and entry 1 is a gap.
    for (int i = 0; i < d.count; ++i) {
        if (pos < d.lengths[i])
            return (i % 2) == 0;
        pos -= d.lengths[i];
    }
    // Reached for an empty pattern, where the line is solid, or for a pos not reduced below the
    // pattern's total.
    return true;
}

void SetCairoClip(cairo_t* cr, const DrawInfo& info, double dx, double dy)
{
    // No clip region leaves cairo's clip as it is; an empty region is different, as clipping to an
    // empty path shuts out all drawing.
    if (info.clip == nullptr)
        return;
    // A path left from earlier drawing would otherwise become part of the clip.
    cairo_new_path(cr);
    for (const RECT& r : info.clip->Rects())
        cairo_rectangle(cr, r.left - dx, r.top - dy, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    cairo_new_path(cr);
}

void SetSourceColor(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// A cairo source for a brush; the caller destroys it.
cairo_pattern_t* BrushPattern(const DeviceBrush& b)
{
    // A pattern brush without a tile falls back to its plain colour. Past this test, any style but
    // BS_HATCHED must have a tile, since b.pattern is used unchecked.
    if (b.style == BS_SOLID || (b.style == BS_PATTERN && !b.pattern))
        return cairo_pattern_create_rgb(GetRValue(b.color) / 255.0, GetGValue(b.color) / 255.0,
                                        GetBValue(b.color) / 255.0);
    cairo_surface_t* tile = nullptr;
    if (b.style == BS_HATCHED) {
        tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        // cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
        cairo_surface_flush(tile);
        auto* data = reinterpret_cast<uint8_t*>(cairo_image_surface_get_data(tile));
        const int stride = cairo_image_surface_get_stride(tile);
        for (int y = 0; y < 8; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < 8; ++x) {
                // Hatch lines are opaque; the gaps take the background colour in OPAQUE mode and
                // are fully transparent otherwise.
                if (HatchBit(b.hatch, x, y))
                    row[x] = 0xFF000000u | ImageSurface::ToPixel(b.color);
                else
                    row[x] =
                        b.bkMode == OPAQUE ? 0xFF000000u | ImageSurface::ToPixel(b.bkColor) : 0u;
            }
        }
        cairo_surface_mark_dirty(tile);
    } else {
        b.pattern->Flush();
        tile = cairo_surface_reference(b.pattern->CairoSurface()); // cairo's from here on
    }
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference, so this gives up only ours: the new hatch tile's, or
    // the one added to a shared tile above.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Nearest sampling keeps the tile's pixels as they are instead of blending neighbours.
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    // Only the origin's place within one tile matters (and keeps cairo's numbers small).
    const int tw = b.style == BS_HATCHED ? 8 : b.pattern->Width();
    const int th = b.style == BS_HATCHED ? 8 : b.pattern->Height();
    // The % operator keeps the sign of v, hence the second step: -3 with a tile of 8 gives -3,
    // then 5.
    const auto mod = [](int64_t v, int m) { return static_cast<int>(((v % m) + m) % m); };
    cairo_matrix_t m;
    // The matrix leads from device position to tile position, so the origin is negated: with
    // origin 5, pixel 5 reads tile pixel 0.
    cairo_matrix_init_translate(&m, -mod(b.origin.x, tw), -mod(b.origin.y, th));
    cairo_pattern_set_matrix(p, &m);
    return p;
}

// Path in cairo device units. Fill geometry uses the points themselves (a
// pixel is inside when its centre is); strokes go through pixel centres.
void AddPath(cairo_t* cr, const Path& path, bool forStroke, int strokeWidth, const RectD* limit)
{
    // Odd widths are centred on pixel centres, even ones on pixel corners, so
    // that no edge of the stroke falls on a pixel centre.
    const bool even = forStroke && strokeWidth % 2 == 0;
    // Width 3 at x = 10 is centred on 10.5 and covers 9 to 12; width 2 stays on 10 and covers 9 to
    // 11.
    const double o = forStroke && !even ? 0.5 : 0.0;
    cairo_new_path(cr);
    auto emit = [&](const std::vector<PointD>& pts, bool close) {
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i == 0)
                cairo_move_to(cr, pts[i].x, pts[i].y);
            else
                cairo_line_to(cr, pts[i].x, pts[i].y);
        }
        if (close && !pts.empty())
            cairo_close_path(cr);
    };
    // Clamping suits only box edges. Moving single points of a polyline would change its slopes,
    // so those are cut by the clip functions below.
    auto clampX = [&](double v) {
        return limit != nullptr ? std::clamp(v, limit->left, limit->right) : v;
    };
    auto clampY = [&](double v) {
        return limit != nullptr ? std::clamp(v, limit->top, limit->bottom) : v;
    };
    switch (path.kind) {
    case Path::Polyline:
    case Path::Polygon: {
        const POINT* p = path.points;
        std::vector<PointD> pts;
        for (int s = 0; s < path.nSubPaths; ++s) {
            const int n = path.counts[s];
            pts.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                pts[static_cast<size_t>(i)] = PointD{p[i].x + o, p[i].y + o};
            // The points of all subpaths lie one after another in a single array.
            p += n;
            const bool closed = path.kind == Path::Polygon;
            // cairo keeps coordinates as fixed-point numbers of limited range, so far-off points
            // must not reach it.
            if (limit == nullptr || AllInside(pts.data(), pts.size(), *limit)) {
                emit(pts, closed);
            } else if (closed) {
                // Far outside: cut at the limit, which keeps the covered area inside it.
                emit(ClipPolygon(pts.data(), pts.size(), *limit), true);
            } else {
                // A polyline may leave the limit and come back; each run is a path of its own, so
                // no false line joins them.
                std::vector<std::vector<PointD>> runs;
                ClipPolyline(pts.data(), pts.size(), *limit, runs);
                for (const auto& run : runs)
                    emit(run, false);
            }
        }
        break;
    }
    case Path::Rect: {
        const RectD r{clampX(path.rect.left), clampY(path.rect.top), clampX(path.rect.right),
                      clampY(path.rect.bottom)};
        // An odd outline is drawn half a pixel inside the box: for 0 to 10 it runs from 0.5 to
        // 9.5, the centres of the first and last pixel.
        if (forStroke && even)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        else if (forStroke)
            cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1.0,
                            r.bottom - r.top - 1.0);
        else
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        break;
    }
    case Path::Ellipse: {
        const RectD r{clampX(path.rect.left), clampY(path.rect.top), clampX(path.rect.right),
                      clampY(path.rect.bottom)};
        // Through the pixel centres of the bounding box; a fill without an
        // outline (width 0) is one pixel smaller, inscribed in l..r-1 x t..b-1
        // as the classic interiors are.
        const double shift = !forStroke && strokeWidth == 0 ? 0.5 : 0.0;
        // For a box from 0 to 10 the radius is 4.5: centre 5 spans 0.5 to 9.5, and the shifted
        // centre 4.5 spans 0 to 9.
        const double cx = (r.left + r.right) / 2.0 - shift;
        const double cy = (r.top + r.bottom) / 2.0 - shift;
        const double rx = std::max(0.0, (r.right - r.left - 1) / 2.0);
        const double ry = std::max(0.0, (r.bottom - r.top - 1) / 2.0);
        // A box one pixel wide or high has a zero radius, and scaling by zero would put the cairo
        // context into a lasting error state. A line between the end pixels stands in.
        if (rx <= 0.0 || ry <= 0.0) {
            cairo_move_to(cr, r.left + 0.5, r.top + 0.5);
            cairo_line_to(cr, r.right - 0.5, r.bottom - 0.5);
            break;
        }
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2 * M_PI);
        cairo_close_path(cr);
        // Points already in the path keep their place after the restore; without it the scale
        // would also stretch the pen of a later stroke.
        cairo_restore(cr);
        break;
    }
    }
}

void SetPenStroke(cairo_t* cr, const DevicePen& pen, bool cosmetic)
{
    cairo_set_line_width(cr, cosmetic ? 1.0 : pen.width);
    switch (pen.endCap) {
    case PS_ENDCAP_SQUARE:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    case PS_ENDCAP_FLAT:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    default:
        // Round caps would lengthen each dash of a cosmetic pen by half a pixel at both ends.
        cairo_set_line_cap(cr, cosmetic ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        break;
    }
    switch (pen.join) {
    case PS_JOIN_BEVEL:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    case PS_JOIN_MITER:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    default:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    }
}

void SetCosmeticDash(cairo_t* cr, const DevicePen& pen, int phase)
{
    DashPattern d = CosmeticDash(pen.style);
    if (d.count == 0) {
        // Clears a dash left on the context by an earlier pen.
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    // Six is the entry count of the longest pattern, PS_DASHDOTDOT; a longer one needs more room
    // here.
    double lengths[6];
    for (int i = 0; i < d.count; ++i)
        lengths[i] = d.lengths[i];
    cairo_set_dash(cr, lengths, d.count, phase);
}

// Returns the pattern position after the given points, counting each segment by its longer axis.
// With PS_DASH (total 24), phase 20 and a segment from (0, 0) to (10, 3), 20 + 10 = 30 gives 6.
int CosmeticDashAdvance(const POINT* pts, int n, bool closed, UINT style, int phase)
{
    const DashPattern d = CosmeticDash(style);
    if (d.total == 0 || pts == nullptr || n < 2)
        return phase;
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const POINT a = pts[i];
        // The modulo leads the closing segment of a closed figure back to the first point.
        const POINT b = pts[(i + 1) % n];
        // Differences are taken in 64 bits, as two distant int coordinates can overflow 32.
        const int64_t len =
            std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
        phase = static_cast<int>((phase + len) % d.total);
    }
    return phase;
}

} // namespace vrk::gdi
