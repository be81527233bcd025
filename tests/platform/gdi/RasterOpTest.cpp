// Raster operations on the pixels: PatBlt, BitBlt, StretchBlt, pixel by pixel.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>

using gdi_test::Box;
using gdi_test::Image;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory context holding a w x h bitmap whose pixel (x, y) is colour(x, y).
struct Source
{
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    Source(int w, int h, const std::function<COLORREF(int, int)>& colour)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bmp.CreateCompatibleBitmap(&dc, w, h));
        old = dc.SelectObject(&bmp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dc.SetPixel(x, y, colour(x, y));
    }
    ~Source() { dc.SelectObject(old); }
};

} // namespace

TEST(RasterOp, PatBltChangesExactlyTheNamedPixels)
{
    Image img;
    CBrush red(kRed);
    img.dc.SelectObject(&red);
    EXPECT_TRUE(img.dc.PatBlt(2, 3, 5, 4, PATCOPY));
    EXPECT_TRUE(img.Matches(Box(2, 3, 7, 7), kRed));

    Image inv;
    EXPECT_TRUE(inv.dc.PatBlt(10, 10, 7, 7, DSTINVERT));
    EXPECT_TRUE(inv.Matches(Box(10, 10, 17, 17), kBlack));
    EXPECT_TRUE(inv.dc.PatBlt(10, 10, 7, 7, DSTINVERT)); // twice restores
    EXPECT_EQ(inv.Count(kWhite), inv.w * inv.h);
    // Negative extents name the same pixels from the other corner.
    EXPECT_TRUE(inv.dc.PatBlt(17, 17, -7, -7, DSTINVERT));
    EXPECT_TRUE(inv.Matches(Box(10, 10, 17, 17), kBlack));

    Image black;
    EXPECT_TRUE(black.dc.PatBlt(0, 0, 3, 3, BLACKNESS));
    EXPECT_TRUE(black.Matches(Box(0, 0, 3, 3), kBlack));
    EXPECT_FALSE(black.dc.PatBlt(0, 0, 3, 3, SRCCOPY)); // needs a source
    // A hollow brush paints nothing.
    black.dc.SelectStockObject(NULL_BRUSH);
    EXPECT_TRUE(black.dc.PatBlt(5, 5, 3, 3, PATCOPY));
    EXPECT_EQ(black.Count(kBlack), 9);
}

TEST(RasterOp, EveryTernaryCodeCombinesPatternSourceAndDestination)
{
    const COLORREF P = RGB(0xF0, 0x0F, 0x55);
    const COLORREF S = RGB(0xCC, 0x33, 0xA5);
    const COLORREF D = RGB(0xAA, 0x5A, 0x3C);
    auto inv = [](COLORREF c) { return ~c & 0xFFFFFF; };
    struct Case
    {
        DWORD rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {SRCCOPY, S},
        {SRCPAINT, S | D},
        {SRCAND, S & D},
        {SRCINVERT, S ^ D},
        {SRCERASE, S & inv(D)},
        {NOTSRCCOPY, inv(S)},
        {NOTSRCERASE, inv(S | D)},
        {MERGECOPY, P & S},
        {MERGEPAINT, inv(S) | D},
        {PATCOPY, P},
        {PATPAINT, P | inv(S) | D},
        {PATINVERT, P ^ D},
        {DSTINVERT, inv(D)},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
        {0x00E20746, (S & P) | (inv(S) & D)}, // "DSPDxax": destination where the source is 0
    };
    for (const Case& c : cases) {
        Image img(6, 6);
        CBrush pattern(P);
        img.dc.SelectObject(&pattern);
        img.dc.FillSolidRect(0, 0, 6, 6, D);
        Source src(6, 6, [&](int, int) { return S; });
        EXPECT_TRUE(img.dc.BitBlt(1, 1, 3, 3, &src.dc, 0, 0, c.rop)) << std::hex << c.rop;
        EXPECT_TRUE(img.Matches(Box(1, 1, 4, 4), c.expected, D)) << std::hex << c.rop;
    }
}

TEST(RasterOp, BitBltCopiesAndScrollsWithinOneImage)
{
    Image img(20, 20);
    Source src(4, 3, [](int x, int y) { return RGB(x * 10, y * 10, 7); });
    EXPECT_TRUE(img.dc.BitBlt(5, 6, 4, 3, &src.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(img.At(5 + x, 6 + y), RGB(x * 10, y * 10, 7));
    EXPECT_EQ(img.Count(kWhite), 400 - 12);
    // A copy that overlaps its own source reads the pixels as they were.
    EXPECT_TRUE(img.dc.BitBlt(6, 6, 4, 3, &img.dc, 5, 6, SRCCOPY));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(img.At(6 + x, 6 + y), RGB(x * 10, y * 10, 7)) << x << "," << y;
    EXPECT_EQ(img.At(5, 6), RGB(0, 0, 7));
    // Source pixels outside the source image leave the destination alone.
    Image edge(10, 10);
    EXPECT_TRUE(edge.dc.BitBlt(0, 0, 10, 10, &src.dc, 2, 1, SRCCOPY));
    EXPECT_EQ(edge.At(0, 0), RGB(20, 10, 7));
    EXPECT_EQ(edge.At(1, 1), RGB(30, 20, 7));
    EXPECT_EQ(edge.At(2, 0), kWhite);
    EXPECT_EQ(edge.At(0, 2), kWhite);
    EXPECT_FALSE(edge.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(RasterOp, StretchBltScalesMirrorsAndStampsWithSrcAnd)
{
    Source src(2, 2, [](int x, int y) { return x == y ? kBlack : kRed; });
    Image img(8, 8);
    EXPECT_TRUE(img.dc.StretchBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(img.At(x, y), (x / 2 == y / 2) ? kBlack : kRed) << x << "," << y;
    // A negative destination width mirrors the image.
    Image mirrored(8, 8);
    EXPECT_TRUE(mirrored.dc.StretchBlt(4, 0, -4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(mirrored.At(x, y), (x / 2 != y / 2) ? kBlack : kRed) << x << "," << y;

    // A marker stamp: white in the image lets the destination show through.
    Source marker(3, 3, [](int x, int y) { return x == 1 || y == 1 ? kBlack : kWhite; });
    Image chart(9, 9);
    chart.dc.FillSolidRect(0, 0, 9, 9, RGB(0, 255, 0));
    EXPECT_TRUE(chart.dc.StretchBlt(3, 3, 3, 3, &marker.dc, 0, 0, 3, 3, SRCAND));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool cross = (x == 4 && y >= 3 && y < 6) || (y == 4 && x >= 3 && x < 6);
            EXPECT_EQ(chart.At(x, y), cross ? kBlack : RGB(0, 255, 0)) << x << "," << y;
        }
}

TEST(RasterOp, StretchBltMapsBothRectanglesThroughTheirContexts)
{
    // Destination in the chart space (y up), source in its own pixels.
    Image img(120, 60);
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetWindowExt(1200, 1200);
    img.dc.SetViewportExt(120, -60);
    img.dc.SetViewportOrg(0, 60);
    Source src(4, 4, [](int, int) { return kBlack; });
    src.dc.SetMapMode(MM_ANISOTROPIC); // the chart's mode without its extents: one unit per pixel
    // Logical width 40 and height -80 are 4 x 4 pixels at (10, 10).
    EXPECT_TRUE(img.dc.StretchBlt(100, 1000, 40, -80, &src.dc, 0, 0, 4, 4, SRCAND));
    EXPECT_TRUE(img.Matches(Box(10, 10, 14, 14), kBlack));
}

TEST(RasterOp, ClippingLimitsBlitsAndFills)
{
    Image img(20, 20);
    EXPECT_EQ(img.dc.IntersectClipRect(5, 5, 10, 10), SIMPLEREGION);
    img.dc.PatBlt(0, 0, 20, 20, BLACKNESS);
    EXPECT_TRUE(img.Matches(Box(5, 5, 10, 10), kBlack));
    EXPECT_EQ(img.dc.SelectClipRgn(nullptr), SIMPLEREGION);
    img.dc.PatBlt(0, 0, 20, 20, DSTINVERT);
    EXPECT_TRUE(img.Matches(Box(5, 5, 10, 10), kWhite, kBlack));
}
