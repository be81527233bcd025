/*
 * Runs a scroll bar control: DefWindowProc turns mouse, timer and key messages into WM_HSCROLL or
 * WM_VSCROLL requests to the parent, with ScrollBarModel supplying the geometry. Press records the
 * held part in m_nPart and takes the capture; Track then follows a thumb drag, Repeat resends a
 * held arrow or page request, and Release ends the press. Range and positions live in the window
 * manager's record and are read through State. A request runs parent code that may destroy the
 * window or end the press, so State is checked again before the window is used afterwards.
 */
#include <vrk07/platform/ui/ScrollBar.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/ui/ClassicLook.h>
#include <vrk07/platform/ui/ScrollBarModel.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

using vrk::ui::ScrollBarLayout;
using vrk::ui::ScrollBarModel;
using vrk::ui::ScrollBarState;
using vrk::ui::ScrollPart;
using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

IMPLEMENT_DYNCREATE(CScrollBar, CWnd)

namespace {

constexpr UINT_PTR kRepeatTimer = 0x5C01;
constexpr UINT kRepeatDelay = 400;   // ms before a held part repeats
constexpr UINT kRepeatInterval = 50; // ms between repeats

WindowManager& WM()
{
    return WindowManager::Get();
}

// Gives null for a missing window, one being destroyed or one that is not a scroll bar control, so
// callers also use it to test that the control is still alive. The SB_HORZ slot serves vertical
// controls too. The pointer leads into the window's record: fetch it again after a call that can
// run other code.
const ScrollBarState* State(HWND hWnd)
{
    const WindowRecord* r = WM().View(hWnd);
    if (r && r->destroying)
        return nullptr;
    return r && vrk::ui::IsScrollBarControl(*r) ? &r->bars[SB_HORZ] : nullptr;
}

} // namespace

CScrollBar::CScrollBar() = default;

CScrollBar::~CScrollBar() = default;

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, "SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, "SCROLLBAR");
}

// ---------------------------------------------------------------------------------------------
// members over the SB_CTL functions

int CScrollBar::GetScrollPos() const
{
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw);
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}

void CScrollBar::ShowScrollBar(BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, SB_CTL, bShow);
}

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags);
}

// Fails without a structure or a live control. The Win32 call returns the resulting position,
// where 0 is a normal value, so success is reported separately.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (!lpScrollInfo || !State(m_hWnd))
        return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    return CWnd::GetScrollInfo(SB_CTL, lpScrollInfo, nMask);
}

int CScrollBar::GetScrollLimit()
{
    return CWnd::GetScrollLimit(SB_CTL);
}

// ---------------------------------------------------------------------------------------------
// the control's window procedure

bool CScrollBar::Vertical() const
{
    return (GetStyle() & SBS_VERT) != 0;
}

// Sends rather than posts, so the parent has acted by the time this returns. Only the low 16 bits
// of nPos fit in wParam: 70000 arrives as 4464.
void CScrollBar::Request(UINT nCode, int nPos)
{
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    ::SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                  MAKEWPARAM(nCode, static_cast<WORD>(nPos)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CScrollBar::Press(CPoint pt)
{
    HWND h = m_hWnd;
    const ScrollBarState* s = State(h);
    if (!s || !ScrollBarModel::IsScrollable(*s) || !IsWindowEnabled() || m_nPart)
        return;
    CRect rc;
    GetClientRect(&rc);
    ScrollBarLayout l = ScrollBarModel::Layout(*s, rc, Vertical());
    ScrollPart part = ScrollBarModel::HitTest(l, pt);
    if (part == ScrollPart::None)
        return;
    if (part == ScrollPart::LineUp && (s->disabledArrows & ESB_DISABLE_LTUP))
        return;
    if (part == ScrollPart::LineDown && (s->disabledArrows & ESB_DISABLE_RTDN))
        return;
    if (GetStyle() & WS_TABSTOP) {
        ::SetFocus(h);
        // Focus handlers may have destroyed the control, so s is fetched again before it is used
        // below.
        if ((s = State(h)) == nullptr)
            return;
    }
    m_nPart = static_cast<int>(part);
    m_ptLast = pt;
    ::SetCapture(h);
    if (part == ScrollPart::Thumb) {
        int along = Vertical() ? pt.y : pt.x;
        // Remembering where the thumb was gripped keeps it from jumping to the pointer: a thumb
        // starting at 40 and pressed at 47 gives 7, which Track subtracts again. No request goes
        // out until the drag changes the position.
        m_nGrabOffset = along - (Vertical() ? l.thumb.top : l.thumb.left);
        WM().SetScrollTrack(h, true, s->nPos);
        Invalidate(FALSE);
        return;
    }
    Invalidate(FALSE);
    Request(ScrollCode(part));
    // The parent may have destroyed the window or taken the capture during the request; starting
    // the timer then would repeat a press that is over.
    if (State(h) && m_nPart)
        SetTimer(kRepeatTimer, kRepeatDelay);
}

void CScrollBar::Track(CPoint pt)
{
    m_ptLast = pt;
    if (m_nPart != static_cast<int>(ScrollPart::Thumb))
        return;
    const ScrollBarState* s = State(m_hWnd);
    if (!s)
        return;
    CRect rc;
    GetClientRect(&rc);
    ScrollBarLayout l = ScrollBarModel::Layout(*s, rc, Vertical());
    int along = Vertical() ? pt.y : pt.x;
    int pos = ScrollBarModel::PosFromThumbOffset(*s, l, along - m_nGrabOffset - l.shaftStart);
    // Several pixels can map to one position; the parent hears only of changes.
    if (pos == s->nTrackPos)
        return;
    WM().SetScrollTrack(m_hWnd, true, pos);
    Invalidate(FALSE);
    Request(SB_THUMBTRACK, pos);
}

void CScrollBar::Release(bool bNotify)
{
    if (!m_nPart)
        return;
    HWND h = m_hWnd;
    bool thumb = m_nPart == static_cast<int>(ScrollPart::Thumb);
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED can re-enter this method and must
    // find nothing left to end.
    m_nPart = 0;
    KillTimer(kRepeatTimer);
    int pos = 0;
    if (const ScrollBarState* s = State(h)) {
        pos = s->nTrackPos;
        WM().SetScrollTrack(h, false, pos);
    }
    Invalidate(FALSE);
    if (::GetCapture() == h)
        ::ReleaseCapture();
    if (!bNotify || !State(h))
        return;
    if (thumb) {
        Request(SB_THUMBPOSITION, pos);
        if (!State(h))
            return;
    }
    Request(SB_ENDSCROLL);
}

void CScrollBar::Repeat()
{
    const ScrollBarState* s = State(m_hWnd);
    if (!s || !m_nPart || m_nPart == static_cast<int>(ScrollPart::Thumb)) {
        KillTimer(kRepeatTimer);
        return;
    }
    HWND h = m_hWnd;
    // Setting the same timer id again replaces the first delay of 400 ms with the 50 ms interval.
    SetTimer(kRepeatTimer, kRepeatInterval);
    // Only while the pointer stays on the part that was pressed: a page press stops once the
    // thumb has come under the pointer.
    CRect rc;
    GetClientRect(&rc);
    ScrollBarLayout l = ScrollBarModel::Layout(*s, rc, Vertical());
    ScrollPart part = static_cast<ScrollPart>(m_nPart);
    if (ScrollBarModel::HitTest(l, m_ptLast) == part) {
        Request(ScrollCode(part));
        if (State(h))
            Invalidate(FALSE);
    }
}

void CScrollBar::Paint()
{
    // The paint DC comes first so that the update region is validated even when there is no state
    // to draw; otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    const ScrollBarState* s = State(m_hWnd);
    if (!s)
        return;
    CRect rc;
    GetClientRect(&rc);
    ScrollPart pressed = static_cast<ScrollPart>(m_nPart);
    vrk::ui::ClassicLook::ScrollBar(dc, *s, rc, Vertical(), IsWindowEnabled() != FALSE, pressed);
}

LRESULT CScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second of two quick clicks arrives as a double click and has to count as a press as
    // well.
    case WM_LBUTTONDBLCLK:
        Press(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        if (m_nPart)
            Track(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        Release(true);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            Release(false); // taken away: the press ends without a word
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            Repeat();
            return 0;
        }
        break;
    case WM_KEYDOWN: {
        static const struct
        {
            UINT vk;
            UINT code;
        } keys[] = {{VK_UP, SB_LINEUP},      {VK_LEFT, SB_LINEUP},  {VK_DOWN, SB_LINEDOWN},
                    {VK_RIGHT, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},
                    {VK_HOME, SB_TOP},       {VK_END, SB_BOTTOM}};
        // The keys of both axes work in either orientation. Holding one sends a request per
        // WM_KEYDOWN, and its WM_KEYUP adds a single SB_ENDSCROLL.
        for (const auto& k : keys) {
            if (k.vk == wParam) {
                m_nKeyDown = k.vk;
                Request(k.code);
                return 0;
            }
        }
        return 0;
    }
    case WM_KEYUP:
        if (m_nKeyDown && wParam == m_nKeyDown) {
            m_nKeyDown = 0;
            Request(SB_ENDSCROLL);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT fills the whole control
    case WM_ENABLE:
        // Disabling in mid-press drops the capture and the timer without telling the parent.
        if (!wParam)
            Release(false);
        Invalidate(FALSE);
        return 0;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
