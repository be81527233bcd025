// PolyPolyline paints what its polylines paint one by one with Polyline: with solid pens of
// every width and cap (which go to the surface as one path), and with styled pens, whose
// pattern starts anew on each polyline.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint32_t> Pixels(CDC& dc)
{
    vrk::gdi::ImageSurface& s = *dc.GetImageSurface();
    s.Flush();
    std::vector<uint32_t> out;
    for (int y = 0; y < s.Height(); ++y)
        out.insert(out.end(), s.Row(y), s.Row(y) + s.Width());
    return out;
}

TEST(PolyPolyline, PaintsWhatItsPolylinesPaintOneByOne)
{
    // Short pieces, empty ones, touching and crossing ones, and some far outside.
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    uint32_t seed = 11;
    auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<LONG>((seed >> 8) % static_cast<uint32_t>(range)) - range / 8;
    };
    for (int i = 0; i < 120; ++i) {
        const int n = 2 + i % 3;
        for (int k = 0; k < n; ++k) {
            if (i % 17 == 0) {
                pts.push_back(POINT{40, 30}); // a piece without length
            } else if (i % 29 == 0) {
                pts.push_back(POINT{next(200000) - 50000, next(200)});
            } else {
                pts.push_back(POINT{next(110), next(80)});
            }
        }
        counts.push_back(static_cast<DWORD>(n));
    }
    struct Case
    {
        int style;
        int width;
    };
    const Case cases[] = {
        {PS_SOLID, 0},
        {PS_SOLID, 1},
        {PS_SOLID, 3},
        {PS_SOLID, 8},
        {static_cast<int>(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER), 5},
        {static_cast<int>(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL), 6},
        {PS_DASH, 0},
        {PS_DOT, 1},
    };
    for (const Case& c : cases) {
        for (int rop : {R2_COPYPEN, R2_XORPEN}) {
            gdi_test::Image together(100, 70);
            gdi_test::Image apart(100, 70);
            CPen pen1;
            CPen pen2;
            if ((c.style & PS_GEOMETRIC) != 0) {
                LOGBRUSH lb{BS_SOLID, RGB(10, 90, 200), 0};
                pen1.CreatePen(c.style, c.width, &lb);
                pen2.CreatePen(c.style, c.width, &lb);
            } else {
                pen1.CreatePen(c.style, c.width, RGB(10, 90, 200));
                pen2.CreatePen(c.style, c.width, RGB(10, 90, 200));
            }
            CPen* old1 = together.dc.SelectObject(&pen1);
            CPen* old2 = apart.dc.SelectObject(&pen2);
            together.dc.SetROP2(rop);
            apart.dc.SetROP2(rop);
            EXPECT_TRUE(together.dc.PolyPolyline(pts.data(), counts.data(),
                                                 static_cast<int>(counts.size())));
            const POINT* p = pts.data();
            for (DWORD n : counts) {
                apart.dc.Polyline(p, static_cast<int>(n));
                p += n;
            }
            EXPECT_EQ(Pixels(together.dc), Pixels(apart.dc))
                << "style " << c.style << ", width " << c.width << ", rop " << rop;
            together.dc.SelectObject(old1);
            apart.dc.SelectObject(old2);
        }
    }
}

// Short strokes of wide pens are copied from stencils kept per vector and pen: they paint
// what cairo's stroke of each paints, for every width, cap and join, at any place in the
// image (both parities of each coordinate), partly outside it and the clip, and beside
// longer polylines, which cairo still strokes.
TEST(PolyPolyline, ShortWideStrokesFromStencilsPaintWhatTheirStrokesPaint)
{
    struct StencilGuard
    {
        ~StencilGuard() { vrk::gdi::ImageSurface::UseStrokeStencils(true); }
    } guard;
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    uint32_t seed = 5;
    auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<LONG>(lo +
                                 static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo)));
    };
    for (int i = 0; i < 3000; ++i) {
        const LONG x = next(-10, 130);
        const LONG y = next(-10, 90);
        const int kind = i % 10;
        if (kind < 5) {
            // Dash pieces: short, mostly upright, some without length.
            pts.push_back(POINT{x, y});
            pts.push_back(
                POINT{x + (kind == 0 ? 0 : next(-3, 4)), y + (kind == 1 ? 0 : next(-14, 15))});
            counts.push_back(2);
        } else if (kind < 8) {
            // Any direction, up to the longest kept vector and past it.
            pts.push_back(POINT{x, y});
            pts.push_back(POINT{x + next(-70, 71), y + next(-70, 71)});
            counts.push_back(2);
        } else {
            for (int k = 0; k < 4; ++k)
                pts.push_back(POINT{next(0, 120), next(0, 80)});
            counts.push_back(4);
        }
    }
    const int styles[] = {
        PS_SOLID, static_cast<int>(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER),
        static_cast<int>(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL)};
    for (int style : styles) {
        for (int width : {2, 3, 4, 5, 8, 13, 32, 33}) {
            std::vector<uint32_t> images[2];
            for (bool stencils : {false, true}) {
                vrk::gdi::ImageSurface::UseStrokeStencils(stencils);
                gdi_test::Image img(120, 80);
                CPen pen;
                if ((style & PS_GEOMETRIC) != 0) {
                    LOGBRUSH lb{BS_SOLID, RGB(10, 90, 200), 0};
                    pen.CreatePen(style, width, &lb);
                } else {
                    pen.CreatePen(style, width, RGB(10, 90, 200));
                }
                CPen* old = img.dc.SelectObject(&pen);
                // Few pieces at a time, so that most pixels stay white and differences show.
                img.dc.IntersectClipRect(3, 2, 111, 77);
                for (size_t first = 0, at = 0; first < counts.size(); first += 50) {
                    const size_t last = std::min(counts.size(), first + 50);
                    size_t n = 0;
                    for (size_t k = first; k < last; ++k)
                        n += counts[k];
                    img.dc.SetROP2(first % 100 == 0 ? R2_COPYPEN : R2_NOT);
                    EXPECT_TRUE(img.dc.PolyPolyline(pts.data() + at, counts.data() + first,
                                                    static_cast<int>(last - first)));
                    img.dc.Polyline(pts.data() + at, 2); // a single piece, alone
                    at += n;
                }
                img.dc.SelectObject(old);
                images[stencils] = Pixels(img.dc);
            }
            EXPECT_EQ(images[0], images[1]) << "style " << style << ", width " << width;
        }
    }
}

} // namespace
