// The classic pixel rules of the image surface: which pixels lines,
// rectangles, fills and dash patterns touch, with and without mapping.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>

#include <climits>
#include <vector>

using gdi_test::Box;
using gdi_test::Frame;
using gdi_test::Image;

namespace {

// A COLORREF keeps red in its lowest byte. White and black read the same in either byte order,
// while red and blue go through RGB so that the order is right.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

} // namespace

// Right and bottom are exclusive, so Rectangle(5, 5, 15, 12) covers x 5 to 14 and y 5 to 11. The
// table gives each pair of stock pen and brush the exact set of pixels that must be black.
TEST(PixelRules, RectangleCoversLeftToRightMinusOneWithItsFrame)
{
    struct Case
    {
        int pen;   // stock pen
        int brush; // stock brush
        std::function<bool(int, int)> black;
    };
    const Case cases[] = {
        // The frame runs on left..right-1 and top..bottom-1.
        {BLACK_PEN, WHITE_BRUSH, Frame(5, 5, 15, 12)},
        {BLACK_PEN, BLACK_BRUSH, Box(5, 5, 15, 12)},
        {BLACK_PEN, NULL_BRUSH, Frame(5, 5, 15, 12)},
        // Without a pen the fill is one pixel smaller on the right and at the bottom.
        {NULL_PEN, BLACK_BRUSH, Box(5, 5, 14, 11)},
        {NULL_PEN, NULL_BRUSH, Box(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        // A new image for each case, so no pixel or selection of the one before can hide a
        // mistake.
        Image img;
        img.dc.SelectStockObject(c.pen);
        img.dc.SelectStockObject(c.brush);
        EXPECT_TRUE(img.dc.Rectangle(5, 5, 15, 12));
        EXPECT_TRUE(img.Matches(c.black, kBlack)) << "pen " << c.pen << " brush " << c.brush;
    }
    // The corners may come in any order.
    Image swapped;
    swapped.dc.SelectStockObject(BLACK_BRUSH);
    // The brush is selected here but the pen is the black one of a new context, so frame and fill
    // together make a full black box.
    swapped.dc.Rectangle(15, 12, 5, 5);
    EXPECT_TRUE(swapped.Matches(Box(5, 5, 15, 12), kBlack));
    // A degenerate rectangle draws nothing.
    Image flat;
    EXPECT_TRUE(flat.dc.Rectangle(5, 5, 5, 20));
    // The rectangle has no width, since left and right are both 5. The call still returns TRUE, so
    // the count of white pixels is what shows that nothing was drawn.
    EXPECT_EQ(flat.Count(kWhite), flat.w * flat.h);
}

// Lines run from the start point up to, but not onto, the end point. That holds in every
// direction, so a line and its reverse cover different pixels.
TEST(PixelRules, OnePixelLineDoesNotPaintItsEndPoint)
{
    // A line from a to b and the complete list of its pixels. The order of the list is not tested,
    // only which pixels are in it.
    struct Case
    {
        CPoint a, b;
        std::vector<CPoint> pixels;
    };
    // Take (0, 0) to (4, 2): at x = 1 the exact y is 0.5 and goes down to 0, and at x = 3 it is
    // 1.5 and goes down to 1. In (0, 0) to (5, 2) there are no halves: y is 0.8 at x = 2 and 1.6
    // at x = 4, which round to 1 and 2.
    const Case cases[] = {
        {CPoint(2, 2), CPoint(6, 2), {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {CPoint(6, 2), CPoint(2, 2), {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
        {CPoint(3, 1), CPoint(3, 4), {{3, 1}, {3, 2}, {3, 3}}},
        {CPoint(1, 1), CPoint(4, 4), {{1, 1}, {2, 2}, {3, 3}}},
        {CPoint(4, 4), CPoint(1, 7), {{4, 4}, {3, 5}, {2, 6}}},
        // Shallow slope: halves go toward the start point.
        {CPoint(0, 0), CPoint(4, 2), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {CPoint(0, 0), CPoint(5, 2), {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {CPoint(0, 0), CPoint(2, 5), {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {CPoint(5, 5), CPoint(5, 5), {}}, // zero length: nothing
    };
    for (const Case& c : cases) {
        Image img(12, 12);
        img.dc.MoveTo(c.a);
        EXPECT_TRUE(img.dc.LineTo(c.b));
        // The current position moves to the end point although that pixel is not painted, so the
        // next LineTo starts there and paints it.
        EXPECT_EQ(img.dc.GetCurrentPosition(), c.b);
        EXPECT_TRUE(img.Matches(
            [&](int x, int y) {
                // Every pixel of the image is looked up in the list, so a stray pixel fails the
                // test just as a missing one does.
                for (const CPoint& p : c.pixels)
                    if (p.x == x && p.y == y)
                        return true;
                return false;
            },
            kBlack))
            << "(" << c.a.x << "," << c.a.y << ") to (" << c.b.x << "," << c.b.y << ")";
    }
}

// Since a segment leaves out its end point, the next one paints the shared corner and no corner is
// painted twice. Raster operations that undo themselves make any double painting visible.
TEST(PixelRules, JoinedSegmentsPaintEveryPixelOnce)
{
    // With XOR, a pixel painted twice would come back white.
    Image img(20, 20);
    img.dc.SetROP2(R2_XORPEN);
    img.dc.SelectStockObject(WHITE_PEN); // white XOR white = black
    // Four sides need five points, as Polyline does not close the figure by itself. The sides lie
    // on 3 and 12, which is a frame with exclusive edges at 13.
    const POINT square[] = {{3, 3}, {12, 3}, {12, 12}, {3, 12}, {3, 3}};
    EXPECT_TRUE(img.dc.Polyline(square, 5));
    EXPECT_TRUE(img.Matches(Frame(3, 3, 13, 13), kBlack));

    Image chain(20, 20);
    // R2_NOT inverts whatever is there, so one pass turns white into black and a second pass would
    // turn it back.
    chain.dc.SetROP2(R2_NOT);
    chain.dc.MoveTo(2, 2);
    chain.dc.LineTo(10, 2);
    chain.dc.LineTo(10, 10);
    chain.dc.LineTo(2, 2); // back along the diagonal to the start, which is not painted again
    EXPECT_EQ(chain.At(2, 2), kBlack);
    EXPECT_EQ(chain.At(10, 2), kBlack);
    EXPECT_EQ(chain.At(10, 10), kBlack);
    // Halfway along the diagonal, so the closing segment itself was drawn too.
    EXPECT_EQ(chain.At(6, 6), kBlack);
}

// Thin pens paint dashes of fixed lengths in pixels. In OPAQUE mode the gaps get the background
// colour, and in TRANSPARENT mode they are left as they were.
TEST(PixelRules, CosmeticPensUseTheClassicDashPatterns)
{
    struct Case
    {
        int style;
        std::vector<int> runs; // on, off, on, off ... in pixels, repeated
    };
    // The dash patterns hold an even number of runs, so an even index means on and an odd one off,
    // also after wrapping round. The solid pen has a single run as long as the line.
    const Case cases[] = {
        {PS_DASH, {18, 6}},         {PS_DOT, {3, 3}},
        {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
        {PS_SOLID, {60}},
    };
    for (const Case& c : cases) {
        // Widths 0 and 1 must give the same one pixel line with the same dashes.
        for (int width : {0, 1}) {
            for (int bkMode : {OPAQUE, TRANSPARENT}) {
                Image img(60, 3);
                CPen pen(c.style, width, kBlue);
                img.dc.SelectObject(&pen);
                img.dc.SetBkColor(kRed);
                img.dc.SetBkMode(bkMode);
                img.dc.MoveTo(0, 1);
                img.dc.LineTo(60, 1);
                int x = 0;
                // Walks the runs in a circle until all 60 pixels are checked. For PS_DOT, x 0 to 2
                // is blue, 3 to 5 is gap, 6 to 8 is blue again. The test on x in the inner loop
                // cuts off a run that would pass the end of the line.
                for (size_t i = 0; x < 60; i = (i + 1) % c.runs.size())
                    for (int k = 0; k < c.runs[i] && x < 60; ++k, ++x) {
                        const COLORREF gap = bkMode == OPAQUE ? kRed : kWhite;
                        EXPECT_EQ(img.At(x, 1), i % 2 == 0 ? kBlue : gap)
                            << "style " << c.style << " width " << width << " x " << x;
                    }
                // The line fills the middle one of three rows. Opaque, only the other two rows
                // stay white, 2 * 60 = 120 pixels. Transparent, everything but the dashes stays
                // white: for PS_DOT that is 180 - 30 = 150.
                EXPECT_EQ(img.Count(kWhite), bkMode == OPAQUE ? 120 : 180 - img.Count(kBlue));
            }
        }
    }
}

// The position in the dash pattern is part of the state of the context. LineTo carries it on, so a
// polyline drawn in pieces looks like one line, and MoveTo sets it back to the start.
TEST(PixelRules, DashPatternContinuesAcrossLineToButRestartsAtMoveTo)
{
    Image img(40, 4);
    CPen pen(PS_DOT, 0, kBlack);
    img.dc.SelectObject(&pen);
    img.dc.SetBkMode(TRANSPARENT);
    img.dc.MoveTo(0, 1);
    img.dc.LineTo(4, 1); // on on on off
    img.dc.LineTo(8, 1); // off off on on: the pattern goes on where it stopped
    const COLORREF row1[8] = {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kBlack, kBlack};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(img.At(x, 1), row1[x]) << x;
    img.dc.MoveTo(0, 2);
    img.dc.LineTo(2, 2);
    // The move goes to where the pen already is, and still resets the pattern. Pixels 0 and 1 used
    // two of the three on pixels; after the reset 2, 3 and 4 are on and 5 is off. Without the
    // reset, pixel 3 would be white.
    img.dc.MoveTo(2, 2);
    img.dc.LineTo(6, 2); // a move starts the pattern again
    const COLORREF row2[6] = {kBlack, kBlack, kBlack, kBlack, kBlack, kWhite};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(img.At(x, 2), row2[x]) << x;
}

// Pens of more than one pixel ignore their dash style. Their width is in logical units and grows
// with the mapping, except for width 0.
TEST(PixelRules, WidePensDrawSolidAndScaleWithTheMapping)
{
    Image img(40, 20);
    CPen wide(PS_DASH, 3, kBlack);
    img.dc.SelectObject(&wide);
    img.dc.MoveTo(5, 10);
    img.dc.LineTo(35, 10);
    // The columns near both ends of the line are left out, so the test does not depend on the
    // shape of the line ends.
    for (int x = 8; x < 32; ++x) {
        EXPECT_EQ(img.At(x, 9), kBlack) << x;
        EXPECT_EQ(img.At(x, 10), kBlack) << x;
        EXPECT_EQ(img.At(x, 11), kBlack) << x;
        EXPECT_EQ(img.At(x, 7), kWhite) << x;
        EXPECT_EQ(img.At(x, 13), kWhite) << x;
    }
    // A pen one logical unit wide in a space of 4 pixels per unit is 4 pixels wide.
    Image scaled(40, 20);
    // The mode has to be set before the extents, because the fixed map modes ignore extent calls.
    scaled.dc.SetMapMode(MM_ANISOTROPIC);
    scaled.dc.SetWindowExt(1, 1);
    scaled.dc.SetViewportExt(4, 4);
    CPen one(PS_SOLID, 1, kBlack);
    scaled.dc.SelectObject(&one);
    scaled.dc.MoveTo(1, 2);
    scaled.dc.LineTo(8, 2);
    int column = 0;
    // Counts black pixels down one column instead of naming rows, so the thickness is tested but
    // not how four rows are shared out around the line.
    for (int y = 0; y < 20; ++y)
        column += scaled.At(16, y) == kBlack ? 1 : 0;
    EXPECT_EQ(column, 4);
    // Width 0 stays one pixel whatever the scale.
    Image thin(40, 20);
    thin.dc.SetMapMode(MM_ANISOTROPIC);
    thin.dc.SetWindowExt(1, 1);
    thin.dc.SetViewportExt(4, 4);
    thin.dc.MoveTo(1, 2);
    thin.dc.LineTo(8, 2);
    // The line runs from device x 4 to 32 without its end point, which is 28 pixels if it is one
    // pixel thick. The pen is the one a new context starts with.
    EXPECT_EQ(thin.Count(kBlack), 28);
}

// An ordinary wide pen is centred on the outline and sticks out by half its width. This style
// moves the stroke inwards so that all of it lies within the rectangle.
TEST(PixelRules, InsideFramePensStayInsideTheRectangle)
{
    Image img(40, 40);
    CPen pen(PS_INSIDEFRAME, 6, kBlack);
    img.dc.SelectObject(&pen);
    img.dc.SelectStockObject(NULL_BRUSH);
    img.dc.Rectangle(10, 10, 30, 30);
    EXPECT_TRUE(img.Matches(
        [](int x, int y) {
            // The rectangle covers 10 to 29 both ways. Six pixels of pen on each side leave 16 to
            // 23 unpainted in the middle.
            const bool in = x >= 10 && x < 30 && y >= 10 && y < 30;
            return in && !(x >= 16 && x < 24 && y >= 16 && y < 24);
        },
        kBlack));
    img.dc.Ellipse(10, 10, 30, 30);
    // Rows and columns 9 and 30 are the first ones outside the rectangle, so a stroke that spilled
    // over would show there.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(img.At(i, 9), kWhite);
        EXPECT_EQ(img.At(9, i), kWhite);
        EXPECT_EQ(img.At(i, 30), kWhite);
        EXPECT_EQ(img.At(30, i), kWhite);
    }
}

// Covers fills with and without an outline, an ellipse held to its rectangle, and the two polygon
// fill modes.
TEST(PixelRules, PolygonAndEllipseFillsStayInTheirBounds)
{
    Image img(30, 30);
    img.dc.SelectStockObject(NULL_PEN);
    img.dc.SelectStockObject(BLACK_BRUSH);
    const POINT square[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}};
    EXPECT_TRUE(img.dc.Polygon(square, 4));
    // Without a pen the polygon fills 2 to 9, up to its right and bottom edges. Rectangle differs:
    // with the null pen it loses one more row and column.
    EXPECT_TRUE(img.Matches(Box(2, 2, 10, 10), kBlack));

    // With the pen the outline covers the right and bottom edges too.
    Image outlined(30, 30);
    outlined.dc.SelectStockObject(BLACK_BRUSH);
    outlined.dc.Polygon(square, 4);
    // The outline runs through the points themselves, so column and row 10 are painted as well and
    // the box ends at 11.
    EXPECT_TRUE(outlined.Matches(Box(2, 2, 11, 11), kBlack));

    Image ellipse(30, 30);
    ellipse.dc.SelectStockObject(BLACK_BRUSH);
    ellipse.dc.Ellipse(4, 6, 24, 20);
    // The middle of the rectangle, filled by the brush. The pen is the black one of a new context,
    // so outline and fill cannot be told apart.
    EXPECT_EQ(ellipse.At(14, 13), kBlack);
    EXPECT_EQ(ellipse.At(4, 6), kWhite); // corners are outside
    EXPECT_EQ(ellipse.At(23, 19), kWhite);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (!(x >= 4 && x < 24 && y >= 6 && y < 20)) {
                // ASSERT stops at the first wrong pixel, so a bad fill does not print hundreds of
                // messages.
                ASSERT_EQ(ellipse.At(x, y), kWhite) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ellipse.At(4, 13), kBlack); // the ellipse touches its rectangle's sides
    EXPECT_EQ(ellipse.At(23, 13), kBlack);
    EXPECT_EQ(ellipse.At(14, 6), kBlack);
    EXPECT_EQ(ellipse.At(14, 19), kBlack);

    // Alternate and winding fill differ on a self-overlapping path.
    const POINT twice[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {2, 2}, {20, 2}, {20, 20}, {2, 20}};
    // The points go round the same square twice, so an inner point is crossed an even number of
    // times and has a winding number of 2. Alternate fill takes it as outside, winding fill as
    // inside. The alt image never sets a mode and so relies on alternate being the default.
    Image alt(30, 30), wind(30, 30);
    for (Image* i : {&alt, &wind}) {
        i->dc.SelectStockObject(NULL_PEN);
        i->dc.SelectStockObject(BLACK_BRUSH);
    }
    wind.dc.SetPolyFillMode(WINDING);
    alt.dc.Polygon(twice, 8);
    wind.dc.Polygon(twice, 8);
    EXPECT_EQ(alt.At(10, 10), kWhite);
    EXPECT_EQ(wind.At(10, 10), kBlack);
}

// A hatch is a tile of 8 x 8 pixels repeated from the brush origin. Lines take the brush colour,
// and the rest takes the background colour or, in TRANSPARENT mode, stays as it was.
TEST(PixelRules, HatchBrushesAreEightPixelTilesAtTheBrushOrigin)
{
    struct Case
    {
        int hatch;
        std::function<bool(int, int)> line; // on tile coordinates 0..7
    };
    const Case cases[] = {
        {HS_HORIZONTAL, [](int, int y) { return y == 7; }},
        {HS_VERTICAL, [](int x, int) { return x == 7; }},
        {HS_FDIAGONAL, [](int x, int y) { return x == y; }},
        {HS_BDIAGONAL, [](int x, int y) { return x + y == 7; }},
        {HS_CROSS, [](int x, int y) { return x == 7 || y == 7; }},
        {HS_DIAGCROSS, [](int x, int y) { return x == y || x + y == 7; }},
    };
    for (const Case& c : cases) {
        for (int org : {0, 3}) {
            Image img(24, 16);
            CBrush brush(c.hatch, kBlue);
            img.dc.SetBkColor(kRed);
            img.dc.SetBrushOrg(org, 0);
            CRect all(0, 0, 24, 16);
            img.dc.FillRect(&all, &brush);
            // The remainder in C++ may be negative, so 8 is added before taking it again. With the
            // origin at 3, x = 0 gives -3, then 5, so it shows tile column 5. Tile column 7, the
            // line of HS_VERTICAL, lands on x = 2, 10 and 18.
            EXPECT_TRUE(img.Matches(
                [&](int x, int y) { return c.line(((x - org) % 8 + 8) % 8, y % 8); }, kBlue, kRed))
                << "hatch " << c.hatch << " origin " << org;
        }
    }
    // Transparent background: only the lines are painted.
    Image img(16, 16);
    CBrush brush(HS_VERTICAL, kBlue);
    img.dc.SetBkMode(TRANSPARENT);
    img.dc.SelectObject(&brush);
    img.dc.SelectStockObject(NULL_PEN);
    // One pixel larger than the image, because without a pen the fill ends one pixel earlier at
    // the right and bottom. This way it covers 0 to 15 exactly.
    img.dc.Rectangle(0, 0, 17, 17);
    EXPECT_TRUE(img.Matches([](int x, int) { return x % 8 == 7; }, kBlue));
}

TEST(PixelRules, FillAndFrameRectangles)
{
    Image img;
    CBrush red(kRed);
    CRect r(3, 4, 9, 8);
    img.dc.FillRect(&r, &red);
    EXPECT_TRUE(img.Matches(Box(3, 4, 9, 8), kRed));
    // FrameRect paints a border one pixel wide with a brush, not with the pen. It lies inside the
    // rectangle, over the outermost pixels of the fill.
    img.dc.FrameRect(&r, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))));
    const auto frame = Frame(3, 4, 9, 8);
    // One pixel in from the frame on every side, which is the part that must still be red.
    const auto inside = Box(4, 5, 8, 7);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            ASSERT_EQ(img.At(x, y), frame(x, y) ? kBlack : (inside(x, y) ? kRed : kWhite))
                << x << "," << y;

    Image solid;
    // Read before the fill, to show that the background was not blue already and the later check
    // means something.
    const COLORREF oldBk = solid.dc.GetBkColor();
    // The last two numbers before the colour are a width and a height, not a corner: 5 x 3 pixels
    // from (2, 2) end at the exclusive corner (7, 5).
    solid.dc.FillSolidRect(2, 2, 5, 3, kBlue);
    EXPECT_TRUE(solid.Matches(Box(2, 2, 7, 5), kBlue));
    // As classic, the background colour is the fill colour afterwards.
    EXPECT_NE(oldBk, kBlue);
    EXPECT_EQ(solid.dc.GetBkColor(), kBlue);

    Image edges;
    // Also takes a width and a height, so the border runs over x 2 to 7 and y 2 to 6. The first
    // colour is for the top and left, the second for the right and bottom, which also own the top
    // right and bottom left corners.
    edges.dc.Draw3dRect(2, 2, 6, 5, kRed, kBlue);
    EXPECT_EQ(edges.At(2, 2), kRed);
    EXPECT_EQ(edges.At(6, 2), kRed);
    EXPECT_EQ(edges.At(7, 2), kBlue);
    EXPECT_EQ(edges.At(2, 6), kBlue);
    EXPECT_EQ(edges.At(7, 6), kBlue);
    EXPECT_EQ(edges.At(4, 4), kWhite);
    // The border of 6 x 5 pixels has 2 * 6 + 2 * 5 - 4 = 18 pixels, each corner counted once.
    EXPECT_EQ(edges.Count(kRed) + edges.Count(kBlue), 18);
}

TEST(PixelRules, ChartSpaceRectangleLandsOnThePixelsItMapsTo)
{
    // 1200 x 1200 units, y up, on 120 x 60 pixels.
    Image img(120, 60);
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetWindowExt(1200, 1200);
    // The negative height turns the y axis up, and the viewport origin at 60 puts logical 0 at the
    // bottom. Logical x is divided by 10. For y, 1000 gives 60 - 50 = 10 and 200 gives 60 - 10 =
    // 50.
    img.dc.SetViewportExt(120, -60);
    img.dc.SetViewportOrg(0, 60);
    img.dc.SelectStockObject(BLACK_BRUSH);
    img.dc.Rectangle(100, 1000, 500, 200); // device (10, 10) - (50, 50)
    EXPECT_TRUE(img.Matches(Box(10, 10, 50, 50), kBlack));
    EXPECT_EQ(img.dc.GetPixel(100, 1000), kBlack); // GetPixel takes logical coordinates
    // This point maps to device (50, 50), the first pixel past the exclusive corner, so it is
    // still white.
    EXPECT_EQ(img.dc.GetPixel(500, 200), kWhite);
}

// Checks the two bands of a 3D edge, the inversion of a rectangle, and the cut corners of a
// rounded one.
TEST(PixelRules, EdgesInversionsAndRoundedRectangles)
{
    // An edge style and the colours of its outer and inner band, for the top left and the bottom
    // right sides.
    struct Case
    {
        UINT edge;
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    // The colours are asked from GetSysColor instead of being written out, so the test holds for
    // whatever system colours are in use.
    const Case cases[] = {
        {EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW),
         GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)},
        {EDGE_SUNKEN, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
         GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)},
    };
    for (const Case& c : cases) {
        Image img(20, 20);
        CRect r(2, 2, 12, 10);
        // BF_MIDDLE fills the inside with the button face colour, and BF_ADJUST shrinks r to what
        // is left inside the edge. The pixel checks below therefore count from the first
        // rectangle: the outer band is at 2 and at 11 or 9, the inner one a pixel further in.
        EXPECT_TRUE(img.dc.DrawEdge(&r, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST));
        EXPECT_EQ(r, CRect(4, 4, 10, 8)); // two pixels in on every side
        EXPECT_EQ(img.At(5, 2), c.outerTopLeft);
        EXPECT_EQ(img.At(2, 5), c.outerTopLeft);
        EXPECT_EQ(img.At(5, 9), c.outerBottomRight);
        EXPECT_EQ(img.At(11, 5), c.outerBottomRight);
        EXPECT_EQ(img.At(5, 3), c.innerTopLeft);
        EXPECT_EQ(img.At(10, 5), c.innerBottomRight);
        EXPECT_EQ(img.At(6, 6), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(img.At(12, 5), kWhite);
    }

    Image inv(10, 10);
    CRect r(1, 2, 4, 6);
    inv.dc.InvertRect(&r);
    // White inverted is black, so the black pixels show exactly the area touched, with right and
    // bottom left out.
    EXPECT_TRUE(inv.Matches(Box(1, 2, 4, 6), kBlack));

    Image round(40, 30);
    round.dc.SelectStockObject(BLACK_BRUSH);
    // The last two numbers are the full width and height of the corner ellipse, so each corner is
    // rounded over 5 pixels and the edges between are straight.
    EXPECT_TRUE(round.dc.RoundRect(5, 5, 35, 25, 10, 10));
    EXPECT_EQ(round.At(20, 15), kBlack);
    EXPECT_EQ(round.At(20, 5), kBlack); // straight edges reach the rectangle
    EXPECT_EQ(round.At(5, 15), kBlack);
    EXPECT_EQ(round.At(5, 5), kWhite); // corners are cut
    EXPECT_EQ(round.At(34, 24), kWhite);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!(x >= 5 && x < 35 && y >= 5 && y < 25)) {
                ASSERT_EQ(round.At(x, y), kWhite) << x << "," << y;
            }
        }
    }
}
