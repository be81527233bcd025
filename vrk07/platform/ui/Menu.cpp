/*
 * Keeps menus as records in a process-wide table under handles of its own, with CMenu as a thin
 * holder of such a handle, and draws and drives the bars and popups itself. RunBar and
 * TrackPopupMenu both set up a MenuLoop and hand it to Run, which pulls messages until a choice or
 * a cancel; CurrentLoop lets them refuse a second menu meanwhile. Before a popup shows, its
 * owner's handlers run and may change or destroy menus, so records are looked up again by handle
 * after such calls. A choice normally reaches the owner as a posted WM_COMMAND. FramePreTranslate
 * tries a frame's accelerators first, then the keys that enter its bar.
 */
#include <vrk07/platform/ui/Menu.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/MenuBar.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vrk::ui::detail;
using vrk::ui::WindowManager;

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// ---------------------------------------------------------------------------------------------
// the menus behind the handles

struct ItemRec
{
    // The MF_ bits that describe the item; MakeItem drops those that only steer a call, such as
    // MF_BYPOSITION.
    UINT flags = 0;
    // Stays 0 for an item made with MF_POPUP, whose number was a submenu handle and not a command.
    UINT_PTR id = 0;
    // A handle and not a pointer: the submenu can be destroyed through its own CMenu while this
    // item remains, and Rec then simply finds nothing.
    HMENU sub = nullptr;
    // The raw text with its '&' marks, and with the shortcut after a tab, as in "&Save\tCtrl+S".
    std::string text;
};

struct MenuRec
{
    bool popup = false;
    std::vector<ItemRec> items;
};

// Allocated once and not freed, so a CMenu with static lifetime can still look up its handle while
// the program exits. Being a map, it keeps the address of one record while others are added or
// erased.
std::map<HMENU, MenuRec>& Menus()
{
    static auto* m = new std::map<HMENU, MenuRec>;
    return *m;
}

// Wrappers that FromHandle made for menus without a CMenu of their own. This table owns them, and
// DestroyTree drops them together with the menu.
std::map<HMENU, std::unique_ptr<CMenu>>& Temporaries()
{
    static auto* m = new std::map<HMENU, std::unique_ptr<CMenu>>;
    return *m;
}

// The CMenu objects that created or attached a menu. The pointers are not owned; being entered
// here is what makes a CMenu destroy its menu in its destructor.
std::map<HMENU, CMenu*>& Permanent()
{
    static auto* m = new std::map<HMENU, CMenu*>;
    return *m;
}

// Null for a null, unknown or destroyed handle. The record stays put until its menu is destroyed,
// but pointers to its items last only until the item vector is changed.
MenuRec* Rec(HMENU h)
{
    auto it = Menus().find(h);
    return it == Menus().end() ? nullptr : &it->second;
}

HMENU NewMenu(bool popup)
{
    // Handles count up in steps of 4 and are not given out again, so a stale handle finds no
    // record instead of somebody else's menu.
    static UINT_PTR next = 0x7000000;
    HMENU h = reinterpret_cast<HMENU>(next);
    next += 4;
    Menus()[h].popup = popup;
    return h;
}

// Destroys a menu and the menus below it, and empties the CMenu objects that held them, so that
// these answer as menus without a handle.
void DestroyTree(HMENU h, int depth = 0)
{
    MenuRec* r = Rec(h);
    if (!r || depth > 64)
        return;
    // The submenu handles are copied out because the record goes before its children do. A menu
    // that contains itself through a submenu thus ends at the missing record instead of recursing
    // on.
    std::vector<HMENU> subs;
    for (const ItemRec& it : r->items)
        if (it.sub)
            subs.push_back(it.sub);
    Menus().erase(h);
    auto t = Temporaries().find(h);
    if (t != Temporaries().end()) {
        // Cleared before the wrapper is deleted, so its destructor has no handle left to act on.
        t->second->m_hMenu = nullptr;
        Temporaries().erase(t);
    }
    auto p = Permanent().find(h);
    if (p != Permanent().end()) {
        // The object belongs to its caller and lives on; without this it would keep the handle of
        // a destroyed menu.
        p->second->m_hMenu = nullptr;
        Permanent().erase(p);
    }
    for (HMENU s : subs)
        DestroyTree(s, depth + 1);
}

// The item by position, or by command anywhere in the menu and its submenus.
ItemRec* FindItem(HMENU h, UINT nPos, UINT nFlags, HMENU* pOwner = nullptr, int* pIndex = nullptr,
                  int depth = 0)
{
    MenuRec* r = Rec(h);
    if (!r || depth > 64)
        return nullptr;
    // A position counts in this menu only; submenus are searched just for commands. MF_BYCOMMAND
    // is 0, so a call without MF_BYPOSITION searches by command.
    if (nFlags & MF_BYPOSITION) {
        if (nPos >= r->items.size())
            return nullptr;
        if (pOwner)
            *pOwner = h;
        if (pIndex)
            *pIndex = static_cast<int>(nPos);
        return &r->items[nPos];
    }
    // The menu's own items come before those of its submenus, so with a duplicate id the outer
    // item wins. Items that open a submenu and separators do not match by id.
    for (size_t i = 0; i < r->items.size(); ++i) {
        ItemRec& it = r->items[i];
        if (!it.sub && !(it.flags & MF_SEPARATOR) && it.id == nPos) {
            if (pOwner)
                *pOwner = h;
            if (pIndex)
                *pIndex = static_cast<int>(i);
            return &it;
        }
    }
    // Depth first. The owner and index written by the inner call name the submenu that holds the
    // item, which is what callers need to insert or erase there.
    for (ItemRec& it : r->items)
        if (it.sub)
            if (ItemRec* found = FindItem(it.sub, nPos, nFlags, pOwner, pIndex, depth + 1))
                return found;
    return nullptr;
}

// Builds an item from the arguments that AppendMenu, InsertMenu and ModifyMenu share; the number
// is a submenu handle with MF_POPUP and a command id otherwise.
ItemRec MakeItem(UINT nFlags, UINT_PTR nID, LPCTSTR text)
{
    ItemRec it;
    it.flags = nFlags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (nFlags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(nID);
        // An unknown handle leaves an item with neither submenu nor id; the CMenu methods check
        // the handle before they come here.
        if (!Rec(it.sub))
            it.sub = nullptr;
    } else {
        it.id = nID;
    }
    // For bitmap and owner-drawn items the classic API passes other data through this pointer, so
    // it must not be read as characters.
    if (!(nFlags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        it.text = text;
    return it;
}

// ---------------------------------------------------------------------------------------------
// drawing and measuring

constexpr int kPopupPadX = 20;
// Added on both sides of the label: a text 30 pixels wide makes an item 46 wide.
constexpr int kBarPadX = 8;

// The label part of an item: "Open\tCtrl+O" gives "Open", and a text without a tab is returned
// whole.
std::string Left(const std::string& t)
{
    size_t tab = t.find('\t');
    return tab == std::string::npos ? t : t.substr(0, tab);
}

// The shortcut part after the first tab, empty when there is none. It is only shown; the key
// itself works through an accelerator table.
std::string Right(const std::string& t)
{
    size_t tab = t.find('\t');
    return tab == std::string::npos ? std::string() : t.substr(tab + 1);
}

// Measure and ItemRect both add up these heights, so the popup's size, its drawing and its hit
// test agree. With a line height of 13 an item takes 19 pixels.
int ItemHeight(HWND hFontOf, const ItemRec& it)
{
    return (it.flags & MF_SEPARATOR) ? 8 : FontLineHeight(hFontOf) + 6;
}

// Separators count as disabled, which keeps Choose from accepting one under the mouse.
bool Enabled(const ItemRec& it)
{
    return !(it.flags & (MF_GRAYED | MF_DISABLED)) && !(it.flags & MF_SEPARATOR);
}

// Draws a check mark 7 columns wide and 2 pixels thick: dy runs 0, 1, 2, 1, 0, -1, -2, a short
// stroke down and a longer one up.
void DrawTick(CDC& dc, const CRect& r, COLORREF c)
{
    int x = r.left + (r.Width() - 7) / 2, y = r.top + (r.Height() - 7) / 2 + 1;
    for (int i = 0; i < 7; ++i) {
        int dy = i < 3 ? i : 4 - i;
        for (int t = 0; t < 2; ++t)
            dc.SetPixelV(x + i, y + dy + t + 1, c);
    }
}

class PopupWnd;
class MenuBar;

// One run of a menu: the bar (if the menu came from it), the open popups, the choice.
struct MenuLoop
{
    // Gets WM_INITMENUPOPUP and the update handlers' calls; the loop ends when this window is
    // gone.
    HWND owner = nullptr;
    // Null for a menu from TrackPopupMenu. The shared pointer keeps the bar object alive if a
    // handler removes the window's menu during the loop.
    std::shared_ptr<MenuBar> bar;
    // The bar item last highlighted or opened; Left and Right count on from it.
    int barHot = -1;
    // Outermost first. The last one takes the keys, and each one after the first was opened from
    // an item of the one before.
    std::vector<std::unique_ptr<PopupWnd>> popups;
    // 0 means nothing was chosen, so an item whose id is 0 closes the menu like a cancel.
    UINT chosen = 0;
    // Set by a choice as well as by a cancel; only chosen tells the two apart.
    bool done = false;
    // Turns true once the mouse moves over a popup or presses one of its items. Until then a bar
    // menu ignores releases, so the click that opened it does not choose.
    bool moved = false;

    void OpenPopup(HMENU h, POINT ptScreen, int index);
    void CloseFrom(size_t level);
    void OpenBarItem(int index, bool selectFirst);
    void Key(const MSG& m);
    void Mouse(const MSG& m);
    void Choose(PopupWnd* p, int index);
    void Cancel() { done = true; }
};

// The running loop, or null. RunBar, TrackPopupMenu and FramePreTranslate check it so that no
// second menu starts from a handler.
MenuLoop*& CurrentLoop()
{
    static MenuLoop* loop = nullptr;
    return loop;
}

// One open popup. The window only paints and hit-tests; MenuLoop reads the keys and the mouse from
// the queue and calls its methods directly.
class PopupWnd : public CWnd
{
public:
    HMENU m_hMenu = nullptr;
    // The highlighted item, -1 for none; the arrow keys start from it.
    int m_nHot = -1;
    // The window whose font the items use; null stands for the menu font.
    HWND m_hFontOf = nullptr;

    // Stacks the item heights from 2 pixels below the top: with heights 19, 8 and 19 the third
    // item spans 29 to 48. An index without an item gives an empty rectangle, which contains no
    // point.
    CRect ItemRect(int i) const
    {
        CRect c;
        GetClientRect(&c);
        MenuRec* r = Rec(m_hMenu);
        int y = 2;
        for (int k = 0; r && k < static_cast<int>(r->items.size()); ++k) {
            int h = ItemHeight(m_hFontOf, r->items[static_cast<size_t>(k)]);
            if (k == i)
                return CRect(2, y, c.right - 2, y + h);
            y += h;
        }
        return CRect();
    }
    // Answers separators and disabled items too; Choose turns them down. On the border it gives
    // -1, and SetHot(-1) then clears the highlight.
    int ItemAt(POINT ptClient) const
    {
        MenuRec* r = Rec(m_hMenu);
        for (int k = 0; r && k < static_cast<int>(r->items.size()); ++k)
            if (ItemRect(k).PtInRect(ptClient))
                return k;
        return -1;
    }
    // Needs no window, so TrackPopupMenu can measure before opening. The widest label and the
    // widest shortcut are taken apart: a label of 60 gives 60 + 44 = 104, and a shortcut of 30
    // adds 46, so 150 in all.
    CSize Measure() const
    {
        MenuRec* r = Rec(m_hMenu);
        int w = 80, h = 4, right = 0;
        for (size_t k = 0; r && k < r->items.size(); ++k) {
            const ItemRec& it = r->items[k];
            h += ItemHeight(m_hFontOf, it);
            w = std::max(w, TextWidth(m_hFontOf, Left(it.text)) + 2 * kPopupPadX + 4);
            right = std::max(right, TextWidth(m_hFontOf, Right(it.text)));
        }
        return CSize(w + (right ? right + 16 : 0), h);
    }
    void SetHot(int i)
    {
        // Mouse moves arrive in numbers, so only a change of item repaints.
        if (i != m_nHot) {
            m_nHot = i;
            Invalidate(FALSE);
        }
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            Paint();
            return 0;
        }
        // Paint fills the whole client area, so erasing first would only make the popup flicker.
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void Paint()
    {
        PAINTSTRUCT ps;
        CDC* pDC = BeginPaint(&ps);
        if (!pDC)
            return;
        CDC& dc = *pDC;
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, Sys(COLOR_MENU));
        CRect edge = c;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        // Selected once for all items; the previous font goes back before EndPaint ends the use of
        // the device context.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ControlFont(m_hFontOf));
        MenuRec* r = Rec(m_hMenu);
        for (int k = 0; r && k < static_cast<int>(r->items.size()); ++k) {
            const ItemRec& it = r->items[static_cast<size_t>(k)];
            CRect ir = ItemRect(k);
            if (it.flags & MF_SEPARATOR) {
                // Two one-pixel lines, shadow above highlight, look like an engraved groove in the
                // middle of the 8 pixels.
                int y = ir.top + ir.Height() / 2 - 1;
                dc.FillSolidRect(ir.left + 1, y, ir.Width() - 2, 1, Sys(COLOR_BTNSHADOW));
                dc.FillSolidRect(ir.left + 1, y + 1, ir.Width() - 2, 1, Sys(COLOR_BTNHIGHLIGHT));
                continue;
            }
            bool hot = k == m_nHot;
            bool enabled = Enabled(it);
            if (hot)
                dc.FillSolidRect(&ir, Sys(COLOR_HIGHLIGHT));
            COLORREF text = hot ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_MENUTEXT);
            if (it.flags & MF_CHECKED)
                DrawTick(dc, CRect(ir.left, ir.top, ir.left + kPopupPadX, ir.bottom),
                         enabled ? text : Sys(COLOR_GRAYTEXT));
            // The left pad holds the tick and the last 12 pixels the submenu arrow; label and
            // shortcut share what lies between.
            CRect tr(ir.left + kPopupPadX, ir.top, ir.right - 12, ir.bottom);
            std::string l = Left(it.text), rt = Right(it.text);
            // A disabled item has the disabled look only while it is not highlighted; on the
            // highlight it takes the other branch and is drawn in plain gray text.
            if (!enabled && !hot) {
                DrawLabel(dc, l.c_str(), tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE, false);
                if (!rt.empty())
                    DrawLabel(dc, rt.c_str(), tr,
                              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, false);
            } else {
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextColor(enabled ? text : Sys(COLOR_GRAYTEXT));
                dc.DrawText(l.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                // DT_NOPREFIX keeps an '&' in the shortcut as a character instead of an underline
                // mark.
                if (!rt.empty())
                    dc.DrawText(rt.c_str(), -1, &tr,
                                DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            if (it.sub)
                DrawArrowGlyph(dc, CRect(ir.right - 12, ir.top, ir.right - 2, ir.bottom), 3, text);
        }
        ::SelectObject(dc.GetSafeHdc(), old);
        EndPaint(&ps);
    }
};

// The menu bar of a window: drawn in the window's non-client strip above its client area,
// which the window manager keeps for it. Its coordinates are the strip's own (0, 0 at the
// strip's top-left corner); its text is in the menu font.
class MenuBar
{
public:
    // Only the handle: the bar does not own the menu. CMenu::DestroyMenu takes the bar away from
    // every window that shows it.
    HMENU m_hMenu = nullptr;
    HWND m_hOwner = nullptr;
    int m_nHot = -1;
    // The highlighted item is drawn pressed while this is set, raised otherwise.
    bool m_bOpen = false;
    bool m_bGone = false; // the window lost its menu (the object lives on for a running loop)

    // SetMenu reserves a strip of this height, and ItemRect leaves one pixel free above and below
    // within it.
    static int Height() { return FontLineHeight(nullptr) + 6; }
    // Lays the items from left to right starting at 2: labels 20 and 30 pixels wide give 2 to 38
    // and 38 to 84. The same rectangles serve drawing, hit test and the place of the popup.
    CRect ItemRect(int i) const
    {
        MenuRec* r = Rec(m_hMenu);
        int x = 2;
        for (int k = 0; r && k < static_cast<int>(r->items.size()); ++k) {
            int w = TextWidth(nullptr, Left(r->items[static_cast<size_t>(k)].text)) + 2 * kBarPadX;
            if (k == i)
                return CRect(x, 1, x + w, Height() - 1);
            x += w;
        }
        return CRect();
    }
    int ItemAt(POINT pt) const
    {
        MenuRec* r = Rec(m_hMenu);
        for (int k = 0; r && k < static_cast<int>(r->items.size()); ++k)
            if (ItemRect(k).PtInRect(pt))
                return k;
        return -1;
    }
    int Count() const
    {
        MenuRec* r = Rec(m_hMenu);
        return r ? static_cast<int>(r->items.size()) : 0;
    }
    // The strip on the screen (empty when the window is gone or has no strip).
    CRect ScreenRect() const
    {
        // Worked out afresh on each call, so the answer follows a window that has moved since.
        WindowManager& wm = WindowManager::Get();
        const vrk::ui::WindowRecord* r = wm.View(m_hOwner);
        if (!r)
            return CRect();
        CRect strip = wm.MenuBarRectInWindow(*r);
        POINT o = wm.WindowOriginOnScreen(*r);
        strip.OffsetRect(o.x, o.y);
        return strip;
    }
    POINT ToScreen(POINT pt) const
    {
        CRect s = ScreenRect();
        return POINT{pt.x + s.left, pt.y + s.top};
    }
    POINT FromScreen(POINT pt) const
    {
        // The inverse of ToScreen. Mouse positions come in screen coordinates and must pass
        // through here before ItemAt.
        CRect s = ScreenRect();
        return POINT{pt.x - s.left, pt.y - s.top};
    }
    void SetHot(int i, bool open)
    {
        // A change repaints through the window's frame, since the bar has no window of its own to
        // invalidate.
        if (i != m_nHot || open != m_bOpen) {
            m_nHot = i;
            m_bOpen = open;
            ::DrawMenuBar(m_hOwner);
        }
    }
    // Runs the bar's loop with item nIndex highlighted (opened when bOpen).
    UINT RunBar(int nIndex, bool bOpen, bool bSelectFirst);
    void Paint(CDC& dc, const CRect& strip) const
    {
        CRect c = strip;
        dc.FillSolidRect(&c, Sys(COLOR_MENU));
        dc.FillSolidRect(c.left, c.bottom - 1, c.Width(), 1, Sys(COLOR_BTNSHADOW));
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ControlFont(nullptr));
        MenuRec* r = Rec(m_hMenu);
        for (int k = 0; r && k < static_cast<int>(r->items.size()); ++k) {
            const ItemRec& it = r->items[static_cast<size_t>(k)];
            // ItemRect counts from the strip's corner; the offset moves it to where the caller's
            // device context has the strip.
            CRect ir = ItemRect(k);
            ir.OffsetRect(c.left, c.top);
            if (k == m_nHot) {
                if (m_bOpen)
                    dc.Draw3dRect(&ir, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
                else
                    dc.Draw3dRect(&ir, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
            }
            CRect tr = ir;
            // The label shifts by one pixel right and down to go with the pressed edge.
            if (k == m_nHot && m_bOpen)
                tr.OffsetRect(1, 1);
            DrawLabel(dc, Left(it.text).c_str(), tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                      Enabled(it));
        }
        ::SelectObject(dc.GetSafeHdc(), old);
    }
};

// The bars by window. Shared: a loop running on a bar keeps it while a handler takes the
// window's menu away.
std::map<HWND, std::shared_ptr<MenuBar>>& Bars()
{
    static auto* m = new std::map<HWND, std::shared_ptr<MenuBar>>;
    return *m;
}

// The window's bar, or null. The pointer is not owning: code that runs handlers while it uses the
// bar must hold the shared pointer, as RunBar does.
MenuBar* BarOf(HWND hWnd)
{
    auto it = Bars().find(hWnd);
    if (it == Bars().end())
        return nullptr;
    if (!::IsWindow(hWnd)) {
        // The window went away with its menu.
        it->second->m_bGone = true;
        Bars().erase(it);
        return nullptr;
    }
    return it->second.get();
}

// The window loses its bar: its client area grows back over the strip.
void RemoveBar(HWND hWnd)
{
    auto it = Bars().find(hWnd);
    if (it == Bars().end())
        return;
    // Marked before the table lets go: a running loop may hold the object still, and Run leaves
    // when it sees the mark.
    it->second->m_bGone = true;
    Bars().erase(it);
    // Height 0 gives the strip back to the window.
    WindowManager::Get().SetMenuBarHeight(hWnd, 0);
}

HWND TopLevelOf(HWND h)
{
    return WindowManager::Get().TopLevelOf(h);
}

// Before a popup shows: WM_INITMENUPOPUP, then the owner's update handlers per item.
void PrepareMenu(HWND owner, HMENU h, int index)
{
    // Checked before the message is sent and again after it, because the handler may destroy the
    // window or the menu.
    if (!::IsWindow(owner) || !Rec(h))
        return;
    ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h),
                  MAKELPARAM(static_cast<WORD>(index), 0));
    CWnd* target = CWnd::FromHandle(owner);
    MenuRec* r = Rec(h);
    if (!target || !r)
        return;
    CCmdUI ui;
    ui.m_pMenu = CMenu::FromHandle(h);
    // Counted after WM_INITMENUPOPUP, so items which that handler adds are updated too. Items
    // added by the update handlers below are not visited.
    ui.m_nIndexMax = static_cast<UINT>(r->items.size());
    for (UINT i = 0; i < ui.m_nIndexMax; ++i) {
        // Looked up in each round, since an update handler may add items, which can move the
        // vector, or remove some, which ends the loop early.
        r = Rec(h);
        if (!r || i >= r->items.size())
            break;
        const ItemRec& it = r->items[i];
        // A submenu's items get their update when that submenu opens.
        if (it.sub || (it.flags & MF_SEPARATOR))
            continue;
        ui.m_nIndex = i;
        ui.m_nID = static_cast<UINT>(it.id);
        // FALSE leaves an item without an update handler as it is instead of graying it.
        ui.DoUpdate(target, FALSE);
    }
}

void MenuLoop::OpenPopup(HMENU h, POINT ptScreen, int index)
{
    PrepareMenu(owner, h, index);
    // PrepareMenu ran foreign handlers, so neither the menu nor the owner can be taken for granted
    // here.
    if (!Rec(h) || !::IsWindow(owner))
        return;
    HWND top = TopLevelOf(owner);
    auto p = std::make_unique<PopupWnd>();
    p->m_hMenu = h;
    p->m_hFontOf = bar ? nullptr : owner; // the bar's menus are in the menu font
    // Created small and hidden, then measured, placed and shown. If creation fails, popups stays
    // as it was, which callers notice by an empty list or an unchanged last entry.
    if (!p->CreateEx(WS_EX_TOPMOST, "AfxWnd", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, top,
                     nullptr))
        return;
    // Measured after the update handlers, which may have changed texts.
    CSize sz = p->Measure();
    POINT o{0, 0};
    ::ClientToScreen(top, &o);
    CRect area;
    ::GetClientRect(top, &area);
    int x = ptScreen.x - o.x, y = ptScreen.y - o.y;
    // Inside the owner's window, so it appears wherever the screen puts windows.
    x = std::clamp(x, 0, std::max(0, area.right - sz.cx));
    // A popup 150 high asked for at 100 in an area of 200 moves up to 50. The inner max keeps the
    // upper bound from going below 0 when the popup is larger than the window, as clamp needs
    // ordered bounds.
    y = std::clamp(y, 0, std::max(0, area.bottom - sz.cy));
    ::SetWindowPos(p->m_hWnd, HWND_TOP, x, y, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    popups.push_back(std::move(p));
}

// Keeps the first level popups and closes the others from the innermost outward: CloseFrom(1)
// leaves only the outermost one.
void MenuLoop::CloseFrom(size_t level)
{
    while (popups.size() > level)
        popups.pop_back();
}

// Moves the bar to an item and opens its menu. The keyboard asks for selectFirst so that Down and
// Enter have a starting item; the mouse does not.
void MenuLoop::OpenBarItem(int index, bool selectFirst)
{
    CloseFrom(0);
    if (!bar)
        return;
    MenuRec* r = Rec(bar->m_hMenu);
    if (!r || index < 0 || index >= static_cast<int>(r->items.size()))
        return;
    // Set even when nothing opens below, so Left and Right can step past a disabled item.
    barHot = index;
    // A copy, because OpenPopup runs handlers that may change the item vector.
    const ItemRec it = r->items[static_cast<size_t>(index)];
    bar->SetHot(index, it.sub != nullptr);
    if (!it.sub || !Enabled(it))
        return;
    CRect ir = bar->ItemRect(index);
    POINT pt = bar->ToScreen(POINT{ir.left, ir.bottom});
    OpenPopup(it.sub, pt, index);
    if (selectFirst && !popups.empty()) {
        MenuRec* pr = Rec(it.sub);
        // Skips separators only; a disabled first item is highlighted as well, though Choose will
        // not take it.
        for (size_t k = 0; pr && k < pr->items.size(); ++k)
            if (!(pr->items[k].flags & MF_SEPARATOR)) {
                popups.back()->SetHot(static_cast<int>(k));
                break;
            }
    }
}

// Acts on an item by key or mouse: opens its submenu or ends the loop with its id. Separators,
// disabled items and indexes out of range do nothing.
void MenuLoop::Choose(PopupWnd* p, int index)
{
    MenuRec* r = Rec(p->m_hMenu);
    if (!r || index < 0 || index >= static_cast<int>(r->items.size()))
        return;
    // Copied, since opening the submenu may change the menu it stands in.
    const ItemRec it = r->items[static_cast<size_t>(index)];
    if (!Enabled(it))
        return;
    if (it.sub) {
        // Finds the popup the item belongs to and closes what is open beyond it, so choosing
        // another item in the outer popup replaces the old submenu while p itself stays open.
        size_t level = 0;
        while (level < popups.size() && popups[level].get() != p)
            ++level;
        CloseFrom(level + 1);
        CRect ir = p->ItemRect(index);
        POINT pt{ir.right, ir.top};
        ::ClientToScreen(p->m_hWnd, &pt);
        OpenPopup(it.sub, pt, index);
        return;
    }
    chosen = static_cast<UINT>(it.id);
    done = true;
}

// The first item with that mnemonic, or -1. Letters are passed in upper case, which for A to Z and
// 0 to 9 equals the virtual key code.
int Mnemonic(HMENU h, int letter)
{
    MenuRec* r = Rec(h);
    for (size_t k = 0; r && k < r->items.size(); ++k)
        if (MnemonicOf(r->items[k].text.c_str()) == letter)
            return static_cast<int>(k);
    return -1;
}

void MenuLoop::Key(const MSG& m)
{
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    bool chr = m.message == WM_CHAR || m.message == WM_SYSCHAR;
    if (!down && !chr)
        return;
    // Keys go to the innermost popup, or to the bar while none is open.
    PopupWnd* p = popups.empty() ? nullptr : popups.back().get();
    if (chr) {
        int letter = std::toupper(static_cast<int>(m.wParam & 0xFF));
        if (p) {
            int k = Mnemonic(p->m_hMenu, letter);
            if (k >= 0) {
                p->SetHot(k);
                Choose(p, k);
            }
        } else if (bar) {
            int k = Mnemonic(bar->m_hMenu, letter);
            if (k >= 0)
                OpenBarItem(k, true);
        }
        return;
    }
    UINT vk = static_cast<UINT>(m.wParam);
    if (vk == VK_MENU || vk == VK_F10) {
        Cancel();
        return;
    }
    // Alt with a letter or digit goes to the bar even while a popup is open, and so switches from
    // one bar menu to another.
    if (m.message == WM_SYSKEYDOWN && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) &&
        bar) {
        int k = Mnemonic(bar->m_hMenu, static_cast<int>(vk));
        if (k >= 0)
            OpenBarItem(k, true);
        return;
    }
    switch (vk) {
    case VK_ESCAPE:
        // Escape goes back one step at a time: a submenu closes alone, the last popup of a bar
        // leaves its item highlighted, and only then does the menu end. Without a bar the last
        // popup ends it at once.
        if (popups.size() > 1)
            CloseFrom(popups.size() - 1);
        else if (bar && !popups.empty()) {
            CloseFrom(0);
            bar->SetHot(barHot, false);
        } else
            Cancel();
        return;
    case VK_UP:
    case VK_DOWN: {
        if (!p) {
            if (bar && vk == VK_DOWN)
                OpenBarItem(barHot, true);
            return;
        }
        MenuRec* r = Rec(p->m_hMenu);
        int n = r ? static_cast<int>(r->items.size()) : 0;
        if (n == 0)
            return;
        int i = p->m_nHot;
        // At most n steps, so a menu of separators alone cannot hold the loop.
        for (int step = 0; step < n; ++step) {
            // Wraps at both ends and starts from no highlight: with n = 3 and i = -1, Down gives 0
            // and Up gives 2.
            i = vk == VK_DOWN ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1);
            if (!(r->items[static_cast<size_t>(i)].flags & MF_SEPARATOR))
                break;
        }
        p->SetHot(i);
        return;
    }
    case VK_RIGHT:
        if (p && p->m_nHot >= 0) {
            MenuRec* r = Rec(p->m_hMenu);
            if (r && r->items[static_cast<size_t>(p->m_nHot)].sub) {
                Choose(p, p->m_nHot);
                // Choose opens nothing for a disabled item; a last popup other than p shows that a
                // submenu did open.
                if (popups.back().get() != p)
                    popups.back()->SetHot(0);
                return;
            }
        }
        if (bar && bar->Count() > 0)
            OpenBarItem((barHot + 1) % bar->Count(), !popups.empty() || true);
        return;
    case VK_LEFT:
        if (popups.size() > 1) {
            CloseFrom(popups.size() - 1);
            return;
        }
        // The count is added before 1 is taken off, so the remainder cannot be negative: from item
        // 0 of 3 it is (0 + 2) % 3 = 2.
        if (bar && bar->Count() > 0)
            OpenBarItem((barHot + bar->Count() - 1) % bar->Count(), true);
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (p && p->m_nHot >= 0)
            Choose(p, p->m_nHot);
        else if (bar && !p)
            OpenBarItem(barHot, true);
        return;
    default:
        return;
    }
}

// Hit-tests the popups and then the bar by screen position, since the capture sends the mouse here
// wherever it is.
void MenuLoop::Mouse(const MSG& m)
{
    POINT pt = m.pt;
    bool press =
        m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_LBUTTONDBLCLK;
    bool release = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
    // Innermost first, because a submenu can lie over the popup it came from.
    for (size_t level = popups.size(); level-- > 0;) {
        PopupWnd* p = popups[level].get();
        CRect wr;
        p->GetWindowRect(&wr);
        if (!wr.PtInRect(pt))
            continue;
        POINT c = pt;
        ::ScreenToClient(p->m_hWnd, &c);
        int k = p->ItemAt(c);
        if (m.message == WM_MOUSEMOVE) {
            moved = true;
            p->SetHot(k);
        } else if (release && k >= 0 && (moved || !bar)) {
            Choose(p, k);
        } else if (press && k >= 0) {
            moved = true;
            p->SetHot(k);
        }
        // A hit on a popup ends here even on its border, so the bar or popups beneath get nothing
        // and the menu stays open.
        return;
    }
    if (bar) {
        CRect br = bar->ScreenRect();
        if (br.PtInRect(pt)) {
            int k = bar->ItemAt(bar->FromScreen(pt));
            // A press on the item whose menu is open closes the menu, so clicking the same item
            // twice opens and shuts it.
            if (press && k == barHot && !popups.empty()) {
                Cancel();
            } else if (k >= 0 &&
                       (press || (m.message == WM_MOUSEMOVE && !popups.empty() && k != barHot))) {
                // Without a press this needs an open popup and another item: moving along the bar
                // switches menus but does not open the first one.
                OpenBarItem(k, false);
            }
            return;
        }
    }
    if (press)
        Cancel(); // a press outside every menu leaves it
}

// The loop itself: every key and mouse message goes to the menu until a choice or a cancel.
UINT Run(MenuLoop& loop)
{
    WindowManager& wm = WindowManager::Get();
    // Put back at the end, after the popups are closed, so handlers see a running menu for as long
    // as one shows.
    MenuLoop* outer = CurrentLoop();
    CurrentLoop() = &loop;
    // The bar is part of its window: a loop from the bar captures the window itself.
    HWND capture = loop.popups.empty() ? (loop.bar ? loop.bar->m_hOwner : nullptr)
                                       : loop.popups.back()->m_hWnd;
    HWND barWnd = loop.bar ? loop.bar->m_hOwner : nullptr;
    // With the capture, mouse messages from outside the menu come here too, which is how a press
    // elsewhere can cancel it.
    if (capture)
        ::SetCapture(capture);
    while (!loop.done && ::IsWindow(loop.owner)) {
        // A handler run from the loop may take the bar away.
        if (loop.bar && loop.bar->m_bGone) {
            // Only the loop's reference goes; RunBar holds another, so the bar object it returns
            // to still exists.
            loop.bar = nullptr;
            break;
        }
        MSG m;
        if (wm.Peek(&m, nullptr, 0, 0, true)) {
            // The quit message was taken off the queue, so it is posted again for the loop
            // outside, which would otherwise run on.
            if (m.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
                // Letters come as characters too, for the '&' mnemonics.
                ::TranslateMessage(&m);
                loop.Key(m);
                continue;
            }
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST &&
                m.message != WM_MOUSEWHEEL) {
                loop.Mouse(m);
                continue;
            }
            ::DispatchMessage(&m);
            // Other messages, such as timers and paints, are dispatched as usual, so the windows
            // stay alive behind the menu.
            continue;
        }
        // The queue is empty: what was drawn is shown first, then the loop sleeps until input or
        // the next timer is due.
        wm.PresentAll();
        vrk::ui::ScreenPort* s = wm.Screen();
        if (s && s->WaitForInput(wm.NextTimerDelay()))
            continue;
        break; // nothing can drive the menu: it closes unchosen
    }
    // Checked once more, as the mark may have been set in the last round, after the check at its
    // start.
    if (loop.bar && loop.bar->m_bGone)
        loop.bar = nullptr;
    // Released only if the menu still has it; a handler may have given the capture to another
    // window.
    if (::GetCapture() && (::GetCapture() == capture || ::GetCapture() == barWnd))
        ::ReleaseCapture();
    loop.CloseFrom(0);
    if (loop.bar)
        loop.bar->SetHot(-1, false);
    CurrentLoop() = outer;
    // A loop that broke off, by a quit message or a lost bar or window, answers 0 like a cancel.
    return loop.done ? loop.chosen : 0;
}

UINT MenuBar::RunBar(int nIndex, bool bOpen, bool bSelectFirst)
{
    // One menu at a time: a handler that runs inside the loop cannot start another.
    if (CurrentLoop())
        return 0;
    // The bar must still be the one registered for its window; the shared pointer to keep also
    // comes from there.
    auto self = Bars().find(m_hOwner);
    if (self == Bars().end() || self->second.get() != this)
        return 0;
    std::shared_ptr<MenuBar> keep = self->second; // alive until the loop is over
    MenuLoop loop;
    loop.owner = m_hOwner;
    loop.bar = keep;
    loop.barHot = nIndex;
    HWND owner = m_hOwner;
    // The first popup is opened before Run, which then gives the capture to that popup instead of
    // the owner window.
    if (bOpen)
        loop.OpenBarItem(nIndex, bSelectFirst);
    else
        SetHot(nIndex, false);
    UINT id = Run(loop);
    // The window may have lost its bar from the loop.
    if (!m_bGone && ::IsWindow(owner))
        SetHot(-1, false);
    // Posted and not sent, so the command runs after the loop has unwound. The id fills the low
    // word; 0 in the high word marks a menu, where TranslateAccelerator puts 1.
    if (id && ::IsWindow(owner))
        ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return id;
}

// ---------------------------------------------------------------------------------------------
// accelerators

std::map<HACCEL, std::vector<ACCEL>>& Accels()
{
    static auto* m = new std::map<HACCEL, std::vector<ACCEL>>;
    return *m;
}

// The accelerator table of each frame, tried by FramePreTranslate before any menu key.
std::map<HWND, HACCEL>& FrameAccels()
{
    static auto* m = new std::map<HWND, HACCEL>;
    return *m;
}

// Set by FramePreTranslate when Alt goes down; if it is still set when Alt comes up, the bar is
// entered.
bool g_altAlone = false;

} // namespace

// ---------------------------------------------------------------------------------------------
// CMenu

CMenu::CMenu() : m_hMenu(nullptr) {}

// Only the object registered for the handle destroys the menu, so temporary wrappers and detached
// objects leave it alone. count comes first because operator[] would add an entry.
CMenu::~CMenu()
{
    if (m_hMenu && Permanent().count(m_hMenu) && Permanent()[m_hMenu] == this)
        DestroyMenu();
}

// Fails if the object already holds a menu, which would otherwise be left without an owner.
BOOL CMenu::CreateMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = NewMenu(false);
    Permanent()[m_hMenu] = this;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = NewMenu(true);
    Permanent()[m_hMenu] = this;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    HMENU h = m_hMenu;
    if (!h || !Rec(h))
        return FALSE;
    // Menus shown as a window's bar lose it first.
    std::vector<HWND> losing;
    // Collected first and removed afterwards, since RemoveBar erases from the table this loop
    // walks.
    for (const auto& [owner, bar] : Bars())
        if (bar->m_hMenu == h)
            losing.push_back(owner);
    for (HWND owner : losing)
        RemoveBar(owner);
    DestroyTree(h);
    m_hMenu = nullptr;
    return TRUE;
}

// Takes over an existing menu, which this object's destructor will then destroy. It fails on an
// unknown handle or if a menu is already held.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu || !Rec(hMenu))
        return FALSE;
    m_hMenu = hMenu;
    Permanent()[hMenu] = this;
    return TRUE;
}

// The menu lives on without an owner; whoever takes the handle must attach or destroy it. The
// table entry goes only if it names this object, as a later Attach may have replaced it.
HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    auto p = Permanent().find(h);
    if (p != Permanent().end() && p->second == this)
        Permanent().erase(p);
    m_hMenu = nullptr;
    return h;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!Rec(hMenu))
        return nullptr;
    // The registered object comes first, so a caller gets back the same CMenu that created the
    // menu.
    auto p = Permanent().find(hMenu);
    if (p != Permanent().end())
        return p->second;
    // Made once per handle and kept until the menu is destroyed, so repeated calls give the same
    // pointer. Callers must not delete it.
    auto& t = Temporaries()[hMenu];
    if (!t) {
        t = std::make_unique<CMenu>();
        t->m_hMenu = hMenu;
    }
    return t.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuRec* r = Rec(m_hMenu);
    // With MF_POPUP the id is a submenu handle, which must be known and must not be this very
    // menu.
    if (!r || ((nFlags & MF_POPUP) && (!Rec(reinterpret_cast<HMENU>(nIDNewItem)) ||
                                       reinterpret_cast<HMENU>(nIDNewItem) == m_hMenu)))
        return FALSE;
    r->items.push_back(MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuRec* r = Rec(m_hMenu);
    if (!r || ((nFlags & MF_POPUP) && !Rec(reinterpret_cast<HMENU>(nIDNewItem))))
        return FALSE;
    size_t at = r->items.size();
    if (nFlags & MF_BYPOSITION) {
        // -1 and positions past the end both append: position 7 in a menu of 3 items inserts at 3.
        if (nPosition != static_cast<UINT>(-1))
            at = std::min<size_t>(nPosition, r->items.size());
    } else {
        int index = -1;
        HMENU owner = nullptr;
        if (!FindItem(m_hMenu, nPosition, MF_BYCOMMAND, &owner, &index))
            return FALSE;
        // The command may stand in a submenu; the new item then goes before it in that submenu and
        // not in this menu.
        r = Rec(owner);
        at = static_cast<size_t>(index);
    }
    r->items.insert(r->items.begin() + static_cast<std::ptrdiff_t>(at),
                    MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

// Replaces the whole item, so a check or gray state missing from nFlags is lost; SetText passes
// these bits along for that reason. A submenu the item had is not destroyed.
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    ItemRec* it = FindItem(m_hMenu, nPosition, nFlags);
    if (!it || ((nFlags & MF_POPUP) && !Rec(reinterpret_cast<HMENU>(nIDNewItem))))
        return FALSE;
    *it = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    return TRUE;
}

// Takes the item out but leaves its submenu alive for further use, unlike DeleteMenu.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    HMENU owner = nullptr;
    int index = -1;
    if (!FindItem(m_hMenu, nPosition, nFlags, &owner, &index))
        return FALSE;
    MenuRec* r = Rec(owner);
    r->items.erase(r->items.begin() + index);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    HMENU owner = nullptr;
    int index = -1;
    ItemRec* it = FindItem(m_hMenu, nPosition, nFlags, &owner, &index);
    if (!it)
        return FALSE;
    // Read before the erase, which makes the pointer to the item invalid.
    HMENU sub = it->sub;
    MenuRec* r = Rec(owner);
    r->items.erase(r->items.begin() + index);
    if (sub)
        DestroyTree(sub);
    return TRUE;
}

// nCheck says both how to find the item and its new state; MF_UNCHECKED is 0, so leaving out
// MF_CHECKED unchecks. Returns the old state, or -1 if there is no such item.
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    ItemRec* it = FindItem(m_hMenu, nIDCheckItem, nCheck);
    if (!it)
        return static_cast<UINT>(-1);
    UINT was = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return was;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    ItemRec* it = FindItem(m_hMenu, nIDEnableItem, nEnable);
    if (!it)
        return static_cast<UINT>(-1);
    // Gray and disabled are replaced together, so MF_ENABLED, which is 0, clears both.
    UINT was = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return was;
}

// Checks one item of a range and unchecks the others found in it; ids without an item are passed
// over. It succeeds if the range holds at least one item.
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    bool any = false;
    for (UINT i = nIDFirst; i <= nIDLast; ++i) {
        ItemRec* it = FindItem(m_hMenu, i, nFlags);
        if (it) {
            any = true;
            it->flags =
                (it->flags & ~MF_CHECKED) | (i == nIDItem ? (MF_CHECKED | MFT_RADIOCHECK) : 0);
        }
        // Leaves before the increment: with nIDLast at the largest UINT, i would wrap to 0 and the
        // loop condition would still hold.
        if (i == nIDLast)
            break;
    }
    return any ? TRUE : FALSE;
}

UINT CMenu::GetMenuItemCount() const
{
    MenuRec* r = Rec(m_hMenu);
    return r ? static_cast<UINT>(r->items.size()) : static_cast<UINT>(-1);
}

// Answers -1 for a submenu or a position out of range and 0 for a separator, so neither looks like
// a command.
UINT CMenu::GetMenuItemID(int nPos) const
{
    MenuRec* r = Rec(m_hMenu);
    if (!r || nPos < 0 || nPos >= static_cast<int>(r->items.size()))
        return static_cast<UINT>(-1);
    const ItemRec& it = r->items[static_cast<size_t>(nPos)];
    if (it.sub)
        return static_cast<UINT>(-1);
    if (it.flags & MF_SEPARATOR)
        return 0;
    return static_cast<UINT>(it.id);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    ItemRec* it = FindItem(m_hMenu, nID, nFlags);
    if (!it)
        return static_cast<UINT>(-1);
    UINT state = it->flags & ~MF_POPUP;
    if (it->sub) {
        // A popup's state carries its item count in the high byte, as classic.
        MenuRec* s = Rec(it->sub);
        // A submenu of 5 items without other flags gives 0x510. The count stops at 255, the most
        // the byte can hold.
        state = (state & 0xFF) | MF_POPUP |
                (static_cast<UINT>(s ? std::min<size_t>(s->items.size(), 255) : 0) << 8);
    }
    return state;
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    ItemRec* it = FindItem(m_hMenu, nIDItem, nFlags);
    if (!it)
        return 0;
    // Without a buffer the answer is the length of the text, so a caller can size one.
    if (!lpString || nMaxCount <= 0)
        return static_cast<int>(it->text.size());
    // One place is kept for the terminator: a text of 10 with nMaxCount 6 copies 5 characters.
    int n = std::min(static_cast<int>(it->text.size()), nMaxCount - 1);
    std::memcpy(lpString, it->text.data(), static_cast<size_t>(n));
    lpString[n] = '\0';
    return n;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    ItemRec* it = FindItem(m_hMenu, nIDItem, nFlags);
    rString = it ? it->text.c_str() : "";
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    MenuRec* r = Rec(m_hMenu);
    if (!r || nPos < 0 || nPos >= static_cast<int>(r->items.size()))
        return nullptr;
    return FromHandle(r->items[static_cast<size_t>(nPos)].sub);
}

// Shows this menu as a popup at a screen position and returns only when it has closed. TRUE says
// that the menu was shown, not that something was chosen.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    (void)lpRect;
    if (!Rec(m_hMenu) || !pWnd || !::IsWindow(pWnd->m_hWnd) || CurrentLoop())
        return FALSE;
    MenuLoop loop;
    loop.owner = pWnd->m_hWnd;
    // Not created as a window, only used to measure, since right, center and bottom alignment need
    // the size first: right-aligned at 300 with a width of 120, the popup starts at 180.
    PopupWnd probe;
    probe.m_hMenu = m_hMenu;
    probe.m_hFontOf = pWnd->m_hWnd;
    CSize sz = probe.Measure();
    if (nFlags & TPM_RIGHTALIGN)
        x -= sz.cx;
    else if (nFlags & TPM_CENTERALIGN)
        x -= sz.cx / 2;
    if (nFlags & TPM_BOTTOMALIGN)
        y -= sz.cy;
    else if (nFlags & TPM_VCENTERALIGN)
        y -= sz.cy / 2;
    loop.OpenPopup(m_hMenu, POINT{x, y}, 0);
    if (loop.popups.empty())
        return FALSE;
    HWND owner = pWnd->m_hWnd;
    UINT id = Run(loop);
    // With TPM_RETURNCMD the id itself is the result, 0 for no choice, and no WM_COMMAND is
    // posted.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (id && ::IsWindow(owner) && !(nFlags & TPM_NONOTIFY))
        ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CCmdUI

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0)
{
}

// Works on the menu item at m_nIndex when there is a menu, else on the control in m_pOther.
void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    else if (m_pOther)
        m_pOther->EnableWindow(bOn);
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    // Any value but 0 checks the item.
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (!m_pMenu)
        return;
    // ModifyMenu replaces the item with its flags, so the gray and check state is read first and
    // passed on with the new text.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1))
        return;
    m_pMenu->ModifyMenu(
        m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
        m_nID, lpszText);
}

// Searches the target's message maps from the derived class to its bases for an update handler
// whose id range holds m_nID. The first one ends the search unless it sets m_bContinueRouting.
BOOL CCmdUI::DoUpdate(CWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return FALSE;
    for (const vrk::ui::MessageMap* map = pTarget->GetMessageMap(); map; map = map->pBase) {
        for (int i = 0; i < map->nEntries; ++i) {
            const vrk::ui::MessageMapEntry& e = map->pEntries[i];
            if (e.nMessage == vrk::ui::kUpdateCommandUI && m_nID >= e.nFirstID &&
                m_nID <= e.nLastID) {
                // Reset before each handler, so a request to go on counts only for the handler
                // that made it.
                m_bContinueRouting = FALSE;
                e.pfn(pTarget, m_nID, reinterpret_cast<LPARAM>(this));
                if (!m_bContinueRouting)
                    return TRUE;
            }
        }
    }
    // Also reached when the handlers found all asked to continue routing.
    if (bDisableIfNoHndler)
        Enable(FALSE);
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// the window's menu

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    MenuBar* bar = BarOf(m_hWnd);
    // No menu, or a CMenu without a handle, takes the bar away, and that counts as success.
    if (!pMenu || !pMenu->m_hMenu) {
        RemoveBar(m_hWnd);
        return TRUE;
    }
    if (!Rec(pMenu->m_hMenu))
        return FALSE;
    if (!bar) {
        // Windows that went away leave their bars behind: sweep them with each new one.
        for (auto it = Bars().begin(); it != Bars().end();) {
            if (::IsWindow(it->first)) {
                ++it;
            } else {
                it->second->m_bGone = true;
                it = Bars().erase(it);
            }
        }
        auto made = std::make_shared<MenuBar>();
        made->m_hOwner = m_hWnd;
        bar = made.get();
        Bars()[m_hWnd] = std::move(made);
    }
    // An existing bar object is kept and only gets the new handle, so a loop running on it goes on
    // with the new menu.
    bar->m_hMenu = pMenu->m_hMenu;
    // The bar takes a strip of the window's non-client area, above the client area.
    WindowManager::Get().SetMenuBarHeight(m_hWnd, MenuBar::Height());
    return TRUE;
}

// Gives the CMenu registered for the bar's menu, or a temporary wrapper; null when the window has
// no bar.
CMenu* CWnd::GetMenu() const
{
    MenuBar* bar = BarOf(m_hWnd);
    return bar ? CMenu::FromHandle(bar->m_hMenu) : nullptr;
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

BOOL DrawMenuBar(HWND hWnd)
{
    if (!BarOf(hWnd))
        return FALSE;
    // Only marks the frame for repainting; the drawing itself comes later through PaintMenuBar.
    WindowManager::Get().InvalidateFrame(hWnd);
    return TRUE;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem)
{
    MenuBar* bar = BarOf(hWnd);
    if (!lprcItem || !bar || bar->m_hMenu != hMenu || static_cast<int>(uItem) >= bar->Count())
        return FALSE;
    CRect ir = bar->ItemRect(static_cast<int>(uItem));
    CRect strip = bar->ScreenRect();
    if (strip.IsRectEmpty())
        return FALSE;
    // From the strip's own coordinates to the screen's, which this function answers in.
    ir.OffsetRect(strip.left, strip.top);
    *lprcItem = ir;
    return TRUE;
}

namespace vrk::ui {

void PaintMenuBar(HWND hWnd, CDC& dc, const CRect& strip)
{
    if (MenuBar* bar = BarOf(hWnd))
        bar->Paint(dc, strip);
}

void MenuBarPress(HWND hWnd, POINT ptScreen)
{
    MenuBar* bar = BarOf(hWnd);
    if (!bar)
        return;
    int i = bar->ItemAt(bar->FromScreen(ptScreen));
    // A disabled window, for example one behind a modal dialog, does not open its menu. RunBar
    // returns only when the menu has closed.
    if (i >= 0 && ::IsWindowEnabled(hWnd))
        bar->RunBar(i, true, false);
}

} // namespace vrk::ui

// ---------------------------------------------------------------------------------------------
// accelerators and the frame's keyboard

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel)
{
    if (!paccel || cAccel <= 0 || cAccel > 32767)
        return nullptr;
    static UINT_PTR next = 0x7800000;
    HACCEL h = reinterpret_cast<HACCEL>(next);
    next += 4;
    // The entries are copied, so the caller may free its array at once.
    Accels()[h].assign(paccel, paccel + cAccel);
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    // A frame may still name the destroyed table; TranslateAccelerator then finds no entry and
    // answers 0.
    return Accels().erase(hAccel) ? TRUE : FALSE;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    auto it = Accels().find(hAccTable);
    if (!lpMsg || it == Accels().end() || !::IsWindow(hWnd) || !::IsWindowEnabled(hWnd))
        return 0;
    bool keyDown = lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN;
    bool chr = lpMsg->message == WM_CHAR || lpMsg->message == WM_SYSCHAR;
    if (!keyDown && !chr)
        return 0;
    BYTE mods = static_cast<BYTE>((::GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) |
                                  (::GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                                  (::GetKeyState(VK_MENU) < 0 ? FALT : 0));
    for (const ACCEL& a : it->second) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        // Virtual key entries match only key-down messages and character entries only character
        // messages.
        if (virt != keyDown)
            continue;
        if (static_cast<WPARAM>(a.key) != lpMsg->wParam)
            continue;
        // Modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is held as
        // well. Character entries are compared without them.
        if (virt && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods)
            continue;
        ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        // The command was sent, so its handler has already run when this returns. The first
        // matching entry wins.
        return 1;
    }
    return 0;
}

namespace vrk::ui {

// A null table takes the frame's entry away instead of storing it.
void SetFrameAccelerators(CWnd* pFrame, HACCEL hAccel)
{
    if (!pFrame || !pFrame->m_hWnd)
        return;
    if (hAccel)
        FrameAccels()[pFrame->m_hWnd] = hAccel;
    else
        FrameAccels().erase(pFrame->m_hWnd);
}

// The innermost open popup, or null when no menu runs or only the bar is highlighted.
CWnd* OpenPopupMenuWindow()
{
    MenuLoop* l = CurrentLoop();
    return l && !l->popups.empty() ? l->popups.back().get() : nullptr;
}

BOOL FramePreTranslate(CWnd* pFrame, MSG* pMsg)
{
    // While a menu runs, its loop reads the keys itself, and the frame must not take them as well.
    if (!pFrame || !pMsg || !pFrame->m_hWnd || CurrentLoop())
        return FALSE;
    HWND frame = pFrame->m_hWnd;
    // A frame blocked by a modal dialog takes no keys: its commands wait for the dialog.
    if (!::IsWindowEnabled(frame) || !pMsg->hwnd || TopLevelOf(pMsg->hwnd) != TopLevelOf(frame))
        return FALSE;
    // Accelerators come before the menu, so a table entry for Alt and a letter wins over the same
    // mnemonic in the bar.
    auto acc = FrameAccels().find(frame);
    if (acc != FrameAccels().end() && TranslateAccelerator(frame, acc->second, pMsg))
        return TRUE;
    MenuBar* bar = BarOf(frame);
    if (!bar)
        return FALSE;
    UINT m = pMsg->message;
    UINT vk = static_cast<UINT>(pMsg->wParam);
    if ((m == WM_KEYDOWN || m == WM_SYSKEYDOWN) && vk == VK_MENU) {
        g_altAlone = true;
        // Not consumed: whether Alt was meant for the menu shows only when it comes up.
        return FALSE;
    }
    if ((m == WM_KEYUP || m == WM_SYSKEYUP) && vk == VK_MENU) {
        bool alone = g_altAlone;
        g_altAlone = false;
        if (alone && bar->Count() > 0) {
            // Alt pressed and released by itself highlights the first item without opening it, so
            // the arrows or a letter can follow.
            bar->RunBar(0, false, false);
            return TRUE;
        }
        return FALSE;
    }
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
        g_altAlone = false;
    if (m == WM_SYSKEYDOWN && vk == VK_F10 && bar->Count() > 0) {
        bar->RunBar(0, false, false);
        return TRUE;
    }
    if (m == WM_SYSKEYDOWN && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        // Alt with a mnemonic opens that menu at once with its first item highlighted; a letter no
        // bar item has passes on as a normal message.
        int k = Mnemonic(bar->m_hMenu, static_cast<int>(vk));
        if (k >= 0) {
            bar->RunBar(k, true, true);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace vrk::ui
