// The multi-series chart as a whole: construction, its table of virtual functions,
// copying, the series list and the styling of series and areas.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Grows the array one Add at a time, so its capacity may differ from its count. Tests that make
// allocations fail build their arrays with this first, so that these calls do not use up the
// failures they arm.
CDoubleArray Values(std::initializer_list<double> values)
{
    CDoubleArray a;
    for (double v : values) {
        a.Add(v);
    }
    return a;
}

// Default pen index 1 lies in the range 1..25 that gives a series an automatic pen. Tests that
// need the plain default pattern pass 26 instead. The two lists may differ in length, since
// AddData pairs points only up to the shorter one.
void AddSeries(CChartRY& chart, std::initializer_list<double> x, std::initializer_list<double> y,
               int pen = 1, const char* name = "s", unsigned int smooth = 0)
{
    CDoubleArray xa = Values(x);
    CDoubleArray ya = Values(y);
    chart.AddData(xa, ya, pen, CString(name), smooth);
}

LOGPEN PenOf(CPen& pen)
{
    // Zeroed first, so that a pen that cannot be read gives a fixed result instead of stack
    // garbage.
    LOGPEN lp{};
    pen.GetLogPen(&lp);
    return lp;
}

// Leaves out lopnWidth.y, which GDI does not use for a pen's width. Line and marker pens of a
// series are plain LOGPEN records and come here directly; grid and area pens are GDI objects and
// go through PenOf first.
bool SamePen(const LOGPEN& a, const LOGPEN& b)
{
    return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x &&
           a.lopnColor == b.lopnColor;
}

#if defined(__GNUC__) && !defined(_MSC_VER)
// Byte offset of a virtual function in its table, from the Itanium form of a pointer to
// a virtual member (the table offset plus one).
template <class F> std::ptrdiff_t SlotOffset(F f)
{
    // Such a member pointer is two words wide, the table offset in the first and a this-adjustment
    // in the second, so only the first word is copied. memcpy is used because the language has no
    // cast from a member pointer to an integer. With 8-byte pointers the second slot reads as 9
    // and gives 8.
    std::ptrdiff_t raw = 0;
    std::memcpy(&raw, &f, sizeof(raw));
    return raw - 1;
}
#endif

} // namespace

TEST(ChartRYSeriesTest, ConstructionSetsTheOwnRecords)
{
    CChartRY chart;
    EXPECT_DOUBLE_EQ(chart.m_dTickPercent, 1.0);
    EXPECT_EQ(chart.m_bSecondX, 0);
    EXPECT_EQ(chart.m_bAreaUpdate, 1);
    EXPECT_EQ(chart.m_bTopDown, 0);
    EXPECT_EQ(chart.GetDataSerials(), 0);
    // The own fields follow the base's, in their listed order.
    const char* order[] = {reinterpret_cast<const char*>(&chart.m_bLargeCoords),
                           reinterpret_cast<const char*>(&chart.m_XSubGrid),
                           reinterpret_cast<const char*>(&chart.m_YSubGrid),
                           reinterpret_cast<const char*>(&chart.m_SecondXAxis),
                           reinterpret_cast<const char*>(&chart.m_dTickPercent),
                           reinterpret_cast<const char*>(&chart.m_bSecondX),
                           reinterpret_cast<const char*>(&chart.m_bAreaUpdate),
                           reinterpret_cast<const char*>(&chart.m_bTopDown),
                           reinterpret_cast<const char*>(&chart.m_Series),
                           reinterpret_cast<const char*>(&chart.m_nSeries)};
    // Each address is compared with the one before it, hence the start at 1. Strictly rising
    // neighbours prove the whole order, and the printed index names the later field of a pair that
    // is out of place.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        EXPECT_LT(order[i - 1], order[i]) << i;
    }
    // The three records of the derived chart must start out alike. Each holds a pen object of its
    // own, so a shared default is checked by reading every pen back.
    AxisType* records[] = {&chart.m_XSubGrid, &chart.m_YSubGrid, &chart.m_SecondXAxis};
    for (AxisType* r : records) {
        EXPECT_EQ(r->m_nGridNum, 11);
        EXPECT_EQ(r->m_bShowGrid, 1);
        const LOGPEN lp = PenOf(r->m_GridPen);
        EXPECT_EQ(lp.lopnStyle, PS_SOLID);
        EXPECT_EQ(lp.lopnColor, CChart::Colors[2]);
        EXPECT_EQ(lp.lopnWidth.x, 1); // the width the record's pen had
    }
}

#if defined(__GNUC__) && !defined(_MSC_VER)
// A call through a base pointer picks its function by slot, so a virtual function added or moved
// ahead of these would send already built callers to the wrong one. The expected values are byte
// offsets, which is why each slot number is multiplied by the pointer size.
TEST(ChartRYSeriesTest, VirtualFunctionsKeepTheirSlots)
{
    // The base's nine slots (the destructor takes two entries here), then the own ones.
    constexpr std::ptrdiff_t w = sizeof(void*);
    EXPECT_EQ(SlotOffset(&CChartRY::Scale), 0 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::GetViewOrigin), 1 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::DrawTitles), 2 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::AddLabels), 3 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::AddGrids), 4 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::Create), 5 * w);
    // LineChart is overloaded, and the template parameter gives the compiler no type to choose by,
    // so the cast names the overload that owns slot 6.
    EXPECT_EQ(SlotOffset(static_cast<void (CChartRY::*)(double*, double*, unsigned long, int)>(
                  &CChartRY::LineChart)),
              6 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::AddAxis), 7 * w);
    // Slots 8 and 9 belong to the destructor's two entries, so the first function the derived
    // class adds sits at 10.
    EXPECT_EQ(SlotOffset(&CChartRY::SetShowAxis), 10 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::Create2ndX), 11 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::CreateChart), 12 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::ShowChart), 13 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::DrawDataSerials), 14 * w);
    EXPECT_EQ(SlotOffset(&CChartRY::AddLabels2ndAxis), 15 * w);
}
#endif

TEST(ChartRYSeriesTest, AddDataPairsTheShorterArrayAndPicksAutomaticPens)
{
    CChartRY chart;
    // Five X values meet three Y values, so the points are (1,10), (2,20) and (3,30), and the X
    // values 4 and 5 are dropped.
    AddSeries(chart, {1, 2, 3, 4, 5}, {10, 20, 30}, 1, "first", 7);
    CDataSerial* s = chart.GetDataSerialAt(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCount(), 3);
    EXPECT_EQ(s->m_XArray.GetSize(), 3);
    EXPECT_DOUBLE_EQ(s->m_YArray[2], 30);
    EXPECT_EQ(s->m_strName, CString("first"));
    EXPECT_EQ(s->m_Pattern.m_nSmoothIndex, 7u);
    EXPECT_EQ(chart.m_nSeries, 1);

    // Pen index 0 means the position the new series gets, 1..25 mean that number less one, and
    // anything else leaves the default pattern. So 1 gives position 0 and 25 gives 24, while 26
    // and -1 fall just outside the range at either end.
    struct Case
    {
        int pen;
        bool automatic;
        int position; // the series position the pen is chosen for
    };
    // Two series present: pen 0 asks for position 2 (the new series'), pen 3 for 3 - 1.
    const Case cases[] = {{0, true, 2},   {3, true, 2},   {1, true, 0},
                          {25, true, 24}, {26, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        CChartRY two;
        // Two series go in first so that the new one lands at index 2, which sets pen 0 (position
        // 2) apart from pen 1 (position 0).
        AddSeries(two, {0}, {0});
        AddSeries(two, {0}, {0});
        AddSeries(two, {0, 1}, {0, 1}, c.pen, "new", 5);
        CDataSerial* added = two.GetDataSerialAt(2);
        ASSERT_NE(added, nullptr);
        // The requested index is stored as given, even when it selects no automatic pen.
        EXPECT_EQ(added->m_nPenIndex, c.pen);
        const CCustomDataSerialDrawing& p = added->m_Pattern;
        if (c.automatic) {
            LOGPEN expected{};
            // The expected pen comes from the chart's own generator, so the test fixes which
            // position is asked for and not what that pen looks like.
            ASSERT_EQ(two.AutoCreatePenForSerials(&expected, c.position), 1);
            EXPECT_TRUE(SamePen(p.m_LinePen, expected));
            EXPECT_EQ(p.m_nSmoothIndex, 5u);
        } else {
            // The default pattern: black, solid, zero width, no smoothing.
            EXPECT_TRUE(SamePen(p.m_LinePen, LOGPEN{PS_SOLID, {0, 0}, 0}));
            // The call passed a smoothing index of 5. It is taken over only together with an
            // automatic pen, so here it stays 0.
            EXPECT_EQ(p.m_nSmoothIndex, 0u);
        }
    }
}

TEST(ChartRYSeriesTest, AddDataFromASeriesTakesOnlyItsPoints)
{
    // Name, pen index and marker are set to values that differ from what the call passes or the
    // defaults hold, so any of them leaking into the new series would show.
    CDataSerial source;
    source.Add(1, 2);
    source.Add(3, 4);
    source.m_strName = "source";
    source.m_nPenIndex = 6;
    source.m_Pattern.m_bMarker = 1;
    CChartRY chart;
    // Pen 26 is outside the automatic range, so the new series keeps the default pattern and a
    // copied marker switch could not be hidden by other styling.
    chart.AddData(&source, 26, CString("copy"), 0);
    CDataSerial* s = chart.GetDataSerialAt(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCount(), 2);
    EXPECT_DOUBLE_EQ(s->m_YArray[1], 4);
    EXPECT_EQ(s->m_strName, CString("copy"));
    EXPECT_EQ(s->m_nPenIndex, 26);
    EXPECT_EQ(s->m_Pattern.m_bMarker, 0);

    // The argument is a pen index and not a count: one series without points is appended, at index
    // 1.
    chart.AddEmptyDataSerials(4);
    ASSERT_EQ(chart.GetDataSerials(), 2);
    s = chart.GetDataSerialAt(1);
    EXPECT_EQ(s->GetCount(), 0);
    EXPECT_EQ(s->m_strName, CString(""));
    EXPECT_EQ(s->m_nPenIndex, 4);
    EXPECT_EQ(s->m_Pattern.m_nSmoothIndex, 0u);
}

TEST(ChartRYSeriesTest, AddDataReportsAFailedAllocationAndKeepsWhatItAdded)
{
    // One allocation fails, after a growing number of good ones: wherever it hits, a series
    // in the list holds only the points it got, and the call reports exactly when points
    // are missing (a block too large at once is retried point by point first).
    for (int good = 0; good <= 8; ++good) {
        SCOPED_TRACE(good);
        // Catches the message boxes for as long as it lives, so the error report can be counted
        // and read instead of waiting for a user.
        vrk::core::testing::MessageBoxRecorder boxes;
        CChartRY chart;
        CDoubleArray x = Values({1, 2, 3, 4, 5, 6, 7, 8});
        CDoubleArray y = Values({1, 2, 3, 4, 5, 6, 7, 8});
        // Armed only after both arrays are filled and disarmed straight after the call, so the
        // countdown covers the work of AddData and not the setup or the checks.
        vrk::core::FailAllocationsAfter(good, 1);
        chart.AddData(x, y, 1, CString("short"), 0);
        vrk::core::ResetAllocationFailures();
        EXPECT_LE(boxes.Count(), 1);
        const bool complete =
            chart.GetDataSerials() == 1 && chart.GetDataSerialAt(0)->GetCount() == 8;
        EXPECT_EQ(boxes.Count(), complete ? 0 : 1);
        if (boxes.Count() == 1) {
            EXPECT_EQ(boxes[0].text, "Out of memory");
            EXPECT_EQ(boxes[0].type, MB_ICONSTOP);
        }
        EXPECT_LE(chart.GetDataSerials(), 1);
        // The series may be missing altogether when the list itself could not grow, hence the test
        // for null. If it is there, X and Y must be equally long, even when the failure struck
        // between the two halves of a point.
        if (CDataSerial* s = chart.GetDataSerialAt(0)) {
            EXPECT_EQ(s->m_XArray.GetSize(), s->m_YArray.GetSize());
            EXPECT_EQ(chart.m_nSeries, 1);
        }
    }
}

TEST(ChartRYSeriesTest, AddDataSizesEachArrayOnceAndFallsBackPointByPoint)
{
    // The count is known, so each array of the new series is sized once (the X block, the
    // Y block, then the list's own growth). When a block cannot be had, the points go in
    // one by one as Add puts them: a second failure there stops at that point, reported.
    // Only a series the list has no room for is left out.
    struct Case
    {
        int good; // allocations that succeed before the failing ones
        int fail; // allocations that fail in a row
        bool fromSeries;
        int series;
        int points;
        int boxes;
    };
    // With 0+1 the X block fails and the point-by-point retry succeeds, giving 8 points and no
    // message; 1+1 does the same for the Y block. With 2+1 both blocks are there but the list
    // cannot grow, so no series is added and one message appears. 3+1 lies beyond those three
    // allocations and never strikes. With 0+2 and 1+2 the first allocation of the retry fails as
    // well, so an empty series stays in the list and the loss is reported. The last three rows
    // expect the same from the overload that takes a series.
    const Case cases[] = {
        {0, 1, false, 1, 8, 0}, {1, 1, false, 1, 8, 0}, {2, 1, false, 0, 0, 1},
        {3, 1, false, 1, 8, 0}, {0, 2, false, 1, 0, 1}, {1, 2, false, 1, 0, 1},
        {0, 1, true, 1, 8, 0},  {1, 2, true, 1, 0, 1},  {2, 1, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.good << "+" << c.fail << (c.fromSeries ? " from a series" : ""));
        CDoubleArray x = Values({1, 2, 3, 4, 5, 6, 7, 8});
        CDoubleArray y = Values({1, 2, 3, 4, 5, 6, 7, 8});
        CDataSerial source;
        // Filled before the failures are armed, so the source is complete in every case.
        source.InitDataArray(x.GetData(), y.GetData(), 8);
        vrk::core::testing::MessageBoxRecorder boxes;
        CChartRY chart;
        vrk::core::FailAllocationsAfter(c.good, c.fail);
        if (c.fromSeries) {
            chart.AddData(&source, 1, CString("copy"), 0);
        } else {
            chart.AddData(x, y, 1, CString("arrays"), 0);
        }
        // Must come before the assertions: a failed ASSERT returns from the test at once, and
        // failures left armed would then hit whatever allocates next.
        vrk::core::ResetAllocationFailures();
        ASSERT_EQ(boxes.Count(), c.boxes);
        if (c.boxes != 0) {
            EXPECT_EQ(boxes[0].text, "Out of memory");
        }
        ASSERT_EQ(chart.GetDataSerials(), c.series);
        if (c.series == 0) {
            continue;
        }
        CDataSerial* s = chart.GetDataSerialAt(0);
        EXPECT_EQ(s->GetCount(), c.points);
        EXPECT_EQ(s->m_XArray.GetSize(), c.points);
        EXPECT_EQ(s->m_YArray.GetSize(), c.points);
        if (c.points == 8 && c.fail == 0) {
            EXPECT_EQ(s->m_XArray.GetAllocSize(), 8); // one block of exactly the count
        }
        // Point i holds (i + 1, i + 1), so this shows that the retry keeps the order and neither
        // skips nor repeats a point.
        for (int i = 0; i < s->GetCount(); ++i) {
            EXPECT_EQ(s->GetAt(i).x, i + 1.0);
            EXPECT_EQ(s->GetAt(i).y, i + 1.0);
        }
    }
    // Without failures the new series' arrays are one block each, of exactly the count.
    CDoubleArray x = Values({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Nine points make spare room visible: a capacity rounded up to a multiple of 4 or 8 would
    // read 12 or 16.
    CChartRY chart;
    chart.AddData(x, x, 1, CString("exact"), 0);
    EXPECT_EQ(chart.GetDataSerialAt(0)->m_XArray.GetAllocSize(), 9);
    EXPECT_EQ(chart.GetDataSerialAt(0)->m_YArray.GetAllocSize(), 9);
}

TEST(ChartRYSeriesTest, FindRemoveAndUpdate)
{
    CChartRY chart;
    AddSeries(chart, {0}, {0}, 1, "a");
    AddSeries(chart, {0}, {0}, 1, "");
    AddSeries(chart, {0}, {0}, 1, "a");
    AddSeries(chart, {0}, {0}, 1, "b");
    // The search returns the first match, so of the two series named "a" index 0 wins. An empty
    // name is matched like any other, case matters, and -1 means not found.
    EXPECT_EQ(chart.FindDataSerial(CString("a")), 0);
    EXPECT_EQ(chart.FindDataSerial(CString("")), 1);
    EXPECT_EQ(chart.FindDataSerial(CString("b")), 3);
    EXPECT_EQ(chart.FindDataSerial(CString("A")), -1);
    EXPECT_EQ(chart.GetDataSerialAt(4), nullptr);
    EXPECT_EQ(chart.GetDataSerialAt(-1), nullptr);

    // Indexes just past either end are ignored, so the count stays 4.
    chart.RemoveDataSerialAt(4);
    chart.RemoveDataSerialAt(-1);
    EXPECT_EQ(chart.GetDataSerials(), 4);
    // The pointer is taken before the removal and must be found one place lower afterwards: the
    // list moves its entries down but does not recreate the series, so pointers to the remaining
    // ones stay valid.
    CDataSerial* third = chart.GetDataSerialAt(2);
    chart.RemoveDataSerialAt(1);
    EXPECT_EQ(chart.GetDataSerials(), 3);
    EXPECT_EQ(chart.GetDataSerialAt(1), third); // later series move down
    EXPECT_EQ(chart.FindDataSerial(CString("b")), 2);

    struct Case
    {
        int pen;
        const char* name;
        int expectedPen;
        const char* expectedName;
    };
    // A pen index is taken only when it is above 0 and a name only when it is not empty, each
    // independently of the other. So {0, ""} changes nothing, {2, ""} only the pen and {-3, "z"}
    // only the name.
    const Case cases[] = {{0, "", 1, "a"}, {2, "", 2, "a"}, {-3, "z", 1, "z"}, {5, "y", 5, "y"}};
    for (const Case& c : cases) {
        CChartRY one;
        AddSeries(one, {0}, {0}, 1, "a");
        one.UpdateSeriesAt(0, c.pen, CString(c.name));
        // The chart has one series, so index 1 is just past the end and the call must leave series
        // 0 alone.
        one.UpdateSeriesAt(1, 9, CString("ignored"));
        EXPECT_EQ(one.GetDataSerialAt(0)->m_nPenIndex, c.expectedPen);
        EXPECT_EQ(one.GetDataSerialAt(0)->m_strName, CString(c.expectedName));
    }

    chart.RemoveAllDataSerials();
    EXPECT_EQ(chart.GetDataSerials(), 0);
}

TEST(ChartRYSeriesTest, ReplaceKeepsThePattern)
{
    CChartRY chart;
    AddSeries(chart, {1, 2}, {3, 4}, 2, "target");
    // Kept across the replacements below: they refill the series in place, so the pointer stays
    // good.
    CDataSerial* s = chart.GetDataSerialAt(0);
    s->SetMarkerStyle(1, 3, nullptr, CSize(4, 4), 1, 0xFF);
    const CCustomDataSerialDrawing before = s->m_Pattern;

    CDoubleArray x = Values({7, 8, 9});
    // Three X values against one Y value: replacing stores both arrays at their own length,
    // whereas AddData cuts them to the shorter. Code reading the series afterwards cannot take
    // equal lengths for granted.
    CDoubleArray y = Values({1});
    chart.ReplaceWithAt(0, x, y);
    EXPECT_EQ(s->m_XArray.GetSize(), 3);
    EXPECT_EQ(s->m_YArray.GetSize(), 1);
    EXPECT_EQ(s->m_strName, CString("target"));

    CDataSerial source;
    source.Add(5, 6);
    source.m_strName = "other";
    source.m_nPenIndex = 7;
    // Replacing from a series also takes its name and pen index, but not its pattern. The two
    // calls after it, with an index out of range and with a null source, must change nothing.
    chart.ReplaceWithAt(0, &source);
    chart.ReplaceWithAt(3, &source);
    chart.ReplaceWithAt(0, nullptr);
    EXPECT_EQ(s->GetCount(), 1);
    EXPECT_DOUBLE_EQ(s->m_XArray[0], 5);
    EXPECT_EQ(s->m_strName, CString("other"));
    EXPECT_EQ(s->m_nPenIndex, 7);
    EXPECT_EQ(s->m_Pattern.m_bMarker, before.m_bMarker);
    EXPECT_EQ(s->m_Pattern.m_nMarkerStyle, before.m_nMarkerStyle);
    EXPECT_TRUE(SamePen(s->m_Pattern.m_LinePen, before.m_LinePen));
}

TEST(ChartRYSeriesTest, StylingOneSeries)
{
    CChartRY chart;
    AddSeries(chart, {0, 1}, {0, 1}, 26);
    AddSeries(chart, {0, 1}, {0, 1}, 26);
    // The setters change the pattern in place, so this reference sees each step below.
    CCustomDataSerialDrawing& p = chart.GetDataSerialAt(1)->m_Pattern;

    chart.SetLineType(1, PS_DASH);
    chart.SetLineThickness(1, 150);
    chart.SetLineColor(1, 0x123456);
    chart.SetLineColor(2, 0x654321); // ignored
    EXPECT_TRUE(SamePen(p.m_LinePen, LOGPEN{PS_DASH, {150, 0}, 0x123456}));

    // Switch 0 never turns the line off and changes nothing.
    p.m_bLine = 0;
    chart.SetLineStyle(1, 0, 9, nullptr);
    EXPECT_EQ(p.m_bLine, 0);
    EXPECT_EQ(p.m_nSmoothIndex, 0u);
    EXPECT_TRUE(SamePen(p.m_LinePen, LOGPEN{PS_DASH, {150, 0}, 0x123456}));

    // With the switch at 1 and a pen given, the line is turned on again and pen and smoothing
    // index are both replaced.
    LOGPEN given{PS_DOT, {30, 0}, 0xFF};
    chart.SetLineStyle(1, 1, 2, &given);
    EXPECT_EQ(p.m_bLine, 1);
    EXPECT_EQ(p.m_nSmoothIndex, 2u);
    EXPECT_TRUE(SamePen(p.m_LinePen, given));

    // Without a pen the automatic pen of the index itself (not index - 1).
    chart.SetLineStyle(1, 1, 3, nullptr);
    // AddData would map pen index 1 to position 0; SetLineStyle passes the series index on
    // unchanged, so position 1 is expected.
    LOGPEN automatic{};
    chart.AutoCreatePenForSerials(&automatic, 1);
    EXPECT_TRUE(SamePen(p.m_LinePen, automatic));
    EXPECT_EQ(p.m_nSmoothIndex, 3u);

    // With the switch at 0 the marker stays off and the size passed is not taken: it remains at
    // the default 5 by 5.
    chart.SetMarkerStyle(1, 0, 4, nullptr, CSize(9, 9), 1, 0xFF);
    EXPECT_EQ(p.m_bMarker, 0);
    EXPECT_EQ(p.m_MarkerSize, CSize(5, 5));
    LOGPEN outline{PS_SOLID, {2, 0}, 0xFF00};
    // Marker style 9 is out of range and is stored as 0, while the other arguments are taken as
    // given.
    chart.SetMarkerStyle(1, 1, 9, &outline, CSize(7, 8), 1, 0xAA);
    EXPECT_EQ(p.m_bMarker, 1);
    EXPECT_EQ(p.m_nMarkerStyle, 0u);
    EXPECT_TRUE(SamePen(p.m_MarkerPen, outline));
    EXPECT_EQ(p.m_MarkerSize, CSize(7, 8));
    EXPECT_EQ(p.m_bMarkerTransparent, 1);
    EXPECT_EQ(p.m_crMarkerColor, 0xAAu);
    // The other series is untouched.
    EXPECT_EQ(chart.GetDataSerialAt(0)->m_Pattern.m_bMarker, 0);
}

TEST(ChartRYSeriesTest, AreaColourAndBorder)
{
    CChartRY chart;
    // The arguments are the area, a fill switch and the colour. There are two areas, 0 and 1, so
    // the later call for area 2 has no effect.
    chart.SetAreaColor(0, 1, 0x00FF00);
    LOGBRUSH lb{};
    chart.GetAreaBrush(0)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, 0x00FF00u);
    chart.SetAreaColor(1, 0, 0x0000FF);
    chart.GetAreaBrush(1)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    // The style stays hollow when a colour is given later.
    chart.SetAreaColor(1, 1, 0x0000FF);
    chart.GetAreaBrush(1)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    chart.SetAreaColor(2, 1, 0); // ignored

    // Hiding a border works in one direction only: the pen style becomes PS_NULL and switching it
    // on again does not bring the old style back. Area 1 keeps its solid pen, as each area has its
    // own.
    chart.SetBorder(0, 0);
    EXPECT_EQ(PenOf(*chart.GetAreaPen(0)).lopnStyle, PS_NULL);
    chart.SetBorder(0, 1); // a hidden border stays hidden
    EXPECT_EQ(PenOf(*chart.GetAreaPen(0)).lopnStyle, PS_NULL);
    EXPECT_EQ(PenOf(*chart.GetAreaPen(1)).lopnStyle, PS_SOLID);

    chart.SetAreaUpdate(0);
    EXPECT_EQ(chart.m_bAreaUpdate, 0);
}

TEST(ChartRYSeriesTest, AssignmentCopiesDeeply)
{
    CChartRY source;
    // The settings below touch the series list, fields of the base, fields of the derived class, a
    // sub-grid record and GDI pens, so a copy that misses one of these groups is noticed.
    AddSeries(source, {1, 2, 3}, {4, 5, 6}, 2, "one");
    AddSeries(source, {7}, {8}, 0, "two");
    source.m_nXAxisLoc = 3;
    source.m_bHideXLabels = 1;
    source.SetTickPercent(0.25);
    source.m_bTopDown = 1;
    source.SetAxisSubGridNum(5, 1);
    source.SetGridPen(5, PS_DOT, 0);
    source.SetTitle(CString("title"));
    source.m_nFontScale = 3;
    source.GetDataSerialAt(0)->SetMarkerStyle(1, 2, nullptr, CSize(6, 6), 0, 0xFF);

    CChartRY target;
    // The target already holds a series, so the expected count of 2 shows that assignment replaces
    // the list and does not append to it.
    AddSeries(target, {0}, {0}, 1, "old");
    target = source;
    ASSERT_EQ(target.GetDataSerials(), 2);
    EXPECT_EQ(target.m_nSeries, source.m_nSeries);
    EXPECT_EQ(target.GetDataSerialAt(1)->m_strName, CString("two"));
    EXPECT_EQ(target.GetDataSerialAt(0)->m_Pattern.m_nMarkerStyle, 2u);
    EXPECT_NE(target.GetDataSerialAt(0), source.GetDataSerialAt(0));
    EXPECT_EQ(target.m_nXAxisLoc, 3);
    EXPECT_EQ(target.m_bHideXLabels, 1);
    EXPECT_DOUBLE_EQ(target.m_dTickPercent, 0.25);
    EXPECT_EQ(target.m_bTopDown, 1);
    EXPECT_EQ(target.m_YSubGrid.m_nGridNum, 5);
    EXPECT_EQ(target.m_Title.m_strText, CString("title"));
    // The source had 3. Assignment leaves this field out, so the target keeps the value it was
    // constructed with.
    EXPECT_EQ(target.m_nFontScale, 10); // kept
    // Pens and fonts of its own, equal to the source's.
    EXPECT_NE(target.m_XAxis.m_GridPen.m_hObject, source.m_XAxis.m_GridPen.m_hObject);
    EXPECT_TRUE(
        SamePen(PenOf(target.m_XAxis.m_GridPen), LOGPEN{PS_DOT, {1, 0}, CChart::Colors[5]}));
    EXPECT_NE(target.m_LabelFont.m_hObject, source.m_LabelFont.m_hObject);
    LOGFONT a{};
    LOGFONT b{};
    target.m_LabelFont.GetLogFont(&a);
    source.m_LabelFont.GetLogFont(&b);
    EXPECT_EQ(a.lfHeight, b.lfHeight);

    // Changing a copied series leaves the source alone.
    target.GetDataSerialAt(0)->m_XArray[0] = 99;
    target.UpdateSeriesAt(1, 3, CString("changed"));
    EXPECT_DOUBLE_EQ(source.GetDataSerialAt(0)->m_XArray[0], 1);
    EXPECT_EQ(source.GetDataSerialAt(1)->m_strName, CString("two"));

    // Self-assignment changes nothing.
    CChartRY& alias = target;
    // Assigning through the reference hands the operator its own object as the source. If it
    // emptied the target before copying, the series would be lost, and with them the 99 written
    // above.
    target = alias;
    EXPECT_EQ(target.GetDataSerials(), 2);
    EXPECT_DOUBLE_EQ(target.GetDataSerialAt(0)->m_XArray[0], 99);

    // The copy constructor and Clone give equal charts; destroying the source leaves them
    // whole.
    CChartRY* clone = nullptr;
    {
        // The temporary is destroyed at the closing brace, so a clone sharing its series or pens
        // would be left with dangling ones.
        CChartRY temporary(source);
        clone = temporary.Clone();
    }
    ASSERT_EQ(clone->GetDataSerials(), 2);
    EXPECT_DOUBLE_EQ(clone->GetDataSerialAt(0)->m_YArray[2], 6);
    EXPECT_TRUE(
        SamePen(PenOf(clone->m_XAxis.m_GridPen), LOGPEN{PS_DOT, {1, 0}, CChart::Colors[5]}));
    // Clone hands over ownership, so the caller deletes the result. Doing it through a base
    // pointer needs the virtual destructor for the derived part to be released too.
    CChart* base = clone;
    delete base; // through the virtual destructor
}

// The pixels of one chart's series drawn on an image of their own.
static std::vector<COLORREF> SeriesPixels(CChartRY& chart, int width, int height)
{
    // Pixels are stored row by row, so pixel (x, y) is at y * width + x, and two results are equal
    // only if the images agree in every pixel.
    CDC dc;
    dc.CreateImageDC(width, height, 96);
    chart.SetCDC(&dc);
    chart.DrawDataSerials();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(dc.GetPixel(x, y));
        }
    }
    // The context is local to this function, so the chart must let go of it before returning or it
    // would be left pointing at a destroyed object.
    chart.SetCDC(nullptr);
    return pixels;
}

TEST(ChartRYSeriesTest, CopiesDrawWideDashesAsTheSourceDoes)
{
    // A wide dash-dot line, which the true-dash switch draws differently from the classic
    // lengths: a copy made either way must keep the switch it was made from.
    constexpr int kW = 300;
    constexpr int kH = 30;
    for (const BOOL trueDashes : {FALSE, TRUE}) {
        SCOPED_TRACE(testing::Message() << "true dashes " << trueDashes);
        CChartRY source;
        // Chart and plot both fill the image and the ranges equal its size, so one data unit is
        // one pixel: the line runs from x = 10 to 290 at half height.
        source.SetChartRect(CRect(0, kH, kW, 0));
        source.SetPlotRect(CRect(0, kH, kW, 0));
        source.SetXScale(0, kW);
        source.SetYScale(0, kH);
        source.Scale();
        source.SetTrueDashes(trueDashes);
        AddSeries(source, {10, 290}, {15, 15}, 26);
        LOGPEN pen{PS_DASHDOT, {300, 0}, RGB(0, 0, 0)};
        source.SetLineStyle(0, 1, 0, &pen);
        const std::vector<COLORREF> expected = SeriesPixels(source, kW, kH);

        CChartRY assigned;
        // Starts from the opposite switch, so the images can agree only if the assignment copied
        // it.
        assigned.SetTrueDashes(!trueDashes);
        assigned = source;
        EXPECT_TRUE(SeriesPixels(assigned, kW, kH) == expected);
        CChartRY* clone = source.Clone();
        EXPECT_TRUE(SeriesPixels(*clone, kW, kH) == expected);
        delete clone;
    }
}

TEST(ChartRYSeriesTest, PenSettersUseThePaletteAndIgnoreOtherAxes)
{
    CChartRY chart;
    // Axis 0 is X and axis 1 is Y. Colours are COLORREF values with blue in the high byte, so
    // palette entry 1, 0xFF0000, is blue.
    chart.SetGridPen(1, PS_DASH, 1);
    EXPECT_TRUE(SamePen(PenOf(chart.m_YAxis.m_GridPen), LOGPEN{PS_DASH, {1, 0}, 0xFF0000}));
    // The palette has eight entries: larger indexes wrap around.
    chart.SetAxisSubPen(11, PS_DOT, 0);
    // Index 11 wraps to 11 - 8 = 3, the green entry.
    EXPECT_TRUE(SamePen(PenOf(chart.m_XSubGrid.m_GridPen), LOGPEN{PS_DOT, {1, 0}, 0x00FF00}));
    chart.Set2ndAxisPen(5, PS_DASHDOT, 0);
    EXPECT_EQ(PenOf(chart.m_SecondXAxis.m_GridPen).lopnColor, 0xFF00FFu);

    const LOGPEN x = PenOf(chart.m_XAxis.m_GridPen);
    // None of these axis numbers is accepted: 2 and -1 name no axis, and the second scale exists
    // for X only, so 1 is refused there as well. The pens set before must survive.
    chart.SetGridPen(3, PS_SOLID, 2);
    chart.SetAxisSubPen(3, PS_SOLID, -1);
    chart.Set2ndAxisPen(3, PS_SOLID, 1);
    EXPECT_TRUE(SamePen(PenOf(chart.m_XAxis.m_GridPen), x));
    EXPECT_EQ(PenOf(chart.m_SecondXAxis.m_GridPen).lopnColor, 0xFF00FFu);

    chart.SetShowAxis(0, 1);
    chart.SetShowGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    chart.SetAxisSubGridNum(4, 1);
    // Only the call for axis 0 counts; the 7 given for axis 1 is ignored, so 6 remains.
    chart.Set2ndAxisGridNum(6, 0);
    chart.Set2ndAxisGridNum(7, 1);
    // Axis 2 does not exist, so this must hide neither axis: X is still shown, and Y is hidden
    // only by the earlier call.
    chart.SetShowAxis(0, 2);
    EXPECT_EQ(chart.m_YAxis.m_bShowAxis, 0);
    EXPECT_EQ(chart.m_XAxis.m_bShowAxis, 1);
    EXPECT_EQ(chart.m_XAxis.m_bShowGrid, 0);
    EXPECT_EQ(chart.m_YSubGrid.m_bShowGrid, 0);
    EXPECT_EQ(chart.m_YSubGrid.m_nGridNum, 4);
    EXPECT_EQ(chart.m_SecondXAxis.m_nGridNum, 6);
}
