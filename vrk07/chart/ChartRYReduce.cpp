// CChartRY: the per-pixel-column reduction of long thin lines on images.
//
// A thin solid line with far more points than the plot has pixel columns paints, in
// each column it passes, every pixel between the lowest and the highest point it
// reaches there, plus the segments that join one column to the next. Keeping of each
// column only its first, lowest, highest and last point (the M4 aggregation of Jugel
// et al., VLDB 2014) therefore paints the same pixels, as long as X runs one way, so
// that the points of one column follow each other. Only the last column of a line keeps
// all its points: the end point of a line is not painted, and which of its pixels other
// segments cover depends on every point there.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/ImageSurface.h>

#include <cstdint>
#include <cstdlib>

namespace {

bool IsFinitePair(double x, double y)
{
    return (x - x) == 0.0 && (y - y) == 0.0;
}

// CChart::TransPhyToLog with the origin and factors read once (see there): offsets
// truncated toward zero after clamping to what an int holds, NaN counting as no
// offset, the sum clamped to the coordinate range.
class FastMapping
{
public:
    FastMapping(const CChart& chart, CPoint origin)
        : m_xMin(chart.m_XAxis.m_dMin), m_xScale(chart.m_XAxis.m_dScale),
          m_yMin(chart.m_YAxis.m_dMin), m_yScale(chart.m_YAxis.m_dScale), m_ox(origin.x),
          m_oy(origin.y)
    {
        if (chart.m_bLargeCoords == 0) {
            m_lo = -32768;
            m_hi = 32767;
        }
    }
    int X(double x) const { return Map(x, m_xMin, m_xScale, m_ox); }
    int Y(double y) const { return Map(y, m_yMin, m_yScale, m_oy); }
    CPoint Point(double x, double y) const { return CPoint(X(x), Y(y)); }

private:
    int Map(double v, double min, double scale, std::int64_t origin) const
    {
        double d = (v - min) * scale;
        std::int64_t offset = 0;
        if (d == d) {
            if (d > 2147483647.0) {
                d = 2147483647.0;
            } else if (d < -2147483648.0) {
                d = -2147483648.0;
            }
            offset = static_cast<std::int64_t>(d);
        }
        const std::int64_t r = origin + offset;
        return static_cast<int>(r < m_lo ? m_lo : (r > m_hi ? m_hi : r));
    }

    double m_xMin;
    double m_xScale;
    double m_yMin;
    double m_yScale;
    std::int64_t m_ox;
    std::int64_t m_oy;
    std::int64_t m_lo = INT32_MIN;
    std::int64_t m_hi = INT32_MAX;
};

// The points of one pixel column met so far.
struct Column
{
    int first = 0;
    int last = 0;
    int low = 0;  // index of the smallest Y
    int high = 0; // index of the largest Y
    double yLow = 0.0;
    double yHigh = 0.0;

    void Start(int i, double y)
    {
        first = last = low = high = i;
        yLow = yHigh = y;
    }
    void Add(int i, double y)
    {
        last = i;
        if (y < yLow) {
            yLow = y;
            low = i;
        }
        if (y > yHigh) {
            yHigh = y;
            high = i;
        }
    }
};

} // namespace

bool CChartRY::ReducedLineApplies(CDataSerial* pSerial, int count)
{
    const CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
    if (pattern.m_bLine == 0 || pattern.m_bMarker != 0 || pattern.m_LinePen.lopnWidth.x > 0 ||
        pattern.m_LinePen.lopnStyle != PS_SOLID || (pattern.m_nSmoothIndex != 0 && count >= 4)) {
        return false;
    }
    // Pixels are only known for an aliased image drawn with plain copying pens, measured
    // and drawn by the same context.
    vrk::gdi::ImageSurface* pImage = m_pDC->GetImageSurface();
    if (pImage == nullptr || pImage->GetAntialias() || m_pDC->m_hDC != m_pDC->m_hAttribDC ||
        m_pDC->GetROP2() != R2_COPYPEN) {
        return false;
    }
    CRect plot = m_PlotWnd.m_Rect;
    m_pDC->LPtoDP(&plot);
    std::int64_t columns = std::llabs(static_cast<std::int64_t>(plot.right) - plot.left) + 1;
    if (columns > pImage->Width()) {
        columns = pImage->Width();
    }
    return count > 4 * columns;
}

bool CChartRY::DrawReducedSerial(CDataSerial* pSerial, int count)
{
    const double* x = pSerial->GetXData();
    const double* y = pSerial->GetYData();
    const FastMapping map(*this, GetViewOrigin());
    auto deviceX = [this](int lx) {
        POINT p{lx, 0};
        m_pDC->LPtoDP(&p, 1);
        return p.x;
    };

    CArray<CPoint, CPoint> kept;  // the points of every stretch, one after another
    CArray<int, int> stretchEnds; // index in kept after the last point of each stretch
    try {
        kept.SetSize(0, 4096);
        Column column;
        bool inStretch = false;
        int lx = 0;
        int dx = 0;
        int direction = 0;
        auto emitColumn = [&]() {
            int idx[4] = {column.first, column.low, column.high, column.last};
            // Order of appearance: sort the four indexes and skip repeats.
            for (int a = 1; a < 4; ++a) {
                for (int b = a; b > 0 && idx[b - 1] > idx[b]; --b) {
                    const int t = idx[b];
                    idx[b] = idx[b - 1];
                    idx[b - 1] = t;
                }
            }
            for (int a = 0; a < 4; ++a) {
                if (a == 0 || idx[a] != idx[a - 1]) {
                    kept.Add(map.Point(x[idx[a]], y[idx[a]]));
                }
            }
        };
        auto endStretch = [&]() {
            for (int j = column.first; j <= column.last; ++j) {
                kept.Add(map.Point(x[j], y[j]));
            }
            stretchEnds.Add(static_cast<int>(kept.GetSize()));
            inStretch = false;
        };
        for (int i = 0; i < count; ++i) {
            const double xv = x[i];
            const double yv = y[i];
            if (!IsFinitePair(xv, yv)) {
                if (inStretch) {
                    endStretch();
                }
                continue;
            }
            const int lxNew = map.X(xv);
            if (!inStretch) {
                inStretch = true;
                direction = 0;
                lx = lxNew;
                dx = deviceX(lx);
                column.Start(i, yv);
                continue;
            }
            if (lxNew != lx) {
                lx = lxNew;
                const int dxNew = deviceX(lx);
                if (dxNew != dx) {
                    const int d = dxNew > dx ? 1 : -1;
                    if (direction == 0) {
                        direction = d;
                    } else if (d != direction) {
                        return false; // X turns back: columns would mix
                    }
                    emitColumn();
                    column.Start(i, yv);
                    dx = dxNew;
                    continue;
                }
            }
            column.Add(i, yv);
        }
        if (inStretch) {
            endStretch();
        }
    } catch (CMemoryException* e) {
        e->Delete();
        return false; // the full path will try (and report) again
    }

    CArray<CPoint, CPoint> stretch;
    int begin = 0;
    for (int s = 0; s < stretchEnds.GetSize(); ++s) {
        const int end = stretchEnds[s];
        try {
            stretch.SetSize(end - begin);
        } catch (CMemoryException* e) {
            e->Delete();
            AfxMessageBox("Out of memory", MB_ICONSTOP);
            return true;
        }
        for (int j = begin; j < end; ++j) {
            stretch[j - begin] = kept[j];
        }
        SerialRun run;
        DrawRun(stretch, pSerial, 1, 0, run);
        begin = end;
    }
    return true;
}
