/*
 * Exercises a data series that keeps X and Y in two parallel arrays next to a pen index, a name
 * and a drawing pattern. Most tests build a series from a list of pairs, run one operation and
 * read the pairs back, so a value that slips in one array shows as a wrong pair. Tables hold the
 * variants of a case, and a trace names the failing row. The out-of-memory tests arm a set number
 * of allocation failures right before the call, disarm them or let the call use them up, and count
 * the message boxes that were raised. Several expected results rest on exact array capacities, so
 * a changed growth step breaks them too.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/series/DataSerial.h>

#include "support/FieldOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using vrk::core::testing::MessageBoxRecorder;

typedef std::vector<std::pair<double, double>> PointList;

// Reads only as far as GetCount, so a value in one array without a partner in the other does not
// appear here. Tests that care about such leftovers look at the arrays or at GetSize.
PointList PointsOf(const CDataSerial& s)
{
    PointList points;
    for (int i = 0; i < s.GetCount(); i++) {
        CDoublePoint p = s.GetAt(i);
        points.emplace_back(p.x, p.y);
    }
    return points;
}

// Adds the points one by one, so the capacity follows the growth steps: three points leave one
// place of four free, four fill the block, five bring it to 8. Several tests choose their number
// of points for this.
CDataSerial Make(const PointList& points)
{
    CDataSerial s;
    for (const auto& p : points) {
        s.Add(p.first, p.second);
    }
    return s;
}

// Sets the y part of the width to zero because SamePen compares it as well; left unset it would
// hold an arbitrary value.
LOGPEN Pen(UINT style, LONG width, COLORREF color)
{
    LOGPEN pen;
    pen.lopnStyle = style;
    pen.lopnWidth.x = width;
    pen.lopnWidth.y = 0;
    pen.lopnColor = color;
    return pen;
}

// LOGPEN is a plain C structure without an equality operator, so each field is compared by hand.
bool SamePen(const LOGPEN& a, const LOGPEN& b)
{
    return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x &&
           a.lopnWidth.y == b.lopnWidth.y && a.lopnColor == b.lopnColor;
}

// Disarms the failures on scope exit. A failed ASSERT returns from the test early, and without
// this an armed failure could strike a later test.
struct AllocationGuard
{
    ~AllocationGuard() { vrk::core::ResetAllocationFailures(); }
};

// ---------------------------------------------------------------------------
// Construction and copying

TEST(DataSerial, NewSeriesHasTheDefaults)
{
    CDataSerial s;
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetSize(), 0);
    // Nothing is allocated until the first value arrives, so both data pointers start out null.
    EXPECT_EQ(s.GetXData(), nullptr);
    EXPECT_EQ(s.GetYData(), nullptr);
    EXPECT_EQ(s.UsingLine(), 1);
    EXPECT_EQ(s.UsingMarker(), 0);
    EXPECT_EQ(s.GetMarkerSize(), CSize(5, 5));
    EXPECT_EQ(s.GetSmoothIndex(), 0u);
    EXPECT_EQ(s.GetMarkerStyle(), 0u);
    EXPECT_EQ(s.GetMarkerColor(), 0u);
    EXPECT_EQ(s.IsMarkerTransparent(), 0);
    EXPECT_TRUE(SamePen(*s.GetLinePen(), Pen(0, 0, 0)));
    EXPECT_TRUE(SamePen(*s.GetMarkerPen(), Pen(0, 0, 0)));
    EXPECT_EQ(s.m_nPenIndex, 1);
    EXPECT_TRUE(s.m_strName.IsEmpty());
}

using testsupport::InOrder;

// Passes the addresses of the object and its fields in the expected order, so moving a member
// within one of these classes makes the test fail.
TEST(DataSerial, FieldsLieInTheirListedOrder)
{
    // A polymorphic class has at least one virtual function; dropping the last one would normally
    // also remove the hidden pointer from the object and shift its fields.
    static_assert(std::is_polymorphic_v<CDataSerial> &&
                  std::is_polymorphic_v<CCustomDataSerialDrawing> &&
                  std::is_polymorphic_v<CDoublePoint>);
    CDataSerial s;
    EXPECT_TRUE(InOrder(&s, &s.m_XArray, &s.m_YArray, &s.m_nPenIndex, &s.m_Pattern, &s.m_strName));
    CCustomDataSerialDrawing& d = s.m_Pattern;
    EXPECT_TRUE(InOrder(&d, &d.m_bLine, &d.m_bMarker, &d.m_LinePen, &d.m_nSmoothIndex,
                        &d.m_MarkerPen, &d.m_nMarkerStyle, &d.m_MarkerSize, &d.m_crMarkerColor,
                        &d.m_bMarkerTransparent));
    CDoublePoint pt(1, 2);
    EXPECT_TRUE(InOrder(&pt, &pt.x, &pt.y));
}

TEST(DataSerial, CopiesAreDeepAndAssignmentReplacesEverything)
{
    CDataSerial source = Make({{1, 10}, {2, 20}, {3, 30}});
    source.m_nPenIndex = 4;
    source.m_strName = "flow";
    LOGPEN red = Pen(2, 150, RGB(255, 0, 0));
    source.SetLineStyle(1, 3, &red);
    source.SetMarkerStyle(1, 5, &red, CSize(7, 9), 1, RGB(0, 0, 255));

    CDataSerial copy(source);
    // Longer than the source and with another name and pen index, so anything the assignment fails
    // to replace stays visible.
    CDataSerial target = Make({{9, 9}, {8, 8}, {7, 7}, {6, 6}, {5, 5}});
    target.m_strName = "old";
    target.m_nPenIndex = 2;
    target = source;

    for (CDataSerial* s : {&copy, &target}) {
        EXPECT_EQ(PointsOf(*s), PointsOf(source));
        EXPECT_EQ(s->GetSize(), 3);
        EXPECT_EQ(s->m_nPenIndex, 4);
        EXPECT_EQ(s->m_strName, CString("flow"));
        EXPECT_EQ(s->GetSmoothIndex(), 3u);
        EXPECT_TRUE(SamePen(*s->GetLinePen(), red));
        EXPECT_EQ(s->GetMarkerStyle(), 5u);
        EXPECT_EQ(s->GetMarkerSize(), CSize(7, 9));
        EXPECT_EQ(s->GetMarkerColor(), RGB(0, 0, 255));
        EXPECT_EQ(s->IsMarkerTransparent(), 1);
        // Equal contents in a different block: a copy that shared the source's buffer would pass
        // the comparisons above but not this one.
        EXPECT_NE(s->GetXData(), source.GetXData());
    }
    // The target's old block (8 places after 5 points) was released before the copy, so the
    // copy got a fresh block of the first growth step.
    EXPECT_EQ(target.m_XArray.GetAllocSize(), 4);

    // Changes a point and the pattern of the copy, then reads the source, to show that neither
    // part is shared.
    copy.ElementXAt(0) = -1.0;
    copy.GetSerialPattern().m_bLine = 0;
    EXPECT_EQ(source.ElementXAt(0), 1.0);
    EXPECT_EQ(source.UsingLine(), 1);

    // Assignment releases the old block before copying, so assigning a series to itself would lose
    // its points if that case were not caught.
    CDataSerial& self = target;
    target = self;
    EXPECT_EQ(PointsOf(target), PointsOf(source));
}

// Each field gets a value that differs from what a new series holds, so a field left out of the
// copy constructor or the assignment shows up as a default.
TEST(DataSerial, PatternCopiesEveryField)
{
    CCustomDataSerialDrawing a;
    a.m_bLine = 0;
    a.m_bMarker = 1;
    a.m_LinePen = Pen(3, 25, RGB(1, 2, 3));
    a.m_nSmoothIndex = 7;
    a.m_MarkerPen = Pen(1, 4, RGB(4, 5, 6));
    a.m_nMarkerStyle = 2;
    a.m_MarkerSize = CSize(3, 4);
    a.m_crMarkerColor = RGB(7, 8, 9);
    a.m_bMarkerTransparent = 1;

    CCustomDataSerialDrawing copied(a);
    CCustomDataSerialDrawing assigned;
    assigned = a;
    for (const CCustomDataSerialDrawing* p : {&copied, &assigned}) {
        EXPECT_EQ(p->m_bLine, 0);
        EXPECT_EQ(p->m_bMarker, 1);
        EXPECT_TRUE(SamePen(p->m_LinePen, a.m_LinePen));
        EXPECT_EQ(p->m_nSmoothIndex, 7u);
        EXPECT_TRUE(SamePen(p->m_MarkerPen, a.m_MarkerPen));
        EXPECT_EQ(p->m_nMarkerStyle, 2u);
        EXPECT_EQ(p->m_MarkerSize, CSize(3, 4));
        EXPECT_EQ(p->m_crMarkerColor, RGB(7, 8, 9));
        EXPECT_EQ(p->m_bMarkerTransparent, 1);
    }
}

// ---------------------------------------------------------------------------
// Points

TEST(DataSerial, AccessorsReachTheStoredPairs)
{
    CDataSerial s = Make({{1, 2}, {3, 4}});
    s.Add(CDoublePoint(5, 6));
    EXPECT_EQ(PointsOf(s), (PointList{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(s[1].x, 3.0);
    EXPECT_EQ(s[1].y, 4.0);

    // CopyAt overwrites a pair in place, while the element reference and the raw X pointer each
    // change one half. Point 1 goes from (3, 4) to (30, 40) through those two separate writes.
    s.CopyAt(0, CDoublePoint(-1, -2));
    s.CopyAt(2, 7.0, 8.0);
    s.ElementYAt(1) = 40.0;
    s.GetXData()[1] = 30.0;
    EXPECT_EQ(PointsOf(s), (PointList{{-1, -2}, {30, 40}, {7, 8}}));
    EXPECT_EQ(&s.GetXArray(), &s.m_XArray);
    EXPECT_EQ(&s.GetYArray(), &s.m_YArray);
    EXPECT_EQ(s.GetYData(), s.m_YArray.GetData());
}

// GetCount gives the smaller of the two array sizes, and GetSize the size of X alone. With 3 X and
// 2 Y values they are 2 and 3; with 3 X and 5 Y values both are 3.
TEST(DataSerial, CountIsTheNumberOfCompletePairs)
{
    CDataSerial s;
    s.m_XArray.SetSize(3);
    s.m_YArray.SetSize(2);
    EXPECT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.GetSize(), 3);
    s.m_YArray.SetSize(5);
    EXPECT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.GetSize(), 3);
}

TEST(DataSerial, InitDataArrayFromBuffersAppends)
{
    CDataSerial s = Make({{1, 1}, {2, 2}});
    double x[] = {10, 20, 30};
    double y[] = {-1, -2, -3};
    s.InitDataArray(x, y, 3);
    EXPECT_EQ(PointsOf(s), (PointList{{1, 1}, {2, 2}, {10, -1}, {20, -2}, {30, -3}}));

    // A zero count, a negative count and a null X buffer each leave the series as it was, at five
    // points.
    s.InitDataArray(x, y, 0);
    s.InitDataArray(x, y, -4);
    s.InitDataArray(nullptr, y, 2);
    EXPECT_EQ(s.GetCount(), 5);
}

// Appending a series' own points (or a part of them) to itself: the source
// block moves while the series grows.
TEST(DataSerial, InitDataArrayFromTheSeriesOwnStorage)
{
    struct Case
    {
        const char* what;
        // Offset into the series' own buffers at which the source range begins; the range runs to
        // the last point.
        int first;
        bool swapped; // X buffer as Y and Y buffer as X
        PointList added;
    };
    const Case cases[] = {
        {"all points", 0, false, {{0, 10}, {1, 11}, {2, 12}, {3, 13}}},
        {"from the second point", 1, false, {{1, 11}, {2, 12}, {3, 13}}},
        {"X and Y exchanged", 0, true, {{10, 0}, {11, 1}, {12, 2}, {13, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four points fill the capacity of four, so the append has to move the blocks that the
        // passed pointers look into. Reading through those pointers after the move would read
        // released memory.
        CDataSerial s = Make({{0, 10}, {1, 11}, {2, 12}, {3, 13}}); // both arrays full
        PointList expected = PointsOf(s);
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        double* pX = s.GetXData() + c.first;
        double* pY = s.GetYData() + c.first;
        // With the buffers exchanged, the new Y values come from the X block, so growing X first
        // must not spoil the source for Y.
        if (c.swapped) {
            std::swap(pX, pY);
        }
        s.InitDataArray(pX, pY, s.GetCount() - c.first);
        EXPECT_EQ(PointsOf(s), expected);
    }
}

TEST(DataSerial, InitDataArrayFromArraysReplaces)
{
    CDataSerial s;
    // Ten points leave more than enough capacity for the four that follow, so the replacement
    // needs no new block.
    for (int i = 0; i < 10; i++) {
        s.Add(i, i);
    }
    CDoubleArray x;
    CDoubleArray y;
    for (int i = 0; i < 4; i++) {
        x.Add(i * 2.0);
        y.Add(i * 3.0);
    }
    const double* xBlock = s.GetXData();
    const double* yBlock = s.GetYData();
    s.InitDataArray(x, y);
    EXPECT_EQ(PointsOf(s), (PointList{{0, 0}, {2, 3}, {4, 6}, {6, 9}}));
    EXPECT_EQ(s.GetSize(), 4);
    // Copied into the blocks the series already had, which hold them.
    EXPECT_EQ(s.GetXData(), xBlock);
    EXPECT_EQ(s.GetYData(), yBlock);
    x[0] = 99.0; // the series holds copies
    EXPECT_EQ(s.ElementXAt(0), 0.0);
}

// The inserted pair is (1, 2) in each row; only the starting points and the index vary.
struct InsertCase
{
    const char* what;
    PointList before;
    int index;
    PointList after;
};

// An index past the end fills the gap with zero pairs: index 5 on an empty series gives five of
// them and then the point, six in all.
TEST(DataSerial, InsertAtMovesLaterPointsUpOrPadsWithZeros)
{
    const InsertCase cases[] = {
        {"far beyond an empty series", {}, 5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}}},
        {"at the front", {{5, 5}, {6, 6}}, 0, {{1, 2}, {5, 5}, {6, 6}}},
        {"in the middle", {{5, 5}, {6, 6}}, 1, {{5, 5}, {1, 2}, {6, 6}}},
        {"at the end", {{5, 5}, {6, 6}}, 2, {{5, 5}, {6, 6}, {1, 2}}},
        {"one past the end", {{5, 5}}, 2, {{5, 5}, {0, 0}, {1, 2}}},
        {"negative index ignored", {{5, 5}}, -1, {{5, 5}}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSerial s = Make(c.before);
        s.InsertAt(c.index, 1.0, 2.0);
        EXPECT_EQ(PointsOf(s), c.after);
        // GetCount is the smaller size and GetSize is that of X, so equality means Y did not end
        // up shorter than X.
        EXPECT_EQ(s.GetSize(), s.GetCount());
    }
}

TEST(DataSerial, InsertAtWorksOnEachArrayBySize)
{
    // X holds 3 values, Y only 1: at index 2 X inserts while Y pads.
    CDataSerial s;
    s.m_XArray.Add(1);
    s.m_XArray.Add(2);
    s.m_XArray.Add(3);
    s.m_YArray.Add(10);
    s.InsertAt(2, 9.0, 90.0);
    // Reads up to GetSize, which covers all four X values; GetCount would stop at 3, the length Y
    // has after padding to 10, 0, 90.
    EXPECT_EQ(std::vector<double>(s.GetXData(), s.GetXData() + s.GetSize()),
              (std::vector<double>{1, 2, 9, 3}));
    EXPECT_EQ(s.m_YArray.GetSize(), 3);
    EXPECT_EQ(s.m_YArray[1], 0.0);
    EXPECT_EQ(s.m_YArray[2], 90.0);
}

TEST(DataSerial, RemoveAtClosesTheGapAndKeepsCapacity)
{
    // Five points take the capacity to 8, and removing two must leave that block in place.
    CDataSerial s = Make({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    int capacity = s.m_XArray.GetAllocSize();
    s.RemoveAt(1, 2);
    EXPECT_EQ(PointsOf(s), (PointList{{1, 1}, {4, 4}, {5, 5}}));
    EXPECT_EQ(s.m_XArray.GetAllocSize(), capacity);
    EXPECT_EQ(s.m_YArray.GetAllocSize(), capacity);

    // Ranges outside the points are ignored rather than moving memory that is not there.
    for (auto [index, count] : {std::pair{-1, 1}, {2, 2}, {3, 1}, {0, -1}, {1, 0x7FFFFFFF}}) {
        // With three points left, the rows try a negative index, a range running past the end (2 +
        // 2 > 3), a start at the end, a negative count, and a count so large that index plus count
        // overflows an int. A bounds check that adds the two would wrap on the last one.
        s.RemoveAt(index, count);
        EXPECT_EQ(PointsOf(s), (PointList{{1, 1}, {4, 4}, {5, 5}})) << index << ", " << count;
    }

    // Unlike RemoveAt, RemoveAll also gives up the blocks, so the pointer is null and the capacity
    // zero afterwards.
    s.RemoveAll();
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetXData(), nullptr);
    EXPECT_EQ(s.m_YArray.GetAllocSize(), 0);
}

// ---------------------------------------------------------------------------
// Sorting

struct SortCase
{
    const char* what;
    PointList before;
    // 0 sorts by X and 1 by Y; other values leave the series untouched.
    unsigned int key;
    PointList after;
};

// The row with equal keys fixes the exact outcome of an unstable sort: (1, 30) comes to the front
// and (2, 10) ends up behind (2, 20). Replacing the algorithm, even with a stable one, would
// change that result.
TEST(DataSerial, SortDoubleOrdersByTheKeyAndMovesTheCompanion)
{
    const SortCase cases[] = {
        {"by X", {{3, 30}, {1, 10}, {2, 20}}, 0, {{1, 10}, {2, 20}, {3, 30}}},
        {"by Y", {{1, 3}, {2, 1}, {3, 2}}, 1, {{2, 1}, {3, 2}, {1, 3}}},
        {"equal keys are not kept in order",
         {{2, 10}, {2, 20}, {1, 30}},
         0,
         {{1, 30}, {2, 20}, {2, 10}}},
        {"already sorted", {{1, 1}, {2, 2}}, 0, {{1, 1}, {2, 2}}},
        {"descending", {{4, 0}, {3, 1}, {2, 2}, {1, 3}}, 0, {{1, 3}, {2, 2}, {3, 1}, {4, 0}}},
        {"negative values", {{0, 0}, {-1, 5}, {-3, 7}}, 0, {{-3, 7}, {-1, 5}, {0, 0}}},
        {"other keys do nothing", {{3, 1}, {1, 2}}, 2, {{3, 1}, {1, 2}}},
        {"large keys do nothing", {{3, 1}, {1, 2}}, 0xFFFFFFFF, {{3, 1}, {1, 2}}},
        {"empty", {}, 0, {}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSerial s = Make(c.before);
        s.SortDouble(c.key);
        EXPECT_EQ(PointsOf(s), c.after);
    }
}

TEST(DataSerial, SortDoubleLeavesValuesBeyondTheCompletePairs)
{
    CDataSerial s;
    for (double v : {3.0, 2.0, 1.0}) {
        s.m_XArray.Add(v);
    }
    for (double v : {30.0, 20.0}) {
        s.m_YArray.Add(v);
    }
    // Only the first two pairs are complete, so (3, 30) and (2, 20) change places while the third
    // X value, 1, stays last although it is the smallest.
    s.SortDouble(0);
    EXPECT_EQ(std::vector<double>(s.GetXData(), s.GetXData() + 3), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(std::vector<double>(s.GetYData(), s.GetYData() + 2), (std::vector<double>{20, 30}));
}

// Comparisons with NaN are false, so there is no correct order to expect. The test asks only that
// the sort ends, loses no point and keeps each X with its Y.
TEST(DataSerial, SortDoubleWithNaNKeysStaysBoundedAndKeepsPairs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CDataSerial s = Make({{3, 1}, {nan, 2}, {1, 3}, {2, 4}});
    s.SortDouble(0);
    PointList points = PointsOf(s);
    ASSERT_EQ(points.size(), 4u);
    // Every X is still beside its own Y.
    std::map<double, double> xOfY;
    // Y serves as the key because its values 1 to 4 are distinct; a NaN X would break the ordering
    // a map needs from its keys.
    for (const auto& p : points) {
        xOfY[p.second] = p.first;
    }
    EXPECT_EQ(xOfY[1], 3.0);
    EXPECT_TRUE(std::isnan(xOfY[2]));
    EXPECT_EQ(xOfY[3], 1.0);
    EXPECT_EQ(xOfY[4], 2.0);
}

// The comparison returns 1, 0 or -1 for greater, equal or less, and the two zeros of different
// sign count as equal. Both functions work through pointers to the values.
TEST(DataSerial, ComDoubleAndExchDouble)
{
    CDataSerial s;
    struct
    {
        double a;
        double b;
        int result;
    } cases[] = {{2, 1, 1}, {1, 1, 0}, {1, 2, -1}, {-0.0, 0.0, 0}, {-1, -2, 1}};
    for (auto c : cases) {
        EXPECT_EQ(s.ComDouble(&c.a, &c.b), c.result) << c.a << " vs " << c.b;
    }
    double a = 1.0;
    double b = 2.0;
    s.ExchDouble(&a, &b);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, 1.0);
}

// ---------------------------------------------------------------------------
// Pattern

TEST(DataSerial, SetLineStyleKeepsThePenWhenNoneIsGiven)
{
    CDataSerial s;
    LOGPEN blue = Pen(1, 200, RGB(0, 0, 255));
    s.SetLineStyle(1, 0, &blue);
    EXPECT_TRUE(SamePen(*s.GetLinePen(), blue));

    // A null pen means that the line pen stays as it is, while the switch and the smooth index are
    // still stored.
    s.SetLineStyle(0, 1, nullptr);
    EXPECT_EQ(s.UsingLine(), 0);
    EXPECT_EQ(s.GetSmoothIndex(), 1u);
    EXPECT_TRUE(SamePen(*s.GetLinePen(), blue));
    EXPECT_EQ(s.GetLinePenThickness(), 200);
    EXPECT_EQ(s.GetLinePenStyle(), 1u);
    EXPECT_EQ(s.GetLinePenColor(), RGB(0, 0, 255));

    // The pen pointer reaches the pattern itself.
    s.GetLinePen()->lopnWidth.x = 50;
    EXPECT_EQ(s.GetSerialPattern().m_LinePen.lopnWidth.x, 50);
    s.GetMarkerPen()->lopnColor = RGB(9, 9, 9);
    EXPECT_EQ(s.GetSerialPattern().m_MarkerPen.lopnColor, RGB(9, 9, 9));
}

struct MarkerCase
{
    const char* what;
    int on;
    unsigned int style;
    bool withPen;
    unsigned int storedStyle;
    // A null marker pen is stored as an all-zero pen, unlike SetLineStyle, where null keeps the
    // previous one.
    bool penIsZero;
};

TEST(DataSerial, SetMarkerStyleStoresOnlyWhenSwitchedOn)
{
    const MarkerCase cases[] = {
        {"style above 6 becomes 0", 1, 9, true, 0, false},
        {"style 6 kept, null pen zeroed", 1, 6, false, 6, true},
        {"any non-zero switch stored", 3, 2, true, 2, false},
    };
    LOGPEN pen = Pen(2, 30, RGB(10, 20, 30));
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSerial s;
        *s.GetMarkerPen() = Pen(4, 4, 4);
        // The marker pen was set to non-zero values before this call, so a zeroed pen can be told
        // from one that was merely left alone.
        s.SetMarkerStyle(c.on, c.style, c.withPen ? &pen : nullptr, CSize(8, 6), 1, RGB(1, 1, 1));
        EXPECT_EQ(s.UsingMarker(), c.on);
        EXPECT_EQ(s.GetMarkerStyle(), c.storedStyle);
        EXPECT_TRUE(SamePen(*s.GetMarkerPen(), c.penIsZero ? Pen(0, 0, 0) : pen));
        EXPECT_EQ(s.GetMarkerSize(), CSize(8, 6));
        EXPECT_EQ(s.IsMarkerTransparent(), 1);
        EXPECT_EQ(s.GetMarkerColor(), RGB(1, 1, 1));
    }

    // Switch 0 changes nothing at all, so it cannot turn markers off.
    CDataSerial s;
    s.SetMarkerStyle(1, 3, &pen, CSize(4, 4), 0, RGB(5, 5, 5));
    // Every argument differs from the first call, and the null pen would zero the stored one, so
    // any field written despite the zero switch is noticed.
    s.SetMarkerStyle(0, 1, nullptr, CSize(9, 9), 1, RGB(6, 6, 6));
    EXPECT_EQ(s.UsingMarker(), 1);
    EXPECT_EQ(s.GetMarkerStyle(), 3u);
    EXPECT_TRUE(SamePen(*s.GetMarkerPen(), pen));
    EXPECT_EQ(s.GetMarkerSize(), CSize(4, 4));
    EXPECT_EQ(s.IsMarkerTransparent(), 0);
    EXPECT_EQ(s.GetMarkerColor(), RGB(5, 5, 5));
}

// ---------------------------------------------------------------------------
// Allocation failure

TEST(DataSerialOutOfMemory, AddReportsAndKeepsThePairsTogether)
{
    AllocationGuard guard;
    // Fail on the first growth of either array: X's, then (with X in place) Y's.
    for (int nOk : {0, 1}) {
        SCOPED_TRACE(nOk);
        MessageBoxRecorder boxes;
        CDataSerial s;
        // Lets nOk allocations through and then fails one. With 0 the X array cannot get its
        // block; with 1 X already holds the value when Y fails, and that value has to be taken
        // back.
        vrk::core::FailAllocationsAfter(nOk, 1);
        s.Add(1.0, 2.0);
        vrk::core::ResetAllocationFailures();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, "Out of memory");
        EXPECT_EQ(boxes[0].type, MB_ICONSTOP);
        EXPECT_EQ(s.GetCount(), 0);
        // GetCount would be 0 even with a stray X value, because Y is empty. Only the size of X
        // shows that the half-added pair was undone.
        EXPECT_EQ(s.GetSize(), 0);

        s.Add(3.0, 4.0); // the series goes on working
        EXPECT_EQ(PointsOf(s), (PointList{{3, 4}}));
    }
}

TEST(DataSerial, PointByPointGrowthKeepsPaceWithLongSeries)
{
    // Below 8192 points the arrays grow by the classic step; past it, where that step stops
    // at 1024, by an eighth of their size, unless the host gave an array a grow-by.
    struct Case
    {
        int growBy;
        int points;
        int capacity;
    };
    // From 8254 the next step is 8254 / 8 = 1031, which gives 9285; repeated steps of an eighth
    // reach 21171, the first capacity to hold 20000. With a grow-by of 300, 8193 points need 28
    // steps, or 8400 places.
    const Case cases[] = {
        {0, 5, 8},         {0, 8254, 8254},   // the classic steps, up to a full block
        {0, 8255, 9285},   {0, 20000, 21171}, // then an eighth more each time
        {300, 8193, 8400},

    };
    for (const Case& c : cases) {
        CDataSerial s;
        if (c.growBy != 0) {
            // Sets the grow-by while the array is still empty, so all the growth that follows uses
            // it.
            s.m_XArray.SetSize(0, c.growBy);
            s.m_YArray.SetSize(0, c.growBy);
        }
        for (int i = 0; i < c.points; i++) {
            s.Add(i, -i);
        }
        SCOPED_TRACE(testing::Message() << c.growBy << ", " << c.points);
        EXPECT_EQ(s.GetCount(), c.points);
        EXPECT_EQ(s.m_XArray.GetAllocSize(), c.capacity);
        EXPECT_EQ(s.m_YArray.GetAllocSize(), c.capacity);
        // The last index is points - 1 and Y is its negative, so five points end at -4.
        EXPECT_EQ(s.GetAt(c.points - 1).y, 1.0 - c.points);
    }
}

TEST(DataSerialOutOfMemory, InitDataArrayStopsAtTheFailingPair)
{
    // The pairs go in as one block per array; when a block cannot be had they go in one by
    // one, and a failure there stops at that pair: the points before it stay, reported once.
    struct Case
    {
        // Number of allocations that succeed before the failures begin; the next field says how
        // many then fail in a row.
        int good;
        int fail;
        int points; // after the call, on a series that held 3 (room for 4)
        int boxes;
    };
    const Case cases[] = {
        {0, 1, 15, 0}, // the X block fails; point by point it all fits
        {1, 1, 15, 0}, // the Y block fails; X is taken back, then point by point
        {0, 2, 4, 1},  // and the first growth point by point fails too: the free place is used
        {1, 2, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.good << "+" << c.fail);
        AllocationGuard guard;
        MessageBoxRecorder boxes;
        // Three points leave one free place. When growth fails in the one-by-one pass, that place
        // still takes the first new pair, which gives the 4 points of the last two rows.
        CDataSerial s = Make({{-3, 3}, {-2, 2}, {-1, 1}});
        ASSERT_EQ(s.m_XArray.GetAllocSize(), 4);
        ASSERT_EQ(s.m_YArray.GetAllocSize(), 4);
        double x[12];
        double y[12];
        for (int i = 0; i < 12; i++) {
            x[i] = i;
            y[i] = -i;
        }
        vrk::core::FailAllocationsAfter(c.good, c.fail);
        s.InitDataArray(x, y, 12);
        vrk::core::ResetAllocationFailures();
        ASSERT_EQ(boxes.Count(), c.boxes);
        if (c.boxes != 0) {
            EXPECT_EQ(boxes[0].text, "Out of memory");
            EXPECT_EQ(boxes[0].type, MB_ICONSTOP);
        }
        // Both sizes are checked because GetCount would hide a surplus value in either array.
        ASSERT_EQ(s.GetSize(), c.points);
        ASSERT_EQ(s.m_YArray.GetSize(), c.points);
        for (int i = 0; i < c.points; i++) {
            EXPECT_EQ(s.GetAt(i).x, i - 3.0); // (-3, 3), (-2, 2), (-1, 1), then (0, 0), (1, -1) ...
            EXPECT_EQ(s.GetAt(i).y, 3.0 - i);
        }
    }
}

TEST(DataSerialOutOfMemory, InsertAtUndoesTheHalfThatSucceeded)
{
    AllocationGuard guard;
    MessageBoxRecorder boxes;
    CDataSerial s = Make({{1, 10}, {2, 20}, {3, 30}, {4, 40}}); // both arrays full
    // X grows, Y fails: without the undo every later X would be paired with the wrong Y.
    vrk::core::FailAllocationsAfter(1, 1);
    // Without the undo X would read 1, 9, 2, 3, 4 against Y 10, 20, 30, 40, putting 2 beside 30.
    s.InsertAt(1, 9.0, 90.0);
    vrk::core::ResetAllocationFailures();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].type, MB_ICONSTOP);
    EXPECT_EQ(PointsOf(s), (PointList{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    EXPECT_EQ(s.GetSize(), 4);

    // The same for padding far beyond the end.
    boxes.Clear();
    vrk::core::FailAllocationsAfter(1, 1);
    // Here X has already been padded with zeros up to index 100 when Y fails, so the undo must cut
    // off the padding as well as the new value.
    s.InsertAt(100, 9.0, 90.0);
    vrk::core::ResetAllocationFailures();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetCount(), 4);

    // An index that cannot be counted past is reported the same way.
    boxes.Clear();
    // No failure is armed here: a size of index plus one does not fit an int, and that alone must
    // lead to the message with the points unchanged.
    s.InsertAt(0x7FFFFFFF, 1.0, 1.0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(s.GetSize(), 4);
}

// True when the call raised CMemoryException (which it deletes).
template <class F> bool RaisesOutOfMemory(F call)
{
    try {
        call();
    } catch (CMemoryException* e) {
        // MFC exceptions are thrown as pointers, and whoever catches one without passing it on has
        // to delete it.
        e->Delete();
        return true;
    }
    return false;
}

// Adding and inserting report a failure in a message box, whereas copying has no such handler: the
// exception goes to the caller and no box appears.
TEST(DataSerialOutOfMemory, CopyingLetsTheExceptionThrough)
{
    AllocationGuard guard;
    MessageBoxRecorder boxes;
    CDataSerial source = Make({{1, 1}, {2, 2}});

    CDataSerial target = Make({{5, 5}});
    // Armed only after both series are built, so that the failure hits the assignment and not the
    // setup. The assignment uses it up, which lets the next step arm its own.
    vrk::core::FailNextAllocations(1);
    EXPECT_TRUE(RaisesOutOfMemory([&] { target = source; }));

    vrk::core::FailNextAllocations(1);
    EXPECT_TRUE(RaisesOutOfMemory([&] { CDataSerial copy(source); }));

    // The by-value copies of the arguments are the only copies made; when one fails the
    // exception reaches the caller and the series keeps its points.
    for (int good : {0, 1}) {
        CDataSerial kept = Make({{7, 7}});
        // With 0 the first argument copy fails and with 1 the second. The series itself has room
        // for both points, so filling it needs no further allocation.
        vrk::core::FailAllocationsAfter(good, 1);
        EXPECT_TRUE(RaisesOutOfMemory([&] {
            kept.InitDataArray(source.m_XArray, source.m_YArray);
        })) << good;
        vrk::core::ResetAllocationFailures();
        EXPECT_EQ(PointsOf(kept), (PointList{{7, 7}})) << good;
    }

    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
