// The interactive chart window: zoom, pan and reset keep round ranges, the readout names the
// data under the cursor, and the mouse and keys reach those operations.
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/views/ChartWnd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// x 0..100, one straight line y = x / 10 and one parabola, in a 640 x 480 view.
class ChartWndTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no zoom or pan carries over. The ranges
    // are read last, once data, grid counts and view size are set.
    void SetUp() override
    {
        CDoubleArray x, a1, a2;
        for (int i = 0; i <= 100; ++i) {
            x.Add(i);
            a1.Add(i / 10.0);
            // Falls from 10 at x = 0 to 0 at x = 50 and rises back to 10, so both series span 0 to
            // 10 in Y.
            a2.Add((i - 50) * (i - 50) / 250.0);
        }
        view.m_Chart.CreateChart(CRect(0, 1200, 1200, 0), CRect(150, 1100, 1100, 150), "t", "x",
                                 "y");
        view.m_Chart.AddData(x, a1, 0, "line", 0);
        // The empty name is deliberate input: the readout and the data text must call this series
        // "Series 2".
        view.m_Chart.AddData(x, a2, 0, "", 0);
        view.m_Chart.SetGridNum(6, 0);
        view.m_Chart.SetGridNum(6, 1);
        view.SetViewSize(640, 480);
        view.ChartChanged(TRUE);
        x0 = view.m_Chart.GetXMin();
        x1 = view.m_Chart.GetXMax();
        y0 = view.m_Chart.GetYMin();
        y1 = view.m_Chart.GetYMax();
    }

    // True when v is a whole multiple of the axis' grid step.
    static bool OnStep(double v, double lo, double hi, int grids)
    {
        // The grid count includes both end lines, so 6 lines make 5 steps and at least 2 are
        // needed. On 0 to 100 the step is 20: 40 gives k = 2 and passes, 50 gives 2.5 and fails.
        // The tolerance is a fraction of a step and absorbs rounding.
        const double step = (hi - lo) / (grids - 1);
        const double k = v / step;
        return std::fabs(k - std::round(k)) < 1e-6;
    }

    CChartWnd view;
    // The starting ranges, which the tests compare with after zooming and which ResetView must
    // bring back exactly.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

TEST_F(ChartWndTest, MappingRoundTripsThroughThePlot)
{
    // The bottom edge of the plot is the smallest Y, as client Y grows downwards. One pixel of
    // error is allowed for a corner and two for the round trip, because a client point holds whole
    // pixels only.
    const CRect plot = view.GetPlotClientRect();
    EXPECT_GT(plot.Width(), 300);
    EXPECT_GT(plot.Height(), 200);
    const CDoublePoint bottomLeft = view.ClientToData(CPoint(plot.left, plot.bottom));
    EXPECT_NEAR(bottomLeft.x, x0, (x1 - x0) / plot.Width());
    EXPECT_NEAR(bottomLeft.y, y0, (y1 - y0) / plot.Height());
    const CPoint p = view.DataToClient(50, 5);
    const CDoublePoint back = view.ClientToData(p);
    EXPECT_NEAR(back.x, 50, 2 * (x1 - x0) / plot.Width());
    EXPECT_NEAR(back.y, 5, 2 * (y1 - y0) / plot.Height());
}

TEST_F(ChartWndTest, RectangleZoomGivesRoundRangesInsideTheOldOnes)
{
    // The first point has the lower data Y and so the larger client Y. The rectangle therefore
    // reaches ZoomToRect with its top below its bottom, and the zoom must still work.
    const CPoint a = view.DataToClient(21.3, 2.2);
    const CPoint b = view.DataToClient(47.9, 6.1);
    ASSERT_TRUE(view.ZoomToRect(CRect(a, b)));
    const double nx0 = view.m_Chart.GetXMin(), nx1 = view.m_Chart.GetXMax();
    const double ny0 = view.m_Chart.GetYMin(), ny1 = view.m_Chart.GetYMax();
    // The new ranges hold the rectangle, are much smaller than before, and end on steps.
    EXPECT_LE(nx0, 21.3 + 0.5);
    // The half unit of slack allows for corners that were rounded to whole pixels.
    EXPECT_GE(nx1, 47.9 - 0.5);
    EXPECT_LT(nx1 - nx0, (x1 - x0) / 2);
    EXPECT_LT(ny1 - ny0, (y1 - y0) / 1.5);
    // Read again after the zoom, since the step depends on the current grid count and not on the 6
    // set at the start.
    const int gx = view.m_Chart.GetGridNum(0);
    const int gy = view.m_Chart.GetGridNum(1);
    EXPECT_TRUE(OnStep(nx0, nx0, nx1, gx) && OnStep(nx1, nx0, nx1, gx))
        << nx0 << " " << nx1 << " " << gx;
    EXPECT_TRUE(OnStep(ny0, ny0, ny1, gy) && OnStep(ny1, ny0, ny1, gy))
        << ny0 << " " << ny1 << " " << gy;
    // A click is not a zoom.
    EXPECT_FALSE(view.ZoomToRect(CRect(100, 100, 102, 103)));
    // A refused zoom must also leave the range as it was.
    EXPECT_EQ(view.m_Chart.GetXMin(), nx0);
}

TEST_F(ChartWndTest, DeepZoomFarFromZeroKeepsItsPlaceAndDecimals)
{
    // Half-step rounding of the values themselves would jump back to [0, 150] here.
    for (int i = 0; i < 12; ++i) {
        const double before = view.m_Chart.GetXMax() - view.m_Chart.GetXMin();
        // The client point is worked out anew in each pass because every zoom changes the mapping.
        // A range of 100 halved 12 times is 100 / 4096, about 0.024, so the limit of 0.05 leaves
        // room for rounding the ends.
        view.ZoomAt(view.DataToClient(73.0, 7.3), 0.5, 1);
        EXPECT_LT(view.m_Chart.GetXMax() - view.m_Chart.GetXMin(), before) << "every step narrows";
    }
    const double nx0 = view.m_Chart.GetXMin(), nx1 = view.m_Chart.GetXMax();
    EXPECT_LT(nx1 - nx0, 0.05);
    EXPECT_LE(nx0, 73.0 + 0.05);
    EXPECT_GE(nx1, 73.0 - 0.05);
    // On a range this narrow, tick labels with too few decimals would all read alike.
    EXPECT_GE(view.m_Chart.GetXaxisType().m_nTicDecimal, 2);
    // Y was left alone (Ctrl: X only).
    EXPECT_EQ(view.m_Chart.GetYMin(), y0);
    EXPECT_EQ(view.m_Chart.GetYMax(), y1);
}

TEST_F(ChartWndTest, WheelAxesAndDirection)
{
    // The axes value is a bit mask: 1 is X, 2 is Y and 3 is both. A factor below 1 narrows the
    // range and one above 1 widens it. The direction is checked on X only, and only where X
    // changes.
    struct Case
    {
        int axes;
        double factor;
        bool xChanges, yChanges, wider;
    };
    const Case cases[] = {
        {3, 0.5, true, true, false},
        {1, 0.5, true, false, false},
        {2, 0.5, false, true, false},
        {3, 2.0, true, true, true},
    };
    for (const Case& c : cases) {
        // Without the reset the zooms would add up, and the widths could not be compared with the
        // starting ones.
        view.ResetView();
        view.ZoomAt(view.DataToClient(50, 5), c.factor, c.axes);
        const double wx = view.m_Chart.GetXMax() - view.m_Chart.GetXMin();
        const double wy = view.m_Chart.GetYMax() - view.m_Chart.GetYMin();
        // The exact comparison requires an axis that is not zoomed to keep its ends bit for bit.
        EXPECT_EQ(wx != x1 - x0, c.xChanges) << c.axes << " " << c.factor;
        EXPECT_EQ(wy != y1 - y0, c.yChanges) << c.axes << " " << c.factor;
        if (c.xChanges) {
            EXPECT_EQ(wx > x1 - x0, c.wider);
        }
    }
}

TEST_F(ChartWndTest, PanMovesBothEndsAlikeAndResetRestores)
{
    const int decimals = view.m_Chart.GetXaxisType().m_nTicDecimal;
    const CRect plot = view.GetPlotClientRect();
    // Data units per pixel: a range of 100 over 500 pixels gives 0.2, so a drag of 40 pixels moves
    // the minimum down by 8. The width has a far tighter tolerance than the position, as panning
    // must not rescale.
    const double perPixel = (x1 - x0) / plot.Width();
    view.PanBy(CSize(40, 0)); // drag right: earlier X comes into view
    EXPECT_NEAR(view.m_Chart.GetXMin(), x0 - 40 * perPixel, 2 * perPixel);
    EXPECT_NEAR(view.m_Chart.GetXMax() - view.m_Chart.GetXMin(), x1 - x0, 1e-9);
    EXPECT_EQ(view.m_Chart.GetYMin(), y0);

    // Zooming on top of the pan makes the reset undo both, including the grid count and tick
    // decimals.
    view.ZoomAt(CPoint(300, 200), 0.25, 3);
    view.ResetView();
    EXPECT_EQ(view.m_Chart.GetXMin(), x0);
    EXPECT_EQ(view.m_Chart.GetXMax(), x1);
    EXPECT_EQ(view.m_Chart.GetYMin(), y0);
    EXPECT_EQ(view.m_Chart.GetYMax(), y1);
    EXPECT_EQ(view.m_Chart.GetGridNum(0), 6);
    EXPECT_EQ(view.m_Chart.GetXaxisType().m_nTicDecimal, decimals);
}

TEST_F(ChartWndTest, ReadoutAndNearestPoint)
{
    // Point 30 of the line is (30, 3), while the parabola is at 400 / 250 = 1.6 there, so series 0
    // is the one to find within 5 pixels.
    const CPoint p = view.DataToClient(30, 3);
    int s = -1, i = -1;
    ASSERT_TRUE(view.FindNearestPoint(p, 5, s, i));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(i, 30);
    const CString text = view.GetReadout(p);
    EXPECT_NE(std::string(text).find("x = 30"), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("line [30]: (30, 3)"), std::string::npos) << text;
    // The unnamed series is called by its number.
    const CPoint q = view.DataToClient(50, 0);
    // Here the parabola touches 0 and the line is at 5, so the second series must win.
    EXPECT_NE(std::string(view.GetReadout(q)).find("Series 2 [50]: (50, 0)"), std::string::npos)
        << view.GetReadout(q);
    // Far from every point: coordinates only.
    const CPoint far = view.DataToClient(90, 1);
    // At x = 90 the line is at 9 and the parabola at 6.4, both well away from y = 1. The bracket
    // holds the point index, so its absence shows that no point was named.
    EXPECT_FALSE(view.FindNearestPoint(far, 5, s, i));
    EXPECT_EQ(std::string(view.GetReadout(far)).find('['), std::string::npos);
}

TEST_F(ChartWndTest, DataTextHasEverySeries)
{
    const std::string text(view.GetDataText());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The 17 significant digits let 0.1 be read back as the same double.
    EXPECT_EQ(text.rfind("X\tline\n0\t0\n1\t0.10000000000000001\n", 0), 0u) << text.substr(0, 60);
    // The second series comes with its own header line; its first value is 2500 / 250 = 10.
    EXPECT_NE(text.find("\nX\tSeries 2\n0\t10\n"), std::string::npos);
}

TEST_F(ChartWndTest, SavesWhatItShows)
{
    const std::string path = ::testing::TempDir() + "chartwnd.png";
    std::string error;
    ASSERT_TRUE(view.SaveAs(path, error)) << error;
    CBitmap bmp;
    ASSERT_TRUE(bmp.Load(path.c_str()));
    BITMAP info{};
    bmp.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 640);
    // The picture leaves out the status line, so it is lower than the view by that height.
    EXPECT_EQ(info.bmHeight, 480 - view.m_nStatusHeight);
    std::remove(path.c_str());
}

TEST_F(ChartWndTest, MouseAndKeysDriveTheView)
{
    // The other tests call the view's methods without a window; messages need a real one. Its size
    // matches the one given in SetUp.
    ASSERT_TRUE(view.CreateEx(0, nullptr, "chart", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr));
    // Mouse messages carry client X in the low word and Y in the high word.
    auto at = [](CPoint p) { return MAKELPARAM(p.x, p.y); };
    // Left drag: zoom.
    const CPoint a = view.DataToClient(20, 2), b = view.DataToClient(60, 6);
    // SendMessage returns after the message is handled, so each check sees the finished effect.
    // Both points were computed before the drag, as the zoom changes the mapping.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(a));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(b));
    view.SendMessage(WM_LBUTTONUP, 0, at(b));
    EXPECT_LT(view.m_Chart.GetXMax() - view.m_Chart.GetXMin(), x1 - x0);
    // Home: back.
    view.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(view.m_Chart.GetXMin(), x0);
    EXPECT_EQ(view.m_Chart.GetXMax(), x1);
    // Middle drag: pan.
    view.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, at(CPoint(300, 200)));
    view.SendMessage(WM_MOUSEMOVE, MK_MBUTTON, at(CPoint(340, 200)));
    view.SendMessage(WM_MBUTTONUP, 0, at(CPoint(340, 200)));
    EXPECT_LT(view.m_Chart.GetXMin(), x0);
    // Shift + left drag pans too.
    const double before = view.m_Chart.GetYMin();
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(CPoint(300, 200)));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at(CPoint(300, 260)));
    view.SendMessage(WM_LBUTTONUP, MK_SHIFT, at(CPoint(300, 260)));
    // Dragging down by 60 pixels brings larger Y values into view, so the minimum rises.
    EXPECT_GT(view.m_Chart.GetYMin(), before);
    // A double-click away from every point resets.
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(view.DataToClient(90, 1)));
    EXPECT_EQ(view.m_Chart.GetXMin(), x0);
    // Moving shows the readout in the status line.
    view.SendMessage(WM_MOUSEMOVE, 0, at(view.DataToClient(30, 3)));
    // With no button held, a move over point 30 of the line only updates the text.
    EXPECT_NE(std::string(view.GetStatusText()).find("line [30]"), std::string::npos)
        << view.GetStatusText();
    view.DestroyWindow();
}

} // namespace
