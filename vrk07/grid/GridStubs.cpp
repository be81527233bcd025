/*
 * Gives CGridCtrl's window handlers minimal bodies: painting, button release and message
 * pre-translation go to CFrameWnd, and the rest do nothing or return zero or null.
 */
#include <vrk07/grid/GridCtrl.h>
void CGridCtrl::OnPaint()
{
    // The base handler validates the update region; otherwise Windows would keep sending WM_PAINT.
    CFrameWnd::OnPaint();
}
void CGridCtrl::OnVScroll(UINT, UINT, CScrollBar*) {}
void CGridCtrl::OnHScroll(UINT, UINT, CScrollBar*) {}
void CGridCtrl::OnScroll(int, CPoint, CPoint) {}
void CGridCtrl::ScrollFixedCell(CSize) {}
int CGridCtrl::OnScrollBy(CSize, int)
{
    return 0;
}
BOOL CGridCtrl::OnMouseWheel(UINT, short, CPoint)
{
    return 0;
}
void CGridCtrl::EnsureVisible(CCellObj*) {}
void CGridCtrl::OnLButtonDown(UINT, CPoint) {}
void CGridCtrl::OnLButtonDblClk(UINT, CPoint) {}
void CGridCtrl::OnLButtonUp(UINT n, CPoint p)
{
    CFrameWnd::OnLButtonUp(n, p);
}
int CGridCtrl::IntersectFixed(const CRect&)
{
    return 0;
}
CCellObj* CGridCtrl::IntersectFixedCol(CRect)
{
    return nullptr;
}
CCellObj* CGridCtrl::IntersectFixedRow(CRect)
{
    return nullptr;
}
BOOL CGridCtrl::PreTranslateMessage(MSG* m)
{
    // Nonzero means the message was consumed and must not be dispatched.
    return CFrameWnd::PreTranslateMessage(m);
}
void CGridCtrl::MoveSelection(int) {}
void CGridCtrl::PaintCells(CDC*, const CRect&) {}
