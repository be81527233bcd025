// Window records: creation, destruction, geometry, visibility, focus, capture, activation,
// window classes and the screen.
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <vrk07/platform/ui/detail/WindowPaint.h>

#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/MessageBoxWnd.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace vrk::ui {

namespace {

// The factory lives inside the function so that it exists on first use, even when
// SetDefaultScreenFactory is called from another file's static initialiser.
ScreenFactory& DefaultFactory()
{
    static ScreenFactory factory;
    return factory;
}

// Default place and size of a top-level window created with CW_USEDEFAULT.
constexpr int kDefaultX = 40;
constexpr int kDefaultY = 40;
constexpr int kDefaultCx = 640;
constexpr int kDefaultCy = 480;

// The largest backing surface side (the rasteriser's coordinate limit).
constexpr int kMaxBacking = 32767;

} // namespace

// Compares without regard to case. The length is checked first, so the index stays inside kName;
// sizeof counts the terminator, hence the minus 1.
bool IsScrollBarControl(const WindowRecord& r)
{
    const std::string& n = r.className;
    static const char kName[] = "SCROLLBAR";
    if (n.size() != sizeof(kName) - 1)
        return false;
    for (size_t i = 0; i < n.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(n[i])) != kName[i])
            return false;
    return true;
}

LPARAM WindowManager::ClientOriginParam(const WindowRecord& r) const
{
    // WM_MOVE tells where the client area starts: in the parent's client area for a child,
    // on the screen for a top-level window.
    CRect c = ClientRectInWindow(r);
    // Each coordinate travels as a signed 16-bit half of the LPARAM. Clamping makes 40000 arrive
    // as 32767, where plain truncation would turn it into a negative number.
    int x = r.rect.left + c.left, y = r.rect.top + c.top;
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(std::clamp(x, -32768, 32767))),
                      static_cast<WORD>(static_cast<short>(std::clamp(y, -32768, 32767))));
}

void SetDefaultScreenFactory(ScreenFactory factory)
{
    DefaultFactory() = std::move(factory);
}

WindowManager& WindowManager::Get()
{
    // Never destroyed: windows held by objects with static storage may outlive any order of
    // static destruction, and they still call in.
    static WindowManager* instance = new WindowManager;
    return *instance;
}

WindowManager::WindowManager()
{
    // Built-in classes: plain windows, frames and the edit control receive double-clicks.
    m_classes["AfxWnd"] = CS_DBLCLKS;
    m_classes["AfxFrameOrView"] = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    m_classes["#32770"] = 0;
    m_classes["VrkMessageBox"] = 0;
    // Set-up that static initialisers would lose in a static link, done here explicitly: the
    // window manager starts with the first window or message loop.
    InstallPaintHooks();
    InstallMessageBox();
}

// ---------------------------------------------------------------------------------------------
// records

WindowRecord* WindowManager::Find(HWND hWnd) const
{
    if (!hWnd)
        return nullptr;
    auto it = m_records.find(hWnd);
    return it == m_records.end() ? nullptr : it->second.get();
}

// Leaves out windows whose teardown has begun, which Find still returns. A handler run by Send can
// destroy its window and free the record, so callers look the record up again after each message
// before they go on using it.
WindowRecord* WindowManager::FindLive(HWND hWnd) const
{
    WindowRecord* r = Find(hWnd);
    return r && !r->destroying ? r : nullptr;
}

// Follows parents, not owners. When a parent has no record, the answer is the highest window
// reached, which need not be a top-level one.
HWND WindowManager::TopLevelOf(HWND hWnd) const
{
    WindowRecord* r = Find(hWnd);
    while (r && !r->IsTopLevel()) {
        WindowRecord* p = Find(r->parent);
        if (!p)
            break;
        r = p;
    }
    return r ? r->hwnd : nullptr;
}

// A window counts as its own ancestor, which lets the focus and capture checks cover a window and
// its descendants in one call. The walk ends at the top-level window, so an owner is no ancestor.
bool WindowManager::IsAncestor(HWND hAncestor, HWND hWnd) const
{
    if (!hAncestor || !hWnd)
        return false;
    for (WindowRecord* r = Find(hWnd); r; r = r->IsTopLevel() ? nullptr : Find(r->parent)) {
        if (r->hwnd == hAncestor)
            return true;
    }
    return false;
}

std::vector<HWND> WindowManager::TopLevelWindows() const
{
    return m_topLevels;
}

// Hands out one generated name per style: a second request with the same style gets the first name
// back and the table does not grow. The prefix test keeps built-in classes with an equal style
// from being returned.
std::string WindowManager::RegisterClass(UINT nClassStyle)
{
    for (const auto& [name, style] : m_classes) {
        if (name.rfind("Vrk:", 0) == 0 && style == nClassStyle)
            return name;
    }
    std::string name = "Vrk:" + std::to_string(++m_classSerial);
    m_classes[name] = nClassStyle;
    return name;
}

// Registered control classes are asked first, then the table, ignoring case. An empty or unknown
// name is no error and yields CS_DBLCLKS.
UINT WindowManager::ClassStyleOf(const char* lpszClassName) const
{
    if (!lpszClassName || !*lpszClassName)
        return CS_DBLCLKS;
    UINT controlStyle = 0;
    if (ControlClassRegistry::ClassStyle(lpszClassName, &controlStyle))
        return controlStyle;
    std::string name(lpszClassName);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [n, style] : m_classes) {
        std::string u = n;
        for (char& c : u)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == name)
            return style;
    }
    return CS_DBLCLKS;
}

// Builds the record, links it into its parent or the top-level list, and then sends WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE before showing the window. A handler may destroy the window at
// any of these points, so the record is fetched again and null is returned once it is gone. A
// parent that is given must be live, and a child cannot do without one.
HWND WindowManager::Create(CWnd* pWnd, CREATESTRUCT& cs)
{
    if (!pWnd)
        return nullptr;
    WindowRecord* parent = cs.hwndParent ? FindLive(cs.hwndParent) : nullptr;
    if (cs.hwndParent && !parent)
        return nullptr;
    bool child = (static_cast<DWORD>(cs.style) & WS_CHILD) != 0;
    if (child && !parent)
        return nullptr;

    auto rec = std::make_unique<WindowRecord>();
    // Handles are counted up in steps of 4 and do not depend on the record's address, so a stale
    // handle simply finds no record.
    HWND h = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += 4;
    rec->hwnd = h;
    rec->wnd = pWnd;
    rec->style = static_cast<DWORD>(cs.style);
    rec->exStyle = cs.dwExStyle;
    rec->className = cs.lpszClass ? cs.lpszClass : "AfxWnd";
    rec->classStyle = ClassStyleOf(cs.lpszClass);
    // A window's own bars start with the range 0..100, a scroll bar control with an empty one.
    if (IsScrollBarControl(*rec))
        rec->bars[SB_HORZ].nMax = 0;
    rec->text = cs.lpszName ? cs.lpszName : "";
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    // The default in x decides for y as well, and the one in cx for cy; a default given only in y
    // or cy is not recognised. A child starts at 0,0 with no size, a top-level window at 40,40
    // with 640 by 480.
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : kDefaultX;
        y = child ? 0 : kDefaultY;
    }
    if (cx == CW_USEDEFAULT) {
        cx = child ? 0 : kDefaultCx;
        cy = child ? 0 : kDefaultCy;
    }
    rec->rect = CRect(x, y, x + std::max(0, cx), y + std::max(0, cy));
    if (child) {
        rec->parent = parent->hwnd;
        rec->id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
    } else if (parent) {
        // For a window without WS_CHILD the given parent becomes the owner, raised to its
        // top-level window. Destroy compares against this handle when it takes owned windows down.
        rec->owner = TopLevelOf(parent->hwnd);
    }
    bool visible = (rec->style & WS_VISIBLE) != 0;
    rec->style &= ~WS_VISIBLE; // shown once created, as ShowWindow would
    m_records[h] = std::move(rec);
    if (child)
        parent->children.push_back(h);
    else
        m_topLevels.insert(m_topLevels.begin(), h);
    // The record, the lists and the object's handle must be in place before the first message,
    // because handlers already look the window up by its handle.
    pWnd->m_hWnd = h;

    // The create messages show the style that was asked for, with WS_VISIBLE, although the record
    // itself stays hidden until ShowWindow at the end.
    cs.style = static_cast<LONG>(Find(h)->style | (visible ? WS_VISIBLE : 0));
    if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Destroy(h);
        return nullptr;
    }
    if (!FindLive(h))
        return nullptr;
    if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        Destroy(h);
        return nullptr;
    }
    WindowRecord* r = FindLive(h);
    if (!r)
        return nullptr; // destroyed by its own OnCreate
    r->created = true;
    CRect client = ClientRectInWindow(*r);
    Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    if ((r = FindLive(h)) == nullptr)
        return nullptr;
    Send(h, WM_MOVE, 0, ClientOriginParam(*r));
    if (visible && FindLive(h))
        ShowWindow(h, true);
    return FindLive(h) ? h : nullptr;
}

// Takes a window down from the outside in: focus, owned windows, capture, WM_DESTROY, then the
// children, WM_NCDESTROY and at last the record. The destroying flag makes a nested call for the
// same window return TRUE at once, so a handler that destroys its own window does not start the
// sequence twice.
BOOL WindowManager::Destroy(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return FALSE;
    if (r->destroying)
        return TRUE;
    // The focus leaves first, while the window still works: it hears WM_KILLFOCUS (an edit
    // control tells its parent EN_KILLFOCUS) before WM_DESTROY.
    MoveFocusAway(hWnd);
    // The WM_KILLFOCUS handler may itself have destroyed the window, or begun to.
    if ((r = Find(hWnd)) == nullptr || r->destroying)
        return TRUE;
    r->destroying = true;

    // Owned top-level windows (message boxes, dialogs) go first, as classic.
    std::vector<HWND> owned;
    // Collected before anything is destroyed, because each Destroy removes an entry from
    // m_topLevels and would upset this loop.
    for (HWND t : m_topLevels) {
        WindowRecord* o = Find(t);
        if (o && o->owner == hWnd)
            owned.push_back(t);
    }
    for (HWND t : owned)
        Destroy(t);

    if ((r = Find(hWnd)) == nullptr)
        return TRUE;
    if (r->style & WS_VISIBLE) {
        if (r->IsTopLevel()) {
            if (ScreenPort* s = Screen())
                s->WindowShown(hWnd, false);
        } else if (WindowRecord* p = FindLive(r->parent)) {
            CRect old = r->rect;
            Invalidate(p->hwnd, &old, true);
        }
    }
    if (m_capture && IsAncestor(hWnd, m_capture))
        ReleaseCapture();
    // Asked a second time because handlers run since the first call may have put the focus on a
    // child, which still counts as live until its own teardown starts.
    MoveFocusAway(hWnd);
    if (m_track && IsAncestor(hWnd, m_track->hwnd))
        m_track.reset();

    // WM_DESTROY reaches the parent while its children still exist; WM_NCDESTROY follows once they
    // have been taken down.
    Send(hWnd, WM_DESTROY, 0, 0);
    if ((r = Find(hWnd)) == nullptr)
        return TRUE;
    // A copy, since DestroyRecord removes each child from the parent's own list while the loop
    // runs.
    std::vector<HWND> children = r->children;
    for (HWND c : children)
        Destroy(c);
    Send(hWnd, WM_NCDESTROY, 0, 0);
    DestroyRecord(hWnd);
    return TRUE;
}

void OwnedWndDeleter::operator()(CWnd* pWnd) const
{
    delete pWnd;
}

// Hands the object over to the window: from here on the record owns it, and DestroyRecord deletes
// it at the end of the window's life.
void WindowManager::AdoptObject(HWND hWnd, std::unique_ptr<CWnd> pWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return; // the window is already gone: the object goes with the caller's pointer
    r->ownedObject.reset(pWnd.release());
}

// Removes what the manager still holds about the window: timers, list entries, focus, capture and
// last click. The record is erased before another window is activated or the quit is posted, so
// the handlers that run then can no longer find it.
void WindowManager::DestroyRecord(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return;
    // Deleted last, once nothing refers to the window any more.
    std::unique_ptr<CWnd, OwnedWndDeleter> owned = std::move(r->ownedObject);
    // The handle is cleared before the object is deleted, so its destructor does not see a window
    // that no longer exists.
    if (owned && owned->m_hWnd == hWnd)
        owned->m_hWnd = nullptr;
    if (r->wnd && r->wnd->m_hWnd == hWnd)
        r->wnd->m_hWnd = nullptr;
    r->wnd = nullptr;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const TimerRecord& t) { return t.hwnd == hWnd; }),
                   m_timers.end());
    if (WindowRecord* p = Find(r->parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), hWnd), v.end());
        if (p->lastFocus == hWnd)
            p->lastFocus = nullptr;
    }
    bool top = r->IsTopLevel();
    if (top) {
        m_topLevels.erase(std::remove(m_topLevels.begin(), m_topLevels.end(), hWnd),
                          m_topLevels.end());
        if (ScreenPort* s = Screen())
            s->WindowDestroyed(hWnd);
    }
    if (m_focus == hWnd)
        m_focus = nullptr;
    if (m_capture == hWnd)
        m_capture = nullptr;
    if (m_lastClickWnd == hWnd)
        m_lastClickWnd = nullptr;
    // SetFocus stores lastFocus in the top-level record, which may be several levels above the
    // parent handled earlier, so all records are searched.
    for (auto& [h, rec] : m_records) {
        if (rec->lastFocus == hWnd)
            rec->lastFocus = nullptr;
    }
    m_records.erase(hWnd);
    if (top && m_active == hWnd) {
        m_active = nullptr;
        // Give the activation to the most recent remaining top-level window.
        for (HWND t : m_topLevels) {
            WindowRecord* o = FindLive(t);
            if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
                SetActive(t);
                break;
            }
        }
    }
    if (top && hWnd == m_hMainWnd) {
        m_hMainWnd = nullptr;
        PostQuit(0);
    }
}

// ---------------------------------------------------------------------------------------------
// geometry

int WindowManager::FrameThickness(const WindowRecord& r)
{
    int f = 0;
    if (r.IsTopLevel()) {
        // A caption means a native frame (drawn by the screen, outside the rectangle).
        if ((r.style & WS_CAPTION) != WS_CAPTION && (r.style & (WS_BORDER | WS_DLGFRAME)))
            f = 1;
    } else if (r.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
        f = 1;
    }
    if (r.exStyle & WS_EX_CLIENTEDGE)
        f += 2;
    return f;
}

// Takes the frame off all four sides and a scroll bar off the right or bottom. A window of 200 by
// 100 with a 3-pixel frame and no bars gives 3, 3, 197, 97. In a window too small for its frame
// and bars the maximum yields an empty rectangle, not an inverted one.
CRect WindowManager::ClientRectInWindow(const WindowRecord& r) const
{
    int f = FrameThickness(r);
    int w = r.rect.Width(), h = r.rect.Height();
    int right = w - f - ((r.style & WS_VSCROLL) ? ScrollBarModel::kThickness : 0);
    int bottom = h - f - ((r.style & WS_HSCROLL) ? ScrollBarModel::kThickness : 0);
    return CRect(f, f, std::max(f, right), std::max(f, bottom));
}

// Places the bars against the client area. With both present, the vertical one ends at the
// client's bottom and the horizontal one at its right, which leaves the corner to neither. A bar
// the style does not ask for gives an empty rectangle.
CRect WindowManager::ScrollBarRectInWindow(const WindowRecord& r, int nBar) const
{
    CRect c = ClientRectInWindow(r);
    int f = FrameThickness(r);
    int w = r.rect.Width(), h = r.rect.Height();
    CRect bar;
    if (nBar == SB_VERT && (r.style & WS_VSCROLL))
        bar = CRect(c.right, f, c.right + ScrollBarModel::kThickness, c.bottom);
    else if (nBar == SB_HORZ && (r.style & WS_HSCROLL))
        bar = CRect(f, c.bottom, c.right, c.bottom + ScrollBarModel::kThickness);
    // In a tiny window the client area is already clamped and a full-thickness bar would run over
    // the frame, so the bar is cut to the space inside it.
    CRect inner(f, f, std::max(f, w - f), std::max(f, h - f));
    bar &= inner;
    return bar;
}

// A child's rectangle is relative to its parent's client area, so this and ClientOriginOnScreen
// call each other up to the top-level window. A child at 10,20 in a frameless window at 40,40
// starts at 50,60.
POINT WindowManager::WindowOriginOnScreen(const WindowRecord& r) const
{
    if (r.IsTopLevel())
        return POINT{r.rect.left, r.rect.top};
    WindowRecord* p = Find(r.parent);
    if (!p)
        return POINT{r.rect.left, r.rect.top};
    POINT o = ClientOriginOnScreen(*p);
    return POINT{o.x + r.rect.left, o.y + r.rect.top};
}

POINT WindowManager::ClientOriginOnScreen(const WindowRecord& r) const
{
    POINT o = WindowOriginOnScreen(r);
    CRect c = ClientRectInWindow(r);
    return POINT{o.x + c.left, o.y + c.top};
}

// Backing coordinates count from the top-level window's corner, so moving that window changes the
// screen origin but not this result.
POINT WindowManager::ClientOriginInBacking(const WindowRecord& r) const
{
    WindowRecord* top = Find(TopLevelOf(r.hwnd));
    POINT o = ClientOriginOnScreen(r);
    if (top) {
        o.x -= top->rect.left;
        o.y -= top->rect.top;
    }
    return o;
}

// Cuts the window by the client area of each ancestor in turn, so a child scrolled partly out of a
// nested parent keeps only the part that shows. Overlapping siblings are not taken into account,
// nor is WS_VISIBLE; IsShown answers that.
CRect WindowManager::VisibleWindowInBacking(const WindowRecord& r) const
{
    WindowRecord* top = Find(TopLevelOf(r.hwnd));
    if (!top)
        return CRect();
    POINT o = WindowOriginOnScreen(r);
    CRect v(o.x - top->rect.left, o.y - top->rect.top, o.x - top->rect.left + r.rect.Width(),
            o.y - top->rect.top + r.rect.Height());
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

CRect WindowManager::VisibleClientInBacking(const WindowRecord& r) const
{
    POINT o = ClientOriginInBacking(r);
    CRect c = ClientRectInWindow(r);
    CRect v(o.x, o.y, o.x + c.Width(), o.y + c.Height());
    v &= VisibleWindowInBacking(r);
    if (v.IsRectEmpty())
        return CRect();
    return v;
}

// One hidden or dying ancestor is enough to hide the window, even if its own WS_VISIBLE is set.
bool WindowManager::IsShown(const WindowRecord& r) const
{
    for (const WindowRecord* p = &r; p; p = p->IsTopLevel() ? nullptr : Find(p->parent)) {
        if (!(p->style & WS_VISIBLE) || p->destroying)
            return false;
    }
    return true;
}

// Stores the new rectangle, then sends WM_MOVE and WM_SIZE, even if neither place nor size
// differs. For a visible child the parent's area is repainted at the old and the new place. A
// changed size repaints the window even when bRepaint is false.
void WindowManager::SetWindowRect(HWND hWnd, const CRect& rectIn, bool bRepaint)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return;
    CRect rect = rectIn;
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    CRect old = r->rect;
    bool sized = old.Width() != rect.Width() || old.Height() != rect.Height();
    bool moved = old.left != rect.left || old.top != rect.top;
    if ((r->style & WS_VISIBLE) && !r->IsTopLevel() && (sized || moved) && bRepaint)
        Invalidate(r->parent, &old, true);
    r->rect = rect;
    if (r->IsTopLevel()) {
        // A top-level window without a backing store gets its first one when it is shown, so only
        // an existing one is refitted here.
        if (sized && r->backing)
            EnsureBacking(*r);
        if (ScreenPort* s = Screen())
            s->WindowMoved(hWnd);
    }
    if (sized || bRepaint) {
        r->frameDirty = true;
        Invalidate(hWnd, nullptr, true);
    }
    if (!r->IsTopLevel() && (r->style & WS_VISIBLE) && bRepaint && moved) {
        CRect now = r->rect;
        Invalidate(r->parent, &now, true);
    }
    CRect client = ClientRectInWindow(*r);
    Send(hWnd, WM_MOVE, 0, ClientOriginParam(*r));
    if (FindLive(hWnd))
        Send(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

// Does nothing, and sends nothing, when the window is already in the wanted state. This is why
// Create first clears WS_VISIBLE: otherwise the first showing would be skipped.
void WindowManager::ShowWindow(HWND hWnd, bool bShow)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return;
    bool was = (r->style & WS_VISIBLE) != 0;
    if (was == bShow)
        return;
    Send(hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
    if ((r = FindLive(hWnd)) == nullptr)
        return;
    if (bShow) {
        r->style |= WS_VISIBLE;
        r->frameDirty = true;
        Invalidate(hWnd, nullptr, true);
        if (r->IsTopLevel()) {
            EnsureBacking(*r);
            if (ScreenPort* s = Screen())
                s->WindowShown(hWnd, true);
            if (!(r->style & WS_DISABLED))
                SetActive(hWnd);
        }
    } else {
        // The focus leaves while WS_VISIBLE is still set, so the WM_KILLFOCUS handler runs in a
        // window that still counts as shown.
        MoveFocusAway(hWnd);
        if ((r = FindLive(hWnd)) == nullptr)
            return;
        r->style &= ~WS_VISIBLE;
        if (r->IsTopLevel()) {
            if (ScreenPort* s = Screen())
                s->WindowShown(hWnd, false);
            if (m_active == hWnd) {
                m_active = nullptr;
                // A hidden active window, such as a closed dialog, passes the activation to its
                // owner if that one is visible; otherwise no window is active.
                if (WindowRecord* o = FindLive(r->owner))
                    if (o->style & WS_VISIBLE)
                        SetActive(o->hwnd);
            }
        } else {
            CRect old = r->rect;
            Invalidate(r->parent, &old, true);
        }
    }
}

void WindowManager::SetStyle(HWND hWnd, DWORD style)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return;
    DWORD changed = r->style ^ style;
    // Visibility changes go through ShowWindow, so the messages and repaints happen.
    r->style = (style & ~WS_VISIBLE) | (r->style & WS_VISIBLE);
    // These bits change the frame or the bars and with them the client area, so the window hears
    // WM_SIZE although its outer rectangle stays the same.
    if (changed & (WS_BORDER | WS_DLGFRAME | WS_HSCROLL | WS_VSCROLL | WS_THICKFRAME)) {
        r->frameDirty = true;
        Invalidate(hWnd, nullptr, true);
        CRect client = ClientRectInWindow(*r);
        Send(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    if (changed & WS_VISIBLE)
        ShowWindow(hWnd, (style & WS_VISIBLE) != 0);
}

// ---------------------------------------------------------------------------------------------
// focus, capture, activation

HWND WindowManager::SetFocus(HWND hWnd)
{
    if (hWnd && !FindLive(hWnd))
        return nullptr;
    HWND old = m_focus;
    if (hWnd == old)
        return old;
    if (hWnd) {
        HWND top = TopLevelOf(hWnd);
        if (top != m_active) {
            // Activating without restoring a focus of its own: this call sets it.
            HWND prevActive = m_active;
            m_active = top;
            if (prevActive && FindLive(prevActive))
                Send(prevActive, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(top));
            if (FindLive(top))
                Send(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
                     reinterpret_cast<LPARAM>(prevActive));
            if (!FindLive(hWnd))
                return old;
        }
    }
    // Read again, because a WM_ACTIVATE handler may have moved the focus, perhaps already to this
    // window.
    old = m_focus;
    if (hWnd == old)
        return old;
    if (old && FindLive(old)) {
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
        if (m_focus != old)
            return old; // the handler moved the focus on its own
    }
    // The target was destroyed while the old window handled WM_KILLFOCUS, so the focus ends up
    // nowhere.
    if (hWnd && !FindLive(hWnd)) {
        m_focus = nullptr;
        return old;
    }
    m_focus = hWnd;
    if (hWnd) {
        // Remembered at the top level so that SetActive can return the focus here when the window
        // is activated again.
        if (WindowRecord* top = Find(TopLevelOf(hWnd)))
            top->lastFocus = hWnd;
        Send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

// Acts only when the focus is in this window or below it. It goes to the direct parent if that is
// shown, and otherwise to no window.
void WindowManager::MoveFocusAway(HWND hWnd)
{
    if (!m_focus || !IsAncestor(hWnd, m_focus))
        return;
    WindowRecord* r = Find(hWnd);
    HWND target = nullptr;
    if (r && !r->IsTopLevel()) {
        WindowRecord* p = FindLive(r->parent);
        if (p && IsShown(*p))
            target = p->hwnd;
    }
    SetFocus(target);
}

HWND WindowManager::SetCapture(HWND hWnd)
{
    if (hWnd && !FindLive(hWnd))
        return nullptr;
    HWND old = m_capture;
    if (old == hWnd)
        return old;
    // Set before the old holder is told, so its WM_CAPTURECHANGED handler already finds the new
    // one in place.
    m_capture = hWnd;
    if (old && FindLive(old))
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

bool WindowManager::ReleaseCapture()
{
    HWND old = m_capture;
    if (!old)
        return true;
    m_capture = nullptr;
    // Find, not FindLive: Destroy calls this after marking the window as destroying, and the
    // window must still hear that it lost the capture.
    if (Find(old))
        Send(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

// Makes the top-level window of hWnd active, tells the old and the new one, and then settles the
// focus. It returns the previously active window, or null if the target is not live.
HWND WindowManager::SetActive(HWND hWnd, UINT nState)
{
    if (hWnd) {
        hWnd = TopLevelOf(hWnd);
        if (!FindLive(hWnd))
            return nullptr;
    }
    HWND old = m_active;
    if (hWnd == old)
        return old;
    m_active = hWnd;
    if (hWnd) {
        // The active window comes to the front of the z-order.
        auto it = std::find(m_topLevels.begin(), m_topLevels.end(), hWnd);
        // Moves one entry to the front and keeps the order of the rest: with C activated, A, B, C
        // becomes C, A, B.
        if (it != m_topLevels.end())
            std::rotate(m_topLevels.begin(), it, it + 1);
    }
    if (old && FindLive(old))
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hWnd));
    // The old window's WA_INACTIVE handler may have activated another window or destroyed this
    // one; then nothing more is sent.
    if (hWnd && FindLive(hWnd) && m_active == hWnd) {
        Send(hWnd, WM_ACTIVATE, MAKEWPARAM(nState, 0), reinterpret_cast<LPARAM>(old));
        WindowRecord* r = FindLive(hWnd);
        // If the WM_ACTIVATE handler has already put the focus somewhere inside, that choice
        // stands. Otherwise it returns to lastFocus, or goes to the window itself.
        if (r && m_active == hWnd && !IsAncestor(hWnd, m_focus)) {
            HWND target = r->lastFocus && FindLive(r->lastFocus) && IsAncestor(hWnd, r->lastFocus)
                              ? r->lastFocus
                              : hWnd;
            SetFocus(target);
        }
    }
    return old;
}

// ---------------------------------------------------------------------------------------------
// the screen and the clock

void WindowManager::SetScreen(ScreenPort* pScreen)
{
    m_screen = pScreen;
    // Marks the question as settled, so Screen will not run a factory afterwards; passing null
    // therefore means running without a screen. The pointer is not owned here.
    m_screenResolved = true;
    if (pScreen) {
        for (HWND t : m_topLevels) {
            WindowRecord* r = FindLive(t);
            if (r && (r->style & WS_VISIBLE)) {
                EnsureBacking(*r);
                pScreen->WindowShown(t, true);
                r->presentPending = true;
            }
        }
    }
}

ScreenPort* WindowManager::Screen()
{
    if (!m_screenResolved) {
        // Set before the factory runs, so a nested call returns the current pointer and does not
        // start a second creation. A factory that yields null is not asked again either.
        m_screenResolved = true;
        ScreenFactory& f = m_factory ? m_factory : DefaultFactory();
        if (f) {
            m_ownedScreen = f();
        } else if (&MakeDefaultScreen != nullptr) {
            // The display layer's screens, when it is part of the program.
            m_ownedScreen = MakeDefaultScreen();
        }
        m_screen = m_ownedScreen.get();
    }
    return m_screen;
}

void WindowManager::SetScreenFactory(ScreenFactory factory)
{
    m_factory = std::move(factory);
    // The factory is not run here; the next call to Screen runs it and replaces the screen.
    m_screenResolved = false;
}

// Without a clock of its own, the count of milliseconds begins at the first call. As a 32-bit
// value it wraps to 0 after about 49.7 days, so compare times by unsigned difference.
DWORD WindowManager::Now() const
{
    if (m_clock)
        return m_clock();
    static const auto start = std::chrono::steady_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    return static_cast<DWORD>(ms);
}

void WindowManager::SetClock(std::function<DWORD()> clock)
{
    m_clock = std::move(clock);
}

void WindowManager::EnsureBacking(WindowRecord& top)
{
    // The backing store is at most as big as a surface can be; a bigger window shows (and
    // paints) its first 32,767 pixels each way. Compared at that size, so that such a window
    // does not get a new surface, and a new repaint, every time it paints.
    int w = std::clamp(top.rect.Width(), 1, kMaxBacking);
    int h = std::clamp(top.rect.Height(), 1, kMaxBacking);
    if (top.backing && top.backing->Width() == w && top.backing->Height() == h)
        return;
    auto surface = vrk::gdi::ImageSurface::Create(w, h);
    if (!surface)
        return; // keep the old one: painting goes on into what fits
    // The new surface holds none of the old picture, so the frame and the whole window have to be
    // painted again.
    top.backing = surface;
    top.frameDirty = true;
    Invalidate(top.hwnd, nullptr, true);
}

} // namespace vrk::ui
