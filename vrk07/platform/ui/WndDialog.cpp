// The dialog members of CWnd: data exchange and dialog items.
#include <vrk07/platform/ui/Wnd.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/UserException.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/DialogNav.h>

#include <cstdio>

using namespace vrk::ui::detail;

// Looks for a brush in three stages, where a zero answer passes on to the next: the control's own
// reflected reply, then Default(), then the standard control colours. The last stage needs a DC,
// so a null pDC ends in a null brush.
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT r = 0;
    // Comparing the handles keeps a colour message about this window itself from being reflected
    // back to it.
    if (pWnd && pWnd->m_hWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &r) && r)
        return reinterpret_cast<HBRUSH>(r);
    if ((r = Default()) != 0)
        return reinterpret_cast<HBRUSH>(r);
    // nCtlColor counts from WM_CTLCOLORMSGBOX, so CTLCOLOR_DLG (4) gives WM_CTLCOLORDLG.
    return pDC ? DefaultControlColors(pDC->GetSafeHdc(), WM_CTLCOLORMSGBOX + nCtlColor) : nullptr;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    // Texts set while loading must not reach the handlers as if the user had typed them.
    HWND& lock = NotifyLockout();
    // The earlier value is put back afterwards, so a nested UpdateData leaves the outer lock in
    // place.
    HWND previous = lock;
    lock = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        // The exception arrives by pointer and is disposed of here; ok stays FALSE, which tells
        // the caller the exchange was abandoned.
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

// Both ends are included. An nIDCheckButton outside the range clears every button in it.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
        if (id == nIDLastButton)
            break; // an identifier range ending at INT_MAX
    }
}

// Any nonzero state counts, BST_INDETERMINATE included; 0 means none was set.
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
