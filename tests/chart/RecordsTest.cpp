// Chart setting records: defaults, and that copies own their pens and brushes.
#include <vrk07/chart/AxisType.h>
#include <vrk07/chart/Chart.h>
#include <vrk07/chart/LegendType.h>
#include <vrk07/chart/ScaleType.h>
#include <vrk07/chart/TitleType.h>
#include <vrk07/chart/WindowType.h>

#include "support/FieldOrder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the chart's setting records: default values, member order, what InitData restores, and
// that copies stand on their own. Pens and brushes are read back as LOGPEN and LOGBRUSH through
// PenOf and BrushOf, so an object is judged by what it describes, while comparing handles shows
// that two records do not share one. The copy tests give a source values away from the defaults
// and assign it, and several destroy one side before they read the other. Each test builds its own
// records, so no state passes between them.
LOGPEN PenOf(CPen& pen)
{
    // Zeroed because a gtest ASSERT cannot leave a function that returns a value: after a failed
    // EXPECT the caller still gets this struct and compares it.
    LOGPEN lp{};
    EXPECT_NE(pen.GetLogPen(&lp), 0) << "the pen has no drawing object";
    return lp;
}

LOGBRUSH BrushOf(CBrush& brush)
{
    LOGBRUSH lb{};
    EXPECT_NE(brush.GetLogBrush(&lb), 0) << "the brush has no drawing object";
    return lb;
}

// LOGPEN keeps the width in the x of a POINT, and y is unused. Colours are COLORREF values with
// red in the low byte, so 0x0000FF is red and 0x00FFFF yellow.
void ExpectPen(CPen& pen, UINT style, int width, COLORREF color)
{
    const LOGPEN lp = PenOf(pen);
    EXPECT_EQ(lp.lopnStyle, style);
    EXPECT_EQ(lp.lopnWidth.x, width);
    EXPECT_EQ(lp.lopnColor, color);
}

using testsupport::InOrder;

TEST(RecordsTest, FieldsLieInTheirListedOrder)
{
    AxisType a;
    // The members go in by address, in the sequence their declarations must have, so moving a
    // field in AxisType means changing this list as well.
    EXPECT_TRUE(InOrder(&a.m_bShowAxis, &a.m_bShowGrid, &a.m_GridPen, &a.m_AxisPen, &a.m_nGridNum,
                        &a.m_bShowLabels, &a.m_dMin, &a.m_dMax, &a.m_dScale, &a.m_dReserved,
                        &a.m_dLocation, &a.m_nTicDecimal));
    TitleType t;
    EXPECT_TRUE(InOrder(&t.m_strText, &t.m_crColor, &t.m_nReserved1, &t.m_nReserved2, &t.m_bShow));
    WindowType w;
    EXPECT_TRUE(InOrder(&w.m_Rect, &w.m_bBorder, &w.m_Brush, &w.m_Pen));
    LegendType l;
    EXPECT_TRUE(InOrder(&l.m_bShow, &l.m_nPosition, &l.m_Window));
    CScaleType s;
    EXPECT_TRUE(InOrder(&s.m_dwFlags, &s.m_dMin, &s.m_dMax));
    CChart c;
    EXPECT_TRUE(InOrder(&c.m_pDC, &c.m_nReserved, &c.m_bHideXLabels, &c.m_nYAxisLoc, &c.m_nXAxisLoc,
                        &c.m_ChartWnd, &c.m_PlotWnd, &c.m_Title, &c.m_XLabel, &c.m_YLabel,
                        &c.m_XAxis, &c.m_YAxis, &c.m_Legend, &c.m_SerialPens, &c.m_LogFont,
                        &c.m_TitleFont, &c.m_SpareFont, &c.m_LabelFont, &c.m_bRecreateFonts,
                        &c.m_nFontSize, &c.m_nFontScale, &c.m_bLargeCoords));
    // The 16-bit fields are 16 bits wide.
    static_assert(sizeof(a.m_nTicDecimal) == 2 && sizeof(t.m_nReserved1) == 2 &&
                  sizeof(l.m_nPosition) == 2 && sizeof(c.m_nXAxisLoc) == 2);
}

TEST(RecordsTest, FreshAxisHasTheDefaultRangeGridAndPens)
{
    AxisType axis;
    EXPECT_EQ(axis.m_bShowAxis, 1);
    EXPECT_EQ(axis.m_bShowGrid, 1);
    EXPECT_EQ(axis.m_nGridNum, 11);
    EXPECT_EQ(axis.m_bShowLabels, 1);
    EXPECT_EQ(axis.m_dMin, 0.0);
    EXPECT_EQ(axis.m_dMax, 1000.0);
    EXPECT_EQ(axis.m_dScale, 1.0);
    EXPECT_EQ(axis.m_dReserved, 100.0);
    EXPECT_EQ(axis.m_dLocation, 0.0);
    EXPECT_EQ(axis.m_nTicDecimal, 0);
    ExpectPen(axis.m_GridPen, PS_DASHDOT, 1, 0x00FFFF);
    ExpectPen(axis.m_AxisPen, PS_SOLID, 1, 0x0000FF);
}

TEST(RecordsTest, AxisInitDataResetsEveryFieldAndMakesNewPens)
{
    AxisType axis;
    axis.m_bShowAxis = 0;
    axis.m_nGridNum = 3;
    axis.m_dMin = -5.0;
    axis.m_dLocation = 2.0;
    axis.m_nTicDecimal = 4;
    // The fresh record already holds a pen and a CPen wraps one handle, so the old object goes
    // before CreatePen attaches another.
    axis.m_GridPen.DeleteObject();
    axis.m_GridPen.CreatePen(PS_SOLID, 7, 0x123456);
    // Runs while the grid pen still holds the width 7 pen, so InitData has to replace a live
    // object. That pen differs from the default in style, width and colour, so a leftover fails
    // all three checks.
    axis.InitData();
    EXPECT_EQ(axis.m_bShowAxis, 1);
    EXPECT_EQ(axis.m_nGridNum, 11);
    EXPECT_EQ(axis.m_dMin, 0.0);
    EXPECT_EQ(axis.m_dLocation, 0.0);
    EXPECT_EQ(axis.m_nTicDecimal, 0);
    ExpectPen(axis.m_GridPen, PS_DASHDOT, 1, 0x00FFFF);
}

TEST(RecordsTest, AssignedAxisKeepsUsablePensAfterTheSourceIsGone)
{
    AxisType target;
    {
        // On the heap and inside a block, so the source and its pens are gone before the checks
        // below. Each value set here differs from its default, so a field that assignment misses
        // shows up.
        auto source = std::make_unique<AxisType>();
        source->m_bShowAxis = 0;
        source->m_bShowGrid = 0;
        source->m_GridPen.DeleteObject();
        source->m_GridPen.CreatePen(PS_DOT, 3, 0x00FF00);
        source->m_AxisPen.DeleteObject();
        source->m_AxisPen.CreatePen(PS_DASH, 2, 0xFF0000);
        source->m_nGridNum = 6;
        source->m_bShowLabels = 0;
        source->m_dMin = -1.5;
        source->m_dMax = 2.5;
        source->m_dScale = 42.0;
        source->m_dReserved = 7.0;
        source->m_dLocation = 0.25;
        source->m_nTicDecimal = 3;
        target = *source;
        // Compared while both records are alive: once a handle is freed its value may be used
        // again, and a difference would prove nothing.
        EXPECT_NE(target.m_GridPen.GetSafeHandle(), source->m_GridPen.GetSafeHandle());
        EXPECT_NE(target.m_AxisPen.GetSafeHandle(), source->m_AxisPen.GetSafeHandle());
    }
    EXPECT_EQ(target.m_bShowAxis, 0);
    EXPECT_EQ(target.m_bShowGrid, 0);
    EXPECT_EQ(target.m_nGridNum, 6);
    EXPECT_EQ(target.m_bShowLabels, 0);
    EXPECT_EQ(target.m_dMin, -1.5);
    EXPECT_EQ(target.m_dMax, 2.5);
    EXPECT_EQ(target.m_dScale, 42.0);
    EXPECT_EQ(target.m_dReserved, 7.0);
    EXPECT_EQ(target.m_dLocation, 0.25);
    EXPECT_EQ(target.m_nTicDecimal, 3);
    ExpectPen(target.m_GridPen, PS_DOT, 3, 0x00FF00);
    ExpectPen(target.m_AxisPen, PS_DASH, 2, 0xFF0000);
}

TEST(RecordsTest, AxisAssignedToItselfKeepsItsPens)
{
    AxisType axis;
    axis.m_nGridNum = 4;
    // The reference keeps compilers from warning about a plain self-assignment. An operator that
    // deleted its own pens before reading the source's would destroy here what it is about to
    // copy.
    AxisType& alias = axis;
    axis = alias;
    EXPECT_EQ(axis.m_nGridNum, 4);
    ExpectPen(axis.m_GridPen, PS_DASHDOT, 1, 0x00FFFF);
    ExpectPen(axis.m_AxisPen, PS_SOLID, 1, 0x0000FF);
}

TEST(RecordsTest, TitleDefaultsAndCopies)
{
    TitleType title;
    EXPECT_STREQ(title.m_strText, "");
    EXPECT_EQ(title.m_crColor, 0x000000u);
    EXPECT_EQ(title.m_nReserved1, 0);
    EXPECT_EQ(title.m_nReserved2, 0);
    EXPECT_EQ(title.m_bShow, 1);

    title.m_strText = "Pressure";
    title.m_crColor = 0x0000FF;
    title.m_nReserved1 = -3;
    title.m_nReserved2 = 9;
    title.m_bShow = 0;
    const TitleType copy(title);
    TitleType assigned;
    assigned = title;
    // One loop checks both the copy constructor and assignment. The cast gives both list elements
    // the type const TitleType*, without which the braced list has no single element type.
    for (const TitleType* t : {&copy, static_cast<const TitleType*>(&assigned)}) {
        EXPECT_STREQ(t->m_strText, "Pressure");
        EXPECT_EQ(t->m_crColor, 0x0000FFu);
        EXPECT_EQ(t->m_nReserved1, -3);
        EXPECT_EQ(t->m_nReserved2, 9);
        EXPECT_EQ(t->m_bShow, 0);
    }
    // The text is copied as a string, not shared.
    title.m_strText = "Flow";
    EXPECT_STREQ(copy.m_strText, "Pressure");

    title.InitData();
    EXPECT_STREQ(title.m_strText, "");
    EXPECT_EQ(title.m_bShow, 1);
}

TEST(RecordsTest, FreshWindowIsTheYUpSpaceWithWhiteBrushAndBlackPen)
{
    WindowType area;
    // The order is left, top, right, bottom. With y growing upwards top is the larger value, so
    // Height(), bottom minus top, is -1200 here.
    EXPECT_EQ(area.m_Rect, CRect(0, 1200, 1200, 0));
    EXPECT_EQ(area.m_bBorder, 1);
    const LOGBRUSH lb = BrushOf(area.m_Brush);
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, 0xFFFFFFu);
    ExpectPen(area.m_Pen, PS_SOLID, 1, 0x000000);
}

TEST(RecordsTest, AssignedWindowsOwnTheirObjectsWhicheverSideIsDestroyed)
{
    // Destroy the source in one case and the target in the other: the survivor's
    // brush and pen must still describe the assigned values.
    for (const bool destroySource : {true, false}) {
        SCOPED_TRACE(destroySource ? "source destroyed" : "target destroyed");
        auto source = std::make_unique<WindowType>();
        auto target = std::make_unique<WindowType>();
        source->m_Rect = CRect(10, 90, 80, 20);
        source->m_bBorder = 0;
        source->m_Brush.DeleteObject();
        source->m_Brush.CreateHatchBrush(HS_CROSS, 0x00FF00);
        source->m_Pen.DeleteObject();
        source->m_Pen.CreatePen(PS_DASH, 4, 0xFF00FF);
        *target = *source;
        EXPECT_NE(target->m_Brush.GetSafeHandle(), source->m_Brush.GetSafeHandle());
        EXPECT_NE(target->m_Pen.GetSafeHandle(), source->m_Pen.GetSafeHandle());
        // Bound before the reset below, which destroys the other record: with destroySource true
        // this is the target and the source goes.
        WindowType& survivor = destroySource ? *target : *source;
        (destroySource ? source : target).reset();

        EXPECT_EQ(survivor.m_Rect, CRect(10, 90, 80, 20));
        EXPECT_EQ(survivor.m_bBorder, 0);
        const LOGBRUSH lb = BrushOf(survivor.m_Brush);
        EXPECT_EQ(lb.lbStyle, BS_HATCHED);
        EXPECT_EQ(lb.lbColor, 0x00FF00u);
        EXPECT_EQ(lb.lbHatch, static_cast<decltype(lb.lbHatch)>(HS_CROSS));
        ExpectPen(survivor.m_Pen, PS_DASH, 4, 0xFF00FF);
    }
}

TEST(RecordsTest, LegendDefaultsAndInitDataKeepsTheAreaBrush)
{
    LegendType legend;
    EXPECT_EQ(legend.m_bShow, 0);
    EXPECT_EQ(legend.m_nPosition, 0);
    // The top right corner of the default 1200 by 1200 space: x from 1000 to 1200 and y from 1000
    // up to 1200.
    EXPECT_EQ(legend.m_Window.m_Rect, CRect(1000, 1200, 1200, 1000));
    EXPECT_EQ(legend.m_Window.m_bBorder, 0);
    EXPECT_EQ(BrushOf(legend.m_Window.m_Brush).lbColor, 0xFFFFFFu);
    ExpectPen(legend.m_Window.m_Pen, PS_SOLID, 1, 0x000000);

    legend.m_bShow = 1;
    legend.m_nPosition = 5;
    legend.m_Window.m_Rect = CRect(1, 2, 3, 4);
    legend.m_Window.m_bBorder = 1;
    legend.m_Window.m_Brush.DeleteObject();
    legend.m_Window.m_Brush.CreateSolidBrush(0x0000FF);
    legend.InitData();
    EXPECT_EQ(legend.m_bShow, 0);
    EXPECT_EQ(legend.m_nPosition, 0);
    EXPECT_EQ(legend.m_Window.m_Rect, CRect(1000, 1200, 1200, 1000));
    EXPECT_EQ(legend.m_Window.m_bBorder, 0);
    // InitData puts back the switch, position, rectangle and border but leaves the brush alone, so
    // this is the red set above and not the default white. A caller that wants white again must
    // set it.
    EXPECT_EQ(BrushOf(legend.m_Window.m_Brush).lbColor, 0x0000FFu);
}

TEST(RecordsTest, AssignedLegendCopiesSwitchPositionAndArea)
{
    LegendType target;
    {
        LegendType source;
        source.m_bShow = 1;
        source.m_nPosition = 6;
        source.m_Window.m_Rect = CRect(5, 50, 40, 10);
        source.m_Window.m_bBorder = 1;
        source.m_Window.m_Pen.DeleteObject();
        source.m_Window.m_Pen.CreatePen(PS_DOT, 1, 0xFFFF00);
        // The pen sits one level down, in the legend's window record, so assigning a legend has to
        // copy that nested record's objects too.
        target = source;
    }
    EXPECT_EQ(target.m_bShow, 1);
    EXPECT_EQ(target.m_nPosition, 6);
    EXPECT_EQ(target.m_Window.m_Rect, CRect(5, 50, 40, 10));
    EXPECT_EQ(target.m_Window.m_bBorder, 1);
    ExpectPen(target.m_Window.m_Pen, PS_DOT, 1, 0xFFFF00);
}

TEST(RecordsTest, ScaleRecordDefaultsAndPlainCopy)
{
    CScaleType s;
    EXPECT_EQ(s.m_dwFlags, 8u);
    EXPECT_EQ(s.m_dMin, 0.0);
    // Both limits start at 0, so a fresh scale record spans nothing, unlike a fresh axis with 0 to
    // 1000.
    EXPECT_EQ(s.m_dMax, 0.0);
    s.m_dwFlags = 0x41;
    s.m_dMin = -2.0;
    s.m_dMax = 3.0;
    CScaleType t;
    t = s;
    EXPECT_EQ(t.m_dwFlags, 0x41u);
    EXPECT_EQ(t.m_dMin, -2.0);
    EXPECT_EQ(t.m_dMax, 3.0);
}

} // namespace
