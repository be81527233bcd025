// The grid's input: clicks, double-clicks, keys and characters caught before dispatch, moving
// the selection, and the in-place editor's notifications.
#include <vrk07/grid/GridCtrl.h>

#include <vrk07/grid/detail/GridGeometry.h>
#include <vrk07/grid/detail/GridPaint.h>

#include <cctype>
#include <utility>
#include <vector>

// Turns mouse and keyboard messages into changes of the current cell, the selection and the
// in-place editor. Clicks are converted to document coordinates, matched against the cells and
// handed to HighLightRow and Select. Keys are caught in PreTranslateMessage, where they move the
// selection, open or close the editor, or are passed on to it. The editor reports back through the
// notification entries of the message map, which update the current cell and tell the host. The
// handlers share the current row and column, so a selection change runs DeselectAllCells, then
// HighLightRow, then Select.
const vrk::ui::MessageMap* CGridCtrl::GetMessageMap() const
{
    static const vrk::ui::MessageMapEntry entries[] = {
        vrk::ui::OnNotify<&CGridCtrl::OnChangeCellData>(EN_CHANGE, CCellObj::editorId),
        vrk::ui::OnNotify<&CGridCtrl::OnKillfocusCell>(EN_KILLFOCUS, CCellObj::editorId),
        // The wheel is the business of PreTranslateMessage; one that reaches the window goes
        // the default way.
        vrk::ui::OnMessage<&CGridCtrl::OnWheelMessage>(WM_MOUSEWHEEL)};
    // The 3 is the number of entries above and has to change with them.
    static const vrk::ui::MessageMap map{CFrameWnd::GetMessageMap(), entries, 3};
    return &map;
}

LRESULT CGridCtrl::OnWheelMessage(WPARAM, LPARAM)
{
    return Default();
}

namespace {

// The one-pixel rectangle under a client point, in document coordinates.
CRect HitRect(CGridCtrl* grid, CPoint point)
{
    // The right and bottom edges of a CRect are exclusive, so one pixel needs the plus 1; without
    // it the rectangle would be empty and intersect nothing.
    CRect hit(point.x, point.y, point.x + 1, point.y + 1);
    grid->ClientToDoc(hit);
    hit.NormalizeRect();
    return hit;
}

} // namespace

std::vector<CCellObj*> CGridCtrl::CellsMeeting(const CRect& rect)
{
    // From the list's tail to its head, as a search from the tail finds them.
    std::vector<CCellObj*> found;
    if (IndexWalkHolds()) {
        int r0, r1, c0, c1;
        MovableSpans(rect, &r0, &r1, &c0, &c1);
        auto visitRow = [&](int r) {
            for (int c = c1 - 1; c >= c0; --c)
                if (IndexedCell(r, c)->Intersects(rect))
                    found.push_back(IndexedCell(r, c));
            for (int c = std::min(m_nFixedCols, m_nCols) - 1; c >= 0; --c)
                if (IndexedCell(r, c)->Intersects(rect))
                    found.push_back(IndexedCell(r, c));
        };
        for (int r = r1 - 1; r >= r0; --r)
            visitRow(r);
        for (int r = std::min(m_nFixedRows, m_nRows) - 1; r >= 0; --r)
            visitRow(r);
        return found;
    }
    for (POSITION pos = m_Cells.GetTailPosition(); pos;) {
        auto* cell = static_cast<CCellObj*>(std::as_const(m_Cells).GetPrev(pos));
        if (cell && cell->Intersects(rect))
            found.push_back(cell);
    }
    return found;
}

void CGridCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Taking the focus makes an open editor lose it, so its EN_KILLFOCUS is handled while the old
    // cell is still the current one.
    SetFocus();
    const CRect hit = HitRect(this, point);
    DeselectAllCells();
    // A hit on the fixed bands ends here, so scrolled cells that lie under them in document
    // coordinates are not selected.
    if (IntersectFixed(hit)) {
        auto pick = [&](CCellObj* c) {
            // The highlight goes first: HighLightRow clears the old row through m_nCurRow, which
            // Select overwrites.
            HighLightRow(c->m_nRow + 1, 1);
            Select(c);
        };
        if (m_bFixedColsEditable) {
            CCellObj* c = IntersectFixedCol(hit);
            if (c && !IsInFixedRow(c))
                pick(c);
        }
        if (m_bFixedRowsEditable) {
            CCellObj* c = IntersectFixedRow(hit);
            if (c && !IsInFixedCol(c))
                pick(c);
        }
        // Corner cells are in both fixed lists; the two cases above leave them out, and here they
        // need both flags.
        if (m_bFixedColsEditable && m_bFixedRowsEditable) {
            CCellObj* c = IntersectFixedRow(hit);
            if (c && IsInFixedCol(c))
                pick(c);
        }
        return;
    }
    for (CCellObj* cell : CellsMeeting(hit)) {
        HighLightRow(cell->m_nRow + 1, 1);
        Select(cell);
    }
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    const CRect hit = HitRect(this, point);
    DeselectAllCells();
    for (CCellObj* cell : CellsMeeting(hit)) {
        OpenCell(cell, nullptr);
        // Sent with the opened cell's own one-based place, since nothing here makes it the current
        // cell.
        Notify(GN_CELLOPENED, false, cell->m_nRow + 1, cell->m_nCol + 1);
    }
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CFrameWnd::OnLButtonUp(nFlags, point);
}

int CGridCtrl::IntersectFixed(const CRect& rect)
{
    CRect r = rect;
    r.NormalizeRect();
    // The fixed rectangles are kept in client coordinates. With the grid scrolled down by 200, a
    // fixed band from 0 to 20 becomes 200 to 220, and a click at client y 10, already turned into
    // 210, falls inside it.
    CRect cols = m_rcFixedCols;
    ClientToDoc(cols);
    cols.NormalizeRect();
    CRect rows = m_rcFixedRows;
    ClientToDoc(rows);
    rows.NormalizeRect();
    CRect x;
    if (x.IntersectRect(&r, &cols))
        return 1;
    return x.IntersectRect(&r, &rows) ? 1 : 0;
}

namespace {

CCellObj* LastMeeting(CCellList& list, const CRect& rect)
{
    for (POSITION pos = list.GetTailPosition(); pos;) {
        auto* cell = static_cast<CCellObj*>(std::as_const(list).GetPrev(pos));
        if (cell && cell->Intersects(rect))
            return cell;
    }
    return nullptr;
}

} // namespace

CCellObj* CGridCtrl::IntersectFixedCol(CRect rect)
{
    return LastMeeting(m_FixedColCells, rect);
}

CCellObj* CGridCtrl::IntersectFixedRow(CRect rect)
{
    return LastMeeting(m_FixedRowCells, rect);
}

// Keys and characters queued for the grid before the key that opened the editor moved the focus
// (fast typing) belong to the editor: the message is sent on to it, in its turn, and a key still
// becomes its character there.
bool CGridCtrl::ReaddressToEditor(MSG* pMsg)
{
    if (pMsg->hwnd == nullptr || pMsg->hwnd != m_hWnd)
        return false;
    CCellObj* c = GetCell();
    if (c == nullptr || !c->IsOpen())
        return false;
    // Rewriting the message in place works because the callers then return FALSE, so the message
    // loop still translates and dispatches it.
    pMsg->hwnd = c->m_Edit.m_hWnd;
    return true;
}

BOOL CGridCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    switch (pMsg->message) {
    case WM_MOUSEWHEEL: {
        const UINT keys = LOWORD(pMsg->wParam);
        // The casts keep the sign: 0xFF88 is -120, a notch towards the user, and screen
        // coordinates are negative on a monitor left of or above the primary one.
        const short delta = static_cast<short>(HIWORD(pMsg->wParam));
        const CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)),
                        static_cast<short>(HIWORD(pMsg->lParam)));
        return OnMouseWheel(keys, delta, pt);
    }
    case WM_CHAR: {
        const unsigned code = static_cast<unsigned>(pMsg->wParam);
        // The range test has to come first, as isalnum is undefined for values beyond unsigned
        // char.
        const bool bStarts =
            code < 0x80 && (std::isalnum(static_cast<int>(code)) || code == '.' || code == '-');
        CCellObj* c = bStarts ? GetCell() : nullptr;
        if (c && !c->IsOpen() && c->m_bEditable) {
            if ((IsInFixedRow(c) && !m_bFixedRowsEditable) ||
                (IsInFixedCol(c) && !m_bFixedColsEditable))
                return TRUE;
            OpenCell(c, nullptr);
            // The typed character replaces the old text once the editor is open, and TRUE keeps it
            // from being entered a second time.
            c->m_strText = CString(static_cast<char>(code));
            c->UpdateData(0);
            return TRUE;
        }
        break;
    }
    case WM_KEYDOWN: {
        CCellObj* c = GetCell();
        // A cell in a fixed row counts as not open here, so Enter and Escape do nothing to it and
        // the left and right keys move the selection.
        const bool bOpen = c && !IsInFixedRow(c) && c->IsOpen();
        switch (pMsg->wParam) {
        case VK_RETURN:
            if (bOpen)
                CloseCell(c, 1);
            return TRUE;
        case VK_ESCAPE:
            if (bOpen)
                CloseCell(c, 0);
            return TRUE;
        case VK_PRIOR:
        case VK_NEXT:
            return TRUE;
        case VK_LEFT:
            if (bOpen) {
                // The editor gets the key first; if it declines, the message goes the normal way,
                // addressed to the editor.
                if (c->SendMessageToEdit(pMsg))
                    return TRUE;
                ReaddressToEditor(pMsg);
                return FALSE;
            }
            MoveSelection(2);
            return TRUE;
        case VK_UP:
            // Up and down leave an open editor: MoveSelection deselects first, which closes it
            // with a commit.
            MoveSelection(3);
            return TRUE;
        case VK_RIGHT:
            if (::GetKeyState(VK_SHIFT) < 0)
                return TRUE;
            if (bOpen) {
                if (c->SendMessageToEdit(pMsg))
                    return TRUE;
                ReaddressToEditor(pMsg);
                return FALSE;
            }
            MoveSelection(0);
            return TRUE;
        case VK_DOWN:
            MoveSelection(1);
            return TRUE;
        case VK_F9:
            if (c && !IsInFixedRow(c) && !c->IsOpen())
                OpenCell(c, nullptr);
            return TRUE;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    if (CFrameWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Key releases are redirected too, so that the editor sees them along with the presses.
    if (pMsg->message == WM_CHAR || pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP)
        ReaddressToEditor(pMsg);
    return FALSE;
}

void CGridCtrl::MoveSelection(int direction)
{
    // Directions are 0 right, 1 down, 2 left and 3 up. The target is worked out before
    // deselecting, because closing an editor can run host code.
    const vrk::grid::Place to =
        vrk::grid::MoveTarget(direction, {m_nCurRow, m_nCurCol}, m_nRows, m_nCols, m_nFixedRows,
                              m_nFixedCols, m_bFixedRowsEditable != 0, m_bFixedColsEditable != 0);
    DeselectAllCells();
    CCellObj* cell = GetCell(to.row, to.col);
    // Nothing is selected in this case, but the current row and column stay as they were.
    if (cell == nullptr || IsInFixedRow(cell))
        return;
    HighLightRow(to.row + 1, 1);
    Select(cell);
    EnsureVisible(cell);
}

void CGridCtrl::OnChangeCellData()
{
    // The cell is updated before the host is told, and the notice is sent rather than posted, so
    // the handler runs after the update.
    if (CCellObj* cell = GetCell())
        cell->UpdateData(1);
    Notify(GN_TEXTCHANGED, false);
}

void CGridCtrl::OnKillfocusCell()
{
    if (CCellObj* cell = GetCell())
        cell->UpdateData(1);
    Notify(GN_EDITKILLFOCUS, false);
}
