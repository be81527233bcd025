/*
 * Runs a set of pages as one window, with tabs and OK, Cancel and Apply, or as a wizard with Back,
 * Next and Finish. BuildWindow makes the controls and shows the start page; after that Activate
 * does the switching, creating a page's window the first time it is needed. Button presses arrive
 * through OnCommand, tab clicks through OnNotify and requests from pages through WindowProc. Page
 * code called on the way may close the sheet, so methods keep the handle in a local and test it
 * before going on. The pages are borrowed and must outlive their use here.
 */
#include <vrk07/platform/ui/PropertySheet.h>

#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/DialogTemplate.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/TabCtrl.h>
#include <vrk07/platform/ui/detail/DialogNav.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// Lets a caller name a child control as parent: the window owning the sheet has to be a top-level
// one.
HWND TopOf(HWND h)
{
    return h ? vrk::ui::WindowManager::Get().TopLevelOf(h) : nullptr;
}

// Takes null as well, so lookups such as GetPage(-1) can be passed straight in.
bool HasWindow(const CWnd* p)
{
    return p && p->m_hWnd && ::IsWindow(p->m_hWnd);
}

} // namespace

CPropertySheet::CPropertySheet() : m_psh{}, m_pParentWnd(nullptr)
{
    m_psh.dwSize = sizeof m_psh;
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_psh{}, m_pParentWnd(nullptr)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_psh{}, m_pParentWnd(nullptr)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // The handle must still map to this object; otherwise the window belongs to another wrapper
    // and is left alone.
    if (HasWindow(this) && CWnd::FromHandle(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CString caption;
    caption.LoadString(nIDCaption);
    // The local string dies on return; the other overload copies the text into m_strCaption first.
    Construct(static_cast<LPCTSTR>(caption), pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_psh.dwSize = sizeof m_psh;
    m_strCaption = pszCaption ? pszCaption : "";
    // pszCaption points into m_strCaption, so it is set after the assignment and again in
    // SetTitle.
    m_psh.pszCaption = m_strCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const
{
    // Before the window exists the answer is the page it would open with: a start page of 5 among
    // 3 pages gives 0. With a window it can be -1, when no page is active.
    if (HasWindow(this))
        return m_nActive;
    return static_cast<int>(m_psh.nStartPage) < GetPageCount() ? static_cast<int>(m_psh.nStartPage)
                                                               : 0;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    // The -1 for an unknown page is turned away by the range checks in RemovePage and
    // SetActivePage, which therefore do not test for it themselves.
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return HasWindow(m_tab.get()) ? m_tab.get() : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    CString t = lpszText ? lpszText : "";
    if (nStyle & PSH_PROPTITLE)
        t = CString("Properties for ") + t;
    m_strCaption = t;
    m_psh.pszCaption = m_strCaption;
    if (HasWindow(this))
        SetWindowText(m_strCaption);
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    m_pages.push_back(pPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    // On an open sheet the page also gets a tab at the end. If the sheet had no active page, this
    // one is shown at once.
    if (HasWindow(m_tab.get())) {
        m_tab->InsertItem(GetPageCount() - 1, pPage->GetCaption());
        if (m_nActive < 0)
            Activate(0, false);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (HasWindow(this)) {
        // The switch comes before the erase, while the indexes of page and neighbour still hold.
        // The leaving page is not asked, so it cannot refuse and its edits are not read back.
        if (nPage == m_nActive) {
            // The shown page goes: a neighbour takes its place first.
            int next = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
            if (next >= 0)
                Activate(next, false);
            else
                m_nActive = -1;
        }
        if (HasWindow(m_tab.get()))
            m_tab->DeleteItem(nPage);
        if (HasWindow(page))
            page->DestroyWindow();
    }
    m_pages.erase(m_pages.begin() + nPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    // Pages behind the removed one move down by one. With pages 0, 1, 2 and page 1 active,
    // removing page 1 first activates 2, which then becomes index 1.
    if (m_nActive > nPage)
        --m_nActive;
    if (m_nActive >= GetPageCount())
        m_nActive = GetPageCount() - 1;
    if (HasWindow(m_tab.get()) && m_nActive >= 0)
        m_tab->SetCurSel(m_nActive);
    if (static_cast<int>(m_psh.nStartPage) >= GetPageCount())
        m_psh.nStartPage = 0;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Without a window the choice is stored as the start page for BuildWindow. With one, the
    // current page is asked and may refuse, which gives FALSE.
    if (!HasWindow(this)) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return Activate(nPage, true) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

// Makes nPage the shown page and returns false if that did not happen. bAsk runs OnKillActive on
// the page being left; callers pass false when it has been asked already or its fields should not
// be checked.
bool CPropertySheet::Activate(int nPage, bool bAsk)
{
    if (nPage < 0 || nPage >= GetPageCount() || !HasWindow(this))
        return false;
    HWND self = m_hWnd;
    CPropertyPage* old = GetPage(m_nActive);
    // An active index alone is not enough: its page may have no window yet, and then it still has
    // to be created below.
    if (nPage == m_nActive && HasWindow(old))
        return true;
    if (bAsk && HasWindow(old) && !old->OnKillActive())
        return false;
    // OnKillActive is page code and may have closed the sheet; the saved handle is tested because
    // m_hWnd may no longer hold it.
    if (!::IsWindow(self))
        return false;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (!HasWindow(page)) {
        // A page that cannot be created leaves m_nActive and the visible page as they were.
        if (!page->CreatePage(this))
            return false;
        ::SetWindowPos(page->m_hWnd, HWND_TOP, m_rectPage.left, m_rectPage.top, m_rectPage.Width(),
                       m_rectPage.Height(), SWP_NOACTIVATE);
    }
    // The focus is read before the switch, since hiding the old page can move it.
    HWND focus = ::GetFocus();
    bool focusInOld =
        HasWindow(old) && focus && (focus == old->m_hWnd || ::IsChild(old->m_hWnd, focus));
    // The index changes before OnSetActive, so a page that calls SetWizardButtons from there has
    // Back judged by its own position.
    m_nActive = nPage;
    page->OnSetActive();
    if (!::IsWindow(self) || !HasWindow(page))
        return false;
    if (HasWindow(m_tab.get()))
        m_tab->SetCurSel(nPage);
    // The new page appears before the old one is hidden, so the page area is not left empty in
    // between.
    page->ShowWindow(SW_SHOW);
    if (HasWindow(old) && old != page)
        old->ShowWindow(SW_HIDE);
    // The focus goes into the new page if it was in the old one, nowhere, or outside the sheet's
    // controls. If it sits on the tabs or a sheet button it stays, so a user stepping through the
    // tabs by keyboard keeps their place.
    if (focusInOld || !focus || !::IsChild(self, focus)) {
        HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
        if (first)
            GotoControl(first);
        else if (HasWindow(m_tab.get()))
            m_tab->SetFocus();
    }
    ShowWizardButtons();
    return true;
}

// Sizes the sheet to its largest page, then places tabs, pages and buttons. Pages are measured
// from their templates, so those without a window count too.
void CPropertySheet::Layout()
{
    CSize b = vrk::ui::DialogBaseUnitsOfFont(m_pFont.get());
    int pw = 0, ph = 0;
    for (CPropertyPage* p : m_pages) {
        const vrk::ui::DialogTemplate* t = p ? p->FindTemplate() : nullptr;
        if (!t)
            continue;
        // Each page is converted with the base units of its own template font; margins and buttons
        // use those of the sheet's font.
        CSize pb = vrk::ui::DialogBaseUnits(t->wPointSize, t->strFaceName);
        CRect r = vrk::ui::DialogUnitsToPixels(
            CRect(0, 0, std::max<short>(0, t->cx), std::max<short>(0, t->cy)), pb);
        pw = std::max(pw, r.Width());
        ph = std::max(ph, r.Height());
    }
    // Small pages still get 212 by 40 dialog units. With base units of 6 by 13 that is 318 by 65
    // pixels, and a button becomes 75 by 23 with a gap of 6.
    pw = std::max(pw, ::MulDiv(212, b.cx, 4));
    ph = std::max(ph, ::MulDiv(40, b.cy, 8));
    int mx = ::MulDiv(7, b.cx, 4), my = ::MulDiv(7, b.cy, 8);
    int bw = ::MulDiv(50, b.cx, 4), bh = ::MulDiv(14, b.cy, 8), gap = ::MulDiv(4, b.cx, 4);
    // The tab control's header depends on its width; the display area then takes the page.
    CRect probe(0, 0, pw + 8, ph + 200);
    m_tab->MoveWindow(mx, my, probe.Width(), probe.Height(), FALSE);
    CRect disp(0, 0, probe.Width(), probe.Height());
    m_tab->AdjustRect(FALSE, &disp);
    // After AdjustRect the top of the display area is the height of the tab rows. A wizard hides
    // its tabs and reserves nothing for them.
    int header = IsWizard() ? 0 : disp.top;
    int tabW = pw + 8, tabH = header + ph + 4;
    m_tab->MoveWindow(mx, my, tabW, tabH, TRUE);
    // With margins of 11, a header of 21 and a page of 318 by 200, the tab control is 326 by 225
    // and the page covers 15, 32 to 333, 232.
    m_rectPage = CRect(mx + 4, my + header, mx + 4 + pw, my + header + ph);
    int by = my + tabH + my;
    int x = mx + tabW;
    if (IsWizard()) {
        // Help, Cancel, then Next (Finish in its place) right against Back.
        for (CButton* btn : {m_help.get(), m_cancel.get()}) {
            if (!btn)
                continue;
            x -= bw;
            btn->MoveWindow(x, by, bw, bh, TRUE);
            x -= gap;
        }
        // Continuing with a right edge of 337 and no Help, Cancel sits at 262, Next and Finish
        // share 175 and Back is at 100. ShowWizardButtons keeps one of the overlapping two
        // visible.
        x -= gap;
        x -= bw;
        m_next->MoveWindow(x, by, bw, bh, TRUE);
        m_finish->MoveWindow(x, by, bw, bh, TRUE);
        x -= bw;
        m_back->MoveWindow(x, by, bw, bh, TRUE);
    }
    // Placed from the right, so the list runs backwards: the row reads OK, Cancel, Apply, Help. A
    // missing button takes no room: from a right edge of 337, Apply lands at 262, Cancel at 181
    // and OK at 100.
    for (CButton* btn : {m_help.get(), m_apply.get(), m_cancel.get(), m_ok.get()}) {
        if (!btn || IsWizard())
            continue;
        x -= bw;
        btn->MoveWindow(x, by, bw, bh, TRUE);
        x -= gap;
    }
    int cw = tabW + 2 * mx, chh = by + bh + my;
    CRect wr;
    GetWindowRect(&wr);
    // For a popup GetParent gives the owner. The sheet is centred over it, or over the screen
    // without one, and kept from starting left of or above 0. An owner at 100, 800 wide, puts a
    // 348 wide sheet at 326.
    HWND owner = ::GetParent(m_hWnd);
    CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (owner)
        ::GetWindowRect(owner, &area);
    int sx = std::max(0, area.left + (area.Width() - cw) / 2);
    int sy = std::max(0, area.top + (area.Height() - chh) / 2);
    MoveWindow(sx, sy, cw, chh, TRUE);
    for (CPropertyPage* p : m_pages)
        if (HasWindow(p))
            p->MoveWindow(&m_rectPage, TRUE);
}

// Creates the hidden window, its controls and the start page; showing it is left to Create or
// DoModal. FALSE can also mean that page code closed the sheet during the build.
BOOL CPropertySheet::BuildWindow(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle)
{
    if (HasWindow(this))
        return FALSE;
    const vrk::ui::DialogTemplate* first =
        m_pages.empty() || !m_pages[0] ? nullptr : m_pages[0]->FindTemplate();
    m_pFont = std::make_unique<CFont>();
    // The sheet borrows the font of the first page's template. CreatePointFont counts in tenths of
    // a point, so 8 becomes 80. If it fails, the stock font is used below.
    if (!m_pFont->CreatePointFont(first ? std::max<int>(1, first->wPointSize) * 10 : 80,
                                  first ? first->strFaceName.c_str() : "MS Sans Serif"))
        m_pFont.reset();
    HWND owner = pParent ? TopOf(pParent->m_hWnd) : nullptr;
    if (!owner)
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
    DWORD style = dwStyle == static_cast<DWORD>(-1)
                      ? (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)
                      : dwStyle;
    // The window must not show before Layout has given it a size, and it is an owned top-level
    // window, not a child.
    style &= ~(WS_VISIBLE | WS_CHILD);
    if (!CreateEx(dwExStyle | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, WC_DIALOG, m_strCaption,
                  style, 0, 0, 100, 100, owner, nullptr))
        return FALSE;
    HWND self = m_hWnd;
    HFONT hFont = m_pFont ? static_cast<HFONT>(m_pFont->GetSafeHandle())
                          : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessage(self, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    m_tab = std::make_unique<CTabCtrl>();
    m_tab->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | TCS_MULTILINE,
                  CRect(0, 0, 10, 10), this, AFX_IDC_TAB_CONTROL);
    m_tab->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    auto button = [&](std::unique_ptr<CButton>& b, const char* text, DWORD st, int id) {
        b = std::make_unique<CButton>();
        b->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | st, CRect(0, 0, 10, 10), this,
                  static_cast<UINT>(id));
        b->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    };
    if (IsWizard()) {
        // One page at a time: the tabs stay, hidden, for the pages' order.
        m_tab->ShowWindow(SW_HIDE);
        button(m_back, "< &Back", BS_PUSHBUTTON | WS_GROUP, ID_WIZBACK);
        button(m_next, "&Next >", BS_DEFPUSHBUTTON, ID_WIZNEXT);
        button(m_finish, m_strFinish.IsEmpty() ? "Finish" : static_cast<LPCTSTR>(m_strFinish),
               BS_PUSHBUTTON, ID_WIZFINISH);
        button(m_cancel, "Cancel", BS_PUSHBUTTON, IDCANCEL);
    } else {
        button(m_ok, "OK", BS_DEFPUSHBUTTON | WS_GROUP, IDOK);
        button(m_cancel, "Cancel", BS_PUSHBUTTON, IDCANCEL);
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) {
            button(m_apply, "&Apply", BS_PUSHBUTTON, ID_APPLY_NOW);
            // Apply stays grey until a page reports a change through PSM_CHANGED.
            m_apply->EnableWindow(FALSE);
        }
    }
    if (m_psh.dwFlags & PSH_HASHELP)
        button(m_help, "Help", BS_PUSHBUTTON, IDHELP);
    ShowWizardButtons();
    // Every page gets a tab, a null one with an empty caption, so tab index and page index stay
    // equal. This comes before Layout because the captions decide how many tab rows there are.
    for (int i = 0; i < GetPageCount(); ++i)
        m_tab->InsertItem(i, m_pages[static_cast<size_t>(i)]
                                 ? m_pages[static_cast<size_t>(i)]->GetCaption()
                                 : "");
    Layout();
    // -1 makes Activate see no old page, so nothing is asked or hidden for the first one.
    m_nActive = -1;
    int start = static_cast<int>(m_psh.nStartPage) < GetPageCount()
                    ? static_cast<int>(m_psh.nStartPage)
                    : 0;
    if (GetPageCount() > 0)
        Activate(start, false);
    // WM_INITDIALOG is sent once tabs, buttons and start page have been set up, so an OnInitDialog
    // override can work with them.
    if (!::IsWindow(self))
        return FALSE;
    ::SendMessage(self, WM_INITDIALOG, 0, 0);
    return ::IsWindow(self) ? TRUE : FALSE;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    // Set before the build, since page code may call EndDialog during it; when not modal that
    // destroys the window instead of ending a loop.
    m_bModal = false;
    if (!BuildWindow(pParentWnd ? pParentWnd : m_pParentWnd, dwStyle, dwExStyle))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Returns the id given to EndDialog, such as IDOK, IDCANCEL or ID_WIZFINISH, or -1 if the sheet is
// already open or cannot be built.
INT_PTR CPropertySheet::DoModal()
{
    if (HasWindow(this))
        return -1;
    HWND owner = m_pParentWnd ? TopOf(m_pParentWnd->m_hWnd) : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
        else
            owner = ::GetActiveWindow();
    }
    // An owner that was already disabled, for instance by another modal window, is not enabled
    // again at the end.
    bool reenable = owner && ::IsWindowEnabled(owner);
    if (owner)
        ::EnableWindow(owner, FALSE);
    m_bModal = true;
    if (!BuildWindow(CWnd::FromHandle(owner), static_cast<DWORD>(-1), 0)) {
        m_bModal = false;
        if (reenable && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        if (HasWindow(this))
            DestroyWindow();
        return -1;
    }
    HWND self = m_hWnd;
    // Building put the focus into the start page; showing the window may move it, so it is put
    // back.
    HWND focus = ::GetFocus();
    ShowWindow(SW_SHOW);
    if (focus && ::IsChild(self, focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
    int result = ::IsWindow(self) ? RunModalLoop() : -1;
    // The window went away during the loop and the object may have gone with it, so this path
    // works on locals alone.
    if (CWnd::FromHandle(self) != this && !::IsWindow(self)) {
        if (reenable && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        return result;
    }
    m_bModal = false;
    // The owner is enabled before the sheet goes, because Windows cannot activate a disabled owner
    // and would bring some other window forward.
    if (reenable && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (HasWindow(this)) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (owner && ::IsWindow(owner))
        ::SetActiveWindow(owner);
    return result;
}

void CPropertySheet::EndDialog(int nEndID)
{
    // A modal sheet just leaves its loop and DoModal takes the window down. A modeless one is
    // destroyed here, and nEndID is dropped.
    if (m_bModal)
        EndModalLoop(nEndID);
    else if (HasWindow(this))
        DestroyWindow();
}

BOOL CPropertySheet::PressButton(int nButton)
{
    if (!HasWindow(this))
        return FALSE;
    int id = 0;
    switch (nButton) {
    case PSBTN_BACK:
        id = ID_WIZBACK;
        break;
    case PSBTN_NEXT:
        id = ID_WIZNEXT;
        break;
    case PSBTN_FINISH:
        id = ID_WIZFINISH;
        break;
    case PSBTN_OK:
        id = IDOK;
        break;
    case PSBTN_CANCEL:
        id = IDCANCEL;
        break;
    case PSBTN_APPLYNOW:
        id = ID_APPLY_NOW;
        break;
    case PSBTN_HELP:
        id = IDHELP;
        break;
    default:
        return FALSE;
    }
    // Takes the same way as a click, through OnCommand and its overrides. The command is handled
    // before SendMessage returns, so the sheet may be closed by then.
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

// Shared by OK and Apply: checks the active page, then applies the pages. False means a page
// refused or the sheet was closed, and the caller must not go on.
bool CPropertySheet::OkSteps()
{
    HWND self = m_hWnd;
    CPropertyPage* active = GetPage(m_nActive);
    if (HasWindow(active) && !active->OnKillActive())
        return false;
    if (!::IsWindow(self))
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = m_pages[static_cast<size_t>(i)];
        // A page without a window has no edits to apply.
        if (!HasWindow(p))
            continue;
        // A refusal stops the round and brings that page up. If page 1 of 0, 1, 2 refuses, page 0
        // has already applied, page 2 is not called, and the changed flags stay as they are.
        if (!p->OnApply()) {
            if (::IsWindow(self) && i != m_nActive)
                Activate(i, false);
            return false;
        }
        if (!::IsWindow(self))
            return false;
    }
    for (CPropertyPage* p : m_pages)
        if (p)
            p->m_bChanged = FALSE;
    UpdateApply();
    return true;
}

void CPropertySheet::OnOKButton()
{
    if (OkSteps())
        EndDialog(IDOK);
}

void CPropertySheet::OnCancelButton()
{
    CPropertyPage* active = GetPage(m_nActive);
    // The active page alone can veto the cancel; after that OnReset goes to the pages that have a
    // window.
    if (HasWindow(active) && !active->OnQueryCancel())
        return;
    for (CPropertyPage* p : m_pages)
        if (HasWindow(p))
            p->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyButton()
{
    if (OkSteps()) {
        // The page stays; it shows its fields as they now are.
        if (CPropertyPage* active = GetPage(m_nActive); HasWindow(active))
            active->OnSetActive();
    }
}

void CPropertySheet::UpdateApply()
{
    // Wizards and sheets with PSH_NOAPPLYNOW have no Apply button.
    if (!HasWindow(m_apply.get()))
        return;
    bool any = false;
    for (CPropertyPage* p : m_pages)
        any = any || (p && p->m_bChanged);
    m_apply->EnableWindow(any ? TRUE : FALSE);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so a command handled there does not reach the built-in buttons.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code != BN_CLICKED)
        return FALSE;
    switch (id) {
    case IDOK:
        OnOKButton();
        return TRUE;
    case IDCANCEL:
        OnCancelButton();
        return TRUE;
    case ID_APPLY_NOW:
        OnApplyButton();
        return TRUE;
    case IDHELP:
        OnHelpButton();
        return TRUE;
    case ID_WIZBACK:
    case ID_WIZNEXT:
    case ID_WIZFINISH:
        if (IsWizard())
            OnWizardButton(static_cast<int>(id));
        return TRUE;
    default:
        return FALSE;
    }
}

void CPropertySheet::OnHelpButton()
{
    CPropertyPage* active = GetPage(m_nActive);
    if (!HasWindow(active))
        return;
    // The sender must be the sheet itself: the page compares hwndFrom with its parent before it
    // turns the notice into ID_HELP.
    NMHDR nm{m_hWnd, 0, PSN_HELP};
    active->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

BOOL CPropertySheet::IsWizard() const
{
    return (m_psh.dwFlags & PSH_WIZARD) != 0;
}

void CPropertySheet::SetWizardMode()
{
    // Needed before the window is built, as BuildWindow picks the set of buttons by this flag.
    m_psh.dwFlags |= PSH_WIZARD;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    // Kept even without a window; BuildWindow applies it when the buttons exist.
    m_dwWizButtons = dwFlags;
    ShowWizardButtons();
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    // A text of its own also puts Finish in Next's place, whatever the button flags say. Null or
    // an empty text restores the word "Finish" and leaves the choice to the flags again.
    m_strFinish = lpszText ? lpszText : "";
    if (HasWindow(m_finish.get()))
        m_finish->SetWindowText(m_strFinish.IsEmpty() ? "Finish"
                                                      : static_cast<LPCTSTR>(m_strFinish));
    ShowWizardButtons();
}

// Back as enabled; Finish in Next's place once asked for (or once it has a text of its own);
// the shown one of the two is the default button.
void CPropertySheet::ShowWizardButtons()
{
    if (!IsWizard() || !HasWindow(m_next.get()) || !HasWindow(m_finish.get()))
        return;
    DWORD f = m_dwWizButtons;
    bool finish = (f & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) || !m_strFinish.IsEmpty();
    // Back needs both its flag and a page to go back to, so on page 0 it is grey even with
    // PSWIZB_BACK set.
    m_back->EnableWindow((f & PSWIZB_BACK) && m_nActive > 0 ? TRUE : FALSE);
    m_next->EnableWindow((f & PSWIZB_NEXT) ? TRUE : FALSE);
    m_finish->EnableWindow(!(f & PSWIZB_DISABLEDFINISH) ? TRUE : FALSE);
    m_next->ShowWindow(finish ? SW_HIDE : SW_SHOW);
    m_finish->ShowWindow(finish ? SW_SHOW : SW_HIDE);
    m_next->SetButtonStyle(finish ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON);
    m_finish->SetButtonStyle(finish ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // The focus does not stay on a button that went away.
    HWND focus = ::GetFocus();
    for (CButton* b : {m_back.get(), m_next.get(), m_finish.get()})
        if (focus == b->m_hWnd && (!b->IsWindowVisible() || !b->IsWindowEnabled())) {
            // Goes to whichever of Next and Finish is shown, or to Cancel if that one is disabled,
            // so the keyboard keeps a working target.
            CButton* to = finish ? m_finish.get() : m_next.get();
            if (!to->IsWindowEnabled())
                to = m_cancel.get();
            to->SetFocus();
            break;
        }
}

void CPropertySheet::OnWizardButton(int nId)
{
    HWND self = m_hWnd;
    CPropertyPage* active = GetPage(m_nActive);
    if (!HasWindow(active))
        return;
    if (nId == ID_WIZFINISH) {
        // PressButton can send the command while the button is disabled, so that is tested here.
        // Finishing checks the active page and calls its OnWizardFinish; OnApply is not called on
        // the pages.
        if (!m_finish->IsWindowEnabled() || !active->OnKillActive() || !::IsWindow(self))
            return;
        if (active->OnWizardFinish() && ::IsWindow(self))
            EndDialog(ID_WIZFINISH);
        return;
    }
    bool back = nId == ID_WIZBACK;
    CButton* pressed = back ? m_back.get() : m_next.get();
    if (!pressed->IsWindowEnabled() || !pressed->IsWindowVisible())
        return;
    // OnWizardNext runs before OnKillActive, which comes with Activate below. A page that needs
    // its fields read by then has to call UpdateData itself.
    LRESULT r = back ? active->OnWizardBack() : active->OnWizardNext();
    if (r == -1 || !::IsWindow(self))
        return;
    // From page 1, an answer of 0 to Next leads to 2. An answer of 130 leads to the page whose
    // template number is 130, and if there is none the target stays -1 and nothing moves.
    int target = back ? m_nActive - 1 : m_nActive + 1;
    if (r != 0) {
        // The page made from that template.
        target = -1;
        for (int i = 0; i < GetPageCount(); ++i)
            if (m_pages[static_cast<size_t>(i)] &&
                m_pages[static_cast<size_t>(i)]->m_nIDHelp == static_cast<UINT>(r))
                target = i;
    }
    if (target < 0 || target >= GetPageCount())
        return;
    // Going on checks the page's fields; going back does not.
    if (Activate(target, !back) && ::IsWindow(self))
        ShowWizardButtons();
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm && HasWindow(m_tab.get()) && nm->hwndFrom == m_tab->m_hWnd) {
        // The page is asked while the old tab is still selected; TRUE tells the tab control to
        // keep it.
        if (nm->code == TCN_SELCHANGING) {
            CPropertyPage* active = GetPage(m_nActive);
            *pResult = (HasWindow(active) && !active->OnKillActive()) ? TRUE : FALSE;
            return TRUE;
        }
        if (nm->code == TCN_SELCHANGE) {
            // The page agreed in TCN_SELCHANGING, so it is not asked twice. If the new page cannot
            // be shown, the tab selection returns to the one still active.
            if (!Activate(m_tab->GetCurSel(), false) && HasWindow(m_tab.get()))
                m_tab->SetCurSel(m_nActive);
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !HasWindow(this))
        return FALSE;
    // Messages for windows outside the sheet are left alone.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    // Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab and Ctrl+Page Up back. This has to
    // precede IsDialogMessage, which would use Tab to move between controls.
    if (pMsg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 && GetPageCount() > 0 &&
        !IsWizard()) {
        int step = 0;
        bool shift = ::GetKeyState(VK_SHIFT) < 0;
        if (pMsg->wParam == VK_TAB)
            step = shift ? -1 : 1;
        else if (pMsg->wParam == VK_NEXT)
            step = 1;
        else if (pMsg->wParam == VK_PRIOR)
            step = -1;
        if (step != 0) {
            int n = GetPageCount();
            // Wraps at both ends. A remainder in C++ can be negative: from page 0 of 3 going back,
            // -1 % 3 is -1, adding 3 gives 2, the last page.
            Activate(((m_nActive + step) % n + n) % n, true);
            return TRUE;
        }
    }
    // A press elsewhere closes an open combo list, except when it lands on a direct child of the
    // sheet. The message itself is not used up and goes on to its window.
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN) {
        for (HWND c : DialogControls(m_hWnd))
            if (c != pMsg->hwnd && !::IsChild(c, pMsg->hwnd) &&
                ::SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) && ::GetParent(pMsg->hwnd) != m_hWnd)
                ::SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    }
    // Keyboard messages alone go to the dialog navigation.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    // Tells the dialog navigation which button Enter presses; in a wizard that is the one of Next
    // and Finish now visible.
    case DM_GETDEFID:
        if (IsWizard() && HasWindow(m_finish.get()))
            return MAKELONG(
                static_cast<WORD>(m_finish->IsWindowVisible() ? ID_WIZFINISH : ID_WIZNEXT),
                DC_HASDEFID);
        return MAKELONG(static_cast<WORD>(IDOK), DC_HASDEFID);
    case PSM_SETWIZBUTTONS:
        SetWizardButtons(static_cast<DWORD>(lParam));
        return 0;
    case PSM_SETFINISHTEXT:
        SetFinishText(reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    // Closing from the title bar counts as Cancel, so the active page can still refuse.
    case WM_CLOSE:
        OnCancelButton();
        return 0;
    case PSM_GETTABCONTROL:
        return reinterpret_cast<LRESULT>(HasWindow(m_tab.get()) ? m_tab->m_hWnd : nullptr);
    case PSM_SETCURSEL: {
        int index = static_cast<int>(wParam);
        return SetActivePage(index);
    }
    case PSM_GETCURRENTPAGEHWND: {
        CPropertyPage* p = GetPage(m_nActive);
        return reinterpret_cast<LRESULT>(HasWindow(p) ? p->m_hWnd : nullptr);
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
        HWND page = reinterpret_cast<HWND>(wParam);
        // The sender is matched by window handle, and Apply is then worked out afresh from the
        // flags of the pages.
        for (CPropertyPage* p : m_pages)
            if (p && p->m_hWnd == page)
                p->m_bChanged = message == PSM_CHANGED;
        UpdateApply();
        return 0;
    }
    case PSM_CANCELTOCLOSE:
        if (HasWindow(m_cancel.get()))
            m_cancel->SetWindowText("Close");
        if (HasWindow(m_ok.get()))
            m_ok->EnableWindow(FALSE);
        return 0;
    case PSM_PRESSBUTTON:
        return PressButton(static_cast<int>(wParam));
    case PSM_SETTITLE:
        SetTitle(reinterpret_cast<LPCTSTR>(lParam), static_cast<UINT>(wParam));
        return 0;
    case PSM_QUERYSIBLINGS:
        for (CPropertyPage* p : m_pages)
            if (HasWindow(p))
                if (LRESULT r = p->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam))
                    return r;
        return 0;
    case PSM_ISDIALOGMESSAGE:
        return ::IsDialogMessage(m_hWnd, reinterpret_cast<MSG*>(lParam));
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Runs at the end of the window's destruction. The wrappers are released here, so later HasWindow
// tests on them see null.
void CPropertySheet::PostNcDestroy()
{
    // The sheet's own controls went with the window; the pages are the host's.
    m_tab.reset();
    m_ok.reset();
    m_cancel.reset();
    m_apply.reset();
    m_help.reset();
    m_back.reset();
    m_next.reset();
    m_finish.reset();
    // With no window, GetActiveIndex goes back to the start page, and the sheet can be built
    // again.
    m_nActive = -1;
}
