// Logical to device arithmetic: the eight mapping modes, the classic rounding,
// isotropic extents, sizes, HIMETRIC conversions and far coordinates.
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// Converts points, sizes and rectangles through real image contexts and compares the results with
// numbers worked out apart from them. The first tests use small tables whose answers can be
// checked by hand, with YUp, ToDevice and ToLogical as shorthand. The last two run
// ConvertsExactly, which reads the extents and origins in force from the context and checks
// several hundred values in both directions against Expected. A context starts in MM_TEXT, where
// extents are ignored, so the tests choose a mapping mode before they set extents.
struct ImageDC
{
    CDC dc;
    explicit ImageDC(int w = 800, int h = 600, int dpi = 96)
    {
        EXPECT_TRUE(dc.CreateImageDC(w, h, dpi));
    }
};

// The chart space: 1200 x 1200 units, y up, on the whole image.
void YUp(CDC& dc, int w = 800, int h = 600)
{
    // The mode has to come first, since MM_TEXT would ignore the extents. With the defaults,
    // logical y 1200 gives 1200 * -600 / 1200 + 600 = 0, the top row, and y 0 gives 600, one past
    // the last row.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(0, h);
}

CPoint ToDevice(CDC& dc, int x, int y)
{
    CPoint p(x, y);
    dc.LPtoDP(&p);
    return p;
}

CPoint ToLogical(CDC& dc, int x, int y)
{
    CPoint p(x, y);
    dc.DPtoLP(&p);
    return p;
}

} // namespace

TEST(Mapping, AnisotropicRoundsToNearestWithHalvesAwayFromZero)
{
    struct Case
    {
        // The expected device value is (logical - wOrg) * vExt / wExt, rounded, plus vOrg. For the
        // row with window origin 5, (6 - 5) * 1 / 2 = 0.5 becomes 1.
        int wExt, vExt, wOrg, vOrg, logical, device;
    };
    const Case cases[] = {
        {2, 1, 0, 0, 1, 1},      // 0.5 -> 1
        {2, 1, 0, 0, -1, -1},    // -0.5 -> -1, not 0
        {2, 1, 0, 0, 3, 2},      // 1.5 -> 2
        {2, 1, 0, 0, -3, -2},    // -1.5 -> -2
        {3, 1, 0, 0, 1, 0},      // 0.33 -> 0
        {3, 1, 0, 0, 2, 1},      // 0.67 -> 1
        {3, 2, 0, 0, -4, -3},    // -2.67 -> -3
        {2, 1, 5, 0, 6, 1},      // the window origin is subtracted first
        {2, 1, 0, 7, 1, 8},      // the viewport origin is added last
        {2, -1, 0, 0, 1, -1},    // a negative extent flips the axis, rounding the magnitude
        {1200, 800, 0, 0, 1, 1}, // 0.67
        {1200, 800, 0, 0, 3, 2}, // exact
    };
    for (const Case& c : cases) {
        ImageDC img;
        img.dc.SetMapMode(MM_ANISOTROPIC);
        img.dc.SetWindowExt(c.wExt, c.wExt);
        img.dc.SetViewportExt(c.vExt, c.vExt);
        img.dc.SetWindowOrg(c.wOrg, c.wOrg);
        img.dc.SetViewportOrg(c.vOrg, c.vOrg);
        // Both axes get the same extents, origins and input, so each row checks x and y against
        // one expected number.
        const CPoint d = ToDevice(img.dc, c.logical, c.logical);
        EXPECT_EQ(d.x, c.device) << c.wExt << "/" << c.vExt << " at " << c.logical;
        EXPECT_EQ(d.y, c.device) << c.wExt << "/" << c.vExt << " at " << c.logical;
    }
}

TEST(Mapping, ChartSpaceCornersAndInverse)
{
    ImageDC img;
    YUp(img.dc);
    EXPECT_EQ(ToDevice(img.dc, 0, 0), CPoint(0, 600));
    EXPECT_EQ(ToDevice(img.dc, 1200, 1200), CPoint(800, 0));
    EXPECT_EQ(ToDevice(img.dc, 600, 600), CPoint(400, 300));
    // The offset is rounded before the origin is added: -0.5 becomes -1, and 600 - 1 is 599.
    // Rounding the sum 599.5 would give 600 instead.
    EXPECT_EQ(ToDevice(img.dc, 1, 1), CPoint(1, 599)); // 0.67 -> 1 and 600 - 0.5 -> 599
    EXPECT_EQ(ToLogical(img.dc, 400, 300), CPoint(600, 600));
    // Rounding makes the round trip lossy: logical (1, 1) went to device (1, 599), which comes
    // back as (2, 2).
    EXPECT_EQ(ToLogical(img.dc, 1, 599), CPoint(2, 2)); // 1.5 -> 2 both ways

    // With y up, the top of a logical rectangle is the larger number. Top 1200 maps to 0 and
    // bottom 600 to 300, so the device rectangle has its top above its bottom in the usual order.
    CRect r(0, 1200, 600, 600);
    img.dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 400, 300));
    img.dc.DPtoLP(&r);
    EXPECT_EQ(r, CRect(0, 1200, 600, 600));
}

TEST(Mapping, FixedModesComeFromTheResolutionWithYUp)
{
    struct Case
    {
        int mode, dpi, units; // units per inch
    };
    const Case cases[] = {
        {MM_LOMETRIC, 96, 254},   {MM_HIMETRIC, 96, 2540}, {MM_LOENGLISH, 96, 100},
        {MM_HIENGLISH, 96, 1000}, {MM_TWIPS, 96, 1440},    {MM_LOMETRIC, 300, 254},
        {MM_TWIPS, 72, 1440},
    };
    for (const Case& c : cases) {
        ImageDC img(100, 100, c.dpi);
        EXPECT_EQ(img.dc.SetMapMode(c.mode), MM_TEXT);
        EXPECT_EQ(img.dc.GetMapMode(), c.mode);
        // One inch to the right and one inch up is (dpi, -dpi) pixels.
        EXPECT_EQ(ToDevice(img.dc, c.units, c.units), CPoint(c.dpi, -c.dpi)) << c.mode;
        EXPECT_EQ(ToLogical(img.dc, c.dpi, -c.dpi), CPoint(c.units, c.units)) << c.mode;
        EXPECT_EQ(img.dc.GetWindowExt(), CSize(c.units, c.units));
        EXPECT_EQ(img.dc.GetViewportExt(), CSize(c.dpi, -c.dpi));
        // Extents cannot be set in a fixed mode; the previous one is returned.
        EXPECT_EQ(img.dc.SetWindowExt(5, 5), CSize(c.units, c.units));
        EXPECT_EQ(img.dc.GetWindowExt(), CSize(c.units, c.units));
    }
    ImageDC text;
    EXPECT_EQ(text.dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(text.dc.GetViewportExt(), CSize(1, 1));
    text.dc.SetViewportExt(10, 10); // ignored in MM_TEXT
    EXPECT_EQ(ToDevice(text.dc, 7, 9), CPoint(7, 9));
}

TEST(Mapping, IsotropicKeepsEqualScalesByShrinkingTheViewport)
{
    struct Case
    {
        // The axis with the larger scale is cut down to the smaller one, and signs are kept. For a
        // 2000 x 1000 window and an 800 x 800 viewport the scales are 0.4 and 0.8, so the height
        // becomes 1000 * 0.4 = 400.
        CSize window, viewport, expected;
    };
    const Case cases[] = {
        {CSize(1000, 1000), CSize(800, -600), CSize(600, -600)},
        {CSize(2000, 1000), CSize(800, 800), CSize(800, 400)},
        {CSize(1200, 1200), CSize(800, 600), CSize(600, 600)},
        {CSize(100, 100), CSize(-300, 300), CSize(-300, 300)}, // already equal
    };
    for (const Case& c : cases) {
        ImageDC img;
        img.dc.SetMapMode(MM_ISOTROPIC);
        // The window is set before the viewport, so the last adjustment works from the final
        // window extents and the requested viewport.
        img.dc.SetWindowExt(c.window);
        img.dc.SetViewportExt(c.viewport);
        EXPECT_EQ(img.dc.GetViewportExt(), c.expected) << c.window.cx << "x" << c.window.cy;
        EXPECT_EQ(img.dc.GetWindowExt(), c.window);
    }
    // Entering the mode starts from the metric extents.
    ImageDC img;
    img.dc.SetMapMode(MM_ISOTROPIC);
    EXPECT_EQ(img.dc.GetWindowExt(), CSize(254, 254));
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(96, -96));
    // Anisotropic keeps the extents in force.
    ImageDC an;
    an.dc.SetMapMode(MM_ANISOTROPIC);
    EXPECT_EQ(an.dc.GetWindowExt(), CSize(1, 1));
}

TEST(Mapping, SettersReturnThePreviousValues)
{
    // One context is used throughout, so each expected return value is what an earlier call left
    // behind. Reordering the calls changes the expected numbers.
    ImageDC img;
    CDC& dc = img.dc;
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_ANISOTROPIC);
    EXPECT_EQ(dc.SetWindowExt(1200, 1200), CSize(1, 1));
    EXPECT_EQ(dc.SetWindowExt(100, 200), CSize(1200, 1200));
    EXPECT_EQ(dc.SetViewportExt(800, -600), CSize(1, 1));
    EXPECT_EQ(dc.SetViewportOrg(0, 600), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetViewportOrg(5, -5), CPoint(0, 600));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(5, 595));
    EXPECT_EQ(dc.SetWindowOrg(3, 4), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetWindowOrg(1, 1), CPoint(3, 4));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(4, 5));
    // The arguments are a multiplier and a divisor for x, then for y: 800 * 1 / 2 = 400 and -600 *
    // 1 / 3 = -200.
    EXPECT_EQ(dc.ScaleViewportExt(1, 2, 1, 3), CSize(800, -600));
    EXPECT_EQ(dc.GetViewportExt(), CSize(400, -200));
    EXPECT_EQ(dc.SetMapMode(0), 0); // a bad mode fails and changes nothing
    EXPECT_EQ(dc.SetMapMode(9), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);

    EXPECT_EQ(dc.SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetTextColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(dc.SetBkColor(RGB(9, 9, 9)), RGB(255, 255, 255));
    EXPECT_EQ(dc.SetBkColor(RGB(0, 0, 0)), RGB(9, 9, 9));
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.SetTextAlign(TA_RIGHT | TA_BASELINE), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.SetTextAlign(TA_CENTER), TA_RIGHT | TA_BASELINE);
    EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_XORPEN);
    EXPECT_EQ(dc.SetPolyFillMode(WINDING), ALTERNATE);
    EXPECT_EQ(dc.SetBrushOrg(3, 5), CPoint(0, 0));
    EXPECT_EQ(dc.SetBrushOrg(0, 0), CPoint(3, 5));
    EXPECT_EQ(dc.MoveTo(10, 20), CPoint(0, 0));
    EXPECT_EQ(dc.MoveTo(1, 2), CPoint(10, 20));
}

TEST(Mapping, ZeroExtentsAreRefusedAndNothingDividesByZero)
{
    ImageDC img;
    CDC& dc = img.dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(20, 20);
    // One zero component refuses the whole pair, even though the other is valid. The return value
    // is the previous extent, just as on success, so only the getters below show that nothing
    // changed.
    EXPECT_EQ(dc.SetWindowExt(0, 5), CSize(10, 10));
    EXPECT_EQ(dc.SetViewportExt(5, 0), CSize(20, 20));
    EXPECT_EQ(dc.GetWindowExt(), CSize(10, 10));
    EXPECT_EQ(dc.GetViewportExt(), CSize(20, 20));
    EXPECT_EQ(dc.ScaleWindowExt(1, 0, 1, 1), CSize(10, 10));
    EXPECT_EQ(dc.GetWindowExt(), CSize(10, 10));
    EXPECT_EQ(ToDevice(dc, 3, 3), CPoint(6, 6));
    // Scaling an extent down to nothing is refused too.
    dc.ScaleViewportExt(0, 1, 1, 1);
    EXPECT_EQ(dc.GetViewportExt(), CSize(20, 20));
    // Drawing must still succeed after the refused calls.
    EXPECT_TRUE(dc.Rectangle(0, 0, 5, 5));
}

TEST(Mapping, FarCoordinatesSaturateInsteadOfWrapping)
{
    ImageDC img;
    CDC& dc = img.dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(INT_MAX, INT_MAX); // an "infinite" scale
    // The product 2 * INT_MAX does not fit in an int, so it stops at INT_MAX, and the negative one
    // at INT_MIN.
    EXPECT_EQ(ToDevice(dc, 2, -2), CPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(ToDevice(dc, INT_MAX, INT_MIN), CPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(ToDevice(dc, 0, 0), CPoint(0, 0));
    dc.SetViewportOrg(INT_MAX, INT_MIN);
    EXPECT_EQ(ToDevice(dc, 1, -1), CPoint(INT_MAX, INT_MIN));
    // For x, -INT_MAX + INT_MAX is 0; for y, INT_MAX + INT_MIN is -1.
    EXPECT_EQ(ToDevice(dc, -1, 1), CPoint(0, -1)); // exact, no overflow on the way
}

TEST(Mapping, SizesKeepTheirSignAndUseTheExtentMagnitudes)
{
    ImageDC img;
    YUp(img.dc);
    // A size has no position, so the origin of 600 is not added, and the negative y extent does
    // not flip the height: 1200 * 600 / 1200 = 600.
    CSize s(1200, 1200);
    img.dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(800, 600));
    CSize d(8, 3);
    img.dc.DPtoLP(&d);
    EXPECT_EQ(d, CSize(12, 6));
    CSize n(-3, -3);
    img.dc.LPtoDP(&n);
    EXPECT_EQ(n, CSize(-2, -2)); // -1.5 -> -2
}

TEST(Mapping, HimetricConversions)
{
    // One point (2540 / 72 hundredths of a millimetre) is one pixel at 72 dpi.
    ImageDC at72(100, 100, 72);
    // This is 100 inches, hence 7200 pixels at 72 dpi. The context is in MM_TEXT, where a logical
    // unit is a pixel.
    CSize w(100 * 2540, 0);
    at72.dc.HIMETRICtoLP(&w);
    EXPECT_EQ(w, CSize(7200, 0));
    EXPECT_EQ(w.cx / 7200, 1);

    ImageDC img;
    YUp(img.dc);
    CSize inch(2540, 2540);
    img.dc.HIMETRICtoLP(&inch); // 96 pixels, then to logical units by the extent magnitudes
    // The 96 pixels become 96 * 1200 / 800 = 144 units across and 96 * 1200 / 600 = 192 units
    // down.
    EXPECT_EQ(inch, CSize(144, 192));
    CSize back(144, 192);
    img.dc.LPtoHIMETRIC(&back);
    EXPECT_EQ(back, CSize(2540, 2540));
    CSize dev(96, 48);
    img.dc.DPtoHIMETRIC(&dev);
    EXPECT_EQ(dev, CSize(2540, 1270));
    img.dc.HIMETRICtoDP(&dev);
    EXPECT_EQ(dev, CSize(96, 48));

    ImageDC lometric;
    lometric.dc.SetMapMode(MM_LOMETRIC);
    CSize mm(1000, 1000); // 1 cm: 37.8 pixels, rounded to 38, are 100.5 units
    lometric.dc.HIMETRICtoLP(&mm);
    // Going through whole pixels shows in the result: 1000 hundredths of a millimetre are exactly
    // 100 units of MM_LOMETRIC, but 38 * 254 / 96 = 100.54 gives 101.
    EXPECT_EQ(mm, CSize(101, 101));
}

TEST(Mapping, DeviceCapsOfImagesAndMemoryContexts)
{
    ImageDC img(800, 600, 96);
    struct Case
    {
        int index, value;
    };
    // The sizes in millimetres follow from the pixels and the resolution: 800 * 25.4 / 96 = 211.67
    // gives 212, and 600 * 25.4 / 96 = 158.75 gives 159.
    const Case cases[] = {
        {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {HORZRES, 800},
        {VERTRES, 600},   {HORZSIZE, 212},  {VERTSIZE, 159},
        {BITSPIXEL, 32},  {PLANES, 1},      {TECHNOLOGY, DT_RASDISPLAY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img.dc.GetDeviceCaps(c.index), c.value) << c.index;
    EXPECT_FALSE(img.dc.IsPrinting());
    EXPECT_EQ(::GetDeviceCaps(img.dc.m_hAttribDC, LOGPIXELSY), 96);
    SIZE ext;
    EXPECT_TRUE(::GetViewportExtEx(img.dc.m_hAttribDC, &ext));
    EXPECT_EQ(ext.cx, 1);

    ImageDC hi(100, 100, 300);
    EXPECT_EQ(hi.dc.GetDeviceCaps(LOGPIXELSX), 300);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&hi.dc));
    EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSY), 300); // like the context it is compatible with
    CDC screenMem;
    ASSERT_TRUE(screenMem.CreateCompatibleDC(nullptr));
    EXPECT_EQ(screenMem.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(screenMem.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(screenMem.GetDeviceSize(), CSize(1, 1)); // its first bitmap is 1 x 1
}

TEST(Mapping, PointFontHeightsFollowTheTenthsOfAPointRule)
{
    struct Case
    {
        int tenths;
        bool yUp;
        int dpi;
        LONG height;
    };
    const Case cases[] = {
        {120, false, 96, -16},  // 96 * 120 / 720 = 16
        {-280, false, 96, -37}, // the magnitude counts: 37.33 truncated
        {-224, false, 96, -29}, // 29.87 truncated, not rounded
        {90, false, 72, -9},
        {120, true, 96, -32}, // 16 pixels are 32 logical units of the chart space
    };
    for (const Case& c : cases) {
        ImageDC img(800, 600, c.dpi);
        // The mapping must be in place before the font is created, because the height is converted
        // to logical units at creation: 16 pixels * 1200 / 600 = 32.
        if (c.yUp)
            YUp(img.dc);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "Arial", &img.dc));
        LOGFONT lf;
        ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof(LOGFONT)));
        EXPECT_EQ(lf.lfHeight, c.height) << c.tenths << " at " << c.dpi;
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
    // Without a context: the screen, 96 dpi.
    CFont screen;
    // The argument works out to -224 tenths, the same size as the third case above, so it
    // truncates to -29 as well.
    ASSERT_TRUE(screen.CreatePointFont(-160 * 14 / 10, "Arial"));
    LOGFONT lf;
    screen.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -29);
}

namespace {

// Doubling a product of a 33-bit difference and a 32-bit extent can overflow 64 bits. The
// __extension__ keyword keeps pedantic builds from warning about the non-standard type.
__extension__ typedef __int128 Wide;

// a * b / c rounded to the nearest, halves away from zero, plus the offset, then saturated as
// the conversions saturate: the arithmetic spelt out with a 128-bit intermediate.
LONG Expected(long long a, long long b, long long c, long long offset)
{
    // The divisor c must not be zero. Callers pass extents read from a context, which refuses zero
    // extents.
    Wide num = static_cast<Wide>(a) * b;
    Wide den = c;
    const bool negative = (num < 0) != (den < 0);
    num = num < 0 ? -num : num;
    den = den < 0 ? -den : den;
    // Adding half the divisor before dividing rounds to nearest. It works on magnitudes, with the
    // sign put back afterwards, so halves move away from zero: for -3 * 1 / 2 this is (6 + 2) / 4
    // = 2, then -2.
    Wide q = (2 * num + den) / (2 * den);
    q = (negative ? -q : q) + offset;
    return static_cast<LONG>(q < INT_MIN ? INT_MIN : (q > INT_MAX ? INT_MAX : q));
}

// Every point of a spread of logical values (near zero, exact halves, products near the
// largest a double holds exactly, far values) against the spelt-out arithmetic, both ways,
// in the context's current extents and origins.
::testing::AssertionResult ConvertsExactly(CDC& dc)
{
    // The values are read back rather than passed in, because the context may hold others than
    // were requested, as when isotropic mode shrinks the viewport.
    const CSize we = dc.GetWindowExt();
    const CSize ve = dc.GetViewportExt();
    const CPoint wo = dc.GetWindowOrg();
    const CPoint vo = dc.GetViewportOrg();
    std::vector<long long> values = {0,
                                     1,
                                     -1,
                                     2,
                                     -2,
                                     3,
                                     -3,
                                     599,
                                     600,
                                     601,
                                     -1199,
                                     1200,
                                     (1LL << 29) - 1,
                                     -(1LL << 29),
                                     (1LL << 30) - 1,
                                     1LL << 30,
                                     -(1LL << 30),
                                     INT_MAX,
                                     INT_MIN,
                                     INT_MAX - 1,
                                     INT_MIN + 1};
    // Halves: v * ext = (2k + 1) * windowExt / 2 where the extents allow it.
    for (long long k = -40; k <= 40; ++k) {
        // An odd multiple of half the window extent, times an odd viewport extent, leaves a
        // quotient ending in exactly .5. With window 2, viewport 1 and k = 1 the value is 3 and
        // the quotient 1.5. The origin is added because the conversion subtracts it. Testing != 0
        // rather than == 1 also accepts negative odd extents, whose remainder is -1.
        if (we.cx % 2 == 0 && ve.cx % 2 != 0)
            values.push_back((2 * k + 1) * (we.cx / 2) + wo.x);
        if (we.cy % 2 == 0 && ve.cy % 2 != 0)
            values.push_back((2 * k + 1) * (we.cy / 2) + wo.y);
    }
    // Products around 2^53: |v - org| * |ext| just below and above.
    const long long ext = std::llabs(static_cast<long long>(ve.cx));
    if (ext > 1) {
        // A double holds each integer exactly only up to 2^53. For a viewport extent of 2^23 the
        // edge is 2^30, which fits in an int; for small extents it lies far outside and the range
        // check below drops the value.
        const long long edge = (1LL << 53) / ext;
        for (long long d = -2; d <= 2; ++d) {
            values.push_back(edge + d + wo.x);
            values.push_back(-(edge + d) + wo.x);
        }
    }
    // A fixed seed gives the same values on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition.
    unsigned state = 12345u;
    for (int i = 0; i < 400; ++i) {
        state = state * 1664525u + 1013904223u;
        const int shift = static_cast<int>(state % 31);
        state = state * 1664525u + 1013904223u;
        // The shift of 0 to 30 bits spreads the values over many magnitudes. Without it, nearly
        // all would be far from zero.
        values.push_back(static_cast<long long>(static_cast<int>(state)) >> shift);
    }
    for (long long v : values) {
        // Adding origins can push a generated value out of range, and casting it to int would then
        // test some other number.
        if (v < INT_MIN || v > INT_MAX)
            continue;
        const int l = static_cast<int>(v);
        CPoint p(l, l);
        dc.LPtoDP(&p);
        // The value is widened before the subtraction, because INT_MAX minus an origin of INT_MIN
        // does not fit in an int.
        const LONG wantX = Expected(static_cast<long long>(l) - wo.x, ve.cx, we.cx, vo.x);
        const LONG wantY = Expected(static_cast<long long>(l) - wo.y, ve.cy, we.cy, vo.y);
        if (p.x != wantX || p.y != wantY)
            return ::testing::AssertionFailure()
                   << "LPtoDP(" << l << ") = (" << p.x << ", " << p.y << "), expected (" << wantX
                   << ", " << wantY << ") with window " << we.cx << "x" << we.cy << " viewport "
                   << ve.cx << "x" << ve.cy;
        // The inverse starts from l itself, taken as a device value, not from the result above, so
        // the rounding of one direction cannot affect the other. The extents and origins swap
        // roles in the expected value.
        CPoint q(l, l);
        dc.DPtoLP(&q);
        const LONG backX = Expected(static_cast<long long>(l) - vo.x, we.cx, ve.cx, wo.x);
        const LONG backY = Expected(static_cast<long long>(l) - vo.y, we.cy, ve.cy, wo.y);
        if (q.x != backX || q.y != backY)
            return ::testing::AssertionFailure()
                   << "DPtoLP(" << l << ") = (" << q.x << ", " << q.y << "), expected (" << backX
                   << ", " << backY << ") with window " << we.cx << "x" << we.cy << " viewport "
                   << ve.cx << "x" << ve.cy;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Mapping, ScaledConversionsRoundAsTheExactQuotient)
{
    struct Case
    {
        // Window extents, viewport extents, window origin and viewport origin, x before y in each
        // pair.
        int wx, wy, vx, vy, wox, woy, vox, voy;
    };
    const Case cases[] = {
        {1200, 900, 800, -600, 0, 0, 0, 600}, // the chart space of an 800 x 600 image
        {3, 3, 2, 2, 0, 0, 0, 0},
        {2, 2, 1, -1, 5, -5, 7, 7},
        {7, -5, -3, 9, 100, -100, -50, 50},
        {2540, 2540, 96, -96, 0, 0, 0, 0},
        {6, 10, 13, -7, 0, 0, 0, 0}, // halves a rounded factor alone would miss (27 * 13 / 6)
        {-22, 26, 999, 3, 4, -4, 0, 0},
        {(1 << 29) + 1, 3, 3, (1 << 29) + 7, 0, 0, 0, 0},
        {1000003, 999983, 999983, -1000003, 12345, -54321, 0, 0},
        {INT_MAX, INT_MIN + 1, 1, 1, 0, 0, 0, 0},
        {1, 1, INT_MAX, -INT_MAX, 0, 0, 0, 0},
        {3, 7, 1 << 23, (1 << 23) + 1, 0, 0, 0, 0}, // products reach 2^53
        {(1 << 30) + 3, 5, (1 << 30) - 1, 3, INT_MIN, INT_MAX, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        ImageDC img;
        img.dc.SetMapMode(MM_ANISOTROPIC);
        img.dc.SetWindowExt(c.wx, c.wy);
        img.dc.SetViewportExt(c.vx, c.vy);
        img.dc.SetWindowOrg(c.wox, c.woy);
        img.dc.SetViewportOrg(c.vox, c.voy);
        EXPECT_TRUE(ConvertsExactly(img.dc));
    }
}

TEST(Mapping, ConversionsFollowEveryChangeOfTheExtents)
{
    ImageDC img;
    CDC& dc = img.dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 900);
    dc.SetViewportExt(800, -600);
    EXPECT_TRUE(ConvertsExactly(dc));
    // The state saved here has the 1200 x 900 window and is brought back at the end, after several
    // modes and extents have replaced it.
    const int saved = dc.SaveDC();
    dc.SetWindowExt(7, 3);
    // Checking after each single change catches a conversion that still uses a scale worked out
    // from earlier extents.
    EXPECT_TRUE(ConvertsExactly(dc));
    dc.SetViewportExt(-11, 13);
    EXPECT_TRUE(ConvertsExactly(dc));
    dc.ScaleViewportExt(3, 2, 5, 7);
    EXPECT_TRUE(ConvertsExactly(dc));
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_TRUE(ConvertsExactly(dc));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    // On a 1000 x 1000 window the smaller scale is 0.3, so the viewport becomes 300 x -300.
    dc.SetViewportExt(300, -700); // shrunk to equal scales
    EXPECT_TRUE(ConvertsExactly(dc));
    dc.SetMapMode(MM_TEXT);
    EXPECT_TRUE(ConvertsExactly(dc));
    dc.RestoreDC(saved);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1200, 900));
    // Restoring must bring back the scale used for converting, not just the extents that the
    // getters report.
    EXPECT_TRUE(ConvertsExactly(dc));
}
