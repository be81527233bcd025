// The grid's model side: the cell list and its lookup, layout, column widths, rows, fixed rows
// and columns, the current cell, coordinates and repaint requests, selection and the host's
// range, content, styles and colours. Nothing here paints.
#include <vrk07/grid/GridCtrl.h>

#include <vrk07/grid/GridOptions.h>
#include <vrk07/grid/detail/CellText.h>
#include <vrk07/grid/detail/OpenEditors.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/ui/PrintInfo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

// Keeps the grid's cells in one linked list, in row order and within a row in column order, and
// derives lookup, layout, selection and text access from it. A sparse index of list positions
// makes GetCell fast while the list is complete and in order; otherwise the list is searched.
// Changes to rows or columns lead to UpdateCells, which places the cells, and then to the scroll
// sizes. The fixed lists and the marked map only refer to cells that the main list owns, so they
// have to follow its deletions. Public row and column numbers are mostly one-based, while GetCell
// and the cells themselves count from zero.
constexpr DWORD kDefaultStyle = DT_SINGLELINE | DT_VCENTER;
// List nodes per block: a grid has from dozens to millions of cells, and a block of 256 nodes
// (6 KiB) costs a small grid little while a large one pays almost nothing beyond the nodes.
constexpr int kCellNodeBlock = 256;
constexpr int kFixedNodeBlock = 64;

// The text without the white space CString::Trim removes, without a copy.
std::string_view TrimmedView(std::string_view v)
{
    auto space = [](char ch) {
        return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
    };
    // Text of nothing but white space ends as an empty view. The result points into the caller's
    // characters and lasts no longer than they do.
    while (!v.empty() && space(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && space(v.back()))
        v.remove_suffix(1);
    return v;
}

int Saturate(long long v)
{
    // Layout sums are made in long long and cut off here: 3,000,000 rows of 1000 units give
    // 3,000,000,000, which becomes 2,147,483,647 instead of wrapping to a negative number.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

// ---- construction and the cell list

IMPLEMENT_DYNCREATE(CGridCtrl, CFrameWnd)

CGridCtrl::CGridCtrl()
    : m_nCols(1), m_nRows(1), m_nFixedCols(0), m_nFixedRows(0), m_nCurCol(0), m_nCurRow(0),
      m_nRowHeight(0), m_nDefColWidth(0), m_bFixedRowsEditable(0), m_bFixedColsEditable(0),
      m_sizeTotal(500, 1000), m_sizePage(50, 100), m_sizeLine(0, 0), m_Cells(kCellNodeBlock),
      m_FixedRowCells(kFixedNodeBlock), m_FixedColCells(kFixedNodeBlock), m_Range(this)
{
}

CGridCtrl::~CGridCtrl()
{
    // The window goes first, while every cell still exists for the editor's last notifications;
    // the object is being deleted already, so the frame must not delete itself on the way.
    m_bAutoDelete = false;
    if (m_hWnd)
        DestroyWindow();
    RemoveAllCells();
}

// Walks the list once and accepts it only if the cells stand exactly in row-major order with none
// missing, extra or null. Only then can a place be computed as row * columns + column. Every
// kIndexStride-th position is kept as an anchor, from which a cell is reached in a few steps.
bool CGridCtrl::BuildIndex()
{
    // The version and sizes are recorded before any exit, so a failed attempt also carries the
    // state it was made for.
    m_nIndexVersion = m_Cells.Version();
    m_nIndexRows = m_nRows;
    m_nIndexCols = m_nCols;
    m_bIndexed = false;
    m_index.clear();
    m_nIndexed = 0;
    m_nNextPlace = SIZE_MAX;
    if (m_nRows <= 0 || m_nCols <= 0)
        return false;
    // Widened before multiplying: 100,000 rows by 100,000 columns would overflow an int.
    const long long n = static_cast<long long>(m_nRows) * m_nCols;
    if (n != m_Cells.GetCount())
        return false;
    // Rounded up: with 10 cells and a stride of 4 this reserves 3 anchors, for places 0, 4 and 8.
    m_index.reserve((static_cast<size_t>(n) + kIndexStride - 1) / kIndexStride);
    int row = 0, col = 0;
    size_t place = 0;
    for (POSITION pos = m_Cells.GetHeadPosition(); pos; ++place) {
        const POSITION at = pos;
        CCellObj* cell = static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos));
        if (cell == nullptr || cell->m_nRow != row || cell->m_nCol != col) {
            m_index.clear();
            return false;
        }
        if (place % kIndexStride == 0)
            m_index.push_back(at);
        // Row and column count along with the walk, like the digits of a counter, so each cell can
        // be checked against the place it ought to have.
        if (++col == m_nCols) {
            col = 0;
            ++row;
        }
    }
    m_nIndexed = static_cast<size_t>(n);
    m_bIndexed = true;
    return true;
}

// The fallback that needs no order in the list; if two cells carry the same numbers, the one
// nearer the head is returned.
CCellObj* CGridCtrl::SearchCell(int row, int col) const
{
    for (POSITION pos = m_Cells.GetHeadPosition(); pos;) {
        CCellObj* cell = static_cast<CCellObj*>(m_Cells.GetNext(pos));
        if (cell && cell->m_nRow == row && cell->m_nCol == col)
            return cell;
    }
    return nullptr;
}

CCellObj* CGridCtrl::GetCell(int row, int col)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    if (Indexed()) {
        CCellObj* cell = IndexedCell(row, col);
        if (cell->m_nRow == row && cell->m_nCol == col)
            return cell;
        // A cell was renumbered behind the list's back: look again next time.
        m_nIndexVersion = ~std::uint64_t{0};
    }
    return SearchCell(row, col);
}

CCellObj* CGridCtrl::GetCell()
{
    return GetCell(m_nCurRow, m_nCurCol);
}

void CGridCtrl::Remove(CCellObj* cell)
{
    if (cell == nullptr)
        return;
    // Only a cell found in m_Cells is deleted, since membership in that list is what makes it the
    // grid's own.
    if (POSITION pos = m_Cells.Find(cell)) {
        m_marked.erase(cell);
        m_Cells.RemoveAt(pos);
        delete cell;
    }
}

void CGridCtrl::RemoveAllCells()
{
    // m_Cells owns the cells. The marked map and the fixed lists hold plain pointers to the same
    // objects, so they are emptied without deleting.
    m_marked.clear();
    for (POSITION pos = m_Cells.GetHeadPosition(); pos;)
        delete static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos));
    m_Cells.RemoveAll();
    m_FixedRowCells.RemoveAll();
    m_FixedColCells.RemoveAll();
}

void CGridCtrl::CloseCell(CCellObj* cell, int bCommit)
{
    if (cell)
        cell->OnClose(bCommit);
}

void CGridCtrl::OpenCell(CCellObj* cell, const char* text)
{
    // The editor is a child window: nothing to open it in without ours.
    if (cell == nullptr || m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    // The context is shifted by the scroll position, so the cell can work with its document
    // rectangle.
    OnPrepareDC(&dc, nullptr);
    cell->OnOpen(this, &dc, text);
}

// ---- current cell

void CGridCtrl::SetRow(int row)
{
    // Takes a one-based row and stores it zero-based: 5 is stored as 4. A row out of range selects
    // the first one, so with 3 rows SetRow(5) stores 0. No notice is sent.
    m_nCurRow = row >= 1 && row <= m_nRows ? row - 1 : 0;
}

void CGridCtrl::SetCol(int col)
{
    m_nCurCol = col >= 1 && col <= m_nCols ? col - 1 : 0;
}

void CGridCtrl::Notify(UINT message, bool bPost)
{
    Notify(message, bPost, GetRow(), GetCol());
}

void CGridCtrl::Notify(UINT message, bool bPost, int row, int col)
{
    if (m_hWnd == nullptr)
        return;
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return;
    const WPARAM w = static_cast<WPARAM>(row);
    const LPARAM l = static_cast<LPARAM>(col);
    // A posted notice is handled after the current call chain has finished; a sent one runs the
    // host's handler before Notify returns.
    if (bPost)
        ::PostMessage(hParent, message, w, l);
    else
        ::SendMessage(hParent, message, w, l);
}

// ---- size and layout

void CGridCtrl::CreateFonts(int size)
{
    LOGFONT lf{};
    // Without a window the size is used as the height unchanged and an existing font is kept. With
    // one, the size is taken as points and the font is made anew.
    if (m_hWnd == nullptr) {
        if (m_Font.GetSafeHandle())
            return;
        lf.lfHeight = size;
        lf.lfWidth = 0;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Courier New");
        m_Font.CreateFontIndirect(&lf);
        return;
    }
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    // The same CFont object is emptied and refilled, because NewCell has given its address to the
    // cells.
    if (m_Font.GetSafeHandle())
        m_Font.DeleteObject();
    // Points to pixels: size 10 at 96 pixels per inch gives 960 / 72, rounded to 13.
    const int height = MulDiv(size, dc.GetDeviceCaps(LOGPIXELSY), 72);
    // Weight, character set and the like come from the font now in the context; only height, width
    // and face are replaced below.
    if (CFont* pCurrent = dc.GetCurrentFont())
        pCurrent->GetLogFont(&lf);
    lf.lfHeight = height;
    lf.lfWidth = 0;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
    m_Font.CreateFontIndirect(&lf);
}

// Measures the font, resets all columns to the default width and style, and lays the grid out
// again. Without a window the last step does nothing, so only the measures and the column arrays
// are set. The rectangle argument is not used.
void CGridCtrl::InitCells(CRect)
{
    CClientDC* pClient = nullptr;
    CDC memory;
    CDC* pDC;
    if (m_hWnd) {
        pClient = new CClientDC(this);
        pDC = pClient;
    } else {
        // Without a window the grid measures as the screen would.
        memory.CreateCompatibleDC(nullptr);
        pDC = &memory;
    }
    OnPrepareDC(pDC, nullptr);
    vrk::gdi::SelectedObject useFont(*pDC, &m_Font);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // A quarter more than the text needs: a height of 16 with external leading 1 gives 18 * 5 / 4
    // = 22.
    m_nRowHeight = static_cast<int>((tm.tmHeight + 2 * tm.tmExternalLeading) * 5 / 4);
    m_nDefColWidth = static_cast<int>(10 * tm.tmAveCharWidth);
    const int n = std::max(m_nCols, 0);
    m_ColWidths.SetSize(n);
    m_ColStyles.SetSize(n);
    for (int i = 0; i < n; ++i) {
        m_ColWidths[i] = static_cast<DWORD>(m_nDefColWidth);
        m_ColStyles[i] = kDefaultStyle;
    }
    // The previous font has to be back in the context before the context is deleted.
    useFont.Restore();
    delete pClient;
    UpdateCells(1);
}

// With a window the cells are all made anew, so their texts and colours are lost; AddRows,
// InsertRows and DeleteRows keep the remaining ones.
void CGridCtrl::SetRows(int n)
{
    if (n < 0)
        return;
    m_nRows = n;
    UpdateCells(1);
}

namespace {

// Brings an array to n entries: extra entries go from the n-th on (the last keeps its value),
// new ones copy the last (or take the default).
void AdjustColumns(CDWordArray& a, int n, DWORD dflt)
{
    const int s = a.GetSize();
    if (s == n || n <= 0)
        return;
    if (s > n) {
        // Cutting 10, 20, 30, 40, 50 to three entries removes two from index 2 and leaves 10, 20,
        // 50.
        a.RemoveAt(n - 1, s - n);
        return;
    }
    const DWORD v = s > 0 ? a[s - 1] : dflt;
    for (int i = s; i < n; ++i)
        a.Add(v);
}

} // namespace

void CGridCtrl::SetCols(int n)
{
    SetCols(n, nullptr, nullptr);
}

// The arrays are copied and may have a different length than n; AdjustColumns then brings both to
// n entries. A null array keeps the present widths or styles, adjusted in the same way.
void CGridCtrl::SetCols(int n, CDWordArray* widths, CDWordArray* styles)
{
    if (n < 0)
        return;
    m_nCols = n;
    if (widths)
        m_ColWidths.Copy(*widths);
    if (styles) {
        m_ColStyles.Copy(*styles);
        for (int i = 0; i < m_ColStyles.GetSize(); ++i)
            NoteStyle(m_ColStyles[i]);
    }
    AdjustColumns(m_ColWidths, n, static_cast<DWORD>(m_nDefColWidth));
    AdjustColumns(m_ColStyles, n, kDefaultStyle);
    UpdateCells(1);
}

// Only the stored width changes; the cells keep their rectangles until the next layout.
void CGridCtrl::SetColWidth(int col, DWORD width)
{
    if (col >= 1 && col <= m_ColWidths.GetSize())
        m_ColWidths[col - 1] = width;
}

DWORD CGridCtrl::GetWidth(int first, int last)
{
    // Both bounds are one-based and inclusive, and -1 means up to the last column. An empty span
    // such as 3 to 2 gives 0.
    if (last == -1)
        last = m_nCols;
    first = std::max(first, 1);
    last = std::min(last, m_ColWidths.GetSize());
    DWORD sum = 0;
    for (int c = first; c <= last; ++c)
        sum += m_ColWidths[c - 1];
    return sum;
}

// Fits the column widths to the given total. Without zero widths the columns are scaled in
// proportion. Columns of width 0 are treated as not yet sized and get a share first. Each column
// is rounded by itself, so the new sum can miss the target by a few units.
void CGridCtrl::ResizeColWidth(DWORD width)
{
    const int n = std::min(m_nCols, m_ColWidths.GetSize());
    if (n <= 0)
        return;
    auto sum = [&] {
        DWORD s = 0;
        for (int i = 0; i < n; ++i)
            s += m_ColWidths[i];
        return s;
    };
    const DWORD W = width;
    const DWORD S = sum();
    int Z = 0;
    for (int i = 0; i < n; ++i)
        Z += m_ColWidths[i] == 0;
    // Takes from each column its share of the excess. For 100 and 300 with W = 200 the excess is
    // 200 of 400, so they lose 50 and 150 and end as 50 and 150. It is called only with total
    // above W, so the divisor is not zero.
    auto shrink = [&](DWORD total) {
        for (int i = 0; i < n; ++i) {
            const DWORD w = m_ColWidths[i];
            m_ColWidths[i] =
                w - static_cast<DWORD>(MulDiv(static_cast<int>(w), static_cast<int>(total - W),
                                              static_cast<int>(total)));
        }
    };
    if (Z == 0) {
        if (S > W) {
            shrink(S);
        } else if (S < W) {
            // No width is zero here, so S can serve as the divisor. 100 and 300 grown to 800 gain
            // 100 and 300.
            for (int i = 0; i < n; ++i) {
                const DWORD w = m_ColWidths[i];
                m_ColWidths[i] =
                    w + static_cast<DWORD>(MulDiv(static_cast<int>(w), static_cast<int>(W - S),
                                                  static_cast<int>(S)));
            }
        }
        return;
    }
    if (S > W) {
        // The columns without a width get an even share of W, then all are scaled down. For 300
        // and 0 with W = 200 the second becomes 100, the sum 400, and shrinking leaves 150 and 50.
        for (int i = 0; i < n; ++i)
            if (m_ColWidths[i] == 0)
                m_ColWidths[i] = W / static_cast<DWORD>(m_nCols);
        const DWORD S2 = sum();
        if (S2 > W)
            shrink(S2);
    } else if (S < W) {
        // The free space goes to the unsized columns alone: 100, 0, 0 with W = 300 becomes 100
        // each.
        for (int i = 0; i < n; ++i)
            if (m_ColWidths[i] == 0)
                m_ColWidths[i] = (W - S) / static_cast<DWORD>(Z);
    }
}

void CGridCtrl::UpdateCells(int bRecreate)
{
    if (m_hWnd == nullptr || m_nRows == 0 || m_nCols == 0)
        return;
    CRect client;
    GetClientRect(&client);
    const DWORD style = GetStyle();
    // A direction without a scroll bar cannot show more than the client area, so the columns are
    // fitted to it.
    if (!(style & WS_HSCROLL))
        ResizeColWidth(static_cast<DWORD>(std::max(client.Width(), 0)));
    int h = m_nRowHeight;
    if (!(style & WS_VSCROLL)) {
        const int fit = m_nRows > 0 ? client.Height() / m_nRows : client.Height();
        // Rows may shrink to a third of their height but do not grow. With height 24, 15 rows in
        // 300 pixels fit at 20 and take it; 50 rows would need 6, below the limit of 8, and 10
        // rows would get 30, so both keep 24.
        if (m_nRowHeight / 3 <= fit && fit <= m_nRowHeight)
            h = fit;
    }
    // This stores the chosen height in m_nRowHeight, from which UpdateScrollSize computes the
    // total, so the order matters.
    UpdateCells(client, h, bRecreate);
    UpdateScrollSize(1);
}

void CGridCtrl::UpdateCells(CRect rect, int rowHeight, int bRecreate)
{
    if (bRecreate)
        RemoveAllCells();
    // A negative height is a layout in a space whose y axis points up (the report table's).
    m_nRowHeight = rowHeight;
    const int cols = std::max(m_nCols, 0);
    // One more edge than columns, so that neighbours share an edge: widths 50 and 70 from left 0
    // give 0, 50, 120.
    std::vector<int> x(static_cast<size_t>(cols) + 1);
    long long edge = rect.left;
    x[0] = rect.left;
    for (int c = 0; c < cols; ++c) {
        edge += c < m_ColWidths.GetSize() ? m_ColWidths[c] : 0;
        x[static_cast<size_t>(c) + 1] = Saturate(edge);
    }
    auto styleOf = [&](int c) {
        return c < m_ColStyles.GetSize() ? m_ColStyles[c] : kDefaultStyle;
    };
    for (int r = 0; r < m_nRows; ++r) {
        const int top = Saturate(rect.top + static_cast<long long>(r) * rowHeight);
        const int bottom = Saturate(static_cast<long long>(top) + rowHeight);
        for (int c = 0; c < cols; ++c) {
            const CRect rc(x[static_cast<size_t>(c)], top, x[static_cast<size_t>(c) + 1], bottom);
            if (bRecreate) {
                CCellObj* cell = NewCell(rc, CString(), r, c);
                cell->m_nDrawFormat = styleOf(c);
                // Appending row by row and column by column produces the order that BuildIndex
                // demands.
                m_Cells.AddTail(cell);
            } else if (CCellObj* cell = GetCell(r, c)) {
                cell->m_rcCell = rc;
                // Without recreation the texts, fills and selection survive, but the column's
                // style replaces a style set for single cells through SetCellStyle.
                cell->m_nDrawFormat = styleOf(c);
            }
        }
    }
}

void CGridCtrl::UpdateScrollSize(int bReset)
{
    if (m_nRows < 1)
        m_nRows = 100;
    const CSize old = m_sizeTotal;
    long long width = 0;
    for (int i = 0; i < m_ColWidths.GetSize(); ++i)
        width += m_ColWidths[i];
    m_sizeTotal = CSize(Saturate(width), Saturate(static_cast<long long>(m_nRowHeight) * m_nRows));
    m_sizePage = CSize(m_sizeTotal.cx / 10, m_sizeTotal.cy / 50);
    m_sizeLine = CSize(m_nCols > 0 ? m_sizeTotal.cx / m_nCols : m_sizeTotal.cx, m_nRowHeight);
    if (m_hWnd == nullptr)
        return;
    const DWORD style = GetStyle();
    // The bars are touched only if the total has changed, so a plain relayout leaves the scroll
    // position alone.
    if ((style & WS_HSCROLL) && m_sizeTotal.cx != old.cx) {
        SetScrollRange(SB_HORZ, 0, m_sizeTotal.cx, TRUE);
        if (bReset)
            SetScrollPos(SB_HORZ, 0, TRUE);
    }
    if ((style & WS_VSCROLL) && m_sizeTotal.cy != old.cy) {
        SetScrollRange(SB_VERT, 0, m_sizeTotal.cy, TRUE);
        if (bReset)
            SetScrollPos(SB_VERT, 0, TRUE);
    }
}

// The new cell belongs to nobody yet; the caller has to put it into m_Cells.
CCellObj* CGridCtrl::NewCell(const CRect& rect, const CString& text, int row, int col)
{
    CCellObj* cell = new CCellObj(rect, text, row, col);
    cell->SetFont(&m_Font);
    return cell;
}

// ---- rows

void CGridCtrl::RebuildFixedCols()
{
    if (m_nFixedCols == 0)
        return;
    // Inserted or appended cells in the fixed columns are not listed yet, so the list is filled
    // again from the whole grid. The layout that follows must not recreate the cells, or the
    // copied texts would be lost.
    m_FixedColCells.RemoveAll();
    SetFixedCols(m_nFixedCols, m_bFixedColsEditable);
    UpdateCells(0);
}

void CGridCtrl::AddRows(int n)
{
    if (n < 1)
        return;
    const int cols = std::max(m_nCols, 0);
    if (m_nRows <= 0) {
        // No row to copy from: the first row is laid out as a full layout would.
        m_nRows = n;
        if (m_hWnd) {
            UpdateCells(1);
        } else {
            CRect origin;
            UpdateCells(origin, m_nRowHeight, 1);
        }
        return;
    }
    const int r0 = m_nRows;
    // Holds the row above the one being made. It is updated cell by cell, so every new row is
    // copied from the one just before it.
    std::vector<CCellObj*> above(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c)
        above[static_cast<size_t>(c)] = GetCell(r0 - 1, c);
    for (int r = r0; r < r0 + n; ++r) {
        for (int c = 0; c < cols; ++c) {
            CCellObj* src = above[static_cast<size_t>(c)];
            if (src == nullptr)
                continue;
            CRect rc = src->m_rcCell;
            rc.OffsetRect(0, src->m_rcCell.Height());
            CCellObj* cell =
                NewCell(rc, r - 1 < m_nFixedRows ? CString("0.0") : src->m_strText, r, c);
            m_Cells.AddTail(cell);
            above[static_cast<size_t>(c)] = cell;
        }
    }
    // The count is raised after the cells exist, and before RebuildFixedCols, which walks m_nRows
    // rows.
    m_nRows += n;
    RebuildFixedCols();
}

void CGridCtrl::InsertRows(int n)
{
    // The one-based current row is also the zero-based number of the first new row, as the
    // insertion goes below the current row. With 2 fixed rows R = 1 is refused, since it would
    // split the headings, while R = 2 inserts right under them.
    const int R = GetRow();
    if (n < 1 || R < m_nFixedRows)
        return;
    const int cols = std::max(m_nCols, 0);
    CCellObj* last = GetCell(R - 1, cols - 1);
    // The last cell of the current row is where the new cells are linked in; with no columns there
    // is none and nothing is inserted.
    POSITION at = last ? m_Cells.Find(last) : nullptr;
    if (at == nullptr)
        return;
    std::vector<CCellObj*> above(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c)
        above[static_cast<size_t>(c)] = GetCell(R - 1, c);
    for (int r = R; r < R + n; ++r) {
        for (int c = 0; c < cols; ++c) {
            CCellObj* src = above[static_cast<size_t>(c)];
            CRect rc;
            CString text;
            if (src) {
                rc = src->m_rcCell;
                rc.OffsetRect(0, src->m_rcCell.Height());
                text = r - 1 < m_nFixedRows ? CString("0.0") : src->m_strText;
            }
            CCellObj* cell = NewCell(rc, text, r, c);
            at = m_Cells.InsertAfter(at, cell);
            above[static_cast<size_t>(c)] = cell;
        }
    }
    m_nRows += n;
    // The walk starts at the last new cell and steps on before renumbering, so only the old cells
    // behind it move. With 2 rows inserted at R = 3 the new rows are 3 and 4, and the old row 3
    // becomes 5.
    for (POSITION pos = at; pos;) {
        std::as_const(m_Cells).GetNext(pos);
        if (pos)
            static_cast<CCellObj*>(m_Cells.GetAt(pos))->m_nRow += n;
    }
    // The displaced rows take their rectangles from the row above, top to bottom, since each
    // depends on the one just corrected.
    for (int r = R + n; r < m_nRows; ++r) {
        bool stop = false;
        for (int c = 0; c < cols; ++c) {
            CCellObj* up = GetCell(r - 1, c);
            CCellObj* cell = GetCell(r, c);
            if (!up || !cell) {
                stop = true;
                break;
            }
            cell->m_rcCell = up->m_rcCell;
            cell->m_rcCell.OffsetRect(0, up->m_rcCell.Height());
        }
        if (stop)
            break;
    }
    RebuildFixedCols();
}

void CGridCtrl::DeleteRows(int n)
{
    if (n < 1 || m_nCurRow < m_nFixedRows)
        return;
    const int R = GetRow();
    // Never past the last row.
    n = std::min(n, m_nRows - R + 1);
    if (n < 1)
        return;
    const int cols = std::max(m_nCols, 0);
    // Kept for a deletion that starts at the top row, where the row moving up has no row above to
    // take its place from.
    std::vector<CRect> firstDeleted(static_cast<size_t>(cols));
    // The cells are collected first, because GetCell needs the list and its numbering intact.
    std::unordered_set<CCellObj*> doomed;
    for (int r = R - 1; r < R - 1 + n; ++r)
        for (int c = 0; c < cols; ++c)
            if (CCellObj* cell = GetCell(r, c)) {
                doomed.insert(cell);
                if (r == R - 1)
                    firstDeleted[static_cast<size_t>(c)] = cell->m_rcCell;
            }
    size_t removed = 0;
    for (POSITION pos = m_Cells.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CCellObj* cell = static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos));
        if (removed < doomed.size() && doomed.count(cell)) {
            m_Cells.RemoveAt(here);
            delete cell;
            // The doomed cells stand together in the list, so once the last one is gone every
            // later cell belongs further up by n rows.
            ++removed;
        } else if (removed == doomed.size() && removed > 0) {
            cell->m_nRow -= n;
        }
    }
    m_nRows -= n;
    for (int r = R - 1; r < m_nRows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CCellObj* cell = GetCell(r, c);
            if (cell == nullptr)
                continue;
            if (CCellObj* up = GetCell(r - 1, c)) {
                cell->m_rcCell = up->m_rcCell;
                cell->m_rcCell.OffsetRect(0, up->m_rcCell.Height());
            } else if (r == R - 1) {
                cell->m_rcCell = firstDeleted[static_cast<size_t>(c)];
            }
        }
    }
    if (m_nFixedCols > 0) {
        // The list still points to cells deleted above, so it is emptied and refilled before the
        // layout and the highlight.
        m_FixedColCells.RemoveAll();
        SetFixedCols(m_nFixedCols, m_bFixedColsEditable);
    }
    UpdateCells(0);
    // The current row number stays, now naming the row that moved up, or becomes the new last row
    // if the end was deleted.
    const int row = std::min(R, m_nRows);
    SetRow(row);
    if (row >= 1 && row - 1 >= m_nFixedRows) {
        HighLightRow(row, 1);
        // HighLightRow posts this only when the row number changes. Here the number can be the
        // same with other contents behind it, so the host is told explicitly.
        Notify(GN_ROWCHANGED, true);
    }
}

// ---- fixed rows and columns

void CGridCtrl::SetFixedRows(int n, int bEditable)
{
    // A count outside 1 to m_nRows is ignored and the earlier fixed rows stay.
    if (n < 1 || n > m_nRows)
        return;
    m_bFixedRowsEditable = bEditable;
    m_FixedRowCells.RemoveAll();
    m_nFixedRows = n;
    m_rcFixedRows = CRect(0, 0, static_cast<int>(GetWidth(1, -1)),
                          Saturate(static_cast<long long>(n) * m_nRowHeight));
    if (m_hWnd)
        SetScrollPos(SB_VERT, 0, TRUE);
    for (int r = 1; r <= n; ++r) {
        if (!bEditable)
            SetRowBkColor(r, ::GetSysColor(COLOR_MENU));
        for (int c = 0; c < m_nCols; ++c)
            if (CCellObj* cell = GetCell(r - 1, c)) {
                cell->m_bEditable = bEditable;
                m_FixedRowCells.AddTail(cell);
            }
    }
    m_nFixedRowVersion = m_FixedRowCells.Version();
}

void CGridCtrl::SetFixedCols(int n, int bEditable)
{
    if (n < 1 || n > m_nCols)
        return;
    m_bFixedColsEditable = bEditable;
    m_FixedColCells.RemoveAll();
    m_nFixedCols = n;
    m_rcFixedCols = CRect(0, 0, static_cast<int>(GetWidth(1, n)),
                          Saturate(static_cast<long long>(m_nRowHeight) * m_nRows));
    if (m_hWnd)
        SetScrollPos(SB_HORZ, 0, TRUE);
    for (int c = 1; c <= n; ++c) {
        if (!bEditable)
            SetColBkColor(c, 0x00FFFF);
        for (int r = 0; r < m_nRows; ++r)
            if (CCellObj* cell = GetCell(r, c - 1)) {
                // A corner cell is in both fixed lists, and whichever of SetFixedRows and
                // SetFixedCols ran last decides whether it is editable.
                cell->m_bEditable = bEditable;
                m_FixedColCells.AddTail(cell);
            }
    }
    m_nFixedColVersion = m_FixedColCells.Version();
}

int CGridCtrl::IsInFixedRow(CCellObj* cell)
{
    return cell && m_FixedRowCells.Find(cell) ? 1 : 0;
}

int CGridCtrl::IsInFixedCol(CCellObj* cell)
{
    return cell && m_FixedColCells.Find(cell) ? 1 : 0;
}

// ---- coordinates and repaint requests

void CGridCtrl::OnPrepareScrollDC(CDC* pDC, CPrintInfo*)
{
    if (pDC == nullptr)
        return;
    pDC->SetMapMode(MM_TEXT);
    if (!pDC->IsPrinting()) {
        const CPoint pos = GetDeviceScrollPosition();
        // Moves the origin so that drawing can use document coordinates: with a scroll position of
        // 200, y 250 appears at client y 50. A printer context starts at 0 instead.
        pDC->SetViewportOrg(-pos.x, -pos.y);
    } else {
        pDC->SetViewportOrg(0, 0);
    }
}

void CGridCtrl::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    OnPrepareScrollDC(pDC, pInfo);
}

CPoint CGridCtrl::GetDeviceScrollPosition()
{
    if (m_hWnd == nullptr)
        return CPoint(0, 0);
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

// A prepared client context maps by minus the scroll position, one unit per pixel; the same
// arithmetic without making a context for every cell.
void CGridCtrl::DocToClient(CRect& rect)
{
    const CPoint pos = GetDeviceScrollPosition();
    rect.OffsetRect(-pos.x, -pos.y);
    rect.NormalizeRect();
}

void CGridCtrl::DocToClient(CPoint& point)
{
    const CPoint pos = GetDeviceScrollPosition();
    point.Offset(-pos.x, -pos.y);
}

// The reverse of DocToClient, except that the rectangle is not normalized; callers that need this
// do it themselves.
void CGridCtrl::ClientToDoc(CRect& rect)
{
    const CPoint pos = GetDeviceScrollPosition();
    rect.OffsetRect(pos.x, pos.y);
}

void CGridCtrl::ClientToDoc(CPoint& point)
{
    const CPoint pos = GetDeviceScrollPosition();
    point.Offset(pos.x, pos.y);
}

CRect CGridCtrl::InvalRect(CCellObj* cell)
{
    CRect rc = cell->m_rcCell;
    DocToClient(rc);
    // The margin makes the areas of neighbouring cells overlap, which CRange::Update uses to join
    // them. A cell at 10, 20, 60, 40 gives 5, 14, 66, 45.
    rc.left -= 5;
    rc.top -= 6;
    rc.right += 6;
    rc.bottom += 5;
    return rc;
}

void CGridCtrl::InvalObj(CCellObj* cell)
{
    if (cell == nullptr)
        return;
    // Noted before the window test, so that a selected cell is found again even if it was marked
    // while there was no window.
    NoteMarked(cell);
    if (m_hWnd == nullptr)
        return;
    const CRect rc = InvalRect(cell);
    InvalidateRect(&rc, FALSE);
}

void CGridCtrl::InvalOneRow(int row)
{
    if (row < 1 || row > m_nRows)
        return;
    for (int c = 0; c < m_nCols; ++c)
        InvalObj(GetCell(row - 1, c));
}

// ---- the host's range

CGridCtrl::CRange::CRange() : m_pGrid(nullptr) {}

CGridCtrl::CRange::CRange(CGridCtrl* pGrid) : m_pGrid(pGrid) {}

CGridCtrl::CRange::~CRange() = default;

CGridCtrl::CRange::CRange(const CRange& other) : m_rcRange(other.m_rcRange), m_pGrid(other.m_pGrid)
{
}

CGridCtrl::CRange& CGridCtrl::CRange::operator=(const CRange& other)
{
    // Only the rectangle is taken over. The target keeps its own grid, whereas the copy
    // constructor takes the source's.
    m_rcRange = other.m_rcRange;
    return *this;
}

int CGridCtrl::CRange::Select(int firstRow, int firstCol, int lastRow, int lastCol)
{
    // Columns are the horizontal and rows the vertical coordinates, one-based with both ends
    // included. Reversed corners are swapped. An invalid range is stored as well and merely
    // reported through the result.
    m_rcRange = CRect(firstCol, firstRow, lastCol, lastRow);
    m_rcRange.NormalizeRect();
    return IsValid();
}

int CGridCtrl::CRange::Select(CRect& rect)
{
    m_rcRange = rect;
    m_rcRange.NormalizeRect();
    return IsValid();
}

// Checked against the grid's present size on each call, so a range can become invalid once rows or
// columns have been taken away.
int CGridCtrl::CRange::IsValid()
{
    const CRect& r = m_rcRange;
    return m_pGrid && r.left >= 1 && r.top >= 1 && r.right >= 1 && r.bottom >= 1 &&
                   r.top <= r.bottom && r.left <= r.right && r.bottom <= m_pGrid->m_nRows &&
                   r.right <= m_pGrid->m_nCols
               ? 1
               : 0;
}

template <class F> void CGridCtrl::CRange::ForEachCell(F&& f)
{
    if (!IsValid())
        return;
    for (int r = m_rcRange.top; r <= m_rcRange.bottom; ++r)
        for (int c = m_rcRange.left; c <= m_rcRange.right; ++c)
            if (CCellObj* cell = m_pGrid->GetCell(r - 1, c - 1))
                f(cell);
}

void CGridCtrl::CRange::SetBkColor(COLORREF color)
{
    ForEachCell([&](CCellObj* cell) {
        cell->SetFillColor(color);
        cell->SetFill(1);
    });
}

void CGridCtrl::CRange::Setting(COLORREF color, int bEditable)
{
    ForEachCell([&](CCellObj* cell) {
        cell->SetFillColor(color);
        cell->SetFill(1);
        cell->EnableEdit(bEditable);
    });
}

void CGridCtrl::CRange::Update()
{
    if (m_pGrid == nullptr)
        return;
    // Each cell is asked to repaint as by InvalObj, so the grid learns of the marks among them.
    if (m_pGrid->m_hWnd == nullptr) {
        ForEachCell([&](CCellObj* cell) { m_pGrid->NoteMarked(cell); });
        return;
    }
    // The same update region as one request per cell, in as few rectangles as it takes: runs of
    // touching cells in a row, and equal runs of consecutive rows, are one rectangle each.
    CRect band, run;
    bool bBand = false, bRun = false;
    auto flushBand = [&] {
        if (bBand)
            m_pGrid->InvalidateRect(&band, FALSE);
        bBand = false;
    };
    auto flushRun = [&] {
        if (!bRun)
            return;
        bRun = false;
        // Joins a run to the band if it has the same left and right edges and touches it.
        // Unscrolled cells of 50 by 20 in two rows and two columns give a run from -5 to 106 with
        // y from -6 to 25, then one with y from 14 to 45; together they are one rectangle from -6
        // to 45.
        if (bBand && run.left == band.left && run.right == band.right && run.top <= band.bottom &&
            run.bottom >= band.top) {
            band.top = std::min(band.top, run.top);
            band.bottom = std::max(band.bottom, run.bottom);
            return;
        }
        flushBand();
        band = run;
        bBand = true;
    };
    int lastRow = -1;
    ForEachCell([&](CCellObj* cell) {
        m_pGrid->NoteMarked(cell);
        const CRect rc = m_pGrid->InvalRect(cell);
        if (bRun && cell->m_nRow == lastRow && rc.top == run.top && rc.bottom == run.bottom &&
            rc.left <= run.right && rc.right >= run.left) {
            run.left = std::min(run.left, rc.left);
            run.right = std::max(run.right, rc.right);
        } else {
            flushRun();
            run = rc;
            bRun = true;
        }
        lastRow = cell->m_nRow;
    });
    // The run goes first, since it may still extend the band or replace it.
    flushRun();
    flushBand();
}

int CGridCtrl::SelectRange(int firstRow, int firstCol, int lastRow, int lastCol)
{
    return m_Range.Select(firstRow, firstCol, lastRow, lastCol);
}

void CGridCtrl::GetRange(CRect& rect)
{
    rect = m_Range.m_rcRange;
}

void CGridCtrl::SetBkColor(COLORREF color)
{
    m_Range.SetBkColor(color);
    m_Range.Update();
}

// ---- the interactive selection

void CGridCtrl::Select(CCellObj* cell)
{
    if (cell == nullptr)
        return;
    cell->m_bSelected = 1;
    // A new row is stored without a notice, unlike a new column. GN_ROWCHANGED comes from
    // HighLightRow, which the click and key handlers call beforehand.
    if (cell->m_nRow != m_nCurRow)
        SetRow(cell->m_nRow + 1);
    if (cell->m_nCol != m_nCurCol) {
        SetCol(cell->m_nCol + 1);
        Notify(GN_COLCHANGED, true);
    }
    Notify(GN_SELECTED, true);
    InvalObj(cell);
    NoteMarked(cell);
}

void CGridCtrl::NoteMarked(CCellObj* cell)
{
    if (cell == nullptr || !cell->m_bSelected)
        return;
    // The cell's place in row-major order: row 3, column 4 of a grid with 10 columns is 34. A cell
    // numbered outside the grid keeps SIZE_MAX, which makes DeselectAllCells look for it in the
    // list.
    size_t place = SIZE_MAX;
    if (cell->m_nRow >= 0 && cell->m_nCol >= 0 && cell->m_nCol < m_nCols && cell->m_nRow < m_nRows)
        place = static_cast<size_t>(cell->m_nRow) * static_cast<size_t>(m_nCols) +
                static_cast<size_t>(cell->m_nCol);
    m_marked.insert_or_assign(cell, place);
}

namespace {

void Deselect(CGridCtrl* grid, CCellObj* cell)
{
    if (cell->m_Edit.GetSafeHwnd()) // IsOpen, without the call for every closed cell
        grid->CloseCell(cell, 1);
    if (cell->m_bSelected) {
        // Cleared before InvalObj, whose NoteMarked would otherwise put the cell back among the
        // marked ones.
        cell->m_bSelected = 0;
        grid->InvalObj(cell);
    }
}

} // namespace

// The classic walk: every cell asked, in list order.
void CGridCtrl::DeselectEveryCell()
{
    m_marked.clear();
    POSITION pos = m_Cells.GetHeadPosition();
    if (Indexed()) {
        // The list's order, as long as closing an editor leaves the list alone; after a change
        // the walk goes on from the last cell visited.
        const std::uint64_t version = m_Cells.Version();
        const int rows = m_nIndexRows, cols = m_nIndexCols;
        // The index counts as unchanged only if neither the list nor the index nor its sizes have
        // moved on since the walk began.
        auto unchanged = [&] {
            return m_Cells.Version() == version && m_nIndexVersion == version &&
                   m_nIndexRows == rows && m_nIndexCols == cols;
        };
        // Every cell has to be asked; fetching the ones ahead keeps the walk off the memory
        // latency.
        POSITION ahead = pos;
        // The second position runs 16 cells ahead of the one being handled.
        for (int i = 0; i < 16 && ahead; ++i)
            std::as_const(m_Cells).GetNext(ahead);
        CCellObj* last = nullptr;
        while (pos && unchanged()) {
            if (ahead) {
                const CObject* next = std::as_const(m_Cells).GetNext(ahead);
                const auto* cell = static_cast<const CCellObj*>(next);
                // BuildIndex refuses a list with a null entry, so the cell ahead exists.
                __builtin_prefetch(&cell->m_Edit);
                __builtin_prefetch(&cell->m_bSelected);
            }
            last = static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos));
            Deselect(this, last);
        }
        if (unchanged())
            return;
        // The last visited cell is searched for by its address alone, since closing the editor may
        // have removed it.
        pos = last ? m_Cells.Find(last) : m_Cells.GetHeadPosition();
        if (pos && last)
            std::as_const(m_Cells).GetNext(pos);
    }
    while (pos)
        if (CCellObj* cell = static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos)))
            Deselect(this, cell);
}

void CGridCtrl::DeselectAllCells()
{
    if (!vrk::grid::DeselectsKnownCellsOnly() || !Indexed()) {
        DeselectEveryCell();
        return;
    }
    // Only the cells with something to undo, at their places in the index (the list's order):
    // the marked ones and the open editors. A pointer is trusted only once it is found in the
    // index, which holds exactly the list's cells; a marked cell deleted since is not there.
    std::vector<size_t> places;
    auto place = [&](CCellObj* cell, size_t at) {
        if (at < m_nIndexed && IndexedCell(at) == cell) {
            places.push_back(at);
            return;
        }
        // Renumbered or moved since: look for it (once, rare). The list is in place order.
        size_t i = 0;
        for (POSITION pos = m_Cells.GetHeadPosition(); pos; ++i)
            if (std::as_const(m_Cells).GetNext(pos) == cell) {
                places.push_back(i);
                return;
            }
    };
    std::unordered_map<CCellObj*, size_t> marked;
    // The marks are taken out first, so marks made while editors close go into the fresh map and
    // wait for the next call.
    marked.swap(m_marked);
    for (const auto& [cell, at] : marked)
        place(cell, at);
    // A cell with an open editor need not be selected, so it can be missing from the marks; cells
    // that are not in this grid's list are dropped by place.
    for (CCellObj* cell : vrk::grid::OpenEditors()) {
        size_t at = SIZE_MAX;
        if (cell->m_nRow >= 0 && cell->m_nCol >= 0 && cell->m_nRow < m_nRows &&
            cell->m_nCol < m_nCols)
            at = static_cast<size_t>(cell->m_nRow) * static_cast<size_t>(m_nCols) +
                 static_cast<size_t>(cell->m_nCol);
        place(cell, at);
    }
    // The map has no order, and a cell can be both marked and open, so the places are sorted into
    // list order and doubles removed.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());

    // Closing an editor may change the list (a derived grid's CloseCell); the rest of the walk
    // then goes on in the list from the last cell visited.
    const std::uint64_t version = m_Cells.Version();
    const int rows = m_nIndexRows, cols = m_nIndexCols;
    auto unchanged = [&] {
        return m_Cells.Version() == version && m_nIndexVersion == version && m_nIndexRows == rows &&
               m_nIndexCols == cols;
    };
    CCellObj* last = nullptr;
    for (size_t at : places) {
        if (!unchanged()) {
            POSITION pos = last ? m_Cells.Find(last) : nullptr;
            if (pos)
                std::as_const(m_Cells).GetNext(pos);
            else
                pos = m_Cells.GetHeadPosition();
            // If the last visited cell is gone, the walk starts again at the head; cells already
            // handled have no mark or editor left and pass through unchanged.
            while (pos)
                if (CCellObj* cell = static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos)))
                    Deselect(this, cell);
            return;
        }
        last = IndexedCell(at);
        Deselect(this, last);
    }
}

void CGridCtrl::HighLightRow(int row, int bOn)
{
    // Fixed rows are not highlighted, and asking for one also leaves the present highlight in
    // place.
    if (row <= m_nFixedRows || m_nRows <= m_nFixedRows)
        return;
    if (m_nCurRow >= m_nFixedRows) {
        // The old highlight is removed first, while m_nCurRow still names its row. Without bOn
        // this is all that happens.
        SetRowHLColor(m_nCurRow + 1, ::GetSysColor(COLOR_WINDOW), 0);
        InvalOneRow(m_nCurRow + 1);
    }
    if (bOn) {
        SetRowHLColor(row, ::GetSysColor(COLOR_HIGHLIGHT), 1);
        InvalOneRow(row);
    }
}

void CGridCtrl::SetRowHLColor(int row, COLORREF color, int bOn)
{
    // Makes the row current, and posts the notice only if it was not so already. The loop below
    // then works on m_nCurRow, not on the argument.
    if (row != m_nCurRow + 1) {
        SetRow(row);
        Notify(GN_ROWCHANGED, true);
    }
    for (int c = 0; c < m_nCols; ++c) {
        CCellObj* cell = GetCell(m_nCurRow, c);
        if (cell == nullptr)
            continue;
        if (bOn) {
            cell->SetHLColor(color);
            cell->m_bFill = 1;
            cell->m_bHighlighted = 1;
        } else {
            // Switching off leaves the fill flag and the colours as they are; the colour argument
            // plays no part.
            cell->m_bHighlighted = 0;
        }
    }
}

// ---- content

void CGridCtrl::SetText(CString text)
{
    CCellObj* cell = GetCell();
    if (cell == nullptr)
        return;
    if (cell->IsOpen())
        cell->OnClose(0);
    cell->m_strText = std::move(text);
    // The three versions of SetText leave 0 for plain text, 1 for an integer and 2 for a real
    // number.
    cell->m_nNumberType = 0;
    cell->m_strNumberFormat = CString();
}

void CGridCtrl::SetText(int value)
{
    CCellObj* cell = GetCell();
    if (cell == nullptr)
        return;
    if (cell->IsOpen())
        cell->OnClose(0);
    cell->m_strText = vrk::grid::FormatInteger("%d", value);
    cell->m_nNumberType = 1;
    cell->m_strNumberFormat = "%d";
}

void CGridCtrl::SetText(double value, CString format, int bCellFormat)
{
    CCellObj* cell = GetCell();
    if (cell == nullptr)
        return;
    if (cell->IsOpen())
        cell->OnClose(0);
    CString chosen;
    // An explicit format wins, then the cell's own if bCellFormat allows it, then one chosen by
    // value.
    if (!format.IsEmpty()) {
        chosen = format;
    } else if (bCellFormat && !cell->m_strNumberFormat.IsEmpty()) {
        chosen = cell->m_strNumberFormat;
    } else {
        double whole;
        // A value without a fraction is shown without decimals, others with five significant
        // digits: 12.0 takes "%.0lf", and 3.14159265 takes "%.5g", which gives 3.1416.
        chosen = std::modf(value, &whole) == 0.0 ? "%.0lf" : "%.5g";
    }
    cell->m_strText = vrk::grid::FormatReal(chosen, value);
    cell->m_nNumberType = 2;
    // The chosen format is kept, so after 12.0 a later call with bCellFormat uses "%.0lf" for 2.7
    // as well.
    cell->m_strNumberFormat = chosen;
}

void CGridCtrl::SetText(int row, int col, CString text)
{
    // Makes the addressed cell current without a notice. A number out of range falls back to the
    // first row or column, whereas the reading versions of GetText return an empty string and move
    // nothing.
    SetCol(col);
    SetRow(row);
    SetText(std::move(text));
}

CString CGridCtrl::GetText(int bOld)
{
    CCellObj* cell = GetCell();
    if (cell == nullptr)
        return CString();
    return bOld ? cell->m_strOldText : cell->m_strText;
}

CString CGridCtrl::GetText(int row, int col, int bOld)
{
    CCellObj* cell = GetCell(row - 1, col - 1);
    if (cell == nullptr)
        return CString();
    return bOld ? cell->m_strOldText : cell->m_strText;
}

double CGridCtrl::GetDouble(int bOld)
{
    // Text that does not begin with a number gives 0, and "12 m" gives 12.
    return std::atof(GetText(bOld));
}

double CGridCtrl::GetDouble(int row, int col, int bOld)
{
    return std::atof(GetText(row, col, bOld));
}

int CGridCtrl::GetInt(int row, int col, int bOld)
{
    return std::atoi(GetText(row, col, bOld));
}

void CGridCtrl::ResetTextForAll(CString text)
{
    // Gathered into a set so that each cell needs one lookup instead of a search through both
    // fixed lists.
    std::unordered_set<const CObject*> fixed;
    for (const CCellList* list : {&m_FixedRowCells, &m_FixedColCells})
        for (POSITION pos = list->GetHeadPosition(); pos;)
            fixed.insert(list->GetNext(pos));
    for (POSITION pos = m_Cells.GetHeadPosition(); pos;) {
        CCellObj* cell = static_cast<CCellObj*>(std::as_const(m_Cells).GetNext(pos));
        if (cell && !fixed.count(cell))
            cell->m_strText = text;
    }
}

CString CGridCtrl::ConvertToText()
{
    std::string out;
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            CCellObj* cell = GetCell(r, c);
            if (cell == nullptr)
                continue;
            out.append(TrimmedView(cell->m_strText.view()));
            // Tabs stand between columns and line ends between rows, with none after the last: two
            // rows of a, b and c, d give a, tab, b, CR LF, c, tab, d.
            if (c != m_nCols - 1)
                out.push_back('\t');
        }
        if (r != m_nRows - 1)
            out.append("\r\n");
    }
    return CString(std::string_view(out));
}

// ---- styles, editability and colours

void CGridCtrl::NoteStyle(DWORD style)
{
    // The flag is only raised here; a later style without DT_NOCLIP does not lower it.
    if (style & DT_NOCLIP)
        m_bNoClipStyle = true;
}

void CGridCtrl::SetColStyle(int col, DWORD style)
{
    if (col < 1 || col > m_ColStyles.GetSize())
        return;
    m_ColStyles[col - 1] = style;
    NoteStyle(style);
    // The array may be longer than the present number of columns, in which case the style is
    // stored but there are no cells to give it to.
    if (col > m_nCols)
        return;
    for (int r = 0; r < m_nRows; ++r)
        if (CCellObj* cell = GetCell(r, col - 1))
            cell->m_nDrawFormat = style;
}

void CGridCtrl::SetCellStyle(int firstRow, int lastRow, int firstCol, int lastCol, DWORD style)
{
    if (firstRow < 1 || firstRow > m_nRows || firstCol < 1 || firstCol > m_nCols)
        return;
    // A last row or column below the first is raised to it, and one past the end is cut. Rows 2 to
    // 0 and columns 1 to 99 in a grid of 5 columns mean row 2, columns 1 to 5. Note that both rows
    // come before both columns, unlike in SelectRange.
    lastRow = std::min(std::max(lastRow, firstRow), m_nRows);
    lastCol = std::min(std::max(lastCol, firstCol), m_nCols);
    NoteStyle(style);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            if (CCellObj* cell = GetCell(r - 1, c - 1))
                cell->m_nDrawFormat = style;
}

DWORD CGridCtrl::GetCellStyle(int row, int col)
{
    CCellObj* cell = GetCell(row - 1, col - 1);
    // A missing cell also gives 0, so the result alone does not tell it from a cell whose style is
    // 0.
    return cell ? cell->m_nDrawFormat : 0;
}

void CGridCtrl::EnableColEditale(int col, int bEnable)
{
    if (col < 1 || col > m_nCols)
        return;
    // Disabling colours the column and makes it current; enabling it again does not restore the
    // earlier colour.
    if (!bEnable)
        SetColBkColor(col, 0x00FFFF);
    for (int r = 0; r < m_nRows; ++r)
        if (CCellObj* cell = GetCell(r, col - 1))
            cell->m_bEditable = bEnable;
}

void CGridCtrl::ColourCell(CCellObj* cell, COLORREF color)
{
    if (cell == nullptr)
        return;
    cell->SetFillColor(color);
    cell->m_bFill = 1;
}

void CGridCtrl::SetCellBkColor(int row, int col, COLORREF color)
{
    // Colouring a cell moves the current cell to it, and the position is not restored.
    SetCol(col);
    SetRow(row);
    ColourCell(GetCell(), color);
}

void CGridCtrl::SetRowBkColor(int row, COLORREF color)
{
    if (row != m_nCurRow + 1) {
        SetRow(row);
        Notify(GN_ROWCHANGED, true);
    }
    for (int c = 0; c < m_nCols; ++c)
        ColourCell(GetCell(m_nCurRow, c), color);
}

void CGridCtrl::SetColBkColor(int col, COLORREF color)
{
    SetCol(col);
    // Uses the column that SetCol stored, so a column out of range colours the first one.
    for (int r = 0; r < m_nRows; ++r)
        ColourCell(GetCell(r, m_nCurCol), color);
}
