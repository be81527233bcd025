// The message queue: sending, posting, retrieval (posted messages, then WM_QUIT, then paints,
// then timers), pre-translation, translation, dispatch, modal loops; invalid regions and
// scrolling of window contents.
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiObject.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace vrk::ui {

namespace {

// Messages beyond those already queued that one PumpPending call handles at most, so that a
// window posting to itself from every handler (or painting itself forever) cannot hold a
// caller forever.
constexpr int kPumpLimit = 200000;

// Messages a loop takes from a queue that does not run empty before it asks the screen for
// input anyway.
constexpr int kInputStarvation = 256;

bool InRange(UINT message, UINT nMin, UINT nMax)
{
    if (nMin == 0 && nMax == 0)
        return true;
    return message >= nMin && message <= nMax;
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
        if (ctrl)
            return vk - 'A' + 1;
        bool upper = shift != caps;
        return upper ? vk : vk - 'A' + 'a';
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9') {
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

// An update region of more rectangles than this is merged into its bounding box: beyond a
// few separate areas, one repaint of the box is cheaper than keeping them apart.
constexpr size_t kMaxUpdateRects = 32;

// Adds a rectangle (client coordinates, not empty) to a window's update region.
void AddToUpdate(WindowRecord& r, const RECT& area)
{
    r.invalid.Combine(r.invalid, vrk::gdi::Region(area), RGN_OR);
    if (r.invalid.Rects().size() > kMaxUpdateRects)
        r.invalid.SetRect(r.invalid.Bounds());
}

// Restores a saved value when a scope ends, also by an exception.
template <class T> class Restore
{
public:
    Restore(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~Restore() { m_ref = m_old; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_ref;
    T m_old;
};

} // namespace

void WindowManager::Idle()
{
    PresentAll();
    // Temporary wrappers (CDC::FromHandle, CFont::FromHandle) live until the outermost loop
    // is idle: no handler can hold one then.
    if (m_sendDepth == 0 && m_modalDepth == 0) {
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
}

// ---------------------------------------------------------------------------------------------
// sending and posting

LRESULT WindowManager::Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (!r || !r->wnd)
        return 0;
    if (m_sendDepth >= kMaxSendDepth)
        return 0;
    Restore<int> depth(m_sendDepth, m_sendDepth + 1);
    Restore<MSG> last(m_lastSent, MSG{hWnd, message, wParam, lParam, Now(), m_cursor});
    return r->wnd->WindowProc(message, wParam, lParam);
}

BOOL WindowManager::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !Find(hWnd))
        return FALSE;
    MSG msg{hWnd, message, wParam, lParam, Now(), m_cursor};
    m_queue.push_back(msg);
    return TRUE;
}

void WindowManager::PostInput(const MSG& msg)
{
    // Mouse moves to one window are merged: only the latest position matters.
    if (msg.message == WM_MOUSEMOVE && !m_queue.empty()) {
        MSG& last = m_queue.back();
        if (last.message == WM_MOUSEMOVE && last.hwnd == msg.hwnd) {
            last = msg;
            return;
        }
    }
    m_queue.push_back(msg);
}

void WindowManager::PostQuit(int nExitCode)
{
    m_quitPosted = true;
    m_quitCode = nExitCode;
}

// ---------------------------------------------------------------------------------------------
// retrieval

void WindowManager::UpdateSyncKeyState(const MSG& msg)
{
    UINT m = msg.message;
    if (IsKeyMessage(m) && m != WM_CHAR && m != WM_SYSCHAR) {
        UINT vk = static_cast<UINT>(msg.wParam) & 0xFF;
        bool down = (msg.lParam & (static_cast<LPARAM>(1) << 31)) == 0;
        if (down) {
            if (!(m_syncKeys[vk] & 0x80))
                m_syncKeys[vk] ^= 0x01;
            m_syncKeys[vk] |= 0x80;
        } else {
            m_syncKeys[vk] &= static_cast<BYTE>(~0x80);
        }
    } else if (IsMouseMessage(m) && m != WM_MOUSEWHEEL) {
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

bool WindowManager::NextPaint(MSG* pMsg, HWND hFilter)
{
    // Parents before children, so children paint over what their parent drew: depth-first,
    // pre-order, the bottom of the z-order first among siblings.
    std::vector<HWND> order;
    std::vector<HWND> work(m_topLevels.rbegin(), m_topLevels.rend());
    while (!work.empty()) {
        HWND h = work.back();
        work.pop_back();
        WindowRecord* r = FindLive(h);
        if (!r || !(r->style & WS_VISIBLE))
            continue;
        order.push_back(h);
        // children: topmost first in the vector, so pushing in order pops the bottom first
        for (HWND c : r->children)
            work.push_back(c);
    }
    for (HWND h : order) {
        WindowRecord* r = FindLive(h);
        if (!r || !IsShown(*r))
            continue;
        if (r->frameDirty) {
            r->frameDirty = false;
            Send(h, WM_NCPAINT, 1, 0);
            if ((r = FindLive(h)) == nullptr)
                continue;
        }
        if (r->invalid.IsEmpty())
            continue;
        if (hFilter && h != hFilter)
            continue;
        *pMsg = MSG{h, WM_PAINT, 0, 0, Now(), m_cursor};
        return true;
    }
    return false;
}

bool WindowManager::NextTimer(MSG* pMsg, HWND hFilter, bool bRemove)
{
    DWORD now = Now();
    if (m_track && static_cast<int32_t>(now - m_track->repeatDue) >= 0 &&
        m_track->part != ScrollPart::Thumb && m_track->part != ScrollPart::None) {
        RepeatScrollTrack();
    }
    for (TimerRecord& t : m_timers) {
        if (hFilter && t.hwnd != hFilter)
            continue;
        if (static_cast<int32_t>(now - t.due) < 0)
            continue;
        if (t.hwnd && !FindLive(t.hwnd))
            continue;
        *pMsg = MSG{t.hwnd, WM_TIMER, t.id, 0, now, m_cursor};
        if (bRemove)
            t.due = now + t.elapse;
        return true;
    }
    return false;
}

bool WindowManager::Peek(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax, bool bRemove)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (hFilter && it->hwnd != hFilter)
            continue;
        if (!InRange(it->message, nMin, nMax))
            continue;
        *pMsg = *it;
        if (bRemove) {
            m_queue.erase(it);
            UpdateSyncKeyState(*pMsg);
        }
        return true;
    }
    if (m_quitPosted && !hFilter) {
        *pMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, Now(), m_cursor};
        if (bRemove)
            m_quitPosted = false;
        return true;
    }
    if (InRange(WM_PAINT, nMin, nMax) && NextPaint(pMsg, hFilter))
        return true;
    if (InRange(WM_TIMER, nMin, nMax) && NextTimer(pMsg, hFilter, bRemove))
        return true;
    return false;
}

bool WindowManager::GetMessage(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax)
{
    for (;;) {
        // As in modal loops: a queue that never empties still lets the screen's input in.
        if (++m_sinceInput > kInputStarvation) {
            m_sinceInput = 0;
            if (ScreenPort* s = Screen())
                s->WaitForInput(0);
        }
        if (Peek(pMsg, hFilter, nMin, nMax, true))
            return pMsg->message != WM_QUIT;
        m_sinceInput = 0;
        Idle();
        ScreenPort* s = Screen();
        int timeout = NextTimerDelay();
        if (s && s->WaitForInput(timeout))
            continue;
        if (!s && timeout >= 0 && !m_clock) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
            continue;
        }
        // Nothing can ever come: end the loop rather than wait forever.
        *pMsg = MSG{nullptr, WM_QUIT, 0, 0, Now(), m_cursor};
        return false;
    }
}

bool WindowManager::PreTranslate(MSG* pMsg)
{
    HWND h = pMsg->hwnd;
    while (h) {
        WindowRecord* r = FindLive(h);
        if (!r || !r->wnd)
            return false;
        HWND parent = r->IsTopLevel() ? nullptr : r->parent;
        if (r->wnd->PreTranslateMessage(pMsg))
            return true;
        h = parent;
    }
    return false;
}

bool WindowManager::Translate(const MSG* pMsg)
{
    if (!pMsg || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN))
        return false;
    UINT vk = static_cast<UINT>(pMsg->wParam) & 0xFF;
    bool shift = (m_syncKeys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (m_syncKeys[VK_CONTROL] & 0x80) != 0;
    bool caps = (m_syncKeys[VK_CAPITAL] & 0x01) != 0;
    UINT ch = CharFromKey(vk, shift, caps, ctrl);
    if (!ch)
        return false;
    UINT m = pMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character is the very next message, as if typed right after the key.
    m_queue.push_front(MSG{pMsg->hwnd, m, ch, pMsg->lParam, pMsg->time, pMsg->pt});
    return true;
}

LRESULT WindowManager::Dispatch(const MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd)
        return 0;
    WindowRecord* r = Find(pMsg->hwnd);
    if (!r || !r->wnd)
        return 0;
    Restore<MSG> current(m_current, *pMsg);
    if (pMsg->message == WM_PAINT) {
        int serial = r->paintSerial;
        LRESULT res = Send(pMsg->hwnd, WM_PAINT, 0, 0);
        // A handler that never validates would be asked to paint forever.
        if ((r = Find(pMsg->hwnd)) != nullptr && r->paintSerial == serial)
            Validate(pMsg->hwnd, nullptr);
        return res;
    }
    return Send(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

bool WindowManager::PumpPending()
{
    MSG msg;
    // Everything queued now, and a bounded number of messages that handling it makes.
    const size_t limit = m_queue.size() + kPumpLimit;
    for (size_t n = 0; n < limit; ++n) {
        if (!Peek(&msg, nullptr, 0, 0, true))
            break;
        if (msg.message == WM_QUIT) {
            m_quitPosted = true; // left for the loop that owns it
            m_quitCode = static_cast<int>(msg.wParam);
            Idle();
            return false;
        }
        if (!PreTranslate(&msg)) {
            Translate(&msg);
            Dispatch(&msg);
        }
    }
    Idle();
    return true;
}

void WindowManager::RunModalLoop(HWND hModal, const std::function<bool()>& done,
                                 const std::function<void()>& onUndriven)
{
    Restore<int> depth(m_modalDepth, m_modalDepth + 1);
    MSG msg;
    int sinceInput = 0;
    while (FindLive(hModal) && !done()) {
        // A queue that never runs empty (a handler that posts itself, a paint handler that
        // invalidates) must not starve the loop of its input, nor of its end when no input can
        // come: every so many messages the screen is asked as if the queue were empty.
        if (++sinceInput > kInputStarvation) {
            sinceInput = 0;
            ScreenPort* s = Screen();
            if (!(s && s->WaitForInput(0))) {
                if (onUndriven)
                    onUndriven();
                if (FindLive(hModal) && !done())
                    break;
                continue;
            }
            continue;
        }
        if (Peek(&msg, nullptr, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                // Leave it for the outer loop, which ends too.
                m_quitPosted = true;
                m_quitCode = static_cast<int>(msg.wParam);
                break;
            }
            if (!PreTranslate(&msg)) {
                Translate(&msg);
                Dispatch(&msg);
            }
            continue;
        }
        PresentAll();
        ScreenPort* s = Screen();
        int timeout = NextTimerDelay();
        // Without a screen nothing can answer a modal window, timers or not.
        if (s && s->WaitForInput(timeout))
            continue;
        if (onUndriven)
            onUndriven();
        if (FindLive(hModal) && !done())
            break; // the fallback did not end it: end anyway rather than spin
    }
}

// ---------------------------------------------------------------------------------------------
// timers

UINT_PTR WindowManager::SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse)
{
    if (hWnd && !FindLive(hWnd))
        return 0;
    nElapse = std::max<UINT>(nElapse, 10);
    if (!hWnd) {
        static UINT_PTR next = 0x7000;
        nID = ++next;
    }
    for (TimerRecord& t : m_timers) {
        if (t.hwnd == hWnd && t.id == nID) {
            t.elapse = nElapse;
            t.due = Now() + nElapse;
            return nID;
        }
    }
    m_timers.push_back(TimerRecord{hWnd, nID, nElapse, Now() + nElapse});
    return hWnd ? (nID ? nID : 1) : nID;
}

bool WindowManager::KillTimer(HWND hWnd, UINT_PTR nID)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const TimerRecord& t) { return t.hwnd == hWnd && t.id == nID; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

int WindowManager::NextTimerDelay() const
{
    DWORD now = Now();
    long best = -1;
    auto consider = [&](DWORD due) {
        long d = static_cast<int32_t>(due - now);
        if (d < 0)
            d = 0;
        if (best < 0 || d < best)
            best = d;
    };
    for (const TimerRecord& t : m_timers)
        consider(t.due);
    if (m_track && m_track->part != ScrollPart::Thumb)
        consider(m_track->repeatDue);
    return static_cast<int>(best);
}

// ---------------------------------------------------------------------------------------------
// invalid regions

void WindowManager::Invalidate(HWND hWnd, const RECT* lpRect, bool bErase, bool bChildren)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r || r->noRedraw)
        return;
    CRect cr = ClientRectInWindow(*r);
    CRect client(0, 0, cr.Width(), cr.Height());
    CRect area = client;
    if (lpRect) {
        CRect given(*lpRect);
        given.NormalizeRect();
        area &= given;
    }
    if (area.IsRectEmpty())
        return;
    AddToUpdate(*r, area);
    r->eraseNeeded = r->eraseNeeded || bErase;
    // A parent that does not clip its children paints over them: they paint again after it.
    if (!bChildren || (r->style & WS_CLIPCHILDREN))
        return;
    std::vector<HWND> children = r->children;
    for (HWND c : children) {
        WindowRecord* cr2 = FindLive(c);
        if (!cr2 || !(cr2->style & WS_VISIBLE))
            continue;
        CRect inter = area & cr2->rect;
        if (inter.IsRectEmpty())
            continue;
        CRect cc = ClientRectInWindow(*cr2);
        if (cc.Width() != cr2->rect.Width() || cc.Height() != cr2->rect.Height())
            cr2->frameDirty = true; // its border or scroll bars may be painted over
        inter.OffsetRect(-cr2->rect.left - cc.left, -cr2->rect.top - cc.top);
        Invalidate(c, &inter, bErase, true);
    }
}

void WindowManager::Validate(HWND hWnd, const RECT* lpRect)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return;
    ++r->paintSerial;
    if (lpRect) {
        CRect v(*lpRect);
        v.NormalizeRect();
        r->invalid.SubtractRect(v);
    } else {
        r->invalid.SetEmpty();
    }
    if (r->invalid.IsEmpty())
        r->eraseNeeded = false;
}

void WindowManager::InvalidateRegion(HWND hWnd, const vrk::gdi::Region& region, bool bErase,
                                     bool bChildren)
{
    // Rectangle by rectangle, so children under each part hear of it as with a rectangle.
    for (const RECT& rc : std::vector<RECT>(region.Rects()))
        Invalidate(hWnd, &rc, bErase, bChildren);
}

void WindowManager::ValidateRegion(HWND hWnd, const vrk::gdi::Region& region)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return;
    ++r->paintSerial;
    r->invalid.Combine(r->invalid, region, RGN_DIFF);
    if (r->invalid.IsEmpty())
        r->eraseNeeded = false;
}

void WindowManager::InvalidateFrame(HWND hWnd)
{
    if (WindowRecord* r = FindLive(hWnd))
        r->frameDirty = true;
}

bool WindowManager::UpdateWindow(HWND hWnd)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return false;
    // Paint this window, then its descendants, each as often as it is invalid (bounded).
    std::vector<HWND> order{hWnd};
    for (size_t i = 0; i < order.size(); ++i) {
        if (WindowRecord* w = FindLive(order[i]))
            for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
                order.push_back(*it);
    }
    for (HWND h : order) {
        for (int n = 0; n < 4; ++n) {
            WindowRecord* w = FindLive(h);
            if (!w || !IsShown(*w))
                break;
            if (w->frameDirty) {
                w->frameDirty = false;
                Send(h, WM_NCPAINT, 1, 0);
                if ((w = FindLive(h)) == nullptr)
                    break;
            }
            if (w->invalid.IsEmpty())
                break;
            MSG msg{h, WM_PAINT, 0, 0, Now(), m_cursor};
            Dispatch(&msg);
        }
    }
    return true;
}

void WindowManager::MarkPresent(HWND hWnd)
{
    if (WindowRecord* top = Find(TopLevelOf(hWnd)))
        top->presentPending = true;
}

void WindowManager::PresentAll()
{
    ScreenPort* s = Screen();
    for (HWND t : std::vector<HWND>(m_topLevels)) {
        WindowRecord* r = FindLive(t);
        if (!r || !r->presentPending)
            continue;
        r->presentPending = false;
        if (s && (r->style & WS_VISIBLE))
            s->Present(t);
    }
}

bool WindowManager::ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClip)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return false;
    CRect cr = ClientRectInWindow(*r);
    CRect client(0, 0, cr.Width(), cr.Height());
    CRect src = lpRect ? CRect(*lpRect) : client;
    src.NormalizeRect();
    // Without a clip rectangle the whole client area may receive the moved pixels.
    CRect clip = lpClip ? CRect(*lpClip) : client;
    clip.NormalizeRect();
    clip &= client;
    if (clip.IsRectEmpty() || (dx == 0 && dy == 0))
        return true;
    // Move the pixels of src that stay inside clip.
    WindowRecord* top = Find(TopLevelOf(hWnd));
    CRect moved = src;
    moved.OffsetRect(dx, dy);
    CRect dest = moved & clip;
    if (top && top->backing && IsShown(*r) && !dest.IsRectEmpty()) {
        POINT o = ClientOriginInBacking(*r);
        CRect vis = VisibleClientInBacking(*r);
        CRect destB = dest;
        destB.OffsetRect(o.x, o.y);
        CRect srcB = destB;
        srcB.OffsetRect(-dx, -dy);
        // Only pixels whose source and destination are both visible are copied.
        destB &= vis;
        CRect srcVis = vis;
        srcVis.OffsetRect(dx, dy);
        destB &= srcVis;
        vrk::gdi::ImageSurface& img = *top->backing;
        img.Flush();
        CRect bounds(0, 0, img.Width(), img.Height());
        destB &= bounds;
        CRect srcBounds = bounds;
        srcBounds.OffsetRect(dx, dy);
        destB &= srcBounds;
        if (!destB.IsRectEmpty()) {
            int w = destB.Width();
            auto copyRow = [&](int y) {
                uint32_t* d = img.Row(y) + destB.left;
                const uint32_t* s = img.Row(y - dy) + destB.left - dx;
                std::memmove(d, s, static_cast<size_t>(w) * sizeof(uint32_t));
            };
            if (dy > 0) {
                for (int y = destB.bottom - 1; y >= destB.top; --y)
                    copyRow(y);
            } else {
                for (int y = destB.top; y < destB.bottom; ++y)
                    copyRow(y);
            }
            img.MarkDirty();
            MarkPresent(hWnd);
        }
        // The pending update region moves with the pixels.
        if (!r->invalid.IsEmpty()) {
            vrk::gdi::Region moved = r->invalid;
            moved.IntersectRect(src);
            moved.Offset(dx, dy);
            moved.IntersectRect(clip);
            for (const RECT& rc : moved.Rects())
                AddToUpdate(*r, rc);
        }
        // What the copy did not fill is painted again: the part of src inside clip that
        // scrolled away, and destination pixels whose source could not be seen.
        CRect filled = destB;
        filled.OffsetRect(-o.x, -o.y);
        auto invalidateOutside = [&](const CRect& area) {
            if (area.IsRectEmpty())
                return;
            if (filled.IsRectEmpty() || (area & filled).IsRectEmpty()) {
                Invalidate(hWnd, &area, true, false);
                return;
            }
            CRect strips[4] = {CRect(area.left, area.top, area.right, filled.top),
                               CRect(area.left, filled.bottom, area.right, area.bottom),
                               CRect(area.left, filled.top, filled.left, filled.bottom),
                               CRect(filled.right, filled.top, area.right, filled.bottom)};
            for (CRect& strip : strips) {
                strip &= area;
                if (!strip.IsRectEmpty())
                    Invalidate(hWnd, &strip, true, false);
            }
        };
        invalidateOutside(src & clip);
        invalidateOutside(dest);
    } else {
        CRect need = src & clip;
        if (!need.IsRectEmpty())
            Invalidate(hWnd, &need, true, false);
    }
    // Children move along when the whole client area scrolls, as classic.
    if (!lpRect) {
        for (HWND c : std::vector<HWND>(r->children)) {
            WindowRecord* w = FindLive(c);
            if (!w)
                continue;
            CRect nr = w->rect;
            nr.OffsetRect(dx, dy);
            SetWindowRect(c, nr, true);
        }
    }
    // Children that the pixel copy touched paint again.
    if ((r = FindLive(hWnd)) != nullptr) {
        for (HWND c : r->children) {
            WindowRecord* w = FindLive(c);
            if (w && (w->style & WS_VISIBLE) && !(w->rect & clip).IsRectEmpty()) {
                w->frameDirty = true;
                Invalidate(c, nullptr, true);
            }
        }
    }
    return true;
}

} // namespace vrk::ui
