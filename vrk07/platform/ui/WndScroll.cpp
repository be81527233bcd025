// The scroll bars that belong to a window (WS_HSCROLL, WS_VSCROLL): range, page and position.
// As classic, a bar is shown exactly while its style bit is set; a range that leaves nothing to
// scroll hides it, unless SIF_DISABLENOSCROLL asks to keep it (disabled).
#include <vrk07/platform/ui/Msg.h>

#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/Wnd.h>

using vrk::ui::ScrollBarModel;
using vrk::ui::ScrollBarState;
using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

DWORD StyleOf(int nBar)
{
    return nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Resolves a bar to its stored state, or null when the window is not live or has no such bar. The
// functions below turn that null into 0 or FALSE. SB_HORZ and SB_VERT index bars directly, so
// other values, SB_BOTH among them, have to be turned away first. The style bit is not looked at:
// a hidden bar keeps its range and position and can still be read and set.
ScrollBarState* Bar(HWND hWnd, int nBar)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return nullptr;
    // A scroll bar control keeps its single state in the horizontal slot, even if it is drawn
    // upright.
    if (nBar == SB_CTL)
        return vrk::ui::IsScrollBarControl(*r) ? &r->bars[SB_HORZ] : nullptr;
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return nullptr;
    return &r->bars[nBar];
}

void ShowBar(HWND hWnd, int nBar, bool bShow)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return;
    DWORD bit = StyleOf(nBar);
    DWORD style = bShow ? (r->style | bit) : (r->style & ~bit);
    // A bar that is already in the wanted state does not go through SetStyle again.
    if (style != r->style)
        WM().SetStyle(hWnd, style);
}

void Redraw(HWND hWnd, BOOL bRedraw)
{
    if (!bRedraw)
        return;
    WindowRecord* r = WM().FindLive(hWnd);
    if (r && vrk::ui::IsScrollBarControl(*r))
        WM().Invalidate(hWnd, nullptr, false); // the control is all client area
    else
        WM().InvalidateFrame(hWnd);
}

} // namespace

// Stores the values first, then settles whether the bar is shown, then repaints. The result is
// what the model's SetInfo returns, or 0 when there is no such bar or no lpsi.
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw)
{
    ScrollBarState* s = Bar(hWnd, nBar);
    if (!s || !lpsi)
        return 0;
    int pos = ScrollBarModel::SetInfo(*s, *lpsi);
    // A window's own bar comes and goes with the need to scroll; a control stays.
    if (nBar != SB_CTL && (lpsi->fMask & (SIF_RANGE | SIF_PAGE))) {
        // A mask of SIF_POS alone does not get here, so moving the position cannot show or hide a
        // bar. With SIF_DISABLENOSCROLL and nothing to scroll the style bit stays as it was, so a
        // bar that was hidden before stays hidden.
        bool need = ScrollBarModel::IsScrollable(*s);
        if (need)
            ShowBar(hWnd, nBar, true);
        else if (!(lpsi->fMask & SIF_DISABLENOSCROLL))
            ShowBar(hWnd, nBar, false);
    }
    Redraw(hWnd, bRedraw);
    return pos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    ScrollBarState* s = Bar(hWnd, nBar);
    if (!s || !lpsi)
        return FALSE;
    ScrollBarModel::GetInfo(*s, *lpsi);
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    ScrollBarState* s = Bar(hWnd, nBar);
    if (!s)
        return 0;
    // Read before SetInfo overwrites it, because the previous position is the return value.
    int old = s->nPos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    ScrollBarModel::SetInfo(*s, si);
    Redraw(hWnd, bRedraw);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    ScrollBarState* s = Bar(hWnd, nBar);
    // 0 is also the answer for a missing bar, so a caller cannot tell that case from position 0.
    return s ? s->nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ScrollBarState* s = Bar(hWnd, nBar);
    if (!s)
        return FALSE;
    // Goes on through SetScrollInfo and not straight to the model, so that a new range also shows
    // or hides the bar. The page is not in the mask.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    ::SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    ScrollBarState* s = Bar(hWnd, nBar);
    if (!s)
        return FALSE;
    // Either pointer may be null; when the bar is missing, neither target is written.
    if (lpMinPos)
        *lpMinPos = s->nMin;
    if (lpMaxPos)
        *lpMaxPos = s->nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return FALSE;
    if (wBar == SB_CTL) {
        if (!vrk::ui::IsScrollBarControl(*r))
            return FALSE;
        // For a control there is no style bit to change: its whole window is shown or hidden.
        WM().ShowWindow(hWnd, bShow != FALSE);
        return TRUE;
    }
    if (wBar == SB_HORZ || wBar == SB_BOTH)
        ShowBar(hWnd, SB_HORZ, bShow != FALSE);
    if (wBar == SB_VERT || wBar == SB_BOTH)
        ShowBar(hWnd, SB_VERT, bShow != FALSE);
    return TRUE;
}

// Returns TRUE only when the stored arrow bits change. From 0, a call with ESB_DISABLE_BOTH gives
// TRUE, and the same call again gives FALSE.
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    bool changed = false;
    if (wSBflags == static_cast<UINT>(SB_CTL)) {
        ScrollBarState* s = Bar(hWnd, SB_CTL);
        if (!s)
            return FALSE;
        changed = s->disabledArrows != (wArrows & ESB_DISABLE_BOTH);
        s->disabledArrows = wArrows & ESB_DISABLE_BOTH;
        Redraw(hWnd, TRUE);
        return changed ? TRUE : FALSE;
    }
    for (int nBar : {SB_HORZ, SB_VERT}) {
        // SB_BOTH passes this test in both rounds, a single bar in its own round only.
        if (wSBflags != static_cast<UINT>(nBar) && wSBflags != static_cast<UINT>(SB_BOTH))
            continue;
        ScrollBarState* s = Bar(hWnd, nBar);
        if (s && s->disabledArrows != (wArrows & ESB_DISABLE_BOTH)) {
            s->disabledArrows = wArrows & ESB_DISABLE_BOTH;
            changed = true;
        }
    }
    Redraw(hWnd, TRUE);
    return changed ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// CWnd members

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

int CWnd::GetScrollLimit(int nBar)
{
    ScrollBarState* s = Bar(m_hWnd, nBar);
    return s ? ScrollBarModel::Limit(*s) : 0;
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // The function called below returns a position, where 0 may be a success, so failure has to be
    // found out here to give a proper BOOL.
    if (!Bar(m_hWnd, nBar) || !lpScrollInfo)
        return FALSE;
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo)
        return FALSE;
    // Size and mask are overwritten, so the caller need not fill them and loses what was there.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    // Without sibling scroll bar controls this shows or hides the window's own bar, as the
    // classic member does for a window without splitter bars.
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

CScrollBar* CWnd::GetScrollBarCtrl(int nBar) const
{
    (void)nBar;
    return nullptr;
}
