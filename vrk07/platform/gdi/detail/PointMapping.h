// Logical to surface coordinates for many points at once: DeviceContext::LPtoDP64 followed
// by ToSurface, with the mapping read once. A scaled axis is worked out in double
// arithmetic where that is shown to round as MulDivRound does (by the context's own
// arithmetic otherwise), so every result is the same to the unit, without an integer
// division per point.
#pragma once

#include <vrk07/platform/gdi/detail/DeviceContext.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace vrk::gdi {

class PointMapping
{
public:
    explicit PointMapping(const DeviceContext& dc)
        : m_dc(dc), m_x(dc.State().windowOrg.x, dc.State().windowExt.cx, dc.State().viewportOrg.x,
                        dc.State().viewportExt.cx, dc.GetDeviceOrigin().x),
          m_y(dc.State().windowOrg.y, dc.State().windowExt.cy, dc.State().viewportOrg.y,
              dc.State().viewportExt.cy, dc.GetDeviceOrigin().y),
          m_unit(dc.State().viewportExt.cx == dc.State().windowExt.cx &&
                 dc.State().viewportExt.cy == dc.State().windowExt.cy)
    {
    }

    void Map(int64_t x, int64_t y, int64_t& sx, int64_t& sy) const
    {
        if (m_unit) {
            sx = x + m_x.shift;
            sy = y + m_y.shift;
            return;
        }
        // Long lines often run up and down at one x: its result is kept.
        if (x == m_lastX && m_y.Scaled(y, sy)) {
            sx = m_lastSX;
            return;
        }
        if (!m_x.Scaled(x, sx) || !m_y.Scaled(y, sy)) {
            m_dc.LPtoDP64(x, y, sx, sy);
            m_dc.ToSurface(sx, sy);
            return;
        }
        m_lastX = x;
        m_lastSX = sx;
    }

private:
    struct Axis
    {
        Axis(int64_t windowOrg, int64_t windowExt, int64_t viewportOrg, int64_t viewportExt,
             int64_t origin)
            : org(windowOrg), extD(static_cast<double>(viewportExt)),
              windowD(static_cast<double>(windowExt)), after(viewportOrg + origin),
              shift(viewportOrg + origin - windowOrg),
              usable(windowExt != 0 && std::llabs(windowExt) < kSmall &&
                     std::llabs(viewportExt) < kExact)
        {
        }

        // MulDivRound(v - org, ext, windowExt) + after, rounding halves away from zero; false
        // where the fast arithmetic might differ. With |v - org| and |ext| below 2^26 the
        // product is exact in a double and the division rounds once; below 2^19 the quotient
        // is then within 2^-34 of the true one, whose distance from a half is either 0 (an
        // exact half, which the double holds) or at least 1 / (2 |windowExt|) > 2^-31, so
        // adding a half and truncating rounds as the integer formula does.
        bool Scaled(int64_t v, int64_t& out) const
        {
            const int64_t a = v - org;
            if (!usable || a <= -kExact || a >= kExact)
                return false;
            const double t = static_cast<double>(a) * extD / windowD;
            if (!(t > -kNear && t < kNear))
                return false;
            out = static_cast<int64_t>(t + (t < 0 ? -0.5 : 0.5)) + after;
            return true;
        }

        static constexpr int64_t kSmall = int64_t{1} << 30;
        static constexpr int64_t kExact = int64_t{1} << 26;
        static constexpr double kNear = 524288.0; // 2^19
        int64_t org;
        double extD;
        double windowD;
        int64_t after;
        int64_t shift; // one unit per pixel: the whole mapping is this offset
        bool usable;
    };

    const DeviceContext& m_dc;
    Axis m_x;
    Axis m_y;
    bool m_unit;
    mutable int64_t m_lastX = INT64_MIN; // never a logical coordinate
    mutable int64_t m_lastSX = 0;
};

} // namespace vrk::gdi
