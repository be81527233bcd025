// The window manager: one façade over the window system's parts, each in a file of its own:
// * WindowTree      records, links, z-order, geometry, window classes;
// * MessageQueue    sending, posting, retrieval, dispatch, modal loops, timers, the clock;
// * InputRouter     focus, capture, activation, key state, where each input goes;
// * PaintScheduler  update regions, paint order, backing surfaces, presenting, scrolling.
// The façade itself creates and destroys windows, moves, shows and restyles them (which
// touches every part) and holds the screen.
#pragma once

#include <vrk07/platform/ui/detail/InputRouter.h>
#include <vrk07/platform/ui/detail/MessageQueue.h>
#include <vrk07/platform/ui/detail/PaintScheduler.h>
#include <vrk07/platform/ui/detail/ScreenPort.h>
#include <vrk07/platform/ui/detail/WindowTree.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace vrk::ui {

class WindowManager
{
public:
    static WindowManager& Get();

    WindowTree& Tree() { return m_tree; }
    const WindowTree& Tree() const { return m_tree; }
    MessageQueue& Queue() { return m_queue; }
    const MessageQueue& Queue() const { return m_queue; }
    InputRouter& Input() { return m_input; }
    const InputRouter& Input() const { return m_input; }
    PaintScheduler& Paint() { return m_paint; }

    // ---- records
    WindowRecord* Find(HWND hWnd) const { return m_tree.Find(hWnd); }
    WindowRecord* FindLive(HWND hWnd) const { return m_tree.FindLive(hWnd); }
    HWND TopLevelOf(HWND hWnd) const { return m_tree.TopLevelOf(hWnd); }
    bool IsAncestor(HWND hAncestor, HWND hWnd) const { return m_tree.IsAncestor(hAncestor, hWnd); }
    std::vector<HWND> TopLevelWindows() const { return m_tree.TopLevels(); }
    size_t WindowCount() const { return m_tree.Count(); }

    // What code outside the window manager reads of a window; it writes through the calls
    // below or the classic functions, never into the record.
    const WindowRecord* View(HWND hWnd) const { return m_tree.Find(hWnd); }
    // The window's text as the control keeps it, without WM_SETTEXT (an edit control whose
    // model changed).
    void StoreText(HWND hWnd, const std::string& text);
    // A scroll bar control's thumb drag: while tracking, nTrackPos is where the thumb is.
    void SetScrollTrack(HWND hWnd, bool bTracking, int nTrackPos);

    HWND Create(CWnd* pWnd, CREATESTRUCT& cs);
    // The window takes the object, which it deletes when it is destroyed.
    void AdoptObject(HWND hWnd, std::unique_ptr<CWnd> pWnd);
    BOOL Destroy(HWND hWnd);

    // ---- geometry (client rectangles and frames are relative to the window's top-left)
    static int FrameThickness(const WindowRecord& r) { return WindowTree::FrameThickness(r); }
    CRect ClientRectInWindow(const WindowRecord& r) const { return m_tree.ClientRectInWindow(r); }
    CRect ScrollBarRectInWindow(const WindowRecord& r, int nBar) const
    {
        return m_tree.ScrollBarRectInWindow(r, nBar);
    }
    POINT WindowOriginOnScreen(const WindowRecord& r) const
    {
        return m_tree.WindowOriginOnScreen(r);
    }
    POINT ClientOriginOnScreen(const WindowRecord& r) const
    {
        return m_tree.ClientOriginOnScreen(r);
    }
    LPARAM ClientOriginParam(const WindowRecord& r) const { return m_tree.ClientOriginParam(r); }
    POINT ClientOriginInBacking(const WindowRecord& r) const
    {
        return m_tree.ClientOriginInBacking(r);
    }
    CRect VisibleClientInBacking(const WindowRecord& r) const
    {
        return m_tree.VisibleClientInBacking(r);
    }
    CRect VisibleWindowInBacking(const WindowRecord& r) const
    {
        return m_tree.VisibleWindowInBacking(r);
    }
    bool ExcludeSiblingsAbove(const WindowRecord& r, POINT origin, vrk::gdi::Region& meta) const
    {
        return m_tree.ExcludeSiblingsAbove(r, origin, meta);
    }
    bool IsShown(const WindowRecord& r) const { return m_tree.IsShown(r); }
    CRect MenuBarRectInWindow(const WindowRecord& r) const { return m_tree.MenuBarRectInWindow(r); }
    // Gives the window a menu bar strip of the height above its client area (0: none); the
    // client area shrinks (WM_SIZE) and the frame is drawn again.
    void SetMenuBarHeight(HWND hWnd, int nHeight);
    void SetWindowRect(HWND hWnd, const CRect& rect, bool bRepaint);
    void ShowWindow(HWND hWnd, bool bShow);
    void SetStyle(HWND hWnd, DWORD style);

    // ---- painting
    void Invalidate(HWND hWnd, const RECT* lpRect, bool bErase, bool bChildren = true)
    {
        m_paint.Invalidate(hWnd, lpRect, bErase, bChildren);
    }
    void Validate(HWND hWnd, const RECT* lpRect) { m_paint.Validate(hWnd, lpRect); }
    void InvalidateRegion(HWND hWnd, const vrk::gdi::Region& region, bool bErase,
                          bool bChildren = true)
    {
        m_paint.InvalidateRegion(hWnd, region, bErase, bChildren);
    }
    void ValidateRegion(HWND hWnd, const vrk::gdi::Region& region)
    {
        m_paint.ValidateRegion(hWnd, region);
    }
    void InvalidateFrame(HWND hWnd) { m_paint.InvalidateFrame(hWnd); }
    bool UpdateWindow(HWND hWnd) { return m_paint.UpdateWindow(hWnd); }
    void EnsureBacking(WindowRecord& top) { m_paint.EnsureBacking(top); }
    void MarkPresent(HWND hWnd) { m_paint.MarkPresent(hWnd); }
    void PresentAll() { m_paint.PresentAll(); }
    void Idle() { m_queue.Idle(); }
    bool ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClip)
    {
        return m_paint.ScrollWindow(hWnd, dx, dy, lpRect, lpClip);
    }

    // ---- messages
    LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return m_queue.Send(hWnd, message, wParam, lParam);
    }
    BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return m_queue.Post(hWnd, message, wParam, lParam);
    }
    void PostQuit(int nExitCode) { m_queue.PostQuit(nExitCode); }
    bool Peek(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax, bool bRemove)
    {
        return m_queue.Peek(pMsg, hFilter, nMin, nMax, bRemove);
    }
    bool GetMessage(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax)
    {
        return m_queue.GetMessage(pMsg, hFilter, nMin, nMax);
    }
    bool PreTranslate(MSG* pMsg) { return m_queue.PreTranslate(pMsg); }
    LRESULT Dispatch(const MSG* pMsg) { return m_queue.Dispatch(pMsg); }
    bool Translate(const MSG* pMsg) { return m_queue.Translate(pMsg); }
    bool PumpPending() { return m_queue.PumpPending(); }
    void RunModalLoop(HWND hModal, const std::function<bool()>& done,
                      const std::function<void()>& onUndriven)
    {
        m_queue.RunModalLoop(hModal, done, onUndriven);
    }
    int ModalDepth() const { return m_queue.ModalDepth(); }
    const MSG& CurrentMessage() const { return m_queue.CurrentMessage(); }
    // The message being handled by the innermost SendMessage (what CWnd::Default repeats).
    const MSG& LastSent() const { return m_queue.LastSent(); }
    bool QuitPosted() const { return m_queue.QuitPosted(); }
    int QuitCode() const { return m_queue.QuitCode(); }
    void ClearQuit() { m_queue.ClearQuit(); }
    size_t QueueLength() const { return m_queue.Length(); }

    // ---- timers and time
    UINT_PTR SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse)
    {
        return m_queue.SetTimer(hWnd, nID, nElapse);
    }
    bool KillTimer(HWND hWnd, UINT_PTR nID) { return m_queue.KillTimer(hWnd, nID); }
    DWORD Now() const { return m_queue.Now(); }
    // Replaces the clock (milliseconds); headless screens run on a clock of their own.
    void SetClock(std::function<DWORD()> clock) { m_queue.SetClock(std::move(clock)); }
    // The time until the next timer is due (negative: none).
    int NextTimerDelay() const { return m_queue.NextTimerDelay(); }

    // ---- focus, capture, activation
    HWND SetFocus(HWND hWnd) { return m_input.SetFocus(hWnd); }
    HWND GetFocus() const { return m_input.GetFocus(); }
    HWND SetCapture(HWND hWnd) { return m_input.SetCapture(hWnd); }
    HWND GetCapture() const { return m_input.GetCapture(); }
    bool ReleaseCapture() { return m_input.ReleaseCapture(); }
    HWND SetActive(HWND hWnd, UINT nState = WA_ACTIVE) { return m_input.SetActive(hWnd, nState); }
    HWND GetActive() const { return m_input.GetActive(); }

    // ---- input, as a screen delivers it (screen coordinates, time in milliseconds)
    void InjectMouseMove(POINT ptScreen, DWORD time) { m_input.InjectMouseMove(ptScreen, time); }
    void InjectMouseButton(POINT ptScreen, int nButton, bool bDown,
                           DWORD time) // 0 left, 1 right, 2 middle
    {
        m_input.InjectMouseButton(ptScreen, nButton, bDown, time);
    }
    void InjectWheel(POINT ptScreen, int nDelta, DWORD time)
    {
        m_input.InjectWheel(ptScreen, nDelta, time);
    }
    void InjectKey(UINT nVirtKey, bool bDown, DWORD time)
    {
        m_input.InjectKey(nVirtKey, bDown, time);
    }
    void InjectChar(UINT nCode, DWORD time) { m_input.InjectChar(nCode, time); }
    HWND WindowFromScreenPoint(POINT ptScreen, int* pHit = nullptr) const
    {
        return m_input.WindowFromScreenPoint(ptScreen, pHit);
    }
    POINT CursorPos() const { return m_input.CursorPos(); }

    // Key state as of the message being processed (GetKeyState) and right now (async).
    SHORT KeyState(int nVirtKey) const { return m_input.KeyState(nVirtKey); }
    SHORT AsyncKeyState(int nVirtKey) const { return m_input.AsyncKeyState(nVirtKey); }
    // Sets a key's state directly (both views), for hosts and tests that simulate modifiers.
    void SetKeyDown(int nVirtKey, bool bDown) { m_input.SetKeyDown(nVirtKey, bDown); }
    // The 256 states GetKeyState reads.
    void GetKeyboardState(BYTE* pKeys) const { m_input.GetKeyboardState(pKeys); }
    void SetKeyboardState(const BYTE* pKeys) { m_input.SetKeyboardState(pKeys); }
    UINT MouseKeyFlags(bool bAsync) const { return m_input.MouseKeyFlags(bAsync); }

    // ---- the screen
    void SetScreen(ScreenPort* pScreen); // not owned; null returns to the built-in headless mode
    ScreenPort* Screen();
    void SetScreenFactory(ScreenFactory factory);

    // ---- window classes: AfxRegisterWndClass and the built-in ones
    std::string RegisterClass(UINT nClassStyle, HBRUSH hbrBackground = nullptr)
    {
        return m_tree.RegisterClass(nClassStyle, hbrBackground);
    }
    UINT ClassStyleOf(const char* lpszClassName) const
    {
        return m_tree.ClassStyleOf(lpszClassName);
    }

    // The window whose destruction posts WM_QUIT (the application's main window).
    HWND m_hMainWnd = nullptr;

    using ScrollTrack = InputRouter::ScrollTrack;
    const ScrollTrack* Tracking() const { return m_input.Tracking(); }

private:
    WindowManager();
    void DestroyRecord(HWND hWnd);

    WindowTree m_tree;
    MessageQueue m_queue{*this};
    InputRouter m_input{*this};
    PaintScheduler m_paint{*this};
    ScreenPort* m_screen = nullptr;
    std::unique_ptr<ScreenPort> m_ownedScreen;
    bool m_screenResolved = false;
    ScreenFactory m_factory;
};

} // namespace vrk::ui
