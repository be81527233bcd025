// CChartRY: the legend, one row per series: a sample and the series name.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/Pen.h>

#include <cstdint>

// Draws the legend's frame and rows, and sizes its rectangle to match. Both public drawing calls
// go through DrawLegendRows, whose flag picks a three-point pattern sample or a plain line.
// FitLegend measures the same series with the same label font and writes the right and bottom
// edges that the drawing then reads, so it has to run before drawing for the frame to enclose the
// rows. Rows advance by subtracting from y, so spacing changed in one routine must be changed in
// the other.
void CChartRY::DrawLegend()
{
    DrawLegendRows(false);
}

void CChartRY::DrawLegendEx()
{
    DrawLegendRows(true);
}

void CChartRY::DrawLegendRows(bool bPattern)
{
    // Lifted before the visibility test, so even a hidden legend leaves the context unclipped; the
    // old region is not put back.
    if (m_pDC != nullptr) {
        m_pDC->SelectClipRgn(nullptr);
    }
    if (m_Legend.m_bShow == 0 || m_pDC == nullptr) {
        return;
    }
    WindowType& area = m_Legend.m_Window;
    const CRect& rect = area.m_Rect;
    if (area.m_bBorder != 0) {
        CPen* pOldPen = m_pDC->SelectObject(&area.m_Pen);
        CBrush* pOldBrush = m_pDC->SelectObject(&area.m_Brush);
        m_pDC->Rectangle(&rect);
        m_pDC->SelectObject(pOldBrush);
        m_pDC->SelectObject(pOldPen);
    }
    CFont* pOldFont = m_pDC->SelectObject(&m_LabelFont);
    TEXTMETRIC tm{};
    m_pDC->GetTextMetrics(&tm);

    const int x0 = rect.left + tm.tmExternalLeading + tm.tmAveCharWidth / 2;
    // With left 100, width 200, no external leading and an average character of 8, the sample runs
    // from 104 to 154 and the name starts at 162.
    const int x1 = x0 + (rect.right - rect.left) / 4;
    const int textX = x1 + tm.tmAveCharWidth;

    // The three points of a pattern sample, allocated once for all rows.
    CArray<CPoint, CPoint> sample;
    if (bPattern) {
        try {
            sample.SetSize(3);
        } catch (CMemoryException* e) {
            // The frame is already painted here; the label font must still be deselected before
            // leaving.
            e->Delete();
            AfxMessageBox("Out of memory", MB_ICONSTOP);
            m_pDC->SelectObject(pOldFont);
            return;
        }
    }

    m_nSeries = static_cast<int>(m_Series.GetSize());
    int y = 0;
    for (int i = 0; i < m_nSeries; ++i) {
        CDataSerial* pSerial = static_cast<CDataSerial*>(m_Series[i]);
        const CString name = pSerial->m_strName;
        const CSize ext = m_pDC->GetTextExtent(name);
        if (i == 0) {
            y = rect.top - tm.tmExternalLeading - tm.tmHeight / 3;
        } else {
            y -= ext.cy;
        }
        // With y at -5 and a text height of 15, the sample lies at -12.
        const int sampleY = y - ext.cy / 2;

        if (bPattern) {
            sample[0] = CPoint(x0, sampleY);
            sample[1] = CPoint((x0 + x1) / 2, sampleY);
            sample[2] = CPoint(x1, sampleY);
            DrawDataSerial(sample, pSerial, 0, 0);
        } else {
            CPen pen;
            const int number = pSerial->m_nPenIndex;
            if (number >= 1 && number <= 8) {
                pen.CreatePenIndirect(&m_SerialPens[number - 1]);
            } else {
                // No default pen for this number (0 after an automatic pen): the series'
                // own line pen, its width converted from hundredths of a point.
                LOGPEN lp = pSerial->m_Pattern.m_LinePen;
                // A width of zero skips the conversion and stays zero.
                if (lp.lopnWidth.x > 0) {
                    // Multiplying in 64 bits avoids overflow for widths above 845465, and dividing
                    // by 7200 only after the conversion keeps the fraction: 100 becomes 254000
                    // first, not a rounded 35.
                    const std::int64_t himetric = static_cast<std::int64_t>(lp.lopnWidth.x) * 2540;
                    CSize size(static_cast<LONG>(himetric > INT32_MAX ? INT32_MAX : himetric), 0);
                    m_pDC->HIMETRICtoLP(&size);
                    lp.lopnWidth.x = size.cx / 7200;
                }
                pen.CreatePenIndirect(&lp);
            }
            CPen* pOldPen = m_pDC->SelectObject(&pen);
            m_pDC->MoveTo(x0, sampleY);
            m_pDC->LineTo(x1, sampleY);
            // The local pen has to leave the context before it is deleted.
            m_pDC->SelectObject(pOldPen);
            pen.DeleteObject();
        }
        m_pDC->TextOut(textX, y, name);
    }
    m_pDC->SelectObject(pOldFont);
}

CRect CChartRY::FitLegend()
{
    // A reference, so the edges set below change the legend itself; the caller gets a copy.
    CRect& rect = m_Legend.m_Window.m_Rect;
    if (m_pDC == nullptr) {
        return rect;
    }
    CFont* pOldFont = m_pDC->SelectObject(&m_LabelFont);
    TEXTMETRIC tm{};
    m_pDC->GetTextMetrics(&tm);
    // The rows as DrawLegendRows lays them out: the widest name and the last row's bottom.
    std::int64_t widest = 0;
    std::int64_t y = static_cast<std::int64_t>(rect.top) - tm.tmExternalLeading - tm.tmHeight / 3;
    const int count = static_cast<int>(m_Series.GetSize());
    for (int i = 0; i < count; ++i) {
        const CSize ext = m_pDC->GetTextExtent(static_cast<CDataSerial*>(m_Series[i])->m_strName);
        widest = ext.cx > widest ? ext.cx : widest;
        if (i > 0) {
            y -= ext.cy;
        }
        // The last row also needs its own height below its start: three rows of 15 lower y by 45
        // in all.
        if (i == count - 1) {
            y -= ext.cy;
        }
    }
    m_pDC->SelectObject(pOldFont);

    // The sample takes a quarter of the width: the smallest width w with
    // leading + char / 2 + w / 4 + char + widest + char <= w.
    const std::int64_t fixed = static_cast<std::int64_t>(tm.tmExternalLeading) +
                               tm.tmAveCharWidth / 2 +
                               2 * static_cast<std::int64_t>(tm.tmAveCharWidth) + widest;
    auto fits = [fixed](std::int64_t w) { return fixed + w / 4 <= w; };
    // The estimate solves w * 3 / 4 = fixed; the loops then correct for the truncation in w / 4.
    // For fixed = 100 it gives 134, and 133 still fits (100 + 33), but 132 does not.
    std::int64_t w = (fixed * 4 + 2) / 3;
    while (!fits(w)) {
        ++w;
    }
    while (w > 1 && fits(w - 1)) {
        --w;
    }
    // Repeats the top margin below the last row.
    const std::int64_t bottom = y - tm.tmExternalLeading - tm.tmHeight / 3;
    auto clamp = [](std::int64_t v) {
        return static_cast<LONG>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    };
    rect.right = clamp(static_cast<std::int64_t>(rect.left) + w);
    rect.bottom = clamp(bottom);
    return rect;
}
