/*
 * Implements the tab control: a list of tabs and a selected index per window, reached through
 * messages that the public methods send. Geometry works out the tab rectangles afresh whenever
 * painting, hit testing or a query needs them, so text, font and size changes need no cache
 * update. Mouse, keyboard and TCM_SETCURFOCUS select through UserSelect, which lets the parent
 * refuse the change and tells it afterwards. TCM_SETCURSEL, insertion and deletion change the
 * state directly and send no notification. Showing the right page is left to the parent.
 */
#include <vrk07/platform/ui/TabCtrl.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/TabLayout.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// One tab. The text is an own copy, so the caller's buffer need not outlive the call. The image
// index is stored and returned but not drawn by Paint.
struct TabItem
{
    std::string text;
    int image = -1;
    DWORD state = 0;
    LPARAM lParam = 0;
};

// Per-window data. sel and focus are indexes into items, or -1 for none, and must be adjusted when
// tabs are inserted or removed. focused tells whether the window has the keyboard focus.
struct TabState : ControlState
{
    std::vector<TabItem> items;
    int sel = -1;
    int focus = -1;
    bool focused = false;
};

TabState& T(HWND h)
{
    return State<TabState>(h);
}

// Measures the tab texts and lets LayoutTabs place them in the current client width. The result is
// a snapshot; fetch a new one after changing tabs, font or size.
TabGeometry Geometry(HWND h)
{
    TabState& s = T(h);
    std::vector<int> widths;
    widths.reserve(s.items.size());
    for (const TabItem& it : s.items) {
        // The mnemonic marker takes no room.
        std::string shown;
        for (size_t i = 0; i < it.text.size(); ++i) {
            // Skips a '&' that marks the next character and keeps one that is followed by another
            // '&'. "&File" is measured as "File"; in "A&&B" the first '&' stays and the second is
            // skipped, giving "A&B".
            if (it.text[i] == '&' && i + 1 < it.text.size() && it.text[i + 1] != '&')
                continue;
            shown += it.text[i];
        }
        widths.push_back(TextWidth(h, shown));
    }
    CRect r;
    ::GetClientRect(h, &r);
    return LayoutTabs(widths, r.Width(), FontLineHeight(h),
                      (::GetWindowLong(h, GWL_STYLE) & TCS_MULTILINE) != 0);
}

// Copies the members named by p->mask to the caller. Text goes into the caller's buffer and no
// pointer to the stored string is handed out.
void Fill(const TabItem& it, TCITEM* p)
{
    if (p->mask & TCIF_TEXT) {
        if (p->pszText && p->cchTextMax > 0) {
            // Leaves room for the terminator: with cchTextMax 5, "General" comes back as "Gene". A
            // null buffer or a size of zero is skipped.
            size_t n = std::min(it.text.size(), static_cast<size_t>(p->cchTextMax - 1));
            std::memcpy(p->pszText, it.text.data(), n);
            p->pszText[n] = '\0';
        }
    }
    if (p->mask & TCIF_IMAGE)
        p->iImage = it.image;
    if (p->mask & TCIF_PARAM)
        p->lParam = it.lParam;
    if (p->mask & TCIF_STATE)
        p->dwState = it.state & p->dwStateMask;
}

// Stores the members named by p->mask and leaves the others alone, which lets TCM_SETITEM change a
// single property. A null text pointer keeps the old text.
void Take(TabItem& it, const TCITEM* p)
{
    if ((p->mask & TCIF_TEXT) && p->pszText)
        it.text = p->pszText;
    if (p->mask & TCIF_IMAGE)
        it.image = p->iImage;
    if (p->mask & TCIF_PARAM)
        it.lParam = p->lParam;
    if (p->mask & TCIF_STATE)
        it.state = (it.state & ~p->dwStateMask) | (p->dwState & p->dwStateMask);
}

} // namespace

CTabCtrl::CTabCtrl() = default;

// The window is destroyed here because, once the base destructor runs, WM_NCDESTROY would no
// longer reach this class's WindowProc and the state would not be dropped. The FromHandle test
// makes sure the handle still belongs to this object.
CTabCtrl::~CTabCtrl()
{
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandle(m_hWnd) == this)
        DestroyWindow();
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTabCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, WC_TABCONTROL);
}

int CTabCtrl::GetItemCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
}
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem)
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_SETITEM, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(lpRect)));
}
// Can be called before the window exists and then returns -1, the same as for no selection.
int CTabCtrl::GetCurSel() const
{
    return m_hWnd ? static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)) : -1;
}
int CTabCtrl::SetCurSel(int nItem)
{
    return m_hWnd ? static_cast<int>(
                        ::SendMessage(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0))
                  : -1;
}
int CTabCtrl::GetCurFocus() const
{
    return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURFOCUS, 0, 0));
}
void CTabCtrl::SetCurFocus(int nItem)
{
    ::SendMessage(m_hWnd, TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0);
}
int CTabCtrl::GetRowCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, TCM_GETROWCOUNT, 0, 0));
}
// The message returns the new index or -1. It is compared with 0 because index 0 is a success that
// a plain cast to BOOL would turn into FALSE.
BOOL CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem)
{
    return static_cast<int>(::SendMessage(m_hWnd, TCM_INSERTITEM, static_cast<WPARAM>(nItem),
                                          reinterpret_cast<LPARAM>(pTabCtrlItem))) >= 0;
}
BOOL CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    TCITEM item{};
    item.mask = TCIF_TEXT;
    // TCITEM has a non-const text pointer, but insertion only reads it, so the cast does not lead
    // to a write. A null text gives an empty label.
    item.pszText = const_cast<LPSTR>(lpszItem ? lpszItem : "");
    return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem)
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
}
BOOL CTabCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0));
}
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect)
{
    ::SendMessage(m_hWnd, TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
}
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

// Selects a tab on behalf of the user. Returns false without notifying for a bad index or the tab
// already selected, and false if the parent refuses. The selection changes between the two
// notifications, so a TCN_SELCHANGING handler still reads the old tab and a TCN_SELCHANGE handler
// the new one.
bool CTabCtrl::UserSelect(int nItem)
{
    HWND h = m_hWnd;
    TabState& s = T(h);
    if (nItem < 0 || nItem >= static_cast<int>(s.items.size()) || nItem == s.sel)
        return false;
    NMHDR nm{};
    // A non-zero answer refuses the change. The handler may also destroy the control, so the
    // window is checked before its state is used again.
    if (NotifyParentNm(h, &nm, TCN_SELCHANGING) != 0 || !::IsWindow(h))
        return false;
    TabState& s2 = T(h);
    // The handler may have deleted tabs, so the index is checked against the current list.
    if (nItem >= static_cast<int>(s2.items.size()))
        return false;
    s2.sel = nItem;
    s2.focus = nItem;
    Invalidate(FALSE);
    NMHDR nm2{};
    // Comes last because the handler may destroy the window; no member is used after it.
    NotifyParentNm(h, &nm2, TCN_SELCHANGE);
    return true;
}

void CTabCtrl::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    HWND h = m_hWnd;
    TabState& s = T(h);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, Sys(COLOR_BTNFACE));
    TabGeometry g = Geometry(h);
    CRect body = client;
    // The display area starts below the rows of tabs: kTabLift plus one tabHeight per row.
    body.top = kTabLift + g.rows * g.tabHeight;
    // The display area's raised frame.
    dc.FillSolidRect(body.left, body.top, body.Width(), 1, Sys(COLOR_BTNHIGHLIGHT));
    // The order of the fills matters at the corners: the dark right and bottom lines are drawn
    // after the highlights and win the pixels they share.
    dc.FillSolidRect(body.left, body.top, 1, body.Height(), Sys(COLOR_BTNHIGHLIGHT));
    dc.FillSolidRect(body.right - 1, body.top, 1, body.Height(), Sys(COLOR_3DDKSHADOW));
    dc.FillSolidRect(body.right - 2, body.top + 1, 1, body.Height() - 2, Sys(COLOR_BTNSHADOW));
    dc.FillSolidRect(body.left, body.bottom - 1, body.Width(), 1, Sys(COLOR_3DDKSHADOW));
    dc.FillSolidRect(body.left + 1, body.bottom - 2, body.Width() - 2, 1, Sys(COLOR_BTNSHADOW));
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), ControlFont(h));
    bool enabled = IsWindowEnabled() != FALSE;
    // Draws one tab, with highlights on the left and top and shadows on the right. The single
    // pixels at the upper corners, together with the shortened edges, make them look rounded.
    auto drawTab = [&](int i) {
        CRect r = DrawnTabRect(g, i, s.sel);
        bool sel = i == s.sel;
        dc.FillSolidRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 1, Sys(COLOR_BTNFACE));
        dc.FillSolidRect(r.left, r.top + 2, 1, r.Height() - 2, Sys(COLOR_BTNHIGHLIGHT));
        dc.SetPixelV(r.left + 1, r.top + 1, Sys(COLOR_BTNHIGHLIGHT));
        dc.FillSolidRect(r.left + 2, r.top, r.Width() - 4, 1, Sys(COLOR_BTNHIGHLIGHT));
        dc.FillSolidRect(r.right - 1, r.top + 2, 1, r.Height() - 2, Sys(COLOR_3DDKSHADOW));
        dc.SetPixelV(r.right - 2, r.top + 1, Sys(COLOR_3DDKSHADOW));
        dc.FillSolidRect(r.right - 2, r.top + 2, 1, r.Height() - 2, Sys(COLOR_BTNSHADOW));
        if (!sel)
            dc.FillSolidRect(r.left, r.bottom, r.Width(), 0, Sys(COLOR_BTNHIGHLIGHT));
        CRect tr = r;
        if (!sel)
            tr.top += 1;
        DrawLabel(dc, s.items[static_cast<size_t>(i)].text.c_str(), tr,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
        // The focus frame is drawn on the selected tab only while the window has the keyboard
        // focus; WM_SETFOCUS and WM_KILLFOCUS repaint for this.
        if (sel && s.focused) {
            CRect f = r;
            f.DeflateRect(3, 3);
            f.bottom -= 1;
            dc.DrawFocusRect(&f);
        }
    };
    // The selected tab is drawn last so that it lies over its neighbours and the top line of the
    // frame wherever its rectangle overlaps them.
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i)
        if (i != s.sel)
            drawTab(i);
    if (s.sel >= 0 && s.sel < static_cast<int>(s.items.size()))
        drawTab(s.sel);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    EndPaint(&ps);
}

// Drops the state at the window's last message, before the base call, while m_hWnd still names the
// window.
LRESULT CTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY)
        DropState(m_hWnd);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    // Used by the messages that carry a tab index. An index of -1 becomes a large WPARAM on the
    // way, and this cast makes it negative again, so the idx < 0 tests work.
    int idx = static_cast<int>(wParam);
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    // Paint fills the whole client area, so erasing it first would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        T(h).focused = message == WM_SETFOCUS;
        Invalidate(FALSE);
        return 0;
    case WM_SIZE:
    case WM_SETFONT: {
        // The base class handles the new size or font first; the whole control is then repainted,
        // since either one can move the tabs.
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        Invalidate();
        return r;
    }
    case WM_LBUTTONDOWN: {
        TabGeometry g = Geometry(h);
        // The selected index is passed along so that the hit test can treat that tab separately,
        // as DrawnTabRect does when painting.
        int i = HitTestTabs(g, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), T(h).sel);
        if (i >= 0) {
            if ((GetStyle() & TCS_FOCUSONBUTTONDOWN) && ::GetFocus() != h)
                SetFocus();
            // Focus handlers run inside SetFocus and may destroy the window. If they change the
            // tabs instead, UserSelect checks the index again.
            if (::IsWindow(h))
                UserSelect(i);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        TabState& s = T(h);
        int n = static_cast<int>(s.items.size());
        if (n == 0)
            return 0;
        // The arrow keys stop at the ends without wrapping, because UserSelect ignores the tab
        // already selected. With no selection (-1) both Left and Right give index 0.
        if (wParam == VK_LEFT)
            UserSelect(std::max(0, s.sel - 1));
        else if (wParam == VK_RIGHT)
            UserSelect(std::min(n - 1, s.sel + 1));
        else if (wParam == VK_HOME)
            UserSelect(0);
        else if (wParam == VK_END)
            UserSelect(n - 1);
        return 0;
    }
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(T(h).items.size());
    case TCM_GETITEM: {
        TabState& s = T(h);
        TCITEM* p = reinterpret_cast<TCITEM*>(lParam);
        if (!p || idx < 0 || idx >= static_cast<int>(s.items.size()))
            return FALSE;
        Fill(s.items[static_cast<size_t>(idx)], p);
        return TRUE;
    }
    case TCM_SETITEM: {
        TabState& s = T(h);
        const TCITEM* p = reinterpret_cast<const TCITEM*>(lParam);
        if (!p || idx < 0 || idx >= static_cast<int>(s.items.size()))
            return FALSE;
        Take(s.items[static_cast<size_t>(idx)], p);
        Invalidate();
        return TRUE;
    }
    case TCM_INSERTITEM: {
        TabState& s = T(h);
        const TCITEM* p = reinterpret_cast<const TCITEM*>(lParam);
        if (!p || idx < 0)
            return -1;
        // An index past the end appends: inserting at 99 into three tabs puts the new one at 3,
        // and 3 is returned.
        int at = std::min(idx, static_cast<int>(s.items.size()));
        TabItem it;
        Take(it, p);
        s.items.insert(s.items.begin() + at, std::move(it));
        if (s.sel < 0)
            s.sel = 0; // the first tab is selected, as classic
        else if (s.sel >= at && s.items.size() > 1)
            ++s.sel;
        if (s.focus >= at)
            ++s.focus;
        Invalidate();
        return at;
    }
    case TCM_DELETEITEM: {
        TabState& s = T(h);
        if (idx < 0 || idx >= static_cast<int>(s.items.size()))
            return FALSE;
        s.items.erase(s.items.begin() + idx);
        // Deleting the selected tab leaves no selection and sends no notification, so the caller
        // has to choose the next one. Deleting an earlier tab moves the index down: with sel 3,
        // removing tab 1 makes it 2.
        if (s.sel == idx)
            s.sel = -1;
        else if (s.sel > idx)
            --s.sel;
        if (s.focus >= static_cast<int>(s.items.size()))
            s.focus = static_cast<int>(s.items.size()) - 1;
        Invalidate();
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        T(h).items.clear();
        T(h).sel = -1;
        T(h).focus = -1;
        Invalidate();
        return TRUE;
    case TCM_GETITEMRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        TabGeometry g = Geometry(h);
        if (!out || idx < 0 || idx >= static_cast<int>(g.tabs.size()))
            return FALSE;
        *out = g.tabs[static_cast<size_t>(idx)];
        return TRUE;
    }
    case TCM_GETCURSEL:
        return T(h).sel;
    case TCM_SETCURSEL: {
        TabState& s = T(h);
        int old = s.sel;
        // An index out of range, including -1, changes nothing and returns -1. Otherwise the
        // previous selection is returned, which is also -1 if there was none.
        if (idx < 0 || idx >= static_cast<int>(s.items.size()))
            return -1;
        s.sel = idx;
        s.focus = idx;
        Invalidate(FALSE);
        return old;
    }
    case TCM_GETCURFOCUS:
        // Falls back to the selection while no focus index is set, as after the first insertion,
        // which sets sel but not focus.
        return T(h).focus >= 0 ? T(h).focus : T(h).sel;
    // Unlike TCM_SETCURSEL this goes through UserSelect, so the parent is notified and may refuse.
    case TCM_SETCURFOCUS:
        if (idx >= 0 && idx < static_cast<int>(T(h).items.size()))
            UserSelect(idx);
        return 0;
    case TCM_GETROWCOUNT:
        return Geometry(h).rows;
    case TCM_ADJUSTRECT: {
        RECT* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        // Converts on a copy and writes it back. A non-zero wParam turns a display area into the
        // window rectangle around it; zero goes the other way.
        CRect c(*r);
        AdjustTabRect(Geometry(h), wParam != 0, c);
        *r = c;
        return 0;
    }
    case TCM_HITTEST: {
        TCHITTESTINFO* p = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!p)
            return -1;
        int i = HitTestTabs(Geometry(h), CPoint(p->pt), T(h).sel);
        // A hit anywhere on a tab is reported as the label; icons are not told apart.
        p->flags = i >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return i;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
