// Scroll bars of a window: the arithmetic of range, page and position, the layout and hit
// tests, and presses on the bar that become WM_VSCROLL / WM_HSCROLL requests.
#include "UiTesting.h"

#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/ScrollBarModel.h>

using namespace uitest;
using vrk::ui::ScrollBarModel;
using vrk::ui::ScrollBarState;
using vrk::ui::ScrollPart;

namespace {

ScrollBarState State(int nMin, int nMax, UINT nPage, int nPos)
{
    ScrollBarState s;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, nMin, nMax, nPage, nPos, 0};
    ScrollBarModel::SetInfo(s, si);
    return s;
}

TEST(ScrollBarModelTest, PositionsAreLimitedByRangeAndPage)
{
    struct Case
    {
        int nMin, nMax;
        UINT nPage;
        int pos;
        int limit, clamped;
    };
    const Case cases[] = {
        {0, 100, 0, 50, 100, 50},   // no page: the limit is the maximum
        {0, 100, 10, 95, 91, 91},   // limit = max - (page - 1)
        {0, 100, 1, 100, 100, 100}, // a page of one leaves the limit
        {0, 100, 10, -5, 91, 0},    {-50, 50, 0, 60, 50, 50},
        {0, 9, 500, 5, 0, 0},     // page larger than the range: limited to the range
        {100, 0, 0, 50, 100, 50}, // a range given backwards is put in order
    };
    for (const Case& c : cases) {
        ScrollBarState s = State(c.nMin, c.nMax, c.nPage, c.pos);
        EXPECT_EQ(ScrollBarModel::Limit(s), c.limit)
            << c.nMin << ".." << c.nMax << " page " << c.nPage;
        EXPECT_EQ(s.nPos, c.clamped) << c.nMin << ".." << c.nMax << " page " << c.nPage;
    }
    EXPECT_FALSE(ScrollBarModel::IsScrollable(State(5, 5, 0, 5)));
    EXPECT_TRUE(ScrollBarModel::IsScrollable(State(0, 1, 0, 0)));
}

TEST(ScrollBarModelTest, ThumbFollowsThePositionAndHitTestsFindEveryPart)
{
    CRect bar(0, 0, 16, 216); // shaft of 184 between two 16-pixel arrows
    ScrollBarState s = State(0, 99, 10, 0);
    auto l = ScrollBarModel::Layout(s, bar, true);
    EXPECT_EQ(l.lineUp, CRect(0, 0, 16, 16));
    EXPECT_EQ(l.lineDown, CRect(0, 200, 16, 216));
    EXPECT_EQ(l.thumbLength, 18); // 184 * 10 / 100, rounded
    EXPECT_EQ(l.thumb.top, 16);
    s.nPos = ScrollBarModel::Limit(s);
    l = ScrollBarModel::Layout(s, bar, true);
    EXPECT_EQ(l.thumb.bottom, 200); // at the limit the thumb touches the lower arrow
    s.nPos = 45;
    l = ScrollBarModel::Layout(s, bar, true);
    struct Hit
    {
        int y;
        ScrollPart part;
    };
    const Hit hits[] = {{5, ScrollPart::LineUp},
                        {20, ScrollPart::PageUp},
                        {l.thumb.top + 1, ScrollPart::Thumb},
                        {l.thumb.bottom + 2, ScrollPart::PageDown},
                        {210, ScrollPart::LineDown},
                        {300, ScrollPart::None}};
    for (const Hit& h : hits)
        EXPECT_EQ(ScrollBarModel::HitTest(l, POINT{8, h.y}), h.part) << h.y;
    // Dragging the thumb to the ends of the shaft gives the ends of the range.
    EXPECT_EQ(ScrollBarModel::PosFromThumbOffset(s, l, 0), 0);
    EXPECT_EQ(ScrollBarModel::PosFromThumbOffset(s, l, l.shaftLength), 90);
    EXPECT_EQ(ScrollBarModel::PosFromThumbOffset(s, l, -100), 0);
    // A bar too short for its arrows has no thumb, and a bar with nothing to scroll neither.
    auto tiny = ScrollBarModel::Layout(s, CRect(0, 0, 16, 20), true);
    EXPECT_TRUE(tiny.thumb.IsRectEmpty());
    EXPECT_EQ(tiny.lineUp.Height(), 10);
    auto none = ScrollBarModel::Layout(State(0, 0, 0, 0), bar, true);
    EXPECT_TRUE(none.thumb.IsRectEmpty());
}

// Records its scroll requests and moves the bar as a document view would.
class Scroller : public CWnd
{
public:
    std::vector<std::pair<UINT, UINT>> requests; // (code, position)
    bool follow = true;
    void OnVScroll(UINT code, UINT pos, CScrollBar*) override
    {
        requests.emplace_back(code, pos);
        if (!follow)
            return;
        int p = GetScrollPos(SB_VERT);
        switch (code) {
        case SB_LINEDOWN:
            SetScrollPos(SB_VERT, p + 1);
            break;
        case SB_LINEUP:
            SetScrollPos(SB_VERT, p - 1);
            break;
        case SB_PAGEDOWN:
            SetScrollPos(SB_VERT, p + 10);
            break;
        case SB_PAGEUP:
            SetScrollPos(SB_VERT, p - 10);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetScrollPos(SB_VERT, static_cast<int>(pos));
            break;
        default:
            break;
        }
    }
    void OnHScroll(UINT code, UINT pos, CScrollBar*) override
    {
        requests.emplace_back(100 + code, pos);
    }
};

class ScrollBarTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 100,
                               100, 216, 232, nullptr, nullptr));
        w.SetScrollRange(SB_VERT, 0, 100);
        input.Pump();
    }
    void TearDown() override
    {
        w.DestroyWindow();
        UiTest::TearDown();
    }
    // A point on the vertical bar, in screen coordinates: x centre, y from the window top.
    POINT OnBar(int y) const
    {
        CRect win;
        w.GetWindowRect(&win);
        return POINT{win.right - 8, win.top + y};
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> v;
        for (auto& r : w.requests)
            v.push_back(r.first);
        return v;
    }
    Scroller w;
};

TEST_F(ScrollBarTest, ClientAreaExcludesTheBarsAndStylesFollowVisibility)
{
    CRect client;
    w.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 216));
    w.ShowScrollBar(SB_HORZ, FALSE);
    EXPECT_FALSE(w.GetStyle() & WS_HSCROLL);
    w.GetClientRect(&client);
    EXPECT_EQ(client.Height(), 232);
    // A range with nothing to scroll hides the bar, as classic.
    w.SetScrollRange(SB_VERT, 0, 0);
    EXPECT_FALSE(w.GetStyle() & WS_VSCROLL);
    w.SetScrollRange(SB_VERT, 0, 50);
    EXPECT_TRUE(w.GetStyle() & WS_VSCROLL);
    // ...unless SIF_DISABLENOSCROLL keeps it.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    w.SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(w.GetStyle() & WS_VSCROLL);
    w.EnableScrollBarCtrl(SB_VERT, FALSE);
    EXPECT_FALSE(w.GetStyle() & WS_VSCROLL);
}

TEST_F(ScrollBarTest, PositionRangeInfoAndLimitMembers)
{
    EXPECT_EQ(w.SetScrollPos(SB_VERT, 30), 0);
    EXPECT_EQ(w.SetScrollPos(SB_VERT, 500), 30); // returns the previous one
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 100);
    SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 20, 0, 0};
    w.SetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(w.GetScrollLimit(SB_VERT), 81);
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 81); // pulled back under the new limit
    SCROLLINFO out{};
    ASSERT_TRUE(w.GetScrollInfo(SB_VERT, &out));
    EXPECT_EQ(out.nMin, 0);
    EXPECT_EQ(out.nMax, 100);
    EXPECT_EQ(out.nPage, 20u);
    EXPECT_EQ(out.nPos, 81);
    int lo = -1, hi = -1;
    w.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(w.GetScrollPos(7), 0); // no such bar
}

TEST_F(ScrollBarTest, ArrowAndShaftPressesSendRequestsEndingWithEndScroll)
{
    struct Case
    {
        int y;     // from the window top
        UINT code; // the request of the press
    };
    w.SetScrollPos(SB_VERT, 50);
    const Case cases[] = {
        {4, SB_LINEUP}, {228 - 16 - 4, SB_LINEDOWN}, {20, SB_PAGEUP}, {180, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        w.requests.clear();
        w.follow = false;
        input.MouseDown(nullptr, OnBar(c.y));
        input.MouseUp(nullptr, OnBar(c.y));
        EXPECT_EQ(Codes(), (std::vector<UINT>{c.code, SB_ENDSCROLL})) << c.y;
    }
    // Holding an arrow repeats after a delay, while the pointer stays on it.
    w.requests.clear();
    w.follow = true;
    input.MouseDown(nullptr, OnBar(228 - 16 - 4));
    input.Advance(400);
    input.Pump();
    input.Advance(50);
    input.Pump();
    input.MouseUp(nullptr, OnBar(228 - 16 - 4));
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 53);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition)
{
    w.SetScrollPos(SB_VERT, 0);
    CRect win;
    w.GetWindowRect(&win);
    POINT grab = OnBar(20); // the thumb's top part at position 0
    input.MouseDown(nullptr, grab);
    EXPECT_TRUE(w.requests.empty()); // taking the thumb sends nothing yet
    input.MouseMove(nullptr, POINT{grab.x, grab.y + 50});
    input.MouseMove(nullptr, POINT{grab.x, grab.y + 2000}); // far beyond the end: the limit
    input.MouseUp(nullptr, POINT{grab.x, grab.y + 2000});
    ASSERT_EQ(w.requests.size(), 4u);
    EXPECT_EQ(w.requests[0].first, SB_THUMBTRACK);
    EXPECT_GT(w.requests[0].second, 0u);
    EXPECT_LT(w.requests[0].second, 100u);
    EXPECT_EQ(w.requests[1], std::make_pair(SB_THUMBTRACK, 100u));
    EXPECT_EQ(w.requests[2], std::make_pair(SB_THUMBPOSITION, 100u));
    EXPECT_EQ(w.requests[3].first, SB_ENDSCROLL);
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 100);
}

TEST_F(ScrollBarTest, PositionsBeyondSixteenBitsReachTheHandlerWhole)
{
    w.SetScrollRange(SB_VERT, 0, 200000);
    POINT grab = OnBar(20);
    input.MouseDown(nullptr, grab);
    input.MouseMove(nullptr, POINT{grab.x, grab.y + 5000});
    input.MouseUp(nullptr, POINT{grab.x, grab.y + 5000});
    ASSERT_FALSE(w.requests.empty());
    EXPECT_EQ(w.requests.front().second, 200000u);
    // A request sent by hand keeps the position it carries.
    w.requests.clear();
    w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 123), 0);
    EXPECT_EQ(w.requests.front().second, 123u);
}

TEST_F(ScrollBarTest, BarsAreDrawnWithArrowsAndThumb)
{
    // The thumb at the top is a raised face, the shaft below it the scroll bar colour.
    w.SetScrollPos(SB_VERT, 0);
    input.Pump();
    auto shown = input.Capture(&w);
    ASSERT_TRUE(shown);
    COLORREF shaft = shown->GetPixel(208, 150);
    COLORREF thumb = shown->GetPixel(208, 22);
    EXPECT_EQ(thumb, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(shaft, thumb);
    EXPECT_NE(shown->GetPixel(208, 8), ::GetSysColor(COLOR_SCROLLBAR)); // the arrow
}

} // namespace
