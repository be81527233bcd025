// Clipping (region types, clip boxes in logical units) and bad input: far
// coordinates, infinite scales, degenerate shapes, null objects.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <climits>
#include <vector>

using gdi_test::Box;
using gdi_test::Image;

namespace {
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
} // namespace

// The steps build on one clip: each call changes the clip left by the one before, and its return
// value gives the type of the result. Reordering the steps changes the expected boxes and counts.
TEST(Clip, RegionTypesAndClipBoxes)
{
    Image img(40, 30);
    CDC& dc = img.dc;
    CRect box;
    // With no clip selected, the box is the whole 40 x 30 image and counts as a simple region.
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 30));
    EXPECT_EQ(dc.IntersectClipRect(10, 5, 30, 25), SIMPLEREGION);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(10, 5, 30, 25));
    // The 5 x 5 hole lies wholly inside the clip, so the type turns complex while the bounding box
    // stays the same.
    EXPECT_EQ(dc.ExcludeClipRect(15, 10, 20, 15), COMPLEXREGION);
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(10, 5, 30, 25));
    dc.SelectStockObject(BLACK_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    // With NULL_PEN, GDI leaves out the last column and row of a rectangle, so 41 x 31 is needed
    // to reach all 40 x 30 pixels. The clip alone then decides what turns black.
    dc.Rectangle(0, 0, 41, 31);
    EXPECT_TRUE(img.Matches(
        [](int x, int y) {
            return x >= 10 && x < 30 && y >= 5 && y < 25 &&
                   !(x >= 15 && x < 20 && y >= 10 && y < 15);
        },
        kBlack));
    // A rectangle that misses the clip leaves an empty clip, which hides everything. That differs
    // from having no clip, which shows the whole image.
    EXPECT_EQ(dc.IntersectClipRect(100, 100, 200, 200), NULLREGION);
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect(0, 0, 0, 0));
    EXPECT_FALSE(dc.PtVisible(12, 12));
    dc.PatBlt(0, 0, 40, 30, WHITENESS); // nothing is visible
    // These 375 black pixels come from the earlier Rectangle. The count would drop if WHITENESS
    // had got past the empty clip.
    EXPECT_EQ(img.Count(kBlack), 20 * 20 - 25);
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_TRUE(dc.PtVisible(12, 12));
    EXPECT_FALSE(dc.PtVisible(40, 12));
    // Only columns 35 to 39 and rows 25 to 29 of this rectangle are on the image; a partial
    // overlap is enough for RectVisible. The next one starts at column 45 and misses it.
    CRect r(35, 25, 50, 50);
    EXPECT_TRUE(dc.RectVisible(&r));
    CRect off(45, 35, 50, 50);
    EXPECT_FALSE(dc.RectVisible(&off));
}

TEST(Clip, ClipRectanglesAreLogicalInAYUpSpace)
{
    Image img(80, 60);
    CDC& dc = img.dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    // Together these settings map x to x * 80 / 1200 and y to 60 - y * 60 / 1200, so a pixel is 15
    // units wide and 20 high. The clip (0, 1200, 600, 600) becomes device columns 0 to 39 and rows
    // 0 to 29. Read back, device top 0 is y 1200 and bottom 30 is y 600, which have to be swapped
    // to give top < bottom.
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(80, -60);
    dc.SetViewportOrg(0, 60);
    // The top-left quarter of the chart space.
    EXPECT_EQ(dc.IntersectClipRect(0, 1200, 600, 600), SIMPLEREGION);
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 600, 600, 1200)); // normalised, in logical units
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Rectangle(0, 1200, 1200, 0);
    EXPECT_TRUE(img.Matches(Box(0, 0, 40, 30), kBlack));
    // Offsetting the clip moves it in logical units: +600 in y is 30 pixels up.
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    // The clip is still the quarter that was painted black, so a white fill under it must remove
    // every black pixel.
    dc.Rectangle(0, 1200, 1201, -1);
    EXPECT_EQ(img.Count(kBlack), 0);
    // IntersectClipRect can only narrow a clip, so the old quarter has to go before another one is
    // set.
    dc.SelectClipRgn(nullptr);
    dc.IntersectClipRect(0, 600, 600, 0); // bottom-left quarter
    // 600 units in x are 40 pixels to the right, so device box (0, 30, 40, 60) moves to (40, 0,
    // 80, 30), the top-right quarter.
    EXPECT_EQ(dc.OffsetClipRgn(600, 600), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(600, 600, 1200, 1200));
}

TEST(BadInput, FarCoordinatesAreClippedNotWrapped)
{
    // Lines that start and end far outside still draw their visible part exactly.
    Image img(40, 30);
    CDC& dc = img.dc;
    // The distance from INT_MIN to INT_MAX is 2^32 - 1, which does not fit a 32-bit int, so the
    // length of this line cannot be computed in one.
    dc.MoveTo(INT_MIN, 7);
    dc.LineTo(INT_MAX, 7);
    EXPECT_TRUE(img.Matches([](int, int y) { return y == 7; }, kBlack));

    Image diag(30, 30);
    // The slope is exactly 1, so any rounding lost while cutting the line to the image would show
    // as a pixel off x == y.
    diag.dc.MoveTo(-1000000000, -1000000000);
    diag.dc.LineTo(1000000000, 1000000000);
    EXPECT_TRUE(diag.Matches([](int x, int y) { return x == y; }, kBlack));

    Image steep(30, 30);
    steep.dc.MoveTo(5, INT_MIN);
    steep.dc.LineTo(5, INT_MAX);
    EXPECT_TRUE(steep.Matches([](int x, int) { return x == 5; }, kBlack));

    // Wide pens, fills and shapes go through cairo: still exact where visible.
    Image wide(40, 30);
    // Three pixels centred on row 10 cover rows 9, 10 and 11.
    CPen pen(PS_SOLID, 3, kBlack);
    wide.dc.SelectObject(&pen);
    wide.dc.MoveTo(INT_MIN, 10);
    wide.dc.LineTo(INT_MAX, 10);
    EXPECT_TRUE(wide.Matches([](int, int y) { return y >= 9 && y <= 11; }, kBlack));

    Image fill(40, 30);
    fill.dc.SelectStockObject(BLACK_BRUSH);
    fill.dc.SelectStockObject(NULL_PEN);
    // The lower edge is at y 20 and there is no outline, so the fill ends with row 19.
    const POINT huge[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, 20}, {INT_MIN, 20}};
    EXPECT_TRUE(fill.dc.Polygon(huge, 4));
    EXPECT_TRUE(fill.Matches([](int, int y) { return y < 20; }, kBlack));
    Image rect(40, 30);
    rect.dc.SelectStockObject(BLACK_BRUSH);
    EXPECT_TRUE(rect.dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(rect.Count(kBlack), 40 * 30);
    Image ell(40, 30);
    ell.dc.SelectStockObject(BLACK_BRUSH);
    // The image lies next to the centre of this vast ellipse, so its middle pixel must be filled.
    EXPECT_TRUE(ell.dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(ell.At(20, 15), kBlack);
}

// For the scaled image only return values are checked, not the pixels drawn. The second image,
// without scaling, is checked by pixel as well.
TEST(BadInput, InfiniteScalesAndDegenerateShapesNeverCrash)
{
    Image img(40, 30);
    CDC& dc = img.dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    // One logical unit becomes INT_MAX pixels, so x = 7 already maps to about 15 * 10^9, far
    // outside a 32-bit device coordinate.
    dc.SetViewportExt(INT_MAX, -INT_MAX);
    dc.SetViewportOrg(20, 15);
    dc.MoveTo(-3, 5);
    EXPECT_TRUE(dc.LineTo(7, -9));
    const POINT pts[] = {{0, 0}, {1, 1}, {-1, 2}, {INT_MAX, INT_MIN}};
    EXPECT_TRUE(dc.Polyline(pts, 4));
    EXPECT_TRUE(dc.Polygon(pts, 4));
    EXPECT_TRUE(dc.Ellipse(-1, -1, 1, 1));
    EXPECT_TRUE(dc.Rectangle(-1, -1, 1, 1));
    EXPECT_TRUE(dc.RoundRect(-1, -1, 1, 1, 1, 1));
    EXPECT_TRUE(dc.PatBlt(-1, -1, 2, 2, DSTINVERT));
    CPen wide(PS_SOLID, 5, kBlack); // 5 units: far too wide in device pixels
    dc.SelectObject(&wide);
    EXPECT_TRUE(dc.LineTo(1, 1));
    dc.SetPixel(INT_MAX, INT_MIN, kBlack);
    EXPECT_EQ(dc.GetPixel(INT_MAX, INT_MIN), CLR_INVALID);

    // Too few points, null arrays, negative counts.
    Image bad(10, 10);
    EXPECT_FALSE(bad.dc.Polyline(nullptr, 3));
    EXPECT_FALSE(bad.dc.Polyline(pts, 1));
    EXPECT_FALSE(bad.dc.Polyline(pts, -4));
    EXPECT_FALSE(bad.dc.Polygon(pts, 1));
    EXPECT_FALSE(bad.dc.Polygon(nullptr, 4));
    // One negative count fails the whole call, even though it comes second in the list.
    const INT counts[] = {2, -1};
    EXPECT_FALSE(bad.dc.PolyPolygon(pts, counts, 2));
    EXPECT_EQ(bad.dc.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(bad.dc.GetPixel(10, 0), CLR_INVALID);
    EXPECT_EQ(bad.dc.SetPixel(10, 10, kBlack), CLR_INVALID);
    EXPECT_EQ(bad.dc.SetPixel(3, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(bad.dc.GetPixel(3, 3), RGB(1, 2, 3));
    // Shapes and copies with a zero width or height succeed and draw nothing, unlike the malformed
    // point lists above, which fail.
    EXPECT_TRUE(bad.dc.Rectangle(3, 3, 3, 3));
    EXPECT_TRUE(bad.dc.Ellipse(3, 3, 4, 3));
    EXPECT_TRUE(bad.dc.StretchBlt(0, 0, 0, 5, &img.dc, 0, 0, 5, 5, SRCCOPY));
    EXPECT_TRUE(bad.dc.StretchBlt(0, 0, 5, 5, &img.dc, 0, 0, 0, 5, SRCCOPY));
    // Of the 100 pixels only (3, 3) is not white, from the SetPixel above; the refused and empty
    // calls must leave no trace.
    EXPECT_EQ(bad.Count(kWhite), 99);
}

TEST(BadInput, ImagesOfImpossibleSizesAreRefused)
{
    struct Case
    {
        int w, h, dpi;
        bool ok;
    };
    // Each refused case spoils one argument: a zero or negative size, a width of 40000, which is
    // beyond the 32767 pixels a cairo image surface can have per side, or a dpi that is not
    // positive.
    const Case cases[] = {{1, 1, 96, true},       {0, 10, 96, false}, {10, -1, 96, false},
                          {40000, 10, 96, false}, {10, 10, 0, false}, {10, 10, -96, false}};
    for (const Case& c : cases) {
        // A new CDC for each case is needed, because one that already holds a context refuses to
        // create another.
        CDC dc;
        EXPECT_EQ(dc.CreateImageDC(c.w, c.h, c.dpi) != FALSE, c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(dc.GetSafeHdc() != nullptr, c.ok);
    }
    CDC twice;
    EXPECT_TRUE(twice.CreateImageDC(5, 5));
    EXPECT_FALSE(twice.CreateImageDC(5, 5)); // already holds a context
    EXPECT_FALSE(twice.CreateCompatibleDC(nullptr));
    // This succeeds because the two refused calls left the first context in place; after it there
    // is nothing left to delete.
    EXPECT_TRUE(twice.DeleteDC());
    EXPECT_FALSE(twice.DeleteDC());
}

TEST(Region, CombiningKeepsPixelsExact)
{
    using vrk::gdi::Region;
    Region a(RECT{0, 0, 10, 10});
    Region b(RECT{5, 5, 15, 15});
    struct Case
    {
        int mode, type, pixels;
    };
    // Both squares have 100 pixels and share 25. So OR gives 100 + 100 - 25 = 175, XOR 175 - 25 =
    // 150, DIFF 100 - 25 = 75, and COPY takes the first operand alone.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, 25},   {RGN_OR, COMPLEXREGION, 175},  {RGN_XOR, COMPLEXREGION, 150},
        {RGN_DIFF, COMPLEXREGION, 75}, {RGN_COPY, SIMPLEREGION, 100},
    };
    for (const Case& c : cases) {
        Region r;
        EXPECT_EQ(r.Combine(a, b, c.mode), c.type) << c.mode;
        int n = 0;
        // The scan runs from -1 to 15, one pixel beyond the squares on every side, so a region
        // that grew too large is counted too.
        for (int y = -1; y < 16; ++y)
            for (int x = -1; x < 16; ++x)
                n += r.Contains(x, y) ? 1 : 0;
        EXPECT_EQ(n, c.pixels) << c.mode;
        int area = 0;
        // Contains counts a pixel once however many rectangles hold it, while this sum counts it
        // once per rectangle. Both agree only if the rectangles do not overlap.
        for (const RECT& q : r.Rects())
            area += (q.right - q.left) * (q.bottom - q.top);
        EXPECT_EQ(area, c.pixels) << "rectangles overlap for mode " << c.mode;
    }
    Region r;
    EXPECT_EQ(r.Combine(a, b, 99), ERROR);
    // A region built of pieces that form a rectangle is one rectangle again.
    Region top(RECT{0, 0, 10, 5}), bottom(RECT{0, 5, 10, 10}), joined;
    EXPECT_EQ(joined.Combine(top, bottom, RGN_OR), SIMPLEREGION);
    Region holed(RECT{0, 0, 10, 10});
    holed.SubtractRect(RECT{3, 3, 6, 6});
    EXPECT_EQ(holed.Type(), COMPLEXREGION);
    // Subtracting a rectangle larger than the region empties it, and its bounds must then fall
    // back to zero instead of keeping the old right edge of 10.
    holed.SubtractRect(RECT{-5, -5, 20, 20});
    EXPECT_EQ(holed.Type(), NULLREGION);
    EXPECT_EQ(holed.Bounds().right, 0);
}

TEST(BadInput, OnePixelWideRectangleOfHugeHeightIsOneLine)
{
    // Once walked pixel by pixel over its whole (clipped away) height.
    Image img(40, 30);
    img.dc.SelectStockObject(NULL_BRUSH);
    // At a width of one pixel the left and right edges of the outline share column 5. NULL_BRUSH
    // leaves the outline as the only thing drawn.
    EXPECT_TRUE(img.dc.Rectangle(5, -1000000000, 6, 1000000000));
    EXPECT_TRUE(img.Matches([](int x, int) { return x == 5; }, kBlack));
    Image flat(40, 30);
    // The default brush is still selected here, but a height of one pixel leaves no interior for
    // it to fill.
    EXPECT_TRUE(flat.dc.Rectangle(INT_MIN, 7, INT_MAX, 8));
    EXPECT_TRUE(flat.Matches([](int, int y) { return y == 7; }, kBlack));
}

TEST(BadInput, CornersOfHugeExtentsDoNotOverflow)
{
    Image img(40, 30);
    CDC& dc = img.dc;
    // The last two numbers are a width and a height, so x + width is INT_MAX + INT_MAX here and
    // INT_MIN - 1000000 in the next call. Neither fits an int.
    dc.FillSolidRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX, kBlack);
    dc.FillSolidRect(INT_MIN, INT_MIN, -1000000, -1000000, kBlack);
    dc.Draw3dRect(INT_MAX - 1, 0, INT_MAX, 10, kBlack, kBlack);
    CRect huge(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    dc.Draw3dRect(&huge, kBlack, kBlack);
    // Inverting twice restores each pixel, so the pixel checks below do not depend on this pair.
    dc.InvertRect(&huge);
    dc.InvertRect(&huge);
    EXPECT_TRUE(dc.PatBlt(INT_MAX, INT_MAX, INT_MAX, INT_MAX, DSTINVERT));
    // 29 + (INT_MAX - 1) overflows an int, yet the area must run from column 29 to the right edge.
    // Inverting white there makes (35, 5) black and leaves (5, 5) white.
    EXPECT_TRUE(dc.PatBlt(29, 0, INT_MAX - 1, 10, DSTINVERT));
    EXPECT_EQ(img.At(35, 5), kBlack);
    EXPECT_EQ(img.At(5, 5), kWhite);
    // An extreme brush origin puts the hatch pattern's offset from the filled rectangle outside
    // the int range. From here on there are no checks on the result; the calls only have to
    // return.
    dc.SetBrushOrg(INT_MIN, INT_MAX);
    CBrush hatch(HS_CROSS, kBlack);
    CRect r(0, 20, 8, 28);
    dc.FillRect(&r, &hatch);
    dc.SetAntialias(TRUE);
    dc.FillRect(&r, &hatch);
    // INT_MIN has no positive counterpart in an int, so the corner size cannot simply be negated.
    dc.RoundRect(0, 0, 10, 10, INT_MIN, INT_MIN);
}

TEST(Clip, SelectClipRgnCombinesWithTheClipInForce)
{
    struct Case
    {
        int mode;
        int type;
        // Tells for each pixel whether the combined clip should let it through.
        std::function<bool(int, int)> visible;
    };
    // The clip in force: [0, 20) x [0, 20); the region: [10, 30) x [10, 30).
    const auto a = Box(0, 0, 20, 20);
    const auto b = Box(10, 10, 30, 30);
    // The clip in force is the first operand and the region the second. That matters for RGN_DIFF,
    // which keeps the clip minus the region, and for RGN_COPY, which drops the old clip.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, [=](int x, int y) { return a(x, y) && b(x, y); }},
        {RGN_OR, COMPLEXREGION, [=](int x, int y) { return a(x, y) || b(x, y); }},
        {RGN_XOR, COMPLEXREGION, [=](int x, int y) { return a(x, y) != b(x, y); }},
        {RGN_DIFF, COMPLEXREGION, [=](int x, int y) { return a(x, y) && !b(x, y); }},
        {RGN_COPY, SIMPLEREGION, b},
    };
    for (const Case& c : cases) {
        // Each mode needs a new image, since both the clip and the painted pixels would carry over
        // to the next case.
        Image img(40, 40);
        img.dc.IntersectClipRect(0, 0, 20, 20);
        CRgn rgn;
        rgn.CreateRectRgn(10, 10, 30, 30);
        EXPECT_EQ(img.dc.SelectClipRgn(&rgn, c.mode), c.type) << c.mode;
        // BLACKNESS covers the whole image, so the black pixels are exactly the clip.
        img.dc.PatBlt(0, 0, 40, 40, BLACKNESS);
        EXPECT_TRUE(img.Matches(c.visible, kBlack)) << c.mode;
    }
    Image img(10, 10);
    EXPECT_EQ(img.dc.SelectClipRgn(nullptr, RGN_AND), ERROR); // only RGN_COPY removes the clip
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(img.dc.SelectClipRgn(&rgn, 17), ERROR);
    EXPECT_EQ(img.dc.SelectObject(&rgn), SIMPLEREGION); // selecting a region sets the clip
    CRect box;
    img.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 5, 5));
}

TEST(Clip, PolylineFormsAndTheHandleFunctions)
{
    Image img(30, 20);
    CDC& dc = img.dc;
    dc.MoveTo(2, 2);
    const POINT to[] = {{6, 2}, {6, 6}};
    // The current position (2, 2) is the start, so two points give two segments, and the last
    // point becomes the new position.
    EXPECT_TRUE(dc.PolylineTo(to, 2));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(6, 6));
    const POINT many[] = {{10, 10}, {14, 10}, {20, 3}, {20, 8}, {25, 8}};
    // The counts split the five points in order: the first two make one line, the last three a
    // bent one. No line joins (14, 10) to (20, 3).
    const DWORD counts[] = {2, 3};
    EXPECT_TRUE(dc.PolyPolyline(many, counts, 2));
    EXPECT_EQ(img.At(2, 2), kBlack);
    EXPECT_EQ(img.At(6, 5), kBlack);
    // As with LineTo, the end point itself is not drawn.
    EXPECT_EQ(img.At(6, 6), kWhite);
    EXPECT_EQ(img.At(13, 10), kBlack);
    EXPECT_EQ(img.At(14, 10), kWhite); // the first polyline ends there
    EXPECT_EQ(img.At(20, 8), kBlack);  // the second one bends there
    EXPECT_EQ(img.At(25, 8), kWhite);
    // A polyline of one point is refused, although the first count is valid.
    const DWORD bad[] = {2, 1};
    EXPECT_FALSE(dc.PolyPolyline(many, bad, 2));

    HDC h = dc.GetSafeHdc();
    HGDIOBJ red = ::CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ previous = ::SelectObject(h, red);
    EXPECT_EQ(previous, ::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(::GetCurrentObject(h, OBJ_BRUSH), red);
    EXPECT_EQ(::GetObjectType(red), OBJ_BRUSH);
    EXPECT_EQ(::GetObjectType(h), OBJ_DC);
    EXPECT_EQ(::SetMapMode(h, MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(::GetMapMode(h), MM_LOMETRIC);
    // MM_LOMETRIC units are 0.1 mm with y pointing up. 254 units are 25.4 mm, one inch, so at 96
    // dpi x becomes 96, and converting back must restore y to -254.
    POINT p{254, -254};
    EXPECT_TRUE(::LPtoDP(h, &p, 1));
    EXPECT_EQ(p.x, 96);
    EXPECT_TRUE(::DPtoLP(h, &p, 1));
    EXPECT_EQ(p.y, -254);
    // The brush is taken out of the context before it is deleted. Afterwards its handle has type 0
    // and can no longer be selected.
    EXPECT_EQ(::SelectObject(h, previous), red);
    EXPECT_TRUE(::DeleteObject(red));
    EXPECT_EQ(::GetObjectType(red), 0u);
    EXPECT_EQ(::SelectObject(h, red), nullptr);
    EXPECT_EQ(::GetDeviceCaps(nullptr, LOGPIXELSX), 0);
    EXPECT_FALSE(::LPtoDP(nullptr, &p, 1));
}

TEST(BadInput, HandlesOfEndedContextsAreRefusedRightAfterUse)
{
    // Two live contexts looked up in turn (as a copy between them does), then each ended while
    // the other stays: the ended one's handle fails at once, also when a new context takes its
    // place in memory, and the new one is found.
    for (int round = 0; round < 50; ++round) {
        HDC a = CreateCompatibleDC(nullptr);
        HDC b = CreateCompatibleDC(nullptr);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Giving a another mode than b makes a mixed-up lookup visible, as b must still report
        // MM_TEXT.
        EXPECT_EQ(SetMapMode(a, MM_LOMETRIC), MM_TEXT);
        EXPECT_EQ(GetMapMode(b), MM_TEXT);
        EXPECT_EQ(GetMapMode(a), MM_LOMETRIC);
        EXPECT_TRUE(DeleteDC(a));
        // 0 is not a mapping mode, so it marks the refused handle.
        EXPECT_EQ(GetMapMode(a), 0);
        EXPECT_FALSE(DeleteDC(a));
        EXPECT_EQ(GetMapMode(b), MM_TEXT);
        HDC c = CreateCompatibleDC(nullptr); // often where a was
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(GetMapMode(c), MM_TEXT);
        // If c received the same handle value as a, that value is valid again and must not be
        // expected to fail.
        if (c != a) {
            EXPECT_EQ(GetMapMode(a), 0);
        }
        EXPECT_TRUE(DeleteDC(b));
        EXPECT_EQ(GetMapMode(b), 0);
        // Ending b must not affect c, just as ending a did not affect b.
        EXPECT_EQ(GetMapMode(c), MM_TEXT);
        EXPECT_TRUE(DeleteDC(c));
        EXPECT_EQ(GetMapMode(c), 0);
    }
}
