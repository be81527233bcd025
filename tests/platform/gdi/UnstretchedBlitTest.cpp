// Blits whose source and destination have the same size (marker stamps, copies) take the
// source pixel at the same offset for every destination pixel, leave the destination where
// the source image ends, and keep to the clip; checked pixel by pixel against that rule for
// the raster operations of such copies, at offsets that cross every edge.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kW = 24;
constexpr int kH = 18;
constexpr int kSrcW = 7;
constexpr int kSrcH = 5;

COLORREF SourcePixel(int x, int y)
{
    return RGB(x * 36 + 3, y * 50 + 1, (x * y * 29) & 0xFF);
}

COLORREF DestPixel(int x, int y)
{
    return RGB((x * 11) & 0xFF, 255 - y * 9, (x + y) * 5);
}

COLORREF Apply(DWORD rop, COLORREF s, COLORREF d)
{
    switch (rop) {
    case SRCAND:
        return s & d;
    case SRCPAINT:
        return s | d;
    case SRCINVERT:
        return s ^ d;
    case SRCCOPY:
        return s;
    case NOTSRCCOPY:
        return ~s & 0xFFFFFF;
    default:
        ADD_FAILURE() << "no model for " << rop;
        return d;
    }
}

TEST(UnstretchedBlit, EveryPixelTakesTheSourcePixelAtTheSameOffset)
{
    CDC src;
    ASSERT_TRUE(src.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&src, kSrcW, kSrcH));
    CBitmap* oldBmp = src.SelectObject(&bmp);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x)
            src.SetPixel(x, y, SourcePixel(x, y));

    struct Case
    {
        int x, y, cx, cy, xSrc, ySrc;
    };
    // Inside; across each edge of the destination; a source origin outside the source
    // image on either side; a request larger than the source; nothing left at all.
    const Case cases[] = {
        {3, 4, 7, 5, 0, 0},   {-3, 2, 7, 5, 0, 0}, {20, 15, 7, 5, 0, 0}, {5, -2, 7, 5, 0, 0},
        {6, 6, 7, 5, -2, -1}, {6, 6, 7, 5, 3, 2},  {2, 3, 12, 9, 0, 0},  {2, 3, 4, 3, 5, 3},
        {40, 3, 7, 5, 0, 0},  {6, 6, 7, 5, 9, 0},
    };
    for (DWORD rop : {SRCAND, SRCCOPY, SRCPAINT, SRCINVERT, NOTSRCCOPY}) {
        for (bool clipped : {false, true}) {
            for (const Case& c : cases) {
                gdi_test::Image img(kW, kH);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        img.dc.SetPixel(x, y, DestPixel(x, y));
                const CRect clip(4, 3, 15, 12);
                if (clipped)
                    img.dc.IntersectClipRect(&clip);
                img.dc.BitBlt(c.x, c.y, c.cx, c.cy, &src, c.xSrc, c.ySrc, rop);
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        const int sx = x - c.x + c.xSrc;
                        const int sy = y - c.y + c.ySrc;
                        const bool covered = x >= c.x && x < c.x + c.cx && y >= c.y &&
                                             y < c.y + c.cy && sx >= 0 && sx < kSrcW && sy >= 0 &&
                                             sy < kSrcH &&
                                             (!clipped || clip.PtInRect(CPoint(x, y)));
                        const COLORREF want = covered
                                                  ? Apply(rop, SourcePixel(sx, sy), DestPixel(x, y))
                                                  : DestPixel(x, y);
                        ASSERT_EQ(img.At(x, y), want)
                            << "rop " << std::hex << rop << std::dec << " at (" << x << ", " << y
                            << "), blit at (" << c.x << ", " << c.y << ") from (" << c.xSrc << ", "
                            << c.ySrc << ")" << (clipped ? " clipped" : "");
                    }
                }
            }
        }
    }
    src.SelectObject(oldBmp);
}

// Rows of every width from one pixel to a few vectors' worth, with the unused byte of the
// source words set: each pixel of the row takes its own source pixel's colour bits, and the
// pixels on either side of the row stay.
TEST(UnstretchedBlit, RowsOfEveryWidth)
{
    constexpr int kWide = 21;
    CDC src;
    ASSERT_TRUE(src.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&src, kWide, 2));
    CBitmap* oldBmp = src.SelectObject(&bmp);
    const auto source = [](int x, int y) {
        return RGB((x * 37 + 11) & 0xFF, (y * 90 + x * 5) & 0xFF, (x * 73) & 0xFF);
    };
    vrk::gdi::ImageSurface* pixels = src.GetImageSurface();
    ASSERT_NE(pixels, nullptr);
    pixels->Flush();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kWide; ++x)
            pixels->Row(y)[x] = 0xA5000000u | vrk::gdi::ImageSurface::ToPixel(source(x, y));
    pixels->MarkDirty();
    for (DWORD rop : {SRCAND, SRCCOPY}) {
        for (int width = 1; width <= kWide; ++width) {
            gdi_test::Image img(kWide + 4, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < kWide + 4; ++x)
                    img.dc.SetPixel(x, y, DestPixel(x, y));
            img.dc.BitBlt(2, 1, width, 2, &src, 0, 0, rop);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < kWide + 4; ++x) {
                    const bool covered = x >= 2 && x < 2 + width && y >= 1 && y < 3;
                    const COLORREF want = covered
                                              ? Apply(rop, source(x - 2, y - 1), DestPixel(x, y))
                                              : DestPixel(x, y);
                    ASSERT_EQ(img.At(x, y), want)
                        << "rop " << std::hex << rop << std::dec << " width " << width << " at ("
                        << x << ", " << y << ")";
                }
            }
        }
    }
    src.SelectObject(oldBmp);
}

// A copy within one image reads the pixels as they were before it, also when the areas
// overlap.
TEST(UnstretchedBlit, OverlappingCopyWithinOneImageReadsTheOldPixels)
{
    gdi_test::Image img(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            img.dc.SetPixel(x, y, DestPixel(x, y));
    img.dc.BitBlt(3, 2, 10, 8, &img.dc, 1, 1, SRCCOPY);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 10;
            ASSERT_EQ(img.At(x, y), inside ? DestPixel(x - 2, y - 1) : DestPixel(x, y))
                << x << ", " << y;
        }
}

} // namespace
