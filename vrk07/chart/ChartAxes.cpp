// Axis lines, grid lines, tick labels, simple line charts and one-call chart creation.
#include <vrk07/chart/Chart.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/Pen.h>

#include <climits>
#include <cmath>

namespace {

// The decimals of a tick-label format come from a 16-bit field the host sets freely. A
// negative count would build a malformed conversion, so it means none. Up to 64 decimals
// are written as asked (that shows every binary digit of any tick value from 2^-11 up);
// more are held there, since a thousand labels of thirty thousand digits each take
// seconds to measure and draw and show nothing a reader could use.
CString TickFormat(short decimals)
{
    int d = decimals;
    if (d < 0) {
        d = 0;
    }
    if (d > 64) {
        d = 64;
    }
    CString format;
    format.Format("%%.%df", d);
    return format;
}

// Labels stand at every grid position, none without any. A single position has no step
// to the next one (its value would come out as 0 times infinity): the two range ends are
// labelled.
int LabelCount(int gridNum)
{
    return gridNum == 1 ? 2 : (gridNum < 0 ? 0 : gridNum);
}

// The label after i when every stride-th of n is drawn; the last one always is.
long long NextLabel(long long i, long long stride, long long n)
{
    if (i == n - 1) {
        return n;
    }
    return i + stride < n - 1 ? i + stride : n - 1;
}

// Point counts arrive unsigned; counts an int cannot hold are kept at its maximum
// instead of wrapping to a small or negative number.
int ClampCount(unsigned long count)
{
    return count > 0x7FFFFFFFul ? 0x7FFFFFFF : static_cast<int>(count);
}

} // namespace

int CChart::PlotPixels(int axis)
{
    const CRect& r = m_PlotWnd.m_Rect;
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    long long limit = 1 << 16; // no surface to ask
    if (m_pDC != nullptr) {
        m_pDC->LPtoDP(corners, 2);
        const int size = m_pDC->GetDeviceCaps(axis == 0 ? HORZRES : VERTRES);
        if (size > 0) {
            limit = size;
        }
    }
    const long long a = axis == 0 ? corners[0].x : corners[0].y;
    const long long b = axis == 0 ? corners[1].x : corners[1].y;
    long long span = a > b ? a - b : b - a;
    if (span > limit) {
        span = limit;
    }
    return span < 1 ? 1 : static_cast<int>(span);
}

long long CChart::GridStride(long long count, int pixels)
{
    const long long p = pixels < 1 ? 1 : pixels;
    return count <= p ? 1 : (count + p - 1) / p;
}

double CChart::GridStep(double lo, double hi, long long i, long long n)
{
    const double v = lo + static_cast<double>(i) * ((hi - lo) / static_cast<double>(n));
    if (std::isfinite(v) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return v;
    }
    return 2.0 *
           (lo * 0.5 + static_cast<double>(i) * ((hi * 0.5 - lo * 0.5) / static_cast<double>(n)));
}

double CChart::GridFraction(double lo, double hi, long long i, long long n)
{
    const double v = lo + static_cast<double>(i) * (hi - lo) / static_cast<double>(n);
    if (std::isfinite(v) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return v;
    }
    return GridStep(lo, hi, i, n);
}

int CChart::AddCoordinates(long long a, long long b)
{
    const long long v = a + b;
    return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}

int CChart::Create(CDC* pDC, CRect chartRect, CRect plotRect, CString title, CString xTitle,
                   CString yTitle)
{
    SetCDC(pDC);
    SetChartRect(chartRect);
    SetPlotRect(plotRect);
    Scale();
    SetTitle(title);
    SetXTitle(xTitle);
    SetYTitle(yTitle);
    SetWindows();
    CreateFonts(m_nFontSize);
    DrawTitles();
    AddLabels();
    AddGrids();
    return 1;
}

void CChart::AddGrids()
{
    if (m_pDC == nullptr) {
        return;
    }
    const double xMin = m_XAxis.m_dMin;
    const double xMax = m_XAxis.m_dMax;
    const double yMin = m_YAxis.m_dMin;
    const double yMax = m_YAxis.m_dMax;
    CPen* oldPen = m_pDC->SelectObject(&m_XAxis.m_GridPen);

    // A count below 2 has no interior positions (and would divide by zero).
    if (m_XAxis.m_bShowGrid && m_XAxis.m_nGridNum >= 2) {
        const int k = m_XAxis.m_nGridNum - 1;
        const long long stride = GridStride(k, PlotPixels(0));
        for (long long i = 1; i <= k - 1; i += stride) {
            const double x = GridStep(xMin, xMax, i, k);
            LineFromToPhy(x, yMin, x, yMax);
        }
    }
    if (m_YAxis.m_bShowGrid && m_YAxis.m_nGridNum >= 2) {
        const int k = m_YAxis.m_nGridNum - 1;
        const long long stride = GridStride(k, PlotPixels(1));
        for (long long j = 1; j <= k - 1; j += stride) {
            const double y = GridStep(yMin, yMax, j, k);
            LineFromToPhy(xMin, y, xMax, y);
        }
    }

    m_pDC->SelectObject(oldPen);
}

void CChart::AddAxis()
{
    if (m_pDC == nullptr) {
        return;
    }
    if (m_nXAxisLoc < 2 && m_nYAxisLoc < 2 && m_PlotWnd.m_bBorder) {
        return;
    }
    CPen* oldPen = vrk::gdi::SelectRemembering(*m_pDC, m_YAxis.m_AxisPen, m_pDC->GetCurrentPen());
    if (m_nYAxisLoc == 2) {
        LineFromToPhy(0.0, m_YAxis.m_dMin, 0.0, m_YAxis.m_dMax);
    }
    m_pDC->SelectObject(&m_XAxis.m_AxisPen);
    if (m_nXAxisLoc == 2) {
        LineFromToPhy(m_XAxis.m_dMin, 0.0, m_XAxis.m_dMax, 0.0);
    }
    m_pDC->SelectObject(oldPen);
}

void CChart::AddLabels()
{
    if (m_pDC == nullptr) {
        return;
    }
    const CRect& p = m_PlotWnd.m_Rect;
    CFont* oldFont = m_pDC->SelectObject(&m_LabelFont);

    if (m_bHideXLabels == 0 && m_XAxis.m_bShowLabels) {
        const int n = LabelCount(m_XAxis.m_nGridNum);
        const long long stride = GridStride(n - 1, PlotPixels(0));
        const CString format = TickFormat(m_XAxis.m_nTicDecimal);
        for (long long i = 0; i < n; i = NextLabel(i, stride, n)) {
            const double v = GridStep(m_XAxis.m_dMin, m_XAxis.m_dMax, i, n - 1);
            CString text;
            text.Format(format, v);
            const CSize sz = m_pDC->GetTextExtent(text);
            const int lift = static_cast<int>(0.3 * sz.cy);
            const int x = AddCoordinates(TransPhyToLog(v, m_YAxis.m_dMin).x, -(sz.cx / 2));
            int y = 0;
            switch (m_nXAxisLoc) {
            case 1:
                y = AddCoordinates(p.top, static_cast<long long>(sz.cy) + lift);
                break;
            case 2:
                y = AddCoordinates(TransPhyToLog(v, 0.0).y, -lift);
                break;
            case 3:
                // As mode 2, at the crossing value where the X axis is drawn.
                y = AddCoordinates(TransPhyToLog(v, GetXAxisLocation()).y, -lift);
                break;
            default:
                // Mode 0, and below the plot for any mode without a rule of its own.
                y = AddCoordinates(p.bottom, -lift);
                break;
            }
            m_pDC->TextOut(x, y, text);
        }
    }

    if (m_YAxis.m_bShowLabels) {
        const int n = LabelCount(m_YAxis.m_nGridNum);
        const long long stride = GridStride(n - 1, PlotPixels(1));
        const CString format = TickFormat(m_YAxis.m_nTicDecimal);
        for (long long j = 0; j < n; j = NextLabel(j, stride, n)) {
            const double w = GridStep(m_YAxis.m_dMin, m_YAxis.m_dMax, j, n - 1);
            CString text;
            text.Format(format, w);
            const CSize sz = m_pDC->GetTextExtent(text);
            CPoint anchor;
            switch (m_nYAxisLoc) {
            case 1:
                anchor = TransPhyToLog(m_XAxis.m_dMax, w);
                break;
            case 2:
                anchor = TransPhyToLog(0.0, w);
                break;
            case 3:
                // As mode 2, at the crossing value where the Y axis is drawn.
                anchor = TransPhyToLog(GetYAxisLocation(), w);
                break;
            default:
                // Mode 0, and left of the plot for any mode without a rule of its own.
                anchor = TransPhyToLog(m_XAxis.m_dMin, w);
                break;
            }
            const int x =
                (m_nYAxisLoc == 1)
                    ? AddCoordinates(anchor.x, sz.cx / 10)
                    : AddCoordinates(anchor.x, -static_cast<long long>(sz.cx) - sz.cx / 10);
            const int y = AddCoordinates(anchor.y, sz.cy / 2);
            m_pDC->TextOut(x, y, text);
        }
    }

    m_pDC->SelectObject(oldFont);
}

AxisType* CChart::AxisAt(int axis)
{
    if (axis == 0) {
        return &m_XAxis;
    }
    if (axis == 1) {
        return &m_YAxis;
    }
    return nullptr;
}

void CChart::SetGridNum(int num, int axis)
{
    if (AxisType* a = AxisAt(axis)) {
        a->m_nGridNum = num;
    }
}

void CChart::SetTicDecimal(int decimals, int axis)
{
    if (AxisType* a = AxisAt(axis)) {
        a->m_nTicDecimal = static_cast<short>(decimals);
    }
}

void CChart::SetTitleView(bool show, int axis)
{
    if (AxisType* a = AxisAt(axis)) {
        a->m_bShowLabels = show ? 1 : 0;
    }
}

void CChart::SetGridView(bool show)
{
    m_XAxis.m_bShowGrid = show ? 1 : 0;
    m_YAxis.m_bShowGrid = show ? 1 : 0;
}

void CChart::SetGridColor(COLORREF color)
{
    // A grid pen that was never made gets the record's default style and width.
    LOGPEN lp{};
    lp.lopnStyle = PS_DASHDOT;
    lp.lopnWidth.x = 1;
    if (m_XAxis.m_GridPen.GetSafeHandle() != nullptr) {
        m_XAxis.m_GridPen.GetLogPen(&lp);
    }
    m_XAxis.m_GridPen.DeleteObject();
    lp.lopnColor = color;
    m_XAxis.m_GridPen.CreatePenIndirect(&lp);
}

CPen* CChart::GetXGridPen()
{
    return &m_XAxis.m_GridPen;
}

void CChart::LineChart(double* x, double* y, unsigned long first, unsigned long end, int color,
                       int width, int style)
{
    // The palette has eight entries; any other index names no colour and draws nothing.
    if (m_pDC == nullptr || color < 0 || color > 7 || end <= first) {
        return;
    }
    CPen pen;
    pen.CreatePen(style, width, Colors[color]);
    CPen* oldPen = m_pDC->SelectObject(&pen);
    PolylinePhy(x + first, y + first, ClampCount(end - first));
    m_pDC->SelectObject(oldPen);
    pen.DeleteObject();
}

void CChart::LineChart(double* x, double* y, unsigned long count, int penNumber)
{
    if (m_pDC == nullptr || penNumber < 1 || penNumber > 8) {
        return;
    }
    CPen pen;
    pen.CreatePenIndirect(&m_SerialPens[penNumber - 1]);
    CPen* oldPen = m_pDC->SelectObject(&pen);
    PolylinePhy(x, y, ClampCount(count));
    m_pDC->SelectObject(oldPen);
    pen.DeleteObject();
}
