// CScrollBar: the scroll bar control (window class "SCROLLBAR", SBS_HORZ or SBS_VERT), drawn
// by us with the arrows, shaft and thumb of a window's own bars. Presses, thumb drags and the
// arrow keys (while it has the focus) go to the parent as WM_HSCROLL / WM_VSCROLL carrying the
// control's handle, so the parent's OnHScroll / OnVScroll receive the control as pScrollBar.
//
// As classic, the control only reports: the parent moves the thumb with SetScrollPos. A range
// with nothing to scroll leaves the control in place without a thumb.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
// Create and the scroll members have the control's own signatures and hide CWnd's, as classic.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CScrollBar : public CWnd
{
    DECLARE_DYNCREATE(CScrollBar)

public:
    CScrollBar();
    ~CScrollBar() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Vertical() const;
    void Request(UINT nCode, int nPos = 0);
    void Press(CPoint pt);
    void Track(CPoint pt);
    void Release(bool bNotify);
    void Repeat();
    void Paint();

    int m_nPart = 0;       // the pressed part (vrk::ui::ScrollPart), 0 none
    int m_nGrabOffset = 0; // thumb drags: where in the thumb the pointer took it
    CPoint m_ptLast;       // where the pointer is while a part is held
    UINT m_nKeyDown = 0;   // the arrow key being held, for the closing SB_ENDSCROLL
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
