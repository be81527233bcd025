// A cell drawn on a recording context: the background it chooses, the text colour that follows
// from it, the border and font it selects and puts back, the tracker handles and hit tests.
#include <vrk07/grid/CellObj.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/RecordedOps.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vrk::gdi::RecordedOp;

const CRect kCell(10, 20, 110, 40);

std::vector<RecordedOp> DrawOps(CCellObj& cell)
{
    // A new context each time, so the list holds nothing but this Draw. The check is an EXPECT
    // because a failing ASSERT returns without a value, which this function cannot do.
    CDC rec;
    EXPECT_TRUE(rec.CreateRecordingDC(300, 200));
    cell.Draw(&rec);
    return vrk::gdi::GetRecordedOps(rec);
}

TEST(CellDrawing, BackgroundAndTextColourFollowHighlightAndFill)
{
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Were the two colours equal, the plain case would have the highlight colour as its background
    // and its expected text colour would be wrong.
    ASSERT_NE(highlight, window);
    struct Case
    {
        const char* what;
        int bHighlighted, bFill;
        COLORREF brush, hl;
        COLORREF background, text;
    };
    // Without the fill flag the background is the window colour, even when highlighted. With it,
    // the brush colour counts, or the cell's highlight colour if highlighted. The text takes the
    // highlight text colour only if the background equals the system's highlight colour exactly:
    // the last case differs in one bit and keeps the window text colour.
    const Case cases[] = {
        {"plain", 0, 0, 0x123456, 0x00FF00, window, windowText},
        {"highlighted without fill", 1, 0, 0x123456, 0x00FF00, window, windowText},
        {"filled", 0, 1, 0x123456, 0x00FF00, 0x123456, windowText},
        {"highlighted and filled", 1, 1, 0x123456, 0x00FF00, 0x00FF00, windowText},
        {"highlight colour background", 1, 1, 0x123456, highlight, highlight, highlightText},
        {"brush of the highlight colour", 0, 1, highlight, 0x00FF00, highlight, highlightText},
        {"brush next to it", 0, 1, highlight ^ 1, 0x00FF00, highlight ^ 1, windowText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCellObj cell(kCell, "abc", 0, 0);
        cell.m_bHighlighted = c.bHighlighted;
        cell.m_bFill = c.bFill;
        cell.m_FillBrush.lbColor = c.brush;
        cell.m_crHighlight = c.hl;
        const std::vector<RecordedOp> ops = DrawOps(cell);
        // The rectangle has to come first, as it would paint over the text.
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].op, "Rectangle");
        EXPECT_EQ(CRect(ops[0].rect), kCell);
        EXPECT_EQ(ops[0].logBrush.lbColor, c.background);
        EXPECT_EQ(ops[0].logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(ops[1].op, "DrawText");
        EXPECT_EQ(ops[1].text, "abc");
        EXPECT_EQ(ops[1].bkColor, c.background);
        EXPECT_EQ(ops[1].textColor, c.text);
        // The cell's own record is left as it was.
        EXPECT_EQ(cell.m_FillBrush.lbColor, c.brush);
    }
}

TEST(CellDrawing, BorderAndFontAreSelectedAndPutBack)
{
    // The cells are handed the font's address, so it is declared outside the loop and outlives
    // them.
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -17;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Courier New");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    for (const int bBorder : {1, 0}) {
        SCOPED_TRACE(bBorder);
        CCellObj cell(kCell, "x", 0, 0);
        cell.m_bBorder = bBorder;
        cell.m_BorderPen = LOGPEN{PS_DASH, POINT{1, 1}, 0x0000FF};
        cell.SetFont(&font);
        CDC rec;
        ASSERT_TRUE(rec.CreateRecordingDC(300, 200));
        // Taken before Draw for the comparison afterwards: a pen, brush or font left selected
        // would affect whatever is drawn next on the same context.
        const HGDIOBJ pen = rec.GetCurrentPen()->GetSafeHandle();
        const HGDIOBJ brush = rec.GetCurrentBrush()->GetSafeHandle();
        const HGDIOBJ previousFont = rec.GetCurrentFont()->GetSafeHandle();
        cell.Draw(&rec);
        const std::vector<RecordedOp> ops = vrk::gdi::GetRecordedOps(rec);
        ASSERT_EQ(ops.size(), 2u);
        if (bBorder) {
            EXPECT_EQ(ops[0].logPen.lopnStyle, static_cast<UINT>(PS_DASH));
            EXPECT_EQ(ops[0].logPen.lopnColor, 0x0000FFu);
        } else {
            // The dashed pen is set in both rounds; with the border off the rectangle is still
            // drawn, but with the null pen, so it has no outline.
            EXPECT_EQ(ops[0].logPen.lopnStyle, static_cast<UINT>(PS_NULL));
        }
        EXPECT_EQ(ops[1].logFont.lfHeight, -17);
        EXPECT_STREQ(ops[1].logFont.lfFaceName, "Courier New");
        EXPECT_EQ(rec.GetCurrentPen()->GetSafeHandle(), pen);
        EXPECT_EQ(rec.GetCurrentBrush()->GetSafeHandle(), brush);
        EXPECT_EQ(rec.GetCurrentFont()->GetSafeHandle(), previousFont);
    }
}

TEST(CellDrawing, ABrushOrPenThatCannotBeMadeDrawsNothing)
{
    CCellObj badBrush(kCell, "x", 0, 0);
    badBrush.m_bFill = 1;
    // Without fill the background would not come from this record, hence the flag. 99 is no hatch
    // style, so the brush cannot be made, and then neither the rectangle nor the text may be
    // drawn.
    badBrush.m_FillBrush = LOGBRUSH{BS_HATCHED, 0x00FF00, 99};
    EXPECT_TRUE(DrawOps(badBrush).empty());
    CCellObj badPen(kCell, "x", 0, 0);
    badPen.m_BorderPen.lopnStyle = PS_USERSTYLE; // needs a dash array a LOGPEN cannot carry
    badPen.m_bBorder = 0;                        // made even when the null pen is selected instead
    EXPECT_TRUE(DrawOps(badPen).empty());
}

TEST(CellDrawing, TrackerInvertsFourCornerSquaresForTheTwoMarkedStates)
{
    CCellObj cell(kCell, "", 0, 0);
    // 0 and 3 must draw nothing; 3 lies outside the three values that the layout test pins.
    for (const int state : {0, 1, 2, 3}) {
        SCOPED_TRACE(state);
        CDC rec;
        ASSERT_TRUE(rec.CreateRecordingDC(300, 200));
        cell.DrawTracker(&rec, static_cast<CCellObj::TrackerState>(state));
        const std::vector<RecordedOp> ops = vrk::gdi::GetRecordedOps(rec);
        if (state != 1 && state != 2) {
            EXPECT_TRUE(ops.empty());
            continue;
        }
        // Top-left, bottom-left, bottom-right, top-right.
        const CRect expected[] = {
            {7, 17, 14, 24}, {7, 37, 14, 44}, {107, 37, 114, 44}, {107, 17, 114, 24}};
        // Each square is 7 wide and high, from 3 before the corner to 4 past it: for the corner at
        // 10, 20 it runs from 7 to 14 and from 17 to 24. The comparison goes by index, so the
        // drawing order counts too.
        ASSERT_EQ(ops.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ops[i].op, "PatBlt");
            EXPECT_EQ(CRect(ops[i].rect), expected[i]) << i;
        }
    }
}

TEST(CellDrawing, IntersectsNormalisesBothRectanglesAndIgnoresTouchingEdges)
{
    struct Case
    {
        CRect cell, rect;
        int meets;
    };
    // Right and bottom edges are exclusive, so kCell ends at 109 and 39. The first rectangle meets
    // it in the single point 10, 20, while one starting at 110 misses it. The empty one lies
    // inside the cell but has no width and meets nothing.
    const Case cases[] = {
        {kCell, CRect(0, 0, 11, 21), 1},
        {kCell, CRect(11, 21, 0, 0), 1}, // given right to left, bottom to top
        {CRect(110, 40, 10, 20), CRect(50, 30, 60, 35), 1},
        {kCell, CRect(110, 20, 200, 40), 0}, // shares the right edge
        {kCell, CRect(10, 40, 110, 60), 0},  // shares the bottom edge
        {kCell, CRect(50, 30, 50, 35), 0},   // empty
        {kCell, CRect(200, 30, 300, 35), 0},
    };
    for (const Case& c : cases) {
        CCellObj cell(c.cell, "", 0, 0);
        EXPECT_EQ(cell.Intersects(c.rect), c.meets)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

} // namespace
