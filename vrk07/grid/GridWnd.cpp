// The grid as a window: creation, painting through an off-screen bitmap, scrolling under the
// fixed rows and columns, the wheel and keeping a cell in view.
#include <vrk07/grid/GridCtrl.h>

#include <vrk07/platform/gdi/DC.h>

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

int CGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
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

void CGridCtrl::DrawCells(CDC* pDC, CObList& cells)
{
    for (POSITION pos = cells.GetHeadPosition(); pos;) {
        CCellObj* cell = static_cast<CCellObj*>(std::as_const(cells).GetNext(pos));
        if (cell == nullptr)
            continue;
        cell->Draw(pDC);
        if (cell->m_bSelected)
            cell->DrawTracker(pDC, CCellObj::selected);
    }
}

void CGridCtrl::DrawFixedCells(CDC* pDC)
{
    for (int r = 0; r < m_nFixedRows; ++r)
        for (int c = 0; c < m_nFixedCols; ++c)
            if (CCellObj* cell = GetCell(r, c)) {
                cell->Draw(pDC);
                if (cell->m_bSelected)
                    cell->DrawTracker(pDC, CCellObj::selected);
            }
}
