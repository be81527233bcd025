// CChart::TransPhyToLog for many points: the origin and the factors read once.
#pragma once

#include <vrk07/chart/Chart.h>

#include <cmath>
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

    // Point(x[i], y[i]) into out[i] for n points (n >= 1); whether every pair is finite.
    // With bounds, also the least and greatest coordinates of the points (left, top, right,
    // bottom, all inclusive). The common case (offsets that need no limit, which finite values
    // in the axes' range have) is worked out without a branch on the data; the others are
    // mapped again by the full rules.
    bool Points(const double* x, const double* y, int n, CPoint* out, RECT* bounds = nullptr) const
    {
#if defined(__SSE2__)
        // Both coordinates of a point in one pair of lanes, by the same operations. Only the
        // offsets' extremes are tested in the loop: truncation, the origin and the limits are
        // monotone, so they tell whether any point needs a limit, and give the bounds.
        static_assert(sizeof(CPoint) == 2 * sizeof(int) && sizeof(LONG) == sizeof(int));
        if (m_ox > -kNear && m_ox < kNear && m_oy > -kNear && m_oy < kNear) {
            const __m128d min = _mm_set_pd(m_yMin, m_xMin);
            const __m128d scale = _mm_set_pd(m_yScale, m_xScale);
            const __m128i origin =
                _mm_set_epi32(0, 0, static_cast<int>(m_oy), static_cast<int>(m_ox));
            // A NaN may upset the extremes (MINPD and MAXPD return their second operand where
            // either is NaN), but it is caught on its own, and then they are not used.
            __m128d least = _mm_set1_pd(HUGE_VAL);
            __m128d most = _mm_set1_pd(-HUGE_VAL);
            __m128d nan = _mm_setzero_pd();
            const auto one = [&](int i) {
                const __m128d v = _mm_loadh_pd(_mm_load_sd(&x[i]), &y[i]);
                const __m128d d = _mm_mul_pd(_mm_sub_pd(v, min), scale);
                least = _mm_min_pd(least, d);
                most = _mm_max_pd(most, d);
                nan = _mm_or_pd(nan, _mm_cmpunord_pd(d, d));
                // Valid where |d| < 2^30 (tested below): truncated and moved by the origin,
                // |sum| < 2^31.
                _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i]),
                                 _mm_add_epi32(_mm_cvttpd_epi32(d), origin));
            };
            int i = 0;
            for (; i + 2 <= n; i += 2) {
                one(i);
                one(i + 1);
            }
            if (i < n) {
                one(i);
            }
            const bool common = _mm_movemask_pd(nan) == 0 &&
                                _mm_movemask_pd(_mm_cmpgt_pd(least, _mm_set1_pd(-kNear))) == 3 &&
                                _mm_movemask_pd(_mm_cmplt_pd(most, _mm_set1_pd(kNear))) == 3;
            if (common) {
                alignas(16) int lo[4];
                alignas(16) int hi[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(lo),
                                _mm_add_epi32(_mm_cvttpd_epi32(least), origin));
                _mm_store_si128(reinterpret_cast<__m128i*>(hi),
                                _mm_add_epi32(_mm_cvttpd_epi32(most), origin));
                if (lo[0] < m_lo || lo[1] < m_lo || hi[0] > m_hi || hi[1] > m_hi) {
                    for (int i = 0; i < n; ++i) {
                        out[i].x = Limit(out[i].x);
                        out[i].y = Limit(out[i].y);
                    }
                }
                if (bounds != nullptr) {
                    *bounds = RECT{Limit(lo[0]), Limit(lo[1]), Limit(hi[0]), Limit(hi[1])};
                }
                return true; // the test passes only for finite values
            }
        }
#else
        bool common = true;
        for (int i = 0; i < n; ++i) {
            const double dx = (x[i] - m_xMin) * m_xScale;
            const double dy = (y[i] - m_yMin) * m_yScale;
            // NaN fails the tests; infinities and values far out of range too.
            const bool fast = (dx > -kNear) & (dx < kNear) & (dy > -kNear) & (dy < kNear);
            common &= fast;
            out[i].x = Limit(m_ox + static_cast<std::int64_t>(fast ? dx : 0.0));
            out[i].y = Limit(m_oy + static_cast<std::int64_t>(fast ? dy : 0.0));
        }
        if (common) {
            if (bounds != nullptr) {
                *bounds = Bounds(out, n);
            }
            return true;
        }
#endif
        bool finite = true;
        for (int i = 0; i < n; ++i) {
            out[i] = Point(x[i], y[i]);
            finite &= (x[i] - x[i]) == 0.0 && (y[i] - y[i]) == 0.0;
        }
        if (bounds != nullptr) {
            *bounds = Bounds(out, n);
        }
        return finite;
    }

private:
    static constexpr double kOffsetLimit = 4611686018427387904.0; // 2^62
    static constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 30;
    static constexpr double kNear = 1073741824.0; // 2^30

    int Limit(std::int64_t r) const
    {
        return static_cast<int>(r < m_lo ? m_lo : (r > m_hi ? m_hi : r));
    }

    static RECT Bounds(const CPoint* pts, int n)
    {
        RECT r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (int i = 1; i < n; ++i) {
            r.left = pts[i].x < r.left ? pts[i].x : r.left;
            r.right = pts[i].x > r.right ? pts[i].x : r.right;
            r.top = pts[i].y < r.top ? pts[i].y : r.top;
            r.bottom = pts[i].y > r.bottom ? pts[i].y : r.bottom;
        }
        return r;
    }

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
