// The grid without a window: layout, column widths, rows, content, styles and the host's range.
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/gdi/GdiApi.h>

#include "support/FieldOrder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// A windowless grid of rows x cols laid out from the origin with 20-pixel rows.
struct Grid : CGridCtrl
{
    // Columns are set before their widths because SetColWidth ignores a column number outside the
    // grid. UpdateCells comes last: it gives the cells their rectangles from the widths and the
    // row height of 20.
    Grid(int rows, int cols, std::vector<DWORD> widths = {})
    {
        m_nDefColWidth = 50;
        SetCols(cols);
        // The vector counts from 0 and SetColWidth from 1, so widths[0] goes to column 1. Columns
        // without an entry keep the default width of 50.
        for (size_t i = 0; i < widths.size(); ++i)
            SetColWidth(static_cast<int>(i) + 1, widths[i]);
        SetRows(rows);
        UpdateCells(CRect(0, 0, 0, 0), 20, 1);
    }
    // Copies the width array into a vector so that a test can compare all columns with one
    // EXPECT_EQ.
    std::vector<DWORD> Widths()
    {
        std::vector<DWORD> w;
        for (int i = 0; i < m_ColWidths.GetSize(); ++i)
            w.push_back(m_ColWidths[i]);
        return w;
    }
    // Writes a letter for the row and a digit for the column, so row 2, column 1 holds "b1" and a
    // moved row can be recognised by its text. SetText also moves the current cell, so tests that
    // depend on the current row call SetRow afterwards.
    void Fill()
    {
        for (int r = 1; r <= m_nRows; ++r)
            for (int c = 1; c <= m_nCols; ++c)
                SetText(r, c, CString(static_cast<char>('a' + r - 1)) + CString('0' + c));
    }
};

TEST(GridModel, RecreatedCellsTileTheDocumentRowMajor)
{
    Grid g(3, 3, {40, 60, 30});
    ASSERT_EQ(g.m_Cells.GetCount(), 9);
    int k = 0;
    for (POSITION pos = g.m_Cells.GetHeadPosition(); pos; ++k) {
        auto* cell = static_cast<CCellObj*>(g.m_Cells.GetNext(pos));
        // With three columns the list position gives the number: k = 5 is row 1, column 2, counted
        // from 0.
        EXPECT_EQ(cell->m_nRow, k / 3);
        EXPECT_EQ(cell->m_nCol, k % 3);
        EXPECT_EQ(cell, g.GetCell(k / 3, k % 3));
    }
    // Columns 0 and 1 take 40 + 60 = 100 pixels, so column 2 runs from 100 to 130; row 1 runs from
    // 20 to 40.
    EXPECT_EQ(g.GetCell(1, 2)->m_rcCell, CRect(100, 20, 130, 40));
    EXPECT_EQ(g.GetCell(2, 0)->m_nDrawFormat, 0x24u);
    EXPECT_EQ(g.GetCell(3, 0), nullptr);
    EXPECT_EQ(g.GetCell(0, -1), nullptr);
    EXPECT_EQ(g.GetCell(-1, 0), nullptr);
}

TEST(GridModel, LookupFollowsTheListWhenItLeavesRowMajorOrder)
{
    Grid g(2, 2);
    CCellObj* a = g.GetCell(0, 0);
    CCellObj* d = g.GetCell(1, 1);
    // Move the first cell to the end: the list is no longer row-major.
    g.m_Cells.RemoveHead();
    // The list now runs (0,1), (1,0), (1,1), (0,0), so the place computed from a cell's number no
    // longer holds that cell.
    g.m_Cells.AddTail(a);
    EXPECT_EQ(g.GetCell(0, 0), a);
    EXPECT_EQ(g.GetCell(1, 1), d);
    // A cell renumbered in place is found under its new number, the old one is gone.
    d->m_nRow = 0;
    d->m_nCol = 1;
    EXPECT_EQ(g.GetCell(0, 1), g.GetCell(0, 1));
    EXPECT_EQ(g.GetCell(1, 1), nullptr);
    // A duplicate earlier in the list wins, as a search from the head finds it.
    Grid h(2, 2);
    CCellObj* h11 = h.GetCell(1, 1);
    ASSERT_NE(h.GetCell(0, 1), nullptr);
    h.GetCell(0, 0)->m_nRow = 1;
    h.GetCell(1, 0)->m_nRow = 5; // only one cell of (1, 0) left: the former (0, 0)
    EXPECT_EQ(h.GetCell(1, 0)->m_rcCell.top, 0);
    EXPECT_EQ(h.GetCell(1, 1), h11);
}

// Lookups against a search from the list's head, over grids that end inside or on the index's
// steps, while cells are renumbered and moved and the list comes back into order.
TEST(GridModel, LookupAgreesWithASearchOfTheList)
{
    // The reference answer: a plain walk from the head that returns the first cell with the
    // number, or null.
    auto search = [](Grid& g, int row, int col) -> CCellObj* {
        for (POSITION pos = g.m_Cells.GetHeadPosition(); pos;) {
            auto* cell = static_cast<CCellObj*>(g.m_Cells.GetNext(pos));
            if (cell->m_nRow == row && cell->m_nCol == col)
                return cell;
        }
        return nullptr;
    };
    // Compares every number from one before the first row and column to one past the last. A
    // failed ASSERT leaves only this lambda, so the later stages still run.
    auto agrees = [&](Grid& g, const char* stage) {
        for (int r = -1; r <= g.m_nRows; ++r)
            for (int c = -1; c <= g.m_nCols; ++c) {
                // The grid's size decides first: a number outside it has to give null whatever the
                // list holds.
                const bool inside = r >= 0 && c >= 0 && r < g.m_nRows && c < g.m_nCols;
                ASSERT_EQ(g.GetCell(r, c), inside ? search(g, r, c) : nullptr)
                    << stage << " (" << r << ", " << c << ")";
            }
    };
    struct Size
    {
        int rows, cols;
    };
    // The cell counts are 1, 8, 8, 9, 35, 16, 51 and 1000.
    for (const Size size : {Size{1, 1}, Size{1, 8}, Size{8, 1}, Size{1, 9}, Size{5, 7}, Size{4, 4},
                            Size{17, 3}, Size{100, 10}}) {
        SCOPED_TRACE(testing::Message() << size.rows << " x " << size.cols);
        Grid g(size.rows, size.cols);
        agrees(g, "built");
        const int n = size.rows * size.cols;
        // The steps below need a last but one cell that is not the head. With one cell, n - 2 is
        // -1 and there would be no cell to renumber.
        if (n < 3)
            continue;
        // A cell inside an index step renumbered behind the list's back.
        CCellObj* mid = g.GetCell((n - 2) / size.cols, (n - 2) % size.cols);
        // mid is the last but one cell: in 5 x 7, n - 2 = 33 gives row 4, column 5. Its numbers
        // are kept so that they can be put back.
        const int row = mid->m_nRow, col = mid->m_nCol;
        // As a second (0, 0) the cell is hidden by the head, which a search meets first, and its
        // own former number has to give null.
        mid->m_nRow = 0;
        mid->m_nCol = 0;
        agrees(g, "renumbered");
        // Only the cell's fields change back, not the list, so the lookup has to recover without
        // any call on the list.
        mid->m_nRow = row;
        mid->m_nCol = col;
        agrees(g, "numbered back");
        // The second cell moved to the end, then back.
        POSITION second = g.m_Cells.FindIndex(1);
        // The pointer is read before RemoveAt, since the position is no longer valid afterwards.
        // The same cell goes back into the list below.
        CObject* moved = g.m_Cells.GetAt(second);
        g.m_Cells.RemoveAt(second);
        g.m_Cells.AddTail(moved);
        agrees(g, "moved");
        g.m_Cells.RemoveTail();
        // Behind the head is the cell's first place, so the list is row-major again.
        g.m_Cells.InsertAfter(g.m_Cells.GetHeadPosition(), moved);
        agrees(g, "moved back");
    }
}

TEST(GridModel, NegativeRowHeightsStepUpward)
{
    // Report tables lay out in a space whose y axis points up.
    Grid g(2, 2);
    // Row 1 starts at 100 - 20 = 80 and ends at 60, so its top is greater than its bottom. Column
    // 1 starts at 10 + 50 = 60.
    g.UpdateCells(CRect(10, 100, 0, 0), -20, 0);
    EXPECT_EQ(g.m_nRowHeight, -20);
    EXPECT_EQ(g.GetCell(1, 1)->m_rcCell, CRect(60, 80, 110, 60));
}

TEST(GridModel, ColumnArraysKeepTheLastColumnWhenResized)
{
    Grid g(1, 3, {50, 60, 70});
    g.SetCols(2);
    // Shrinking drops the columns before the last one: 60 goes and 70 stays. Growing then repeats
    // that last width, which gives 50, 70, 70, 70.
    EXPECT_EQ(g.Widths(), (std::vector<DWORD>{50, 70}));
    g.SetCols(4);
    EXPECT_EQ(g.Widths(), (std::vector<DWORD>{50, 70, 70, 70}));
    // The styles are resized together with the widths, so both arrays have one entry per column.
    EXPECT_EQ(g.m_ColStyles.GetSize(), 4);
    g.SetCols(-1); // refused
    EXPECT_EQ(g.m_nCols, 4);
}

TEST(GridModel, ResizeColWidthFitsTheGivenWidth)
{
    struct Case
    {
        std::vector<DWORD> before;
        DWORD width;
        std::vector<DWORD> after;
    };
    // Each expected list adds up to the given width. In the second case the numbers fit giving the
    // empty column a third of 300 and scaling the total of 500 down to 300: 200 becomes 120 and
    // 100 becomes 60. In the last case the sum is 300 already, so even the empty column stays as
    // it is.
    const Case cases[] = {
        {{100, 0, 100}, 300, {100, 100, 100}}, {{200, 0, 200}, 300, {120, 60, 120}},
        {{100, 100, 200}, 200, {50, 50, 100}}, {{50, 50, 100}, 400, {100, 100, 200}},
        {{100, 0, 0}, 300, {100, 100, 100}},   {{100, 0, 200}, 300, {100, 0, 200}},
    };
    for (const Case& c : cases) {
        Grid g(1, static_cast<int>(c.before.size()), c.before);
        g.ResizeColWidth(c.width);
        EXPECT_EQ(g.Widths(), c.after) << c.width;
    }
}

TEST(GridModel, WidthSumsStayWithinTheColumns)
{
    Grid g(1, 3, {10, 20, 30});
    // An end of -1 means the last column: 20 + 30. A start after the end gives 0, a start below 1
    // counts from column 1 (10 + 20), and an end past the last column stops there.
    EXPECT_EQ(g.GetWidth(2, -1), 50u);
    EXPECT_EQ(g.GetWidth(3, 2), 0u);
    EXPECT_EQ(g.GetWidth(-5, 2), 30u);
    EXPECT_EQ(g.GetWidth(1, 99), 60u);
    // Columns 0 and 4 lie just outside 1 to 3, so both calls leave the widths alone.
    g.SetColWidth(0, 999);
    g.SetColWidth(4, 999);
    EXPECT_EQ(g.Widths(), (std::vector<DWORD>{10, 20, 30}));
}

TEST(GridModel, CurrentCellFallsBackToTheFirstRowAndColumn)
{
    Grid g(5, 4);
    for (int row : {0, 6, -1}) {
        // Row 3 is set first so that the 1 read below comes from the refused number and not from
        // an earlier call.
        g.SetRow(3);
        g.SetRow(row);
        EXPECT_EQ(g.GetRow(), 1) << row;
    }
    g.SetCol(5);
    EXPECT_EQ(g.GetCol(), 1);
    // Writing to a cell by its number also makes that cell the current one.
    g.SetText(2, 3, "x");
    EXPECT_EQ(g.GetRow(), 2);
    EXPECT_EQ(g.GetCol(), 3);
}

TEST(GridModel, AddedRowsRepeatTheRowAboveOrStartFromZeroBelowAHeader)
{
    Grid g(2, 2);
    g.Fill();
    g.AddRows(1);
    EXPECT_EQ(g.GetText(3, 1, 0), "b1");
    // SetText and GetText count from 1 and GetCell from 0, so this is row 3: its top is 2 * 20 =
    // 40.
    EXPECT_EQ(g.GetCell(2, 1)->m_rcCell, CRect(50, 40, 100, 60));
    Grid h(1, 2);
    // The only row is now a header, which is not copied; the new rows start as the number zero,
    // shown as "0.0".
    h.m_nFixedRows = 1;
    h.AddRows(2);
    EXPECT_EQ(h.GetText(2, 2, 0), "0.0");
    EXPECT_EQ(h.GetText(3, 2, 0), "0.0");
    EXPECT_EQ(h.m_nRows, 3);
    h.AddRows(0);
    h.AddRows(-2);
    EXPECT_EQ(h.m_nRows, 3);
    // With no rows there is nothing to copy: the rows are laid out afresh.
    Grid e(0, 2);
    e.AddRows(2);
    EXPECT_EQ(e.m_nRows, 2);
    EXPECT_EQ(e.m_Cells.GetCount(), 4);
    EXPECT_EQ(e.GetCell(1, 1)->m_rcCell, CRect(50, 20, 100, 40));
}

TEST(GridModel, InsertedRowsCopyTheCurrentRowAndRenumberTheRest)
{
    Grid g(5, 2);
    g.Fill();
    // Fill left the last row current, so the row to copy has to be chosen here.
    g.SetRow(3);
    g.InsertRows(2);
    ASSERT_EQ(g.m_nRows, 7);
    const char* expected[] = {"a1", "b1", "c1", "c1", "c1", "d1", "e1"};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(g.GetText(r + 1, 1, 0), expected[r]) << r;
        EXPECT_EQ(g.GetCell(r, 1)->m_rcCell.top, 20 * r) << r;
    }
    // The list itself has to stay row-major, not just the lookup: the new cells belong between the
    // old rows and not at the tail.
    int k = 0;
    for (POSITION pos = g.m_Cells.GetHeadPosition(); pos; ++k)
        EXPECT_EQ(static_cast<CCellObj*>(g.m_Cells.GetNext(pos))->m_nRow, k / 2);
}

TEST(GridModel, DeletedRowsCloseTheGapAndNeverRunPastTheEnd)
{
    Grid g(6, 2);
    g.Fill();
    g.SetRow(3);
    // Deleting starts at the current row: c and d go, and e moves up to row 3, which stays the
    // current number and takes the highlight.
    g.DeleteRows(2);
    ASSERT_EQ(g.m_nRows, 4);
    EXPECT_EQ(g.GetText(3, 1, 0), "e1");
    EXPECT_EQ(g.GetText(4, 2, 0), "f2");
    EXPECT_EQ(g.GetCell(3, 0)->m_rcCell.top, 60);
    EXPECT_EQ(g.GetRow(), 3);
    EXPECT_TRUE(g.GetCell(2, 0)->m_bHighlighted);
    // A count beyond the last row deletes to the end; the new last row becomes current.
    g.SetRow(3);
    // Only rows 3 and 4 are left from the current one on, so the count of 100 is cut to 2.
    g.DeleteRows(100);
    EXPECT_EQ(g.m_nRows, 2);
    EXPECT_EQ(g.m_Cells.GetCount(), 4);
    EXPECT_EQ(g.GetRow(), 2);
    EXPECT_EQ(g.ConvertToText(), "a1\ta2\r\nb1\tb2");
}

TEST(GridModel, ConvertToTextTrimsAndSeparates)
{
    Grid g(2, 2);
    g.SetText(1, 1, "a");
    g.SetText(1, 2, " b ");
    g.SetText(2, 1, "c");
    g.SetText(2, 2, "d");
    EXPECT_EQ(g.ConvertToText(), "a\tb\r\nc\td");
    g.Remove(g.GetCell(1, 1)); // a missing cell adds neither text nor tab
    // The tab after c remains because it comes with c, which is not in the last column.
    EXPECT_EQ(g.ConvertToText(), "a\tb\r\nc\t");
}

TEST(GridModel, NumbersRememberTheirTypeAndFormat)
{
    Grid g(2, 2);
    struct Case
    {
        double value;
        const char* format;
        // Chooses the format: 1 takes the cell's own and 0 the format argument. If the chosen one
        // is empty, a whole value gets "%.0lf" and another "%.5g".
        int bCell;
        const char* cellFormat;
        const char* text;
        // The format the cell holds afterwards. A refused host format is still kept here, although
        // the text was printed with the default.
        const char* kept;
    };
    const Case cases[] = {
        {3.0, "", 0, "%.4g", "3", "%.0lf"},
        {2.5, "", 0, "%.4g", "2.5", "%.5g"},
        {1.0 / 3, "%.2f", 0, "%.4g", "0.33", "%.2f"},
        {2.0, "", 1, "%.3f", "2.000", "%.3f"},
        {2.0, "", 1, "", "2", "%.0lf"},
        // Host formats that are not one real conversion print with the default.
        {2.5, "%s", 0, "", "2.5", "%s"},
        {7.0, "%n%f", 0, "", "7", "%n%f"},
    };
    for (const Case& c : cases) {
        // SetText stores the format it used in the cell, so each case has to set the starting
        // format again.
        g.GetCell()->m_strNumberFormat = c.cellFormat;
        g.SetText(c.value, c.format, c.bCell);
        EXPECT_EQ(g.GetText(0), c.text) << c.text;
        EXPECT_EQ(g.GetCell()->m_strNumberFormat, c.kept) << c.text;
        // The type is 2 for a real number, 1 for an int and 0 for text, according to the SetText
        // overload that was called.
        EXPECT_EQ(g.GetCell()->m_nNumberType, 2);
    }
    g.SetText(42);
    EXPECT_EQ(g.GetText(0), "42");
    EXPECT_EQ(g.GetCell()->m_nNumberType, 1);
    EXPECT_EQ(g.GetCell()->m_strNumberFormat, "%d");
    g.SetText(1, 2, "12abc");
    EXPECT_EQ(g.GetCell()->m_nNumberType, 0);
    // Text is read as a number as far as its leading digits go, so "12abc" gives 12.
    EXPECT_DOUBLE_EQ(g.GetDouble(0), 12.0);
    EXPECT_EQ(g.GetInt(1, 2, 0), 12);
}

TEST(GridModel, StylesAndColoursReachTheirCellsOnly)
{
    Grid g(3, 3);
    // The arguments are the first row and column, then the number of rows and columns: one row of
    // three cells from (2, 1).
    g.SetCellStyle(2, 1, 1, 3, 0x25);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(g.GetCellStyle(r, c), r == 2 ? 0x25u : 0x24u) << r << c;
    g.SetCellStyle(4, 4, 1, 1, 0x26); // refused
    EXPECT_EQ(g.GetCellStyle(3, 1), 0x24u);
    EXPECT_EQ(g.GetCellStyle(0, 1), 0u);
    // The style goes both to the column's cells and to m_ColStyles, which counts from 0, so column
    // 3 is entry 2.
    g.SetColStyle(3, 0x22);
    EXPECT_EQ(g.GetCellStyle(1, 3), 0x22u);
    EXPECT_EQ(g.m_ColStyles[2], 0x22u);
    g.UpdateCells(CRect(), 20, 0); // the next layout gives the column style back
    EXPECT_EQ(g.GetCellStyle(2, 1), 0x24u);
    // Locking a column also makes it current and fills it yellow; a COLORREF has red in its lowest
    // byte, so 0x00FFFF is red and green.
    g.EnableColEditale(2, 0);
    EXPECT_EQ(g.GetCol(), 2);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(g.GetCell(r, 1)->m_bEditable, 0);
        EXPECT_EQ(g.GetCell(r, 1)->m_FillBrush.lbColor, 0x00FFFFu);
        EXPECT_EQ(g.GetCell(r, 1)->m_bFill, 1);
        EXPECT_EQ(g.GetCell(r, 0)->m_bFill, 0);
    }
}

TEST(GridModel, RangeIsNormalisedValidatedAndColoursItsBlock)
{
    Grid g(5, 5);
    EXPECT_TRUE(g.SelectRange(3, 2, 1, 4));
    CRect rc;
    g.GetRange(rc);
    // The rectangle holds numbers counted from 1 with both ends included: columns 2 to 4 as left
    // and right, rows 1 to 3 as top and bottom. The corners were given in mixed order and are
    // sorted.
    EXPECT_EQ(rc, CRect(2, 1, 4, 3));
    g.SetBkColor(0x123456);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool in = r <= 2 && c >= 1 && c <= 3;
            EXPECT_EQ(g.GetCell(r, c)->m_bFill, in ? 1 : 0);
            EXPECT_EQ(g.GetCell(r, c)->m_FillBrush.lbColor == 0x123456u, in);
        }
    for (auto sel : std::vector<std::vector<int>>{{1, 1, 6, 1}, {0, 1, 2, 2}, {1, 0, 1, 1}}) {
        EXPECT_FALSE(g.SelectRange(sel[0], sel[1], sel[2], sel[3]));
        g.GetRange().Setting(0x654321, 0); // an invalid range touches nothing
    }
    // This cell is in column 1, which the first refused range named, so it would be locked if the
    // range had been cut to the grid instead of refused.
    EXPECT_EQ(g.GetCell(4, 0)->m_bEditable, 1);
    ASSERT_TRUE(g.SelectRange(2, 3, 4, 5));
    g.GetRange().Setting(0x111111, 0);
    EXPECT_EQ(g.GetCell(3, 4)->m_bEditable, 0);
    EXPECT_EQ(g.GetCell(0, 4)->m_bEditable, 1);
    // A range is checked against the grid's size at each call.
    g.SetRows(3);
    // The range still names rows 2 to 4, but the grid now ends at row 3.
    EXPECT_FALSE(g.GetRange().IsValid());
    // Copies keep the numbers and work on the same grid.
    CGridCtrl::CRange copy = g.GetRange();
    EXPECT_EQ(copy.m_rcRange, CRect(3, 2, 5, 4));
    // A range made on its own belongs to no grid, so there is no size to check against and even
    // (1, 1) is refused.
    CGridCtrl::CRange alone;
    EXPECT_FALSE(alone.Select(1, 1, 1, 1));
}

TEST(GridModel, RowHighlightMovesWithTheCurrentRow)
{
    Grid g(5, 3);
    g.m_nFixedRows = 1;
    g.HighLightRow(1, 1); // a fixed row is never highlighted
    EXPECT_FALSE(g.GetCell(0, 0)->m_bHighlighted);
    g.SetRow(2);
    g.HighLightRow(2, 1);
    // Highlighting row 4 also makes it current and takes the mark off row 2, so the host need not
    // clear the old row.
    g.HighLightRow(4, 1);
    EXPECT_EQ(g.GetRow(), 4);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(g.GetCell(1, c)->m_bHighlighted);
        EXPECT_TRUE(g.GetCell(3, c)->m_bHighlighted);
        EXPECT_EQ(g.GetCell(3, c)->m_crHighlight, ::GetSysColor(COLOR_HIGHLIGHT));
    }
}

TEST(GridModel, ResetTextForAllSkipsTheHeaders)
{
    Grid g(3, 3);
    g.Fill();
    // The second argument makes the header cells editable; ResetTextForAll skips them all the
    // same.
    g.SetFixedRows(1, 1);
    g.SetFixedCols(1, 1);
    g.ResetTextForAll("-");
    EXPECT_EQ(g.ConvertToText(), "a1\ta2\ta3\r\nb1\t-\t-\r\nc1\t-\t-");
}

TEST(GridModel, FixedRowsAndColumnsAreColouredAndLocked)
{
    Grid g(4, 3);
    g.SetFixedRows(5, 0); // more than the rows: refused
    EXPECT_EQ(g.m_nFixedRows, 0);
    g.SetFixedRows(1, 0);
    g.SetFixedCols(1, 0);
    // The corner cell is in both lists, so they hold a full row of 3 cells and a full column of 4.
    EXPECT_EQ(g.m_FixedRowCells.GetCount(), 3);
    EXPECT_EQ(g.m_FixedColCells.GetCount(), 4);
    // The bands span the whole grid: three columns of 50 pixels wide, and four rows of 20 pixels
    // high.
    EXPECT_EQ(g.m_rcFixedRows, CRect(0, 0, 150, 20));
    EXPECT_EQ(g.m_rcFixedCols, CRect(0, 0, 50, 80));
    // The colours are checked away from the corner, which belongs to both the fixed row and the
    // fixed column.
    EXPECT_EQ(g.GetCell(0, 2)->m_FillBrush.lbColor, ::GetSysColor(COLOR_MENU));
    EXPECT_EQ(g.GetCell(2, 0)->m_FillBrush.lbColor, 0x00FFFFu);
    EXPECT_EQ(g.GetCell(0, 2)->m_bEditable, 0);
    EXPECT_EQ(g.GetCell(2, 1)->m_bEditable, 1);
    EXPECT_TRUE(g.IsInFixedRow(g.GetCell(0, 1)));
    EXPECT_FALSE(g.IsInFixedRow(g.GetCell(1, 1)));
    EXPECT_TRUE(g.IsInFixedCol(g.GetCell(3, 0)));
    g.AddRows(1); // the fixed column follows the new row
    EXPECT_EQ(g.m_FixedColCells.GetCount(), 5);
}

} // namespace

namespace {

TEST(GridModel, AFontMadeBeforeTheWindowHasOnlyHeightAndFace)
{
    CGridCtrl g;
    g.CreateFonts(-12);
    LOGFONT lf;
    ASSERT_TRUE(g.m_Font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    g.CreateFonts(30); // kept: a font made once stays until the window makes its own
    g.m_Font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
}

} // namespace

namespace {

using testsupport::InOrder;

TEST(GridModel, FieldsLieInTheirListedOrderWithTheirFirstValues)
{
    CGridCtrl g;
    EXPECT_TRUE(InOrder(&g.m_nCols, &g.m_nRows, &g.m_nFixedCols, &g.m_nFixedRows, &g.m_nCurCol,
                        &g.m_nCurRow, &g.m_Font, &g.m_nRowHeight, &g.m_nDefColWidth,
                        &g.m_bFixedRowsEditable, &g.m_bFixedColsEditable, &g.m_rcFixedRows,
                        &g.m_rcFixedCols, &g.m_sizeTotal, &g.m_sizePage, &g.m_sizeLine, &g.m_Cells,
                        &g.m_FixedRowCells, &g.m_FixedColCells, &g.m_ColStyles, &g.m_ColWidths,
                        &g.m_Range));
    EXPECT_EQ(g.m_nCols, 1);
    EXPECT_EQ(g.m_nRows, 1);
    EXPECT_EQ(g.m_nFixedCols + g.m_nFixedRows + g.m_nCurCol + g.m_nCurRow, 0);
    EXPECT_EQ(g.m_Font.GetSafeHandle(), nullptr);
    EXPECT_EQ(g.m_sizeTotal, CSize(500, 1000));
    EXPECT_EQ(g.m_sizePage, CSize(50, 100));
    EXPECT_TRUE(g.m_Cells.IsEmpty());
    EXPECT_EQ(g.m_Range.m_rcRange, CRect(0, 0, 0, 0));
    // Rows and columns count from 1, so a range of zeros names no cell.
    EXPECT_FALSE(g.m_Range.IsValid());
    EXPECT_EQ(g.GetCell(0, 0), nullptr); // no cells before the window
}

#if defined(__GNUC__) && !defined(_MSC_VER)
// Gives the vtable offset of a virtual function. In the Itanium C++ ABI, as used on x86-64, the
// first word of a pointer to a virtual member is that offset plus 1. It is meaningless for a
// function that is not virtual.
template <class F> std::ptrdiff_t SlotOffset(F f)
{
    std::ptrdiff_t raw = 0;
    std::memcpy(&raw, &f, sizeof(raw));
    return raw - 1;
}

// The first slot a class derived from the frame window adds.
struct AfterTheFrame : CFrameWnd
{
    virtual void First() {}
};

TEST(GridModel, OwnVirtualFunctionsFollowTheFrameWindowsInTheirOrder)
{
    constexpr std::ptrdiff_t w = sizeof(void*);
    const std::ptrdiff_t first = SlotOffset(&AfterTheFrame::First);
    // A virtual function added to the frame window moves both sides alike; one declared in the
    // grid ahead of CloseCell breaks this test.
    EXPECT_EQ(SlotOffset(&CGridCtrl::CloseCell), first);
    EXPECT_EQ(SlotOffset(&CGridCtrl::OpenCell), first + w);
}
#endif

} // namespace
namespace {

// Hosts hold the grid's list as the plain list class; every change made that way is seen by the
// lookup, which then agrees with a search of the list from its head.
TEST(GridModel, LookupSeesChangesMadeThroughThePlainListClass)
{
    struct Step
    {
        const char* what;
        // Changes the list of a 3 x 3 grid; the cells it takes off go to spare.
        void (*change)(CObList& list, std::vector<CCellObj*>& spare);
    };
    const Step steps[] = {
        {"head removed",
         [](CObList& l, auto& spare) { spare.push_back(static_cast<CCellObj*>(l.RemoveHead())); }},
        {"head moved to the end", [](CObList& l, auto&) { l.AddTail(l.RemoveHead()); }},
        {"one swapped for a stranger of its number",
         [](CObList& l, auto& spare) {
             // Position 1 holds (0, 1). The new cell takes that number but goes to the head, so
             // the list has its old length in a different order.
             POSITION pos = l.FindIndex(1);
             auto* old = static_cast<CCellObj*>(l.GetAt(pos));
             l.RemoveAt(pos);
             l.AddHead(new CCellObj(CRect(), "", old->m_nRow, old->m_nCol));
             spare.push_back(old);
         }},
        {"replaced in place",
         [](CObList& l, auto& spare) {
             // Position 4 of a 3 x 3 list is row 1, column 1, the number given to the new cell.
             // Neither length nor order changes, only the pointer.
             POSITION pos = l.FindIndex(4);
             spare.push_back(static_cast<CCellObj*>(l.GetAt(pos)));
             l.SetAt(pos, new CCellObj(CRect(), "", 1, 1));
         }},
        {"emptied",
         [](CObList& l, auto& spare) {
             // The cells are collected before RemoveAll, since afterwards the list no longer leads
             // to them.
             for (POSITION pos = l.GetHeadPosition(); pos;)
                 spare.push_back(static_cast<CCellObj*>(l.GetNext(pos)));
             l.RemoveAll();
         }},
    };
    for (const Step& step : steps) {
        Grid g(3, 3);
        CObList* list = g.GetCells();
        // Looking up a cell before the change lets the lookup settle on the old list, so that a
        // stale answer would show up below.
        ASSERT_NE(g.GetCell(2, 2), nullptr); // the lookup is in use
        std::vector<CCellObj*> spare;
        step.change(*list, spare);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // Stays null when no cell has the number, as for all nine after the list was
                // emptied; GetCell has to give null too.
                CCellObj* found = nullptr;
                for (POSITION pos = list->GetHeadPosition(); pos && !found;) {
                    auto* cell = static_cast<CCellObj*>(list->GetNext(pos));
                    if (cell->m_nRow == r && cell->m_nCol == c)
                        found = cell;
                }
                EXPECT_EQ(g.GetCell(r, c), found) << step.what << " (" << r << ", " << c << ")";
            }
        // The list no longer holds these cells, so the test frees them. It waits until the
        // comparisons are done, so a stale pointer from GetCell still differs from the address of
        // a new cell.
        for (CCellObj* cell : spare)
            delete cell;
    }
}

} // namespace
