/*
 * Turns key messages into focus moves, button clicks and commands for a dialog. DialogKey is the
 * entry: it asks the target window through WM_GETDLGCODE which keys it wants, then returns true
 * when the message is used up and false when it should go its normal way. Tab uses NextTabItem
 * over the flattened list of controls, arrows use NextGroupItem over siblings, Enter and Escape
 * become WM_COMMAND, and letters go to Mnemonic. Messages are sent synchronously along the way, so
 * handlers run before DialogKey returns.
 */
#include <vrk07/platform/ui/detail/DialogNav.h>

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/detail/ControlKit.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vrk::ui::detail {

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

// Shown within its dialog (the dialog itself may not be visible yet) and enabled.
bool Usable(HWND h)
{
    return (::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && ::IsWindowEnabled(h);
}

bool IsNested(HWND h)
{
    WindowRecord* r = WM().FindLive(h);
    return r && (r->exStyle & WS_EX_CONTROLPARENT) && (r->style & WS_CHILD);
}

// A nested page is replaced by its contents and is not listed itself. A hidden page drops out with
// all it holds, while a hidden plain control stays in the list and is left for Usable to skip.
void Collect(HWND h, std::vector<HWND>& out)
{
    WindowRecord* r = WM().FindLive(h);
    if (!r)
        return;
    for (HWND c : r->children) {
        if (IsNested(c)) {
            if (::GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)
                Collect(c, out);
        } else {
            out.push_back(c);
        }
    }
}

// With a message the window can answer for that very key; with null it is asked in general.
UINT Code(HWND h, MSG* pMsg)
{
    return static_cast<UINT>(
        ::SendMessage(h, WM_GETDLGCODE, pMsg ? pMsg->wParam : 0, reinterpret_cast<LPARAM>(pMsg)));
}

std::string Text(HWND h)
{
    // Text past 511 characters is cut off, so a mnemonic beyond that is not found.
    char buf[512] = {};
    ::GetWindowText(h, buf, sizeof buf);
    return buf;
}

// The dialog's own command (its direct child with the identifier, as classic: a page's button
// of the same number does not answer for the sheet).
void Command(HWND hDlg, int id)
{
    HWND ctl = ::GetDlgItem(hDlg, id);
    // A disabled button blocks its command. A missing one does not: the command is then sent with
    // a null control handle, so Escape works without a cancel button.
    if (ctl && !::IsWindowEnabled(ctl))
        return;
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(ctl));
}

// The letter must be upper-case, since that is what MnemonicOf returns. True means some control
// carried the letter, even when it was a label with nothing after it to take the focus.
bool Mnemonic(HWND hDlg, int letter)
{
    std::vector<HWND> all = DialogControls(hDlg);
    HWND focus = ::GetFocus();
    // Start after the focus so the same letter cycles through its controls.
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == focus)
            start = i + 1;
    for (size_t k = 0; k < all.size(); ++k) {
        // With five controls and the focus on index 1, the order is 2, 3, 4, 0, 1. When the focus
        // is not in the list it starts at 0.
        HWND c = all[(start + k) % all.size()];
        if (!Usable(c))
            continue;
        UINT code = Code(c, nullptr);
        if (MnemonicOf(Text(c).c_str()) != letter)
            continue;
        if ((code & DLGC_STATIC) || IsButtonType(c, BS_GROUPBOX)) {
            // A label: the focus goes to the next control that can take it.
            size_t i = std::find(all.begin(), all.end(), c) - all.begin();
            // This search does not wrap round: a label speaks only for controls that come after
            // it.
            for (size_t j = i + 1; j < all.size(); ++j) {
                HWND n = all[j];
                if (!Usable(n))
                    continue;
                UINT nc = Code(n, nullptr);
                if (nc & DLGC_STATIC)
                    continue;
                GotoControl(n);
                return true;
            }
            return true;
        }
        GotoControl(c);
        // Buttons are also clicked; other controls only get the focus.
        if (code & DLGC_BUTTON)
            ::SendMessage(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

} // namespace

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

HWND NextTabItem(HWND hDlg, HWND hCtl, bool bPrevious)
{
    std::vector<HWND> all = DialogControls(hDlg);
    if (all.empty())
        return nullptr;
    int n = static_cast<int>(all.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<size_t>(i)] == hCtl)
            at = i;
    for (int k = 1; k <= n; ++k) {
        // With four controls and the focus at 0, going back gives (-1 % 4 + 4) % 4 = 3; the added
        // n is needed because % keeps the minus sign. Without a current control the walk starts at
        // the first or the last one.
        int i = at < 0 ? (bPrevious ? n - k : k - 1) : ((at + (bPrevious ? -k : k)) % n + n) % n;
        HWND c = all[static_cast<size_t>(i)];
        if (Usable(c) && (::GetWindowLong(c, GWL_STYLE) & WS_TABSTOP))
            return c;
    }
    return nullptr;
}

HWND NextGroupItem(HWND hDlg, HWND hCtl, bool bPrevious)
{
    (void)hDlg;
    std::vector<HWND> g = GroupOf(hCtl);
    int n = static_cast<int>(g.size());
    int at = static_cast<int>(std::find(g.begin(), g.end(), hCtl) - g.begin());
    if (at >= n)
        return nullptr;
    // Stops short of n, so hCtl itself is not returned, unlike in NextTabItem, where a lone tab
    // stop finds itself.
    for (int k = 1; k < n; ++k) {
        HWND c = g[static_cast<size_t>(((at + (bPrevious ? -k : k)) % n + n) % n)];
        if (Usable(c) && !(Code(c, nullptr) & DLGC_STATIC))
            return c;
    }
    return nullptr;
}

void GotoControl(HWND hCtl)
{
    if (!::IsWindow(hCtl))
        return;
    ::SetFocus(hCtl);
    // Checked again because a focus handler may have destroyed the control.
    if (::IsWindow(hCtl) && (Code(hCtl, nullptr) & DLGC_HASSETSEL))
        ::SendMessage(hCtl, EM_SETSEL, 0, -1);
}

int DefaultId(HWND hDlg)
{
    LRESULT r = ::SendMessage(hDlg, DM_GETDEFID, 0, 0);
    // The high word tells whether the low word is a real identifier.
    return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : IDOK;
}

bool DialogKey(HWND hDlg, MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd || (pMsg->hwnd != hDlg && !::IsChild(hDlg, pMsg->hwnd)))
        return false;
    HWND target = pMsg->hwnd;
    switch (pMsg->message) {
    case WM_KEYDOWN: {
        UINT vk = static_cast<UINT>(pMsg->wParam);
        UINT code = Code(target, pMsg);
        // A control that wants the message gets it before any dialog key is looked at, Escape
        // included.
        if (code & DLGC_WANTMESSAGE)
            return false;
        switch (vk) {
        case VK_TAB: {
            if ((code & DLGC_WANTTAB) || ::GetKeyState(VK_CONTROL) < 0)
                return false;
            HWND next =
                NextTabItem(hDlg, target == hDlg ? nullptr : target, ::GetKeyState(VK_SHIFT) < 0);
            if (next)
                GotoControl(next);
            return true;
        }
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT: {
            // The spin control comes before the DLGC_WANTARROWS test, because an edit asks for the
            // arrows and would otherwise keep them from its spin control.
            if ((vk == VK_UP || vk == VK_DOWN))
                if (HWND spin = SpinOfBuddy(target)) {
                    ::SendMessage(spin, WM_KEYDOWN, vk, pMsg->lParam);
                    return true;
                }
            if (code & DLGC_WANTARROWS)
                return false;
            if (target == hDlg)
                return false;
            HWND next = NextGroupItem(hDlg, target, vk == VK_UP || vk == VK_LEFT);
            if (next && next != target) {
                ::SetFocus(next);
                // Auto radio buttons are selected as the focus reaches them; other controls are
                // only focused.
                if (IsButtonType(next, BS_AUTORADIOBUTTON))
                    ::SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN: {
            // A focused push button answers Enter in place of the default one. If it is disabled,
            // the key is still used up.
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                if (::IsWindowEnabled(target))
                    ::SendMessage(target, BM_CLICK, 0, 0);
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
        // Virtual key codes of letters and digits equal their upper-case ASCII codes, so they can
        // be compared with a mnemonic directly.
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
        // The character that follows a Tab, Enter or Escape key-down is used up too, unless the
        // control asked for it; otherwise it would arrive as text.
        if (ch == '\t')
            return !(code & (DLGC_WANTMESSAGE | DLGC_WANTTAB));
        if (ch == '\r' || ch == 0x1B)
            return !(code & DLGC_WANTMESSAGE);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            return false;
        // A bare letter works as a mnemonic only where the focused control takes no characters,
        // such as a button.
        if (ch > ' ' && ch < 0x7F)
            return Mnemonic(hDlg, std::toupper(static_cast<int>(ch)));
        return false;
    }
    default:
        return false;
    }
}

} // namespace vrk::ui::detail
