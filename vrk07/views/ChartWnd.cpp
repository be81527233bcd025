/*
 * Shows a chart in a window and lets the user zoom, pan, read values, copy the data and save
 * pictures. Layout derives the chart's rectangles from the view size, and ClientToData and
 * DataToClient convert between pixels and data for the mouse code. Changes of range or size clear
 * m_bCacheValid, so that the next OnPaint redraws the chart into m_cache; other mouse moves only
 * repaint the overlay on top of it. The first zoom or pan saves the host's grid counts and
 * decimals, which ResetView puts back. DrawAll serves both the screen and the saved files.
 */
#include <vrk07/views/ChartWnd.h>

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/ui/ClipboardApi.h>
#include <vrk07/platform/ui/FileDialog.h>
#include <vrk07/platform/ui/Menu.h>
#include <vrk07/views/ChartFile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kMinZoomPixels = 5;  // a smaller drag is a click
constexpr double kWheelStep = 0.8; // one notch in: 80 % of the range

// A step of 1, 2, 2.5 or 5 times a power of ten, at least raw; mantissa returns which.
double NiceStep(double raw, double& mantissa)
{
    // raw must be positive. p is the power of ten at or below it: 37 gives p = 10 and m = 3.7, so
    // the step is 5 * 10 = 50.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / p;
    static const double kSteps[] = {1.0, 2.0, 2.5, 5.0, 10.0};
    for (double s : kSteps) {
        // The tolerance keeps a value that rounding left just above a step, such as
        // 2.0000000000000004, from jumping to the next one.
        if (m <= s * (1.0 + 1e-9)) {
            // Ten times p is once the next power of ten, so its mantissa is reported as 1.
            mantissa = s == 10.0 ? 1.0 : s;
            return s * p;
        }
    }
    mantissa = 1.0;
    return 10.0 * p;
}

// Digits after the decimal point that show every multiple of step.
int DecimalsFor(double step, double mantissa)
{
    // A step of 0.05 gives ceil(1.30) = 2 digits. Subtracting 1e-9 stops rounding noise from
    // adding a digit to an exact power of ten.
    int d = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // 2.5 needs one digit more than its power of ten: 0.25 gives 1 + 1 = 2. This must precede the
    // clamp, so that 25 gives -1 + 1 = 0 and not 1.
    if (mantissa == 2.5)
        ++d;
    return std::clamp(d, 0, 15);
}

CString Number(double v)
{
    CString s;
    s.Format("%.6g", v);
    return s;
}

} // namespace

CChartWnd::CChartWnd() = default;
CChartWnd::~CChartWnd() = default;

BOOL CChartWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, "", dwStyle, rect, pParentWnd, nID);
}

void CChartWnd::ChartChanged(BOOL bRescale)
{
    // Rescaling replaces a zoomed range and forgets the saved host values, so the next zoom or pan
    // saves the chart's settings of that moment. Without it, range and saved values stay and only
    // the layout is redone.
    if (bRescale) {
        m_Chart.ScaleChart(m_nScaleMode);
        m_bHostSaved = false;
    }
    Layout();
    m_bCacheValid = false;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Layout and mapping

void CChartWnd::SetViewSize(int cx, int cy)
{
    // Works without a window, so it requests no repaint; OnSize does that.
    m_cx = std::max(cx, 0);
    m_cy = std::max(cy, 0);
    Layout();
    m_bCacheValid = false;
}

void CChartWnd::Layout()
{
    const int chartHeight = m_cy - m_nStatusHeight;
    // Below 16 pixels either way the previous rectangles stay in force. RenderCache uses the same
    // limit and draws nothing then.
    if (m_cx < 16 || chartHeight < 16)
        return;
    // Used only for its geometry, so that the screen and a saved file share one layout.
    CChartFile file;
    file.m_nWidth = m_cx;
    file.m_nHeight = chartHeight;
    const bool legend = m_Chart.GetLegendType().m_bShow != 0;
    m_Chart.SetChartRect(file.GetChartRect());
    CRect plot = file.GetPlotRect(legend);
    // Y points up, so adding raises the bottom edge: 130 becomes 214. The minimum keeps it at
    // least 2 units under the top.
    if (m_bSecondX)
        plot.bottom = std::min(plot.top - 2, plot.bottom + 2 * 42); // room for the second scale
    m_Chart.SetPlotRect(plot);
    if (legend) {
        const CRect r = file.GetLegendRect(m_Chart.GetDataSerials());
        m_Chart.SetLegendRect(r);
    }
    // GetFontSize assumes a font scale of 1. Scale comes last, after the rectangles it has to fit
    // are set.
    m_Chart.m_nFontScale = 1;
    m_Chart.m_nFontSize = file.GetFontSize();
    m_Chart.Scale();
}

CRect CChartWnd::GetPlotClientRect() const
{
    // Halves logical units to pixels and flips Y, so that top is less than bottom as PtInRect
    // expects. For an 800 x 600 chart area without legend or second scale: left 95, top 600 - 545
    // = 55, right 770, bottom 535.
    const CRect& p = const_cast<CChartRY&>(m_Chart).GetPlotRect();
    const int h = m_cy - m_nStatusHeight;
    return CRect(p.left / 2, h - p.top / 2, p.right / 2, h - p.bottom / 2);
}

CDoublePoint CChartWnd::ClientToData(CPoint pt)
{
    // The chart's space has two logical units to a pixel, Y up, over the area above the
    // status line; solved in doubles so that a zoom keeps sub-unit precision.
    const int h = m_cy - m_nStatusHeight;
    const double lx = 2.0 * pt.x;
    const double ly = 2.0 * (h - pt.y);
    const CPoint o = m_Chart.GetViewOrigin();
    const AxisType& xa = m_Chart.GetXaxisType();
    const AxisType& ya = m_Chart.GetYaxisType();
    CDoublePoint d;
    // With origin 190, minimum 0 and 10 units per data unit, pixel 145 is logical 290 and gives
    // (290 - 190) / 10 = 10. An axis with no scale yet returns its minimum instead of dividing by
    // zero.
    d.x = xa.m_dScale != 0 ? xa.m_dMin + (lx - o.x) / xa.m_dScale : xa.m_dMin;
    d.y = ya.m_dScale != 0 ? ya.m_dMin + (ly - o.y) / ya.m_dScale : ya.m_dMin;
    return d;
}

CPoint CChartWnd::DataToClient(double x, double y)
{
    const int h = m_cy - m_nStatusHeight;
    // The logical point is in whole units, so the result is only good to a pixel. That suits
    // drawing and hit tests; ranges are computed with ClientToData.
    const CPoint l = m_Chart.TransPhyToLog(x, y);
    return CPoint(l.x / 2, h - l.y / 2);
}

// ---------------------------------------------------------------------------
// Zoom and pan

void CChartWnd::RememberHostScale()
{
    // Saves once until ResetView or a rescale. A second save would replace the host's values with
    // those a zoom has set.
    if (m_bHostSaved)
        return;
    m_bHostSaved = true;
    m_hostGrids[0] = m_Chart.GetXaxisType().m_nGridNum;
    m_hostGrids[1] = m_Chart.GetYaxisType().m_nGridNum;
    m_hostDecimals[0] = m_Chart.GetXaxisType().m_nTicDecimal;
    m_hostDecimals[1] = m_Chart.GetYaxisType().m_nTicDecimal;
}

void CChartWnd::SetRange(int axis, double lo, double hi, bool bOutward)
{
    // Written as !(hi > lo) so that NaN is refused too. A refused range leaves the axis as it is.
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    // The limit is relative: near 1000 a range narrower than 1e-9 is refused.
    const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
    // Closer than the doubles can tell apart in a few hundred pixels: go no deeper.
    if (hi - lo < magnitude * 1e-12 || hi - lo > 1e300)
        return;
    RememberHostScale();
    // Counts from the host's grid lines, not the current ones, so repeated zooms keep a similar
    // density. With 6 lines, 1.3 to 8.9 gives 7.6 / 5 = 1.52 and a step of 2. Outward that becomes
    // 0 to 10 with 6 lines; to the nearest steps it becomes 2 to 8 with 4.
    const int intervals = std::clamp(m_hostGrids[axis] - 1, 2, 20);
    double mantissa = 1.0;
    const double step = NiceStep((hi - lo) / intervals, mantissa);
    // A rectangle is kept whole (ends rounded outward); a wheel step rounds to the nearest
    // steps, so that zooming in always narrows the range.
    const double first =
        bOutward ? std::floor(lo / step + 1e-9) * step : std::round(lo / step) * step;
    const double last =
        bOutward ? std::ceil(hi / step - 1e-9) * step : std::round(hi / step) * step;
    // Both ends may round to the same step, which would leave an empty axis.
    if (!(last > first))
        return;
    const int grids = std::clamp(static_cast<int>(std::lround((last - first) / step)) + 1, 2, 41);
    m_Chart.SetGridNum(grids, axis);
    m_Chart.SetTicDecimal(DecimalsFor(step, mantissa), axis);
    m_Chart.ScaleChartEx(axis, 0, first, last);
}

BOOL CChartWnd::ZoomToRect(const CRect& rect)
{
    // Normalizing allows a drag in any direction.
    CRect r = rect;
    r.NormalizeRect();
    if (r.Width() < kMinZoomPixels || r.Height() < kMinZoomPixels)
        return FALSE;
    // Both corners are converted before the first SetRange, because that changes the scale
    // ClientToData reads. Sorting the values afterwards covers axes that run either way.
    const CDoublePoint a = ClientToData(CPoint(r.left, r.top));
    const CDoublePoint b = ClientToData(CPoint(r.right, r.bottom));
    SetRange(0, std::min(a.x, b.x), std::max(a.x, b.x), true);
    SetRange(1, std::min(a.y, b.y), std::max(a.y, b.y), true);
    m_bCacheValid = false;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
    // TRUE says the rectangle was large enough; SetRange may still have kept an axis unchanged.
    return TRUE;
}

void CChartWnd::ZoomAt(CPoint pt, double factor, int axes)
{
    // A factor below 1 narrows the range, above 1 widens it. Zero, negative, NaN and infinite
    // factors change nothing.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const CDoublePoint c = ClientToData(pt);
    for (int axis = 0; axis < 2; ++axis) {
        // Bit 0 selects X and bit 1 selects Y, so 3 means both.
        if (!(axes & (1 << axis)))
            continue;
        const double lo = axis == 0 ? m_Chart.GetXMin() : m_Chart.GetYMin();
        const double hi = axis == 0 ? m_Chart.GetXMax() : m_Chart.GetYMax();
        const double at = axis == 0 ? c.x : c.y;
        // Both ends move in proportion to their distance from the cursor. For 0 to 10 with the
        // cursor at 4 and factor 0.8 that asks for 0.8 to 8.8; with 5 intervals the step is 2 and
        // the range becomes 0 to 8.
        SetRange(axis, at - (at - lo) * factor, at + (hi - at) * factor, false);
        // Read back from the chart, since SetRange may have rounded or refused. The retry starts
        // from the saved lo and hi, so the factor is not applied twice.
        const double width = axis == 0 ? m_Chart.GetXMax() - m_Chart.GetXMin()
                                       : m_Chart.GetYMax() - m_Chart.GetYMin();
        // Rounding to the nearest steps may undo a small zoom out: then round outward.
        if (factor > 1 && width <= hi - lo)
            SetRange(axis, at - (at - lo) * factor, at + (hi - at) * factor, true);
    }
    m_bCacheValid = false;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CChartWnd::PanBy(CSize pixels)
{
    // The difference of two converted points turns pixels into data units with the right sign for
    // each axis.
    const CDoublePoint a = ClientToData(CPoint(0, 0));
    const CDoublePoint b = ClientToData(CPoint(pixels.cx, pixels.cy));
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The range moves by whole rounded steps only where the step allows; panning keeps the
    // grid count and decimals and shifts both ends alike.
    RememberHostScale();
    // Subtracting makes the picture follow the mouse: at 0.1 per pixel, a move of 50 to the right
    // turns 0 to 10 into -5 to 5. An axis without movement is not touched.
    if (pixels.cx != 0)
        m_Chart.ScaleChartEx(0, 0, m_Chart.GetXMin() - dx, m_Chart.GetXMax() - dx);
    if (pixels.cy != 0)
        m_Chart.ScaleChartEx(1, 0, m_Chart.GetYMin() - dy, m_Chart.GetYMax() - dy);
    m_bCacheValid = false;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CChartWnd::ResetView()
{
    // Without a saved state the grid settings are still the host's, and only the range is scaled
    // again.
    if (m_bHostSaved) {
        for (int axis = 0; axis < 2; ++axis) {
            m_Chart.SetGridNum(m_hostGrids[axis], axis);
            m_Chart.SetTicDecimal(m_hostDecimals[axis], axis);
        }
        m_bHostSaved = false;
    }
    m_Chart.ScaleChart(m_nScaleMode);
    m_bCacheValid = false;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Readout

BOOL CChartWnd::FindNearestPoint(CPoint pt, int radius, int& series, int& index)
{
    // Stays -1 when nothing is found, which callers use as "no point".
    series = -1;
    index = -1;
    // Distances are compared squared, which needs no square root.
    const double limit = static_cast<double>(radius) * radius;
    double best = std::numeric_limits<double>::infinity();
    // The X range the search circle covers, in data units; the ends may come out in either order.
    const CDoublePoint lo = ClientToData(CPoint(pt.x - radius, pt.y));
    const CDoublePoint hi = ClientToData(CPoint(pt.x + radius, pt.y));
    const double xLo = std::min(lo.x, hi.x);
    const double xHi = std::max(lo.x, hi.x);
    const CRect plot = GetPlotClientRect();
    for (int s = 0; s < m_Chart.GetDataSerials(); ++s) {
        CDataSerial* serial = m_Chart.GetDataSerialAt(s);
        if (serial == nullptr)
            continue;
        const int n = serial->GetCount();
        const double* x = serial->GetXData();
        const double* y = serial->GetYData();
        if (n <= 0 || x == nullptr || y == nullptr)
            continue;
        // Ascending X (the usual case) narrows the search to the points near the cursor.
        int first = 0;
        int last = n;
        // Looking at up to 64 points and the two ends is cheap enough for each mouse move. With x
        // = 0, 1, 2 and so on and a range of 9.5 to 12.5, only indexes 10 to 12 are searched. A
        // slice that proves unsorted falls back to the whole series.
        if (std::is_sorted(x, x + std::min(n, 64)) && x[0] <= x[n - 1]) {
            first = static_cast<int>(std::lower_bound(x, x + n, xLo) - x);
            last = static_cast<int>(std::upper_bound(x, x + n, xHi) - x);
            if (!std::is_sorted(x + first, x + last)) {
                first = 0;
                last = n;
            }
        }
        for (int i = first; i < last; ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
                continue;
            const CPoint p = DataToClient(x[i], y[i]);
            // PtInRect leaves out the right and bottom edges, where the last points of a series
            // often lie; the second test lets them in.
            if (!plot.PtInRect(p) && !(p.x == plot.right || p.y == plot.bottom))
                continue;
            const double ddx = p.x - pt.x;
            const double ddy = p.y - pt.y;
            const double d = ddx * ddx + ddy * ddy;
            // The strict comparison keeps the first of several points at equal distance, such as
            // those on one pixel.
            if (d <= limit && d < best) {
                best = d;
                series = s;
                index = i;
            }
        }
    }
    return series >= 0 ? TRUE : FALSE;
}

CString CChartWnd::GetReadout(CPoint pt)
{
    const CDoublePoint d = ClientToData(pt);
    CString text = "x = " + Number(d.x) + "   y = " + Number(d.y);
    int s = -1;
    int i = -1;
    // The same 12 pixels as in OnMouseMove, so that the text names the point that gets the ring.
    if (FindNearestPoint(pt, 12, s, i)) {
        CDataSerial* serial = m_Chart.GetDataSerialAt(s);
        CString name = serial->m_strName;
        if (name.IsEmpty())
            name.Format("Series %d", s + 1);
        text += "      " + name + " [" + Number(i) + "]: (" + Number(serial->GetXData()[i]) + ", " +
                Number(serial->GetYData()[i]) + ")";
    }
    return text;
}

void CChartWnd::SetStatus(const CString& text)
{
    // Only stores the text; it appears at the next paint.
    m_strStatus = text;
}

// ---------------------------------------------------------------------------
// Output

CString CChartWnd::GetDataText()
{
    std::string out;
    for (int s = 0; s < m_Chart.GetDataSerials(); ++s) {
        CDataSerial* serial = m_Chart.GetDataSerialAt(s);
        if (serial == nullptr)
            continue;
        CString name = serial->m_strName;
        if (name.IsEmpty())
            name.Format("Series %d", s + 1);
        // Each series becomes a header line and tab-separated X and Y lines, with an empty line
        // between series.
        out += std::string("X\t") + static_cast<const char*>(name) + "\n";
        for (int i = 0; i < serial->GetCount(); ++i) {
            CString line;
            // 17 significant digits let a reader get back the same double; Number's six are for
            // display only.
            line.Format("%.17g\t%.17g\n", serial->GetXData()[i], serial->GetYData()[i]);
            out += static_cast<const char*>(line);
        }
        if (s + 1 < m_Chart.GetDataSerials())
            out += "\n";
    }
    return CString(std::string_view(out));
}

void CChartWnd::DrawChart(CDC& dc, int cx, int cy)
{
    CChartFile file;
    // The logical space must match the size Layout worked with, while cx and cy are the target's
    // pixels. A different target size therefore scales the same picture. The minimum of 16 avoids
    // a zero extent.
    file.m_nWidth = std::max(m_cx, 16);
    file.m_nHeight = std::max(m_cy - m_nStatusHeight, 16);
    file.SetSpace(dc, cx, cy);
    dc.SetAntialias(m_bAntialias);
    DrawAll(dc);
}

void CChartWnd::DrawAll(CDC& dc)
{
    // Must come first: it receives the context, and the m_Chart calls that follow take none.
    m_Chart.ShowChart(&dc);
    m_Chart.DrawDataSerials();
    if (m_Chart.GetLegendType().m_bShow != 0)
        m_Chart.DrawLegend();
    if (m_bSecondX)
        DrawSecondScale(dc);
}

void CChartWnd::DrawSecondScale(CDC& dc)
{
    const double x0 = m_Chart.GetXMin();
    const double x1 = m_Chart.GetXMax();
    const double f = m_dSecondXFactor;
    // A factor of zero would collapse the scale and be divided by further down.
    if (!(x1 > x0) || !std::isfinite(f) || f == 0)
        return;
    // Round values of the second scale inside the X range, ticked where they fall.
    const double lo = std::min(x0 * f, x1 * f);
    const double hi = std::max(x0 * f, x1 * f);
    double mantissa = 1.0;
    // For X from 0 to 10 and a factor of 2.54 the scale runs to 25.4; 25.4 / 5 = 5.08 gives a step
    // of 10. The ends round inward to 0 and 20, so count is 2.
    const double step = NiceStep((hi - lo) / 5, mantissa);
    const double from = std::ceil(lo / step - 1e-9) * step;
    const double to = std::floor(hi / step + 1e-9) * step;
    const int count = static_cast<int>(std::lround((to - from) / step));
    if (count < 1)
        return;
    CChartRY second;
    second.m_nFontScale = m_Chart.m_nFontScale;
    second.m_nFontSize = m_Chart.m_nFontSize;
    // The overlay's plot reaches below the first X labels and title: its axis runs there.
    CRect plot = m_Chart.GetPlotRect();
    // Y points up, so this moves the edge down by 46 pixels, into the room Layout made by raising
    // the plot.
    plot.bottom -= 2 * 46;
    second.Create2ndX(m_Chart.GetChartRect(), plot, "", "", "");
    // The overlay takes the main chart's X range, so that a value v of the second scale falls at v
    // / f.
    second.SetXScale(x0, x1);
    second.SetYScale(m_Chart.GetYMin(), m_Chart.GetYMax());
    second.m_bTopDown = m_Chart.m_bTopDown;
    second.Scale();
    // Everything but the second axis is switched off, or the overlay would draw it again over the
    // main chart.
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
    second.Set2ndAxisGridNum(count, 0);
    second.ShowChart(&dc);
    // Positions are in the main chart's X units, labels in the second scale's: in the example 20
    // stands at 20 / 2.54 = 7.87.
    second.Add2ndXtics(from / f, to / f);
    second.AddLabels2ndScale(from / f, to / f, from, to, DecimalsFor(step, mantissa),
                             m_strSecondXTitle);
}

BOOL CChartWnd::SaveAs(const std::string& path, std::string& error)
{
    CChartFile file;
    // The picture has the size of the chart area, without the status line, and shows the current
    // zoom.
    file.m_nWidth = std::max(m_cx, 16);
    file.m_nHeight = std::max(m_cy - m_nStatusHeight, 16);
    file.m_bAntialias = m_bAntialias != FALSE;
    return file.Write(
               path, [&](CDC& dc) { DrawAll(dc); }, error)
               ? TRUE
               : FALSE;
}

BOOL CChartWnd::CopyData()
{
    // Built before the clipboard is opened, so that other programs are not kept waiting meanwhile.
    const CString text = GetDataText();
    if (!::OpenClipboard(m_hWnd))
        return FALSE;
    ::EmptyClipboard();
    const std::size_t n = static_cast<std::size_t>(text.GetLength());
    // CF_TEXT needs the terminating zero, hence n + 1, and SetClipboardData needs movable memory.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, n + 1);
    BOOL ok = FALSE;
    if (mem != nullptr) {
        if (char* p = static_cast<char*>(::GlobalLock(mem))) {
            std::memcpy(p, text.GetString(), n + 1);
            ::GlobalUnlock(mem);
            ok = ::SetClipboardData(CF_TEXT, mem) != nullptr;
        }
        // After a successful SetClipboardData the system owns the memory; it may be freed here
        // only on failure.
        if (!ok)
            ::GlobalFree(mem);
    }
    ::CloseClipboard();
    return ok;
}

BOOL CChartWnd::RunCommand(UINT nID)
{
    std::string error;
    // With a save folder set, the picture goes there as "chart" plus the extension and no dialog
    // appears. The "." only fills a path that the dialog's answer replaces.
    const std::string folder = m_strSaveFolder.empty() ? std::string(".") : m_strSaveFolder;
    switch (nID) {
    case ID_CHART_COPY_DATA:
        SetStatus(CopyData() ? "The data is on the clipboard"
                             : "The clipboard could not be opened");
        break;
    case ID_CHART_SAVE_PNG:
    case ID_CHART_SAVE_SVG:
    case ID_CHART_SAVE_PDF: {
        static const char* const kExt[] = {".png", ".svg", ".pdf"};
        static const char* const kFilter[] = {
            "PNG files (*.png)|*.png||", "SVG files (*.svg)|*.svg||", "PDF files (*.pdf)|*.pdf||"};
        // Relies on the three save IDs being consecutive in the order PNG, SVG, PDF, like both
        // tables.
        const int k = static_cast<int>(nID - ID_CHART_SAVE_PNG);
        std::string path = folder + "/chart" + kExt[k];
        if (m_strSaveFolder.empty()) {
            // Interactively the user names the file.
            CFileDialog dlg(FALSE, kExt[k] + 1, (std::string("chart") + kExt[k]).c_str(),
                            OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter[k], this);
            // Cancelling leaves the status text alone and still counts as a handled command.
            if (dlg.DoModal() != IDOK)
                break;
            path = static_cast<const char*>(dlg.GetPathName());
        }
        const CString shown(path.c_str());
        SetStatus(SaveAs(path, error) ? "Saved " + shown : CString(error.c_str()));
        break;
    }
    case ID_CHART_RESET:
        ResetView();
        break;
    case ID_CHART_PROPERTIES:
        // The layout is redone because the edit may have shown or hidden the legend; the current
        // range is kept.
        if (EditChartProperties())
            ChartChanged(FALSE);
        break;
    default:
        // Only an unknown ID gives FALSE, which makes OnCommand pass it to the base class. A
        // failed save or copy returns TRUE and reports in the status line.
        return FALSE;
    }
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CChartWnd::CanEditChartProperties() const
{
    // Decides whether the menu item is enabled; RunCommand does not ask it.
    return TRUE;
}

BOOL CChartWnd::EditChartProperties()
{
    // The sheet edits the chart's records and series patterns; OK gives 1.
    return m_Chart.EditProperties() == 1 ? TRUE : FALSE;
}

BOOL CChartWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (RunCommand(LOWORD(wParam)))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------
// Window

void CChartWnd::RenderCache()
{
    const int h = m_cy - m_nStatusHeight;
    // The old bitmap may have another size. When the new one cannot be made, m_bCacheValid stays
    // false and OnPaint skips the copy.
    m_cache.DeleteObject();
    if (m_cx < 16 || h < 16)
        return;
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    if (!m_cache.CreateCompatibleBitmap(&mem, m_cx, h))
        return;
    CBitmap* old = mem.SelectObject(&m_cache);
    DrawChart(mem, m_cx, h);
    // A bitmap can be selected into only one context at a time, and OnPaint selects this one next.
    mem.SelectObject(old);
    m_bCacheValid = true;
}

void CChartWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_bCacheValid)
        RenderCache();
    const int h = m_cy - m_nStatusHeight;
    if (m_bCacheValid) {
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&m_cache);
        dc.BitBlt(0, 0, m_cx, h, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    const CRect plot = GetPlotClientRect();
    // Overlay: crosshair, the nearest point, the zoom rectangle.
    if (m_bMouseIn && plot.PtInRect(m_mouse) && m_drag != Drag::Pan) {
        // Drawn on the window and not into m_cache, so moving the crosshair needs no new rendering
        // of the chart.
        CPen cross(PS_DOT, 1, RGB(120, 120, 120));
        CPen* oldPen = dc.SelectObject(&cross);
        const int oldBk = dc.SetBkMode(TRANSPARENT);
        dc.MoveTo(plot.left, m_mouse.y);
        dc.LineTo(plot.right, m_mouse.y);
        dc.MoveTo(m_mouse.x, plot.top);
        dc.LineTo(m_mouse.x, plot.bottom);
        dc.SetBkMode(oldBk);
        // The old pen goes back before cross is destroyed at the end of the block.
        dc.SelectObject(oldPen);
    }
    if (m_hotSeries >= 0) {
        CDataSerial* serial = m_Chart.GetDataSerialAt(m_hotSeries);
        // The series may have become shorter since the mouse move that stored the index.
        if (serial != nullptr && m_hotIndex < serial->GetCount()) {
            const CPoint p =
                DataToClient(serial->GetXData()[m_hotIndex], serial->GetYData()[m_hotIndex]);
            CPen ring(PS_SOLID, 2, RGB(220, 0, 0));
            CPen* oldPen = dc.SelectObject(&ring);
            CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
            // Ellipse leaves out its right and bottom edges, so -5 and +6 give 11 pixels centred
            // on the point.
            dc.Ellipse(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
            dc.SelectObject(oldBrush);
            dc.SelectObject(oldPen);
        }
    }
    if (m_drag == Drag::Zoom) {
        CRect r(m_dragStart, m_dragNow);
        r.NormalizeRect();
        CPen frame(PS_DOT, 1, RGB(0, 0, 0));
        CPen* oldPen = dc.SelectObject(&frame);
        // The null brush leaves the chart visible inside the frame.
        CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
        dc.Rectangle(&r);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    if (m_nStatusHeight > 0) {
        CRect status(0, h, m_cx, m_cy);
        dc.FillSolidRect(&status, ::GetSysColor(COLOR_BTNFACE));
        dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc.SetBkMode(TRANSPARENT);
        CRect text = status;
        text.left += 6;
        dc.DrawText(m_strStatus, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

BOOL CChartWnd::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint covers every pixel
}

void CChartWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    SetViewSize(cx, cy);
    Invalidate(FALSE);
}

void CChartWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    m_bMouseIn = true;
    if (m_drag == Drag::Pan) {
        const CSize delta(point.x - m_dragNow.x, point.y - m_dragNow.y);
        // Moves with each event, so that PanBy gets only the step since the last one. The nearest
        // point is looked up afterwards, in the shifted range.
        m_dragNow = point;
        if (delta.cx != 0 || delta.cy != 0)
            PanBy(delta);
    } else if (m_drag == Drag::Zoom) {
        m_dragNow = point;
    }
    m_mouse = point;
    if (!FindNearestPoint(point, 12, m_hotSeries, m_hotIndex)) {
        m_hotSeries = -1;
        m_hotIndex = -1;
    }
    SetStatus(GetReadout(point));
    Invalidate(FALSE);
}

void CChartWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    // Shift makes the left button pan. The capture taken below keeps the drag's events coming when
    // the mouse leaves the window.
    m_drag = (nFlags & MK_SHIFT) ? Drag::Pan : Drag::Zoom;
    m_dragStart = m_dragNow = point;
    SetCapture();
}

void CChartWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // Kept in a local because releasing the capture leads to OnCaptureChanged, which may clear
    // m_drag.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (drag == Drag::Zoom)
        ZoomToRect(CRect(m_dragStart, point));
    Invalidate(FALSE);
}

void CChartWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    int s = -1;
    int i = -1;
    // Resets only when no data point lies within 6 pixels.
    if (!FindNearestPoint(point, 6, s, i))
        ResetView();
}

void CChartWnd::OnMButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    SetFocus();
    m_drag = Drag::Pan;
    m_dragStart = m_dragNow = point;
    SetCapture();
}

void CChartWnd::OnMButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    m_drag = Drag::None;
    if (GetCapture() == this)
        ::ReleaseCapture();
}

void CChartWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    OnContextMenu(point);
}

void CChartWnd::OnContextMenu(CPoint pt)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, ID_CHART_COPY_DATA, "Copy data");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_CHART_SAVE_PNG, "Save as PNG");
    menu.AppendMenu(MF_STRING, ID_CHART_SAVE_SVG, "Save as SVG");
    menu.AppendMenu(MF_STRING, ID_CHART_SAVE_PDF, "Save as PDF");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_CHART_RESET, "Reset view\tHome");
    menu.AppendMenu(MF_STRING | (CanEditChartProperties() ? MF_ENABLED : MF_GRAYED),
                    ID_CHART_PROPERTIES, "Chart Properties...");
    // The handler gets client coordinates, but the menu is placed in screen coordinates.
    ClientToScreen(&pt);
    // TPM_RETURNCMD returns the chosen ID instead of sending a command message; 0 means the menu
    // was dismissed.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this));
    if (chosen != 0)
        RunCommand(chosen);
}

BOOL CChartWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The wheel's point is in screen coordinates.
    ScreenToClient(&pt);
    // Control zooms X only, Shift Y only, neither both; Control wins when both are held.
    const int axes = (nFlags & MK_CONTROL) ? 1 : (nFlags & MK_SHIFT) ? 2 : 3;
    // One notch is 120. One notch forward gives a factor of 0.8, one back 1 / 0.8 = 1.25, and
    // finer wheels give fractions of a notch.
    const double notches = zDelta / 120.0;
    ZoomAt(pt, std::pow(kWheelStep, notches), axes);
    // Read after the zoom, since rounding the range can change the value under the cursor.
    SetStatus(GetReadout(pt));
    return TRUE;
}

void CChartWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_HOME) {
        ResetView();
        return;
    }
    if (nChar == VK_ESCAPE && m_drag != Drag::None) {
        // With the drag cleared, the later button release zooms nothing. Escape without a drag
        // goes to the base class.
        m_drag = Drag::None;
        if (GetCapture() == this)
            ::ReleaseCapture();
        Invalidate(FALSE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CChartWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window ends the drag, as the button release may never arrive
    // here.
    if (pWnd != this)
        m_drag = Drag::None;
    CWnd::OnCaptureChanged(pWnd);
}

UINT CChartWnd::OnGetDlgCode()
{
    // Inside a dialog, arrow keys and characters would otherwise go to the dialog's own
    // navigation.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}
