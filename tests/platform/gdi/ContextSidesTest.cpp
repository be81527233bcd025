// Binary raster operations of pens and brushes, the antialiased mode, split
// output and attribute sides, and contexts placed on part of a surface (as
// window contexts are).
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <climits>

using gdi_test::Box;
using gdi_test::Image;

TEST(ContextSides, EveryBinaryRasterOperationOnPensAndBrushes)
{
    const COLORREF P = RGB(0xF0, 0x3C, 0x0F);
    const COLORREF D = RGB(0xAA, 0x55, 0xC3);
    auto n = [](COLORREF c) { return ~c & 0xFFFFFF; };
    struct Case
    {
        int rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {R2_BLACK, 0},
        {R2_NOTMERGEPEN, n(P | D)},
        {R2_MASKNOTPEN, n(P) & D},
        {R2_NOTCOPYPEN, n(P)},
        {R2_MASKPENNOT, P & n(D)},
        {R2_NOT, n(D)},
        {R2_XORPEN, P ^ D},
        {R2_NOTMASKPEN, n(P & D)},
        {R2_MASKPEN, P & D},
        {R2_NOTXORPEN, n(P ^ D)},
        {R2_NOP, D},
        {R2_MERGENOTPEN, n(P) | D},
        {R2_COPYPEN, P},
        {R2_MERGEPENNOT, P | n(D)},
        {R2_MERGEPEN, P | D},
        {R2_WHITE, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        Image img(20, 10);
        img.dc.FillSolidRect(0, 0, 20, 10, D);
        img.dc.SetROP2(c.rop);
        CPen pen(PS_SOLID, 0, P);
        CBrush brush(P);
        img.dc.SelectObject(&pen);
        img.dc.SelectObject(&brush);
        img.dc.MoveTo(0, 1);
        img.dc.LineTo(10, 1); // the pen
        img.dc.SelectStockObject(NULL_PEN);
        img.dc.Rectangle(0, 3, 11, 9); // the brush: [0, 10) x [3, 8)
        EXPECT_TRUE(img.Matches(
            [](int x, int y) { return x < 10 && (y == 1 || (y >= 3 && y < 8)); }, c.expected, D))
            << "R2 mode " << c.rop;
    }
    // FillRect is a pattern copy whatever the mode.
    Image fill(10, 10);
    fill.dc.SetROP2(R2_NOT);
    CBrush red(RGB(255, 0, 0));
    CRect r(0, 0, 5, 5);
    fill.dc.FillRect(&r, &red);
    EXPECT_TRUE(fill.Matches(Box(0, 0, 5, 5), RGB(255, 0, 0)));
}

TEST(ContextSides, FocusRectanglesInvertAndDrawingThemTwiceRestores)
{
    Image img(20, 20);
    img.dc.FillSolidRect(0, 0, 20, 20, RGB(10, 20, 30));
    CRect r(2, 3, 15, 12);
    img.dc.DrawFocusRect(&r);
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (img.At(x, y) != RGB(10, 20, 30)) {
                ++changed;
                EXPECT_TRUE(x == 2 || x == 14 || y == 3 || y == 11) << x << "," << y;
                EXPECT_EQ(img.At(x, y), RGB(245, 235, 225));
            }
    EXPECT_GT(changed, 10);
    EXPECT_LT(changed, 2 * (13 + 9)); // dotted, not solid
    img.dc.DrawFocusRect(&r);
    EXPECT_EQ(img.Count(RGB(10, 20, 30)), 400);
}

TEST(ContextSides, AntialiasedModeStaysInsideTheShapes)
{
    Image img(60, 40);
    img.dc.SetAntialias(TRUE);
    EXPECT_TRUE(img.dc.GetImageSurface()->GetAntialias());
    img.dc.SelectStockObject(BLACK_BRUSH);
    img.dc.Ellipse(10, 10, 50, 30);
    CPen wide(PS_SOLID, 3, RGB(255, 0, 0));
    img.dc.SelectObject(&wide);
    img.dc.MoveTo(INT_MIN, 35);
    img.dc.LineTo(INT_MAX, 35);
    img.dc.SelectStockObject(BLACK_PEN);
    img.dc.MoveTo(5, 2);
    img.dc.LineTo(55, 8);
    EXPECT_EQ(img.At(30, 20), RGB(0, 0, 0)); // inside the ellipse
    EXPECT_EQ(img.At(30, 35), RGB(255, 0, 0));
    EXPECT_EQ(img.At(2, 20), RGB(255, 255, 255)); // away from everything
    // Smooth edges: some pixels are neither black nor white.
    int grey = 0;
    for (int y = 9; y < 31; ++y)
        for (int x = 9; x < 51; ++x) {
            const COLORREF c = img.At(x, y);
            grey += c != 0 && c != 0xFFFFFF ? 1 : 0;
        }
    EXPECT_GT(grey, 0);
    // Nothing leaks out of the ellipse's rectangle by more than a pixel.
    for (int y = 12; y < 28; ++y) {
        EXPECT_EQ(img.At(8, y), RGB(255, 255, 255)) << y;
        EXPECT_EQ(img.At(51, y), RGB(255, 255, 255)) << y;
    }
}

TEST(ContextSides, AttributeSideMeasuresAndOutputSideDraws)
{
    Image out(40, 40);
    CDC attr;
    ASSERT_TRUE(attr.CreateImageDC(10, 10, 300));
    CDC split;
    split.SetOutputDC(out.dc.m_hDC);
    split.SetAttribDC(attr.m_hDC);
    EXPECT_EQ(split.GetDeviceCaps(LOGPIXELSX), 300); // device questions: the attribute side
    EXPECT_EQ(split.GetDeviceSize(), CSize(10, 10));
    // Setters reach both sides.
    EXPECT_EQ(split.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(out.dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(attr.GetMapMode(), MM_ANISOTROPIC);
    split.SetWindowExt(1, 1);
    split.SetViewportExt(2, 2);
    CPoint p(5, 5);
    split.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(10, 10));
    // Drawing goes to the output side only.
    split.SelectStockObject(BLACK_BRUSH);
    EXPECT_TRUE(split.Rectangle(1, 1, 4, 4));
    EXPECT_TRUE(out.Matches(Box(2, 2, 8, 8), RGB(0, 0, 0)));
    EXPECT_EQ(attr.GetPixel(3, 3), RGB(255, 255, 255));
    // The current position follows LineTo on both.
    split.MoveTo(0, 0);
    split.LineTo(3, 0);
    EXPECT_EQ(attr.GetCurrentPosition(), CPoint(3, 0));
    EXPECT_EQ(out.dc.GetCurrentPosition(), CPoint(3, 0));
    split.ReleaseOutputDC();
    split.ReleaseAttribDC();
}

TEST(ContextSides, ContextsOnPartOfASurfaceStayInTheirBounds)
{
    // As a window system places a child window: its own origin, bounds and
    // an update region on a shared backing surface.
    auto surface = vrk::gdi::ImageSurface::Create(50, 40);
    auto* raw = new vrk::gdi::DeviceContext(vrk::gdi::DeviceContext::Kind::Window, surface);
    raw->SetDeviceOrigin(POINT{10, 5});
    raw->SetDeviceBounds(RECT{10, 5, 30, 25});   // a 20 x 20 client area
    vrk::gdi::Region update(RECT{0, 0, 10, 20}); // its left half needs painting
    raw->SetMetaRegion(&update);
    CDC dc;
    ASSERT_TRUE(dc.Attach(raw->Handle()));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 20);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 10, 20));
    dc.SelectStockObject(BLACK_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(-100, -100, 100, 100);
    CPoint inside(3, 3);
    EXPECT_EQ(dc.GetPixel(inside), RGB(0, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool painted = x >= 10 && x < 20 && y >= 5 && y < 25;
            ASSERT_EQ(surface->GetPixel(x, y), painted ? RGB(0, 0, 0) : RGB(255, 255, 255))
                << x << "," << y;
        }
    // A clip of its own combines with the update region.
    EXPECT_EQ(dc.IntersectClipRect(5, 0, 20, 5), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(5, 0, 10, 5));
    EXPECT_TRUE(dc.DeleteDC());
}
