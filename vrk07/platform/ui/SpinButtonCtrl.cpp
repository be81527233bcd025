/*
 * Implements the up-down control as one state record per window handle plus a message switch. The
 * setters and getters pack their arguments into UDM_ messages, so a caller that holds just the
 * window handle takes the same path through DefWindowProc. Mouse, timer and key input end in Step,
 * which reads the start value with ReadBuddy, asks the parent, stores the new position, shows it
 * with WriteBuddy and reports it. Handlers in the parent or buddy may destroy the control, so Step
 * checks the window after such calls. A global map leads from a buddy back to its spin control.
 */
#include <vrk07/platform/ui/SpinButtonCtrl.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/ControlKit.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

// Id of the press-and-hold timer; WM_TIMER does nothing for other ids.
constexpr UINT_PTR kRepeatTimer = 0x5301;
// Milliseconds until the first repeat. It is longer than kRepeatDelay so that a short click steps
// once.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 80;

// Per-window data reached through Sp. lower may be greater than upper, which reverses the
// direction of stepping, so code that needs real bounds takes the min and max of the two.
struct SpinState : ControlState
{
    int lower = 100;
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    int base = 10;
    // Step uses the nInc of the first entry; the whole table is kept so that UDM_GETACCEL can hand
    // it back.
    std::vector<UDACCEL> accel{{0, 1}};
    int pressed = 0; // 1 the up (or right) arrow, -1 the down (or left) one
    // Whether the pointer is on the pressed arrow. While it is false the arrow is drawn raised and
    // the repeat timer ticks without stepping.
    bool over = false;
};

SpinState& Sp(HWND h)
{
    return State<SpinState>(h);
}

// Maps a buddy window to its spin control. The map is allocated once and never freed, so it stays
// usable for windows that are destroyed during static destruction.
std::unordered_map<HWND, HWND>& Buddies()
{
    static auto* m = new std::unordered_map<HWND, HWND>;
    return *m;
}

// Formats a number with a comma between groups of three digits. The sign is put in front at the
// end so that it does not count as a digit, and the value is widened to long long first because
// -INT_MIN does not fit an int.
std::string Thousands(int v)
{
    std::string digits =
        std::to_string(v < 0 ? -static_cast<long long>(v) : static_cast<long long>(v));
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        // Digits still to come after this one; a comma is due when that is a non-zero multiple of
        // three. For 1234567 it is 6 after the 1 and 3 after the 4, which gives 1,234,567.
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return v < 0 ? "-" + out : out;
}

} // namespace

namespace vrk::ui::detail {

// Finds the spin control that should handle arrow keys typed into hBuddy, or null. A map entry
// alone is not enough: the spin window must still exist, still name this window as its buddy and
// have UDS_ARROWKEYS.
HWND SpinOfBuddy(HWND hBuddy)
{
    auto it = Buddies().find(hBuddy);
    if (it == Buddies().end())
        return nullptr;
    HWND spin = it->second;
    SpinState* s = FindState<SpinState>(spin);
    if (!::IsWindow(spin) || !s || s->buddy != hBuddy ||
        !(::GetWindowLong(spin, GWL_STYLE) & UDS_ARROWKEYS))
        return nullptr;
    return spin;
}

} // namespace vrk::ui::detail

CSpinButtonCtrl::CSpinButtonCtrl() = default;

// Destroys the window while the object is still a CSpinButtonCtrl. Once the base destructor runs,
// virtual calls no longer reach this class, and WM_NCDESTROY would miss the clean-up in
// WindowProc. The FromHandle test leaves alone a handle that now belongs to another object.
CSpinButtonCtrl::~CSpinButtonCtrl()
{
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandle(m_hWnd) == this)
        DestroyWindow();
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, UPDOWN_CLASS);
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel)
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, UDM_SETACCEL, static_cast<WPARAM>(nAccel),
                                           reinterpret_cast<LPARAM>(pAccel)));
}
UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(nAccel),
                                           reinterpret_cast<LPARAM>(pAccel)));
}
int CSpinButtonCtrl::SetBase(int nBase)
{
    return static_cast<int>(::SendMessage(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(nBase), 0));
}
UINT CSpinButtonCtrl::GetBase() const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETBASE, 0, 0));
}
// Returns the previous buddy. A null argument detaches the current one.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        ::SendMessage(m_hWnd, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0)));
}
CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)));
}
// Returns the old position. It comes back as a 16-bit word, so the cast to short restores the
// sign: 65531 becomes -5. Positions beyond 16 bits need SetPos32.
int CSpinButtonCtrl::SetPos(int nPos)
{
    return static_cast<short>(
        LOWORD(::SendMessage(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0))));
}
// Returns the raw packed result, so a caller that wants the number must take the low word and
// sign-extend it.
int CSpinButtonCtrl::GetPos() const
{
    return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0));
}
void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    ::SendMessage(m_hWnd, UDM_SETRANGE, 0,
                  MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    ::SendMessage(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}
DWORD CSpinButtonCtrl::GetRange() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0));
}
// Unpacks the 16-bit form, with lower in the high word and upper in the low word. The casts to
// short keep negative limits negative; wider limits need GetRange32.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    DWORD r = GetRange();
    lower = static_cast<short>(HIWORD(r));
    upper = static_cast<short>(LOWORD(r));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                  reinterpret_cast<LPARAM>(&upper));
}
int CSpinButtonCtrl::SetPos32(int nPos)
{
    return static_cast<int>(::SendMessage(m_hWnd, UDM_SETPOS32, 0, nPos));
}
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}

// ---- behaviour

int CSpinButtonCtrl::ReadBuddy(bool* pError)
{
    // Gives the position a step or query starts from. Without UDS_SETBUDDYINT or a live buddy that
    // is the stored one; otherwise the buddy's text is parsed and, if valid, stored as the new
    // position. On failure *pError is set and the stored position is returned unchanged.
    SpinState& s = Sp(m_hWnd);
    *pError = false;
    if (!(GetStyle() & UDS_SETBUDDYINT) || !::IsWindow(s.buddy))
        return s.pos;
    char buf[64] = {};
    int n = ::GetWindowText(s.buddy, buf, sizeof buf);
    // A result of 63 characters fills the buffer, so the text may have been cut off and its number
    // cannot be relied on.
    if (n >= static_cast<int>(sizeof buf) - 1) {
        *pError = true;
        return s.pos;
    }
    // Drops the separators that Thousands writes, so "1,234" is parsed as 1234.
    std::string t;
    for (int i = 0; i < n; ++i)
        if (buf[i] != ',' && buf[i] != ' ')
            t += buf[i];
    if (t.empty()) {
        *pError = true;
        return s.pos;
    }
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, s.base == 16 ? 16 : 10);
    // Base 16 accepts the 0x prefix that WriteBuddy writes. *end is non-zero when characters are
    // left over, as in "12a", and the INT limits matter where long is wider than int.
    if (errno || !end || *end || v < INT_MIN || v > INT_MAX) {
        *pError = true;
        return s.pos;
    }
    int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
    // A number outside the range counts as an error and is not clamped, so the last good position
    // stays in force.
    if (v < lo || v > hi) {
        *pError = true;
        return s.pos;
    }
    s.pos = static_cast<int>(v);
    return s.pos;
}

// Shows the stored position in the buddy, in a form that ReadBuddy can parse back for positions
// from 0 up. It does nothing without UDS_SETBUDDYINT or a live buddy.
void CSpinButtonCtrl::WriteBuddy()
{
    SpinState& s = Sp(m_hWnd);
    if (!(GetStyle() & UDS_SETBUDDYINT) || !::IsWindow(s.buddy))
        return;
    std::string text;
    if (s.base == 16) {
        char b[32];
        // Pads to at least four hex digits: 255 is shown as 0x00FF.
        std::snprintf(b, sizeof b, "0x%04X", static_cast<unsigned>(s.pos));
        text = b;
    } else if (GetStyle() & UDS_NOTHOUSANDS) {
        text = std::to_string(s.pos);
    } else {
        text = Thousands(s.pos);
    }
    ::SetWindowText(s.buddy, text.c_str());
}

// Makes hBuddy the buddy and, if an alignment style is set, places the two windows side by side. A
// null or dead handle just detaches the old buddy.
void CSpinButtonCtrl::Attach(HWND hBuddy)
{
    HWND h = m_hWnd;
    SpinState& s = Sp(h);
    // The old entry has to go first, or the former buddy would keep leading to this control in the
    // map.
    if (s.buddy)
        Buddies().erase(s.buddy);
    s.buddy = ::IsWindow(hBuddy) ? hBuddy : nullptr;
    if (!s.buddy)
        return;
    Buddies()[s.buddy] = h;
    DWORD style = GetStyle();
    // Both windows are placed in one parent's client coordinates, so they are moved only when they
    // share that parent.
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || ::GetParent(s.buddy) != ::GetParent(h))
        return;
    CRect b, me;
    ::GetWindowRect(s.buddy, &b);
    GetWindowRect(&me);
    HWND parent = ::GetParent(h);
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&b.left));
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&b.right));
    // The control keeps its own width but never takes more than the buddy has. The two overlap by
    // one pixel so that their borders join: a buddy from 10 to 110 with w = 16 and UDS_ALIGNRIGHT
    // ends up at 10 to 95, the control at 94 to 110.
    int w = std::min(me.Width(), std::max(0, b.Width()));
    if (style & UDS_ALIGNRIGHT) {
        ::MoveWindow(s.buddy, b.left, b.top, b.Width() - w + 1, b.Height(), TRUE);
        ::MoveWindow(h, b.right - w, b.top, w, b.Height(), TRUE);
    } else {
        ::MoveWindow(s.buddy, b.left + w - 1, b.top, b.Width() - w + 1, b.Height(), TRUE);
        ::MoveWindow(h, b.left, b.top, w, b.Height(), TRUE);
    }
}

// Moves the position by one increment; nDir is 1 for the up or right arrow and -1 for the other.
// The parent is asked before anything is stored, and is told the result with a scroll message
// afterwards.
void CSpinButtonCtrl::Step(int nDir)
{
    HWND h = m_hWnd;
    bool err = false;
    int pos = ReadBuddy(&err);
    SpinState& s = Sp(h);
    int inc = s.accel.empty() ? 1 : static_cast<int>(s.accel.front().nInc);
    // Up means toward upper, whichever limit is larger. With the initial range of 100 to 0 this is
    // -1, so the up arrow takes 50 to 49.
    int towardUpper = s.upper >= s.lower ? 1 : -1;
    NMUPDOWN nm{};
    nm.iPos = pos;
    nm.iDelta = nDir * inc * towardUpper;
    // The handler may refuse the step, change nm.iDelta or destroy the control, so iDelta is read
    // and the state fetched again only after this call.
    if (NotifyParentNm(h, &nm.hdr, UDN_DELTAPOS) != 0 || !::IsWindow(h))
        return;
    SpinState& s2 = Sp(h);
    int lo = std::min(s2.lower, s2.upper), hi = std::max(s2.lower, s2.upper);
    // Added in long long because the parent may supply a large iDelta and the sum could overflow
    // an int.
    long long next = static_cast<long long>(pos) + nm.iDelta;
    if (next < lo || next > hi) {
        // Wrapping jumps to the opposite limit and does not carry the excess: in 0 to 10, a step
        // of 5 from 8 gives 0, not 2.
        if (GetStyle() & UDS_WRAP)
            next = next < lo ? hi : lo;
        else
            next = std::clamp<long long>(next, lo, hi);
    }
    s2.pos = static_cast<int>(next);
    WriteBuddy();
    // Setting the buddy's text can run its parent's change handler, which may destroy this
    // control; s2 must not be touched in that case.
    if (!::IsWindow(h))
        return;
    HWND parent = ::GetParent(h);
    UINT msg = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The scroll message carries just the low 16 bits of the position; a parent with a wider range
    // has to ask with UDM_GETPOS32.
    if (parent)
        ::SendMessage(parent, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s2.pos)),
                      reinterpret_cast<LPARAM>(h));
}

void CSpinButtonCtrl::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    SpinState& s = Sp(m_hWnd);
    CRect r;
    GetClientRect(&r);
    bool horz = (GetStyle() & UDS_HORZ) != 0;
    bool enabled = IsWindowEnabled() != FALSE;
    CRect a = r, b = r;
    // The client area is halved with the same integer division that the mouse handlers use, so the
    // drawn arrows and the clickable halves agree. For an odd size the second half gets the extra
    // pixel.
    if (horz) {
        a.right = r.left + r.Width() / 2;
        b.left = a.right;
    } else {
        a.bottom = r.top + r.Height() / 2;
        b.top = a.bottom;
    }
    // a is the lower arrow on a horizontal control (left), the upper one otherwise.
    bool upPressed = s.pressed == 1 && s.over, downPressed = s.pressed == -1 && s.over;
    DrawPushFace(dc, a, horz ? downPressed : upPressed, false);
    DrawPushFace(dc, b, horz ? upPressed : downPressed, false);
    COLORREF c = enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT);
    DrawArrowGlyph(dc, a, horz ? 2 : 0, c);
    DrawArrowGlyph(dc, b, horz ? 3 : 1, c);
    EndPaint(&ps);
}

// Forgets the buddy entry and the state at the end of the window's life. This comes before the
// base call because both are looked up through m_hWnd. FindState is used since there may be no
// state to clean up.
LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY) {
        if (SpinState* s = FindState<SpinState>(m_hWnd))
            if (s->buddy)
                Buddies().erase(s->buddy);
        DropState(m_hWnd);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        // The previous sibling is normally the control created just before this one. Attach copes
        // with null when there is none.
        if (GetStyle() & UDS_AUTOBUDDY)
            Attach(::GetWindow(h, GW_HWNDPREV));
        return r;
    }
    case WM_PAINT:
        Paint();
        return 0;
    // Paint covers both halves of the client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ENABLE:
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CRect r;
        GetClientRect(&r);
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        bool horz = (GetStyle() & UDS_HORZ) != 0;
        // On a horizontal control the right half counts up; on a vertical one the upper half does.
        int dir = horz ? (pt.x >= r.Width() / 2 ? 1 : -1) : (pt.y < r.Height() / 2 ? 1 : -1);
        SpinState& s = Sp(h);
        s.pressed = dir;
        s.over = true;
        SetCapture();
        Invalidate(FALSE);
        // Press state, capture and timer are set up before Step, since Step can destroy the window
        // and nothing may touch the control after it.
        SetTimer(kRepeatTimer, kFirstDelay, nullptr);
        Step(dir);
        return 0;
    }
    case WM_MOUSEMOVE: {
        SpinState& s = Sp(h);
        if (s.pressed) {
            CRect r;
            GetClientRect(&r);
            CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            bool horz = (GetStyle() & UDS_HORZ) != 0;
            // Cuts the client area down to the half that was pressed. Leaving it pauses the repeat
            // and coming back resumes it, without ending the press.
            CRect half = r;
            if (horz)
                (s.pressed > 0 ? half.left : half.right) = r.left + r.Width() / 2;
            else
                (s.pressed > 0 ? half.bottom : half.top) = r.top + r.Height() / 2;
            bool over = half.PtInRect(pt) != FALSE;
            if (over != s.over) {
                s.over = over;
                Invalidate(FALSE);
            }
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        SpinState& s = Sp(h);
        if (!s.pressed)
            return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here. The nested call
        // finds no press and returns, so the parent gets one SB_ENDSCROLL.
        s.pressed = 0;
        KillTimer(kRepeatTimer);
        if (message == WM_LBUTTONUP && ::GetCapture() == h)
            ::ReleaseCapture();
        Invalidate(FALSE);
        if (HWND parent = ::GetParent(h))
            ::SendMessage(parent, (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                          MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(Sp(h).pos)),
                          reinterpret_cast<LPARAM>(h));
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            SpinState& s = Sp(h);
            if (!s.pressed) {
                KillTimer(kRepeatTimer);
                return 0;
            }
            // Setting the same timer id again replaces the first delay with the shorter repeat
            // delay. It is done before Step because the window may be gone afterwards.
            SetTimer(kRepeatTimer, kRepeatDelay, nullptr);
            if (s.over)
                Step(s.pressed);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_RIGHT)
            Step(1);
        else if (wParam == VK_DOWN || wParam == VK_LEFT)
            Step(-1);
        return 0;
    // A new range leaves the position as it is; the next set or step brings it within the limits.
    case UDM_SETRANGE:
        Sp(h).lower = static_cast<short>(HIWORD(lParam));
        Sp(h).upper = static_cast<short>(LOWORD(lParam));
        return 0;
    case UDM_SETRANGE32:
        Sp(h).lower = static_cast<int>(wParam);
        Sp(h).upper = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(Sp(h).upper), static_cast<WORD>(Sp(h).lower));
    case UDM_GETRANGE32:
        if (int* lo = reinterpret_cast<int*>(wParam))
            *lo = Sp(h).lower;
        if (int* up = reinterpret_cast<int*>(lParam))
            *up = Sp(h).upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        SpinState& s = Sp(h);
        int old = s.pos;
        int v =
            message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        // clamp needs its bounds in order, hence min and max for a reversed range. The parent is
        // not notified of a position set this way.
        s.pos = std::clamp(v, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
        WriteBuddy();
        return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS: {
        bool err = false;
        int p = ReadBuddy(&err);
        // The high word is 1 when the buddy's text could not be used; the low word then holds the
        // stored position.
        return MAKELONG(static_cast<WORD>(p), err ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool err = false;
        int p = ReadBuddy(&err);
        if (BOOL* e = reinterpret_cast<BOOL*>(lParam))
            *e = err;
        return p;
    }
    case UDM_SETBUDDY: {
        HWND old = Sp(h).buddy;
        Attach(reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(::IsWindow(Sp(h).buddy) ? Sp(h).buddy : nullptr);
    case UDM_SETBASE: {
        int old = Sp(h).base;
        // Bases other than 10 and 16 are refused with 0, which cannot be mistaken for an old base.
        if (wParam != 10 && wParam != 16)
            return 0;
        Sp(h).base = static_cast<int>(wParam);
        WriteBuddy();
        return old;
    }
    case UDM_GETBASE:
        return Sp(h).base;
    case UDM_SETACCEL: {
        const UDACCEL* a = reinterpret_cast<const UDACCEL*>(lParam);
        int n = static_cast<int>(wParam);
        // Accepts 1 to 64 entries and copies them, so Step finds a first entry and the caller may
        // free its array.
        if (!a || n <= 0 || n > 64)
            return FALSE;
        Sp(h).accel.assign(a, a + n);
        return TRUE;
    }
    case UDM_GETACCEL: {
        SpinState& s = Sp(h);
        UDACCEL* a = reinterpret_cast<UDACCEL*>(lParam);
        int n = std::min(static_cast<int>(wParam), static_cast<int>(s.accel.size()));
        for (int i = 0; a && i < n; ++i)
            a[i] = s.accel[static_cast<size_t>(i)];
        // Returns the full table size, not the number copied, so a call with a null array tells
        // how much room is needed.
        return static_cast<LRESULT>(s.accel.size());
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
