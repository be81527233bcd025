/*
 * Measures and paints the table. Draw paints the background and title, moves the top of the grids
 * rectangle below the title, and hands over to ShowTable, which works out row step, font and
 * column edges before it draws texts and lines. FitTableHeight uses the same row step to set the
 * bottoms, so the two calculations must stay in agreement. Positions are summed in 64 bits and cut
 * to the int range when stored or drawn, and objects selected while drawing are swapped back
 * afterwards.
 */
#include <vrk07/table/Table.h>

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/table/detail/TableText.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

int Saturate(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Returns 0 when the device gives no metrics; rows that follow the font then have no height and
// share one y.
int LineHeight(CDC* pDC)
{
    TEXTMETRIC tm{};
    if (!pDC->GetTextMetrics(&tm)) {
        return 0;
    }
    return tm.tmHeight + tm.tmExternalLeading;
}

} // namespace

const CRect& CTable::FitTableHeight(CDC* pDC)
{
    if (m_nLayoutMode == 0 || pDC == nullptr) {
        return m_TableWnd.m_Rect;
    }
    if (m_TableFont.GetSafeHandle() == nullptr) {
        SetupFont(pDC, m_nFontPoints);
    }
    pDC->SelectObject(&m_TableFont); // stays selected, as the host may measure with it
    // The quotient is a whole number: 66 percent gives 1 and 50 gives 2. With 66 percent, a line
    // height of 200, 61 rows and a top of 0, the bottom becomes -12200. ShowTable has the same
    // step with its sign reversed.
    const long long step =
        static_cast<long long>(100 / vrk::table::FontPercent(m_nFontPercent)) * LineHeight(pDC);
    const int bottom = Saturate(m_GridsWnd.m_Rect.top - step * m_nRows);
    m_GridsWnd.m_Rect.bottom = bottom;
    m_TableWnd.m_Rect.bottom = bottom;
    return m_TableWnd.m_Rect;
}

void CTable::Draw(CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    CGdiObject* oldPen = m_TableWnd.m_bBorder != 0
                             ? static_cast<CGdiObject*>(pDC->SelectObject(&m_TableWnd.m_Pen))
                             : pDC->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = pDC->SelectObject(&m_TableWnd.m_Brush);
    pDC->Rectangle(&m_TableWnd.m_Rect);

    if (m_TableFont.GetSafeHandle() == nullptr) {
        SetupFont(pDC, m_nFontPoints);
    }
    CFont* oldFont = pDC->SelectObject(&m_TableFont);
    // A title 240 high has d = 30, so under a table top of 0 it is drawn at -30 and the cells
    // start at -300. The new top is always counted from the table rectangle, so drawing again does
    // not push the cells further down. ShowTable reads it, so this must come first.
    if (!m_strTitle.IsEmpty()) {
        const CSize extent = pDC->GetTextExtent(m_strTitle);
        const int d = extent.cy / 8;
        const CRect& r = m_TableWnd.m_Rect;
        const long long mid = (static_cast<long long>(r.left) + r.right) / 2;
        pDC->TextOut(Saturate(mid - extent.cx / 2), Saturate(static_cast<long long>(r.top) - d),
                     m_strTitle);
        m_GridsWnd.m_Rect.top = Saturate(static_cast<long long>(r.top) - 2 * d - extent.cy);
    }
    // The caller's font goes back before the cells are drawn, because in layout mode 0 ShowTable
    // derives its row font from whatever font is current.
    if (oldFont != nullptr) {
        pDC->SelectObject(oldFont);
    }

    ShowTable(pDC);

    if (oldBrush != nullptr) {
        pDC->SelectObject(oldBrush);
    }
    if (oldPen != nullptr) {
        pDC->SelectObject(oldPen);
    }
}

void CTable::ShowTable(CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    const CRect grids = m_GridsWnd.m_Rect;
    const int percent = vrk::table::FontPercent(m_nFontPercent);

    // 1. The row step and the font of the cells.
    long long step = 0;
    CFont rowFont; // layout mode 0 only; released when this returns
    CFont* previousFont = nullptr;
    bool drawTexts = true;
    if (m_nLayoutMode != 0) {
        if (m_TableFont.GetSafeHandle() == nullptr) {
            SetupFont(pDC, m_nFontPoints);
        }
        previousFont = pDC->SelectObject(&m_TableFont);
        // The quotient first, in integers: -1 for 66 percent, -2 for 50.
        step = static_cast<long long>(-100 / percent) * LineHeight(pDC);
    } else {
        // No rows: nothing to divide the rectangle into.
        step = m_nRows > 0 ? (static_cast<long long>(grids.bottom) - grids.top) / m_nRows : 0;
        LOGFONT lf{};
        CFont* current = pDC->GetCurrentFont();
        if (current == nullptr || current->GetLogFont(&lf) == 0) {
            lf = LOGFONT{};
        }
        // For 61 rows between 0 and -6100 the step is -100, and 66 percent of it gives a height of
        // -66. GDI takes a negative height as character height, and width 0 lets it choose a
        // matching width.
        lf.lfHeight = Saturate(step * percent / 100);
        lf.lfWidth = 0;
        // Rows without height leave no room for text; a font of height 0
        // would come out at the platform's default size instead.
        drawTexts = lf.lfHeight != 0;
        // If no font can be made, previousFont stays null: the texts use the current font and
        // nothing is restored at the end.
        if (rowFont.CreateFontIndirect(&lf)) {
            previousFont = pDC->SelectObject(&rowFont);
        }
    }

    // 2. The columns fill the grids rectangle; their edges, left to right.
    const long long gridsWidth = static_cast<long long>(grids.right) - grids.left;
    // Must run before the edges are summed, since they are built from the scaled widths. The clamp
    // keeps a rectangle with right before left from turning into a huge unsigned width.
    ResizeColWidth(static_cast<DWORD>(std::clamp<long long>(gridsWidth, 0, UINT32_MAX)));
    const int cols = std::max(m_nCols, 0);
    // Column c lies between edge[c - 1] and edge[c], hence one entry more than there are columns.
    // Widths of 1000 and 2000 from a left of 0 give 0, 1000 and 3000.
    std::vector<int> edge(static_cast<std::size_t>(cols) + 1);
    long long x = grids.left;
    edge[0] = grids.left;
    for (int c = 1; c <= cols; ++c) {
        x += c <= m_ColWidths.GetSize() ? m_ColWidths[c - 1] : 0;
        edge[c] = Saturate(x);
    }

    // 3. The cell texts.
    const int rows = std::max(m_nRows, 0);
    if (drawTexts) {
        for (int r = 0; r < rows; ++r) {
            const long long top = grids.top + r * step;
            for (int c = 1; c <= cols; ++c) {
                const CString text = GetText(r + 1, c, 0);
                if (text.IsEmpty()) {
                    continue;
                }
                const DWORD style = GetCellStyle(r + 1, c);
                // Aligned by the whole text, caret and raised part included.
                const CSize extent = pDC->GetTextExtent(text);
                long long tx = edge[c - 1];
                // In a column from 1000 to 3000, a text 400 wide starts at 1800 when centred and
                // at 2600 when right-aligned. The right-hand bit is tested last and wins if both
                // are set; with neither, the text starts at the left edge.
                if ((style & 0x01) != 0) {
                    tx = (static_cast<long long>(edge[c - 1]) + edge[c]) / 2 - extent.cx / 2;
                }
                if ((style & 0x02) != 0) {
                    tx = static_cast<long long>(edge[c]) - extent.cx;
                }
                vrk::table::CaretTextOut(pDC, Saturate(tx), Saturate(top - extent.cy / 8), text);
            }
        }
    }

    // 4. Horizontal lines: after row m_nIndex, or after every row.
    if (m_HorGrid.m_nType != 0) {
        CPen pen;
        pen.CreatePenIndirect(&m_HorGrid.m_LinesPen);
        CPen* oldPen = pDC->SelectObject(&pen);
        for (int i = 0; i <= rows; ++i) {
            // An index of 0 or one beyond the last row draws no line. The line under row 3, with a
            // top of -300 and a step of -200, lies at -900.
            const bool single =
                m_HorGrid.m_nType == 1 && m_HorGrid.m_nIndex > 0 && i == m_HorGrid.m_nIndex;
            const bool every = m_HorGrid.m_nType == 2 && i >= 1;
            if (single || every) {
                const int y = Saturate(grids.top + i * step);
                pDC->MoveTo(grids.left, y);
                pDC->LineTo(grids.right, y);
            }
        }
        if (oldPen != nullptr) {
            pDC->SelectObject(oldPen);
        }
        // Deleted only after the old pen is back, as a GDI pen must not be deleted while it is
        // selected.
        pen.DeleteObject();
    }

    // 5. Vertical lines: right of column m_nIndex, or right of every column.
    if (m_VerGrid.m_nType != 0) {
        CPen pen;
        pen.CreatePenIndirect(&m_VerGrid.m_LinesPen);
        CPen* oldPen = pDC->SelectObject(&pen);
        for (int i = 1; i <= cols; ++i) {
            const bool single =
                m_VerGrid.m_nType == 1 && m_VerGrid.m_nIndex > 0 && i == m_VerGrid.m_nIndex;
            const bool every = m_VerGrid.m_nType == 2;
            if (single || every) {
                // These lines span the grids rectangle, whatever height the rows take. When rows
                // follow the font, only FitTableHeight moves that bottom to suit them.
                pDC->MoveTo(edge[i], grids.bottom);
                pDC->LineTo(edge[i], grids.top);
            }
        }
        if (oldPen != nullptr) {
            pDC->SelectObject(oldPen);
        }
        pen.DeleteObject();
    }

    // 6. The font of before.
    if (previousFont != nullptr) {
        // Also needed for rowFont, which is destroyed on return and must not still be selected
        // then.
        pDC->SelectObject(previousFont);
    }
}
