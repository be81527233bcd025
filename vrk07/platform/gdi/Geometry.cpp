/*
 * Cuts polylines and polygons to a rectangle whose edges count as inside. An open line is clipped
 * segment by segment and may fall apart into several runs, while a polygon passes through four
 * half-plane cuts, each taking the previous one's output, and stays one outline. Nothing is shared
 * between calls.
 */
#include <vrk07/platform/gdi/detail/Geometry.h>

namespace vrk::gdi {

bool ClipSegment(PointD& a, PointD& b, const RectD& r)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: division is impossible, and only the side it lies on matters.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    const PointD a0 = a;
    // An end that needs no cut is left bit for bit as it was, which the exact comparisons in
    // ClipPolyline rely on.
    if (t0 > 0.0)
        a = PointD{a0.x + t0 * dx, a0.y + t0 * dy};
    if (t1 < 1.0)
        b = PointD{a0.x + t1 * dx, a0.y + t1 * dy};
    return true;
}

// Appends to runs without clearing it.
void ClipPolyline(const PointD* pts, size_t n, const RectD& r,
                  std::vector<std::vector<PointD>>& runs)
{
    std::vector<PointD> run;
    for (size_t i = 0; i + 1 < n; ++i) {
        PointD a = pts[i];
        PointD b = pts[i + 1];
        if (!ClipSegment(a, b, r)) {
            if (run.size() >= 2)
                runs.push_back(run);
            run.clear();
            continue;
        }
        const bool startsAtPrevious = !run.empty() && run.back().x == a.x && run.back().y == a.y;
        if (!startsAtPrevious) {
            if (run.size() >= 2)
                runs.push_back(run);
            run.clear();
            run.push_back(a);
        }
        run.push_back(b);
        // A segment cut at its end leaves the rectangle: the run ends there.
        if (b.x != pts[i + 1].x || b.y != pts[i + 1].y) {
            runs.push_back(run);
            run.clear();
        }
    }
    if (run.size() >= 2)
        runs.push_back(run);
}

namespace {

// Sutherland-Hodgman step for one edge; cross is called only when the two points lie on different
// sides, so the divisors in AtX and AtY are nonzero.
template <typename Inside, typename Cross>
std::vector<PointD> ClipEdge(const std::vector<PointD>& in, Inside inside, Cross cross)
{
    std::vector<PointD> out;
    const size_t n = in.size();
    if (n == 0)
        return out;
    out.reserve(n + 4);
    for (size_t i = 0; i < n; ++i) {
        const PointD& cur = in[i];
        const PointD& prev = in[(i + n - 1) % n];
        const bool ci = inside(cur);
        const bool pi = inside(prev);
        if (ci) {
            if (!pi)
                out.push_back(cross(prev, cur));
            out.push_back(cur);
        } else if (pi) {
            out.push_back(cross(prev, cur));
        }
    }
    return out;
}

PointD AtX(const PointD& a, const PointD& b, double x)
{
    const double t = (x - a.x) / (b.x - a.x);
    return PointD{x, a.y + t * (b.y - a.y)};
}

PointD AtY(const PointD& a, const PointD& b, double y)
{
    const double t = (y - a.y) / (b.y - a.y);
    return PointD{a.x + t * (b.x - a.x), y};
}

} // namespace

// A concave shape cut into separate parts remains one point list, its parts joined along the
// rectangle's border.
std::vector<PointD> ClipPolygon(const PointD* pts, size_t n, const RectD& r)
{
    std::vector<PointD> poly(pts, pts + n);
    poly = ClipEdge(
        poly, [&](const PointD& p) { return p.x >= r.left; },
        [&](const PointD& a, const PointD& b) { return AtX(a, b, r.left); });
    poly = ClipEdge(
        poly, [&](const PointD& p) { return p.x <= r.right; },
        [&](const PointD& a, const PointD& b) { return AtX(a, b, r.right); });
    poly = ClipEdge(
        poly, [&](const PointD& p) { return p.y >= r.top; },
        [&](const PointD& a, const PointD& b) { return AtY(a, b, r.top); });
    poly = ClipEdge(
        poly, [&](const PointD& p) { return p.y <= r.bottom; },
        [&](const PointD& a, const PointD& b) { return AtY(a, b, r.bottom); });
    return poly;
}

// True for no points; the negated test also rejects NaN coordinates.
bool AllInside(const PointD* pts, size_t n, const RectD& r)
{
    for (size_t i = 0; i < n; ++i)
        if (!(pts[i].x >= r.left && pts[i].x <= r.right && pts[i].y >= r.top &&
              pts[i].y <= r.bottom))
            return false;
    return true;
}

} // namespace vrk::gdi
