// tutorial_chart_png: a load-settlement chart of a pile load test, written as a PNG image and
// as a PDF page from the same drawing code.
//
//     tutorial_chart_png [output-folder]      (default: the current folder)
//
// Writes tutorial_chart.png and tutorial_chart.pdf. The chart's text size follows from its
// logical space; the program checks that the title came out at the size chosen for it and
// exits 1 when it did not (or when a file could not be written).
#include <vrk07/vrk07.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 800; // pixels (at 96 dpi) or points (PDF)
constexpr int kHeight = 600;
constexpr int kUnitsY = 1200; // the logical space is 1600 x 1200 units, y up

// A y-up space of 1600 x 1200 units over the whole output, two units to a pixel.
void SetChartSpace(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1600, kUnitsY);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
    dc.SetBkMode(TRANSPARENT);
}

void FillChart(CChartRY& chart)
{
    // Text height in points = m_nFontScale * m_nFontSize * 20 * 72 / window extent Y:
    // 1 * 9 * 20 * 72 / 1200 = 10.8 pt for the title, 4/5 of it for the labels.
    chart.m_nFontScale = 1;
    chart.m_nFontSize = 9;
    chart.CreateChart(CRect(0, 1200, 1600, 0), CRect(190, 1080, 1200, 150), "Static load test",
                      "Load [kN]", "Settlement [mm]");

    CDoubleArray load, p1, p2;
    for (int i = 0; i <= 10; ++i) {
        const double q = 250.0 * i;
        load.Add(q);
        p1.Add(0.0035 * q + 6.0 * std::pow(q / 2500.0, 3));
        p2.Add(0.0042 * q + 11.0 * std::pow(q / 2500.0, 3));
    }
    // Pen 0: the automatic pens, one per series; smoothing 1 draws a spline through the points.
    chart.AddData(load, p1, 0, CString("Pile P1"), 1);
    chart.AddData(load, p2, 0, CString("Pile P2"), 1);
    LOGPEN outline{PS_SOLID, {1, 0}, RGB(0, 0, 0)};
    chart.SetMarkerStyle(0, 1, 1, &outline, CSize(8, 8), 0, RGB(0, 0, 0));
    chart.SetMarkerStyle(1, 1, 3, &outline, CSize(8, 8), 0, RGB(0, 0, 255));

    chart.ScaleChart(3); // round range ends on the grid lines
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    // The legend on the right of the plot (a y-up rectangle goes into the record itself).
    const CRect legend(1240, 1080, 1580, 940);
    chart.SetLegend(1, 0, legend, 1);
    chart.GetLegendType().m_Window.m_Rect = legend;
}

void DrawChart(CChartRY& chart, CDC& dc)
{
    SetChartSpace(dc);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    chart.DrawLegend();
    chart.SetCDC(nullptr); // the chart keeps the context it was given: let go of it
}

// The title font's cell height on dc in points of the output.
double TitlePoints(CChartRY& chart, CDC& dc)
{
    CFont* old = dc.SelectObject(&chart.m_TitleFont);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    return tm.tmHeight * double(kHeight) / kUnitsY * 72.0 / dc.GetDeviceCaps(LOGPIXELSY);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    CChartRY chart;
    FillChart(chart);

    CDC png;
    png.CreateImageDC(kWidth, kHeight); // white, 96 dpi
    DrawChart(chart, png);
    const std::string pngPath = dir + "/tutorial_chart.png";
    if (!png.SaveImage(pngPath.c_str())) {
        std::fprintf(stderr, "tutorial_chart_png: could not write %s\n", pngPath.c_str());
        return 1;
    }
    std::printf("%s\n", pngPath.c_str());

    // The formula gives 10.8 pt; the font engine rounds the height to whole logical units.
    const double expected = 1.0 * 9 * 20 * 72 / kUnitsY;
    const double points = TitlePoints(chart, png);
    std::printf("title font: %.2f pt (formula: %.2f pt)\n", points, expected);
    if (std::abs(points - expected) > 0.75) {
        std::fprintf(stderr, "tutorial_chart_png: the title is %.2f pt, not %.2f pt\n", points,
                     expected);
        return 1;
    }

    const std::string pdfPath = dir + "/tutorial_chart.pdf";
    {
        CDC pdf;
        if (!pdf.CreatePdfDC(pdfPath.c_str(), kWidth, kHeight)) { // 72 dpi: one unit a point
            std::fprintf(stderr, "tutorial_chart_png: could not create %s\n", pdfPath.c_str());
            return 1;
        }
        DrawChart(chart, pdf);
    } // the page is written when the context goes
    std::printf("%s\n", pdfPath.c_str());
    return 0;
}
