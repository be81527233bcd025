// A gallery of multi-series charts, each written as an image with classic aliased
// pixels (.png), antialiased (_aa.png), and as SVG and PDF of the same physical size
// (800 x 600 pixels at 96 dpi, a 600 x 450 point page), every line, marker and text a
// vector element there:
//
//   gallery_series   several series with automatic pens, one smoothed with markers,
//                    the pattern legend
//   gallery_markers  the seven marker shapes filled and transparent, wide dashed lines,
//                    the pattern legend
//   gallery_ticks    short tick marks with minor ticks on an X axis crossing at zero
//   gallery_topdown  a depth profile with Y growing downward, X along the top
//   gallery_second_x a pump curve in l/s with a labelled second scale in m3/h under it,
//                    drawn by an overlay chart
//   gallery_dense    one series of a million points, drawn through the per-column
//                    reduction on images and documents alike
//
//     chart_gallery [output-folder]      (default: the current folder)
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPi = 3.14159265358979323846;

// A y-up space of 1600 x 1200 logical units over the whole output, two units to a pixel:
// a marker cell of whole pixels is then a whole number of units wherever it stands, so
// every stamp of a marker image lands pixel for pixel.
void SetChartSpace(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1600, 1200);
    dc.SetViewportExt(kWidth, -kHeight);
    dc.SetViewportOrg(0, kHeight);
    // Dotted grid lines and text leave what lies under their gaps alone.
    dc.SetBkMode(TRANSPARENT);
}

// Fonts from the chart's formula sized for this space.
void UseGalleryFonts(CChartRY& chart)
{
    chart.m_nFontScale = 1;
    chart.m_nFontSize = 9;
}

void Fill(CDoubleArray& x, CDoubleArray& y, int n, double x0, double x1,
          const std::function<double(double)>& f)
{
    x.SetSize(n);
    y.SetSize(n);
    for (int i = 0; i < n; ++i) {
        const double t = x0 + (x1 - x0) * i / (n - 1);
        x[i] = t;
        y[i] = f(t);
    }
}

void AddCurve(CChartRY& chart, int n, double x0, double x1, int pen, const char* name,
              unsigned int smooth, const std::function<double(double)>& f)
{
    CDoubleArray x;
    CDoubleArray y;
    Fill(x, y, n, x0, x1, f);
    chart.AddData(x, y, pen, CString(name), smooth);
}

const CRect kChartRect(0, 1200, 1600, 0);
const CRect kPlotRect(190, 1080, 1240, 150);
// A plot over the whole width, for charts whose legend stands inside the plot or that
// have none.
const CRect kWidePlotRect(190, 1080, 1540, 150);

// Grid lines in a quiet grey: the data stand out, the grid still reads on paper.
void QuietGrid(CChartRY& chart, int style = PS_DOT)
{
    for (AxisType* axis : {&chart.m_XAxis, &chart.m_YAxis}) {
        axis->m_GridPen.DeleteObject();
        axis->m_GridPen.CreatePen(style, 0, RGB(150, 150, 150));
    }
}

// The axis lines in the frame's black instead of the default red.
void BlackAxes(CChartRY& chart)
{
    for (AxisType* axis : {&chart.m_XAxis, &chart.m_YAxis}) {
        axis->m_AxisPen.DeleteObject();
        axis->m_AxisPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    }
}

void DrawSeries(CDC& dc)
{
    CChartRY chart;
    UseGalleryFonts(chart);
    chart.CreateChart(kChartRect, kPlotRect, "Damped oscillations", "Time [s]", "Amplitude");
    // Automatic pens (pen number 0): solid black, dash blue, dot red, dash-dot green.
    AddCurve(chart, 200, 0, 10, 0, "undamped", 0, [](double t) { return std::sin(t); });
    AddCurve(chart, 200, 0, 10, 0, "light damping", 0,
             [](double t) { return std::exp(-0.15 * t) * std::cos(t); });
    AddCurve(chart, 200, 0, 10, 0, "heavy damping", 0,
             [](double t) { return 0.8 * std::exp(-0.5 * t) * std::sin(2 * t); });
    // Nine samples, drawn through the spline, with a marker at each sample.
    AddCurve(chart, 9, 0, 10, 0, "9 samples, smoothed", 1,
             [](double t) { return 0.6 * std::cos(0.8 * t + 1); });
    chart.SetLineThickness(3, 100);
    chart.SetLineColor(3, RGB(0, 150, 0));
    chart.SetMarkerStyle(3, 1, 3, nullptr, CSize(5, 5), 0, RGB(0, 150, 0));
    chart.SetGridNum(11, 0);
    chart.SetGridNum(7, 1);
    chart.ScaleChartEx(0, 0, 0, 10);     // X exactly as given
    chart.ScaleChartEx(1, 0, -1.5, 1.5); // Y likewise
    chart.SetTicDecimal(1, 1);
    QuietGrid(chart);
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    chart.SetAreaColor(0, 1, RGB(252, 252, 246));
    // The legend beside the plot, sized to its rows once the context measures them.
    CRect legend(1255, 1080, 1595, 940);
    chart.SetLegend(1, 0, legend, 1);
    chart.GetLegendType().m_Window.m_Rect = legend;
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    chart.FitLegend();
    // The pattern legend: the sample of the smoothed series shows its marker too.
    chart.DrawLegendEx();
}

void DrawMarkers(CDC& dc)
{
    CChartRY chart;
    UseGalleryFonts(chart);
    chart.CreateChart(kChartRect, kPlotRect, "Markers and wide dashed lines", "Station", "Reading");
    const COLORREF fills[7] = {RGB(220, 0, 0),   RGB(0, 120, 220), RGB(0, 160, 0), RGB(200, 0, 200),
                               RGB(230, 140, 0), RGB(0, 150, 150), RGB(90, 90, 90)};
    static const char* const names[7] = {"square", "diamond", "triangle", "circle",
                                         "cross",  "star",    "plus"};
    LOGPEN outline{PS_SOLID, {1, 0}, RGB(0, 0, 0)};
    for (int style = 0; style < 7; ++style) {
        const double base = 13.0 - style;
        AddCurve(chart, 9, 1, 9, 26, names[style], 0,
                 [base](double t) { return base + 0.3 * std::sin(t); });
        const int index = chart.GetDataSerials() - 1;
        chart.GetDataSerialAt(index)->m_Pattern.m_bLine = 0;
        chart.SetMarkerStyle(index, 1, static_cast<unsigned>(style), &outline, CSize(7, 7), 0,
                             fills[style]);
        const std::string hollow = std::string(names[style]) + ", transparent";
        AddCurve(chart, 9, 11, 19, 26, hollow.c_str(), 0,
                 [base](double t) { return base + 0.3 * std::cos(t); });
        chart.GetDataSerialAt(index + 1)->m_Pattern.m_bLine = 0;
        LOGPEN colored{PS_SOLID, {1, 0}, fills[style]};
        chart.SetMarkerStyle(index + 1, 1, static_cast<unsigned>(style), &colored, CSize(7, 7), 1,
                             0);
    }
    // Wide lines dashed by the chart: dash, dot, dash-dot, dash-dot-dot, with dashes and
    // gaps of the pattern's lengths and round dots (SetTrueDashes below).
    static const char* const dashNames[4] = {"dash 2 pt", "dot 3 pt", "dash-dot 2 pt",
                                             "dash-dot-dot 2 pt"};
    const LONG widths[4] = {200, 300, 200, 200};
    for (int k = 0; k < 4; ++k) {
        const double base = 5.0 - k * 1.2;
        AddCurve(chart, 60, 1, 19, 26, dashNames[k], 0,
                 [base, k](double t) { return base + 0.4 * std::sin(t * 0.5 + k); });
        const int index = chart.GetDataSerials() - 1;
        LOGPEN pen{static_cast<UINT>(PS_DASH + k), {widths[k], 0}, fills[k]};
        chart.SetLineStyle(index, 1, 0, &pen);
    }
    chart.SetXScale(0, 20);
    chart.SetYScale(0, 14);
    chart.SetGridNum(8, 1);
    chart.SetGridNum(11, 0);
    chart.Scale();
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    QuietGrid(chart);
    chart.SetTrueDashes();
    CRect legend(1255, 1080, 1595, 520);
    chart.SetLegend(1, 0, legend, 1);
    chart.GetLegendType().m_Window.m_Rect = legend;
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    chart.FitLegend();
    chart.DrawLegendEx();
}

void DrawTicks(CDC& dc)
{
    CChartRY chart;
    UseGalleryFonts(chart);
    // The X title would follow the X axis into the plot, over the tick labels: the
    // title names the strain instead.
    chart.CreateChart(kChartRect, kWidePlotRect,
                      "Tensile tests: stress over strain [%], offset by the preload", "",
                      "Stress [MPa]");
    chart.GetXlabel().m_bShow = 0;
    AddCurve(chart, 120, -1.5, 12, 1, "specimen A", 0,
             [](double e) { return 420 * (1 - std::exp(-(e + 1.5) / 1.6)) - 60; });
    AddCurve(chart, 120, -1.5, 12, 3, "specimen B", 0, [](double e) {
        return 380 * (1 - std::exp(-(e + 1.5) / 2.2)) - 40 + 6 * std::sin(e * 3);
    });
    chart.SetGridNum(8, 0);
    chart.SetGridNum(11, 1);
    chart.ScaleChartEx(0, 0, -2, 12);
    chart.ScaleChartEx(1, 0, -100, 400);
    chart.SetTickPercent(0.03);
    // The X axis crosses at zero stress with its labels under it; the Y axis stays at the
    // left edge with its labels outside the plot, so no label meets a curve and the two
    // zeros stand apart.
    // (With the plot's border on, the border is the left axis line and the labels stand
    // at the stored location, which SetYloc clears to 0: it is set to the left edge.)
    chart.SetXloc(2, 0.0);
    chart.SetYloc(0, 0.0);
    chart.m_YAxis.m_dLocation = -2.0;
    BlackAxes(chart);
    chart.SetGridPen(0, PS_SOLID, 0);
    chart.SetGridPen(0, PS_SOLID, 1);
    chart.SetAxisSubPen(0, PS_SOLID, 0);
    chart.SetAxisSubPen(0, PS_SOLID, 1);
    chart.SetAxisSubGridNum(5, 0);
    chart.SetAxisSubGridNum(5, 1);
    CRect legend(1230, 560, 1520, 480);
    chart.SetLegend(1, 0, legend, 1);
    chart.GetLegendType().m_Window.m_Rect = legend;
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    chart.FitLegend();
    chart.DrawLegend();
}

void DrawTopDown(CDC& dc)
{
    CChartRY chart;
    UseGalleryFonts(chart);
    chart.m_bTopDown = 1;
    // A lower plot top leaves room for the title above the X title and labels.
    chart.CreateChart(kChartRect, CRect(190, 960, 1540, 90), "Borehole BH-1",
                      "Temperature [\xC2\xB0"
                      "C]",
                      "Depth [m]");
    CDoubleArray x;
    CDoubleArray y;
    for (int i = 0; i <= 40; ++i) {
        const double depth = i * 5.0;
        y.Add(depth);
        x.Add(8.5 + 0.031 * depth + 1.2 * std::exp(-depth / 15.0) * std::cos(depth / 6.0));
    }
    chart.AddData(x, y, 3, CString("BH-1"), 0);
    chart.SetMarkerStyle(0, 1, 2, nullptr, CSize(5, 5), 0, RGB(220, 0, 0));
    chart.SetXScale(8, 15.4); // the top-down scale raises a fractional maximum: 16
    chart.SetYScale(0, 200);
    chart.SetGridNum(9, 0);
    chart.SetGridNum(11, 1);
    chart.Scale();
    chart.SetXloc(1, 0.0); // X labels and title along the top
    chart.SetYloc(0, 0.0); // depth labels at the left, clear of the profile
    BlackAxes(chart);
    QuietGrid(chart);
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
}

void DrawSecondX(CDC& dc)
{
    // Flow in l/s along the top, the same flow in m3/h under the plot.
    const CRect plot(190, 960, 1540, 230);
    CChartRY chart;
    UseGalleryFonts(chart);
    chart.CreateChart(kChartRect, plot, "Pump curve", "Flow [l/s]", "Head [m]");
    AddCurve(chart, 60, 0, 50, 3, "head", 1, [](double q) { return 42 - 0.012 * q * q; });
    // The one curve of the figure: solid, 1.5 pt, dark blue.
    chart.SetLineType(0, PS_SOLID);
    chart.SetLineThickness(0, 150);
    chart.SetLineColor(0, RGB(0, 70, 160));
    chart.SetGridNum(11, 0);
    chart.SetGridNum(11, 1);
    chart.ScaleChartEx(0, 0, 0, 50);
    chart.ScaleChartEx(1, 0, 0, 50);
    chart.SetXloc(1, 0.0);
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    BlackAxes(chart);
    QuietGrid(chart);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();

    // The overlay: the same rectangles and ranges; a second scale of ticks under the X
    // axis, 0 .. 180 m3/h over 0 .. 50 l/s, labelled every 20 m3/h; nothing of the first
    // chart is painted over.
    CChartRY second;
    UseGalleryFonts(second);
    second.Create2ndX(kChartRect, plot, "", "", "");
    second.SetXScale(chart.GetXMin(), chart.GetXMax());
    second.SetYScale(chart.GetYMin(), chart.GetYMax());
    second.Scale();
    second.SetShowAxis(0, 0);
    second.SetShowAxis(0, 1);
    second.SetShowGrid(false, 0);
    second.SetShowGrid(false, 1);
    second.SetTitleView(false, 0);
    second.SetTitleView(false, 1);
    second.GetTitle().m_bShow = 0;
    second.GetYlabel().m_bShow = 0;
    second.GetXlabel().m_bShow = 0;
    second.m_bHideXLabels = 1;
    second.m_YAxis.m_bShowLabels = 0;
    second.SetTickPercent(0.025);
    second.Set2ndAxisPen(0, PS_SOLID, 0);
    second.Set2ndAxisGridNum(9, 0);
    second.ShowChart(&dc);
    second.Add2ndXtics(0, 50);
    second.AddLabels2ndScale(0, 50, 0, 180, 0, "Flow [m\xC2\xB3/h]");
}

void DrawDense(CDC& dc)
{
    CChartRY chart;
    UseGalleryFonts(chart);
    chart.CreateChart(kChartRect, kWidePlotRect, "Vibration record, 1,000,000 samples", "Time [s]",
                      "Acceleration [g]");
    CDoubleArray x;
    CDoubleArray y;
    const int n = 1000000;
    x.SetSize(n);
    y.SetSize(n);
    unsigned state = 12345u;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
        const double t = i * 1e-5;
        x[i] = t;
        y[i] =
            std::sin(2 * kPi * 0.7 * t) * (0.6 + 0.4 * std::sin(2 * kPi * 3.1 * t)) + 0.35 * noise;
    }
    chart.AddData(x, y, 2, CString("accelerometer"), 0);
    chart.SetLineType(0, PS_SOLID);
    chart.SetGridNum(11, 0);
    chart.SetGridNum(7, 1);
    chart.ScaleChartEx(0, 0, 0, 10);
    chart.ScaleChartEx(1, 0, -1.5, 1.5);
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    QuietGrid(chart);
    chart.SetTicDecimal(1, 1);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
}

bool Render(const std::string& folder, const char* name, const std::function<void(CDC&)>& draw)
{
    bool ok = true;
    const std::string base = folder + "/" + name;
    // The image with classic aliased pixels, and antialiased.
    for (const bool smooth : {false, true}) {
        CDC dc;
        if (!dc.CreateImageDC(kWidth, kHeight)) {
            return false;
        }
        dc.SetAntialias(smooth ? TRUE : FALSE);
        SetChartSpace(dc);
        draw(dc);
        vrk::gdi::ImageSurface* image = dc.GetImageSurface();
        ok = ok && image != nullptr && image->SavePng(base + (smooth ? "_aa.png" : ".png"));
    }
    {
        CDC dc;
        ok = ok && dc.CreateSvgDC((base + ".svg").c_str(), kWidth, kHeight);
        if (ok) {
            SetChartSpace(dc);
            draw(dc);
            ok = dc.DeleteDC() != 0;
        }
    }
    {
        CDC dc;
        // 96 dpi: the page is 600 x 450 points, the image's size on a screen.
        ok = ok && dc.CreatePdfDC((base + ".pdf").c_str(), kWidth, kHeight, 96);
        if (ok) {
            dc.StartDoc(name);
            dc.StartPage();
            SetChartSpace(dc);
            draw(dc);
            dc.EndPage();
            ok = dc.EndDoc() > 0;
        }
    }
    std::printf("%s %s{.png,_aa.png,.svg,.pdf}\n", ok ? "wrote" : "FAILED", base.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    bool ok = true;
    ok = Render(folder, "gallery_series", DrawSeries) && ok;
    ok = Render(folder, "gallery_markers", DrawMarkers) && ok;
    ok = Render(folder, "gallery_ticks", DrawTicks) && ok;
    ok = Render(folder, "gallery_topdown", DrawTopDown) && ok;
    ok = Render(folder, "gallery_second_x", DrawSecondX) && ok;
    ok = Render(folder, "gallery_dense", DrawDense) && ok;
    return ok ? 0 : 1;
}
