// A cell's in-place editor over a live grid window on the headless screen: where and how it is
// made, what it shows and selects, and how its text moves to and from the cell.
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include "GridTestHost.h"

#include <gtest/gtest.h>

#include <memory>

using vrk::display::HeadlessScreen;

namespace {

class CellEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gridtest::MakeFrameAndGrid(host, grid);
        if (HasFatalFailure())
            return;
        grid->SetCols(4);
        for (int c = 1; c <= 4; ++c)
            grid->SetColWidth(c, 150);
        grid->SetRows(40);
        grid->UpdateCells(0);
        cell = grid->GetCell(5, 2);
        cell->m_strText = "ab";
        screen.Pump();
    }
    void TearDown() override
    {
        grid.reset();
        host.DestroyWindow();
        screen.Pump();
        EXPECT_EQ(vrk::ui::WindowManager::Get().WindowCount(), 0u);
    }
    // Opens the cell's editor as the grid does, on a context prepared with the scroll origin.
    void Open(const char* text, bool bProperties = false)
    {
        CClientDC dc(grid.get());
        grid->OnPrepareDC(&dc, nullptr);
        if (bProperties)
            cell->OnEditProperties(grid.get(), &dc);
        else
            cell->OnEditData(grid.get(), &dc, text);
    }
    CEdit* Editor() { return static_cast<CEdit*>(grid->GetDlgItem(CCellObj::editorId)); }
    CString EditorText()
    {
        CString s;
        cell->m_Edit.GetWindowText(s);
        return s;
    }
    CPoint Selection()
    {
        int start = -1, end = -1;
        cell->m_Edit.GetSel(start, end);
        return CPoint(start, end);
    }

    HeadlessScreen screen;
    CFrameWnd host;
    std::unique_ptr<CGridCtrl> grid;
    CCellObj* cell = nullptr;
};

TEST_F(CellEditorTest, EditingOpensOverTheScrolledCellWithEverythingSelected)
{
    grid->SetScrollPos(SB_VERT, 3 * grid->m_nRowHeight);
    grid->SetScrollPos(SB_HORZ, 100);
    Open("12.5");
    ASSERT_TRUE(cell->IsOpen());
    ASSERT_EQ(Editor(), &cell->m_Edit);
    EXPECT_EQ(cell->m_Edit.GetDlgCtrlID(), 2009);
    EXPECT_EQ(cell->m_Edit.GetStyle(), 0x50800080u);
    CRect rc;
    cell->m_Edit.GetWindowRect(&rc);
    grid->ScreenToClient(&rc);
    CRect expected = cell->m_rcCell;
    expected.OffsetRect(-100, -3 * grid->m_nRowHeight);
    EXPECT_EQ(rc, expected);
    EXPECT_EQ(EditorText(), "12.5");
    EXPECT_EQ(Selection(), CPoint(0, 4));
    EXPECT_EQ(CWnd::GetFocus(), &cell->m_Edit);
    EXPECT_EQ(cell->m_strOldText, "ab");
    EXPECT_EQ(cell->m_strText, "ab"); // the cell keeps its text until the editor closes
    cell->OnClose(0);
    EXPECT_FALSE(cell->IsOpen());
    // Without a text the editor starts from the cell's own.
    Open(nullptr);
    EXPECT_EQ(EditorText(), "ab");
    EXPECT_EQ(Selection(), CPoint(0, 2));
    cell->OnClose(0);
}

TEST_F(CellEditorTest, PropertiesEditorNeitherSelectsNorTakesTheFocus)
{
    grid->SetFocus();
    Open(nullptr, true);
    ASSERT_TRUE(cell->IsOpen());
    EXPECT_EQ(cell->m_Edit.GetDlgCtrlID(), 2009);
    EXPECT_EQ(cell->m_Edit.GetStyle(), 0x50800000u);
    EXPECT_EQ(EditorText(), "ab");
    EXPECT_EQ(Selection().x, Selection().y);
    EXPECT_NE(CWnd::GetFocus(), &cell->m_Edit);
    EXPECT_EQ(cell->m_strOldText, "ab");
    cell->OnClose(0);
    // No context, no editor.
    cell->OnEditProperties(grid.get(), nullptr);
    EXPECT_FALSE(cell->IsOpen());
}

TEST_F(CellEditorTest, UpdateDataMovesTextBothWaysOnlyWhileOpen)
{
    cell->UpdateData(0);
    cell->UpdateData(1);
    EXPECT_EQ(cell->m_strText, "ab");
    Open("7");
    cell->m_Edit.SetWindowText("1+1");
    cell->UpdateData(1);
    EXPECT_EQ(cell->m_strText, "1+1");
    cell->m_strText = "hello";
    cell->UpdateData(0);
    EXPECT_EQ(EditorText(), "hello");
    EXPECT_EQ(Selection(), CPoint(5, 5)); // the caret at the end
    // Cancelling gives back the text from before the editor opened, whatever was saved since.
    cell->OnClose(0);
    EXPECT_FALSE(cell->IsOpen());
    EXPECT_EQ(cell->m_strText, "ab");
    EXPECT_EQ(cell->SendMessageToEdit(nullptr), 0);
}

TEST_F(CellEditorTest, OpeningAsksTheEditableSwitch)
{
    CClientDC dc(grid.get());
    grid->OnPrepareDC(&dc, nullptr);
    cell->EnableEdit(0);
    cell->OnOpen(grid.get(), &dc, "5");
    EXPECT_FALSE(cell->IsOpen());
    cell->EnableEdit(1);
    cell->OnOpen(grid.get(), &dc, "5");
    ASSERT_TRUE(cell->IsOpen());
    EXPECT_EQ(EditorText(), "5");
    cell->OnClose(1);
    EXPECT_EQ(cell->m_strText, "5");
}

} // namespace
