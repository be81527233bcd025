// Window records, their links and geometry, and the window classes.
#include <vrk07/platform/ui/detail/WindowTree.h>

#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <cctype>

namespace vrk::ui {

namespace {

// The parameter is a copy, so the caller's string keeps its case.
std::string Upper(std::string s)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool IsScrollBarControl(const WindowRecord& r)
{
    // The length test spares names of other lengths the uppercase copy.
    return r.className.size() == 9 && Upper(r.className) == "SCROLLBAR";
}

void OwnedWndDeleter::operator()(CWnd* pWnd) const
{
    // Deleting needs the complete CWnd type, which the header merely forward-declares, so the
    // deleter's body lives here, where Wnd.h is included.
    delete pWnd;
}

// ClassOf finds these names in any letter case. RegisterClass does not hand them out, since it
// reuses names that start with "Vrk:", colon included, and "VrkMessageBox" does not.
WindowTree::WindowTree()
{
    // Built-in classes: plain windows and frames receive double-clicks; dialogs and the
    // message box are of the face colour.
    HBRUSH face = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
    m_classes["AfxWnd"] = WindowClass{CS_DBLCLKS, nullptr};
    m_classes["AfxFrameOrView"] = WindowClass{CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr};
    m_classes[WC_DIALOG] = WindowClass{0, face};
    m_classes["VrkMessageBox"] = WindowClass{0, face};
}

// ---------------------------------------------------------------------------------------------
// records

WindowRecord* WindowTree::Find(HWND hWnd) const
{
    if (!hWnd)
        return nullptr;
    // The map owns the record, so the pointer is good until Erase. Records sit behind unique_ptr,
    // so inserting other windows does not move them.
    auto it = m_records.find(hWnd);
    return it == m_records.end() ? nullptr : it->second.get();
}

WindowRecord* WindowTree::FindLive(HWND hWnd) const
{
    WindowRecord* r = Find(hWnd);
    return r && !r->destroying ? r : nullptr;
}

HWND WindowTree::TopLevelOf(HWND hWnd) const
{
    WindowRecord* r = Find(hWnd);
    // A child whose parent no longer exists ends the climb and is returned itself, so the result
    // need not be a top-level window.
    while (r && !r->IsTopLevel()) {
        WindowRecord* p = Find(r->parent);
        if (!p)
            break;
        r = p;
    }
    return r ? r->hwnd : nullptr;
}

bool WindowTree::IsAncestor(HWND hAncestor, HWND hWnd) const
{
    if (!hAncestor || !hWnd)
        return false;
    // The climb stops after the top-level window and ignores owner links, so a popup does not
    // count as a descendant of its owner.
    for (WindowRecord* r = Find(hWnd); r; r = r->IsTopLevel() ? nullptr : Find(r->parent)) {
        if (r->hwnd == hAncestor)
            return true;
    }
    return false;
}

WindowRecord& WindowTree::Insert(std::unique_ptr<WindowRecord> record)
{
    // Handles run 0x1000, 0x1004, 0x1008 and so on; Erase does not give them back.
    HWND h = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += 4;
    record->hwnd = h;
    // Taken before the move, which empties the pointer; the record itself stays at the same
    // address.
    WindowRecord& r = *record;
    m_records[h] = std::move(record);
    if (!r.IsTopLevel()) {
        // A child goes to the end of the list, which ExcludeSiblingsAbove reads as the lowest
        // place; a top-level window goes to the front of its own list, the highest. A child whose
        // parent is not found is stored but linked nowhere.
        if (WindowRecord* p = Find(r.parent))
            p->children.push_back(h);
    } else {
        m_topLevels.insert(m_topLevels.begin(), h);
    }
    return r;
}

void WindowTree::Erase(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return;
    if (WindowRecord* p = Find(r->parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), hWnd), v.end());
    }
    if (r->IsTopLevel())
        m_topLevels.erase(std::remove(m_topLevels.begin(), m_topLevels.end(), hWnd),
                          m_topLevels.end());
    // The focus may be remembered by a record that is not the parent, so the whole map is
    // searched.
    for (auto& [h, rec] : m_records) {
        if (rec->lastFocus == hWnd)
            rec->lastFocus = nullptr;
    }
    // Destroys the record and with it the ownedObject, if there is one; r dangles from here on.
    // Records of child windows are not removed, and Find on their parent then gives null.
    m_records.erase(hWnd);
}

void WindowTree::BringToFront(HWND hWnd)
{
    auto it = std::find(m_topLevels.begin(), m_topLevels.end(), hWnd);
    // Moves one entry and keeps the order of the rest: A B C with C brought forward becomes C A B.
    // A child's handle is not in this list, so nothing happens for it.
    if (it != m_topLevels.end())
        std::rotate(m_topLevels.begin(), it, it + 1);
}

// ---------------------------------------------------------------------------------------------
// geometry

int WindowTree::FrameThickness(const WindowRecord& r)
{
    int f = 0;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set to count as a
    // caption; either alone gives a top-level window a thin border of 1.
    if (r.IsTopLevel()) {
        // A caption means a native frame (drawn by the screen, outside the rectangle).
        if ((r.style & WS_CAPTION) != WS_CAPTION && (r.style & (WS_BORDER | WS_DLGFRAME)))
            f = 1;
    } else if (r.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
        f = 1;
    }
    // The client edge adds to the border: a bordered child with a client edge has a frame of 3.
    if (r.exStyle & WS_EX_CLIENTEDGE)
        f += 2;
    return f;
}

CRect WindowTree::ClientRectInWindow(const WindowRecord& r) const
{
    int f = FrameThickness(r);
    int w = r.rect.Width(), h = r.rect.Height();
    // The menu bar cannot push the client area past the inner bottom edge: with height 20, frame 1
    // and a menu of 30, top is 19 and not 31.
    int top = std::min(f + r.menuBarHeight, std::max(f, h - f));
    int right = w - f - ((r.style & WS_VSCROLL) ? ScrollBarModel::kThickness : 0);
    int bottom = h - f - ((r.style & WS_HSCROLL) ? ScrollBarModel::kThickness : 0);
    // The lower bounds keep a window too small for its frame and bars from getting an inverted
    // rectangle; its client area becomes empty instead.
    return CRect(f, top, std::max(f, right), std::max(top, bottom));
}

CRect WindowTree::ScrollBarRectInWindow(const WindowRecord& r, int nBar) const
{
    // The bars are placed against the client area, so when both are shown the corner between them
    // belongs to neither.
    CRect c = ClientRectInWindow(r);
    int f = FrameThickness(r);
    int w = r.rect.Width(), h = r.rect.Height();
    CRect bar;
    if (nBar == SB_VERT && (r.style & WS_VSCROLL))
        bar = CRect(c.right, c.top, c.right + ScrollBarModel::kThickness, c.bottom);
    else if (nBar == SB_HORZ && (r.style & WS_HSCROLL))
        bar = CRect(f, c.bottom, c.right, c.bottom + ScrollBarModel::kThickness);
    // In a window narrower than a bar, the client width is clamped to nothing and the bar would
    // reach over the border; the intersection cuts it back.
    CRect inner(f, f, std::max(f, w - f), std::max(f, h - f));
    bar &= inner;
    return bar;
}

CRect WindowTree::MenuBarRectInWindow(const WindowRecord& r) const
{
    if (r.menuBarHeight <= 0)
        return CRect();
    int f = FrameThickness(r);
    CRect c = ClientRectInWindow(r);
    // The strip ends where the client area begins, so it shrinks along with the capped top in a
    // low window.
    CRect bar(f, f, std::max(f, r.rect.Width() - f), c.top);
    return bar.IsRectEmpty() ? CRect() : bar;
}

POINT WindowTree::WindowOriginOnScreen(const WindowRecord& r) const
{
    if (r.IsTopLevel())
        return POINT{r.rect.left, r.rect.top};
    WindowRecord* p = Find(r.parent);
    if (!p)
        return POINT{r.rect.left, r.rect.top};
    // This and ClientOriginOnScreen call each other up to the top-level window, each level adding
    // its offset and frame. With a top-level window at (100, 100), frame 1 and no menu, a child at
    // (10, 20) starts at (111, 121).
    POINT o = ClientOriginOnScreen(*p);
    return POINT{o.x + r.rect.left, o.y + r.rect.top};
}

POINT WindowTree::ClientOriginOnScreen(const WindowRecord& r) const
{
    POINT o = WindowOriginOnScreen(r);
    CRect c = ClientRectInWindow(r);
    return POINT{o.x + c.left, o.y + c.top};
}

LPARAM WindowTree::ClientOriginParam(const WindowRecord& r) const
{
    // WM_MOVE tells where the client area starts: in the parent's client area for a child,
    // on the screen for a top-level window.
    CRect c = ClientRectInWindow(r);
    int x = r.rect.left + c.left, y = r.rect.top + c.top;
    // Each half holds 16 signed bits. Without the clamp, an x of 40000 would be read back as
    // -25536; with it, the result is 32767.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(std::clamp(x, -32768, 32767))),
                      static_cast<WORD>(static_cast<short>(std::clamp(y, -32768, 32767))));
}

POINT WindowTree::ClientOriginInBacking(const WindowRecord& r) const
{
    WindowRecord* top = Find(TopLevelOf(r.hwnd));
    POINT o = ClientOriginOnScreen(r);
    // The backing surface starts at the top-level window's own corner, so its screen position
    // cancels out.
    if (top) {
        o.x -= top->rect.left;
        o.y -= top->rect.top;
    }
    return o;
}

CRect WindowTree::VisibleWindowInBacking(const WindowRecord& r) const
{
    WindowRecord* top = Find(TopLevelOf(r.hwnd));
    if (!top)
        return CRect();
    POINT o = WindowOriginOnScreen(r);
    CRect v(o.x - top->rect.left, o.y - top->rect.top, o.x - top->rect.left + r.rect.Width(),
            o.y - top->rect.top + r.rect.Height());
    // Starts at the parent, so a window's own frame is kept and a top-level window is not clipped.
    // Siblings lying above are not taken off here; that is the work of ExcludeSiblingsAbove.
    for (WindowRecord* p = r.IsTopLevel() ? nullptr : Find(r.parent); p;
         p = p->IsTopLevel() ? nullptr : Find(p->parent)) {
        POINT po = ClientOriginInBacking(*p);
        CRect pc = ClientRectInWindow(*p);
        CRect clip(po.x, po.y, po.x + pc.Width(), po.y + pc.Height());
        v &= clip;
    }
    if (v.IsRectEmpty())
        return CRect();
    return v;
}

bool WindowTree::ExcludeSiblingsAbove(const WindowRecord& r, POINT origin,
                                      vrk::gdi::Region& meta) const
{
    bool any = false;
    for (const WindowRecord* w = &r; w && !w->IsTopLevel(); w = Find(w->parent)) {
        const WindowRecord* p = Find(w->parent);
        if (!p)
            break;
        // Read afresh at each level: what covers an ancestor covers the window too, but it counts
        // by that ancestor's style, not the window's.
        bool all = (w->style & WS_CLIPSIBLINGS) != 0;
        for (HWND h : p->children) {
            if (h == w->hwnd)
                break; // the ones before it in the z-order are above it
            const WindowRecord* s = FindLive(h);
            if (!s || !(s->style & WS_VISIBLE) || (!all && !(s->exStyle & WS_EX_TOPMOST)))
                continue;
            CRect above = VisibleWindowInBacking(*s);
            if (above.IsRectEmpty())
                continue;
            // From backing coordinates to those of meta: a sibling at (50, 40) with the origin at
            // (30, 30) is subtracted at (20, 10).
            above.OffsetRect(-origin.x, -origin.y);
            meta.SubtractRect(above);
            any = true;
        }
    }
    return any;
}

CRect WindowTree::VisibleClientInBacking(const WindowRecord& r) const
{
    POINT o = ClientOriginInBacking(r);
    CRect c = ClientRectInWindow(r);
    CRect v(o.x, o.y, o.x + c.Width(), o.y + c.Height());
    // The window's visible part is already clipped by its ancestors, so one intersection is
    // enough.
    v &= VisibleWindowInBacking(r);
    if (v.IsRectEmpty())
        return CRect();
    return v;
}

bool WindowTree::IsShown(const WindowRecord& r) const
{
    // Looks at flags, not at clipping: a window moved wholly outside its parent still counts as
    // shown.
    for (const WindowRecord* p = &r; p; p = p->IsTopLevel() ? nullptr : Find(p->parent)) {
        if (!(p->style & WS_VISIBLE) || p->destroying)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// window classes

std::string WindowTree::RegisterClass(UINT nClassStyle, HBRUSH hbrBackground)
{
    // The same style and brush give the same name again: "Vrk:1" for a first pair, "Vrk:2" for a
    // different one. Brushes are compared by handle, not by colour.
    for (const auto& [name, c] : m_classes) {
        if (name.rfind("Vrk:", 0) == 0 && c.style == nClassStyle && c.background == hbrBackground)
            return name;
    }
    std::string name = "Vrk:" + std::to_string(++m_classSerial);
    m_classes[name] = WindowClass{nClassStyle, hbrBackground};
    return name;
}

WindowClass WindowTree::ClassOf(const char* lpszClassName) const
{
    if (!lpszClassName || !*lpszClassName)
        return WindowClass{};
    // Control classes are asked first, so a registered control name wins over an entry in
    // m_classes.
    UINT controlStyle = 0;
    if (ControlClassRegistry::ClassStyle(lpszClassName, &controlStyle))
        return WindowClass{controlStyle, nullptr};
    std::string name = Upper(lpszClassName);
    // The map is keyed by exact spelling, so a match in any case needs a scan. An unknown name
    // gets the default class, with double-clicks and no brush.
    for (const auto& [n, c] : m_classes) {
        if (Upper(n) == name)
            return c;
    }
    return WindowClass{};
}

} // namespace vrk::ui
