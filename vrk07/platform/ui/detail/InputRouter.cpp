// Input routing: focus, capture and activation; keys to the focus window, the mouse by hit
// test or to the capture window, the wheel to the focus window; double-clicks from click
// timing; scroll bar presses.
#include <vrk07/platform/ui/detail/InputRouter.h>

#include <vrk07/platform/ui/detail/WindowManager.h>

#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace vrk::ui {

namespace {

constexpr UINT kDoubleClickTime = 500; // ms
constexpr int kDoubleClickSlop = 2;    // pixels either way (SM_CXDOUBLECLK 4)
constexpr DWORD kRepeatDelay = 400;    // ms before a held scroll arrow repeats
constexpr DWORD kRepeatInterval = 50;  // ms between repeats

// Coordinates may be negative while the mouse is captured: -5 is stored as 0xFFFB and reads back
// as -5 through a signed short. The clamp stops a wrap, so 40000 becomes 32767 and not a negative
// number.
LPARAM PackPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(std::clamp(x, -32768, 32767))),
                      static_cast<WORD>(static_cast<short>(std::clamp(y, -32768, 32767))));
}

// A disabled parent blocks its children even though their own bit is clear. The walk ends at the
// top-level window and does not go on to its owner. A null record counts as enabled, so callers
// test for null first.
bool IsEnabledChain(const WindowManager& wm, const WindowRecord* r)
{
    for (; r; r = r->IsTopLevel() ? nullptr : wm.Find(r->parent)) {
        if (r->style & WS_DISABLED)
            return false;
    }
    return true;
}

bool IsKeyMessage(UINT m)
{
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

bool IsMouseMessage(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

// The character a key gives on a US keyboard, or 0.
UINT CharFromKey(UINT vk, bool shift, bool caps, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+A gives 1 and Ctrl+Z gives 26, whatever Shift and Caps Lock say.
        if (ctrl)
            return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other out; Caps Lock has no effect on the keys below.
        bool upper = shift != caps;
        return upper ? vk : vk - 'A' + 'a';
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9') {
        // Indexed by the digit, so the row starts with the sign on 0: Shift+2 picks '@'.
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? static_cast<UINT>(shifted[vk - '0']) : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// key state

SHORT InputRouter::KeyState(int nVirtKey) const
{
    BYTE b = m_syncKeys[nVirtKey & 0xFF];
    // The down bit becomes the sign of the SHORT, so callers can test for a value below zero; bit
    // 0 is the toggle.
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

SHORT InputRouter::AsyncKeyState(int nVirtKey) const
{
    BYTE b = m_asyncKeys[nVirtKey & 0xFF];
    // Only the down bit is reported; the toggle bit kept in the table is left out.
    return static_cast<SHORT>((b & 0x80) ? 0x8000 : 0);
}

// Sets a key in both tables at once and posts no message.
void InputRouter::SetKeyDown(int nVirtKey, bool bDown)
{
    auto set = [&](int vk) {
        BYTE& a = m_asyncKeys[vk & 0xFF];
        BYTE& s = m_syncKeys[vk & 0xFF];
        // The toggle flips only when the key goes from up to down, so a held key does not flip it
        // again. From 0x00 a press gives 0x81 and the release 0x01; the next press gives 0x80.
        // Each table is tested by its own down bit, since the two can differ while input waits in
        // the queue.
        if (bDown && !(a & 0x80))
            a ^= 0x01;
        if (bDown && !(s & 0x80))
            s ^= 0x01;
        a = static_cast<BYTE>(bDown ? (a | 0x80) : (a & ~0x80));
        s = static_cast<BYTE>(bDown ? (s | 0x80) : (s & ~0x80));
    };
    set(nVirtKey);
    // The side-specific keys drive the generic one as well.
    if (nVirtKey == static_cast<int>(VK_LSHIFT) || nVirtKey == static_cast<int>(VK_RSHIFT))
        set(VK_SHIFT);
    if (nVirtKey == static_cast<int>(VK_LCONTROL) || nVirtKey == static_cast<int>(VK_RCONTROL))
        set(VK_CONTROL);
    if (nVirtKey == static_cast<int>(VK_LMENU) || nVirtKey == static_cast<int>(VK_RMENU))
        set(VK_MENU);
}

void InputRouter::GetKeyboardState(BYTE* pKeys) const
{
    // Copies the whole table, so pKeys needs room for all of it.
    std::copy(std::begin(m_syncKeys), std::end(m_syncKeys), pKeys);
}

void InputRouter::SetKeyboardState(const BYTE* pKeys)
{
    // Only the two bits GetKeyState reports are kept.
    for (int i = 0; i < 256; ++i)
        m_syncKeys[i] = static_cast<BYTE>(pKeys[i] & 0x81);
}

// Injected input asks for the async table, because the synchronous one does not yet know of
// messages still in the queue.
UINT InputRouter::MouseKeyFlags(bool bAsync) const
{
    const BYTE* k = bAsync ? m_asyncKeys : m_syncKeys;
    UINT f = 0;
    if (k[VK_LBUTTON] & 0x80)
        f |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80)
        f |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80)
        f |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

// Moves the synchronous table forward for a message taken from the queue, so that KeyState answers
// as of that message while the async table may be further ahead.
void InputRouter::Retrieved(const MSG& msg)
{
    UINT m = msg.message;
    // WM_CHAR and WM_SYSCHAR carry a character in wParam, not a key code, and would mark the wrong
    // key.
    if (IsKeyMessage(m) && m != WM_CHAR && m != WM_SYSCHAR) {
        UINT vk = static_cast<UINT>(msg.wParam) & 0xFF;
        // Bit 31 is clear on a press and set on a release, as InjectKey builds it.
        bool down = (msg.lParam & (static_cast<LPARAM>(1) << 31)) == 0;
        if (down) {
            if (!(m_syncKeys[vk] & 0x80))
                m_syncKeys[vk] ^= 0x01;
            m_syncKeys[vk] |= 0x80;
        } else {
            m_syncKeys[vk] &= static_cast<BYTE>(~0x80);
        }
    } else if (IsMouseMessage(m) && m != WM_MOUSEWHEEL) {
        // The buttons are copied from the flags in the message, so a plain move also brings them
        // up to date.
        UINT mk = static_cast<UINT>(msg.wParam);
        auto set = [&](UINT vk, bool on) {
            m_syncKeys[vk] =
                static_cast<BYTE>(on ? (m_syncKeys[vk] | 0x80) : (m_syncKeys[vk] & ~0x80));
        };
        set(VK_LBUTTON, (mk & MK_LBUTTON) != 0);
        set(VK_RBUTTON, (mk & MK_RBUTTON) != 0);
        set(VK_MBUTTON, (mk & MK_MBUTTON) != 0);
    }
}

UINT InputRouter::CharFromKeyDown(UINT nVirtKey) const
{
    // Modifiers are read from the synchronous table, so a letter gets the Shift state of its own
    // place in the queue, not that of the moment.
    bool shift = (m_syncKeys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (m_syncKeys[VK_CONTROL] & 0x80) != 0;
    bool caps = (m_syncKeys[VK_CAPITAL] & 0x01) != 0;
    return CharFromKey(nVirtKey & 0xFF, shift, caps, ctrl);
}

// Keys go to the focus window, or to the active window when there is no live focus. With neither,
// the result is null and the Inject functions drop the input or only record the key state.
HWND InputRouter::KeyTarget() const
{
    if (m_focus && m_wm.FindLive(m_focus))
        return m_focus;
    if (m_active && m_wm.FindLive(m_active))
        return m_active;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// focus, capture, activation

HWND InputRouter::SetFocus(HWND hWnd)
{
    // A dead handle changes nothing. Null is a valid request and takes the focus away from every
    // window.
    if (hWnd && !m_wm.FindLive(hWnd))
        return nullptr;
    HWND old = m_focus;
    if (hWnd == old)
        return old;
    if (hWnd) {
        HWND top = m_wm.TopLevelOf(hWnd);
        if (top != m_active) {
            // Activating without restoring a focus of its own: this call sets it.
            HWND prevActive = m_active;
            // Stored before the messages go out, so that their handlers already see the new active
            // window.
            m_active = top;
            if (prevActive && m_wm.FindLive(prevActive))
                m_wm.Send(prevActive, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                          reinterpret_cast<LPARAM>(top));
            if (m_wm.FindLive(top))
                m_wm.Send(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
                          reinterpret_cast<LPARAM>(prevActive));
            // The activation handlers may have destroyed the window that was to get the focus.
            if (!m_wm.FindLive(hWnd))
                return old;
        }
    }
    // Read again, since a WM_ACTIVATE handler may have moved the focus; WM_KILLFOCUS has to go to
    // the window that holds it now.
    old = m_focus;
    if (hWnd == old)
        return old;
    if (old && m_wm.FindLive(old)) {
        m_wm.Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
        if (m_focus != old)
            return old; // the handler moved the focus on its own
    }
    // The WM_KILLFOCUS handler may have destroyed the new window; the focus then becomes null and
    // does not name a dead one.
    if (hWnd && !m_wm.FindLive(hWnd)) {
        m_focus = nullptr;
        return old;
    }
    // Set before WM_SETFOCUS is sent, so the handler finds itself as the focus. lastFocus is what
    // SetActive goes back to when this top-level window is activated again.
    m_focus = hWnd;
    if (hWnd) {
        if (WindowRecord* top = m_wm.Find(m_wm.TopLevelOf(hWnd)))
            top->lastFocus = hWnd;
        m_wm.Send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

// Takes the focus out of hWnd and its children. It goes to the parent if that is live and shown,
// and otherwise to no window, as for a top-level hWnd.
void InputRouter::MoveFocusAway(HWND hWnd)
{
    if (!m_focus || !m_wm.IsAncestor(hWnd, m_focus))
        return;
    WindowRecord* r = m_wm.Find(hWnd);
    HWND target = nullptr;
    if (r && !r->IsTopLevel()) {
        WindowRecord* p = m_wm.FindLive(r->parent);
        if (p && m_wm.IsShown(*p))
            target = p->hwnd;
    }
    SetFocus(target);
}

HWND InputRouter::SetCapture(HWND hWnd)
{
    if (hWnd && !m_wm.FindLive(hWnd))
        return nullptr;
    HWND old = m_capture;
    if (old == hWnd)
        return old;
    // The new holder is stored before the old one is told, and lParam names the new one. A null
    // hWnd ends the capture in the same way.
    m_capture = hWnd;
    if (old && m_wm.FindLive(old))
        m_wm.Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

bool InputRouter::ReleaseCapture()
{
    HWND old = m_capture;
    if (!old)
        return true;
    // Cleared first, so a handler that calls ReleaseCapture again finds nothing to release and no
    // second message is sent.
    m_capture = nullptr;
    if (m_wm.Find(old))
        m_wm.Send(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND InputRouter::SetActive(HWND hWnd, UINT nState)
{
    if (hWnd) {
        // A child stands for its top-level window. Null is allowed and leaves no window active.
        hWnd = m_wm.TopLevelOf(hWnd);
        if (!m_wm.FindLive(hWnd))
            return nullptr;
    }
    HWND old = m_active;
    if (hWnd == old)
        return old;
    m_active = hWnd;
    if (hWnd) {
        // The active window comes to the front of the z-order.
        m_wm.Tree().BringToFront(hWnd);
    }
    if (old && m_wm.FindLive(old))
        m_wm.Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hWnd));
    // The old window's handler may have destroyed hWnd or activated another window; in that case
    // hWnd is not told that it is active.
    if (hWnd && m_wm.FindLive(hWnd) && m_active == hWnd) {
        m_wm.Send(hWnd, WM_ACTIVATE, MAKEWPARAM(nState, 0), reinterpret_cast<LPARAM>(old));
        WindowRecord* r = m_wm.FindLive(hWnd);
        // A WM_ACTIVATE handler that put the focus somewhere inside hWnd keeps its choice.
        if (r && m_active == hWnd && !m_wm.IsAncestor(hWnd, m_focus)) {
            // Returns to the control that had the focus last, if it is still alive and inside this
            // window; otherwise the window itself takes it.
            HWND target =
                r->lastFocus && m_wm.FindLive(r->lastFocus) && m_wm.IsAncestor(hWnd, r->lastFocus)
                    ? r->lastFocus
                    : hWnd;
            SetFocus(target);
        }
    }
    return old;
}

void InputRouter::Deactivate(HWND hWnd, HWND hOwner)
{
    if (m_active != hWnd)
        return;
    // With m_active cleared first, SetActive finds no old window, so hWnd gets no WA_INACTIVE
    // message. When the owner is missing or hidden, no window is active afterwards.
    m_active = nullptr;
    if (WindowRecord* o = m_wm.FindLive(hOwner))
        if (o->style & WS_VISIBLE)
            SetActive(o->hwnd);
}

// Drops the stored handles that name hWnd without sending it anything. The last click is among
// them, so a later press cannot pair with one on this window.
void InputRouter::Forget(HWND hWnd)
{
    if (m_focus == hWnd)
        m_focus = nullptr;
    if (m_capture == hWnd)
        m_capture = nullptr;
    if (m_active == hWnd)
        m_active = nullptr;
    if (m_lastClickWnd == hWnd)
        m_lastClickWnd = nullptr;
    EndScrollTrackIn(hWnd);
}

void InputRouter::EndScrollTrackIn(HWND hWnd)
{
    // Also ends a press on a bar of a child window; no scroll message is sent.
    if (m_track && m_wm.IsAncestor(hWnd, m_track->hwnd))
        m_track.reset();
}

// ---------------------------------------------------------------------------------------------
// hit tests

HWND InputRouter::WindowFromScreenPoint(POINT pt, int* pHit) const
{
    // Set at the start, so that a point outside every window reports HTNOWHERE along with the null
    // result.
    if (pHit)
        *pHit = HTNOWHERE;
    const WindowRecord* hit = nullptr;
    // The first visible window that holds the point wins, so the list has to run from front to
    // back. Disabled windows are found too; the callers check for them.
    for (HWND t : m_wm.Tree().TopLevels()) {
        const WindowRecord* r = m_wm.FindLive(t);
        if (r && (r->style & WS_VISIBLE) && r->rect.PtInRect(pt)) {
            hit = r;
            break;
        }
    }
    if (!hit)
        return nullptr;
    // Descend into the topmost visible child under the point, inside each client area.
    for (;;) {
        POINT co = m_wm.ClientOriginOnScreen(*hit);
        CRect cr = m_wm.ClientRectInWindow(*hit);
        // Child rectangles are relative to the parent's client area, so the point is converted
        // anew at each level: with the client origin at (100, 50), the point (130, 70) becomes
        // (30, 20).
        POINT local{pt.x - co.x, pt.y - co.y};
        // A point on the frame ends the descent, so borders, menu and bars belong to this window
        // and not to a child.
        if (local.x < 0 || local.y < 0 || local.x >= cr.Width() || local.y >= cr.Height())
            break;
        const WindowRecord* next = nullptr;
        for (HWND c : hit->children) {
            const WindowRecord* w = m_wm.FindLive(c);
            if (w && (w->style & WS_VISIBLE) && w->rect.PtInRect(local)) {
                next = w;
                break;
            }
        }
        if (!next)
            break;
        hit = next;
    }
    if (pHit) {
        POINT wo = m_wm.WindowOriginOnScreen(*hit);
        // The part rectangles are relative to the window's corner, not its client area, hence
        // another origin than above. What is neither client, menu nor bar counts as border.
        POINT inWnd{pt.x - wo.x, pt.y - wo.y};
        if (m_wm.ClientRectInWindow(*hit).PtInRect(inWnd))
            *pHit = HTCLIENT;
        else if (m_wm.MenuBarRectInWindow(*hit).PtInRect(inWnd))
            *pHit = HTMENU;
        else if (m_wm.ScrollBarRectInWindow(*hit, SB_VERT).PtInRect(inWnd))
            *pHit = HTVSCROLL;
        else if (m_wm.ScrollBarRectInWindow(*hit, SB_HORZ).PtInRect(inWnd))
            *pHit = HTHSCROLL;
        else
            *pHit = HTBORDER;
    }
    return hit->hwnd;
}

// ---------------------------------------------------------------------------------------------
// mouse

void InputRouter::InjectMouseMove(POINT pt, DWORD time)
{
    m_cursor = pt;
    // While a scroll bar is held, moves go to it and no WM_MOUSEMOVE is posted.
    if (m_track) {
        ContinueScrollTrack(pt, false, time);
        return;
    }
    int hit = HTCLIENT;
    HWND target = m_capture ? m_capture : WindowFromScreenPoint(pt, &hit);
    WindowRecord* r = m_wm.FindLive(target);
    // Without capture, only moves over the client area of an enabled window are posted. The
    // capturing window gets them wherever the pointer is.
    if (!r || (!m_capture && (hit != HTCLIENT || !IsEnabledChain(m_wm, r))))
        return;
    POINT co = m_wm.ClientOriginOnScreen(*r);
    m_wm.Queue().PostInput(MSG{target, WM_MOUSEMOVE, MouseKeyFlags(true),
                               PackPoint(pt.x - co.x, pt.y - co.y), time, pt});
}

void InputRouter::InjectMouseButton(POINT pt, int nButton, bool bDown, DWORD time)
{
    static const UINT vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    if (nButton < 0 || nButton > 2)
        return;
    // Updated before routing, so the flags in the message already match: a left press carries
    // MK_LBUTTON and its release does not.
    BYTE& k = m_asyncKeys[vks[nButton]];
    k = static_cast<BYTE>(bDown ? (k | 0x80) : (k & ~0x80));
    m_cursor = pt;
    if (m_track) {
        // Only the left release ends the hold; other button events are swallowed until then.
        if (nButton == 0 && !bDown)
            ContinueScrollTrack(pt, true, time);
        return;
    }
    RouteButton(pt, nButton, bDown, time);
}

// Decides in a fixed order: blocked windows first, then activation, then bars and menu, and last
// the client area. With capture, hit stays HTCLIENT, so the release of a drag reaches the
// capturing window even outside it.
void InputRouter::RouteButton(POINT pt, int nButton, bool bDown, DWORD time)
{
    int hit = HTCLIENT;
    HWND target = m_capture ? m_capture : WindowFromScreenPoint(pt, &hit);
    WindowRecord* r = m_wm.FindLive(target);
    if (!r)
        return;
    if (!IsEnabledChain(m_wm, r)) {
        // A press on a window blocked by a modal one brings the modal one forward.
        if (bDown) {
            for (HWND t : m_wm.Tree().TopLevels()) {
                WindowRecord* o = m_wm.FindLive(t);
                if (o && o->owner == m_wm.TopLevelOf(target) && (o->style & WS_VISIBLE)) {
                    SetActive(t);
                    break;
                }
            }
        }
        return;
    }
    if (bDown) {
        HWND top = m_wm.TopLevelOf(target);
        if (top != m_active)
            SetActive(top, WA_CLICKACTIVE);
        // Activation sends messages whose handlers may destroy the target, so the record is looked
        // up again.
        if ((r = m_wm.FindLive(target)) == nullptr)
            return;
    }
    // Bars are handled at once and not through the queue; other buttons on a bar do nothing.
    if (!m_capture && (hit == HTVSCROLL || hit == HTHSCROLL)) {
        if (bDown && nButton == 0)
            StartScrollTrack(target, hit == HTVSCROLL ? SB_VERT : SB_HORZ, pt, time);
        return;
    }
    if (!m_capture && hit == HTMENU) {
        // The menu bar is the window's own: a press there is a non-client press, which the
        // window's DefWindowProc gives to its menu.
        if (bDown && nButton == 0)
            m_wm.Queue().PostInput(
                MSG{target, WM_NCLBUTTONDOWN, HTMENU, PackPoint(pt.x, pt.y), time, pt});
        return;
    }
    // A press on the border has activated the window by now and goes no further.
    if (!m_capture && hit != HTCLIENT)
        return;
    POINT co = m_wm.ClientOriginOnScreen(*r);
    static const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT ups[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const UINT dbls[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    UINT message = ups[nButton];
    if (bDown) {
        // Presses at 1000 and 1400 ms on the same window, with the same button and at most 2
        // pixels apart, make a double-click, as 400 is within 500. The unsigned difference also
        // holds when the clock wraps. After a double-click the third press is a plain one again
        // and may start the next pair.
        bool dbl = (r->classStyle & CS_DBLCLKS) && !m_lastWasDouble && m_lastClickWnd == target &&
                   m_lastClickButton == nButton && time - m_lastClickTime <= kDoubleClickTime &&
                   std::abs(pt.x - m_lastClickPt.x) <= kDoubleClickSlop &&
                   std::abs(pt.y - m_lastClickPt.y) <= kDoubleClickSlop;
        m_lastWasDouble = dbl;
        m_lastClickWnd = target;
        m_lastClickButton = nButton;
        m_lastClickTime = time;
        m_lastClickPt = pt;
        message = dbl ? dbls[nButton] : downs[nButton];
    }
    m_wm.Queue().PostInput(
        MSG{target, message, MouseKeyFlags(true), PackPoint(pt.x - co.x, pt.y - co.y), time, pt});
}

// The wheel follows the keyboard target, not the window under the pointer. Its lParam holds screen
// coordinates, while the other mouse messages carry client ones.
void InputRouter::InjectWheel(POINT pt, int nDelta, DWORD time)
{
    m_cursor = pt;
    HWND target = KeyTarget();
    WindowRecord* r = m_wm.FindLive(target);
    if (!r || !IsEnabledChain(m_wm, r))
        return;
    // The sign survives the trip through a WORD: -120 is packed as 0xFF88.
    short delta = static_cast<short>(std::clamp(nDelta, -32768, 32767));
    m_wm.Queue().PostInput(MSG{target, WM_MOUSEWHEEL,
                               MAKEWPARAM(MouseKeyFlags(true), static_cast<WORD>(delta)),
                               PackPoint(pt.x, pt.y), time, pt});
}

// ---------------------------------------------------------------------------------------------
// keyboard

void InputRouter::InjectKey(UINT nVirtKey, bool bDown, DWORD time)
{
    UINT vk = nVirtKey & 0xFF;
    // Read before the table changes; it decides the toggle here and the previous-state bit below.
    bool wasDown = (m_asyncKeys[vk] & 0x80) != 0;
    BYTE& a = m_asyncKeys[vk];
    if (bDown && !wasDown)
        a ^= 0x01;
    a = static_cast<BYTE>(bDown ? (a | 0x80) : (a & ~0x80));
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        m_asyncKeys[VK_SHIFT] = a;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        m_asyncKeys[VK_CONTROL] = a;
    HWND target = KeyTarget();
    WindowRecord* r = m_wm.FindLive(target);
    if (!r || !IsEnabledChain(m_wm, r)) {
        // Nobody gets the key, but the state must still follow it.
        BYTE& s = m_syncKeys[vk];
        // Otherwise Retrieved does this when the message is taken out, but here none is posted.
        if (bDown && !(s & 0x80))
            s ^= 0x01;
        s = static_cast<BYTE>(bDown ? (s | 0x80) : (s & ~0x80));
        return;
    }
    bool alt = (m_asyncKeys[VK_MENU] & 0x80) != 0 && vk != VK_MENU;
    // F10 takes the system form even without Alt, but bit 29 is then left clear.
    UINT message = bDown ? (alt || vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN)
                         : (alt || vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP);
    // Starts with a repeat count of 1. A first press of 'A' gives 0x00000001, a repeated one
    // 0x40000001 and the release 0xC0000001. Bit 24 marks the extended keys, so a first press of
    // Left gives 0x01000001.
    LPARAM l = 1;
    bool extended = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN ||
                    vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT ||
                    vk == VK_INSERT || vk == VK_DELETE;
    if (extended)
        l |= static_cast<LPARAM>(1) << 24;
    if (alt)
        l |= static_cast<LPARAM>(1) << 29;
    if (wasDown || !bDown)
        l |= static_cast<LPARAM>(1) << 30;
    // The step through DWORD keeps the value unsigned, so a 64-bit LPARAM does not get its upper
    // half filled with ones.
    if (!bDown)
        l |= static_cast<LPARAM>(static_cast<DWORD>(1u << 31));
    m_wm.Queue().PostInput(MSG{target, message, vk, l, time, m_cursor});
}

// Posts a character by itself: no key goes down or up and neither key table changes.
void InputRouter::InjectChar(UINT nCode, DWORD time)
{
    HWND target = KeyTarget();
    WindowRecord* r = m_wm.FindLive(target);
    if (!r || !IsEnabledChain(m_wm, r))
        return;
    m_wm.Queue().PostInput(MSG{target, WM_CHAR, nCode, 1, time, m_cursor});
}

// ---------------------------------------------------------------------------------------------
// scroll bars

void InputRouter::SendScrollRequest(HWND hWnd, int nBar, UINT nCode, int nPos)
{
    // Sent and not posted, so the window has scrolled by the time this returns. The position is
    // cut to 16 bits: 70000 arrives as 4464.
    m_wm.Send(hWnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
              MAKEWPARAM(nCode, static_cast<WORD>(nPos)), 0);
    // Looked up again because the scroll handler may have destroyed the window.
    if (WindowRecord* r = m_wm.FindLive(hWnd))
        r->frameDirty = true;
}

void InputRouter::StartScrollTrack(HWND hWnd, int nBar, POINT pt, DWORD time)
{
    WindowRecord* r = m_wm.FindLive(hWnd);
    if (!r)
        return;
    ScrollBarState& s = r->bars[nBar];
    POINT wo = m_wm.WindowOriginOnScreen(*r);
    ScrollBarLayout l =
        ScrollBarModel::Layout(s, m_wm.ScrollBarRectInWindow(*r, nBar), nBar == SB_VERT);
    POINT local{pt.x - wo.x, pt.y - wo.y};
    ScrollPart part = ScrollBarModel::HitTest(l, local);
    // A bar with nothing to scroll stays visible in some cases, and presses on it are ignored, as
    // are those on a disabled arrow below.
    if (part == ScrollPart::None || !ScrollBarModel::IsScrollable(s))
        return;
    if (part == ScrollPart::LineUp && (s.disabledArrows & ESB_DISABLE_LTUP))
        return;
    if (part == ScrollPart::LineDown && (s.disabledArrows & ESB_DISABLE_RTDN))
        return;
    m_track = std::make_unique<ScrollTrack>();
    m_track->hwnd = hWnd;
    m_track->nBar = nBar;
    m_track->part = part;
    m_track->ptLast = pt;
    m_track->repeatDue = time + kRepeatDelay;
    if (part == ScrollPart::Thumb) {
        int along = nBar == SB_VERT ? local.y : local.x;
        int t0 = nBar == SB_VERT ? l.thumb.top : l.thumb.left;
        // The distance from the start of the thumb to the pointer, so the thumb does not jump when
        // it is grabbed. Pressed at 47 with the thumb at 40, it is 7; with the pointer at 60 the
        // thumb then starts at 53.
        m_track->grabOffset = along - t0;
        s.tracking = true;
        s.nTrackPos = s.nPos;
        r->frameDirty = true;
        return;
    }
    // An arrow or the shaft acts once at the press; repeats follow after kRepeatDelay.
    SendScrollRequest(hWnd, nBar, ScrollCode(part), 0);
}

// Call it only while m_track is set, since it is used without a test.
void InputRouter::ContinueScrollTrack(POINT pt, bool bUp, DWORD time)
{
    (void)time;
    // A copy, because a scroll handler may destroy the window and so reset m_track while the
    // values are still needed.
    ScrollTrack t = *m_track;
    WindowRecord* r = m_wm.FindLive(t.hwnd);
    if (!r) {
        m_track.reset();
        return;
    }
    m_track->ptLast = pt;
    ScrollBarState& s = r->bars[t.nBar];
    if (t.part == ScrollPart::Thumb) {
        POINT wo = m_wm.WindowOriginOnScreen(*r);
        ScrollBarLayout l =
            ScrollBarModel::Layout(s, m_wm.ScrollBarRectInWindow(*r, t.nBar), t.nBar == SB_VERT);
        int along = t.nBar == SB_VERT ? pt.y - wo.y : pt.x - wo.x;
        int pos = ScrollBarModel::PosFromThumbOffset(s, l, along - t.grabOffset - l.shaftStart);
        if (!bUp) {
            // SB_THUMBTRACK is sent only when the position changes, not for each pixel the pointer
            // moves.
            if (pos != s.nTrackPos) {
                s.nTrackPos = pos;
                r->frameDirty = true;
                SendScrollRequest(t.hwnd, t.nBar, SB_THUMBTRACK, pos);
            }
            return;
        }
        // The hold ends before the messages go out, so a handler no longer finds the bar in
        // tracking. nPos is not touched here; setting the final position is left to the window.
        m_track.reset();
        s.tracking = false;
        r->frameDirty = true;
        SendScrollRequest(t.hwnd, t.nBar, SB_THUMBPOSITION, s.nTrackPos);
        if (m_wm.FindLive(t.hwnd))
            SendScrollRequest(t.hwnd, t.nBar, SB_ENDSCROLL, 0);
        return;
    }
    // For arrows and shaft a move only updates ptLast, which the repeat tests; the release ends
    // the scroll.
    if (bUp) {
        m_track.reset();
        SendScrollRequest(t.hwnd, t.nBar, SB_ENDSCROLL, 0);
    }
}

void InputRouter::RepeatIfDue(DWORD now)
{
    // The signed difference holds when the clock wraps: with repeatDue 0xFFFFFFF0 and now 5 it is
    // 21, so the repeat is due.
    if (m_track && static_cast<int32_t>(now - m_track->repeatDue) >= 0 &&
        m_track->part != ScrollPart::Thumb && m_track->part != ScrollPart::None) {
        RepeatScrollTrack();
    }
}

// Milliseconds until the next repeat, 0 when it is overdue, and -1 when no repeat is pending.
int InputRouter::RepeatDelay(DWORD now) const
{
    if (!m_track || m_track->part == ScrollPart::Thumb)
        return -1;
    return std::max(0, static_cast<int>(static_cast<int32_t>(m_track->repeatDue - now)));
}

void InputRouter::RepeatScrollTrack()
{
    if (!m_track)
        return;
    ScrollTrack& t = *m_track;
    // Counted from now and not from the last due time, so a late call does not bring a burst of
    // repeats. It is set even when the pointer has left the part, so repeating goes on once it
    // comes back.
    t.repeatDue = m_wm.Now() + kRepeatInterval;
    WindowRecord* r = m_wm.FindLive(t.hwnd);
    if (!r) {
        m_track.reset();
        return;
    }
    // Repeat only while the pointer stays on the part that was pressed.
    POINT wo = m_wm.WindowOriginOnScreen(*r);
    // Worked out afresh, because the thumb moves with each page: when it arrives under the
    // pointer, the part no longer matches and paging stops.
    ScrollBarLayout l = ScrollBarModel::Layout(
        r->bars[t.nBar], m_wm.ScrollBarRectInWindow(*r, t.nBar), t.nBar == SB_VERT);
    POINT local{t.ptLast.x - wo.x, t.ptLast.y - wo.y};
    if (ScrollBarModel::HitTest(l, local) != t.part)
        return;
    SendScrollRequest(t.hwnd, t.nBar, ScrollCode(t.part), 0);
}

} // namespace vrk::ui
