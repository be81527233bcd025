// CChartRY: drawing the frame and the series: lines (straight or spline-sampled),
// the chart's own dash walk for wide pens, and markers stamped from a pre-drawn image.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/chart/detail/FastMapping.h>

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/numeric/Spline.h>
#include <vrk07/numeric/detail/SplineSamples.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DeviceColumns.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/PolylinePieces.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Half the distance between two coordinates, within the int range for any two.
int HalfLength(int a, int b)
{
    const long long d = static_cast<long long>(b) - a;
    return static_cast<int>((d < 0 ? -d : d) / 2);
}

void ReportOutOfMemory()
{
    AfxMessageBox("Out of memory", MB_ICONSTOP);
}

bool IsFinitePair(double x, double y)
{
    // x - x is 0 for finite x and NaN for infinities and NaN.
    return (x - x) == 0.0 && (y - y) == 0.0;
}

// Calls fn(run, first) for each stretch of pairs that are both finite, in order: run (of the
// chart's run type) holds the stretch's values from index first on and its least and greatest
// X; stops when fn answers false.
template <class Run, class Fn>
void ForEachFiniteStretch(const double* x, const double* y, int n, Fn fn)
{
    int i = 0;
    while (i < n) {
        if (!IsFinitePair(x[i], y[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && IsFinitePair(x[end], y[end])) {
            ++end;
        }
        Run run;
        run.x = x + i;
        run.y = y + i;
        run.count = end - i;
        run.xMin = x[i];
        run.xMax = x[i];
        for (int j = i; j < end; ++j) {
            run.xMin = x[j] < run.xMin ? x[j] : run.xMin;
            run.xMax = x[j] > run.xMax ? x[j] : run.xMax;
        }
        if (!fn(run, i)) {
            return;
        }
        i = end;
    }
}

// Device pixels per logical inch of the attribute side; a context that reports none
// counts as a screen.
int PixelsPerInch(CDC* pDC, int index)
{
    const int dpi = pDC->GetDeviceCaps(index);
    return dpi > 0 ? dpi : 96;
}

// The pen a series' line is drawn with: a width above zero is in hundredths of a point,
// width x 2540 / 7200 HIMETRIC units converted to logical units, and solid (the chart walks
// the dashes of such pens itself); otherwise the series' own pen.
void CreateSeriesPen(CDC* pDC, const LOGPEN& lp, CPen& pen)
{
    if (lp.lopnWidth.x > 0) {
        const std::int64_t himetric = static_cast<std::int64_t>(lp.lopnWidth.x) * 2540;
        CSize size(static_cast<LONG>(himetric > INT32_MAX ? INT32_MAX : himetric), 0);
        pDC->HIMETRICtoLP(&size);
        pen.CreatePen(PS_SOLID, size.cx / 7200, lp.lopnColor);
    } else {
        LOGPEN copy = lp;
        pen.CreatePenIndirect(&copy);
    }
}

// A long one-pixel line without markers goes to an image in pieces as it is mapped, so that
// its points pass through the cache once and are never all held; false where the context
// cannot take it so (or a point is not finite), and the caller draws it whole, painting
// what was drawn so far again, each pixel as before.
bool DrawThinLineInPieces(CDC* pDC, const CCustomDataSerialDrawing& pattern,
                          const vrk::chart::FastMapping& map, const double* x, const double* y,
                          int n)
{
    constexpr int kPoints = vrk::gdi::PolylinePieces::kPoints;
    const LOGPEN& lp = pattern.m_LinePen;
    // Pens wider than zero with a dashed style are dashed by the chart's walk.
    const bool walked = lp.lopnWidth.x > 0 && lp.lopnStyle >= 1 && lp.lopnStyle <= 4;
    if (pattern.m_bLine == 0 || pattern.m_bMarker != 0 || pattern.m_nSmoothIndex != 0 || walked ||
        n < 2 * kPoints) {
        return false;
    }
    CPen pen;
    CreateSeriesPen(pDC, lp, pen);
    CPen* pOldPen = pDC->SelectObject(&pen);
    vrk::gdi::PolylinePieces pieces(*pDC);
    bool drawn = pieces.Applies();
    CPoint piece[kPoints];
    for (int at = 0; drawn && at < n - 1;) {
        const int count = std::min(n - at, kPoints);
        RECT bounds;
        drawn =
            map.Points(x + at, y + at, count, piece, &bounds) && pieces.Add(piece, count, bounds);
        at += count - 1;
    }
    pDC->SelectObject(pOldPen);
    pen.DeleteObject();
    return drawn;
}

} // namespace

// ---------------------------------------------------------------------------
// Frame

int CChartRY::ClipToPlotArea()
{
    if (m_pDC == nullptr) {
        return ERROR;
    }
    m_pDC->SelectClipRgn(nullptr);
    CRect rect = m_PlotWnd.m_Rect;
    rect.NormalizeRect();
    return m_pDC->IntersectClipRect(&rect);
}

int CChartRY::ClipToChartArea()
{
    if (m_pDC == nullptr) {
        return ERROR;
    }
    m_pDC->SelectClipRgn(nullptr);
    CRect rect = m_ChartWnd.m_Rect;
    rect.NormalizeRect();
    return m_pDC->IntersectClipRect(&rect);
}

void CChartRY::ShowChart(CDC* pDC)
{
    SetCDC(pDC);
    if (m_pDC == nullptr) {
        return;
    }
    ClipToChartArea();
    if (m_bSecondX == 0 && m_bAreaUpdate != 0) {
        SetWindows();
    }
    if (m_bRecreateFonts != 0) {
        CreateFonts(m_nFontSize);
    }
    AddAxis();
    AddGrids();
    AddLabels();
    DrawTitles();
}

void CChartRY::DrawDataSerials()
{
    m_nSeries = static_cast<int>(m_Series.GetSize());
    if (m_pDC == nullptr) {
        return;
    }
    for (int i = 0; i < m_nSeries; ++i) {
        CDataSerial* pSerial = static_cast<CDataSerial*>(m_Series[i]);
        const int nx = pSerial->m_XArray.GetSize();
        const int ny = pSerial->m_YArray.GetSize();
        LineChartEx(pSerial, static_cast<unsigned long>(ny < nx ? ny : nx));
    }
}

// ---------------------------------------------------------------------------
// Series

void CChartRY::LineChartEx(CDataSerial* pSerial, unsigned long count)
{
    if (pSerial == nullptr || m_pDC == nullptr) {
        return;
    }
    // Never read past the points the series holds.
    const unsigned long held = static_cast<unsigned long>(pSerial->GetCount());
    const int n = static_cast<int>(count < held ? count : held);
    const double* x = pSerial->GetXData();
    const double* y = pSerial->GetYData();

    if (ReducedLineApplies(pSerial, n)) {
        ClipToPlotArea();
        if (DrawReducedSerial(pSerial, n)) {
            return;
        }
    }
    const CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
    if (pattern.m_bLine != 0 && pattern.m_nSmoothIndex != 0 && pattern.m_bMarker == 0) {
        DrawSmoothedSerial(pSerial, n);
        return;
    }

    const vrk::chart::FastMapping map(*this, GetViewOrigin());
    ClipToPlotArea();
    if (DrawThinLineInPieces(m_pDC, pSerial->m_Pattern, map, x, y, n)) {
        return;
    }

    CArray<CPoint, CPoint> points;
    try {
        points.SetSize(n);
    } catch (CMemoryException* e) {
        e->Delete();
        ReportOutOfMemory();
        return;
    }
    // TransPhyToLog point by point, with the origin and the factors read once.
    const bool allFinite = map.Points(x, y, n, points.GetData());

    if (allFinite) {
        SerialRun run;
        run.x = x;
        run.y = y;
        run.count = n;
        if (pSerial->m_Pattern.m_nSmoothIndex != 0) {
            FiniteRange(pSerial->m_XArray, run.xMin, run.xMax); // only the spline reads them
        }
        DrawRun(points, pSerial, 1, 1, run);
        return;
    }

    // Points that are not finite break the line: every stretch between them is drawn
    // (and smoothed) on its own.
    CArray<CPoint, CPoint> stretch;
    ForEachFiniteStretch<SerialRun>(x, y, n, [&](const SerialRun& run, int first) {
        try {
            stretch.SetSize(run.count);
        } catch (CMemoryException* e) {
            e->Delete();
            ReportOutOfMemory();
            return false;
        }
        for (int j = 0; j < run.count; ++j) {
            stretch[j] = points[first + j];
        }
        DrawRun(stretch, pSerial, 1, 1, run);
        return true;
    });
}

void CChartRY::DrawDataSerial(CArray<CPoint, CPoint>& points, CDataSerial* pSerial, int bMarkAll,
                              int bSmooth)
{
    if (pSerial == nullptr || m_pDC == nullptr) {
        return;
    }
    SerialRun run;
    run.x = pSerial->GetXData();
    run.y = pSerial->GetYData();
    run.count = pSerial->GetCount();
    FiniteRange(pSerial->m_XArray, run.xMin, run.xMax);
    DrawRun(points, pSerial, bMarkAll, bSmooth, run);
}

void CChartRY::DrawRun(CArray<CPoint, CPoint>& points, CDataSerial* pSerial, int bMarkAll,
                       int bSmooth, const SerialRun& run)
{
    const int n = static_cast<int>(points.GetSize());
    if (n == 0) {
        return;
    }
    CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
    if (pattern.m_bLine != 0) {
        CArray<CPoint, CPoint>* pPath = &points;
        CArray<CPoint, CPoint> smooth;
        // The spline reads the first n values of the series; it can use no more values
        // than the series holds.
        const int nData = n < run.count ? n : run.count;
        if (bSmooth != 0 && pattern.m_nSmoothIndex != 0 && nData >= 4) {
            const bool bReducible =
                pattern.m_LinePen.lopnWidth.x <= 0 && pattern.m_LinePen.lopnStyle == PS_SOLID;
            if (!SmoothPath(smooth, nData, run, bReducible)) {
                return;
            }
            pPath = &smooth;
        }
        DrawSeriesLine(*pPath, pattern);
    }
    if (pattern.m_bMarker != 0) {
        MarkLogEx(points, &pattern.m_MarkerPen, pattern.m_nMarkerStyle, pattern.m_MarkerSize,
                  pattern.m_bMarkerTransparent, pattern.m_crMarkerColor, bMarkAll);
    }
}

void CChartRY::DrawSeriesLine(CArray<CPoint, CPoint>& path, CCustomDataSerialDrawing& pattern)
{
    CPen pen;
    CPen* pOldPen = nullptr;
    const LOGPEN& lp = pattern.m_LinePen;
    CreateSeriesPen(m_pDC, lp, pen);
    pOldPen = m_pDC->SelectObject(&pen);
    if (lp.lopnWidth.x > 0) {
        PolylineLogEx(path, &pattern.m_LinePen);
    } else {
        m_pDC->Polyline(path.GetData(), static_cast<int>(path.GetSize()));
    }
    m_pDC->SelectObject(pOldPen);
    pen.DeleteObject();
}

void CChartRY::DrawSmoothedSerial(CDataSerial* pSerial, int count)
{
    const double* x = pSerial->GetXData();
    const double* y = pSerial->GetYData();
    CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
    const bool bReducible =
        pattern.m_LinePen.lopnWidth.x <= 0 && pattern.m_LinePen.lopnStyle == PS_SOLID;
    ClipToPlotArea();
    // First as if every point were finite: the fast way checks that on its way (and declines
    // at the first point that is not).
    bool bWholeDeclined = false;
    if (count >= 4) {
        SerialRun run;
        run.x = x;
        run.y = y;
        run.count = count;
        FiniteRange(pSerial->m_XArray, run.xMin, run.xMax);
        CArray<CPoint, CPoint> path;
        try {
            if (SmoothPathFast(path, count, run, bReducible)) {
                DrawSeriesLine(path, pattern);
                return;
            }
        } catch (CMemoryException* e) {
            e->Delete();
            ReportOutOfMemory();
            return;
        }
        bWholeDeclined = true;
    }
    // One stretch of finite points, as DrawRun draws it with every point mapped.
    auto drawStretch = [&](SerialRun& run) {
        if (run.count >= 4) {
            CArray<CPoint, CPoint> path;
            const bool bWhole = run.x == x && run.count == count;
            if (SmoothPath(path, run.count, run, bReducible, !(bWhole && bWholeDeclined))) {
                DrawSeriesLine(path, pattern);
            }
            return;
        }
        CArray<CPoint, CPoint> points;
        try {
            points.SetSize(run.count);
        } catch (CMemoryException* e) {
            e->Delete();
            ReportOutOfMemory();
            return;
        }
        const vrk::chart::FastMapping map(*this, GetViewOrigin());
        for (int i = 0; i < run.count; ++i) {
            points[i] = map.Point(run.x[i], run.y[i]);
        }
        DrawRun(points, pSerial, 1, 1, run);
    };
    int firstBad = 0;
    while (firstBad < count && IsFinitePair(x[firstBad], y[firstBad])) {
        ++firstBad;
    }
    if (firstBad == count) {
        if (count == 0) {
            return;
        }
        SerialRun run;
        run.x = x;
        run.y = y;
        run.count = count;
        FiniteRange(pSerial->m_XArray, run.xMin, run.xMax);
        drawStretch(run);
        return;
    }
    // Points that are not finite break the line: every stretch between them is drawn
    // (and smoothed) on its own.
    ForEachFiniteStretch<SerialRun>(x, y, count, [&](SerialRun& run, int) {
        drawStretch(run);
        return true;
    });
}

bool CChartRY::SmoothPathFast(CArray<CPoint, CPoint>& path, int count, const SerialRun& run,
                              bool bReducible)
{
    // The common case without a spline object: points strictly increasing and finite,
    // samples within the double range. The values are CSpline's to the bit.
    const int m = count > 100 ? count : 100;
    const int reduced = bReducible ? ReduceSmoothedLine(run, count, m, path) : 0;
    if (reduced != 0) {
        return reduced > 0;
    }
    CDoubleArray xs;
    CDoubleArray ys;
    xs.SetSize(m);
    ys.SetSize(m);
    if (!vrk::numeric::SampleSplineEvenly(run.x, run.y, count, run.xMin, run.xMax, m, xs.GetData(),
                                          ys.GetData())) {
        return false;
    }
    path.SetSize(m);
    for (int j = 0; j < m; ++j) {
        path[j] = TransPhyToLog(xs[j], ys[j]);
    }
    return true;
}

bool CChartRY::SmoothPath(CArray<CPoint, CPoint>& path, int count, const SerialRun& run,
                          bool bReducible, bool bTryFast)
{
    const int m = count > 100 ? count : 100;
    const double xmin = run.xMin;
    const double xmax = run.xMax;
    CDoubleArray xs;
    CDoubleArray ys;
    try {
        if (bTryFast && SmoothPathFast(path, count, run, bReducible)) {
            return true;
        }
        xs.SetSize(m);
        ys.SetSize(m);
    } catch (CMemoryException* e) {
        e->Delete();
        ReportOutOfMemory();
        return false;
    }
    CSpline spline(count, const_cast<double*>(run.x), const_cast<double*>(run.y));
    spline.Solve();
    double* px = xs.GetData();
    double* py = ys.GetData();
    for (int j = 0; j < m; ++j) {
        px[j] = xmin + j * (xmax - xmin) / (m - 1);
    }
    spline.ExpectOrdered(px, py, m);
    try {
        if (bReducible && ReduceSampledPath(px, py, m, path)) {
            return true;
        }
        path.SetSize(m);
    } catch (CMemoryException* e) {
        e->Delete();
        ReportOutOfMemory();
        return false;
    }
    for (int j = 0; j < m; ++j) {
        path[j] = TransPhyToLog(px[j], py[j]);
    }
    return true;
}

void CChartRY::SetTrueDashes(BOOL bTrue)
{
    m_bTrueDashes = bTrue != FALSE ? TRUE : FALSE;
}

void CChartRY::PolylineLogEx(CArray<CPoint, CPoint>& points, LOGPEN* pPen)
{
    const int device = MulDiv(8, PixelsPerInch(m_pDC, LOGPIXELSX), 72);
    CSize size(device, 0);
    m_pDC->DPtoLP(&size);
    // A length, whatever the direction of the logical X axis.
    const int L = std::abs(size.cx);
    const int D = MulDiv(2, L, 5);
    const int G = MulDiv(3, L, 5);
    const UINT style = pPen != nullptr ? pPen->lopnStyle : PS_SOLID;
    if (style >= 1 && style <= 4 && m_bTrueDashes) {
        // The width of the pen selected for the walk, when it paints caps wider than a
        // pixel: each dash loses a cap at either end, each dot shrinks to a round dot and
        // each gap gains what the caps take of it.
        LOGPEN current{};
        CPen* pCurrent = m_pDC->GetCurrentPen();
        if (pCurrent != nullptr && pCurrent->GetLogPen(&current) != 0) {
            CSize width(current.lopnWidth.x, 0);
            m_pDC->LPtoDP(&width);
            const int W = std::abs(static_cast<int>(current.lopnWidth.x));
            if (std::abs(width.cx) > 1 && W > 0) {
                const int dash = L - W > 1 ? L - W : 1;
                const int gap = (G > W ? G : W) + W;
                DrawDashDotLP(points, dash, 1, gap, style - 1);
                return;
            }
        }
    }
    if (style >= 1 && style <= 4) {
        DrawDashDotLP(points, L, D, G, style - 1);
    } else {
        m_pDC->Polyline(points.GetData(), static_cast<int>(points.GetSize()));
    }
}

namespace {

// The chart's dash walk over a whole path, as DrawLine walks it element by element, with
// two additions that change no pixel:
// - on each segment, the elements that lie wholly outside what the context can show (its
//   clip box grown by the pen's width and a few units for rounding) are stepped over by
//   arithmetic, whole pattern repetitions at a time, so the work on a segment is bounded by
//   the visible part of it however long it is;
// - on images drawn with a copying one-pixel pen, the pieces of each dash are gathered into
//   polylines (a polyline of such a pen paints exactly the pixels of its segments drawn one
//   by one) and handed over in batches of bounded size;
// - where a logical unit is much less than a device pixel along a segment (a stretched
//   mapping), runs of elements whose end points all map to one device point are passed over
//   by arithmetic (see Jump), so that the work on a segment is bounded by the device points
//   it crosses, not by its logical length.
// Elsewhere every piece is still one LineTo and every gap one MoveTo, in the order of the
// classic walk.
class DashWalk
{
public:
    DashWalk(CChartRY& chart, CDC* pDC, const CArray<CPoint, CPoint>& points, int first, int dot,
             int gap, unsigned int pairs, long long period)
        : m_chart(chart), m_pDC(pDC), m_points(points), m_first(first), m_dot(dot), m_gap(gap),
          m_elements(2 * static_cast<long long>(pairs)), m_period(period)
    {
        CRect box;
        m_bounded = pDC->GetClipBox(&box) != ERROR;
        if (m_bounded) {
            box.NormalizeRect();
            // The pen's width and a few device pixels, in logical units, either way round.
            LOGPEN lp{};
            CPen* pPen = pDC->GetCurrentPen();
            if (pPen != nullptr) {
                pPen->GetLogPen(&lp);
            }
            // Each axis by its own scale: where one is stretched a million times, the other
            // must not grow by a million pixels.
            CSize width(lp.lopnWidth.x, 0);
            pDC->LPtoDP(&width);
            const int pixels =
                static_cast<int>(std::min(std::llabs(static_cast<long long>(width.cx)), 32767LL)) +
                5;
            CSize grow(pixels, pixels);
            pDC->DPtoLP(&grow);
            const long long growX = std::llabs(static_cast<long long>(lp.lopnWidth.x)) +
                                    std::llabs(static_cast<long long>(grow.cx)) + 4;
            const long long growY = std::llabs(static_cast<long long>(grow.cy)) + 4;
            m_left = box.left - growX;
            m_top = box.top - growY;
            m_right = box.right + growX;
            m_bottom = box.bottom + growY;
        }
        // Gathering pays only where many pieces go to one surface (an image, a document);
        // the recording and other contexts see the classic calls. A one-pixel pen joins the
        // pieces of a dash into one polyline, as its polylines paint exactly the pixels of
        // their segments; a wider one keeps each piece apart, with the caps it had.
        if (pDC->GetROP2() == R2_COPYPEN && pDC->GetRecording() == nullptr &&
            pDC->m_hDC == pDC->m_hAttribDC) {
            LOGPEN lp{};
            CPen* pPen = pDC->GetCurrentPen();
            if (pPen != nullptr && pPen->GetLogPen(&lp) != 0 &&
                (lp.lopnStyle & PS_STYLE_MASK) == PS_SOLID) {
                CSize width(lp.lopnWidth.x, 0);
                pDC->LPtoDP(&width);
                m_gather = true;
                m_join = std::abs(width.cx) <= 1 && pDC->GetImageSurface() != nullptr;
            }
        }
        // Passing over repeated pieces needs pieces whose pixels follow from their device end
        // points alone: a pen without a dash position of its own, the mapping of the context
        // that draws, and no smooth edges (there a piece painted again darkens its edges).
        {
            LOGPEN lp{};
            CPen* pPen = pDC->GetCurrentPen();
            const UINT style = pPen != nullptr && pPen->GetLogPen(&lp) != 0
                                   ? (lp.lopnStyle & PS_STYLE_MASK)
                                   : static_cast<UINT>(PS_SOLID);
            m_reduce = pDC->m_hDC == pDC->m_hAttribDC &&
                       (style == PS_SOLID || style == PS_INSIDEFRAME || style == PS_NULL) &&
                       vrk::gdi::GetRasterInfo(*pDC).kind != vrk::gdi::RasterKind::Antialiased;
            // Raster operations that give the same pixel however often they are applied;
            // for the others (those that invert) only the parity of the count matters, as
            // each bit of a pixel is set, cleared, kept or inverted by every piece alike.
            switch (pDC->GetROP2()) {
            case R2_BLACK:
            case R2_MASKNOTPEN:
            case R2_NOTCOPYPEN:
            case R2_MASKPEN:
            case R2_NOP:
            case R2_MERGENOTPEN:
            case R2_COPYPEN:
            case R2_MERGEPEN:
            case R2_WHITE:
                m_idempotent = true;
                break;
            default:
                m_idempotent = false;
                break;
            }
            // Elements of positive length per unit of path: only these move the walk on.
            const long long positive = (m_first > 0 ? 1 : 0) + (m_gap > 0 ? m_elements / 2 : 0) +
                                       (m_dot > 0 ? m_elements / 2 - 1 : 0);
            m_density = static_cast<double>(positive) / static_cast<double>(m_period);
            // The shortest visible part that holds enough elements for Dense to look at.
            m_denseLength = m_reduce && positive > 0
                                ? static_cast<long long>(std::min(64.0 / m_density, 4e18))
                                : LLONG_MAX;
            m_windowOrg = pDC->GetWindowOrg();
            m_windowExt = pDC->GetWindowExt();
            m_viewportOrg = pDC->GetViewportOrg();
            m_viewportExt = pDC->GetViewportExt();
        }
    }

    void Run()
    {
        const int count = static_cast<int>(m_points.GetSize());
        m_start = m_points[0];
        m_pDC->MoveTo(m_start);
        m_at = m_start;
        m_positioned = true;
        m_element = 0;
        m_left_in_element = Length(0);
        // Short patterns (every kind up to dash-dot-dot) read their lengths from a table.
        const bool table = m_elements <= kTable;
        for (long long e = 0; table && e < m_elements; ++e) {
            m_lengths[e] = Length(e);
        }
        // Vertical segments inside the box, walked as pieces of joined runs: the common case
        // of a dense series, where every point has a neighbour in its own column.
        const bool columns = m_join && table;
        const CPoint* points = m_points.GetData();
        bool startInside = Inside(m_start) || !m_bounded;
        for (int segment = 1; segment < count; ++segment) {
            m_end = points[segment];
            const bool endInside = Inside(m_end) || !m_bounded;
            if (columns && m_start.x == m_end.x && startInside && endInside &&
                std::llabs(static_cast<long long>(m_end.y) - m_start.y) + 4 < m_denseLength) {
                WalkColumn();
            } else {
                WalkSegment();
                // The classic walk moves to each vertex it reaches.
                Move(m_end);
            }
            m_start = m_end;
            startInside = endInside;
        }
        Flush();
        if (!m_positioned) {
            m_pDC->MoveTo(m_at);
        }
    }

private:
    long long Length(long long element) const
    {
        if (element == 0) {
            return m_first;
        }
        return (element & 1) != 0 ? m_gap : m_dot;
    }
    static bool Draws(long long element) { return (element & 1) == 0; }

    void Next()
    {
        if (++m_element == m_elements) {
            m_element = 0;
        }
        m_left_in_element = Length(m_element);
    }

    // Moves the pattern on by distance without drawing; afterwards the walk may stand inside
    // an element (m_left_in_element less than its length). Answers how many line elements
    // were completed, except that whole pattern repetitions count two or three (so that the
    // parity and whether there were any stay exact, and the count cannot overflow).
    long long Skip(long long distance)
    {
        if (distance < m_left_in_element) {
            m_left_in_element -= distance;
            return 0;
        }
        distance -= m_left_in_element;
        long long lines = Draws(m_element) ? 1 : 0;
        Next();
        if (distance >= m_period) {
            // Each repetition holds m_elements / 2 lines.
            const long long periods = distance / m_period;
            lines += 2 + (periods & (m_elements / 2) & 1);
            distance %= m_period;
        }
        for (;;) {
            if (m_element >= 2 && Draws(m_element) && m_dot + m_gap > 0) {
                // Dot-and-gap pairs, as many as fit, at once.
                const long long pairsLeft = (m_elements - m_element) / 2;
                const long long whole = std::min(distance / (m_dot + m_gap), pairsLeft);
                if (whole > 0) {
                    distance -= whole * (m_dot + m_gap);
                    m_element += 2 * whole;
                    lines += whole;
                    if (m_element >= m_elements) {
                        m_element = 0;
                    }
                    m_left_in_element = Length(m_element);
                }
            }
            if (distance < m_left_in_element) {
                m_left_in_element -= distance;
                return lines;
            }
            distance -= m_left_in_element;
            lines += Draws(m_element) ? 1 : 0;
            Next();
        }
    }

    // The part of the segment, in positions 0..len, that may show: [lo, hi]; empty when
    // lo > hi. Liang-Barsky against the grown clip box, widened by rounding room.
    void VisibleRange(long long len, long long& lo, long long& hi) const
    {
        lo = 0;
        hi = len;
        if (!m_bounded || len == 0) {
            return;
        }
        if (Inside(m_start) && Inside(m_end)) {
            // What the clipping below gives for a segment wholly inside (t from 0 to 1).
            lo = -2;
            hi = len + 2;
            return;
        }
        const double x0 = m_start.x;
        const double y0 = m_start.y;
        const double dx = static_cast<double>(m_end.x) - x0;
        const double dy = static_cast<double>(m_end.y) - y0;
        double t0 = 0.0;
        double t1 = 1.0;
        auto clip = [&](double p, double q) {
            if (p == 0.0) {
                return q >= 0.0;
            }
            const double r = q / p;
            if (p < 0.0) {
                t0 = r > t0 ? r : t0;
            } else {
                t1 = r < t1 ? r : t1;
            }
            return t0 <= t1;
        };
        if (!clip(-dx, x0 - static_cast<double>(m_left)) ||
            !clip(dx, static_cast<double>(m_right) - x0) ||
            !clip(-dy, y0 - static_cast<double>(m_top)) ||
            !clip(dy, static_cast<double>(m_bottom) - y0)) {
            lo = 1;
            hi = 0;
            return;
        }
        lo = static_cast<long long>(std::floor(t0 * static_cast<double>(len))) - 2;
        hi = static_cast<long long>(std::ceil(t1 * static_cast<double>(len))) + 2;
    }

    bool Inside(const CPoint& p) const
    {
        return p.x >= m_left && p.x <= m_right && p.y >= m_top && p.y <= m_bottom;
    }

    CPoint PointAt(long long pos, long long len, const CSize& vector) const
    {
        CPoint p = m_start;
        if (vector.cx == 0 && std::llabs(static_cast<long long>(vector.cy)) == len) {
            // Vertical: MulDiv(0, pos, len) is 0 and MulDiv(+-len, pos, len) is +-pos.
            p.y += static_cast<int>(vector.cy < 0 ? -pos : pos);
            return p;
        }
        if (len != 0) {
            p.x += MulDiv(vector.cx, static_cast<int>(pos), static_cast<int>(len));
            p.y += MulDiv(vector.cy, static_cast<int>(pos), static_cast<int>(len));
        }
        return p;
    }

    // A vertical segment wholly inside the box, its pieces joined into runs: what WalkSegment
    // and the move to the vertex do for it, with the element lengths from the table and the
    // pieces' points made directly (MulDiv of a vertical vector moves by the position).
    void WalkColumn()
    {
        const int x = m_start.x;
        const long long y0 = m_start.y;
        const long long dy = static_cast<long long>(m_end.y) - y0;
        const long long len = dy < 0 ? -dy : dy;
        const long long sign = dy < 0 ? -1 : 1;
        long long pos = 0;
        long long element = m_element;
        long long left = m_left_in_element;
        while (left <= len - pos) {
            pos += left;
            const CPoint target(x, static_cast<int>(y0 + sign * pos));
            if (Draws(element)) {
                JoinLine(target);
            } else {
                JoinMove(target);
            }
            element = element + 1 == m_elements ? 0 : element + 1;
            left = m_lengths[element];
        }
        if (Draws(element)) {
            JoinLine(m_end);
        } else {
            JoinMove(m_end);
        }
        m_element = element;
        m_left_in_element = left - (len - pos);
    }

    // The pen drawn on to p in the run being gathered (a run starts where the pen stands).
    void Append(const CPoint& p)
    {
        if (m_runLength == 0) {
            m_buffer.push_back(m_at);
            m_runLength = 1;
        }
        m_buffer.push_back(p);
        ++m_runLength;
        m_at = p;
        m_positioned = false;
    }

    // Line and Move where pieces are joined.
    void JoinLine(const CPoint& p)
    {
        if (p == m_at) {
            return;
        }
        Append(p);
    }
    void JoinMove(const CPoint& p)
    {
        if (p == m_at) {
            return;
        }
        EndRun();
        m_at = p;
        m_positioned = false;
    }

    // One segment as DrawLine walks it: each step ends where the element or the segment
    // ends, draws (or moves) to that point, and an element that ends exactly at the vertex
    // is followed by an empty step of the next element there before the segment is left.
    void WalkSegment()
    {
        int length = 0;
        CSize vector;
        if (m_start.x == m_end.x) {
            // GetRadianLine of a vertical segment, without the square root: the rounded root
            // of dy * dy is |dy| for every |dy| an int holds.
            const long long dy = static_cast<long long>(m_end.y) - m_start.y;
            const long long ady = std::llabs(dy);
            vector = CSize(0, static_cast<int>(dy > INT32_MAX ? INT32_MAX
                                                              : (dy < INT32_MIN ? INT32_MIN : dy)));
            length = static_cast<int>(ady > INT32_MAX ? INT32_MAX : ady);
        } else {
            m_chart.GetRadianLine(m_start, m_end, length, vector);
        }
        const long long len = length;
        long long lo = 0;
        long long hi = 0;
        VisibleRange(len, lo, hi);
        long long pos = 0;
        if (lo > hi) {
            // Nothing of it shows: on to its end at once.
            Skip(len);
            pos = len;
            Move(m_end);
        }
        const bool dense = lo <= hi && hi - lo >= m_denseLength && Dense(lo, hi, len, vector);
        if (lo <= 0 && hi >= len && !dense) {
            // Wholly visible: the elements that end on the segment (at its end too), then the
            // step of the one that goes on past it, as below without the checks for parts
            // out of sight.
            while (m_left_in_element <= len - pos) {
                pos += m_left_in_element;
                const CPoint target = PointAt(pos, len, vector);
                if (Draws(m_element)) {
                    Line(target);
                } else {
                    Move(target);
                }
                Next();
            }
            const CPoint target = PointAt(len, len, vector);
            if (Draws(m_element)) {
                Line(target);
            } else {
                Move(target);
            }
            m_left_in_element -= len - pos;
            return;
        }
        for (;;) {
            if (pos < lo - 1 && pos + m_left_in_element <= lo - 1) {
                // The elements that end before the visible part are stepped over, to the
                // start of the one it begins in, which is then drawn from its own start.
                Skip(lo - 1 - pos);
                const long long into = Length(m_element) - m_left_in_element;
                pos = lo - 1 - into;
                m_left_in_element = Length(m_element);
                Move(PointAt(pos, len, vector));
            } else if (pos > hi && pos < len) {
                // Past the visible part: the rest of the segment draws nothing.
                Skip(len - pos);
                pos = len;
                Move(m_end);
            }
            const long long left = len - pos;
            const long long step = m_left_in_element < left ? m_left_in_element : left;
            pos += step;
            const CPoint target = PointAt(pos, len, vector);
            if (Draws(m_element)) {
                Line(target);
            } else {
                Move(target);
            }
            if (step >= m_left_in_element) {
                Next();
                if (dense) {
                    Jump(pos, len, vector);
                }
                continue;
            }
            m_left_in_element -= step;
            return; // the segment is used up; the element goes on along the next one
        }
    }

    CPoint Device(CPoint p) const
    {
        m_pDC->LPtoDP(&p);
        return p;
    }

    // Whether the visible part [lo, hi] of the segment holds many more elements than device
    // points, so that runs of elements on one device point are worth looking for. Never so
    // where a logical unit is a device pixel or more on both axes.
    bool Dense(long long lo, long long hi, long long len, const CSize& vector) const
    {
        const long long from = std::max(lo, 0LL);
        const long long to = std::min(hi, len);
        const double elements = static_cast<double>(to - from) * m_density;
        if (elements < 64.0) {
            return false;
        }
        const CPoint a = Device(PointAt(from, len, vector));
        const CPoint b = Device(PointAt(to, len, vector));
        const double extent =
            static_cast<double>(std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                                         std::llabs(static_cast<long long>(b.y) - a.y)));
        return elements > 2.0 * extent + 16.0;
    }

    // The position where the segment's real line, mapped without rounding, leaves the device
    // pixel p; len + 1 where it does not.
    long long ExpectedChange(const CPoint& p, long long len, const CSize& vector) const
    {
        double best = static_cast<double>(len) + 1.0;
        const auto axis = [&](double start, double d, int axisIndex, int device) {
            const double wo = axisIndex == 0 ? m_windowOrg.x : m_windowOrg.y;
            const double we = axisIndex == 0 ? m_windowExt.cx : m_windowExt.cy;
            const double vo = axisIndex == 0 ? m_viewportOrg.x : m_viewportOrg.y;
            const double ve = axisIndex == 0 ? m_viewportExt.cx : m_viewportExt.cy;
            const double rate = d / static_cast<double>(len) * ve / we;
            if (!(rate != 0.0) || !std::isfinite(rate)) {
                return;
            }
            const double edge = device + (rate > 0.0 ? 0.5 : -0.5);
            const double at = ((edge - vo) * we / ve + wo - start) * static_cast<double>(len) / d;
            best = at < best ? at : best;
        };
        axis(m_start.x, vector.cx, 0, p.x);
        axis(m_start.y, vector.cy, 1, p.y);
        return best > -1e18 ? static_cast<long long>(std::llround(best)) : 0;
    }

    // At an element boundary pos (the pen at a point of device image p): the elements that
    // end before the first position whose device image differs from p all draw from p to p
    // or move to p. Every piece paints pixels that follow from its device end points alone,
    // and each bit of a pixel under the pen is set, cleared, kept or inverted by each piece
    // covering it alike, so such a run paints as one of its pieces (twice where the raster
    // operation inverts and the count is even). The walk goes on from the start of the first
    // element past the run; the pen stays where it is, at a point with the same image.
    void Jump(long long& pos, long long len, const CSize& vector)
    {
        const long long next = pos + m_left_in_element;
        if (next >= len) {
            return;
        }
        const CPoint p = Device(PointAt(pos, len, vector));
        if (Device(PointAt(next, len, vector)) != p) {
            return;
        }
        // The first position past next with another image (len + 1 when there is none):
        // each device coordinate is monotone along the segment, so the images equal to p
        // form one stretch of positions. The search starts where the mapping's line leaves
        // the pixel and widens from there; a poor guess costs time, never a pixel.
        const long long guess = std::clamp(ExpectedChange(p, len, vector), next + 1, len);
        long long same = next;
        long long differs = len + 1;
        long long step = 1;
        if (Device(PointAt(guess, len, vector)) == p) {
            same = guess;
            while (same < len) {
                const long long probe = std::min(same + step, len);
                if (Device(PointAt(probe, len, vector)) != p) {
                    differs = probe;
                    break;
                }
                same = probe;
                step *= 2;
            }
        } else {
            differs = guess;
            for (;;) {
                const long long probe = differs - step;
                if (probe <= next) {
                    break;
                }
                if (Device(PointAt(probe, len, vector)) == p) {
                    same = probe;
                    break;
                }
                differs = probe;
                step *= 2;
            }
        }
        while (differs - same > 1 && differs <= len) {
            const long long mid = same + (differs - same) / 2;
            if (Device(PointAt(mid, len, vector)) == p) {
                same = mid;
            } else {
                differs = mid;
            }
        }
        // Stay short of the segment's end, whose last steps the walk takes as they come.
        const long long until = std::min(differs, len) - 1;
        if (next > until) {
            return;
        }
        const long long lines = Skip(until - pos);
        if (lines > 0) {
            const CPoint here = m_at;
            Line(here);
            if (!m_idempotent && (lines & 1) == 0) {
                Line(here);
            }
        }
        const long long into = Length(m_element) - m_left_in_element;
        pos = until - into;
        m_left_in_element = Length(m_element);
    }

    void Move(const CPoint& p)
    {
        if (m_gather) {
            if (p == m_at && m_join) {
                return; // a run that reached this point may go on from it
            }
            EndRun();
            m_at = p;
            m_positioned = false;
            return;
        }
        m_pDC->MoveTo(p);
        m_at = p;
        m_positioned = true;
    }

    void Line(const CPoint& p)
    {
        if (!m_gather) {
            if (!m_positioned) {
                m_pDC->MoveTo(m_at);
                m_positioned = true;
            }
            m_pDC->LineTo(p);
            m_at = p;
            return;
        }
        if (p == m_at && m_join) {
            return; // a one-pixel pen paints nothing from a point to itself
        }
        if (!m_join) {
            EndRun(); // each piece on its own, as one LineTo draws it
        }
        Append(p);
    }

    void EndRun()
    {
        if (m_runLength >= 2) {
            m_counts.push_back(static_cast<DWORD>(m_runLength));
        } else if (m_runLength == 1) {
            m_buffer.pop_back();
        }
        m_runLength = 0;
        if (m_buffer.size() >= kBatch) {
            Flush();
        }
    }

    void Flush()
    {
        EndRunKeepingBatch();
        if (!m_counts.empty()) {
            m_pDC->PolyPolyline(m_buffer.data(), m_counts.data(),
                                static_cast<int>(m_counts.size()));
        }
        m_buffer.clear();
        m_counts.clear();
    }

    void EndRunKeepingBatch()
    {
        if (m_runLength >= 2) {
            m_counts.push_back(static_cast<DWORD>(m_runLength));
        } else if (m_runLength == 1) {
            m_buffer.pop_back();
        }
        m_runLength = 0;
    }

    static constexpr std::size_t kBatch = 16384;
    static constexpr long long kTable = 8;

    CChartRY& m_chart;
    CDC* m_pDC;
    const CArray<CPoint, CPoint>& m_points;
    long long m_first;
    long long m_dot;
    long long m_gap;
    long long m_elements;
    long long m_period;
    bool m_bounded = false;
    bool m_gather = false;
    bool m_join = false;
    bool m_reduce = false;
    bool m_idempotent = false;
    double m_density = 0.0;
    long long m_denseLength = LLONG_MAX;
    CPoint m_windowOrg;
    CSize m_windowExt;
    CPoint m_viewportOrg;
    CSize m_viewportExt;
    long long m_left = 0;
    long long m_top = 0;
    long long m_right = 0;
    long long m_bottom = 0;
    CPoint m_start;
    CPoint m_end;
    CPoint m_at;
    bool m_positioned = true;
    long long m_element = 0;
    long long m_left_in_element = 0;
    long long m_lengths[kTable] = {};
    std::vector<POINT> m_buffer;
    std::vector<DWORD> m_counts;
    long long m_runLength = 0;
};

} // namespace

int CChartRY::DrawDashDotLP(CArray<CPoint, CPoint>& points, int dash, int dot, int gap,
                            unsigned int kind)
{
    int count = static_cast<int>(points.GetSize());
    if (count < 2) {
        return 0;
    }
    // Negative lengths count as zero. A pattern without length could never move along
    // the path, so the path is drawn plainly instead.
    dash = dash < 0 ? 0 : dash;
    dot = dot < 0 ? 0 : dot;
    gap = gap < 0 ? 0 : gap;
    const int first = (kind == 1) ? dot : dash;
    const long long period =
        static_cast<long long>(first) + gap +
        (kind >= 2 ? static_cast<long long>(kind - 1) * (static_cast<long long>(dot) + gap) : 0);
    if (period <= 0) {
        m_pDC->Polyline(points.GetData(), count);
        return 1;
    }
    // Dot-and-gap pairs without length stay where they are; after the first one the rest
    // change nothing, and a very large kind would otherwise spin on them.
    const unsigned int pairs = kind < 2 ? 1u : ((dot == 0 && gap == 0 && kind > 2) ? 2u : kind);
    DashWalk walk(*this, m_pDC, points, first, dot, gap, pairs, period);
    walk.Run();
    return 1;
}

int CChartRY::DrawLine(CArray<CPoint, CPoint>& points, int& segment, int& count, CPoint& start,
                       CPoint& end, int& length, int& segmentLength, int& position, CSize& vector,
                       int bDraw)
{
    int remaining = length;
    for (;;) {
        const int left = segmentLength - position;
        const int step = remaining < left ? remaining : left;
        position += step;
        CPoint target = start;
        if (segmentLength != 0) {
            target += ProjectNewPoint(vector, position, segmentLength);
        }
        if (bDraw != 0) {
            m_pDC->LineTo(target);
        } else {
            m_pDC->MoveTo(target);
        }
        if (step >= remaining) {
            length = 0;
            return 1;
        }
        // The segment is used up; the element goes on along the next one.
        remaining -= step;
        length = remaining;
        start = end;
        m_pDC->MoveTo(end);
        ++segment;
        if (segment >= count) {
            return 0;
        }
        end = points[segment];
        GetRadianLine(start, end, segmentLength, vector);
        position = 0;
    }
}

CPoint CChartRY::ProjectNewPoint(CSize vector, int numerator, int denominator)
{
    return CPoint(MulDiv(vector.cx, numerator, denominator),
                  MulDiv(vector.cy, numerator, denominator));
}

void CChartRY::GetRadianLine(CPoint from, CPoint to, int& length, CSize& vector)
{
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    // Points at opposite ends of the coordinate range are farther apart than an int
    // holds; the vector saturates instead of wrapping around.
    auto saturate = [](std::int64_t v) {
        return static_cast<int>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    };
    vector = CSize(saturate(dx), saturate(dy));
    const double len = std::floor(std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                            static_cast<double>(dy) * static_cast<double>(dy)) +
                                  0.5);
    length = len > 2147483647.0 ? 2147483647 : static_cast<int>(len);
}

// ---------------------------------------------------------------------------
// Markers

void CChartRY::MarkLogEx(CArray<CPoint, CPoint>& points, LOGPEN* pPen, unsigned int style,
                         CSize size, int bTransparent, COLORREF color, int bMarkAll)
{
    const int n = static_cast<int>(points.GetSize());
    if (n == 0 || m_pDC == nullptr) {
        return;
    }
    if (n < 3) {
        bMarkAll = 1;
    }
    // A marker cell larger than the plot shows nothing more, but its image would grow with
    // the square of the size: both sides stay within the plot's larger side.
    const int limit = PlotCellLimit();
    const int w = BoundCell(MulDiv(size.cx, PixelsPerInch(m_pDC, LOGPIXELSX), 72), limit);
    const int h = BoundCell(MulDiv(size.cy, PixelsPerInch(m_pDC, LOGPIXELSY), 72), limit);
    POINT cell[2] = {{0, 0}, {w, h}};
    m_pDC->DPtoLP(cell, 2);
    const int x0 = cell[0].x;
    const int y0 = cell[0].y;
    const int x1 = cell[1].x;
    const int y1 = cell[1].y;

    // Markers may stand out of the plot by half a cell; they are clipped to the surface
    // grown by that much. The clip box comes back ordered, so the halves are taken as
    // lengths to grow it whatever the direction of the axes.
    m_pDC->SelectClipRgn(nullptr);
    CRect box;
    m_pDC->GetClipBox(&box);
    box.InflateRect(HalfLength(x0, x1), HalfLength(y0, y1));
    m_pDC->IntersectClipRect(&box);

    // A marker without area has nothing to stamp.
    if (w <= 0 || h <= 0) {
        return;
    }
    const int ox = x0 - (x0 + x1) / 2;
    const int oy = y0 - (y0 + y1) / 2;
    const int first = bMarkAll != 0 ? 0 : 1;
    const int last = bMarkAll != 0 ? n - 1 : n - 2;
    if (IsVectorTarget()) {
        DrawVectorMarkers(points, first, last, CRect(ox, oy, ox + x1 - x0, oy + y1 - y0), pPen,
                          style, bTransparent, color);
        return;
    }
    CDC memDC;
    CBitmap bitmap;
    CreateMarker(&memDC, &bitmap, w, h, pPen, style, size, bTransparent, color);
    if (memDC.m_hDC == nullptr || bitmap.m_hObject == nullptr) {
        return; // no image to stamp
    }
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    // The image was drawn in the chart's mapping mode; read in that mode the source
    // rectangle (0, 0, w, h) would miss the bitmap wherever logical Y points up or a unit
    // is not a pixel (the metric and English modes, isotropic). Read in pixels it is the
    // whole image, in every mode.
    memDC.SetMapMode(MM_TEXT);

    for (int i = first; i <= last; ++i) {
        const CPoint p = points[i];
        m_pDC->StretchBlt(p.x + ox, p.y + oy, x1 - x0, y1 - y0, &memDC, 0, 0, w, h, SRCAND);
    }
    memDC.SelectObject(pOldBitmap);
    memDC.DeleteDC();
    bitmap.DeleteObject();
}

int CChartRY::PlotCellLimit()
{
    CRect plot = m_PlotWnd.m_Rect;
    m_pDC->LPtoDP(&plot);
    const std::int64_t pw = std::llabs(static_cast<std::int64_t>(plot.right) - plot.left);
    const std::int64_t ph = std::llabs(static_cast<std::int64_t>(plot.bottom) - plot.top);
    const std::int64_t side = pw > ph ? pw : ph;
    return static_cast<int>(side < 1 ? 1 : (side > INT32_MAX ? INT32_MAX : side));
}

int CChartRY::BoundCell(int pixels, int limit)
{
    return pixels > limit ? limit : pixels;
}

bool CChartRY::IsVectorTarget()
{
    // Documents (PDF, SVG) keep no pixels to combine a marker image with; a recording
    // keeps the stamps themselves.
    return (m_pDC->GetDeviceCaps(RASTERCAPS) & RC_STRETCHBLT) == 0 &&
           m_pDC->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE;
}

void CChartRY::DrawVectorMarkers(CArray<CPoint, CPoint>& points, int first, int last, CRect cell,
                                 LOGPEN* pPen, unsigned int style, int bTransparent, COLORREF color)
{
    // The shapes the marker image holds, drawn at every point: the same outline pen (its
    // width read in the chart's mapping mode as the image reads it), the fill or none; the
    // image's background only lets the chart show through, so it is left out.
    LOGPEN outline{PS_SOLID, {0, 0}, 0};
    if (pPen != nullptr) {
        outline = *pPen;
    }
    if (outline.lopnWidth.x > 1) {
        CDC measure;
        if (measure.CreateCompatibleDC(m_pDC)) {
            measure.SetMapMode(m_pDC->GetMapMode());
            CSize width(outline.lopnWidth.x, 0);
            measure.LPtoDP(&width);
            m_pDC->DPtoLP(&width);
            outline.lopnWidth.x = std::abs(width.cx);
            measure.DeleteDC();
        }
    }
    CPen pen;
    pen.CreatePenIndirect(&outline);
    CPen* pOldPen = m_pDC->SelectObject(&pen);
    CBrush fill;
    CBrush* pOldBrush = nullptr;
    if (bTransparent != 0) {
        pOldBrush = static_cast<CBrush*>(m_pDC->SelectStockObject(NULL_BRUSH));
    } else {
        fill.CreateSolidBrush(color);
        pOldBrush = m_pDC->SelectObject(&fill);
    }

    // Stamps on one device position look as one: each position is drawn once, and only
    // the positions the clip lets show, so the output stays bounded by the surface.
    CRect visible;
    m_pDC->GetClipBox(&visible);
    m_pDC->LPtoDP(&visible);
    visible.NormalizeRect();
    const std::int64_t vw = static_cast<std::int64_t>(visible.right) - visible.left + 1;
    const std::int64_t vh = static_cast<std::int64_t>(visible.bottom) - visible.top + 1;
    std::vector<bool> seen;
    const bool dedupe = vw > 0 && vh > 0 && vw * vh <= (std::int64_t{1} << 28);
    if (dedupe) {
        seen.assign(static_cast<size_t>(vw * vh), false);
    }
    for (int i = first; i <= last; ++i) {
        const CPoint p = points[i];
        if (dedupe) {
            CPoint d = p;
            m_pDC->LPtoDP(&d);
            const std::int64_t dx = static_cast<std::int64_t>(d.x) - visible.left;
            const std::int64_t dy = static_cast<std::int64_t>(d.y) - visible.top;
            if (dx < 0 || dy < 0 || dx >= vw || dy >= vh) {
                continue;
            }
            const size_t at = static_cast<size_t>(dy * vw + dx);
            if (seen[at]) {
                continue;
            }
            seen[at] = true;
        }
        CRect at(p.x + cell.left, p.y + cell.top, p.x + cell.right, p.y + cell.bottom);
        DrawMarker(m_pDC, at, style);
    }
    m_pDC->SelectObject(pOldPen);
    m_pDC->SelectObject(pOldBrush);
    pen.DeleteObject();
    fill.DeleteObject();
}

void CChartRY::CreateMarker(CDC* pMemDC, CBitmap* pBitmap, int width, int height, LOGPEN* pPen,
                            unsigned int style, CSize size, int bTransparent, COLORREF color)
{
    (void)size;
    if (pMemDC == nullptr || pBitmap == nullptr || m_pDC == nullptr) {
        return;
    }
    if (!pMemDC->CreateCompatibleDC(m_pDC) ||
        !pBitmap->CreateCompatibleBitmap(m_pDC, width, height)) {
        return;
    }
    pMemDC->SetMapMode(m_pDC->GetMapMode());
    CBitmap* pOldBitmap = pMemDC->SelectObject(pBitmap);

    POINT corners[2] = {{0, 0}, {width, height}};
    pMemDC->DPtoLP(corners, 2);
    CRect cell(corners[0].x, corners[0].y, corners[1].x, corners[1].y);

    CBrush* pOldBrush = pMemDC->SelectObject(GetAreaBrush(0));
    pMemDC->PatBlt(cell.left, cell.top, cell.Width(), cell.Height(), PATCOPY);

    LOGPEN outline{PS_SOLID, {0, 0}, 0};
    if (pPen != nullptr) {
        outline = *pPen;
    }
    CPen pen;
    pen.CreatePenIndirect(&outline);
    CPen* pOldPen = pMemDC->SelectObject(&pen);
    CBrush fill;
    if (bTransparent != 0) {
        pMemDC->SelectStockObject(NULL_BRUSH);
    } else {
        fill.CreateSolidBrush(color);
        pMemDC->SelectObject(&fill);
    }
    DrawMarker(pMemDC, cell, style);

    pMemDC->SelectObject(pOldPen);
    pMemDC->SelectObject(pOldBrush);
    pMemDC->SelectObject(pOldBitmap);
    pen.DeleteObject();
    fill.DeleteObject();
}

void CChartRY::DrawMarker(CDC* pDC, CRect& cell, unsigned int style)
{
    const int midX = (cell.left + cell.right) / 2;
    const int midY = (cell.top + cell.bottom) / 2;
    switch (style) {
    case 0:
        pDC->Rectangle(&cell);
        break;
    case 1: {
        const POINT pts[4] = {
            {cell.left, midY}, {midX, cell.top}, {cell.right, midY}, {midX, cell.bottom}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 2: {
        const POINT pts[3] = {
            {cell.left, cell.bottom}, {midX, cell.top}, {cell.right, cell.bottom}};
        pDC->Polygon(pts, 3);
        break;
    }
    case 3:
        pDC->Ellipse(&cell);
        break;
    case 5:
    case 4:
        pDC->MoveTo(cell.left, cell.top);
        pDC->LineTo(cell.right, cell.bottom);
        pDC->MoveTo(cell.left, cell.bottom);
        pDC->LineTo(cell.right, cell.top);
        if (style == 4) {
            break;
        }
        [[fallthrough]];
    case 6:
        pDC->MoveTo(midX, cell.top);
        pDC->LineTo(midX, cell.bottom);
        pDC->MoveTo(cell.left, midY);
        pDC->LineTo(cell.right, midY);
        break;
    default:
        MessageBeep(0xFFFFFFFF);
        break;
    }
}
