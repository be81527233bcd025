// Scroll bar arithmetic without pixels: range, page and position rules, the layout of arrows,
// shaft and thumb inside a bar rectangle, hit tests and the position a dragged thumb stands for.
// The window system keeps one ScrollBarState per window bar and draws from the layout.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/ui/Msg.h>

namespace vrk::ui {

// What a point on a scroll bar hits.
enum class ScrollPart
{
    None,
    LineUp, // the arrow at the top (left)
    PageUp, // the shaft above (left of) the thumb
    Thumb,
    PageDown, // the shaft below (right of) the thumb
    LineDown, // the arrow at the bottom (right)
};

// The request code (SB_LINEUP ...) a press on a part sends; SB_ENDSCROLL for the others.
inline UINT ScrollCode(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

struct ScrollBarState
{
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    UINT disabledArrows = ESB_ENABLE_BOTH; // ESB_DISABLE_* bits set by EnableScrollBar
    bool tracking = false;                 // the thumb is being dragged: nTrackPos is live
};

struct ScrollBarLayout
{
    bool vertical = true;
    CRect bar;      // the whole bar
    CRect lineUp;   // first arrow
    CRect lineDown; // second arrow
    CRect thumb;    // empty when the bar has no thumb
    int shaftStart = 0;
    int shaftLength = 0; // between the arrows
    int thumbLength = 0;
};

class VRK07_API ScrollBarModel
{
public:
    static constexpr int kThickness = 16;    // width of a vertical bar, height of a horizontal one
    static constexpr int kMinThumb = 8;      // smallest proportional thumb
    static constexpr int kDefaultThumb = 16; // thumb length when no page size is set

    // The largest position: nMax - (nPage - 1) for a non-zero page, never below nMin.
    static int Limit(const ScrollBarState& s);
    static int ClampPos(const ScrollBarState& s, int nPos);
    // Whether the bar has anything to scroll (a non-empty range the page does not cover).
    static bool IsScrollable(const ScrollBarState& s);

    // Applies the members named by fMask; ranges given backwards are put in order, the page is
    // limited to the range and the position to the limit. Returns the new position.
    static int SetInfo(ScrollBarState& s, const SCROLLINFO& si);
    static void GetInfo(const ScrollBarState& s, SCROLLINFO& si);

    static ScrollBarLayout Layout(const ScrollBarState& s, const CRect& bar, bool vertical);
    static ScrollPart HitTest(const ScrollBarLayout& l, POINT pt);
    // The position shown by a thumb whose leading edge stands nOffset pixels into the shaft.
    static int PosFromThumbOffset(const ScrollBarState& s, const ScrollBarLayout& l, int nOffset);
};

} // namespace vrk::ui
