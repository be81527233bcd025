// The window manager: the records that HWNDs name, the message queue, focus, capture and
// activation, input routing, paint generation and modal loops.
//
// Routing, in one place:
// * Keys go to the focus window (or the active top-level window when nothing has the focus);
//   a message loop first offers each message to PreTranslateMessage from the target window up
//   to its top-level window, then translates key-downs into WM_CHAR and dispatches.
// * The mouse goes to the capture window when there is one, otherwise to the deepest visible
//   window under the pointer. Input to a disabled window is dropped; a button press activates
//   the top-level window under it. Presses on a window's scroll bars are handled here and turn
//   into WM_HSCROLL / WM_VSCROLL requests.
// * The wheel goes to the focus window; a window that leaves it to DefWindowProc passes it on
//   to its parent.
// * WM_PAINT and WM_TIMER are made only when the posted queue is empty; what is invalid in a
//   window is one update region (far-apart invalid rectangles stay apart), and BeginPaint
//   clips to it.
//
// Handles are never reused, so a stale HWND names no window and every call on it fails
// quietly.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/gdi/detail/Region.h>
#include <vrk07/platform/ui/Msg.h>
#include <vrk07/platform/ui/ScreenPort.h>
#include <vrk07/platform/ui/ScrollBarModel.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CWnd;
class CFont;

namespace vrk::gdi {
class ImageSurface;
}

namespace vrk::ui {

// Deletes an object that a window owns (a control made by class name).
struct OwnedWndDeleter
{
    void operator()(CWnd* pWnd) const;
};

struct WindowRecord
{
    HWND hwnd = nullptr;
    HWND parent = nullptr;      // child windows: the parent
    HWND owner = nullptr;       // top-level windows: the owner (may be null)
    std::vector<HWND> children; // z-order, topmost first (creation order)
    CWnd* wnd = nullptr;        // the object that receives the messages
    CRect rect;                 // children: in the parent's client coordinates; else screen
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    std::string text;
    std::string className;
    UINT classStyle = 0;
    HFONT font = nullptr;
    ScrollBarState bars[2];   // SB_HORZ, SB_VERT
    vrk::gdi::Region invalid; // update region in client coordinates (empty: valid)
    bool eraseNeeded = false;
    bool frameDirty = false; // border and scroll bars must be drawn again
    bool created = false;    // WM_CREATE has returned
    bool destroying = false;
    bool painting = false;    // inside BeginPaint .. EndPaint
    int paintSerial = 0;      // counts validations, so a WM_PAINT left unvalidated is noticed
    HWND lastFocus = nullptr; // top-level windows: the focus to give back on activation
    std::shared_ptr<vrk::gdi::ImageSurface> backing; // top-level windows: the pixels
    bool presentPending = false;
    bool noRedraw = false; // WM_SETREDRAW FALSE: invalidations are dropped
    // The object the window system made for the window (ControlClassRegistry), deleted
    // with the window.
    std::unique_ptr<CWnd, OwnedWndDeleter> ownedObject;

    bool IsTopLevel() const { return (style & WS_CHILD) == 0; }
};

// Whether the window is a scroll bar control (class "SCROLLBAR"): its state is bars[SB_HORZ],
// whatever its direction, and the SB_CTL functions reach it.
bool IsScrollBarControl(const WindowRecord& r);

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

class WindowManager
{
public:
    static WindowManager& Get();

    // ---- records
    WindowRecord* Find(HWND hWnd) const;
    WindowRecord* FindLive(HWND hWnd) const; // null also while the window is being destroyed
    HWND TopLevelOf(HWND hWnd) const;
    bool IsAncestor(HWND hAncestor, HWND hWnd) const; // true also when both are the same
    std::vector<HWND> TopLevelWindows() const;        // in creation order
    size_t WindowCount() const { return m_records.size(); }

    HWND Create(CWnd* pWnd, CREATESTRUCT& cs);
    // The window takes the object, which it deletes when it is destroyed.
    void AdoptObject(HWND hWnd, std::unique_ptr<CWnd> pWnd);
    BOOL Destroy(HWND hWnd);

    // ---- geometry (client rectangles and frames are relative to the window's top-left)
    static int FrameThickness(const WindowRecord& r);
    CRect ClientRectInWindow(const WindowRecord& r) const;
    CRect ScrollBarRectInWindow(const WindowRecord& r, int nBar) const;
    POINT WindowOriginOnScreen(const WindowRecord& r) const;
    POINT ClientOriginOnScreen(const WindowRecord& r) const;
    // The WM_MOVE parameter: the client origin in the parent's client area (or the screen).
    LPARAM ClientOriginParam(const WindowRecord& r) const;
    // The client origin and the visible part of the client area (clipped by every ancestor),
    // both in the backing surface of the top-level window.
    POINT ClientOriginInBacking(const WindowRecord& r) const;
    CRect VisibleClientInBacking(const WindowRecord& r) const;
    CRect VisibleWindowInBacking(const WindowRecord& r) const;
    bool IsShown(const WindowRecord& r) const; // visible with every ancestor
    void SetWindowRect(HWND hWnd, const CRect& rect, bool bRepaint);
    void ShowWindow(HWND hWnd, bool bShow);
    void SetStyle(HWND hWnd, DWORD style);

    // ---- painting
    void Invalidate(HWND hWnd, const RECT* lpRect, bool bErase, bool bChildren = true);
    void Validate(HWND hWnd, const RECT* lpRect);
    // The same with a region in client coordinates.
    void InvalidateRegion(HWND hWnd, const vrk::gdi::Region& region, bool bErase,
                          bool bChildren = true);
    void ValidateRegion(HWND hWnd, const vrk::gdi::Region& region);
    void InvalidateFrame(HWND hWnd);
    bool UpdateWindow(HWND hWnd); // paints the window and its children now
    void EnsureBacking(WindowRecord& top);
    void MarkPresent(HWND hWnd);
    void PresentAll();
    // The queue ran empty: present what was painted, drop temporary wrappers.
    void Idle();
    bool ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClip);

    // ---- messages
    LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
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
    int ModalDepth() const { return m_modalDepth; }
    const MSG& CurrentMessage() const { return m_current; }
    // The message being handled by the innermost SendMessage (what CWnd::Default repeats).
    const MSG& LastSent() const { return m_lastSent; }
    bool QuitPosted() const { return m_quitPosted; }
    int QuitCode() const { return m_quitCode; }
    void ClearQuit() { m_quitPosted = false; }
    size_t QueueLength() const { return m_queue.size(); }

    // ---- timers and time
    UINT_PTR SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse);
    bool KillTimer(HWND hWnd, UINT_PTR nID);
    DWORD Now() const;
    // Replaces the clock (milliseconds); headless screens run on a clock of their own.
    void SetClock(std::function<DWORD()> clock);
    // The time until the next timer is due (negative: none).
    int NextTimerDelay() const;

    // ---- focus, capture, activation
    HWND SetFocus(HWND hWnd);
    HWND GetFocus() const { return m_focus; }
    HWND SetCapture(HWND hWnd);
    HWND GetCapture() const { return m_capture; }
    bool ReleaseCapture();
    HWND SetActive(HWND hWnd, UINT nState = WA_ACTIVE);
    HWND GetActive() const { return m_active; }

    // ---- input, as a screen delivers it (screen coordinates, time in milliseconds)
    void InjectMouseMove(POINT ptScreen, DWORD time);
    void InjectMouseButton(POINT ptScreen, int nButton, bool bDown,
                           DWORD time); // 0 left, 1 right, 2 middle
    void InjectWheel(POINT ptScreen, int nDelta, DWORD time);
    void InjectKey(UINT nVirtKey, bool bDown, DWORD time);
    void InjectChar(UINT nCode, DWORD time);
    HWND WindowFromScreenPoint(POINT ptScreen, int* pHit = nullptr) const;
    POINT CursorPos() const { return m_cursor; }

    // Key state as of the message being processed (GetKeyState) and right now (async).
    SHORT KeyState(int nVirtKey) const;
    SHORT AsyncKeyState(int nVirtKey) const;
    // Sets a key's state directly (both views), for hosts and tests that simulate modifiers.
    void SetKeyDown(int nVirtKey, bool bDown);
    // The 256 states GetKeyState reads.
    void GetKeyboardState(BYTE* pKeys) const;
    void SetKeyboardState(const BYTE* pKeys);
    UINT MouseKeyFlags(bool bAsync) const;

    // ---- the screen
    void SetScreen(ScreenPort* pScreen); // not owned; null returns to the built-in headless mode
    ScreenPort* Screen();
    void SetScreenFactory(ScreenFactory factory);

    // ---- window classes: AfxRegisterWndClass and the built-in ones
    std::string RegisterClass(UINT nClassStyle);
    UINT ClassStyleOf(const char* lpszClassName) const;

    // The window whose destruction posts WM_QUIT (the application's main window).
    HWND m_hMainWnd = nullptr;

    // A press on a scroll bar being followed until the button comes up.
    struct ScrollTrack
    {
        HWND hwnd = nullptr;
        int nBar = SB_VERT;
        ScrollPart part = ScrollPart::None;
        int grabOffset = 0; // thumb: where in the thumb the pointer took it
        DWORD repeatDue = 0;
        POINT ptLast{0, 0};
    };
    const ScrollTrack* Tracking() const { return m_track.get(); }

private:
    WindowManager();
    void DestroyRecord(HWND hWnd);
    void PostInput(const MSG& msg);
    bool NextPaint(MSG* pMsg, HWND hFilter);
    bool NextTimer(MSG* pMsg, HWND hFilter, bool bRemove);
    void RouteButton(POINT ptScreen, int nButton, bool bDown, DWORD time);
    void StartScrollTrack(HWND hWnd, int nBar, POINT ptScreen, DWORD time);
    void ContinueScrollTrack(POINT ptScreen, bool bUp, DWORD time);
    void RepeatScrollTrack();
    void SendScrollRequest(HWND hWnd, int nBar, UINT nCode, int nPos);
    void UpdateSyncKeyState(const MSG& msg);
    HWND KeyTarget() const;
    void MoveFocusAway(HWND hWnd);

    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> m_records;
    std::vector<HWND> m_topLevels;
    UINT_PTR m_nextHandle = 0x1000;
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
    HWND m_focus = nullptr;
    HWND m_capture = nullptr;
    HWND m_active = nullptr;
    POINT m_cursor{0, 0};
    BYTE m_asyncKeys[256]{};
    BYTE m_syncKeys[256]{};
    // Double-click detection: the last press.
    HWND m_lastClickWnd = nullptr;
    int m_lastClickButton = -1;
    DWORD m_lastClickTime = 0;
    POINT m_lastClickPt{0, 0};
    bool m_lastWasDouble = false;
    std::unique_ptr<ScrollTrack> m_track;
    ScreenPort* m_screen = nullptr;
    std::unique_ptr<ScreenPort> m_ownedScreen;
    bool m_screenResolved = false;
    ScreenFactory m_factory;
    std::unordered_map<std::string, UINT> m_classes;
    int m_classSerial = 0;
};

} // namespace vrk::ui
