/*
 * Draws solid one-pixel lines with smooth edges straight into 32-bit pixels. StrokeCoverage works
 * out the area a path can reach and walks it in bands; each Band first gathers the coverage of all
 * segments, then blends the colour in once. Gathering first keeps joints and crossings from being
 * blended twice and standing out. CoverageStrokes is the test for whether a pen and drawing mode
 * suit this way of drawing.
 */
#include <vrk07/platform/gdi/detail/CoverageLine.h>

#include <vrk07/platform/gdi/detail/Region.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vrk::gdi {

namespace {

// Coverage is kept for at most this many pixels at a time; a larger area is
// walked band by band.
constexpr int64_t kBufferPixels = int64_t{1} << 24;

// Empty also holds for crossed edges, which arise when a path lies wholly outside the target or
// the clip.
struct Box
{
    int left = 0, top = 0, right = 0, bottom = 0; // right- and bottom-exclusive
    bool Empty() const { return right <= left || bottom <= top; }
};

// The coverage of one band of rows.
class Band
{
public:
    // The box must not be empty. A row starts with its minimum beyond its maximum, which is how
    // Compose recognises rows that nothing touched.
    Band(const Box& box) : m_box(box)
    {
        const int w = box.right - box.left;
        const int h = box.bottom - box.top;
        m_cov.assign(static_cast<size_t>(w) * h, 0);
        m_rowMin.assign(static_cast<size_t>(h), box.right);
        m_rowMax.assign(static_cast<size_t>(h), box.left - 1);
    }
    const Box& Bounds() const { return m_box; }

    // Keeps the larger of the old and new coverage, not the sum: 0.5 is stored as 128, and a later
    // 0.25 on that pixel changes nothing. Positions outside the band are dropped, so callers may
    // overshoot.
    void Put(int x, int y, double share)
    {
        if (x < m_box.left || x >= m_box.right || y < m_box.top || y >= m_box.bottom || share <= 0)
            return;
        const int v = std::min(255, static_cast<int>(share * 255 + 0.5));
        const size_t row = static_cast<size_t>(y - m_box.top);
        uint8_t& c = m_cov[row * static_cast<size_t>(m_box.right - m_box.left) +
                           static_cast<size_t>(x - m_box.left)];
        c = static_cast<uint8_t>(std::max<int>(c, v));
        m_rowMin[row] = std::min(m_rowMin[row], x);
        m_rowMax[row] = std::max(m_rowMax[row], x);
    }

    // One segment between pixel centres (continuous coordinates).
    void Segment(double x0, double y0, double x1, double y1)
    {
        // Cutting first also bounds the walk; a segment with far-off ends would otherwise step
        // through every column on the way.
        if (!Clip(x0, y0, x1, y1))
            return;
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        // A lone point has no direction to walk, so it fills its own pixel: 5.5 lies in pixel 5.
        if (dx == 0 && dy == 0) {
            Put(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 1);
            return;
        }
        // Walking the longer axis keeps the slope within -1 to 1, so each step touches only a few
        // pixels and no column is skipped.
        if (std::abs(dx) >= std::abs(dy))
            Walk(x0, y0, x1, y1, false);
        else
            Walk(y0, x0, y1, x1, true);
    }

    // Composes the band onto the pixels within clip.
    void Compose(const CoverageTarget& t, COLORREF color, const Region* clip) const
    {
        // COLORREF has red in its lowest byte while the pixels have it in bits 16 to 23, so the
        // channels are taken apart and put back in the other order.
        const uint32_t cr = color & 0xFF;
        const uint32_t cg = (color >> 8) & 0xFF;
        const uint32_t cb = (color >> 16) & 0xFF;
        const int w = m_box.right - m_box.left;
        auto span = [&](int y, int from, int to) { // [from, to)
            const size_t row = static_cast<size_t>(y - m_box.top);
            // Only the columns between the first and last touched one are visited.
            from = std::max(from, m_rowMin[row]);
            to = std::min(to, m_rowMax[row] + 1);
            if (from >= to)
                return;
            const uint8_t* cov = &m_cov[row * static_cast<size_t>(w)];
            auto* px = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                                   static_cast<ptrdiff_t>(y) * t.stride);
            for (int x = from; x < to; ++x) {
                const uint32_t a = cov[x - m_box.left];
                if (a == 0)
                    continue;
                const uint32_t d = px[x];
                const uint32_t na = 255 - a;
                // Adding 127 rounds the division to the nearest value. Black over 255 with a = 128
                // gives (255 * 127 + 127) / 255 = 127.
                const uint32_t r = (((d >> 16) & 0xFF) * na + cr * a + 127) / 255;
                const uint32_t g = (((d >> 8) & 0xFF) * na + cg * a + 127) / 255;
                const uint32_t b = ((d & 0xFF) * na + cb * a + 127) / 255;
                px[x] = (r << 16) | (g << 8) | b;
            }
        };
        for (int y = m_box.top; y < m_box.bottom; ++y) {
            const size_t row = static_cast<size_t>(y - m_box.top);
            if (m_rowMin[row] > m_rowMax[row])
                continue;
            if (clip == nullptr) {
                span(y, m_box.left, m_box.right);
                continue;
            }
            // Relies on the region's rectangles not overlapping, as a pixel in two of them would
            // be blended twice.
            for (const RECT& r : clip->Rects())
                if (y >= r.top && y < r.bottom)
                    span(y, std::max<int>(r.left, m_box.left), std::min<int>(r.right, m_box.right));
        }
    }

private:
    // Liang-Barsky against the band grown by a pixel (a line reaches a pixel beyond its
    // centre line); false when nothing is left.
    bool Clip(double& x0, double& y0, double& x1, double& y1) const
    {
        const double l = m_box.left - 1.0, r = m_box.right + 1.0;
        const double t = m_box.top - 1.0, b = m_box.bottom + 1.0;
        double t0 = 0, t1 = 1;
        const double dx = x1 - x0, dy = y1 - y0;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 - l, r - x0, y0 - t, b - y0};
        for (int i = 0; i < 4; ++i) {
            // The segment runs parallel to this edge: it is either wholly outside or not cut by
            // the edge.
            if (p[i] == 0) {
                if (q[i] < 0)
                    return false;
                continue;
            }
            // u is the fraction of the segment at which it crosses the edge; a negative p means it
            // enters there, a positive one that it leaves. With l = -1, a line from x = -11 to 9
            // has p = -20 and q = -10, so it enters at 0.5.
            const double u = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, u);
            else
                t1 = std::min(t1, u);
            if (t0 > t1)
                return false;
        }
        // Both ends are computed before any is stored, because each depends on the original x0 and
        // y0.
        const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
        const double bx = x0 + t1 * dx, by = y0 + t1 * dy;
        x0 = ax, y0 = ay, x1 = bx, y1 = by;
        return true;
    }

    // Steps along the major axis (u, with the minor axis v); swapped: u is y.
    void Walk(double u0, double v0, double u1, double v1, bool swapped)
    {
        // The loop below counts upwards; swapping both pairs keeps the line the same.
        if (u1 < u0) {
            std::swap(u0, u1);
            std::swap(v0, v1);
        }
        // The division is sound because Segment passes the longer axis as u and has already
        // handled zero length.
        const double m = (v1 - v0) / (u1 - u0);
        // A line one pixel wide is sqrt(1 + m^2) pixels across along the minor axis.
        const double half = std::sqrt(1 + m * m) / 2;
        // Takes the columns whose centres lie on the segment, both ends included: 2.5 to 6.5 gives
        // 2 to 6. Neighbouring segments therefore share their joint pixel, which Put's maximum
        // absorbs.
        const int64_t first = static_cast<int64_t>(std::ceil(u0 - 0.5));
        const int64_t last = static_cast<int64_t>(std::floor(u1 - 0.5));
        for (int64_t c = first; c <= last; ++c) {
            const double v = v0 + (static_cast<double>(c) + 0.5 - u0) * m;
            const double lo = v - half;
            const double hi = v + half;
            // Each pixel gets the length of the line's cross-section that falls in it. A level
            // line at 3.5 gives pixel 3 a share of 1; at slope 1 the section is 2.793 to 4.207, so
            // pixels 2, 3 and 4 get 0.207, 1 and 0.207.
            for (int64_t j = static_cast<int64_t>(std::floor(lo)); j < hi; ++j) {
                const double share =
                    std::min(hi, static_cast<double>(j + 1)) - std::max(lo, static_cast<double>(j));
                if (swapped)
                    Put(static_cast<int>(j), static_cast<int>(c), share);
                else
                    Put(static_cast<int>(c), static_cast<int>(j), share);
            }
        }
    }

    Box m_box;
    std::vector<uint8_t> m_cov;
    std::vector<int> m_rowMin;
    std::vector<int> m_rowMax;
};

} // namespace

bool CoverageStrokes(const DevicePen& pen, int rop2)
{
    // Band knows neither dashes nor wider pens, and Compose can only blend the colour over the
    // pixels, hence R2_COPYPEN alone.
    return pen.IsCosmetic() && (pen.style & PS_STYLE_MASK) == PS_SOLID && rop2 == R2_COPYPEN;
}

void StrokeCoverage(const CoverageTarget& target, const Path& path, COLORREF color,
                    const Region* clip)
{
    if (target.data == nullptr || path.points == nullptr || path.counts == nullptr ||
        (path.kind != Path::Polyline && path.kind != Path::Polygon))
        return;
    // The pixels the path can reach: its bounds grown by a pixel, within the target and
    // the clip.
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    int64_t total = 0;
    // Negative counts are taken as zero here and in the drawing loop, so both read the same
    // points.
    for (int s = 0; s < path.nSubPaths; ++s)
        total += std::max(path.counts[s], 0);
    for (int64_t i = 0; i < total; ++i) {
        minX = std::min<int64_t>(minX, path.points[i].x);
        maxX = std::max<int64_t>(maxX, path.points[i].x);
        minY = std::min<int64_t>(minY, path.points[i].y);
        maxY = std::max<int64_t>(maxY, path.points[i].y);
    }
    if (total == 0)
        return;
    Box box;
    // Points from 10 to 20 give 9 to 22 with the right edge exclusive, so one spare pixel on
    // either side.
    box.left = static_cast<int>(std::max<int64_t>(minX - 1, 0));
    box.top = static_cast<int>(std::max<int64_t>(minY - 1, 0));
    box.right = static_cast<int>(std::min<int64_t>(maxX + 2, target.width));
    box.bottom = static_cast<int>(std::min<int64_t>(maxY + 2, target.height));
    if (clip != nullptr) {
        if (clip->IsEmpty())
            return;
        const RECT c = clip->Bounds();
        box.left = std::max<int>(box.left, c.left);
        box.top = std::max<int>(box.top, c.top);
        box.right = std::min<int>(box.right, c.right);
        box.bottom = std::min<int>(box.bottom, c.bottom);
    }
    if (box.Empty())
        return;
    const int64_t width = box.right - box.left;
    // At 4096 pixels wide a band has 4096 rows; a very wide area still gets at least one.
    const int rows = static_cast<int>(std::max<int64_t>(1, kBufferPixels / width));
    for (int top = box.top; top < box.bottom; top += rows) {
        // Each band goes through the whole path again; Clip and Put discard what lies outside it.
        Band band(Box{box.left, top, box.right, std::min(box.bottom, top + rows)});
        const POINT* p = path.points;
        for (int s = 0; s < path.nSubPaths; ++s) {
            const int n = std::max(path.counts[s], 0);
            for (int i = 0; i + 1 < n; ++i)
                band.Segment(p[i].x + 0.5, p[i].y + 0.5, p[i + 1].x + 0.5, p[i + 1].y + 0.5);
            // A subpath of one point becomes a dot.
            if (n == 1)
                band.Segment(p[0].x + 0.5, p[0].y + 0.5, p[0].x + 0.5, p[0].y + 0.5);
            // With two points the closing segment would only retrace the first.
            if (path.kind == Path::Polygon && n > 2)
                band.Segment(p[n - 1].x + 0.5, p[n - 1].y + 0.5, p[0].x + 0.5, p[0].y + 0.5);
            p += n;
        }
        band.Compose(target, color, clip);
    }
}

} // namespace vrk::gdi
