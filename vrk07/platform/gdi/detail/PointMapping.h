// Logical to surface coordinates for many points at once: DeviceContext::LPtoDP64 followed
// by ToSurface, with the mapping read once. A scaled axis divides by its window extent
// through a reciprocal and corrects the quotient with one exact product, so every result is
// the one MulDivRound gives, to the unit, without a division per point.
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
            : org(windowOrg), ext(viewportExt), den(2 * std::llabs(windowExt)),
              inverse(windowExt != 0 ? 1.0 / static_cast<double>(2 * std::llabs(windowExt)) : 0),
              after(viewportOrg + origin), shift(viewportOrg + origin - windowOrg),
              negative(windowExt < 0), usable(windowExt != 0 && std::llabs(windowExt) < kSmall &&
                                              std::llabs(viewportExt) < kSmall)
        {
        }

        // MulDivRound(v - org, ext, windowExt) + after, rounding halves away from zero; false
        // where the product is too large for the reciprocal to be within one of the quotient.
        bool Scaled(int64_t v, int64_t& out) const
        {
            const int64_t a = v - org;
            if (!usable || a <= -kSmall || a >= kSmall)
                return false;
            int64_t num = a * ext;
            const bool flip = (num < 0) != negative;
            num = num < 0 ? -num : num;
            if (num >= kProduct)
                return false;
            const int64_t n = 2 * num + den / 2;
            int64_t q = static_cast<int64_t>(static_cast<double>(n) * inverse);
            const int64_t r = n - q * den;
            q += r < 0 ? -1 : (r >= den ? 1 : 0);
            out = (flip ? -q : q) + after;
            return true;
        }

        static constexpr int64_t kSmall = int64_t{1} << 30;
        static constexpr int64_t kProduct = int64_t{1} << 50;
        int64_t org;
        int64_t ext;
        int64_t den; // 2 |window extent|
        double inverse;
        int64_t after;
        int64_t shift; // one unit per pixel: the whole mapping is this offset
        bool negative;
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
