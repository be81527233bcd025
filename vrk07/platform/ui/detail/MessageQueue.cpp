// The message queue: sending, posting, retrieval, translation, dispatch, modal loops, timers.
#include <vrk07/platform/ui/detail/MessageQueue.h>

#include <vrk07/platform/ui/detail/WindowManager.h>

#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiObject.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <chrono>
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

void MessageQueue::Idle()
{
    m_wm.PresentAll();
    // Temporary wrappers (CDC::FromHandle, CFont::FromHandle) live until the outermost loop
    // is idle: no handler can hold one then.
    if (m_sendDepth == 0 && m_modalDepth == 0) {
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
}

// ---------------------------------------------------------------------------------------------
// sending and posting

LRESULT MessageQueue::Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = m_wm.Find(hWnd);
    if (!r || !r->wnd)
        return 0;
    if (m_sendDepth >= kMaxSendDepth)
        return 0;
    Restore<int> depth(m_sendDepth, m_sendDepth + 1);
    Restore<MSG> last(m_lastSent, MSG{hWnd, message, wParam, lParam, Now(), m_wm.CursorPos()});
    return r->wnd->WindowProc(message, wParam, lParam);
}

BOOL MessageQueue::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !m_wm.Find(hWnd))
        return FALSE;
    MSG msg{hWnd, message, wParam, lParam, Now(), m_wm.CursorPos()};
    m_queue.push_back(msg);
    return TRUE;
}

void MessageQueue::PostInput(const MSG& msg)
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

void MessageQueue::PostQuit(int nExitCode)
{
    m_quitPosted = true;
    m_quitCode = nExitCode;
}

// ---------------------------------------------------------------------------------------------
// retrieval

bool MessageQueue::NextTimer(MSG* pMsg, HWND hFilter, bool bRemove)
{
    DWORD now = Now();
    m_wm.Input().RepeatIfDue(now);
    for (TimerRecord& t : m_timers) {
        if (hFilter && t.hwnd != hFilter)
            continue;
        if (static_cast<int32_t>(now - t.due) < 0)
            continue;
        if (t.hwnd && !m_wm.FindLive(t.hwnd))
            continue;
        *pMsg = MSG{t.hwnd, WM_TIMER, t.id, 0, now, m_wm.CursorPos()};
        if (bRemove)
            t.due = now + t.elapse;
        return true;
    }
    return false;
}

bool MessageQueue::Peek(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax, bool bRemove)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (hFilter && it->hwnd != hFilter)
            continue;
        if (!InRange(it->message, nMin, nMax))
            continue;
        *pMsg = *it;
        if (bRemove) {
            m_queue.erase(it);
            m_wm.Input().Retrieved(*pMsg);
        }
        return true;
    }
    if (m_quitPosted && !hFilter) {
        *pMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, Now(), m_wm.CursorPos()};
        if (bRemove)
            m_quitPosted = false;
        return true;
    }
    if (InRange(WM_PAINT, nMin, nMax) && m_wm.Paint().NextPaint(pMsg, hFilter))
        return true;
    if (InRange(WM_TIMER, nMin, nMax) && NextTimer(pMsg, hFilter, bRemove))
        return true;
    return false;
}

bool MessageQueue::GetMessage(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax)
{
    for (;;) {
        // As in modal loops: a queue that never empties still lets the screen's input in.
        if (++m_sinceInput > kInputStarvation) {
            m_sinceInput = 0;
            if (ScreenPort* s = m_wm.Screen())
                s->WaitForInput(0);
        }
        if (Peek(pMsg, hFilter, nMin, nMax, true))
            return pMsg->message != WM_QUIT;
        m_sinceInput = 0;
        Idle();
        ScreenPort* s = m_wm.Screen();
        int timeout = NextTimerDelay();
        if (s && s->WaitForInput(IdleWait(timeout)))
            continue;
        if (!s && timeout >= 0 && !m_clock) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
            continue;
        }
        // Nothing can ever come: end the loop rather than wait forever.
        *pMsg = MSG{nullptr, WM_QUIT, 0, 0, Now(), m_wm.CursorPos()};
        return false;
    }
}

bool MessageQueue::PreTranslate(MSG* pMsg)
{
    HWND h = pMsg->hwnd;
    while (h) {
        WindowRecord* r = m_wm.FindLive(h);
        if (!r || !r->wnd)
            return false;
        HWND parent = r->IsTopLevel() ? nullptr : r->parent;
        if (r->wnd->PreTranslateMessage(pMsg))
            return true;
        h = parent;
    }
    return false;
}

bool MessageQueue::Translate(const MSG* pMsg)
{
    if (!pMsg || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN))
        return false;
    UINT vk = static_cast<UINT>(pMsg->wParam) & 0xFF;
    UINT ch = m_wm.Input().CharFromKeyDown(vk);
    if (!ch)
        return false;
    UINT m = pMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character is the very next message, as if typed right after the key.
    m_queue.push_front(MSG{pMsg->hwnd, m, ch, pMsg->lParam, pMsg->time, pMsg->pt});
    return true;
}

LRESULT MessageQueue::Dispatch(const MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd)
        return 0;
    WindowRecord* r = m_wm.Find(pMsg->hwnd);
    if (!r || !r->wnd)
        return 0;
    Restore<MSG> current(m_current, *pMsg);
    if (pMsg->message == WM_PAINT) {
        int serial = r->paintSerial;
        LRESULT res = Send(pMsg->hwnd, WM_PAINT, 0, 0);
        // A handler that never validates would be asked to paint forever.
        if ((r = m_wm.Find(pMsg->hwnd)) != nullptr && r->paintSerial == serial)
            m_wm.Validate(pMsg->hwnd, nullptr);
        return res;
    }
    return Send(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

bool MessageQueue::PumpPending()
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

void MessageQueue::RunModalLoop(HWND hModal, const std::function<bool()>& done,
                                const std::function<void()>& onUndriven)
{
    Restore<int> depth(m_modalDepth, m_modalDepth + 1);
    MSG msg;
    int sinceInput = 0;
    // The owner hears once each time the dialog's queue runs dry (WM_ENTERIDLE), unless the
    // dialog asks for silence: drivers and hosts take it as "everything asked so far is done".
    bool idleSent = false;
    while (m_wm.FindLive(hModal) && !done()) {
        // A queue that never runs empty (a handler that posts itself, a paint handler that
        // invalidates) must not starve the loop of its input, nor of its end when no input can
        // come: every so many messages the screen is asked as if the queue were empty.
        if (++sinceInput > kInputStarvation) {
            sinceInput = 0;
            ScreenPort* s = m_wm.Screen();
            if (!(s && s->WaitForInput(0))) {
                if (onUndriven)
                    onUndriven();
                if (m_wm.FindLive(hModal) && !done())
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
            idleSent = false;
            continue;
        }
        if (!idleSent) {
            idleSent = true;
            const HWND owner = ::GetWindow(hModal, GW_OWNER);
            if (owner && !(::GetWindowLong(hModal, GWL_STYLE) & DS_NOIDLEMSG)) {
                Send(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hModal));
                continue; // the owner may have posted or ended the dialog
            }
        }
        m_wm.PresentAll();
        ScreenPort* s = m_wm.Screen();
        int timeout = NextTimerDelay();
        // Without a screen nothing can answer a modal window, timers or not.
        if (s && s->WaitForInput(IdleWait(timeout)))
            continue;
        if (onUndriven)
            onUndriven();
        if (m_wm.FindLive(hModal) && !done())
            break; // the fallback did not end it: end anyway rather than spin
    }
}

// ---------------------------------------------------------------------------------------------
// timers and the clock

DWORD MessageQueue::Now() const
{
    if (m_clock)
        return m_clock();
    static const auto start = std::chrono::steady_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    return static_cast<DWORD>(ms);
}

void MessageQueue::SetClock(std::function<DWORD()> clock)
{
    m_clock = std::move(clock);
}

UINT_PTR MessageQueue::SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse)
{
    if (hWnd && !m_wm.FindLive(hWnd))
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

bool MessageQueue::KillTimer(HWND hWnd, UINT_PTR nID)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const TimerRecord& t) { return t.hwnd == hWnd && t.id == nID; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void MessageQueue::KillTimersOf(HWND hWnd)
{
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const TimerRecord& t) { return t.hwnd == hWnd; }),
                   m_timers.end());
}

int MessageQueue::IdleWait(int nTimerDelay)
{
    // Large blocks kept for reuse go back to the system once their time is up, also while
    // the program waits for input: the wait ends then to release them.
    const int release = vrk::core::ReleaseExpiredBlocks();
    if (release >= 0 && (nTimerDelay < 0 || release < nTimerDelay))
        return release;
    return nTimerDelay;
}

int MessageQueue::NextTimerDelay() const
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
    int repeat = m_wm.Input().RepeatDelay(now);
    if (repeat >= 0)
        consider(now + static_cast<DWORD>(repeat));
    return static_cast<int>(best);
}

} // namespace vrk::ui
