// CComboBox: a list with a selection field (CBS_DROPDOWNLIST), an edit field over a drop-down
// list (CBS_DROPDOWN) or an edit field over a list always shown (CBS_SIMPLE), with plain or
// owner-drawn items (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE), sorted (CBS_SORT) by text or,
// for owner-drawn items without texts, by CompareItem.
//
// The edit field is a CEdit child (identifier 1001) that holds the focus for the box. Typing
// in it tells the parent CBN_EDITUPDATE and CBN_EDITCHANGE; the current selection becomes the
// item whose text equals the typed one (or none) and an open list shows the first item that
// starts with it. Choosing an item puts its text into the field, selected. GetWindowText and
// SetWindowText reach the field (a CBS_DROPDOWNLIST box answers the selected item's text);
// CB_LIMITTEXT, CB_GETEDITSEL and CB_SETEDITSEL work on it.
//
// The items live with the window. A sorted list without texts places a new item by binary
// insertion, asking CompareItem about an existing item (itemID1, itemData1) against the new
// one (itemID2 = -1, itemData2): a result above 0 puts the new item before the existing one,
// anything else after it, so equal items keep the order they were added in.
//
// Owner drawing goes through the virtual DrawItem, MeasureItem, CompareItem and DeleteItem; a
// class that does not override them gets the classic owner messages sent to the parent
// (WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM).
//
// The list drops down below the box (above it when there is no room), inside the box's
// top-level window, so it appears in the right place on any screen. Mouse, Up, Down, Home,
// End, PageUp, PageDown, F4, Alt+Down, Alt+Up, type-ahead, Enter and Escape work as classic;
// losing the focus closes it. The parent hears CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP,
// CBN_SELENDOK, CBN_SELENDCANCEL, CBN_SETFOCUS and CBN_KILLFOCUS.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox();
    ~CComboBox() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- items
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetLBText(int nIndex, LPTSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SetExtendedUI(BOOL bExtended = TRUE);
    BOOL GetExtendedUI() const;
    void GetDroppedControlRect(LPRECT lprect) const;
    BOOL GetDroppedState() const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int GetDroppedWidth() const;
    int SetDroppedWidth(UINT nWidth);
    void ShowDropDown(BOOL bShowIt = TRUE);
    int AddString(LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCTSTR lpszString);
    void ResetContent();
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);

    // ---- the edit field (CBS_DROPDOWN, CBS_SIMPLE); CB_ERR for a CBS_DROPDOWNLIST box
    BOOL LimitText(int nMaxChars);
    DWORD GetEditSel() const;
    BOOL SetEditSel(int nStartChar, int nEndChar);
    void Clear();
    void Copy();
    void Cut();
    void Paste();

    // ---- owner drawing (slot order as classic)
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class ComboDropList;
    friend class ComboEdit;
    bool HasEdit() const;
    bool IsSimple() const;
    void LayoutEdit();
    void SetEditText(const char* text);
    void EditChanged(UINT nCode);
    void EditFocus(bool bGained, HWND hOther);
    void PickFromSimpleList(int nIndex);
    void OnCreated();
    void PaintField();
    void DrawOneItem(CDC& dc, int nIndex, const CRect& rc, UINT nState, UINT nAction);
    int Add(int nIndex, LPARAM lParam, bool bAppend);
    void Remove(int nIndex);
    void Select(int nIndex, bool bNotify);
    void Drop(bool bShow);
    void CloseUp(bool bAccept);
    void KeyDown(UINT nVirtKey);
    void KeyDownInList(UINT nVirtKey);
    void TypeAhead(UINT nChar);
    void MoveHot(int nIndex);
    bool OwnerDraw() const;
    bool HasStrings() const;
    int ItemHeightOf(int nIndex) const;
    void LayoutDropList();
    int ListVisibleCount() const;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
