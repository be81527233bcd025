// The keyboard of dialog-like windows: the tab order, groups, the default and cancel
// buttons, and WM_GETDLGCODE, through which a control keeps the keys it wants.
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <vector>

using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

namespace {

// The dialog requests of the classic dialog manager, by number (dialogs define the names).
constexpr UINT kGetDefId = WM_USER + 0;
constexpr WORD kHasDefId = 0x534B;
constexpr UINT kClick = 0x00F5; // BM_CLICK

WindowManager& WM()
{
    return WindowManager::Get();
}

bool Eligible(HWND h)
{
    WindowRecord* r = WM().FindLive(h);
    return r && (r->style & WS_VISIBLE) && !(r->style & WS_DISABLED);
}

// The direct child of hDlg that holds hWnd (hWnd itself or an ancestor of it), or null.
HWND ChildOf(HWND hDlg, HWND hWnd)
{
    for (WindowRecord* r = WM().FindLive(hWnd); r && !r->IsTopLevel();
         r = WM().FindLive(r->parent)) {
        if (r->parent == hDlg)
            return r->hwnd;
    }
    return nullptr;
}

std::vector<HWND> Children(HWND hDlg)
{
    WindowRecord* r = WM().FindLive(hDlg);
    return r ? r->children : std::vector<HWND>();
}

DWORD StyleOf(HWND h)
{
    WindowRecord* r = WM().Find(h);
    return r ? r->style : 0;
}

UINT DlgCode(HWND h, const MSG* pMsg)
{
    return static_cast<UINT>(
        ::SendMessage(h, WM_GETDLGCODE, pMsg ? pMsg->wParam : 0, reinterpret_cast<LPARAM>(pMsg)));
}

void MoveFocusTo(HWND hDlg, HWND hCtl)
{
    if (!hCtl)
        return;
    ::SetFocus(hCtl);
    // An edit control shows what Tab brought it to as selected, as classic.
    if (::GetFocus() == hCtl && (DlgCode(hCtl, nullptr) & DLGC_HASSETSEL))
        ::SendMessage(hCtl, EM_SETSEL, 0, -1);
    (void)hDlg;
}

} // namespace

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> kids = Children(hDlg);
    if (kids.empty())
        return nullptr;
    if (bPrevious)
        std::reverse(kids.begin(), kids.end());
    HWND start = hCtl ? ChildOf(hDlg, hCtl) : nullptr;
    auto it = start ? std::find(kids.begin(), kids.end(), start) : kids.end();
    size_t n = kids.size();
    size_t first = it == kids.end() ? 0 : static_cast<size_t>(it - kids.begin()) + 1;
    for (size_t k = 0; k < n; ++k) {
        HWND h = kids[(first + k) % n];
        if (Eligible(h) && (StyleOf(h) & WS_TABSTOP))
            return h;
    }
    return start && Eligible(start) ? start : nullptr;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> kids = Children(hDlg);
    HWND start = hCtl ? ChildOf(hDlg, hCtl) : nullptr;
    auto it = std::find(kids.begin(), kids.end(), start);
    if (it == kids.end())
        return GetNextDlgTabItem(hDlg, nullptr, bPrevious);
    // The group: from the nearest WS_GROUP at or before the control to the next WS_GROUP.
    size_t i = static_cast<size_t>(it - kids.begin());
    size_t lo = i;
    while (lo > 0 && !(StyleOf(kids[lo]) & WS_GROUP))
        --lo;
    size_t hi = i + 1;
    while (hi < kids.size() && !(StyleOf(kids[hi]) & WS_GROUP))
        ++hi;
    size_t n = hi - lo;
    for (size_t k = 1; k < n; ++k) {
        size_t j = bPrevious ? lo + (i - lo + n - k) % n : lo + (i - lo + k) % n;
        if (Eligible(kids[j]))
            return kids[j];
    }
    return start;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !WM().FindLive(hDlg))
        return FALSE;
    HWND target = lpMsg->hwnd;
    if (target != hDlg && !WM().IsAncestor(hDlg, target))
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_CHAR) {
        UINT vk = static_cast<UINT>(lpMsg->wParam);
        UINT code = target ? DlgCode(target, lpMsg) : 0;
        bool keyDown = lpMsg->message == WM_KEYDOWN;
        bool shift = ::GetKeyState(VK_SHIFT) < 0;
        if (code & DLGC_WANTALLKEYS) {
            // The control takes every key itself.
        } else if ((keyDown && vk == VK_TAB) || (!keyDown && vk == '\t')) {
            if (!(code & DLGC_WANTTAB)) {
                if (keyDown)
                    MoveFocusTo(hDlg, ::GetNextDlgTabItem(hDlg, target, shift));
                return TRUE;
            }
        } else if (keyDown && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)) {
            if (!(code & DLGC_WANTARROWS)) {
                HWND next = ::GetNextDlgGroupItem(hDlg, target, vk == VK_LEFT || vk == VK_UP);
                if (next && next != ChildOf(hDlg, target)) {
                    MoveFocusTo(hDlg, next);
                    // A radio button that gets the focus this way is chosen, as a click would.
                    if (DlgCode(next, lpMsg) & DLGC_RADIOBUTTON)
                        ::SendMessage(next, kClick, 0, 0);
                }
                return TRUE;
            }
        } else if ((keyDown && vk == VK_RETURN) || (!keyDown && vk == '\r')) {
            if (keyDown) {
                UINT id = IDOK;
                HWND hButton = nullptr;
                if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                    hButton = target;
                    id = static_cast<UINT>(::GetDlgCtrlID(target));
                } else {
                    LRESULT def = ::SendMessage(hDlg, kGetDefId, 0, 0);
                    if (HIWORD(def) == kHasDefId)
                        id = LOWORD(def);
                    hButton = ::GetDlgItem(hDlg, static_cast<int>(id));
                }
                if (!hButton || Eligible(hButton))
                    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, 0),
                                  reinterpret_cast<LPARAM>(hButton));
            }
            return TRUE;
        } else if ((keyDown && vk == VK_ESCAPE) || (!keyDown && vk == 0x1B)) {
            if (keyDown) {
                HWND hCancel = ::GetDlgItem(hDlg, IDCANCEL);
                ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                              reinterpret_cast<LPARAM>(hCancel));
            }
            return TRUE;
        }
    }
    ::TranslateMessage(lpMsg);
    ::DispatchMessage(lpMsg);
    return TRUE;
}
