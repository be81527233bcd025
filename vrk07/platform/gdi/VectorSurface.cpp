#include <vrk07/platform/gdi/detail/VectorSurface.h>

#include <vrk07/platform/gdi/detail/CairoPaint.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/Geometry.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <numbers>
#include <sstream>
#include <vector>

namespace vrk::gdi {

namespace {

constexpr int kMaxSize = 1 << 20;
// Geometry is clipped this far outside the page before it reaches cairo,
// whose fixed-point coordinates end at a few million pixels.
constexpr double kGuard = 64;
constexpr double kEllipseLimit = 1 << 21;

void SetColor(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         ((c >> 16) & 0xFF) / 255.0);
}

// A cairo image that owns a copy of the pixels a blit or a pattern reads, so
// the document can embed them later whatever happens to the original.
cairo_surface_t* CopyPixels(const uint32_t* data, int stride, int x0, int y0, int w, int h)
{
    cairo_surface_t* img =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1));
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS)
        return img;
    cairo_surface_flush(img);
    unsigned char* dst = cairo_image_surface_get_data(img);
    int dstStride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const unsigned char*>(data) + static_cast<ptrdiff_t>(y0 + y) * stride);
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstStride, row + x0,
                    static_cast<size_t>(w) * sizeof(uint32_t));
    }
    cairo_surface_mark_dirty(img);
    return img;
}

// Replaces `img` (an RGB24 image) by an ARGB32 copy in which the pixels of colour
// `key` (0xRRGGBB) are transparent.
void KeyOut(cairo_surface_t*& img, uint32_t key)
{
    const int w = cairo_image_surface_get_width(img);
    const int h = cairo_image_surface_get_height(img);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return;
    }
    cairo_surface_flush(img);
    cairo_surface_flush(out);
    const unsigned char* src = cairo_image_surface_get_data(img);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int ss = cairo_image_surface_get_stride(img);
    const int ds = cairo_image_surface_get_stride(out);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * ss);
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * ds);
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = s[x] & 0xFFFFFF;
            d[x] = rgb == key ? 0 : (0xFF000000u | rgb);
        }
    }
    cairo_surface_mark_dirty(out);
    cairo_surface_destroy(img);
    img = out;
}

void AddPolyline(cairo_t* cr, const std::vector<PointD>& pts, bool close)
{
    if (pts.empty())
        return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    if (close)
        cairo_close_path(cr);
}

// The area a thin round-joined line of many points paints, as one filled outline, for
// lines that run in columns (a dense series reduced per device column draws up and down
// one column, then steps to the next). The stroke would hand a renderer every up and down
// stroke of every column, each crossing hundreds of scan lines at print resolution; the
// outline paints the same area with few edges:
// - the points of one column (equal X) paint a bar from its lowest to its highest point,
//   as wide as the line, with a half disc at either end where the line turns there (the
//   round join), flat where the line starts or ends;
// - the bars of neighbouring columns touch (columns one line width apart), so a run of
//   them is one polygon that steps up and down along their tops and bottoms;
// - each step from one column to the next is its own band as wide as the line.
// All parts turn the same way and are filled with the winding rule: their union. False
// (nothing added) when the points do not run in columns at least a line width apart.
bool AddColumnLineOutline(cairo_t* cr, const std::vector<PointD>& pts, double r)
{
    struct Bar
    {
        double x, top, bottom;
        bool roundTop, roundBottom;
        size_t first, last;
    };
    const size_t n = pts.size();
    std::vector<Bar> bars;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j + 1 < n && pts[j + 1].x == pts[i].x)
            ++j;
        Bar b{pts[i].x, pts[i].y, pts[i].y, false, false, i, j};
        for (size_t k = i; k <= j; ++k) {
            b.top = std::min(b.top, pts[k].y);
            b.bottom = std::max(b.bottom, pts[k].y);
        }
        for (size_t k = i; k <= j; ++k) {
            const bool inner = k > 0 && k + 1 < n;
            b.roundTop = b.roundTop || (inner && pts[k].y == b.top);
            b.roundBottom = b.roundBottom || (inner && pts[k].y == b.bottom);
        }
        if (!bars.empty() && std::abs(b.x - bars.back().x) < 2 * r)
            return false;
        bars.push_back(b);
        i = j + 1;
    }
    if (bars.size() < 2 || bars.size() * 2 > n)
        return false; // not a line in columns: the stroke is as good
    const double pi = std::numbers::pi;
    for (size_t a = 0; a < bars.size();) {
        size_t b = a;
        while (b + 1 < bars.size() && bars[b + 1].x - bars[b].x == 2 * r)
            ++b;
        // Along the tops to the right, down, along the bottoms back to the left.
        cairo_move_to(cr, bars[a].x - r, bars[a].top);
        for (size_t k = a; k <= b; ++k) {
            cairo_line_to(cr, bars[k].x - r, bars[k].top);
            if (bars[k].roundTop)
                cairo_arc(cr, bars[k].x, bars[k].top, r, pi, 2 * pi);
            else
                cairo_line_to(cr, bars[k].x + r, bars[k].top);
        }
        for (size_t k = b + 1; k-- > a;) {
            cairo_line_to(cr, bars[k].x + r, bars[k].bottom);
            if (bars[k].roundBottom)
                cairo_arc(cr, bars[k].x, bars[k].bottom, r, 0, pi);
            else
                cairo_line_to(cr, bars[k].x - r, bars[k].bottom);
        }
        cairo_close_path(cr);
        a = b + 1;
    }
    // The steps between columns, turning the same way as the bars.
    for (size_t k = 0; k + 1 < bars.size(); ++k) {
        const PointD p = pts[bars[k].last];
        const PointD q = pts[bars[k + 1].first];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            continue;
        double nx = -dy / len * r, ny = dx / len * r;
        PointD quad[4] = {
            {p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}};
        double area = 0;
        for (int v = 0; v < 4; ++v)
            area += quad[v].x * quad[(v + 1) % 4].y - quad[(v + 1) % 4].x * quad[v].y;
        if (area < 0)
            std::swap(quad[1], quad[3]);
        cairo_move_to(cr, quad[0].x, quad[0].y);
        for (int v = 1; v < 4; ++v)
            cairo_line_to(cr, quad[v].x, quad[v].y);
        cairo_close_path(cr);
    }
    return true;
}

std::vector<PointD> EllipsePoints(const RECT& r, double inset)
{
    double cx = (static_cast<double>(r.left) + r.right) / 2;
    double cy = (static_cast<double>(r.top) + r.bottom) / 2;
    double rx = std::max(0.0, (static_cast<double>(r.right) - r.left) / 2 - inset);
    double ry = std::max(0.0, (static_cast<double>(r.bottom) - r.top) / 2 - inset);
    const int n = 1440;
    std::vector<PointD> pts(n);
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        pts[i] = PointD{cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    return pts;
}

// Makes `tile` (consumed) the source, repeated from the brush origin.
void SetTileSource(cairo_t* cr, cairo_surface_t* tile, POINT origin)
{
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -origin.x, -origin.y);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

} // namespace

VectorSurface::VectorSurface(Format format, int width, int height, int dpi)
    : m_format(format), m_width(width), m_height(height), m_dpi(dpi)
{
}

std::shared_ptr<VectorSurface> VectorSurface::Open(Format format, const std::string& path,
                                                   int width, int height, int dpi)
{
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize || dpi < 1 || dpi > 100000)
        return nullptr;
    std::shared_ptr<VectorSurface> s(new VectorSurface(format, width, height, dpi));
    s->m_path = path;
    // Cairo's vector units are points (SVG user units come out as CSS pixels, 96 per inch);
    // drawing happens in device pixels scaled to them.
    double k = 72.0 / dpi;
    s->m_surface = format == Format::Pdf
                       ? cairo_pdf_surface_create(path.c_str(), width * k, height * k)
                       : cairo_svg_surface_create(path.c_str(), width * k, height * k);
    if (cairo_surface_status(s->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    s->m_cr = cairo_create(s->m_surface);
    if (cairo_status(s->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_scale(s->m_cr, k, k);
    return s;
}

std::shared_ptr<VectorSurface> VectorSurface::CreatePdf(const std::string& path, int width,
                                                        int height, int dpi)
{
    return Open(Format::Pdf, path, width, height, dpi);
}

std::shared_ptr<VectorSurface> VectorSurface::CreateSvg(const std::string& path, int width,
                                                        int height, int dpi)
{
    return Open(Format::Svg, path, width, height, dpi);
}

VectorSurface::~VectorSurface()
{
    Finish();
    if (m_lastImage)
        cairo_surface_destroy(m_lastImage);
    for (StampEntry& e : m_stamps)
        cairo_surface_destroy(e.surface);
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void VectorSurface::Check()
{
    if (m_status)
        return;
    if (m_cr && cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        m_status = cairo_status(m_cr);
    else if (m_surface && cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        m_status = cairo_surface_status(m_surface);
}

bool VectorSurface::Begin(const DrawInfo& info, const PageUse* use)
{
    if (m_finished || !m_cr || m_status)
        return false;
    if (m_format == Format::Svg && m_pagesWritten > 0)
        return false;
    if (info.rop2 == R2_NOP)
        return false;
    if (info.clip && info.clip->IsEmpty())
        return false;
    if (!m_pageDirty && !(use && use->coversPage)) {
        // A page starts white, as paper and images do; the blends that stand
        // in for raster operations need that backdrop. An opaque paint of the whole
        // page is that backdrop itself.
        cairo_save(m_cr);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    if (m_pageWhite) {
        constexpr size_t kMaxInked = 64; // past that, the page is taken as drawn all over
        if (!use || m_inked.size() + use->nInk > kMaxInked) {
            m_pageWhite = false;
            m_inked.clear();
        } else {
            m_inked.insert(m_inked.end(), use->ink, use->ink + use->nInk);
        }
    }
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    if (info.clip) {
        for (const RECT& r : info.clip->Rects())
            cairo_rectangle(m_cr, r.left, r.top, static_cast<double>(r.right) - r.left,
                            static_cast<double>(r.bottom) - r.top);
        cairo_clip(m_cr);
    }
    m_pageDirty = true;
    return true;
}

bool VectorSurface::CoversPage(const RECT& area, const DeviceBrush& brush,
                               const DrawInfo& info) const
{
    if (m_pageDirty || brush.style != BS_SOLID || info.rop2 != R2_COPYPEN)
        return false;
    if (area.left > 0 || area.top > 0 || area.right < m_width || area.bottom < m_height)
        return false;
    if (!info.clip)
        return true;
    for (const RECT& r : info.clip->Rects())
        if (r.left <= 0 && r.top <= 0 && r.right >= m_width && r.bottom >= m_height)
            return true;
    return false;
}

bool VectorSurface::WhiteOnWhite(const RECT& area, const DeviceBrush& brush,
                                 const DrawInfo& info) const
{
    if (!m_pageWhite || brush.style != BS_SOLID || (brush.color & 0xFFFFFF) != 0xFFFFFF ||
        info.rop2 != R2_COPYPEN)
        return false;
    // An SVG page is transparent until its backdrop is painted.
    if (m_format == Format::Svg && !m_pageDirty)
        return false;
    for (const RECT& r : m_inked)
        if (r.left < area.right && area.left < r.right && r.top < area.bottom &&
            area.top < r.bottom)
            return false;
    return true;
}

void VectorSurface::End()
{
    cairo_restore(m_cr);
    Check();
}

void VectorSurface::SetBrushSource(const DeviceBrush& brush)
{
    if (brush.style == BS_HATCHED) {
        // A vector tile: the hatch pixels as squares (runs of a row merged),
        // so viewers that zoom the page keep every line.
        cairo_rectangle_t extents{0, 0, 8, 8};
        cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* t = cairo_create(tile);
        if (brush.bkMode == OPAQUE) {
            SetColor(t, brush.bkColor);
            cairo_paint(t);
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8;) {
                if (!HatchBit(brush.hatch, x, y)) {
                    ++x;
                    continue;
                }
                int run = x;
                while (run < 8 && HatchBit(brush.hatch, run, y))
                    ++run;
                cairo_rectangle(t, x, y, run - x, 1);
                x = run;
            }
        SetColor(t, brush.color);
        cairo_fill(t);
        cairo_destroy(t);
        SetTileSource(m_cr, tile, brush.origin);
        return;
    }
    if (brush.style == BS_PATTERN && brush.pattern) {
        const ImageSurface& t = *brush.pattern;
        t.Flush();
        cairo_surface_t* tile = CopyPixels(t.Data(), t.Stride(), 0, 0, t.Width(), t.Height());
        SetTileSource(m_cr, tile, brush.origin);
        return;
    }
    SetColor(m_cr, brush.color);
}

void VectorSurface::FillPath(const DeviceBrush& brush)
{
    cairo_t* cr = m_cr;
    if (brush.style != BS_HATCHED) {
        SetBrushSource(brush);
        cairo_fill(cr);
        return;
    }
    // Hatches as real lines clipped to the area: no tile seams at any zoom.
    // They run through the centres of the pixels the image surface paints.
    cairo_save(cr);
    cairo_clip(cr);
    if (brush.bkMode == OPAQUE) {
        SetColor(cr, brush.bkColor);
        cairo_paint(cr);
    }
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    x0 = std::floor(x0) - 8, y0 = std::floor(y0) - 8, x1 = std::ceil(x1) + 8,
    y1 = std::ceil(y1) + 8;
    const double ox = brush.origin.x, oy = brush.origin.y;
    auto first = [](double from, double phase) { // first value >= from of phase + 8k
        return phase + 8 * std::floor((from - phase) / 8);
    };
    const int h = brush.hatch;
    if (h == HS_HORIZONTAL || h == HS_CROSS)
        for (double y = first(y0, oy + 7); y <= y1; y += 8) {
            cairo_move_to(cr, x0, y + 0.5);
            cairo_line_to(cr, x1, y + 0.5);
        }
    if (h == HS_VERTICAL || h == HS_CROSS)
        for (double x = first(x0, ox + 7); x <= x1; x += 8) {
            cairo_move_to(cr, x + 0.5, y0);
            cairo_line_to(cr, x + 0.5, y1);
        }
    const double span = y1 - y0;
    if (h == HS_FDIAGONAL || h == HS_DIAGCROSS)
        // centres with x - y = ox - oy + 8k
        for (double c = first(x0 - y1, ox - oy); c <= x1 - y0; c += 8) {
            cairo_move_to(cr, y0 + c, y0);
            cairo_line_to(cr, y0 + c + span, y1);
        }
    if (h == HS_BDIAGONAL || h == HS_DIAGCROSS)
        // centres with x + y = ox + oy + 8 + 8k
        for (double c = first(x0 + y0, ox + oy + 8); c <= x1 + y1; c += 8) {
            cairo_move_to(cr, c - y0, y0);
            cairo_line_to(cr, c - y1, y1);
        }
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetColor(cr, brush.color);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// What makes two small shapes look the same up to where they stand.
bool SameLook(const VectorSurface::ShapeKey& a, const VectorSurface::ShapeKey& b)
{
    return a.kind == b.kind && a.rect.left == b.rect.left && a.rect.top == b.rect.top &&
           a.rect.right == b.rect.right && a.rect.bottom == b.rect.bottom &&
           a.fillMode == b.fillMode && a.hasPen == b.hasPen && a.penStyle == b.penStyle &&
           a.penWidth == b.penWidth && a.penColor == b.penColor && a.penCap == b.penCap &&
           a.penJoin == b.penJoin && a.hasBrush == b.hasBrush && a.brushColor == b.brushColor &&
           a.points.size() == b.points.size() &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(),
                      [](POINT p, POINT q) { return p.x == q.x && p.y == q.y; });
}

constexpr int kStampSide = 256;    // shapes up to this size in pixels may be shared
constexpr double kSideStroke = 64; // frames larger than this both ways are stroked by sides
constexpr int kColumnLine = 256;   // lines of this many points may be filled as outlines
constexpr size_t kStamps = 16;     // stamps kept at a time

} // namespace

bool VectorSurface::DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                             const DrawInfo& info)
{
    const int phaseIn = info.dashPhase ? *info.dashPhase : 0;
    // Rectangles (the areas of a chart, a frame) tell what they paint.
    PageUse use;
    RECT ink[5];
    if (path.kind == Path::Rect) {
        const RECT& r = path.rect;
        if (brush && CoversPage(r, *brush, info)) {
            use.coversPage = true;
        } else if (brush && WhiteOnWhite(r, *brush, info)) {
            brush = nullptr; // white paint over white paper
        }
        if (brush && (brush->style != BS_SOLID || (brush->color & 0xFFFFFF) != 0xFFFFFF))
            ink[use.nInk++] = r;
        if (pen) {
            // The outline's four sides, each as wide as the pen on both sides of its line.
            const LONG w = std::max(1, pen->width) + 1;
            ink[use.nInk++] = RECT{r.left - w, r.top - w, r.right + w, r.top + w};
            ink[use.nInk++] = RECT{r.left - w, r.bottom - w, r.right + w, r.bottom + w};
            ink[use.nInk++] = RECT{r.left - w, r.top - w, r.left + w, r.bottom + w};
            ink[use.nInk++] = RECT{r.right - w, r.top - w, r.right + w, r.bottom + w};
        }
        use.ink = ink;
        if (!pen && !brush)
            return true;
    }
    if (!Begin(info, path.kind == Path::Rect ? &use : nullptr))
        return true;
    if (!Stamp(path, pen, brush))
        DrawShape(path, pen, brush, phaseIn);
    End();
    return true;
}

bool VectorSurface::Stamp(const Path& path, const DevicePen* pen, const DeviceBrush* brush)
{
    // A small shape drawn again as it was, only elsewhere (markers on every point of a
    // series), is written once and referred to: every further one costs a reference.
    // PDF only: cairo 1.16's SVG output keeps a copy of every such stamp it never frees.
    if (m_format != Format::Pdf || path.kind == Path::Polyline ||
        (pen && (pen->style & PS_STYLE_MASK) != PS_SOLID) || (brush && brush->style != BS_SOLID))
        return false;
    RECT box = path.rect;
    if (path.kind == Path::Polygon) {
        if (!path.points || !path.counts || path.nSubPaths != 1 || path.counts[0] < 2 ||
            path.counts[0] > 16)
            return false;
        box = RECT{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int i = 0; i < path.counts[0]; ++i) {
            box.left = std::min(box.left, path.points[i].x);
            box.top = std::min(box.top, path.points[i].y);
            box.right = std::max(box.right, path.points[i].x);
            box.bottom = std::max(box.bottom, path.points[i].y);
        }
    }
    const int64_t w = int64_t{box.right} - box.left;
    const int64_t h = int64_t{box.bottom} - box.top;
    if (w < 0 || h < 0 || w > kStampSide || h > kStampSide || box.left < -kStampSide ||
        box.top < -kStampSide || box.left > m_width + kStampSide || box.top > m_height + kStampSide)
        return false;
    // The shape moved to stand at (margin, margin).
    const int margin = 2 + (pen ? pen->width : 0);
    const int ox = box.left - margin;
    const int oy = box.top - margin;
    ShapeKey key;
    key.kind = path.kind;
    key.fillMode = path.fillMode;
    if (path.kind == Path::Polygon) {
        for (int i = 0; i < path.counts[0]; ++i)
            key.points.push_back(POINT{path.points[i].x - ox, path.points[i].y - oy});
    } else {
        key.rect = RECT{path.rect.left - ox, path.rect.top - oy, path.rect.right - ox,
                        path.rect.bottom - oy};
    }
    key.hasPen = pen != nullptr;
    if (pen) {
        key.penStyle = pen->style;
        key.penWidth = pen->width;
        key.penColor = pen->color;
        key.penCap = pen->endCap;
        key.penJoin = pen->join;
    }
    key.hasBrush = brush != nullptr;
    if (brush)
        key.brushColor = brush->color;

    auto found = std::find_if(m_stamps.begin(), m_stamps.end(),
                              [&](const StampEntry& e) { return SameLook(e.key, key); });
    if (found == m_stamps.end()) {
        // The first of its look is drawn as it is; only a repetition makes a stamp.
        const bool repeated = SameLook(m_lastShape, key);
        m_lastShape = key;
        if (!repeated)
            return false;
        cairo_rectangle_t extents{0, 0, static_cast<double>(w + 2 * margin),
                                  static_cast<double>(h + 2 * margin)};
        cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* t = cairo_create(rec);
        Path moved = path;
        moved.points = key.points.empty() ? nullptr : key.points.data();
        const int count = static_cast<int>(key.points.size());
        if (path.kind == Path::Polygon)
            moved.counts = &count;
        moved.rect = key.rect;
        cairo_t* page = m_cr;
        m_cr = t;
        DrawShape(moved, pen, brush, 0);
        m_cr = page;
        const bool ok = cairo_status(t) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(t);
        if (!ok) {
            cairo_surface_destroy(rec);
            return false;
        }
        if (m_stamps.size() == kStamps) {
            cairo_surface_destroy(m_stamps.front().surface);
            m_stamps.erase(m_stamps.begin());
        }
        m_stamps.push_back(StampEntry{key, rec});
        found = m_stamps.end() - 1;
    }
    cairo_set_source_surface(m_cr, found->surface, ox, oy);
    cairo_paint(m_cr);
    return true;
}

void VectorSurface::DrawShape(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                              int phaseIn)
{
    cairo_t* cr = m_cr;
    const double margin = kGuard + (pen ? 2.0 * pen->width : 0);
    const RectD guard{-margin, -margin, m_width + margin, m_height + margin};

    // Builds the outline (centred on pixel centres, +0.5) or the fill area.
    auto build = [&](bool outline) {
        cairo_new_path(cr);
        const double off = outline ? 0.5 : 0.0;
        switch (path.kind) {
        case Path::Polyline:
        case Path::Polygon: {
            const POINT* p = path.points;
            if (!p || !path.counts)
                break;
            for (int s = 0; s < path.nSubPaths; ++s) {
                int n = std::max(path.counts[s], 0);
                std::vector<PointD> pts(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    pts[i] = PointD{p[i].x + off, p[i].y + off};
                p += n;
                if (path.kind == Path::Polygon) {
                    if (!AllInside(pts.data(), pts.size(), guard))
                        pts = ClipPolygon(pts.data(), pts.size(), guard);
                    AddPolyline(cr, pts, true);
                } else if (AllInside(pts.data(), pts.size(), guard)) {
                    AddPolyline(cr, pts, false);
                } else {
                    std::vector<std::vector<PointD>> runs;
                    ClipPolyline(pts.data(), pts.size(), guard, runs);
                    for (const auto& r : runs)
                        AddPolyline(cr, r, false);
                }
            }
            break;
        }
        case Path::Rect: {
            double l = std::clamp<double>(path.rect.left, guard.left, guard.right);
            double t = std::clamp<double>(path.rect.top, guard.top, guard.bottom);
            double r = std::clamp<double>(path.rect.right, guard.left, guard.right);
            double b = std::clamp<double>(path.rect.bottom, guard.top, guard.bottom);
            if (outline)
                cairo_rectangle(cr, l + 0.5, t + 0.5, std::max(0.0, r - l - 1),
                                std::max(0.0, b - t - 1));
            else
                cairo_rectangle(cr, l, t, r - l, b - t);
            break;
        }
        case Path::Ellipse: {
            const RECT& r = path.rect;
            double inset = outline ? 0.5 : 0.0;
            bool small = std::abs(static_cast<double>(r.left)) < kEllipseLimit &&
                         std::abs(static_cast<double>(r.right)) < kEllipseLimit &&
                         std::abs(static_cast<double>(r.top)) < kEllipseLimit &&
                         std::abs(static_cast<double>(r.bottom)) < kEllipseLimit;
            double rx = (static_cast<double>(r.right) - r.left) / 2 - inset;
            double ry = (static_cast<double>(r.bottom) - r.top) / 2 - inset;
            if (rx <= 0 || ry <= 0)
                break;
            if (small) {
                cairo_save(cr);
                cairo_translate(cr, (static_cast<double>(r.left) + r.right) / 2,
                                (static_cast<double>(r.top) + r.bottom) / 2);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_close_path(cr);
                cairo_restore(cr);
            } else {
                std::vector<PointD> pts = EllipsePoints(r, inset);
                pts = ClipPolygon(pts.data(), pts.size(), guard);
                AddPolyline(cr, pts, true);
            }
            break;
        }
        }
    };

    if (brush && path.kind != Path::Polyline) {
        build(false);
        cairo_set_fill_rule(cr, path.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                         : CAIRO_FILL_RULE_EVEN_ODD);
        FillPath(*brush);
    }
    if (pen && path.kind == Path::Polyline && pen->IsCosmetic() &&
        (pen->style & PS_STYLE_MASK) == PS_SOLID && path.nSubPaths == 1 && path.points &&
        path.counts[0] >= kColumnLine) {
        // A dense line in columns: its outline filled (see AddColumnLineOutline).
        std::vector<PointD> pts(static_cast<size_t>(path.counts[0]));
        for (size_t i = 0; i < pts.size(); ++i)
            pts[i] = PointD{path.points[i].x + 0.5, path.points[i].y + 0.5};
        cairo_new_path(cr);
        if (AllInside(pts.data(), pts.size(), guard) && AddColumnLineOutline(cr, pts, 0.5)) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            SetColor(cr, pen->color);
            cairo_fill(cr);
            return;
        }
        cairo_new_path(cr);
    }
    if (pen) {
        build(true);
        cairo_set_line_width(cr, std::max(1, pen->width));
        if (pen->IsCosmetic()) {
            // Square corners for shapes; lines bend round, since a mitred data line
            // grows spikes wherever it turns back sharply (dense data does so at every
            // point) and they would stand out far beyond the line when zoomed.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(cr, path.kind == Path::Polyline ? CAIRO_LINE_JOIN_ROUND
                                                                : CAIRO_LINE_JOIN_MITER);
        } else {
            UINT cap = pen->endCap & PS_ENDCAP_MASK;
            cairo_set_line_cap(cr, cap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                                   : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_ROUND);
            UINT join = pen->join & PS_JOIN_MASK;
            cairo_set_line_join(cr, join == PS_JOIN_BEVEL   ? CAIRO_LINE_JOIN_BEVEL
                                    : join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                            : CAIRO_LINE_JOIN_ROUND);
        }
        static const double dash[] = {18, 6};
        static const double dot[] = {3, 3};
        static const double dashDot[] = {9, 6, 3, 6};
        static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
        static const double alternate[] = {1, 1};
        const double* pattern = nullptr;
        int n = 0;
        if (pen->IsCosmetic()) {
            switch (pen->style & PS_STYLE_MASK) {
            case PS_DASH:
                pattern = dash, n = 2;
                break;
            case PS_DOT:
                pattern = dot, n = 2;
                break;
            case PS_DASHDOT:
                pattern = dashDot, n = 4;
                break;
            case PS_DASHDOTDOT:
                pattern = dashDotDot, n = 6;
                break;
            case PS_ALTERNATE:
                pattern = alternate, n = 2;
                break;
            default:
                break;
            }
        }
        if (pattern) {
            if (pen->bkMode == OPAQUE) {
                SetColor(cr, pen->bkColor);
                cairo_stroke_preserve(cr);
            }
            cairo_set_dash(cr, pattern, n, phaseIn);
        }
        SetColor(cr, pen->color);
        double x0, y0, x1, y1;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        if (path.kind == Path::Rect && !pattern && pen->IsCosmetic() && x1 - x0 > kSideStroke &&
            y1 - y0 > kSideStroke) {
            // A large frame goes out side by side: a renderer that scans the whole box of
            // a stroke would scan its inside too. Square caps close the corners as the
            // mitred outline does.
            cairo_new_path(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            const double xs[5] = {x0, x1, x1, x0, x0};
            const double ys[5] = {y0, y0, y1, y1, y0};
            for (int side = 0; side < 4; ++side) {
                cairo_move_to(cr, xs[side], ys[side]);
                cairo_line_to(cr, xs[side + 1], ys[side + 1]);
                cairo_stroke(cr);
            }
        } else {
            cairo_stroke(cr);
        }
    }
}

bool VectorSurface::FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info)
{
    PageUse use;
    use.coversPage = CoversPage(rect, brush, info);
    if (!use.coversPage && WhiteOnWhite(rect, brush, info))
        return true; // white paint over white paper
    if (brush.style != BS_SOLID || (brush.color & 0xFFFFFF) != 0xFFFFFF) {
        use.ink = &rect;
        use.nInk = 1;
    }
    if (!Begin(info, &use))
        return true;
    const RectD g{-kGuard, -kGuard, m_width + kGuard, m_height + kGuard};
    double l = std::clamp<double>(rect.left, g.left, g.right);
    double t = std::clamp<double>(rect.top, g.top, g.bottom);
    double r = std::clamp<double>(rect.right, g.left, g.right);
    double b = std::clamp<double>(rect.bottom, g.top, g.bottom);
    if (r > l && b > t) {
        cairo_rectangle(m_cr, l, t, r - l, b - t);
        FillPath(brush);
    }
    End();
    return true;
}

namespace {

// The opacity of the place holders that stand for SVG texts in cairo's drawing order.
constexpr double kTextMarkAlpha = 1.0 / 255.0;
constexpr size_t kMaxSvgTexts = size_t{1} << 24; // one colour each

std::string EscapeXml(std::string_view t)
{
    std::string out;
    out.reserve(t.size());
    for (char c : t) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
            break;
        }
    }
    return out;
}

// A viewer without the family still draws the text in the same kind of face.
std::string GenericFamily(const std::string& family)
{
    if (family.find("Mono") != std::string::npos || family.find("Courier") != std::string::npos)
        return "monospace";
    if (family.find("Serif") != std::string::npos && family.find("Sans") == std::string::npos)
        return "serif";
    return "sans-serif";
}

} // namespace

bool VectorSurface::DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info)
{
    if (!Begin(info))
        return true;
    TextRun r = run;
    r.antialias = true;
    // SVG: the glyphs become a real <text>. Cairo 1.16 can only write outlines, so it
    // draws the cell and the lines, and a faint place holder over the cell keeps the
    // text's place in the drawing order (and under its clip); the place holder is
    // replaced by the text when the file is complete. A text wholly clipped away
    // leaves no place holder.
    const bool real = m_format == Format::Svg && !run.text.empty() && std::isfinite(run.x) &&
                      std::isfinite(run.y) && std::isfinite(run.angle) &&
                      m_texts.size() < kMaxSvgTexts;
    r.glyphs = !real;
    face.Draw(m_cr, r);
    if (real) {
        const size_t index = m_texts.size();
        const TextSize ext = face.Extent(run.text);
        const FontMetrics& m = face.Metrics();
        cairo_save(m_cr);
        cairo_translate(m_cr, run.x, run.y);
        if (run.angle != 0)
            cairo_rotate(m_cr, -run.angle * std::numbers::pi / 180.0);
        cairo_set_source_rgba(m_cr, ((index >> 16) & 0xFF) / 255.0, ((index >> 8) & 0xFF) / 255.0,
                              (index & 0xFF) / 255.0, kTextMarkAlpha);
        cairo_rectangle(m_cr, 0, 0, std::max(ext.cx, 1), std::max(ext.cy, 1));
        cairo_fill(m_cr);
        cairo_restore(m_cr);
        m_texts.push_back(
            SvgText{std::string(run.text), run.x, run.y, run.angle, static_cast<double>(m.ascent),
                    static_cast<double>(m.height - m.internalLeading), static_cast<double>(ext.cx),
                    face.FamilyName(), m.weight, m.italic, run.textColor});
    }
    End();
    return true;
}

std::string VectorSurface::SvgTextElement(const SvgText& t) const
{
    const double k = 72.0 / m_dpi;
    std::ostringstream g;
    g.imbue(std::locale::classic());
    g << "<text xml:space=\"preserve\" transform=\"translate(" << t.x * k << " " << t.y * k << ")";
    if (t.angle != 0)
        g << " rotate(" << -t.angle << ")";
    g << "\" x=\"0\" y=\"" << t.ascent * k << "\" font-family=\"" << EscapeXml(t.family) << ", "
      << GenericFamily(t.family) << "\" font-size=\"" << t.size * k << "\"";
    if (t.weight >= 600)
        g << " font-weight=\"bold\"";
    if (t.italic)
        g << " font-style=\"italic\"";
    char color[8];
    std::snprintf(color, sizeof color, "#%02x%02x%02x", t.color & 0xFF, (t.color >> 8) & 0xFF,
                  (t.color >> 16) & 0xFF);
    g << " fill=\"" << color << "\" stroke=\"none\"";
    // The width the image gives the text, whatever face the viewer has.
    if (t.width > 0)
        g << " textLength=\"" << t.width * k << "\" lengthAdjust=\"spacingAndGlyphs\"";
    g << ">" << EscapeXml(t.text) << "</text>";
    return g.str();
}

void VectorSurface::WriteSvgTexts()
{
    // Each place holder is a path filled with the faint opacity, its colour the number of
    // its text.
    if (m_texts.empty())
        return;
    std::string data;
    {
        std::ifstream in(m_path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string out;
    out.reserve(data.size() + m_texts.size() * 160);
    const std::string opacity = "fill-opacity:";
    size_t copied = 0;
    for (size_t at = data.find(opacity); at != std::string::npos;
         at = data.find(opacity, at + opacity.size())) {
        const char* value = data.c_str() + at + opacity.size();
        char* after = nullptr;
        const double alpha = std::strtod(value, &after);
        if (after == value || std::fabs(alpha - kTextMarkAlpha) > 1e-5)
            continue;
        const size_t open = data.rfind('<', at);
        const size_t close = data.find("/>", at);
        const size_t rgb = data.rfind("fill:rgb(", at);
        if (open == std::string::npos || close == std::string::npos || rgb == std::string::npos ||
            rgb < open || open < copied)
            continue;
        double c[3] = {};
        const char* p = data.c_str() + rgb + 9;
        bool ok = true;
        for (double& channel : c) {
            char* end = nullptr;
            channel = std::strtod(p, &end);
            if (end == p || *end != '%') {
                ok = false;
                break;
            }
            p = end + 2; // past "%," or "%)"
        }
        if (!ok)
            continue;
        auto byte = [](double percent) {
            return static_cast<size_t>(std::lround(percent * 2.55)) & 0xFF;
        };
        const size_t index = byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
        if (index >= m_texts.size())
            continue;
        out.append(data, copied, open - copied);
        out += SvgTextElement(m_texts[index]);
        copied = close + 2;
        at = copied;
    }
    out.append(data, copied, std::string::npos);
    std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file && m_status == 0)
        m_status = CAIRO_STATUS_WRITE_ERROR;
    m_texts.clear();
}

bool VectorSurface::Blit(const BlitRequest& q, const DrawInfo& info)
{
    if (q.cx == 0 || q.cy == 0)
        return true;
    if (!Begin(info))
        return true;
    cairo_t* cr = m_cr;
    const DWORD rop = q.rop;
    const PixelView* src = q.source;
    const bool usesSource = ((rop >> 2) ^ rop) & 0x330000; // the ROP3 depends on the source
    double l = std::min<double>(q.x, static_cast<double>(q.x) + q.cx);
    double r = std::max<double>(q.x, static_cast<double>(q.x) + q.cx);
    double t = std::min<double>(q.y, static_cast<double>(q.y) + q.cy);
    double b = std::max<double>(q.y, static_cast<double>(q.y) + q.cy);
    const double l0 = l, r0 = r, t0 = t, b0 = b;
    l = std::clamp<double>(l, -kGuard, m_width + kGuard);
    r = std::clamp<double>(r, -kGuard, m_width + kGuard);
    t = std::clamp<double>(t, -kGuard, m_height + kGuard);
    b = std::clamp<double>(b, -kGuard, m_height + kGuard);

    const bool clamped = l != l0 || r != r0 || t != t0 || b != b0;

    auto fillDest = [&](cairo_operator_t op) {
        cairo_set_operator(cr, op);
        cairo_rectangle(cr, l, t, r - l, b - t);
        cairo_fill(cr);
    };

    if (usesSource && src && src->data && q.cxSrc != 0 && q.cySrc != 0) {
        // the part of the source read, copied (see CopyPixels)
        int64_t x0 = std::min<int64_t>(q.xSrc, int64_t(q.xSrc) + q.cxSrc);
        int64_t x1 = std::max<int64_t>(q.xSrc, int64_t(q.xSrc) + q.cxSrc);
        int64_t y0 = std::min<int64_t>(q.ySrc, int64_t(q.ySrc) + q.cySrc);
        int64_t y1 = std::max<int64_t>(q.ySrc, int64_t(q.ySrc) + q.cySrc);
        x0 = std::clamp<int64_t>(x0, 0, src->width);
        x1 = std::clamp<int64_t>(x1, 0, src->width);
        y0 = std::clamp<int64_t>(y0, 0, src->height);
        y1 = std::clamp<int64_t>(y1, 0, src->height);
        if (x1 > x0 && y1 > y0 && r > l && b > t) {
            cairo_surface_t* img =
                SharedCopy(*src, static_cast<int>(x0), static_cast<int>(y0),
                           static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), rop);
            // Only a destination beyond the guard band is clipped here: a clip
            // that changes from one stamp to the next makes cairo 1.16 lose
            // track of the blend mode in PDF output (its "Q q" resets it).
            if (clamped) {
                cairo_rectangle(cr, l, t, r - l, b - t);
                cairo_clip(cr);
            }
            cairo_translate(cr, q.x, q.y);
            cairo_scale(cr, static_cast<double>(q.cx) / q.cxSrc,
                        static_cast<double>(q.cy) / q.cySrc);
            cairo_translate(cr, -static_cast<double>(q.xSrc), -static_cast<double>(q.ySrc));
            cairo_set_source_surface(cr, img, static_cast<double>(x0), static_cast<double>(y0));
            cairo_pattern_set_filter(cairo_get_source(cr), q.stretchMode == HALFTONE
                                                               ? CAIRO_FILTER_BILINEAR
                                                               : CAIRO_FILTER_NEAREST);
            cairo_operator_t op = CAIRO_OPERATOR_OVER;
            if (m_format == Format::Svg) {
                // SVG 1.1 composes only by painting over, and cairo would turn the whole
                // page into one image for any other blend: the pixels that leave the
                // destination alone under the operation (white for AND, black for OR
                // and XOR) become transparent instead, and the rest is painted over.
                cairo_set_source_surface(cr, img, static_cast<double>(x0), static_cast<double>(y0));
                cairo_pattern_set_filter(cairo_get_source(cr), q.stretchMode == HALFTONE
                                                                   ? CAIRO_FILTER_BILINEAR
                                                                   : CAIRO_FILTER_NEAREST);
            } else if (rop == SRCAND) {
                op = CAIRO_OPERATOR_MULTIPLY;
            } else if (rop == SRCPAINT) {
                op = CAIRO_OPERATOR_LIGHTEN;
            } else if (rop == SRCINVERT) {
                op = CAIRO_OPERATOR_DIFFERENCE;
            }
            cairo_set_operator(cr, op);
            cairo_rectangle(cr, static_cast<double>(x0), static_cast<double>(y0),
                            static_cast<double>(x1 - x0), static_cast<double>(y1 - y0));
            cairo_fill(cr);
            cairo_surface_destroy(img);
        }
    } else if (r > l && b > t) {
        switch (rop) {
        case BLACKNESS:
            SetColor(cr, 0x000000);
            fillDest(CAIRO_OPERATOR_OVER);
            break;
        case WHITENESS:
            SetColor(cr, 0xFFFFFF);
            fillDest(CAIRO_OPERATOR_OVER);
            break;
        // SVG 1.1 cannot invert what lies below (cairo would make the whole page one
        // image): it inverts white paper there, PDF inverts with its difference blend.
        case DSTINVERT:
            SetColor(cr, m_format == Format::Svg ? 0x000000 : 0xFFFFFF);
            fillDest(m_format == Format::Svg ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_DIFFERENCE);
            break;
        case PATINVERT:
            if (m_format == Format::Svg) {
                SetColor(cr, q.pattern ? 0xFFFFFF ^ q.pattern->color : 0x000000);
                fillDest(CAIRO_OPERATOR_OVER);
                break;
            }
            if (q.pattern)
                SetBrushSource(*q.pattern);
            fillDest(CAIRO_OPERATOR_DIFFERENCE);
            break;
        default:
            if (q.pattern) {
                cairo_rectangle(cr, l, t, r - l, b - t);
                FillPath(*q.pattern);
            }
            break;
        }
    }
    End();
    return true;
}

cairo_surface_t* VectorSurface::SharedCopy(const PixelView& src, int x0, int y0, int w, int h,
                                           DWORD rop)
{
    // A stamp blitted again and again is written once: the document refers to the one
    // image every time (cairo keeps one object per image surface).
    const bool keyed =
        m_format == Format::Svg && (rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT);
    const uint32_t key = rop == SRCAND ? 0xFFFFFF : 0x000000;
    bool same = m_lastImage != nullptr && m_lastW == w && m_lastH == h && m_lastKeyed == keyed &&
                (!keyed || m_lastKey == key);
    for (int y = 0; same && y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(src.data) +
                                              static_cast<ptrdiff_t>(y0 + y) * src.stride) +
            x0;
        same = std::memcmp(row, m_lastPixels.data() + static_cast<size_t>(y) * w,
                           static_cast<size_t>(w) * sizeof(uint32_t)) == 0;
    }
    if (same)
        return cairo_surface_reference(m_lastImage);
    cairo_surface_t* img = CopyPixels(src.data, src.stride, x0, y0, w, h);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS)
        return img;
    if (keyed)
        KeyOut(img, key);
    if (m_lastImage)
        cairo_surface_destroy(m_lastImage);
    m_lastImage = cairo_surface_reference(img);
    m_lastW = w, m_lastH = h, m_lastKeyed = keyed, m_lastKey = key;
    m_lastPixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(
            m_lastPixels.data() + static_cast<size_t>(y) * w,
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(src.data) +
                                              static_cast<ptrdiff_t>(y0 + y) * src.stride) +
                x0,
            static_cast<size_t>(w) * sizeof(uint32_t));
    return img;
}

COLORREF VectorSurface::GetPixel(int, int) const
{
    return CLR_INVALID;
}

COLORREF VectorSurface::SetPixel(int x, int y, COLORREF color, const DrawInfo& info)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    if (info.clip && !info.clip->Contains(x, y))
        return CLR_INVALID;
    if (!Begin(info))
        return CLR_INVALID;
    cairo_rectangle(m_cr, x, y, 1, 1);
    SetColor(m_cr, color);
    cairo_fill(m_cr);
    End();
    return color & 0xFFFFFF;
}

int VectorSurface::StartDoc(const char*)
{
    return m_finished ? -1 : 1;
}

int VectorSurface::StartPage()
{
    return m_finished || m_status ? -1 : 1;
}

int VectorSurface::EndPage()
{
    if (m_finished || !m_cr)
        return -1;
    if (m_format == Format::Pdf) {
        cairo_show_page(m_cr);
        ++m_pagesWritten;
    } else if (m_pagesWritten == 0) {
        m_pagesWritten = 1; // the one page of an SVG file
    }
    m_pageDirty = false;
    m_pageWhite = true;
    m_inked.clear();
    Check();
    return m_status ? -1 : 1;
}

bool VectorSurface::Finish()
{
    if (m_finished)
        return m_status == 0;
    // The page holds what it uses of the stamps.
    for (StampEntry& e : m_stamps)
        cairo_surface_destroy(e.surface);
    m_stamps.clear();
    if (m_cr) {
        if (m_format == Format::Pdf && (m_pageDirty || m_pagesWritten == 0)) {
            cairo_show_page(m_cr);
            ++m_pagesWritten;
        } else if (m_format == Format::Svg && m_pagesWritten == 0) {
            m_pagesWritten = 1;
        }
        Check();
    }
    if (m_surface) {
        cairo_surface_finish(m_surface);
        Check();
        if (m_format == Format::Svg && m_status == 0)
            WriteSvgTexts();
    }
    m_finished = true;
    return m_status == 0;
}

int VectorSurface::EndDoc()
{
    return Finish() ? 1 : -1;
}

int VectorSurface::AbortDoc()
{
    m_pageDirty = false;
    Finish();
    return 1;
}

} // namespace vrk::gdi
