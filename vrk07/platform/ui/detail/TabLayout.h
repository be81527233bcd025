// The geometry of a tab control as pure functions of the tab texts' widths, so that hit tests
// and tests need no pixels.
#pragma once

#include <vrk07/platform/core/Rect.h>

#include <vector>

namespace vrk::ui::detail {

struct TabGeometry
{
    std::vector<CRect> tabs; // in client coordinates, unselected size
    int rows = 0;
    int tabHeight = 0;
};

constexpr int kTabPadX = 6; // text to tab edge
constexpr int kTabMinWidth = 42;
constexpr int kTabLift = 2;   // how far the selected tab grows up and sideways
constexpr int kTabMargin = 2; // first tab from the left edge

// Tabs along the top edge of a control nClientWidth wide; with bMultiline they wrap into
// rows (the first row at the top), otherwise they go on to the right past the edge.
TabGeometry LayoutTabs(const std::vector<int>& textWidths, int nClientWidth, int nLineHeight,
                       bool bMultiline);
// The rectangle a tab occupies when drawn: the selected one is lifted and widened.
CRect DrawnTabRect(const TabGeometry& g, int nIndex, int nSelected);
// The tab under pt (the selected one first, as it is drawn over its neighbours); -1 for none.
int HitTestTabs(const TabGeometry& g, CPoint pt, int nSelected);
// TCM_ADJUSTRECT: bLarger FALSE turns a window rectangle into its display area, TRUE the
// other way round.
void AdjustTabRect(const TabGeometry& g, bool bLarger, CRect& rect);

} // namespace vrk::ui::detail
