// The drawing members of DeviceContext: logical coordinates in, device
// primitives out. Everything far outside the surface is clipped here against
// the guard of +-kDeviceLimit in double arithmetic before any surface sees it.
#include <vrk07/platform/gdi/detail/CairoPaint.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/Geometry.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/PointMapping.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vrk::gdi {

namespace {

// The same bound as kDeviceLimit, held as a double so that rounding and clipping compare in one
// type.
constexpr double kLimit = kDeviceLimit;
constexpr RectD kGuard{-kLimit, -kLimit, kLimit, kLimit};

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Limiting comes after rounding, so
// a clipped point cannot be pushed past the guard by the rounding step.
LONG Round(double v)
{
    return Saturate(std::round(v), kLimit);
}

// The results are not limited here: callers compare them with kGuard and clip where needed. The
// vector is resized to n and overwritten, so one vector can serve several calls.
void MapPoints(const DeviceContext& dc, const POINT* pts, int n, std::vector<PointD>& out)
{
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int64_t x, y;
        dc.LPtoDP64(pts[i].x, pts[i].y, x, y);
        dc.ToSurface(x, y);
        out[static_cast<size_t>(i)] = PointD{static_cast<double>(x), static_cast<double>(y)};
    }
}

// A device rectangle of two logical corners, on the surface, normalised and
// limited to the guard.
RECT SurfaceRect(const DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    // The corners may come in either order, and the mapping may flip an axis, so minimum and
    // maximum are taken after mapping. With a one-to-one mapping, (10,50) and (30,20) give left
    // 10, top 20, right 30, bottom 50.
    int64_t ax, ay, bx, by;
    dc.LPtoDP64(x1, y1, ax, ay);
    dc.LPtoDP64(x2, y2, bx, by);
    dc.ToSurface(ax, ay);
    dc.ToSurface(bx, by);
    const int64_t lim = kDeviceLimit;
    return RECT{Saturate(std::min(ax, bx), lim), Saturate(std::min(ay, by), lim),
                Saturate(std::max(ax, bx), lim), Saturate(std::max(ay, by), lim)};
}

// Also catches a rectangle wholly beyond the guard: both of its edges on that axis saturate to the
// same limit, which leaves no extent.
bool EmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

// ---- lines -------------------------------------------------------------------

BOOL DeviceContext::StrokePolyline(const POINT* pts, int n, bool continueDash, const char* op)
{
    // The address of the by-value n serves as a size array of one entry; it lives until the call
    // returns.
    return StrokePolylines(pts, &n, 1, continueDash, op);
}

namespace {

// The surface points of a stroke, kept from one stroke to the next on each thread: a long
// line then meets pages already touched. Held beyond a stroke only up to a bound.
struct StrokeBuffers
{
    std::vector<POINT> points;
    std::vector<int> counts;
    // Set while a stroke on this thread is using the buffers. A stroke that starts in the meantime
    // must not clear them and takes its own set instead.
    bool busy = false;

    // Must run after the surface has drawn, since the path points straight into these vectors.
    // Clearing keeps the capacity, which is what the next stroke reuses; above 2,097,152 points
    // the memory is offered back.
    void Release()
    {
        constexpr size_t kKeep = size_t{1} << 21; // points kept for the next stroke
        points.clear();
        counts.clear();
        if (points.capacity() > kKeep) {
            points.shrink_to_fit();
        }
        busy = false;
    }
};

// The logical bounds of a polyline's points. The mapping is monotone on each axis, so their
// corners tell whether every point maps within the guard.
struct LogicalBounds
{
    // Inclusive on all four sides: r and b are the largest coordinates of a point, not one past
    // them.
    LONG l, t, r, b;

    // Takes the caller's box as it is; it has to contain all the points it stands for.
    explicit LogicalBounds(const RECT& box) : l(box.left), t(box.top), r(box.right), b(box.bottom)
    {
    }

    // Reads pts[0] without a test, so n must be at least 1.
    LogicalBounds(const POINT* pts, int n) : l(pts[0].x), t(pts[0].y), r(pts[0].x), b(pts[0].y)
    {
        for (int i = 1; i < n; ++i) {
            l = std::min(l, pts[i].x);
            r = std::max(r, pts[i].x);
            t = std::min(t, pts[i].y);
            b = std::max(b, pts[i].y);
        }
    }

    // Two opposite corners are enough, whichever way an axis runs. A corner exactly on the limit
    // still counts as inside, the same test that StrokePolylines makes point by point.
    bool WithinGuard(const DeviceContext& dc) const
    {
        const int64_t lim = kDeviceLimit;
        for (const POINT& c : {POINT{l, t}, POINT{r, b}}) {
            int64_t x, y;
            dc.LPtoDP64(c.x, c.y, x, y);
            dc.ToSurface(x, y);
            if (x < -lim || x > lim || y < -lim || y > lim)
                return false;
        }
        return true;
    }
};

// The pixel length of a cosmetic segment, by which it moves the dash position on.
int64_t CosmeticLength(const POINT& a, const POINT& b)
{
    // The longer of the two axis distances: from (0,0) to (5,3) is 5 pixels. Widening to 64 bits
    // first keeps the difference of two far-apart coordinates from overflowing.
    return std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
}

} // namespace

// Maps up to kPiece + 1 points into a stack array, draws them as one polyline and moves phase on
// for the next piece. A false result means that nothing was drawn and phase is unchanged. A box
// passed in replaces the scan of the points, so it must enclose all of them.
bool DeviceContext::StrokePiece(const POINT* pts, int n, const DevicePen& pen,
                                const DashPattern& dash, int& phase, const char* op,
                                const RECT* box)
{
    // kPiece segments have kPiece + 1 end points.
    POINT piece[kPiece + 1];
    if (n < 2 || n > kPiece + 1)
        return false;
    const PointMapping map(*this);
    const LogicalBounds bounds = box != nullptr ? LogicalBounds(*box) : LogicalBounds(pts, n);
    // The bulk mapping is used when the bounds qualify for it. Otherwise the points are mapped
    // singly, and then the guard has to be tested first.
    if (map.RunApplies(bounds.l, bounds.t, bounds.r, bounds.b, kDeviceLimit)) {
        const RECT box{bounds.l, bounds.t, bounds.r, bounds.b};
        map.MapRun(pts, n, piece, &box);
    } else {
        // This test is what makes the narrowing casts below lossless, since the loop itself does
        // not look at the limits again.
        if (!bounds.WithinGuard(*this))
            return false;
        for (int k = 0; k < n; ++k) {
            int64_t x, y;
            map.Map(pts[k].x, pts[k].y, x, y);
            piece[k] = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
        }
    }
    DrawInfo info = MakeInfo(op);
    // The surface gets the address of the caller's phase, so the dash starts where the previous
    // piece left off.
    info.dashPhase = &phase;
    info.logical = pts;
    info.nLogical = n;
    // Stays -1 unless the surface reports a position of its own, which then takes precedence over
    // the length computed below.
    int after = -1;
    info.dashPhaseAfter = &after;
    int count = n;
    Path path;
    path.kind = Path::Polyline;
    path.points = piece;
    path.counts = &count;
    path.nSubPaths = 1;
    m_surface->DrawPath(path, &pen, nullptr, info);
    if (after >= 0) {
        phase = after; // the surface walked the dash
    } else if (dash.total != 0) {
        // Reducing the 64-bit length before adding keeps the sum within int. With phase 5, a
        // pattern of 8 and 21 pixels moved, 21 % 8 is 5 and (5 + 5) % 8 gives 2. A total of 0
        // means no pattern and must not reach the division.
        int64_t moved = 0;
        for (int k = 1; k < n; ++k)
            moved += CosmeticLength(piece[k - 1], piece[k]);
        phase = static_cast<int>((phase + moved % dash.total) % dash.total);
    }
    return true;
}

// Tells whether PolylinePiece can be used at all in the present state. A context without a surface
// also answers false, because the cast of a null pointer yields null.
bool DeviceContext::DrawsPolylinePieces() const
{
    DevicePen pen;
    const auto* image = dynamic_cast<const ImageSurface*>(m_surface.get());
    return MakePen(pen) && pen.IsCosmetic() && image != nullptr && !image->GetAntialias() &&
           m_state.rop2 == R2_COPYPEN;
}

// Draws one piece of a longer line whose dash position the caller keeps in phase; the context's
// own dashPhase is neither read nor changed. False means nothing was drawn and the caller needs
// another way, for instance when n exceeds kPiece + 1 or the piece leaves the guard.
bool DeviceContext::PolylinePiece(const POINT* pts, int n, int& phase, const RECT* bounds)
{
    if (pts == nullptr || n < 2 || !DrawsPolylinePieces())
        return false;
    // Counts as drawn, but phase does not move on.
    if (ClipIsEmpty())
        return true;
    DevicePen pen;
    // The result needs no test, as DrawsPolylinePieces has just succeeded with the same pen.
    MakePen(pen);
    return StrokePiece(pts, n, pen, CosmeticDash(pen.style), phase, "Polyline", bounds);
}

// Strokes nPolys polylines laid end to end in pts. It takes one of three ways: pieces for a long
// thin line, one bulk mapping when the bounds allow it, or point by point with clipping to the
// guard. The sizes must add up to at least 1 and fit an int. On the paths that draw,
// m_state.dashPhase is overwritten, so callers that must not disturb it save and restore it.
BOOL DeviceContext::StrokePolylines(const POINT* pts, const int* sizes, int nPolys,
                                    bool continueDash, const char* op)
{
    // The pen is tested before the surface, so a null pen succeeds even on a context that has no
    // surface.
    DevicePen pen;
    if (!MakePen(pen))
        return TRUE; // the null pen draws nothing
    if (!m_surface)
        return FALSE;
    // Strokes that do not continue a line begin their pattern at 0.
    int phase = continueDash ? m_state.dashPhase : 0;
    // Returns before dashPhase is written, so a line that is clipped away entirely leaves the dash
    // position where it was.
    if (ClipIsEmpty())
        return TRUE;
    long long total = 0;
    for (int i = 0; i < nPolys; ++i)
        total += sizes[i];
    const int n = static_cast<int>(total);
    const DashPattern dash = CosmeticDash(pen.style);
    // Only LineTo and PolylineTo carry the dash position on; the other callers keep theirs.
    const bool advance = continueDash && pen.IsCosmetic() && dash.total != 0;
    // A long polyline of a one-pixel pen on an aliased image goes to the surface in pieces
    // that share their end points, so that its points pass through the cache once. Such a
    // pen paints every segment on its own, and the dash position is carried from piece to
    // piece, so the pixels are those of the whole line. Not where a point needs clipping to
    // the guard: each clipped run would start at the line's own dash position.
    const auto* image = dynamic_cast<const ImageSurface*>(m_surface.get());
    // The scan of all the points stands last, so that it is made only when the cheaper conditions
    // hold.
    if (nPolys == 1 && n > 2 * kPiece && pen.IsCosmetic() && image != nullptr &&
        !image->GetAntialias() && LogicalBounds(pts, n).WithinGuard(*this)) {
        const int start = phase;
        // The last point of a piece is the first of the next. If kPiece were 4, ten points would
        // go out as 0 to 4, 4 to 8 and 8 to 9. Stopping at n - 1 means that a piece has at least
        // two points.
        for (int at = 0; at < n - 1;) {
            const int end = std::min(n, at + kPiece + 1);
            StrokePiece(pts + at, end - at, pen, dash, phase, op);
            at = end - 1;
        }
        // The pieces always move phase along, as they need it among themselves; it is kept for
        // later calls only when this stroke continues a line.
        m_state.dashPhase = advance ? phase : start;
        return TRUE;
    }
    // Kept per thread, so no lock is needed. The busy flag covers a stroke begun on the same
    // thread before this one has finished; that one works in its own buffers and frees them on
    // return.
    thread_local StrokeBuffers shared;
    StrokeBuffers own;
    StrokeBuffers& buffers = shared.busy ? own : shared;
    buffers.busy = true;
    std::vector<POINT>& ipts = buffers.points;
    std::vector<int>& counts = buffers.counts;
    ipts.clear();
    counts.clear();
    ipts.reserve(static_cast<size_t>(n));
    int64_t moved = 0; // pixels along all the polylines drawn
    const PointMapping map(*this);
    const int64_t lim = kDeviceLimit;
    std::vector<PointD> dev;
    // All the points within reach of the lanes (and so of the guard): mapped in one pass.
    const LogicalBounds bounds(pts, n);
    // When this holds, no point needs clipping, the counts are simply the sizes given, and the
    // loop over single polylines further down is skipped.
    const bool run = map.RunApplies(bounds.l, bounds.t, bounds.r, bounds.b, lim);
    if (run) {
        ipts.resize(static_cast<size_t>(n));
        const RECT box{bounds.l, bounds.t, bounds.r, bounds.b};
        map.MapRun(pts, n, ipts.data(), &box);
        counts.assign(sizes, sizes + nPolys);
        if (advance) {
            // Adds up the distances over the whole array first, including the jumps between
            // polylines, which are taken out afterwards.
            for (size_t k = 1; k < ipts.size(); ++k)
                moved += CosmeticLength(ipts[k - 1], ipts[k]);
            // The steps from the end of one polyline to the start of the next are no segments.
            size_t end = 0;
            // With sizes 3 and 2, end becomes 3 and the step from point 2 to point 3 is
            // subtracted. The last polyline has no successor, hence i + 1 < nPolys.
            for (int i = 0; i + 1 < nPolys; ++i) {
                end += static_cast<size_t>(sizes[i]);
                moved -= CosmeticLength(ipts[end - 1], ipts[end]);
            }
        }
    }
    const POINT* part = pts;
    for (int i = 0; i < nPolys && !run; ++i) {
        const size_t m = static_cast<size_t>(sizes[i]);
        // Marks where this polyline begins in the shared array, so that its points can be dropped
        // again if a later one turns out to lie beyond the guard.
        const size_t first = ipts.size();
        bool inside = true;
        for (size_t k = 0; k < m; ++k) {
            int64_t x, y;
            map.Map(part[k].x, part[k].y, x, y);
            // The limits are tested on the 64-bit values, before the casts to LONG could cut them
            // off.
            if (x < -lim || x > lim || y < -lim || y > lim) {
                inside = false;
                break;
            }
            ipts.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
        }
        if (inside) {
            counts.push_back(sizes[i]);
            if (advance) {
                for (size_t k = first + 1; k < ipts.size(); ++k)
                    moved += CosmeticLength(ipts[k - 1], ipts[k]);
            }
        } else {
            // Beyond the guard: clipped to it in double arithmetic, in runs.
            ipts.resize(first);
            MapPoints(*this, part, static_cast<int>(m), dev);
            std::vector<std::vector<PointD>> runs;
            ClipPolyline(dev.data(), m, kGuard, runs);
            // A line that leaves the guard and comes back gives several runs. Each becomes a
            // subpath of its own, so no stray segment joins the exit point to the next entry
            // point.
            for (const auto& run : runs) {
                const size_t start = ipts.size();
                for (const PointD& p : run)
                    ipts.push_back(POINT{Round(p.x), Round(p.y)});
                counts.push_back(static_cast<int>(run.size()));
                if (advance) {
                    for (size_t k = start + 1; k < ipts.size(); ++k)
                        moved += CosmeticLength(ipts[k - 1], ipts[k]);
                }
            }
        }
        part += m;
    }
    // Clipping may have left nothing, and then the surface is not called.
    if (!counts.empty()) {
        DrawInfo info = MakeInfo(op);
        info.logical = pts;
        info.nLogical = n;
        // The surface reads the starting position through this pointer, so phase may be advanced
        // only after DrawPath has returned.
        info.dashPhase = &phase;
        Path path;
        path.kind = Path::Polyline;
        path.points = ipts.data();
        path.counts = counts.data();
        path.nSubPaths = static_cast<int>(counts.size());
        m_surface->DrawPath(path, &pen, nullptr, info);
        if (advance)
            phase = static_cast<int>((phase + moved % dash.total) % dash.total);
    }
    // The path above points into these buffers, so they are given back only now.
    buffers.Release();
    m_state.dashPhase = phase;
    return TRUE;
}

// Starting a new line also restarts the dash pattern, so the next LineTo begins at position 0.
POINT DeviceContext::MoveTo(int x, int y)
{
    POINT old = m_state.position;
    m_state.position = POINT{x, y};
    m_state.dashPhase = 0;
    return old;
}

// Continues the dash pattern from the previous LineTo or PolylineTo. The position moves to the new
// point even when the stroke fails or nothing is visible.
BOOL DeviceContext::LineTo(int x, int y)
{
    const POINT seg[2] = {m_state.position, POINT{x, y}};
    BOOL ok = StrokePolyline(seg, 2, true, "LineTo");
    m_state.position = POINT{x, y};
    return ok;
}

BOOL DeviceContext::Polyline(const POINT* pts, int n)
{
    if (pts == nullptr || n < 2)
        return FALSE;
    // The stroke stores its own dash position in the state, which would otherwise break the
    // pattern of a later LineTo.
    const int keep = m_state.dashPhase;
    BOOL ok = StrokePolyline(pts, n, false, "Polyline");
    m_state.dashPhase = keep; // Polyline does not touch the current position's line
    return ok;
}

// One point is enough here, because the current position is put in front of it as the start of the
// first segment.
BOOL DeviceContext::PolylineTo(const POINT* pts, int n)
{
    if (pts == nullptr || n < 1)
        return FALSE;
    std::vector<POINT> all;
    all.reserve(static_cast<size_t>(n) + 1);
    all.push_back(m_state.position);
    all.insert(all.end(), pts, pts + n);
    BOOL ok = StrokePolyline(all.data(), n + 1, true, "PolylineTo");
    // Moves to the last point given whatever the stroke returned, as LineTo does.
    m_state.position = pts[n - 1];
    return ok;
}

// Checks all the counts before drawing, so a bad one refuses the whole call with nothing painted.
// The polylines then go out as one stroke or one by one, and the dash position is put back in
// either case.
BOOL DeviceContext::PolyPolyline(const POINT* pts, const DWORD* counts, int nPolys)
{
    if (pts == nullptr || counts == nullptr || nPolys < 1)
        return FALSE;
    const int keep = m_state.dashPhase;
    // A solid pen paints the same pixels whether its polylines go to the surface one by one
    // or together; together they are one stroke on documents, however many there are.
    // Styled pens start their pattern anew on each polyline, so they go one by one.
    DevicePen pen;
    const bool solid = MakePen(pen) && pen.style == PS_SOLID;
    long long total = 0;
    for (int i = 0; i < nPolys; ++i) {
        // Counts are unsigned; one above 0x7FFFFFFF would turn negative when handed on as an int.
        if (counts[i] < 2 || counts[i] > 0x7FFFFFFF)
            return FALSE;
        total += counts[i];
    }
    // A recording keeps one item per polyline, as the calls were made.
    const bool recording = dynamic_cast<const RecordingSurface*>(m_surface.get()) != nullptr;
    // Only plain copying gives the same pixel however often it is painted. With an operation such
    // as R2_XORPEN, two crossing polylines can give different pixels drawn together than drawn
    // apart.
    if (solid && !recording && total <= 0x7FFFFFFF && m_state.rop2 == R2_COPYPEN) {
        std::vector<int> sizes(counts, counts + nPolys);
        StrokePolylines(pts, sizes.data(), nPolys, false, "PolyPolyline");
        m_state.dashPhase = keep;
        return TRUE;
    }
    const POINT* p = pts;
    for (int i = 0; i < nPolys; ++i) {
        StrokePolyline(p, static_cast<int>(counts[i]), false, "PolyPolyline");
        p += counts[i];
    }
    m_state.dashPhase = keep;
    return TRUE;
}

// ---- filled shapes -------------------------------------------------------------

BOOL DeviceContext::PolyPolygon(const POINT* pts, const int* counts, int nPolys)
{
    // Maps and clips each polygon on its own but hands them to the surface as one path, because
    // the fill mode decides about areas where several of them overlap.
    if (pts == nullptr || counts == nullptr || nPolys < 1)
        return FALSE;
    int total = 0;
    for (int i = 0; i < nPolys; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    if (!m_surface)
        return FALSE;
    DevicePen pen;
    DeviceBrush brush;
    const bool hasPen = MakePen(pen);
    const bool hasBrush = MakeBrush(m_state.brush.get(), brush);
    // With neither pen nor brush, or with an empty clip, there is nothing to paint and the call
    // succeeds.
    if ((!hasPen && !hasBrush) || ClipIsEmpty())
        return TRUE;
    std::vector<POINT> ipts;
    std::vector<int> outCounts;
    const POINT* p = pts;
    for (int i = 0; i < nPolys; ++i) {
        std::vector<PointD> dev;
        MapPoints(*this, p, counts[i], dev);
        p += counts[i];
        // The clipper runs only for a polygon that reaches beyond the guard. It may add or remove
        // points, which is why the count stored below is dev.size() and not counts[i].
        if (!AllInside(dev.data(), dev.size(), kGuard))
            dev = ClipPolygon(dev.data(), dev.size(), kGuard);
        // A polygon clipped away to fewer than two points is left out; the others are still drawn.
        if (dev.size() < 2)
            continue;
        for (const PointD& d : dev)
            ipts.push_back(POINT{Round(d.x), Round(d.y)});
        outCounts.push_back(static_cast<int>(dev.size()));
    }
    if (outCounts.empty())
        return TRUE;
    // The name follows the number of polygons asked for, not the number left after clipping. The
    // logical points are likewise the caller's complete, unclipped ones.
    DrawInfo info = MakeInfo(nPolys == 1 ? "Polygon" : "PolyPolygon");
    info.logical = pts;
    info.nLogical = total;
    Path path;
    path.kind = Path::Polygon;
    path.points = ipts.data();
    path.counts = outCounts.data();
    path.nSubPaths = static_cast<int>(outCounts.size());
    path.fillMode = m_state.polyFillMode;
    m_surface->DrawPath(path, hasPen ? &pen : nullptr, hasBrush ? &brush : nullptr, info);
    return TRUE;
}

BOOL DeviceContext::Polygon(const POINT* pts, int n)
{
    if (pts == nullptr || n < 2)
        return FALSE;
    return PolyPolygon(pts, &n, 1);
}

// Common path of Rectangle and Ellipse: the corners are mapped and ordered first, so the shape may
// be given from any corner. An absent pen or brush goes to the surface as null, and that part is
// not painted.
BOOL DeviceContext::DrawShape(Path::Kind kind, int x1, int y1, int x2, int y2, const char* op)
{
    if (!m_surface)
        return FALSE;
    DevicePen pen;
    DeviceBrush brush;
    const bool hasPen = MakePen(pen);
    const bool hasBrush = MakeBrush(m_state.brush.get(), brush);
    RECT r = SurfaceRect(*this, x1, y1, x2, y2);
    if (EmptyRect(r) || (!hasPen && !hasBrush) || ClipIsEmpty())
        return TRUE;
    // The style is read from the logical pen. Cosmetic pens are left out, so this applies to wider
    // frames alone.
    if (hasPen && !pen.IsCosmetic() &&
        (m_state.pen->pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME) {
        // The whole frame stays inside the rectangle.
        const int inset = std::min({pen.width / 2, static_cast<int>((r.right - r.left) / 2),
                                    static_cast<int>((r.bottom - r.top) / 2)});
        r = RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    }
    const POINT logical[2] = {POINT{x1, y1}, POINT{x2, y2}};
    DrawInfo info = MakeInfo(op);
    info.logical = logical;
    info.nLogical = 2;
    Path path;
    path.kind = kind;
    path.rect = r;
    m_surface->DrawPath(path, hasPen ? &pen : nullptr, hasBrush ? &brush : nullptr, info);
    return TRUE;
}

BOOL DeviceContext::Rectangle(int x1, int y1, int x2, int y2)
{
    return DrawShape(Path::Rect, x1, y1, x2, y2, "Rectangle");
}

BOOL DeviceContext::Ellipse(int x1, int y1, int x2, int y2)
{
    return DrawShape(Path::Ellipse, x1, y1, x2, y2, "Ellipse");
}

// Builds the outline in surface pixels, converts it back to logical points and lets Polygon do the
// painting, so pen, brush and clip are handled there.
BOOL DeviceContext::RoundRect(int x1, int y1, int x2, int y2, int w, int h)
{
    // Drawn as a polygon through the rounded outline.
    RECT r = SurfaceRect(*this, x1, y1, x2, y2);
    if (EmptyRect(r))
        return TRUE;
    SIZE corner = LPtoDP(SIZE{w, h});
    // w and h are full diameters of the corner ellipse, so they are halved, and held to half the
    // rectangle so that a corner takes at most half of a side. The sign of a flipped axis is
    // dropped.
    const double rx =
        std::min<double>(std::fabs(static_cast<double>(corner.cx)) / 2.0, (r.right - r.left) / 2.0);
    const double ry =
        std::min<double>(std::fabs(static_cast<double>(corner.cy)) / 2.0, (r.bottom - r.top) / 2.0);
    // Corners of less than a pixel cannot be seen, so the plain rectangle is drawn from the
    // original coordinates.
    if (rx < 1 || ry < 1)
        return Rectangle(x1, y1, x2, y2);
    std::vector<POINT> dev;
    // right and bottom are exclusive, so the outline runs through the last pixel inside them.
    const double l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    // Corner centres in the order top right, top left, bottom left, bottom right. This has to
    // match the angles below, where quarter q covers q * 90 to q * 90 + 90 degrees.
    const double cx[4] = {rr - rx, l + rx, l + rx, rr - rx};
    const double cy[4] = {t + ry, t + ry, b - ry, b - ry};
    // Nine points per quarter, both ends included, so 36 in all. The straight sides arise between
    // the last point of one corner and the first of the next.
    const int steps = 8;
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= steps; ++i) {
            const double a = (q * 90.0 + i * 90.0 / steps) * M_PI / 180.0;
            // The sine is subtracted because y grows downwards on the surface: at 90 degrees the
            // point lies above its centre.
            dev.push_back(POINT{static_cast<LONG>(std::lround(cx[q] + rx * std::cos(a))),
                                static_cast<LONG>(std::lround(cy[q] - ry * std::sin(a)))});
        }
    // Back to logical points so that the polygon path maps them as usual.
    std::vector<POINT> logical;
    logical.reserve(dev.size());
    // The origin is taken off first, as DPtoLP expects device coordinates and these are surface
    // ones.
    for (POINT p : dev)
        logical.push_back(DPtoLP(POINT{p.x - m_origin.x, p.y - m_origin.y}));
    return Polygon(logical.data(), static_cast<int>(logical.size()));
}

// ---- rectangles of a brush -----------------------------------------------------

BOOL DeviceContext::FillDeviceRect(const RECT& r, const DeviceBrush& brush, int rop2,
                                   const char* op, const POINT* logical, int nLogical)
{
    // r is already in surface coordinates. The logical points are only passed along in the draw
    // information and play no part in choosing the pixels here.
    if (!m_surface)
        return FALSE;
    if (EmptyRect(r) || ClipIsEmpty())
        return TRUE;
    DrawInfo info = MakeInfo(op);
    // The caller's operation replaces the one that MakeInfo set.
    info.rop2 = rop2;
    info.logical = logical;
    info.nLogical = nLogical;
    return m_surface->FillRect(r, brush, info) ? TRUE : FALSE;
}

BOOL DeviceContext::FillRect(const RECT& lr, GdiRecord* brushRecord)
{
    DeviceBrush brush;
    // A brush object that yields nothing to paint counts as success; a null record or an object of
    // another type is an error. FrameRect makes the same distinction.
    if (!MakeBrush(brushRecord, brush))
        return brushRecord != nullptr && brushRecord->type == OBJ_BRUSH ? TRUE : FALSE;
    const RECT r = SurfaceRect(*this, lr.left, lr.top, lr.right, lr.bottom);
    const POINT logical[2] = {POINT{lr.left, lr.top}, POINT{lr.right, lr.bottom}};
    // The fill copies the brush whatever drawing mode is selected in the context.
    return FillDeviceRect(r, brush, R2_COPYPEN, "FillRect", logical, 2);
}

BOOL DeviceContext::FrameRect(const RECT& lr, GdiRecord* brushRecord)
{
    DeviceBrush brush;
    if (!MakeBrush(brushRecord, brush))
        return brushRecord != nullptr && brushRecord->type == OBJ_BRUSH ? TRUE : FALSE;
    const RECT r = SurfaceRect(*this, lr.left, lr.top, lr.right, lr.bottom);
    if (EmptyRect(r))
        return TRUE;
    // The border is one logical unit wide, at least one pixel.
    const LONG bw = static_cast<LONG>(
        std::clamp<int64_t>(std::llabs(int64_t{LPtoDP(SIZE{1, 1}).cx}), 1, kDeviceLimit));
    const LONG bh = static_cast<LONG>(
        std::clamp<int64_t>(std::llabs(int64_t{LPtoDP(SIZE{1, 1}).cy}), 1, kDeviceLimit));
    const POINT logical[2] = {POINT{lr.left, lr.top}, POINT{lr.right, lr.bottom}};
    // Top and bottom strips take the full width, and the sides fill only the rows between them, so
    // no corner is painted twice. For a 10 by 8 rectangle with a border of 1, the sides cover rows
    // 1 to 6. In a very low rectangle the side strips come out empty and FillDeviceRect skips
    // them.
    const RECT parts[4] = {
        RECT{r.left, r.top, r.right, std::min(r.bottom, r.top + bh)},
        RECT{r.left, std::max(r.top, r.bottom - bh), r.right, r.bottom},
        RECT{r.left, r.top + bh, std::min(r.right, r.left + bw), r.bottom - bh},
        RECT{std::max(r.left, r.right - bw), r.top + bh, r.right, r.bottom - bh},
    };
    for (const RECT& p : parts)
        FillDeviceRect(p, brush, R2_COPYPEN, "FrameRect", logical, 2);
    return TRUE;
}

BOOL DeviceContext::FillSolidRect(const RECT& lr, COLORREF c)
{
    // As classic, the background colour becomes the fill colour.
    SetBkColor(c);
    DeviceBrush brush;
    brush.style = BS_SOLID;
    brush.color = c & 0xFFFFFF;
    const RECT r = SurfaceRect(*this, lr.left, lr.top, lr.right, lr.bottom);
    const POINT logical[2] = {POINT{lr.left, lr.top}, POINT{lr.right, lr.bottom}};
    return FillDeviceRect(r, brush, R2_COPYPEN, "FillSolidRect", logical, 2);
}

BOOL DeviceContext::InvertRect(const RECT& lr)
{
    // PatBlt takes a size, not a second corner: 10 to 30 becomes a width of 20. The left edge is
    // negated in 64 bits because the smallest int has no positive counterpart. DSTINVERT needs
    // neither source nor brush.
    return PatBlt(lr.left, lr.top, AddSat(lr.right, -int64_t{lr.left}),
                  AddSat(lr.bottom, -int64_t{lr.top}), DSTINVERT);
}

BOOL DeviceContext::DrawFocusRect(const RECT& lr)
{
    if (!m_surface)
        return FALSE;
    const RECT r = SurfaceRect(*this, lr.left, lr.top, lr.right, lr.bottom);
    if (EmptyRect(r) || ClipIsEmpty())
        return TRUE;
    // A dotted frame inverted into the pixels: drawing it twice removes it.
    DevicePen pen;
    // The pen is built here, so the one selected in the context does not matter. The transparent
    // background leaves the gaps between the dots untouched.
    pen.style = PS_ALTERNATE;
    pen.width = 1;
    pen.color = 0xFFFFFF;
    pen.bkMode = TRANSPARENT;
    DrawInfo info = MakeInfo("DrawFocusRect");
    // Exclusive-or with white flips the colour bits, and a second flip restores them. This holds
    // whatever mode the context has selected.
    info.rop2 = R2_XORPEN;
    Path path;
    path.kind = Path::Rect;
    path.rect = r;
    m_surface->DrawPath(path, &pen, nullptr, info);
    return TRUE;
}

// ---- pixels and blits ------------------------------------------------------------

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    if (!m_surface)
        return CLR_INVALID;
    int64_t dx, dy;
    LPtoDP64(x, y, dx, dy);
    ToSurface(dx, dy);
    // Tested on the 64-bit values, so the casts to int below cannot wrap round to a valid pixel.
    if (dx < 0 || dy < 0 || dx > INT32_MAX || dy > INT32_MAX)
        return CLR_INVALID;
    // A null region means that there is no clip to test. Contains is asked in surface coordinates,
    // hence after ToSurface.
    const Region* clip = EffectiveClip();
    if (clip != nullptr && !clip->Contains(static_cast<int>(dx), static_cast<int>(dy)))
        return CLR_INVALID;
    return m_surface->GetPixel(static_cast<int>(dx), static_cast<int>(dy));
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF c)
{
    if (!m_surface)
        return CLR_INVALID;
    int64_t dx, dy;
    LPtoDP64(x, y, dx, dy);
    ToSurface(dx, dy);
    if (dx < 0 || dy < 0 || dx > INT32_MAX || dy > INT32_MAX)
        return CLR_INVALID;
    // The draw information holds a pointer to this point, so it has to live until the surface call
    // returns.
    const POINT logical{x, y};
    DrawInfo info = MakeInfo("SetPixel");
    info.logical = &logical;
    info.nLogical = 1;
    return m_surface->SetPixel(static_cast<int>(dx), static_cast<int>(dy), c & 0xFFFFFF, info);
}

namespace {

// Bits 16 to 23 of the code are a truth table over pattern, source and destination. Entries that
// differ only in the source lie two bits apart; if any such pair differs, the source matters.
// SRCCOPY has 0xCC, which compares 0x33 with 0x00 and gives true; PATCOPY has 0xF0, which compares
// 0x30 with 0x30 and gives false.
bool RopUsesSource(DWORD rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

// The same test for the pattern, whose entries lie four bits apart: 0xF0 compares 0x0F with 0x00
// and gives true, 0xCC compares 0x0C with 0x0C and gives false.
bool RopUsesPattern(DWORD rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// Limits the size but keeps the sign, so an extent of -20 stays negative.
int ClampExtent(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, -kDeviceLimit, kDeviceLimit));
}

} // namespace

// Operations that need a source are refused, as there is none to give. A negative width or height
// is accepted, since SurfaceRect puts the corners in order.
BOOL DeviceContext::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    if (RopUsesSource(rop) || !m_surface)
        return FALSE;
    if (ClipIsEmpty())
        return TRUE;
    // The far corner is added up in 64 bits and limited to the int range, so a large x plus w
    // cannot wrap to the other side.
    const RECT r = SurfaceRect(
        *this, x, y, static_cast<int>(std::clamp<int64_t>(int64_t{x} + w, INT32_MIN, INT32_MAX)),
        static_cast<int>(std::clamp<int64_t>(int64_t{y} + h, INT32_MIN, INT32_MAX)));
    if (EmptyRect(r))
        return TRUE;
    DeviceBrush brush;
    const bool hasBrush = MakeBrush(m_state.brush.get(), brush);
    const POINT logical[2] = {POINT{x, y}, POINT{AddSat(x, w), AddSat(y, h)}};
    DrawInfo info = MakeInfo("PatBlt");
    info.logical = logical;
    info.nLogical = 2;
    // Plain brush copying goes through the surface's fill. Without a brush, PATCOPY falls through
    // to Blit with a null pattern.
    if (rop == PATCOPY && hasBrush) {
        info.rop2 = R2_COPYPEN;
        return m_surface->FillRect(r, brush, info) ? TRUE : FALSE;
    }
    BlitRequest q;
    // r is ordered and not empty, so both extents are positive here, unlike in StretchBlt.
    q.x = r.left;
    q.y = r.top;
    q.cx = r.right - r.left;
    q.cy = r.bottom - r.top;
    q.rop = rop;
    q.pattern = hasBrush ? &brush : nullptr;
    q.stretchMode = m_state.stretchMode;
    return m_surface->Blit(q, info) ? TRUE : FALSE;
}

BOOL DeviceContext::StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc,
                               int wSrc, int hSrc, DWORD rop)
{
    // Decided before src is looked at, so a null source context is fine for operations that do not
    // read one.
    if (!RopUsesSource(rop))
        return PatBlt(x, y, w, h, rop);
    if (src == nullptr || !m_surface || !src->m_surface)
        return FALSE;
    if (ClipIsEmpty())
        return TRUE;
    PixelView view;
    if (!src->m_surface->GetPixels(view))
        return FALSE;
    // Between a black-and-white bitmap and a colour one the classic rules
    // convert the source: white takes this context's background colour and
    // black its text colour; into black and white, pixels of the source's
    // background colour become white and all others black.
    const GdiRecord* srcBitmap = src->Current(OBJ_BITMAP);
    const GdiRecord* dstBitmap = Current(OBJ_BITMAP);
    const bool srcMono = srcBitmap != nullptr && srcBitmap->bitsPixel == 1;
    const bool dstMono = dstBitmap != nullptr && dstBitmap->bitsPixel == 1;
    // Declared at this level because view is made to point into it, and Blit reads the view at the
    // end of the function.
    std::vector<uint32_t> converted;
    // Two bitmaps that are both black-and-white or both not are used as they are.
    if (srcMono != dstMono && view.data != nullptr && view.width > 0 && view.height > 0) {
        const uint32_t white = 0xFFFFFF;
        const uint32_t bk = ImageSurface::ToPixel(m_state.bkColor & 0xFFFFFF);
        const uint32_t fg = ImageSurface::ToPixel(m_state.textColor & 0xFFFFFF);
        const uint32_t srcBk = ImageSurface::ToPixel(src->m_state.bkColor & 0xFFFFFF);
        converted.resize(static_cast<size_t>(view.width) * static_cast<size_t>(view.height));
        for (int y = 0; y < view.height; ++y) {
            // The stride counts bytes, so the row address is worked out on a byte pointer before
            // being read as pixels.
            const auto* row =
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(view.data) +
                                                  static_cast<ptrdiff_t>(y) * view.stride);
            uint32_t* out = converted.data() + static_cast<size_t>(y) * view.width;
            for (int x = 0; x < view.width; ++x) {
                // The top byte is masked off, so that it cannot spoil the comparison with white or
                // with the background colour.
                const uint32_t p = row[x] & 0xFFFFFF;
                out[x] = srcMono ? (p == white ? bk : fg) : (p == srcBk ? white : 0);
            }
        }
        view.data = converted.data();
        // The converted rows are packed without gaps, four bytes a pixel, so the source's stride
        // no longer applies.
        view.stride = view.width * 4;
    }
    int64_t dx0, dy0, dx1, dy1;
    LPtoDP64(x, y, dx0, dy0);
    // The far corner is mapped as a point of its own instead of scaling the width, so that blits
    // sharing an edge in logical units share it in pixels too.
    LPtoDP64(int64_t{x} + w, int64_t{y} + h, dx1, dy1);
    ToSurface(dx0, dy0);
    ToSurface(dx1, dy1);
    int64_t sx0, sy0, sx1, sy1;
    src->LPtoDP64(xSrc, ySrc, sx0, sy0);
    src->LPtoDP64(int64_t{xSrc} + wSrc, int64_t{ySrc} + hSrc, sx1, sy1);
    src->ToSurface(sx0, sy0);
    src->ToSurface(sx1, sy1);
    // An extent that maps to no pixels, on either side, leaves nothing to copy and is not an
    // error.
    if (dx1 == dx0 || dy1 == dy0 || sx1 == sx0 || sy1 == sy0)
        return TRUE;
    DeviceBrush brush;
    // Copies and masks such as SRCAND leave the brush out; only the others need it made.
    const bool hasBrush = RopUsesPattern(rop) && MakeBrush(m_state.brush.get(), brush);
    const POINT logical[2] = {POINT{x, y}, POINT{AddSat(x, w), AddSat(y, h)}};
    DrawInfo info = MakeInfo(w == wSrc && h == hSrc ? "BitBlt" : "StretchBlt");
    info.logical = logical;
    info.nLogical = 2;
    BlitRequest q;
    q.x = static_cast<int>(Saturate(dx0, kDeviceLimit));
    q.y = static_cast<int>(Saturate(dy0, kDeviceLimit));
    // The extents stay signed: running from 30 back to 10 gives -20, which tells the surface that
    // the axis is reversed. They come from the unlimited corners and are limited separately from
    // the position.
    q.cx = ClampExtent(dx1 - dx0);
    q.cy = ClampExtent(dy1 - dy0);
    q.source = &view;
    q.xSrc = static_cast<int>(Saturate(sx0, kDeviceLimit));
    q.ySrc = static_cast<int>(Saturate(sy0, kDeviceLimit));
    q.cxSrc = ClampExtent(sx1 - sx0);
    q.cySrc = ClampExtent(sy1 - sy0);
    q.rop = rop;
    q.pattern = hasBrush ? &brush : nullptr;
    q.stretchMode = m_state.stretchMode;
    return m_surface->Blit(q, info) ? TRUE : FALSE;
}

} // namespace vrk::gdi
