// tutorial_chart_window: a chart in a window the user can zoom and pan (CChartWnd).
//
//     tutorial_chart_window [output-folder]
//
// With a display it opens the window and runs until it is closed: drag a rectangle to zoom,
// turn the wheel (Ctrl: X only, Shift: Y only), drag with the middle button to pan, Home to
// see everything again. Headless (no display, or VRK07_SCREEN=headless) it plays a short
// session instead, writes tutorial_chart_window.png and tutorial_chart_window_zoomed.png,
// and exits 1 when the view did not follow the input.
#include <vrk07/vrk07.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class PlotFrame : public CFrameWnd
{
public:
    CChartWnd m_view;

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        CRect rc;
        GetClientRect(&rc);
        if (!m_view.Create(WS_CHILD | WS_VISIBLE, rc, this, 1))
            return -1;

        // The view lays the chart out for its size and picks the font size for it, so the
        // rectangles given here are placeholders.
        CChartRY& chart = m_view.m_Chart;
        chart.CreateChart(CRect(0, 1200, 1600, 0), CRect(190, 1080, 1200, 150),
                          "Free vibration of a footbridge", "Time [s]", "Displacement [mm]");
        CDoubleArray t, y;
        for (int i = 0; i <= 640; ++i) {
            t.Add(i * 0.025);
            y.Add(40.0 * std::exp(-0.2 * t[i]) * std::cos(2.0 * t[i]));
        }
        chart.AddData(t, y, 0, CString("mid-span"), 0);
        chart.SetShowSubGrid(false, 0);
        chart.SetShowSubGrid(false, 1);
        chart.SetLegend(1, 0, CRect(), 1);     // the view puts the legend beside the plot
        chart.SetGridNum(9, 1);                // nine Y grid lines
        m_view.ChartChanged();                 // scale to the data, lay out, repaint
        chart.ScaleChartEx(1, 0, -40.0, 40.0); // then Y from -40 to 40 mm, in steps of 10
        m_view.ChartChanged(FALSE);
        m_view.SetFocus(); // keys and the wheel go to the view
        return 0;
    }

    void OnSize(UINT type, int cx, int cy) override
    {
        CFrameWnd::OnSize(type, cx, cy);
        if (m_view.m_hWnd)
            m_view.MoveWindow(0, 0, cx, cy);
    }
};

int g_failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        ++g_failures;
        std::fprintf(stderr, "tutorial_chart_window: FAILED %s\n", what);
    }
}

int Headless(const std::string& dir)
{
    vrk::display::HeadlessScreen screen;
    PlotFrame frame;
    if (!frame.Create(nullptr, "Chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)))
        return 1;
    AfxSetMainWnd(&frame);
    screen.Pump();
    const std::string start = dir + "/tutorial_chart_window.png";
    Check(screen.SavePng(&frame, start), "the first screenshot written");

    CChartRY& chart = frame.m_view.m_Chart;
    const double width = chart.GetXaxisType().m_dMax - chart.GetXaxisType().m_dMin;
    const CRect plot = frame.m_view.GetPlotClientRect();
    const CPoint centre = plot.CenterPoint();
    // Two notches of the wheel away from the user zoom in around the cursor.
    screen.Wheel(&frame.m_view, centre, 240);
    const double zoomed = chart.GetXaxisType().m_dMax - chart.GetXaxisType().m_dMin;
    Check(zoomed < width * 0.9, "the wheel zooms in on X");
    screen.MouseMove(&frame.m_view, centre);
    const CString readout = frame.m_view.GetStatusText();
    Check(std::string(static_cast<LPCTSTR>(readout)).rfind("x = ", 0) == 0,
          "the status line reads out the data under the cursor");
    const std::string after = dir + "/tutorial_chart_window_zoomed.png";
    Check(screen.SavePng(&frame, after), "the zoomed screenshot written");

    screen.KeyPress(VK_HOME);
    const double reset = chart.GetXaxisType().m_dMax - chart.GetXaxisType().m_dMin;
    Check(std::abs(reset - width) < 1e-9 * width, "Home goes back to the whole data");

    std::printf("%s\n%s\nstatus: %s\n", start.c_str(), after.c_str(),
                static_cast<LPCTSTR>(readout));
    frame.DestroyWindow();
    return g_failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(dir);

    PlotFrame frame;
    if (!frame.Create(nullptr, "Chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)))
        return 1;
    AfxSetMainWnd(&frame);
    return vrk::display::RunMessageLoop();
}
