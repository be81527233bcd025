/*
 * Implements a list box as a window whose wrapper methods send LB_ messages, while DefWindowProc
 * does the work on a ListState looked up by window handle. Mouse, keyboard and messages change the
 * selection through Select for a single selection and through Choose or SetRange for several, and
 * Paint draws from the same state. Calls to the parent or to overridable methods can destroy the
 * window, so the code keeps the handle in a local and tests IsWindow before it uses the state
 * again. Items leave through Remove, which tells the owner first, and WM_NCDESTROY empties the
 * list before the state is dropped.
 */
#include <vrk07/platform/ui/ListBox.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/ItemList.h>

#include <algorithm>
#include <cstring>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

struct ListState : ControlState
{
    ItemList items;
    // The height of a row, except with LBS_OWNERDRAWVARIABLE, where each item has its own.
    int itemHeight = 0;
    bool focused = false;
    // True from a button press until the button is released or the capture is lost; mouse moves
    // count only in between.
    bool tracking = false;
    bool dragAdds = false; // a Ctrl+press drags adding to the selection
    // Above zero while an owner message is on its way to the parent. The owner methods then do
    // nothing, so a message handed back to the control does not go round in circles.
    int ownerGuard = 0;
    // The letters typed so far for the search in Char, cleared after a pause of more than 1000 ms.
    std::string typed;
    DWORD typedTime = 0;
};

ListState& L(HWND h)
{
    return State<ListState>(h);
}

} // namespace

CListBox::CListBox() = default;

// Destroys the window while the object is still a CListBox, so WM_NCDESTROY reaches the WindowProc
// below. A derived class is already gone by then: its DeleteItem override is not called, so it
// should destroy the window earlier if it needs that.
CListBox::~CListBox()
{
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandle(m_hWnd) == this)
        DestroyWindow();
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, "LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, "LISTBOX");
}

// Answers LB_ERR when there is no window. The result is cut to an int, so it does not suit replies
// as wide as a pointer.
#define VRK_LB_SEND(msg, w, l)                                                                     \
    (m_hWnd ? static_cast<int>(                                                                    \
                  ::SendMessage(m_hWnd, msg, static_cast<WPARAM>(w), static_cast<LPARAM>(l)))      \
            : LB_ERR)

int CListBox::GetCount() const
{
    return VRK_LB_SEND(LB_GETCOUNT, 0, 0);
}
int CListBox::GetTopIndex() const
{
    return VRK_LB_SEND(LB_GETTOPINDEX, 0, 0);
}
int CListBox::SetTopIndex(int nIndex)
{
    return VRK_LB_SEND(LB_SETTOPINDEX, nIndex, 0);
}
DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    // Sent without the macro, because the int cast there would cut a 64-bit pointer stored as item
    // data.
    return m_hWnd ? static_cast<DWORD_PTR>(
                        ::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0))
                  : static_cast<DWORD_PTR>(LB_ERR);
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return VRK_LB_SEND(LB_SETITEMDATA, nIndex, dwItemData);
}
void* CListBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}
int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return VRK_LB_SEND(LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}
int CListBox::GetSel(int nIndex) const
{
    return VRK_LB_SEND(LB_GETSEL, nIndex, 0);
}
int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    // Here wParam carries the flag and lParam the item, the other way round from the messages that
    // take an index first.
    return VRK_LB_SEND(LB_SETSEL, bSelect, nIndex);
}
int CListBox::GetSelCount() const
{
    return VRK_LB_SEND(LB_GETSELCOUNT, 0, 0);
}
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    return VRK_LB_SEND(LB_GETSELITEMS, nMaxItems, reinterpret_cast<LPARAM>(rgIndex));
}
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
{
    // Both ends travel as 16-bit words, so the range can name items up to 65535.
    return VRK_LB_SEND(LB_SELITEMRANGE, bSelect,
                       MAKELPARAM(static_cast<WORD>(nFirstItem), static_cast<WORD>(nLastItem)));
}
int CListBox::GetAnchorIndex() const
{
    return VRK_LB_SEND(LB_GETANCHORINDEX, 0, 0);
}
void CListBox::SetAnchorIndex(int nIndex)
{
    VRK_LB_SEND(LB_SETANCHORINDEX, nIndex, 0);
}
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return VRK_LB_SEND(LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(lpszBuffer));
}
void CListBox::GetText(int nIndex, CString& rString) const
{
    int n = GetTextLen(nIndex);
    // Covers both an empty text and LB_ERR for a bad index; either leaves the string empty.
    if (n <= 0) {
        rString.Empty();
        return;
    }
    LPTSTR buf = rString.GetBuffer(n);
    int got = GetText(nIndex, buf);
    rString.ReleaseBuffer(got < 0 ? 0 : got);
}
int CListBox::GetTextLen(int nIndex) const
{
    return VRK_LB_SEND(LB_GETTEXTLEN, nIndex, 0);
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return VRK_LB_SEND(LB_SETITEMHEIGHT, nIndex, cyItemHeight);
}
int CListBox::GetItemHeight(int nIndex) const
{
    return VRK_LB_SEND(LB_GETITEMHEIGHT, nIndex, 0);
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return VRK_LB_SEND(LB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(lpszFind));
}
int CListBox::GetCaretIndex() const
{
    return VRK_LB_SEND(LB_GETCARETINDEX, 0, 0);
}
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    return VRK_LB_SEND(LB_SETCARETINDEX, nIndex, bScroll);
}
int CListBox::GetCurSel() const
{
    return VRK_LB_SEND(LB_GETCURSEL, 0, 0);
}
int CListBox::SetCurSel(int nSelect)
{
    return VRK_LB_SEND(LB_SETCURSEL, nSelect, 0);
}
int CListBox::AddString(LPCTSTR lpszItem)
{
    return VRK_LB_SEND(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem));
}
int CListBox::DeleteString(UINT nIndex)
{
    return VRK_LB_SEND(LB_DELETESTRING, nIndex, 0);
}
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return VRK_LB_SEND(LB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszItem));
}
void CListBox::ResetContent()
{
    ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0);
}
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return VRK_LB_SEND(LB_FINDSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszItem));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return VRK_LB_SEND(LB_SELECTSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszItem));
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    DWORD r =
        static_cast<DWORD>(::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    // The high word is 1 when the point hits no item; the low word then holds the substitute index
    // chosen by LB_ITEMFROMPOINT.
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

#undef VRK_LB_SEND

// ---- owner drawing defaults: the classic owner messages

void CListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The default passes the drawing on to the parent; a derived class that overrides this draws
    // by itself. The handle is kept in a local because the parent may destroy the window during
    // the call.
    HWND h = m_hWnd, parent = ::GetParent(h);
    if (parent && lpDrawItemStruct && L(h).ownerGuard == 0) {
        ++L(h).ownerGuard;
        ::SendMessage(parent, WM_DRAWITEM, lpDrawItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpDrawItemStruct));
        // The counter went with the state if the window was destroyed, so it is lowered only while
        // the window exists.
        if (::IsWindow(h))
            --L(h).ownerGuard;
    }
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    HWND h = m_hWnd, parent = ::GetParent(h);
    if (parent && lpMeasureItemStruct && L(h).ownerGuard == 0) {
        ++L(h).ownerGuard;
        ::SendMessage(parent, WM_MEASUREITEM, lpMeasureItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpMeasureItemStruct));
        if (::IsWindow(h))
            --L(h).ownerGuard;
    }
}

// Asks the parent how two items sort. Without a parent, or while another owner message is running,
// it answers 0, which means equal.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    HWND h = m_hWnd, parent = ::GetParent(h);
    if (!parent || !lpCompareItemStruct || L(h).ownerGuard != 0)
        return 0;
    ++L(h).ownerGuard;
    LRESULT r = ::SendMessage(parent, WM_COMPAREITEM, lpCompareItemStruct->CtlID,
                              reinterpret_cast<LPARAM>(lpCompareItemStruct));
    if (::IsWindow(h))
        --L(h).ownerGuard;
    return static_cast<int>(r);
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    HWND h = m_hWnd, parent = ::GetParent(h);
    if (parent && lpDeleteItemStruct && L(h).ownerGuard == 0) {
        ++L(h).ownerGuard;
        ::SendMessage(parent, WM_DELETEITEM, lpDeleteItemStruct->CtlID,
                      reinterpret_cast<LPARAM>(lpDeleteItemStruct));
        if (::IsWindow(h))
            --L(h).ownerGuard;
    }
}

// -1 asks KeyDown for the usual handling, -2 tells it that the key is dealt with, and an index of
// 0 or more names the item to go to.
int CListBox::VKeyToItem(UINT nKey, UINT nIndex)
{
    (void)nKey;
    (void)nIndex;
    return -1;
}

// Unlike VKeyToItem, a negative answer here simply means that no item is selected, as Char has no
// other search for items without strings.
int CListBox::CharToItem(UINT nKey, UINT nIndex)
{
    (void)nKey;
    (void)nIndex;
    return -1;
}

// ---- behaviour

bool CListBox::OwnerDraw() const
{
    return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// An owner-drawn list without LBS_HASSTRINGS holds plain values: as in Windows, the lParam of
// LB_ADDSTRING is then the item's data and not a pointer to text.
bool CListBox::HasStrings() const
{
    return !OwnerDraw() || (GetStyle() & LBS_HASSTRINGS) != 0;
}

// At least 1, so the loops that add up heights move forward.
int CListBox::ItemHeightOf(int nIndex) const
{
    ListState& s = L(m_hWnd);
    if (GetStyle() & LBS_OWNERDRAWVARIABLE)
        if (const ListItem* it = s.items.At(nIndex))
            return std::max(1, it->height);
    return std::max(1, s.itemHeight);
}

// Counts the whole rows that fit from the top item on: in 50 pixels with rows of 16 the sums are
// 16, 32, 48 and 64, so 3 fit. Fewer are counted when the list ends sooner.
int CListBox::VisibleCount() const
{
    ListState& s = L(m_hWnd);
    CRect r;
    GetClientRect(&r);
    int used = 0, shown = 0;
    for (int i = s.items.m_nTop; i < s.items.Count(); ++i) {
        used += ItemHeightOf(i);
        if (used > r.Height())
            break;
        ++shown;
    }
    // With no items, or a top row taller than the window, the count is estimated from the common
    // height and is at least 1, so paging and scrolling still move.
    if (s.items.Count() == 0 || shown == 0)
        return std::max(1, r.Height() / std::max(1, s.itemHeight));
    return shown;
}

// Walks down from the top item and also finds a last row that is partly cut off. The bottom edge
// is not tested, so WM_MOUSEMOVE clamps its point before asking. -1 means no item there.
int CListBox::ItemAt(CPoint pt) const
{
    ListState& s = L(m_hWnd);
    CRect r;
    GetClientRect(&r);
    if (pt.x < 0 || pt.x >= r.right || pt.y < 0)
        return -1;
    int y = 0;
    for (int i = s.items.m_nTop; i < s.items.Count(); ++i) {
        int ih = ItemHeightOf(i);
        if (pt.y < y + ih)
            return i;
        y += ih;
    }
    return -1;
}

void CListBox::UpdateBar()
{
    ListState& s = L(m_hWnd);
    if (!(GetStyle() & WS_VSCROLL))
        return;
    // With 10 items of which 4 fit, the range is 0 to 9 and the page 4, so the thumb stops at 9 -
    // 4 + 1 = 6, the same last top item WM_VSCROLL allows. SIF_DISABLENOSCROLL greys the bar
    // instead of hiding it, so the client width stays the same.
    SCROLLINFO si{sizeof(SCROLLINFO),
                  SIF_ALL | SIF_DISABLENOSCROLL,
                  0,
                  std::max(0, s.items.Count() - 1),
                  static_cast<UINT>(VisibleCount()),
                  s.items.m_nTop,
                  0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CListBox::EnsureVisible(int nIndex)
{
    ListState& s = L(m_hWnd);
    if (!s.items.Valid(nIndex))
        return;
    if (nIndex < s.items.m_nTop) {
        s.items.m_nTop = nIndex;
    } else {
        // Moves down one row at a time, because rows may differ in height and VisibleCount has to
        // be taken anew for each top. With equal rows, 3 visible and top 0, item 5 stops the loop
        // at top 3.
        while (nIndex >= s.items.m_nTop + VisibleCount() && s.items.m_nTop < nIndex)
            ++s.items.m_nTop;
    }
    UpdateBar();
    Invalidate(FALSE);
}

// Settles the common row height once the window exists. A list that draws its own text adds 2
// pixels to the font's line height; an owner-drawn one proposes the bare line height.
void CListBox::OnCreated()
{
    HWND h = m_hWnd;
    ListState& s = L(h);
    int proposed = FontLineHeight(h) + (OwnerDraw() ? 0 : 2);
    s.itemHeight = proposed;
    // Fixed rows are measured this one time; variable ones are measured item by item in Add.
    if (GetStyle() & LBS_OWNERDRAWFIXED) {
        CRect r;
        GetClientRect(&r);
        MEASUREITEMSTRUCT mis{ODT_LISTBOX,
                              static_cast<UINT>(GetDlgCtrlID()),
                              0,
                              static_cast<UINT>(r.Width()),
                              static_cast<UINT>(proposed),
                              0};
        MeasureItem(&mis);
        // The state is looked up again after the owner's code ran. The limits match those of
        // LB_SETITEMHEIGHT.
        if (::IsWindow(h))
            L(h).itemHeight = static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, 255));
    }
    if (::IsWindow(h))
        UpdateBar();
}

// Puts the item in, asks for its height if rows vary, and returns the index it landed on, which
// sorting may have chosen.
int CListBox::Add(int nIndex, LPARAM lParam, bool bAppend)
{
    HWND h = m_hWnd;
    ListState& s = L(h);
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    int at = s.items.AddOrInsert(nIndex, ItemList::FromParam(lParam, HasStrings()), bAppend,
                                 (GetStyle() & LBS_SORT) != 0, HasStrings(), ODT_LISTBOX, id, h,
                                 [this](LPCOMPAREITEMSTRUCT cis) { return CompareItem(cis); });
    // A result of -2 is reported as LB_ERRSPACE, other negative ones as LB_ERR.
    if (at < 0)
        return at == -2 ? LB_ERRSPACE : LB_ERR;
    if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
        CRect r;
        GetClientRect(&r);
        MEASUREITEMSTRUCT mis{ODT_LISTBOX,
                              static_cast<UINT>(GetDlgCtrlID()),
                              static_cast<UINT>(at),
                              static_cast<UINT>(r.Width()),
                              static_cast<UINT>(s.itemHeight),
                              s.items.At(at)->data};
        MeasureItem(&mis);
        if (!::IsWindow(h))
            return LB_ERR;
        // The item is fetched again by its index, since the owner may have changed the list while
        // measuring and the old pointer need not hold.
        if (ListItem* again = L(h).items.At(at))
            again->height = static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, 255));
    }
    UpdateBar();
    Invalidate(FALSE);
    return at;
}

// An index outside the list does nothing. Callers must test the window afterwards, because
// DeleteItem can lead to its end.
void CListBox::Remove(int nIndex)
{
    HWND h = m_hWnd;
    const ListItem* it = L(h).items.At(nIndex);
    if (!it)
        return;
    // The owner hears of the removal while the item is still in the list, and gets its data in
    // order to free it. Lists that are not owner-drawn send this only for items with nonzero data.
    if (OwnerDraw() || it->data != 0) {
        DELETEITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID()),
                             static_cast<UINT>(nIndex), h, it->data};
        DeleteItem(&dis);
        if (!::IsWindow(h))
            return;
    }
    L(h).items.Delete(nIndex);
    UpdateBar();
    Invalidate(FALSE);
}

// The selection step for single-selection lists; an index outside the list clears the selection.
// User input passes bNotify true, while LB_SETCURSEL and LB_SELECTSTRING pass false, so changes
// made by the program stay silent.
void CListBox::Select(int nIndex, bool bNotify)
{
    HWND h = m_hWnd;
    ListState& s = L(h);
    int n = s.items.Valid(nIndex) ? nIndex : -1;
    s.items.m_nCaret = n;
    if (n >= 0)
        EnsureVisible(n);
    // The caret and the scroll position are already updated here, so choosing the selected item
    // again brings it into view without a notification.
    if (s.items.m_nSel == n)
        return;
    s.items.m_nSel = n;
    Invalidate(FALSE);
    // Sent last, because the parent may destroy the window in answer to it.
    if (bNotify && (GetStyle() & LBS_NOTIFY))
        NotifyParent(h, LBN_SELCHANGE);
}

bool CListBox::Multi() const
{
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// Selects or clears the items nFirst..nLast (either order, clipped to the list); true when
// one of them changed.
bool CListBox::SetRange(int nFirst, int nLast, bool bSelect)
{
    ListState& s = L(m_hWnd);
    int n = s.items.Count();
    if (n == 0)
        return false;
    // A reversed range is swapped, not treated as empty: (0, -1) becomes -1..0 and is clipped to
    // item 0. Callers that clear around an item have to allow for that.
    if (nFirst > nLast)
        std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, n - 1);
    bool changed = false;
    for (int i = nFirst; i <= nLast; ++i) {
        ListItem* it = s.items.At(i);
        if (it->selected != bSelect) {
            it->selected = bSelect;
            changed = true;
        }
    }
    return changed;
}

// The selection step for lists with several selected items. The anchor is the fixed end of a
// range: Toggle and Single move it to the item, Extend and ExtendAdd keep it, so repeated Shift
// moves grow or shrink the same range.
void CListBox::Choose(int nIndex, Choice how, bool bNotify)
{
    HWND h = m_hWnd;
    ListState& s = L(h);
    ListItem* it = s.items.At(nIndex);
    if (!it)
        return;
    bool changed = false;
    // Without an anchor the range starts at this item.
    if (s.items.m_nAnchor < 0)
        s.items.m_nAnchor = nIndex;
    switch (how) {
    case Choice::Caret:
        break;
    case Choice::Toggle:
        it->selected = !it->selected;
        changed = true;
        s.items.m_nAnchor = nIndex;
        break;
    case Choice::Single:
        // The chosen item must be set last. For index 0 this call is SetRange(0, -1), which clears
        // item 0 itself, and the third call selects it again; the second call does the same to the
        // last item.
        changed = SetRange(0, nIndex - 1, false);
        // SetRange stands before the "||" so that it runs even when something has already changed.
        changed = SetRange(nIndex + 1, s.items.Count() - 1, false) || changed;
        changed = SetRange(nIndex, nIndex, true) || changed;
        s.items.m_nAnchor = nIndex;
        break;
    case Choice::Extend: {
        // With the anchor at 5 and the item at 2, a is 2 and b is 5: everything outside 2..5 is
        // cleared, then 2..5 is selected.
        int a = std::min(s.items.m_nAnchor, nIndex), b = std::max(s.items.m_nAnchor, nIndex);
        changed = SetRange(0, a - 1, false);
        changed = SetRange(b + 1, s.items.Count() - 1, false) || changed;
        changed = SetRange(a, b, true) || changed;
        break;
    }
    case Choice::ExtendAdd:
        // Adds the range and leaves the items outside it as they are.
        changed = SetRange(s.items.m_nAnchor, nIndex, true);
        break;
    }
    s.items.m_nCaret = nIndex;
    EnsureVisible(nIndex);
    Invalidate(FALSE);
    if (changed && bNotify && (GetStyle() & LBS_NOTIFY))
        NotifyParent(h, LBN_SELCHANGE);
}

// Turns a key into a target item and a way to choose it, then hands both to Select or Choose. Keys
// not listed in the switch are ignored.
void CListBox::KeyDown(UINT nVirtKey)
{
    HWND h = m_hWnd;
    ListState& s = L(h);
    int cur = s.items.m_nCaret >= 0 ? s.items.m_nCaret : s.items.m_nSel;
    // The owner is asked first and may destroy the window, so the handle is tested before its
    // answer is used.
    if (GetStyle() & LBS_WANTKEYBOARDINPUT) {
        int r = VKeyToItem(nVirtKey, static_cast<UINT>(cur < 0 ? 0 : cur));
        if (!::IsWindow(h) || r == -2)
            return;
        if (r >= 0) {
            if (Multi())
                Choose(r, (GetStyle() & LBS_EXTENDEDSEL) ? Choice::Single : Choice::Caret, true);
            else
                Select(r, true);
            return;
        }
    }
    int n = s.items.Count();
    if (n == 0)
        return;
    // One row less than the page stays in view as a link: with 5 visible rows a page moves by 4.
    int page = std::max(1, VisibleCount() - 1);
    int to = cur;
    switch (nVirtKey) {
    case VK_UP:
    case VK_LEFT:
        to = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = cur < 0 ? 0 : cur + 1;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    case VK_PRIOR:
        to = cur < 0 ? 0 : cur - page;
        break;
    case VK_NEXT:
        to = cur < 0 ? 0 : cur + page;
        break;
    case VK_SPACE:
        // Space acts on the caret item of a multiple selection; in a single one it does nothing
        // here and takes part in the search in Char.
        if (!Multi() || cur < 0)
            return;
        break;
    default:
        return;
    }
    // Stops at the ends instead of wrapping: Up on item 0 stays on 0.
    to = std::clamp(to, 0, n - 1);
    if (!Multi()) {
        Select(to, true);
        return;
    }
    bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
    Choice how = Choice::Caret;
    if (nVirtKey == VK_SPACE) {
        // With LBS_MULTIPLESEL space toggles the item. With LBS_EXTENDEDSEL Ctrl toggles, Shift
        // extends from the anchor, and space alone selects just this item.
        if (!(GetStyle() & LBS_EXTENDEDSEL) || ctrl)
            how = Choice::Toggle;
        else
            how = shift ? Choice::Extend : Choice::Single;
    } else if (GetStyle() & LBS_EXTENDEDSEL) {
        // Moving in an extended list selects the target, Shift extends, Ctrl moves the caret alone
        // and both keys add the range. In a plain multiple list moving changes just the caret.
        how = shift ? (ctrl ? Choice::ExtendAdd : Choice::Extend)
                    : (ctrl ? Choice::Caret : Choice::Single);
    }
    Choose(to, how, true);
}

// Finds an item by the letters typed in quick succession, starting from the caret of a multiple
// list or the selection of a single one.
void CListBox::Char(UINT nChar)
{
    HWND h = m_hWnd;
    ListState& s = L(h);
    int cur = Multi() ? s.items.m_nCaret : s.items.m_nSel;
    if (!HasStrings()) {
        if (GetStyle() & LBS_WANTKEYBOARDINPUT) {
            int r = CharToItem(nChar, static_cast<UINT>(cur < 0 ? 0 : cur));
            if (::IsWindow(h) && r >= 0)
                Select(r, true);
        }
        return;
    }
    // Control characters and bytes outside ASCII are left out. Space is left out in a multiple
    // list, where KeyDown already uses it to select.
    if (nChar < 0x20 || nChar >= 0x80 || (nChar == ' ' && Multi()))
        return;
    DWORD now = ::GetMessageTime();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 it
    // is 512 ms.
    if (now - s.typedTime > 1000u)
        s.typed.clear();
    s.typedTime = now;
    s.typed += static_cast<char>(nChar);
    // One letter typed repeatedly steps through the items that begin with it: "bbb" searches for
    // "b" from the current item on.
    bool same = s.typed.size() > 1 && s.typed.find_first_not_of(s.typed[0]) == std::string::npos;
    std::string key = same ? s.typed.substr(0, 1) : s.typed;
    // Different letters refine the search, so it starts one item earlier and the current item can
    // match again: with item 4 found for "b", "be" starts from 3.
    int start = (s.typed.size() == 1 || same) ? cur : cur - 1;
    int found = s.items.FindText(start, key.c_str(), false);
    if (found >= 0 && Multi())
        Choose(found, (GetStyle() & LBS_EXTENDEDSEL) ? Choice::Single : Choice::Caret, true);
    else if (found >= 0)
        Select(found, true);
}

// Draws the rows from the top item down to the bottom edge, a partly visible last one included.
// Colours and owner drawing call out to other code, so the window is tested and the state looked
// up again as it goes on.
void CListBox::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    HWND h = m_hWnd;
    CRect r;
    GetClientRect(&r);
    bool enabled = IsWindowEnabled() != FALSE;
    HBRUSH back = ControlColors(h, dc, WM_CTLCOLORLISTBOX);
    if (!::IsWindow(h)) {
        EndPaint(&ps);
        return;
    }
    // The colours chosen for the control are kept and set again before each row, because drawing
    // the previous row may have changed them.
    const COLORREF text = dc.GetTextColor(), bkColor = dc.GetBkColor();
    ::FillRect(dc.GetSafeHdc(), &r, back);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), ControlFont(h));
    int y = 0;
    for (int i = L(h).items.m_nTop; ::IsWindow(h) && i < L(h).items.Count() && y < r.bottom; ++i) {
        ListState& s = L(h);
        int ih = ItemHeightOf(i);
        CRect rc(0, y, r.right, y + ih);
        bool sel = Multi() ? s.items.At(i)->selected : i == s.items.m_nSel;
        // Without a caret the focus rectangle goes to the selected item.
        bool focus = s.focused && i == (s.items.m_nCaret >= 0 ? s.items.m_nCaret : s.items.m_nSel);
        const ListItem* it = s.items.At(i);
        dc.SetTextColor(text);
        dc.SetBkColor(bkColor);
        if (OwnerDraw()) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_LISTBOX;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState =
                (sel ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = h;
            dis.hDC = dc.GetSafeHdc();
            dis.rcItem = rc;
            dis.itemData = it->data;
            DrawItem(&dis);
        } else {
            if (sel)
                dc.FillSolidRect(&rc, Sys(COLOR_HIGHLIGHT));
            CRect tr = rc;
            tr.left += 2;
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(sel ? Sys(COLOR_HIGHLIGHTTEXT)
                                : (enabled ? text : Sys(COLOR_GRAYTEXT)));
            dc.DrawText(it->text.c_str(), static_cast<int>(it->text.size()), &tr,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            if (focus)
                dc.DrawFocusRect(&rc);
        }
        y += ih;
    }
    if (::IsWindow(h)) {
        ListState& s = L(h);
        // An empty list that has the focus shows it on the place of the first row.
        if (s.focused && s.items.Count() == 0) {
            CRect f(0, 0, r.right, s.itemHeight);
            dc.DrawFocusRect(&f);
        }
        ::SelectObject(dc.GetSafeHdc(), oldFont);
    }
    EndPaint(&ps);
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled here, ahead of the base's dispatch, so the items are cleared and the state dropped
    // before other handlers see the message. Removing from the end sends DeleteItem for the items
    // that need it; the state is looked up each time because it may be missing.
    if (message == WM_NCDESTROY) {
        HWND h = m_hWnd;
        while (FindState<ListState>(h) && FindState<ListState>(h)->items.Count() > 0)
            Remove(FindState<ListState>(h)->items.Count() - 1);
        DropState(h);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Carries out the control's messages. Being the default procedure, it lets a derived class handle
// a message first and call the base for the usual result.
LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    int idx = static_cast<int>(wParam);
    switch (message) {
    case WM_CREATE: {
        // The base comes first; OnCreated then measures the font and the client area.
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        OnCreated();
        return r;
    }
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills the whole client area; erasing first
        // would flicker.
        return TRUE;
    case WM_GETDLGCODE:
        // Asks the dialog to leave arrow keys and characters to the list instead of using them for
        // navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        L(h).focused = true;
        Invalidate(FALSE);
        if (GetStyle() & LBS_NOTIFY)
            NotifyParent(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        L(h).focused = false;
        Invalidate(FALSE);
        if (GetStyle() & LBS_NOTIFY)
            NotifyParent(h, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
        UpdateBar();
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        if (::GetFocus() != h)
            SetFocus();
        // Taking the focus notifies the parent, which may destroy the window.
        if (!::IsWindow(h))
            return 0;
        int i = ItemAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        L(h).tracking = true;
        // With the capture, moves and the release still arrive when the pointer leaves the window.
        SetCapture();
        if (i >= 0 && Multi()) {
            bool shift = (wParam & MK_SHIFT) != 0, ctrl = (wParam & MK_CONTROL) != 0;
            Choice how = Choice::Toggle;
            if (GetStyle() & LBS_EXTENDEDSEL)
                how = shift ? (ctrl ? Choice::ExtendAdd : Choice::Extend)
                            : (ctrl ? Choice::Toggle : Choice::Single);
            // Ctrl is remembered from the press, so letting go of it during the drag does not
            // change what the drag does.
            L(h).dragAdds = ctrl;
            Choose(i, how, true);
        } else if (i >= 0) {
            Select(i, true);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (L(h).tracking) {
            CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            CRect r;
            GetClientRect(&r);
            // A drag beyond an edge goes on with the row at that edge.
            pt.y = std::clamp(pt.y, 0, std::max(0, r.bottom - 1));
            pt.x = std::clamp(pt.x, 0, std::max(0, r.right - 1));
            int i = ItemAt(pt);
            if (i >= 0 && Multi()) {
                // Dragging extends an extended selection; a multiple one stays as clicked.
                if ((GetStyle() & LBS_EXTENDEDSEL) && i != L(h).items.m_nCaret)
                    Choose(i, L(h).dragAdds ? Choice::ExtendAdd : Choice::Extend, true);
            } else if (i >= 0) {
                Select(i, true);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (L(h).tracking) {
            L(h).tracking = false;
            // The capture is given up only if it is still ours, as another window may have taken
            // it meanwhile.
            if (::GetCapture() == h)
                ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture ends the drag even if no button release arrives.
        L(h).tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        int i = ItemAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (i >= 0) {
            // In a multiple list the clicks have already changed the selection, so a double click
            // just notifies.
            if (!Multi())
                Select(i, true);
            if (::IsWindow(h) && (GetStyle() & LBS_NOTIFY))
                NotifyParent(h, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        short d = GET_WHEEL_DELTA_WPARAM(wParam);
        ListState& s = L(h);
        // One wheel message moves three rows whatever the size of its delta: up from top 5 gives
        // 2, and near the start it stops at 0.
        s.items.m_nTop = std::clamp(s.items.m_nTop + (d > 0 ? -3 : 3), 0,
                                    std::max(0, s.items.Count() - VisibleCount()));
        UpdateBar();
        Invalidate(FALSE);
        return 1;
    }
    case WM_VSCROLL: {
        ListState& s = L(h);
        int top = s.items.m_nTop, vis = VisibleCount();
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= vis;
            break;
        case SB_PAGEDOWN:
            top += vis;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = HIWORD(wParam);
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            // Deliberately too far; the clamp below brings it back to the last full page.
            top = s.items.Count();
            break;
        default:
            return 0;
        }
        s.items.m_nTop = std::clamp(top, 0, std::max(0, s.items.Count() - vis));
        UpdateBar();
        Invalidate(FALSE);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        Char(static_cast<UINT>(wParam));
        return 0;
    case LB_ADDSTRING:
        return Add(-1, lParam, true);
    case LB_INSERTSTRING:
        return Add(idx, lParam, false);
    case LB_DELETESTRING:
        // Tested here because Remove ignores a bad index silently, while the message has to answer
        // LB_ERR. On success the answer is the number of items left.
        if (!L(h).items.Valid(idx))
            return LB_ERR;
        Remove(idx);
        return ::IsWindow(h) ? L(h).items.Count() : LB_ERR;
    case LB_RESETCONTENT:
        // Goes through Remove so the owner can free its data, and stops if the owner destroys the
        // window on the way.
        while (::IsWindow(h) && L(h).items.Count() > 0)
            Remove(L(h).items.Count() - 1);
        if (::IsWindow(h)) {
            L(h).items.Clear();
            UpdateBar();
        }
        Invalidate(FALSE);
        return LB_OKAY;
    case LB_GETCOUNT:
        return L(h).items.Count();
    case LB_GETCURSEL:
        // A list of several selected items answers the caret.
        if (Multi())
            return L(h).items.Valid(L(h).items.m_nCaret) ? L(h).items.m_nCaret : LB_ERR;
        return L(h).items.m_nSel;
    case LB_SETCURSEL:
        if (Multi())
            return LB_ERR;
        // An index outside the list, -1 included, clears the selection and answers LB_ERR; after
        // -1 that answer is no failure.
        if (!L(h).items.Valid(idx)) {
            Select(-1, false);
            return idx == -1 ? LB_ERR : LB_ERR;
        }
        Select(idx, false);
        return idx;
    case LB_GETSEL:
        if (!L(h).items.Valid(idx))
            return LB_ERR;
        if (Multi())
            return L(h).items.At(idx)->selected ? 1 : 0;
        return L(h).items.m_nSel == idx ? 1 : 0;
    case LB_SETSEL: {
        // lParam the item, -1 for every item.
        int item = static_cast<int>(lParam);
        ListState& s = L(h);
        if (!Multi() || (item != -1 && !s.items.Valid(item)))
            return LB_ERR;
        if (item == -1)
            SetRange(0, s.items.Count() - 1, wParam != 0);
        else
            SetRange(item, item, wParam != 0);
        // Setting a single item also moves the caret and the anchor to it; setting all of them
        // leaves both alone. The parent is not notified in either case.
        if (item >= 0) {
            s.items.m_nCaret = item;
            s.items.m_nAnchor = item;
        }
        Invalidate(FALSE);
        return LB_OKAY;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!Multi())
            return LB_ERR;
        int first, last;
        bool select;
        if (message == LB_SELITEMRANGE) {
            first = LOWORD(lParam);
            last = HIWORD(lParam);
            select = wParam != 0;
        } else {
            // First above last clears the range.
            first = static_cast<int>(wParam);
            last = static_cast<int>(lParam);
            select = first <= last;
        }
        // Fails if the list is empty or both ends lie below 0; otherwise SetRange clips the range
        // to the list.
        if (L(h).items.Count() == 0 || std::max(first, last) < 0)
            return LB_ERR;
        SetRange(first, last, select);
        Invalidate(FALSE);
        return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
        if (!Multi())
            return LB_ERR;
        ListState& s = L(h);
        int n = 0;
        for (int i = 0; i < s.items.Count(); ++i)
            n += s.items.At(i)->selected ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS: {
        int* out = reinterpret_cast<int*>(lParam);
        if (!Multi() || !out)
            return LB_ERR;
        ListState& s = L(h);
        // wParam is the room in the caller's array, so no more than that many indexes are written,
        // lowest first.
        int max = static_cast<int>(wParam), n = 0;
        for (int i = 0; i < s.items.Count() && n < max; ++i)
            if (s.items.At(i)->selected)
                out[n++] = i;
        return n;
    }
    case LB_GETANCHORINDEX:
        return L(h).items.Valid(L(h).items.m_nAnchor) ? L(h).items.m_nAnchor : LB_ERR;
    case LB_SETANCHORINDEX:
        if (!L(h).items.Valid(idx))
            return LB_ERR;
        L(h).items.m_nAnchor = idx;
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return L(h).items.m_nTop;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, where no index is valid otherwise.
        if (!L(h).items.Valid(idx) && !(idx == 0 && L(h).items.Count() == 0))
            return LB_ERR;
        L(h).items.m_nTop = idx;
        UpdateBar();
        Invalidate(FALSE);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return L(h).items.m_nCaret >= 0 ? L(h).items.m_nCaret : L(h).items.m_nSel;
    case LB_SETCARETINDEX:
        if (!L(h).items.Valid(idx))
            return LB_ERR;
        L(h).items.m_nCaret = idx;
        if (lParam)
            EnsureVisible(idx);
        return LB_OKAY;
    case LB_GETITEMDATA: {
        const ListItem* it = L(h).items.At(idx);
        return it ? static_cast<LRESULT>(it->data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        ListItem* it = L(h).items.At(idx);
        if (!it)
            return LB_ERR;
        it->data = static_cast<ULONG_PTR>(lParam);
        Invalidate(FALSE);
        return LB_OKAY;
    }
    case LB_GETTEXT:
        return L(h).items.CopyText(idx, reinterpret_cast<char*>(lParam), HasStrings());
    case LB_GETTEXTLEN:
        return L(h).items.TextLength(idx, HasStrings());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        int found = L(h).items.Find(idx, lParam, HasStrings(), message == LB_FINDSTRINGEXACT);
        // Only a match changes the selection; without one it stays as it was.
        if (message == LB_SELECTSTRING && found >= 0)
            Select(found, false);
        return found < 0 ? LB_ERR : found;
    }
    case LB_GETITEMHEIGHT:
        if (GetStyle() & LBS_OWNERDRAWVARIABLE)
            return L(h).items.Valid(idx) ? ItemHeightOf(idx) : LB_ERR;
        return L(h).itemHeight;
    case LB_SETITEMHEIGHT: {
        // The height is in the low word and must lie within 1 to 255. With variable rows it
        // applies to one item, otherwise to all and the index is ignored.
        int v = static_cast<int>(LOWORD(lParam));
        if (v <= 0 || v > 255)
            return LB_ERR;
        if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
            ListItem* it = L(h).items.At(idx);
            if (!it)
                return LB_ERR;
            it->height = v;
        } else {
            L(h).itemHeight = v;
        }
        UpdateBar();
        Invalidate(FALSE);
        return LB_OKAY;
    }
    case LB_GETITEMRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        ListState& s = L(h);
        if (!out || !s.items.Valid(idx))
            return LB_ERR;
        CRect r;
        GetClientRect(&r);
        int y = 0;
        // Rows above the top get negative positions: with top 5 and rows of 16, item 3 starts at
        // -32.
        if (idx >= s.items.m_nTop) {
            for (int i = s.items.m_nTop; i < idx; ++i)
                y += ItemHeightOf(i);
        } else {
            for (int i = idx; i < s.items.m_nTop; ++i)
                y -= ItemHeightOf(i);
        }
        *out = CRect(0, y, r.right, y + ItemHeightOf(idx));
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        int i = ItemAt(pt);
        ListState& s = L(h);
        if (i >= 0)
            return MAKELONG(i, 0);
        int last = std::max(0, s.items.Count() - 1);
        // The 1 in the high word says the point hit no item. Above the client area the top item
        // stands in, elsewhere the last one, or 0 for an empty list.
        return MAKELONG(pt.y < 0 ? s.items.m_nTop : last, 1);
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
