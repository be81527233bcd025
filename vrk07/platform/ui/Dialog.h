// CDialog: a dialog built from a registered template (by number or MAKEINTRESOURCE name) or
// from a template given directly, modal (DoModal runs a nested message loop until EndDialog)
// or modeless (Create).
//
// The dialog erases in the face colour, creates every control of the template in dialog units
// of the template's font, sends the font to each, and then WM_INITDIALOG: OnInitDialog
// exchanges the fields into the controls (UpdateData(FALSE)); when it returns TRUE the focus
// goes to the first control in the tab order, when FALSE the dialog leaves the focus where the
// function put it. IDOK runs OnOK (UpdateData(TRUE), then EndDialog(IDOK) if the data
// validated), IDCANCEL and the close box OnCancel (EndDialog(IDCANCEL)).
//
// The keyboard works as in a classic dialog (see IsDialogMessage): Tab, Shift+Tab, arrows in
// radio groups, Enter, Escape and '&' mnemonics. A modal dialog that nothing drives (a
// headless screen without a script) ends as cancelled. A template that names an unknown
// control class creates no dialog: DoModal returns -1 and Create FALSE.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/DialogTemplate.h>
#include <vrk07/platform/ui/Wnd.h>

#include <memory>
#include <vector>

class CFont;

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(const vrk::ui::DialogTemplate* pTemplate,
                                CWnd* pParentWnd = nullptr);
    // Modal, from a template given directly; DoModal then shows it.
    BOOL InitModalIndirect(const vrk::ui::DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);

    // ---- virtual operations (slot order as classic)
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);

    void EndDialog(int nResult);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    // The dialog's base units in pixels (average character width, line height).
    CSize GetBaseUnits() const { return m_sizeBaseUnits; }
    // The template in use (null before one was found).
    const vrk::ui::DialogTemplate* GetTemplate() const { return m_pTemplate; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    UINT m_nIDHelp;             // the template's number (0 when given by name)
    LPCTSTR m_lpszTemplateName; // the template's name, when given by name

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PreInitDialog();

    // Builds the window and its controls from the template. A page (bChild) becomes a child
    // window of pParent without caption or frame, marked WS_EX_CONTROLPARENT.
    BOOL CreateFromTemplate(const vrk::ui::DialogTemplate& tpl, CWnd* pParent, bool bChild);
    const vrk::ui::DialogTemplate* FindTemplate() const;

    CWnd* m_pParentWnd;
    const vrk::ui::DialogTemplate* m_pTemplate = nullptr;
    const vrk::ui::DialogTemplate* m_lpDialogTemplate = nullptr; // given directly
    bool m_bModal = false;

private:
    std::unique_ptr<CFont> m_pFont;
    CSize m_sizeBaseUnits;
    UINT m_nDefID = IDOK;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
