// Draws a multi-series chart built from the input: surface (image, recording or SVG),
// mapping, rectangles, ranges, scaling mode, grid counts, minor grids, tick decimals, axis
// location modes, tick percents, grid and series pens, marker shapes and sizes, smoothing,
// and data mixing NaN, infinities, values near the ends of the double range, -0.0 and equal
// values. Run with -timeout and -rss_limit_mb: drawing must end, in memory bounded by the
// surface, without undefined behaviour, and scaling finite data must give finite ranges.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/gdi/DC.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

double Value(FuzzedDataProvider& in)
{
    static const double kSpecial[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e308,
        -1e308,
        kMax,
        -kMax,
        -0.0,
        0.0,
        1.0,
        std::numeric_limits<double>::denorm_min(),
        1e-300,
    };
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return kSpecial[in.ConsumeIntegralInRange<size_t>(0, std::size(kSpecial) - 1)];
    case 1:
        return in.ConsumeFloatingPoint<double>();
    default:
        return static_cast<double>(in.ConsumeIntegralInRange(-1000, 1000));
    }
}

// Mostly ordinary counts and sizes, sometimes anything an int holds.
int Count(FuzzedDataProvider& in, int ordinary)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, ordinary) : in.ConsumeIntegral<int>();
}

CRect Rect(FuzzedDataProvider& in, int w, int h)
{
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        return CRect(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                     in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
    }
    const int l = in.ConsumeIntegralInRange(-w, w);
    const int t = in.ConsumeIntegralInRange(-h, 2 * h);
    const int r = in.ConsumeIntegralInRange(-w, 2 * w);
    const int b = in.ConsumeIntegralInRange(-h, 2 * h);
    return CRect(l, t, r, b);
}

bool Finite(const CChartRY& c)
{
    return std::isfinite(c.m_XAxis.m_dMin) && std::isfinite(c.m_XAxis.m_dMax) &&
           std::isfinite(c.m_YAxis.m_dMin) && std::isfinite(c.m_YAxis.m_dMax);
}

bool AllFinite(const CChartRY& c)
{
    for (int i = 0; i < const_cast<CChartRY&>(c).GetDataSerials(); ++i) {
        CDataSerial* s = const_cast<CChartRY&>(c).GetDataSerialAt(i);
        for (const CDoubleArray* a : {&s->m_XArray, &s->m_YArray}) {
            for (int j = 0; j < a->GetSize(); ++j) {
                if (!std::isfinite(a->GetData()[j])) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

// The font libraries fill process-long caches on first use; filled here, they no longer
// make every input look like a leak (and run the slow leak check).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (int surface = 0; surface < 3; ++surface) {
        CDC dc;
        const BOOL made = surface == 0   ? dc.CreateImageDC(200, 200)
                          : surface == 1 ? dc.CreateRecordingDC(200, 200)
                                         : dc.CreateSvgDC("/dev/null", 200, 200);
        if (!made) {
            continue;
        }
        CChartRY chart;
        chart.SetChartRect(CRect(0, 0, 200, 200));
        chart.SetPlotRect(CRect(20, 20, 180, 180));
        CDoubleArray x;
        CDoubleArray y;
        x.Add(0);
        x.Add(1);
        y.Add(1);
        y.Add(0);
        chart.AddData(x, y, 1, CString("warm"), 0);
        chart.ScaleChart(2);
        chart.ShowChart(&dc);
        chart.DrawDataSerials();
        chart.DrawLegend();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static vrk::core::testing::MessageBoxRecorder boxes;
    boxes.Clear();
    FuzzedDataProvider in(data, size);

    const int surface = in.ConsumeIntegralInRange(0, 2);
    const int w = in.ConsumeIntegralInRange(1, 320);
    const int h = in.ConsumeIntegralInRange(1, 320);
    CDC dc;
    const BOOL made = surface == 0   ? dc.CreateImageDC(w, h)
                      : surface == 1 ? dc.CreateRecordingDC(w, h)
                                     : dc.CreateSvgDC("/dev/null", w, h);
    if (!made) {
        return 0;
    }
    const int stretch = in.ConsumeIntegralInRange(0, 7);
    if (stretch <= 1) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(Count(in, 4000), Count(in, 4000));
        dc.SetViewportExt(Count(in, 4000), Count(in, 4000));
    } else if (stretch == 2) {
        // One axis stretched up to a billion units over the picture, either way round.
        dc.SetMapMode(MM_ANISOTROPIC);
        const int units = in.ConsumeIntegralInRange(1, 1000000000);
        const bool vertical = in.ConsumeBool();
        dc.SetWindowExt(vertical ? in.ConsumeIntegralInRange(1, 4000) : units,
                        vertical ? units : in.ConsumeIntegralInRange(1, 4000));
        dc.SetViewportExt(in.ConsumeBool() ? w : -w, in.ConsumeBool() ? h : -h);
        dc.SetViewportOrg(in.ConsumeIntegralInRange(-w, 2 * w),
                          in.ConsumeIntegralInRange(-h, 2 * h));
    }

    CChartRY chart;
    chart.SetChartRect(Rect(in, w, h));
    chart.SetPlotRect(Rect(in, w, h));
    chart.SetXScale(Value(in), Value(in));
    chart.SetYScale(Value(in), Value(in));
    chart.m_nFontScale = Count(in, 20);
    chart.m_nFontSize = Count(in, 40);
    chart.m_bTopDown = in.ConsumeBool();
    chart.m_PlotWnd.m_bBorder = in.ConsumeBool();
    for (int axis = 0; axis < 2; ++axis) {
        chart.SetGridNum(Count(in, 40), axis);
        chart.SetAxisSubGridNum(Count(in, 20), axis);
        chart.SetShowGrid(in.ConsumeBool(), axis);
        chart.SetShowSubGrid(in.ConsumeBool(), axis);
        chart.SetShowAxis(in.ConsumeBool(), axis);
        chart.SetTitleView(in.ConsumeBool(), axis);
        chart.SetTicDecimal(in.ConsumeIntegral<short>(), axis);
        chart.SetGridPen(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegralInRange(0, 6), axis);
        chart.SetAxisSubPen(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegralInRange(0, 6), axis);
    }
    chart.SetXloc(in.ConsumeIntegralInRange<short>(-1, 4), Value(in));
    chart.SetYloc(in.ConsumeIntegralInRange<short>(-1, 4), Value(in));
    chart.SetTickPercent(in.ConsumeBool() ? in.ConsumeProbability<double>() : Value(in));
    chart.Set2ndAxisGridNum(Count(in, 40), 0);
    chart.m_SecondXAxis.m_bShowGrid = in.ConsumeBool();

    const int series = in.ConsumeIntegralInRange(0, 4);
    for (int s = 0; s < series; ++s) {
        const int n = in.ConsumeIntegralInRange(0, 200);
        CDoubleArray x;
        CDoubleArray y;
        const bool equal = in.ConsumeIntegralInRange(0, 7) == 0;
        const double same = Value(in);
        for (int i = 0; i < n && in.remaining_bytes() > 0; ++i) {
            x.Add(equal ? same : Value(in));
            y.Add(Value(in));
        }
        chart.AddData(x, y, in.ConsumeIntegralInRange(-1, 9), CString("s"),
                      in.ConsumeIntegralInRange(0u, 3u));
        const int style = in.ConsumeIntegralInRange(-1, 6);
        chart.SetLineType(s, style);
        int width =
            in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 3000) : in.ConsumeIntegral<int>();
        // The chart's own dash walk over wide dashed lines is bounded by what the context
        // shows, grown by the pen's width, and on stretched mappings by the device points
        // its segments cross: dashed pens up to 30 points wide, so that the walk meets
        // points mapped far outside the plot and dashes far shorter than a pixel.
        if (style >= 1 && style <= 4) {
            width = in.ConsumeIntegralInRange(0, 3000);
        }
        chart.SetLineThickness(s, width);
        LOGPEN pen{static_cast<UINT>(in.ConsumeIntegralInRange(0, 6)),
                   {in.ConsumeIntegralInRange(0, 40), 0},
                   in.ConsumeIntegral<uint32_t>() & 0xFFFFFF};
        CSize marker(Count(in, 40), Count(in, 40));
        chart.SetMarkerStyle(s, in.ConsumeBool(), in.ConsumeIntegralInRange(0u, 7u), &pen, marker,
                             in.ConsumeBool(), in.ConsumeIntegral<uint32_t>() & 0xFFFFFF);
    }

    const int mode = in.ConsumeIntegralInRange(-1, 8);
    const bool wasFinite = Finite(chart);
    const bool whole = in.ConsumeBool();
    if (whole) {
        chart.ScaleChart(mode);
    } else {
        chart.ScaleChartEx(0, in.ConsumeIntegral<uint8_t>(), Value(in), Value(in));
        chart.ScaleChartEx(1, in.ConsumeIntegral<uint8_t>(), Value(in), Value(in));
    }
    // Finite ranges scaled from finite data stay finite.
    if (whole && wasFinite && AllFinite(chart) && !Finite(chart)) {
        std::abort();
    }

    chart.ShowChart(&dc);
    chart.Add2ndXtics(chart.GetXMin(), chart.GetXMax());
    chart.AddLabels2ndAxis(chart.GetXMin(), chart.GetXMax());
    chart.DrawDataSerials();
    if (in.ConsumeBool()) {
        chart.DrawLegend();
    } else {
        chart.DrawLegendEx();
    }
    return 0;
}
