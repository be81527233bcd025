// chart_window: a frame with a chart view and an edit control for the chart's title.
//
//   chart_window [output-folder]
//
// Headless (the default without a display): a scripted session types a title, resizes the
// frame and writes chart_window_start.png and chart_window_end.png; it checks the window
// texts and the pixels on the way and exits 1 when they are not what it expects. With a
// display (or VRK07_SCREEN=sdl) it runs live until the window is closed (or Ctrl+Q) and then
// writes chart_window_live.png.
#include "ChartWindows.h"

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using chartwin::ChartFrame;
using chartwin::ChartView;

int g_failures = 0;

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        ++g_failures;
        std::fprintf(stderr, "chart_window: FAILED %s\n", what.c_str());
    }
}

// The view's client pixels as the screen shows them, from one capture of the frame.
class ViewPixels
{
public:
    ViewPixels(vrk::display::HeadlessScreen& screen, ChartView& view)
        : m_image(screen.Capture(&view))
    {
        // The capture is of the frame's whole window: the view's client origin in it.
        CPoint origin(0, 0);
        view.ClientToScreen(&origin);
        CRect frame;
        view.GetTopLevelParent()->GetWindowRect(&frame);
        m_origin = CPoint(origin.x - frame.left, origin.y - frame.top);
        CRect rc;
        view.GetClientRect(&rc);
        m_size = rc.Size();
    }

    bool Valid() const { return m_image != nullptr; }
    CSize Size() const { return m_size; }

    COLORREF At(int x, int y) const
    {
        if (!m_image || x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
            return CLR_INVALID;
        return m_image->GetPixel(m_origin.x + x, m_origin.y + y);
    }
    COLORREF AtLogical(CPoint logical) const
    {
        const CPoint p = ChartView::ToClient(logical, m_size);
        return At(p.x, p.y);
    }

    // Pixels inside a logical rectangle (shrunk by a pixel on every side, so the edges of
    // neighbouring areas do not count) that differ from the background colour, and those that
    // equal a given colour.
    int CountOther(const CRect& logical, COLORREF background) const
    {
        return Count(logical, [background](COLORREF c) { return c != background; });
    }
    int CountEqual(const CRect& logical, COLORREF color) const
    {
        return Count(logical, [color](COLORREF c) { return c == color; });
    }
    // Horizontal extent (client pixels) of the pixels in a logical rectangle that differ from
    // the background; left > right when there are none.
    void InkSpan(const CRect& logical, COLORREF background, int& left, int& right) const
    {
        left = m_size.cx;
        right = -1;
        CRect r = ClientRect(logical);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (At(x, y) != background) {
                    left = x < left ? x : left;
                    right = x > right ? x : right;
                }
            }
        }
    }

private:
    CRect ClientRect(const CRect& logical) const
    {
        const CPoint a = ChartView::ToClient(CPoint(logical.left, logical.top), m_size);
        const CPoint b = ChartView::ToClient(CPoint(logical.right, logical.bottom), m_size);
        CRect r(a.x, a.y, b.x, b.y);
        r.NormalizeRect();
        r.DeflateRect(1, 1);
        return r;
    }
    template <class Pred> int Count(const CRect& logical, Pred pred) const
    {
        CRect r = ClientRect(logical);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    std::shared_ptr<vrk::gdi::ImageSurface> m_image;
    POINT m_origin{0, 0};
    CSize m_size;
};

// The band above the plot where the chart title stands, inside the chart area.
const CRect kTitleBand(chartwin::kPlotRect.left, 1185, chartwin::kPlotRect.right,
                       chartwin::kPlotRect.top + 15);

std::string WindowText(CWnd& wnd)
{
    CString s;
    wnd.GetWindowText(s);
    return std::string(static_cast<LPCTSTR>(s));
}

// What every picture of the chart must show, whatever the view's size.
void CheckChart(const ViewPixels& px, const ChartView& view, const char* stage)
{
    const std::string at = std::string(" (") + stage + ")";
    Check(px.Valid(), "capture of the frame" + at);
    Check(view.m_sizePainted == px.Size(), "the chart painted at the view's client size" + at);
    const CSize s = px.Size();
    // Chart area outside the plot, plot area inside: the chart fills the whole view.
    Check(px.At(s.cx - 4, s.cy - 4) == chartwin::kChartColor,
          "chart area colour at the view's bottom-right corner" + at);
    Check(px.At(3, 3) == chartwin::kChartColor, "chart area colour at the top-left corner" + at);
    Check(px.AtLogical(CPoint(700, 1000)) == chartwin::kPlotColor,
          "plot area colour inside the plot" + at);
    // The series: the automatic pens of the first two series are black and blue, the
    // third's markers are orange.
    const CRect plot = chartwin::kPlotRect;
    Check(px.CountEqual(plot, CChart::Colors[1]) > 20, "the blue series in the plot" + at);
    Check(px.CountEqual(plot, RGB(230, 120, 0)) > 20, "the orange markers in the plot" + at);
    // The legend: its box with a sample of each pen and the series names.
    const CRect legend = chartwin::kLegendRect;
    Check(px.CountEqual(legend, CChart::Colors[1]) > 3, "the blue pen in the legend" + at);
    Check(px.CountEqual(legend, CChart::Colors[2]) > 3, "the red pen in the legend" + at);
    Check(px.CountOther(legend, px.AtLogical(CPoint(1170, 1050))) > 200, "the legend's names" + at);
}

void CheckTitle(const ViewPixels& px, const char* stage)
{
    const std::string at = std::string(" (") + stage + ")";
    int left = 0;
    int right = 0;
    px.InkSpan(kTitleBand, chartwin::kChartColor, left, right);
    Check(right > left + 40, "the title drawn above the plot" + at);
    // Centred over the plot.
    const int centre = (ChartView::ToClient(CPoint(chartwin::kPlotRect.left, 0), px.Size()).x +
                        ChartView::ToClient(CPoint(chartwin::kPlotRect.right, 0), px.Size()).x) /
                       2;
    Check(std::abs((left + right) / 2 - centre) <= 6, "the title centred over the plot" + at);
}

void Summary(ChartFrame& frame)
{
    CRect rc;
    frame.m_view.GetClientRect(&rc);
    std::printf("title=%s changes=%d paints=%d view=%dx%d\n", WindowText(frame.m_edit).c_str(),
                frame.m_nTitleChanges, frame.m_view.m_nPaints, rc.Width(), rc.Height());
    std::fflush(stdout);
}

int Headless(const std::string& out)
{
    vrk::display::HeadlessScreen screen;
    ChartFrame frame;
    if (!frame.Create(nullptr, "VRK07 chart window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 680, 560)))
        return 1;
    AfxSetMainWnd(&frame);
    screen.Pump();

    {
        ViewPixels px(screen, frame.m_view);
        CheckChart(px, frame.m_view, "start");
        Check(px.CountOther(kTitleBand, chartwin::kChartColor) == 0,
              "no title before one is typed");
    }
    Check(screen.SavePng(&frame, out + "/chart_window_start.png"),
          "chart_window_start.png written");

    // The user types a title: every keystroke changes the edit text and the chart's title.
    const char* const title = "Beam B-7: damped response";
    screen.Click(&frame.m_edit, CPoint(5, 5));
    screen.TypeText(title);
    Check(WindowText(frame.m_edit) == title, "the edit control holds the typed title");
    Check(std::string(static_cast<LPCTSTR>(frame.m_view.m_chart.m_Title.m_strText)) == title,
          "the chart's title follows the edit control");
    Check(frame.m_nTitleChanges == static_cast<int>(std::strlen(title)),
          "one EN_CHANGE per typed character");
    int typedLeft = 0;
    int typedRight = 0;
    {
        ViewPixels px(screen, frame.m_view);
        CheckTitle(px, "typed");
        px.InkSpan(kTitleBand, chartwin::kChartColor, typedLeft, typedRight);
    }
    // Backspace over the last word: the shorter title replaces the longer one completely.
    for (int i = 0; i < 9; ++i)
        screen.KeyPress(VK_BACK);
    Check(WindowText(frame.m_edit) == "Beam B-7: damped", "backspace shortens the title");
    {
        ViewPixels px(screen, frame.m_view);
        CheckTitle(px, "shortened");
        int left = 0;
        int right = 0;
        px.InkSpan(kTitleBand, chartwin::kChartColor, left, right);
        Check(left > typedLeft && right < typedRight, "the old, longer title is gone");
    }

    // The frame shrinks, then grows; the view follows it and the chart is drawn again at the new
    // size.
    frame.MoveWindow(CRect(60, 60, 520, 420));
    screen.Pump();
    {
        ViewPixels px(screen, frame.m_view);
        CheckChart(px, frame.m_view, "shrunk");
    }
    const int paintsBefore = frame.m_view.m_nPaints;
    frame.MoveWindow(CRect(20, 20, 1000, 780));
    screen.Pump();
    CRect client;
    frame.GetClientRect(&client);
    CRect view;
    frame.m_view.GetClientRect(&view);
    const CRect expected = ChartFrame::ViewRect(client.Width(), client.Height());
    // The view's border takes a pixel on every side of its client area.
    Check(view.Width() >= expected.Width() - 2 && view.Height() >= expected.Height() - 2 &&
              view.Width() <= expected.Width() && view.Height() <= expected.Height(),
          "the view follows the frame's size");
    Check(frame.m_view.m_nPaints > paintsBefore, "the view repainted after the resize");
    {
        ViewPixels px(screen, frame.m_view);
        CheckChart(px, frame.m_view, "resized");
        CheckTitle(px, "resized");
    }
    Check(screen.SavePng(&frame, out + "/chart_window_end.png"), "chart_window_end.png written");

    // Chart Properties: a double-click opens the sheet, OK there repaints the chart.
    const int paintsBeforeEdit = frame.m_view.m_nPaints;
    screen.Script([&] { screen.KeyPress(VK_RETURN); });
    screen.DoubleClick(&frame.m_view, view.CenterPoint());
    screen.Pump();
    Check(frame.m_view.m_nEdits == 1, "a double-click opens the chart properties, OK applies them");
    Check(frame.m_view.m_nPaints > paintsBeforeEdit, "the chart repainted after the sheet closed");

    Summary(frame);
    frame.DestroyWindow();
    return g_failures == 0 ? 0 : 1;
}

int Live(const std::string& out)
{
    ChartFrame frame;
    if (!frame.Create(nullptr, "VRK07 chart window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 680, 560)))
        return 1;
    AfxSetMainWnd(&frame);
    const std::string shot = out + "/chart_window_live.png";
    auto save = [&]() {
        CRect rc;
        frame.GetWindowRect(&rc);
        CDC image;
        if (image.CreateImageDC(rc.Width(), rc.Height()) && frame.PrintWindow(&image))
            image.SaveImage(shot.c_str());
        Summary(frame);
    };
    MSG msg{};
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        // The picture is taken when the close request comes, before the frame goes.
        if (msg.message == WM_CLOSE && msg.hwnd == frame.m_hWnd)
            save();
        if (!CWnd::WalkPreTranslateTree(::GetAncestor(msg.hwnd, GA_ROOT), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    if (::IsWindow(frame.m_hWnd))
        save();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(out);
    return Live(out);
}
