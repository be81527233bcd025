// The grid's model with its window on the headless screen: the font and measures its creation
// makes, the document size and scroll steps, the notifications of selection, row highlight and
// row deletion, repaint requests and the coordinate mapping.
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/grid/GridOptions.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include "GridTestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using vrk::display::HeadlessScreen;

namespace {

using gridtest::Host;

using Note = Host::Note;
using Notes = std::vector<Note>;

class GridLiveModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gridtest::MakeFrameAndGrid(host, grid);
        if (HasFatalFailure())
            return;
        screen.Pump();
        host.notes.clear();
    }
    void TearDown() override
    {
        grid.reset();
        host.DestroyWindow();
        screen.Pump();
        EXPECT_EQ(vrk::ui::WindowManager::Get().WindowCount(), 0u);
    }
    // rows x cols with columns of 60 and texts "r,c" (1-based).
    void Build(int rows, int cols)
    {
        grid->SetCols(cols);
        for (int c = 1; c <= cols; ++c)
            grid->SetColWidth(c, 60);
        grid->SetRows(rows);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                grid->SetText(r, c, CString((std::to_string(r) + "," + std::to_string(c)).c_str()));
        grid->SetRow(1);
        grid->SetCol(1);
    }
    Notes Delivered()
    {
        screen.Pump();
        Notes n = std::move(host.notes);
        host.notes.clear();
        return n;
    }
    CCellObj* Cell(int row, int col) { return grid->GetCell(row - 1, col - 1); }

    HeadlessScreen screen;
    Host host;
    std::unique_ptr<CGridCtrl> grid;
};

TEST_F(GridLiveModelTest, CreationMakesAnArialFontOfNinePointsAndMeasuresWithIt)
{
    CClientDC dc(grid.get());
    grid->OnPrepareDC(&dc, nullptr);
    LOGFONT lf;
    ASSERT_TRUE(grid->m_Font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, MulDiv(-9, dc.GetDeviceCaps(LOGPIXELSY), 72));
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    TEXTMETRIC tm{};
    {
        vrk::gdi::SelectedObject useFont(dc, &grid->m_Font);
        dc.GetTextMetrics(&tm);
    }
    EXPECT_EQ(grid->m_nRowHeight, (tm.tmHeight + 2 * tm.tmExternalLeading) * 5 / 4);
    EXPECT_EQ(grid->m_nDefColWidth, 10 * tm.tmAveCharWidth);
    ASSERT_EQ(grid->m_Cells.GetCount(), 1);
    EXPECT_EQ(grid->GetCell(0, 0)->m_pFont, &grid->m_Font);
    // Later sizes are points on the window's context, over the description of the font the
    // context has selected.
    LOGFONT current;
    ASSERT_TRUE(dc.GetCurrentFont()->GetLogFont(&current));
    grid->CreateFonts(12);
    ASSERT_TRUE(grid->m_Font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, MulDiv(12, dc.GetDeviceCaps(LOGPIXELSY), 72));
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, current.lfWeight);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

TEST_F(GridLiveModelTest, DocumentSizeGivesTheScrollRangesAndSteps)
{
    Build(30, 7);
    const int h = grid->m_nRowHeight;
    EXPECT_EQ(grid->m_sizeTotal, CSize(420, 30 * h));
    EXPECT_EQ(grid->m_sizePage, CSize(42, 30 * h / 50));
    EXPECT_EQ(grid->m_sizeLine, CSize(60, h));
    int lo = -1, hi = -1;
    grid->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 30 * h);
    grid->GetScrollRange(SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, 420);
    // A changed size resets the position when asked to; an unchanged one leaves it.
    grid->SetScrollPos(SB_VERT, 40);
    grid->UpdateScrollSize(1);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 40);
    grid->m_nRows = 31;
    grid->UpdateScrollSize(0);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 40);
    grid->m_nRows = 32;
    grid->UpdateScrollSize(1);
    EXPECT_EQ(grid->GetScrollPos(SB_VERT), 0);
    // No rows count as a hundred.
    grid->m_nRows = 0;
    grid->UpdateScrollSize(1);
    EXPECT_EQ(grid->m_nRows, 100);
    EXPECT_EQ(grid->m_sizeTotal.cy, 100 * h);
}

TEST_F(GridLiveModelTest, SelectingTellsOfTheColumnNeverOfTheRow)
{
    Build(6, 4);
    grid->Select(Cell(1, 1));
    EXPECT_EQ(Delivered(), (Notes{{GN_SELECTED, 1, 1}}));
    grid->Select(Cell(4, 3));
    EXPECT_EQ(Delivered(), (Notes{{GN_COLCHANGED, 4, 3}, {GN_SELECTED, 4, 3}}));
    EXPECT_EQ(grid->GetRow(), 4);
    grid->Select(Cell(2, 3));
    EXPECT_EQ(Delivered(), (Notes{{GN_SELECTED, 2, 3}}));
    // Selecting adds to the marks; deselecting clears them all.
    EXPECT_TRUE(Cell(4, 3)->m_bSelected);
    EXPECT_TRUE(Cell(2, 3)->m_bSelected);
    grid->DeselectAllCells();
    EXPECT_FALSE(Cell(4, 3)->m_bSelected);
    EXPECT_FALSE(Cell(2, 3)->m_bSelected);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(GridLiveModelTest, HighlightAndRowColoursTellOfEveryMoveOfTheCurrentRow)
{
    Build(6, 4);
    grid->SetRow(2);
    grid->SetCol(3);
    grid->HighLightRow(2, 1);
    EXPECT_TRUE(Delivered().empty());
    grid->HighLightRow(4, 1);
    EXPECT_EQ(Delivered(), (Notes{{GN_ROWCHANGED, 4, 3}}));
    for (int c = 1; c <= 4; ++c) {
        EXPECT_FALSE(Cell(2, c)->m_bHighlighted);
        EXPECT_TRUE(Cell(4, c)->m_bHighlighted);
        EXPECT_EQ(Cell(4, c)->m_bFill, 1);
    }
    // Switching off keeps the colour and the fill.
    grid->SetRowHLColor(4, 0x0000FF, 0);
    EXPECT_FALSE(Cell(4, 1)->m_bHighlighted);
    EXPECT_EQ(Cell(4, 1)->m_crHighlight, ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Cell(4, 1)->m_bFill, 1);
    EXPECT_TRUE(Delivered().empty());
    // A row outside the grid works on the first row.
    grid->SetRowHLColor(9, 0x0000FF, 1);
    EXPECT_EQ(Delivered(), (Notes{{GN_ROWCHANGED, 1, 3}}));
    EXPECT_TRUE(Cell(1, 2)->m_bHighlighted);
    EXPECT_EQ(Cell(1, 2)->m_crHighlight, 0x0000FFu);
    // Header rows that are not editable are coloured one by one, each a move of the row.
    grid->SetRow(5);
    grid->SetFixedRows(2, 0);
    EXPECT_EQ(Delivered(), (Notes{{GN_ROWCHANGED, 1, 3}, {GN_ROWCHANGED, 2, 3}}));
}

TEST_F(GridLiveModelTest, DeletingRowsHighlightsAndTellsOfTheNewCurrentRowOnce)
{
    Build(6, 3);
    grid->SetFixedRows(1, 1);
    grid->SetRow(3);
    grid->SetCol(2);
    grid->HighLightRow(3, 1);
    Delivered();
    grid->DeleteRows(2);
    EXPECT_EQ(Delivered(), (Notes{{GN_ROWCHANGED, 3, 2}}));
    EXPECT_EQ(grid->m_nRows, 4);
    EXPECT_EQ(grid->GetText(3, 1, 0), "5,1");
    EXPECT_TRUE(Cell(3, 1)->m_bHighlighted);
    // The block reaches the end: the new last row.
    grid->SetRow(4);
    grid->DeleteRows(5);
    EXPECT_EQ(Delivered(), (Notes{{GN_ROWCHANGED, 3, 2}}));
    EXPECT_EQ(grid->m_nRows, 3);
    EXPECT_EQ(grid->GetRow(), 3);
    EXPECT_TRUE(Cell(3, 2)->m_bHighlighted);
    // A header row is never deleted.
    grid->SetRow(1);
    grid->DeleteRows(1);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(grid->m_nRows, 3);
}

TEST_F(GridLiveModelTest, RepaintRequestsCoverTheScrolledCellAndItsHandles)
{
    Build(30, 7);
    grid->SetScrollPos(SB_VERT, 25);
    grid->SetScrollPos(SB_HORZ, 30);
    screen.Pump();
    grid->InvalObj(Cell(5, 3));
    CRect update;
    ASSERT_TRUE(grid->GetUpdateRect(&update));
    CRect expected = Cell(5, 3)->m_rcCell;
    expected.OffsetRect(-30, -25);
    EXPECT_EQ(update,
              CRect(expected.left - 5, expected.top - 6, expected.right + 6, expected.bottom + 5));
    screen.Pump();
    grid->InvalOneRow(0);
    grid->InvalOneRow(31);
    EXPECT_FALSE(grid->GetUpdateRect(&update));
    // Document and client coordinates differ by the scroll position; only the way to the
    // client normalises.
    CRect rc(100, 200, 50, 150);
    grid->DocToClient(rc);
    EXPECT_EQ(rc, CRect(20, 125, 70, 175));
    CRect back(100, 200, 50, 150);
    grid->ClientToDoc(back);
    EXPECT_EQ(back, CRect(130, 225, 80, 175));
    CPoint pt(10, 10);
    grid->DocToClient(pt);
    EXPECT_EQ(pt, CPoint(-20, -15));
    grid->ClientToDoc(pt);
    EXPECT_EQ(pt, CPoint(10, 10));
    CClientDC dc(grid.get());
    grid->OnPrepareDC(&dc, nullptr);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-30, -25));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    // A printing context starts at the document's origin.
    CDC printer;
    ASSERT_TRUE(printer.CreateRecordingDC(400, 300));
    printer.m_bPrinting = TRUE;
    printer.SetMapMode(MM_LOENGLISH);
    printer.SetViewportOrg(7, 7);
    grid->OnPrepareDC(&printer, nullptr);
    EXPECT_EQ(printer.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(printer.GetMapMode(), MM_TEXT);
}

TEST_F(GridLiveModelTest, DeselectingCommitsAnOpenEditorWithItsArithmetic)
{
    Build(4, 3);
    CCellObj* cell = Cell(2, 2);
    cell->m_nNumberType = 2;
    cell->m_strNumberFormat = "%.5g";
    grid->OpenCell(cell, "1+1");
    ASSERT_TRUE(cell->IsOpen());
    grid->DeselectAllCells();
    EXPECT_FALSE(cell->IsOpen());
    EXPECT_EQ(cell->m_strText, "2");
}

TEST_F(GridLiveModelTest, ARangeRepaintMakesItsMarksKnownToAPartialDeselection)
{
    Build(8, 4);
    vrk::grid::DeselectKnownCellsOnly(true);
    struct Restore
    {
        ~Restore() { vrk::grid::DeselectKnownCellsOnly(false); }
    } restore;
    Cell(5, 3)->m_bSelected = 1; // set by the host, then repainted with its range
    Cell(7, 4)->m_bSelected = 1; // outside the range: never shown
    ASSERT_TRUE(grid->SelectRange(4, 2, 6, 3));
    grid->SetBkColor(0x00FF00);
    grid->DeselectAllCells();
    EXPECT_FALSE(Cell(5, 3)->m_bSelected);
    EXPECT_TRUE(Cell(7, 4)->m_bSelected);
}

} // namespace
