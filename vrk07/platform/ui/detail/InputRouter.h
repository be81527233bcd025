// The input router: focus, capture and activation, the key state, and where each input goes.
// * Keys go to the focus window (or the active top-level window when nothing has the focus).
// * The mouse goes to the capture window when there is one, otherwise to the deepest visible
//   window under the pointer. Input to a disabled window is dropped; a button press activates
//   the top-level window under it. Presses on a window's scroll bars are followed here and
//   turn into WM_HSCROLL / WM_VSCROLL requests.
// * The wheel goes to the focus window; a window that leaves it to DefWindowProc passes it on
//   to its parent.
#pragma once

#include <vrk07/platform/ui/Msg.h>
#include <vrk07/platform/ui/ScrollBarModel.h>

#include <memory>

namespace vrk::ui {

class WindowManager;

class InputRouter
{
public:
    explicit InputRouter(WindowManager& wm) : m_wm(wm) {}
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // ---- focus, capture, activation
    HWND SetFocus(HWND hWnd);
    HWND GetFocus() const { return m_focus; }
    HWND SetCapture(HWND hWnd);
    HWND GetCapture() const { return m_capture; }
    bool ReleaseCapture();
    HWND SetActive(HWND hWnd, UINT nState = WA_ACTIVE);
    HWND GetActive() const { return m_active; }
    // The window is hidden or going away: the focus moves to its parent (or nowhere).
    void MoveFocusAway(HWND hWnd);
    // The window is hidden: the activation goes back to its owner.
    void Deactivate(HWND hWnd, HWND hOwner);
    // The record is going away: nothing refers to it afterwards.
    void Forget(HWND hWnd);
    // A scroll bar press in the window (or a descendant) is dropped.
    void EndScrollTrackIn(HWND hWnd);

    // ---- input, as a screen delivers it (screen coordinates, time in milliseconds)
    void InjectMouseMove(POINT ptScreen, DWORD time);
    void InjectMouseButton(POINT ptScreen, int nButton, bool bDown, DWORD time);
    void InjectWheel(POINT ptScreen, int nDelta, DWORD time);
    void InjectKey(UINT nVirtKey, bool bDown, DWORD time);
    void InjectChar(UINT nCode, DWORD time);
    HWND WindowFromScreenPoint(POINT ptScreen, int* pHit = nullptr) const;
    POINT CursorPos() const { return m_cursor; }

    // ---- key state as of the message being processed (GetKeyState) and right now (async)
    SHORT KeyState(int nVirtKey) const;
    SHORT AsyncKeyState(int nVirtKey) const;
    void SetKeyDown(int nVirtKey, bool bDown);
    void GetKeyboardState(BYTE* pKeys) const;
    void SetKeyboardState(const BYTE* pKeys);
    UINT MouseKeyFlags(bool bAsync) const;
    // A message was taken from the queue: the key state follows it.
    void Retrieved(const MSG& msg);
    // The character a key-down gives with the present modifiers, or 0.
    UINT CharFromKeyDown(UINT nVirtKey) const;

    // ---- scroll bar presses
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
    // A held arrow or shaft press repeats when due; the delay until then (negative: none).
    void RepeatIfDue(DWORD now);
    int RepeatDelay(DWORD now) const;

private:
    void RouteButton(POINT ptScreen, int nButton, bool bDown, DWORD time);
    void StartScrollTrack(HWND hWnd, int nBar, POINT ptScreen, DWORD time);
    void ContinueScrollTrack(POINT ptScreen, bool bUp, DWORD time);
    void RepeatScrollTrack();
    void SendScrollRequest(HWND hWnd, int nBar, UINT nCode, int nPos);
    HWND KeyTarget() const;

    WindowManager& m_wm;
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
};

} // namespace vrk::ui
