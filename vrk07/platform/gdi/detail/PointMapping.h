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
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // The lanes hold the origins and offsets as doubles and the results as ints.
        const auto small = [](int64_t v) { return v > -kLaneLimit && v < kLaneLimit; };
        m_vector = small(m_x.org) && small(m_y.org) && small(m_x.after) && small(m_y.after) &&
                   small(m_x.shift) && small(m_y.shift) && (m_unit || (m_x.usable && m_y.usable));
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

    // Whether MapRun applies to every point within the logical bounds [l, r] x [t, b], each
    // result within +-limit. The arithmetic is monotone on each axis, so the corners tell.
    bool RunApplies(int64_t l, int64_t t, int64_t r, int64_t b, int64_t limit) const
    {
        if (!m_vector || limit >= kLaneLimit)
            return false;
        for (const int64_t x : {l, r}) {
            int64_t sx = x + m_x.shift;
            if (!m_unit && !m_x.Scaled(x, sx))
                return false;
            if (sx < -limit || sx > limit)
                return false;
        }
        for (const int64_t y : {t, b}) {
            int64_t sy = y + m_y.shift;
            if (!m_unit && !m_y.Scaled(y, sy))
                return false;
            if (sy < -limit || sy > limit)
                return false;
        }
        return true;
    }

    // Map for each of n points into out, where RunApplies holds for their bounds. Both axes
    // of a point go through one pair of lanes, by the operations of Scaled, so with the same
    // results. With the bounds [l, r] x [t, b] given, a little less work per point.
    void MapRun(const POINT* in, int n, POINT* out, const RECT* bounds = nullptr) const
    {
#if defined(__SSE2__)
        // A POINT is two ints side by side: one pair of lanes.
        static_assert(sizeof(POINT) == 2 * sizeof(int) && sizeof(LONG) == sizeof(int));
        const __m128i shift =
            _mm_set_epi32(0, 0, static_cast<int>(m_y.shift), static_cast<int>(m_x.shift));
        const auto load = [in](int i) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&in[i]));
        };
        const auto store = [out](int i, __m128i o) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i]), o);
        };
        if (m_unit) {
            for (int i = 0; i < n; ++i)
                store(i, _mm_add_epi32(load(i), shift));
            return;
        }
        const __m128d org = _mm_set_pd(static_cast<double>(m_y.org), static_cast<double>(m_x.org));
        const __m128d ext = _mm_set_pd(m_y.extD, m_x.extD);
        const __m128d inverse = _mm_set_pd(m_y.inverseD, m_x.inverseD);
        const __m128i after =
            _mm_set_epi32(0, 0, static_cast<int>(m_y.after), static_cast<int>(m_x.after));
        const __m128d sign = _mm_set1_pd(-0.0);
        // A multiplication by the rounded inverse instead of the division, a nudge making up
        // for its error. The exact quotient q = p / w (p = a * ext, |w| < 2^30) is either a
        // half or at least 1 / (2 |w|) > 2^-31 from every half. Here |q| < 2^19 (RunApplies
        // tested the corners), so t = p * inverse is within 2^19 * 2^-52 = 2^-33 of q, and
        // adding 0.5 + 2^-32 with t's sign rounds by at most 2^-34 more: the sum is
        // q + 0.5 + e, e between 2^-34 and 0.875 * 2^-31 (mirrored below zero). So it truncates
        // to the integer that q + 0.5 does, halves going away from zero: Scaled's result.
        const __m128d half = _mm_set1_pd(0.5 + 0x1p-32);
        const auto offset = [&](__m128i v) {
            // v - org is exact (both below 2^30), and so is the product.
            return _mm_mul_pd(_mm_mul_pd(_mm_sub_pd(_mm_cvtepi32_pd(v), org), ext), inverse);
        };
        int i = 0;
        // Where v - org keeps one sign over the bounds on each axis, so does t (a zero rounds
        // to zero with either sign of the half): the signed half is the same for every point.
        double hx = 0;
        double hy = 0;
        if (bounds != nullptr && m_x.OneSign(bounds->left, bounds->right, hx) &&
            m_y.OneSign(bounds->top, bounds->bottom, hy)) {
            const __m128d h = _mm_set_pd(hy, hx);
            for (; i + 2 <= n; i += 2) {
                store(i, _mm_add_epi32(_mm_cvttpd_epi32(_mm_add_pd(offset(load(i)), h)), after));
                store(i + 1,
                      _mm_add_epi32(_mm_cvttpd_epi32(_mm_add_pd(offset(load(i + 1)), h)), after));
            }
        }
        for (; i < n; ++i) {
            const __m128d t = offset(load(i));
            const __m128d h = _mm_or_pd(half, _mm_and_pd(t, sign));
            store(i, _mm_add_epi32(_mm_cvttpd_epi32(_mm_add_pd(t, h)), after));
        }
#else
        (void)bounds;
        for (int i = 0; i < n; ++i) {
            int64_t x = in[i].x + m_x.shift;
            int64_t y = in[i].y + m_y.shift;
            if (!m_unit) {
                m_x.Scaled(in[i].x, x);
                m_y.Scaled(in[i].y, y);
            }
            out[i] = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
        }
#endif
    }

private:
    static constexpr int64_t kLaneLimit = int64_t{1} << 30;

    struct Axis
    {
        Axis(int64_t windowOrg, int64_t windowExt, int64_t viewportOrg, int64_t viewportExt,
             int64_t origin)
            : org(windowOrg), extD(static_cast<double>(viewportExt)),
              windowD(static_cast<double>(windowExt)),
              inverseD(windowExt != 0 ? 1.0 / static_cast<double>(windowExt) : 0.0),
              after(viewportOrg + origin), shift(viewportOrg + origin - windowOrg),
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

        // Whether the lanes' offsets of lo .. hi all have one sign (zeros aside); the half
        // 0.5 + 2^-32 with that sign into half.
        bool OneSign(int64_t lo, int64_t hi, double& half) const
        {
            int sign = 0;
            if (lo >= org && hi > org)
                sign = 1;
            else if (lo < org && hi <= org)
                sign = -1;
            else if (lo != org || hi != org)
                return false;
            if ((extD < 0) != (windowD < 0))
                sign = -sign;
            half = sign < 0 ? -(0.5 + 0x1p-32) : 0.5 + 0x1p-32;
            return true;
        }

        static constexpr int64_t kSmall = int64_t{1} << 30;
        static constexpr int64_t kExact = int64_t{1} << 26;
        static constexpr double kNear = 524288.0; // 2^19
        int64_t org;
        double extD;
        double windowD;
        double inverseD; // 1 / windowExt, rounded (the lanes multiply by it)
        int64_t after;
        int64_t shift; // one unit per pixel: the whole mapping is this offset
        bool usable;
    };

    const DeviceContext& m_dc;
    Axis m_x;
    Axis m_y;
    bool m_unit;
    bool m_vector = false;
    mutable int64_t m_lastX = INT64_MIN; // never a logical coordinate
    mutable int64_t m_lastSX = 0;
};

} // namespace vrk::gdi
