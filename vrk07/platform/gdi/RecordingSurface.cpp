/*
 * Keeps drawing calls as a list of items instead of painting them, and can play the list back onto
 * another surface. Each drawing method calls Add, which copies the state out of DrawInfo, and then
 * fills in the fields of its own kind. Pens, brushes, points and source pixels are copied and a
 * font face is held by shared ownership, so Replay rebuilds the arguments from the items alone, in
 * drawing order.
 */
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vrk::gdi {

// Negative sizes become 0, so SetPixel then refuses each point, and a resolution of 0 or less
// falls back to 96 dpi.
RecordingSurface::RecordingSurface(int width, int height, int dpiX, int dpiY)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_dpiX(dpiX > 0 ? dpiX : 96),
      m_dpiY(dpiY > 0 ? dpiY : 96)
{
}

std::vector<const RecordedItem*> RecordingSurface::ItemsOf(const char* op) const
{
    std::vector<const RecordedItem*> r;
    for (const RecordedItem& it : m_items)
        if (op && it.op == op)
            r.push_back(&it);
    return r;
}

// The has flags record which optional pointers were set, so that Replay can pass null again rather
// than a default pen, brush, font or clip. The caller completes the returned item before another
// is added.
RecordedItem& RecordingSurface::Add(RecordedItem::Kind kind, const DrawInfo& info)
{
    RecordedItem& it = m_items.emplace_back();
    it.kind = kind;
    it.op = info.op ? info.op : "";
    if (info.logical && info.nLogical > 0)
        it.logical.assign(info.logical, info.logical + info.nLogical);
    if (info.pen) {
        it.hasLogPen = true;
        it.logPen = *info.pen;
    }
    if (info.brush) {
        it.hasLogBrush = true;
        it.logBrush = *info.brush;
    }
    if (info.font) {
        it.hasLogFont = true;
        it.logFont = *info.font;
    }
    it.textColor = info.textColor;
    it.bkColor = info.bkColor;
    it.bkMode = info.bkMode;
    it.rop2 = info.rop2;
    it.mapMode = info.mapMode;
    if (info.clip) {
        it.hasClip = true;
        it.clip = *info.clip;
    }
    return it;
}

bool RecordingSurface::DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                                const DrawInfo& info)
{
    RecordedItem& it = Add(RecordedItem::Kind::Path, info);
    it.pathKind = path.kind;
    it.rect = path.rect;
    it.fillMode = path.fillMode;
    if (path.points && path.counts) {
        // The points lie in one array, sub-path after sub-path, so the sum of the counts is its
        // length: counts of 4 and 3 copy 7 points. A negative count is stored as 0 and adds
        // nothing.
        size_t total = 0;
        for (int s = 0; s < path.nSubPaths; ++s) {
            int n = std::max(path.counts[s], 0);
            it.counts.push_back(n);
            total += static_cast<size_t>(n);
        }
        it.points.assign(path.points, path.points + total);
    }
    if (pen) {
        it.hasPen = true;
        it.pen = *pen;
    }
    if (brush) {
        it.hasBrush = true;
        it.brush = *brush;
    }
    if (info.dashPhase) {
        it.hasDashPhase = true;
        it.dashPhase = *info.dashPhase;
    }
    return true;
}

bool RecordingSurface::FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info)
{
    RecordedItem& it = Add(RecordedItem::Kind::FillRect, info);
    it.rect = rect;
    it.hasBrush = true;
    it.brush = brush;
    return true;
}

bool RecordingSurface::DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info)
{
    RecordedItem& it = Add(RecordedItem::Kind::Text, info);
    it.text.assign(run.text);
    it.x = run.x;
    it.y = run.y;
    it.angle = run.angle;
    it.opaque = run.opaque;
    it.antialias = run.antialias;
    it.runTextColor = run.textColor;
    it.runBkColor = run.bkColor;
    // Shares ownership, so the face is still there when Replay needs it. It must already be owned
    // by a shared_ptr, or shared_from_this throws.
    it.face = face.shared_from_this();
    return true;
}

bool RecordingSurface::Blit(const BlitRequest& request, const DrawInfo& info)
{
    RecordedItem& it = Add(RecordedItem::Kind::Blit, info);
    it.blit = request;
    // The request was copied with the caller's pointers. They are cleared here, and Replay points
    // them at the item's own pixels and pattern.
    it.blit.source = nullptr;
    it.blit.pattern = nullptr;
    it.rect = RECT{request.x, request.y, request.x + request.cx, request.y + request.cy};
    if (request.pattern) {
        it.hasPattern = true;
        it.pattern = *request.pattern;
    }
    const PixelView* src = request.source;
    if (src && src->data && src->width > 0 && src->height > 0) {
        // Copy only the part the blit reads (with a margin for filtering),
        // and move the source origin with it.
        const int64_t margin = 2;
        // A negative extent runs backwards, so the range is ordered by min and max: xSrc 30 with
        // cxSrc -20 reads 10 to 30. With the margin and a source 100 wide, the copy spans 8 to 32,
        // which is 24 columns.
        int64_t x0 = std::min<int64_t>(request.xSrc, int64_t(request.xSrc) + request.cxSrc);
        int64_t x1 = std::max<int64_t>(request.xSrc, int64_t(request.xSrc) + request.cxSrc);
        int64_t y0 = std::min<int64_t>(request.ySrc, int64_t(request.ySrc) + request.cySrc);
        int64_t y1 = std::max<int64_t>(request.ySrc, int64_t(request.ySrc) + request.cySrc);
        x0 = std::clamp<int64_t>(x0 - margin, 0, src->width);
        x1 = std::clamp<int64_t>(x1 + margin, 0, src->width);
        y0 = std::clamp<int64_t>(y0 - margin, 0, src->height);
        y1 = std::clamp<int64_t>(y1 + margin, 0, src->height);
        it.hasSource = true;
        it.sourceWidth = static_cast<int>(x1 - x0);
        it.sourceHeight = static_cast<int>(y1 - y0);
        // A range wholly outside the source clamps to zero width or height. Both are then set to
        // 0, so no pixels are stored although hasSource stays true.
        if (it.sourceWidth == 0 || it.sourceHeight == 0)
            it.sourceWidth = it.sourceHeight = 0;
        const size_t w = static_cast<size_t>(it.sourceWidth);
        auto row = [&](int64_t y) {
            return reinterpret_cast<const uint32_t*>(
                       reinterpret_cast<const unsigned char*>(src->data) + y * src->stride) +
                   x0;
        };
        // A source equal in size and content to the last one copied reuses m_lastPixels and skips
        // the new buffer. The test of w comes first, so an empty range compares no rows.
        bool same = w > 0 && it.sourceWidth == m_lastWidth && it.sourceHeight == m_lastHeight &&
                    !m_lastPixels.empty();
        for (int64_t y = y0; same && y < y1; ++y)
            same = std::memcmp(m_lastPixels.data() + static_cast<size_t>(y - y0) * w, row(y),
                               w * sizeof(uint32_t)) == 0;
        if (same) {
            it.sourcePixels = m_lastPixels;
        } else if (w > 0) {
            auto pixels = std::make_shared<std::vector<uint32_t>>(w * it.sourceHeight);
            for (int64_t y = y0; y < y1; ++y)
                std::memcpy(pixels->data() + static_cast<size_t>(y - y0) * w, row(y),
                            w * sizeof(uint32_t));
            it.sourcePixels = RecordedPixels(std::move(pixels));
            m_lastPixels = it.sourcePixels;
            m_lastWidth = it.sourceWidth;
            m_lastHeight = it.sourceHeight;
        }
        // Source coordinates now count from the copied part: in the example xSrc 30 becomes 22,
        // while cxSrc stays -20 and still reaches back to column 2.
        it.blit.xSrc = static_cast<int>(request.xSrc - x0);
        it.blit.ySrc = static_cast<int>(request.ySrc - y0);
    }
    return true;
}

COLORREF RecordingSurface::GetPixel(int, int) const
{
    // Nothing is rasterised, so there is no pixel to read back.
    return CLR_INVALID;
}

COLORREF RecordingSurface::SetPixel(int x, int y, COLORREF color, const DrawInfo& info)
{
    // Points outside the surface or the clip are refused and leave no item. On a surface 800 wide,
    // x 799 is kept and 800 is not.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    if (info.clip && !info.clip->Contains(x, y))
        return CLR_INVALID;
    RecordedItem& it = Add(RecordedItem::Kind::Pixel, info);
    it.rect = RECT{x, y, x + 1, y + 1};
    it.color = color;
    return color & 0xFFFFFF;
}

int RecordingSurface::EndPage()
{
    ++m_pages;
    return 1;
}

// The arguments point into the items or at locals, so they hold only during each target call. The
// target must not be this surface, since its drawing methods would append to m_items during the
// loop.
void RecordingSurface::Replay(Surface& target) const
{
    for (const RecordedItem& it : m_items) {
        DrawInfo info;
        info.op = it.op.c_str();
        info.logical = it.logical.empty() ? nullptr : it.logical.data();
        info.nLogical = static_cast<int>(it.logical.size());
        info.pen = it.hasLogPen ? &it.logPen : nullptr;
        info.brush = it.hasLogBrush ? &it.logBrush : nullptr;
        info.font = it.hasLogFont ? &it.logFont : nullptr;
        info.textColor = it.textColor;
        info.bkColor = it.bkColor;
        info.bkMode = it.bkMode;
        info.rop2 = it.rop2;
        info.mapMode = it.mapMode;
        info.clip = it.hasClip ? &it.clip : nullptr;
        // A copy, so nothing the target does through the pointer reaches the stored phase, and a
        // second Replay starts from the same value.
        int phase = it.dashPhase;
        if (it.hasDashPhase)
            info.dashPhase = &phase;

        switch (it.kind) {
        case RecordedItem::Kind::Path: {
            Path path;
            path.kind = it.pathKind;
            path.points = it.points.empty() ? nullptr : it.points.data();
            path.counts = it.counts.empty() ? nullptr : it.counts.data();
            path.nSubPaths = static_cast<int>(it.counts.size());
            path.rect = it.rect;
            path.fillMode = it.fillMode;
            target.DrawPath(path, it.hasPen ? &it.pen : nullptr, it.hasBrush ? &it.brush : nullptr,
                            info);
            break;
        }
        case RecordedItem::Kind::FillRect:
            target.FillRect(it.rect, it.brush, info);
            break;
        case RecordedItem::Kind::Text: {
            if (!it.face)
                break;
            TextRun run;
            run.x = it.x;
            run.y = it.y;
            run.angle = it.angle;
            run.text = it.text;
            run.textColor = it.runTextColor;
            run.bkColor = it.runBkColor;
            run.opaque = it.opaque;
            run.antialias = it.antialias;
            target.DrawText(*it.face, run, info);
            break;
        }
        case RecordedItem::Kind::Blit: {
            BlitRequest req = it.blit;
            // Declared outside the if because req.source points at it until target.Blit returns.
            PixelView view;
            if (it.hasSource) {
                view.data = it.sourcePixels.empty() ? nullptr : it.sourcePixels.data();
                view.width = it.sourceWidth;
                view.height = it.sourceHeight;
                view.stride = it.sourceWidth * static_cast<int>(sizeof(uint32_t));
                req.source = &view;
            }
            req.pattern = it.hasPattern ? &it.pattern : nullptr;
            target.Blit(req, info);
            break;
        }
        case RecordedItem::Kind::Pixel:
            target.SetPixel(it.rect.left, it.rect.top, it.color, info);
            break;
        }
    }
}

} // namespace vrk::gdi
