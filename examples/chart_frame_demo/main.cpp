// Draws a base chart frame (titles, labels, grid, axes crossing at zero), one line
// chart and three header lines, to PNG, SVG and PDF in the default 1200 x 1200 y-up
// space of the chart.
//
//     chart_frame_demo [output-folder]      (default: the current folder)
#include <vrk07/chart/Chart.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 800;

// A y-up space of 1200 x 1200 logical units over the whole output.
void SetChartSpace(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
}

void DrawChart(CDC& dc)
{
    SetChartSpace(dc);

    CChart chart;
    // The font formula yields logical heights for the viewport extent; over an
    // 800-pixel viewport of a 1200-unit space a scale of 1 gives fonts of about a
    // fifth of an inch.
    chart.m_nFontScale = 1;

    // Header lines at the top of the chart area; the plot's top moves below them.
    const CRect chartRect(0, 1200, 1200, 0);
    CString lines[3] = {"Beam test 7: deflection under load", "Specimen A-12, span 2.4 m",
                        "Load in kN, deflection in mm"};
    const int below = chart.Header(&dc, chartRect, CRect(150, 1050, 1150, 150), lines, 3);

    // The frame under the headers, both axes crossing at zero. Five intervals per
    // axis put the middle of each axis, where its title stands, between two labels.
    chart.SetScale(-250.0, -250.0, 1000.0, 1000.0);
    chart.SetXloc(2, 0.0);
    chart.SetYloc(2, 0.0);
    chart.SetGridNum(6, 0);
    chart.SetGridNum(6, 1);
    chart.m_nFontSize = 12;
    chart.Create(&dc, chartRect, CRect(150, below - 130, 1150, 150), "Beam deflection", "Load",
                 "Deflection");
    chart.AddAxis();
    // Create painted the whole chart area; the header lines go back on top.
    chart.DrawHeaders(&dc, lines, 3);

    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 60; ++i) {
        const double load = -150.0 + i * 19.0;
        x.push_back(load);
        y.push_back(0.0006 * load * load + 0.1 * load - 50.0 * std::sin(load / 120.0));
    }
    // The whole data set in default pen 3, then a stretch of it thick in blue.
    chart.LineChart(x.data(), y.data(), static_cast<unsigned long>(x.size()), 3);
    chart.LineChart(x.data(), y.data(), 40, 55, 1, 6, PS_SOLID);
}

bool RenderImage(const std::string& path)
{
    CDC dc;
    if (!dc.CreateImageDC(kWidth, kHeight)) {
        return false;
    }
    DrawChart(dc);
    vrk::gdi::ImageSurface* image = dc.GetImageSurface();
    return image != nullptr && image->SavePng(path);
}

bool RenderSvg(const std::string& path)
{
    CDC dc;
    if (!dc.CreateSvgDC(path.c_str(), kWidth, kHeight)) {
        return false;
    }
    dc.StartDoc("chart frame");
    dc.StartPage();
    DrawChart(dc);
    dc.EndPage();
    return dc.EndDoc() > 0;
}

bool RenderPdf(const std::string& path)
{
    CDC dc;
    if (!dc.CreatePdfDC(path.c_str(), kWidth, kHeight)) {
        return false;
    }
    dc.StartDoc("chart frame");
    dc.StartPage();
    DrawChart(dc);
    dc.EndPage();
    return dc.EndDoc() > 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    struct Output
    {
        const char* name;
        bool (*render)(const std::string&);
    };
    const Output outputs[] = {{"chart_frame.png", RenderImage},
                              {"chart_frame.svg", RenderSvg},
                              {"chart_frame.pdf", RenderPdf}};
    int failures = 0;
    for (const Output& out : outputs) {
        const std::string path = folder + "/" + out.name;
        const bool ok = out.render(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
