// The handle-level functions of the window system and the default window procedure.
#include <vrk07/platform/ui/Msg.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Rgn.h>

#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/MenuBar.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/detail/WindowPaint.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

} // namespace

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WM().Send(hWnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WM().Post(hWnd, message, wParam, lParam);
}

void PostQuitMessage(int nExitCode)
{
    WM().PostQuit(nExitCode);
}

// The result is just TRUE or FALSE, with no -1 for an error. A null lpMsg gives FALSE, the value a
// message loop takes as WM_QUIT, so such a loop ends instead of spinning.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg)
        return FALSE;
    return WM().GetMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax) ? TRUE : FALSE;
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg)
        return FALSE;
    // PM_REMOVE is the one flag looked at; the others have no effect here.
    return WM().Peek(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0);
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    return WM().Translate(lpMsg) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    return WM().Dispatch(lpMsg);
}

// Peeks without removing, so a message already waiting stays in the queue for the caller's next
// GetMessage. Otherwise it waits on the screen port, for at most the delay to the next timer so
// that a timer is not slept past. With no screen attached there is nothing to wait on and the
// answer is FALSE at once.
BOOL WaitMessage()
{
    MSG msg;
    if (WM().Peek(&msg, nullptr, 0, 0, false))
        return TRUE;
    vrk::ui::ScreenPort* s = WM().Screen();
    return s && s->WaitForInput(WM().NextTimerDelay()) ? TRUE : FALSE;
}

DWORD GetMessageTime()
{
    return WM().CurrentMessage().time;
}

DWORD GetMessagePos()
{
    const MSG& m = WM().CurrentMessage();
    // x goes in the low word and y in the high word: (300, 200) gives 0x00C8012C. Negative
    // coordinates survive as 16-bit values, so read them back with GET_X_LPARAM and GET_Y_LPARAM,
    // which restore the sign, and not with LOWORD.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

SHORT GetKeyState(int nVirtKey)
{
    return WM().KeyState(nVirtKey);
}
SHORT GetAsyncKeyState(int vKey)
{
    return WM().AsyncKeyState(vKey);
}

BOOL GetKeyboardState(LPBYTE lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    WM().GetKeyboardState(lpKeyState);
    return TRUE;
}

BOOL SetKeyboardState(LPBYTE lpKeyState)
{
    if (!lpKeyState)
        return FALSE;
    WM().SetKeyboardState(lpKeyState);
    return TRUE;
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo)
{
    (void)bScan;
    (void)dwExtraInfo;
    // A press is the absence of KEYEVENTF_KEYUP. The scan code and the extra information are
    // dropped; the event is stamped with the manager's own clock.
    WM().InjectKey(bVk, (dwFlags & KEYEVENTF_KEYUP) == 0, WM().Now());
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    *lpPoint = WM().CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Moves the pointer by injecting a mouse move, so the manager handles it as input and not as a
    // bare change of the stored position.
    WM().InjectMouseMove(POINT{x, y}, WM().Now());
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return WM().Find(hWnd) != nullptr;
}

BOOL IsWindowVisible(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    // Asks the manager whether the window is shown instead of testing WS_VISIBLE. ShowWindow below
    // reports that style bit alone, so the two can differ.
    return r && WM().IsShown(*r);
}

BOOL IsIconic(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    return r && (r->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    return r && (r->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    return r && !(r->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call, not whether the call succeeded; FALSE
// also stands for a missing window.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return FALSE;
    BOOL wasDisabled = (r->style & WS_DISABLED) != 0;
    // Nothing changes when the state is already the wanted one, and then no repaint and no
    // WM_ENABLE follow. The negation turns any nonzero bEnable into 0 or 1, so it compares
    // correctly: disabled (1) with bEnable 0 gives 1 == 1 and returns.
    if (wasDisabled == !bEnable)
        return wasDisabled;
    if (bEnable) {
        r->style &= ~WS_DISABLED;
    } else {
        r->style |= WS_DISABLED;
        // A disabled window keeps neither the focus nor the capture.
        HWND focus = WM().GetFocus();
        if (focus && WM().IsAncestor(hWnd, focus)) {
            // A child hands the focus to its parent; a top-level window has no parent to take it,
            // so the focus is cleared.
            if (r->IsTopLevel())
                WM().SetFocus(nullptr);
            else
                WM().SetFocus(r->parent);
        }
        if (WM().GetCapture() && WM().IsAncestor(hWnd, WM().GetCapture()))
            WM().ReleaseCapture();
    }
    // Moving the focus or the capture can run handlers that destroy the window, so it is looked up
    // again by handle, and r must not be used from here on.
    if (WM().FindLive(hWnd)) {
        WM().InvalidateFrame(hWnd);
        WM().Invalidate(hWnd, nullptr, true);
        WM().Send(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return FALSE;
    // Read before the manager changes it, because the result is the previous state. Every command
    // except SW_HIDE counts as a plain show.
    BOOL was = (r->style & WS_VISIBLE) != 0;
    WM().ShowWindow(hWnd, nCmdShow != SW_HIDE);
    return was;
}

BOOL DestroyWindow(HWND hWnd)
{
    return WM().Destroy(hWnd);
}

HWND GetParent(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r)
        return nullptr;
    // A top-level window reports its owner here, whereas GetAncestor with GA_PARENT reports null
    // for it. Code that must not cross from a dialog to its owner needs GetAncestor.
    return r->IsTopLevel() ? r->owner : r->parent;
}

HWND GetAncestor(HWND hWnd, UINT gaFlags)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r)
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return r->IsTopLevel() ? nullptr : r->parent;
    case GA_ROOT:
        return WM().TopLevelOf(hWnd);
    // Climbs to the top-level window, then along the owner links until a window has no owner: from
    // a button in a dialog owned by the main frame it goes button, dialog, frame.
    case GA_ROOTOWNER: {
        HWND h = WM().TopLevelOf(hWnd);
        for (int n = 0; n < 64; ++n) { // owners cannot form a cycle, but stay bounded
            WindowRecord* t = WM().Find(h);
            if (!t || !t->owner)
                break;
            h = t->owner;
        }
        return h;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r)
        return nullptr;
    // The front of a child list is the top of the z-order, as SetWindowPos keeps it, so GW_CHILD
    // gives the topmost child and GW_HWNDNEXT goes downwards.
    if (uCmd == GW_CHILD)
        return r->children.empty() ? nullptr : r->children.front();
    if (uCmd == GW_OWNER)
        return r->IsTopLevel() ? r->owner : nullptr;
    // A copy of the list, so the iterator below belongs to this call alone. If hWnd is not in it,
    // both the next and the previous window come out null.
    std::vector<HWND> siblings;
    if (r->IsTopLevel()) {
        siblings = WM().TopLevelWindows();
    } else if (WindowRecord* p = WM().Find(r->parent)) {
        siblings = p->children;
    }
    if (siblings.empty())
        return nullptr;
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
        return it != siblings.end() && it != siblings.begin() ? *(it - 1) : nullptr;
    default:
        return nullptr;
    }
}

// Takes one of two routes. A registered control class is built by the registry, which picks the
// C++ object; any other name gets a plain CWnd made here, whose ownership passes to the window
// manager because the caller receives just a handle.
HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                    int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, LPVOID lpParam)
{
    (void)hInstance;
    CRect rect(X, Y, X + nWidth, Y + nHeight);
    // For a child window the menu argument carries the control identifier, as in the classic call.
    UINT nID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(hMenu));
    if (vrk::ui::ControlClassRegistry::IsRegistered(lpClassName)) {
        CWnd* p = vrk::ui::ControlClassRegistry::CreateControl(
            lpClassName, lpWindowName, dwStyle, rect, hWndParent, nID, dwExStyle, lpParam);
        return p ? p->m_hWnd : nullptr;
    }
    auto pWnd = std::make_unique<CWnd>();
    // On failure the unique_ptr still owns the object and deletes it on return.
    if (!pWnd->CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                        hWndParent, hMenu, lpParam))
        return nullptr;
    // The handle must be taken before the move, which leaves pWnd null.
    HWND h = pWnd->m_hWnd;
    WM().AdoptObject(h, std::move(pWnd));
    return h;
}

int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r || !lpClassName || nMaxCount <= 0)
        return 0;
    // nMaxCount includes the terminator: "Button" with a count of 4 is cut to "But" and 3 is
    // returned.
    int n = std::min(static_cast<int>(r->className.size()), nMaxCount - 1);
    std::memcpy(lpClassName, r->className.data(), static_cast<size_t>(n));
    lpClassName[n] = '\0';
    return n;
}

// Searches direct children only, not grandchildren. When several share an identifier, the one
// highest in the z-order wins, so reordering children can change the answer. The comparison is
// signed, so -1 finds a control stored with 0xFFFFFFFF.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    WindowRecord* r = WM().Find(hDlg);
    if (!r)
        return nullptr;
    for (HWND c : r->children) {
        WindowRecord* w = WM().Find(c);
        if (w && static_cast<int>(w->id) == nIDDlgItem)
            return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    return r && !r->IsTopLevel() ? static_cast<int>(r->id) : 0;
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    // The first test keeps a window from being reported as its own child, whatever IsAncestor
    // answers for two equal handles.
    return hWndParent != hWnd && WM().Find(hWndParent) && WM().IsAncestor(hWndParent, hWnd);
}

HWND SetFocus(HWND hWnd)
{
    return WM().SetFocus(hWnd);
}
HWND GetFocus()
{
    return WM().GetFocus();
}
HWND GetActiveWindow()
{
    return WM().GetActive();
}
HWND SetActiveWindow(HWND hWnd)
{
    return WM().SetActive(hWnd);
}
HWND SetCapture(HWND hWnd)
{
    return WM().SetCapture(hWnd);
}
HWND GetCapture()
{
    return WM().GetCapture();
}
BOOL ReleaseCapture()
{
    return WM().ReleaseCapture() ? TRUE : FALSE;
}
HWND WindowFromPoint(POINT point)
{
    return WM().WindowFromScreenPoint(point);
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r || !lpRect)
        return FALSE;
    // The manager gives the client area relative to the window's corner; callers expect it to
    // start at (0, 0), so just its size is kept.
    CRect c = WM().ClientRectInWindow(*r);
    *lpRect = RECT{0, 0, c.Width(), c.Height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r || !lpRect)
        return FALSE;
    // The record's rect is relative to the parent, so it supplies the size while the position
    // comes from the manager in screen coordinates.
    POINT o = WM().WindowOriginOnScreen(*r);
    *lpRect = RECT{o.x, o.y, o.x + r->rect.Width(), o.y + r->rect.Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r || !lpPoint)
        return FALSE;
    POINT o = WM().ClientOriginOnScreen(*r);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r || !lpPoint)
        return FALSE;
    POINT o = WM().ClientOriginOnScreen(*r);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    // A negative size becomes zero instead of an inverted rectangle: at (10, 10) with width -5 and
    // height 20 the result is (10, 10, 10, 30).
    WM().SetWindowRect(hWnd, CRect(x, y, x + std::max(0, nWidth), y + std::max(0, nHeight)),
                       bRepaint != FALSE);
    return TRUE;
}

// Applies the requests in a fixed order: z-order, position and size, frame, show, hide, activate.
// If both SWP_SHOWWINDOW and SWP_HIDEWINDOW are given, the hide comes last and wins.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return FALSE;
    if (!(uFlags & SWP_NOZORDER)) {
        // Stays null for a top-level window, so the reordering below applies to children alone.
        std::vector<HWND>* list = nullptr;
        if (!r->IsTopLevel()) {
            if (WindowRecord* p = WM().FindLive(r->parent))
                list = &p->children;
        }
        if (list) {
            auto& v = *list;
            // The window is taken out before its new place is looked for, so the place is computed
            // among its siblings and the handle cannot end up in the list twice.
            v.erase(std::remove(v.begin(), v.end(), hWnd), v.end());
            if (hWndInsertAfter == HWND_TOP) {
                // Floating children (WS_EX_TOPMOST) stay above the others.
                auto at = v.begin();
                if (!(r->exStyle & WS_EX_TOPMOST))
                    while (at != v.end() && WM().Find(*at) &&
                           (WM().Find(*at)->exStyle & WS_EX_TOPMOST))
                        ++at;
                // With T1 and T2 topmost, raising B in T1, T2, A, B gives T1, T2, B, A. A window
                // that is itself topmost skips the loop and goes to the very front.
                v.insert(at, hWnd);
            } else if (hWndInsertAfter == HWND_BOTTOM) {
                v.push_back(hWnd);
            } else {
                auto it = std::find(v.begin(), v.end(), hWndInsertAfter);
                // Goes directly below the given sibling; a handle that is not among the siblings
                // puts the window at the bottom.
                v.insert(it == v.end() ? v.end() : it + 1, hWnd);
            }
            WM().Invalidate(hWnd, nullptr, true);
        }
    }
    if (!(uFlags & SWP_NOMOVE) || !(uFlags & SWP_NOSIZE)) {
        // Starts from the present rectangle so that the part excluded by a flag is kept. The move
        // comes first because the size is measured from the new corner: (10, 10, 110, 60) moved to
        // (50, 40) with SWP_NOSIZE becomes (50, 40, 150, 90).
        CRect rc = r->rect;
        if (!(uFlags & SWP_NOMOVE))
            rc.OffsetRect(x - rc.left, y - rc.top);
        if (!(uFlags & SWP_NOSIZE)) {
            rc.right = rc.left + std::max(0, cx);
            rc.bottom = rc.top + std::max(0, cy);
        }
        WM().SetWindowRect(hWnd, rc, !(uFlags & SWP_NOREDRAW));
    }
    if (uFlags & SWP_FRAMECHANGED)
        WM().InvalidateFrame(hWnd);
    if (uFlags & SWP_SHOWWINDOW)
        WM().ShowWindow(hWnd, true);
    if (uFlags & SWP_HIDEWINDOW)
        WM().ShowWindow(hWnd, false);
    // The calls above can run handlers that destroy the window, hence the fresh lookups.
    // Activation also needs SWP_SHOWWINDOW, so merely moving or resizing a window does not
    // activate it.
    if (!(uFlags & SWP_NOACTIVATE) && WM().FindLive(hWnd) && WM().Find(hWnd)->IsTopLevel() &&
        (uFlags & SWP_SHOWWINDOW))
        WM().SetActive(hWnd);
    return TRUE;
}

BOOL SetWindowText(HWND hWnd, LPCTSTR lpszString)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    // Sent as a message so that a control can react to its new text; DefWindowProc stores it in
    // the record. Null becomes an empty string, so handlers get a valid pointer.
    return static_cast<BOOL>(
        WM().Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : "")));
}

int GetWindowText(HWND hWnd, LPTSTR lpszStringBuf, int nMaxCount)
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    // Terminated first, so the caller has a valid empty string even if the window does not exist
    // or its handler writes nothing.
    lpszStringBuf[0] = '\0';
    if (!WM().Find(hWnd))
        return 0;
    return static_cast<int>(WM().Send(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                      reinterpret_cast<LPARAM>(lpszStringBuf)));
}

int GetWindowTextLength(HWND hWnd)
{
    if (!WM().Find(hWnd))
        return 0;
    return static_cast<int>(WM().Send(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCTSTR lpString)
{
    return SetWindowText(GetDlgItem(hDlg, nIDDlgItem), lpString);
}

UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPTSTR lpString, int cchMax)
{
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    if (!h) {
        // A missing control leaves an empty string, not the buffer's old contents.
        if (lpString && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(h, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    // Large enough for the longest result, "-2147483648", which takes 12 bytes with its
    // terminator. bSigned decides how the same bits are printed: 0xFFFFFFFF becomes "-1" or
    // "4294967295".
    char buf[16];
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(uValue));
    else
        std::snprintf(buf, sizeof buf, "%u", uValue);
    return SetDlgItemText(hDlg, nIDDlgItem, buf);
}

// Accepts optional spaces, a sign if bSigned, decimal digits and optional spaces, and nothing
// else. Since 0 is both a valid number and the failure result, a caller that must tell them apart
// has to pass lpTranslated.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    // Set to FALSE up front so that every early return below reports failure; it turns TRUE only
    // after the last check.
    if (lpTranslated)
        *lpTranslated = FALSE;
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    int n = GetWindowTextLength(h);
    if (!h || n <= 0)
        return 0;
    // One byte more than the text for the terminator that WM_GETTEXT writes; the resize then cuts
    // the string to the length actually copied.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(h, text.data(), n + 1)));
    size_t i = 0;
    auto space = [&](size_t k) {
        return k < text.size() && std::isspace(static_cast<unsigned char>(text[k]));
    };
    while (space(i))
        ++i;
    bool negative = false;
    // When unsigned, the sign is not skipped, so "-5" has no leading digit and fails below.
    if (bSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    size_t digits = i;
    unsigned long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checked after each digit, which also keeps the arithmetic in range: value is at most
        // 4294967295 before the multiplication, so it cannot pass 42949672959, far below the
        // 64-bit limit.
        if (value > 0xFFFFFFFFull)
            return 0; // out of range, however many digits follow
        ++i;
    }
    // No digit was read, as with "+" or "abc".
    if (i == digits)
        return 0;
    while (space(i))
        ++i;
    if (i != text.size())
        return 0; // something other than a number
    // Widened to 64 bits so that the sign is applied before the range check: "-2147483648" passes
    // as signed, "2147483648" fails as signed but passes as unsigned.
    long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (bSigned && (v < INT32_MIN || v > INT32_MAX))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    // A negative number comes back as its bit pattern, -5 as 0xFFFFFFFB, and the caller casts it
    // to int.
    return bSigned ? static_cast<UINT>(static_cast<int>(v)) : static_cast<UINT>(value);
}

// A result of 0 can mean a missing window, an unsupported index or a value that really is 0.
LONG GetWindowLong(HWND hWnd, int nIndex)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r)
        return 0;
    switch (nIndex) {
    case GWL_STYLE:
        return static_cast<LONG>(r->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(r->exStyle);
    case GWL_ID:
        return static_cast<LONG>(r->id);
    default:
        return 0;
    }
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return 0;
    // Read before the switch overwrites it, because the previous value is the result.
    LONG old = GetWindowLong(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE:
        WM().SetStyle(hWnd, static_cast<DWORD>(dwNewLong));
        break;
    case GWL_EXSTYLE:
        // Written straight into the record, unlike the style, which goes through the manager; the
        // frame is therefore invalidated here by hand.
        r->exStyle = static_cast<DWORD>(dwNewLong);
        WM().InvalidateFrame(hWnd);
        break;
    case GWL_ID:
        r->id = static_cast<UINT>(dwNewLong);
        break;
    default:
        return 0;
    }
    return old;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    WM().Invalidate(hWnd, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    WM().Validate(hWnd, lpRect);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    return WM().UpdateWindow(hWnd) ? TRUE : FALSE;
}

namespace {

// Returns a pointer into the CRgn object, which keeps ownership. Null means that there is no
// region to use, which the redraw, invalidate and validate calls below take as the whole client
// area.
const vrk::gdi::Region* RegionOf(HRGN hRgn)
{
    CRgn* rgn = hRgn ? CRgn::FromHandle(hRgn) : nullptr;
    return rgn ? rgn->GetRegion() : nullptr;
}

// Invalidates a window and, when bAll, every visible descendant under the area, whether or not
// the windows clip their children.
void InvalidateTree(HWND hWnd, const RECT* lpRect, bool bErase, bool bChildren, bool bAll)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return;
    // Without bAll a single call suffices, and the manager deals with the children as bChildren
    // says. With bAll this function walks them itself and bChildren is not consulted.
    if (!bAll) {
        WM().Invalidate(hWnd, lpRect, bErase, bChildren);
        return;
    }
    // Passes false for the children because the loop below visits them with their own clipped
    // areas.
    WM().Invalidate(hWnd, lpRect, bErase, false);
    CRect cr = WM().ClientRectInWindow(*r);
    CRect area(0, 0, cr.Width(), cr.Height());
    if (lpRect) {
        CRect given(*lpRect);
        // A rectangle given with its edges swapped would otherwise intersect to nothing.
        given.NormalizeRect();
        area &= given;
    }
    // Iterates over a copy and looks each handle up again, so a change to the child list during
    // the walk cannot break the loop.
    for (HWND c : std::vector<HWND>(r->children)) {
        WindowRecord* w = WM().FindLive(c);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        // Both rectangles are in this window's client coordinates, so they can be intersected
        // directly.
        CRect inter = area & w->rect;
        if (inter.IsRectEmpty())
            continue;
        CRect cc = WM().ClientRectInWindow(*w);
        WM().InvalidateFrame(c);
        // Converts to the child's own client coordinates by subtracting its position and its
        // client inset. For a child at (100, 50) with an inset of (2, 2), the overlap (120, 60,
        // 140, 80) becomes (18, 8, 38, 28).
        inter.OffsetRect(-w->rect.left - cc.left, -w->rect.top - cc.top);
        InvalidateTree(c, &inter, bErase, true, true);
    }
}

} // namespace

// Works in the order invalidate, validate, frame, paint. With both RDW_INVALIDATE and RDW_VALIDATE
// the area of this window is validated last, and painting must come at the end to see the result
// of the other steps.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return FALSE;
    // The area: the rectangle, else the region's rectangles, else the whole client area.
    std::vector<CRect> areas;
    // Kept apart from an empty list: a region that exists but has no rectangles redraws nothing,
    // while no region at all means everything.
    bool whole = false;
    if (lprcUpdate) {
        areas.emplace_back(*lprcUpdate);
    } else if (const vrk::gdi::Region* rgn = RegionOf(hrgnUpdate)) {
        for (const RECT& rc : rgn->Rects())
            areas.emplace_back(rc);
    } else {
        whole = true;
    }
    bool all = (flags & RDW_ALLCHILDREN) != 0;
    bool children = !(flags & RDW_NOCHILDREN);
    if (flags & RDW_INVALIDATE) {
        if (whole)
            InvalidateTree(hWnd, nullptr, (flags & RDW_ERASE) != 0, children, all);
        for (const CRect& a : areas)
            InvalidateTree(hWnd, &a, (flags & RDW_ERASE) != 0, children, all);
    }
    if (flags & RDW_VALIDATE) {
        if (whole)
            WM().Validate(hWnd, nullptr);
        for (const CRect& a : areas)
            WM().Validate(hWnd, &a);
    }
    if ((flags & RDW_FRAME) && WM().FindLive(hWnd))
        WM().InvalidateFrame(hWnd);
    // RDW_UPDATENOW takes precedence. RDW_ERASENOW alone uses GetUpdateRect for its side effect of
    // erasing, and the update region stays pending for a later paint.
    if (flags & RDW_UPDATENOW)
        WM().UpdateWindow(hWnd);
    else if (flags & RDW_ERASENOW)
        GetUpdateRect(hWnd, nullptr, TRUE);
    return TRUE;
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    WindowRecord* r = WM().FindLive(hWnd);
    CRgn* rgn = CRgn::FromHandle(hRgn);
    vrk::gdi::Region* out = rgn ? rgn->GetRegion() : nullptr;
    // ERROR covers both a missing window and a handle without a region to write to. The region is
    // copied before any erasing, so the caller gets the area as it was at the time of the call.
    if (!r || !out)
        return ERROR;
    *out = r->invalid;
    if (bErase && !r->invalid.IsEmpty())
        GetUpdateRect(hWnd, nullptr, TRUE); // erases now, as classic
    return out->Type();
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    if (const vrk::gdi::Region* rgn = RegionOf(hRgn))
        WM().InvalidateRegion(hWnd, *rgn, bErase != FALSE);
    else
        WM().Invalidate(hWnd, nullptr, bErase != FALSE); // no region: the whole client area
    return TRUE;
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn)
{
    if (!WM().FindLive(hWnd))
        return FALSE;
    if (const vrk::gdi::Region* rgn = RegionOf(hRgn))
        WM().ValidateRegion(hWnd, *rgn);
    else
        WM().Validate(hWnd, nullptr);
    return TRUE;
}

// Gives the bounding box, so two invalid squares (0, 0, 10, 10) and (90, 90, 100, 100) are
// reported as (0, 0, 100, 100); GetUpdateRgn keeps them apart. lpRect may be null when only the
// erase is wanted.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r) {
        if (lpRect)
            *lpRect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (lpRect)
        *lpRect = r->invalid.Bounds();
    // Recorded before the erase, whose handlers may change the region or destroy the window.
    bool any = !r->invalid.IsEmpty();
    // The flag is cleared before WM_ERASEBKGND goes out, so a handler that asks for the update
    // rectangle again does not start a second erase. Nothing is validated here.
    if (any && bErase && r->eraseNeeded) {
        // Erase now, on a context of the update area, as classic.
        r->eraseNeeded = false;
        if (CWnd* w = r->wnd) {
            CDC* pDC = w->GetDC();
            if (pDC) {
                WM().Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
                // The handler may have destroyed the window, so w is not used again; the context
                // is released through whatever object the handle has now.
                if (CWnd* w2 = CWnd::FromHandle(hWnd))
                    w2->ReleaseDC(pDC);
            }
        }
    }
    return any ? TRUE : FALSE;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    return WM().ScrollWindow(hWnd, XAmount, YAmount, lpRect, lpClipRect) ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, void* lpTimerFunc)
{
    (void)lpTimerFunc;
    // The callback pointer is not passed on, so a caller cannot rely on it being called.
    return WM().SetTimer(hWnd, nIDEvent, uElapse);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    return WM().KillTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}

// Answers from fixed values, not from the attached screen. An index not listed gives 0.
int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN:
        return 1920;
    case SM_CYSCREEN:
        return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        // All the scroll bar metrics share the scroll bar model's constant, so layout code that
        // asks here agrees with the model.
        return vrk::ui::ScrollBarModel::kThickness;
    case SM_CYCAPTION:
        return 18;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

UINT GetDoubleClickTime()
{
    // In milliseconds.
    return 500;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = WM().Find(hWnd);
    if (!r)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        // The classic meaning of FALSE here is to refuse the creation of the window.
        return TRUE;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // Stores the text without invalidating anything, so a window that draws its text must ask
        // for its own repaint. The screen port hears of the change for top-level windows only.
        r->text = text ? text : "";
        if (r->IsTopLevel()) {
            if (vrk::ui::ScreenPort* s = WM().Screen())
                s->WindowTextChanged(hWnd);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        int max = static_cast<int>(wParam);
        if (!buf || max <= 0)
            return 0;
        // wParam counts the terminator, so at most max - 1 characters are copied and the result
        // excludes it; WM_GETTEXTLENGTH excludes it too.
        int n = std::min(static_cast<int>(r->text.size()), max - 1);
        std::memcpy(buf, r->text.data(), static_cast<size_t>(n));
        buf[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(r->text.size());
    case WM_SETFONT:
        // Only the handle is kept, so the font must stay alive while the window uses it. The low
        // word of lParam asks for a repaint.
        r->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            WM().Invalidate(hWnd, nullptr, true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(r->font);
    case WM_SETREDRAW:
        r->noRedraw = wParam == 0;
        return 0;
    case WM_PAINT:
        vrk::ui::DefaultPaint(hWnd);
        return 0;
    case WM_NCPAINT:
        vrk::ui::DefaultNcPaint(hWnd);
        return 0;
    case WM_ERASEBKGND:
        return vrk::ui::DefaultEraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        // Closing means destroying unless a handler keeps the message from getting here. r must
        // not be used after this call.
        WM().Destroy(hWnd);
        return 0;
    case WM_MOUSEWHEEL:
        // Left unhandled: the parent may scroll.
        if (!r->IsTopLevel() && WM().FindLive(r->parent))
            return WM().Send(r->parent, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    // A press on any other part of the frame does nothing by default.
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU)
            vrk::ui::MenuBarPress(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NCHITTEST: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int hit = HTNOWHERE;
        HWND h = WM().WindowFromScreenPoint(pt, &hit);
        // The manager finds the window under the point, so a spot covered by a child or another
        // window gives HTNOWHERE here even if it lies within hWnd's rectangle.
        return h == hWnd ? hit : HTNOWHERE;
    }
    default:
        return 0;
    }
}
