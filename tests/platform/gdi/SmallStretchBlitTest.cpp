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

} // namespace
