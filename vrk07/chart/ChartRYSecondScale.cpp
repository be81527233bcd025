// CChartRY: the labelled second X scale, under the ticks Add2ndXtics draws.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/Font.h>

#include <cmath>
#include <cstdint>

void CChartRY::AddLabels2ndScale(double start, double end, double from, double to, int decimals,
                                 CString title)
{
    const int c = m_SecondXAxis.m_nGridNum;
    if (m_pDC == nullptr || c < 1) {
        return; // nothing to draw on, or no intervals to label
    }
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    CFont* pOldFont = vrk::gdi::SelectRemembering(*m_pDC, m_LabelFont, m_pDC->GetCurrentFont());
    const double y1 = GetXAxisLocation() - (m_YAxis.m_dMax - m_YAxis.m_dMin) * m_dTickPercent;
    auto label = [&](std::int64_t i) {
        double v = from + static_cast<double>(i) * (to - from) / c;
        if (v == 0.0) {
            v = 0.0; // no "-0.0"
        }
        CString text;
        text.Format("%.*f", decimals, v);
        return text;
    };
    auto tickX = [&](std::int64_t i) { return start + static_cast<double>(i) * (end - start) / c; };

    // Labels closer than their own width would run into each other: every k-th tick is
    // labelled, k as small as leaves a gap of a character between neighbours.
    const CSize wide0 = m_pDC->GetTextExtent(label(0));
    const CSize wide1 = m_pDC->GetTextExtent(label(c));
    const double widest = static_cast<double>(wide0.cx > wide1.cx ? wide0.cx : wide1.cx);
    const CSize gap = m_pDC->GetTextExtent(CString("0"));
    const double span =
        std::fabs(static_cast<double>(TransPhyToLog(end, y1).x - TransPhyToLog(start, y1).x));
    const double spacing = span / c;
    std::int64_t k = 1;
    if (spacing > 0 && spacing < widest + gap.cx) {
        k = static_cast<std::int64_t>(std::ceil((widest + gap.cx) / spacing));
    }
    if (spacing <= 0) {
        k = c;
    }

    int height = 0;
    for (std::int64_t i = 0; i <= c; i += k) {
        const CString text = label(i);
        const CSize ext = m_pDC->GetTextExtent(text);
        height = ext.cy > height ? ext.cy : height;
        const CPoint p = TransPhyToLog(tickX(i), y1);
        // Text hangs down from its reference point, a little below the tick's end.
        m_pDC->TextOut(p.x - ext.cx / 2, p.y - static_cast<int>(0.3 * ext.cy), text);
    }
    if (!title.IsEmpty()) {
        const CSize ext = m_pDC->GetTextExtent(title);
        const CPoint p = TransPhyToLog((start + end) / 2, y1);
        const int below = static_cast<int>(0.3 * height);
        m_pDC->TextOut(p.x - ext.cx / 2, p.y - below - height - below, title);
    }
    m_pDC->SelectObject(pOldFont);
}
