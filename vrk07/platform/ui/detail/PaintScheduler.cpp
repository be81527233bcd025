// Update regions, paint order, backing surfaces, presenting, and scrolling window contents.
#include <vrk07/platform/ui/detail/PaintScheduler.h>

#include <vrk07/platform/ui/detail/WindowManager.h>

#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <cstring>

namespace vrk::ui {

namespace {

// The largest backing surface side (the rasteriser's coordinate limit).
constexpr int kMaxBacking = 32767;

// An update region of more rectangles than this is merged into its bounding box: beyond a
// few separate areas, one repaint of the box is cheaper than keeping them apart.
constexpr size_t kMaxUpdateRects = 32;

// Adds a rectangle (client coordinates, not empty) to a window's update region.
void AddToUpdate(WindowRecord& r, const RECT& area)
{
    r.invalid.Combine(r.invalid, vrk::gdi::Region(area), RGN_OR);
    if (r.invalid.Rects().size() > kMaxUpdateRects)
        r.invalid.SetRect(r.invalid.Bounds());
}

} // namespace

bool PaintScheduler::NextPaint(MSG* pMsg, HWND hFilter)
{
    // Parents before children, so children paint over what their parent drew: depth-first,
    // pre-order, the bottom of the z-order first among siblings.
    std::vector<HWND> order;
    const std::vector<HWND>& tops = m_wm.Tree().TopLevels();
    std::vector<HWND> work(tops.rbegin(), tops.rend());
    while (!work.empty()) {
        HWND h = work.back();
        work.pop_back();
        WindowRecord* r = m_wm.FindLive(h);
        if (!r || !(r->style & WS_VISIBLE))
            continue;
        order.push_back(h);
        // children: topmost first in the vector, so pushing in order pops the bottom first
        for (HWND c : r->children)
            work.push_back(c);
    }
    for (HWND h : order) {
        WindowRecord* r = m_wm.FindLive(h);
        if (!r || !m_wm.IsShown(*r))
            continue;
        if (r->frameDirty) {
            r->frameDirty = false;
            m_wm.Send(h, WM_NCPAINT, 1, 0);
            if ((r = m_wm.FindLive(h)) == nullptr)
                continue;
        }
        if (r->invalid.IsEmpty())
            continue;
        if (hFilter && h != hFilter)
            continue;
        *pMsg = MSG{h, WM_PAINT, 0, 0, m_wm.Now(), m_wm.CursorPos()};
        return true;
    }
    return false;
}

void PaintScheduler::Invalidate(HWND hWnd, const RECT* lpRect, bool bErase, bool bChildren)
{
    WindowRecord* r = m_wm.FindLive(hWnd);
    if (!r || r->noRedraw)
        return;
    CRect cr = m_wm.ClientRectInWindow(*r);
    CRect client(0, 0, cr.Width(), cr.Height());
    CRect area = client;
    if (lpRect) {
        CRect given(*lpRect);
        given.NormalizeRect();
        area &= given;
    }
    if (area.IsRectEmpty())
        return;
    AddToUpdate(*r, area);
    r->eraseNeeded = r->eraseNeeded || bErase;
    // A parent that does not clip its children paints over them: they paint again after it.
    if (!bChildren || (r->style & WS_CLIPCHILDREN))
        return;
    std::vector<HWND> children = r->children;
    for (HWND c : children) {
        WindowRecord* cr2 = m_wm.FindLive(c);
        if (!cr2 || !(cr2->style & WS_VISIBLE))
            continue;
        CRect inter = area & cr2->rect;
        if (inter.IsRectEmpty())
            continue;
        CRect cc = m_wm.ClientRectInWindow(*cr2);
        if (cc.Width() != cr2->rect.Width() || cc.Height() != cr2->rect.Height())
            cr2->frameDirty = true; // its border or scroll bars may be painted over
        inter.OffsetRect(-cr2->rect.left - cc.left, -cr2->rect.top - cc.top);
        Invalidate(c, &inter, bErase, true);
    }
}

void PaintScheduler::Validate(HWND hWnd, const RECT* lpRect)
{
    WindowRecord* r = m_wm.Find(hWnd);
    if (!r)
        return;
    ++r->paintSerial;
    if (lpRect) {
        CRect v(*lpRect);
        v.NormalizeRect();
        r->invalid.SubtractRect(v);
    } else {
        r->invalid.SetEmpty();
    }
    if (r->invalid.IsEmpty())
        r->eraseNeeded = false;
}

void PaintScheduler::InvalidateRegion(HWND hWnd, const vrk::gdi::Region& region, bool bErase,
                                      bool bChildren)
{
    // Rectangle by rectangle, so children under each part hear of it as with a rectangle.
    for (const RECT& rc : std::vector<RECT>(region.Rects()))
        Invalidate(hWnd, &rc, bErase, bChildren);
}

void PaintScheduler::ValidateRegion(HWND hWnd, const vrk::gdi::Region& region)
{
    WindowRecord* r = m_wm.Find(hWnd);
    if (!r)
        return;
    ++r->paintSerial;
    r->invalid.Combine(r->invalid, region, RGN_DIFF);
    if (r->invalid.IsEmpty())
        r->eraseNeeded = false;
}

void PaintScheduler::InvalidateFrame(HWND hWnd)
{
    if (WindowRecord* r = m_wm.FindLive(hWnd))
        r->frameDirty = true;
}

bool PaintScheduler::UpdateWindow(HWND hWnd)
{
    WindowRecord* r = m_wm.FindLive(hWnd);
    if (!r)
        return false;
    // Paint this window, then its descendants, each as often as it is invalid (bounded).
    std::vector<HWND> order{hWnd};
    for (size_t i = 0; i < order.size(); ++i) {
        if (WindowRecord* w = m_wm.FindLive(order[i]))
            for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
                order.push_back(*it);
    }
    for (HWND h : order) {
        for (int n = 0; n < 4; ++n) {
            WindowRecord* w = m_wm.FindLive(h);
            if (!w || !m_wm.IsShown(*w))
                break;
            if (w->frameDirty) {
                w->frameDirty = false;
                m_wm.Send(h, WM_NCPAINT, 1, 0);
                if ((w = m_wm.FindLive(h)) == nullptr)
                    break;
            }
            if (w->invalid.IsEmpty())
                break;
            MSG msg{h, WM_PAINT, 0, 0, m_wm.Now(), m_wm.CursorPos()};
            m_wm.Dispatch(&msg);
        }
    }
    return true;
}

void PaintScheduler::MarkPresent(HWND hWnd)
{
    if (WindowRecord* top = m_wm.Find(m_wm.TopLevelOf(hWnd)))
        top->presentPending = true;
}

void PaintScheduler::PresentAll()
{
    ScreenPort* s = m_wm.Screen();
    for (HWND t : std::vector<HWND>(m_wm.Tree().TopLevels())) {
        WindowRecord* r = m_wm.FindLive(t);
        if (!r || !r->presentPending)
            continue;
        r->presentPending = false;
        if (s && (r->style & WS_VISIBLE))
            s->Present(t);
    }
}

bool PaintScheduler::ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClip)
{
    WindowRecord* r = m_wm.FindLive(hWnd);
    if (!r)
        return false;
    CRect cr = m_wm.ClientRectInWindow(*r);
    CRect client(0, 0, cr.Width(), cr.Height());
    CRect src = lpRect ? CRect(*lpRect) : client;
    src.NormalizeRect();
    // Without a clip rectangle the whole client area may receive the moved pixels.
    CRect clip = lpClip ? CRect(*lpClip) : client;
    clip.NormalizeRect();
    clip &= client;
    if (clip.IsRectEmpty() || (dx == 0 && dy == 0))
        return true;
    // Move the pixels of src that stay inside clip.
    WindowRecord* top = m_wm.Find(m_wm.TopLevelOf(hWnd));
    CRect moved = src;
    moved.OffsetRect(dx, dy);
    CRect dest = moved & clip;
    if (top && top->backing && m_wm.IsShown(*r) && !dest.IsRectEmpty()) {
        POINT o = m_wm.ClientOriginInBacking(*r);
        vrk::gdi::ImageSurface& img = *top->backing;
        img.Flush();
        // The pixels the window shows: its visible client area, less the siblings above it
        // that its painting leaves alone (those keep their pixels, and what lies under them
        // cannot be moved out).
        CRect vis = m_wm.VisibleClientInBacking(*r) & CRect(0, 0, img.Width(), img.Height());
        vrk::gdi::Region shown(vis);
        m_wm.ExcludeSiblingsAbove(*r, POINT{0, 0}, shown);
        // Only pixels whose source and destination are both shown are copied.
        vrk::gdi::Region copied = shown;
        copied.Offset(dx, dy);
        copied.Combine(copied, shown, RGN_AND);
        CRect destB = dest;
        destB.OffsetRect(o.x, o.y);
        copied.IntersectRect(destB);
        if (!copied.IsEmpty()) {
            // Rows in the order that reads every source before it is overwritten; within a
            // row (dy = 0) the pieces in the order of dx.
            std::vector<RECT> pieces = copied.Rects();
            std::sort(pieces.begin(), pieces.end(),
                      [](const RECT& a, const RECT& b) { return a.left < b.left; });
            const CRect box = copied.Bounds();
            auto copyRow = [&](int y) {
                auto copyPiece = [&](const RECT& rc) {
                    if (y < rc.top || y >= rc.bottom)
                        return;
                    uint32_t* d = img.Row(y) + rc.left;
                    const uint32_t* from = img.Row(y - dy) + rc.left - dx;
                    std::memmove(d, from,
                                 static_cast<size_t>(rc.right - rc.left) * sizeof(uint32_t));
                };
                if (dx > 0) {
                    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
                        copyPiece(*it);
                } else {
                    for (const RECT& rc : pieces)
                        copyPiece(rc);
                }
            };
            if (dy > 0) {
                for (int y = box.bottom - 1; y >= box.top; --y)
                    copyRow(y);
            } else {
                for (int y = box.top; y < box.bottom; ++y)
                    copyRow(y);
            }
            img.MarkDirty();
            MarkPresent(hWnd);
        }
        // The pending update region moves with the pixels.
        if (!r->invalid.IsEmpty()) {
            vrk::gdi::Region moved = r->invalid;
            moved.IntersectRect(src);
            moved.Offset(dx, dy);
            moved.IntersectRect(clip);
            for (const RECT& rc : moved.Rects())
                AddToUpdate(*r, rc);
        }
        // What the copy did not fill is painted again: the part of src inside clip that
        // scrolled away, and destination pixels whose source could not be seen.
        vrk::gdi::Region again(src & clip);
        again.Combine(again, vrk::gdi::Region(dest), RGN_OR);
        copied.Offset(-o.x, -o.y);
        again.Combine(again, copied, RGN_DIFF);
        for (const RECT& rc : again.Rects())
            Invalidate(hWnd, &rc, true, false);
    } else {
        CRect need = src & clip;
        if (!need.IsRectEmpty())
            Invalidate(hWnd, &need, true, false);
    }
    // Children move along when the whole client area scrolls, as classic.
    if (!lpRect) {
        for (HWND c : std::vector<HWND>(r->children)) {
            WindowRecord* w = m_wm.FindLive(c);
            if (!w)
                continue;
            CRect nr = w->rect;
            nr.OffsetRect(dx, dy);
            m_wm.SetWindowRect(c, nr, true);
        }
    }
    // Children that the pixel copy touched paint again.
    if ((r = m_wm.FindLive(hWnd)) != nullptr) {
        for (HWND c : r->children) {
            WindowRecord* w = m_wm.FindLive(c);
            if (w && (w->style & WS_VISIBLE) && !(w->rect & clip).IsRectEmpty()) {
                w->frameDirty = true;
                Invalidate(c, nullptr, true);
            }
        }
    }
    return true;
}

void PaintScheduler::EnsureBacking(WindowRecord& top)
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
    top.backing = surface;
    top.frameDirty = true;
    Invalidate(top.hwnd, nullptr, true);
}

} // namespace vrk::ui
