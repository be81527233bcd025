// CButton: push and default push buttons, check boxes (auto, three-state), radio buttons
// (auto ones uncheck the others of their WS_GROUP group), group boxes and owner-drawn
// buttons (DrawItem). Mouse and Space press a button; its parent hears BN_CLICKED through
// WM_COMMAND. The check state lives with the window, so an object that subclasses a dialog's
// button sees the state it already had.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)

public:
    CButton();
    ~CButton() override;

    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID);

    UINT GetState() const;
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // Owner-drawn buttons (BS_OWNERDRAW) are drawn here; the default asks the parent
    // (WM_DRAWITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void Click();
    void SetPushed(bool bPushed);
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
