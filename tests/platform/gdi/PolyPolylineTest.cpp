// PolyPolyline paints what its polylines paint one by one with Polyline: with solid pens of
// every width and cap (which go to the surface as one path), and with styled pens, whose
// pattern starts anew on each polyline.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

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

} // namespace
