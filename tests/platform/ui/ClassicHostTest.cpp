// A host written the classic way, with nothing but the classic members: a frame, a document
// view with both scroll bars that scrolls with SCROLLINFO and ScrollWindow, a child edit
// control whose changes reach the view through OnCommand, a user message posted to itself,
// and keys caught in the frame's PreTranslateMessage. The tests drive it with input and check
// that every handler hears what the classic platform would tell it.
#include "UiTesting.h"

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/PrintInfo.h>
#include <vrk07/platform/ui/ScrollBar.h>

#include <cstring>
#include <string>
#include <vector>

using namespace uitest;

namespace {

constexpr UINT WM_APP_REFRESH = WM_USER + 1;
constexpr UINT IDC_NAME = 101;
constexpr UINT IDW_VIEW = 0xE900;
constexpr int kDocWidth = 2000;
constexpr int kDocHeight = 3000;
constexpr int kLine = 20;
constexpr int kTile = 50;

// The document: tiles of 50 pixels in colours that differ from each neighbour.
COLORREF DocColor(int x, int y)
{
    int tx = x / kTile, ty = y / kTile;
    return RGB((tx * 37) % 256, (ty * 53) % 256, ((tx + ty) * 91) % 256);
}

class CDocView : public CWnd
{
public:
    CEdit m_wndName;
    CString m_strName;
    int m_nDocHeight = kDocHeight;
    CSize m_sizeCreate;
    HWND m_hWndCreateParent = nullptr;
    DWORD m_dwCreateStyle = 0;
    std::vector<CSize> m_sizes;
    std::vector<std::pair<UINT, UINT>> m_vscrolls; // code and position
    bool m_bScrollBarPassed = false;
    std::vector<CRect> m_paints;
    int m_nErase = 0;
    std::vector<std::string> m_events;
    std::vector<std::pair<WPARAM, LPARAM>> m_refreshes;
    std::vector<UINT> m_chars;
    UINT m_nLastKeyFlags = 0;
    UINT m_nLastRepeat = 0;
    bool m_bShiftInKeyDown = false;
    CPoint m_ptWheel;
    short m_zDelta = 0;
    CWnd* m_pOldFocus = nullptr;
    int m_nDestroyed = 0;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override
    {
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_sizeCreate = CSize(lpCreateStruct->cx, lpCreateStruct->cy);
        m_hWndCreateParent = lpCreateStruct->hwndParent;
        m_dwCreateStyle = static_cast<DWORD>(lpCreateStruct->style);
        if (!m_wndName.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              CRect(4, 4, 154, 26), this, IDC_NAME))
            return -1;
        m_wndName.LimitText(12);
        return 0;
    }

    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        m_sizes.emplace_back(cx, cy);
        SCROLLINFO si;
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = m_nDocHeight - 1;
        si.nPage = static_cast<UINT>(cy);
        SetScrollInfo(SB_VERT, &si);
        si.nMax = kDocWidth - 1;
        si.nPage = static_cast<UINT>(cx);
        SetScrollInfo(SB_HORZ, &si);
    }

    CPoint Origin() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

    void ScrollTo(int nBar, int nPos)
    {
        int nOld = GetScrollPos(nBar);
        SetScrollPos(nBar, nPos);
        int nNow = GetScrollPos(nBar); // the bar keeps it within the limit
        if (nBar == SB_VERT)
            ScrollWindow(0, nOld - nNow);
        else
            ScrollWindow(nOld - nNow, 0);
        UpdateWindow();
    }

    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        m_vscrolls.emplace_back(nSBCode, nPos);
        m_bScrollBarPassed = m_bScrollBarPassed || pScrollBar != nullptr;
        SCROLLINFO si;
        si.cbSize = sizeof(si);
        GetScrollInfo(SB_VERT, &si, SIF_ALL);
        int pos = si.nPos;
        switch (nSBCode) {
        case SB_LINEUP:
            pos -= kLine;
            break;
        case SB_LINEDOWN:
            pos += kLine;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(si.nPage);
            break;
        case SB_THUMBTRACK:
            pos = si.nTrackPos;
            break;
        case SB_TOP:
            pos = si.nMin;
            break;
        case SB_BOTTOM:
            pos = si.nMax;
            break;
        default:
            break;
        }
        ScrollTo(SB_VERT, pos);
    }

    void OnHScroll(UINT nSBCode, UINT, CScrollBar*) override
    {
        int pos = GetScrollPos(SB_HORZ);
        if (nSBCode == SB_LINEDOWN)
            ScrollTo(SB_HORZ, pos + kLine);
        else if (nSBCode == SB_LINEUP)
            ScrollTo(SB_HORZ, pos - kLine);
    }

    BOOL OnEraseBkgnd(CDC*) override
    {
        ++m_nErase;
        return TRUE; // OnPaint covers every pixel
    }

    // Document coordinates on a context: one unit per pixel, shifted by the scroll position.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr)
    {
        pDC->SetMapMode(MM_TEXT);
        CPoint o = Origin();
        pDC->SetViewportOrg(pInfo && pInfo->m_bPreview ? CPoint(0, 0) : CPoint(-o.x, -o.y));
    }

    void OnPaint() override
    {
        CPaintDC dc(this);
        m_paints.push_back(dc.m_ps.rcPaint);
        OnPrepareDC(&dc);
        CRect rc;
        dc.GetClipBox(&rc); // the update rectangle, now in document coordinates
        // The tiles of the document that meet it.
        for (int y = rc.top / kTile * kTile; y < rc.bottom; y += kTile)
            for (int x = rc.left / kTile * kTile; x < rc.right; x += kTile)
                dc.FillSolidRect(x, y, kTile, kTile, DocColor(x, y));
    }

    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        m_events.push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y) +
                           ((nFlags & MK_LBUTTON) ? " left" : ""));
        SetFocus();
        CWnd::OnLButtonDown(nFlags, point);
    }

    void OnLButtonDblClk(UINT nFlags, CPoint point) override
    {
        m_events.push_back("dblclk " + std::to_string(point.x) + "," + std::to_string(point.y));
        CWnd::OnLButtonDblClk(nFlags, point);
    }

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        m_nLastKeyFlags = nFlags;
        m_nLastRepeat = nRepCnt;
        m_bShiftInKeyDown = GetKeyState(VK_SHIFT) < 0;
        bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        switch (nChar) {
        case VK_DOWN:
            SendMessage(WM_VSCROLL, SB_LINEDOWN);
            break;
        case VK_NEXT:
            SendMessage(WM_VSCROLL, SB_PAGEDOWN);
            break;
        case VK_HOME:
            if (ctrl)
                SendMessage(WM_VSCROLL, SB_TOP);
            break;
        case VK_END:
            if (ctrl)
                SendMessage(WM_VSCROLL, SB_BOTTOM);
            break;
        default:
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        }
    }

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        m_chars.push_back(nChar);
        CWnd::OnChar(nChar, nRepCnt, nFlags);
    }

    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override
    {
        (void)nFlags;
        m_zDelta = zDelta;
        m_ptWheel = pt;
        ScrollTo(SB_VERT, GetScrollPos(SB_VERT) - zDelta / WHEEL_DELTA * 3 * kLine);
        return TRUE;
    }

    void OnSetFocus(CWnd* pOldWnd) override
    {
        m_pOldFocus = pOldWnd;
        m_events.push_back("setfocus");
        CWnd::OnSetFocus(pOldWnd);
    }

    void OnKillFocus(CWnd* pNewWnd) override
    {
        m_events.push_back(pNewWnd == &m_wndName ? "killfocus to name" : "killfocus");
        CWnd::OnKillFocus(pNewWnd);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDC_NAME && reinterpret_cast<HWND>(lParam) == m_wndName.m_hWnd) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                m_wndName.GetWindowText(m_strName);
                m_events.push_back(std::string("change ") + static_cast<LPCTSTR>(m_strName));
                PostMessage(WM_APP_REFRESH, static_cast<WPARAM>(m_strName.GetLength()));
                return TRUE;
            case EN_SETFOCUS:
                m_events.push_back("name setfocus");
                return TRUE;
            case EN_KILLFOCUS:
                m_events.push_back("name killfocus");
                return TRUE;
            case EN_MAXTEXT:
                m_events.push_back("name full");
                return TRUE;
            default:
                break;
            }
        }
        return CWnd::OnCommand(wParam, lParam);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP_REFRESH) {
            m_refreshes.emplace_back(wParam, lParam);
            CRect rcTitle(0, 0, 200, 30);
            InvalidateRect(&rcTitle, FALSE);
            return 42;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    void OnDestroy() override
    {
        ++m_nDestroyed;
        CWnd::OnDestroy();
    }
};

class CHostFrame : public CFrameWnd
{
public:
    CDocView m_wndView;
    int m_nF5 = 0;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        CRect rc;
        GetClientRect(&rc);
        if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rc,
                              this, IDW_VIEW))
            return -1;
        return 0;
    }

    void OnSize(UINT nType, int cx, int cy) override
    {
        CFrameWnd::OnSize(nType, cx, cy);
        if (m_wndView.GetSafeHwnd())
            m_wndView.MoveWindow(0, 0, cx, cy);
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
            ++m_nF5;
            return TRUE;
        }
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
};

class ClassicHostTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(
            frame.Create(nullptr, "Classic host", WS_POPUP | WS_VISIBLE, CRect(100, 50, 500, 350)));
        input.Pump();
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        UiTest::TearDown();
    }
    CDocView& view() { return frame.m_wndView; }
    // Every sampled pixel of the view shows the document at the scroll position.
    int WrongPixels()
    {
        CPoint o = view().Origin();
        CRect rc;
        view().GetClientRect(&rc);
        int bad = 0;
        for (int y = 0; y < rc.Height(); y += 7)
            for (int x = 0; x < rc.Width(); x += 9) {
                // The edit control covers its own rectangle of the view.
                CRect edit;
                view().m_wndName.GetWindowRect(&edit);
                view().ScreenToClient(&edit);
                if (edit.PtInRect(CPoint(x, y)))
                    continue;
                bad += InputDriver::PixelShown(&view(), x, y) != DocColor(x + o.x, y + o.y);
            }
        return bad;
    }
    // A point on the vertical bar, from the view's top edge.
    POINT OnVertBar(int y)
    {
        CRect win;
        view().GetWindowRect(&win);
        return POINT{win.right - 8, win.top + y};
    }
    CHostFrame frame;
};

TEST_F(ClassicHostTest, CreationHandsTheHandlersTheClassicArgumentsAndRelations)
{
    EXPECT_EQ(view().m_sizeCreate, CSize(400, 300));
    EXPECT_EQ(view().m_hWndCreateParent, frame.m_hWnd);
    EXPECT_EQ(view().m_dwCreateStyle & (WS_CHILD | WS_HSCROLL | WS_VSCROLL),
              WS_CHILD | WS_HSCROLL | WS_VSCROLL);
    // The client area leaves room for both bars, and OnSize said so.
    CRect rc;
    view().GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 400 - 16, 300 - 16));
    ASSERT_FALSE(view().m_sizes.empty());
    EXPECT_EQ(view().m_sizes.back(), CSize(384, 284));

    EXPECT_EQ(CWnd::FromHandle(view().m_hWnd), &view());
    EXPECT_EQ(view().GetParent(), &frame);
    EXPECT_EQ(frame.GetDlgItem(IDW_VIEW), &view());
    EXPECT_EQ(view().GetDlgItem(IDC_NAME), &view().m_wndName);
    EXPECT_EQ(view().m_wndName.GetParent(), &view());
    EXPECT_EQ(view().m_wndName.GetDlgCtrlID(), static_cast<int>(IDC_NAME));
    EXPECT_EQ(view().GetDlgItem(999), nullptr);

    // Resizing the frame reaches the view through the frame's OnSize.
    frame.MoveWindow(100, 50, 300, 200);
    view().GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 284, 184));
    EXPECT_EQ(view().m_sizes.back(), CSize(284, 184));
}

// Records the arguments of OnSize and OnMove.
class CPane : public CWnd
{
public:
    CSize m_size{-1, -1};
    CPoint m_move{-1, -1};
    void OnSize(UINT nType, int cx, int cy) override
    {
        m_size = CSize(cx, cy);
        CWnd::OnSize(nType, cx, cy);
    }
    void OnMove(int x, int y) override
    {
        m_move = CPoint(x, y);
        CWnd::OnMove(x, y);
    }
};

TEST_F(ClassicHostTest, OnSizeAndOnMoveGetTheClientAreaAsClassic)
{
    struct Case
    {
        DWORD style, exStyle;
        CRect rect;
        CSize size;  // client size
        CPoint move; // client origin in the parent's client area
    };
    const Case cases[] = {
        {0, 0, CRect(10, 20, 110, 70), CSize(100, 50), CPoint(10, 20)},
        {WS_BORDER, 0, CRect(10, 20, 110, 70), CSize(98, 48), CPoint(11, 21)},
        {WS_BORDER, WS_EX_CLIENTEDGE, CRect(10, 20, 110, 70), CSize(94, 44), CPoint(13, 23)},
        {WS_VSCROLL, 0, CRect(-30, -40, 70, 60), CSize(84, 100), CPoint(-30, -40)},
        // Sizes beyond 32767 are unsigned words, not negative numbers.
        {0, 0, CRect(0, 0, 40000, 50000), CSize(40000, 50000), CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        CPane pane;
        ASSERT_TRUE(pane.CreateEx(c.exStyle, nullptr, nullptr, WS_CHILD | WS_VISIBLE | c.style,
                                  c.rect, &view(), 1));
        EXPECT_EQ(pane.m_size, c.size) << c.style << " " << c.exStyle;
        EXPECT_EQ(pane.m_move, c.move) << c.style << " " << c.exStyle;
        pane.m_move = CPoint(-1, -1);
        pane.MoveWindow(c.rect.left + 5, c.rect.top + 7, c.rect.Width(), c.rect.Height());
        EXPECT_EQ(pane.m_move, c.move + CPoint(5, 7)) << c.style << " " << c.exStyle;
        pane.DestroyWindow();
    }
    // A top-level window hears its client origin on the screen.
    CPane popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER, 200, 100, 60, 40, nullptr,
                               nullptr));
    EXPECT_EQ(popup.m_move, CPoint(201, 101));
    popup.DestroyWindow();
}

TEST_F(ClassicHostTest, ScrollInfoKeepsRangePageAndPositionAndFillsOnlyWhatIsAsked)
{
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    ASSERT_TRUE(view().GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.fMask, SIF_ALL);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, kDocHeight - 1);
    EXPECT_EQ(si.nPage, 284u);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(view().GetScrollLimit(SB_VERT), kDocHeight - 284);
    EXPECT_EQ(view().GetScrollLimit(SB_HORZ), kDocWidth - 384);

    // Members outside the mask are left as the caller had them.
    SCROLLINFO pos;
    std::memset(&pos, 0x5A, sizeof(pos));
    pos.cbSize = sizeof(pos);
    view().SetScrollPos(SB_VERT, 123);
    ASSERT_TRUE(view().GetScrollInfo(SB_VERT, &pos, SIF_POS));
    EXPECT_EQ(pos.nPos, 123);
    EXPECT_EQ(pos.nMin, 0x5A5A5A5A);
    EXPECT_EQ(pos.nPage, 0x5A5A5A5Au);

    struct Case
    {
        int set;
        int previous;
        int now;
    };
    const Case cases[] = {
        {500, 123, 500},                        // inside the range
        {100000, 500, kDocHeight - 284},        // beyond the limit
        {-30, kDocHeight - 284, 0},             // before the start
        {kDocHeight - 284, 0, kDocHeight - 284} // exactly the limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view().SetScrollPos(SB_VERT, c.set), c.previous) << c.set;
        EXPECT_EQ(view().GetScrollPos(SB_VERT), c.now) << c.set;
    }

    // A document shorter than the page leaves nothing to scroll: the bar goes, the client
    // area grows by its width and OnSize hears of it.
    view().m_nDocHeight = 100;
    SCROLLINFO all{sizeof(SCROLLINFO), SIF_RANGE, 0, 99, 0, 0, 0};
    view().SetScrollInfo(SB_VERT, &all);
    EXPECT_FALSE(view().GetStyle() & WS_VSCROLL);
    EXPECT_EQ(view().GetScrollPos(SB_VERT), 0);
    CRect rc;
    view().GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 400);
    EXPECT_EQ(view().m_sizes.back(), CSize(400, 284));
    // A longer document brings it back.
    view().m_nDocHeight = kDocHeight;
    all.nMax = kDocHeight - 1;
    view().SetScrollInfo(SB_VERT, &all);
    EXPECT_TRUE(view().GetStyle() & WS_VSCROLL);
    EXPECT_EQ(view().m_sizes.back(), CSize(384, 284));
}

TEST_F(ClassicHostTest, PressesOnTheBarReachOnVScrollAndTheViewScrollsItsPixels)
{
    EXPECT_EQ(WrongPixels(), 0);
    CRect nameBefore;
    view().m_wndName.GetWindowRect(&nameBefore);

    struct Case
    {
        int y;     // on the bar, from the view's top
        UINT code; // the request the press makes
        int moved; // how far the view scrolls
    };
    const Case cases[] = {
        {300 - 16 - 4, SB_LINEDOWN, kLine}, // the lower arrow (above the horizontal bar)
        {4, SB_LINEUP, -kLine},
        {250, SB_PAGEDOWN, 284},
    };
    for (const Case& c : cases) {
        view().m_vscrolls.clear();
        int before = view().GetScrollPos(SB_VERT);
        input.MouseDown(nullptr, OnVertBar(c.y));
        input.MouseUp(nullptr, OnVertBar(c.y));
        ASSERT_EQ(view().m_vscrolls.size(), 2u) << c.y;
        EXPECT_EQ(view().m_vscrolls[0].first, c.code) << c.y;
        EXPECT_EQ(view().m_vscrolls[1].first, SB_ENDSCROLL) << c.y;
        EXPECT_EQ(view().GetScrollPos(SB_VERT) - before, c.moved) << c.y;
        EXPECT_EQ(WrongPixels(), 0) << "after the press at " << c.y;
    }
    EXPECT_FALSE(view().m_bScrollBarPassed) << "a window's own bar passes no control";

    // Scrolling the whole client area takes the child windows along, as classic.
    CRect nameAfter;
    view().m_wndName.GetWindowRect(&nameAfter);
    EXPECT_EQ(nameAfter.top - nameBefore.top, -284);

    // Dragging the thumb: the tracked position arrives in nPos and in SIF_TRACKPOS alike.
    view().m_vscrolls.clear();
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    view().SetScrollInfo(SB_VERT, &si);
    input.MouseDown(nullptr, OnVertBar(18));
    input.MouseMove(nullptr, OnVertBar(18 + 60));
    ASSERT_FALSE(view().m_vscrolls.empty());
    EXPECT_EQ(view().m_vscrolls.back().first, SB_THUMBTRACK);
    UINT tracked = view().m_vscrolls.back().second;
    EXPECT_GT(tracked, 0u);
    EXPECT_EQ(view().GetScrollPos(SB_VERT), static_cast<int>(tracked));
    input.MouseUp(nullptr, OnVertBar(18 + 60));
    EXPECT_EQ(view().m_vscrolls.back().first, SB_ENDSCROLL);
    EXPECT_EQ(WrongPixels(), 0);
}

// A zoom slider: a scroll bar control whose parent moves the thumb, as classic parents do.
class CZoomPane : public CWnd
{
public:
    CScrollBar m_wndZoom;
    std::vector<std::pair<UINT, UINT>> m_requests;
    bool m_bFromControl = true;
    int m_nTrackInfo = -1; // SIF_TRACKPOS during the last SB_THUMBTRACK

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override
    {
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndZoom.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, CRect(10, 10, 210, 26),
                              this, 300))
            return -1;
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
        m_wndZoom.SetScrollInfo(&si);
        return 0;
    }

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        m_requests.emplace_back(nSBCode, nPos);
        m_bFromControl = m_bFromControl && pScrollBar == &m_wndZoom;
        if (!pScrollBar)
            return;
        int pos = pScrollBar->GetScrollPos();
        switch (nSBCode) {
        case SB_LINELEFT:
            pos -= 1;
            break;
        case SB_LINERIGHT:
            pos += 1;
            break;
        case SB_PAGELEFT:
            pos -= 10;
            break;
        case SB_PAGERIGHT:
            pos += 10;
            break;
        case SB_THUMBTRACK: {
            SCROLLINFO si;
            pScrollBar->GetScrollInfo(&si, SIF_TRACKPOS);
            m_nTrackInfo = si.nTrackPos;
            pos = static_cast<int>(nPos);
            break;
        }
        case SB_THUMBPOSITION:
            pos = static_cast<int>(nPos);
            break;
        case SB_LEFT:
            pos = 0;
            break;
        case SB_RIGHT:
            pos = pScrollBar->GetScrollLimit();
            break;
        default:
            break;
        }
        pScrollBar->SetScrollPos(pos);
    }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> v;
        for (const auto& r : m_requests)
            v.push_back(r.first);
        return v;
    }
};

TEST_F(ClassicHostTest, AScrollBarControlReportsToItsParentWhichMovesTheThumb)
{
    CZoomPane pane;
    ASSERT_TRUE(
        pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 140), &view(), 5));
    CScrollBar& bar = pane.m_wndZoom;
    EXPECT_EQ(pane.GetDlgItem(300), &bar);
    {
        // A new control has an empty range, where a window's own bar has 0..100.
        CScrollBar fresh;
        ASSERT_TRUE(fresh.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 16, 80), &pane, 301));
        int lo = -1, hi = -1;
        fresh.GetScrollRange(&lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 0);
        pane.GetScrollRange(SB_VERT, &lo, &hi);
        EXPECT_EQ(hi, 100);
    }
    EXPECT_EQ(bar.GetScrollLimit(), 91);
    int lo = -1, hi = -1;
    bar.GetScrollRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    // The control is all bar: its client area is not narrowed by bars of its own.
    CRect rc;
    bar.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 200, 16));

    struct Case
    {
        int x;     // in the control
        UINT code; // the request of the press
        int pos;   // the position the parent then sets
    };
    const Case cases[] = {
        {195, SB_LINERIGHT, 51}, // the right arrow
        {4, SB_LINELEFT, 50},    // the left arrow
        {20, SB_PAGELEFT, 40},   // the shaft left of the thumb
        {180, SB_PAGERIGHT, 50}, // and right of it
    };
    for (const Case& c : cases) {
        pane.m_requests.clear();
        input.Click(&bar, CPoint(c.x, 8));
        EXPECT_EQ(pane.Codes(), (std::vector<UINT>{c.code, SB_ENDSCROLL})) << c.x;
        EXPECT_EQ(bar.GetScrollPos(), c.pos) << c.x;
    }
    EXPECT_TRUE(pane.m_bFromControl) << "the parent hears which control it was";
    EXPECT_EQ(CWnd::GetFocus(), &bar) << "a tab-stop bar takes the focus when pressed";

    // Holding an arrow repeats after a delay.
    pane.m_requests.clear();
    CPoint right(195, 8);
    POINT s = InputDriver::ToScreen(&bar, right);
    input.MouseDown(nullptr, s);
    input.Advance(400);
    input.Pump();
    input.Advance(50);
    input.Pump();
    input.MouseUp(nullptr, s);
    EXPECT_EQ(pane.Codes(),
              (std::vector<UINT>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar.GetScrollPos(), 53);

    // Dragging the thumb: tracking, then the final position, then the end.
    pane.m_requests.clear();
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    bar.SetScrollInfo(&si);
    POINT grab = InputDriver::ToScreen(&bar, CPoint(20, 8));
    input.MouseDown(nullptr, grab);
    EXPECT_TRUE(pane.m_requests.empty());
    input.MouseMove(nullptr, POINT{grab.x + 1000, grab.y}); // far beyond the end: the limit
    input.MouseUp(nullptr, POINT{grab.x + 1000, grab.y});
    EXPECT_EQ(pane.Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(pane.m_requests[0].second, 91u);
    EXPECT_EQ(pane.m_nTrackInfo, 91);
    EXPECT_EQ(bar.GetScrollPos(), 91);

    // With the focus the arrow keys scroll too; letting go ends the scroll.
    pane.m_requests.clear();
    bar.SetFocus();
    input.KeyPress(VK_HOME);
    input.KeyPress(VK_RIGHT);
    EXPECT_EQ(pane.Codes(), (std::vector<UINT>{SB_LEFT, SB_ENDSCROLL, SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar.GetScrollPos(), 1);

    // Nothing to scroll: the control stays, without a thumb, and presses say nothing.
    bar.SetScrollRange(0, 0);
    EXPECT_TRUE(bar.IsWindowVisible());
    pane.m_requests.clear();
    input.Click(&bar, CPoint(195, 8));
    EXPECT_TRUE(pane.m_requests.empty());
    bar.ShowScrollBar(FALSE);
    EXPECT_FALSE(bar.IsWindowVisible());

    // The SB_CTL functions belong to scroll bar controls only.
    EXPECT_EQ(::GetScrollPos(pane.m_hWnd, SB_CTL), 0);
    EXPECT_EQ(::SetScrollPos(pane.m_hWnd, SB_CTL, 5, TRUE), 0);
    SCROLLINFO none{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(pane.CWnd::GetScrollInfo(SB_CTL, &none));
    pane.DestroyWindow();
}

TEST_F(ClassicHostTest, AScrollBarControlIsDrawnWithArrowsAndAThumbWhereThePositionIs)
{
    CZoomPane pane;
    ASSERT_TRUE(
        pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 140), &view(), 5));
    CScrollBar& bar = pane.m_wndZoom;
    auto thumbLeft = [&]() {
        // The first column, right of the left arrow, where the face colour of the thumb starts.
        COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        for (int x = 17; x < 183; ++x)
            if (InputDriver::PixelShown(&bar, x, 8) == face)
                return x;
        return -1;
    };
    input.Pump();
    int middle = thumbLeft();
    EXPECT_GT(middle, 60);
    EXPECT_LT(middle, 140);
    bar.SetScrollPos(0);
    input.Pump();
    EXPECT_LE(thumbLeft(), 19);
    bar.SetScrollPos(91);
    input.Pump();
    EXPECT_GT(thumbLeft(), 150);
    pane.DestroyWindow();
}

TEST_F(ClassicHostTest, InvalidateRectAndUpdateWindowPaintExactlyWhatWasAsked)
{
    view().m_paints.clear();
    view().m_nErase = 0;
    CRect a(10, 40, 60, 90), b(100, 120, 150, 130);
    view().InvalidateRect(&a, FALSE);
    view().InvalidateRect(&b, FALSE);
    EXPECT_TRUE(view().m_paints.empty()) << "nothing paints before UpdateWindow or the loop";
    CRect update;
    EXPECT_TRUE(view().GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(10, 40, 150, 130)); // one rectangle around both
    view().UpdateWindow();
    ASSERT_EQ(view().m_paints.size(), 1u);
    EXPECT_EQ(view().m_paints[0], CRect(10, 40, 150, 130));
    EXPECT_EQ(view().m_nErase, 0) << "bErase FALSE asks for no erase";
    EXPECT_FALSE(view().GetUpdateRect(nullptr));

    view().UpdateWindow(); // nothing invalid: no paint
    EXPECT_EQ(view().m_paints.size(), 1u);

    view().InvalidateRect(&a); // erasing is the default
    input.Pump();
    ASSERT_EQ(view().m_paints.size(), 2u);
    EXPECT_EQ(view().m_paints[1], a);
    EXPECT_EQ(view().m_nErase, 1);

    view().Invalidate(FALSE);
    input.Pump();
    CRect rc;
    view().GetClientRect(&rc);
    EXPECT_EQ(view().m_paints.back(), rc);
    EXPECT_EQ(WrongPixels(), 0);
}

TEST_F(ClassicHostTest, TheEditTellsTheViewOfEveryChangeThroughOnCommand)
{
    CEdit& name = view().m_wndName;
    input.Click(&name, CPoint(5, 5));
    EXPECT_EQ(CWnd::GetFocus(), &name);
    view().m_events.clear();
    view().m_refreshes.clear();
    input.TypeText("abc");
    EXPECT_EQ(view().m_events, (std::vector<std::string>{"change a", "change ab", "change abc"}));
    EXPECT_EQ(view().m_strName, "abc");
    // Each change posted the user message, handled in posting order.
    EXPECT_EQ(view().m_refreshes, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}, {2, 0}, {3, 0}}));

    // The selection members, as a host uses them.
    name.SetSel(0, -1);
    int s = -1, e = -1;
    name.GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
    name.ReplaceSel("Flow");
    EXPECT_EQ(view().m_strName, "Flow");
    EXPECT_EQ(name.GetSel(), static_cast<DWORD>(MAKELONG(4, 4)));
    input.KeyPress(VK_HOME);
    input.KeyPress(VK_RIGHT, MK_SHIFT); // Shift+Right selects the first character
    name.GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 1);
    input.TypeText("G");
    EXPECT_EQ(view().m_strName, "Glow");

    // SetWindowText is a change too; the limit of 12 stops typing and says so.
    view().m_events.clear();
    name.SetWindowText("0123456789");
    EXPECT_EQ(view().m_events, (std::vector<std::string>{"change 0123456789"}));
    name.SetSel(10, 10);
    input.TypeText("abc");
    EXPECT_EQ(view().m_strName, "0123456789ab");
    EXPECT_EQ(view().m_events.back(), "name full");
    CString text;
    name.GetWindowText(text);
    EXPECT_EQ(text, "0123456789ab");
    EXPECT_EQ(name.GetWindowTextLength(), 12);

    // Focus leaving the edit is heard by the view as a notification, then as its own focus.
    view().m_events.clear();
    input.Click(&view(), CPoint(200, 150));
    EXPECT_EQ(view().m_events,
              (std::vector<std::string>{"down 200,150 left", "name killfocus", "setfocus"}));
    EXPECT_EQ(view().m_pOldFocus, &name);
    EXPECT_EQ(CWnd::GetFocus(), &view());
}

TEST_F(ClassicHostTest, PostedMessagesWaitForTheLoopAndSentOnesReturnTheResult)
{
    view().m_refreshes.clear();
    EXPECT_TRUE(view().PostMessage(WM_APP_REFRESH, 5, 6));
    EXPECT_TRUE(::PostMessage(view().m_hWnd, WM_APP_REFRESH, 7, 8));
    EXPECT_TRUE(view().m_refreshes.empty());
    EXPECT_EQ(view().SendMessage(WM_APP_REFRESH, 1, 2), 42);
    EXPECT_EQ(view().m_refreshes, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}}));
    input.Pump();
    EXPECT_EQ(view().m_refreshes, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {5, 6}, {7, 8}}));
    // The handler's repaint request was answered by the same pump.
    EXPECT_FALSE(view().GetUpdateRect(nullptr));

    // A message posted to a window that goes before the loop runs is dropped.
    CWnd* pChild = new CWnd;
    ASSERT_TRUE(pChild->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &view(), 7));
    HWND hChild = pChild->m_hWnd;
    EXPECT_TRUE(pChild->PostMessage(WM_APP_REFRESH));
    delete pChild;
    input.Pump();
    EXPECT_FALSE(::PostMessage(hChild, WM_APP_REFRESH, 0, 0));
    EXPECT_EQ(::SendMessage(hChild, WM_APP_REFRESH, 0, 0), 0);
}

TEST_F(ClassicHostTest, KeysReachOnKeyDownWithClassicFlagsAndCharactersFollow)
{
    view().SetFocus();
    struct Case
    {
        UINT vk;
        bool shift, ctrl;
        int pos; // the view's vertical position afterwards
    };
    const Case cases[] = {
        {VK_DOWN, false, false, kLine},
        {VK_DOWN, true, false, 2 * kLine},
        {VK_NEXT, false, false, 2 * kLine + 284},
        {VK_END, false, false, 2 * kLine + 284}, // End without Control does nothing
        {VK_END, false, true, kDocHeight - 284},
        {VK_HOME, false, true, 0},
    };
    for (const Case& c : cases) {
        input.KeyPress(c.vk, (c.shift ? MK_SHIFT : 0) | (c.ctrl ? MK_CONTROL : 0));
        EXPECT_EQ(view().GetScrollPos(SB_VERT), c.pos) << c.vk << " " << c.shift << c.ctrl;
        EXPECT_EQ(view().m_bShiftInKeyDown, c.shift) << c.vk;
        EXPECT_EQ(view().m_nLastRepeat, 1u);
    }
    EXPECT_EQ(WrongPixels(), 0);
    // Arrows are extended keys; a first press has no previous-state bit.
    input.KeyPress(VK_DOWN);
    EXPECT_EQ(view().m_nLastKeyFlags & (KF_EXTENDED | KF_REPEAT | KF_UP), KF_EXTENDED);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "no key is held after the test's key presses";

    // Letters become characters through the loop's translation, Shift gives capitals.
    view().m_chars.clear();
    input.KeyPress('A');
    input.KeyPress('A', MK_SHIFT);
    input.KeyPress('7');
    EXPECT_EQ(view().m_chars, (std::vector<UINT>{'a', 'A', '7'}));

    // The frame catches F5 before any window below it sees the key, whoever has the focus.
    view().m_wndName.SetFocus();
    input.KeyPress(VK_F5);
    view().SetFocus();
    input.KeyPress(VK_F5);
    EXPECT_EQ(frame.m_nF5, 2);
}

TEST_F(ClassicHostTest, MouseAndWheelArriveWithClassicPointsAndFlags)
{
    view().m_events.clear();
    input.Click(&view(), CPoint(30, 200));
    EXPECT_EQ(view().m_events.front(), "down 30,200 left");
    EXPECT_EQ(CWnd::GetFocus(), &view());
    view().m_events.clear();
    input.DoubleClick(&view(), CPoint(60, 210));
    EXPECT_EQ(view().m_events, (std::vector<std::string>{"down 60,210 left", "dblclk 60,210"}));

    // The wheel goes to the focus window with the pointer in screen coordinates.
    input.Wheel(nullptr, WM().CursorPos(), -2 * WHEEL_DELTA);
    EXPECT_EQ(view().m_zDelta, -2 * WHEEL_DELTA);
    POINT screen{60, 210};
    view().ClientToScreen(&screen);
    EXPECT_EQ(view().m_ptWheel, CPoint(screen));
    EXPECT_EQ(view().GetScrollPos(SB_VERT), 6 * kLine);
    // With the edit focused the wheel goes to it, and it leaves the wheel to its parent.
    view().m_wndName.SetFocus();
    input.Wheel(nullptr, WM().CursorPos(), WHEEL_DELTA);
    EXPECT_EQ(view().GetScrollPos(SB_VERT), 3 * kLine);
    EXPECT_EQ(WrongPixels(), 0);
}

TEST_F(ClassicHostTest, DialogItemTextAndNumbersGoThroughTheChildByIdentifier)
{
    view().m_events.clear();
    view().SetDlgItemText(IDC_NAME, "42");
    EXPECT_EQ(view().m_events, (std::vector<std::string>{"change 42"}));
    CString s;
    EXPECT_EQ(view().GetDlgItemText(IDC_NAME, s), 2);
    EXPECT_EQ(s, "42");
    char buf[8];
    EXPECT_EQ(view().GetDlgItemText(999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(view().GetDlgItemText(999, s), 0);
    EXPECT_TRUE(s.IsEmpty());

    struct Case
    {
        const char* text;
        BOOL bSigned;
        BOOL ok;
        UINT value;
    };
    const Case cases[] = {
        {"42", TRUE, TRUE, 42},
        {"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
        {"+8", TRUE, TRUE, 8},
        {"2147483647", TRUE, TRUE, 2147483647u},
        {"2147483648", TRUE, FALSE, 0}, // beyond int
        {"-2147483648", TRUE, TRUE, 0x80000000u},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0}, // beyond unsigned
        {"-5", FALSE, FALSE, 0},         // no sign without bSigned
        {"12abc", TRUE, FALSE, 0},
        {"1 2", TRUE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        view().SetDlgItemText(IDC_NAME, "");
        view().m_wndName.LimitText(0);
        view().SetDlgItemText(IDC_NAME, c.text);
        BOOL ok = 2;
        EXPECT_EQ(view().GetDlgItemInt(IDC_NAME, &ok, c.bSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    view().SetDlgItemInt(IDC_NAME, static_cast<UINT>(-3));
    EXPECT_EQ(view().m_strName, "-3");
    view().SetDlgItemInt(IDC_NAME, static_cast<UINT>(-3), FALSE);
    EXPECT_EQ(view().m_strName, "4294967293");
    BOOL ok = TRUE;
    EXPECT_EQ(view().GetDlgItemInt(999, &ok), 0u);
    EXPECT_FALSE(ok);
}

TEST_F(ClassicHostTest, RedrawWindowAndSetRedrawDecideWhatIsPaintedAndWhen)
{
    input.Pump();
    view().m_paints.clear();
    view().m_nErase = 0;
    CRect client;
    view().GetClientRect(&client);
    // The default: invalidate, erase and paint before returning.
    view().RedrawWindow();
    ASSERT_EQ(view().m_paints.size(), 1u);
    EXPECT_EQ(view().m_paints[0], client);
    EXPECT_EQ(view().m_nErase, 1);

    CRect part(5, 5, 50, 50);
    view().RedrawWindow(&part, nullptr, RDW_INVALIDATE);
    EXPECT_EQ(view().m_paints.size(), 1u) << "without RDW_UPDATENOW the loop paints";
    view().RedrawWindow(&part, nullptr, RDW_VALIDATE);
    input.Pump();
    EXPECT_EQ(view().m_paints.size(), 1u) << "validated again before the loop came";

    // A parent that clips its children repaints them only when asked to with RDW_ALLCHILDREN.
    frame.ModifyStyle(0, WS_CLIPCHILDREN);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(view().m_paints.size(), 1u);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_EQ(view().m_paints.size(), 2u);
    EXPECT_EQ(view().m_paints[1], client);

    // While redrawing is off, repaint requests are dropped; on again, the host invalidates.
    view().SetRedraw(FALSE);
    view().Invalidate();
    view().InvalidateRect(&part);
    input.Pump();
    EXPECT_EQ(view().m_paints.size(), 2u);
    view().SetRedraw(TRUE);
    input.Pump();
    EXPECT_EQ(view().m_paints.size(), 2u);
    view().Invalidate();
    input.Pump();
    EXPECT_EQ(view().m_paints.size(), 3u);
    EXPECT_EQ(WrongPixels(), 0);
}

TEST_F(ClassicHostTest, HostsDriveKeysAndTheWalkOfPreTranslationWithClassicFunctions)
{
    view().SetFocus();
    // Holding Shift through the keyboard state, for a key sent straight to the window.
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    keys[VK_SHIFT] = 0x80;
    ASSERT_TRUE(SetKeyboardState(keys));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    view().SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_TRUE(view().m_bShiftInKeyDown);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    view().SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_FALSE(view().m_bShiftInKeyDown);
    EXPECT_EQ(view().GetScrollPos(SB_VERT), 2 * kLine);

    // A key "on the keyboard" reaches the focus window through the loop.
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    input.Pump();
    EXPECT_EQ(view().GetScrollPos(SB_VERT), 3 * kLine);

    // A classic message loop of the host's own: pre-translation from the target upwards.
    frame.m_nF5 = 0;
    MSG msg{view().m_wndName.m_hWnd, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(view().m_hWnd, &msg)) << "stops at the view";
    EXPECT_EQ(frame.m_nF5, 0);
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg));
    EXPECT_EQ(frame.m_nF5, 1);
    view().m_wndName.PostMessage(WM_KEYDOWN, VK_F5, 1);
    view().m_wndName.PostMessage(WM_KEYDOWN, 'Q', 1);
    view().m_wndName.SetFocus();
    view().m_events.clear();
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(frame.m_nF5, 2);
    EXPECT_EQ(view().m_strName, "q") << "the other key was translated and typed";

    // The pointer is where the last input put it.
    input.Click(&view(), CPoint(40, 60));
    POINT pt{-1, -1};
    ASSERT_TRUE(GetCursorPos(&pt));
    POINT expected{40, 60};
    view().ClientToScreen(&expected);
    EXPECT_EQ(CPoint(pt), CPoint(expected));
}

// Answers the notifications of one child, as a host does for a control's WM_NOTIFY.
class CNotifyHost : public CWnd
{
public:
    std::vector<UINT> m_codes;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (wParam != 77 || pNMHDR->idFrom != 77)
            return CWnd::OnNotify(wParam, lParam, pResult);
        m_codes.push_back(pNMHDR->code);
        *pResult = static_cast<LRESULT>(pNMHDR->code) + 1000;
        return TRUE;
    }
};

TEST_F(ClassicHostTest, OnNotifyGetsTheHeaderAndSendMessageReturnsItsResult)
{
    CNotifyHost host;
    ASSERT_TRUE(
        host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &view(), 9));
    CWnd control;
    ASSERT_TRUE(control.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &host, 77));
    NMHDR nm{control.m_hWnd, 77, 5u};
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&nm)), 1005);
    NMHDR other{control.m_hWnd, 78, 5u};
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, 78, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(host.m_codes, (std::vector<UINT>{5u}));
    host.DestroyWindow();
}

TEST_F(ClassicHostTest, MessageBoxesAndBeepsAnswerWithoutAnybodyThere)
{
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    struct Case
    {
        UINT type;
        int answer;
    };
    const Case cases[] = {{MB_OK | MB_ICONSTOP, IDOK},
                          {MB_OKCANCEL, IDOK},
                          {MB_YESNO | MB_ICONQUESTION, IDYES},
                          {MB_YESNO | MB_DEFBUTTON2, IDNO}};
    for (const Case& c : cases)
        EXPECT_EQ(AfxMessageBox("Out of memory", c.type), c.answer) << c.type;
    // The host's windows still work after the boxes' loops.
    EXPECT_TRUE(view().IsWindowEnabled());
    EXPECT_EQ(view().SendMessage(WM_APP_REFRESH), 42);
}

TEST_F(ClassicHostTest, DestroyingTheFrameTakesEveryWindowAndTellsEachHandlerOnce)
{
    HWND hView = view().m_hWnd, hName = view().m_wndName.m_hWnd;
    view().PostMessage(WM_APP_REFRESH);
    frame.DestroyWindow();
    EXPECT_EQ(view().m_nDestroyed, 1);
    EXPECT_EQ(view().m_hWnd, nullptr);
    EXPECT_EQ(view().m_wndName.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(hView));
    EXPECT_FALSE(::IsWindow(hName));
    view().m_refreshes.clear();
    input.Pump();
    EXPECT_TRUE(view().m_refreshes.empty());
}

} // namespace
