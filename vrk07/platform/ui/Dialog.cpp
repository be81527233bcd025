/*
 * Turns a dialog template into a window with controls and runs it modal or modeless. The
 * constructors and Create functions record which template is meant, FindTemplate resolves it, and
 * CreateFromTemplate does the building for both kinds. DoModal sets m_bModal before building, and
 * that flag later decides whether EndDialog ends the loop or merely hides the window. Keys go from
 * PreTranslateMessage to IsDialogMessage, and the WM_COMMAND it sends comes back through OnCommand
 * to OnOK or OnCancel. Handlers may destroy the window midway, so the building and modal code
 * keeps the handle in a local and checks it again.
 */
#include <vrk07/platform/ui/Dialog.h>

#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/DialogNav.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

using namespace vrk::ui::detail;
using vrk::ui::DialogTemplate;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

std::string Upper(const std::string& s)
{
    std::string u = s;
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

HWND TopOf(HWND h)
{
    return h ? vrk::ui::WindowManager::Get().TopLevelOf(h) : nullptr;
}

} // namespace

CDialog::CDialog() : m_nIDHelp(0), m_lpszTemplateName(nullptr), m_pParentWnd(nullptr) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(nullptr), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_nIDHelp(0), m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    // A MAKEINTRESOURCE name is a number in pointer form, not text: MAKEINTRESOURCE(130) ends as
    // m_nIDHelp 130 with a null name, so FindTemplate looks it up by number.
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName)) {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
        m_lpszTemplateName = nullptr;
    }
}

CDialog::~CDialog()
{
    // The handle must still map to this object, so a window that now belongs to another object is
    // left alone.
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandle(m_hWnd) == this)
        DestroyWindow();
}

// A template given directly wins over a name, and a name over the number. Null means that nothing
// was found.
const DialogTemplate* CDialog::FindTemplate() const
{
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (m_lpszTemplateName)
        return vrk::ui::FindDialogTemplate(m_lpszTemplateName);
    return vrk::ui::FindDialogTemplate(m_nIDHelp);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    const DialogTemplate* t = FindTemplate();
    return t ? CreateFromTemplate(*t, pParentWnd, false) : FALSE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
        return Create(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)), pParentWnd);
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    const DialogTemplate* t = FindTemplate();
    return t ? CreateFromTemplate(*t, pParentWnd, false) : FALSE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd)
{
    if (!pTemplate)
        return FALSE;
    m_lpDialogTemplate = pTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(*pTemplate, pParentWnd, false);
}

// Keeps the pointer rather than a copy, so the template must still exist when DoModal builds from
// it.
BOOL CDialog::InitModalIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = pTemplate;
    m_pParentWnd = pParentWnd;
    return pTemplate != nullptr;
}

// The order is fixed: the font gives the base units, these give the window size, and the controls
// must exist before WM_INITDIALOG can fill them. FALSE from the first checks means that no window
// was made; FALSE after CreateEx succeeded means that the window was destroyed on the way.
BOOL CDialog::CreateFromTemplate(const DialogTemplate& tpl, CWnd* pParent, bool bChild)
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        return FALSE;
    // All class names are checked before the window is made, so an unknown one leaves no
    // half-built dialog behind.
    for (const auto& item : tpl.items) {
        if (!vrk::ui::IsDialogControlClass(item.strClass.c_str())) {
            std::fprintf(stderr,
                         "Error: the dialog template names the unknown control class \"%s\".\n",
                         item.strClass.c_str());
            return FALSE;
        }
    }
    if (bChild && (!pParent || !::IsWindow(pParent->m_hWnd)))
        return FALSE;
    m_pTemplate = &tpl;
    m_pFont = std::make_unique<CFont>();
    // The size is passed in tenths of a point, so 8 points become 80, and 0 counts as 1 point. If
    // the font fails, DEFAULT_GUI_FONT serves both for the measuring and for the controls.
    if (!m_pFont->CreatePointFont(std::max<int>(1, tpl.wPointSize) * 10, tpl.strFaceName.c_str()))
        m_pFont.reset();
    m_sizeBaseUnits = vrk::ui::DialogBaseUnitsOfFont(m_pFont.get());
    CRect size = vrk::ui::DialogUnitsToPixels(
        CRect(0, 0, std::max<short>(0, tpl.cx), std::max<short>(0, tpl.cy)), m_sizeBaseUnits);

    // The window starts hidden, so the controls do not appear one by one. The template's own
    // WS_VISIBLE is looked at again at the end.
    DWORD style = tpl.dwStyle & ~WS_VISIBLE;
    DWORD exStyle = tpl.dwExStyle;
    HWND hParent = nullptr;
    int x = 0, y = 0;
    if (bChild) {
        style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME |
                   DS_MODALFRAME);
        style |= WS_CHILD;
        exStyle = (exStyle & ~WS_EX_DLGMODALFRAME) | WS_EX_CONTROLPARENT;
        hParent = pParent->m_hWnd;
    } else {
        style &= ~WS_CHILD;
        // The owner must be a top-level window, so a parent that is a control or page is replaced
        // by the window around it. Without one, the main window serves.
        HWND owner = pParent ? TopOf(pParent->m_hWnd) : nullptr;
        if (!owner)
            if (CWnd* main = AfxGetMainWnd())
                owner = main->m_hWnd != m_hWnd ? main->m_hWnd : nullptr;
        hParent = owner;
        CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        if (owner)
            ::GetWindowRect(owner, &area);
        // Centres over the owner, or over the screen without one. An owner from 100 to 500 and a
        // dialog 200 wide give x = 100 + (400 - 200) / 2 = 200. The lower bound of 0 keeps the
        // caption of a dialog larger than its owner from starting off the top or left.
        if (m_bModal || (style & DS_CENTER) || !owner) {
            x = std::max(0, area.left + (area.Width() - size.Width()) / 2);
            y = std::max(0, area.top + (area.Height() - size.Height()) / 2);
        } else {
            // The template's position counts from the owner's client area, hence the shift by its
            // origin on the screen.
            CRect place =
                vrk::ui::DialogUnitsToPixels(CRect(tpl.x, tpl.y, tpl.x, tpl.y), m_sizeBaseUnits);
            POINT o{0, 0};
            ::ClientToScreen(owner, &o);
            x = o.x + place.left;
            y = o.y + place.top;
        }
    }
    if (!CreateEx(exStyle, WC_DIALOG, tpl.strCaption.c_str(), style, x, y, size.Width(),
                  size.Height(), hParent, nullptr))
        return FALSE;
    HWND self = m_hWnd;
    HFONT hFont = m_pFont ? static_cast<HFONT>(m_pFont->GetSafeHandle())
                          : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessage(self, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    OnSetFont(m_pFont.get());

    for (const auto& item : tpl.items) {
        if (!::IsWindow(self))
            return FALSE;
        // The edges are converted, not the width, so neighbours meet without a gap. With a base
        // width of 7, x 3 and cx 2 give 5.25 and 8.75, rounded to 5 and 9, and a control at x 5
        // also starts at 9.
        CRect r =
            vrk::ui::DialogUnitsToPixels(CRect(item.x, item.y, item.x + std::max<short>(0, item.cx),
                                               item.y + std::max<short>(0, item.cy)),
                                         m_sizeBaseUnits);
        DWORD st = item.dwStyle | WS_CHILD | WS_VISIBLE;
        DWORD ex = item.dwExStyle;
        std::string cls = Upper(item.strClass);
        // The three-dimensional look: a bordered edit or list gets the sunken client edge.
        if ((cls == "EDIT" || cls == "LISTBOX") && (st & WS_BORDER)) {
            st &= ~WS_BORDER;
            ex |= WS_EX_CLIENTEDGE;
        }
        // The control's object belongs to its window (the registry's rule).
        CWnd* obj = vrk::ui::ControlClassRegistry::CreateControl(
            item.strClass.c_str(), item.strText.c_str(), st, r, self, item.nID, ex);
        // A control that cannot be made is skipped and the others still follow, so code that looks
        // it up by identifier may find none.
        if (!obj) {
            std::fprintf(stderr, "Error: the dialog control %u could not be made.\n", item.nID);
            continue;
        }
        ::SendMessage(obj->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    if (!::IsWindow(self))
        return FALSE;
    PreInitDialog();
    HWND first = ::GetNextDlgTabItem(self, nullptr, FALSE);
    LRESULT wantFocus = ::SendMessage(self, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    if (!::IsWindow(self))
        return FALSE;
    if (wantFocus) {
        // Asked again, because OnInitDialog may have hidden or disabled the control found before.
        first = ::GetNextDlgTabItem(self, nullptr, FALSE);
        if (first)
            GotoControl(first);
    }
    // A modal dialog is shown by DoModal instead, and a page is left hidden here for its host to
    // show.
    if (!bChild && !m_bModal && (tpl.dwStyle & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return TRUE;
}

// Returns the value given to EndDialog, or -1 if there is no template, the window already exists
// or it could not be built.
INT_PTR CDialog::DoModal()
{
    const DialogTemplate* tpl = FindTemplate();
    if (!tpl || (m_hWnd && ::IsWindow(m_hWnd)))
        return -1;
    HWND owner = m_pParentWnd ? TopOf(m_pParentWnd->m_hWnd) : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
        else
            owner = ::GetActiveWindow();
    }
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    // Remembers whether the owner was enabled, so that a nested dialog does not enable a window
    // that an outer one had disabled.
    bool reenable = owner && ::IsWindowEnabled(owner);
    if (owner)
        ::EnableWindow(owner, FALSE);
    // Must be set before the building: it selects centring, holds back the early showing, and lets
    // EndDialog called from OnInitDialog reach EndModalLoop.
    m_bModal = true;
    if (!CreateFromTemplate(*tpl, ownerWnd, false)) {
        m_bModal = false;
        if (reenable && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        return -1;
    }
    HWND self = m_hWnd;
    // Showing the window can move the focus, so the control that OnInitDialog or the tab order
    // chose gets it back afterwards.
    HWND focus = ::GetFocus();
    ShowWindow(SW_SHOW);
    if (focus && ::IsChild(self, focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
    int result = ::IsWindow(self) && CWnd::FromHandle(self) == this ? RunModalLoop() : -1;
    // The object itself may be gone by now, so this branch works with locals and touches no
    // member.
    if (CWnd::FromHandle(self) != this) {
        // The window went with its object's help (a host destroyed it): nothing is ours now.
        if (reenable && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        return result;
    }
    m_bModal = false;
    // The owner comes back before the dialog goes, so the activation returns to it.
    if (reenable && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (owner && ::IsWindow(owner))
        ::SetActiveWindow(owner);
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont* pFont)
{
    (void)pFont;
}

void CDialog::PreInitDialog() {}

void CDialog::OnOK()
{
    // Data that fails validation keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// A modal dialog is destroyed by DoModal once the loop has ended. A modeless one is just hidden
// and nResult is dropped, so its creator still has to destroy it.
void CDialog::EndDialog(int nResult)
{
    if (m_bModal)
        EndModalLoop(nResult);
    else if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void CDialog::NextDlgCtrl() const
{
    GotoControl(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE));
}

void CDialog::PrevDlgCtrl() const
{
    GotoControl(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE));
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        GotoControl(pWndCtrl->m_hWnd);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    if (lpRect)
        *lpRect = vrk::ui::DialogUnitsToPixels(CRect(*lpRect), m_sizeBaseUnits);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !m_hWnd)
        return FALSE;
    // A press anywhere else closes a dropped list of this dialog.
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN ||
        pMsg->message == WM_LBUTTONDBLCLK) {
        for (HWND c : DialogControls(m_hWnd)) {
            if (c != pMsg->hwnd && !::IsChild(c, pMsg->hwnd) &&
                ::SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) &&
                ::GetParent(pMsg->hwnd) != TopOf(m_hWnd))
                ::SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
        }
    }
    // A page inside a sheet leaves the keyboard to the sheet.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    // IsDialogMessage also dispatches what it does not use as a dialog key, so other messages are
    // left to the normal loop. TRUE means the message is already dealt with.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case DM_GETDEFID:
        return MAKELONG(static_cast<WORD>(m_nDefID), DC_HASDEFID);
    case DM_SETDEFID: {
        // The old number is kept so that one pass can move the default look: going from 1 to 100,
        // button 1 becomes plain and button 100 gets the default frame.
        UINT old = m_nDefID;
        m_nDefID = static_cast<UINT>(wParam);
        for (HWND c : DialogControls(m_hWnd)) {
            int id = ::GetDlgCtrlID(c);
            if (IsButtonType(c, BS_DEFPUSHBUTTON) && static_cast<UINT>(id) == old)
                ::SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            else if (IsButtonType(c, BS_PUSHBUTTON) && static_cast<UINT>(id) == m_nDefID)
                ::SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    }
    case WM_CLOSE:
        // The message stops here, so OnCancel alone decides whether the dialog closes.
        OnCancel();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // While the lockout names this dialog, notifications from controls (lParam not 0) are
    // swallowed.
    if (NotifyLockout() == m_hWnd && lParam != 0)
        return TRUE;
    // The base class goes first, so a handler it finds for IDOK or IDCANCEL replaces OnOK or
    // OnCancel.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED && id == static_cast<UINT>(IDOK)) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == static_cast<UINT>(IDCANCEL)) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

// Does nothing, so the object outlives its window unless a derived class overrides this.
void CDialog::PostNcDestroy() {}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (!lpRect || !::IsWindow(hDlg))
        return FALSE;
    CSize b;
    // A window that is no CDialog has no stored base units, so they are measured from its font.
    if (auto* d = dynamic_cast<CDialog*>(CWnd::FromHandle(hDlg)))
        b = d->GetBaseUnits();
    else
        b = vrk::ui::DialogBaseUnitsOfFont(CFont::FromHandle(ControlFont(hDlg)));
    *lpRect = vrk::ui::DialogUnitsToPixels(CRect(*lpRect), b);
    return TRUE;
}
