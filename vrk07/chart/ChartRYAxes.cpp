// CChartRY: creation, axis lines, major and minor grids, tick labels, the second X
// scale, and the setters of their switches, pens and counts.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/Pen.h>

#include <cmath>

namespace {

// Tick decimals are a 16-bit field the host sets freely: the count is held to 0..15
// before the conversion is built (as the base chart does), so no malformed or
// outsized conversion is ever made; a double has nothing more to show past 15.
CString FormatTick(double value, short decimals)
{
    CString format;
    format.Format("%%.%df", decimals < 0 ? 0 : (decimals > 15 ? 15 : static_cast<int>(decimals)));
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

double LabelValue(double min, double max, int i, int gridNum)
{
    if (gridNum < 2) {
        return i == 0 ? min : max;
    }
    return min + i * (max - min) / (gridNum - 1);
}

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
    const int nx = m_XAxis.m_nGridNum;
    if (m_XAxis.m_bShowGrid != 0 && nx >= 2) {
        const double step = (xmax - xmin) / (nx - 1);
        const double v = (ymax - ymin) * t;
        double m = GetXAxisLocation();
        if (ymax - m < v) {
            m = ymin;
        }
        const int k = m_XSubGrid.m_nGridNum;
        for (int i = 1; i <= nx - 1; ++i) {
            const double D = xmin + (i - 1) * step;
            const double E = xmin + i * step;
            if (m_XSubGrid.m_bShowGrid != 0 && k >= 2) {
                m_pDC->SelectObject(&m_XSubGrid.m_GridPen);
                const double h = (E - D) / (k - 1);
                for (int j = 1; j <= k - 2; ++j) {
                    LineFromToPhy(D + j * h, m, D + j * h, m + v / 2);
                }
            }
            m_pDC->SelectObject(&m_XAxis.m_GridPen);
            if (border == 0 || i < nx - 1) {
                LineFromToPhy(E, m, E, m + v);
            }
            if (i == 1 && border == 0) {
                LineFromToPhy(D, m, D, m + v);
            }
        }
    }

    const int ny = m_YAxis.m_nGridNum;
    if (m_YAxis.m_bShowGrid != 0 && ny >= 2) {
        const double step = (ymax - ymin) / (ny - 1);
        double v = (xmax - xmin) * t;
        double m = GetYAxisLocation();
        if (xmax - m < v) {
            m = xmin;
        }
        if (t != 1.0) {
            v = v / 2;
        }
        m_pDC->SelectObject(&m_YAxis.m_GridPen);
        const int k = m_YSubGrid.m_nGridNum;
        for (int i = 1; i <= ny - 1; ++i) {
            const double D = ymin + (i - 1) * step;
            const double E = ymin + i * step;
            if (m_YSubGrid.m_bShowGrid != 0 && k >= 2) {
                m_pDC->SelectObject(&m_YSubGrid.m_GridPen);
                const double h = (E - D) / (k - 1);
                for (int j = 1; j <= k - 2; ++j) {
                    LineFromToPhy(m, D + j * h, m + v / 2, D + j * h);
                }
            }
            m_pDC->SelectObject(&m_YAxis.m_GridPen);
            if (border == 0 || i < ny - 1) {
                LineFromToPhy(m, E, m + v, E);
            }
            if (i == 1 && border == 0) {
                LineFromToPhy(m, D, m + v, D);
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

    if (m_bHideXLabels == 0 && m_XAxis.m_bShowLabels != 0) {
        const int n = m_XAxis.m_nGridNum;
        for (int i = 0; i < LabelCount(n); ++i) {
            const double value = LabelValue(m_XAxis.m_dMin, m_XAxis.m_dMax, i, n);
            const CString text = FormatTick(value, m_XAxis.m_nTicDecimal);
            const CSize ext = m_pDC->GetTextExtent(text);
            const CPoint p = TransPhyToLog(value, GetXAxisLocation());
            const int cx = ext.cx;
            const int cy = ext.cy;
            const int lift = static_cast<int>(0.3 * cy);
            int y = p.y;
            switch (m_nXAxisLoc) {
            case 0:
                y = plot.bottom - lift;
                break;
            case 1:
                y = plot.top + cy + lift;
                break;
            case 2:
                y = p.y - lift;
                break;
            case 3:
                y = p.y + cy;
                break;
            default:
                break;
            }
            m_pDC->TextOut(p.x - cx / 2, y, text);
        }
    }

    if (m_YAxis.m_bShowLabels != 0) {
        const int n = m_YAxis.m_nGridNum;
        for (int i = 0; i < LabelCount(n); ++i) {
            const double value = LabelValue(m_YAxis.m_dMin, m_YAxis.m_dMax, i, n);
            const CString text = FormatTick(value, m_YAxis.m_nTicDecimal);
            const CSize ext = m_pDC->GetTextExtent(text);
            const CPoint p = TransPhyToLog(GetYAxisLocation(), value);
            const int cx = ext.cx;
            const int cy = ext.cy;
            int x = p.x;
            switch (m_nYAxisLoc) {
            case 0:
            case 2:
                x = p.x - cx - cx / 10;
                break;
            case 1:
                x = p.x + cx / 10;
                break;
            default:
                break;
            }
            m_pDC->TextOut(x, p.y + cy / 2, text);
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
        const double y1 = y0 - (m_YAxis.m_dMax - m_YAxis.m_dMin) * m_dTickPercent;
        for (int i = 0; i <= c; ++i) {
            const double x = start + i * (end - start) / c;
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
    const double y1 = GetXAxisLocation() - (m_YAxis.m_dMax - m_YAxis.m_dMin) * m_dTickPercent;
    CString text;
    text.Format("%d", c);
    const CSize ext = m_pDC->GetTextExtent(text);
    const CPoint p = TransPhyToLog(end, y1);
    m_pDC->TextOut(p.x - ext.cx / 2, p.y, text);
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
