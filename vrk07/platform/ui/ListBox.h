// CListBox: a list of plain or owner-drawn items (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE),
// sorted (LBS_SORT) by text or, for owner-drawn items without texts, by CompareItem with the
// same binary insertion as CComboBox. Mouse, Up, Down, Home, End, PageUp, PageDown and
// type-ahead move the selection; with LBS_NOTIFY the parent hears LBN_SELCHANGE and
// LBN_DBLCLK.
//
// Several items may be selected: with LBS_MULTIPLESEL a click or Space toggles an item and the
// keys move only the caret (the focus rectangle); with LBS_EXTENDEDSEL a click or a key
// selects one item, Shift extends from the anchor to it, Ctrl+click and Ctrl+Space toggle one,
// Ctrl with a key moves only the caret, and dragging extends. GetCurSel then answers the caret.
// With LBS_WANTKEYBOARDINPUT keys go to VKeyToItem first (and characters of lists without texts to
// CharToItem): -2 means handled, -1 the default action, an index moves the selection there.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)

public:
    CListBox();
    ~CListBox() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetHorizontalExtent() const { return 0; }
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
    int GetAnchorIndex() const;
    void SetAnchorIndex(int nIndex);
    int GetText(int nIndex, LPTSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int AddString(LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    void ResetContent();
    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    int SelectString(int nStartAfter, LPCTSTR lpszItem);
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    // ---- owner drawing and keyboard hooks (slot order as classic)
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual int VKeyToItem(UINT nKey, UINT nIndex);
    virtual int CharToItem(UINT nKey, UINT nIndex);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
    void Paint();
    int Add(int nIndex, LPARAM lParam, bool bAppend);
    void Remove(int nIndex);
    void Select(int nIndex, bool bNotify);
    // How a click or a key chooses in a list of several selected items.
    enum class Choice
    {
        Caret,     // the caret moves, the selection stays
        Toggle,    // the item flips; anchor and caret move to it
        Single,    // only the item; anchor and caret move to it
        Extend,    // only the items from the anchor to it; the caret moves
        ExtendAdd, // the items from the anchor to it as well
    };
    void Choose(int nIndex, Choice how, bool bNotify);
    bool Multi() const;
    bool SetRange(int nFirst, int nLast, bool bSelect);
    void KeyDown(UINT nVirtKey);
    void Char(UINT nChar);
    bool OwnerDraw() const;
    bool HasStrings() const;
    int ItemHeightOf(int nIndex) const;
    int VisibleCount() const;
    int ItemAt(CPoint pt) const;
    void EnsureVisible(int nIndex);
    void UpdateBar();
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
