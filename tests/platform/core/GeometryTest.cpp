/*
 * Checks rectangle, point and size arithmetic, the word and colour packing helpers, the reported
 * system version and MulDiv. Most tests run a table of inputs through one operation and compare
 * with literal results. Rectangles are compared field by field through Same and printed by the
 * stream operator when a check fails. The version test changes a setting that outlives the call,
 * so it puts the old value back at the end.
 */
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Version.h>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// Found by argument-dependent lookup for the global RECT.
static std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Compares the raw fields, so a result that is empty but not zeroed does not pass for {0, 0, 0,
// 0}.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One row for the intersect, union and subtract tests: two sources, the returned flag and the
// rectangle that must be written.
struct TwoRectCase
{
    RECT a, b;
    BOOL expected;
    RECT result;
};

// Left and top belong to a rectangle, right and bottom do not. That is why {0, 0, 10, 10} and {10,
// 0, 20, 10} share no point although both name x = 10.
TEST(RectTest, IntersectRectGivesOverlapOrEmptyFalse)
{
    const TwoRectCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}}, // sharing an edge is no overlap
        {{0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},  // empty source
        {{10, 10, 0, 0}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}}, // inverted source is empty
        {{-5, -5, 5, 5}, {-10, 0, 0, 10}, TRUE, {-5, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        // The 99s show that the result is written even when the call returns FALSE: it must then
        // be all zeros, not the old contents.
        CRect r(99, 99, 99, 99);
        EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.expected) << c.a << " & " << c.b;
        EXPECT_TRUE(Same(r, c.result)) << c.a << " & " << c.b << " gave " << r;
        // The operator form and the reversed order agree.
        EXPECT_TRUE(Same(CRect(c.b) & c.a, c.result));
    }
}

// An empty source adds nothing, however far away its coordinates are; FALSE comes back when both
// are empty.
TEST(RectTest, UnionRectIgnoresEmptyRectangles)
{
    const TwoRectCase cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, TRUE, {0, 0, 30, 30}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
        {{0, 0, 0, 0}, {5, 5, 6, 6}, TRUE, {5, 5, 6, 6}},
        {{100, 100, 50, 200}, {5, 5, 6, 6}, TRUE, {5, 5, 6, 6}}, // far away but empty: ignored
        {{5, 5, 6, 6}, {-100, -100, -100, 50}, TRUE, {5, 5, 6, 6}},
        {{1, 1, 1, 5}, {7, 7, 3, 3}, FALSE, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CRect r(99, 99, 99, 99);
        EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.expected) << c.a << " | " << c.b;
        EXPECT_TRUE(Same(r, c.result)) << c.a << " | " << c.b << " gave " << r;
        EXPECT_TRUE(Same(CRect(c.b) | c.a, c.result));
    }
}

// Here the destination is also a source. Writing a field before both inputs are read would feed a
// half-finished result into the next comparison.
TEST(RectTest, IntersectAndUnionInPlaceReadBothSourcesFirst)
{
    CRect r(0, 0, 10, 10);
    // The larger left and top and the smaller right and bottom win: max(0, 5), max(0, -5), min(10,
    // 20), min(10, 5) gives (5, 0, 10, 5).
    r &= CRect(5, -5, 20, 5);
    EXPECT_TRUE(Same(r, {5, 0, 10, 5})) << r;
    r |= CRect(0, 0, 1, 1);
    EXPECT_TRUE(Same(r, {0, 0, 10, 5})) << r;
    CRect s(0, 0, 4, 4);
    EXPECT_TRUE(s.IntersectRect(&s, CRect(2, 2, 8, 8)));
    EXPECT_TRUE(Same(s, {2, 2, 4, 4})) << s;
}

// A rectangle is empty when its width or height is zero or negative, but null only when all four
// fields are zero, so {0, 0, 5, 0} is empty and not null.
TEST(RectTest, EmptinessNullnessAndPointContainment)
{
    struct
    {
        RECT r;
        BOOL empty, null;
    } shapes[] = {
        {{0, 0, 0, 0}, TRUE, TRUE},  {{0, 0, 1, 1}, FALSE, FALSE}, {{0, 0, 5, 0}, TRUE, FALSE},
        {{5, 0, 0, 5}, TRUE, FALSE}, {{0, 5, 5, 0}, TRUE, FALSE},  {{-3, -3, -2, -2}, FALSE, FALSE},
    };
    for (const auto& s : shapes) {
        EXPECT_EQ(CRect(s.r).IsRectEmpty(), s.empty) << s.r;
        EXPECT_EQ(CRect(s.r).IsRectNull(), s.null) << s.r;
    }

    const CRect r(0, 0, 10, 10);
    struct
    {
        POINT p;
        BOOL in;
    } points[] = {{{0, 0}, TRUE},   {{9, 9}, TRUE},   {{10, 5}, FALSE}, {{5, 10}, FALSE},
                  {{-1, 0}, FALSE}, {{0, -1}, FALSE}, {{10, 10}, FALSE}};
    for (const auto& p : points)
        EXPECT_EQ(r.PtInRect(p.p), p.in) << p.p.x << "," << p.p.y;
}

// Every operation starts from a fresh (10, 10, 20, 20), so the rows do not depend on one another.
// Inflating by RECT(1, 2, 3, 4) moves each side outwards by its own amount: 10 - 1, 10 - 2, 20 +
// 3, 20 + 4. Deflating by 6 yields (16, 16, 14, 14): the sides cross and are not clamped.
TEST(RectTest, InflateDeflateOffsetNormalize)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*op)(CRect&);
        RECT expected;
    };
    const Case cases[] = {
        {"Inflate(2,3)", [](CRect& r) { r.InflateRect(2, 3); }, {8, 7, 22, 23}},
        {"Inflate(SIZE)", [](CRect& r) { r.InflateRect(CSize(1, 2)); }, {9, 8, 21, 22}},
        {"Inflate(RECT)", [](CRect& r) { r.InflateRect(CRect(1, 2, 3, 4)); }, {9, 8, 23, 24}},
        {"Inflate(l,t,r,b)", [](CRect& r) { r.InflateRect(1, 2, 3, 4); }, {9, 8, 23, 24}},
        {"Deflate(2,3)", [](CRect& r) { r.DeflateRect(2, 3); }, {12, 13, 18, 17}},
        {"Deflate(SIZE)", [](CRect& r) { r.DeflateRect(CSize(1, 2)); }, {11, 12, 19, 18}},
        {"Deflate(RECT)", [](CRect& r) { r.DeflateRect(CRect(1, 2, 3, 4)); }, {11, 12, 17, 16}},
        {"Deflate(l,t,r,b)", [](CRect& r) { r.DeflateRect(1, 2, 3, 4); }, {11, 12, 17, 16}},
        {"Deflate past empty", [](CRect& r) { r.DeflateRect(6, 6); }, {16, 16, 14, 14}},
        {"Offset(x,y)", [](CRect& r) { r.OffsetRect(-10, 5); }, {0, 15, 10, 25}},
        {"Offset(POINT)", [](CRect& r) { r.OffsetRect(CPoint(1, 1)); }, {11, 11, 21, 21}},
        {"Offset(SIZE)", [](CRect& r) { r.OffsetRect(CSize(-1, 0)); }, {9, 10, 19, 20}},
        {"+= POINT", [](CRect& r) { r += CPoint(3, 4); }, {13, 14, 23, 24}},
        {"-= SIZE", [](CRect& r) { r -= CSize(3, 4); }, {7, 6, 17, 16}},
        {"+= RECT inflates", [](CRect& r) { r += CRect(1, 1, 1, 1); }, {9, 9, 21, 21}},
        {"-= RECT deflates", [](CRect& r) { r -= CRect(1, 1, 1, 1); }, {11, 11, 19, 19}},
        {"Normalize kept", [](CRect& r) { r.NormalizeRect(); }, {10, 10, 20, 20}},
        {"Normalize swapped",
         [](CRect& r) {
             // Both axes are reversed, so left and right as well as top and bottom have to be
             // swapped.
             r.SetRect(20, 30, 10, 5);
             r.NormalizeRect();
         },
         {10, 5, 20, 30}},
        {"TopLeft reference",
         [](CRect& r) {
             // TopLeft and BottomRight refer to the rectangle's own fields, so assigning or
             // offsetting through them changes r itself.
             r.TopLeft() = CPoint(1, 2);
             r.BottomRight().Offset(5, 5);
         },
         {1, 2, 25, 25}},
    };
    for (const auto& c : cases) {
        CRect r(10, 10, 20, 20);
        c.op(r);
        EXPECT_TRUE(Same(r, c.expected)) << c.what << " gave " << r;
    }
}

TEST(RectTest, SizesCentreAndSubtraction)
{
    const CRect r(-11, -11, 0, 10);
    EXPECT_EQ(r.Width(), 11);
    EXPECT_EQ(r.Height(), 21);
    EXPECT_EQ(r.Size(), CSize(11, 21));
    EXPECT_EQ(r.CenterPoint(), CPoint(-5, 0)); // (-11 + 0) / 2 truncates toward zero
    // The two x values add up to more than an int holds, so the midpoint must be computed without
    // int overflow: (2 * INT_MAX - 1) / 2 truncates to INT_MAX - 1.
    EXPECT_EQ(CRect(INT_MAX - 1, 0, INT_MAX, 2).CenterPoint(), CPoint(INT_MAX - 1, 1));
    EXPECT_TRUE(CRect(1, 2, 3, 4) == CRect(1, 2, 3, 4));
    EXPECT_TRUE(CRect(1, 2, 3, 4) != CRect(1, 2, 3, 5));

    const CRect src(0, 0, 10, 10);
    // Subtraction trims a side only if the cut spans the whole width or height there. {0, 0, 5,
    // 10} covers the full height, so left moves to 5; {-5, 5, 20, 15} covers the full width, so
    // bottom moves to 5.
    const TwoRectCase cuts[] = {
        {src, {0, 0, 5, 10}, TRUE, {5, 0, 10, 10}}, {src, {-5, 5, 20, 15}, TRUE, {0, 0, 10, 5}},
        {src, {2, 2, 5, 5}, TRUE, {0, 0, 10, 10}}, // a hole cannot be cut: unchanged
        {src, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}}, {src, {20, 20, 30, 30}, TRUE, {0, 0, 10, 10}},
    };
    for (const auto& c : cuts) {
        CRect d;
        EXPECT_EQ(d.SubtractRect(&c.a, &c.b), c.expected) << c.b;
        EXPECT_TRUE(Same(d, c.result)) << c.b << " gave " << d;
    }
}

TEST(PointSizeTest, ArithmeticAndPackedForms)
{
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
    EXPECT_EQ(p - CSize(4, 5), CPoint(0, 0));
    EXPECT_EQ(-p, CPoint(-4, -5));
    EXPECT_EQ(CSize(2, 3) + CPoint(1, 1), CPoint(3, 4));
    EXPECT_EQ(CSize(2, 3) - CSize(1, 1), CSize(1, 2));
    EXPECT_TRUE(Same(p + CRect(0, 0, 1, 1), {4, 5, 5, 6}));
    // Packed coordinates are signed 16-bit halves.
    EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELONG(0xFFFF, 5))), CPoint(-1, 5));
    // The low half is the first coordinate and the high half the second; 0x8000 read as signed 16
    // bits is -32768.
    EXPECT_EQ(CSize(static_cast<DWORD>(MAKELONG(7, 0x8000))), CSize(7, -32768));
    EXPECT_EQ(CPoint(), CPoint(0, 0));
}

TEST(TypesTest, WordAndColourHelpers)
{
    EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
    EXPECT_EQ(LOBYTE(0x1234), 0x34);
    EXPECT_EQ(HIBYTE(0x1234), 0x12);
    EXPECT_EQ(MAKELONG(0x5678, 0x1234), 0x12345678);
    // The -1 is cut to its low 16 bits, so its sign does not spill into the high word.
    EXPECT_EQ(MAKELPARAM(-1, 2), static_cast<LPARAM>(0x0002FFFF));
    // Red sits in the lowest byte, which reverses the order in the hex literal.
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), 0x00332211u);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    // LONG and DWORD must stay 4 bytes even where the platform's long has 8.
    static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(WORD) == 2);
    // CRect may add no data of its own: it has to stay the size of a RECT.
    static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(CRect) == 16);
}

TEST(VersionTest, ReportsTheNtFamilyUnlessTestsSayOtherwise)
{
    OSVERSIONINFOA info{};
    // The structure is zeroed, so its size field is 0 and the call refuses it.
    EXPECT_FALSE(GetVersionExA(&info)); // the size field must be filled in
    EXPECT_FALSE(GetVersionExA(nullptr));
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    // The setter returns the former platform id, which is needed to restore it below.
    const DWORD previous = vrk::core::SetReportedPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwPlatformId, 1u);
    vrk::core::SetReportedPlatformId(previous);
}

// 10 * 3 / 4 = 7.5 gives 8, and -20 * 3 / 120 = -0.5 gives -1. The product needs 64 bits, since
// INT_MAX * 2 / 2 must return INT_MAX. A zero divisor or a quotient outside int gives -1, which a
// caller cannot tell from a genuine -1.
TEST(MulDivTest, RoundsHalvesAwayFromZeroAndFailsWithMinusOne)
{
    struct
    {
        int a, b, c, expected;
    } cases[] = {
        {10, 3, 4, 8},
        {-10, 3, 4, -8},
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {-10, -3, 4, 8},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {-7, 1, 3, -2},
        {-8, 1, 3, -3},
        {5, 0, 7, 0},
        {-120, 3, 120, -3},
        {-20, 3, 120, -1},
        {12, 96, 72, 16},
        {1, 1, 0, -1},
        {0, 0, 0, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, 1, -1},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {1, 1, INT_MIN, 0},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

} // namespace
