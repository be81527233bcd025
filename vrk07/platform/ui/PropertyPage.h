// CPropertyPage: one page of a property sheet, built from a dialog template as a child of the
// sheet the first time it is shown (a page never shown has no window and exchanges nothing).
// The tab shows the caption string nIDCaption, or the template's caption.
//
// As classic: OnSetActive exchanges the fields into the controls again from the second
// activation on (the first one follows OnInitDialog, which already did); OnKillActive reads
// them back (UpdateData(TRUE)) and keeps the page when a field does not validate; OnApply
// calls OnOK, OnReset calls OnCancel; SetModified enables the sheet's Apply button. The
// sheet's Help button sends the active page PSN_HELP, which the page turns into its command
// ID_HELP (ON_COMMAND(ID_HELP, OnHelp)).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/Dialog.h>

class CPropertySheet;

struct PROPSHEETPAGE
{
    DWORD dwSize;
    DWORD dwFlags; // PSP_USETITLE: pszTitle names the tab
    HINSTANCE hInstance;
    LPCTSTR pszTemplate;
    LPCTSTR pszTitle;
    LPARAM lParam;
};
typedef PROPSHEETPAGE* LPPROPSHEETPAGE;

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp;

    void CancelToClose();
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bChanged; }
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    // The text of the page's tab.
    CString GetCaption() const;

    // ---- virtual operations (slot order as classic)
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    // Pages do not run modally on their own.
    INT_PTR DoModal() override { return -1; }
    // PSN_HELP from the sheet's Help button becomes the page's command ID_HELP.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    friend class CPropertySheet;
    // Builds the page's window inside the sheet.
    BOOL CreatePage(CWnd* pSheet);

    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bChanged = FALSE;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
