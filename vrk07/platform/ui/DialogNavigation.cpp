// The keyboard of dialog-like windows: the tab order (nested WS_EX_CONTROLPARENT pages
// flattened into their place), groups, the default and cancel buttons, '&' mnemonics and an
// up-down control's buddy, each asked of the focus control through WM_GETDLGCODE, so that a
// control keeps the keys it wants. Dialogs, property sheets and hosts all go through
// IsDialogMessage.
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/DialogNav.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;
using namespace vrk::ui::detail;

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

// Shown within its dialog (the dialog itself may not be visible yet) and enabled.
bool Usable(HWND h)
{
    WindowRecord* r = WM().FindLive(h);
    return r && (r->style & WS_VISIBLE) && !(r->style & WS_DISABLED);
}

bool IsNested(HWND h)
{
    WindowRecord* r = WM().FindLive(h);
    return r && (r->exStyle & WS_EX_CONTROLPARENT) && (r->style & WS_CHILD);
}

void Collect(HWND h, std::vector<HWND>& out)
{
    WindowRecord* r = WM().FindLive(h);
    if (!r)
        return;
    for (HWND c : std::vector<HWND>(r->children)) {
        if (IsNested(c)) {
            if (::GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)
                Collect(c, out);
        } else {
            out.push_back(c);
        }
    }
}

// The entry of the list that is hWnd or holds it (a combo box's own edit field stands for the
// combo box), or -1.
int IndexOf(const std::vector<HWND>& all, HWND hWnd)
{
    for (HWND h = hWnd; h; h = ::GetParent(h)) {
        auto it = std::find(all.begin(), all.end(), h);
        if (it != all.end())
            return static_cast<int>(it - all.begin());
        WindowRecord* r = WM().FindLive(h);
        if (!r || r->IsTopLevel())
            break;
    }
    return -1;
}

UINT Code(HWND h, const MSG* pMsg)
{
    return static_cast<UINT>(
        ::SendMessage(h, WM_GETDLGCODE, pMsg ? pMsg->wParam : 0, reinterpret_cast<LPARAM>(pMsg)));
}

std::string Text(HWND h)
{
    char buf[512] = {};
    ::GetWindowText(h, buf, sizeof buf);
    return buf;
}

// The dialog's own command (its direct child with the identifier, as classic: a page's button
// of the same number does not answer for the sheet). A disabled button gives none.
void Command(HWND hDlg, int id)
{
    HWND ctl = ::GetDlgItem(hDlg, id);
    if (ctl && !::IsWindowEnabled(ctl))
        return;
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(ctl));
}

bool Mnemonic(HWND hDlg, int letter)
{
    std::vector<HWND> all = DialogControls(hDlg);
    if (all.empty())
        return false;
    // Start after the focus so the same letter cycles through its controls.
    int at = IndexOf(all, ::GetFocus());
    size_t start = at < 0 ? 0 : static_cast<size_t>(at) + 1;
    for (size_t k = 0; k < all.size(); ++k) {
        HWND c = all[(start + k) % all.size()];
        if (!Usable(c))
            continue;
        if (MnemonicOf(Text(c).c_str()) != letter)
            continue;
        UINT code = Code(c, nullptr);
        if ((code & DLGC_STATIC) || IsButtonType(c, BS_GROUPBOX)) {
            // A label: the focus goes to the next control that can take it.
            size_t i = static_cast<size_t>(std::find(all.begin(), all.end(), c) - all.begin());
            for (size_t j = i + 1; j < all.size(); ++j) {
                HWND n = all[j];
                if (Usable(n) && !(Code(n, nullptr) & DLGC_STATIC)) {
                    GotoControl(n);
                    break;
                }
            }
            return true;
        }
        GotoControl(c);
        if (code & DLGC_BUTTON)
            ::SendMessage(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// The next control of the focus's group that can take the focus (labels and frames in the
// group are passed over), or null.
HWND ArrowTarget(HWND hDlg, HWND hCtl, bool bPrevious)
{
    HWND next = hCtl;
    for (int guard = 0; guard < 256; ++guard) {
        next = ::GetNextDlgGroupItem(hDlg, next, bPrevious);
        if (!next || next == hCtl)
            return nullptr;
        if (!(Code(next, nullptr) & DLGC_STATIC))
            return next;
    }
    return nullptr;
}

// The dialog keys of one message; false when the message is not one of them.
bool DialogKey(HWND hDlg, MSG* pMsg)
{
    HWND target = pMsg->hwnd;
    switch (pMsg->message) {
    case WM_KEYDOWN: {
        UINT vk = static_cast<UINT>(pMsg->wParam);
        UINT code = Code(target, pMsg);
        if (code & DLGC_WANTMESSAGE)
            return false;
        switch (vk) {
        case VK_TAB: {
            // Ctrl+Tab belongs to whoever pages (a property sheet, a tab control).
            if ((code & DLGC_WANTTAB) || ::GetKeyState(VK_CONTROL) < 0)
                return false;
            GotoControl(::GetNextDlgTabItem(hDlg, target == hDlg ? nullptr : target,
                                            ::GetKeyState(VK_SHIFT) < 0));
            return true;
        }
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT: {
            if (vk == VK_UP || vk == VK_DOWN)
                if (HWND spin = SpinOfBuddy(target)) {
                    ::SendMessage(spin, WM_KEYDOWN, vk, pMsg->lParam);
                    return true;
                }
            if ((code & DLGC_WANTARROWS) || target == hDlg)
                return false;
            HWND next = ArrowTarget(hDlg, target, vk == VK_UP || vk == VK_LEFT);
            if (next) {
                GotoControl(next);
                // A radio button that gets the focus this way is chosen, as a click would.
                if (::IsWindow(next) && (Code(next, nullptr) & DLGC_RADIOBUTTON))
                    ::SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN: {
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                // The focused push button answers, to its own parent (a page's button to the
                // page).
                if (::IsWindowEnabled(target))
                    ::SendMessage(::GetParent(target), WM_COMMAND,
                                  MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(target)), BN_CLICKED),
                                  reinterpret_cast<LPARAM>(target));
                return true;
            }
            Command(hDlg, DefaultId(hDlg));
            return true;
        }
        case VK_ESCAPE:
            Command(hDlg, IDCANCEL);
            return true;
        default:
            return false;
        }
    }
    case WM_SYSKEYDOWN: {
        UINT vk = static_cast<UINT>(pMsg->wParam);
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
            return Mnemonic(hDlg, static_cast<int>(vk));
        return false;
    }
    case WM_SYSCHAR:
        // The letter was taken at its key-down when it named a control.
        return Mnemonic(hDlg, std::toupper(static_cast<int>(pMsg->wParam & 0xFF)));
    case WM_CHAR: {
        UINT code = Code(target, pMsg);
        UINT ch = static_cast<UINT>(pMsg->wParam);
        if (ch == '\t')
            return !(code & (DLGC_WANTMESSAGE | DLGC_WANTTAB));
        if (ch == '\r' || ch == 0x1B)
            return !(code & DLGC_WANTMESSAGE);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            return false;
        // A control that takes no characters lets a plain letter work as a mnemonic.
        if (ch > ' ' && ch < 0x7F)
            return Mnemonic(hDlg, std::toupper(static_cast<int>(ch)));
        return false;
    }
    default:
        return false;
    }
}

} // namespace

namespace vrk::ui::detail {

HWND& NotifyLockout()
{
    static HWND h = nullptr;
    return h;
}

std::vector<HWND> DialogControls(HWND hDlg)
{
    std::vector<HWND> out;
    Collect(hDlg, out);
    return out;
}

void GotoControl(HWND hCtl)
{
    if (!hCtl || !::IsWindow(hCtl))
        return;
    ::SetFocus(hCtl);
    // An edit control shows what the keyboard brought it to as selected, as classic.
    if (::IsWindow(hCtl) && (Code(hCtl, nullptr) & DLGC_HASSETSEL))
        ::SendMessage(hCtl, EM_SETSEL, 0, -1);
}

int DefaultId(HWND hDlg)
{
    LRESULT r = ::SendMessage(hDlg, DM_GETDEFID, 0, 0);
    return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : IDOK;
}

} // namespace vrk::ui::detail

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> all = DialogControls(hDlg);
    int n = static_cast<int>(all.size());
    if (n == 0)
        return nullptr;
    int at = hCtl ? IndexOf(all, hCtl) : -1;
    for (int k = 1; k <= n; ++k) {
        int i = at < 0 ? (bPrevious ? n - k : k - 1) : ((at + (bPrevious ? -k : k)) % n + n) % n;
        HWND c = all[static_cast<size_t>(i)];
        if (c != (at < 0 ? nullptr : all[static_cast<size_t>(at)]) && Usable(c) &&
            (::GetWindowLong(c, GWL_STYLE) & WS_TABSTOP))
            return c;
    }
    // Nothing else takes the focus: it stays where it is.
    return at >= 0 && Usable(all[static_cast<size_t>(at)]) ? all[static_cast<size_t>(at)] : nullptr;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> all = DialogControls(hDlg);
    int at = hCtl ? IndexOf(all, hCtl) : -1;
    if (at < 0)
        return ::GetNextDlgTabItem(hDlg, nullptr, bPrevious);
    // The group lies among the siblings of the control (a nested page's controls group on
    // their page).
    HWND self = all[static_cast<size_t>(at)];
    std::vector<HWND> g = GroupOf(self);
    int m = static_cast<int>(g.size());
    int i = static_cast<int>(std::find(g.begin(), g.end(), self) - g.begin());
    if (i >= m)
        return self;
    for (int k = 1; k < m; ++k) {
        HWND c = g[static_cast<size_t>(((i + (bPrevious ? -k : k)) % m + m) % m)];
        if (Usable(c))
            return c;
    }
    return self;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !WM().FindLive(hDlg) || !lpMsg->hwnd)
        return FALSE;
    if (lpMsg->hwnd != hDlg && !WM().IsAncestor(hDlg, lpMsg->hwnd))
        return FALSE;
    if (DialogKey(hDlg, lpMsg))
        return TRUE;
    ::TranslateMessage(lpMsg);
    ::DispatchMessage(lpMsg);
    return TRUE;
}
