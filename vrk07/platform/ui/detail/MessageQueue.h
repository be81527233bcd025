// The message queue: sending, posting, retrieval (posted messages, then WM_QUIT, then paints,
// then timers), pre-translation, translation, dispatch and modal loops; timers and the clock.
//
// WM_PAINT and WM_TIMER are made only when the posted queue is empty (the paint scheduler
// says which window paints next); a message loop first offers each message to
// PreTranslateMessage from the target window up to its top-level window, then translates
// key-downs into WM_CHAR and dispatches.
#pragma once

#include <vrk07/platform/ui/Msg.h>

#include <deque>
#include <functional>
#include <vector>

namespace vrk::ui {

class WindowManager;

struct TimerRecord
{
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    DWORD due = 0;
};

// How many SendMessage calls may be nested before further ones fail; mutual sends in
// handlers would otherwise end in a stack overflow.
inline constexpr int kMaxSendDepth = 200;

class MessageQueue
{
public:
    explicit MessageQueue(WindowManager& wm) : m_wm(wm) {}
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Input from the router: mouse moves to one window merge with the last one queued.
    void PostInput(const MSG& msg);
    void PostQuit(int nExitCode);
    // Takes the next message: posted ones first, then paints, then timers. False if none.
    bool Peek(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax, bool bRemove);
    // Waits for a message; false when WM_QUIT comes or no message can ever come.
    bool GetMessage(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax);
    // PreTranslateMessage from the target window up to its top-level window.
    bool PreTranslate(MSG* pMsg);
    LRESULT Dispatch(const MSG* pMsg);
    bool Translate(const MSG* pMsg);
    // Processes every message that is ready, without waiting. Returns false after WM_QUIT.
    bool PumpPending();
    // Runs nested loops: until done() is true or hModal is gone. onUndriven runs when the
    // queue is empty and no input can ever come; it must end the loop (or the loop ends).
    void RunModalLoop(HWND hModal, const std::function<bool()>& done,
                      const std::function<void()>& onUndriven);
    // The queue ran empty: present what was painted, drop temporary wrappers.
    void Idle();

    int ModalDepth() const { return m_modalDepth; }
    const MSG& CurrentMessage() const { return m_current; }
    const MSG& LastSent() const { return m_lastSent; }
    bool QuitPosted() const { return m_quitPosted; }
    int QuitCode() const { return m_quitCode; }
    void ClearQuit() { m_quitPosted = false; }
    size_t Length() const { return m_queue.size(); }

    // ---- timers and time
    UINT_PTR SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse);
    bool KillTimer(HWND hWnd, UINT_PTR nID);
    void KillTimersOf(HWND hWnd);
    DWORD Now() const;
    void SetClock(std::function<DWORD()> clock);
    bool HasClock() const { return static_cast<bool>(m_clock); }
    int NextTimerDelay() const;
    // How long an empty queue waits for input: until the next timer or the next release of
    // kept memory, whichever comes first (negative: no limit).
    int IdleWait(int nTimerDelay);

private:
    bool NextTimer(MSG* pMsg, HWND hFilter, bool bRemove);

    WindowManager& m_wm;
    std::deque<MSG> m_queue;
    std::vector<TimerRecord> m_timers;
    std::function<DWORD()> m_clock;
    bool m_quitPosted = false;
    int m_quitCode = 0;
    int m_sendDepth = 0;
    int m_modalDepth = 0;
    int m_sinceInput = 0; // messages GetMessage took since the queue was last empty
    MSG m_current{};
    MSG m_lastSent{};
};

} // namespace vrk::ui
