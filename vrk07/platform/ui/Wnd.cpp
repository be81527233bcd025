/*
 * Ties C++ window objects to the records a window manager keeps per handle. Most operations hand
 * m_hWnd to the global window functions, and FromHandle leads back from a handle to its object
 * through the record's wnd pointer, so the two must agree. Messages enter at WindowProc, go
 * through OnWndMsg to the class's message maps or a virtual handler, and end in default processing
 * when nobody takes them. Commands, notifications and owner-draw requests are first offered to the
 * child control they came from. Modal loops keep their state in a side table keyed by object,
 * which the destructor clears.
 */
#include <vrk07/platform/ui/Wnd.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/ui/ScrollBar.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

IMPLEMENT_DYNCREATE(CWnd, CObject)

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

// The macros sign-extend each half, which matters for points left of or above the origin: an
// lParam of 0x0005FFFE gives (-2, 5), not (65534, 5).
CPoint PointOf(LPARAM l)
{
    return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
}

// The state of a modal loop lives beside the window object, not in it: it matters only to the
// few windows that run one, and every other window (a grid has one editor per cell) is smaller
// for it. A window gets its entry when it starts or ends a loop and loses it when destroyed.
struct ModalState
{
    // Stays -1 until EndModalLoop sets it, so -1 is also what a loop reports when it ends without
    // a result.
    int nResult = -1;
    bool bInLoop = false;
    // The loop goes on while this is true; RunModalLoop sets it and EndModalLoop clears it.
    bool bContinue = false;
};

struct ModalStates
{
    // Guards the map itself, not the fields of an entry: callers use the entry after the lock has
    // been released.
    std::mutex lock;
    std::unordered_map<const CWnd*, ModalState> map;
    std::atomic<std::size_t> count{0}; // entries, readable without the lock
};

// Never destroyed: windows may go away while other statics are torn down.
ModalStates& States()
{
    static ModalStates* states = new ModalStates;
    return *states;
}

// References stay valid while other entries come and go (the map's nodes do not move).
ModalState& ModalStateOf(const CWnd* pWnd)
{
    ModalStates& s = States();
    std::lock_guard<std::mutex> guard(s.lock);
    ModalState& st = s.map[pWnd];
    // Stored while the lock is still held, so the count follows each change of the map in order.
    s.count.store(s.map.size(), std::memory_order_relaxed);
    return st;
}

// Returns null for a window without an entry and never adds one, which keeps the count at zero for
// programs whose windows merely ask.
const ModalState* FindModalState(const CWnd* pWnd)
{
    ModalStates& s = States();
    std::lock_guard<std::mutex> guard(s.lock);
    const auto it = s.map.find(pWnd);
    return it == s.map.end() ? nullptr : &it->second;
}

// Called for every window object that goes away, so the common case (no window has an entry)
// takes no lock. An entry made by this thread is always seen here.
void ForgetModalState(const CWnd* pWnd)
{
    ModalStates& s = States();
    if (s.count.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard<std::mutex> guard(s.lock);
    s.map.erase(pWnd);
    s.count.store(s.map.size(), std::memory_order_relaxed);
}

} // namespace

CWnd::CWnd() : m_hWnd(nullptr) {}

// Only stores the handle and leaves the window's record alone. Such an object does not own the
// window: the destructor finds that the record does not name it and destroys nothing.
CWnd::CWnd(HWND hWndPlace) : m_hWnd(hWndPlace) {}

// Placeholders for SetWindowPos, which reads only their m_hWnd. They stand for a place in the Z
// order and not for a window.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);

// Destroys the window only if its record still names this object. By now the derived parts are
// gone, so a virtual call reaching this object runs CWnd's own version; PostNcDestroy is then the
// empty one and cannot delete the object a second time.
CWnd::~CWnd()
{
    ForgetModalState(this);
    if (m_hWnd) {
        // A copy is needed because OnNcDestroy sets m_hWnd to null while the window is being
        // destroyed.
        HWND h = m_hWnd;
        WindowRecord* r = WM().Find(h);
        if (r && r->wnd == this) {
            // When destruction is already under way, starting it again is skipped and only the
            // link from the record is cut below.
            if (!r->destroying)
                WM().Destroy(h);
            // Deleted while its window is being destroyed: no message may reach it any more.
            if ((r = WM().Find(h)) != nullptr && r->wnd == this)
                r->wnd = nullptr;
        }
        m_hWnd = nullptr;
    }
}

// Gives null both for an unknown handle and for a window that no object is attached to; no
// temporary object is made, so callers must test the result.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowRecord* r = WM().Find(hWnd);
    return r ? r->wnd : nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // With no temporary objects there is nothing to tell apart, so both lookups give the same
    // answer.
    return FromHandle(hWnd);
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Refuses a window that already has an object, and an object that already has an existing
    // window. A leftover handle whose record is gone does not count and is overwritten.
    WindowRecord* r = WM().FindLive(hWndNew);
    if (!r || r->wnd || (m_hWnd && WM().Find(m_hWnd)))
        return FALSE;
    r->wnd = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    // The window lives on without an object. The record is cleared only if it names this object,
    // so detaching a mere handle holder does not cut off the real one.
    HWND h = m_hWnd;
    if (WindowRecord* r = WM().Find(h))
        if (r->wnd == this)
            r->wnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Unlike Attach, this takes the window over from another object. The previous object loses its
    // handle, so its destructor will not destroy the window; it is neither deleted nor remembered.
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r || r->wnd == this || (m_hWnd && WM().Find(m_hWnd)))
        return FALSE;
    if (r->wnd)
        r->wnd->m_hWnd = nullptr;
    r->wnd = this;
    m_hWnd = hWnd;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The window is left with no object: the one that SubclassWindow displaced does not get it
    // back.
    return Detach();
}

// ---------------------------------------------------------------------------------------------
// creation

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is forced here, so a top-level window has to be made through CreateEx.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    if (m_hWnd && WM().Find(m_hWnd))
        return FALSE; // one window per object
    // What remains here is null or a handle whose window no longer exists, so it can be dropped.
    m_hWnd = nullptr;
    CREATESTRUCT cs{};
    cs.lpCreateParams = lpParam;
    cs.hMenu = nIDorHMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    // The hook may change any field of cs before the window is made. If it refuses, PostNcDestroy
    // runs as it would after a real window's end, so a class that deletes itself there is not
    // leaked; nothing of the object may be touched after that call.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND h = WM().Create(this, cs);
    if (!h) {
        // A failed creation may have left a handle behind. It is cleared once its record is gone,
        // so the object can be used for another attempt.
        if (m_hWnd && !WM().Find(m_hWnd))
            m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns edges into a position and a size: (10, 20, 110, 50) becomes x 10, y 20, width 100,
    // height 30. The control identifier travels in the menu parameter, as is usual for child
    // windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Nothing may follow this call: OnNcDestroy runs PostNcDestroy, and an override of that may
    // delete the object.
    return WM().Destroy(m_hWnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A FALSE from here or from an override makes CreateEx give up before any window exists.
    return vrk::ui::DefaultClass(cs, "AfxWnd");
}

// The last call an object gets for its window, with m_hWnd already null. Objects made with new can
// override it to delete themselves, so its callers touch no member afterwards.
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------------------------
// relations

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const
{
    WindowRecord* r = WM().Find(m_hWnd);
    if (!r)
        return nullptr;
    // A child window has no owner of its own, so its parent is given instead. The result is null
    // if that window has no object.
    return FromHandle(r->IsTopLevel() ? r->owner : r->parent);
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!WM().Find(m_hWnd))
        return nullptr;
    return FromHandle(WM().TopLevelOf(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    if (phWnd)
        *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // Changes the identifier in the record and returns the old one. The 0 for a missing window
    // cannot be told from a previous identifier of 0.
    WindowRecord* r = WM().FindLive(m_hWnd);
    if (!r)
        return 0;
    int old = static_cast<int>(r->id);
    r->id = static_cast<UINT>(nID);
    return old;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

// ---------------------------------------------------------------------------------------------
// text

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    // For the text "Save" the length is 4: GetBuffer(4) leaves room for the terminator as well,
    // the count passed is 5 because it includes that terminator, and ReleaseBuffer gets the number
    // of characters really copied.
    int n = ::GetWindowTextLength(m_hWnd);
    if (n <= 0) {
        rString.Empty();
        return;
    }
    LPTSTR buf = rString.GetBuffer(n);
    int got = ::GetWindowText(m_hWnd, buf, n + 1);
    rString.ReleaseBuffer(got);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND h = ::GetDlgItem(m_hWnd, nID);
    // The text is read through the item's object, so an item that has none gives an empty string
    // and 0, just as a missing item does.
    CWnd* pItem = FromHandle(h);
    if (!pItem) {
        rString.Empty();
        return 0;
    }
    pItem->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr),
                bRedraw);
}

CFont* CWnd::GetFont() const
{
    HFONT h = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return h ? CFont::FromHandle(h) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// geometry

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    // Converts the two corners one by one. The casts rely on RECT holding left, top, right, bottom
    // in that order, so that each pair can be read as a POINT.
    if (!lpRect)
        return;
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    // The reverse of the ClientToScreen for rectangles, with the same reliance on the layout of
    // RECT.
    if (!lpRect)
        return;
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null pointer means the top of the Z order, the same as passing wndTop.
    HWND after = pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    WindowRecord* r = WM().FindLive(m_hWnd);
    if (!r)
        return;
    CRect area;
    // The alternate owner counts only for top-level windows; a child is centred in its parent
    // whatever is passed.
    CWnd* owner = pAlternateOwner ? pAlternateOwner : GetOwner();
    // The area must be in the coordinates MoveWindow expects: a child's position is relative to
    // its parent's client area, a top-level window's to the screen. Without an owner window the
    // whole screen is used.
    if (!r->IsTopLevel()) {
        ::GetClientRect(r->parent, &area);
    } else if (owner && owner->m_hWnd) {
        owner->GetWindowRect(&area);
    } else {
        area = CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    }
    int w = r->rect.Width(), h = r->rect.Height();
    // With an area from 100 to 500 and a window 200 wide, x is 100 + (400 - 200) / 2 = 200. A
    // window wider than its area gets a negative offset and sticks out equally on both sides.
    int x = area.left + (area.Width() - w) / 2;
    int y = area.top + (area.Height() - h) / 2;
    // Keeps the top left corner on the screen, so that a large window over a small owner still
    // shows its caption. A 300 wide window over an owner from 0 to 100 would start at -100 and is
    // moved to 0. Children may keep negative positions.
    if (r->IsTopLevel()) {
        x = std::max(0, x);
        y = std::max(0, y);
    }
    MoveWindow(x, y, w, h, TRUE);
}

// ---------------------------------------------------------------------------------------------
// state

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

DWORD CWnd::GetStyle() const
{
    // A missing window reads as style 0, so a bit test on the result simply fails.
    WindowRecord* r = WM().Find(m_hWnd);
    return r ? r->style : 0;
}

DWORD CWnd::GetExStyle() const
{
    WindowRecord* r = WM().Find(m_hWnd);
    return r ? r->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    WindowRecord* r = WM().FindLive(m_hWnd);
    if (!r)
        return FALSE;
    // Removal comes before adding, so a bit named in both ends up set. Style 0x3 with 0x1 removed
    // and 0x4 added becomes 0x6.
    DWORD style = (r->style & ~dwRemove) | dwAdd;
    // FALSE means that nothing changed, be it a missing window or bits that were already as
    // wanted; no repaint is asked for then.
    if (style == r->style)
        return FALSE;
    WM().SetStyle(m_hWnd, style);
    // SWP_FRAMECHANGED is the only flag acted on here; without it the frame is not invalidated by
    // this method.
    if (nFlags & SWP_FRAMECHANGED)
        WM().InvalidateFrame(m_hWnd);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    WindowRecord* r = WM().FindLive(m_hWnd);
    if (!r)
        return FALSE;
    DWORD style = (r->exStyle & ~dwRemove) | dwAdd;
    if (style == r->exStyle)
        return FALSE;
    // Written straight into the record, whereas ModifyStyle goes through the window manager. The
    // flags play no part: a real change always invalidates both the frame and the whole client
    // area.
    r->exStyle = style;
    (void)nFlags;
    WM().InvalidateFrame(m_hWnd);
    WM().Invalidate(m_hWnd, nullptr, true);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// focus, capture, activation

CWnd* CWnd::SetFocus()
{
    // The previous window comes back as an object. Null can mean that there was none or that it
    // has no object; the same holds for the capture and activation calls below.
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}
CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

// ---------------------------------------------------------------------------------------------
// painting requests

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase)
{
    return ::GetUpdateRgn(m_hWnd, pRgn ? static_cast<HRGN>(pRgn->GetSafeHandle()) : nullptr,
                          bErase);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, pRgn ? static_cast<HRGN>(pRgn->GetSafeHandle()) : nullptr, bErase);
}

void CWnd::ValidateRgn(CRgn* pRgn)
{
    ::ValidateRgn(m_hWnd, pRgn ? static_cast<HRGN>(pRgn->GetSafeHandle()) : nullptr);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    HRGN hrgn = prgnUpdate ? static_cast<HRGN>(prgnUpdate->GetSafeHandle()) : nullptr;
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgn, flags);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    SendMessage(WM_SETREDRAW, bRedraw, 0);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

// ---------------------------------------------------------------------------------------------
// messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    (void)bOnlyPerm;
    WindowRecord* r = WM().FindLive(m_hWnd);
    if (!r)
        return;
    // A copy, because a handler may create or destroy children and so change the list during the
    // walk. The loop uses no member of this object, so it also survives a handler that deletes it.
    std::vector<HWND> children = r->children;
    for (HWND c : children) {
        // A child from the copied list may have been destroyed by a message sent to an earlier
        // one.
        if (!WM().FindLive(c))
            continue;
        ::SendMessage(c, message, wParam, lParam);
        // Each child gets the message before its own children do. The descent goes through the
        // child's object, so a child without one gets the message but its descendants do not.
        if (bDeep) {
            if (CWnd* w = FromHandle(c))
                w->SendMessageToDescendants(message, wParam, lParam, TRUE, bOnlyPerm);
        }
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

const MSG* CWnd::GetCurrentMessage()
{
    // Points at the window manager's own record, not at a copy. Code that needs the message while
    // further messages are dispatched should copy it first, as Default and ReflectLastMsg do.
    return &WM().LastSent();
}

// TRUE from an override means that the message is used up, which also ends the walk in
// WalkPreTranslateTree.
BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    // Up the parents, and from a top-level window to its owner, as classic; a window that
    // goes away during its turn ends the walk.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (!WM().FindLive(h))
            return FALSE;
        // Windows without an object are passed over and the walk continues with their parent.
        if (CWnd* pWnd = FromHandlePermanent(h))
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        // Tested after the window has had its turn, so hWndStop itself still sees the message. If
        // it is not on the path, the walk goes on until there is no parent left.
        if (h == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // No member may be touched after OnWndMsg: a handler may have deleted this object.
    LRESULT lResult = 0;
    // FALSE means that neither a table nor a virtual handler took the message, as with an unknown
    // message or an unmatched command. The default handlers call Default themselves, so a message
    // they handle does not come through here a second time.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message with the parameters it was sent with, not with the arguments the handler
// received. A handler that changes its arguments and then calls the base version therefore does
// not change what default processing sees.
LRESULT CWnd::Default()
{
    // A handler called directly, outside its own message, has nothing to pass on; another
    // window's message must not be applied to this one.
    const MSG m = WM().LastSent();
    if (!m_hWnd || m.hwnd != m_hWnd)
        return 0;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const vrk::ui::MessageMap* CWnd::GetMessageMap() const
{
    // Ends the chain: CWnd has no table of its own, and the searches through pBase stop at null.
    return nullptr;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The identifier is in the low word and the code in the high word: 0x00010064 with no control
    // is identifier 100 from an accelerator, and its code 1 is then treated as 0.
    UINT nID = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    // A command from an accelerator (code 1, no control) is a command like a menu's.
    if (nCode == 1 && lParam == 0)
        nCode = 0;
    // A control's notification goes to the control first (reflection); what it takes stops.
    HWND hCtrl = reinterpret_cast<HWND>(lParam);
    // Comparing with m_hWnd keeps a window that sends itself a command from reflecting it back to
    // itself.
    if (hCtrl && hCtrl != m_hWnd && ReflectMessage(hCtrl, WM_COMMAND, wParam, lParam))
        return TRUE;
    // Goes from the class's own table through the linked base tables, so an entry of a derived
    // class hides one of its base. Identifier ranges include both ends, and the first match wins.
    for (const vrk::ui::MessageMap* map = GetMessageMap(); map; map = map->pBase) {
        for (int i = 0; i < map->nEntries; ++i) {
            const vrk::ui::MessageMapEntry& e = map->pEntries[i];
            if (e.nMessage == WM_COMMAND && e.nCode == nCode && nID >= e.nFirstID &&
                nID <= e.nLastID) {
                // The handler's result is not used: a matching entry counts as handled. The return
                // follows at once because the handler may have deleted this object.
                e.pfn(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)wParam;
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr)
        return FALSE;
    LRESULT result = 0;
    // The control named in the header is asked first, and its result becomes the answer. Only if
    // it declines are this window's entries searched.
    if (pHdr->hwndFrom && pHdr->hwndFrom != m_hWnd &&
        ReflectMessage(pHdr->hwndFrom, WM_NOTIFY, wParam, lParam, &result)) {
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    // The identifier comes from the header and not from wParam, so the two need not agree for an
    // entry to match.
    UINT nID = static_cast<UINT>(pHdr->idFrom);
    for (const vrk::ui::MessageMap* map = GetMessageMap(); map; map = map->pBase) {
        for (int i = 0; i < map->nEntries; ++i) {
            const vrk::ui::MessageMapEntry& e = map->pEntries[i];
            if (e.nMessage == WM_NOTIFY && e.nCode == pHdr->code && nID >= e.nFirstID &&
                nID <= e.nLastID) {
                result = e.pfn(this, wParam, lParam);
                if (pResult)
                    *pResult = result;
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Runs on the control, not on the parent that received the message. An override can take the
    // message here before the control's table is searched.
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The offset gives reflected messages numbers of their own, so a control's entry for a message
    // sent back by the parent is not confused with one for the same message sent to the control
    // itself.
    UINT reflected = WM_REFLECT_BASE + message;
    // Every WM_CTLCOLOR* reaches the control as one message (=WM_CTLCOLOR) with its kind; a
    // handler answering no brush leaves the colours to the parent.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        for (const vrk::ui::MessageMap* map = GetMessageMap(); map; map = map->pBase)
            for (int i = 0; i < map->nEntries; ++i)
                if (map->pEntries[i].nMessage == WM_REFLECT_BASE + WM_CTLCOLOR) {
                    // The third argument is the kind instead of the original lParam:
                    // WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLOREDIT, the next number, gives 1. The
                    // first entry found decides; if it answers 0, base tables are not asked.
                    LRESULT r = map->pEntries[i].pfn(this, wParam, message - WM_CTLCOLORMSGBOX);
                    if (!r)
                        return FALSE;
                    if (pResult)
                        *pResult = r;
                    return TRUE;
                }
        return FALSE;
    }
    // For these two the code must match as well, since one message number covers many events. The
    // identifier is not compared, because the control itself is the source.
    bool byCode = message == WM_COMMAND || message == WM_NOTIFY;
    UINT nCode = 0;
    if (message == WM_COMMAND) {
        nCode = HIWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (!pHdr)
            return FALSE;
        nCode = pHdr->code;
    }
    for (const vrk::ui::MessageMap* map = GetMessageMap(); map; map = map->pBase) {
        for (int i = 0; i < map->nEntries; ++i) {
            const vrk::ui::MessageMapEntry& e = map->pEntries[i];
            if (e.nMessage != reflected || (byCode && e.nCode != nCode))
                continue;
            LRESULT r = e.pfn(this, wParam, lParam);
            if (pResult)
                *pResult = r;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult)
{
    // Refused when the child is gone, has no object or does not take the message; *pResult is left
    // untouched in those cases, so the caller's initial value stands.
    if (!WM().FindLive(hWndChild))
        return FALSE;
    CWnd* pChild = FromHandlePermanent(hWndChild);
    if (!pChild)
        return FALSE;
    LRESULT r = 0;
    if (!pChild->OnChildNotify(message, wParam, lParam, &r))
        return FALSE;
    if (pResult)
        *pResult = r;
    return TRUE;
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Copied first, since the control's handler may send messages of its own. This works only
    // inside the handling of the message to be reflected, which is why the default handlers use it
    // without passing parameters.
    const MSG m = WM().LastSent();
    return ReflectMessage(hWndChild, m.message, m.wParam, m.lParam, pResult);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(
        ::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The class's tables first (commands and notifications are OnCommand's and OnNotify's
    // business: their entries match codes and identifiers).
    if (message != WM_COMMAND && message != WM_NOTIFY) {
        // A table entry wins over the virtual handler of the same message, which is then not
        // called from here. Derived tables come before base ones.
        for (const vrk::ui::MessageMap* map = GetMessageMap(); map; map = map->pBase) {
            for (int i = 0; i < map->nEntries; ++i) {
                const vrk::ui::MessageMapEntry& e = map->pEntries[i];
                if (e.nMessage == message) {
                    *pResult = e.pfn(this, wParam, lParam);
                    return TRUE;
                }
            }
        }
    }
    // Remains 0 for the handlers that return nothing, and 0 is then the message's result.
    LRESULT r = 0;
    switch (message) {
    case WM_CREATE:
        r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_NCDESTROY:
        OnNcDestroy();
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_SIZE:
        // Sizes are unsigned words; positions (WM_MOVE) are signed.
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_MOVE:
        // The casts keep the sign: a low word of 0xFFF6 becomes -10 instead of 65526.
        OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        break;
    case WM_ACTIVATE:
        // The low word tells how the window is activated, the high word whether it is minimised.
        // The other window arrives as null if it has no object.
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
        break;
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_NCPAINT:
        OnNcPaint();
        break;
    case WM_ERASEBKGND:
        r = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case WM_CANCELMODE:
        OnCancelMode();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_MBUTTONDOWN:
        OnMButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_MBUTTONUP:
        OnMButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        break;
    case WM_MOUSEWHEEL:
        // The high word is the signed distance: 0xFF88 is -120, one notch towards the user.
        r = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointOf(lParam));
        break;
    case WM_KEYDOWN:
        // The low word of lParam is the repeat count and the high word holds the flags, including
        // the scan code; the other key messages are split in the same way.
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SYSKEYDOWN:
        OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SYSKEYUP:
        OnSysKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        UINT code = LOWORD(wParam);
        UINT pos = HIWORD(wParam);
        HWND hBar = reinterpret_cast<HWND>(lParam);
        // The message carries 16 bits of the position; the bar (the window's own, or the
        // control that sent it) knows all 32.
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
            const vrk::ui::ScrollBarState* bar = nullptr;
            if (!hBar) {
                // A window's own two bars are kept by direction, while a scroll bar control keeps
                // its state under SB_HORZ even if it stands upright.
                if (WindowRecord* rec = WM().FindLive(m_hWnd))
                    bar = &rec->bars[message == WM_VSCROLL ? SB_VERT : SB_HORZ];
            } else if (WindowRecord* rec = WM().FindLive(hBar)) {
                if (vrk::ui::IsScrollBarControl(*rec))
                    bar = &rec->bars[SB_HORZ];
            }
            // The full value is used only if its low 16 bits match the message. A track position
            // of 70000 is sent as 4464, and 70000 cut to 16 bits is 4464 too, so pos becomes
            // 70000. If they differ, the position from the message stands.
            if (bar && static_cast<WORD>(bar->nTrackPos) == pos)
                pos = static_cast<UINT>(bar->nTrackPos);
        }
        // Null for the window's own bar, and also for a sender whose object is not a CScrollBar;
        // the handlers then do not reflect the message.
        CScrollBar* pBar = hBar ? dynamic_cast<CScrollBar*>(FromHandle(hBar)) : nullptr;
        if (message == WM_HSCROLL)
            OnHScroll(code, pos, pBar);
        else
            OnVScroll(code, pos, pBar);
        break;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        break;
    case WM_GETDLGCODE:
        r = OnGetDlgCode();
        break;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The handler returns nothing, so the message is reported as processed whether or not
        // anything was drawn.
        r = TRUE;
        break;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        r = TRUE;
        break;
    case WM_COMPAREITEM:
        r = OnCompareItem(static_cast<int>(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        OnDeleteItem(static_cast<int>(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        r = TRUE;
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The handler's brush is the message's result. The kind is the distance from the first
        // message of the group, as in ReflectChildNotify.
        r = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                 FromHandle(reinterpret_cast<HWND>(lParam)),
                                                 message - WM_CTLCOLORMSGBOX));
        break;
    case WM_COMMAND:
        // FALSE sends an unmatched command on to DefWindowProc through WindowProc; the
        // notification case below does the same.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        break;
    case WM_NOTIFY: {
        LRESULT nr = 0;
        if (!OnNotify(wParam, lParam, &nr))
            return FALSE;
        r = nr;
        break;
    }
    default:
        return FALSE;
    }
    *pResult = r;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// modal loops

int CWnd::RunModalLoop(DWORD dwFlags)
{
    (void)dwFlags;
    // A local copy, because the callbacks below need the handle even after this object may have
    // been deleted.
    HWND h = m_hWnd;
    {
        // Starts afresh, so the result of an earlier loop is not seen again. An EndModalLoop
        // called before this point is overwritten and does not stop the new loop.
        ModalState& st = ModalStateOf(this);
        st.bInLoop = true;
        st.bContinue = true;
        st.nResult = -1;
    }
    // A window destroyed inside the loop may take its object along (PostNcDestroy): the object
    // is touched only while its window still names it.
    auto alive = [&]() { return h && FromHandle(h) == this; };
    int result = -1;
    // The first callback tells the loop when to stop, the second passes on the lack of input. Both
    // check that the object is alive before using it.
    WM().RunModalLoop(
        h,
        [&]() {
            // The window is gone, so the loop ends and the result stays as it is, -1 if none was
            // read.
            if (!alive())
                return true;
            if (!ContinueModal()) {
                // Read as soon as the end is noticed, so the value is kept in a local even if the
                // window is destroyed before the loop returns.
                result = ModalStateOf(this).nResult;
                return true;
            }
            return false;
        },
        [&]() {
            if (alive())
                OnModalNoInput();
        });
    // Picks up a result set after the last check in the callback. The entry itself stays until the
    // object is destroyed.
    if (alive()) {
        ModalState& st = ModalStateOf(this);
        st.bInLoop = false;
        if (!st.bContinue)
            result = st.nResult;
    }
    return result;
}

BOOL CWnd::ContinueModal()
{
    // Looks without making an entry: a window that never ran a loop simply has none to continue.
    const ModalState* st = FindModalState(this);
    return st != nullptr && st->bContinue;
}

void CWnd::EndModalLoop(int nResult)
{
    // Only marks the end. The loop stops when its callback next calls ContinueModal, so code after
    // this call still runs with the window in place.
    ModalState& st = ModalStateOf(this);
    st.nResult = nResult;
    st.bContinue = false;
}

void CWnd::OnModalNoInput()
{
    // Without input nobody could ever close the window, so the loop ends as if it had been
    // cancelled. An override can keep it going.
    EndModalLoop(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------
// default handlers

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Like most handlers below, this is reached when no table entry took the message and the class
    // does not override it; Default then gives the message its standard treatment.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // The order matters: the record is cut loose first, then the handle is cleared, and
    // PostNcDestroy comes last. An override that calls this version must do so as its final step.
    // Default is not called; with m_hWnd null it would return 0 anyway.
    HWND h = m_hWnd;
    if (WindowRecord* r = WM().Find(h))
        if (r->wnd == this)
            r->wnd = nullptr;
    m_hWnd = nullptr;
    PostNcDestroy(); // may delete this
}

void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnCancelMode()
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A scroll bar control's request goes to the control first, as every notification.
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // If the control takes the message, this window's default processing is skipped. An override
    // in the parent that does not call this version keeps the control from seeing its own request.
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item hwndItem holds a menu handle and not a window, so there is no control to
    // reflect to and the message goes straight to Default.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // The record names no window: the control is the child with the identifier.
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(::GetDlgItem(m_hWnd, nIDCtl)))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    // The control's answer is the comparison result that goes back to the sender, so here the
    // reflected value is kept and not just the fact that it was taken.
    LRESULT r = 0;
    if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &r))
        return static_cast<int>(r);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    // Gives the control the chance to free what belongs to the item; default processing follows
    // only if it declines.
    if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

// ---------------------------------------------------------------------------------------------
// application-wide

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR, HBRUSH hbrBackground, HICON)
{
    // The names live as long as the window manager; a static copy per class is enough.
    static std::vector<std::unique_ptr<std::string>> names;
    // The cursor and icon arguments are unnamed and have no effect; the class name comes from the
    // style and background alone.
    std::string name = WM().RegisterClass(nClassStyle, hbrBackground);
    // Asking again for a name already known returns the pointer handed out before, so the list
    // grows only with new names.
    for (const auto& n : names)
        if (*n == name)
            return n->c_str();
    // Each string is held through its own pointer because the vector moves its elements when it
    // grows. The characters of a short string can lie inside the string object, so moving the
    // strings themselves could invalidate pointers already returned.
    names.push_back(std::make_unique<std::string>(name));
    return names.back()->c_str();
}

CWnd* AfxGetMainWnd()
{
    // Looked up by handle each time, so the result becomes null once the main window's object is
    // gone, instead of pointing at a deleted one.
    return CWnd::FromHandle(WM().m_hMainWnd);
}

void AfxSetMainWnd(CWnd* pWnd)
{
    // Stores the handle the object has now, so the window must exist already: an object without
    // one clears the main window, as null does. The object is not owned.
    WM().m_hMainWnd = pWnd ? pWnd->m_hWnd : nullptr;
}
