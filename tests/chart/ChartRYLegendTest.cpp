// The legend of the multi-series chart: row geometry, default-pen and pattern samples,
// the frame, and what happens without a context or with the legend off.
#include "ChartRYTestSupport.h"

#include <vrk07/platform/gdi/Pen.h>

#include <gtest/gtest.h>

using namespace chartry_test;

namespace {

struct LegendChart : RecordedChart
{
    LegendChart()
    {
        // Legend area (1000, 1200, 1200, 1000); font cell 20 high, characters 10 wide.
        CRect area(1000, 1200, 1200, 1000);
        chart.SetLegend(1, 0, area, 0);
        chart.GetLegendType().m_Window.m_Rect = area;
    }
};

} // namespace

TEST(ChartRYLegendTest, RowsRunDownFromTheTop)
{
    LegendChart r;
    AddSeries(r.chart, {0, 1}, {0, 1}, 1, "first");
    AddSeries(r.chart, {0, 1}, {0, 1}, 2, "second");
    r.chart.DrawLegend();

    // x0 = 1000 + 0 + 10 / 2, x1 = x0 + 200 / 4, text at x1 + 10.
    const std::vector<Text> texts = Texts(r.Recording());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "first");
    EXPECT_EQ(texts[0].at, CPoint(1065, 1194));
    EXPECT_EQ(texts[1].text, "second");
    EXPECT_EQ(texts[1].at, CPoint(1065, 1174));
    const std::vector<Segment> samples = Segments(r.Recording());
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].from, CPoint(1005, 1184));
    EXPECT_EQ(samples[0].to, CPoint(1055, 1184));
    EXPECT_EQ(samples[1].from, CPoint(1005, 1164));
    EXPECT_EQ(samples[1].to, CPoint(1055, 1164));
}

TEST(ChartRYLegendTest, DefaultPenSamplesIgnoreThePattern)
{
    LegendChart r;
    AddSeries(r.chart, {0, 1}, {0, 1}, 2, "dotted red");
    LOGPEN red{PS_DOT, {0, 0}, 0x0000FF};
    r.chart.SetLineStyle(0, 1, 0, &red);
    // Pen number 0 (an automatic pen) has no default pen: the series' own pen, with its
    // width in hundredths of a point converted (150 at 96 dpi: 2 units).
    AddSeries(r.chart, {0, 1}, {0, 1}, 0, "own pen");
    LOGPEN own{PS_DASH, {150, 0}, 0x00FF00};
    r.chart.SetLineStyle(1, 1, 0, &own);
    r.chart.GetDataSerialAt(1)->m_nPenIndex = 0;
    r.chart.DrawLegend();

    const auto lines = r.Recording().ItemsOf("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->logPen.lopnStyle, r.chart.m_SerialPens[1].lopnStyle);
    EXPECT_EQ(lines[0]->logPen.lopnColor, r.chart.m_SerialPens[1].lopnColor);
    EXPECT_EQ(lines[0]->logPen.lopnWidth.x, r.chart.m_SerialPens[1].lopnWidth.x);
    EXPECT_EQ(lines[1]->logPen.lopnStyle, PS_DASH);
    EXPECT_EQ(lines[1]->logPen.lopnColor, 0x00FF00u);
    EXPECT_EQ(lines[1]->logPen.lopnWidth.x, 2);
}

TEST(ChartRYLegendTest, PatternSamplesDrawTheSeriesAsItIsDrawn)
{
    LegendChart r;
    // Markers only: a single marker in the middle of the sample, no line.
    AddSeries(r.chart, {0, 1}, {0, 1}, 26, "markers");
    r.chart.GetDataSerialAt(0)->m_Pattern.m_bLine = 0;
    r.chart.SetMarkerStyle(0, 1, 3, nullptr, CSize(5, 5), 0, 0xFF);
    // A line with its own thin pen.
    AddSeries(r.chart, {0, 1}, {0, 1}, 26, "line");
    r.chart.SetLineColor(1, 0x00FF00);
    r.chart.DrawLegendEx();

    std::vector<const vrk::gdi::RecordedItem*> stamps;
    for (const vrk::gdi::RecordedItem& it : r.Recording().Items()) {
        if (it.kind == vrk::gdi::RecordedItem::Kind::Blit && it.blit.rop == SRCAND) {
            stamps.push_back(&it);
        }
    }
    ASSERT_EQ(stamps.size(), 1u);
    // A 7-pixel cell centred on ((1005 + 1055) / 2, 1184).
    EXPECT_EQ(stamps[0]->blit.x, 1030 - 3);
    EXPECT_EQ(stamps[0]->blit.cx, 7);

    const auto lines = r.Recording().ItemsOf("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->logPen.lopnColor, 0x00FF00u);
    ASSERT_EQ(lines[0]->logical.size(), 3u);
    EXPECT_EQ(lines[0]->logical[0].x, 1005);
    EXPECT_EQ(lines[0]->logical[1].x, 1030);
    EXPECT_EQ(lines[0]->logical[2].x, 1055);
    EXPECT_EQ(lines[0]->logical[0].y, 1164);
}

TEST(ChartRYLegendTest, FrameAloneWithoutSeries)
{
    LegendChart r;
    r.chart.GetLegendType().m_Window.m_bBorder = 1;
    r.chart.DrawLegend();
    const auto frames = r.Recording().ItemsOf("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(Texts(r.Recording()).empty());
    EXPECT_TRUE(Segments(r.Recording()).empty());
}

TEST(ChartRYLegendTest, NothingWhenOffOrWithoutAContext)
{
    LegendChart r;
    AddSeries(r.chart, {0, 1}, {0, 1}, 1, "a");
    r.chart.GetLegendType().m_bShow = 0;
    r.dc.IntersectClipRect(0, 0, 10, 10);
    r.chart.DrawLegend();
    r.chart.DrawLegendEx();
    EXPECT_TRUE(r.Recording().Items().empty());
    // The clip region is removed even so.
    CRect box;
    r.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 1200, 1200));

    CChartRY alone;
    alone.GetLegendType().m_bShow = 1;
    AddSeries(alone, {0, 1}, {0, 1}, 1, "a");
    alone.DrawLegend(); // no context: nothing happens
    alone.DrawLegendEx();
    SUCCEED();
}

TEST(ChartRYLegendTest, FrameAndNamesUseTheLegendObjectsAndGiveThemBack)
{
    for (int border = 0; border <= 1; ++border) {
        SCOPED_TRACE(border);
        LegendChart r;
        WindowType& area = r.chart.GetLegendType().m_Window;
        area.m_bBorder = border;
        area.m_Pen.DeleteObject();
        area.m_Pen.CreatePen(static_cast<int>(PS_DASH), 0, COLORREF{0x123456});
        area.m_Brush.DeleteObject();
        area.m_Brush.CreateSolidBrush(0x00CCDD);
        AddSeries(r.chart, {0, 1}, {0, 1}, 3, "only");

        // The context's own objects before the legend.
        CPen before;
        before.CreatePen(static_cast<int>(PS_SOLID), 0, COLORREF{0x0000AA});
        CBrush beforeBrush;
        beforeBrush.CreateSolidBrush(0x00AA00);
        CFont beforeFont;
        beforeFont.CreateFont(33, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                              vrk::gdi::kSyntheticFaceName);
        r.dc.SelectObject(&before);
        r.dc.SelectObject(&beforeBrush);
        r.dc.SelectObject(&beforeFont);
        r.chart.DrawLegend();

        const auto frames = r.Recording().ItemsOf("Rectangle");
        ASSERT_EQ(frames.size(), static_cast<size_t>(border));
        if (border != 0) {
            const vrk::gdi::RecordedItem& f = *frames[0];
            ASSERT_EQ(f.logical.size(), 2u);
            EXPECT_EQ(CPoint(f.logical[0].x, f.logical[0].y), CPoint(1000, 1200));
            EXPECT_EQ(CPoint(f.logical[1].x, f.logical[1].y), CPoint(1200, 1000));
            EXPECT_EQ(f.logPen.lopnStyle, PS_DASH);
            EXPECT_EQ(f.logPen.lopnColor, 0x123456u);
            EXPECT_EQ(f.logBrush.lbColor, 0x00CCDDu);
        }
        const auto names = r.Recording().ItemsOf("TextOut");
        ASSERT_EQ(names.size(), 1u);
        LOGFONT label{};
        r.chart.m_LabelFont.GetLogFont(&label);
        EXPECT_EQ(names[0]->logFont.lfHeight, label.lfHeight);
        // The sample is drawn before its name.
        const auto& items = r.Recording().Items();
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[items.size() - 2].op, "LineTo");
        EXPECT_EQ(items.back().op, "TextOut");

        // Everything selected before is in force again.
        r.Clear();
        r.dc.Rectangle(0, 0, 10, 10);
        r.dc.TextOut(0, 0, CString("x"));
        const auto& after = r.Recording().Items();
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0].logPen.lopnColor, 0x0000AAu);
        EXPECT_EQ(after[0].logBrush.lbColor, 0x00AA00u);
        EXPECT_EQ(after[1].logFont.lfHeight, 33);
    }
}

TEST(ChartRYLegendTest, FitLegendSizesTheBoxToItsRows)
{
    // Characters 10 wide, rows 20 high, external leading 0: text x = left + 5 + w / 4 + 10,
    // the first row 6 under the top, and as much margin under the last row.
    struct Case
    {
        std::vector<const char*> names;
        CRect fitted;
    };
    const Case cases[] = {
        // 5 + 193 / 4 + 10 + 120 + 10 = 193; rows at 1194, 1174, 1154, the last ends at 1134.
        {{"a", "longest name", "mid"}, CRect(1000, 1200, 1193, 1128)},
        {{"one"}, CRect(1000, 1200, 1073, 1168)},
        {{}, CRect(1000, 1200, 1033, 1188)}, // just the margins
    };
    for (const Case& c : cases) {
        LegendChart r;
        r.chart.GetLegendType().m_Window.m_bBorder = 1;
        for (const char* name : c.names) {
            AddSeries(r.chart, {0, 1}, {0, 1}, 1, name);
        }
        const CRect fitted = r.chart.FitLegend();
        EXPECT_EQ(fitted, c.fitted) << c.names.size() << " rows";
        EXPECT_EQ(r.chart.GetLegendType().m_Window.m_Rect, fitted);
        // Every name drawn into the box lies inside it.
        r.chart.DrawLegendEx();
        for (const Text& t : Texts(r.Recording())) {
            EXPECT_LE(t.at.x + 10 * static_cast<int>(t.text.size()), fitted.right) << t.text;
            EXPECT_GE(t.at.y - 20, fitted.bottom) << t.text;
        }
    }
    // Without a context the box stays as it was.
    CChartRY alone;
    alone.GetLegendType().m_Window.m_Rect = CRect(1, 50, 20, 10);
    AddSeries(alone, {0, 1}, {0, 1}, 1, "a");
    EXPECT_EQ(alone.FitLegend(), CRect(1, 50, 20, 10));
}
