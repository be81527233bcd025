/*
 * Sets up a report table and its font on top of the grid it derives from. CreateTable fixes size,
 * rectangles, title and equal columns; single columns can be changed after that, because a new
 * CreateTable overwrites them. Drawing and text export then read this stored state.
 */
#include <vrk07/table/Table.h>

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/table/detail/TableText.h>

CTable::CTable()
    : m_nFontPoints(9), m_bScaleFont(1), m_nUnitsPerPoint(20), m_nFontPercent(66), m_nLayoutMode(1)
{
    // With the border off, Draw selects the null pen, so the table is filled but gets no frame.
    m_TableWnd.m_bBorder = 0;
}

CTable::~CTable()
{
    m_TableFont.DeleteObject();
}

void CTable::CreateTable(CRect tableRect, CRect gridsRect, CString title, int nCols, int nRows,
                         DWORD colStyle)
{
    if (nCols < 1 || nRows < 1) {
        AfxMessageBox("No enough data to generate the table!", MB_OK);
        return;
    }
    SetCols(nCols);
    SetRows(nRows);
    m_TableWnd.m_Rect = tableRect;
    m_GridsWnd.m_Rect = gridsRect;
    m_strTitle = title;

    // In 64 bits: the width of a rectangle spanning the whole int range fits.
    const long long w = (static_cast<long long>(tableRect.right) - tableRect.left) / nCols;
    m_ColWidths.SetSize(nCols);
    m_ColStyles.SetSize(nCols);
    for (int c = 0; c < nCols; ++c) {
        // Equal weights: 9000 units over 4 columns give 2250 each. The division drops any
        // remainder.
        m_ColWidths[c] = static_cast<DWORD>(w);
        m_ColStyles[c] = colStyle;
    }
    const long long h = (static_cast<long long>(tableRect.bottom) - tableRect.top) / nRows;
    UpdateCells(tableRect, static_cast<int>(h), 1);
}

void CTable::OnChangeRowCol(int nCols, int nRows, DWORD colStyle)
{
    // The arguments go by value, so CreateTable works on copies while it overwrites these same
    // members.
    CreateTable(m_TableWnd.m_Rect, m_GridsWnd.m_Rect, m_strTitle, nCols, nRows, colStyle);
}

void CTable::SetTableRect(CRect tableRect, CRect gridsRect)
{
    m_TableWnd.m_Rect = tableRect;
    m_GridsWnd.m_Rect = gridsRect;
}

void CTable::SetColWidth(int col, DWORD width)
{
    // A column outside the table has no width to set.
    if (col >= 1 && col <= m_ColWidths.GetSize()) {
        m_ColWidths[col - 1] = width;
    }
}

void CTable::SetColumnStyle(int col, DWORD style)
{
    if (col >= 1 && col <= m_ColStyles.GetSize()) {
        m_ColStyles[col - 1] = style;
        SetColStyle(col, style);
    }
}

CString CTable::ConvertTableToText()
{
    return vrk::table::FixedWidthText(m_strTitle, m_nRows, m_nCols,
                                      [this](int r, int c) { return GetText(r, c, 0); });
}

void CTable::FormatedTextOut(CDC* pDC, long x, long y, CString text, CString style)
{
    vrk::table::FormattedTextOut(pDC, x, y, text, style);
}

int CTable::SetupFont(CDC* pDC, int points)
{
    // Draw and FitTableHeight make a font only when none exists, so after a change of
    // m_nFontPoints this must be called again for it to show.
    return vrk::table::CreateTableFont(pDC, m_TableFont, points, m_bScaleFont, m_nUnitsPerPoint);
}

void CTable::SetupFont(CDC* pDC, LOGFONT* font)
{
    vrk::table::CreateTableFont(pDC, m_TableFont, font, m_bScaleFont);
}
