// Small fixtures for the multi-series chart tests: data arrays, a recording context with
// fonts of exact synthetic metrics, and the line segments and texts a drawing produced.
#pragma once

#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace chartry_test {

inline CDoubleArray Values(std::initializer_list<double> values)
{
    CDoubleArray a;
    for (double v : values) {
        a.Add(v);
    }
    return a;
}

inline void AddSeries(CChartRY& chart, std::initializer_list<double> x,
                      std::initializer_list<double> y, int pen = 1, const char* name = "s",
                      unsigned int smooth = 0)
{
    CDoubleArray xa = Values(x);
    CDoubleArray ya = Values(y);
    chart.AddData(xa, ya, pen, CString(name), smooth);
}

// Fonts of the synthetic engine with a cell height of h logical units (in a text-mode
// context): extents h high and h / 2 wide per character, external leading 0. The chart
// keeps them when shown.
inline void UseSyntheticFonts(CChartRY& chart, int h)
{
    CFont title;
    CFont spare;
    CFont label;
    title.CreateFont(h, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, vrk::gdi::kSyntheticFaceName);
    spare.CreateFont(h, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, vrk::gdi::kSyntheticFaceName);
    label.CreateFont(h, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, vrk::gdi::kSyntheticFaceName);
    chart.SetupFonts(title, spare, label);
    chart.m_bRecreateFonts = 0;
}

// A chart over a recording context of 1200 x 1200 pixels in text mode, so logical and
// device units agree; its plot (100, 1100, 1100, 100) maps X = 100 + 1000 (x - xmin) /
// (xmax - xmin) and Y likewise.
struct RecordedChart
{
    CDC dc;
    CChartRY chart;

    explicit RecordedChart(int dpi = 96)
    {
        dc.CreateRecordingDC(1200, 1200, dpi);
        chart.SetChartRect(CRect(0, 1200, 1200, 0));
        chart.SetPlotRect(CRect(100, 1100, 1100, 100));
        UseSyntheticFonts(chart, 20);
        chart.SetCDC(&dc);
    }
    void Range(double x0, double x1, double y0, double y1)
    {
        chart.SetXScale(x0, x1);
        chart.SetYScale(y0, y1);
        chart.Scale();
    }
    vrk::gdi::RecordingSurface& Recording() { return *dc.GetRecording(); }
    void Clear() { Recording().Clear(); }
};

// One drawn line segment (LineTo) in logical units, with the colour of its pen.
struct Segment
{
    CPoint from;
    CPoint to;
    COLORREF color;
};

inline std::vector<Segment> Segments(const vrk::gdi::RecordingSurface& rec)
{
    std::vector<Segment> out;
    for (const vrk::gdi::RecordedItem* item : rec.ItemsOf("LineTo")) {
        if (item->logical.size() == 2) {
            out.push_back(Segment{CPoint(item->logical[0].x, item->logical[0].y),
                                  CPoint(item->logical[1].x, item->logical[1].y),
                                  item->logPen.lopnColor});
        }
    }
    return out;
}

inline std::vector<Segment> SegmentsOfColor(const vrk::gdi::RecordingSurface& rec, COLORREF color)
{
    std::vector<Segment> out;
    for (const Segment& s : Segments(rec)) {
        if (s.color == color) {
            out.push_back(s);
        }
    }
    return out;
}

struct Text
{
    std::string text;
    CPoint at;
};

inline std::vector<Text> Texts(const vrk::gdi::RecordingSurface& rec)
{
    std::vector<Text> out;
    for (const vrk::gdi::RecordedItem* item : rec.ItemsOf("TextOut")) {
        CPoint at;
        if (!item->logical.empty()) {
            at = CPoint(item->logical[0].x, item->logical[0].y);
        }
        out.push_back(Text{item->text, at});
    }
    return out;
}

inline bool Contains(const std::vector<Segment>& segments, CPoint from, CPoint to)
{
    for (const Segment& s : segments) {
        if (s.from == from && s.to == to) {
            return true;
        }
    }
    return false;
}

} // namespace chartry_test
