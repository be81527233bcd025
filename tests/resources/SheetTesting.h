// Test support for the chart property sheet: a chart of three series (one named), the sheet
// found from inside a scripted step, controls of its pages, and the chart drawn to an image.
#pragma once

#include <vrk07/chart/ChartRY.h>
#include <vrk07/editors/ChartScalePG.h>
#include <vrk07/editors/CustomPropertySh.h>
#include <vrk07/editors/SerialPatternPg.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/resources/LibraryResources.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sheettest {

inline void AddSeries(CChartRY& chart, int pen, const char* name, double phase)
{
    CDoubleArray x;
    CDoubleArray y;
    for (int i = 0; i <= 40; ++i) {
        x.Add(i * 0.25);
        y.Add(40.0 * std::sin(i * 0.2 + phase) + 10.0 * pen);
    }
    chart.AddData(x, y, pen, CString(name), 0);
}

// The chart as a host shows it: 1200 x 1200 units, y up, ranges set by hand (not what
// automatic scaling would choose), three series of which only the first has a name.
inline void MakeChart(CChartRY& chart)
{
    chart.m_nFontScale = 1; // fonts of one logical size, readable in a small picture
    chart.m_nFontSize = 9;
    chart.CreateChart(CRect(0, 1200, 1200, 0), CRect(150, 1060, 1060, 160), "Run 7", "Time [s]",
                      "Displacement [mm]");
    AddSeries(chart, 1, "Flow", 0.0);
    AddSeries(chart, 2, "", 1.0);
    AddSeries(chart, 3, "", 2.0);
    chart.SetXScale(0.0, 10.0);
    chart.SetYScale(-60.0, 90.0);
    chart.Scale();
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
}

// The chart drawn to a white image of size x size pixels through the host's mapping.
inline void Draw(CChartRY& chart, CDC& dc, int size = 400)
{
    dc.CreateImageDC(size, size);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(size, -size);
    dc.SetViewportOrg(0, size);
    dc.SetBkMode(TRANSPARENT);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    chart.DrawLegend();
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
}

inline int CountPixels(CDC& dc, int size, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            n += dc.GetPixel(x, y) == c;
    return n;
}

// The sheet that EditProperties shows, from inside a step.
inline CCustomPropertySh* Sheet()
{
    CWnd* w = CWnd::FromHandlePermanent(::GetActiveWindow());
    return dynamic_cast<CCustomPropertySh*>(w);
}

inline CWnd* Ctrl(CCustomPropertySh* sheet, int nID)
{
    CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
    return page ? page->GetDlgItem(nID) : nullptr;
}

inline std::string Text(CWnd* w)
{
    CString s;
    if (w)
        w->GetWindowText(s);
    return std::string(static_cast<LPCTSTR>(s));
}

inline CPoint Center(CWnd* w)
{
    CRect r;
    w->GetClientRect(&r);
    return r.CenterPoint();
}

inline std::string ShotPath(const std::string& name)
{
    return std::string(VRK07_BINARY_DIR) + "/editors_" + name + ".png";
}

class SheetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vrk::resources::RegisterLibraryResources();
        MakeChart(chart);
    }
    vrk::display::HeadlessScreen screen;
    CChartRY chart;
};

} // namespace sheettest
