// CChartRY: creation, axis lines, major and minor grids, tick labels, the second X
// scale, and the setters of their switches, pens and counts.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/Pen.h>

#include <cmath>
#include <limits>

namespace {

// Tick decimals are a 16-bit field the host sets freely: held to 0..64 before the
// conversion is built, as the base chart does (a negative count would make a malformed
// conversion, and tens of thousands of digits per label only cost time).
CString FormatTick(double value, short decimals)
{
    CString format;
    format.Format("%%.%df", decimals < 0 ? 0 : (decimals > 64 ? 64 : static_cast<int>(decimals)));
    CString text;
    text.Format(format, value);
    return text;
}

// Labels stand at every grid position, none without any. A single position has no step
// to the next one (its value would come out as 0/0): the two range ends are labelled.
int LabelCount(int gridNum)
{
    return gridNum == 1 ? 2 : (gridNum < 0 ? 0 : gridNum);
}

// The index after i when every stride-th of n is visited; the last one always is.
long long NextIndex(long long i, long long stride, long long n)
{
    if (i == n - 1) {
        return n;
    }
    return i + stride < n - 1 ? i + stride : n - 1;
}

constexpr double kMax = std::numeric_limits<double>::max();

double Saturate(double v)
{
    return v > kMax ? kMax : (v < -kMax ? -kMax : v);
}

// Where the ticks of one axis stand and how far they reach: the foot is the other axis's
// crossing value, or its minimum when ticks there would reach past its maximum; the tips are
// foot + (hi - lo) * t * f. For ends whose difference overflows the same is taken on halves.
struct TickReach
{
    double lo, hi, t;
    bool wide;

    TickReach(double lo_, double hi_, double t_) : lo(lo_), hi(hi_), t(t_)
    {
        wide = !std::isfinite((hi - lo) * t) && std::isfinite(lo) && std::isfinite(hi);
    }
    double Foot(double location) const
    {
        if (!wide) {
            return (hi - location < (hi - lo) * t) ? lo : location;
        }
        return (hi * 0.5 - location * 0.5 < (hi * 0.5 - lo * 0.5) * t) ? lo : location;
    }
    double Tip(double foot, double f) const
    {
        if (!wide) {
            return foot + (hi - lo) * t * f;
        }
        return Saturate(2.0 * (foot * 0.5 + (hi * 0.5 - lo * 0.5) * t * f));
    }
};

} // namespace

int CChartRY::CreateChart(CRect chartRect, CRect plotRect, CString title, CString xTitle,
                          CString yTitle)
{
    SetChartRect(chartRect);
    SetPlotRect(plotRect);
    Scale();
    SetTitle(title);
    SetXTitle(xTitle);
    SetYTitle(yTitle);
    return 1;
}

int CChartRY::Create2ndX(CRect chartRect, CRect plotRect, CString title, CString xTitle,
                         CString yTitle)
{
    (void)title;
    (void)yTitle;
    SetChartRect(chartRect);
    SetPlotRect(plotRect);
    Scale();
    SetXTitle(xTitle);
    m_bSecondX = 1;
    return 1;
}

CPoint CChartRY::GetViewOrigin()
{
    if (m_bTopDown != 0) {
        return CPoint(m_PlotWnd.m_Rect.left, m_PlotWnd.m_Rect.top);
    }
    return CChart::GetViewOrigin();
}

void CChartRY::AddAxis()
{
    if (m_pDC == nullptr) {
        return; // nothing to draw on
    }
    CPen* pOldPen = vrk::gdi::SelectRemembering(*m_pDC, m_YAxis.m_AxisPen, m_pDC->GetCurrentPen());
    const int border = m_PlotWnd.m_bBorder;
    if (m_YAxis.m_bShowAxis != 0 && (m_nYAxisLoc >= 2 || border == 0)) {
        const double yl = GetYAxisLocation();
        LineFromToPhy(yl, m_YAxis.m_dMin, yl, m_YAxis.m_dMax);
    }
    if (m_XAxis.m_bShowAxis != 0 && (m_nXAxisLoc >= 2 || border == 0)) {
        m_pDC->SelectObject(&m_XAxis.m_AxisPen);
        const double xl = GetXAxisLocation();
        LineFromToPhy(m_XAxis.m_dMin, xl, m_XAxis.m_dMax, xl);
    }
    m_pDC->SelectObject(pOldPen);
}

void CChartRY::AddGrids()
{
    // A value above 1 (or one that is not a number) means full grid lines.
    if (!(m_dTickPercent <= 1.0)) {
        m_dTickPercent = 1.0;
    }
    if (m_pDC == nullptr) {
        return; // nothing to draw on
    }
    const double t = m_dTickPercent;
    const int border = m_PlotWnd.m_bBorder;
    const double xmin = m_XAxis.m_dMin;
    const double xmax = m_XAxis.m_dMax;
    const double ymin = m_YAxis.m_dMin;
    const double ymax = m_YAxis.m_dMax;

    CPen* pOldPen = vrk::gdi::SelectRemembering(*m_pDC, m_XAxis.m_GridPen, m_pDC->GetCurrentPen());
    // A grid of fewer than two positions has no interval to divide: nothing is drawn.
    // Intervals narrower than a pixel are visited every stride-th (their lines would fill
    // every pixel anyway), and minor lines then add nothing; minor lines closer than a
    // pixel are thinned the same way.
    const int nx = m_XAxis.m_nGridNum;
    if (m_XAxis.m_bShowGrid != 0 && nx >= 2) {
        const long long K = nx - 1;
        const int pixels = PlotPixels(0);
        const long long stride = GridStride(K, pixels);
        const TickReach reach(ymin, ymax, t);
        const double m = reach.Foot(GetXAxisLocation());
        const double tip = reach.Tip(m, 1.0);
        const double half = reach.Tip(m, 0.5);
        const int k = m_XSubGrid.m_nGridNum;
        const bool minor = m_XSubGrid.m_bShowGrid != 0 && k >= 2 && stride == 1;
        const long long minorStride = minor ? GridStride(K * (k - 1), pixels) : 1;
        for (long long i = stride; i <= K; i = NextIndex(i, stride, K + 1)) {
            const double D = GridStep(xmin, xmax, i - 1, K);
            const double E = GridStep(xmin, xmax, i, K);
            if (minor) {
                m_pDC->SelectObject(&m_XSubGrid.m_GridPen);
                for (long long j = 1; j <= k - 2; j += minorStride) {
                    const double x = GridStep(D, E, j, k - 1);
                    LineFromToPhy(x, m, x, half);
                }
            }
            m_pDC->SelectObject(&m_XAxis.m_GridPen);
            if (border == 0 || i < K) {
                LineFromToPhy(E, m, E, tip);
            }
            if (i == stride && border == 0) {
                LineFromToPhy(xmin, m, xmin, tip);
            }
        }
    }

    const int ny = m_YAxis.m_nGridNum;
    if (m_YAxis.m_bShowGrid != 0 && ny >= 2) {
        const long long K = ny - 1;
        const int pixels = PlotPixels(1);
        const long long stride = GridStride(K, pixels);
        const TickReach reach(xmin, xmax, t);
        const double m = reach.Foot(GetYAxisLocation());
        // Short ticks on this axis are half as long as on the other.
        const double f = (t != 1.0) ? 0.5 : 1.0;
        const double tip = reach.Tip(m, f);
        const double half = reach.Tip(m, f * 0.5);
        m_pDC->SelectObject(&m_YAxis.m_GridPen);
        const int k = m_YSubGrid.m_nGridNum;
        const bool minor = m_YSubGrid.m_bShowGrid != 0 && k >= 2 && stride == 1;
        const long long minorStride = minor ? GridStride(K * (k - 1), pixels) : 1;
        for (long long i = stride; i <= K; i = NextIndex(i, stride, K + 1)) {
            const double D = GridStep(ymin, ymax, i - 1, K);
            const double E = GridStep(ymin, ymax, i, K);
            if (minor) {
                m_pDC->SelectObject(&m_YSubGrid.m_GridPen);
                for (long long j = 1; j <= k - 2; j += minorStride) {
                    const double y = GridStep(D, E, j, k - 1);
                    LineFromToPhy(m, y, half, y);
                }
            }
            m_pDC->SelectObject(&m_YAxis.m_GridPen);
            if (border == 0 || i < K) {
                LineFromToPhy(m, E, tip, E);
            }
            if (i == stride && border == 0) {
                LineFromToPhy(m, ymin, tip, ymin);
            }
        }
    }
    m_pDC->SelectObject(pOldPen);
}

void CChartRY::AddLabels()
{
    if (m_pDC == nullptr) {
        return; // nothing to draw on
    }
    CFont* pOldFont = vrk::gdi::SelectRemembering(*m_pDC, m_LabelFont, m_pDC->GetCurrentFont());
    const CRect& plot = m_PlotWnd.m_Rect;

    // The value of label i of n for a grid count; a count below 2 labels the two ends.
    auto labelValue = [](const AxisType& axis, long long i, int gridNum) {
        if (gridNum < 2) {
            return i == 0 ? axis.m_dMin : axis.m_dMax;
        }
        return GridFraction(axis.m_dMin, axis.m_dMax, i, gridNum - 1);
    };
    // Labels closer than a pixel are thinned out like the grid lines (see AddGrids).
    if (m_bHideXLabels == 0 && m_XAxis.m_bShowLabels != 0) {
        const int n = m_XAxis.m_nGridNum;
        const long long count = LabelCount(n);
        const long long stride = GridStride(count - 1, PlotPixels(0));
        for (long long i = 0; i < count; i = NextIndex(i, stride, count)) {
            const double value = labelValue(m_XAxis, i, n);
            const CString text = FormatTick(value, m_XAxis.m_nTicDecimal);
            const CSize ext = m_pDC->GetTextExtent(text);
            const CPoint p = TransPhyToLog(value, GetXAxisLocation());
            const long long cx = ext.cx;
            const long long cy = ext.cy;
            const int lift = static_cast<int>(0.3 * static_cast<double>(cy));
            int y = p.y;
            switch (m_nXAxisLoc) {
            case 0:
                y = AddCoordinates(plot.bottom, -lift);
                break;
            case 1:
                y = AddCoordinates(plot.top, cy + lift);
                break;
            case 2:
                y = AddCoordinates(p.y, -lift);
                break;
            case 3:
                y = AddCoordinates(p.y, cy);
                break;
            default:
                break;
            }
            m_pDC->TextOut(AddCoordinates(p.x, -(cx / 2)), y, text);
        }
    }

    if (m_YAxis.m_bShowLabels != 0) {
        const int n = m_YAxis.m_nGridNum;
        const long long count = LabelCount(n);
        const long long stride = GridStride(count - 1, PlotPixels(1));
        for (long long i = 0; i < count; i = NextIndex(i, stride, count)) {
            const double value = labelValue(m_YAxis, i, n);
            const CString text = FormatTick(value, m_YAxis.m_nTicDecimal);
            const CSize ext = m_pDC->GetTextExtent(text);
            const CPoint p = TransPhyToLog(GetYAxisLocation(), value);
            const long long cx = ext.cx;
            const long long cy = ext.cy;
            int x = p.x;
            switch (m_nYAxisLoc) {
            case 0:
            case 2:
                x = AddCoordinates(p.x, -cx - cx / 10);
                break;
            case 1:
                x = AddCoordinates(p.x, cx / 10);
                break;
            default:
                break;
            }
            m_pDC->TextOut(x, AddCoordinates(p.y, cy / 2), text);
        }
    }
    m_pDC->SelectObject(pOldFont);
}

void CChartRY::Add2ndXtics(double start, double end)
{
    if (m_pDC == nullptr) {
        return; // nothing to draw on
    }
    CPen* pOldPen =
        vrk::gdi::SelectRemembering(*m_pDC, m_SecondXAxis.m_GridPen, m_pDC->GetCurrentPen());
    // A count below 1 has no interval to divide the second scale into.
    const int c = m_SecondXAxis.m_nGridNum;
    if (m_SecondXAxis.m_bShowGrid != 0 && c >= 1) {
        const double y0 = GetXAxisLocation();
        const TickReach reach(m_YAxis.m_dMin, m_YAxis.m_dMax, m_dTickPercent);
        const double y1 = reach.Tip(y0, -1.0);
        // Ticks closer than a pixel are thinned out like the grid lines (see AddGrids).
        const long long stride = GridStride(c, PlotPixels(0));
        for (long long i = 0; i <= c; i = NextIndex(i, stride, c + 1LL)) {
            const double x = GridFraction(start, end, i, c);
            LineFromToPhy(x, y0, x, y1);
        }
    }
    m_pDC->SelectObject(pOldPen);
}

void CChartRY::AddLabels2ndAxis(double start, double end)
{
    if (m_pDC == nullptr) {
        return; // nothing to draw on
    }
    (void)start;
    CFont* pOldFont = vrk::gdi::SelectRemembering(*m_pDC, m_LabelFont, m_pDC->GetCurrentFont());
    const int c = m_SecondXAxis.m_nGridNum;
    const TickReach reach(m_YAxis.m_dMin, m_YAxis.m_dMax, m_dTickPercent);
    const double y1 = reach.Tip(GetXAxisLocation(), -1.0);
    CString text;
    text.Format("%d", c);
    const CSize ext = m_pDC->GetTextExtent(text);
    const CPoint p = TransPhyToLog(end, y1);
    m_pDC->TextOut(AddCoordinates(p.x, -(ext.cx / 2)), p.y, text);
    m_pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// Switches, pens and counts

AxisType* CChartRY::SubGridAt(int axis)
{
    if (axis == 0) {
        return &m_XSubGrid;
    }
    if (axis == 1) {
        return &m_YSubGrid;
    }
    return nullptr;
}

void CChartRY::SetShowAxis(int show, int axis)
{
    if (AxisType* a = AxisAt(axis)) {
        a->m_bShowAxis = show;
    }
}

void CChartRY::SetShowGrid(bool show, int axis)
{
    if (AxisType* a = AxisAt(axis)) {
        a->m_bShowGrid = show ? 1 : 0;
    }
}

void CChartRY::SetShowSubGrid(bool show, int axis)
{
    if (AxisType* a = SubGridAt(axis)) {
        a->m_bShowGrid = show ? 1 : 0;
    }
}

void CChartRY::ReplacePen(CPen& pen, unsigned long colorIndex, int style)
{
    LOGPEN lp{PS_SOLID, {0, 0}, 0};
    if (pen.m_hObject != nullptr) {
        pen.GetLogPen(&lp);
    }
    lp.lopnStyle = static_cast<UINT>(style);
    // The palette has eight entries; a larger index wraps around it.
    lp.lopnColor = CChart::Colors[colorIndex % 8];
    pen.DeleteObject();
    pen.CreatePenIndirect(&lp);
}

void CChartRY::SetGridPen(unsigned long colorIndex, int style, int axis)
{
    if (AxisType* a = AxisAt(axis)) {
        ReplacePen(a->m_GridPen, colorIndex, style);
    }
}

void CChartRY::SetAxisSubPen(unsigned long colorIndex, int style, int axis)
{
    if (AxisType* a = SubGridAt(axis)) {
        ReplacePen(a->m_GridPen, colorIndex, style);
    }
}

void CChartRY::Set2ndAxisPen(unsigned long colorIndex, int style, int selector)
{
    if (selector == 0) {
        ReplacePen(m_SecondXAxis.m_GridPen, colorIndex, style);
    }
}

void CChartRY::SetAxisSubGridNum(int count, int axis)
{
    if (AxisType* a = SubGridAt(axis)) {
        a->m_nGridNum = count;
    }
}

void CChartRY::Set2ndAxisGridNum(int count, int selector)
{
    if (selector == 0) {
        m_SecondXAxis.m_nGridNum = count;
    }
}

void CChartRY::SetBorder(int area, int bBorder)
{
    if (area != 0 && area != 1) {
        return;
    }
    CPen* pPen = GetAreaPen(static_cast<unsigned int>(area));
    if (pPen == nullptr) {
        return;
    }
    LOGPEN lp{PS_SOLID, {1, 0}, 0};
    pPen->GetLogPen(&lp);
    if (bBorder == 0) {
        lp.lopnStyle = PS_NULL;
    }
    pPen->DeleteObject();
    pPen->CreatePenIndirect(&lp);
}
