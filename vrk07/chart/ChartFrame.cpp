// Titles, the chart and plot areas, header lines and the legend area.
#include <vrk07/chart/Chart.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/GdiApi.h>

#include <climits>

namespace {

// Title and legend positions are sums of public rectangle sides and text extents: taken in
// 64 bits and kept within the int range, so rectangles at the ends of the range cannot wrap.
using Wide = long long;

int Sat(Wide v)
{
    return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}

// The halving drops the fraction toward zero: Mid(0, 5) is 2 and Mid(-5, 0) is -2.
Wide Mid(int a, int b)
{
    return (Wide(a) + b) / 2;
}

} // namespace

// Only stores the text; it shows when DrawTitles next runs. Create overwrites it with its own
// argument.
void CChart::SetTitle(CString text)
{
    m_Title.m_strText = text;
}

void CChart::SetXTitle(CString text)
{
    m_XLabel.m_strText = text;
}

void CChart::SetYTitle(CString text)
{
    m_YLabel.m_strText = text;
}

TitleType& CChart::GetTitle()
{
    return m_Title;
}

TitleType& CChart::GetXlabel()
{
    return m_XLabel;
}

TitleType& CChart::GetYlabel()
{
    return m_YLabel;
}

AxisType& CChart::GetXaxisType()
{
    return m_XAxis;
}

AxisType& CChart::GetYaxisType()
{
    return m_YAxis;
}

LegendType& CChart::GetLegendType()
{
    return m_Legend;
}

void CChart::DrawTitles()
{
    if (m_pDC == nullptr) {
        return;
    }
    const CRect& p = m_PlotWnd.m_Rect;
    const CRect& c = m_ChartWnd.m_Rect;
    CFont* oldFont = vrk::gdi::SelectRemembering(*m_pDC, m_TitleFont, m_pDC->GetCurrentFont());

    if (m_Title.m_bShow) {
        const CSize sz = m_pDC->GetTextExtent(m_Title.m_strText);
        const int x = Sat(Mid(p.left, p.right) - sz.cx / 2);
        // Centres the text in the gap between plot top and chart top, with y growing upward and
        // the text hanging from its y. Plot top 800, chart top 1000 and height 40 give 800 + 100 +
        // 20 = 920, so the text spans 920 to 880.
        const int y = Sat(p.top + (Wide(c.top) - p.top) / 2 + sz.cy / 2);
        m_pDC->TextOut(x, y, m_Title.m_strText);
    }

    if (m_XLabel.m_bShow) {
        const CSize sz = m_pDC->GetTextExtent(m_XLabel.m_strText);
        const int x = Sat(Mid(p.left, p.right) - sz.cx / 2);
        int y = 0;
        switch (m_nXAxisLoc) {
        case 1:
            y = Sat(p.top + (5 * Wide(sz.cy)) / 2);
            break;
        case 2:
            y = Sat(Wide(TransPhyToLog(0.0, 0.0).y) - sz.cy / 3);
            break;
        case 3:
            // As mode 2, at the crossing value where the X axis itself is drawn.
            y = Sat(Wide(TransPhyToLog(0.0, GetXAxisLocation()).y) - sz.cy / 3);
            break;
        default:
            // Mode 0, and the bottom for any mode without a rule of its own.
            y = Sat(p.bottom - (3 * Wide(sz.cy)) / 2);
            break;
        }
        m_pDC->TextOut(x, y, m_XLabel.m_strText);
    }

    CFont rotated;
    if (m_YLabel.m_bShow) {
        // The rotated font is a copy of the one selected now, so the title font must already be in
        // the context. Without a current font the description stays zeroed apart from the fields
        // set below.
        LOGFONT lf{};
        const HGDIOBJ current = ::GetCurrentObject(m_pDC->m_hAttribDC, OBJ_FONT);
        if (current != nullptr) {
            ::GetObject(current, sizeof(LOGFONT), &lf);
        }
        // Angles are in tenths of a degree, so 900 is a quarter turn. Both fields get the same
        // angle, as GDI expects in its compatible graphics mode.
        lf.lfEscapement = -900;
        lf.lfOrientation = -900;
        lf.lfClipPrecision |= 0x10;
        rotated.CreateFontIndirect(&lf);
        m_pDC->SelectObject(&rotated);

        // The width of six digits is the gap kept between plot and title for the tick labels.
        // Extents are measured as if the text were horizontal: below, cx is the length along the y
        // direction and cy the thickness along x.
        const int w = m_pDC->GetTextExtent(CString("123456")).cx;
        const CSize sz = m_pDC->GetTextExtent(m_YLabel.m_strText);
        const int y = Sat(Mid(p.bottom, p.top) - sz.cx / 2);
        int x = 0;
        switch (m_nYAxisLoc) {
        case 1:
            x = Sat(Wide(p.right) + w);
            // Keeps the title's thickness inside the chart. Plot right 900, gap 120, chart right
            // 1000 and cy 40 give 1020, which is pulled back to 960.
            if (x > Wide(c.right) - sz.cy) {
                x = Sat(Wide(c.right) - sz.cy);
            }
            break;
        case 2:
            x = Sat(Wide(TransPhyToLog(0.0, 0.0).x) - sz.cy / 10 - sz.cy);
            break;
        case 3:
            // As mode 2, at the crossing value where the Y axis itself is drawn.
            x = Sat(Wide(TransPhyToLog(GetYAxisLocation(), 0.0).x) - sz.cy / 10 - sz.cy);
            break;
        default:
            // Mode 0, and the left side for any mode without a rule of its own.
            x = Sat(Wide(p.left) - w);
            if (x < c.left) {
                x = c.left;
            }
            break;
        }
        m_pDC->TextOut(x, y, m_YLabel.m_strText);
    }

    // The old font goes back first, because a font must not be deleted while it is selected. That
    // is also why `rotated` is declared outside the block that fills it.
    m_pDC->SelectObject(oldFont);
    rotated.DeleteObject();
}

// Paints the chart area first and the plot area over it, so anything drawn there earlier is
// covered. Create therefore calls this before the titles, labels and grids.
void CChart::SetWindows()
{
    if (m_pDC == nullptr) {
        return;
    }
    CGdiObject* oldPen = nullptr;
    if (m_ChartWnd.m_bBorder) {
        oldPen = vrk::gdi::SelectRemembering(*m_pDC, m_ChartWnd.m_Pen, m_pDC->GetCurrentPen());
    } else {
        oldPen = m_pDC->SelectStockObject(NULL_PEN);
    }
    CBrush* oldBrush =
        vrk::gdi::SelectRemembering(*m_pDC, m_ChartWnd.m_Brush, m_pDC->GetCurrentBrush());
    m_pDC->Rectangle(&m_ChartWnd.m_Rect);

    if (m_PlotWnd.m_bBorder) {
        m_pDC->SelectObject(&m_PlotWnd.m_Pen);
    } else {
        m_pDC->SelectStockObject(NULL_PEN);
    }
    m_pDC->SelectObject(&m_PlotWnd.m_Brush);
    m_pDC->Rectangle(&m_PlotWnd.m_Rect);

    // Only the first pen and brush replaced were remembered, since those are the caller's; the
    // chart's own pens and brushes selected in between need no restoring.
    m_pDC->SelectObject(oldBrush);
    m_pDC->SelectObject(oldPen);
}

void CChart::SetChartBorder(bool border)
{
    m_ChartWnd.m_bBorder = border ? 1 : 0;
}

void CChart::SetPlotBorder(bool border)
{
    m_PlotWnd.m_bBorder = border ? 1 : 0;
}

// Area 0 is the plot and 1 the whole chart; other numbers give null, which callers must check for.
// The brush still belongs to the chart, and changes to it show at the next SetWindows.
CBrush* CChart::GetAreaBrush(unsigned int area)
{
    if (area == 0) {
        return &m_PlotWnd.m_Brush;
    }
    if (area == 1) {
        return &m_ChartWnd.m_Brush;
    }
    return nullptr;
}

CPen* CChart::GetAreaPen(unsigned int area)
{
    if (area == 0) {
        return &m_PlotWnd.m_Pen;
    }
    if (area == 1) {
        return &m_ChartWnd.m_Pen;
    }
    return nullptr;
}

// `lines` must hold at least three strings. The height of the first spaces all three: with top
// 1000 and height 40 they stand at 1000, 960 and 920, and the result 880 is the y just below them.
int CChart::DrawHeaders(CDC* /*pDC*/, CString* const lines, int /*count*/)
{
    // Header lines always come in threes; the count is kept for the interface's sake.
    if (m_pDC == nullptr || lines == nullptr) {
        return m_ChartWnd.m_Rect.top;
    }
    const int left = m_PlotWnd.m_Rect.left;
    const int top = m_ChartWnd.m_Rect.top;
    CFont* oldFont = m_pDC->SelectObject(&m_TitleFont);
    const int cy = m_pDC->GetTextExtent(lines[0]).cy;
    m_pDC->TextOut(left, top, lines[0]);
    m_pDC->TextOut(left, top - cy, lines[1]);
    m_pDC->TextOut(left, top - 2 * cy, lines[2]);
    m_pDC->SelectObject(oldFont);
    return top - 3 * cy;
}

int CChart::Header(CDC* pDC, CRect chartRect, CRect plotRect, CString* const lines, int count)
{
    SetCDC(pDC);
    SetChartRect(chartRect);
    SetPlotRect(plotRect);
    // Needs the device context set above; without one CreateFonts leaves the fonts as they are.
    CreateFonts(12);
    Scale();
    // This first pass is needed for its result, the y where the plot may begin. SetWindows then
    // paints over the text, so the lines are drawn a second time at the end.
    const int y = DrawHeaders(pDC, lines, count);
    const CRect& p = m_PlotWnd.m_Rect;
    // `p` refers to the rectangle being assigned; the new one is complete before the assignment,
    // so its sides are still the old values.
    m_PlotWnd.m_Rect = CRect(p.left, y, p.right, p.bottom);
    SetWindows();
    return DrawHeaders(pDC, lines, count);
}

void CChart::SetLegend(int show, unsigned int position, const CRect& rect, int border)
{
    m_Legend.m_bShow = show;
    m_Legend.m_nPosition = static_cast<WORD>(position);
    m_Legend.m_Window.m_bBorder = border;
    // An empty rectangle selects one of the preset places. They are worked out from the plot
    // rectangle as it is now, so set that first; the legend does not follow later changes.
    if (rect.IsRectEmpty()) {
        SetLegendRect(position);
    } else {
        SetLegendRect(rect);
    }
}

void CChart::SetLegendRect(CRect rect)
{
    m_Legend.m_Window.m_Rect = rect;
}

void CChart::SetLegendRect(unsigned int position)
{
    // Worked out in 64 bits: the plot rectangle is public and may span the whole int range.
    const CRect& p = m_PlotWnd.m_Rect;
    // The differences are negative for left < right, so subtracting dx moves the left side inward.
    // A plot from 0 to 800 gives dx = -300, l = 300 and r = 500: a centred box a quarter of the
    // plot wide. The height works the same way.
    const Wide dx = ((Wide(p.left) - p.right) * 3) / 8;
    const Wide dy = ((Wide(p.top) - p.bottom) * 3) / 8;
    const Wide l = p.left - dx;
    const Wide t = p.top - dy;
    const Wide r = p.right + dx;
    const Wide b = p.bottom + dy;
    const Wide centreX = Mid(p.left, p.right) - (r - l) / 2 - l;
    const Wide middleY = Mid(p.top, p.bottom) - (b - t) / 2 - t;

    Wide ox = 0;
    Wide oy = 0;
    // Positions run clockwise from the top right corner (0) through bottom right (2) and bottom
    // left (4) to top centre (7). In the 0 to 800 example, position 0 has ox = 800 - 500 = 300,
    // which puts the box at 600 to 800. Any other number leaves it centred in the plot.
    switch (position) {
    case 0:
        ox = p.right - r;
        oy = p.top - t;
        break;
    case 1:
        ox = p.right - r;
        oy = middleY;
        break;
    case 2:
        ox = p.right - r;
        oy = p.bottom - b;
        break;
    case 3:
        ox = centreX;
        oy = p.bottom - b;
        break;
    case 4:
        ox = p.left - l;
        oy = p.bottom - b;
        break;
    case 5:
        ox = p.left - l;
        oy = middleY;
        break;
    case 6:
        ox = p.left - l;
        oy = p.top - t;
        break;
    case 7:
        ox = centreX;
        oy = p.top - t;
        break;
    default:
        break;
    }
    m_Legend.m_Window.m_Rect = CRect(Sat(l + ox), Sat(t + oy), Sat(r + ox), Sat(b + oy));
}
