/*
 * Implements a combo box whose item list, selection field and dropped list are all run by this
 * code rather than by the system control. The public calls are turned into CB_* and WM_* messages;
 * DefWindowProc answers them from a ComboState found by window handle, or hands them to private
 * methods such as Add, Select, Drop and CloseUp. The box, its edit field and its list are separate
 * windows that share this state: the field passes list keys to the box, and the list passes mouse
 * picks. Notifications and owner messages run the parent's code, which may destroy the box or
 * change its items, so the handle is kept in a local, tested with IsWindow afterwards, and the
 * state is looked up again.
 */
#include <vrk07/platform/ui/ComboBox.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/ui/Edit.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/ItemList.h>

#include <algorithm>
#include <cstring>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// The dropped list: a child of the box's top-level window, on top of its siblings.
class ComboDropList : public CWnd
{
public:
    explicit ComboDropList(HWND hCombo) : m_hCombo(hCombo) {}
    ~ComboDropList() override
    {
        // The window has to go in this destructor: once it has finished, virtual calls no longer
        // reach this class's WindowProc.
        if (m_hWnd && ::IsWindow(m_hWnd))
            DestroyWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int ItemAt(CPoint pt) const;
    bool m_bMoved = false; // the mouse went over the list since it dropped

private:
    // Finds the box by its handle at each call instead of keeping a pointer. The result is null
    // when the object behind the handle is not a CComboBox, so callers test it.
    CComboBox* Combo() const { return dynamic_cast<CComboBox*>(CWnd::FromHandle(m_hCombo)); }
    void Paint();
    HWND m_hCombo;
};

// The edit field of a CBS_DROPDOWN or CBS_SIMPLE box: a plain edit whose list keys (Up, Down,
// PageUp, PageDown, F4, Alt+Down, Alt+Up, and Enter and Escape while the list is open) belong
// to the box.
class ComboEdit : public CEdit
{
public:
    explicit ComboEdit(HWND hCombo) : m_hCombo(hCombo) {}
    ~ComboEdit() override
    {
        // Destroyed here for the same reason as in ComboDropList: the WindowProc override is still
        // in force.
        if (m_hWnd && ::IsWindow(m_hWnd))
            DestroyWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CComboBox* Combo() const { return dynamic_cast<CComboBox*>(CWnd::FromHandle(m_hCombo)); }
    HWND m_hCombo;
};

namespace {

// WindowProc recognises the field's WM_COMMAND by this id together with the field's window handle.
constexpr UINT kEditId = 1001;

// What one box remembers, kept per window handle and dropped in WM_NCDESTROY. The two child
// windows reach it through the box's handle.
struct ComboState : ControlState
{
    // Besides the items this carries the selection (m_nSel, -1 for none) and the first row shown
    // (m_nTop), for the dropped and the simple list alike.
    ItemList items;
    int itemHeight = 0;  // list items (fixed heights)
    int fieldHeight = 0; // the item in the selection field
    int dropHeight = 0;  // the whole height asked for at creation
    // A lower limit, not a fixed width: the list is as wide as the larger of this and the box, so
    // 0 means the box's own width.
    int droppedWidth = 0;
    // Stays false in a simple box, whose list is shown without being dropped. Code that must tell
    // the two apart asks IsSimple as well.
    bool dropped = false;
    // Exists while the list is dropped, or from creation on in a simple box. Null otherwise, or
    // when its window could not be created.
    std::unique_ptr<ComboDropList> list;
    // Null in a CBS_DROPDOWNLIST box. DefWindowProc uses its presence to decide who answers text,
    // focus and clipboard messages.
    std::unique_ptr<ComboEdit> edit;
    // EditChanged returns at once while this is set, so such a text is not taken for typing.
    bool settingText = false; // the box itself sets the field's text
    // The highlighted row of the dropped list, -1 for none. Moving it leaves m_nSel alone until
    // CloseUp(true) accepts it.
    int hot = -1;
    // Also true while the edit field holds the focus, because EditFocus counts that as the box's
    // own.
    bool focused = false;
    bool extendedUI = false;
    // The characters TypeAhead has collected so far, and below them the time of the last one; a
    // long enough pause starts a new word.
    std::string typed;
    DWORD typedTime = 0;
    // Nonzero while an owner message is with the parent. The four owner methods then send nothing,
    // so a parent that calls one of them back from its handler does not start an endless loop.
    int ownerGuard = 0;
    // What the parent answered for the part being painted (WM_CTLCOLOR*).
    HBRUSH back = nullptr;
    // Goes with the brush: DrawOneItem reads it only while back is set and otherwise takes the
    // system's window text colour.
    COLORREF text = 0;
    ~ComboState() override
    {
        // The child windows are destroyed before any member of the state is torn down.
        list.reset();
        edit.reset();
    }
};

// Gives a reference, so it cannot report that there is no state. Code that may run without one,
// such as WM_NCDESTROY and the child windows, calls FindState and tests for null.
ComboState& S(HWND h)
{
    return State<ComboState>(h);
}

// A box is fieldHeight + 2 * kEdge + 2 high: a field of 15 makes a window of 15 + 4 + 2 = 21.
// OnCreated, LayoutEdit, PaintField and CB_SETITEMHEIGHT must all keep to this sum.
constexpr int kEdge = 2; // the sunken edge
// The longest pause between two characters that still lets the second extend the first.
constexpr int kTypeAheadMs = 1000;

} // namespace

CComboBox::CComboBox() = default;

// A handle that now maps to another object is left alone.
CComboBox::~CComboBox()
{
    // The window goes while this object can still hear it (its items' DeleteItem).
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandle(m_hWnd) == this)
        DestroyWindow();
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, "COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CComboBox::PreCreateWindow(CREATESTRUCT& cs)
{
    vrk::ui::DefaultClass(cs, "COMBOBOX");
    // The scroll bar styles are the dropped list's (it shows a bar when it needs one).
    cs.style &= ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// the classic calls, as messages

int CComboBox::GetCount() const
{
    // Sent as a message instead of read from the state, so that this call and a CB_GETCOUNT from
    // other code take the same path.
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0));
}
int CComboBox::GetCurSel() const
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)) : CB_ERR;
}
// An index out of range, -1 included, clears the selection and returns CB_ERR, so CB_ERR is the
// normal answer when clearing. No CBN_SELCHANGE is sent for a change made this way.
int CComboBox::SetCurSel(int nSelect)
{
    return m_hWnd ? static_cast<int>(
                        ::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0))
                  : CB_ERR;
}
// Failure is CB_ERR cast to DWORD_PTR, so an item whose data is -1 looks the same as a bad index.
DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return m_hWnd ? static_cast<DWORD_PTR>(
                        ::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0))
                  : static_cast<DWORD_PTR>(CB_ERR);
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return m_hWnd
               ? static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                                static_cast<LPARAM>(dwItemData)))
               : CB_ERR;
}
void* CComboBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}
int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return m_hWnd
               ? static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                                reinterpret_cast<LPARAM>(lpszText)))
               : CB_ERR;
}
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int n = GetLBTextLen(nIndex);
    // Covers both an empty item and CB_ERR for a bad index; the caller gets an empty string in
    // either case.
    if (n <= 0) {
        rString.Empty();
        return;
    }
    // GetBuffer(n) leaves room for n characters and the terminator that the copy adds.
    LPTSTR buf = rString.GetBuffer(n);
    int got = GetLBText(nIndex, buf);
    // A negative length would tell ReleaseBuffer to look for the terminator itself, so a failed
    // copy is passed on as length 0.
    rString.ReleaseBuffer(got < 0 ? 0 : got);
}
int CComboBox::GetLBTextLen(int nIndex) const
{
    return m_hWnd ? static_cast<int>(
                        ::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0))
                  : CB_ERR;
}
// Index -1 means the selection field. Any other index means the list, where just a
// CBS_OWNERDRAWVARIABLE box keeps a height per item; in other boxes it sets the height of all
// rows. Heights outside 1 to 255 are refused with CB_ERR.
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CComboBox::GetItemHeight(int nIndex) const
{
    return m_hWnd ? static_cast<int>(
                        ::SendMessage(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0))
                  : CB_ERR;
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_FINDSTRINGEXACT,
                                                   static_cast<WPARAM>(nIndexStart),
                                                   reinterpret_cast<LPARAM>(lpszFind)))
                  : CB_ERR;
}
int CComboBox::SetExtendedUI(BOOL bExtended)
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0));
}
BOOL CComboBox::GetExtendedUI() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETEXTENDEDUI, 0, 0));
}
void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}
int CComboBox::GetTopIndex() const
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETTOPINDEX, 0, 0));
}
int CComboBox::SetTopIndex(int nIndex)
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0));
}
int CComboBox::GetDroppedWidth() const
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0));
}
// Stores the width and returns the value kept; a list that is already open takes it up at its next
// layout.
int CComboBox::SetDroppedWidth(UINT nWidth)
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0));
}
void CComboBox::ShowDropDown(BOOL bShowIt)
{
    ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0);
}
int CComboBox::AddString(LPCTSTR lpszString)
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0,
                                                   reinterpret_cast<LPARAM>(lpszString)))
                  : CB_ERR;
}
// Returns the number of items left, not the index that was removed.
int CComboBox::DeleteString(UINT nIndex)
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0)) : CB_ERR;
}
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_INSERTSTRING,
                                                   static_cast<WPARAM>(nIndex),
                                                   reinterpret_cast<LPARAM>(lpszString)))
                  : CB_ERR;
}
void CComboBox::ResetContent()
{
    ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0);
}
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_FINDSTRING,
                                                   static_cast<WPARAM>(nStartAfter),
                                                   reinterpret_cast<LPARAM>(lpszString)))
                  : CB_ERR;
}
// Selects the item found without sending CBN_SELCHANGE. When nothing matches, the selection stays
// as it was.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, CB_SELECTSTRING,
                                                   static_cast<WPARAM>(nStartAfter),
                                                   reinterpret_cast<LPARAM>(lpszString)))
                  : CB_ERR;
}

// ---------------------------------------------------------------------------------------------
// owner drawing: the defaults are the classic owner messages to the parent

void CComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HWND parent = ::GetParent(m_hWnd);
    ComboState& s = S(m_hWnd);
    // With the guard at 1, a nested call to this or another owner method ends here without a
    // message. An override that draws the item itself needs neither the parent nor the guard.
    if (parent && lpDrawItemStruct && s.ownerGuard == 0) {
        ++s.ownerGuard;
        ::SendMessage(parent, WM_DRAWITEM, lpDrawItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpDrawItemStruct));
        --S(lpDrawItemStruct->hwndItem).ownerGuard;
    }
}

// The answer comes back in the struct's itemHeight. With no parent, or in a nested call, the
// struct is left untouched and the height the caller proposed stands.
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    HWND parent = ::GetParent(m_hWnd);
    ComboState& s = S(m_hWnd);
    if (parent && lpMeasureItemStruct && s.ownerGuard == 0) {
        HWND h = m_hWnd;
        ++s.ownerGuard;
        ::SendMessage(parent, WM_MEASUREITEM, lpMeasureItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpMeasureItemStruct));
        --S(h).ownerGuard;
    }
}

// The result is the parent's ordering of the two items, negative, zero or positive. Without a
// parent, or in a nested call, 0 makes them count as equal.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    HWND parent = ::GetParent(m_hWnd);
    ComboState& s = S(m_hWnd);
    if (!parent || !lpCompareItemStruct || s.ownerGuard != 0)
        return 0;
    HWND h = m_hWnd;
    ++s.ownerGuard;
    LRESULT r = ::SendMessage(parent, WM_COMPAREITEM, lpCompareItemStruct->CtlID,
                              reinterpret_cast<LPARAM>(lpCompareItemStruct));
    --S(h).ownerGuard;
    return static_cast<int>(r);
}

// Called by Remove while the item is still in the list, so the parent can free whatever it
// attached as item data.
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    HWND parent = ::GetParent(m_hWnd);
    ComboState& s = S(m_hWnd);
    if (parent && lpDeleteItemStruct && s.ownerGuard == 0) {
        HWND h = m_hWnd;
        ++s.ownerGuard;
        ::SendMessage(parent, WM_DELETEITEM, lpDeleteItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpDeleteItemStruct));
        --S(h).ownerGuard;
    }
}

// ---------------------------------------------------------------------------------------------
// behaviour

bool CComboBox::OwnerDraw() const
{
    return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// An owner-drawn box without CBS_HASSTRINGS has data values but no texts: its field is then set to
// an empty string, and TypeAhead does nothing.
bool CComboBox::HasStrings() const
{
    return !OwnerDraw() || (GetStyle() & CBS_HASSTRINGS) != 0;
}

int CComboBox::ItemHeightOf(int nIndex) const
{
    ComboState& s = S(m_hWnd);
    // Only variable boxes keep a height per item; an index that is not in the list falls through
    // to the common height.
    if (GetStyle() & CBS_OWNERDRAWVARIABLE)
        if (const ListItem* it = s.items.At(nIndex))
            return std::max(1, it->height);
    // At least 1, even if the owner measured 0, so that each row takes up room in painting and hit
    // testing.
    return std::max(1, s.itemHeight);
}

void CComboBox::OnCreated()
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    // Rows drawn by the box get 2 pixels more than the font's line, so a line of 13 gives 15. An
    // owner is offered the bare 13 and may change it.
    int proposed = FontLineHeight(h) + (OwnerDraw() ? 0 : 2);
    s.itemHeight = proposed;
    s.fieldHeight = proposed;
    CRect wr;
    GetWindowRect(&wr);
    // Must be read before the window is shrunk to its field below. ListVisibleCount later works
    // out the dropped list's room from it.
    s.dropHeight = wr.Height();
    if (OwnerDraw()) {
        // The first question is about the selection field, which WM_MEASUREITEM marks by item
        // index -1.
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX,
                              static_cast<UINT>(GetDlgCtrlID()),
                              static_cast<UINT>(-1),
                              static_cast<UINT>(wr.Width()),
                              static_cast<UINT>(proposed),
                              0};
        MeasureItem(&mis);
        // MeasureItem ran the parent's code, and the box may be gone.
        if (!::IsWindow(h))
            return;
        // The same upper limit as in CB_SETITEMHEIGHT: an answer of 300 becomes 255.
        S(h).fieldHeight = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
        // A fixed box asks once, for item 0, and uses the answer for all rows. A variable box has
        // no items yet; Add measures each one as it arrives.
        if (GetStyle() & CBS_OWNERDRAWFIXED) {
            MEASUREITEMSTRUCT m2{ODT_COMBOBOX,
                                 static_cast<UINT>(GetDlgCtrlID()),
                                 0,
                                 static_cast<UINT>(wr.Width()),
                                 static_cast<UINT>(proposed),
                                 0};
            MeasureItem(&m2);
            if (!::IsWindow(h))
                return;
            S(h).itemHeight = static_cast<int>(std::min<UINT>(m2.itemHeight, 255));
        }
    }
    if (HasEdit()) {
        ComboState& st = S(h);
        st.edit = std::make_unique<ComboEdit>(h);
        // Created 1 by 1 pixel; LayoutEdit below gives it its real place.
        DWORD es = WS_CHILD | WS_VISIBLE | ((GetStyle() & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        if (!st.edit->CreateEx(0, "EDIT", "", es, 0, 0, 1, 1, h,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)))) {
            // A null pointer is how the rest of the code knows that there is no field, so a failed
            // window must not leave an object behind.
            st.edit.reset();
        } else if (!IsWindowEnabled()) {
            // WM_ENABLE is passed on only once the field exists, so a box that was created
            // disabled has to disable it here.
            st.edit->EnableWindow(FALSE);
        }
    }
    if (IsSimple()) {
        // The list is always shown, inside the box under the field.
        ComboState& st = S(h);
        st.list = std::make_unique<ComboDropList>(h);
        if (!st.list->CreateEx(0, "AfxWnd", "", WS_CHILD | WS_BORDER | WS_VISIBLE, 0, 0, 1, 1, h,
                               nullptr))
            st.list.reset();
        // A simple box keeps the height it was created with, because its list lives inside it.
        LayoutEdit();
        return;
    }
    // The window is as high as its selection field; the rest of the height asked for is the
    // dropped list's.
    CRect r = wr;
    // wr is in screen coordinates, while SetWindowPos places a child window in its parent's.
    if (CWnd* p = GetParent())
        p->ScreenToClient(&r);
    ::SetWindowPos(h, nullptr, r.left, r.top, r.Width(), S(h).fieldHeight + 2 * kEdge + 2,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The resize may already have laid out the field through WM_SIZE; this call covers a box whose
    // size did not change.
    LayoutEdit();
}

// CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST are the values 1, 2 and 3 of one two-bit number,
// not separate flags. The masked value therefore has to be compared as a whole; a plain nonzero
// test would hold for all three.
bool CComboBox::HasEdit() const
{
    return (GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

bool CComboBox::IsSimple() const
{
    return (GetStyle() & CBS_DROPDOWNLIST) == CBS_SIMPLE;
}

// The field over the button's left (CBS_DROPDOWN) or along the top (CBS_SIMPLE); a simple
// box's list takes the rest of the window.
void CComboBox::LayoutEdit()
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    CRect c;
    GetClientRect(&c);
    int fieldH = s.fieldHeight + 2 * kEdge + 2;
    if (s.edit && s.edit->m_hWnd) {
        CRect e;
        if (IsSimple()) {
            // The field sits 3 pixels (kEdge + 1) in from each side. With a fieldHeight of 15,
            // fieldH is 21 and the edit runs from 3 to 18, which is 15 again.
            e = CRect(c.left + kEdge + 1, c.top + kEdge + 1, c.right - kEdge - 1,
                      std::min(c.bottom, fieldH) - kEdge - 1);
        } else {
            // The button is as wide as a scroll bar, but no wider than the space between the
            // edges, so a very narrow box yields 0 rather than a negative width.
            int bw = std::min(::GetSystemMetrics(SM_CXVSCROLL), std::max(0, c.Width() - 2 * kEdge));
            e = CRect(c.left + kEdge + 1, c.top + kEdge + 1, c.right - kEdge - bw - 1,
                      c.bottom - kEdge - 1);
        }
        // In a tiny window the insets cross each other; this turns a negative size into an empty
        // one.
        e.right = std::max(e.left, e.right);
        e.bottom = std::max(e.top, e.bottom);
        ::SetWindowPos(s.edit->m_hWnd, nullptr, e.left, e.top, e.Width(), e.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (IsSimple() && s.list && s.list->m_hWnd) {
        // In a box too short for its field the list starts at the bottom edge and gets height 0.
        int top = std::min(c.bottom, fieldH + 1);
        ::SetWindowPos(s.list->m_hWnd, nullptr, 0, top, c.Width(), std::max(0, c.bottom - top),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        int n = s.items.Count();
        // Counted after the move above, since for a simple box the count comes from the list's
        // client area.
        int visible = ListVisibleCount();
        // Keeps the last page full: with 20 items and 8 visible the first row can be at most 12.
        s.items.m_nTop = std::clamp(s.items.m_nTop, 0, std::max(0, n - visible));
        bool bar = n > visible;
        DWORD st = static_cast<DWORD>(::GetWindowLong(s.list->m_hWnd, GWL_STYLE));
        DWORD want = bar ? (st | WS_VSCROLL) : (st & ~WS_VSCROLL);
        // The style is written only when the need for a bar has changed.
        if (want != st)
            ::SetWindowLong(s.list->m_hWnd, GWL_STYLE, static_cast<LONG>(want));
        if (bar) {
            // With a range of 0 to n - 1 and a page of visible rows, the thumb stops at n -
            // visible, the same limit as the clamp above.
            SCROLLINFO si{sizeof(SCROLLINFO),         SIF_ALL,        0, n - 1,
                          static_cast<UINT>(visible), s.items.m_nTop, 0};
            ::SetScrollInfo(s.list->m_hWnd, SB_VERT, &si, TRUE);
        }
        s.list->Invalidate(TRUE);
    }
}

// The box's own change of the field's text: no CBN_EDITCHANGE, the whole text selected.
void CComboBox::SetEditText(const char* text)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    // A CBS_DROPDOWNLIST box has no field; it paints its selected item itself.
    if (!s.edit || !s.edit->m_hWnd)
        return;
    HWND e = s.edit->m_hWnd;
    // Setting the text can make the field send EN_UPDATE and EN_CHANGE before the call returns, so
    // the flag has to be up around it.
    s.settingText = true;
    ::SetWindowText(e, text ? text : "");
    if (::IsWindow(h))
        S(h).settingText = false;
    if (::IsWindow(e))
        ::SendMessage(e, EM_SETSEL, 0, -1);
}

// The user changed the field: the selection follows the text.
void CComboBox::EditChanged(UINT nCode)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    // The box caused this change itself, and whoever called SetEditText looks after the selection.
    if (s.settingText)
        return;
    // EN_UPDATE comes before the new text is shown and is only passed on; the matching waits for
    // EN_CHANGE.
    if (nCode == EN_UPDATE) {
        NotifyParent(h, CBN_EDITUPDATE);
        return;
    }
    CString text;
    if (s.edit)
        s.edit->GetWindowText(text);
    if (HasStrings()) {
        // Only a whole match selects; a match of the beginning merely guides the list. With the
        // items "Red" and "Green", typing "Gr" makes m_nSel -1 and near 1, and typing "Green"
        // makes both 1.
        s.items.m_nSel = s.items.FindText(-1, text, true);
        int near = text.IsEmpty() ? -1 : s.items.FindText(-1, text, false);
        if (s.dropped) {
            s.hot = near;
            if (near >= 0) {
                int visible = ListVisibleCount();
                // The open list scrolls only if the match is out of sight, and then shows it as
                // the top row.
                if (near < s.items.m_nTop || near >= s.items.m_nTop + visible)
                    s.items.m_nTop = near;
            }
            LayoutDropList();
        } else if (IsSimple() && near >= 0) {
            // LayoutEdit clamps this, so a match near the end does not leave the last page half
            // empty.
            s.items.m_nTop = near;
            LayoutEdit();
        } else if (IsSimple()) {
            LayoutEdit();
        }
    }
    // Sent last, so a parent that asks for the selection in its handler gets the one that fits the
    // new text.
    NotifyParent(h, CBN_EDITCHANGE);
}

void CComboBox::EditFocus(bool bGained, HWND hOther)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    if (bGained) {
        // The focus came back from the box itself, and the parent has already had its
        // CBN_SETFOCUS.
        if (s.focused)
            return;
        s.focused = true;
        Invalidate(FALSE);
        NotifyParent(h, CBN_SETFOCUS);
        return;
    }
    // The focus going to the box itself (it hands it straight back) is no loss.
    if (hOther == h || !s.focused)
        return;
    // Leaving the box cancels the open list, so the parent hears CBN_SELENDCANCEL and CBN_CLOSEUP
    // before CBN_KILLFOCUS.
    if (s.dropped)
        CloseUp(false);
    // The notifications sent by CloseUp may have ended the box.
    if (!::IsWindow(h))
        return;
    S(h).focused = false;
    Invalidate(FALSE);
    NotifyParent(h, CBN_KILLFOCUS);
}

void CComboBox::PickFromSimpleList(int nIndex)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    // ItemAt returns -1 for a point that is on no row; it is dropped here, and the selection
    // stays.
    if (!s.items.Valid(nIndex))
        return;
    // The focus moves first, so the parent hears CBN_SETFOCUS before CBN_SELCHANGE. Either may
    // destroy the box, hence the test before Select.
    if (s.edit && ::GetFocus() != s.edit->m_hWnd)
        s.edit->SetFocus();
    if (!::IsWindow(h))
        return;
    Select(nIndex, true);
}

// Serves both CB_ADDSTRING (bAppend true) and CB_INSERTSTRING (bAppend false). The item list picks
// the final position from the style and the index, and that position is what the caller gets back.
int CComboBox::Add(int nIndex, LPARAM lParam, bool bAppend)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    int at = s.items.AddOrInsert(nIndex, ItemList::FromParam(lParam, HasStrings()), bAppend,
                                 (GetStyle() & CBS_SORT) != 0, HasStrings(), ODT_COMBOBOX, id, h,
                                 [this](LPCOMPAREITEMSTRUCT cis) { return CompareItem(cis); });
    // -2 stands for lack of memory or space; any other negative value is a plain error.
    if (at < 0)
        return at == -2 ? CB_ERRSPACE : CB_ERR;
    // Measured after the insertion, because the owner is told the item's final index and data.
    if (GetStyle() & CBS_OWNERDRAWVARIABLE) {
        ListItem* it = s.items.At(at);
        CRect wr;
        GetClientRect(&wr);
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX,
                              static_cast<UINT>(GetDlgCtrlID()),
                              static_cast<UINT>(at),
                              static_cast<UINT>(wr.Width()),
                              static_cast<UINT>(s.itemHeight),
                              it->data};
        MeasureItem(&mis);
        if (!::IsWindow(h))
            return CB_ERR;
        // The parent's handler may have changed the list, so the item is fetched again by index
        // rather than through the earlier pointer.
        if (ListItem* again = S(h).items.At(at))
            again->height = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
    }
    if (S(h).dropped)
        LayoutDropList();
    return at;
}

void CComboBox::Remove(int nIndex)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    const ListItem* it = s.items.At(nIndex);
    if (!it)
        return;
    // The owner hears of each item in an owner-drawn box, but in other boxes only of items that
    // carry nonzero data.
    if (OwnerDraw() || it->data != 0) {
        DELETEITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID()),
                             static_cast<UINT>(nIndex), h, it->data};
        // Sent before the deletion, and dis holds its own copy of the data, so the owner sees the
        // item as it was.
        DeleteItem(&dis);
        if (!::IsWindow(h))
            return;
    }
    ComboState& s2 = S(h);
    int oldSel = s2.items.m_nSel;
    s2.items.Delete(nIndex);
    // Keeps the highlight on the same item: with hot at 5, removing item 2 makes it 4, and
    // removing item 5 itself makes it -1.
    if (s2.hot == nIndex)
        s2.hot = -1;
    else if (s2.hot > nIndex)
        --s2.hot;
    (void)oldSel;
    Invalidate(FALSE);
    if (s2.dropped)
        LayoutDropList();
}

// Changes the selection for both program calls and user input; bNotify marks the latter. An index
// that is out of range clears the selection.
void CComboBox::Select(int nIndex, bool bNotify)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    int n = s.items.Valid(nIndex) ? nIndex : -1;
    // Selecting the current item again does nothing: no notification, and any text in the field is
    // left as it is.
    if (s.items.m_nSel == n)
        return;
    s.items.m_nSel = n;
    Invalidate(FALSE);
    if (s.edit) {
        const ListItem* it = s.items.At(n);
        // Clearing the selection empties the field too. SetEditText keeps this from coming back as
        // a user's change.
        SetEditText(it && HasStrings() ? it->text.c_str() : "");
        if (!::IsWindow(h))
            return;
        if (IsSimple() && n >= 0) {
            ComboState& s2 = S(h);
            int visible = ListVisibleCount();
            // Scrolls no further than needed: with rows 0 to 7 visible, selecting 10 gives 10 - 8
            // + 1 = 3, so rows 3 to 10 show.
            if (n < s2.items.m_nTop)
                s2.items.m_nTop = n;
            else if (n >= s2.items.m_nTop + visible)
                s2.items.m_nTop = n - visible + 1;
            LayoutEdit();
        }
    }
    // Comes after the field has its new text, so the parent's handler reads matching text and
    // selection.
    if (bNotify)
        NotifyParent(h, CBN_SELCHANGE);
}

// Counts the rows that fit, starting at m_nTop. Where heights vary the result depends on that row,
// so it has to be asked again after scrolling.
int CComboBox::ListVisibleCount() const
{
    ComboState& s = S(m_hWnd);
    int n = s.items.Count();
    CRect wr;
    GetWindowRect(&wr);
    // What the requested height leaves under the box, less 2 for the list's border. A box asked
    // for at 200 and shrunk to 21 has 177 left, which is 11 rows of 15 (165); a twelfth would need
    // 180.
    int avail = std::max(0, s.dropHeight - wr.Height() - 2);
    if (IsSimple()) {
        CRect lc(0, 0, 0, 0);
        if (s.list && s.list->m_hWnd)
            s.list->GetClientRect(&lc);
        // A simple list has a real window already, so its client height is used instead.
        avail = lc.Height();
    }
    int shown = 0, used = 0;
    for (int i = std::max(0, s.items.m_nTop); i < n; ++i) {
        int ih = ItemHeightOf(i);
        // The first row counts even if it is taller than the room, so a large item can still be
        // shown.
        if (shown > 0 && used + ih > avail)
            break;
        used += ih;
        ++shown;
    }
    // At least 1, also for an empty list, so that page sizes and scroll sums built on it stay
    // positive.
    return std::max(1, shown);
}

void CComboBox::LayoutDropList()
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    // Makes the call harmless while CloseUp has already taken the list away, or when the window
    // was not created.
    if (!s.list || !s.list->m_hWnd)
        return;
    int n = s.items.Count();
    // Done before the count, which starts at m_nTop; items may have been removed since the last
    // layout.
    if (s.items.m_nTop > std::max(0, n - 1))
        s.items.m_nTop = std::max(0, n - 1);
    int visible = ListVisibleCount();
    if (s.items.m_nTop + visible > n)
        s.items.m_nTop = std::max(0, n - visible);
    // The window is made just high enough for the rows it shows, so a short list leaves no blank
    // space.
    int height = 0;
    for (int i = s.items.m_nTop; i < s.items.m_nTop + visible && i < n; ++i)
        height += ItemHeightOf(i);
    // An empty list still opens, one row high.
    if (n == 0)
        height = std::max(1, s.itemHeight);
    bool bar = n > visible;
    HWND top = ::GetParent(h);
    // Climbs to the first window that is not a child. The list is a child of that window, which
    // lets it reach beyond the box's own parent, but not beyond the top-level window's client
    // area.
    while (top && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD))
        top = ::GetParent(top);
    CRect wr;
    GetWindowRect(&wr);
    CRect area;
    ::GetClientRect(top, &area);
    POINT origin{0, 0};
    ::ClientToScreen(top, &origin);
    int width = std::max(wr.Width(), s.droppedWidth);
    // One pixel of border above and one below.
    int fullH = height + 2;
    int x = wr.left - origin.x;
    int y = wr.bottom - origin.y;
    // Below the box when it fits in the window, above it when that fits better.
    if (y + fullH > area.bottom) {
        // In a client area 300 high, a box from 250 to 271 with a list of 152 would reach 423;
        // above it the list starts at 250 - 152 = 98. If neither side has room, the list is set
        // against the bottom edge and may cover the box.
        int above = wr.top - origin.y - fullH;
        if (above >= 0)
            y = above;
        else
            y = std::max(0, area.bottom - fullH);
    }
    // Moves the list left until it fits. If it is wider than the client area, it starts at 0.
    x = std::min(std::max(0, x), std::max(0, area.right - width));
    DWORD st = static_cast<DWORD>(::GetWindowLong(s.list->m_hWnd, GWL_STYLE));
    st = bar ? (st | WS_VSCROLL) : (st & ~WS_VSCROLL);
    ::SetWindowLong(s.list->m_hWnd, GWL_STYLE, static_cast<LONG>(st));
    ::SetWindowPos(s.list->m_hWnd, HWND_TOP, x, y, width, fullH, SWP_NOACTIVATE);
    if (bar) {
        SCROLLINFO si{sizeof(SCROLLINFO),         SIF_ALL,        0, n - 1,
                      static_cast<UINT>(visible), s.items.m_nTop, 0};
        ::SetScrollInfo(s.list->m_hWnd, SB_VERT, &si, TRUE);
    }
    s.list->Invalidate(TRUE);
}

void CComboBox::Drop(bool bShow)
{
    HWND h = m_hWnd;
    // Asking for the state the box is already in sends no notifications.
    if (bShow == (S(h).dropped))
        return;
    if (!bShow) {
        CloseUp(false);
        return;
    }
    // A simple list is on show all the time, so there is nothing to drop.
    if (!IsWindowEnabled() || IsSimple())
        return;
    NotifyParent(h, CBN_DROPDOWN); // the parent may still fill the list
    if (!::IsWindow(h))
        return;
    // Fetched only after the notification, and the items are read from here on, so whatever the
    // parent added in its handler is included.
    ComboState& s = S(h);
    HWND top = ::GetParent(h);
    while (top && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD))
        top = ::GetParent(top);
    if (!top)
        return;
    // Opens with the selected item highlighted.
    s.hot = s.items.m_nSel;
    if (s.hot < 0 && s.edit && HasStrings()) {
        // The list opens on the first item that starts with what was typed.
        CString text;
        s.edit->GetWindowText(text);
        if (!text.IsEmpty())
            s.hot = s.items.FindText(-1, text, false);
    }
    s.items.m_nTop = 0;
    s.list = std::make_unique<ComboDropList>(h);
    // Floating: above every other window of the dialog, and none paints over it.
    if (!s.list->CreateEx(WS_EX_TOPMOST, "AfxWnd", "", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS, 0, 0,
                          1, 1, top, nullptr)) {
        // With dropped still false and list null again, the box simply remains closed.
        s.list.reset();
        return;
    }
    s.dropped = true;
    // The list was created hidden and 1 by 1 pixel. It is sized and scrolled before it is shown,
    // so it does not flash up in the wrong place.
    LayoutDropList();
    if (s.hot >= 0) {
        // The least scrolling that shows the selected item.
        int visible = ListVisibleCount();
        // With 8 rows visible, item 10 gives 10 - 8 + 1 = 3, while item 4 gives a negative number
        // and the list stays at 0. The second layout is needed because the first one measured from
        // row 0.
        s.items.m_nTop = std::max(0, s.hot - visible + 1);
        LayoutDropList();
    }
    ::ShowWindow(s.list->m_hWnd, SW_SHOWNA);
    Invalidate(FALSE);
}

// Ends the dropped state: bAccept takes the highlighted row as the selection, otherwise m_nSel
// stays. The parent hears CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then CBN_SELCHANGE
// if the selection changed.
void CComboBox::CloseUp(bool bAccept)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    if (!s.dropped)
        return;
    // Cleared before anything is sent, so a second CloseUp from inside a handler, for instance
    // through a loss of focus, returns at once.
    s.dropped = false;
    int chosen = s.hot;
    int before = s.items.m_nSel;
    // Accepting the item that was already selected, or accepting with nothing highlighted, does
    // not count as a change.
    bool changed = bAccept && chosen >= 0 && chosen != before;
    if (changed)
        s.items.m_nSel = chosen;
    // The local takes over the window. The box is rid of its list from here on, and each early
    // return below still destroys it.
    std::unique_ptr<ComboDropList> list = std::move(s.list);
    s.hot = -1;
    Invalidate(FALSE);
    if (bAccept && chosen >= 0 && s.edit) {
        // The chosen item's text goes into the field, also when it was already selected
        // (what was typed gives way to it).
        const ListItem* it = s.items.At(chosen);
        SetEditText(it && HasStrings() ? it->text.c_str() : "");
        if (!::IsWindow(h))
            return;
    }
    NotifyParent(h, bAccept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // Destroyed explicitly here so that the list is gone from the screen when the parent gets
    // CBN_CLOSEUP.
    list.reset();
    if (!::IsWindow(h))
        return;
    NotifyParent(h, CBN_CLOSEUP);
    if (changed && ::IsWindow(h))
        NotifyParent(h, CBN_SELCHANGE);
}

// Moves the highlight while the list is open, but selects and notifies at once while it is closed.
void CComboBox::MoveHot(int nIndex)
{
    ComboState& s = S(m_hWnd);
    int n = s.items.Count();
    if (n == 0)
        return;
    // Lets callers pass indexes beyond the ends: Up on item 0 asks for -1 and stays at 0. The test
    // above is needed because an empty list has no valid range to clamp to.
    nIndex = std::clamp(nIndex, 0, n - 1);
    if (s.dropped) {
        if (s.hot == nIndex)
            return;
        s.hot = nIndex;
        // The same least scrolling as in Select.
        int visible = ListVisibleCount();
        if (nIndex < s.items.m_nTop)
            s.items.m_nTop = nIndex;
        else if (nIndex >= s.items.m_nTop + visible)
            s.items.m_nTop = nIndex - visible + 1;
        LayoutDropList();
    } else {
        Select(nIndex, true);
    }
}

// Entry point for keys from the box and, through ComboEdit, from the field. It adds what a field
// needs around KeyDownInList.
void CComboBox::KeyDown(UINT nVirtKey)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    if (s.edit && s.dropped &&
        (nVirtKey == VK_UP || nVirtKey == VK_DOWN || nVirtKey == VK_PRIOR || nVirtKey == VK_NEXT)) {
        // In an open list under a field, the field shows the item the keys reach.
        int before = s.hot;
        KeyDownInList(nVirtKey);
        if (!::IsWindow(h))
            return;
        ComboState& s2 = S(h);
        // Only a real move rewrites the field, so Up on the first row leaves typed text in place.
        if (s2.hot != before && s2.hot >= 0) {
            const ListItem* it = s2.items.At(s2.hot);
            SetEditText(it && HasStrings() ? it->text.c_str() : "");
        }
        return;
    }
    // These keys open or close a list, which a simple box cannot do.
    if (IsSimple() && (nVirtKey == VK_F4 || nVirtKey == VK_RETURN || nVirtKey == VK_ESCAPE))
        return;
    KeyDownInList(nVirtKey);
}

void CComboBox::KeyDownInList(UINT nVirtKey)
{
    ComboState& s = S(m_hWnd);
    // Keys count from the highlight in an open list and from the selection in a closed box.
    int cur = s.dropped ? s.hot : s.items.m_nSel;
    int n = s.items.Count();
    // One row less than a page, so that a row of the old page stays in view: 8 visible rows move
    // by 7.
    int page = std::max(1, ListVisibleCount() - 1);
    switch (nVirtKey) {
    case VK_UP:
    case VK_LEFT:
        // With no current item, each of the relative keys goes to the first one, whatever its
        // direction.
        MoveHot(cur < 0 ? 0 : cur - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        MoveHot(cur < 0 ? 0 : cur + 1);
        break;
    case VK_HOME:
        MoveHot(0);
        break;
    case VK_END:
        // For an empty list this is -1, which MoveHot discards.
        MoveHot(n - 1);
        break;
    case VK_PRIOR:
        MoveHot(cur < 0 ? 0 : cur - page);
        break;
    case VK_NEXT:
        MoveHot(cur < 0 ? 0 : cur + page);
        break;
    case VK_F4:
        if (s.dropped)
            CloseUp(true);
        else
            Drop(true);
        break;
    case VK_RETURN:
        if (s.dropped)
            CloseUp(true);
        break;
    case VK_ESCAPE:
        if (s.dropped)
            CloseUp(false);
        break;
    default:
        break;
    }
}

void CComboBox::TypeAhead(UINT nChar)
{
    // Enter, Escape, Backspace and the like also arrive as WM_CHAR and must not become part of the
    // search.
    if (nChar < 0x20 || nChar == 0x7F)
        return;
    HWND h = m_hWnd;
    ComboState& s = S(h);
    if (!HasStrings())
        return;
    DWORD now = ::GetMessageTime();
    // The unsigned difference stays right when the message clock wraps around to 0.
    if (now - s.typedTime > static_cast<DWORD>(kTypeAheadMs))
        s.typed.clear();
    s.typedTime = now;
    // Characters from 0x80 up are not added, though they do restart the pause.
    if (nChar < 0x80)
        s.typed += static_cast<char>(nChar);
    int cur = s.dropped ? s.hot : s.items.m_nSel;
    // A repeated single letter cycles through the items that start with it.
    bool same = s.typed.size() > 1 && s.typed.find_first_not_of(s.typed[0]) == std::string::npos;
    const std::string key = same ? s.typed.substr(0, 1) : s.typed;
    // The search begins after start. Among "sand", "sea", "sky" with "sand" current, "s" moves on
    // to "sea"; a following "e" searches for "se" from one row earlier, so "sea" may match again
    // and stays. Typing "s" twice instead searches for "s" after "sea" and reaches "sky".
    int start = (s.typed.size() == 1 || same) ? cur : cur - 1;
    int found = s.items.FindText(start, key.c_str(), false);
    // With no match the current item stays.
    if (found >= 0)
        MoveHot(found);
}

// Draws one row, both for the selection field (PaintField, with ODS_COMBOBOXEDIT) and for the list
// (ComboDropList::Paint). The caller sets the font and puts the parent's colours into the state
// first.
void CComboBox::DrawOneItem(CDC& dc, int nIndex, const CRect& rc, UINT nState, UINT nAction)
{
    HWND h = m_hWnd;
    ComboState& s = S(h);
    const ListItem* it = s.items.At(nIndex);
    const COLORREF text = s.back ? s.text : Sys(COLOR_WINDOWTEXT);
    COLORREF oldText = dc.SetTextColor(text);
    COLORREF oldBk = dc.SetBkColor(Sys(COLOR_WINDOW));
    auto fillBack = [&](const CRect& r) {
        if (s.back)
            ::FillRect(dc.GetSafeHdc(), &r, s.back);
        else
            dc.FillSolidRect(&r, Sys(COLOR_WINDOW));
    };
    if (OwnerDraw()) {
        // The owner finds a background already filled in the parent's colour and need not erase
        // it.
        if (it && nAction == ODA_DRAWENTIRE)
            fillBack(rc);
        if (it) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
            dis.itemID = static_cast<UINT>(nIndex);
            dis.itemAction = nAction;
            dis.itemState = nState | (IsWindowEnabled() ? 0 : ODS_DISABLED);
            dis.hwndItem = h;
            dis.hDC = dc.GetSafeHdc();
            dis.rcItem = rc;
            dis.itemData = it->data;
            // This can run the parent's code and end the box, so nothing after it uses the state;
            // callers test the window before going on.
            DrawItem(&dis);
        }
    } else {
        bool sel = (nState & ODS_SELECTED) != 0;
        if (sel)
            dc.FillSolidRect(&rc, Sys(COLOR_HIGHLIGHT));
        else
            fillBack(rc);
        if (it) {
            CRect tr = rc;
            tr.left += 2;
            int oldMode = dc.SetBkMode(TRANSPARENT);
            // A selected row takes the highlight colour even in a disabled box; otherwise disabled
            // wins over the parent's text colour.
            dc.SetTextColor(sel ? Sys(COLOR_HIGHLIGHTTEXT)
                                : (IsWindowEnabled() ? text : Sys(COLOR_GRAYTEXT)));
            // The length is passed explicitly, and DT_NOPREFIX keeps an ampersand in an item as a
            // plain character.
            dc.DrawText(it->text.c_str(), static_cast<int>(it->text.size()), &tr,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            dc.SetBkMode(oldMode);
        }
        // Rows of the list carry ODS_FOCUS too, but the dotted frame is drawn in the selection
        // field only.
        if ((nState & ODS_FOCUS) && (nState & ODS_COMBOBOXEDIT))
            dc.DrawFocusRect(&rc);
    }
    // Puts the colours back so that the next row on the same DC starts from the same ones.
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
}

void CComboBox::PaintField()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    HWND h = m_hWnd;
    ComboState& s = S(h);
    bool enabled = IsWindowEnabled() != FALSE;
    CRect r;
    GetClientRect(&r);
    // Asks the parent for colours; a disabled box asks as static text does.
    HBRUSH back = ControlColors(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    // The parent's answer may have destroyed the box, but the paint still has to be ended.
    if (!::IsWindow(h)) {
        EndPaint(&ps);
        return;
    }
    // Lent to DrawOneItem for this paint only and reset to null at the end.
    s.back = back;
    s.text = dc.GetTextColor();
    if (HasEdit()) {
        // The field is the edit's; the box draws its edge and (dropping) its button.
        if (IsSimple()) {
            dc.FillSolidRect(&r, Sys(COLOR_BTNFACE));
            // The edge goes around the field alone; the area below it belongs to the list.
            r.bottom = std::min(r.bottom, s.fieldHeight + 2 * kEdge + 2);
        }
        DrawSunkenField(dc, r);
        ::FillRect(dc.GetSafeHdc(), &r, back);
        if (!IsSimple()) {
            int bw = std::min(::GetSystemMetrics(SM_CXVSCROLL), r.Width());
            CRect b(r.right - bw, r.top, r.right, r.bottom);
            DrawPushFace(dc, b, s.dropped, false);
            CRect glyph = b;
            // The arrow shifts with the button's pressed look while the list is open.
            if (s.dropped)
                glyph.OffsetRect(1, 1);
            DrawArrowGlyph(dc, glyph, 1, enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT));
        }
        s.back = nullptr;
        EndPaint(&ps);
        return;
    }
    DrawSunkenField(dc, r);
    ::FillRect(dc.GetSafeHdc(), &r, back);
    int bw = std::min(::GetSystemMetrics(SM_CXVSCROLL), r.Width());
    CRect b(r.right - bw, r.top, r.right, r.bottom);
    DrawPushFace(dc, b, s.dropped, false);
    CRect glyph = b;
    if (s.dropped)
        glyph.OffsetRect(1, 1);
    DrawArrowGlyph(dc, glyph, 1, enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT));
    CRect item(r.left + 1, r.top + 1, b.left - 1, r.bottom - 1);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), ControlFont(h));
    UINT state = ODS_COMBOBOXEDIT;
    // While the list is open, the highlight is shown there and not in the field.
    if (s.focused && !s.dropped)
        state |= ODS_SELECTED | ODS_FOCUS;
    int sel = s.items.m_nSel;
    if (sel >= 0) {
        DrawOneItem(dc, sel, item, state, ODA_DRAWENTIRE);
    } else if (s.focused && !s.dropped) {
        // With nothing selected there is no item to mark, so the frame alone shows the focus.
        dc.DrawFocusRect(&item);
    }
    if (::IsWindow(h)) {
        ::SelectObject(dc.GetSafeHdc(), oldFont);
        S(h).back = nullptr;
    }
    EndPaint(&ps);
}

// Takes the field's notifications and the teardown before the base class; the rest of the
// control's behaviour is in DefWindowProc.
LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kEditId) {
        // The field's notifications are the box's own business.
        ComboState* s = FindState<ComboState>(m_hWnd);
        // The sender's handle is compared as well, so another command that happens to have the
        // same id still goes the normal way.
        if (s && s->edit && reinterpret_cast<HWND>(lParam) == s->edit->m_hWnd) {
            UINT code = HIWORD(wParam);
            // The other codes are swallowed. Focus changes reach the box through ComboEdit
            // instead.
            if (code == EN_CHANGE || code == EN_UPDATE)
                EditChanged(code);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        if (ComboState* s = FindState<ComboState>(m_hWnd)) {
            // Each item is given back to its owner as the box goes.
            HWND h = m_hWnd;
            s->list.reset();
            // Remove runs the owner's DeleteItem code, so the state is looked up anew each time
            // round. Going from the last item down keeps the remaining indexes valid.
            while (FindState<ComboState>(h) && FindState<ComboState>(h)->items.Count() > 0)
                Remove(FindState<ComboState>(h)->items.Count() - 1);
        }
        // Done last, because removing the items needs the state, and while m_hWnd still names the
        // window it is stored under.
        DropState(m_hWnd);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    // Most CB_ messages carry an item index here; the cast brings back -1 for callers that sent it
    // as an unsigned value.
    int idx = static_cast<int>(wParam);
    // Boxes with a field go through this switch first. A case that returns is finished; one that
    // breaks, and any message not listed, goes on to the general switch below.
    if (ComboState* fs = FindState<ComboState>(h); fs && fs->edit && fs->edit->m_hWnd) {
        HWND e = fs->edit->m_hWnd;
        switch (message) {
        case WM_SETFOCUS:
            // The field holds the focus for the box, its text selected.
            ::SetFocus(e);
            if (::IsWindow(e) && ::GetFocus() == e)
                ::SendMessage(e, EM_SETSEL, 0, -1);
            return 0;
        case WM_KILLFOCUS:
            // The box loses the focus when it hands it to the field. The real loss is reported by
            // EditFocus.
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The click is on the box outside the field, such as its button. The field gets the
            // focus first, and the notifications this causes may end the box.
            if (::GetFocus() != e)
                ::SetFocus(e);
            if (!::IsWindow(h) || IsSimple())
                return 0;
            if (S(h).dropped)
                CloseUp(false);
            else
                Drop(true);
            return 0;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // The text of such a box is whatever stands in the field, which need not be an item.
            return ::SendMessage(e, message, wParam, lParam);
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            SetEditText(text);
            // The selection follows the new text: the item that matches it whole, or -1.
            if (::IsWindow(h) && HasStrings())
                S(h).items.m_nSel = S(h).items.FindText(-1, text ? text : "", true);
            return TRUE;
        }
        case WM_ENABLE:
            ::EnableWindow(e, wParam ? TRUE : FALSE);
            break; // and the box's own handling
        case WM_SETFONT:
            ::SendMessage(e, WM_SETFONT, wParam, lParam);
            break;
        case WM_SIZE:
            LayoutEdit();
            return 0;
        case CB_LIMITTEXT:
            ::SendMessage(e, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_GETEDITSEL: {
            DWORD a = 0, b = 0;
            ::SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
            // Either pointer may be null; the positions are returned in any case.
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = a;
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = b;
            // Each half holds 16 bits, so a position of 70000 is reported as 65535. The pointers
            // above receive the full values.
            return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
        }
        case CB_SETEDITSEL: {
            // The cast through short keeps the sign: a half of 0xFFFF becomes -1, not 65535, so
            // the pair 0 and -1 selects the whole text.
            int a = static_cast<short>(LOWORD(lParam));
            int b = static_cast<short>(HIWORD(lParam));
            ::SendMessage(e, EM_SETSEL, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
            return TRUE;
        }
        case WM_CLEAR:
        case WM_COPY:
        case WM_CUT:
        case WM_PASTE:
            return ::SendMessage(e, message, wParam, lParam);
        default:
            break;
        }
    }
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        // Runs after the default handling and sets up heights, field and list.
        OnCreated();
        return r;
    }
    case WM_PAINT:
        PaintField();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased; PaintField fills it, which avoids a flicker between the
        // two.
        return TRUE;
    case WM_GETDLGCODE:
        // While the list is open the box asks for all keys, so that Enter and Escape reach it
        // instead of the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (S(h).dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        // Reached only without a field window; with one, the first switch has passed the focus on.
        S(h).focused = true;
        Invalidate(FALSE);
        NotifyParent(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Closed before the loss is reported, in the same order as in EditFocus.
        if (S(h).dropped)
            CloseUp(false);
        if (!::IsWindow(h))
            return 0;
        S(h).focused = false;
        Invalidate(FALSE);
        NotifyParent(h, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        // A disabled box must not keep an open list.
        if (!wParam && S(h).dropped)
            CloseUp(false);
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // As in the first switch, the focus comes before the list, and the box may not survive its
        // notifications.
        if (::GetFocus() != h)
            SetFocus();
        if (!::IsWindow(h))
            return 0;
        if (S(h).dropped)
            CloseUp(false);
        else
            Drop(true);
        return 0;
    case WM_MOUSEWHEEL: {
        short delta = GET_WHEEL_DELTA_WPARAM(wParam);
        ComboState& s = S(h);
        if (s.dropped) {
            // An open list scrolls by three rows and keeps its highlight; LayoutDropList limits
            // the lower end.
            s.items.m_nTop = std::max(0, s.items.m_nTop - (delta > 0 ? 3 : -3));
            LayoutDropList();
        } else if (delta != 0) {
            int cur = s.items.m_nSel;
            // A closed box moves its selection by one item per message and notifies the parent, as
            // an arrow key does.
            MoveHot(cur < 0 ? 0 : cur + (delta > 0 ? -1 : 1));
        }
        return 1;
    }
    case WM_KEYDOWN:
        KeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt with an arrow key arrives as WM_SYSKEYDOWN. Closing the list this way accepts the
        // highlighted row.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (S(h).dropped)
                CloseUp(true);
            else
                Drop(true);
            return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_CHAR:
        TypeAhead(static_cast<UINT>(wParam));
        return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        // A box without a field answers the text of its selected item.
        ComboState& s = S(h);
        const ListItem* it = s.items.At(s.items.m_nSel);
        std::string text = it && HasStrings() ? it->text : std::string();
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        char* buf = reinterpret_cast<char*>(lParam);
        int max = static_cast<int>(wParam);
        if (!buf || max <= 0)
            return 0;
        // The size includes the terminator: "Green" into a buffer of 4 gives "Gre" and the answer
        // 3.
        int n = std::min(static_cast<int>(text.size()), max - 1);
        std::memcpy(buf, text.data(), static_cast<size_t>(n));
        buf[n] = '\0';
        return n;
    }
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        // Reached only by a box without a field, which has no text to limit or select.
        return CB_ERR;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The field's (a child of the box) colours are the box's parent's to give.
        if (HWND parent = ::GetParent(h))
            return ::SendMessage(parent, message, wParam, lParam);
        return 0;
    case WM_SIZE:
        // Covers a simple box that has no field window; its list still has to follow the size.
        if (IsSimple())
            LayoutEdit();
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_SETFONT: {
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        Invalidate(FALSE);
        return r;
    }
    case CB_ADDSTRING:
        return Add(-1, lParam, true);
    case CB_INSERTSTRING:
        return Add(idx, lParam, false);
    case CB_DELETESTRING: {
        if (!S(h).items.Valid(idx))
            return CB_ERR;
        Remove(idx);
        // The owner's DeleteItem code may have destroyed the box, in which case there is no count
        // to give.
        return ::IsWindow(h) ? S(h).items.Count() : CB_ERR;
    }
    case CB_RESETCONTENT:
        // Each item goes through Remove, so that its owner is told. The window is tested every
        // time round for the same reason.
        while (::IsWindow(h) && S(h).items.Count() > 0)
            Remove(S(h).items.Count() - 1);
        if (::IsWindow(h))
            S(h).items.Clear();
        Invalidate(FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return S(h).items.Count();
    case CB_GETCURSEL:
        return S(h).items.m_nSel;
    case CB_SETCURSEL: {
        ComboState& s = S(h);
        if (!s.items.Valid(idx)) {
            Select(-1, false);
            return CB_ERR;
        }
        Select(idx, false);
        // An open list moves its highlight along, since that is what a later accept would take.
        if (s.dropped) {
            s.hot = idx;
            LayoutDropList();
        }
        return idx;
    }
    case CB_GETITEMDATA: {
        const ListItem* it = S(h).items.At(idx);
        return it ? static_cast<LRESULT>(it->data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
        ListItem* it = S(h).items.At(idx);
        if (!it)
            return CB_ERR;
        it->data = static_cast<ULONG_PTR>(lParam);
        Invalidate(FALSE);
        return CB_OKAY;
    }
    case CB_GETLBTEXT:
        return S(h).items.CopyText(idx, reinterpret_cast<char*>(lParam), HasStrings());
    case CB_GETLBTEXTLEN:
        return S(h).items.TextLength(idx, HasStrings());
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        int found = S(h).items.Find(idx, lParam, HasStrings(), message == CB_FINDSTRINGEXACT);
        if (message == CB_SELECTSTRING && found >= 0)
            Select(found, false);
        return found < 0 ? CB_ERR : found;
    }
    case CB_GETITEMHEIGHT: {
        ComboState& s = S(h);
        // Mirrors CB_SETITEMHEIGHT: -1 asks for the selection field's height.
        if (idx == -1)
            return s.fieldHeight;
        if (GetStyle() & CBS_OWNERDRAWVARIABLE)
            return s.items.Valid(idx) ? ItemHeightOf(idx) : CB_ERR;
        return s.itemHeight;
    }
    case CB_SETITEMHEIGHT: {
        ComboState& s = S(h);
        int v = static_cast<int>(lParam);
        if (v <= 0 || v > 255)
            return CB_ERR;
        if (idx == -1) {
            s.fieldHeight = v;
            CRect r;
            GetWindowRect(&r);
            // The window follows its field, as in OnCreated: a height of 20 gives 20 + 4 + 2 = 26.
            if (CWnd* p = GetParent())
                p->ScreenToClient(&r);
            ::SetWindowPos(h, nullptr, r.left, r.top, r.Width(), v + 2 * kEdge + 2,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (GetStyle() & CBS_OWNERDRAWVARIABLE) {
            ListItem* it = s.items.At(idx);
            if (!it)
                return CB_ERR;
            it->height = v;
        } else {
            s.itemHeight = v;
        }
        if (s.dropped)
            LayoutDropList();
        Invalidate(FALSE);
        return CB_OKAY;
    }
    case CB_SHOWDROPDOWN:
        Drop(wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return S(h).dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        if (!out)
            return CB_ERR;
        CRect wr;
        GetWindowRect(&wr);
        ComboState& s = S(h);
        // With a list window the answer is the rectangle around box and list. Without one it is
        // the box extended to the height asked for at creation.
        if (s.list && s.list->m_hWnd) {
            CRect lr;
            s.list->GetWindowRect(&lr);
            wr.UnionRect(&wr, &lr);
        } else {
            wr.bottom = wr.top + s.dropHeight;
        }
        *out = wr;
        return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
        S(h).extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return S(h).extendedUI ? TRUE : FALSE;
    case CB_GETTOPINDEX:
        return S(h).items.m_nTop;
    case CB_SETTOPINDEX: {
        ComboState& s = S(h);
        if (!s.items.Valid(idx))
            return CB_ERR;
        s.items.m_nTop = idx;
        if (s.dropped)
            LayoutDropList();
        return CB_OKAY;
    }
    case CB_GETDROPPEDWIDTH: {
        CRect wr;
        GetWindowRect(&wr);
        return std::max(wr.Width(), S(h).droppedWidth);
    }
    case CB_SETDROPPEDWIDTH:
        // Kept within 0 to 32767, so 40000 is stored as 32767.
        S(h).droppedWidth = std::clamp(static_cast<int>(wParam), 0, 32767);
        return S(h).droppedWidth;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// the edit field

LRESULT ComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CComboBox* c = Combo();
    // Without a box or its state, the field behaves as a plain edit.
    ComboState* s = c ? FindState<ComboState>(m_hCombo) : nullptr;
    if (!c || !s)
        return CEdit::WindowProc(message, wParam, lParam);
    // Local copies, because a message handled below may delete this object, after which its
    // members must not be read.
    HWND self = m_hWnd;
    HWND combo = m_hCombo;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        // While the list is open, Enter and Escape close it rather than the dialog.
        if (::IsWindow(combo) && FindState<ComboState>(combo) &&
            FindState<ComboState>(combo)->dropped)
            r |= DLGC_WANTALLKEYS;
        return r;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_F4:
            // These keys go to the list even when it is closed. Left, Right, Home and End are not
            // listed, so they still move the caret.
            c->KeyDown(static_cast<UINT>(wParam));
            return 0;
        case VK_RETURN:
        case VK_ESCAPE:
            // With the list closed, Enter and Escape keep their usual meaning for the field.
            if (s->dropped) {
                c->KeyDown(static_cast<UINT>(wParam));
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // The key-down of an open list's Enter or Escape closed it; its character is spent.
        if ((wParam == '\r' || wParam == 0x1B) && !s->dropped)
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            // A simple box has nothing to open or close, but the key is still used up.
            if (!c->IsSimple()) {
                if (s->dropped)
                    c->CloseUp(true);
                else
                    c->Drop(true);
            }
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // The edit handles the focus first. The box is then looked up again, since it may have
        // gone in the meantime.
        LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(combo))
            if (CComboBox* cc = dynamic_cast<CComboBox*>(CWnd::FromHandle(combo)))
                cc->EditFocus(true, reinterpret_cast<HWND>(wParam));
        return r;
    }
    case WM_KILLFOCUS: {
        // The same order as for gaining the focus; wParam names the window that gets it, by which
        // EditFocus recognises the box itself.
        LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(combo))
            if (CComboBox* cc = dynamic_cast<CComboBox*>(CWnd::FromHandle(combo)))
                cc->EditFocus(false, reinterpret_cast<HWND>(wParam));
        return r;
    }
    default:
        break;
    }
    (void)self;
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0));
}
// The start is in the low word and the end in the high word; a box without a field answers CB_ERR.
DWORD CComboBox::GetEditSel() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0));
}
// Each position is cut to 16 bits for the message, and -1 survives the trip: (0, -1) selects all.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, CB_SETEDITSEL, 0,
                      MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))));
}
void CComboBox::Clear()
{
    ::SendMessage(m_hWnd, WM_CLEAR, 0, 0);
}
void CComboBox::Copy()
{
    ::SendMessage(m_hWnd, WM_COPY, 0, 0);
}
void CComboBox::Cut()
{
    ::SendMessage(m_hWnd, WM_CUT, 0, 0);
}
void CComboBox::Paste()
{
    ::SendMessage(m_hWnd, WM_PASTE, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// the dropped list

int ComboDropList::ItemAt(CPoint pt) const
{
    CComboBox* c = Combo();
    ComboState* s = FindState<ComboState>(m_hCombo);
    if (!c || !s)
        return -1;
    CRect r;
    GetClientRect(&r);
    // While the mouse is captured, points outside the window arrive too; they belong to no row.
    if (!r.PtInRect(pt))
        return -1;
    int y = 0;
    // Adds up row heights from the first shown row, just as Paint does, and the two must stay in
    // step. With rows of 15 and m_nTop at 3, y = 32 passes row 3 (0 to 14) and row 4 (15 to 29)
    // and lands on row 5.
    for (int i = s->items.m_nTop; i < s->items.Count(); ++i) {
        int ih = c->ItemHeightOf(i);
        if (pt.y >= y && pt.y < y + ih)
            return i;
        y += ih;
    }
    return -1;
}

void ComboDropList::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CComboBox* c = Combo();
    ComboState* s = FindState<ComboState>(m_hCombo);
    CRect r;
    GetClientRect(&r);
    HWND self = m_hWnd;
    // The box's parent is asked for the list's colours, and its code may close the list or end the
    // box.
    HBRUSH back = ControlColors(m_hCombo, *pDC, WM_CTLCOLORLISTBOX);
    if (!::IsWindow(self) || !::IsWindow(m_hCombo)) {
        EndPaint(&ps);
        return;
    }
    // Looked up again, as the pointer from before that call may be out of date.
    s = FindState<ComboState>(m_hCombo);
    ::FillRect(pDC->GetSafeHdc(), &r, back);
    if (c && s) {
        s->back = back;
        s->text = pDC->GetTextColor();
        HGDIOBJ oldFont = ::SelectObject(pDC->GetSafeHdc(), ControlFont(m_hCombo));
        int y = 0;
        // Stops at the first row that would start below the window; a row that is partly visible
        // is still drawn.
        for (int i = s->items.m_nTop; i < s->items.Count() && y < r.bottom; ++i) {
            int ih = c->ItemHeightOf(i);
            CRect rc(0, y, r.right, y + ih);
            // A dropped list marks the highlighted row, a simple list the selected one.
            int mark = s->dropped ? s->hot : s->items.m_nSel;
            UINT state = i == mark ? (ODS_SELECTED | ODS_FOCUS) : 0;
            c->DrawOneItem(*pDC, i, rc, state, ODA_DRAWENTIRE);
            // Owner drawing may have closed the list or ended the box, so both are tested after
            // each row.
            if (!::IsWindow(self) || !(s = FindState<ComboState>(m_hCombo)))
                break;
            y += ih;
        }
        // Takes back the brush lent for this paint, if the state is still there.
        if (ComboState* s2 = FindState<ComboState>(m_hCombo))
            s2->back = nullptr;
        ::SelectObject(pDC->GetSafeHdc(), oldFont);
    }
    EndPaint(&ps);
}

LRESULT ComboDropList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_MOUSEMOVE: {
        int i = ItemAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (CComboBox* c = Combo(); c && c->IsSimple()) {
            // A list that is always shown follows a held button only.
            if (i >= 0 && (wParam & MK_LBUTTON))
                c->PickFromSimpleList(i);
            return 0;
        }
        if (i >= 0) {
            m_bMoved = true;
            // The highlight follows the mouse without a button; the selection waits for the
            // release.
            if (CComboBox* c = Combo())
                c->MoveHot(i);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CComboBox* c = Combo();
        // A dropped list ignores the press and acts on the release, while a simple list selects at
        // once.
        if (c && c->IsSimple()) {
            HWND self = m_hWnd;
            c->PickFromSimpleList(ItemAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
            // Captures the mouse so that this window sees the release even outside itself; picking
            // may have destroyed it, hence the test.
            if (::IsWindow(self))
                ::SetCapture(self);
            if (message == WM_LBUTTONDBLCLK && ::IsWindow(m_hCombo))
                NotifyParent(m_hCombo, CBN_DBLCLK);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        int i = ItemAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        CComboBox* c = Combo();
        if (c && c->IsSimple()) {
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            return 0;
        }
        // Letting go where there is no row leaves the list open.
        if (c && i >= 0) {
            c->MoveHot(i);
            // CloseUp deletes this object together with its window, so no member is used after it.
            c->CloseUp(true); // destroys this window
        }
        return 0;
    }
    case WM_VSCROLL: {
        ComboState* s = FindState<ComboState>(m_hCombo);
        CComboBox* c = Combo();
        if (!s || !c)
            return 0;
        int visible = c->ListVisibleCount();
        int top = s->items.m_nTop;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= visible;
            break;
        case SB_PAGEDOWN:
            top += visible;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb position comes as 16 bits, so dragging reaches rows up to 65535.
            top = static_cast<int>(HIWORD(wParam));
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            // One past the end on purpose; the clamp below turns it into the last page, 12 for 20
            // items with 8 visible.
            top = s->items.Count();
            break;
        default:
            // Other codes, such as the end of scrolling, change nothing.
            return 0;
        }
        s->items.m_nTop = std::clamp(top, 0, std::max(0, s->items.Count() - visible));
        // Either layout sets the bar to the new position and repaints the rows.
        if (c->IsSimple())
            c->LayoutEdit();
        else
            c->LayoutDropList();
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
