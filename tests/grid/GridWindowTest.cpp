// The grid as a window, driven through the headless screen: notifications in order, the
// in-place editor, keys, scrolling under the fixed rows and columns, the wheel and painting.
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/grid/GridOptions.h>
#include <vrk07/grid/detail/GridPaint.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include "GridTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using vrk::display::HeadlessScreen;

namespace {

using gridtest::Host;

class GridWindowTest : public ::testing::Test
{
protected:
    static constexpr DWORD kBars = WS_HSCROLL | WS_VSCROLL;

    void SetUp() override { Make(kBars); }
    void TearDown() override
    {
        vrk::grid::PaintEveryCell(false);
        grid.reset();
        host.DestroyWindow();
        screen.Pump();
        EXPECT_EQ(vrk::ui::WindowManager::Get().WindowCount(), 0u);
    }
    // A 20 x 5 grid with one fixed row and one fixed column (neither editable), columns of 60.
    void Make(DWORD bars)
    {
        if (!host.m_hWnd) {
            ASSERT_TRUE(host.Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 420, 340)));
        }
        grid = std::make_unique<CGridCtrl>();
        ASSERT_TRUE(
            grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE | bars, CRect(0, 0, 400, 300), &host));
        grid->SetCols(5);
        for (int c = 1; c <= 5; ++c)
            grid->SetColWidth(c, 60);
        grid->SetRows(20);
        grid->UpdateCells(0);
        grid->SetFixedRows(1, 0);
        grid->SetFixedCols(1, 0);
        for (int r = 2; r <= 20; ++r)
            for (int c = 2; c <= 5; ++c)
                grid->SetText(r, c, CString(std::to_string(r * 10 + c).c_str()));
        grid->SetRow(1);
        grid->SetCol(1);
        screen.Pump();
        host.notes.clear();
        h = grid->m_nRowHeight;
    }
    // The client point in the middle of cell (row, col), 1-based, at the current scroll.
    CPoint At(int row, int col)
    {
        CRect rc = grid->GetCell(row - 1, col - 1)->m_rcCell;
        grid->DocToClient(rc);
        return rc.CenterPoint();
    }
    CCellObj* Cell(int row, int col) { return grid->GetCell(row - 1, col - 1); }
    CEdit* Editor() { return static_cast<CEdit*>(grid->GetDlgItem(CCellObj::editorId)); }
    CPoint Scroll() { return grid->GetDeviceScrollPosition(); }
    BOOL Wheel(int delta)
    {
        MSG msg{};
        msg.hwnd = grid->m_hWnd;
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
        msg.lParam = MAKELPARAM(10, 10);
        return grid->PreTranslateMessage(&msg);
    }

    HeadlessScreen screen;
    Host host;
    std::unique_ptr<CGridCtrl> grid;
    int h = 0;
};

using Note = Host::Note;

TEST_F(GridWindowTest, ClickSelectsHighlightsAndTellsTheParentInOrder)
{
    ASSERT_GT(h, 0);
    screen.Click(grid.get(), At(3, 4));
    EXPECT_EQ(host.notes, (std::vector<Note>{
                              {GN_ROWCHANGED, 3, 1}, {GN_COLCHANGED, 3, 4}, {GN_SELECTED, 3, 4}}));
    EXPECT_EQ(CWnd::GetFocus(), grid.get());
    EXPECT_TRUE(Cell(3, 4)->m_bSelected);
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(Cell(3, c)->m_bHighlighted) << c;
    // Same column, another row: no column change.
    host.notes.clear();
    screen.Click(grid.get(), At(5, 4));
    EXPECT_EQ(host.Messages(), (std::vector<UINT>{GN_ROWCHANGED, GN_SELECTED}));
    EXPECT_FALSE(Cell(3, 4)->m_bSelected);
    EXPECT_FALSE(Cell(3, 2)->m_bHighlighted);
    // The same cell again: only the selection.
    host.notes.clear();
    screen.Click(grid.get(), At(5, 4));
    EXPECT_EQ(host.Messages(), (std::vector<UINT>{GN_SELECTED}));
    // A header that is not editable only clears the selection.
    host.notes.clear();
    screen.Click(grid.get(), At(1, 3));
    EXPECT_TRUE(host.notes.empty());
    EXPECT_FALSE(Cell(5, 4)->m_bSelected);
    EXPECT_EQ(grid->GetRow(), 5);
}

TEST_F(GridWindowTest, SelectedCellShowsItsRowHighlightAndTrackerOnScreen)
{
    screen.Click(grid.get(), At(3, 3));
    const CRect rc = Cell(3, 3)->m_rcCell;
    const int y = rc.CenterPoint().y;
    EXPECT_EQ(screen.GetPixel(grid.get(), rc.right - 6, y), ::GetSysColor(COLOR_HIGHLIGHT));
    // The tracker inverts the highlight at the cell's corners.
    EXPECT_NE(screen.GetPixel(grid.get(), rc.left + 1, rc.top + 1), ::GetSysColor(COLOR_HIGHLIGHT));
    const CRect other = Cell(6, 3)->m_rcCell;
    EXPECT_EQ(screen.GetPixel(grid.get(), other.right - 6, other.CenterPoint().y),
              RGB(255, 255, 255));
}

TEST_F(GridWindowTest, TypingOpensTheEditorAndEnterEvaluatesTheArithmetic)
{
    screen.Click(grid.get(), At(4, 3));
    grid->SetText(2.5, "%.5g", 0);
    host.notes.clear();
    screen.TypeText("2");
    ASSERT_TRUE(Cell(4, 3)->IsOpen());
    ASSERT_NE(Editor(), nullptr);
    CString shown;
    Editor()->GetWindowText(shown);
    EXPECT_EQ(shown, "2");
    EXPECT_EQ(Editor()->GetCaretIndex(), 1);
    EXPECT_EQ(CWnd::GetFocus(), Editor());
    screen.TypeText("*3.5");
    EXPECT_EQ(Cell(4, 3)->m_strText, "2*3.5");
    EXPECT_EQ(host.notes.back(), (Note{GN_TEXTCHANGED, 4, 3}));
    screen.KeyPress(VK_RETURN);
    EXPECT_FALSE(Cell(4, 3)->IsOpen());
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid->GetText(4, 3, 0), "7");
    EXPECT_EQ(grid->GetText(4, 3, 1), "2.5");
}

// Keys typed faster than the editor opens were queued for the grid; they all reach the editor.
TEST_F(GridWindowTest, KeysQueuedBehindTheOpeningKeyReachTheEditor)
{
    auto& wm = vrk::ui::WindowManager::Get();
    struct Input
    {
        bool key;
        UINT code;
    };
    struct Case
    {
        std::vector<Input> typed; // injected at once, before anything is dispatched
        const char* shown;
    };
    const Case cases[] = {
        {{{false, '1'}, {false, '7'}}, "17"},
        {{{false, '2'}, {false, '*'}, {false, '3'}, {false, '.'}, {false, '5'}}, "2*3.5"},
        {{{false, '1'}, {false, '2'}, {true, VK_LEFT}, {false, '3'}}, "132"},
        {{{false, '4'}, {false, '5'}, {false, 0x08}, {false, '6'}}, "46"},
        {{{false, '8'}, {false, '9'}, {true, VK_HOME}, {false, '-'}}, "-89"},
        // Keys that become their characters only when they are dispatched.
        {{{true, '4'}, {true, '2'}, {true, VK_OEM_PERIOD}, {true, '5'}}, "42.5"},
    };
    DWORD time = 1000;
    for (const Case& c : cases) {
        screen.Click(grid.get(), At(4, 3));
        ASSERT_FALSE(Cell(4, 3)->IsOpen());
        for (const Input& in : c.typed) {
            if (in.key) {
                wm.InjectKey(in.code, true, ++time);
                wm.InjectKey(in.code, false, ++time);
            } else {
                wm.InjectChar(in.code, ++time);
            }
        }
        screen.Pump();
        ASSERT_TRUE(Cell(4, 3)->IsOpen()) << c.shown;
        CString shown;
        Editor()->GetWindowText(shown);
        EXPECT_EQ(shown, c.shown);
        screen.KeyPress(VK_ESCAPE);
    }
    // Through the screen's own typing, with the arithmetic on Enter.
    grid->SetText(4, 3, "");
    grid->SetText(1.5, "%.5g", 0);
    screen.TypeText("17*2");
    screen.KeyPress(VK_RETURN);
    EXPECT_EQ(grid->GetText(4, 3, 0), "34");
    // A closed cell still lets the characters that start no edit go on.
    screen.TypeText(" 5");
    EXPECT_TRUE(Cell(4, 3)->IsOpen());
    CString shown;
    Editor()->GetWindowText(shown);
    EXPECT_EQ(shown, "5");
}

// By default DeselectAllCells asks every cell, so a mark the host set by hand and never showed
// is cleared like any other, and so is every open editor.
TEST_F(GridWindowTest, DeselectingClearsEveryMarkByDefault)
{
    ASSERT_FALSE(vrk::grid::DeselectsKnownCellsOnly());
    Cell(20, 5)->m_bSelected = 1; // never shown
    Cell(3, 3)->m_bSelected = 1;
    {
        CClientDC dc(grid.get());
        grid->OnPrepareDC(&dc, nullptr);
        Cell(7, 1)->OnEditData(grid.get(), &dc, "4");
    }
    ASSERT_TRUE(Cell(7, 1)->IsOpen());
    grid->DeselectAllCells();
    EXPECT_FALSE(Cell(20, 5)->m_bSelected);
    EXPECT_FALSE(Cell(3, 3)->m_bSelected);
    EXPECT_FALSE(Cell(7, 1)->IsOpen());
    EXPECT_EQ(Cell(7, 1)->m_strText, "4");
}

// With DeselectKnownCellsOnly, DeselectAllCells asks only the cells it knows of; every mark that
// was selected, shown or asked to repaint is among them, and so is every open editor of the
// grid's cells.
TEST_F(GridWindowTest, DeselectingReachesEveryKnownMarkAndEveryOpenEditor)
{
    vrk::grid::DeselectKnownCellsOnly(true);
    struct Restore
    {
        ~Restore() { vrk::grid::DeselectKnownCellsOnly(false); }
    } restore;
    ASSERT_GT(20 * h, 300) << "row 20 has to lie outside the view";
    // Marks a host sets by hand: repainted, shown by a paint, or neither.
    Cell(18, 4)->m_bSelected = 1;
    grid->InvalObj(Cell(18, 4));
    Cell(3, 3)->m_bSelected = 1;
    grid->Invalidate(FALSE);
    screen.Pump();
    Cell(20, 5)->m_bSelected = 1; // never shown: the grid does not know of it
    // Editors opened past the grid: the host's own call, and a cell moved by InsertRows.
    CCellObj* far = Cell(17, 2);
    far->m_nNumberType = 2;
    far->m_strNumberFormat = "%.5g";
    {
        CClientDC dc(grid.get());
        grid->OnPrepareDC(&dc, nullptr);
        far->OnEditData(grid.get(), &dc, "1+1");
    }
    ASSERT_TRUE(far->IsOpen());
    screen.Click(grid.get(), At(6, 2));
    EXPECT_FALSE(far->IsOpen());
    EXPECT_EQ(far->m_strText, "2");
    EXPECT_FALSE(Cell(18, 4)->m_bSelected);
    EXPECT_FALSE(Cell(3, 3)->m_bSelected);
    EXPECT_TRUE(Cell(20, 5)->m_bSelected);
    EXPECT_TRUE(Cell(6, 2)->m_bSelected);
    Cell(20, 5)->m_bSelected = 0;

    // Rows inserted above a mark renumber it; a marked cell the host deleted through the list is
    // forgotten safely.
    CCellObj* moved = Cell(10, 3);
    moved->m_bSelected = 1;
    grid->InvalObj(moved);
    CCellObj* gone = Cell(12, 3);
    gone->m_bSelected = 1;
    grid->InvalObj(gone);
    grid->SetRow(8);
    grid->InsertRows(1);
    ASSERT_EQ(moved->m_nRow, 10);
    grid->m_Cells.RemoveAt(grid->m_Cells.Find(gone));
    delete gone;
    grid->m_Cells.AddTail(new CCellObj(CRect(), "", 12, 2)); // the list stays complete
    grid->DeselectAllCells();
    EXPECT_FALSE(moved->m_bSelected);
    EXPECT_FALSE(Cell(6, 2)->m_bSelected);

    // Another grid's open editor is not this grid's business.
    CGridCtrl other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host));
    other.OpenCell(other.GetCell(0, 0), "9");
    ASSERT_TRUE(other.GetCell(0, 0)->IsOpen());
    grid->DeselectAllCells();
    EXPECT_TRUE(other.GetCell(0, 0)->IsOpen());
    other.DestroyWindow();
}

TEST_F(GridWindowTest, EditorArithmeticByNumberType)
{
    struct Case
    {
        int type;
        const char* format;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {2, "%.5g", "2*3.5", "7"},
        {1, "%d", "7/2", "3"},
        {1, "%d", "-7/2", "-7"},
        {2, "%.4g", "1+2*3", "3"},
        {0, "%.4g", "1+1", "1+1"},
        {2, "%.4g", "5", "5"},
        {2, "%.4g", "-5", "-5"},
        {1, "%d", "3e9*2", "2147483647"}, // saturates
        {1, "%d", "-3e9-1", "-2147483648"},
        {1, "%d", "1/0", "1/0"},   // no int for infinity: as typed
        {2, "%.4g", "1/0", "inf"}, // the format prints infinity
        {2, "%s", "1+1", "2"},     // a host format that is no real conversion
        {1, "%n", "2+2", "4"},
    };
    for (const Case& c : cases) {
        CCellObj* cell = Cell(6, 2);
        cell->m_nNumberType = c.type;
        cell->m_strNumberFormat = c.format;
        grid->OpenCell(cell, c.typed);
        ASSERT_TRUE(cell->IsOpen()) << c.typed;
        grid->CloseCell(cell, 1);
        EXPECT_EQ(cell->m_strText, c.result) << c.typed;
    }
}

TEST_F(GridWindowTest, EscapeRestoresAndFixedOrLockedCellsRefuseTyping)
{
    screen.Click(grid.get(), At(4, 3));
    const CString before = Cell(4, 3)->m_strText;
    screen.TypeText("7");
    ASSERT_TRUE(Cell(4, 3)->IsOpen());
    screen.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(Cell(4, 3)->IsOpen());
    EXPECT_EQ(Cell(4, 3)->m_strText, before);
    // Characters that start no edit go on to the window.
    screen.TypeText(" +");
    EXPECT_FALSE(Cell(4, 3)->IsOpen());
    // A locked column opens nothing; its cells still select.
    grid->EnableColEditale(3, 0);
    screen.Click(grid.get(), At(4, 3));
    screen.TypeText("7");
    EXPECT_FALSE(Cell(4, 3)->IsOpen());
    screen.KeyPress(VK_F9);
    EXPECT_FALSE(Cell(4, 3)->IsOpen());
    // The fixed column is swallowed unless editable.
    grid->SetRow(4);
    grid->SetCol(1);
    Cell(4, 1)->m_bEditable = 1;
    screen.TypeText("7");
    EXPECT_FALSE(Cell(4, 1)->IsOpen());
    grid->m_bFixedColsEditable = 1;
    screen.TypeText("7");
    EXPECT_TRUE(Cell(4, 1)->IsOpen());
}

// Enter and Escape belong to editors of the scrolled rows; an editor of a header stays open.
TEST_F(GridWindowTest, EnterAndEscapeLeaveAHeaderEditorOpen)
{
    grid->SetFixedRows(1, 1);
    grid->SetRow(1);
    grid->SetCol(3);
    grid->SetFocus();
    screen.TypeText("7");
    ASSERT_TRUE(Cell(1, 3)->IsOpen());
    for (UINT key : {VK_RETURN, VK_ESCAPE, VK_F9}) {
        screen.KeyPress(key);
        EXPECT_TRUE(Cell(1, 3)->IsOpen()) << key;
    }
    CString shown;
    Editor()->GetWindowText(shown);
    EXPECT_EQ(shown, "7");
    // F9 opens no header either.
    grid->CloseCell(Cell(1, 3), 0);
    screen.KeyPress(VK_F9);
    EXPECT_FALSE(Cell(1, 3)->IsOpen());
}

TEST_F(GridWindowTest, DoubleClickOpensAndTellsTheParentEvenWithoutAnEditor)
{
    auto opened = [&](int row, int col) {
        return std::count(host.notes.begin(), host.notes.end(), Note{GN_CELLOPENED, row, col});
    };
    screen.DoubleClick(grid.get(), At(5, 2));
    EXPECT_TRUE(Cell(5, 2)->IsOpen());
    EXPECT_EQ(opened(5, 2), 1);
    EXPECT_FALSE(Cell(5, 2)->m_bSelected); // the second press cleared the mark
    // A click elsewhere commits the open editor.
    screen.Click(grid.get(), At(7, 2));
    EXPECT_FALSE(Cell(5, 2)->IsOpen());
    Cell(8, 4)->m_bEditable = 0;
    host.notes.clear();
    screen.DoubleClick(grid.get(), At(8, 4));
    EXPECT_FALSE(Cell(8, 4)->IsOpen());
    EXPECT_EQ(opened(8, 4), 1);
}

// The host changed the fixed count by hand after the fixed rows were built: the cells of the
// former fixed rows still move with the scroll and lie over the rows scrolled beneath them. A
// double-click finds every cell under the pointer, the scrolled one first.
TEST_F(GridWindowTest, DoubleClickFindsShiftedHeadersTheFixedCountNoLongerCovers)
{
    grid->SetFixedRows(3, 0);
    grid->m_nFixedRows = 1;
    for (int i = 0; i < 4; ++i)
        grid->OnVScroll(SB_LINEDOWN, 0, nullptr);
    ASSERT_EQ(Cell(3, 3)->m_rcCell.top, Cell(7, 3)->m_rcCell.top);
    host.notes.clear();
    grid->OnLButtonDblClk(0, At(7, 3));
    std::vector<Note> opened;
    for (const Note& n : host.notes)
        if (n.msg == GN_CELLOPENED)
            opened.push_back(n);
    EXPECT_EQ(opened, (std::vector<Note>{{GN_CELLOPENED, 7, 3}, {GN_CELLOPENED, 3, 3}}));
}

TEST_F(GridWindowTest, ArrowKeysMoveTheSelectionWithinTheGrid)
{
    screen.Click(grid.get(), At(2, 2));
    struct Step
    {
        UINT key;
        UINT flags;
        int row, col;
    };
    const Step steps[] = {
        {VK_UP, 0, 2, 2},   // the fixed row is not editable: stays
        {VK_LEFT, 0, 2, 2}, // nor the fixed column
        {VK_RIGHT, 0, 2, 3},       {VK_DOWN, 0, 3, 3}, {VK_RIGHT, MK_SHIFT, 3, 3},
        {VK_LEFT, MK_SHIFT, 3, 2}, {VK_NEXT, 0, 3, 2}, {VK_PRIOR, 0, 3, 2},
    };
    for (const Step& s : steps) {
        screen.KeyPress(s.key, s.flags);
        EXPECT_EQ(grid->GetRow(), s.row) << s.key;
        EXPECT_EQ(grid->GetCol(), s.col) << s.key;
        EXPECT_TRUE(Cell(s.row, s.col)->m_bSelected) << s.key;
    }
    EXPECT_EQ(Scroll(), CPoint(0, 0)); // Page keys do not scroll
    for (int i = 0; i < 30; ++i)
        screen.KeyPress(VK_DOWN);
    EXPECT_EQ(grid->GetRow(), 20);
    // Moving down kept the current cell in view a line at a time.
    CRect rc = Cell(20, 2)->m_rcCell;
    grid->DocToClient(rc);
    CRect client;
    grid->GetClientRect(&client);
    EXPECT_LE(rc.bottom, client.bottom);
    EXPECT_GT(Scroll().y, 0);
    // Any other direction is a place on the diagonal.
    grid->MoveSelection(4);
    EXPECT_EQ(grid->GetRow(), 5);
    EXPECT_EQ(grid->GetCol(), 5);
    EXPECT_TRUE(Cell(5, 5)->m_bSelected);
    grid->MoveSelection(7); // no column 8: the selection is left empty
    EXPECT_FALSE(Cell(5, 5)->m_bSelected);
    EXPECT_EQ(grid->GetRow(), 5);
}

TEST_F(GridWindowTest, UpAndDownCommitTheEditorLeftAndRightMoveItsCaret)
{
    screen.Click(grid.get(), At(3, 3));
    Cell(3, 3)->m_nNumberType = 2;
    // Keys go to the window that has the focus when they are typed: the editor opens with the
    // first one.
    screen.TypeText("1");
    screen.TypeText("+1");
    screen.KeyPress(VK_LEFT);
    EXPECT_EQ(Editor()->GetCaretIndex(), 2);
    EXPECT_EQ(grid->GetCol(), 3);
    screen.KeyPress(VK_DOWN);
    EXPECT_EQ(Cell(3, 3)->m_strText, "2");
    EXPECT_EQ(grid->GetRow(), 4);
}

TEST_F(GridWindowTest, ContentAndColourOperationsTellOnlyOfRowMovesAndNeverRepaint)
{
    // Writing into a cell whose editor is open throws the editor's text away first.
    screen.Click(grid.get(), At(4, 3));
    screen.TypeText("9*9");
    ASSERT_TRUE(Cell(4, 3)->IsOpen());
    grid->SetText(5);
    EXPECT_FALSE(Cell(4, 3)->IsOpen());
    EXPECT_EQ(grid->GetText(4, 3, 0), "5");
    screen.Pump();
    host.notes.clear();

    CRect update;
    struct Step
    {
        const char* what;
        std::function<void()> run;
        std::vector<Note> told;
        int row, col; // current afterwards
    };
    const Step steps[] = {
        {"text elsewhere", [&] { grid->SetText(6, 2, "x"); }, {}, 6, 2},
        {"row colour, same row", [&] { grid->SetRowBkColor(6, 0x0000FF); }, {}, 6, 2},
        {"row colour, other row",
         [&] { grid->SetRowBkColor(9, 0x00FF00); },
         {{GN_ROWCHANGED, 9, 2}},
         9,
         2},
        {"column colour", [&] { grid->SetColBkColor(4, 0xFF0000); }, {}, 9, 4},
        {"cell colour", [&] { grid->SetCellBkColor(3, 5, 0x123456); }, {}, 3, 5},
        {"real", [&] { grid->SetText(2.0, "", 0); }, {}, 3, 5},
        {"locked column", [&] { grid->EnableColEditale(2, 0); }, {}, 3, 2},
    };
    for (const Step& s : steps) {
        s.run();
        screen.Pump();
        EXPECT_EQ(host.notes, s.told) << s.what;
        EXPECT_EQ(grid->GetRow(), s.row) << s.what;
        EXPECT_EQ(grid->GetCol(), s.col) << s.what;
        EXPECT_FALSE(grid->GetUpdateRect(&update)) << s.what;
        host.notes.clear();
    }
    // Later colours win: row 9 green but for the blue column 4 and the yellow locked column 2.
    const COLORREF row9[] = {0x00FF00, 0x00FFFF, 0x00FF00, 0xFF0000, 0x00FF00};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(Cell(9, c)->m_FillBrush.lbColor, row9[c - 1]) << c;
    EXPECT_EQ(Cell(6, 3)->m_FillBrush.lbColor, 0x0000FFu);
    EXPECT_EQ(Cell(10, 4)->m_FillBrush.lbColor, 0xFF0000u);
    EXPECT_EQ(Cell(3, 5)->m_FillBrush.lbColor, 0x123456u);
    EXPECT_EQ(Cell(3, 5)->m_bFill, 1);
}

TEST_F(GridWindowTest, ScrollRequestsByCode)
{
    const int total = grid->m_sizeTotal.cy;
    ASSERT_EQ(total, 20 * h);
    struct Case
    {
        UINT code;
        int from;
        UINT pos;
        int to;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 0, h},      {SB_LINEDOWN, total - 5, 0, total},
        {SB_LINEUP, 5, 0, 0},        {SB_PAGEDOWN, 0, 0, grid->m_sizePage.cy},
        {SB_PAGEUP, 3, 0, 0},        {SB_THUMBPOSITION, 40, 99, 40},
        {SB_THUMBTRACK, 40, 99, 99}, {SB_TOP, 40, 0, 0},
        {SB_BOTTOM, 40, 0, total},   {SB_ENDSCROLL, 40, 0, 40},
    };
    for (const Case& c : cases) {
        grid->SetScrollPos(SB_VERT, c.from);
        grid->OnVScroll(c.code, c.pos, nullptr);
        EXPECT_EQ(Scroll().y, c.to) << c.code;
    }
}

TEST_F(GridWindowTest, RequestsBeyondTheDocumentLeaveTheHeadersInPlace)
{
    const CRect header = Cell(1, 3)->m_rcCell;
    const int total = grid->m_sizeTotal.cy;
    grid->OnVScroll(SB_THUMBTRACK, static_cast<UINT>(total + 5000), nullptr);
    EXPECT_EQ(Scroll().y, total);
    CRect moved = header;
    moved.OffsetRect(0, total);
    EXPECT_EQ(Cell(1, 3)->m_rcCell, moved);
    grid->OnScroll(1, CPoint(0, total), CPoint(0, -300));
    EXPECT_EQ(Scroll().y, 0);
    EXPECT_EQ(Cell(1, 3)->m_rcCell, header);
    grid->OnScroll(2, CPoint(0, 0), CPoint(50, 50)); // no such bar
    EXPECT_EQ(Scroll(), CPoint(0, 0));
    EXPECT_EQ(Cell(1, 3)->m_rcCell, header);
}

TEST_F(GridWindowTest, FixedCellsStayPutWhileTheRestScrolls)
{
    const CRect header = Cell(1, 3)->m_rcCell;
    const CRect rowHead = Cell(6, 1)->m_rcCell;
    grid->OnVScroll(SB_LINEDOWN, 0, nullptr);
    grid->OnVScroll(SB_LINEDOWN, 0, nullptr);
    grid->OnVScroll(SB_LINEDOWN, 0, nullptr);
    grid->OnHScroll(SB_LINEDOWN, 0, nullptr);
    const CPoint s = Scroll();
    EXPECT_EQ(s, CPoint(grid->m_sizeLine.cx, 3 * h));
    // Header rows move down with the scroll, header columns right: on screen they stay.
    CRect moved = header;
    moved.OffsetRect(0, s.y);
    EXPECT_EQ(Cell(1, 3)->m_rcCell, moved);
    moved = rowHead;
    moved.OffsetRect(s.x, 0);
    EXPECT_EQ(Cell(6, 1)->m_rcCell, moved);
    EXPECT_EQ(Cell(1, 1)->m_rcCell.TopLeft(), CPoint(s.x, s.y));
    // The header band in document coordinates covers the shifted header cells.
    CRect band = grid->m_rcFixedRows;
    grid->ClientToDoc(band);
    CRect both;
    EXPECT_TRUE(both.IntersectRect(&band, &Cell(1, 4)->m_rcCell));
    // On screen: the header row's menu colour at the top, the row heads' yellow at the left.
    screen.Pump();
    EXPECT_EQ(screen.GetPixel(grid.get(), 150, h / 2), ::GetSysColor(COLOR_MENU));
    EXPECT_EQ(screen.GetPixel(grid.get(), 20, 3 * h + h / 2), RGB(0xFF, 0xFF, 0x00));
    // Scrolling back puts everything where it was.
    grid->OnScrollBy(CSize(-s.x, -s.y), 1);
    EXPECT_EQ(Scroll(), CPoint(0, 0));
    EXPECT_EQ(Cell(1, 3)->m_rcCell, header);
    EXPECT_EQ(Cell(6, 1)->m_rcCell, rowHead);
    EXPECT_EQ(grid->OnScrollBy(CSize(-5, -5), 1), 0); // nothing left to move
}

TEST_F(GridWindowTest, WheelScrollsThroughPreTranslateMessage)
{
    const int page = grid->m_sizePage.cy;
    struct Case
    {
        int from;
        int delta;
        int to;
        BOOL handled;
    };
    const int notch = std::min(3 * h, page);
    const Case cases[] = {
        {0, -120, notch, TRUE},
        {page * 2, 40, page, TRUE}, // one line up rounds to -1: a whole page
        {page * 2, -40, page * 2 + std::min(h, page), TRUE},
        {0, 120, 0, FALSE},                // nothing to move
        {0, -1200, page, TRUE},            // limited to a page downward
        {10 * h, 120, 7 * h, TRUE},        // upward three lines, whatever the page
        {10 * h, 20, 10 * h - page, TRUE}, // -0.5 line rounds away from zero: a page
    };
    for (const Case& c : cases) {
        grid->SetScrollPos(SB_VERT, c.from);
        EXPECT_EQ(Wheel(c.delta), c.handled) << c.delta;
        EXPECT_EQ(Scroll().y, c.to) << c.delta;
    }
    // The real wheel over the grid, and over its editor, goes the same way.
    grid->SetScrollPos(SB_VERT, 0);
    grid->SetFocus();
    screen.Wheel(grid.get(), CPoint(100, 100), -120);
    EXPECT_EQ(Scroll().y, notch);
    screen.Click(grid.get(), At(3, 3));
    screen.TypeText("5");
    ASSERT_NE(Editor(), nullptr);
    screen.Wheel(Editor(), CPoint(2, 2), -120);
    EXPECT_EQ(Scroll().y, 2 * notch);
    EXPECT_TRUE(Cell(3, 3)->IsOpen()); // the wheel scrolls without closing the editor
}

// Three lines a notch, limited to a page downward only.
TEST_F(GridWindowTest, WheelStepsByLinesUnderAPage)
{
    struct Case
    {
        int line, page, from, delta, to;
    };
    const Case cases[] = {
        {20, 100, 0, -120, 60},   {40, 100, 0, -120, 100},  {20, 100, 0, -240, 100},
        {20, 100, 200, 120, 140}, {40, 100, 200, 240, 0},   {20, 100, 200, 40, 100},
        {20, 100, 200, -40, 220}, {20, 100, 200, -19, 200},
    };
    for (const Case& c : cases) {
        grid->m_sizeLine.cy = c.line;
        grid->m_sizePage.cy = c.page;
        grid->SetScrollPos(SB_VERT, c.from);
        Wheel(c.delta);
        EXPECT_EQ(Scroll().y, c.to) << c.line << " " << c.from << " " << c.delta;
    }
}

TEST_F(GridWindowTest, WheelWithoutScrollBarsIsNotHandled)
{
    Make(0);
    EXPECT_FALSE(Wheel(-120));
    Make(WS_HSCROLL);
    EXPECT_TRUE(Wheel(-120));
    EXPECT_GT(Scroll().x, 0);
    // Sideways a wheel that cannot move still counts as handled.
    grid->SetScrollPos(SB_HORZ, 0);
    EXPECT_TRUE(Wheel(120));
    EXPECT_EQ(Scroll().x, 0);
}

TEST_F(GridWindowTest, EnsureVisibleScrollsALineTowardAHiddenCell)
{
    grid->OnHScroll(SB_LINEDOWN, 0, nullptr);
    grid->OnHScroll(SB_LINEDOWN, 0, nullptr);
    const int x = Scroll().x;
    // Column 2 now lies under the fixed column.
    grid->EnsureVisible(Cell(5, 2));
    EXPECT_EQ(Scroll().x, x - grid->m_sizeLine.cx);
    const int y = Scroll().y;
    grid->EnsureVisible(Cell(20, 3));
    EXPECT_EQ(Scroll().y, y + h);
}

TEST_F(GridWindowTest, PaintingOnlyVisibleCellsGivesTheSamePicture)
{
    auto picture = [&](bool bEvery) {
        vrk::grid::PaintEveryCell(bEvery);
        grid->Invalidate(FALSE);
        grid->UpdateWindow();
        screen.Pump();
        std::vector<COLORREF> px;
        CRect rc;
        grid->GetClientRect(&rc);
        for (int y = 0; y < rc.Height(); ++y)
            for (int x = 0; x < rc.Width(); ++x)
                px.push_back(screen.GetPixel(grid.get(), x, y));
        return px;
    };
    Cell(7, 3)->m_BorderPen.lopnWidth.x = 5; // wide borders reach over their neighbours
    screen.Click(grid.get(), At(6, 3));
    grid->OnVScroll(SB_LINEDOWN, 0, nullptr);
    grid->OnVScroll(SB_LINEDOWN, 0, nullptr);
    grid->OnHScroll(SB_LINEDOWN, 0, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picture(false), picture(true)) << i;
        grid->OnVScroll(SB_PAGEDOWN, 0, nullptr);
    }
}

// A cell that notes every time it is drawn.
struct CountingCell : CCellObj
{
    CountingCell(const CCellObj& from, std::vector<std::pair<int, int>>* drawn)
        : CCellObj(from.m_rcCell, from.m_strText, from.m_nRow, from.m_nCol), m_pDrawn(drawn)
    {
        m_pFont = from.m_pFont;
        m_nDrawFormat = from.m_nDrawFormat;
        m_bFill = from.m_bFill;
        m_FillBrush = from.m_FillBrush;
    }
    void Draw(CDC* pDC) override
    {
        m_pDrawn->emplace_back(m_nRow + 1, m_nCol + 1);
        CCellObj::Draw(pDC);
    }
    std::vector<std::pair<int, int>>* m_pDrawn;
};

TEST_F(GridWindowTest, TwoFarApartInvalidCellsRepaintOnlyThemselves)
{
    std::vector<std::pair<int, int>> drawn;
    for (POSITION pos = grid->m_Cells.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* old = static_cast<CCellObj*>(grid->m_Cells.GetNext(pos));
        grid->m_Cells.SetAt(at, new CountingCell(*old, &drawn));
        delete old;
    }
    grid->SetFixedRows(1, 0);
    grid->SetFixedCols(1, 0);
    CRect client;
    grid->GetClientRect(&client);
    ASSERT_LT(12 * h, client.Height());
    auto picture = [&] {
        auto image = screen.Capture(grid.get());
        auto& wm = vrk::ui::WindowManager::Get();
        const POINT o = wm.ClientOriginInBacking(*wm.Find(grid->m_hWnd));
        std::vector<COLORREF> px;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                px.push_back(image->GetPixel(o.x + x, o.y + y));
        return px;
    };
    auto drew = [&](int row, int col) {
        return std::find(drawn.begin(), drawn.end(), std::pair(row, col)) != drawn.end();
    };
    grid->Invalidate(FALSE);
    const std::vector<COLORREF> before = picture();

    // New texts everywhere, but only two cells far apart asked to repaint.
    for (auto [row, col] : {std::pair(3, 2), std::pair(12, 5), std::pair(7, 3)})
        Cell(row, col)->m_strText = "XXXX";
    drawn.clear();
    grid->InvalObj(Cell(3, 2));
    grid->InvalObj(Cell(12, 5));
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(grid->GetUpdateRgn(&update), COMPLEXREGION);
    grid->UpdateWindow();
    EXPECT_TRUE(drew(3, 2));
    EXPECT_TRUE(drew(12, 5));
    EXPECT_FALSE(drew(7, 3)); // between the two, in their bounding box
    EXPECT_FALSE(drew(3, 5));
    EXPECT_FALSE(drew(12, 2));
    const std::vector<COLORREF> partial = picture();

    // Outside the update region nothing changed; inside it the picture is a full repaint's.
    grid->Invalidate(FALSE);
    const std::vector<COLORREF> full = picture();
    size_t changed = 0;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const size_t i = static_cast<size_t>(y * client.Width() + x);
            if (update.PtInRegion(x, y)) {
                ASSERT_EQ(partial[i], full[i]) << x << "," << y;
                changed += partial[i] != before[i];
            } else {
                ASSERT_EQ(partial[i], before[i]) << x << "," << y;
            }
        }
    EXPECT_GT(changed, 0u);
}

TEST_F(GridWindowTest, RangeRepaintCoversItsCellsAndTheirHandles)
{
    screen.Pump();
    ASSERT_TRUE(grid->SelectRange(3, 2, 6, 4));
    grid->GetRange().Update();
    CRect update;
    ASSERT_TRUE(grid->GetUpdateRect(&update));
    CRect expected(Cell(3, 2)->m_rcCell.TopLeft(), Cell(6, 4)->m_rcCell.BottomRight());
    expected.left -= 5;
    expected.top -= 6;
    expected.right += 6;
    expected.bottom += 5;
    EXPECT_EQ(update, expected);
    screen.Pump();
    // An invalid range asks for nothing.
    grid->SelectRange(0, 2, 6, 4);
    grid->GetRange().Update();
    EXPECT_FALSE(grid->GetUpdateRect(&update));
}

TEST_F(GridWindowTest, WithoutBarsRowsShrinkToFitAndColumnsStretch)
{
    // No vertical bar: rows fit the client height, never below a third of the measured height
    // nor above it.
    Make(WS_HSCROLL);
    CRect client;
    grid->GetClientRect(&client);
    ASSERT_EQ(client.Height(), 284); // 300 less the horizontal bar
    for (auto [rows, height] : std::vector<std::pair<int, int>>{{10, 20}, {20, 14}, {60, 20}}) {
        grid->m_nRowHeight = 20;
        grid->SetRows(rows);
        EXPECT_EQ(grid->m_nRowHeight, height) << rows;
        EXPECT_EQ(grid->GetCell(rows - 1, 0)->m_rcCell.bottom, rows * height) << rows;
    }
    // No horizontal bar: the five 60-pixel columns stretch to the 384-pixel client width for
    // good (60 + MulDiv(60, 84, 300) each).
    Make(WS_VSCROLL);
    grid->GetClientRect(&client);
    ASSERT_EQ(client.Width(), 384);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid->m_ColWidths[c - 1], 77u) << c;
    EXPECT_EQ(grid->GetCell(0, 4)->m_rcCell.right, 385);
}

TEST_F(GridWindowTest, FieldsSetOutOfRangeByTheHostAreSurvived)
{
    // Public counts the host set by hand, beyond what the cells are: nothing is read out of
    // bounds, clicks and paints still work on what exists.
    grid->m_nFixedRows = -3;
    grid->m_nFixedCols = 9;
    screen.Click(grid.get(), CPoint(200, 100));
    grid->Invalidate(FALSE);
    screen.Pump();
    grid->m_nFixedRows = 1;
    grid->m_nFixedCols = 1;
    grid->m_nCurRow = 500;
    grid->InsertRows(1);
    grid->DeleteRows(1);
    EXPECT_EQ(grid->m_nRows, 20);
    EXPECT_EQ(grid->GetText(0), "");
    EXPECT_EQ(Cell(1, 1)->SendMessageToEdit(nullptr), 0);
    MSG nothing{};
    EXPECT_FALSE(grid->PreTranslateMessage(&nothing));
}

TEST(GridClass, CreatableByName)
{
    CRuntimeClass* rc = CRuntimeClass::FromName("CGridCtrl");
    ASSERT_NE(rc, nullptr);
    std::unique_ptr<CObject> obj(rc->CreateObject());
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
}

} // namespace
