// The windows of the ui_demo host program: a frame with a scrolling pattern view and an
// edit control, and a status line that shows what the edit control reported. The demo's
// headless test drives the same classes.
#pragma once

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/FrameWnd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace demo {

// Builds a frame with two child windows in which user input leaves both visible and recorded
// traces. The view keeps its scroll offset in its scroll bars rather than in a member; bar and
// wheel input both end in ScrollTo, which moves the picture and then sends kScrolled to the
// parent. The frame turns that message and the edit control's notifications into notes, counts,
// m_ack calls and a repaint of the status area. The children are made in OnCreate, so OnSize and
// the scroll readout test the view's handle first.
constexpr UINT kEditId = 100;
constexpr UINT kViewId = 101;
constexpr int kDocWidth = 960;
constexpr int kDocHeight = 1600;
constexpr int kCell = 40;
constexpr int kLine = 20;
constexpr UINT kScrolled = WM_APP + 1; // the view tells its frame it scrolled

// The colour of the document at (x, y): a checkerboard of four colours.
inline COLORREF PatternColor(int x, int y)
{
    static const COLORREF colors[4] = {RGB(230, 80, 60), RGB(250, 220, 90), RGB(70, 150, 220),
                                       RGB(90, 190, 110)};
    // Each row of cells starts two colours further on, so equal colours never touch along an edge:
    // (80, 40) gives (2 + 2 * 1) % 4 = 0, the first colour. Coordinates must not be negative, or
    // the index would be too.
    int i = (x / kCell + 2 * (y / kCell)) % 4;
    return colors[i];
}

// A view of a document bigger than itself, scrolled by its bars and the wheel.
class PatternView : public CWnd
{
public:
    // Counts calls of Scroll, including those that move nothing; the wheel goes straight to
    // ScrollTo and is not counted.
    int m_nScrollRequests = 0;

    CPoint Origin() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        UpdateBars();
        return 0;
    }
    void OnSize(UINT, int, int) override { UpdateBars(); }

    void UpdateBars()
    {
        CRect rc;
        GetClientRect(&rc);
        // The range is inclusive, hence the - 1. With the page set, the furthest position is nMax
        // - nPage + 1: a view 400 high stops at 1599 - 400 + 1 = 1200, where the document's last
        // row is at the bottom edge. The mask leaves out SIF_POS, so a resize does not send the
        // view back to the top.
        SCROLLINFO si{
            sizeof si, SIF_RANGE | SIF_PAGE, 0, kDocHeight - 1, static_cast<UINT>(rc.Height()), 0,
            0};
        SetScrollInfo(SB_VERT, &si);
        si.nMax = kDocWidth - 1;
        si.nPage = static_cast<UINT>(rc.Width());
        SetScrollInfo(SB_HORZ, &si);
    }

    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc = dc.m_ps.rcPaint;
        // The update rectangle is in client coordinates; adding the origin gives document
        // coordinates, which are then rounded down to a cell's corner. Scrolled down by 50 with
        // rc.top 0, y0 is 50 / 40 * 40 = 40, and that cell is drawn from -10 to 30.
        CPoint o = Origin();
        // Paint cell by cell within the update rectangle.
        int x0 = (rc.left + o.x) / kCell * kCell, y0 = (rc.top + o.y) / kCell * kCell;
        for (int y = y0; y < rc.bottom + o.y; y += kCell) {
            for (int x = x0; x < rc.right + o.x; x += kCell) {
                CRect cell(x - o.x, y - o.y, x - o.x + kCell, y - o.y + kCell);
                dc.FillSolidRect(&cell, PatternColor(x, y));
            }
        }
    }

    void ScrollTo(int nBar, int pos)
    {
        CPoint before = Origin();
        SetScrollPos(nBar, pos);
        // The position is read back because the bar limits it to its range. At the end of the
        // document a further step leaves it unchanged, so nothing is moved and the parent is not
        // told.
        CPoint after = Origin();
        if (before != after) {
            // Content moves against the scroll position: going from 0 to 60 shifts the pixels by
            // -60. UpdateWindow paints the uncovered strip at once, so the view is up to date
            // before the parent hears of it.
            ScrollWindow(before.x - after.x, before.y - after.y);
            UpdateWindow();
            if (CWnd* parent = GetParent())
                parent->SendMessage(kScrolled);
        }
    }

    void Scroll(int nBar, UINT code, UINT pos)
    {
        ++m_nScrollRequests;
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(nBar, &si);
        int p = si.nPos;
        switch (code) {
        case SB_LINEUP:
            p -= kLine;
            break;
        case SB_LINEDOWN:
            p += kLine;
            break;
        case SB_PAGEUP:
            p -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            p += static_cast<int>(si.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            p = static_cast<int>(pos);
            break;
        case SB_TOP:
            p = si.nMin;
            break;
        case SB_BOTTOM:
            p = si.nMax;
            break;
        // Other codes, such as SB_ENDSCROLL when the user lets go of the bar, carry no new
        // position.
        default:
            return;
        }
        ScrollTo(nBar, p);
    }
    void OnVScroll(UINT code, UINT pos, CScrollBar*) override { Scroll(SB_VERT, code, pos); }
    void OnHScroll(UINT code, UINT pos, CScrollBar*) override { Scroll(SB_HORZ, code, pos); }

    BOOL OnMouseWheel(UINT, short zDelta, CPoint) override
    {
        // A notch towards the user is -120, which adds 1 * 3 * 20 = 60 to the position; one away
        // from the user subtracts 60.
        ScrollTo(SB_VERT, GetScrollPos(SB_VERT) - zDelta / WHEEL_DELTA * 3 * kLine);
        return TRUE;
    }
    // Taking the focus directs later key and wheel input here, and makes the edit control report
    // EN_KILLFOCUS if it had it.
    void OnLButtonDown(UINT, CPoint) override { SetFocus(); }
};

// The frame: the view on the left, the edit control top right, a status line below it.
class DemoFrame : public CFrameWnd
{
public:
    PatternView m_view;
    CEdit m_edit;
    std::vector<std::string> m_notes; // "EN_CHANGE:<text>", "EN_SETFOCUS", ...
    int m_nChanges = 0;
    // Told about each piece of input the frame has handled (a live run reports it, so that
    // whoever drives the demo knows when to send the next).
    std::function<void(const std::string&)> m_ack;

    void Ack(const std::string& what)
    {
        if (m_ack)
            m_ack(what);
    }

    std::string EditText() const
    {
        CString s;
        m_edit.GetWindowText(s);
        return std::string(static_cast<LPCTSTR>(s));
    }
    // Shared by painting and every partial invalidation, so both cover the same area. In a client
    // area 600 wide it runs from x = 310 to 590, below the edit control, which ends at y = 34.
    CRect StatusRect() const
    {
        CRect rc;
        GetClientRect(&rc);
        return CRect(rc.Width() / 2 + 10, 50, rc.Width() - 10, 110);
    }

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        CRect rc;
        GetClientRect(&rc);
        if (!m_view.Create(nullptr, nullptr, WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                           ViewRect(rc), this, kViewId))
            return -1;
        if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                           EditRect(rc), this, kEditId))
            return -1;
        return 0;
    }
    static CRect ViewRect(const CRect& rc)
    {
        return CRect(10, 10, rc.Width() / 2, rc.Height() - 10);
    }
    static CRect EditRect(const CRect& rc)
    {
        return CRect(rc.Width() / 2 + 10, 10, rc.Width() - 10, 34);
    }

    void OnSize(UINT type, int cx, int cy) override
    {
        CFrameWnd::OnSize(type, cx, cy);
        // A size message can arrive while the frame is still being created, before there are
        // children to move.
        if (!m_view.m_hWnd)
            return;
        CRect rc(0, 0, cx, cy);
        m_view.MoveWindow(ViewRect(rc));
        m_edit.MoveWindow(EditRect(rc));
        // The status area shifts with the width, so its old place has to be repainted as well.
        Invalidate();
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's id, the high word its notification code. EN_CHANGE comes
        // after the text has changed, so EditText already returns the new text.
        if (LOWORD(wParam) == kEditId) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                ++m_nChanges;
                m_notes.push_back("EN_CHANGE:" + EditText());
                Ack("change text=" + EditText());
                break;
            case EN_SETFOCUS:
                m_notes.push_back("EN_SETFOCUS");
                Ack("focus edit");
                break;
            case EN_KILLFOCUS:
                m_notes.push_back("EN_KILLFOCUS");
                break;
            default:
                break;
            }
            CRect status = StatusRect();
            InvalidateRect(&status);
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Sent, not posted, by ScrollTo, so the position read here is the one just reached. Ack
        // runs before the status area is repainted, as that waits for the next WM_PAINT.
        if (message == kScrolled) {
            CRect status = StatusRect();
            InvalidateRect(&status);
            Ack("scrolled vscroll=" + std::to_string(m_view.GetScrollPos(SB_VERT)));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

    // Sees key messages before they are dispatched, including those meant for the child windows;
    // returning TRUE keeps the Q from reaching the edit control.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Ctrl+Q closes the demo from anywhere in it.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q' && ::GetKeyState(VK_CONTROL) < 0) {
            // Posted so that the window is not destroyed while this message is still being
            // handled.
            PostMessage(WM_CLOSE);
            return TRUE;
        }
        return CFrameWnd::PreTranslateMessage(pMsg);
    }

    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect status = StatusRect();
        // The fill wipes the previous text, which the transparent background mode would otherwise
        // leave showing under the new.
        dc.FillSolidRect(&status, ::GetSysColor(COLOR_BTNFACE));
        CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
        dc.SetBkMode(TRANSPARENT);
        std::string line1 = "Text: " + EditText();
        std::string line2 = "Changes: " + std::to_string(m_nChanges) + "   Scroll: " +
                            std::to_string(m_view.m_hWnd ? m_view.GetScrollPos(SB_VERT) : 0);
        dc.TextOut(status.left + 4, status.top + 4, line1.c_str(), static_cast<int>(line1.size()));
        dc.TextOut(status.left + 4, status.top + 24, line2.c_str(), static_cast<int>(line2.size()));
        dc.SelectObject(old);
    }
};

} // namespace demo
