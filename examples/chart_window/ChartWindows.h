// The windows of the chart_window host program: a frame with an edit control for the chart
// title above a child "chart view" that paints a multi-series chart in a y-up space of
// 1200 x 1200 units stretched over its client area.
#pragma once

#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/FrameWnd.h>

#include <cmath>
#include <string>

namespace chartwin {

constexpr UINT kEditId = 100;
constexpr UINT kViewId = 101;
constexpr int kMargin = 8;
constexpr int kEditHeight = 24;

// The chart's rectangles in its logical space: the plot on the left, the legend on the right.
const CRect kChartRect(0, 1200, 1200, 0);
const CRect kPlotRect(150, 1060, 860, 160);
const CRect kLegendRect(890, 1060, 1180, 880);
constexpr COLORREF kChartColor = RGB(236, 242, 250);
constexpr COLORREF kPlotColor = RGB(255, 255, 255);

class ChartView : public CWnd
{
public:
    CChartRY m_chart;
    int m_nPaints = 0;
    CSize m_sizePainted; // client size of the last paint
    int m_nEdits = 0;    // property sheets closed with OK

    ChartView()
    {
        // Fonts sized by the chart's formula for the viewport: the same logical size at any
        // window size, so the text grows and shrinks with the chart.
        m_chart.m_nFontScale = 1;
        m_chart.m_nFontSize = 9;
        m_chart.CreateChart(kChartRect, kPlotRect, "", "Time [s]", "Displacement [mm]");
        AddSeries();
        // Half-step round ends on Y, six lines from -30 to 45; X exactly over the data.
        m_chart.SetGridNum(6, 1);
        m_chart.ScaleChart(2);
        m_chart.ScaleChartEx(0, 0, 0.0, 10.0);
        // Dotted black major lines, no minor lines: the curves stay readable.
        m_chart.SetGridPen(0, PS_DOT, 0);
        m_chart.SetGridPen(0, PS_DOT, 1);
        m_chart.SetShowSubGrid(false, 0);
        m_chart.SetShowSubGrid(false, 1);
        m_chart.SetAreaColor(1, 1, kChartColor);
        m_chart.SetAreaColor(0, 1, kPlotColor);
        // A y-up rectangle counts as empty to SetLegend, which would then place the legend
        // inside the plot; the rectangle goes into the record itself.
        m_chart.SetLegend(1, 0, kLegendRect, 1);
        m_chart.GetLegendType().m_Window.m_Rect = kLegendRect;
    }

    // Logical chart point to client pixel, as the paint handler's mapping places it.
    static CPoint ToClient(CPoint logical, CSize client)
    {
        return CPoint(MulDiv(logical.x, client.cx, 1200),
                      client.cy - MulDiv(logical.y, client.cy, 1200));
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
        // The chart keeps the context it was given; this one ends with the paint.
        m_chart.SetCDC(nullptr);
        ++m_nPaints;
        m_sizePainted = rc.Size();
    }

    // "Chart Properties...": a double-click on the chart opens the property sheet; after OK
    // the chart is drawn again with what the user chose.
    void OnLButtonDblClk(UINT, CPoint) override
    {
        if (m_chart.EditProperties() == 1) {
            ++m_nEdits;
            Invalidate();
        }
    }

private:
    void AddCurve(int n, double x0, double x1, int pen, const char* name, unsigned int smooth,
                  double (*f)(double))
    {
        CDoubleArray x;
        CDoubleArray y;
        x.SetSize(n);
        y.SetSize(n);
        for (int i = 0; i < n; ++i) {
            const double t = x0 + (x1 - x0) * i / (n - 1);
            x[i] = t;
            y[i] = f(t);
        }
        m_chart.AddData(x, y, pen, CString(name), smooth);
    }

    void AddSeries()
    {
        // Pen number 0 asks for the automatic pens: one per series in turn.
        AddCurve(120, 0.0, 10.0, 0, "free response", 0,
                 [](double t) { return 40.0 * std::exp(-0.2 * t) * std::cos(2.0 * t); });
        AddCurve(11, 0.0, 10.0, 0, "envelope, smoothed", 1,
                 [](double t) { return 40.0 * std::exp(-0.2 * t); });
        // Samples between the grid lines, off the axes where the tick labels stand.
        AddCurve(10, 0.5, 9.5, 0, "measured", 0,
                 [](double t) { return 30.0 * std::exp(-0.25 * t) * std::sin(1.6 * t); });
        LOGPEN outline{PS_SOLID, {1, 0}, RGB(0, 0, 0)};
        m_chart.SetMarkerStyle(2, 1, 3, &outline, CSize(6, 6), 0, RGB(230, 120, 0));
    }
};

// The frame: the title edit control across the top, the chart view under it.
class ChartFrame : public CFrameWnd
{
public:
    CEdit m_edit;
    ChartView m_view;
    int m_nTitleChanges = 0;

    static CRect EditRect(int cx, int)
    {
        return CRect(kMargin, kMargin, cx - kMargin, kMargin + kEditHeight);
    }
    static CRect ViewRect(int cx, int cy)
    {
        return CRect(kMargin, 2 * kMargin + kEditHeight, cx - kMargin, cy - kMargin);
    }

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        CRect rc;
        GetClientRect(&rc);
        if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                           EditRect(rc.Width(), rc.Height()), this, kEditId))
            return -1;
        if (!m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                           ViewRect(rc.Width(), rc.Height()), this, kViewId))
            return -1;
        return 0;
    }

    void OnSize(UINT type, int cx, int cy) override
    {
        CFrameWnd::OnSize(type, cx, cy);
        if (!m_view.m_hWnd)
            return;
        m_edit.MoveWindow(EditRect(cx, cy));
        m_view.MoveWindow(ViewRect(cx, cy));
        // Every pixel of the chart depends on the view's size.
        m_view.Invalidate();
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
            CString text;
            m_edit.GetWindowText(text);
            m_view.m_chart.m_Title.m_strText = text;
            ++m_nTitleChanges;
            m_view.Invalidate();
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Ctrl+Q closes the program from anywhere in it.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q' && ::GetKeyState(VK_CONTROL) < 0) {
            PostMessage(WM_CLOSE);
            return TRUE;
        }
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
};

} // namespace chartwin
