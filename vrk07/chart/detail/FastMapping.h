// CChart::TransPhyToLog for many points: the origin and the factors read once.
#pragma once

#include <vrk07/chart/Chart.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vrk::chart {

// CChart::TransPhyToLog with the origin and factors read once, and its rules kept
// exactly, so that lines mapped this way are the lines mapped point by point: offsets truncated
// toward zero after clamping to +-2^62, NaN counting as no offset, an overflowing difference of
// finite values taken term by term, the sum clamped to +-2^30 (or to the 16-bit range where
// coordinates are that small).
class FastMapping
{
public:
    FastMapping(const CChart& chart, CPoint origin)
        : m_xMin(chart.m_XAxis.m_dMin), m_xScale(chart.m_XAxis.m_dScale),
          m_yMin(chart.m_YAxis.m_dMin), m_yScale(chart.m_YAxis.m_dScale), m_ox(origin.x),
          m_oy(origin.y)
    {
        if (chart.m_bLargeCoords == 0) {
            m_lo = -32768;
            m_hi = 32767;
        }
    }
    int X(double x) const { return Map(x, m_xMin, m_xScale, m_ox); }
    int Y(double y) const { return Map(y, m_yMin, m_yScale, m_oy); }
    CPoint Point(double x, double y) const { return CPoint(X(x), Y(y)); }

    // Point(x[i], y[i]) into out[i] for n points; whether every pair is finite. The common
    // case (offsets that need no limit, which finite values in the axes' range have) is
    // worked out without a branch on the data; the others are mapped again by the full rules.
    bool Points(const double* x, const double* y, int n, CPoint* out) const
    {
        bool common = true;
#if defined(__SSE2__)
        // Both coordinates of a point in one pair of lanes, by the same operations.
        static_assert(sizeof(CPoint) == 2 * sizeof(int) && sizeof(LONG) == sizeof(int));
        if (m_ox > -kNear && m_ox < kNear && m_oy > -kNear && m_oy < kNear) {
            const __m128d min = _mm_set_pd(m_yMin, m_xMin);
            const __m128d scale = _mm_set_pd(m_yScale, m_xScale);
            const __m128d near = _mm_set1_pd(kNear);
            const __m128d sign = _mm_set1_pd(-0.0);
            const __m128i origin =
                _mm_set_epi32(0, 0, static_cast<int>(m_oy), static_cast<int>(m_ox));
            const __m128i lo = _mm_set1_epi32(static_cast<int>(m_lo));
            const __m128i hi = _mm_set1_epi32(static_cast<int>(m_hi));
            __m128d fast = _mm_castsi128_pd(_mm_set1_epi32(-1));
            for (int i = 0; i < n; ++i) {
                const __m128d v = _mm_loadh_pd(_mm_load_sd(&x[i]), &y[i]);
                const __m128d d = _mm_mul_pd(_mm_sub_pd(v, min), scale);
                // |d| < 2^30, which NaN fails: truncated, moved by the origin (|sum| < 2^31)
                // and limited, as Map does.
                fast = _mm_and_pd(fast, _mm_cmplt_pd(_mm_andnot_pd(sign, d), near));
                __m128i r = _mm_add_epi32(_mm_cvttpd_epi32(d), origin);
                const __m128i below = _mm_cmplt_epi32(r, lo);
                r = _mm_or_si128(_mm_and_si128(below, lo), _mm_andnot_si128(below, r));
                const __m128i above = _mm_cmpgt_epi32(r, hi);
                r = _mm_or_si128(_mm_and_si128(above, hi), _mm_andnot_si128(above, r));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i]), r);
            }
            common = _mm_movemask_pd(fast) == 3;
        } else {
            common = false;
        }
#else
        for (int i = 0; i < n; ++i) {
            const double dx = (x[i] - m_xMin) * m_xScale;
            const double dy = (y[i] - m_yMin) * m_yScale;
            // NaN fails the tests; infinities and values far out of range too.
            const bool fast = (dx > -kNear) & (dx < kNear) & (dy > -kNear) & (dy < kNear);
            common &= fast;
            const std::int64_t sx = m_ox + static_cast<std::int64_t>(fast ? dx : 0.0);
            const std::int64_t sy = m_oy + static_cast<std::int64_t>(fast ? dy : 0.0);
            out[i].x = static_cast<int>(sx < m_lo ? m_lo : (sx > m_hi ? m_hi : sx));
            out[i].y = static_cast<int>(sy < m_lo ? m_lo : (sy > m_hi ? m_hi : sy));
        }
#endif
        if (common) {
            return true; // the fast test passes only for finite values
        }
        bool finite = true;
        for (int i = 0; i < n; ++i) {
            out[i] = Point(x[i], y[i]);
            finite &= (x[i] - x[i]) == 0.0 && (y[i] - y[i]) == 0.0;
        }
        return finite;
    }

private:
    static constexpr double kOffsetLimit = 4611686018427387904.0; // 2^62
    static constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 30;
    static constexpr double kNear = 1073741824.0; // 2^30

    int Map(double v, double min, double scale, std::int64_t origin) const
    {
        const double diff = v - min;
        double d = diff * scale;
        if (d > -kNear && d < kNear) {
            // The common case: no limit can apply to the offset (NaN fails the test).
            const std::int64_t r = origin + static_cast<std::int64_t>(d);
            return static_cast<int>(r < m_lo ? m_lo : (r > m_hi ? m_hi : r));
        }
        if (diff - diff != 0.0 && v - v == 0.0 && min - min == 0.0) {
            d = v * scale - min * scale; // the difference of finite ends overflowed
        }
        std::int64_t offset = 0;
        if (d == d) {
            if (d > kOffsetLimit) {
                d = kOffsetLimit;
            } else if (d < -kOffsetLimit) {
                d = -kOffsetLimit;
            }
            offset = static_cast<std::int64_t>(d);
        }
        const std::int64_t r = origin + offset;
        return static_cast<int>(r < m_lo ? m_lo : (r > m_hi ? m_hi : r));
    }

    double m_xMin;
    double m_xScale;
    double m_yMin;
    double m_yScale;
    std::int64_t m_ox;
    std::int64_t m_oy;
    std::int64_t m_lo = -kCoordinateLimit;
    std::int64_t m_hi = kCoordinateLimit;
};

} // namespace vrk::chart
