// Report tables: building, the title and the grids rectangle, the row step
// of both layout modes, column weights, alignment, superscripts, lines, the
// fitted height and the fixed-width export.
#include "table/TableTestSupport.h"

#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/table/Table.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using table_test::SyntheticFonts;
using table_test::Text;
using table_test::TwipsDC;

namespace {

// The default table font on the twips context: 9 points give a cell height
// of 180 units (12 pixels); every character advances 90 units, and the line
// (height plus external leading) is 180.
constexpr int kLine = 180;
// Text widths below are counted in characters times this: "Soil" gives 4 x 90 = 360, and "kN/m^3"
// with its caret 6 x 90 = 540.
constexpr int kAdvance = 90;

// A table 6000 units wide from x = 1000, its top at y = 14000.
const CRect kTableRect(1000, 14000, 7000, 2000);

class TableDrawing : public ::testing::Test
{
protected:
    // Table and grids start from one rectangle, and y grows upwards, so top 14000 is above bottom
    // 2000. A test that needs the two apart calls SetTableRect afterwards.
    void Build(int cols, int rows, const char* title = "", DWORD style = 0x24)
    {
        table.CreateTable(kTableRect, kTableRect, title, cols, rows, style);
    }
    std::vector<Text> Texts() { return rec.Texts(); }
    // Gives the first drawn text equal to s, or null. The pointer leads into the texts member,
    // which the next call replaces, so use a result before calling again.
    const Text* Find(const std::string& s)
    {
        texts = rec.Texts();
        for (const Text& t : texts) {
            if (t.text == s) {
                return &t;
            }
        }
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse: the fonts are there before the
    // context and the table, and the table goes before the context does.
    SyntheticFonts synthetic;
    TwipsDC rec;
    CTable table;
    // Kept as a member so that the pointer Find returns outlives the call.
    std::vector<Text> texts;
};

TEST(TableBuilding, TooFewRowsOrColumnsOnlyTellTheUser)
{
    CTable table;
    table.CreateTable(kTableRect, kTableRect, "Kept", 2, 3, 0x24);
    table.SetText(1, 1, "a");
    const std::pair<int, int> bad[] = {{0, 3}, {2, 0}, {-1, -1}};
    for (const auto& [cols, rows] : bad) {
        // A new recorder for each bad size, so the count of one box holds for that call alone.
        vrk::core::testing::MessageBoxRecorder boxes;
        // Title, rectangle and size differ from those of the first call, so anything stored before
        // the size is refused would show in the checks below.
        table.CreateTable(CRect(0, 100, 100, 0), CRect(0, 100, 100, 0), "New", cols, rows, 0x25);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, "No enough data to generate the table!");
        // Only the button part of the type is compared; an icon flag in the box would not matter
        // here.
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
        EXPECT_EQ(table.GetCols(), 2);
        EXPECT_EQ(table.GetRows(), 3);
        EXPECT_EQ(table.m_strTitle.str(), "Kept");
        EXPECT_EQ(table.GetTableRect(), kTableRect);
        EXPECT_EQ(table.GetText(1, 1, 0).str(), "a");
    }
}

TEST(TableBuilding, CellsWidthsAndStylesFromTheTableRectangle)
{
    CTable table;
    const CRect grids(1000, 13000, 7000, 2000);
    table.CreateTable(kTableRect, grids, "T", 4, 3, 0x25);
    EXPECT_EQ(table.GetCols(), 4);
    EXPECT_EQ(table.GetRows(), 3);
    EXPECT_EQ(table.GetTableRect(), kTableRect);
    EXPECT_EQ(table.GetGridsRect(), grids);
    // Both getters give references to the rectangles inside the window styles, not copies, so a
    // change through one way is seen through the other.
    EXPECT_EQ(&table.GetTableRect(), &table.GetWindowStyle().m_Rect);
    EXPECT_EQ(&table.GetGridsRect(), &table.GetWinGridStyle().m_Rect);
    ASSERT_EQ(table.m_ColWidths.GetSize(), 4);
    for (int c = 0; c < 4; ++c) {
        // The 6000 units of the table's width are shared equally: 6000 / 4 = 1500. The style given
        // at creation goes to each column.
        EXPECT_EQ(table.m_ColWidths[c], 1500u);
        EXPECT_EQ(table.m_ColStyles[c], 0x25u);
    }
    EXPECT_EQ(table.GetCells()->GetCount(), 12);
    // Rows of (bottom - top) / rows = -4000 from the table's top-left.
    const CCellObj* cell = table.GetCell(2, 3);
    ASSERT_NE(cell, nullptr);
    // GetCell counts from zero, unlike SetText and GetText, so this is the last row and column:
    // left 1000 + 3 x 1500 = 5500, top 14000 - 2 x 4000 = 6000. The top at 14000, not 13000, shows
    // that cells come from the table's rectangle and not from the grids'.
    EXPECT_EQ(cell->m_rcCell, CRect(5500, 6000, 7000, 2000));
    EXPECT_EQ(cell->m_nDrawFormat, 0x25u);

    // A new size keeps the rectangles and the title and loses the texts.
    table.SetText(1, 1, "gone");
    // Columns come first here, then rows, while the cell calls such as GetCellStyle(5, 2) take the
    // row first. The widths are shared out anew, 6000 / 2 = 3000.
    table.OnChangeRowCol(2, 5, 0x26);
    EXPECT_EQ(table.GetCols(), 2);
    EXPECT_EQ(table.GetRows(), 5);
    EXPECT_EQ(table.GetTableRect(), kTableRect);
    EXPECT_EQ(table.m_strTitle.str(), "T");
    EXPECT_EQ(table.GetText(1, 1, 0).str(), "");
    EXPECT_EQ(table.m_ColWidths[1], 3000u);
    EXPECT_EQ(table.GetCellStyle(5, 2), 0x26u);
}

TEST(TableBuilding, DefaultsOfTableAndLines)
{
    CTable table;
    EXPECT_EQ(table.m_TableWnd.m_bBorder, 0);
    EXPECT_EQ(table.m_GridsWnd.m_bBorder, 1);
    // There is no font until one is set up. Drawing makes its own when it finds none, and keeps
    // one the host has set up before.
    EXPECT_EQ(table.m_TableFont.GetSafeHandle(), nullptr);
    EXPECT_EQ(table.m_nFontPoints, 9);
    EXPECT_EQ(table.m_bScaleFont, 1);
    EXPECT_EQ(table.m_nUnitsPerPoint, 20);
    EXPECT_EQ(table.m_nFontPercent, 66);
    EXPECT_EQ(table.m_nLayoutMode, 1);
    EXPECT_EQ(table.m_strTitle.str(), "");
    for (CTableGrids* g : {&table.GetHorGridStyle(), &table.GetVerGridStyle()}) {
        // Type 0 draws no lines; types 1 and 2 are the ones that do, as the line cases further
        // down show.
        EXPECT_EQ(g->m_nType, 0u);
        EXPECT_EQ(g->m_nIndex, 0);
        EXPECT_EQ(g->m_LinesPen.lopnStyle, 0u);
        EXPECT_EQ(g->m_LinesPen.lopnWidth.x, 1);
        EXPECT_EQ(g->m_LinesPen.lopnColor, 0u);
    }
    CTableGrids copy;
    table.m_HorGrid.m_nType = 2;
    table.m_HorGrid.m_nIndex = 4;
    table.m_HorGrid.m_LinesPen.lopnColor = 0xFF;
    // Assignment must carry the pen along with the type and the index.
    copy = table.m_HorGrid;
    EXPECT_EQ(copy.m_nType, 2u);
    EXPECT_EQ(copy.m_nIndex, 4);
    EXPECT_EQ(copy.m_LinesPen.lopnColor, 0xFFu);
}

TEST_F(TableDrawing, TitleCentredAndTheGridsRectangleBelowIt)
{
    Build(2, 2, "Soil");
    table.SetText(1, 1, "x");
    table.Draw(&rec.dc);
    // "Soil": 360 wide, 180 high, d = 180 / 8 = 22.
    const Text* title = Find("Soil");
    ASSERT_NE(title, nullptr);
    // The centre of the table is 4000, so the text starts at 4000 - 180 = 3820, and its top lies d
    // below the table's top, at 13978.
    EXPECT_EQ(title->at, CPoint((1000 + 7000) / 2 - 180, 14000 - 22));
    // The title takes d above, its own height and d below: 14000 - 44 - 180 = 13776. Drawing
    // writes this back into the grids rectangle.
    EXPECT_EQ(table.GetGridsRect().top, 14000 - 2 * 22 - 180);
    // The first row starts there.
    const Text* x = Find("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->at, CPoint(1000, 14000 - 224 - kLine / 8));

    // Drawn again, the rectangle stays where it is.
    table.Draw(&rec.dc);
    // The top is worked out from the table's rectangle each time. Taken from the grids' last top,
    // it would sink by another 224 units with each drawing.
    EXPECT_EQ(table.GetGridsRect().top, 14000 - 224);

    // Without a title the grids rectangle keeps the top it was given.
    CTable untitled;
    // The grids' top differs from the table's here, so a kept value can be told from one copied
    // from the table.
    untitled.CreateTable(kTableRect, CRect(1000, 13500, 7000, 2000), "", 1, 1, 0x24);
    untitled.Draw(&rec.dc);
    EXPECT_EQ(untitled.GetGridsRect().top, 13500);
}

TEST_F(TableDrawing, FrameFillAndStateGivenBack)
{
    Build(1, 1, "T");
    CFont* font = rec.dc.GetCurrentFont();
    // Selecting a stock pen returns the pen that was current; putting it back leaves the context
    // as it was, with the pointer kept for the comparison at the end.
    CGdiObject* pen = rec.dc.SelectStockObject(BLACK_PEN);
    rec.dc.SelectObject(pen);

    table.Draw(&rec.dc);
    auto frames = rec.Recording().ItemsOf("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->logical[0], CPoint(1000, 14000));
    EXPECT_EQ(frames[0]->logical[1], CPoint(7000, 2000));
    // With the border off the rectangle is still drawn, with a null pen, so the white fill is
    // there without an edge.
    EXPECT_EQ(frames[0]->logPen.lopnStyle, static_cast<UINT>(PS_NULL)); // border off
    EXPECT_EQ(frames[0]->logBrush.lbColor, 0xFFFFFFu);

    rec.Clear();
    table.GetWindowStyle().m_bBorder = 1;
    table.Draw(&rec.dc);
    frames = rec.Recording().ItemsOf("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->logPen.lopnStyle, static_cast<UINT>(PS_SOLID));

    // Compared by pointer after two drawings, one without and one with the border: the very
    // objects selected before must be selected again.
    EXPECT_EQ(rec.dc.GetCurrentFont(), font);
    EXPECT_EQ(rec.dc.GetCurrentPen(), pen);
}

struct StepCase
{
    int mode;
    int percent;
    // Negative steps go down the page, since y grows upwards.
    int step; // y distance from one row to the next
};

TEST_F(TableDrawing, RowStepOfRowsThatFollowTheFont)
{
    // (-100 / percent) in integers first, then times the line.
    const StepCase cases[] = {
        {1, 66, -kLine},     {1, 50, -2 * kLine}, {1, 34, -2 * kLine}, {1, 33, -3 * kLine},
        {1, 100, -kLine},    {1, 101, 0},         {1, 0, -kLine},      {1, -20, -kLine},
        {7, 50, -2 * kLine}, // any mode but 0 lays rows out by the font
    };
    // The division drops the fraction: 34 gives 2 lines and 33 gives 3, while 101 gives 0 and the
    // rows fall on top of one another. Percents of 0 and below do not go through the formula,
    // which would divide by zero or, for -20, step five lines upwards; they give one line.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " percent " << c.percent);
        // A new table for each case starts from the default fields and has no font yet, so nothing
        // carries over from the case before.
        CTable t;
        t.CreateTable(kTableRect, kTableRect, "", 1, 3, 0x24);
        t.m_nLayoutMode = c.mode;
        t.m_nFontPercent = c.percent;
        t.SetText(1, 1, "r1");
        t.SetText(2, 1, "r2");
        t.SetText(3, 1, "r3");
        rec.Clear();
        t.ShowTable(&rec.dc);
        const auto drawn = rec.Texts();
        ASSERT_EQ(drawn.size(), 3u);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(drawn[r].text, "r" + std::to_string(r + 1));
            // With percent 50 the step is -360, so the three texts lie at 13978, 13618 and 13258.
            EXPECT_EQ(drawn[r].at, CPoint(1000, 14000 + r * c.step - kLine / 8));
            // In this layout the percent changes only the distance between rows; the font keeps
            // its height.
            EXPECT_EQ(drawn[r].font.lfHeight, 180);
        }
    }
}

TEST_F(TableDrawing, RowsThatFillTheGridsRectangle)
{
    // Four rows over 12000 units: a step of -3000 and a font of -3000 x 66 / 100.
    Build(1, 4);
    // In mode 0 the grids rectangle decides both the row step and the size of the font, and the
    // point size does not.
    table.m_nLayoutMode = 0;
    for (int r = 1; r <= 4; ++r) {
        table.SetText(r, 1, "row");
    }
    CFont* before = rec.dc.GetCurrentFont();
    table.ShowTable(&rec.dc);
    const auto drawn = rec.Texts();
    ASSERT_EQ(drawn.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(drawn[r].font.lfHeight, -1980);
        EXPECT_EQ(drawn[r].at.y - drawn[0].at.y, -3000 * r);
    }
    // The text sits an eighth of its own height below the row's top.
    CFont rowFont;
    // A negative lfHeight asks for a character height, so the cell height cannot be read off the
    // 1980. The drawn font is made again and measured on the same context instead.
    rowFont.CreateFontIndirect(&drawn[0].font);
    CFont* old = rec.dc.SelectObject(&rowFont);
    const int cy = rec.dc.GetTextExtent("row").cy;
    // The local font has to leave the context before it is destroyed, and the check of the current
    // font below needs the earlier one back.
    rec.dc.SelectObject(old);
    EXPECT_EQ(drawn[0].at.y, 14000 - cy / 8);
    EXPECT_EQ(rec.dc.GetCurrentFont(), before);
}

TEST_F(TableDrawing, NothingToDivideDrawsNoText)
{
    // No rows, and rows without height: lines at most, no text and no fault.
    Build(2, 2);
    table.m_nLayoutMode = 0;
    table.SetText(1, 1, "a");
    table.m_HorGrid.m_nType = 2;
    // Top and bottom are equal, so the step and the font height come out as zero.
    table.SetTableRect(kTableRect, CRect(1000, 5000, 7000, 5000));
    table.ShowTable(&rec.dc);
    EXPECT_TRUE(rec.Texts().empty());
    // Type 2 still draws one line for each of the two rows, though they have no height.
    EXPECT_EQ(rec.Lines().size(), 2u);

    rec.Clear();
    // Zero rows are drawn in both layout modes before the lines are checked; in mode 0 the height
    // would otherwise be divided by zero.
    table.SetRows(0);
    table.Draw(&rec.dc);
    table.m_nLayoutMode = 1;
    table.Draw(&rec.dc);
    EXPECT_TRUE(rec.Lines().empty());
    // Two empty columns still make a table four characters wide.
    EXPECT_EQ(table.ConvertTableToText().str(), "  \r\n");

    // No columns either.
    rec.Clear();
    table.SetCols(0);
    table.m_VerGrid.m_nType = 2;
    table.Draw(&rec.dc);
    EXPECT_TRUE(rec.Texts().empty());
    EXPECT_TRUE(rec.Lines().empty());
    EXPECT_EQ(table.ConvertTableToText().str(), "\r\n");
}

TEST_F(TableDrawing, WidthsAreWeightsOfTheGridsWidth)
{
    struct
    {
        std::vector<DWORD> weights;
        std::vector<DWORD> want;
    } cases[] = {
        {{1, 2, 1}, {1500, 3000, 1500}},
        {{0, 0, 0}, {2000, 2000, 2000}},
        {{4000, 4000, 4000}, {2000, 2000, 2000}},
        // A zero width beside others takes all the room they leave.
        {{3, 0, 3}, {3, 5994, 3}},
    };
    // Weights 1, 2, 1 share 6000 as 6000 x 2 / 4 = 3000 for the middle one, and all zeros share
    // equally. In the last case the 3s are taken as widths as they stand, leaving 6000 - 6 = 5994
    // for the zero.
    for (const auto& c : cases) {
        Build(3, 1);
        for (int i = 0; i < 3; ++i) {
            table.SetColWidth(i + 1, c.weights[i]);
        }
        table.SetColWidth(4, 99); // no such column: nothing happens
        table.SetColWidth(0, 99);
        table.SetText(1, 2, "b");
        rec.Clear();
        table.Draw(&rec.dc);
        for (int i = 0; i < 3; ++i) {
            // Drawing writes the resulting widths back over the weights, so the values that were
            // set are gone afterwards.
            EXPECT_EQ(table.m_ColWidths[i], c.want[i]) << i;
        }
        const Text* b = Find("b");
        ASSERT_NE(b, nullptr);
        // The second column's text starts where the first column ends, which ties the stored
        // widths to what is drawn.
        EXPECT_EQ(b->at.x, 1000 + static_cast<int>(c.want[0]));
    }
}

TEST_F(TableDrawing, AlignmentByTheWholeTextWidth)
{
    // Three columns of 2000; "abcd" is 360 wide.
    const std::pair<DWORD, int> cases[] = {
        {0x24, 3000},               // left
        {0x25, 4000 - 180},         // centred
        {0x26, 5000 - 360},         // right
        {0x27, 5000 - 360},         // right wins over centre
        {0x0D, 4000 - 180},         // vertical flags and others ignored
        {0x01 | 0x800, 4000 - 180}, // other bits too
    };
    // Only the two lowest bits decide: 2 means right, otherwise 1 means centred, otherwise left.
    // 0x0D is 8 + 4 + 1 and so centred; 0x27 has both bits and goes right. The second column runs
    // from 3000 to 5000, with its centre at 4000.
    for (const auto& [style, x] : cases) {
        SCOPED_TRACE(style);
        Build(3, 1);
        table.SetColumnStyle(2, style);
        EXPECT_EQ(table.m_ColStyles[1], style);
        EXPECT_EQ(table.GetCellStyle(1, 2), style);
        table.SetText(1, 2, "abcd");
        rec.Clear();
        table.Draw(&rec.dc);
        const Text* t = Find("abcd");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->at.x, x);
    }
    // A style given to a block of cells counts for those cells.
    Build(3, 2);
    // The block reaches row 2 of the first column and leaves row 1 alone, so one text stays at the
    // left edge and the other ends at the column's right edge, 3000.
    table.SetCellStyle(2, 2, 1, 1, 0x26);
    table.SetText(1, 1, "abcd");
    table.SetText(2, 1, "wxyz");
    rec.Clear();
    table.Draw(&rec.dc);
    EXPECT_EQ(Find("abcd")->at.x, 1000);
    EXPECT_EQ(Find("wxyz")->at.x, 3000 - 360);
}

TEST_F(TableDrawing, SuperscriptRaisedAfterThePartBeforeTheCaret)
{
    Build(1, 1);
    table.SetColumnStyle(1, 0x26);
    table.SetText(1, 1, "kN/m^3");
    table.Draw(&rec.dc);
    const auto drawn = rec.Texts();
    ASSERT_EQ(drawn.size(), 2u);
    // Right-aligned by all six characters, caret included.
    const int x = 7000 - 6 * kAdvance;
    EXPECT_EQ(drawn[0].text, "kN/m");
    EXPECT_EQ(drawn[0].at, CPoint(x, 14000 - kLine / 8));
    EXPECT_EQ(drawn[0].font.lfHeight, 180);
    EXPECT_EQ(drawn[1].text, "3");
    EXPECT_EQ(drawn[1].at, CPoint(x + 4 * kAdvance, 14000 - kLine / 8));
    // Two thirds of 180. The smaller text shares its top with the part before it, and that is what
    // raises it.
    EXPECT_EQ(drawn[1].font.lfHeight, 120);
    EXPECT_DOUBLE_EQ(drawn[1].top, drawn[0].top);
}

struct LineCase
{
    // 1 draws a single line after the row or column given by index, 2 draws one after each of them
    // and ignores index; the other values tried, 3 and 9, draw none.
    DWORD type;
    // Counted from one. For type 1 a value outside the table, such as 0, -1 or 4 with three rows,
    // draws nothing.
    int index;
    std::vector<int> at; // rows (horizontal) or columns (vertical) the lines follow
};

TEST_F(TableDrawing, HorizontalLinesAfterRows)
{
    const LineCase cases[] = {
        {1, 1, {1}}, {1, 3, {3}},       {1, 0, {}},        {1, -1, {}},
        {1, 4, {}},  {2, 0, {1, 2, 3}}, {2, 7, {1, 2, 3}}, {3, 1, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index);
        Build(2, 3);
        table.m_HorGrid.m_nType = c.type;
        table.m_HorGrid.m_nIndex = c.index;
        table.m_HorGrid.m_LinesPen.lopnColor = 0x0000FF;
        table.m_HorGrid.m_LinesPen.lopnWidth.x = 3;
        rec.Clear();
        table.ShowTable(&rec.dc);
        const auto lines = rec.Lines();
        ASSERT_EQ(lines.size(), c.at.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line lies on the lower edge of its row: after row 3 it is at 14000 - 540 = 13460,
            // and there is none above the first row.
            const int y = 14000 - c.at[i] * kLine;
            EXPECT_EQ(lines[i].from, CPoint(1000, y));
            EXPECT_EQ(lines[i].to, CPoint(7000, y));
            EXPECT_EQ(lines[i].pen.lopnColor, 0x0000FFu);
            EXPECT_EQ(lines[i].pen.lopnWidth.x, 3);
        }
    }
}

TEST_F(TableDrawing, VerticalLinesRightOfColumns)
{
    const LineCase cases[] = {{2, 0, {1, 2, 3}}, {1, 2, {2}}, {1, 0, {}}, {9, 1, {}}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index);
        Build(3, 2);
        // The grids rectangle is shorter than the table's and much taller than two rows of 180, so
        // the ends of the lines show which of the three heights they follow.
        table.SetTableRect(kTableRect, CRect(1000, 12000, 7000, 3000));
        table.m_VerGrid.m_nType = c.type;
        table.m_VerGrid.m_nIndex = c.index;
        rec.Clear();
        table.ShowTable(&rec.dc);
        const auto lines = rec.Lines();
        ASSERT_EQ(lines.size(), c.at.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The line after column 3 falls on the right edge, 1000 + 6000 = 7000; the left edge
            // gets none.
            const int x = 1000 + c.at[i] * 2000;
            EXPECT_EQ(lines[i].from, CPoint(x, 3000));
            EXPECT_EQ(lines[i].to, CPoint(x, 12000));
        }
    }
}

TEST_F(TableDrawing, FittedHeightEndsWithTheLastRow)
{
    Build(2, 5);
    table.SetTableRect(kTableRect, CRect(1000, 13000, 7000, 2000));
    const CRect& fitted = table.FitTableHeight(&rec.dc);
    EXPECT_EQ(&fitted, &table.GetTableRect());
    EXPECT_EQ(table.GetGridsRect().bottom, 13000 - 5 * kLine);
    // Both rectangles end at 13000 - 900 = 12100. The height counts from the top of the grids, not
    // of the table.
    EXPECT_EQ(table.GetTableRect().bottom, 13000 - 5 * kLine);

    table.m_nFontPercent = 50; // two lines a row
    table.FitTableHeight(&rec.dc);
    // The bottom is worked out again from the top, so a table fitted before can grow: from 12100
    // to 11200.
    EXPECT_EQ(table.GetTableRect().bottom, 13000 - 10 * kLine);

    table.m_nLayoutMode = 0;
    // The calls above moved both bottoms, so the rectangles are set again. In mode 0 the rows are
    // made to fill the given height, which leaves nothing to fit.
    table.SetTableRect(kTableRect, kTableRect);
    EXPECT_EQ(table.FitTableHeight(&rec.dc), kTableRect);
    EXPECT_EQ(table.GetGridsRect(), kTableRect);
}

TEST_F(TableDrawing, FontMadeOnceFromThePointSize)
{
    Build(1, 1);
    table.m_bScaleFont = 0;
    // With scaling off the height is points times units per point, 10 x 20 = 200. It is returned
    // as a positive number and stored negative in the font, as a character height.
    EXPECT_EQ(table.SetupFont(&rec.dc, 10), 200);
    LOGFONT lf{};
    ASSERT_NE(table.m_TableFont.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -200);
    table.m_nUnitsPerPoint = 10;
    // The changed field counts at the next call, even though a font exists already: 10 x 10 = 100.
    EXPECT_EQ(table.SetupFont(&rec.dc, 10), 100);

    // Drawing keeps a font the host made.
    LOGFONT mine{};
    mine.lfHeight = 300;
    std::strcpy(mine.lfFaceName, "Arial");
    table.SetupFont(&rec.dc, &mine);
    table.SetText(1, 1, "x");
    table.Draw(&rec.dc);
    const Text* x = Find("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->font.lfHeight, 300);
    EXPECT_STREQ(x->font.lfFaceName, "Arial");
}

TEST_F(TableDrawing, FormattedTextThroughTheTable)
{
    Build(1, 1);
    table.SetupFont(&rec.dc, 9);
    // The text is written with the font selected in the context, so the table's font has to be
    // selected first.
    CFont* old = rec.dc.SelectObject(&table.m_TableFont);
    table.FormatedTextOut(&rec.dc, 2000, 3000, "b", "BOLD");
    table.FormatedTextOut(&rec.dc, 2000, 3000, "s", "SUBSCRIPT");
    // The font belongs to the table, which the fixture destroys before the context, so it must not
    // stay selected.
    rec.dc.SelectObject(old);
    const auto drawn = rec.Texts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].font.lfWeight, 700);
    EXPECT_EQ(drawn[1].font.lfHeight, 120);
    // The smaller font, two thirds of 180, starts at the very point that was passed in.
    EXPECT_EQ(drawn[1].at, CPoint(2000, 3000));
}

TEST(TableExport, FixedWidthTextOfTheTable)
{
    CTable table;
    table.CreateTable(kTableRect, kTableRect, "T", 2, 2, 0x24);
    table.SetText(1, 1, "1");
    table.SetText(1, 2, "22");
    table.SetText(2, 1, "333");
    table.SetText(2, 2, "4");
    // One width serves both columns, the longest text plus two: 3 + 2 = 5, with the texts set to
    // the right. The title is centred over the 10 characters, (10 - 1) / 2 = 4 spaces.
    EXPECT_EQ(table.ConvertTableToText().str(), "    T\r\n    1   22\r\n  333    4\r\n");
    // Stored texts go out as they are, carets included.
    table.SetText(2, 2, "m^");
    // The caret counts as a character, so "m^" gets three spaces before it. The report's
    // ConvertToText differs here: it drops a caret at the end of a text.
    EXPECT_EQ(table.ConvertTableToText().str(), "    T\r\n    1   22\r\n  333   m^\r\n");
}

} // namespace
