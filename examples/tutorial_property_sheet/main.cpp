// tutorial_property_sheet: the chart's own property sheet (CChartRY::EditProperties), where
// the end user edits the axis scales and each series' line and markers.
//
//     tutorial_property_sheet [output-folder]
//
// With a display the sheet opens over nothing else; OK draws the chart with what the user
// chose into tutorial_property_sheet_chart.png. Headless (no display, or
// VRK07_SCREEN=headless) a scripted user takes screenshots of the X axis page and of the
// first series' page (tutorial_property_sheet_axis.png, tutorial_property_sheet.png), picks
// magenta for that series' line and presses Enter; the program exits 1 when the chart did
// not take the colour.
#include <vrk07/vrk07.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The line colour picker on a series page of the sheet.
constexpr int kLineColourPicker = 2002;

void FillChart(CChartRY& chart)
{
    chart.m_nFontScale = 1;
    chart.m_nFontSize = 9; // a 10.8 pt title in a space 1200 units high
    chart.CreateChart(CRect(0, 1200, 1600, 0), CRect(190, 1080, 1200, 150), "Static load test",
                      "Load [kN]", "Settlement [mm]");
    CDoubleArray load, p1, p2;
    for (int i = 0; i <= 10; ++i) {
        const double q = 250.0 * i;
        load.Add(q);
        p1.Add(0.0035 * q + 6.0 * std::pow(q / 2500.0, 3));
        p2.Add(0.0042 * q + 11.0 * std::pow(q / 2500.0, 3));
    }
    chart.AddData(load, p1, 0, CString("Pile P1"), 1);
    chart.AddData(load, p2, 0, CString("Pile P2"), 1);
    chart.ScaleChart(3);
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    const CRect legend(1240, 1080, 1580, 940);
    chart.SetLegend(1, 0, legend, 1);
    chart.GetLegendType().m_Window.m_Rect = legend;
}

bool SaveChart(CChartRY& chart, const std::string& path)
{
    CDC dc;
    dc.CreateImageDC(800, 600);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1600, 1200);
    dc.SetViewportExt(800, -600);
    dc.SetViewportOrg(0, 600);
    dc.SetBkMode(TRANSPARENT);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    chart.DrawLegend();
    chart.SetCDC(nullptr);
    return dc.SaveImage(path.c_str()) != FALSE;
}

// The sheet EditProperties shows is the active window while it runs.
CPropertySheet* ActiveSheet()
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
}

int Headless(CChartRY& chart, const std::string& dir)
{
    vrk::display::HeadlessScreen screen;
    bool ok = true;
    const COLORREF magenta = CChart::Colors[5];
    // Each step runs when the sheet waits for input. Pages: X Axis, Y Axis, then one a series.
    screen.Script([&] {
        CPropertySheet* sheet = ActiveSheet();
        ok = sheet && screen.SavePng(sheet, dir + "/tutorial_property_sheet_axis.png");
        if (sheet)
            sheet->SetActivePage(2); // "Pile P1"
    });
    screen.Script([&] {
        CPropertySheet* sheet = ActiveSheet();
        ok = ok && sheet && screen.SavePng(sheet, dir + "/tutorial_property_sheet.png");
        CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
        CWnd* picker = page ? page->GetDlgItem(kLineColourPicker) : nullptr;
        if (picker == nullptr) {
            ok = false;
            return;
        }
        picker->SetFocus(); // the keyboard picks the sixth colour, magenta
        screen.KeyPress(VK_HOME);
        for (int i = 0; i < 5; ++i)
            screen.KeyPress(VK_DOWN);
    });
    screen.Script([&] { screen.KeyPress(VK_RETURN); }); // OK

    const int result = chart.EditProperties(); // 1 for OK, 0 for Cancel
    const COLORREF colour = chart.GetDataSerialAt(0)->m_Pattern.m_LinePen.lopnColor;
    ok = ok && SaveChart(chart, dir + "/tutorial_property_sheet_chart.png");
    std::printf("%s/tutorial_property_sheet_axis.png\n%s/tutorial_property_sheet.png\n"
                "%s/tutorial_property_sheet_chart.png\nEditProperties: %d, line colour %06lx\n",
                dir.c_str(), dir.c_str(), dir.c_str(), result, static_cast<unsigned long>(colour));
    if (!ok || result != 1 || colour != magenta) {
        std::fprintf(stderr, "tutorial_property_sheet: the chart did not take the new colour\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    CChartRY chart;
    FillChart(chart);
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(chart, dir);
    if (chart.EditProperties() == 1)
        return SaveChart(chart, dir + "/tutorial_property_sheet_chart.png") ? 0 : 1;
    return 0;
}
