/*
 * Computes where the tabs of a tab control lie and answers questions about that layout. LayoutTabs
 * builds the geometry once; drawing rectangles, hit tests and the display area are then derived
 * from it without changing it. The stored rectangles have the unselected size, so the selected
 * tab's growth is added on each query.
 */
#include <vrk07/platform/ui/detail/TabLayout.h>

#include <algorithm>

namespace vrk::ui::detail {

TabGeometry LayoutTabs(const std::vector<int>& textWidths, int nClientWidth, int nLineHeight,
                       bool bMultiline)
{
    TabGeometry g;
    g.tabHeight = std::max(1, nLineHeight) + 6;
    int x = kTabMargin, row = 0;
    int right = std::max(nClientWidth - kTabMargin, kTabMargin + 1);
    for (size_t i = 0; i < textWidths.size(); ++i) {
        int w = std::max(kTabMinWidth, std::max(0, textWidths[i]) + 2 * kTabPadX);
        // A tab that is first in its row never wraps, so one wider than the control leaves no
        // empty row. With width 100, right is 98: two tabs of 52 start at 2 and 54, and as 54 + 52
        // = 106 the second wraps.
        if (bMultiline && x > kTabMargin && x + w > right) {
            ++row;
            x = kTabMargin;
        }
        int top = kTabLift + row * g.tabHeight;
        g.tabs.emplace_back(x, top, x + w, top + g.tabHeight);
        x += w;
    }
    // Without tabs one row still counts, so AdjustTabRect keeps room for the strip.
    g.rows = textWidths.empty() ? 1 : row + 1;
    return g;
}

CRect DrawnTabRect(const TabGeometry& g, int nIndex, int nSelected)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(g.tabs.size()))
        return CRect();
    CRect r = g.tabs[static_cast<size_t>(nIndex)];
    if (nIndex == nSelected) {
        r.InflateRect(kTabLift, kTabLift);
        // The bottom ends up 1 lower, not 2: (2,2,44,22) becomes (0,0,46,23).
        r.bottom += 1 - kTabLift; // reaches down over the display area's top edge
    }
    return r;
}

int HitTestTabs(const TabGeometry& g, CPoint pt, int nSelected)
{
    // With no valid selection the rectangle is empty and contains no point, so the search goes on
    // to the plain tabs.
    if (DrawnTabRect(g, nSelected, nSelected).PtInRect(pt))
        return nSelected;
    for (size_t i = 0; i < g.tabs.size(); ++i)
        if (g.tabs[i].PtInRect(pt))
            return static_cast<int>(i);
    return -1;
}

void AdjustTabRect(const TabGeometry& g, bool bLarger, CRect& rect)
{
    // One row of height 20 puts the display area 2 + 20 + 2 = 24 below the top edge.
    int top = kTabLift + g.rows * g.tabHeight + 2;
    if (bLarger) {
        rect.left -= 4;
        rect.right += 4;
        rect.bottom += 4;
        rect.top -= top;
    } else {
        rect.left += 4;
        rect.right -= 4;
        rect.bottom -= 4;
        rect.top += top;
    }
}

} // namespace vrk::ui::detail
