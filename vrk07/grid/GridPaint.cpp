// The cells a paint visits: the fixed rows and columns and the rows and columns that meet the
// painted area, found by halving over the cells' own rectangles.
#include <vrk07/grid/GridCtrl.h>

#include <vrk07/grid/detail/GridGeometry.h>
#include <vrk07/grid/detail/GridPaint.h>
#include <vrk07/platform/gdi/Rgn.h>

#include <vector>

namespace vrk::grid {

namespace {
bool g_bPaintEveryCell = false;
bool g_bDeselectKnownOnly = false;
} // namespace

void PaintEveryCell(bool bOn)
{
    g_bPaintEveryCell = bOn;
}

bool PaintsEveryCell()
{
    return g_bPaintEveryCell;
}

void DeselectKnownCellsOnly(bool bOn)
{
    g_bDeselectKnownOnly = bOn;
}

bool DeselectsKnownCellsOnly()
{
    return g_bDeselectKnownOnly;
}

} // namespace vrk::grid

void CGridCtrl::MovableSpans(const CRect& area, int* pRow0, int* pRow1, int* pCol0,
                             int* pCol1) const
{
    vrk::grid::SpanMeeting(
        m_nFixedRows, m_nRows,
        [&](int r, int& lo, int& hi) {
            const CRect& rc = IndexedCell(r, 0)->m_rcCell;
            lo = std::min(rc.top, rc.bottom);
            hi = std::max(rc.top, rc.bottom);
        },
        area.top, area.bottom, pRow0, pRow1);
    vrk::grid::SpanMeeting(
        m_nFixedCols, m_nCols,
        [&](int c, int& lo, int& hi) {
            const CRect& rc = IndexedCell(0, c)->m_rcCell;
            lo = std::min(rc.left, rc.right);
            hi = std::max(rc.left, rc.right);
        },
        area.left, area.right, pCol0, pCol1);
}

bool CGridCtrl::IndexWalkHolds()
{
    const long long fixedRowCells = static_cast<long long>(m_nFixedRows) * m_nCols;
    const long long fixedColCells = static_cast<long long>(m_nFixedCols) * m_nRows;
    const bool bRowsBuilt =
        m_FixedRowCells.IsEmpty() || (m_FixedRowCells.Version() == m_nFixedRowVersion &&
                                      m_FixedRowCells.GetCount() == fixedRowCells);
    const bool bColsBuilt =
        m_FixedColCells.IsEmpty() || (m_FixedColCells.Version() == m_nFixedColVersion &&
                                      m_FixedColCells.GetCount() == fixedColCells);
    return !vrk::grid::PaintsEveryCell() && Indexed() && bRowsBuilt && bColsBuilt &&
           m_nFixedRows >= 0 && m_nFixedCols >= 0 && m_nFixedRows <= m_nRows &&
           m_nFixedCols <= m_nCols;
}

void CGridCtrl::PaintCells(CDC* pDC, const CRect& clip, const CRgn* pUpdate)
{
    if (m_bNoClipStyle || !IndexWalkHolds()) {
        DrawCells(pDC, m_Cells);
        DrawCells(pDC, m_FixedColCells);
        DrawCells(pDC, m_FixedRowCells);
        return;
    }

    CRect area = clip;
    area.NormalizeRect();
    area.InflateRect(vrk::grid::kPaintMargin, vrk::grid::kPaintMargin);

    // Rows below the fixed ones keep their place whatever the column (fixed columns move only
    // sideways); columns right of the fixed ones likewise whatever the row.
    int r0, r1, c0, c1;
    MovableSpans(area, &r0, &r1, &c0, &c1);
    std::vector<int> rows, cols;
    for (int r = 0; r < m_nFixedRows; ++r)
        rows.push_back(r);
    for (int r = r0; r < r1; ++r)
        rows.push_back(r);
    for (int c = 0; c < m_nFixedCols; ++c)
        cols.push_back(c);
    for (int c = c0; c < c1; ++c)
        cols.push_back(c);

    // The update region is in client coordinates; cells are in document coordinates.
    const CPoint scroll = pUpdate ? GetDeviceScrollPosition() : CPoint();
    auto meetsUpdate = [&](const CCellObj* cell) {
        if (pUpdate == nullptr)
            return true;
        CRect rc = cell->m_rcCell;
        rc.NormalizeRect();
        rc.OffsetRect(-scroll.x, -scroll.y);
        rc.InflateRect(vrk::grid::kPaintMargin, vrk::grid::kPaintMargin);
        return pUpdate->RectInRegion(&rc) != FALSE;
    };
    auto draw = [&](CCellObj* cell) {
        if (!cell->Intersects(area) || !meetsUpdate(cell))
            return;
        cell->Draw(pDC);
        if (cell->m_bSelected) {
            cell->DrawTracker(pDC, CCellObj::selected);
            NoteMarked(cell);
        }
    };
    // The three lists in their own orders: all cells row-major, the fixed columns column by
    // column, the fixed rows row-major.
    for (int r : rows)
        for (int c : cols)
            draw(IndexedCell(r, c));
    if (!m_FixedColCells.IsEmpty())
        for (int c = 0; c < m_nFixedCols; ++c)
            for (int r : rows)
                draw(IndexedCell(r, c));
    if (!m_FixedRowCells.IsEmpty())
        for (int r = 0; r < m_nFixedRows; ++r)
            for (int c : cols)
                draw(IndexedCell(r, c));
}
