// Small stretched stamps (a marker image drawn a pixel larger or smaller, as mapping modes
// make them) take a path of their own; it must paint what the general stretch paints, for
// every raster operation, stretch mode, direction and position across the edges and the clip.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct GeneralPathGuard
{
    ~GeneralPathGuard() { vrk::gdi::ImageSurface::UseSmallStampPath(true); }
};

std::vector<std::uint32_t> Stamp(int sw, int sh, int dx, int dy, int dw, int dh, int sx, int sy,
                                 DWORD rop, int mode, bool clipped, bool fast)
{
    vrk::gdi::ImageSurface::UseSmallStampPath(fast);
    CDC src;
    EXPECT_TRUE(src.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    EXPECT_TRUE(bmp.CreateCompatibleBitmap(&src, sw, sh));
    CBitmap* oldBmp = src.SelectObject(&bmp);
    unsigned state = static_cast<unsigned>(sw * 131 + sh);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            state = state * 1664525u + 1013904223u;
            // Mostly black and white, as marker images are, with some colour between.
            const unsigned v = state >> 8;
            src.SetPixel(x, y,
                         v % 3 == 0   ? RGB(0, 0, 0)
                         : v % 3 == 1 ? RGB(255, 255, 255)
                                      : RGB(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
        }
    }
    const int w = 90;
    const int h = 80;
    gdi_test::Image img(w, h);
    vrk::gdi::ImageSurface* surface = img.dc.GetImageSurface();
    surface->Flush();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            surface->Row(y)[x] = vrk::gdi::ImageSurface::ToPixel(
                RGB((x * 11) & 0xFF, 255 - y * 3, (x + y) * 5 & 0xFF));
        }
    }
    surface->MarkDirty();
    if (clipped) {
        const CRect clip(10, 8, 50, 40);
        img.dc.IntersectClipRect(&clip);
    }
    img.dc.SetStretchBltMode(mode);
    img.dc.StretchBlt(dx, dy, dw, dh, &src, sx, sy, sw, sh, rop);
    std::vector<std::uint32_t> pixels;
    surface->Flush();
    for (int y = 0; y < h; ++y) {
        pixels.insert(pixels.end(), surface->Row(y), surface->Row(y) + w);
    }
    src.SelectObject(oldBmp);
    return pixels;
}

TEST(SmallStretchBlit, PaintsWhatTheGeneralStretchPaints)
{
    GeneralPathGuard guard;
    struct Size
    {
        int sw, sh, dw, dh;
    };
    // One larger, one smaller, larger one way and smaller the other, far larger, far
    // smaller, a single pixel spread, mirrored either way, the largest kept on the stack.
    const Size sizes[] = {{7, 7, 8, 8},   {7, 7, 6, 6},    {5, 9, 6, 8},  {3, 3, 11, 11},
                          {9, 9, 3, 3},   {1, 1, 5, 5},    {7, 7, -8, 8}, {7, 7, 8, -8},
                          {13, 5, 14, 4}, {64, 64, 63, 64}};
    struct Place
    {
        int x, y, sx, sy;
    };
    // Inside, across the left and top edges, across the right and bottom, across the
    // clip, a source origin outside the source image.
    const Place places[] = {
        {20, 20, 0, 0}, {-3, -2, 0, 0}, {85, 76, 0, 0}, {45, 35, 0, 0}, {20, 20, -2, 1}};
    const DWORD rops[] = {SRCAND, SRCCOPY, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGEPAINT};
    const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE};
    for (const Size& s : sizes) {
        for (const Place& p : places) {
            for (DWORD rop : rops) {
                for (int mode : modes) {
                    for (bool clipped : {false, true}) {
                        const auto general = Stamp(s.sw, s.sh, p.x, p.y, s.dw, s.dh, p.sx, p.sy,
                                                   rop, mode, clipped, false);
                        const auto fast = Stamp(s.sw, s.sh, p.x, p.y, s.dw, s.dh, p.sx, p.sy, rop,
                                                mode, clipped, true);
                        ASSERT_EQ(fast, general)
                            << s.sw << "x" << s.sh << " -> " << s.dw << "x" << s.dh << " at ("
                            << p.x << ", " << p.y << ") from (" << p.sx << ", " << p.sy << ") rop "
                            << std::hex << rop << std::dec << " mode " << mode
                            << (clipped ? " clipped" : "");
                    }
                }
            }
        }
    }
}

// One destination stamped again and again while what makes a stamp changes between the
// stamps: the pixels of the source, the bitmap selected, the clip, the destination's mapping,
// the stretch mode and the raster operation, more sizes than are kept, and source rectangles
// leaving the image. What the small path keeps from one stamp must never show in the next.
std::vector<std::uint32_t> StampSequence(bool fast)
{
    vrk::gdi::ImageSurface::UseSmallStampPath(fast);
    gdi_test::Image img(120, 100);
    CDC src;
    EXPECT_TRUE(src.CreateCompatibleDC(nullptr));
    CBitmap first, second;
    EXPECT_TRUE(first.CreateCompatibleBitmap(&src, 9, 9));
    EXPECT_TRUE(second.CreateCompatibleBitmap(&src, 9, 9));
    CBitmap* oldBmp = src.SelectObject(&second);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            src.SetPixel(x, y, (x + y) % 3 == 0 ? RGB(0, 0, 0) : RGB(40 * x, 25 * y, 200));
        }
    }
    src.SelectObject(&first);
    const auto paint = [&](int seed) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const int v = (x * 7 + y * 3 + seed) % 5;
                src.SetPixel(x, y,
                             v == 0   ? RGB(0, 0, 0)
                             : v == 1 ? RGB(255, 255, 255)
                                      : RGB(50 * v, 255 - 30 * v, 17 * x));
            }
        }
    };
    paint(0);
    int x = 2;
    const auto stamp = [&](int w, int h, DWORD rop = SRCAND) {
        img.dc.StretchBlt(x, 3 + (x * 7) % 60, w, h, &src, 0, 0, 7, 7, rop);
        x += 5;
    };
    stamp(8, 8);
    stamp(8, 8);
    paint(1); // the same bitmap, other pixels
    stamp(8, 8);
    src.SetPixel(3, 3, RGB(0, 0, 0)); // one pixel
    stamp(8, 8);
    src.SelectObject(&second); // another bitmap of the same size
    stamp(8, 8);
    src.SelectObject(&first);
    stamp(8, 8);
    const CRect clip(20, 10, 70, 60);
    img.dc.IntersectClipRect(&clip);
    stamp(8, 8);
    stamp(6, 6);
    img.dc.SelectClipRgn(nullptr);
    stamp(6, 6);
    // The destination's mapping changes: the same call makes other device sizes.
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetWindowExt(3, 3);
    img.dc.SetViewportExt(4, 5);
    stamp(6, 6);
    stamp(6, 6);
    img.dc.SetMapMode(MM_TEXT);
    stamp(6, 6);
    img.dc.SetStretchBltMode(HALFTONE);
    stamp(6, 6);
    img.dc.SetStretchBltMode(WHITEONBLACK);
    stamp(6, 6);
    img.dc.SetStretchBltMode(COLORONCOLOR);
    stamp(6, 6);
    img.dc.SetStretchBltMode(BLACKONWHITE);
    stamp(6, 6, SRCPAINT);
    stamp(6, 6, SRCINVERT);
    // More sizes than are kept, twice round.
    for (int round = 0; round < 2; ++round) {
        for (int size = 5; size <= 11; ++size) {
            stamp(size, 13 - size);
        }
    }
    // Mirrored, and across the image's edges.
    stamp(-8, 8);
    stamp(8, -8);
    img.dc.StretchBlt(-3, -2, 8, 8, &src, 0, 0, 7, 7, SRCAND);
    img.dc.StretchBlt(115, 95, 8, 8, &src, 0, 0, 7, 7, SRCAND);
    // Source rectangles partly outside the source image, and a part of it.
    img.dc.StretchBlt(40, 70, 8, 8, &src, -2, 1, 7, 7, SRCAND);
    img.dc.StretchBlt(50, 70, 8, 8, &src, 4, 4, 7, 7, SRCAND);
    img.dc.StretchBlt(60, 70, 6, 5, &src, 1, 2, 5, 4, SRCAND);
    img.dc.StretchBlt(70, 70, 6, 5, &src, 1, 2, 5, 4, SRCCOPY);
    paint(2);
    img.dc.StretchBlt(80, 70, 6, 5, &src, 1, 2, 5, 4, SRCAND);
    src.SelectObject(oldBmp);
    vrk::gdi::ImageSurface* surface = img.dc.GetImageSurface();
    surface->Flush();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < img.h; ++y) {
        pixels.insert(pixels.end(), surface->Row(y), surface->Row(y) + img.w);
    }
    return pixels;
}

TEST(SmallStretchBlit, NothingKeptFromOneStampShowsInTheNext)
{
    GeneralPathGuard guard;
    const auto general = StampSequence(false);
    const auto fast = StampSequence(true);
    ASSERT_EQ(fast.size(), general.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        ASSERT_EQ(fast[i], general[i]) << "pixel (" << i % 120 << ", " << i / 120 << ")";
    }
}

} // namespace
