// The façade's own work: creating, destroying, moving, showing and restyling windows, which
// touches every part of the window system, and the screen.
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <vrk07/platform/ui/detail/WindowPaint.h>

#include <vrk07/platform/ui/MessageBoxWnd.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>

namespace vrk::ui {

namespace {

ScreenFactory& DefaultFactory()
{
    // Constructed on first use, so a factory can be set from another file's static initialiser
    // whatever the order of initialisation.
    static ScreenFactory factory;
    return factory;
}

// Default place and size of a top-level window created with CW_USEDEFAULT.
constexpr int kDefaultX = 40;
constexpr int kDefaultY = 40;
constexpr int kDefaultCx = 640;
constexpr int kDefaultCy = 480;

} // namespace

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

// Runs while the static in Get is still being initialised, so nothing called from here may call
// Get.
WindowManager::WindowManager()
{
    // Set-up that static initialisers would lose in a static link, done here explicitly: the
    // window manager starts with the first window or message loop.
    InstallPaintHooks();
    InstallMessageBox();
}

// ---------------------------------------------------------------------------------------------
// creation and destruction

HWND WindowManager::Create(CWnd* pWnd, CREATESTRUCT& cs)
{
    if (!pWnd)
        return nullptr;
    // A parent that is named but no longer live fails the creation, instead of making a window
    // without a parent.
    WindowRecord* parent = cs.hwndParent ? FindLive(cs.hwndParent) : nullptr;
    if (cs.hwndParent && !parent)
        return nullptr;
    bool child = (static_cast<DWORD>(cs.style) & WS_CHILD) != 0;
    if (child && !parent)
        return nullptr;

    auto rec = std::make_unique<WindowRecord>();
    rec->wnd = pWnd;
    rec->style = static_cast<DWORD>(cs.style);
    rec->exStyle = cs.dwExStyle;
    rec->className = cs.lpszClass ? cs.lpszClass : "AfxWnd";
    WindowClass wc = m_tree.ClassOf(cs.lpszClass);
    rec->classStyle = wc.style;
    rec->classBackground = wc.background;
    // A window's own bars start with the range 0..100, a scroll bar control with an empty one.
    if (IsScrollBarControl(*rec))
        rec->bars[SB_HORZ].nMax = 0;
    rec->text = cs.lpszName ? cs.lpszName : "";
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    // The x value decides for both coordinates, and cx below for both sizes; y and cy are not
    // tested on their own.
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
        // For a child window the menu handle field carries the control's id.
        rec->id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
    } else if (parent) {
        // The owner is stored as a top-level window even when a child was passed, which lets
        // Destroy find owned windows by comparing with its own handle.
        rec->owner = TopLevelOf(parent->hwnd);
    }
    bool visible = (rec->style & WS_VISIBLE) != 0;
    rec->style &= ~WS_VISIBLE; // shown once created, as ShowWindow would
    HWND h = m_tree.Insert(std::move(rec)).hwnd;
    // Set before the first message, so that handlers of WM_NCCREATE and WM_CREATE can already use
    // the object's handle.
    pWnd->m_hWnd = h;

    // The handlers see the style the caller asked for, including WS_VISIBLE, although the record
    // has that bit cleared until ShowWindow runs below.
    cs.style = static_cast<LONG>(Find(h)->style | (visible ? WS_VISIBLE : 0));
    if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Destroy(h);
        return nullptr;
    }
    // Any message can run a handler that destroys the window. The record is therefore looked up
    // again after each Send, and a pointer from before it must not be used.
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
    // Showing comes last, after the window has heard its first size and position. ShowWindow acts
    // only on a change, which is why WS_VISIBLE was cleared above.
    if (visible && FindLive(h))
        ShowWindow(h, true);
    return FindLive(h) ? h : nullptr;
}

BOOL WindowManager::Destroy(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return FALSE;
    // A nested call from a handler, or through an owner or parent that is being torn down, ends
    // here and leaves the rest to the outer call.
    if (r->destroying)
        return TRUE;
    // The focus leaves first, while the window still works: it hears WM_KILLFOCUS (an edit
    // control tells its parent EN_KILLFOCUS) before WM_DESTROY.
    m_input.MoveFocusAway(hWnd);
    // Focus handlers may have destroyed the window themselves, in which case the work is already
    // done or under way.
    if ((r = Find(hWnd)) == nullptr || r->destroying)
        return TRUE;
    r->destroying = true;

    // Owned top-level windows (message boxes, dialogs) go first, as classic.
    std::vector<HWND> owned;
    for (HWND t : m_tree.TopLevels()) {
        WindowRecord* o = Find(t);
        if (o && o->owner == hWnd)
            owned.push_back(t);
    }
    // The handles were gathered first because each call takes a window out of the tree.
    for (HWND t : owned)
        Destroy(t);

    if ((r = Find(hWnd)) == nullptr)
        return TRUE;
    if (r->style & WS_VISIBLE) {
        if (r->IsTopLevel()) {
            if (ScreenPort* s = Screen())
                s->WindowShown(hWnd, false);
        } else if (WindowRecord* p = FindLive(r->parent)) {
            // What the window covered must be repainted by its parent. A top-level window has no
            // parent surface to repair, so there the screen is told instead.
            CRect old = r->rect;
            Invalidate(p->hwnd, &old, true);
        }
    }
    if (GetCapture() && IsAncestor(hWnd, GetCapture()))
        ReleaseCapture();
    // Repeated because handlers that ran since the first call, such as those of owned windows, may
    // have moved the focus back in here.
    m_input.MoveFocusAway(hWnd);
    m_input.EndScrollTrackIn(hWnd);

    Send(hWnd, WM_DESTROY, 0, 0);
    if ((r = Find(hWnd)) == nullptr)
        return TRUE;
    // A copy, as destroying a child changes the tree. The window hears WM_DESTROY before its
    // children do and WM_NCDESTROY after they are gone.
    std::vector<HWND> children = r->children;
    for (HWND c : children)
        Destroy(c);
    Send(hWnd, WM_NCDESTROY, 0, 0);
    DestroyRecord(hWnd);
    return TRUE;
}

void WindowManager::AdoptObject(HWND hWnd, std::unique_ptr<CWnd> pWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return; // the window is already gone: the object goes with the caller's pointer
    // Moved by hand from one smart pointer to the other, since the record's pointer has its own
    // deleter. From here on DestroyRecord decides when the object is deleted.
    r->ownedObject.reset(pWnd.release());
}

void WindowManager::DestroyRecord(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    if (!r)
        return;
    // Deleted last, once nothing refers to the window any more.
    std::unique_ptr<CWnd, OwnedWndDeleter> owned = std::move(r->ownedObject);
    // The handle is cleared before the object is deleted, and only if it still names this window,
    // so a handle the object has since taken for another window survives.
    if (owned && owned->m_hWnd == hWnd)
        owned->m_hWnd = nullptr;
    if (r->wnd && r->wnd->m_hWnd == hWnd)
        r->wnd->m_hWnd = nullptr;
    r->wnd = nullptr;
    m_queue.KillTimersOf(hWnd);
    bool top = r->IsTopLevel();
    if (top) {
        if (ScreenPort* s = Screen())
            s->WindowDestroyed(hWnd);
    }
    // Asked before the input state forgets the window and the record is erased; the activation is
    // handed on only after both.
    bool wasActive = top && GetActive() == hWnd;
    m_input.Forget(hWnd);
    m_tree.Erase(hWnd);
    if (wasActive) {
        // Give the activation to the most recent remaining top-level window.
        for (HWND t : m_tree.TopLevels()) {
            WindowRecord* o = FindLive(t);
            if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
                SetActive(t);
                break;
            }
        }
    }
    // Quitting is posted last, when the record is gone. Clearing the handle first means one main
    // window posts it once.
    if (top && hWnd == m_hMainWnd) {
        m_hMainWnd = nullptr;
        PostQuit(0);
    }
}

void WindowManager::StoreText(HWND hWnd, const std::string& text)
{
    if (WindowRecord* r = Find(hWnd))
        r->text = text;
}

void WindowManager::SetScrollTrack(HWND hWnd, bool bTracking, int nTrackPos)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r || !IsScrollBarControl(*r))
        return;
    // A scroll bar control keeps its state in the SB_HORZ slot whichever way it runs; Create sets
    // up its range in the same slot.
    r->bars[SB_HORZ].tracking = bTracking;
    r->bars[SB_HORZ].nTrackPos = nTrackPos;
}

void WindowManager::SetMenuBarHeight(HWND hWnd, int nHeight)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return;
    nHeight = std::max(0, nHeight);
    // With the height unchanged the strip is still drawn again, but the client area is the same,
    // so no WM_SIZE is sent.
    if (r->menuBarHeight == nHeight) {
        InvalidateFrame(hWnd);
        return;
    }
    r->menuBarHeight = nHeight;
    r->frameDirty = true;
    Invalidate(hWnd, nullptr, true);
    CRect client = ClientRectInWindow(*r);
    Send(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

// ---------------------------------------------------------------------------------------------
// moving, showing, restyling

void WindowManager::SetWindowRect(HWND hWnd, const CRect& rectIn, bool bRepaint)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return;
    CRect rect = rectIn;
    // An inverted rectangle collapses to zero size at its left or top edge: left 50 and right 30
    // become 50 and 50.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    CRect old = r->rect;
    bool sized = old.Width() != rect.Width() || old.Height() != rect.Height();
    bool moved = old.left != rect.left || old.top != rect.top;
    // The parent must repaint the place being left, so this uses the old rectangle before the
    // record changes.
    if ((r->style & WS_VISIBLE) && !r->IsTopLevel() && (sized || moved) && bRepaint)
        Invalidate(r->parent, &old, true);
    r->rect = rect;
    if (r->IsTopLevel()) {
        // Only an existing surface is adapted to the new size; a window not yet shown gets its
        // first one in ShowWindow.
        if (sized && r->backing)
            EnsureBacking(*r);
        if (ScreenPort* s = Screen())
            s->WindowMoved(hWnd);
    }
    // A new size repaints the window even when bRepaint is false, while a plain move without
    // bRepaint invalidates nothing.
    if (sized || bRepaint) {
        r->frameDirty = true;
        Invalidate(hWnd, nullptr, true);
    }
    if (!r->IsTopLevel() && (r->style & WS_VISIBLE) && bRepaint && moved) {
        CRect now = r->rect;
        Invalidate(r->parent, &now, true);
    }
    // Worked out before WM_MOVE, whose handler may destroy the window; after that message the
    // record is not touched again.
    CRect client = ClientRectInWindow(*r);
    Send(hWnd, WM_MOVE, 0, ClientOriginParam(*r));
    if (FindLive(hWnd))
        Send(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

void WindowManager::ShowWindow(HWND hWnd, bool bShow)
{
    WindowRecord* r = FindLive(hWnd);
    if (!r)
        return;
    bool was = (r->style & WS_VISIBLE) != 0;
    if (was == bShow)
        return;
    // Sent while the style still has the old visibility, so a handler that asks sees the state
    // before the change.
    Send(hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
    if ((r = FindLive(hWnd)) == nullptr)
        return;
    if (bShow) {
        r->style |= WS_VISIBLE;
        r->frameDirty = true;
        Invalidate(hWnd, nullptr, true);
        if (r->IsTopLevel()) {
            // The surface has to exist before WindowShown, because the screen may read it during
            // that call.
            EnsureBacking(*r);
            if (ScreenPort* s = Screen())
                s->WindowShown(hWnd, true);
            if (!(r->style & WS_DISABLED))
                SetActive(hWnd);
        }
    } else {
        // The focus leaves while the window still counts as visible. The handlers this runs may
        // destroy it, hence the new lookup.
        m_input.MoveFocusAway(hWnd);
        if ((r = FindLive(hWnd)) == nullptr)
            return;
        r->style &= ~WS_VISIBLE;
        if (r->IsTopLevel()) {
            if (ScreenPort* s = Screen())
                s->WindowShown(hWnd, false);
            m_input.Deactivate(hWnd, r->owner);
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
    // Compared with the old style, including WS_VISIBLE. Going from WS_CHILD | WS_VISIBLE to
    // WS_CHILD skips the frame work, keeps the bit in the record, and lets ShowWindow see a
    // visible window to hide.
    DWORD changed = r->style ^ style;
    // Visibility changes go through ShowWindow, so the messages and repaints happen.
    r->style = (style & ~WS_VISIBLE) | (r->style & WS_VISIBLE);
    // These bits can alter the frame and with it the client area, so the window is repainted and
    // told its size.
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
// the screen

void WindowManager::SetScreen(ScreenPort* pScreen)
{
    m_screen = pScreen;
    // Set for null too, so that choosing headless mode stops Screen from making a default screen.
    m_screenResolved = true;
    if (pScreen) {
        for (HWND t : m_tree.TopLevels()) {
            WindowRecord* r = FindLive(t);
            if (r && (r->style & WS_VISIBLE)) {
                // Windows shown before this screen came are announced to it with a surface ready,
                // and marked so that their pixels get presented.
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
        // Set before the factory runs, so a factory that calls back into Screen gets the current
        // pointer instead of starting over.
        m_screenResolved = true;
        // The manager's own factory comes first, then the program-wide one, and the display
        // layer's only when neither is set.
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
    // The next call to Screen chooses again, which also replaces a screen installed through
    // SetScreen.
    m_screenResolved = false;
}

} // namespace vrk::ui
