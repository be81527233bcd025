// Areas, ranges, axis locations and the mapping between data and logical coordinates.
#include <vrk07/chart/Chart.h>

#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/gdi/DC.h>

#include <cmath>
#include <cstdint>

namespace {

// Offsets are truncated toward zero. An infinite scale (a zero-width range) or far
// data would make that conversion undefined, so the value is first kept within a
// range that the 64-bit sum with the origin cannot overflow, and NaN (zero offset
// times an infinite scale) counts as no offset. The sum is then clamped to
// +-kCoordinateLimit, so nothing wraps around.
std::int64_t TruncateOffset(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (v > kLimit) {
        return static_cast<std::int64_t>(kLimit);
    }
    if (v < -kLimit) {
        return -static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(v);
}

// Mapped coordinates stay within +-2^30: that lies far outside every surface (the
// drawing layer clips there as well), and the headroom keeps the text extents and
// offsets that labels and titles add to a mapped coordinate from overflowing.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 30;

int ClampCoordinate(std::int64_t v, std::int64_t lo, std::int64_t hi)
{
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

// (v - min) * scale; for finite values whose difference overflows (an axis across most
// of the double range) the product is taken term by term.
double MappedOffset(double v, double min, double scale)
{
    const double d = v - min;
    if (std::isinf(d) && std::isfinite(v) && std::isfinite(min)) {
        return v * scale - min * scale;
    }
    return d * scale;
}

double ClampToRange(double v, double lo, double hi)
{
    if (v < lo) {
        v = lo;
    }
    if (v > hi) {
        v = hi;
    }
    return v;
}

} // namespace

void CChart::SetChartRect(CRect rect)
{
    m_ChartWnd.m_Rect = rect;
}

void CChart::SetPlotRect(CRect rect)
{
    m_PlotWnd.m_Rect = rect;
}

CRect& CChart::GetChartRect()
{
    return m_ChartWnd.m_Rect;
}

CRect& CChart::GetPlotRect()
{
    return m_PlotWnd.m_Rect;
}

WindowType& CChart::GetChartWndType()
{
    return m_ChartWnd;
}

WindowType& CChart::GetPlotWndType()
{
    return m_PlotWnd;
}

double CChart::ScaleFactor(double extent, double min, double max)
{
    const double span = max - min;
    if (std::isinf(span) && std::isfinite(min) && std::isfinite(max)) {
        return (extent * 0.5) / (max * 0.5 - min * 0.5);
    }
    return extent / span;
}

void CChart::Scale()
{
    // The rectangle's sides are subtracted as doubles: any two ints have an exact
    // difference there.
    const CRect& r = m_PlotWnd.m_Rect;
    m_XAxis.m_dScale =
        ScaleFactor(static_cast<double>(r.right) - r.left, m_XAxis.m_dMin, m_XAxis.m_dMax);
    m_YAxis.m_dScale =
        ScaleFactor(static_cast<double>(r.top) - r.bottom, m_YAxis.m_dMin, m_YAxis.m_dMax);
}

void CChart::SetXScale(double min, double max)
{
    m_XAxis.m_dMin = min;
    m_XAxis.m_dMax = max;
}

void CChart::SetYScale(double min, double max)
{
    m_YAxis.m_dMin = min;
    m_YAxis.m_dMax = max;
}

void CChart::SetScale(double xMin, double yMin, double xMax, double yMax)
{
    SetXScale(xMin, xMax);
    SetYScale(yMin, yMax);
}

double CChart::GetXMin()
{
    return m_XAxis.m_dMin;
}

double CChart::GetXMax()
{
    return m_XAxis.m_dMax;
}

double CChart::GetYMin()
{
    return m_YAxis.m_dMin;
}

double CChart::GetYMax()
{
    return m_YAxis.m_dMax;
}

void CChart::SetCDC(CDC* pDC)
{
    m_pDC = pDC;
}

CPoint CChart::GetViewOrigin()
{
    return CPoint(m_PlotWnd.m_Rect.left, m_PlotWnd.m_Rect.bottom);
}

CPoint CChart::TransPhyToLog(double x, double y)
{
    const std::int64_t dx = TruncateOffset(MappedOffset(x, m_XAxis.m_dMin, m_XAxis.m_dScale));
    const std::int64_t dy = TruncateOffset(MappedOffset(y, m_YAxis.m_dMin, m_YAxis.m_dScale));
    const CPoint o = GetViewOrigin();
    std::int64_t lo = -kCoordinateLimit;
    std::int64_t hi = kCoordinateLimit;
    if (m_bLargeCoords == 0) {
        lo = -32768;
        hi = 32767;
    }
    return CPoint(ClampCoordinate(o.x + dx, lo, hi), ClampCoordinate(o.y + dy, lo, hi));
}

CPoint CChart::TransPhyToLog(CDoublePoint pt)
{
    return TransPhyToLog(pt.x, pt.y);
}

CRect CChart::TransPhyToLog(double x1, double y1, double x2, double y2)
{
    const CPoint p1 = TransPhyToLog(x1, y1);
    const CPoint p2 = TransPhyToLog(x2, y2);
    return CRect(p1.x, p2.y, p2.x, p1.y);
}

CDoublePoint CChart::TransLogToPhy(CPoint pt)
{
    const CPoint o = GetViewOrigin();
    CDoublePoint r;
    r.x = (static_cast<double>(pt.x) - o.x) / m_XAxis.m_dScale + m_XAxis.m_dMin;
    r.y = (static_cast<double>(pt.y) - o.y) / m_YAxis.m_dScale + m_YAxis.m_dMin;
    return r;
}

CDoublePoint CChart::TransLogToPhy(int x, int y)
{
    return TransLogToPhy(CPoint(x, y));
}

CRect CChart::TransPhyToDP(double x1, double y1, double x2, double y2)
{
    const CRect r = TransPhyToLog(x1, y1, x2, y2);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    if (m_pDC != nullptr) {
        m_pDC->LPtoDP(corners, 2);
    }
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void CChart::MoveToPhy(double x, double y)
{
    const CPoint p = TransPhyToLog(x, y);
    m_pDC->MoveTo(p.x, p.y);
}

void CChart::MoveToPhy(CDoublePoint pt)
{
    MoveToPhy(pt.x, pt.y);
}

void CChart::LineToPhy(double x, double y)
{
    const CPoint p = TransPhyToLog(x, y);
    m_pDC->LineTo(p.x, p.y);
}

void CChart::LineToPhy(CDoublePoint pt)
{
    LineToPhy(pt.x, pt.y);
}

void CChart::LineFromToPhy(double x1, double y1, double x2, double y2)
{
    const CPoint p1 = TransPhyToLog(x1, y1);
    const CPoint p2 = TransPhyToLog(x2, y2);
    m_pDC->MoveTo(p1.x, p1.y);
    m_pDC->LineTo(p2.x, p2.y);
}

void CChart::LineFromToPhy(CDoublePoint p1, CDoublePoint p2)
{
    LineFromToPhy(p1.x, p1.y, p2.x, p2.y);
}

void CChart::TextOutPhy(double x, double y, CString text)
{
    const CPoint p = TransPhyToLog(x, y);
    m_pDC->TextOut(p.x, p.y, text);
}

void CChart::TextOutPhy(CDoublePoint pt, CString text)
{
    TextOutPhy(pt.x, pt.y, text);
}

void CChart::PolylinePhy(double* x, double* y, int count)
{
    if (count <= 0) {
        return;
    }
    CArray<CPoint, CPoint> points;
    try {
        points.SetSize(count);
    } catch (CMemoryException* e) {
        AfxMessageBox("Out of memory", MB_ICONSTOP);
        e->Delete();
        return;
    }
    for (int i = 0; i < count; ++i) {
        points[i] = TransPhyToLog(x[i], y[i]);
    }
    m_pDC->Polyline(points.GetData(), count);
}

void CChart::SetXloc(short mode, double location)
{
    m_nXAxisLoc = mode;
    m_XAxis.m_dLocation = (mode == 3) ? location : 0.0;
}

void CChart::SetYloc(short mode, double location)
{
    m_nYAxisLoc = mode;
    m_YAxis.m_dLocation = (mode == 3) ? location : 0.0;
}

double CChart::GetXAxisLocation()
{
    double v = ClampToRange(m_XAxis.m_dLocation, m_YAxis.m_dMin, m_YAxis.m_dMax);
    if (m_nXAxisLoc == 0 && m_PlotWnd.m_bBorder == 0) {
        v = m_YAxis.m_dMin;
    }
    if (m_nXAxisLoc == 1 && m_PlotWnd.m_bBorder == 0) {
        v = m_YAxis.m_dMax;
    }
    return v;
}

double CChart::GetYAxisLocation()
{
    double v = ClampToRange(m_YAxis.m_dLocation, m_XAxis.m_dMin, m_XAxis.m_dMax);
    if (m_nYAxisLoc == 0 && m_PlotWnd.m_bBorder == 0) {
        v = m_XAxis.m_dMin;
    }
    if (m_nYAxisLoc == 1 && m_PlotWnd.m_bBorder == 0) {
        v = m_XAxis.m_dMax;
    }
    return v;
}
