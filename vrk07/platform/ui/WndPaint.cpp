// Painting: window device contexts on the top-level window's backing surface, BeginPaint and
// EndPaint, background erasing, and the frame (border and scroll bars) of a window.
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/WindowHooks.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/ClassicLook.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/MenuBar.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/detail/WindowPaint.h>

#include <algorithm>
#include <map>
#include <set>

using vrk::gdi::DeviceContext;
using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

namespace vrk::ui {

namespace {

WindowManager& WM()
{
    return WindowManager::Get();
}

// Contexts made for windows that are gone or never were: like the screen, drawing nowhere.
std::set<HDC>& ScreenContexts()
{
    static std::set<HDC> set;
    return set;
}

// CDC objects handed out by CWnd::GetDC and CWnd::BeginPaint.
std::map<HDC, CDC*>& HandedOut()
{
    static std::map<HDC, CDC*> map;
    return map;
}

// Registers the handle in ScreenContexts, which is how FreeDC later knows how to dispose of it.
HDC ScratchDC()
{
    HDC h = vrk::gdi::CreateScreenDC();
    if (h)
        ScreenContexts().insert(h);
    return h;
}

// Counterpart of MakeWindowDC and ScratchDC. A handle found in ScreenContexts goes back through
// DeleteScreenDC; any other nonnull handle is taken to be a DeviceContext made with new, so
// handles from elsewhere must not be passed in.
void FreeDC(HDC hDC)
{
    if (!hDC)
        return;
    auto& screens = ScreenContexts();
    // Erasing also tells whether the handle was registered, and drops it so that a later context
    // reusing the same value is not mistaken for a screen one.
    if (screens.erase(hDC)) {
        vrk::gdi::DeleteScreenDC(hDC);
        return;
    }
    delete DeviceContext::FromHandle(hDC);
}

// A context on a window: the client area (bClient) or the whole window.
HDC MakeWindowDC(HWND hWnd, bool bClient)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r)
        return ScratchDC();
    // Child windows have no surface of their own here: they draw into the backing of their
    // top-level window, shifted by an origin and limited by bounds.
    WindowRecord* top = WM().Find(WM().TopLevelOf(hWnd));
    if (!top)
        return ScratchDC();
    WM().EnsureBacking(*top);
    if (!top->backing)
        return ScratchDC();
    // The caller owns this context and must end it with FreeDC.
    auto* dc = new DeviceContext(DeviceContext::Kind::Window, top->backing);
    POINT origin;
    CRect bounds;
    if (bClient) {
        origin = WM().ClientOriginInBacking(*r);
        bounds = WM().VisibleClientInBacking(*r);
    } else {
        POINT o = WM().WindowOriginOnScreen(*r);
        // Screen position becomes backing position by subtracting the top-level corner: a window
        // at (130, 90) under a top-level window at (100, 50) starts at (30, 40).
        origin = POINT{o.x - top->rect.left, o.y - top->rect.top};
        bounds = WM().VisibleWindowInBacking(*r);
    }
    // A hidden window draws nothing, but its context still measures.
    if (!WM().IsShown(*r))
        bounds = CRect(0, 0, 0, 0);
    dc->SetDeviceOrigin(origin);
    dc->SetDeviceBounds(bounds);
    CRect c = WM().ClientRectInWindow(*r);
    // The meta region is in the context's own coordinates, starting at (0, 0), unlike the bounds,
    // which are in backing coordinates.
    vrk::gdi::Region meta(bClient ? CRect(0, 0, c.Width(), c.Height())
                                  : CRect(0, 0, r->rect.Width(), r->rect.Height()));
    bool clipped = false;
    if (bClient && (r->style & WS_CLIPCHILDREN) && !r->children.empty()) {
        // Cuts visible children out of the parent's area, so that painting the parent does not
        // overwrite them. Hidden children are left in, since nothing else fills their place.
        for (HWND ch : r->children) {
            WindowRecord* w = WM().FindLive(ch);
            if (w && (w->style & WS_VISIBLE))
                meta.SubtractRect(w->rect);
        }
        clipped = true;
    }
    if (WM().ExcludeSiblingsAbove(*r, origin, meta))
        clipped = true;
    // The region is set only when something could have been cut away; otherwise the device bounds
    // alone limit the drawing.
    if (clipped)
        dc->SetMetaRegion(&meta);
    WM().MarkPresent(hWnd);
    return dc->Handle();
}

// Reports the window handle through phWnd even when it returns null.
HDC HookGetDC(CWnd* pWnd, BOOL bClient, HWND* phWnd)
{
    HWND h = pWnd ? pWnd->m_hWnd : nullptr;
    if (phWnd)
        *phWnd = h;
    if (!h)
        return nullptr; // no window: the drawing layer makes its own screen-like context
    return MakeWindowDC(h, bClient != FALSE);
}

void HookReleaseDC(HWND, HDC hDC)
{
    FreeDC(hDC);
}

// Shared by the drawing layer's hook, CWnd::BeginPaint and DefaultPaint. It validates the window,
// builds a client context limited to the former invalid region, and sends WM_ERASEBKGND if an
// erase was due. HookEndPaint must follow, to clear the painting flag and free the context.
HDC BeginPaintOn(HWND hWnd, PAINTSTRUCT* ps)
{
    *ps = PAINTSTRUCT{};
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r) {
        ps->hdc = ScratchDC();
        return ps->hdc;
    }
    CRect c = WM().ClientRectInWindow(*r);
    CRect client(0, 0, c.Width(), c.Height());
    // The context draws only where the window was invalid; rcPaint is the box around that.
    vrk::gdi::Region region = r->invalid;
    // Clipping to the client keeps rcPaint inside it: an invalid box of (-5, 0, 50, 20) in a 40 by
    // 30 client yields (0, 0, 40, 20).
    region.IntersectRect(client);
    CRect update(region.Bounds());
    // The region and this flag are copied before Validate, because the painting below depends on
    // the state as it was before validation.
    bool erase = r->eraseNeeded;
    WM().Validate(hWnd, nullptr);
    r->painting = true;
    HDC hdc = MakeWindowDC(hWnd, true);
    if (DeviceContext* dc = DeviceContext::FromHandle(hdc)) {
        // Intersects with the region MakeWindowDC may have set, so children and siblings cut out
        // there stay cut out.
        vrk::gdi::Region meta = region;
        if (const vrk::gdi::Region* m = dc->GetMetaRegion())
            meta.Combine(meta, *m, RGN_AND);
        dc->SetMetaRegion(&meta);
    }
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    if (erase && !update.IsRectEmpty()) {
        // The handler runs arbitrary window code, so r is not used after this call.
        LRESULT erased = WM().Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        // A zero reply means nobody erased, and fErase hands that job to the caller.
        ps->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

HDC HookBeginPaint(CWnd* pWnd, PAINTSTRUCT* ps, HWND* phWnd)
{
    HWND h = pWnd ? pWnd->m_hWnd : nullptr;
    if (phWnd)
        *phWnd = h;
    if (!h)
        return nullptr;
    return BeginPaintOn(h, ps);
}

// The context is freed even if the window record has gone, so a window destroyed during its own
// painting does not leak it.
void HookEndPaint(HWND hWnd, const PAINTSTRUCT* ps)
{
    if (WindowRecord* r = WM().Find(hWnd)) {
        r->painting = false;
        WM().MarkPresent(hWnd);
    }
    if (ps)
        FreeDC(ps->hdc);
}

COLORREF Sys(int n)
{
    return ::GetSysColor(n);
}

// Class brushes up to this value are system colour indexes plus one.
constexpr UINT_PTR kSysColorBrushes = COLOR_MENUBAR + 1;

// Shows a part as pressed only if the current scroll tracking belongs to this very window and this
// very bar.
void DrawBar(CDC& dc, const WindowRecord& r, int nBar, const CRect& barRect)
{
    const WindowManager::ScrollTrack* t = WM().Tracking();
    ScrollPart pressed = t && t->hwnd == r.hwnd && t->nBar == nBar ? t->part : ScrollPart::None;
    ClassicLook::ScrollBar(dc, r.bars[nBar], barRect, nBar == SB_VERT, !(r.style & WS_DISABLED),
                           pressed);
}

} // namespace

// Until this runs, the drawing layer has none of these functions to call for window contexts. All
// four are set together because contexts made by the first and third are freed by the other two.
void InstallPaintHooks()
{
    vrk::gdi::WindowDCHooks hooks;
    hooks.getDC = &HookGetDC;
    hooks.releaseDC = &HookReleaseDC;
    hooks.beginPaint = &HookBeginPaint;
    hooks.endPaint = &HookEndPaint;
    vrk::gdi::SetWindowDCHooks(hooks);
}

// Draws nothing beyond the background erase, but validates the window, so a WM_PAINT nobody
// handles does not leave its region pending.
void DefaultPaint(HWND hWnd)
{
    PAINTSTRUCT ps;
    BeginPaintOn(hWnd, &ps);
    HookEndPaint(hWnd, &ps);
}

// Returns FALSE only when the window or the DC cannot be found; otherwise the background counts as
// erased.
BOOL DefaultEraseBackground(HWND hWnd, HDC hDC)
{
    WindowRecord* r = WM().FindLive(hWnd);
    CDC* pDC = CDC::FromHandle(hDC);
    if (!r || !pDC)
        return FALSE;
    CRect c = WM().ClientRectInWindow(*r);
    CRect client(0, 0, c.Width(), c.Height());
    if (r->className == "#32770") {
        // A dialog's background is the brush it answers itself (WM_CTLCOLORDLG).
        ::SetTextColor(hDC, Sys(COLOR_WINDOWTEXT));
        ::SetBkColor(hDC, Sys(COLOR_BTNFACE));
        LRESULT answered = WM().Send(hWnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hDC),
                                     reinterpret_cast<LPARAM>(hWnd));
        // The dialog's handler may have destroyed the window, and r would then dangle when the
        // class brush is read below.
        if (!WM().FindLive(hWnd))
            return TRUE;
        if (answered && ::FillRect(hDC, &client, reinterpret_cast<HBRUSH>(answered)))
            return TRUE;
    }
    // The class's background brush: a system colour (index plus one, as classic) or a brush
    // of its own; a class without one erases in the window colour.
    HBRUSH brush = r->classBackground;
    auto value = reinterpret_cast<UINT_PTR>(brush);
    if (!brush) {
        pDC->FillSolidRect(&client, Sys(COLOR_WINDOW));
    } else if (value <= kSysColorBrushes) {
        // Undoes the plus one: a class brush of COLOR_WINDOW + 1 is the value 6, which gives index
        // 5 again.
        pDC->FillSolidRect(&client, Sys(static_cast<int>(value) - 1));
    } else if (!::FillRect(hDC, &client, brush)) {
        pDC->FillSolidRect(&client, Sys(COLOR_WINDOW)); // the brush is gone
    }
    return TRUE;
}

// Paints the frame, scroll bars and menu bar through a whole-window context, and returns early
// when the window has none of them.
void DefaultNcPaint(HWND hWnd)
{
    WindowRecord* r = WM().FindLive(hWnd);
    if (!r || !WM().IsShown(*r))
        return;
    int f = WindowManager::FrameThickness(*r);
    bool bars = (r->style & (WS_HSCROLL | WS_VSCROLL)) != 0;
    CRect menu = WM().MenuBarRectInWindow(*r);
    if (f == 0 && !bars && menu.IsRectEmpty())
        return;
    HDC hdc = MakeWindowDC(hWnd, false);
    {
        CDC dc;
        dc.Attach(hdc);
        CRect client = WM().ClientRectInWindow(*r);
        // Keeps the frame drawing off the client area, whose contents are painted separately.
        dc.ExcludeClipRect(&client);
        CRect all(0, 0, r->rect.Width(), r->rect.Height());
        if (f > 0) {
            CRect edge = all;
            if (r->exStyle & WS_EX_CLIENTEDGE) {
                // A frame thicker than 2 gets a single-pixel outline first, and the sunken edge
                // moves in by that pixel. At exactly 2 the sunken edge takes the whole frame.
                if (f > 2) {
                    dc.Draw3dRect(&edge, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
                    edge.DeflateRect(1, 1);
                }
                ClassicLook::SunkenFrame(dc, edge);
            } else {
                dc.Draw3dRect(&edge, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
            }
        }
        CRect v = WM().ScrollBarRectInWindow(*r, SB_VERT);
        CRect h = WM().ScrollBarRectInWindow(*r, SB_HORZ);
        DrawBar(dc, *r, SB_VERT, v);
        DrawBar(dc, *r, SB_HORZ, h);
        if (!v.IsRectEmpty() && !h.IsRectEmpty()) {
            // With both bars present, neither covers the square where they meet. A vertical bar at
            // left 180, right 197 and a horizontal one at top 83, bottom 100 leave (180, 83, 197,
            // 100).
            CRect corner(v.left, h.top, v.right, h.bottom);
            dc.FillSolidRect(&corner, Sys(COLOR_BTNFACE));
        }
        if (!menu.IsRectEmpty()) {
            // Saving the state lets the menu clip be undone afterwards.
            int saved = dc.SaveDC();
            dc.IntersectClipRect(&menu);
            PaintMenuBar(hWnd, dc, menu);
            dc.RestoreDC(saved);
        }
        // Detached before the CDC goes out of scope, because FreeDC below is what disposes of the
        // handle.
        dc.Detach();
    }
    FreeDC(hdc);
}

} // namespace vrk::ui

// ---------------------------------------------------------------------------------------------
// CWnd members

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint)
        return nullptr;
    HDC hdc = vrk::ui::BeginPaintOn(m_hWnd, lpPaint);
    if (!hdc)
        return nullptr;
    CDC* pDC = new CDC;
    pDC->Attach(hdc);
    // The map lets EndPaint find the CDC again from the handle in the paint structure alone.
    vrk::ui::HandedOut()[hdc] = pDC;
    return pDC;
}

// Deletes the CDC that BeginPaint returned, so the pointer must not be used afterwards. The handle
// is detached first and freed by HookEndPaint.
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint)
        return;
    auto& map = vrk::ui::HandedOut();
    auto it = map.find(lpPaint->hdc);
    if (it != map.end()) {
        it->second->Detach();
        delete it->second;
        map.erase(it);
    }
    vrk::ui::HookEndPaint(m_hWnd, lpPaint);
}

namespace {

// A context on the window's client area or on the whole window, kept in the
// handed-out map until ReleaseDC.
CDC* HandOutDC(HWND hWnd, bool client)
{
    HDC hdc = vrk::ui::MakeWindowDC(hWnd, client);
    if (!hdc)
        return nullptr;
    CDC* pDC = new CDC;
    pDC->Attach(hdc);
    vrk::ui::HandedOut()[hdc] = pDC;
    return pDC;
}

} // namespace

CDC* CWnd::GetDC()
{
    return HandOutDC(m_hWnd, true);
}

CDC* CWnd::GetWindowDC()
{
    return HandOutDC(m_hWnd, false);
}

// Accepts only a CDC that is still in the handed-out map. Returns 1 when released and 0 when
// refused, in which case pDC is left untouched.
int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC)
        return 0;
    auto& map = vrk::ui::HandedOut();
    auto it = map.find(pDC->GetSafeHdc());
    // The pointer is compared too, so a different CDC attached to the same handle cannot release
    // it.
    if (it == map.end() || it->second != pDC)
        return 0;
    HDC hdc = pDC->Detach();
    map.erase(it);
    delete pDC;
    vrk::ui::FreeDC(hdc);
    return 1;
}

BOOL CWnd::PrintWindow(CDC* pDC, UINT nFlags)
{
    return ::PrintWindow(m_hWnd, pDC ? pDC->GetSafeHdc() : nullptr, nFlags);
}

// Copies the window's pixels from the backing surface to (0, 0) of the target. A hidden window
// fails, and only PW_CLIENTONLY among the flags has an effect.
BOOL PrintWindow(HWND hWnd, HDC hdcBlt, UINT nFlags)
{
    WindowManager& wm = vrk::ui::WindowManager::Get();
    WindowRecord* r = wm.FindLive(hWnd);
    CDC* pDest = hdcBlt ? CDC::FromHandle(hdcBlt) : nullptr;
    if (!r || !pDest || !wm.IsShown(*r))
        return FALSE;
    // Brings pending painting up to date before copying. Paint handlers may destroy the window,
    // hence the second lookup.
    wm.UpdateWindow(wm.TopLevelOf(hWnd));
    if ((r = wm.FindLive(hWnd)) == nullptr)
        return FALSE;
    bool client = (nFlags & PW_CLIENTONLY) != 0;
    CRect size =
        client ? wm.ClientRectInWindow(*r) : CRect(0, 0, r->rect.Width(), r->rect.Height());
    HDC hSrc = vrk::ui::MakeWindowDC(hWnd, client);
    BOOL ok = FALSE;
    {
        CDC src;
        if (src.Attach(hSrc)) {
            ok = pDest->BitBlt(0, 0, size.Width(), size.Height(), &src, 0, 0, SRCCOPY);
            src.Detach();
        }
    }
    vrk::ui::FreeDC(hSrc);
    return ok;
}
