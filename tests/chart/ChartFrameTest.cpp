// Base chart construction, palette, default and automatic pens, fonts, titles, areas,
// header lines and legend placement.
#include "ChartTestSupport.h"

#include <vrk07/chart/Chart.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using chart_test::RecordingDC;
using chart_test::SyntheticFonts;

// Drives a chart through its public members and compares the resulting state, or the drawing calls
// captured by a recording context, with values worked out by hand. Plain tests build a chart of
// their own, while the drawing tests share a fixture that attaches the context, sets areas and
// scale, makes the fonts and then empties the recording. Expected positions come from text extents
// measured on the same context, so they follow the font in use. Most rectangles are y-up, with a
// top greater than the bottom. Font checks go through one helper, which reports a missing font
// object and then returns a zeroed description, so the checks after it still run.
LOGFONT FontOf(CFont& font)
{
    LOGFONT lf{};
    EXPECT_NE(font.GetLogFont(&lf), 0) << "the font has no drawing object";
    return lf;
}

TEST(ChartFrameTest, ConstructionSetsTheDefaults)
{
    CChart chart;
    EXPECT_EQ(chart.m_pDC, nullptr);
    EXPECT_EQ(chart.m_nReserved, 0);
    EXPECT_EQ(chart.m_bHideXLabels, 0);
    EXPECT_EQ(chart.m_nYAxisLoc, 0);
    EXPECT_EQ(chart.m_nXAxisLoc, 0);
    EXPECT_EQ(chart.m_nFontSize, 14);
    EXPECT_EQ(chart.m_nFontScale, 10);
    EXPECT_EQ(chart.m_bRecreateFonts, 1);
    EXPECT_EQ(chart.m_bLargeCoords, 1);
    // The corners are left, top, right, bottom, so a top of 1200 over a bottom of 0 describes a
    // space whose y grows upward. Chart and plot start out as the same square.
    EXPECT_EQ(chart.GetChartRect(), CRect(0, 1200, 1200, 0));
    EXPECT_EQ(chart.GetPlotRect(), CRect(0, 1200, 1200, 0));
    EXPECT_EQ(chart.GetLegendType().m_Window.m_Rect, CRect(1000, 1200, 1200, 1000));
    EXPECT_EQ(chart.GetXMax(), 1000.0);
    EXPECT_EQ(chart.GetYMax(), 1000.0);
}

TEST(ChartFrameTest, PaletteAndDefaultSeriesPens)
{
    // A COLORREF keeps red in its lowest byte, so 0xFF0000 is blue and 0x0000FF is red. The order
    // matters beyond this test, because automatic pens pick their colour by index into this table.
    const COLORREF palette[8] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00,
                                 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CChart::Colors[i], palette[i]) << "palette entry " << i;
    }

    struct Pen
    {
        UINT style;
        COLORREF color;
    };
    // Numbers 1 to 8: solid black, dash blue, dot red, dash-dot cyan, dash-dot-dot
    // green, dash magenta, dot yellow, dash-dot white.
    const Pen pens[8] = {{PS_SOLID, 0x000000},   {PS_DASH, 0xFF0000},       {PS_DOT, 0x0000FF},
                         {PS_DASHDOT, 0xFFFF00}, {PS_DASHDOTDOT, 0x00FF00}, {PS_DASH, 0xFF00FF},
                         {PS_DOT, 0x00FFFF},     {PS_DASHDOT, 0xFFFFFF}};
    CChart chart;
    // The default pens don't follow palette order: pen number 4 is cyan, while palette entry 3 is
    // green. Both width members are 1 here, whereas automatic pens get an x width of 0.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("pen number " + std::to_string(i + 1));
        EXPECT_EQ(chart.m_SerialPens[i].lopnStyle, pens[i].style);
        EXPECT_EQ(chart.m_SerialPens[i].lopnWidth.x, 1);
        EXPECT_EQ(chart.m_SerialPens[i].lopnWidth.y, 1);
        EXPECT_EQ(chart.m_SerialPens[i].lopnColor, pens[i].color);
    }
}

TEST(ChartFrameTest, DefaultFontsAreArialScreenFontsTitleLargest)
{
    CChart chart;
    const LOGFONT title = FontOf(chart.m_TitleFont);
    const LOGFONT label = FontOf(chart.m_LabelFont);
    const LOGFONT spare = FontOf(chart.m_SpareFont);
    EXPECT_STREQ(title.lfFaceName, "Arial");
    EXPECT_STREQ(label.lfFaceName, "Arial");
    EXPECT_STREQ(spare.lfFaceName, "Arial");
    // 28 and 22.4 points at 96 dots per inch, as character heights.
    EXPECT_NEAR(title.lfHeight, -37, 1);
    // 22.4 points are 22.4 * 96 / 72 = 29.9 pixels, and 28 points are 37.3. The tolerance of 1
    // leaves room for either way of rounding, and the negative sign marks a character height
    // rather than a cell height.
    EXPECT_NEAR(label.lfHeight, -30, 1);
    EXPECT_EQ(spare.lfHeight, label.lfHeight);
}

TEST(ChartFrameTest, InitEnvironmentResetsStateButKeepsExistingFonts)
{
    CChart chart;
    chart.m_nXAxisLoc = 2;
    chart.m_nYAxisLoc = 3;
    chart.m_bHideXLabels = 1;
    chart.m_nReserved = 9;
    chart.m_nFontSize = 30;
    chart.m_nFontScale = 2;
    chart.m_bRecreateFonts = 0;
    chart.m_SerialPens[0].lopnColor = 0x123456;
    // The title handle is remembered and the label font destroyed, so the two checks at the end
    // tell the cases apart: a font that exists keeps its very object, and one that is gone is made
    // again.
    const HGDIOBJ title = chart.m_TitleFont.GetSafeHandle();
    chart.m_LabelFont.DeleteObject();

    chart.InitEnvironment();
    EXPECT_EQ(chart.m_nXAxisLoc, 0);
    EXPECT_EQ(chart.m_nYAxisLoc, 0);
    EXPECT_EQ(chart.m_bHideXLabels, 0);
    EXPECT_EQ(chart.m_nReserved, 0);
    EXPECT_EQ(chart.m_nFontSize, 14);
    EXPECT_EQ(chart.m_nFontScale, 10);
    EXPECT_EQ(chart.m_bRecreateFonts, 1);
    EXPECT_EQ(chart.m_SerialPens[0].lopnColor, 0x000000u);
    EXPECT_EQ(chart.m_TitleFont.GetSafeHandle(), title);
    EXPECT_NE(chart.m_LabelFont.GetSafeHandle(), nullptr);
}

// Inputs and expected heights for one CreateFonts call. The title height is the negated
// MulDiv(size * 20 * scale, dpi, viewportY), and the label is 4/5 of it, truncated. For size 14,
// scale 10 and a viewport of 960 that is 2800 * 96 / 960 = 280, so -280 and -224. A negative
// viewport extent turns the sign positive.
struct FontCase
{
    int dpi;
    int viewportY;
    int size;
    int scale;
    LONG title;
    LONG label;
};

TEST(ChartFrameTest, CreateFontsScalesByResolutionAndViewportExtent)
{
    const FontCase cases[] = {
        {96, 96, 12, 10, -2400, -1920},  {96, -96, 12, 10, 2400, 1920},
        {192, 96, 12, 10, -4800, -3840}, {96, 960, 14, 10, -280, -224},
        {96, -1200, 14, 1, 22, 17}, // MulDiv rounds 22.4 to 22; 22 * 4 / 5 truncates to 17
        {96, 96, 12, 3, -720, -576},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE("dpi " + std::to_string(c.dpi) + ", viewport " + std::to_string(c.viewportY) +
                     ", size " + std::to_string(c.size));
        CDC dc;
        ASSERT_TRUE(dc.CreateRecordingDC(200, 200, c.dpi));
        // The mapping mode has to come first, because window and viewport extents are ignored in
        // the fixed modes.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(96, 96);
        dc.SetViewportExt(96, c.viewportY);
        CChart chart;
        // CreateFonts takes the scale from this member and the resolution and extents from the
        // attached context, so both are set before the call.
        chart.m_nFontScale = c.scale;
        chart.SetCDC(&dc);
        chart.CreateFonts(c.size);

        const LOGFONT title = FontOf(chart.m_TitleFont);
        const LOGFONT spare = FontOf(chart.m_SpareFont);
        const LOGFONT label = FontOf(chart.m_LabelFont);
        EXPECT_EQ(title.lfHeight, c.title);
        EXPECT_EQ(spare.lfHeight, c.label);
        EXPECT_EQ(label.lfHeight, c.label);
        EXPECT_EQ(title.lfPitchAndFamily, 0x10);
        EXPECT_EQ(spare.lfPitchAndFamily, 0x10);
        EXPECT_EQ(label.lfPitchAndFamily, 0x20);
        for (const LOGFONT* lf : {&title, &spare, &label}) {
            EXPECT_STREQ(lf->lfFaceName, "Arial");
            EXPECT_EQ(lf->lfWeight, 400);
            EXPECT_EQ(lf->lfEscapement, 0);
            EXPECT_EQ(lf->lfWidth, 0);
            EXPECT_EQ(lf->lfItalic, 0);
        }
        // The chart keeps the description it built last: the label font's.
        EXPECT_EQ(chart.m_LogFont.lfHeight, c.label);
        // Spare and label have the same height, so only this value shows that the description left
        // behind is the label's and not the spare font's.
        EXPECT_EQ(chart.m_LogFont.lfPitchAndFamily, 0x20);
    }
}

TEST(ChartFrameTest, CreateFontsReplacesTheFontObjectsAndNeedsAContext)
{
    CChart chart;
    const LOGFONT before = FontOf(chart.m_TitleFont);
    chart.CreateFonts(12); // no context yet: the screen fonts stay
    EXPECT_EQ(FontOf(chart.m_TitleFont).lfHeight, before.lfHeight);

    RecordingDC rec;
    chart.SetCDC(&rec.dc);
    chart.CreateFonts(12);
    EXPECT_EQ(FontOf(chart.m_TitleFont).lfHeight, 192); // MulDiv(2400, 96, -1200) = -192
    // The label is 192 * 4 / 5 = 153.6, truncated to 153. The title's 2400 is 12 * 20 * 10, with
    // the default font scale of 10.
    EXPECT_EQ(FontOf(chart.m_LabelFont).lfHeight, 153);
}

TEST(ChartFrameTest, CreateFontsReadsResolutionAndViewportOfTheAttributeSide)
{
    // Output: 96 dots per inch, viewport extent -1200. Attribute: 192 dots per inch,
    // viewport extent -3600. Each mix of the two sides gives another height.
    RecordingDC rec;
    CDC attr;
    ASSERT_TRUE(attr.CreateImageDC(3600, 3600, 192));
    attr.SetMapMode(MM_ANISOTROPIC);
    attr.SetWindowExt(1200, 1200);
    attr.SetViewportExt(3600, -3600);
    attr.SetViewportOrg(0, 3600);
    // From here the two sides of the context disagree on purpose. Drawing would still go to the
    // recording, while queries such as resolution and extents are answered by the image context.
    rec.dc.SetAttribDC(attr.m_hDC);
    CChart chart;
    chart.m_nFontScale = 1;
    chart.SetCDC(&rec.dc);
    chart.CreateFonts(14);
    // The attribute side is put back before the test ends, because attr is declared after rec and
    // so is destroyed first. Without this line rec.dc would still refer to a context that is gone.
    rec.dc.SetAttribDC(rec.dc.m_hDC);
    // MulDiv(280, 192, -3600) rounds -14.9 to -15 (output only: 22; mixed: 7 or 45).
    EXPECT_EQ(FontOf(chart.m_TitleFont).lfHeight, 15);
    EXPECT_EQ(FontOf(chart.m_SpareFont).lfHeight, 12);
    EXPECT_EQ(FontOf(chart.m_LabelFont).lfHeight, 12);
}

TEST(ChartFrameTest, SetupFontsCopiesTheThreeDescriptions)
{
    CFont a, b, c;
    a.CreatePointFont(100, "Courier New");
    b.CreatePointFont(200, "Times New Roman");
    c.CreatePointFont(300, "Arial");
    CChart chart;
    chart.SetupFonts(a, b, c);
    EXPECT_STREQ(FontOf(chart.m_TitleFont).lfFaceName, "Courier New");
    EXPECT_STREQ(FontOf(chart.m_SpareFont).lfFaceName, "Times New Roman");
    EXPECT_STREQ(FontOf(chart.m_LabelFont).lfFaceName, "Arial");
    // Equal face names alone would also hold if the handle were shared. A different handle shows
    // that the chart made an object of its own, so the caller's fonts may go away.
    EXPECT_NE(chart.m_TitleFont.GetSafeHandle(), a.GetSafeHandle());

    // The chart's own fonts may be passed back in.
    chart.SetupFonts(chart.m_LabelFont, chart.m_TitleFont, chart.m_SpareFont);
    EXPECT_STREQ(FontOf(chart.m_TitleFont).lfFaceName, "Arial");
    // This holds only if all three descriptions are read before any font is replaced. Replaced one
    // by one, the title would turn into Arial first, and the spare font would then copy Arial
    // instead of Courier New.
    EXPECT_STREQ(FontOf(chart.m_SpareFont).lfFaceName, "Courier New");
    EXPECT_STREQ(FontOf(chart.m_LabelFont).lfFaceName, "Times New Roman");
}

// One call of AutoCreatePenForSerials. The style is n % 5, in the order solid, dash, dot,
// dash-dot, dash-dot-dot. The palette index is n % 5 + n / 5, so n = 9 gives 4 + 1 = 5, magenta,
// with style 4. From n = 5 on, an index equal to the background's moves up one entry, or from the
// last entry, white, down to yellow.
struct AutoPenCase
{
    int n;
    COLORREF background; // solid plot brush
    UINT style;
    COLORREF color;
};

TEST(ChartFrameTest, AutomaticPensCycleStylesAndAvoidTheBackground)
{
    const COLORREF white = 0xFFFFFF;
    const COLORREF red = 0x0000FF;
    const AutoPenCase cases[] = {
        {0, white, PS_SOLID, 0x000000},
        {1, white, PS_DASH, 0xFF0000},
        {2, white, PS_DOT, 0x0000FF},
        {3, white, PS_DASHDOT, 0x00FF00},
        {4, white, PS_DASHDOTDOT, 0xFFFF00},
        {5, white, PS_SOLID, 0xFF0000},
        {9, white, PS_DASHDOTDOT, 0xFF00FF},
        // n = 19: i = 7 is white; on white (g = 7) it becomes yellow instead.
        {19, red, PS_DASHDOTDOT, 0xFFFFFF},
        {19, white, PS_DASHDOTDOT, 0x00FFFF},
        // n = 6: i = 2 is red; on red it moves to the next entry, green.
        {6, red, PS_DASH, 0x00FF00},
        // Up to n = 4 the background is not looked at: red on red.
        {2, red, PS_DOT, 0x0000FF},
        // i wraps past the palette: n = 24 gives 4 + 4 = 8, so entry 0.
        {24, white, PS_DASHDOTDOT, 0x000000},
        // A background outside the palette is never avoided.
        {6, 0x0000FE, PS_DASH, 0x0000FF},
    };
    for (const AutoPenCase& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        CChart chart;
        // The background is read from the plot area's brush, so replacing that brush is how each
        // case chooses it.
        chart.m_PlotWnd.m_Brush.DeleteObject();
        chart.m_PlotWnd.m_Brush.CreateSolidBrush(c.background);
        LOGPEN pen{};
        ASSERT_EQ(chart.AutoCreatePenForSerials(&pen, c.n), 1);
        EXPECT_EQ(pen.lopnStyle, c.style);
        EXPECT_EQ(pen.lopnWidth.x, 0);
        EXPECT_EQ(pen.lopnWidth.y, 1);
        EXPECT_EQ(pen.lopnColor, c.color);
    }
}

TEST(ChartFrameTest, AutomaticPensIgnoreBackgroundsThatPaintNoColour)
{
    // A hollow brush names no background: n = 6 keeps red on it.
    CChart chart;
    // The hollow brush carries red in its colour member although it paints nothing. If only the
    // colour were read, n = 6 would move on to green, so the brush style has to be looked at too.
    LOGBRUSH hollow{BS_NULL, 0x0000FF, 0};
    chart.m_PlotWnd.m_Brush.DeleteObject();
    chart.m_PlotWnd.m_Brush.CreateBrushIndirect(&hollow);
    LOGPEN pen{};
    ASSERT_EQ(chart.AutoCreatePenForSerials(&pen, 6), 1);
    EXPECT_EQ(pen.lopnColor, 0x0000FFu);

    // A hatched brush does.
    chart.m_PlotWnd.m_Brush.DeleteObject();
    chart.m_PlotWnd.m_Brush.CreateHatchBrush(HS_CROSS, 0x0000FF);
    // The pen still holds red from the call before, so green here shows that it was written anew
    // and that the hatch colour counted as the background.
    ASSERT_EQ(chart.AutoCreatePenForSerials(&pen, 6), 1);
    EXPECT_EQ(pen.lopnColor, 0x00FF00u);
}

TEST(ChartFrameTest, AutomaticPenFailuresLeaveThePenAlone)
{
    CChart chart;
    // These values differ from what a successful call would write, such as an x width of 0, so
    // even a partial write before the failure would show up.
    const LOGPEN untouched{PS_DOT, {7, 7}, 0x112233};
    LOGPEN pen = untouched;
    EXPECT_EQ(chart.AutoCreatePenForSerials(nullptr, 1), 0);
    EXPECT_EQ(chart.AutoCreatePenForSerials(&pen, -1), 0);
    chart.m_PlotWnd.m_Brush.DeleteObject(); // the brush can no longer be read
    // For n = 1 the background doesn't influence the colour, yet the call still fails: the brush
    // must be readable whatever the number.
    EXPECT_EQ(chart.AutoCreatePenForSerials(&pen, 1), 0);
    EXPECT_EQ(pen.lopnStyle, untouched.lopnStyle);
    EXPECT_EQ(pen.lopnWidth.x, untouched.lopnWidth.x);
    EXPECT_EQ(pen.lopnColor, untouched.lopnColor);
}

struct LegendCase
{
    unsigned int code;
    CRect plot;
    CRect expected;
};

TEST(ChartFrameTest, LegendAreaPlacedByCodeForEitherYDirection)
{
    // In an 800 by 800 plot the legend is a quarter of each side, 200 by 200. Codes 0 to 7 run
    // clockwise from the top right corner, and 8 and 9 both give the centre. With y growing
    // downward, code 0 still means the visual top, so its rectangle starts at y = 0 instead of
    // 800.
    const CRect up(0, 800, 800, 0);
    const CRect down(0, 0, 800, 800);
    const LegendCase cases[] = {
        {0, up, CRect(600, 800, 800, 600)},
        {1, up, CRect(600, 500, 800, 300)},
        {2, up, CRect(600, 200, 800, 0)},
        {3, up, CRect(300, 200, 500, 0)},
        {4, up, CRect(0, 200, 200, 0)},
        {5, up, CRect(0, 500, 200, 300)},
        {6, up, CRect(0, 800, 200, 600)},
        {7, up, CRect(300, 800, 500, 600)},
        {9, up, CRect(300, 500, 500, 300)},
        {0, down, CRect(600, 0, 800, 200)},
        {2, down, CRect(600, 600, 800, 800)},
        {5, down, CRect(0, 300, 200, 500)},
        {8, down, CRect(300, 300, 500, 500)},
        // An odd-sized plot: every step truncates toward zero.
        {1, CRect(10, 215, 111, 0), CRect(84, 134, 111, 79)},
    };
    for (const LegendCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        CChart chart;
        chart.SetPlotRect(c.plot);
        chart.SetLegendRect(c.code);
        EXPECT_EQ(chart.GetLegendType().m_Window.m_Rect, c.expected);
    }
}

TEST(ChartFrameTest, SetLegendPlacesEmptyRectanglesAutomatically)
{
    CChart chart;
    chart.SetPlotRect(CRect(0, 800, 800, 0));
    // In the y-up space a rectangle's bottom lies below its top: empty in the
    // platform's sense, so the code places the legend.
    CRect yUp(100, 700, 300, 500);
    // The position code decides because the rectangle counts as empty: code 2 puts a 200 by 200
    // legend in the lower right corner of the plot.
    chart.SetLegend(1, 2, yUp, 0);
    EXPECT_EQ(chart.m_Legend.m_bShow, 1);
    EXPECT_EQ(chart.m_Legend.m_nPosition, 2);
    EXPECT_EQ(chart.m_Legend.m_Window.m_bBorder, 0);
    EXPECT_EQ(chart.m_Legend.m_Window.m_Rect, CRect(600, 200, 800, 0));

    CRect given(100, 500, 300, 700);
    // This bottom, 700, is greater than its top, 500, so the rectangle isn't empty and is used as
    // given; the code is stored but places nothing. Of 0x10003 only the low 16 bits remain, which
    // is 3.
    chart.SetLegend(0, 0x10003, given, 1);
    EXPECT_EQ(chart.m_Legend.m_bShow, 0);
    EXPECT_EQ(chart.m_Legend.m_nPosition, 3); // kept as 16 bits
    EXPECT_EQ(chart.m_Legend.m_Window.m_bBorder, 1);
    EXPECT_EQ(chart.m_Legend.m_Window.m_Rect, given);

    chart.SetLegendRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(chart.m_Legend.m_Window.m_Rect, CRect(1, 2, 3, 4));
}

TEST(ChartFrameTest, TitleAndRecordAccessors)
{
    CChart chart;
    chart.SetTitle("Main");
    chart.SetXTitle("Time");
    chart.SetYTitle("Value");
    EXPECT_STREQ(chart.GetTitle().m_strText, "Main");
    EXPECT_STREQ(chart.GetXlabel().m_strText, "Time");
    EXPECT_STREQ(chart.GetYlabel().m_strText, "Value");
    // Comparing addresses shows that the accessors hand out the chart's own records and not
    // copies, so a change made through one of them changes the chart.
    EXPECT_EQ(&chart.GetTitle(), &chart.m_Title);
    EXPECT_EQ(&chart.GetXlabel(), &chart.m_XLabel);
    EXPECT_EQ(&chart.GetYlabel(), &chart.m_YLabel);
    EXPECT_EQ(&chart.GetXaxisType(), &chart.m_XAxis);
    EXPECT_EQ(&chart.GetYaxisType(), &chart.m_YAxis);
    EXPECT_EQ(&chart.GetLegendType(), &chart.m_Legend);
    chart.SetChartBorder(false);
    chart.SetPlotBorder(false);
    EXPECT_EQ(chart.m_ChartWnd.m_bBorder, 0);
    EXPECT_EQ(chart.m_PlotWnd.m_bBorder, 0);
    chart.SetPlotBorder(true);
    EXPECT_EQ(chart.m_PlotWnd.m_bBorder, 1);
}

// A chart on the recording context with fonts made for it, titles set.
class ChartFrameDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.SetCDC(&rec.dc);
        chart.SetChartRect(CRect(0, 1200, 1200, 0));
        chart.SetPlotRect(CRect(200, 1000, 1100, 200));
        // The data ranges match the plot's size, 900 across and 800 up, so one data unit is one
        // logical unit and the data origin lies at (300, 250). The areas and the scale must be in
        // place before Scale works out the factors.
        chart.SetScale(-100.0, -50.0, 800.0, 750.0);
        chart.Scale();
        chart.m_nFontScale = 1;
        chart.CreateFonts(14); // title cell height 22, label 17 in this space
        chart.SetTitle("Chart");
        chart.SetXTitle("Distance");
        chart.SetYTitle("Height");
        rec.Clear();
    }

    // The order of these members matters: the chart keeps a pointer to the context in rec, and
    // members are destroyed in reverse order, so the chart goes first.
    SyntheticFonts synthetic;
    RecordingDC rec;
    CChart chart;
};

struct TitleCase
{
    short xLoc;
    short yLoc;
    double xLocation; // crossing values for mode 3
    double yLocation;
};

TEST_F(ChartFrameDrawing, TitlesStandWhereTheirAxisModesPutThem)
{
    // The crossing values are swapped in meaning: the X axis location is a y value in data units,
    // and the Y axis location is an x value. 300 and 200 differ so that mixing them up would be
    // noticed.
    const TitleCase cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 300, 200}};
    const CSize title = rec.Extent(chart.m_TitleFont, "Chart");
    const CSize xTitle = rec.Extent(chart.m_TitleFont, "Distance");
    const CSize digits = rec.Extent(chart.m_TitleFont, "123456"); // the rotated font measures alike
    const CSize yTitle = rec.Extent(chart.m_TitleFont, "Height");
    for (const TitleCase& c : cases) {
        SCOPED_TRACE("modes " + std::to_string(c.xLoc) + ", " + std::to_string(c.yLoc));
        chart.SetXloc(c.xLoc, c.xLocation);
        chart.SetYloc(c.yLoc, c.yLocation);
        rec.Clear();
        chart.DrawTitles();
        const auto texts = rec.Texts();
        ASSERT_EQ(texts.size(), 3u);

        EXPECT_EQ(texts[0].text, "Chart");
        // 650 is the middle of the plot, (200 + 1100) / 2. The 100 is half the gap between the
        // plot top at 1000 and the chart top at 1200. Text hangs down from its start point, so
        // half its height is added to centre it in that gap.
        EXPECT_EQ(texts[0].at, CPoint(650 - title.cx / 2, 1000 + 100 + title.cy / 2));

        EXPECT_EQ(texts[1].text, "Distance");
        int y = 0;
        switch (c.xLoc) {
        case 0:
            // The product is taken before the division, so no half is lost early. With a text
            // height of 22 the title starts 33 below the plot, at 167, and in mode 1 it starts 55
            // above it, at 1055.
            y = 200 - (3 * xTitle.cy) / 2;
            break;
        case 1:
            y = 1000 + (5 * xTitle.cy) / 2;
            break;
        case 2:
            y = chart.TransPhyToLog(0.0, 0.0).y - xTitle.cy / 3;
            break;
        default:
            y = chart.TransPhyToLog(0.0, c.xLocation).y - xTitle.cy / 3;
            break;
        }
        EXPECT_EQ(texts[1].at, CPoint(650 - xTitle.cx / 2, y));

        EXPECT_EQ(texts[2].text, "Height");
        EXPECT_EQ(texts[2].font.lfEscapement, -900);
        EXPECT_EQ(texts[2].font.lfOrientation, -900);
        // Just this bit is required of the clipping precision; the others are left open.
        EXPECT_EQ(texts[2].font.lfClipPrecision & 0x10, 0x10);
        EXPECT_EQ(texts[2].font.lfHeight, FontOf(chart.m_TitleFont).lfHeight);
        int x = 0;
        switch (c.yLoc) {
        case 0:
            x = 200 - digits.cx;
            break;
        case 1:
            x = 1100 + digits.cx;
            break;
        case 2:
            // Once turned, the text takes up its height sideways, so cy is the step to the left,
            // plus a gap of a tenth of it. With a height of 22 and the origin at x = 300 that is
            // 300 - 2 - 22 = 276.
            x = chart.TransPhyToLog(0.0, 0.0).x - yTitle.cy / 10 - yTitle.cy;
            break;
        default:
            x = chart.TransPhyToLog(c.yLocation, 0.0).x - yTitle.cy / 10 - yTitle.cy;
            break;
        }
        // The start lies half the text's length below the plot's middle, (200 + 1000) / 2 = 600,
        // so the turned text is centred there as it runs upward.
        EXPECT_EQ(texts[2].at, CPoint(x, (200 + 1000) / 2 - yTitle.cx / 2));
    }
}

TEST_F(ChartFrameDrawing, YTitleIsKeptInsideTheChartArea)
{
    const CSize digits = rec.Extent(chart.m_TitleFont, "123456");
    const CSize yTitle = rec.Extent(chart.m_TitleFont, "Height");
    // Mode 0: no further left than the chart's left edge.
    chart.SetPlotRect(CRect(20, 1000, 1100, 200));
    chart.DrawTitles();
    ASSERT_EQ(rec.Texts().size(), 3u);
    EXPECT_EQ(rec.Texts()[2].at.x, 0);
    // This makes the check above meaningful: with six digits wider than 20, the unlimited position
    // 20 - digits.cx would be negative, so 0 can only come from the limit.
    ASSERT_GT(digits.cx, 20);

    // Mode 1: its far side no further right than the chart's right edge.
    chart.SetYloc(1, 0.0);
    // The unlimited start, 1180 plus more than 20, would lie beyond 1200. The turned title needs
    // its height as room to the right of its start, hence 1200 - yTitle.cy.
    chart.SetPlotRect(CRect(200, 1000, 1180, 200));
    rec.Clear();
    chart.DrawTitles();
    ASSERT_EQ(rec.Texts().size(), 3u);
    EXPECT_EQ(rec.Texts()[2].at.x, 1200 - yTitle.cy);
}

TEST_F(ChartFrameDrawing, HiddenTitlesAreNotDrawnAndTheFontIsReselected)
{
    CFont* before = rec.dc.GetCurrentFont();
    chart.m_Title.m_bShow = 0;
    chart.m_YLabel.m_bShow = 0;
    chart.DrawTitles();
    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Distance");
    EXPECT_EQ(texts[0].font.lfHeight, FontOf(chart.m_TitleFont).lfHeight);
    EXPECT_EQ(rec.dc.GetCurrentFont(), before);

    // The first pass had no Y title and so no rotated font. This second pass selects one as well,
    // and the original font must still be current at the end.
    chart.m_YLabel.m_bShow = 1;
    chart.DrawTitles();
    EXPECT_EQ(rec.dc.GetCurrentFont(), before);
}

TEST_F(ChartFrameDrawing, SetWindowsPaintsChartThenPlotAndReselects)
{
    CPen* penBefore = rec.dc.GetCurrentPen();
    CBrush* brushBefore = rec.dc.GetCurrentBrush();
    chart.m_PlotWnd.m_Brush.DeleteObject();
    chart.m_PlotWnd.m_Brush.CreateSolidBrush(0xFFFF00);
    chart.m_PlotWnd.m_Pen.DeleteObject();
    chart.m_PlotWnd.m_Pen.CreatePen(PS_SOLID, 1, 0xFF0000);

    // Border on draws the area's pen; border off the null pen (filled, no outline).
    for (const int chartBorder : {1, 0}) {
        SCOPED_TRACE("chart border " + std::to_string(chartBorder));
        chart.m_ChartWnd.m_bBorder = chartBorder;
        rec.Clear();
        chart.SetWindows();
        const auto rects = rec.Shapes("Rectangle");
        ASSERT_EQ(rects.size(), 2u);
        ASSERT_EQ(rects[0].logical.size(), 2u);
        EXPECT_EQ(CPoint(rects[0].logical[0]), CPoint(0, 1200));
        EXPECT_EQ(CPoint(rects[0].logical[1]), CPoint(1200, 0));
        EXPECT_EQ(rects[0].brush.lbColor, 0xFFFFFFu);
        EXPECT_EQ(rects[0].pen.lopnStyle, chartBorder ? PS_SOLID : PS_NULL);
        ASSERT_EQ(rects[1].logical.size(), 2u);
        EXPECT_EQ(CPoint(rects[1].logical[0]), CPoint(200, 1000));
        EXPECT_EQ(CPoint(rects[1].logical[1]), CPoint(1100, 200));
        EXPECT_EQ(rects[1].brush.lbColor, 0xFFFF00u);
        // The plot keeps its blue outline in both passes, so switching off the chart's border
        // doesn't carry over to the plot area.
        EXPECT_EQ(rects[1].pen.lopnColor, 0xFF0000u);
        EXPECT_EQ(rec.dc.GetCurrentPen(), penBefore);
        EXPECT_EQ(rec.dc.GetCurrentBrush(), brushBefore);
    }
}

// Objects that could not be made select nothing: the drawing then uses what was in
// use, and that is what stays selected afterwards, not something selected in between
// (the rotated Y-title font, the chart area's pen or brush), which would otherwise
// outlive its operation still selected.
TEST_F(ChartFrameDrawing, MissingObjectsLeaveThePreviousSelection)
{
    const HGDIOBJ font = rec.dc.GetCurrentFont()->GetSafeHandle();
    const HGDIOBJ pen = rec.dc.GetCurrentPen()->GetSafeHandle();
    const HGDIOBJ brush = rec.dc.GetCurrentBrush()->GetSafeHandle();

    chart.m_TitleFont.DeleteObject();
    chart.DrawTitles();
    auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].font.lfEscapement, 0);
    EXPECT_EQ(texts[2].font.lfEscapement, -900); // the Y title still turns
    EXPECT_EQ(rec.dc.GetCurrentFont()->GetSafeHandle(), font);
    rec.Clear();
    CString lines[3] = {"a", "b", "c"};
    // The headers follow the titles on the same context with the title font still missing, so they
    // are drawn in whatever is selected. An escapement of 0 shows that the rotated font didn't
    // stay behind.
    chart.DrawHeaders(nullptr, lines, 3);
    for (const auto& t : rec.Texts()) {
        EXPECT_EQ(t.font.lfEscapement, 0);
    }

    chart.m_ChartWnd.m_Pen.DeleteObject();
    chart.m_ChartWnd.m_Brush.DeleteObject();
    // The chart area has no pen or brush to select here, but the plot area still has both.
    // Afterwards the selection must be the one from before the whole call, not the plot's objects.
    chart.SetWindows();
    EXPECT_EQ(rec.dc.GetCurrentPen()->GetSafeHandle(), pen);
    EXPECT_EQ(rec.dc.GetCurrentBrush()->GetSafeHandle(), brush);
}

TEST_F(ChartFrameDrawing, HeaderLinesReturnTheRowBelowThemWhateverTheCount)
{
    CString lines[3] = {"First", "Second", "Third"};
    const int cy = rec.Extent(chart.m_TitleFont, "First").cy;
    // The count doesn't limit anything: 0 and 7 draw the same three lines as 3. The array
    // therefore needs three entries whatever count is passed.
    for (const int count : {3, 0, 7}) {
        SCOPED_TRACE("count " + std::to_string(count));
        rec.Clear();
        EXPECT_EQ(chart.DrawHeaders(nullptr, lines, count), 1200 - 3 * cy);
        const auto texts = rec.Texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, "First");
        // Lines start at the plot's left edge, 200, not the chart's, but hang from the chart's
        // top, 1200. Passing a null context uses the one already attached. With a line height of
        // 22 the returned row is 1200 - 66 = 1134.
        EXPECT_EQ(texts[0].at, CPoint(200, 1200));
        EXPECT_EQ(texts[1].text, "Second");
        EXPECT_EQ(texts[1].at, CPoint(200, 1200 - cy));
        EXPECT_EQ(texts[2].text, "Third");
        EXPECT_EQ(texts[2].at, CPoint(200, 1200 - 2 * cy));
        EXPECT_EQ(texts[0].font.lfHeight, FontOf(chart.m_TitleFont).lfHeight);
    }
}

TEST(ChartFrameTest, HeaderMovesThePlotTopBelowTheLinesAndDrawsThemOverThePaint)
{
    SyntheticFonts synthetic;
    RecordingDC rec;
    CChart chart;
    CString lines[3] = {"Report", "Case 4", "Units: SI"};
    const int result =
        chart.Header(&rec.dc, CRect(0, 1200, 1200, 0), CRect(100, 1100, 1100, 100), lines, 3);
    EXPECT_EQ(chart.m_pDC, &rec.dc);
    // CreateFonts(12) in this space: title cell height MulDiv(2400, 96, -1200) = -192.
    const LOGFONT title = FontOf(chart.m_TitleFont);
    EXPECT_EQ(title.lfHeight, 192);
    const int cy = rec.Extent(chart.m_TitleFont, "Report").cy;
    EXPECT_EQ(result, 1200 - 3 * cy);
    // The given plot top of 1100 is replaced by the row below the headers; with a line height of
    // 192 that is 1200 - 576 = 624. Had the scale been computed after this move, it would be (624
    // - 100) / 1000 = 0.524 instead of 1.
    EXPECT_EQ(chart.GetPlotRect(), CRect(100, 1200 - 3 * cy, 1100, 100));
    EXPECT_EQ(chart.GetChartRect(), CRect(0, 1200, 1200, 0));
    // Scale ran on the rectangles as given.
    EXPECT_DOUBLE_EQ(chart.GetYaxisType().m_dScale, 1000.0 / 1000.0);

    // Headers, then both areas (the plot with its new top), then the headers again.
    const auto& items = rec.Recording().Items();
    std::vector<std::string> ops;
    for (const auto& it : items) {
        ops.push_back(it.op);
    }
    // The order is fixed because each step needs the one before: the first round of lines yields
    // the new plot top, the filled rectangles then cover that text, and the second round is what
    // stays visible.
    const std::vector<std::string> expected = {"TextOut",   "TextOut", "TextOut", "Rectangle",
                                               "Rectangle", "TextOut", "TextOut", "TextOut"};
    EXPECT_EQ(ops, expected);
    const auto rects = rec.Shapes("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(CPoint(rects[1].logical[0]), CPoint(100, 1200 - 3 * cy));
}

} // namespace
