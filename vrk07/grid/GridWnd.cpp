// The grid as a window: creation, painting through an off-screen bitmap, scrolling under the
// fixed rows and columns, the wheel and keeping a cell in view.
#include <vrk07/grid/GridCtrl.h>

#include <vrk07/grid/detail/GridGeometry.h>
#include <vrk07/grid/detail/GridPaint.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/ui/ScrollBar.h>

#include <algorithm>
#include <optional>
#include <utility>

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

int CGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class goes first, and a -1 from here makes window creation fail, so the fonts and
    // cells below are set up only for a window that exists.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateFonts(-9);
    InitCells(CRect());
    UpdateScrollSize(1);
    return 0;
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
}

void CGridCtrl::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CFrameWnd::OnShowWindow(bShow, nStatus);
}

// ---- painting

void CGridCtrl::OnPaint()
{
    // Two far-apart invalid cells make an update region of two rectangles: only the cells
    // meeting one of them are drawn, though the off-screen bitmap spans the clip box.
    CRgn update;
    // The update region has to be read before CPaintDC is built: its BeginPaint validates the
    // window, and GetUpdateRgn would then find an empty region.
    const bool bComplex =
        update.CreateRectRgn(0, 0, 0, 0) && GetUpdateRgn(&update) == COMPLEXREGION;
    CPaintDC dc(this);
    OnPrepareScrollDC(&dc, nullptr);
    CRect clip;
    dc.GetClipBox(&clip);
    // clip stays in logical units for the drawing calls, while device becomes the same area in
    // pixels, which sizes the bitmap and places the final copy.
    CRect device = clip;
    dc.LPtoDP(&device);

    CDC memory;
    CBitmap bitmap;
    // Declared after memory and bitmap so that it is destroyed before them: on the early return
    // below the bitmap is still deselected before it is deleted.
    std::optional<vrk::gdi::SelectedObject> useBitmap;
    CDC* pDraw = &dc;
    // When printing, or when the memory DC or bitmap cannot be made, pDraw stays on dc and the
    // cells are drawn directly.
    if (!dc.IsPrinting() && memory.CreateCompatibleDC(&dc) &&
        bitmap.CreateCompatibleBitmap(&dc, device.Width(), device.Height())) {
        OnPrepareScrollDC(&memory, nullptr);
        const CPoint org = memory.GetViewportOrg();
        // Moves the origin so that the corner of the clip box falls on bitmap pixel (0, 0). With
        // device.left 100 and device.top 40, something meant for window pixel (130, 50) is drawn
        // at (30, 10).
        memory.SetViewportOrg(org.x - device.left, org.y - device.top);
        useBitmap.emplace(memory, &bitmap);
        memory.SetBrushOrg(device.left % 8, device.top % 8);
        memory.IntersectClipRect(&clip);
        pDraw = &memory;
    }

    CBrush white;
    if (!white.CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF)))
        return;
    pDraw->FillRect(&clip, &white);
    PaintCells(pDraw, clip, bComplex ? &update : nullptr);

    if (pDraw == &memory) {
        // Both DCs go back to plain pixels with zero origins before the copy. device is already in
        // pixels and the bitmap starts at (0, 0), so a scroll offset left in either DC would shift
        // the picture.
        for (CDC* p : {static_cast<CDC*>(&dc), &memory}) {
            p->SetViewportOrg(0, 0);
            p->SetWindowOrg(0, 0);
            p->SetMapMode(MM_TEXT);
        }
        dc.BitBlt(device.left, device.top, device.Width(), device.Height(), &memory, 0, 0, SRCCOPY);
        useBitmap.reset();
    }
}

void CGridCtrl::DrawCells(CDC* pDC, CObList& cells)
{
    for (POSITION pos = cells.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the cell is looked at, so skipping a null entry still
        // advances the loop.
        CCellObj* cell = static_cast<CCellObj*>(std::as_const(cells).GetNext(pos));
        if (cell == nullptr)
            continue;
        cell->Draw(pDC);
        if (cell->m_bSelected) {
            // The tracker follows the cell's own drawing, which would otherwise paint over the
            // marks.
            cell->DrawTracker(pDC, CCellObj::selected);
            NoteMarked(cell);
        }
    }
}

void CGridCtrl::DrawFixedCells(CDC* pDC)
{
    // Covers only the corner block where fixed rows and fixed columns cross; places where GetCell
    // returns null are skipped.
    for (int r = 0; r < m_nFixedRows; ++r)
        for (int c = 0; c < m_nFixedCols; ++c)
            if (CCellObj* cell = GetCell(r, c)) {
                cell->Draw(pDC);
                if (cell->m_bSelected) {
                    cell->DrawTracker(pDC, CCellObj::selected);
                    NoteMarked(cell);
                }
            }
}

// ---- scrolling

void CGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CCellObj* cur = GetCell();
    // An open current cell is closed before the position is read and anything moves, so its editor
    // does not stay behind while the cells scroll away.
    if (cur && cur->IsOpen())
        CloseCell(cur, 1);
    const int pos = GetScrollPos(SB_VERT);
    // nPos counts only for SB_THUMBTRACK; the other codes derive the target from pos. At 40 with a
    // line of 20, SB_LINEDOWN asks for 60, or for the total if that is smaller.
    const int to = vrk::grid::ScrollTarget(nSBCode, pos, m_sizeLine.cy, m_sizePage.cy,
                                           m_sizeTotal.cy, static_cast<int>(nPos));
    OnScroll(1, CPoint(0, pos), CPoint(0, to));
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CCellObj* cur = GetCell();
    if (cur && cur->IsOpen())
        CloseCell(cur, 1);
    const int pos = GetScrollPos(SB_HORZ);
    const int to = vrk::grid::ScrollTarget(nSBCode, pos, m_sizeLine.cx, m_sizePage.cx,
                                           m_sizeTotal.cx, static_cast<int>(nPos));
    OnScroll(0, CPoint(pos, 0), CPoint(to, 0));
}

// bar is 0 for horizontal and 1 for vertical; other values are ignored. Only the matching
// coordinate of the two points should differ, because both axes feed the shifts below.
void CGridCtrl::OnScroll(int bar, CPoint oldPos, CPoint newPos)
{
    if (m_hWnd == nullptr || (bar != 0 && bar != 1))
        return;
    CRect rc;
    GetClientRect(&rc);
    // The bar keeps its position within its range; the cells move by what it really moved, so
    // a request beyond the document cannot pull the headers out of place.
    if (bar == 0) {
        SetScrollPos(SB_HORZ, newPos.x, TRUE);
        newPos.x = GetScrollPos(SB_HORZ);
        // The scrolled rectangle starts where the fixed columns end, so their pixels stay still;
        // the vertical case does the same below the fixed rows.
        rc.left = m_rcFixedCols.right;
    } else {
        SetScrollPos(SB_VERT, newPos.y, TRUE);
        newPos.y = GetScrollPos(SB_VERT);
        rc.top = m_rcFixedRows.bottom;
    }
    // Pixels move against the position: going from 0 to 20 shifts the picture by -20 and
    // invalidates the strip this uncovers.
    ScrollWindow(oldPos.x - newPos.x, oldPos.y - newPos.y, &rc, &rc);
    // Cell rectangles are in document coordinates, so fixed cells must travel with the position
    // (+20 in that example) to keep their place in the window. This has to precede UpdateWindow,
    // which paints at once using these rectangles.
    ScrollFixedCell(CSize(newPos.x - oldPos.x, newPos.y - oldPos.y));
    UpdateWindow();
}

void CGridCtrl::ScrollFixedCell(CSize delta)
{
    // A list that would not move is not walked: a vertical drag of a tall grid leaves the
    // fixed columns' cells alone.
    if (delta.cy != 0)
        for (POSITION pos = m_FixedRowCells.GetHeadPosition(); pos;)
            if (auto* cell = static_cast<CCellObj*>(std::as_const(m_FixedRowCells).GetNext(pos)))
                cell->m_rcCell.OffsetRect(0, delta.cy);
    if (delta.cx != 0)
        for (POSITION pos = m_FixedColCells.GetHeadPosition(); pos;)
            if (auto* cell = static_cast<CCellObj*>(std::as_const(m_FixedColCells).GetNext(pos)))
                cell->m_rcCell.OffsetRect(delta.cx, 0);
}

namespace {

bool HasBar(CWnd* pWnd, int nBar)
{
    // A bar is either part of the window, shown by its style, or a separate control, which counts
    // only while it is enabled.
    if (pWnd->GetStyle() & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))
        return true;
    CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar);
    return pBar && pBar->IsWindowEnabled();
}

} // namespace

// Returns 1 when the position changes, or would change with bDoScroll 0, which only asks. An axis
// without a bar is left out. At 90 with a limit of 100, a delta of 30 goes to 100, and asking
// again returns 0.
int CGridCtrl::OnScrollBy(CSize delta, int bDoScroll)
{
    if (m_hWnd == nullptr)
        return 0;
    if (!HasBar(this, SB_VERT))
        delta.cy = 0;
    if (!HasBar(this, SB_HORZ))
        delta.cx = 0;
    const int oldX = GetScrollPos(SB_HORZ);
    const int oldY = GetScrollPos(SB_VERT);
    // Added in 64 bits so that a huge delta is clamped instead of overflowing int.
    const long long x0 = static_cast<long long>(oldX) + delta.cx;
    const long long y0 = static_cast<long long>(oldY) + delta.cy;
    const int x = static_cast<int>(std::clamp<long long>(x0, 0, GetScrollLimit(SB_HORZ)));
    const int y = static_cast<int>(std::clamp<long long>(y0, 0, GetScrollLimit(SB_VERT)));
    if (x == oldX && y == oldY)
        return 0;
    if (bDoScroll) {
        OnScroll(0, CPoint(oldX, 0), CPoint(x, 0));
        OnScroll(1, CPoint(0, oldY), CPoint(0, y));
    }
    return 1;
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    if (m_hWnd == nullptr)
        return FALSE;
    const bool bVert = HasBar(this, SB_VERT);
    const bool bHorz = HasBar(this, SB_HORZ);
    if (!bVert && !bHorz)
        return FALSE;
    // The vertical bar takes the wheel whenever there is one; the horizontal bar is used only
    // without it.
    if (bVert) {
        const int pos = GetScrollPos(SB_VERT);
        const long long to = static_cast<long long>(pos) +
                             vrk::grid::WheelDisplacement(zDelta, m_sizeLine.cy, m_sizePage.cy);
        // The clamp uses the document length, not the bar's own limit; OnScroll then moves the
        // cells by what the bar really accepted.
        const int y = static_cast<int>(std::clamp<long long>(to, 0, std::max(m_sizeTotal.cy, 0)));
        if (y == pos)
            return FALSE;
        OnScroll(1, CPoint(0, pos), CPoint(0, y));
        return TRUE;
    }
    const int pos = GetScrollPos(SB_HORZ);
    const long long to = static_cast<long long>(pos) +
                         vrk::grid::WheelDisplacement(zDelta, m_sizeLine.cx, m_sizePage.cx);
    const int x = static_cast<int>(std::clamp<long long>(to, 0, std::max(m_sizeTotal.cx, 0)));
    if (x != pos)
        OnScroll(0, CPoint(pos, 0), CPoint(x, 0));
    // Unlike the vertical branch, which answers FALSE at the end of its travel, this one reports
    // the wheel as handled even when nothing moved.
    return TRUE;
}

void CGridCtrl::EnsureVisible(CCellObj* cell)
{
    if (cell == nullptr || m_hWnd == nullptr)
        return;
    CRect c = cell->m_rcCell;
    DocToClient(c);
    CRect a;
    GetClientRect(&a);
    ClientToDoc(a);
    // Takes the headers off the left and top, since a cell underneath them does not count as
    // visible.
    a.left += m_rcFixedCols.right;
    a.top += m_rcFixedRows.bottom;
    DocToClient(a);
    CRect u;
    // The union grows past the visible area exactly on the sides where the cell sticks out. With
    // an area of 50..300 and a cell at 280..340 it is 50..340, so the right edge is the cell's and
    // one SB_LINEDOWN follows. A union equal to the area means the cell is already inside.
    u.UnionRect(&c, &a);
    if (u.IsRectEmpty() || u == a)
        return;
    const DWORD style = GetStyle();
    // Each side asks for at most one line step. Going through the scroll handlers also closes an
    // open current cell first.
    if (u.left == c.left && (style & WS_HSCROLL))
        OnHScroll(SB_LINEUP, 0, nullptr);
    if (u.top == c.top && (style & WS_VSCROLL))
        OnVScroll(SB_LINEUP, 0, nullptr);
    if (u.right == c.right && (style & WS_HSCROLL))
        OnHScroll(SB_LINEDOWN, 0, nullptr);
    if (u.bottom == c.bottom && (style & WS_VSCROLL))
        OnVScroll(SB_LINEDOWN, 0, nullptr);
}
