// CTabCtrl: a row (TCS_MULTILINE: rows) of tabs along the top of a display area. A click or
// Left/Right with the focus asks the parent with TCN_SELCHANGING (a non-zero answer keeps the
// current tab), changes the tab and tells TCN_SELCHANGE; TCM_SETCURSEL changes it silently,
// as classic. Items carry a text (TCIF_TEXT), an image index, a state and an lParam.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)

public:
    CTabCtrl();
    ~CTabCtrl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int GetCurSel() const;
    int SetCurSel(int nItem);
    int GetCurFocus() const;
    void SetCurFocus(int nItem);
    int GetRowCount() const;
    BOOL InsertItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    // The user's change to nItem, asked for and told to the parent; false when refused.
    bool UserSelect(int nItem);
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
