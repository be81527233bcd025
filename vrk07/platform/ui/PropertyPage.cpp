/*
 * Keeps the page's template and caption, builds its window inside a sheet and supplies the default
 * answers to what the sheet asks when a page is shown, left, applied or cancelled. Requests in the
 * other direction go as PSM_ messages to the parent window, so they are skipped while there is
 * none.
 */
#include <vrk07/platform/ui/PropertyPage.h>

#include <vrk07/platform/ui/ControlTypes.h>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() : m_psp{}
{
    m_psp.dwSize = sizeof m_psp;
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : m_psp{}
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : m_psp{}
{
    Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    m_psp.dwSize = sizeof m_psp;
    m_nIDHelp = nIDTemplate;
    m_lpszTemplateName = nullptr;
    m_psp.pszTemplate = MAKEINTRESOURCE(nIDTemplate);
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        // pszTitle borrows the buffer of m_strCaption, so it must be set again when that string
        // changes.
        m_psp.pszTitle = m_strCaption;
    }
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    // A number packed by MAKEINTRESOURCE goes to the numeric overload, so m_nIDHelp is filled and
    // wizard steps can find the page by it. Null counts as such a number too, hence the first
    // test.
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName)) {
        Construct(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)), nIDCaption);
        return;
    }
    m_psp.dwSize = sizeof m_psp;
    m_nIDHelp = 0;
    m_lpszTemplateName = lpszTemplateName;
    m_psp.pszTemplate = lpszTemplateName;
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
}

CString CPropertyPage::GetCaption() const
{
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle)
        return CString(m_psp.pszTitle);
    if (const vrk::ui::DialogTemplate* t = FindTemplate())
        return CString(t->strCaption.c_str());
    return CString();
}

BOOL CPropertyPage::CreatePage(CWnd* pSheet)
{
    const vrk::ui::DialogTemplate* t = FindTemplate();
    if (!t)
        return FALSE;
    // Both flags are reset before the window is built, so a SetModified made during creation is
    // not wiped out.
    m_bFirstSetActive = TRUE;
    m_bChanged = FALSE;
    m_pParentWnd = pSheet;
    return CreateFromTemplate(*t, pSheet, true);
}

void CPropertyPage::CancelToClose()
{
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessage(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bChanged = bChanged;
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessage(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED,
                      reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    // The sheet passes the question to its pages in order, the asking one included, and stops at
    // the first nonzero answer.
    HWND sheet = ::GetParent(m_hWnd);
    return sheet ? ::SendMessage(sheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

// 0 goes to the neighbouring page, -1 stays, and another value names the template number of the
// page to show.
LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm && nm->code == PSN_HELP && ::GetParent(m_hWnd) == nm->hwndFrom) {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), 0), 0);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
