// The dialog members of CWnd: data exchange, dialog items and owner-draw reflection.
#include <vrk07/platform/ui/Wnd.h>

#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/UserException.h>
#include <vrk07/platform/ui/detail/DialogNav.h>

#include <cstdio>

using namespace vrk::ui::detail;

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    // Texts set while loading must not reach the handlers as if the user had typed them.
    HWND& lock = NotifyLockout();
    HWND previous = lock;
    lock = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
    lock = previous;
    return ok;
}

void CWnd::DoDataExchange(CDataExchange* pDX)
{
    (void)pDX;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::SendMessage(::GetDlgItem(m_hWnd, nIDButton), BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return static_cast<UINT>(::SendMessage(::GetDlgItem(m_hWnd, nIDButton), BM_GETCHECK, 0, 0));
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
        if (id == nIDLastButton)
            break; // an identifier range ending at INT_MAX
    }
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (IsDlgButtonChecked(id))
            return id;
        if (id == nIDLastButton)
            break;
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(NextTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious != FALSE));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    if (!pWndCtl)
        return nullptr;
    return FromHandle(NextGroupItem(m_hWnd, pWndCtl->m_hWnd, bPrevious != FALSE));
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return DialogKey(m_hWnd, lpMsg) ? TRUE : FALSE;
}

namespace {

CWnd* ItemOf(HWND h)
{
    return CWnd::FromHandle(h);
}

} // namespace

void CWnd::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* p)
{
    (void)nIDCtl;
    if (!p)
        return;
    CWnd* w = ItemOf(p->hwndItem);
    if (auto* c = dynamic_cast<CComboBox*>(w))
        c->DrawItem(p);
    else if (auto* l = dynamic_cast<CListBox*>(w))
        l->DrawItem(p);
    else if (auto* b = dynamic_cast<CButton*>(w))
        b->DrawItem(p);
}

void CWnd::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* p)
{
    if (!p)
        return;
    CWnd* w = ItemOf(::GetDlgItem(m_hWnd, nIDCtl));
    if (auto* c = dynamic_cast<CComboBox*>(w))
        c->MeasureItem(p);
    else if (auto* l = dynamic_cast<CListBox*>(w))
        l->MeasureItem(p);
}

int CWnd::OnCompareItem(int nIDCtl, COMPAREITEMSTRUCT* p)
{
    (void)nIDCtl;
    if (!p)
        return 0;
    CWnd* w = ItemOf(p->hwndItem);
    if (auto* c = dynamic_cast<CComboBox*>(w))
        return c->CompareItem(p);
    if (auto* l = dynamic_cast<CListBox*>(w))
        return l->CompareItem(p);
    return 0;
}

void CWnd::OnDeleteItem(int nIDCtl, DELETEITEMSTRUCT* p)
{
    (void)nIDCtl;
    if (!p)
        return;
    CWnd* w = ItemOf(p->hwndItem);
    if (auto* c = dynamic_cast<CComboBox*>(w))
        c->DeleteItem(p);
    else if (auto* l = dynamic_cast<CListBox*>(w))
        l->DeleteItem(p);
}
