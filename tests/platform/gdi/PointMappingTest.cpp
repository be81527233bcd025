// Mapping many points at once gives exactly what LPtoDP64 and ToSurface give point by
// point: over scaled and mirrored extents, exact halves (which round away from zero),
// coordinates near the limits of the fast arithmetic and far beyond them. Runs of points
// mapped in pairs of lanes give the same, wherever the mapping says they may be.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/PointMapping.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Where RunApplies holds for the points' bounds, MapRun gives each point's LPtoDP64 and
// ToSurface, within the limit; returns whether it applied.
bool RunMatchesPointByPoint(const vrk::gdi::DeviceContext& dc, const vrk::gdi::PointMapping& map,
                            const std::vector<POINT>& pts, int64_t limit)
{
    LONG l = pts[0].x, r = pts[0].x, t = pts[0].y, b = pts[0].y;
    for (const POINT& p : pts) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    if (!map.RunApplies(l, t, r, b, limit))
        return false;
    // Without the bounds, and with them (then the points' offsets may keep one sign).
    const RECT bounds{l, t, r, b};
    for (const RECT* given : {static_cast<const RECT*>(nullptr), &bounds}) {
        std::vector<POINT> out(pts.size());
        map.MapRun(pts.data(), static_cast<int>(pts.size()), out.data(), given);
        for (size_t i = 0; i < pts.size(); ++i) {
            int64_t wx, wy;
            dc.LPtoDP64(pts[i].x, pts[i].y, wx, wy);
            dc.ToSurface(wx, wy);
            EXPECT_EQ(out[i].x, wx) << pts[i].x << ", " << pts[i].y << (given ? " bounds" : "");
            EXPECT_EQ(out[i].y, wy) << pts[i].x << ", " << pts[i].y << (given ? " bounds" : "");
            EXPECT_LE(std::max(std::llabs(wx), std::llabs(wy)), limit);
        }
    }
    return true;
}

TEST(PointMapping, MatchesTheContextsMappingToTheUnit)
{
    struct Extents
    {
        SIZE window;
        SIZE viewport;
        POINT windowOrg;
        POINT viewportOrg;
    };
    const Extents cases[] = {
        {{1, 1}, {1, 1}, {5, -7}, {3, 9}},                          // one unit per pixel
        {{1200, 900}, {800, -600}, {0, 0}, {0, 600}},               // the chart's scaled space
        {{2, 2}, {1, 3}, {0, 0}, {0, 0}},                           // halves everywhere
        {{-3, 7}, {5, -11}, {-40, 13}, {17, -2}},                   // mirrored both ways
        {{1000000007, 3}, {999999937, -2}, {1, 2}, {3, 4}},         // extents near the 2^30 limit
        {{(1 << 30) + 5, 1}, {1, 1 << 29}, {0, 0}, {0, 0}},         // beyond it: the exact fallback
        {{7, 1 << 29}, {1 << 29, 3}, {0, 0}, {0, 0}},               // products past 2^50
        {{3, -5}, {(1 << 25) + 1, -(1 << 25) + 3}, {0, 0}, {0, 0}}, // results past 2^19
    };
    std::vector<int64_t> values = {(1 << 26) - 1,
                                   -(1 << 26) + 1,
                                   1 << 26,
                                   -(1 << 26),
                                   0,
                                   1,
                                   -1,
                                   2,
                                   -2,
                                   3,
                                   599,
                                   -600,
                                   1 << 20,
                                   -(1 << 20),
                                   (1 << 30) - 1,
                                   -(1 << 30) + 1,
                                   1 << 30,
                                   INT32_MAX,
                                   INT32_MIN};
    uint32_t seed = 3;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1664525u + 1013904223u;
        values.push_back(static_cast<int32_t>(seed) >> (seed % 24));
    }
    for (const Extents& e : cases) {
        SCOPED_TRACE(e.window.cx);
        gdi_test::Image img(20, 20);
        img.dc.SetMapMode(MM_ANISOTROPIC);
        img.dc.SetWindowExt(e.window.cx, e.window.cy);
        img.dc.SetViewportExt(e.viewport.cx, e.viewport.cy);
        img.dc.SetWindowOrg(e.windowOrg.x, e.windowOrg.y);
        img.dc.SetViewportOrg(e.viewportOrg.x, e.viewportOrg.y);
        const auto* dc = vrk::gdi::DeviceContext::FromHandle(img.dc.m_hDC);
        ASSERT_NE(dc, nullptr);
        const vrk::gdi::PointMapping map(*dc);
        // Each x with several y, one after another (the mapping keeps the last x's result).
        for (size_t k = 0; k < 3 * values.size(); ++k) {
            const size_t i = k / 3;
            const int64_t x = values[i];
            const int64_t y = values[(values.size() - 1 - i + 7 * (k % 3)) % values.size()];
            int64_t wx, wy, gx, gy;
            dc->LPtoDP64(x, y, wx, wy);
            dc->ToSurface(wx, wy);
            map.Map(x, y, gx, gy);
            ASSERT_EQ(gx, wx) << x;
            ASSERT_EQ(gy, wy) << y;
        }
        // Runs of neighbouring values (small bounds, which the lanes take), and of values
        // far apart (which they may refuse), against a tight limit and the guard's.
        std::vector<int64_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        for (const int64_t limit : {int64_t{1} << 29, int64_t{700}}) {
            for (size_t i = 0; i + 8 <= sorted.size(); i += 3) {
                std::vector<POINT> run;
                for (size_t k = i; k < i + 8; ++k)
                    run.push_back(POINT{static_cast<LONG>(sorted[k]),
                                        static_cast<LONG>(sorted[sorted.size() - 1 - k])});
                RunMatchesPointByPoint(*dc, map, run, limit);
            }
        }
        const std::vector<POINT> near = {{0, 0}, {599, -600}, {-3, 2}, {1, 1}, {2, -2}};
        // The first four mappings have small extents: the lanes take points near the origin.
        const bool small = &e - cases < 4;
        EXPECT_EQ(RunMatchesPointByPoint(*dc, map, near, int64_t{1} << 29), small);
    }
}

// Every small extent pair over a stretch of coordinates: halves, thirds and their signs.
TEST(PointMapping, RoundsEverySmallRatioAsTheContextDoes)
{
    gdi_test::Image img(20, 20);
    img.dc.SetMapMode(MM_ANISOTROPIC);
    const auto* dc = vrk::gdi::DeviceContext::FromHandle(img.dc.m_hDC);
    ASSERT_NE(dc, nullptr);
    for (int window = -24; window <= 24; ++window) {
        for (int viewport = -13; viewport <= 13; ++viewport) {
            if (window == 0 || viewport == 0)
                continue;
            img.dc.SetWindowExt(window, 7);
            img.dc.SetViewportExt(viewport, 7);
            const vrk::gdi::PointMapping map(*dc);
            for (int64_t x = -150; x <= 150; ++x) {
                int64_t wx, wy, gx, gy;
                dc->LPtoDP64(x, 3, wx, wy);
                dc->ToSurface(wx, wy);
                map.Map(x, 3, gx, gy);
                ASSERT_EQ(gx, wx) << x << " * " << viewport << " / " << window;
            }
            std::vector<POINT> run;
            for (LONG x = -150; x <= 150; ++x)
                run.push_back(POINT{x, (x * 7) % 23});
            ASSERT_TRUE(RunMatchesPointByPoint(*dc, map, run, int64_t{1} << 29));
        }
    }
}

} // namespace

// Whole numbers a < 2^26 whose quotient a * viewport / window lies as near a half as any can:
// 2 a viewport = (2k + 1) window +- 1, so 1 / (2 window) from it. Found by the inverse of
// 2 viewport modulo the (odd) window.
std::vector<int64_t> NearestToHalves(int64_t window, int64_t viewport)
{
    // Extended Euclid: inverse of u modulo window.
    const auto inverse = [window](int64_t u) {
        int64_t r0 = window, r1 = u % window, s0 = 0, s1 = 1;
        while (r1 != 0) {
            const int64_t q = r0 / r1;
            r0 -= q * r1;
            std::swap(r0, r1);
            s0 -= q * s1;
            std::swap(s0, s1);
        }
        return r0 == 1 ? (s0 % window + window) % window : -1;
    };
    std::vector<int64_t> out;
    const int64_t inv = inverse(2 * viewport);
    if (inv < 0)
        return out;
    for (const int64_t a : {inv, window - inv}) // 2 a viewport = 1 or -1 modulo window
        if (a < (int64_t{1} << 26))
            out.push_back(a);
    return out;
}

// The lanes multiply by the window's inverse where the context divides: over the largest
// windows and results the lanes take, points as near a half as any can be, and exact halves
// right below 2^19, round as the division does.
TEST(PointMapping, LanesRoundNearHalvesAsTheDivisionDoes)
{
    gdi_test::Image img(20, 20);
    img.dc.SetMapMode(MM_ANISOTROPIC);
    const auto* dc = vrk::gdi::DeviceContext::FromHandle(img.dc.m_hDC);
    ASSERT_NE(dc, nullptr);
    int found = 0;
    for (const int64_t window : {(int64_t{1} << 30) - 1, (int64_t{1} << 30) - 35,
                                 int64_t{999999937}, (int64_t{1} << 26) - 1, int64_t{8388607}}) {
        for (int64_t viewport = (1 << 23) - 4000; viewport < (1 << 23) + 4000; viewport += 7) {
            for (const int64_t a : NearestToHalves(window, viewport)) {
                if (static_cast<double>(a) * static_cast<double>(viewport) >=
                    static_cast<double>(window) * 524288.0)
                    continue; // past 2^19: not for the lanes
                ++found;
                for (const int64_t sign : {1, -1}) {
                    img.dc.SetWindowExt(static_cast<int>(sign * window), static_cast<int>(window));
                    img.dc.SetViewportExt(static_cast<int>(viewport), static_cast<int>(-viewport));
                    const vrk::gdi::PointMapping map(*dc);
                    const LONG x = static_cast<LONG>(a);
                    const std::vector<POINT> run = {{x, x}, {-x, x}, {x - 1, -x}, {x + 1, 1 - x}};
                    ASSERT_TRUE(RunMatchesPointByPoint(*dc, map, run, int64_t{1} << 29))
                        << window << " " << viewport << " " << a;
                }
            }
        }
    }
    EXPECT_GT(found, 100); // the search must find cases to test
    // Exact halves, (2k + 1) m / 2m = k + 1/2, from 0 to near 2^19 (times the inverse of 98
    // they come out just below the half).
    for (const int m : {49, 63}) {
        img.dc.SetWindowExt(2 * m, -2 * m);
        img.dc.SetViewportExt(1, 1);
        const vrk::gdi::PointMapping map(*dc);
        std::vector<POINT> run;
        for (int64_t k = 0; k < (1 << 19) - 1; k += (k < 1000 ? 1 : 997)) {
            const LONG x = static_cast<LONG>((2 * k + 1) * m);
            run.push_back(POINT{x, -x});
            run.push_back(POINT{x + 1, 1 - x});
        }
        EXPECT_TRUE(RunMatchesPointByPoint(*dc, map, run, int64_t{1} << 29)) << m;
    }
}
