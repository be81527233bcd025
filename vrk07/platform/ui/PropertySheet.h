// CPropertySheet: a dialog with a tab control over its pages and OK, Cancel and Apply
// buttons, modal (DoModal) or modeless (Create). The sheet does not own its pages.
//
// A page's window is made the first time it becomes active. Changing tabs (a click, Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PageDown/PageUp, SetActivePage) asks the active page's OnKillActive
// first and stays when it refuses; the new page gets OnSetActive. OK asks the active page's
// OnKillActive (a refusal keeps the sheet open on that page), then OnApply of every page
// that has a window, and closes with IDOK; Cancel asks OnQueryCancel, calls OnReset of every
// page with a window and closes with IDCANCEL; Apply (enabled by a page's SetModified) runs
// the OK steps without closing.
//
// PSM_GETTABCONTROL gives the tab control, whose items the sheet fills with the pages'
// captions before OnInitDialog runs. Help (PSH_HASHELP) sends the active page PSN_HELP.
//
// As a wizard (PSH_WIZARD, SetWizardMode) the sheet shows one page at a time without tabs and
// Back, Next (or Finish) and Cancel buttons, as SetWizardButtons enables them. Back asks the
// page's OnWizardBack, Next its OnWizardNext and then OnKillActive: 0 goes to the page before
// or after, -1 stays, another value goes to the page made from that template. Finish asks
// OnKillActive (the last page's fields are kept) and OnWizardFinish, then ends DoModal with
// ID_WIZFINISH.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#include <memory>
#include <vector>

class CButton;
class CFont;
class CPropertyPage;
class CTabCtrl;

struct PROPSHEETHEADER
{
    DWORD dwSize;
    DWORD dwFlags; // PSH_PROPTITLE, PSH_NOAPPLYNOW, PSH_HASHELP, PSH_MODELESS ...
    HWND hwndParent;
    LPCTSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};
typedef PROPSHEETHEADER* LPPROPSHEETHEADER;

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)

public:
    CPropertySheet();
    // The caption is the string resource nIDCaption (CString::LoadString).
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Modeless.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1),
                        DWORD dwExStyle = 0);

    PROPSHEETHEADER m_psh;

    int GetPageCount() const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    void EndDialog(int nEndID);
    BOOL PressButton(int nButton);
    void SetWizardMode();
    BOOL IsWizard() const;
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);

    // ---- virtual operations (slot order as classic)
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

protected:
    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    bool m_bModal = false;

private:
    BOOL BuildWindow(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle);
    void Layout();
    // Makes nPage the active page; bAsk: the old page's OnKillActive may refuse.
    bool Activate(int nPage, bool bAsk);
    bool OkSteps(); // the pages' side of OK and Apply; false keeps the sheet open
    void OnOKButton();
    void OnCancelButton();
    void OnApplyButton();
    void UpdateApply();
    void OnHelpButton();
    void OnWizardButton(int nId);
    void ShowWizardButtons();

    std::unique_ptr<CTabCtrl> m_tab;
    std::unique_ptr<CButton> m_ok, m_cancel, m_apply, m_help, m_back, m_next, m_finish;
    DWORD m_dwWizButtons = PSWIZB_BACK | PSWIZB_NEXT;
    CString m_strFinish;
    std::unique_ptr<CFont> m_pFont;
    int m_nActive = -1;
    CRect m_rectPage; // the pages' place in the sheet's client area
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
