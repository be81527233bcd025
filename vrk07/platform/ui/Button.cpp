/*
 * Implements a button control whose kind (push button, check box, radio button, group box or
 * owner-drawn) is chosen by the type bits of the window style. What the user has done to it is
 * kept in a per-window state record, looked up by handle, which the message handler changes and
 * the painter reads. Mouse and keyboard presses first alter only the pressed look; a completed
 * press goes on to the click step, which updates the check mark of the automatic kinds and then
 * notifies the parent. Public setters and getters send messages to the window itself, so they
 * share the handler's rules. Messages to the parent or to other controls can end in this window's
 * destruction, so the handle is tested again before work continues.
 */
#include <vrk07/platform/ui/Button.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/ControlKit.h>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace {

struct ButtonState : ControlState
{
    // Changed in BM_SETCHECK only, which keeps it within the values the button's type allows.
    int check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed
    // True from button press to release or loss of capture; pushed meanwhile follows whether the
    // pointer is over the button.
    bool tracking = false; // the mouse holds it
    // Set by a space press that began here, so a key release whose press went to another window
    // does not click.
    bool spaceDown = false;
    bool focused = false;
};

DWORD TypeOf(DWORD style)
{
    // The type is a number in the low bits, not a set of flags, so it must be masked out and
    // compared whole: BS_AUTOCHECKBOX | BS_LEFTTEXT yields BS_AUTOCHECKBOX.
    return style & BS_TYPEMASK;
}

bool IsCheckType(DWORD t)
{
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool IsRadioType(DWORD t)
{
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

} // namespace

CButton::CButton() = default;
CButton::~CButton() = default;

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    return vrk::ui::CreateControl(*this, "BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, "BUTTON");
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0));
}

void CButton::SetState(BOOL bHighlight)
{
    ::SendMessage(m_hWnd, BM_SETSTATE, bHighlight, 0);
}

int CButton::GetCheck() const
{
    return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0));
}

// Going through BM_SETCHECK gives callers and Click the same clamping, repaint and radio tab-stop
// handling.
void CButton::SetCheck(int nCheck)
{
    ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

UINT CButton::GetButtonStyle() const
{
    // Returns the type together with the button flags such as BS_LEFTTEXT; this is the same half
    // of the style that BM_SETSTYLE replaces.
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, bRedraw);
}

// Paint calls this for BS_OWNERDRAW; this implementation passes the request on to the parent, with
// the control's ID as wParam.
void CButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HWND parent = ::GetParent(m_hWnd);
    if (parent && lpDrawItemStruct)
        ::SendMessage(parent, WM_DRAWITEM, lpDrawItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpDrawItemStruct));
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state belongs to the handle, so it is dropped with the window's last message, before the
    // base class handles it.
    if (message == WM_NCDESTROY)
        DropState(m_hWnd);
    return CWnd::WindowProc(message, wParam, lParam);
}

// Repaints only on a real change, so repeated mouse moves or auto-repeated space keys cost
// nothing.
void CButton::SetPushed(bool bPushed)
{
    ButtonState& s = State<ButtonState>(m_hWnd);
    if (s.pushed != bPushed) {
        s.pushed = bPushed;
        Invalidate(FALSE);
    }
}

// The shared end of mouse, space key and BM_CLICK activation. Types without AUTO keep their check
// mark and only notify, leaving the change to the parent.
void CButton::Click()
{
    HWND h = m_hWnd;
    DWORD t = TypeOf(GetStyle());
    ButtonState& s = State<ButtonState>(h);
    if (t == BS_AUTOCHECKBOX) {
        SetCheck(s.check ? BST_UNCHECKED : BST_CHECKED);
    } else if (t == BS_AUTO3STATE) {
        // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, and 2 gives 3 % 3 = 0.
        SetCheck((s.check + 1) % 3);
    } else if (t == BS_AUTORADIOBUTTON) {
        // The others of the group let go first, so the group never shows two.
        for (HWND o : GroupOf(h))
            if (o != h && IsButtonType(o, BS_AUTORADIOBUTTON))
                ::SendMessage(o, BM_SETCHECK, BST_UNCHECKED, 0);
        if (::IsWindow(h))
            SetCheck(BST_CHECKED);
    }
    // The check is already updated here, so a parent that queries it while handling BN_CLICKED
    // reads the new value.
    if (::IsWindow(h))
        NotifyParent(h, BN_CLICKED);
}

void CButton::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    HWND h = m_hWnd;
    ButtonState& s = State<ButtonState>(h);
    CRect r;
    GetClientRect(&r);
    DWORD style = GetStyle();
    DWORD t = TypeOf(style);
    bool enabled = IsWindowEnabled() != FALSE;
    CString text;
    GetWindowText(text);
    // Selected before any text is measured, so the DT_CALCRECT sizes below match what is drawn.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), ControlFont(h));
    // Push buttons ask as buttons, the others (drawn on the dialog) as statics.
    bool pushType =
        t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW || t == BS_USERBUTTON;
    HBRUSH back = ControlColors(h, dc, pushType ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    if (!::IsWindow(h)) {
        EndPaint(&ps);
        return;
    }
    // Read after the colour request, because the parent may set the text colour on the device
    // context while answering it.
    const COLORREF textColor = dc.GetTextColor();

    if (t == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) |
                        (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = h;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = r;
        DrawItem(&dis);
    } else if (t == BS_GROUPBOX) {
        // Only the frame and the caption's background: the interior belongs to the controls
        // the box holds, which lie below it and have already painted there.
        int lh = FontLineHeight(h);
        CRect frame = r;
        // Lowers the top edge to the middle of the caption line: with a line height of 16 the
        // frame starts 8 pixels down.
        frame.top += lh / 2;
        dc.DrawEdge(&frame, EDGE_ETCHED, BF_RECT);
        if (!text.IsEmpty()) {
            CRect tr(r.left + 8, r.top, r.right - 8, r.top + lh);
            CRect calc = tr;
            dc.DrawText(text, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
            calc.InflateRect(2, 0);
            // The background patch breaks the frame line behind the caption; the limit keeps a
            // long caption from erasing the right-hand corner.
            calc.right = std::min(calc.right, r.right - 6);
            ::FillRect(dc.GetSafeHdc(), &calc, back);
            DrawLabel(dc, text, tr, DT_LEFT | DT_SINGLELINE, enabled, textColor);
        }
    } else if (IsCheckType(t) || IsRadioType(t)) {
        ::FillRect(dc.GetSafeHdc(), &r, back);
        constexpr int kBox = 13;
        bool leftText = (style & BS_LEFTTEXT) != 0;
        // Centres the mark vertically: in a client area 20 high it starts at (20 - 13) / 2 = 3 and
        // ends at 16.
        CRect box(r.left, r.top + (r.Height() - kBox) / 2, r.left + kBox,
                  r.top + (r.Height() - kBox) / 2 + kBox);
        CRect tr(r.left + kBox + 4, r.top, r.right, r.bottom);
        if (leftText) {
            // With a width of 100 the box moves to 87..100 and the text ends at 83, keeping the
            // same 4-pixel gap.
            box.OffsetRect(r.Width() - kBox, 0);
            tr = CRect(r.left, r.top, box.left - 4, r.bottom);
        }
        if (IsRadioType(t))
            DrawRadioMark(dc, box, s.check != 0, enabled, s.pushed);
        else
            DrawCheckBoxMark(dc, box, s.check, enabled, s.pushed);
        UINT fmt = DT_SINGLELINE | DT_VCENTER | (leftText ? DT_RIGHT : DT_LEFT);
        if (style & BS_MULTILINE)
            fmt = DT_WORDBREAK | (leftText ? DT_RIGHT : DT_LEFT);
        DrawLabel(dc, text, tr, fmt, enabled, textColor);
        if (s.focused && !text.IsEmpty()) {
            CRect calc = tr;
            dc.DrawText(text, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
            int hgt = calc.Height();
            // DT_CALCRECT leaves the rectangle at the top of tr, so it moves down by half the
            // spare height to meet vertically centred text: 20 high with 14 of text gives 3.
            calc.OffsetRect(0, (tr.Height() - hgt) / 2);
            calc.InflateRect(1, 1);
            // Keeps the inflated focus rectangle inside the client area.
            calc &= r;
            dc.DrawFocusRect(&calc);
        }
    } else {
        bool def = t == BS_DEFPUSHBUTTON;
        DrawPushFace(dc, r, s.pushed, def);
        CRect tr = r;
        // The caption moves with the face, one pixel right and down, to look pressed in.
        if (s.pushed)
            tr.OffsetRect(1, 1);
        UINT fmt = (style & BS_MULTILINE) ? DT_CENTER | DT_WORDBREAK
                                          : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        DrawLabel(dc, text, tr, fmt, enabled);
        if (s.focused) {
            CRect f = r;
            f.DeflateRect(4, 4);
            dc.DrawFocusRect(&f);
        }
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    EndPaint(&ps);
}

namespace {

// A group box is transparent to the mouse, as classic: the press belongs to the control under
// it (usually drawn inside its frame, but earlier in the z-order).
bool ForwardMouse(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND parent = ::GetParent(h);
    if (!parent)
        return false;
    // Screen coordinates are the common ground between this window's client area and the siblings'
    // window rectangles.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(h, &pt);
    // GetWindow walks from the top of the z-order down, so only siblings met after h lie beneath
    // it. The first visible, enabled one containing the point gets the message.
    bool after = false;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (c == h) {
            after = true;
            continue;
        }
        if (!after || !::IsWindowVisible(c) || !::IsWindowEnabled(c))
            continue;
        CRect r;
        ::GetWindowRect(c, &r);
        if (!r.PtInRect(pt))
            continue;
        POINT local = pt;
        ::ScreenToClient(c, &local);
        ::SendMessage(c, message, wParam,
                      MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
        return true;
    }
    return false;
}

} // namespace

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    DWORD t = TypeOf(GetStyle());
    // Handled before the switch, so a group box never takes focus or capture from a click. The
    // message counts as handled even when no sibling was found.
    if (t == BS_GROUPBOX && message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
        ForwardMouse(h, message, wParam, lParam);
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase is done, so nothing is wiped before Paint; for a group box this spares
        // the controls inside it.
        return TRUE;
    // Tells dialog keyboard handling what the button is, so it can move the default-button look
    // and treat radio buttons as a group.
    case WM_GETDLGCODE:
        if (t == BS_GROUPBOX)
            return DLGC_STATIC;
        if (IsRadioType(t))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (t == BS_PUSHBUTTON || t == BS_OWNERDRAW || t == BS_USERBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case BM_GETCHECK:
        return (IsCheckType(t) || IsRadioType(t)) ? State<ButtonState>(h).check : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (!IsCheckType(t) && !IsRadioType(t))
            return 0;
        int c = static_cast<int>(wParam);
        // Unknown values become unchecked, and indeterminate becomes checked on a two-state type:
        // 5 is stored as 0, and 2 on a BS_AUTOCHECKBOX as 1.
        if (c != BST_CHECKED && c != BST_INDETERMINATE)
            c = BST_UNCHECKED;
        if (c == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE)
            c = BST_CHECKED;
        ButtonState& s = State<ButtonState>(h);
        if (s.check != c) {
            s.check = c;
            Invalidate(FALSE);
        }
        // A checked radio button is the one the Tab key stops at in its group.
        if (IsRadioType(t) && c) {
            // Runs even if the check was already set, so tab stops are put right again; unchecking
            // leaves them alone.
            for (HWND o : GroupOf(h)) {
                if (!IsRadioButton(o))
                    continue;
                DWORD st = static_cast<DWORD>(::GetWindowLong(o, GWL_STYLE));
                st = o == h ? (st | WS_TABSTOP) : (st & ~WS_TABSTOP);
                ::SetWindowLong(o, GWL_STYLE, static_cast<LONG>(st));
            }
        }
        return 0;
    }
    case BM_GETSTATE: {
        ButtonState& s = State<ButtonState>(h);
        // The check value and the flags occupy separate bits: checked, pushed and focused gives 1
        // | 4 | 8 = 13.
        return (IsCheckType(t) || IsRadioType(t) ? s.check : 0) | (s.pushed ? BST_PUSHED : 0) |
               (s.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Replaces only the low 16 bits; window styles such as WS_VISIBLE and WS_TABSTOP in the
        // upper half survive.
        DWORD st = (GetStyle() & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        ::SetWindowLong(h, GWL_STYLE, static_cast<LONG>(st));
        if (LOWORD(lParam))
            Invalidate();
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled() && t != BS_GROUPBOX)
            Click();
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double-click; treating it as a press lets fast
    // clicking produce one click per press.
    case WM_LBUTTONDBLCLK:
        if (t == BS_GROUPBOX)
            return 0;
        if (::GetFocus() != h)
            SetFocus();
        // Moving the focus runs other windows' handlers, which may have destroyed this button.
        if (!::IsWindow(h))
            return 0;
        State<ButtonState>(h).tracking = true;
        SetCapture();
        SetPushed(true);
        return 0;
    case WM_MOUSEMOVE: {
        ButtonState& s = State<ButtonState>(h);
        if (s.tracking) {
            CRect r;
            GetClientRect(&r);
            SetPushed(r.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        ButtonState& s = State<ButtonState>(h);
        if (!s.tracking)
            return 0;
        // Cleared before the capture is released, so the WM_CAPTURECHANGED that follows finds
        // nothing to cancel. The pressed state is saved next, since it decides whether the release
        // counts as a click.
        s.tracking = false;
        bool inside = s.pushed;
        if (::GetCapture() == h)
            ::ReleaseCapture();
        SetPushed(false);
        if (inside)
            Click();
        return 0;
    }
    // Losing the capture abandons the press without a click.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: {
        ButtonState& s = State<ButtonState>(h);
        if (s.tracking) {
            s.tracking = false;
            SetPushed(false);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && t != BS_GROUPBOX) {
            State<ButtonState>(h).spaceDown = true;
            SetPushed(true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && State<ButtonState>(h).spaceDown) {
            State<ButtonState>(h).spaceDown = false;
            // The pressed look is removed before Click, after which the window may no longer
            // exist.
            SetPushed(false);
            Click();
        }
        return 0;
    case WM_SETFOCUS:
        State<ButtonState>(h).focused = true;
        Invalidate(FALSE);
        if (GetStyle() & BS_NOTIFY)
            NotifyParent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        ButtonState& s = State<ButtonState>(h);
        s.focused = false;
        // Leaving the button cancels a space press without clicking, but a press held by the mouse
        // stays pushed.
        s.spaceDown = false;
        if (!s.tracking)
            s.pushed = false;
        Invalidate(FALSE);
        if (GetStyle() & BS_NOTIFY)
            NotifyParent(h, BN_KILLFOCUS);
        return 0;
    }
    case WM_SETTEXT: {
        // The base class stores the new text first, so the repaint shows it.
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        Invalidate();
        return r;
    }
    case WM_ENABLE:
        Invalidate();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
