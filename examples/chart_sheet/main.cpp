// A chart whose properties the user edits: a double-click on the chart opens the chart
// properties sheet; after OK the chart is drawn again with what was chosen.
//
// Headless (the default without a display) it opens the sheet once, changes the Y maximum to
// 120, presses OK and writes chart_sheet_before.png, chart_sheet_sheet.png and
// chart_sheet_after.png. With a display (or VRK07_SCREEN=sdl) it runs live, printing "ready
// at=x,y" (a point on the chart in the window), "sheet up" when a sheet is ready for keys and,
// after each sheet, "result=R ymax=Y yloc=L".
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/PropertySheet.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Live runs say "sheet up" once the sheet has shown itself and handled all that came before
// (its owner hears WM_ENTERIDLE when the sheet's queue runs dry), so a driver knows when keys
// reach it.
bool g_bSheetAnnounced = false;

class ChartView : public CWnd
{
public:
    CChartRY m_chart;

    ChartView()
    {
        // Fonts of the same logical size at any window size, as in chart_window.
        m_chart.m_nFontScale = 1;
        m_chart.m_nFontSize = 9;
        m_chart.CreateChart(CRect(0, 1200, 1200, 0), CRect(150, 1060, 1060, 160), "Run 7",
                            "Time [s]", "Displacement [mm]");
        const char* names[] = {"Flow", "", ""};
        for (int s = 0; s < 3; ++s) {
            CDoubleArray x;
            CDoubleArray y;
            for (int i = 0; i <= 40; ++i) {
                x.Add(i * 0.25);
                y.Add(40.0 * std::sin(i * 0.2 + s) + 10.0 * s);
            }
            m_chart.AddData(x, y, s + 1, CString(names[s]), 0);
        }
        m_chart.ScaleChart(3);
        m_chart.SetGridPen(0, PS_DOT, 0);
        m_chart.SetGridPen(0, PS_DOT, 1);
        m_chart.SetShowSubGrid(false, 0);
        m_chart.SetShowSubGrid(false, 1);
        m_chart.SetAreaColor(1, 1, RGB(236, 242, 250));
        m_chart.SetAreaColor(0, 1, RGB(255, 255, 255));
    }

    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1200, 1200);
        dc.SetViewportExt(rc.Width(), -rc.Height());
        dc.SetViewportOrg(0, rc.Height());
        dc.SetBkMode(TRANSPARENT);
        m_chart.ShowChart(&dc);
        m_chart.DrawDataSerials();
        m_chart.DrawLegend();
        m_chart.SetCDC(nullptr);
    }

    void OnLButtonDblClk(UINT, CPoint) override
    {
        g_bSheetAnnounced = false;
        const int result = m_chart.EditProperties();
        if (result == 1)
            Invalidate();
        std::printf("result=%d ymax=%g yloc=%d\n", result, m_chart.m_YAxis.m_dMax,
                    static_cast<int>(m_chart.m_nYAxisLoc));
        std::fflush(stdout);
    }
};

class Frame : public CFrameWnd
{
public:
    ChartView m_view;

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        CRect rc;
        GetClientRect(&rc);
        return m_view.Create(nullptr, "chart", WS_CHILD | WS_VISIBLE, rc, this, 1) ? 0 : -1;
    }
    void OnSize(UINT nType, int cx, int cy) override
    {
        CFrameWnd::OnSize(nType, cx, cy);
        if (m_view.m_hWnd)
            m_view.MoveWindow(0, 0, cx, cy);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_bSheetAnnounced) {
            HWND sheet = reinterpret_cast<HWND>(lParam);
            if (::IsWindowVisible(sheet)) {
                g_bSheetAnnounced = true;
                std::printf("sheet up\n");
                std::fflush(stdout);
            }
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

int Headless(const std::string& out)
{
    vrk::display::HeadlessScreen screen;
    Frame frame;
    if (!frame.Create(nullptr, "VRK07 chart sheet", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 640, 520)))
        return 1;
    screen.Pump();
    bool ok = screen.SavePng(&frame, out + "/chart_sheet_before.png");
    screen.Script([&] {
        CPropertySheet* sheet =
            dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (sheet == nullptr)
            return;
        sheet->SetActivePage(1);
    });
    screen.Script([&] {
        CPropertySheet* sheet =
            dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (sheet == nullptr)
            return;
        sheet->GetActivePage()->SetDlgItemText(1208, "120");
        ok = screen.SavePng(sheet, out + "/chart_sheet_sheet.png") && ok;
        screen.KeyPress(VK_RETURN);
    });
    CRect rc;
    frame.m_view.GetClientRect(&rc);
    screen.DoubleClick(&frame.m_view, rc.CenterPoint());
    screen.Pump();
    ok = frame.m_view.m_chart.m_YAxis.m_dMax == 120.0 && ok;
    ok = screen.SavePng(&frame, out + "/chart_sheet_after.png") && ok;
    frame.DestroyWindow();
    std::printf("%s\n", ok ? "chart_sheet: ok" : "chart_sheet: FAILED");
    return ok ? 0 : 1;
}

int Live()
{
    Frame frame;
    if (!frame.Create(nullptr, "VRK07 chart sheet", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 640, 520)))
        return 1;
    AfxSetMainWnd(&frame);
    frame.UpdateWindow();
    CRect rc;
    frame.m_view.GetClientRect(&rc);
    const CPoint at = rc.CenterPoint();
    std::printf("ready at=%d,%d\n", static_cast<int>(at.x), static_cast<int>(at.y));
    std::fflush(stdout);
    return vrk::display::RunMessageLoop();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(out);
    return Live();
}
