/*
 * Does the arithmetic of a scroll bar with no window or drawing involved. SetInfo normalises
 * range, page and position, Layout turns them into rectangles for the arrows and thumb, HitTest
 * names the part under a point, and PosFromThumbOffset turns a dragged thumb back into a position.
 * Limit gives the last reachable position, which bounds the mapping in both directions.
 * Differences between positions are taken in 64 bits, since a full int range would overflow.
 */
#include <vrk07/platform/ui/ScrollBarModel.h>

#include <algorithm>
#include <cstdint>

namespace vrk::ui {

namespace {

// a * b / c rounded to nearest, in 64 bits, for pixel <-> position conversion.
int Scale(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    int64_t n = a * b;
    // Halves round away from zero: 7 / 2 gives 4 and -7 / 2 gives -4.
    int64_t q = (n >= 0) == (c > 0) ? (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c)
                                    : -((std::llabs(n) + std::llabs(c) / 2) / std::llabs(c));
    return static_cast<int>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

} // namespace

// The last position still shows a full page: 0..100 with a page of 10 stops at 91, and without a
// page at 100. The result is never below nMin, which std::clamp in ClampPos depends on.
int ScrollBarModel::Limit(const ScrollBarState& s)
{
    int64_t limit =
        static_cast<int64_t>(s.nMax) - (s.nPage > 0 ? static_cast<int64_t>(s.nPage) - 1 : 0);
    return static_cast<int>(std::max<int64_t>(limit, s.nMin));
}

int ScrollBarModel::ClampPos(const ScrollBarState& s, int nPos)
{
    return std::clamp(nPos, s.nMin, Limit(s));
}

// For 0..100 a page of 100 still leaves two positions, 0 and 1; a page of 101 leaves one, so
// nothing scrolls.
bool ScrollBarModel::IsScrollable(const ScrollBarState& s)
{
    if (s.nMax <= s.nMin)
        return false;
    int64_t range = static_cast<int64_t>(s.nMax) - s.nMin;
    return s.nPage == 0 || static_cast<int64_t>(s.nPage) <= range;
}

int ScrollBarModel::SetInfo(ScrollBarState& s, const SCROLLINFO& si)
{
    if (si.fMask & SIF_RANGE) {
        s.nMin = std::min(si.nMin, si.nMax);
        s.nMax = std::max(si.nMin, si.nMax);
    }
    if (si.fMask & SIF_PAGE)
        s.nPage = si.nPage;
    int64_t span = static_cast<int64_t>(s.nMax) - s.nMin + 1;
    if (static_cast<int64_t>(s.nPage) > span)
        s.nPage = static_cast<UINT>(span);
    if (si.fMask & SIF_POS)
        s.nPos = si.nPos;
    // Comes after range and page because the clamp uses both, and runs even without SIF_POS, as a
    // smaller range can strand the old position.
    s.nPos = ClampPos(s, s.nPos);
    // During a drag the thumb follows nTrackPos, so a parent setting the position meanwhile must
    // not disturb it.
    if (!s.tracking)
        s.nTrackPos = s.nPos;
    return s.nPos;
}

void ScrollBarModel::GetInfo(const ScrollBarState& s, SCROLLINFO& si)
{
    if (si.fMask & SIF_RANGE) {
        si.nMin = s.nMin;
        si.nMax = s.nMax;
    }
    if (si.fMask & SIF_PAGE)
        si.nPage = s.nPage;
    if (si.fMask & SIF_POS)
        si.nPos = s.nPos;
    if (si.fMask & SIF_TRACKPOS)
        si.nTrackPos = s.tracking ? s.nTrackPos : s.nPos;
}

ScrollBarLayout ScrollBarModel::Layout(const ScrollBarState& s, const CRect& bar, bool vertical)
{
    ScrollBarLayout l;
    l.vertical = vertical;
    l.bar = bar;
    int length = std::max(0, vertical ? bar.Height() : bar.Width());
    int start = vertical ? bar.top : bar.left;
    // Arrows are square; a bar too short for two shares its length between them.
    int arrow = std::min(kThickness, length / 2);
    l.shaftStart = start + arrow;
    l.shaftLength = std::max(0, length - 2 * arrow);
    if (vertical) {
        l.lineUp = CRect(bar.left, start, bar.right, start + arrow);
        l.lineDown = CRect(bar.left, start + length - arrow, bar.right, start + length);
    } else {
        l.lineUp = CRect(start, bar.top, start + arrow, bar.bottom);
        l.lineDown = CRect(start + length - arrow, bar.top, start + length, bar.bottom);
    }
    if (!IsScrollable(s) || s.disabledArrows == ESB_DISABLE_BOTH)
        return l;
    int thumb = kDefaultThumb;
    if (s.nPage > 0) {
        int64_t span = static_cast<int64_t>(s.nMax) - s.nMin + 1;
        // A shaft of 100 pixels with range 0..99 and page 25 gives a thumb of 25 pixels, unless
        // kMinThumb is larger.
        thumb = std::max(kMinThumb, Scale(l.shaftLength, s.nPage, span));
    }
    if (thumb > l.shaftLength)
        return l; // no room for a thumb: the arrows still work
    l.thumbLength = thumb;
    int limit = Limit(s);
    int pos = s.tracking ? s.nTrackPos : s.nPos;
    pos = std::clamp(pos, s.nMin, limit);
    // The thumb can travel only the shaft length less its own: 75 pixels for positions 0 to 75 in
    // that example, so position 30 lies 30 pixels in.
    int offset = limit > s.nMin ? Scale(static_cast<int64_t>(pos) - s.nMin, l.shaftLength - thumb,
                                        static_cast<int64_t>(limit) - s.nMin)
                                : 0;
    int t0 = l.shaftStart + offset;
    if (vertical)
        l.thumb = CRect(bar.left, t0, bar.right, t0 + thumb);
    else
        l.thumb = CRect(t0, bar.top, t0 + thumb, bar.bottom);
    return l;
}

ScrollPart ScrollBarModel::HitTest(const ScrollBarLayout& l, POINT pt)
{
    if (!l.bar.PtInRect(pt))
        return ScrollPart::None;
    if (l.lineUp.PtInRect(pt))
        return ScrollPart::LineUp;
    if (l.lineDown.PtInRect(pt))
        return ScrollPart::LineDown;
    if (l.thumb.IsRectEmpty())
        return ScrollPart::None; // the shaft of a bar without thumb does nothing
    if (l.thumb.PtInRect(pt))
        return ScrollPart::Thumb;
    int c = l.vertical ? pt.y : pt.x;
    int t0 = l.vertical ? l.thumb.top : l.thumb.left;
    return c < t0 ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// Reverses Layout's mapping: with 80 pixels of travel and positions 0 to 40, an offset of 30 gives
// 15, and one of 200 is held to 80 and gives 40.
int ScrollBarModel::PosFromThumbOffset(const ScrollBarState& s, const ScrollBarLayout& l,
                                       int nOffset)
{
    int travel = l.shaftLength - l.thumbLength;
    int limit = Limit(s);
    if (travel <= 0 || limit <= s.nMin)
        return s.nMin;
    nOffset = std::clamp(nOffset, 0, travel);
    return ClampPos(s, s.nMin + Scale(nOffset, static_cast<int64_t>(limit) - s.nMin, travel));
}

} // namespace vrk::ui
