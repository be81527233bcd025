/*
 * Does region arithmetic on a list of rectangles that cover the pixels without overlap, with right
 * and bottom edges exclusive. Each edit drops empty rectangles and ends in Changed, which merges
 * neighbours and takes a new serial. Type relies on this, since it only counts the rectangles.
 * Subtract is the base of difference, union, exclusive-or and equality.
 */
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace vrk::gdi {

namespace {

// Shared by all regions and atomic, so no two changes get the same serial, even on different
// threads.
std::atomic<uint64_t> g_serial{1};

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Overlap(const RECT& a, const RECT& b)
{
    // Strict comparisons: rectangles that only share an edge, such as 0 to 10 and 10 to 20, do not
    // overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Appends the parts of r outside s (up to four rectangles).
void AppendDifference(const RECT& r, const RECT& s, std::vector<RECT>& out)
{
    if (!Overlap(r, s)) {
        out.push_back(r);
        return;
    }
    if (s.top > r.top)
        out.push_back({r.left, r.top, r.right, s.top});
    if (s.bottom < r.bottom)
        out.push_back({r.left, s.bottom, r.right, r.bottom});
    // The strips above and below took the full width of r, so the side pieces are limited to the
    // rows between them and nothing is covered twice. Cutting 3,3,6,6 out of 0,0,10,10 gives
    // 0,0,10,3 and 0,6,10,10, then 0,3,3,6 and 6,3,10,6.
    LONG top = std::max(r.top, s.top);
    LONG bottom = std::min(r.bottom, s.bottom);
    if (s.left > r.left)
        out.push_back({r.left, top, s.left, bottom});
    if (s.right < r.right)
        out.push_back({s.right, top, r.right, bottom});
}

std::vector<RECT> Subtract(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    std::vector<RECT> cur = a;
    // Each rectangle of b is cut from what the earlier ones left over.
    for (const RECT& s : b) {
        std::vector<RECT> next;
        next.reserve(cur.size() + 4);
        for (const RECT& r : cur)
            AppendDifference(r, s, next);
        cur.swap(next);
    }
    return cur;
}

// Joins neighbours that form a rectangle, so a region that is one rectangle
// reports SIMPLEREGION whichever way it was built.
void Coalesce(std::vector<RECT>& rects)
{
    bool merged = true;
    while (merged && rects.size() > 1) {
        merged = false;
        // The scan starts again after each merge, because the grown rectangle may now fit one
        // already passed. Every merge removes one rectangle, so the loop ends.
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                RECT& a = rects[i];
                const RECT& b = rects[j];
                if (a.left == b.left && a.right == b.right &&
                    (a.bottom == b.top || b.bottom == a.top)) {
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                } else if (a.top == b.top && a.bottom == b.bottom &&
                           (a.right == b.left || b.right == a.left)) {
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                } else {
                    continue;
                }
                rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

} // namespace

void Region::Changed()
{
    Coalesce(m_rects);
    m_serial = g_serial.fetch_add(1);
}

int Region::Type() const
{
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Bounds() const
{
    if (m_rects.empty())
        return {0, 0, 0, 0};
    RECT b = m_rects[0];
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const
{
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const
{
    // Overlap alone would accept an empty rectangle inside the region: 5,5,5,5 passes its four
    // tests against 0,0,10,10.
    if (Empty(rect))
        return false;
    for (const RECT& r : m_rects)
        if (Overlap(r, rect))
            return true;
    return false;
}

void Region::SetEmpty()
{
    m_rects.clear();
    Changed();
}

void Region::SetRect(const RECT& rect)
{
    m_rects.clear();
    RECT r = rect;
    // Corners may come in either order: 10,10,0,0 becomes 0,0,10,10. A rectangle without area
    // leaves the region empty.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    if (!Empty(r))
        m_rects.push_back(r);
    Changed();
}

void Region::Offset(int dx, int dy)
{
    // Limited to the 32-bit range: a region at the far edge cannot wrap around.
    auto add = [](LONG v, int d) {
        const int64_t s = int64_t{v} + d;
        return static_cast<LONG>(s < INT32_MIN ? INT32_MIN : (s > INT32_MAX ? INT32_MAX : s));
    };
    std::vector<RECT> out;
    for (const RECT& r : m_rects) {
        RECT m{add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
        // A rectangle pushed against the limit can collapse to nothing, and is then dropped.
        if (!Empty(m))
            out.push_back(m);
    }
    m_rects.swap(out);
    Changed();
}

void Region::IntersectRect(const RECT& rect)
{
    std::vector<RECT> out;
    for (const RECT& r : m_rects) {
        RECT i{std::max(r.left, rect.left), std::max(r.top, rect.top),
               std::min(r.right, rect.right), std::min(r.bottom, rect.bottom)};
        if (!Empty(i))
            out.push_back(i);
    }
    m_rects.swap(out);
    Changed();
}

void Region::SubtractRect(const RECT& rect)
{
    if (!Empty(rect))
        m_rects = Subtract(m_rects, {rect});
    Changed();
}

int Region::Combine(const Region& a, const Region& b, int mode)
{
    // Built apart from m_rects, so a or b may be this region, and an unknown mode returns ERROR
    // with the region unchanged.
    std::vector<RECT> out;
    switch (mode) {
    case RGN_AND:
        for (const RECT& r : a.m_rects)
            for (const RECT& s : b.m_rects) {
                RECT i{std::max(r.left, s.left), std::max(r.top, s.top), std::min(r.right, s.right),
                       std::min(r.bottom, s.bottom)};
                if (!Empty(i))
                    out.push_back(i);
            }
        break;
    case RGN_OR:
        out = a.m_rects;
        // Adds just the parts of b outside a, to keep the list free of overlap: 0,0,10,10 with
        // 5,0,15,10 adds 10,0,15,10, and Changed merges the two into 0,0,15,10.
        for (const RECT& r : Subtract(b.m_rects, a.m_rects))
            out.push_back(r);
        break;
    case RGN_XOR:
        out = Subtract(a.m_rects, b.m_rects);
        for (const RECT& r : Subtract(b.m_rects, a.m_rects))
            out.push_back(r);
        break;
    case RGN_DIFF:
        out = Subtract(a.m_rects, b.m_rects);
        break;
    case RGN_COPY:
        out = a.m_rects;
        break;
    default:
        return ERROR;
    }
    m_rects.swap(out);
    Changed();
    return Type();
}

// Two regions cut into different rectangles can still be equal, so neither the lists nor the
// serials are compared.
bool Region::operator==(const Region& other) const
{
    // Same pixels: neither difference has any.
    return Subtract(m_rects, other.m_rects).empty() && Subtract(other.m_rects, m_rects).empty();
}

} // namespace vrk::gdi
