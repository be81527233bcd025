#include <vrk07/platform/gdi/detail/CairoPaint.h>
#include <vrk07/platform/gdi/detail/CoverageLine.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/Geometry.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/PngWriter.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vrk::gdi {

namespace {

constexpr uint32_t kMask = 0xFFFFFFu;
constexpr int kMaxSide = 32767;

__extension__ typedef unsigned __int128 UInt128;

// Binary raster operations: R2 code - 1 is the truth table of (pen, dest)
// with bit 3 for (1, 1), bit 2 for (1, 0), bit 1 for (0, 1), bit 0 for (0, 0).
inline uint32_t Rop2(int rop, uint32_t p, uint32_t d)
{
    switch (rop) {
    case R2_COPYPEN:
        return p;
    case R2_XORPEN:
        return (p ^ d) & kMask;
    case R2_NOT:
        return ~d & kMask;
    case R2_NOP:
        return d;
    default:
        break;
    }
    const unsigned t = static_cast<unsigned>(rop - 1) & 0xF;
    uint32_t r = 0;
    if (t & 8)
        r |= p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 1)
        r |= ~p & ~d;
    return r & kMask;
}

// Ternary raster operations: bits 16..23 of the code are the truth table of
// (pattern, source, dest) with index 4P + 2S + D.
inline uint32_t Rop3(unsigned table, uint32_t p, uint32_t s, uint32_t d)
{
    switch (table) {
    case 0xCC:
        return s;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0xF0:
        return p;
    case 0x55:
        return ~d & kMask;
    case 0x5A:
        return p ^ d;
    case 0x00:
        return 0;
    case 0xFF:
        return kMask;
    default:
        break;
    }
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        uint32_t term = (i & 4) ? p : ~p;
        term &= (i & 2) ? s : ~s;
        term &= (i & 1) ? d : ~d;
        r |= term;
    }
    return r & kMask;
}

inline bool UsesSource(unsigned t)
{
    return ((t >> 2) & 0x33) != (t & 0x33);
}
inline bool UsesPattern(unsigned t)
{
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// The source pixels [first, last) of one axis that make one destination pixel.
// No member initialisers: small stamps keep arrays of these on the stack, and clearing them
// cost more than the stamp.
struct SourceRun
{
    int first;
    int last;
};

// Runs for the destination pixels [d0, d1) of an axis of dw pixels filled from
// the source span [s0, s0 + sw), mirrored when asked, limited to the source
// image [0, limit). Enlarging, or when combine is false, each destination
// pixel takes the one source pixel under its centre. Shrinking with combine,
// it takes every source pixel whose centre falls inside it: the runs then
// cover the span without gaps or overlaps, and each holds the pixel the
// centre rule would have kept.
template <class Int>
void SourceRunsIn(Int d0, Int d1, Int dw, Int s0, Int sw, bool mirror, int limit, bool combine,
                  SourceRun* runs)
{
    // First source pixel whose centre lies at or after destination edge d:
    // the least i with (2i + 1) * dw >= 2 * d * sw.
    const auto edge = [&](Int d) -> Int {
        const Int num = 2 * d * sw - dw;
        return num <= 0 ? 0 : (num + 2 * dw - 1) / (2 * dw);
    };
    const bool shrink = combine && sw > dw;
    for (Int d = d0; d < d1; ++d) {
        Int a, b;
        if (shrink) {
            a = edge(d);
            b = edge(d + 1);
        } else {
            a = (d * 2 + 1) * sw / (2 * dw);
            b = a + 1;
        }
        if (mirror) {
            const Int m = sw - b;
            b = sw - a;
            a = m;
        }
        a = std::clamp<Int>(s0 + a, 0, limit);
        b = std::clamp<Int>(s0 + b, 0, limit);
        runs[d - d0] = SourceRun{static_cast<int>(a), static_cast<int>(b)};
    }
}

void SourceRuns(int64_t d0, int64_t d1, int64_t dw, int64_t s0, int64_t sw, bool mirror, int limit,
                bool combine, std::vector<SourceRun>& runs)
{
    runs.resize(static_cast<size_t>(std::max<int64_t>(d1 - d0, 0)));
    SourceRunsIn<int64_t>(d0, d1, dw, s0, sw, mirror, limit, combine, runs.data());
}

// One row of a stamp: row[i] becomes the raster operation of src[i] and row[i] (colour bits
// only). Stamps are a few pixels wide, too few for the compiler's own loop (which first tests
// how the two rows overlap and ends pixel by pixel), so the row goes four pixels at a time in
// one vector, the last four ending at the row's end: those are worked out before anything is
// stored, so where they share pixels with the four before they give them the same values. The
// two rows never overlap.
template <unsigned kTable> inline void StampRow(uint32_t* row, const uint32_t* src, int n)
{
    if (n < 4) {
        for (int i = 0; i < n; ++i)
            row[i] = kTable == 0x88 ? (src[i] & row[i] & kMask) : (src[i] & kMask);
        return;
    }
    using Quad = uint32_t __attribute__((vector_size(16)));
    const auto quad = [&](int at) {
        const Quad mask = {kMask, kMask, kMask, kMask};
        Quad d, s;
        std::memcpy(&d, row + at, sizeof d);
        std::memcpy(&s, src + at, sizeof s);
        return kTable == 0x88 ? Quad(s & d & mask) : Quad(s & mask);
    };
    const Quad last = quad(n - 4);
    for (int i = 0; i < n - 4; i += 4) {
        const Quad r = quad(i);
        std::memcpy(row + i, &r, sizeof r);
    }
    std::memcpy(row + n - 4, &last, sizeof last);
}

// A stamp at most this many pixels a side keeps its runs on the stack.
constexpr int64_t kSmallStamp = 64;
std::atomic<bool> g_smallStampPath{true};

// The runs of one axis of a small stamp, with the arguments that made them: the same
// arguments give the same runs, so markers stamped by the thousand at a few sizes work them
// out once per size.
struct AxisRuns
{
    int32_t d0, d1, dw, s0, sw, limit;
    bool mirror, combine;
    bool single; // every destination pixel takes exactly one source pixel
    SourceRun runs[kSmallStamp];
    int first[kSmallStamp]; // runs[i].first, for the gather loop
};

// One source value from the block rx x ry: AND of the pixels for
// BLACKONWHITE (dark strokes survive a shrink), OR for WHITEONBLACK (light
// ones survive), the rounded mean of each channel for HALFTONE. Blocks of one
// pixel (enlarging, COLORONCOLOR) are that pixel.
inline uint32_t CombineSource(const uint32_t* data, int stride, const SourceRun& rx,
                              const SourceRun& ry, int mode)
{
    const uint32_t* first = data + static_cast<ptrdiff_t>(ry.first) * stride;
    if (rx.last - rx.first == 1 && ry.last - ry.first == 1)
        return first[rx.first] & kMask;
    if (mode == HALFTONE) {
        uint64_t r = 0, g = 0, b = 0;
        for (int y = ry.first; y < ry.last; ++y) {
            const uint32_t* row = data + static_cast<ptrdiff_t>(y) * stride;
            for (int x = rx.first; x < rx.last; ++x) {
                r += (row[x] >> 16) & 0xFF;
                g += (row[x] >> 8) & 0xFF;
                b += row[x] & 0xFF;
            }
        }
        const uint64_t n =
            static_cast<uint64_t>(rx.last - rx.first) * static_cast<uint64_t>(ry.last - ry.first);
        return static_cast<uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 |
                                     (b + n / 2) / n);
    }
    const bool orScans = mode == WHITEONBLACK;
    uint32_t acc = orScans ? 0u : kMask;
    for (int y = ry.first; y < ry.last; ++y) {
        const uint32_t* row = data + static_cast<ptrdiff_t>(y) * stride;
        for (int x = rx.first; x < rx.last; ++x)
            acc = orScans ? (acc | row[x]) : (acc & row[x]);
    }
    return acc & kMask;
}

inline int Mod(int64_t a, int m)
{
    int64_t r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// Pixel of a brush at surface pixel (x, y); false where a transparent hatch
// background leaves the destination alone.
inline bool BrushPixel(const DeviceBrush& b, int x, int y, uint32_t& out)
{
    switch (b.style) {
    case BS_HATCHED:
        if (HatchBit(b.hatch, Mod(int64_t{x} - b.origin.x, 8), Mod(int64_t{y} - b.origin.y, 8))) {
            out = ImageSurface::ToPixel(b.color);
            return true;
        }
        if (b.bkMode == OPAQUE) {
            out = ImageSurface::ToPixel(b.bkColor);
            return true;
        }
        return false;
    case BS_PATTERN:
        if (b.pattern) {
            const ImageSurface& t = *b.pattern;
            out = t.Row(Mod(int64_t{y} - b.origin.y,
                            t.Height()))[Mod(int64_t{x} - b.origin.x, t.Width())] &
                  kMask;
            return true;
        }
        return false;
    default:
        out = ImageSurface::ToPixel(b.color);
        return true;
    }
}

// Calls fn(rect) for every rectangle of the clip within the surface.
template <typename Fn> void ForEachClip(const DrawInfo& info, int w, int h, Fn fn)
{
    const RECT bounds{0, 0, w, h};
    if (info.clip == nullptr) {
        fn(bounds);
        return;
    }
    for (const RECT& r : info.clip->Rects()) {
        RECT c{std::max(r.left, bounds.left), std::max(r.top, bounds.top),
               std::min(r.right, bounds.right), std::min(r.bottom, bounds.bottom)};
        if (c.left < c.right && c.top < c.bottom)
            fn(c);
    }
}

// Calls fn with each piece of a polyline path: sub-paths split into runs of
// at most 257 points, consecutive pieces sharing their end point, so each
// piece is short enough for cairo's stroker to stay linear.
template <class Fn> void ForEachPolylinePiece(const Path& path, Fn&& fn)
{
    constexpr int kPiece = 256;
    const POINT* p = path.points;
    for (int sp = 0; sp < path.nSubPaths; ++sp) {
        const int n = path.counts[sp];
        for (int start = 0; start + 1 < n; start += kPiece) {
            const int count = std::min(kPiece + 1, n - start);
            Path part;
            part.kind = Path::Polyline;
            part.points = p + start;
            part.counts = &count;
            part.nSubPaths = 1;
            fn(static_cast<const Path&>(part));
        }
        p += n;
    }
}

// The aliased coverage of one two-point stroke of a wide pen, drawn by cairo once for each
// vector and pen and kept: the stroke of the same vector from another point covers the same
// pixels moved by as many whole pixels, as its points and cairo's sampling at pixel centres
// move by whole units alike. So the many short pieces of a dashed wide line cost a copy each
// instead of a stroke each.
struct StrokeStencil
{
    int ox = 0, oy = 0; // the stencil pixel under the stroke's first point
    int w = 0, h = 0;
    std::vector<uint8_t> coverage; // w x h, as cairo left it in an A8 mask
};

std::atomic<bool> g_strokeStencils{true};

class StrokeStencils
{
public:
    static constexpr int kMaxVector = 64; // longer pieces are stroked as they come
    static constexpr int kMaxWidth = 32;

    static bool Fits(const DevicePen& pen, int dx, int dy)
    {
        return pen.width <= kMaxWidth && dx >= -kMaxVector && dx <= kMaxVector &&
               dy >= -kMaxVector && dy <= kMaxVector;
    }

    // The stencil of a stroke from (0, 0) to (dx, dy) with pen (Fits holds).
    const StrokeStencil& Get(const DevicePen& pen, int dx, int dy)
    {
        const uint64_t key = static_cast<uint64_t>(pen.width) |
                             static_cast<uint64_t>(pen.endCap & 0xFFFF) << 8 |
                             static_cast<uint64_t>(pen.join & 0xFFFF) << 24 |
                             static_cast<uint64_t>(dx + kMaxVector) << 40 |
                             static_cast<uint64_t>(dy + kMaxVector) << 50;
        auto it = m_stencils.find(key);
        if (it != m_stencils.end())
            return it->second;
        if (m_stencils.size() >= kMaxEntries)
            m_stencils.clear(); // callers hold none across strokes
        return m_stencils.emplace(key, Make(pen, dx, dy)).first->second;
    }

private:
    static constexpr size_t kMaxEntries = 4096;

    static StrokeStencil Make(const DevicePen& pen, int dx, int dy)
    {
        // The room MaskOp gives a stroke around its points.
        const int margin = pen.width * (pen.join == PS_JOIN_MITER ? 10 : 1) + 2;
        StrokeStencil st;
        st.ox = margin + std::max(0, -dx);
        st.oy = margin + std::max(0, -dy);
        st.w = std::abs(dx) + 2 * margin;
        st.h = std::abs(dy) + 2 * margin;
        st.coverage.assign(static_cast<size_t>(st.w) * static_cast<size_t>(st.h), 0);
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, st.w, st.h);
        if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
            cairo_t* cr = cairo_create(mask);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            SetPenStroke(cr, pen, pen.IsCosmetic());
            const POINT pts[2] = {{st.ox, st.oy}, {st.ox + dx, st.oy + dy}};
            const int count = 2;
            Path part;
            part.kind = Path::Polyline;
            part.points = pts;
            part.counts = &count;
            part.nSubPaths = 1;
            AddPath(cr, part, true, pen.width, nullptr);
            cairo_stroke(cr);
            cairo_destroy(cr);
            cairo_surface_flush(mask);
            const uint8_t* data = cairo_image_surface_get_data(mask);
            const int stride = cairo_image_surface_get_stride(mask);
            for (int y = 0; y < st.h; ++y)
                std::memcpy(&st.coverage[static_cast<size_t>(y) * static_cast<size_t>(st.w)],
                            data + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(st.w));
        }
        cairo_surface_destroy(mask);
        return st;
    }

    std::unordered_map<uint64_t, StrokeStencil> m_stencils;
};

} // namespace

// The stretched image of a small stamp, made from the source rectangle's pixels as they were
// then (kept beside it): a stamp drawn again with the same geometry from the same pixels
// copies it as an unstretched one, whatever part of it shows.
struct StretchedStamp
{
    const uint32_t* data = nullptr; // the source image
    int stride = 0, width = 0, height = 0;
    int32_t sl = 0, st = 0, sw = 0, sh = 0, dw = 0, dh = 0;
    bool mirrorX = false, mirrorY = false;
    int mode = 0;
    std::vector<uint32_t> source; // sw x sh, the source rectangle when the image was made
    std::vector<uint32_t> image;  // dw x dh

    bool Matches(const PixelView& src, int32_t sl_, int32_t st_, int32_t sw_, int32_t sh_,
                 int32_t dw_, int32_t dh_, bool mirrorX_, bool mirrorY_, int mode_) const
    {
        return data == src.data && stride == src.stride && width == src.width &&
               height == src.height && sl == sl_ && st == st_ && sw == sw_ && sh == sh_ &&
               dw == dw_ && dh == dh_ && mirrorX == mirrorX_ && mirrorY == mirrorY_ &&
               mode == mode_ && SourceUnchanged(src);
    }

    bool SourceUnchanged(const PixelView& src) const
    {
        const int rowStep = src.stride / 4;
        const uint32_t* first = src.data + static_cast<ptrdiff_t>(st) * rowStep + sl;
        if (rowStep == sw) // rows one after another, as a marker image's are
            return std::memcmp(first, source.data(), source.size() * 4) == 0;
        for (int y = 0; y < sh; ++y) {
            if (std::memcmp(first + static_cast<ptrdiff_t>(y) * rowStep,
                            source.data() + static_cast<ptrdiff_t>(y) * sw,
                            static_cast<size_t>(sw) * 4) != 0)
                return false;
        }
        return true;
    }
};

// Stamps at most this many pixels a side (source and destination) keep their stretched image.
constexpr int kKeptStamp = 32;

// A few axes' runs and stretched stamps, replaced in turn: the stamps of one marker come in
// one or two widths and heights (a scaled mapping rounds the cell either way), and clipped
// ones at the edges.
struct ImageSurface::StampRuns
{
    static constexpr int kKept = 8;
    AxisRuns axis[kKept];
    int used = 0;
    int next = 0;
    static constexpr int kStamps = 4;
    StretchedStamp stamps[kStamps];
    int nextStamp = 0;
    int lastStamp = 0;

    // The stretched image of the whole stamp, or null where some destination pixel has no
    // source pixel (the source rectangle leaves the image) or the stamp is too large to keep.
    const StretchedStamp* Stretched(const PixelView& src, int32_t sl, int32_t st, int32_t sw,
                                    int32_t sh, int32_t dw, int32_t dh, bool mirrorX, bool mirrorY,
                                    int mode)
    {
        if (sw > kKeptStamp || sh > kKeptStamp || dw > kKeptStamp || dh > kKeptStamp || sl < 0 ||
            st < 0 || sl + sw > src.width || st + sh > src.height)
            return nullptr;
        // The stamp used last is asked first: consecutive markers often share a size.
        if (stamps[lastStamp].Matches(src, sl, st, sw, sh, dw, dh, mirrorX, mirrorY, mode))
            return &stamps[lastStamp];
        for (int i = 0; i < kStamps; ++i) {
            if (i != lastStamp &&
                stamps[i].Matches(src, sl, st, sw, sh, dw, dh, mirrorX, mirrorY, mode)) {
                lastStamp = i;
                return &stamps[i];
            }
        }
        SourceRun cols[kKeptStamp];
        SourceRun rows[kKeptStamp];
        const bool combine = mode != COLORONCOLOR;
        SourceRunsIn<int32_t>(0, dw, dw, sl, sw, mirrorX, src.width, combine, cols);
        SourceRunsIn<int32_t>(0, dh, dh, st, sh, mirrorY, src.height, combine, rows);
        for (int i = 0; i < dw; ++i) {
            if (cols[i].first >= cols[i].last)
                return nullptr;
        }
        for (int i = 0; i < dh; ++i) {
            if (rows[i].first >= rows[i].last)
                return nullptr;
        }
        lastStamp = nextStamp;
        StretchedStamp& k = stamps[nextStamp];
        nextStamp = (nextStamp + 1) % kStamps;
        k.data = nullptr; // not a match until complete
        const int rowStep = src.stride / 4;
        k.source.resize(static_cast<size_t>(sw) * static_cast<size_t>(sh));
        for (int y = 0; y < sh; ++y) {
            std::memcpy(k.source.data() + static_cast<ptrdiff_t>(y) * sw,
                        src.data + static_cast<ptrdiff_t>(st + y) * rowStep + sl,
                        static_cast<size_t>(sw) * 4);
        }
        k.image.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh));
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                k.image[static_cast<size_t>(y) * dw + x] =
                    CombineSource(src.data, rowStep, cols[x], rows[y], mode);
            }
        }
        k.stride = src.stride;
        k.width = src.width;
        k.height = src.height;
        k.sl = sl;
        k.st = st;
        k.sw = sw;
        k.sh = sh;
        k.dw = dw;
        k.dh = dh;
        k.mirrorX = mirrorX;
        k.mirrorY = mirrorY;
        k.mode = mode;
        k.data = src.data;
        return &k;
    }

    const AxisRuns& Get(int32_t d0, int32_t d1, int32_t dw, int32_t s0, int32_t sw, bool mirror,
                        int limit, bool combine)
    {
        for (int i = 0; i < used; ++i) {
            const AxisRuns& a = axis[i];
            if (a.d0 == d0 && a.d1 == d1 && a.dw == dw && a.s0 == s0 && a.sw == sw &&
                a.limit == limit && a.mirror == mirror && a.combine == combine)
                return a;
        }
        AxisRuns& a = axis[next];
        next = (next + 1) % kKept;
        used = std::max(used, next == 0 ? kKept : next);
        a.d0 = d0;
        a.d1 = d1;
        a.dw = dw;
        a.s0 = s0;
        a.sw = sw;
        a.limit = limit;
        a.mirror = mirror;
        a.combine = combine;
        SourceRunsIn<int32_t>(d0, d1, dw, s0, sw, mirror, limit, combine, a.runs);
        a.single = true;
        for (int i = 0; i < d1 - d0; ++i) {
            a.single = a.single && a.runs[i].last - a.runs[i].first == 1;
            a.first[i] = a.runs[i].first;
        }
        return a;
    }
};

// ---------------------------------------------------------------------------

ImageSurface::ImageSurface(int width, int height, int dpiX, int dpiY)
    : m_width(std::clamp(width, 1, kMaxSide)), m_height(std::clamp(height, 1, kMaxSide)),
      m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96)
{
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        // Out of memory: keep a 1 x 1 image so that no pointer is ever null.
        cairo_surface_destroy(m_surface);
        m_width = m_height = 1;
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    }
    m_data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    m_stride = cairo_image_surface_get_stride(m_surface);
    Fill(0xFFFFFF);
}

ImageSurface::~ImageSurface()
{
    cairo_surface_destroy(m_surface);
}

std::shared_ptr<ImageSurface> ImageSurface::Create(int width, int height, int dpiX, int dpiY)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    auto s = std::make_shared<ImageSurface>(width, height, dpiX, dpiY);
    if (s->m_width != width || s->m_height != height)
        return nullptr;
    return s;
}

std::shared_ptr<ImageSurface> ImageSurface::LoadPng(const std::string& path, int dpi)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(png);
    const int h = cairo_image_surface_get_height(png);
    auto s = Create(w, h, dpi, dpi);
    if (s) {
        // Transparent parts become white, as a bitmap has no alpha.
        cairo_t* cr = cairo_create(s->CairoSurface());
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        s->Flush();
    }
    cairo_surface_destroy(png);
    return s;
}

bool ImageSurface::SavePng(const std::string& path) const
{
    Flush();
    return WritePng(m_data, m_width, m_height, m_stride, path);
}

std::shared_ptr<ImageSurface> ImageSurface::Clone() const
{
    auto s = Create(m_width, m_height, m_dpiX, m_dpiY);
    if (!s)
        return nullptr;
    Flush();
    for (int y = 0; y < m_height; ++y)
        std::memcpy(s->Row(y), Row(y), static_cast<size_t>(m_width) * 4);
    s->MarkDirty();
    return s;
}

void ImageSurface::Fill(COLORREF color)
{
    Flush();
    const uint32_t p = ToPixel(color);
    for (int y = 0; y < m_height; ++y)
        std::fill_n(Row(y), m_width, p);
    MarkDirty();
}

void ImageSurface::Flush() const
{
    if (m_flushDue) {
        cairo_surface_flush(m_surface);
        m_flushDue = false;
    }
}

void ImageSurface::MarkDirty()
{
    if (m_markDue) {
        cairo_surface_mark_dirty(m_surface);
        m_markDue = false;
    }
}

void ImageSurface::SetDpi(int dpiX, int dpiY)
{
    if (dpiX > 0)
        m_dpiX = dpiX;
    if (dpiY > 0)
        m_dpiY = dpiY;
}

bool ImageSurface::GetPixels(PixelView& view) const
{
    Flush();
    view.data = m_data;
    view.width = m_width;
    view.height = m_height;
    view.stride = m_stride;
    return true;
}

COLORREF ImageSurface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    Flush();
    return ToColor(Row(y)[x] & kMask);
}

COLORREF ImageSurface::SetPixel(int x, int y, COLORREF color, const DrawInfo& info)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    if (info.clip != nullptr && !info.clip->Contains(x, y))
        return CLR_INVALID;
    Flush();
    Row(y)[x] = ToPixel(color & kMask);
    MarkDirty();
    return color & kMask;
}

// ---- the cosmetic line walk ------------------------------------------------

struct ImageSurface::Impl
{
    // Walks the segment a -> b without b: for the k-th pixel the major
    // coordinate advances by k and the minor one by k * minor / major,
    // rounded to the nearest with halves toward the start. Only the part of
    // the segment inside each clip rectangle is visited.
    static void Segment(ImageSurface& s, POINT a, POINT b, uint32_t color, uint32_t bk,
                        bool paintGaps, const DashPattern& dash, int phase, int rop,
                        const DrawInfo& info)
    {
        const int64_t dx = int64_t{b.x} - a.x;
        const int64_t dy = int64_t{b.y} - a.y;
        const int64_t adx = dx < 0 ? -dx : dx;
        const int64_t ady = dy < 0 ? -dy : dy;
        const bool xMajor = adx >= ady;
        const int64_t n = xMajor ? adx : ady;
        if (n == 0)
            return;
        const int64_t major = n;
        const int64_t minor = xMajor ? ady : adx;
        const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const int64_t m0 = xMajor ? a.x : a.y; // major start
        const int64_t n0 = xMajor ? a.y : a.x; // minor start
        const int64_t twoMajor = 2 * major;
        const int64_t twoMinor = 2 * minor;
        // Pixel steps in memory along each axis.
        const ptrdiff_t rowStep = s.m_stride / 4;
        const ptrdiff_t majorStep = xMajor ? sMajor : sMajor * rowStep;
        const ptrdiff_t minorStep = xMajor ? sMinor * rowStep : sMinor;
        ForEachClip(info, s.m_width, s.m_height, [&](const RECT& c) {
            const int64_t lo = xMajor ? c.left : c.top;
            const int64_t hi = xMajor ? c.right : c.bottom; // exclusive
            const int64_t mlo = xMajor ? c.top : c.left;
            const int64_t mhi = xMajor ? c.bottom : c.right;
            // k range where the major coordinate m0 + sMajor * k is in [lo, hi).
            int64_t k0, k1;
            if (sMajor > 0) {
                k0 = lo - m0;
                k1 = hi - 1 - m0;
            } else {
                k0 = m0 - (hi - 1);
                k1 = m0 - lo;
            }
            k0 = std::max<int64_t>(k0, 0);
            k1 = std::min<int64_t>(k1, n - 1);
            if (k0 > k1)
                return;
            // The minor offset at k0 by division, then by steps of the
            // remainder: q = (2 k minor + major - 1) / (2 major).
            int64_t q = 0;
            int64_t rem = major - 1;
            if (k0 > 0) {
                const int64_t num = 2 * k0 * minor + major - 1;
                q = num / twoMajor;
                rem = num % twoMajor;
            }
            int64_t mn = n0 + sMinor * q;
            const int64_t mj0 = m0 + sMajor * k0;
            const int x0 = static_cast<int>(xMajor ? mj0 : mn);
            const int y0 = static_cast<int>(xMajor ? mn : mj0);
            // Pointer arithmetic only while the pixel is inside the image.
            uint32_t* base = s.m_data;
            ptrdiff_t offset = static_cast<ptrdiff_t>(y0) * rowStep + x0;
            if (dash.count == 0 && rop == R2_COPYPEN) {
                // The common case: solid and copying. When the minor
                // coordinate stays inside over the whole range no test is needed.
                // The minor coordinate runs from mn to at most the end point's.
                const int64_t mnEnd = n0 + sMinor * minor;
                if (mn >= mlo && mn < mhi && mnEnd >= mlo && mnEnd < mhi) {
                    for (int64_t k = k0; k <= k1; ++k) {
                        base[offset] = color;
                        rem += twoMinor;
                        if (rem >= twoMajor) {
                            rem -= twoMajor;
                            offset += minorStep;
                        }
                        offset += majorStep;
                    }
                    return;
                }
            }
            int dashPos = dash.total != 0 ? static_cast<int>((phase + k0) % dash.total) : 0;
            int dashIndex = 0, dashLeft = 0;
            if (dash.count != 0) {
                int pos = dashPos;
                while (pos >= dash.lengths[dashIndex]) {
                    pos -= dash.lengths[dashIndex];
                    dashIndex = (dashIndex + 1) % dash.count;
                }
                dashLeft = dash.lengths[dashIndex] - pos;
            }
            const int64_t mnLast = n0 + sMinor * minor;
            if (dash.count != 0 && rop == R2_COPYPEN && mn >= mlo && mn < mhi && mnLast >= mlo &&
                mnLast < mhi) {
                // Dashed and copying, wholly inside: runs of drawn pixels and gaps.
                for (int64_t k = k0; k <= k1; ++k) {
                    if ((dashIndex & 1) == 0)
                        base[offset] = color;
                    else if (paintGaps)
                        base[offset] = bk;
                    if (--dashLeft == 0) {
                        if (++dashIndex == dash.count)
                            dashIndex = 0;
                        dashLeft = dash.lengths[dashIndex];
                    }
                    rem += twoMinor;
                    if (rem >= twoMajor) {
                        rem -= twoMajor;
                        offset += minorStep;
                    }
                    offset += majorStep;
                }
                return;
            }
            for (int64_t k = k0; k <= k1; ++k) {
                bool on = true;
                if (dash.count != 0) {
                    on = (dashIndex % 2) == 0;
                    if (--dashLeft == 0) {
                        dashIndex = (dashIndex + 1) % dash.count;
                        dashLeft = dash.lengths[dashIndex];
                    }
                }
                if (mn >= mlo && mn < mhi && (on || paintGaps)) {
                    const uint32_t src = on ? color : bk;
                    uint32_t& px = base[offset];
                    px = rop == R2_COPYPEN ? src : Rop2(rop, src, px & kMask);
                }
                // Next pixel.
                rem += twoMinor;
                const bool stepMinor = rem >= twoMajor;
                if (stepMinor) {
                    rem -= twoMajor;
                    mn += sMinor;
                }
                offset += majorStep + (stepMinor ? minorStep : 0);
                // Past the rectangle across the minor axis: it never comes back.
                if ((sMinor > 0 && mn >= mhi) || (sMinor < 0 && mn < mlo))
                    break;
            }
        });
    }

    // Vertical steps of one-pixel lines, gathered per pixel column and resolved 64 rows at
    // a time. A copying pen leaves in each pixel what the last step over it put there, so
    // a run of vertical segments in one column can be merged in bit masks (last step wins)
    // and written once: the work per segment is its number of 64-row words, not its pixels.
    // Anything else drawn meanwhile must come after what was gathered, so the caller
    // flushes before it.
    class ColumnSteps
    {
    public:
        // Whether the pattern can be gathered: every cosmetic one can.
        static bool Supports(const DashPattern& dash) { return dash.total <= kMaxTotal; }

        void Begin(int height, const DashPattern& dash, bool paintGaps, uint32_t color, uint32_t bk)
        {
            const size_t words = (static_cast<size_t>(height) + 63) / 64 + 1;
            if (m_on.size() < words) {
                m_on.assign(words, 0);
                m_touched.assign(words, 0);
            }
            m_height = height;
            m_color = color;
            m_bk = bk;
            m_total = dash.total;
            m_gaps = paintGaps && dash.count != 0;
            m_x = kNone;
            m_cLo = 1;
            m_cHi = 0;
            m_inverse = m_total != 0 ? UINT64_MAX / static_cast<uint32_t>(m_total) + 1 : 0;
            if (dash.lengths == m_lengths && dash.count == m_count)
                return; // the tables of this pattern are in place
            m_lengths = dash.lengths;
            m_count = dash.count;
            if (m_total == 0) {
                // Solid: every position draws, and the position stays 0.
                m_forward[0] = m_backward[0] = ~uint64_t{0};
                std::fill(std::begin(m_mod), std::end(m_mod), uint8_t{0});
                return;
            }
            // Residues of -64 .. 64 + total, and the on/off bits of 64 consecutive
            // positions from each residue, forward and backward.
            for (int v = 0; v < kModSize; ++v)
                m_mod[v] = static_cast<uint8_t>(((v - 64) % m_total + m_total) % m_total);
            bool on[kMaxTotal];
            for (int p = 0; p < m_total; ++p)
                on[p] = DashOn(dash, p);
            for (int r = 0; r < m_total; ++r) {
                uint64_t f = 0, b = 0;
                for (int j = 0; j < 64; ++j) {
                    if (on[(r + j) % m_total])
                        f |= uint64_t{1} << j;
                    if (on[((r - j) % m_total + m_total) % m_total])
                        b |= uint64_t{1} << j;
                }
                m_forward[r] = f;
                m_backward[r] = b;
            }
        }

        // The segment from (x, ay) to (x, by), without its end point, whose first pixel
        // has the dash position phase (0 .. total - 1).
        void Add(ImageSurface& s, const DrawInfo& info, int64_t x, int64_t ay, int64_t by,
                 int phase)
        {
            if (x != m_x) {
                if (x < 0 || x >= s.m_width)
                    return; // no pixel of it can be painted
                Flush(s, info);
                m_x = x;
                m_wlo = INT64_MAX;
                m_whi = -1;
            }
            const bool down = by > ay;
            int64_t lo = 0;
            int64_t hi = 0;
            Rows(ay, by, lo, hi);
            if (lo > hi)
                return;
            if (m_total == 0) {
                // Solid: a step within rows already painted adds nothing.
                if (lo >= m_cLo && hi <= m_cHi)
                    return;
                Cover(lo, hi);
            } else if (!m_gaps) {
                // Dashed over a transparent background: a pixel once drawn stays drawn, so a
                // step within rows all drawn already adds nothing either, and a step that
                // leaves all its rows drawn adds them to that run.
                if (lo >= m_cLo && hi <= m_cHi)
                    return;
                if (!Words(lo, hi, down, ay, phase, false))
                    return; // it draws no pixel not drawn already: the run stays as it is
                if (AllOn(lo, hi))
                    Cover(lo, hi);
                GrowOverDrawn();
                return;
            }
            Words(lo, hi, down, ay, phase, false);
        }

        // The run of rows known to be all drawn grows over the drawn rows next to it (steps
        // of other phases fill the gaps of one another, so the run soon spans the column's
        // band and the steps within it are passed over).
        void GrowOverDrawn()
        {
            if (m_cLo > m_cHi)
                return;
            // Up to the first row not drawn below the run (the words end in rows not drawn).
            for (int64_t r = m_cHi + 1;;) {
                const size_t w = static_cast<size_t>(r >> 6);
                const uint64_t off = ~m_on[w] >> (r & 63);
                if (off != 0) {
                    m_cHi = r + __builtin_ctzll(off) - 1;
                    break;
                }
                r = static_cast<int64_t>(w + 1) << 6;
            }
            for (int64_t r = m_cLo - 1; r >= 0;) {
                const size_t w = static_cast<size_t>(r >> 6);
                const uint64_t off = ~m_on[w] << (63 - (r & 63));
                if (off != 0) {
                    m_cLo = r - __builtin_clzll(off) + 1;
                    return;
                }
                r = static_cast<int64_t>(w) * 64 - 1;
            }
            m_cLo = 0;
        }

        // Whether rows lo .. hi of the column are all drawn.
        bool AllOn(int64_t lo, int64_t hi) const
        {
            const int64_t w0 = lo >> 6;
            const int64_t w1 = hi >> 6;
            for (int64_t w = w0; w <= w1; ++w) {
                uint64_t span = ~uint64_t{0};
                if (w == w0)
                    span &= ~uint64_t{0} << (lo & 63);
                if (w == w1)
                    span &= ~uint64_t{0} >> (63 - (hi & 63));
                if ((m_on[static_cast<size_t>(w)] & span) != span)
                    return false;
            }
            return true;
        }

        // Segments first .. last - 1 of pts, vertical at one x and drawn in this order,
        // with walked the dash position after the last. With the gaps painted, each pixel
        // ends as the last segment over it leaves it: taken from the last segment back,
        // each pixel is decided by the first that reaches it, and a segment within the rows
        // already decided is passed over at once. So a dense line costs a few operations
        // per segment and one per pixel of the column.
        // All the points lie within rows yMin .. yMax: once every row of the image between them
        // is decided, the segments before can decide none, and the walk back stops there.
        void AddReversed(ImageSurface& s, const DrawInfo& info, const POINT* pts, int first,
                         int last, int64_t walked, int64_t yMin, int64_t yMax)
        {
            const int64_t bandLo = yMin < 0 ? 0 : yMin;
            const int64_t bandHi = yMax >= m_height ? m_height - 1 : yMax;
            const int64_t x = pts[first].x;
            if (x < 0 || x >= s.m_width)
                return;
            Flush(s, info);
            m_x = x;
            m_wlo = INT64_MAX;
            m_whi = -1;
            for (int k = last - 1; k >= first; --k) {
                if (m_cLo <= m_cHi) {
                    // A segment whose ends both lie in the decided rows decides nothing.
                    k = PassOverBack(pts, k, first, m_cLo, m_cHi, walked);
                    if (k < first)
                        break;
                }
                const int64_t ay = pts[k].y;
                const int64_t by = pts[k + 1].y;
                const int64_t d = by - ay;
                walked -= (d ^ (d >> 63)) - (d >> 63); // |d|, without a branch
                int64_t lo = 0;
                int64_t hi = 0;
                Rows(ay, by, lo, hi);
                if (lo > hi || (lo >= m_cLo && hi <= m_cHi))
                    continue; // nothing, or nothing still undecided
                const bool down = by > ay;
                Cover(lo, hi);
                Words(lo, hi, down, ay, Phase(walked), true);
                if (m_cLo <= bandLo && m_cHi >= bandHi)
                    break; // every row the run can reach is decided
            }
            Flush(s, info);
        }

        // Segments first .. last - 1 of pts, vertical at one x, over a transparent background,
        // the first at dash position walked: a pixel once drawn stays drawn, so segments whose
        // ends both lie in rows all drawn are passed over with a load and a comparison each.
        // All the points lie within rows yMin .. yMax: once every row of the image between them
        // is drawn, the segments after can add nothing, and the walk stops there.
        void AddDrawnOver(ImageSurface& s, const DrawInfo& info, const POINT* pts, int first,
                          int last, int64_t walked, int64_t yMin, int64_t yMax)
        {
            const int64_t bandLo = yMin < 0 ? 0 : yMin;
            const int64_t bandHi = yMax >= m_height ? m_height - 1 : yMax;
            const int64_t x = pts[first].x;
            if (x < 0 || x >= s.m_width)
                return; // no pixel of them can be painted
            for (int k = first; k < last; ++k) {
                if (m_x == x && m_cLo <= bandLo && m_cHi >= bandHi)
                    return; // every row the run can reach is drawn
                if (m_x == x && m_cLo <= m_cHi) {
                    k = PassOver(pts, k, last, m_cLo, m_cHi, walked);
                    if (k >= last)
                        return;
                }
                const int64_t ay = pts[k].y;
                const int64_t by = pts[k + 1].y;
                if (ay != by)
                    Add(s, info, x, ay, by, Phase(walked));
                walked += std::llabs(by - ay);
            }
        }

        // Segments k, k + 1, .. (of one x) whose two ends lie in rows lo .. hi (within the
        // image), up to segment last - 1, are passed over, their lengths added to walked: the
        // first segment from k that is not (last when all were).
        static int PassOver(const POINT* pts, int k, int last, int64_t lo, int64_t hi,
                            int64_t& walked)
        {
            const uint64_t span = static_cast<uint64_t>(hi - lo);
            if (k >= last || static_cast<uint64_t>(pts[k].y - lo) > span)
                return k;
#if defined(__SSE2__)
            // Four segments at a time (each start is the end before, already tested). The
            // stretches inside are short in a dense line, so where one ends is taken from
            // the lanes' mask, not found again one segment at a time.
            const Lanes lanes(lo, hi);
            __m128i sum = _mm_setzero_si128();
            while (k + 4 <= last) {
                const __m128i w0 = Lanes::Load(pts, k + 1);
                const __m128i w1 = Lanes::Load(pts, k + 3);
                const int out = lanes.Outside(w0, w1);
                const __m128i v0 = Lanes::Load(pts, k);
                const __m128i v1 = Lanes::Load(pts, k + 2);
                if (out == 0) {
                    sum = Lanes::AddLengths(sum, v0, w0, v1, w1);
                    k += 4;
                    continue;
                }
                // Segments k .. k + m - 1 end inside, segment k + m does not.
                const int m = __builtin_ctz(static_cast<unsigned>(out)) >> 1;
                sum = Lanes::AddLengths(sum, v0, w0, v1, w1, m);
                walked += Lanes::Total(sum);
                return k + m;
            }
            walked += Lanes::Total(sum);
#endif
            int64_t start = pts[k].y;
            while (k < last) {
                const int64_t end = pts[k + 1].y;
                if (static_cast<uint64_t>(end - lo) > span)
                    break;
                const int64_t d = end - start;
                walked += (d ^ (d >> 63)) - (d >> 63);
                start = end;
                ++k;
            }
            return k;
        }

        // The same from segment k back to segment first, their lengths taken from walked: the
        // last segment down from k that is not passed over (first - 1 when all were).
        static int PassOverBack(const POINT* pts, int k, int first, int64_t lo, int64_t hi,
                                int64_t& walked)
        {
            const uint64_t span = static_cast<uint64_t>(hi - lo);
            if (k < first || static_cast<uint64_t>(pts[k + 1].y - lo) > span)
                return k;
#if defined(__SSE2__)
            const Lanes lanes(lo, hi);
            __m128i sum = _mm_setzero_si128();
            while (k - 3 >= first) {
                // Segments k - 3 .. k, from points k - 3 .. k + 1 (the last tested already).
                const __m128i v0 = Lanes::Load(pts, k - 3);
                const __m128i v1 = Lanes::Load(pts, k - 1);
                if (!lanes.Inside(v0, v1))
                    break;
                sum = Lanes::AddLengths(sum, v0, Lanes::Load(pts, k - 2), v1, Lanes::Load(pts, k));
                k -= 4;
            }
            walked -= Lanes::Total(sum);
#endif
            int64_t end = pts[k + 1].y;
            while (k >= first) {
                const int64_t start = pts[k].y;
                if (static_cast<uint64_t>(start - lo) > span)
                    break;
                const int64_t d = end - start;
                walked -= (d ^ (d >> 63)) - (d >> 63);
                end = start;
                --k;
            }
            return k;
        }

#if defined(__SSE2__)
        // Points two to a register (x, y, x, y): tests of rows and sums of vertical lengths.
        class Lanes
        {
        public:
            // Rows lo .. hi of an image (so within 16 bits).
            Lanes(int64_t lo, int64_t hi)
                : m_above(_mm_set1_epi32(static_cast<int>(lo - 1))),
                  m_below(_mm_set1_epi32(static_cast<int>(hi + 1)))
            {
            }

            static __m128i Load(const POINT* pts, int k)
            {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pts[k]));
            }

            // Whether the four points' rows all lie in lo .. hi.
            bool Inside(__m128i a, __m128i b) const
            {
                const __m128i in = _mm_and_si128(
                    _mm_and_si128(_mm_cmpgt_epi32(a, m_above), _mm_cmpgt_epi32(m_below, a)),
                    _mm_and_si128(_mm_cmpgt_epi32(b, m_above), _mm_cmpgt_epi32(m_below, b)));
                return (_mm_movemask_ps(_mm_castsi128_ps(in)) & 0xA) == 0xA; // the y lanes
            }

            // Bits 1, 3, 5 and 7 for the four points whose rows lie outside lo .. hi (a's
            // two, then b's).
            int Outside(__m128i a, __m128i b) const
            {
                const __m128i inA =
                    _mm_and_si128(_mm_cmpgt_epi32(a, m_above), _mm_cmpgt_epi32(m_below, a));
                const __m128i inB =
                    _mm_and_si128(_mm_cmpgt_epi32(b, m_above), _mm_cmpgt_epi32(m_below, b));
                const int in = _mm_movemask_ps(_mm_castsi128_ps(inA)) |
                               _mm_movemask_ps(_mm_castsi128_ps(inB)) << 4;
                return ~in & 0xAA; // the y lanes
            }

            // The same, of the first m (0 .. 3) of the four segments only.
            static __m128i AddLengths(__m128i sum, __m128i v0, __m128i w0, __m128i v1, __m128i w1,
                                      int m)
            {
                const __m128i count = _mm_set1_epi32(m);
                const __m128i keep0 = _mm_cmpgt_epi32(count, _mm_set_epi32(1, 1, 0, 0));
                const __m128i keep1 = _mm_cmpgt_epi32(count, _mm_set_epi32(3, 3, 2, 2));
                const __m128i d =
                    _mm_add_epi32(_mm_and_si128(Length(_mm_sub_epi32(w0, v0)), keep0),
                                  _mm_and_si128(Length(_mm_sub_epi32(w1, v1)), keep1));
                return _mm_add_epi64(sum, _mm_srli_epi64(d, 32));
            }

            // sum plus |w0.y - v0.y| + |w1.y - v1.y| in each 64-bit lane. A surface's points
            // lie within +-2^29, so each difference, and the sum of two, fits 32 bits.
            static __m128i AddLengths(__m128i sum, __m128i v0, __m128i w0, __m128i v1, __m128i w1)
            {
                const __m128i d =
                    _mm_add_epi32(Length(_mm_sub_epi32(w0, v0)), Length(_mm_sub_epi32(w1, v1)));
                return _mm_add_epi64(sum, _mm_srli_epi64(d, 32));
            }

            static int64_t Total(__m128i sum)
            {
                alignas(16) int64_t halves[2];
                _mm_store_si128(reinterpret_cast<__m128i*>(halves), sum);
                return halves[0] + halves[1];
            }

        private:
            static __m128i Length(__m128i d)
            {
                const __m128i s = _mm_srai_epi32(d, 31);
                return _mm_sub_epi32(_mm_xor_si128(d, s), s);
            }

            __m128i m_above;
            __m128i m_below;
        };
#endif

        // The rows lo .. hi of the image that a step from row ay to row by passes over, its
        // end left out (empty when lo > hi). Without a branch on the direction: a dense line
        // goes up and down as its data do, which no branch predictor follows.
        void Rows(int64_t ay, int64_t by, int64_t& lo, int64_t& hi) const
        {
            // In masks and sums, which the compiler leaves as they are (a ?: on the
            // direction it may turn into a branch). The rows fit in 32 bits, so no sum
            // overflows.
            const int64_t d = by - ay;
            const int64_t back = d & (d >> 63);        // d where the step goes up, else 0
            const int64_t up = (d - 1) >> 63 & 1;      // 1 for a step up or none
            const int64_t top = ay + back + up;        // min(ay, by), +1 going up
            const int64_t bottom = by - back - 1 + up; // max(ay, by), -1 going down
            lo = top < 0 ? 0 : top;
            hi = bottom >= m_height ? m_height - 1 : bottom;
        }

        // The dash position of a walk position.
        int Phase(int64_t walked) const
        {
            if (m_total == 0)
                return 0;
            if (walked >= 0 && walked < (int64_t{1} << 32))
                return static_cast<int>(
                    (static_cast<UInt128>(m_inverse * static_cast<uint32_t>(walked)) *
                     static_cast<uint32_t>(m_total)) >>
                    64);
            return static_cast<int>((walked % m_total + m_total) % m_total);
        }

        // Rows lo .. hi are decided (reversed) or painted (solid): the run of such rows
        // known to be whole grows when they meet it.
        void Cover(int64_t lo, int64_t hi)
        {
            if (m_cLo > m_cHi) {
                m_cLo = lo;
                m_cHi = hi;
            } else if (lo <= m_cHi + 1 && hi >= m_cLo - 1) {
                m_cLo = lo < m_cLo ? lo : m_cLo;
                m_cHi = hi > m_cHi ? hi : m_cHi;
            } else if (hi - lo > m_cHi - m_cLo) {
                m_cLo = lo; // apart from it: the longer of the two is kept
                m_cHi = hi;
            }
        }

        // Rows lo .. hi of a segment starting at row ay with dash position phase, into the
        // words: the last step wins (forward), or the first (reversed, undecided rows only).
        // Over a transparent background, whether it drew a pixel not drawn before (true in the
        // other modes).
        bool Words(int64_t lo, int64_t hi, bool down, int64_t ay, int phase, bool reversed)
        {
            const int64_t w0 = lo >> 6;
            const int64_t w1 = hi >> 6;
            m_wlo = w0 < m_wlo ? w0 : m_wlo;
            m_whi = w1 > m_whi ? w1 : m_whi;
            // Dash position of bit 0 of the first word: down, phase + (64 w - ay) rising
            // with the bit; up, phase + (ay - 64 w) falling with it. Going down the next
            // word's bit 0 lies 64 positions further on; going up, 64 further back.
            const uint64_t* table = down ? m_forward : m_backward;
            int r = 0;
            if (m_total != 0) {
                const int64_t v = down ? phase + 64 * w0 - ay : phase + ay - 64 * w0;
                r = v >= -64 && v < kModSize - 64
                        ? m_mod[v + 64]
                        : static_cast<int>((v % m_total + m_total) % m_total);
            }
            const uint64_t all = ~uint64_t{0};
            uint64_t* on = m_on.data();
            uint64_t* touched = m_touched.data();
            if (w1 - w0 <= 1) {
                // One or two words, the usual case, without a branch on the data: directions
                // and word crossings of a dense line follow no pattern a branch could learn.
                // (The words are one longer than the rows need, so w0 + 1 exists.)
                const bool two = w1 != w0;
                const uint64_t head = all << (lo & 63);
                const uint64_t tail = all >> (63 - (hi & 63));
                const uint64_t span0 = two ? head : head & tail;
                const uint64_t span1 = two ? tail : 0;
                const int r1 = down ? m_mod[r + 128] : m_mod[r];
                uint64_t drawn0 = span0 & table[r];
                uint64_t drawn1 = span1 & table[r1];
                if (reversed) {
                    const uint64_t open0 = span0 & ~touched[w0];
                    const uint64_t open1 = span1 & ~touched[w0 + 1];
                    on[w0] |= drawn0 & open0;
                    on[w0 + 1] |= drawn1 & open1;
                    touched[w0] |= span0;
                    touched[w0 + 1] |= span1;
                } else if (m_gaps) {
                    on[w0] = (on[w0] & ~span0) | drawn0;
                    on[w0 + 1] = (on[w0 + 1] & ~span1) | drawn1;
                    touched[w0] |= span0;
                    touched[w0 + 1] |= span1;
                } else {
                    const uint64_t added = (drawn0 & ~on[w0]) | (drawn1 & ~on[w0 + 1]);
                    on[w0] |= drawn0;
                    on[w0 + 1] |= drawn1;
                    return added != 0;
                }
                return true;
            }
            uint64_t added = 0;
            for (int64_t w = w0;; ++w) {
                uint64_t span = all;
                if (w == w0)
                    span &= all << (lo & 63);
                if (w == w1)
                    span &= all >> (63 - (hi & 63));
                const uint64_t drawn = span & table[r];
                if (reversed) {
                    on[w] |= drawn & ~touched[w];
                    touched[w] |= span;
                } else if (m_gaps) {
                    on[w] = (on[w] & ~span) | drawn;
                    touched[w] |= span;
                } else {
                    added |= drawn & ~on[w];
                    on[w] |= drawn;
                }
                if (w == w1)
                    return reversed || m_gaps || added != 0;
                r = down ? m_mod[r + 128] : m_mod[r];
            }
        }

        // Writes what was gathered.
        void Flush(ImageSurface& s, const DrawInfo& info)
        {
            if (m_x == kNone)
                return;
            const int x = static_cast<int>(m_x);
            ForEachClip(info, s.m_width, s.m_height, [&](const RECT& c) {
                if (x < c.left || x >= c.right)
                    return;
                const int64_t w0 = std::max<int64_t>(m_wlo, c.top >> 6);
                const int64_t w1 = std::min<int64_t>(m_whi, (c.bottom - 1) >> 6);
                for (int64_t w = w0; w <= w1; ++w) {
                    const size_t i = static_cast<size_t>(w);
                    uint64_t bits = m_gaps ? m_touched[i] : m_on[i];
                    const int64_t top = 64 * w;
                    if (top < c.top)
                        bits &= ~uint64_t{0} << (c.top - top);
                    if (top + 64 > c.bottom)
                        bits &= ~uint64_t{0} >> (top + 64 - c.bottom);
                    while (bits != 0) {
                        const int j = __builtin_ctzll(bits);
                        bits &= bits - 1;
                        s.Row(static_cast<int>(top + j))[x] = (m_on[i] >> j) & 1 ? m_color : m_bk;
                    }
                }
            });
            for (int64_t w = m_wlo; w <= m_whi; ++w) {
                m_on[static_cast<size_t>(w)] = 0;
                m_touched[static_cast<size_t>(w)] = 0;
            }
            m_x = kNone;
            m_cLo = 1;
            m_cHi = 0;
        }

    private:
        static constexpr int kMaxTotal = 64;
        static constexpr int kModSize = 128 + kMaxTotal;
        static constexpr int64_t kNone = INT64_MIN;

        std::vector<uint64_t> m_on;      // pixels whose last step drew
        std::vector<uint64_t> m_touched; // pixels stepped over at all (gaps painted)
        int m_height = 0;
        uint32_t m_color = 0;
        uint32_t m_bk = 0;
        int m_total = 0;
        bool m_gaps = false;
        int64_t m_x = kNone;
        int64_t m_wlo = 0;
        int64_t m_whi = 0;
        const int* m_lengths = nullptr; // the pattern the tables below are made for
        int m_count = -1;
        int64_t m_cLo = 1; // rows m_cLo .. m_cHi are all decided (empty when m_cLo > m_cHi)
        int64_t m_cHi = 0;
        uint64_t m_inverse = 0; // 2^64 / total, rounded up: the modulo by a multiplication
        uint8_t m_mod[kModSize] = {};
        uint64_t m_forward[kMaxTotal] = {};
        uint64_t m_backward[kMaxTotal] = {};
    };

    // The run of vertical segments from pts[i] on: the last point j of it (pts[i .. j] at one
    // x, j < n), with along the pixels walked from pts[i] to pts[j] and yMin .. yMax taken
    // over its rows (given as pts[i].y). Rows beyond the 16-bit range may come back limited
    // to it, where no image reaches: the rows of the image they span are the same.
    static int VerticalRun(const POINT* pts, int i, int n, int64_t& along, int64_t& yMin,
                           int64_t& yMax)
    {
        const LONG x = pts[i].x;
        int j = i;
#if defined(__SSE2__)
        // Four segments at a time, two points to a register: the x lanes tell where the run
        // ends, the y lanes give the rows. A surface's points lie within +-2^29, so the
        // differences and the sums of two fit 32 bits; the lengths are summed in 64.
        static_assert(sizeof(POINT) == 2 * sizeof(int32_t));
        const auto load = [pts](int k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pts[k]));
        };
        const auto length = [](__m128i d) {
            const __m128i s = _mm_srai_epi32(d, 31);
            return _mm_sub_epi32(_mm_xor_si128(d, s), s);
        };
        const __m128i xs = _mm_set1_epi32(x);
        const __m128i first =
            _mm_set1_epi16(static_cast<int16_t>(std::clamp<LONG>(pts[i].y, INT16_MIN, INT16_MAX)));
        __m128i least = first;
        __m128i most = first;
        __m128i sum = _mm_setzero_si128();
        while (j + 4 < n) {
            const __m128i v0 = load(j);
            const __m128i v1 = load(j + 2);
            const __m128i w0 = load(j + 1);
            const __m128i w1 = load(j + 3);
            const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(w0, xs), _mm_cmpeq_epi32(w1, xs));
            if ((_mm_movemask_ps(_mm_castsi128_ps(same)) & 5) != 5)
                break;
            const __m128i d =
                _mm_add_epi32(length(_mm_sub_epi32(w0, v0)), length(_mm_sub_epi32(w1, v1)));
            sum = _mm_add_epi64(sum, _mm_srli_epi64(d, 32)); // the y lanes
            const __m128i rows = _mm_packs_epi32(w0, w1);    // limited to 16 bits
            least = _mm_min_epi16(least, rows);
            most = _mm_max_epi16(most, rows);
            j += 4;
        }
        alignas(16) int64_t sums[2];
        alignas(16) int16_t lo[8];
        alignas(16) int16_t hi[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), sum);
        _mm_store_si128(reinterpret_cast<__m128i*>(lo), least);
        _mm_store_si128(reinterpret_cast<__m128i*>(hi), most);
        along += sums[0] + sums[1];
        for (int k = 1; k < 8; k += 2) {
            yMin = std::min<int64_t>(yMin, lo[k]);
            yMax = std::max<int64_t>(yMax, hi[k]);
        }
#endif
        while (j + 1 < n && pts[j + 1].x == x) {
            const int64_t y = pts[j + 1].y;
            along += std::llabs(y - pts[j].y);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
            ++j;
        }
        return j;
    }

    // A one-pixel polyline. With a copying pen, vertical segments go through steps (which
    // the caller flushes at the end); the others are walked pixel by pixel, after what
    // steps gathered before them.
    static void CosmeticPolyline(ImageSurface& s, const POINT* pts, int n, bool closed,
                                 const DevicePen& pen, const DrawInfo& info, ColumnSteps* steps)
    {
        const DashPattern dash = CosmeticDash(pen.style);
        const uint32_t color = ToPixel(pen.color);
        const uint32_t bk = ToPixel(pen.bkColor);
        const bool gaps = pen.bkMode == OPAQUE;
        // The dash position of each segment is the start's plus the pixels walked so far,
        // modulo the pattern: the sum is one addition per segment, and the modulo (by a
        // multiplication) is worked out for each segment on its own, so no segment waits
        // for the one before it.
        const uint32_t total = static_cast<uint32_t>(dash.total);
        const uint64_t inverse = total != 0 ? UINT64_MAX / total + 1 : 0;
        const auto modulo = [&](int64_t v) {
            return static_cast<int>(
                (static_cast<UInt128>(inverse * static_cast<uint32_t>(v)) * total) >> 64);
        };
        int64_t walked = info.dashPhase != nullptr ? *info.dashPhase : 0;
        if (total != 0)
            walked = (walked % total + total) % total;
        const int segments = closed ? n : n - 1;
        // Dense runs of vertical segments with the gaps painted go back to front; without,
        // they pass over what is drawn already.
        constexpr int kRun = 8;
        const bool reverseRuns = steps != nullptr && total != 0;
        for (int i = 0; i < segments; ++i) {
            const POINT a = pts[i];
            const POINT b = pts[i + 1 < n ? i + 1 : 0];
            if (a.x == b.x && reverseRuns) {
                // A run of vertical segments at this x, taken from its end back.
                int64_t along = 0;
                int64_t yMin = a.y;
                int64_t yMax = a.y;
                const int j = VerticalRun(pts, i, n, along, yMin, yMax);
                if (j - i >= kRun && !gaps) {
                    steps->AddDrawnOver(s, info, pts, i, j, walked, yMin, yMax);
                    walked += along;
                    if (walked >= (int64_t{1} << 31))
                        walked %= total;
                    i = j - 1;
                    continue;
                }
                if (j - i >= kRun) {
                    steps->AddReversed(s, info, pts, i, j, walked + along, yMin, yMax);
                    walked += along;
                    if (walked >= (int64_t{1} << 31))
                        walked %= total;
                    i = j - 1;
                    continue;
                }
            }
            const int phase = total != 0 ? modulo(walked) : 0;
            if (a.x == b.x && steps != nullptr) {
                const int64_t len = std::llabs(int64_t{b.y} - a.y);
                if (len != 0)
                    steps->Add(s, info, a.x, a.y, b.y, phase);
                walked += len;
            } else {
                if (steps != nullptr)
                    steps->Flush(s, info);
                Segment(s, a, b, color, bk, gaps, dash, phase, info.rop2, info);
                walked += std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
            }
            if (walked >= (int64_t{1} << 31))
                walked = total != 0 ? walked % total : 0; // kept within what modulo takes
        }
        if (info.dashPhaseAfter != nullptr && !closed)
            *info.dashPhaseAfter = total != 0 ? static_cast<int>(walked % total) : 0;
    }

    // Spans of a brush over [l, r) x [t, b) (surface pixels), inside the clip.
    static void FillSpans(ImageSurface& s, RECT r, const DeviceBrush& brush, int rop,
                          const DrawInfo& info)
    {
        ForEachClip(info, s.m_width, s.m_height, [&](const RECT& c) {
            const int l = std::max(r.left, c.left), t = std::max(r.top, c.top);
            const int rr = std::min(r.right, c.right), bb = std::min(r.bottom, c.bottom);
            if (l >= rr || t >= bb)
                return;
            const bool solidCopy = brush.style == BS_SOLID && rop == R2_COPYPEN;
            const uint32_t solid = ToPixel(brush.color);
            for (int y = t; y < bb; ++y) {
                uint32_t* row = s.Row(y);
                if (solidCopy) {
                    std::fill(row + l, row + rr, solid);
                    continue;
                }
                for (int x = l; x < rr; ++x) {
                    uint32_t p;
                    if (BrushPixel(brush, x, y, p))
                        row[x] = rop == R2_COPYPEN ? p : Rop2(rop, p, row[x] & kMask);
                }
            }
        });
    }

    // Coverage of a path (aliased), computed by cairo into an A8 mask over
    // the clipped bounding box, then combined into the pixels by rop.
    template <typename PixelOf>
    static void MaskOp(ImageSurface& s, const Path& path, bool stroke, const DevicePen* pen,
                       int dashPhase, bool dashed, const DrawInfo& info, PixelOf pixelOf)
    {
        // Bounding box of the geometry, grown by the pen.
        double l = 0, t = 0, r = 0, b = 0;
        bool any = false;
        auto grow = [&](double x, double y) {
            if (!any) {
                l = r = x;
                t = b = y;
                any = true;
            }
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            b = std::max(b, y);
        };
        if (path.kind == Path::Rect || path.kind == Path::Ellipse) {
            grow(path.rect.left, path.rect.top);
            grow(path.rect.right, path.rect.bottom);
        } else {
            int total = 0;
            for (int i = 0; i < path.nSubPaths; ++i)
                total += path.counts[i];
            for (int i = 0; i < total; ++i)
                grow(path.points[i].x, path.points[i].y);
        }
        if (!any)
            return;
        // Round and bevel joins and every cap stay within the pen's width of the points;
        // only miter joins (cairo's limit of 10) reach farther. A tight box keeps each
        // stroke's mask, which is scanned pixel by pixel, as small as its stroke.
        const bool miter =
            path.kind == Path::Rect || (pen != nullptr && pen->join == PS_JOIN_MITER);
        const double margin =
            stroke && pen != nullptr ? pen->width * (miter ? 10.0 : 1.0) + 2.0 : 1.0;
        RECT box{static_cast<LONG>(std::max(0.0, std::floor(l - margin))),
                 static_cast<LONG>(std::max(0.0, std::floor(t - margin))),
                 static_cast<LONG>(std::min<double>(s.m_width, std::ceil(r + margin))),
                 static_cast<LONG>(std::min<double>(s.m_height, std::ceil(b + margin)))};
        if (info.clip != nullptr) {
            RECT cb = info.clip->Bounds();
            box.left = std::max(box.left, cb.left);
            box.top = std::max(box.top, cb.top);
            box.right = std::min(box.right, cb.right);
            box.bottom = std::min(box.bottom, cb.bottom);
        }
        if (box.left >= box.right || box.top >= box.bottom)
            return;
        const int mw = box.right - box.left;
        const int mh = box.bottom - box.top;
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
        if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(mask);
            return;
        }
        cairo_t* cr = cairo_create(mask);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_translate(cr, -box.left, -box.top);
        std::vector<const POINT*> copies; // two-point pieces drawn from stencils
        const RectD limit{box.left - margin - 16, box.top - margin - 16, box.right + margin + 16,
                          box.bottom + margin + 16};
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        if (stroke) {
            SetPenStroke(cr, *pen, pen->IsCosmetic());
            if (path.kind == Path::Rect)
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); // square corners
            if (path.kind == Path::Polyline && !dashed) {
                // Long polylines in pieces sharing their end points: the
                // coverage is the same and cairo's stroker stays linear. Short
                // two-point pieces of a wide pen are copied from their stencils
                // below, after cairo's strokes (the mask is their union).
                const bool stencils =
                    !pen->IsCosmetic() && g_strokeStencils.load(std::memory_order_relaxed);
                ForEachPolylinePiece(path, [&](const Path& part) {
                    if (stencils && part.counts[0] == 2) {
                        const POINT a = part.points[0];
                        const POINT b = part.points[1];
                        const PointD ends[2] = {{a.x + 0.5, a.y + 0.5}, {b.x + 0.5, b.y + 0.5}};
                        if (StrokeStencils::Fits(*pen, b.x - a.x, b.y - a.y) &&
                            AllInside(ends, 2, limit)) {
                            copies.push_back(part.points);
                            return;
                        }
                    }
                    AddPath(cr, part, true, pen->width, &limit);
                    cairo_stroke(cr);
                });
            } else {
                AddPath(cr, path, true, pen->width, &limit);
                if (dashed)
                    SetCosmeticDash(cr, *pen, dashPhase);
                cairo_stroke(cr);
            }
        } else {
            AddPath(cr, path, false, pen != nullptr ? 1 : 0, &limit);
            cairo_set_fill_rule(cr, path.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                             : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(mask);
        auto* mdata = cairo_image_surface_get_data(mask);
        const int mstride = cairo_image_surface_get_stride(mask);
        if (!copies.empty()) {
            thread_local StrokeStencils kept;
            for (const POINT* ab : copies) {
                const StrokeStencil& st = kept.Get(*pen, ab[1].x - ab[0].x, ab[1].y - ab[0].y);
                // Stencil pixel (i, j) is mask pixel (i + x0, j + y0).
                const int64_t x0 = int64_t{ab[0].x} - st.ox - box.left;
                const int64_t y0 = int64_t{ab[0].y} - st.oy - box.top;
                const int64_t i0 = std::max<int64_t>(0, -x0);
                const int64_t i1 = std::min<int64_t>(st.w, mw - x0);
                const int64_t j0 = std::max<int64_t>(0, -y0);
                const int64_t j1 = std::min<int64_t>(st.h, mh - y0);
                for (int64_t j = j0; j < j1; ++j) {
                    const uint8_t* from = &st.coverage[static_cast<size_t>(j * st.w)];
                    uint8_t* to = mdata + (j + y0) * mstride + x0;
                    for (int64_t i = i0; i < i1; ++i)
                        to[i] = std::max(to[i], from[i]);
                }
            }
        }
        const int rop = info.rop2;
        ForEachClip(info, s.m_width, s.m_height, [&](const RECT& c) {
            const int x0 = std::max(c.left, box.left), x1 = std::min(c.right, box.right);
            const int y0 = std::max(c.top, box.top), y1 = std::min(c.bottom, box.bottom);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* mrow = mdata + (y - box.top) * mstride;
                uint32_t* row = s.Row(y);
                for (int x = x0; x < x1; ++x) {
                    if (mrow[x - box.left] < 128)
                        continue;
                    uint32_t p;
                    if (pixelOf(x, y, p))
                        row[x] = rop == R2_COPYPEN ? p : Rop2(rop, p, row[x] & kMask);
                }
            }
        });
        cairo_surface_destroy(mask);
    }

    static void AliasedPath(ImageSurface& s, const Path& path, const DevicePen* pen,
                            const DeviceBrush* brush, const DrawInfo& info)
    {
        // Fill.
        if (brush != nullptr && path.kind != Path::Polyline) {
            if (path.kind == Path::Rect) {
                // The classic interior: right and bottom edges excluded, and
                // one more pixel with a pen, which draws the frame there.
                RECT r = path.rect;
                r.right -= 1;
                r.bottom -= 1;
                FillSpans(s, r, *brush, info.rop2, info);
            } else {
                // The pen is passed on only to tell whether an outline covers the edge.
                MaskOp(s, path, false, pen, 0, false, info,
                       [&](int x, int y, uint32_t& p) { return BrushPixel(*brush, x, y, p); });
            }
        }
        if (pen == nullptr)
            return;
        // Outline.
        if (pen->IsCosmetic() && path.kind != Path::Ellipse) {
            // A copying pen leaves the last step's colour in each pixel: vertical steps may
            // then be gathered per column (the chart's dense lines are mostly such steps).
            const DashPattern dash = CosmeticDash(pen->style);
            ColumnSteps* steps = nullptr;
            if (info.rop2 == R2_COPYPEN && ColumnSteps::Supports(dash) && path.kind != Path::Rect) {
                thread_local ColumnSteps gathered;
                steps = &gathered;
                steps->Begin(s.m_height, dash, pen->bkMode == OPAQUE, ToPixel(pen->color),
                             ToPixel(pen->bkColor));
            }
            if (path.kind == Path::Rect) {
                const RECT& r = path.rect;
                const POINT loop[4] = {{r.left, r.top},
                                       {r.right - 1, r.top},
                                       {r.right - 1, r.bottom - 1},
                                       {r.left, r.bottom - 1}};
                if (r.right - r.left == 1 || r.bottom - r.top == 1) {
                    // A single row or column of pixels: the loop would walk it
                    // twice, so it is one line instead.
                    const POINT line[2] = {{r.left, r.top},
                                           r.right - r.left == 1 ? POINT{r.left, r.bottom}
                                                                 : POINT{r.right, r.top}};
                    CosmeticPolyline(s, line, 2, false, *pen, info, nullptr);
                } else {
                    CosmeticPolyline(s, loop, 4, true, *pen, info, nullptr);
                }
                return;
            }
            const POINT* p = path.points;
            for (int i = 0; i < path.nSubPaths; ++i) {
                const int n = path.counts[i];
                if (n >= 2)
                    CosmeticPolyline(s, p, n, path.kind == Path::Polygon, *pen, info, steps);
                p += n;
            }
            if (steps != nullptr)
                steps->Flush(s, info);
            return;
        }
        const uint32_t color = ToPixel(pen->color);
        const bool dashed = pen->IsCosmetic() && CosmeticDash(pen->style).count != 0;
        if (dashed && pen->bkMode == OPAQUE) {
            const uint32_t bk = ToPixel(pen->bkColor);
            MaskOp(s, path, true, pen, 0, false, info, [&](int, int, uint32_t& p) {
                p = bk;
                return true;
            });
        }
        MaskOp(s, path, true, pen, 0, dashed, info, [&](int, int, uint32_t& p) {
            p = color;
            return true;
        });
    }

    static void SmoothPath(ImageSurface& s, const Path& path, const DevicePen* pen,
                           const DeviceBrush* brush, const DrawInfo& info)
    {
        s.Flush();
        cairo_t* cr = cairo_create(s.CairoSurface());
        SetCairoClip(cr, info);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        const double margin = pen != nullptr ? pen->width * 10.0 + 16.0 : 16.0;
        const RectD limit{-margin, -margin, s.m_width + margin, s.m_height + margin};
        if (brush != nullptr && path.kind != Path::Polyline) {
            AddPath(cr, path, path.kind == Path::Rect || path.kind == Path::Ellipse, 1, &limit);
            cairo_set_fill_rule(cr, path.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                             : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_pattern_t* pat = BrushPattern(*brush);
            cairo_set_source(cr, pat);
            cairo_pattern_destroy(pat);
            cairo_fill(cr);
        }
        if (pen != nullptr) {
            const bool dashed = pen->IsCosmetic() && CosmeticDash(pen->style).count != 0;
            auto stroke = [&](const Path& part, int phase) {
                AddPath(cr, part, true, pen->width, &limit);
                SetPenStroke(cr, *pen, pen->IsCosmetic());
                if (part.kind == Path::Rect)
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                if (dashed && pen->bkMode == OPAQUE) {
                    cairo_set_dash(cr, nullptr, 0, 0);
                    SetSourceColor(cr, pen->bkColor);
                    cairo_stroke_preserve(cr);
                }
                if (dashed)
                    SetCosmeticDash(cr, *pen, phase);
                SetSourceColor(cr, pen->color);
                cairo_stroke(cr);
            };
            int phase = info.dashPhase != nullptr ? *info.dashPhase : 0;
            if (path.kind != Path::Polyline) {
                stroke(path, phase);
            } else {
                // Cairo's stroker slows down more than linearly on long dense
                // polylines: stroke them in pieces that share their end points.
                ForEachPolylinePiece(path, [&](const Path& part) {
                    stroke(part, phase);
                    phase =
                        CosmeticDashAdvance(part.points, part.counts[0], false, pen->style, phase);
                });
            }
        }
        cairo_destroy(cr);
        s.MarkDirty();
    }
};

bool ImageSurface::DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                            const DrawInfo& info)
{
    if (pen == nullptr && brush == nullptr)
        return true;
    if ((path.kind == Path::Polyline || path.kind == Path::Polygon) &&
        (path.points == nullptr || path.counts == nullptr))
        return false;
    if (m_antialias) {
        // Thin solid lines and outlines go through our coverage walk, linear in their points.
        if (pen != nullptr && (path.kind == Path::Polyline || path.kind == Path::Polygon) &&
            CoverageStrokes(*pen, info.rop2)) {
            if (brush != nullptr && path.kind == Path::Polygon)
                Impl::SmoothPath(*this, path, nullptr, brush, info);
            Flush();
            StrokeCoverage(CoverageTarget{m_data, m_width, m_height, m_stride}, path, pen->color,
                           info.clip);
            MarkDirty();
            return true;
        }
        Impl::SmoothPath(*this, path, pen, brush, info);
        return true;
    }
    Flush();
    Impl::AliasedPath(*this, path, pen, brush, info);
    MarkDirty();
    return true;
}

bool ImageSurface::FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info)
{
    Flush();
    Impl::FillSpans(*this, rect, brush, info.rop2, info);
    MarkDirty();
    return true;
}

bool ImageSurface::DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info)
{
    Flush();
    cairo_t* cr = cairo_create(CairoSurface());
    SetCairoClip(cr, info);
    // Glyphs keep the font's own quality (smooth unless it asks for
    // NONANTIALIASED_QUALITY); the antialiased mode smooths them all.
    TextRun r = run;
    r.antialias = run.antialias || m_antialias;
    face.Draw(cr, r);
    cairo_destroy(cr);
    MarkDirty();
    return true;
}

void ImageSurface::UseStrokeStencils(bool bUse)
{
    g_strokeStencils.store(bUse, std::memory_order_relaxed);
}

void ImageSurface::UseSmallStampPath(bool bUse)
{
    g_smallStampPath.store(bUse, std::memory_order_relaxed);
}

bool ImageSurface::Blit(const BlitRequest& q, const DrawInfo& info)
{
    const unsigned table = (q.rop >> 16) & 0xFF;
    const bool needSource = UsesSource(table);
    const bool needPattern = UsesPattern(table);
    if (needSource && (q.source == nullptr || q.source->data == nullptr))
        return false;
    if (needPattern && q.pattern == nullptr)
        return true; // a hollow brush paints nothing
    if (q.cx == 0 || q.cy == 0)
        return true;
    Flush();
    // Normalised destination and the mirroring it implies.
    const int64_t dl = q.cx >= 0 ? q.x : int64_t{q.x} + q.cx;
    const int64_t dt = q.cy >= 0 ? q.y : int64_t{q.y} + q.cy;
    const int64_t dw = q.cx >= 0 ? q.cx : -int64_t{q.cx};
    const int64_t dh = q.cy >= 0 ? q.cy : -int64_t{q.cy};
    int64_t sl = 0, st = 0, sw = 1, sh = 1;
    bool mirrorX = false, mirrorY = false;
    PixelView src{};
    std::vector<uint32_t> copy;
    if (needSource) {
        if (q.cxSrc == 0 || q.cySrc == 0)
            return true;
        sl = q.cxSrc >= 0 ? q.xSrc : int64_t{q.xSrc} + q.cxSrc;
        st = q.cySrc >= 0 ? q.ySrc : int64_t{q.ySrc} + q.cySrc;
        sw = q.cxSrc >= 0 ? q.cxSrc : -int64_t{q.cxSrc};
        sh = q.cySrc >= 0 ? q.cySrc : -int64_t{q.cySrc};
        mirrorX = (q.cx < 0) != (q.cxSrc < 0);
        mirrorY = (q.cy < 0) != (q.cySrc < 0);
        src = *q.source;
        if (src.data == m_data) {
            // Overlapping copy within one image: read from a snapshot.
            copy.assign(static_cast<size_t>(m_height) * static_cast<size_t>(m_stride / 4), 0);
            std::memcpy(copy.data(), m_data, copy.size() * 4);
            src.data = copy.data();
        }
    }
    const RECT dst{static_cast<LONG>(std::max<int64_t>(dl, 0)),
                   static_cast<LONG>(std::max<int64_t>(dt, 0)),
                   static_cast<LONG>(std::min<int64_t>(dl + dw, m_width)),
                   static_cast<LONG>(std::min<int64_t>(dt + dh, m_height))};
    if (dst.left >= dst.right || dst.top >= dst.bottom)
        return true;
    if (needSource && !needPattern && dw == sw && dh == sh && !mirrorX && !mirrorY) {
        // Unstretched, as chart markers are stamped: every destination pixel takes the
        // source pixel at the same offset, so no runs are needed and nothing is allocated.
        // Where the source image ends the destination stays, as in the general case.
        const RECT fit{static_cast<LONG>(std::max<int64_t>(dst.left, dl - sl)),
                       static_cast<LONG>(std::max<int64_t>(dst.top, dt - st)),
                       static_cast<LONG>(std::min<int64_t>(dst.right, dl - sl + src.width)),
                       static_cast<LONG>(std::min<int64_t>(dst.bottom, dt - st + src.height))};
        if (fit.left >= fit.right || fit.top >= fit.bottom)
            return true;
        const ptrdiff_t srcStep = src.stride / 4;
        ForEachClip(info, m_width, m_height, [&](const RECT& c) {
            const int x0 = std::max(c.left, fit.left), x1 = std::min(c.right, fit.right);
            const int y0 = std::max(c.top, fit.top), y1 = std::min(c.bottom, fit.bottom);
            for (int y = y0; y < y1; ++y) {
                uint32_t* row = Row(y);
                const uint32_t* line = src.data + (int64_t{y} - dt + st) * srcStep;
                const int64_t shift = sl - dl; // source column of destination column x: x + shift
                switch (table) {
                case 0x88: // SRCAND
                    StampRow<0x88>(row + x0, line + x0 + shift, x1 - x0);
                    break;
                case 0xCC: // SRCCOPY
                    StampRow<0xCC>(row + x0, line + x0 + shift, x1 - x0);
                    break;
                default:
                    for (int x = x0; x < x1; ++x)
                        row[x] = Rop3(table, 0, line[x + shift] & kMask, row[x] & kMask);
                    break;
                }
            }
        });
        MarkDirty();
        return true;
    }
    const bool combine = needSource && q.stretchMode != COLORONCOLOR;
    if (g_smallStampPath.load(std::memory_order_relaxed) && needSource && !needPattern &&
        dw <= kSmallStamp && dh <= kSmallStamp && sw <= kSmallStamp && sh <= kSmallStamp &&
        dl > -kSmallStamp && dt > -kSmallStamp && sl > -kSmallStamp && st > -kSmallStamp &&
        sl < INT32_MAX / 4 && st < INT32_MAX / 4) {
        // A small stretched stamp (a marker one pixel larger or smaller than its image, as
        // mapping modes make them): the runs of the general case, in 32 bits, kept for the
        // next stamp of the same geometry, then the same pixels.
        if (!m_stampRuns)
            m_stampRuns = std::make_unique<StampRuns>();
        if (const StretchedStamp* k = m_stampRuns->Stretched(
                src, static_cast<int32_t>(sl), static_cast<int32_t>(st), static_cast<int32_t>(sw),
                static_cast<int32_t>(sh), static_cast<int32_t>(dw), static_cast<int32_t>(dh),
                mirrorX, mirrorY, q.stretchMode)) {
            const uint32_t* image = k->image.data();
            ForEachClip(info, m_width, m_height, [&](const RECT& c) {
                const int x0 = std::max(c.left, dst.left), x1 = std::min(c.right, dst.right);
                const int y0 = std::max(c.top, dst.top), y1 = std::min(c.bottom, dst.bottom);
                for (int y = y0; y < y1; ++y) {
                    uint32_t* row = Row(y);
                    // Destination column x takes the image's column x - dl.
                    const uint32_t* line = image + (int64_t{y} - dt) * dw - dl;
                    switch (table) {
                    case 0x88: // SRCAND
                        StampRow<0x88>(row + x0, line + x0, x1 - x0);
                        break;
                    case 0xCC: // SRCCOPY
                        StampRow<0xCC>(row + x0, line + x0, x1 - x0);
                        break;
                    default:
                        for (int x = x0; x < x1; ++x)
                            row[x] = Rop3(table, 0, line[x] & kMask, row[x] & kMask);
                        break;
                    }
                }
            });
            MarkDirty();
            return true;
        }
        const AxisRuns& colRuns = m_stampRuns->Get(
            static_cast<int32_t>(dst.left - dl), static_cast<int32_t>(dst.right - dl),
            static_cast<int32_t>(dw), static_cast<int32_t>(sl), static_cast<int32_t>(sw), mirrorX,
            src.width, combine);
        const AxisRuns& rowRuns = m_stampRuns->Get(
            static_cast<int32_t>(dst.top - dt), static_cast<int32_t>(dst.bottom - dt),
            static_cast<int32_t>(dh), static_cast<int32_t>(st), static_cast<int32_t>(sh), mirrorY,
            src.height, combine);
        const SourceRun* cols = colRuns.runs;
        const SourceRun* rows = rowRuns.runs;
        const int srcStride = src.stride / 4;
        // Enlarging (or without combining) every column takes one source pixel: its index
        // is read from a plain table, so the loop is a gather and nothing else.
        const bool oneColumn = colRuns.single;
        const int* columnOf = colRuns.first;
        ForEachClip(info, m_width, m_height, [&](const RECT& c) {
            const int x0 = std::max(c.left, dst.left), x1 = std::min(c.right, dst.right);
            const int y0 = std::max(c.top, dst.top), y1 = std::min(c.bottom, dst.bottom);
            for (int y = y0; y < y1; ++y) {
                uint32_t* row = Row(y);
                const SourceRun& ry = rows[y - dst.top];
                if (ry.first >= ry.last)
                    continue; // outside the source: the destination stays
                const uint32_t* line = src.data + static_cast<ptrdiff_t>(ry.first) * srcStride;
                const bool oneRow = ry.last - ry.first == 1;
                if (oneRow && oneColumn) {
                    const int* at = columnOf - dst.left;
                    if (table == 0x88) {
                        for (int x = x0; x < x1; ++x)
                            row[x] = line[at[x]] & row[x] & kMask;
                    } else {
                        for (int x = x0; x < x1; ++x)
                            row[x] = Rop3(table, 0, line[at[x]] & kMask, row[x] & kMask);
                    }
                    continue;
                }
                for (int x = x0; x < x1; ++x) {
                    const SourceRun& rx = cols[x - dst.left];
                    if (rx.first >= rx.last)
                        continue;
                    const uint32_t sp =
                        oneRow && rx.last - rx.first == 1
                            ? line[rx.first] & kMask
                            : CombineSource(src.data, srcStride, rx, ry, q.stretchMode);
                    row[x] =
                        table == 0x88 ? (sp & row[x] & kMask) : Rop3(table, 0, sp, row[x] & kMask);
                }
            }
        });
        MarkDirty();
        return true;
    }
    // The source pixels behind every destination column and row, as runs of
    // source coordinates (empty where the source image ends).
    // Kept per thread: stamps are blitted by the thousand, and each would allocate both.
    thread_local std::vector<SourceRun> threadCols, threadRows;
    std::vector<SourceRun>& cols = threadCols; // looked up once, not per pixel
    std::vector<SourceRun>& rows = threadRows;
    if (needSource) {
        SourceRuns(dst.left - dl, dst.right - dl, dw, sl, sw, mirrorX, src.width, combine, cols);
        SourceRuns(dst.top - dt, dst.bottom - dt, dh, st, sh, mirrorY, src.height, combine, rows);
    }
    const int srcStride = src.stride / 4;
    ForEachClip(info, m_width, m_height, [&](const RECT& c) {
        const int x0 = std::max(c.left, dst.left), x1 = std::min(c.right, dst.right);
        const int y0 = std::max(c.top, dst.top), y1 = std::min(c.bottom, dst.bottom);
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = Row(y);
            const SourceRun* ry = needSource ? &rows[static_cast<size_t>(y - dst.top)] : nullptr;
            if (ry != nullptr && ry->first >= ry->last)
                continue; // outside the source: the destination stays
            if (needSource && !needPattern && ry->last - ry->first == 1) {
                // One source row: where a column also takes one pixel, it is read directly.
                const uint32_t* line = src.data + static_cast<ptrdiff_t>(ry->first) * srcStride;
                for (int x = x0; x < x1; ++x) {
                    const SourceRun& rx = cols[static_cast<size_t>(x - dst.left)];
                    if (rx.first >= rx.last)
                        continue;
                    const uint32_t sp =
                        rx.last - rx.first == 1
                            ? line[rx.first] & kMask
                            : CombineSource(src.data, srcStride, rx, *ry, q.stretchMode);
                    row[x] =
                        table == 0x88 ? (sp & row[x] & kMask) : Rop3(table, 0, sp, row[x] & kMask);
                }
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                uint32_t s = 0, p = 0;
                if (needSource) {
                    const SourceRun& rx = cols[static_cast<size_t>(x - dst.left)];
                    if (rx.first >= rx.last)
                        continue;
                    s = CombineSource(src.data, srcStride, rx, *ry, q.stretchMode);
                }
                if (needPattern && !BrushPixel(*q.pattern, x, y, p))
                    p = ToPixel(q.pattern->bkColor);
                row[x] = Rop3(table, p, s, row[x] & kMask);
            }
        }
    });
    if (cols.capacity() > 65536 || rows.capacity() > 65536) {
        std::vector<SourceRun>().swap(cols); // a huge blit keeps nothing
        std::vector<SourceRun>().swap(rows);
    }
    MarkDirty();
    return true;
}

} // namespace vrk::gdi
