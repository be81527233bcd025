// A set of device pixels as non-overlapping rectangles: the clip of a device
// context and the contents of a CRgn.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>

#include <cstdint>
#include <vector>

namespace vrk::gdi {

class Region
{
public:
    Region() = default;
    explicit Region(const RECT& rect) { SetRect(rect); }

    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    bool IsEmpty() const { return m_rects.empty(); }
    // The smallest rectangle holding the region; (0, 0, 0, 0) when empty.
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return m_rects; }
    bool Contains(int x, int y) const;
    // True when some pixel of rect is in the region.
    bool Intersects(const RECT& rect) const;

    void SetEmpty();
    void SetRect(const RECT& rect); // an empty rectangle gives the empty region
    void Offset(int dx, int dy);
    void IntersectRect(const RECT& rect);
    void SubtractRect(const RECT& rect);
    // Classic CombineRgn modes (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY);
    // the result replaces this region. Returns the region type, ERROR for a bad mode.
    int Combine(const Region& a, const Region& b, int mode);
    bool operator==(const Region& other) const;

    // Changes whenever the region does, so surfaces can cache what they made of it.
    uint64_t Serial() const { return m_serial; }

private:
    void Changed();
    std::vector<RECT> m_rects;
    uint64_t m_serial = 0;
};

} // namespace vrk::gdi
