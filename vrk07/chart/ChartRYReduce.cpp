// CChartRY: the per-device-column reduction of long thin lines on images and documents.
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
#include <vrk07/chart/detail/FastMapping.h>

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/numeric/detail/SplineSamples.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DeviceColumns.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using vrk::chart::FastMapping;

bool IsFinitePair(double x, double y)
{
    return (x - x) == 0.0 && (y - y) == 0.0;
}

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

// Device column of a logical x, asked of the attribute context directly (this is called
// a few times per column, so the handle lookup of CDC is left out).
class DeviceColumns
{
public:
    explicit DeviceColumns(CDC* pDC) : m_map(*pDC) {}
    bool Valid() const { return m_map.Valid(); }
    int Of(int lx) const { return m_map.Column(lx); }

    // The last logical x, going in the direction step (+1 or -1) from lx, that still lies
    // in the device column of lx.
    int Bound(int lx, int step) const
    {
        const int column = Of(lx);
        std::int64_t good = lx;
        std::int64_t reach = 1;
        std::int64_t bad = 0;
        for (;;) {
            const std::int64_t probe = good + step * reach;
            if (probe > INT32_MAX || probe < INT32_MIN) {
                bad = step > 0 ? std::int64_t{INT32_MAX} + 1 : std::int64_t{INT32_MIN} - 1;
                break;
            }
            if (Of(static_cast<int>(probe)) != column) {
                bad = probe;
                break;
            }
            good = probe;
            reach *= 2;
        }
        while ((bad - good) * step > 1) {
            const std::int64_t mid = good + (bad - good) / 2;
            if (Of(static_cast<int>(mid)) == column) {
                good = mid;
            } else {
                bad = mid;
            }
        }
        return static_cast<int>(good);
    }

private:
    vrk::gdi::DeviceColumnMap m_map;
};

// Appends the points of index first, low, high and last in the order they come, each once.
void KeepColumn(CArray<CPoint, CPoint>& kept, const FastMapping& map, const double* x,
                const double* y, int first, int low, int high, int last)
{
    int idx[4] = {first, low < high ? low : high, low < high ? high : low, last};
    for (int a = 0; a < 4; ++a) {
        if (a == 0 || idx[a] != idx[a - 1]) {
            kept.Add(map.Point(x[idx[a]], y[idx[a]]));
        }
    }
}

// Appends a column's first point, its lowest and highest Y and its last point. The
// extremes are placed at the first point's X: any X of the column names the same pixel
// column, and within a column the order of the two extremes changes no pixel (the line
// covers everything between them either way).
void KeepExtremes(CArray<CPoint, CPoint>& kept, const FastMapping& map, const double* x,
                  const double* y, int first, double low, double high, int last)
{
    const CPoint pts[4] = {map.Point(x[first], y[first]), map.Point(x[first], low),
                           map.Point(x[first], high), map.Point(x[last], y[last])};
    for (int a = 0; a < 4; ++a) {
        if (a == 0 || pts[a] != pts[a - 1]) {
            kept.Add(pts[a]);
        }
    }
}

// Reads the column [first, end) once: finds its smallest and largest Y, and checks on the
// way that X does not decrease there (from the point before the column on) and that Y is
// finite. The search for the column's end is only right when X
// never decreases, so a turn anywhere must be found here.
bool ScanColumn(const double* x, const double* y, int first, int end, double& low, double& high)
{
    using Pair = double __attribute__((vector_size(16)));
    const double* xs = x + first;
    const double* ys = y + first;
    const int m = end - first;
    int bad = first > 0 ? static_cast<int>(!(x[first - 1] <= x[first])) : 0;
    bad |= static_cast<int>(ys[0] != ys[0]);
    // Two values at a time, in arithmetic only (which vectorises everywhere): a step of X
    // back is a negative difference, and a NaN or infinity of either array turns a sum of
    // the values times zero into NaN. An infinite X in a stretch whose ends are finite
    // always comes with a step back somewhere, so calling its difference bad changes
    // nothing. The columns follow each other in memory, so reading runs a page ahead of
    // the scan, which is bound by memory.
    const Pair zero = {0.0, 0.0};
    Pair lo = {ys[0], ys[0]};
    Pair hi = lo;
    Pair step = zero;
    Pair poison = zero;
    constexpr std::uintptr_t kAhead = 4096;
    int k = 1;
    for (; k + 1 < m; k += 2) {
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(ys + k) + kAhead));
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(xs + k) + kAhead));
        Pair a;
        Pair before;
        Pair at;
        std::memcpy(&a, ys + k, sizeof a);
        std::memcpy(&before, xs + k - 1, sizeof before);
        std::memcpy(&at, xs + k, sizeof at);
        const Pair d = at - before;
        step = d < step ? d : step;
        poison += d * zero + a * zero;
        lo = a < lo ? a : lo;
        hi = a > hi ? a : hi;
    }
    bad |= static_cast<int>(
        !(step[0] >= 0.0 && step[1] >= 0.0 && poison[0] == poison[0] && poison[1] == poison[1]));
    double lo0 = lo[0] < lo[1] ? lo[0] : lo[1];
    double hi0 = hi[0] > hi[1] ? hi[0] : hi[1];
    for (; k < m; ++k) {
        const double a = ys[k];
        bad |= static_cast<int>(a != a) | static_cast<int>(!(xs[k - 1] <= xs[k]));
        lo0 = a < lo0 ? a : lo0;
        hi0 = a > hi0 ? a : hi0;
    }
    if (bad != 0 || !std::isfinite(lo0) || !std::isfinite(hi0)) {
        return false;
    }
    low = lo0;
    high = hi0;
    return true;
}

// The first index past the device column of point i, for X values (xAt(k)) that never
// decrease; logical X moves in the direction step (0: every point has the same logical X,
// so all of them are one column).
template <class XAt>
int ColumnEnd(const XAt& xAt, int i, int n, const FastMapping& map, int step,
              const DeviceColumns& columns, int width = 0)
{
    if (step == 0) {
        return n;
    }
    const int bound = columns.Bound(map.X(xAt(i)), step);
    auto inColumn = [&](int k) {
        const int l = map.X(xAt(k));
        return step > 0 ? l <= bound : l >= bound;
    };
    // A column about as wide as the one before (width values): its end is found next to
    // that width, the first value out of the column after one in it.
    for (int end = i + width, tries = 0; width > 0 && tries < 3 && end > i && end < n; ++tries) {
        const bool before = inColumn(end - 1);
        if (before && !inColumn(end)) {
            return end;
        }
        end += before ? 1 : -1;
    }
    // Gallop, then halve.
    int good = i;
    int reach = 1;
    int j = n;
    for (;;) {
        const long long probe = static_cast<long long>(good) + reach;
        if (probe >= n) {
            break;
        }
        if (!inColumn(static_cast<int>(probe))) {
            j = static_cast<int>(probe);
            break;
        }
        good = static_cast<int>(probe);
        reach = reach < (1 << 29) ? reach * 2 : reach;
    }
    while (j - good > 1) {
        const int mid = good + (j - good) / 2;
        if (inColumn(mid)) {
            good = mid;
        } else {
            j = mid;
        }
    }
    return j;
}

// The reduction for the common case, a stretch without breaks whose X never decreases:
// the end of each column is found by searching X, then the column's values are read
// once. False when the series is not of that kind (the general walk then takes over).
bool ReduceIncreasing(const double* x, const double* y, int n, const FastMapping& map,
                      double xScale, const DeviceColumns& columns, CArray<CPoint, CPoint>& kept)
{
    if (n < 1 || !std::isfinite(x[0]) || !std::isfinite(x[n - 1])) {
        return false;
    }
    // Logical X moves one way along the series, as the sign of the X factor says; with
    // no usable factor every point has the same logical X.
    const int step = xScale > 0 ? 1 : (xScale < 0 ? -1 : 0);
    auto xAt = [x](int k) { return x[k]; };
    int i = 0;
    while (i < n) {
        const int j = ColumnEnd(xAt, i, n, map, step, columns);
        double low = 0.0;
        double high = 0.0;
        if (!ScanColumn(x, y, i, j, low, high)) {
            return false;
        }
        if (j == n) {
            for (int k = i; k < n; ++k) {
                kept.Add(map.Point(x[k], y[k]));
            }
        } else {
            KeepExtremes(kept, map, x, y, i, low, high, j - 1);
        }
        i = j;
    }
    return true;
}

// The reduction of any stretch: one walk over every point, breaking the line at points
// that are not finite. False when X turns back, since columns would then mix.
bool ReduceWalking(const double* x, const double* y, int count, const FastMapping& map,
                   const DeviceColumns& columns, CArray<CPoint, CPoint>& kept,
                   CArray<int, int>& stretchEnds)
{
    Column column;
    bool inStretch = false;
    int lx = 0;
    int dx = 0;
    int direction = 0;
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
            dx = columns.Of(lx);
            column.Start(i, yv);
            continue;
        }
        if (lxNew != lx) {
            lx = lxNew;
            const int dxNew = columns.Of(lx);
            if (dxNew != dx) {
                const int d = dxNew > dx ? 1 : -1;
                if (direction == 0) {
                    direction = d;
                } else if (d != direction) {
                    return false;
                }
                KeepColumn(kept, map, x, y, column.first, column.low, column.high, column.last);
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
    return true;
}

} // namespace

bool CChartRY::ReducedLineApplies(CDataSerial* pSerial, int count)
{
    const CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
    if (pattern.m_bLine == 0 || pattern.m_bMarker != 0 || pattern.m_LinePen.lopnWidth.x > 0 ||
        pattern.m_LinePen.lopnStyle != PS_SOLID || (pattern.m_nSmoothIndex != 0 && count >= 4)) {
        return false;
    }
    return ContextReduces(count);
}

bool CChartRY::ContextReduces(int count)
{
    // The line must be measured and drawn by the same context with a plain copying pen.
    // On images (aliased or smoothed) a column is a pixel. Documents (PDF, SVG) place
    // every point on whole device units, so all the points of one device column lie on
    // one vertical: the first, lowest, highest and last of them outline exactly what all
    // of them do, at any zoom. A recording keeps every point, as asked.
    if (m_pDC->m_hDC != m_pDC->m_hAttribDC || m_pDC->GetROP2() != R2_COPYPEN) {
        return false;
    }
    const bool image = vrk::gdi::GetRasterInfo(*m_pDC).kind != vrk::gdi::RasterKind::None;
    const bool document = (m_pDC->GetDeviceCaps(RASTERCAPS) & RC_STRETCHBLT) == 0 &&
                          m_pDC->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE;
    if (!image && !document) {
        return false;
    }
    CRect plot = m_PlotWnd.m_Rect;
    m_pDC->LPtoDP(&plot);
    std::int64_t columns = std::llabs(static_cast<std::int64_t>(plot.right) - plot.left) + 1;
    const int width = m_pDC->GetDeviceCaps(HORZRES);
    if (width > 0 && columns > width) {
        columns = width;
    }
    return count > 4 * columns;
}

bool CChartRY::DrawReducedSerial(CDataSerial* pSerial, int count)
{
    const double* x = pSerial->GetXData();
    const double* y = pSerial->GetYData();
    const FastMapping map(*this, GetViewOrigin());

    CArray<CPoint, CPoint> kept;  // the points of every stretch, one after another
    CArray<int, int> stretchEnds; // index in kept after the last point of each stretch
    const DeviceColumns columns(m_pDC);
    try {
        kept.SetSize(0, 4096);
        if (columns.Valid() &&
            ReduceIncreasing(x, y, count, map, m_XAxis.m_dScale, columns, kept)) {
            stretchEnds.Add(static_cast<int>(kept.GetSize()));
        } else {
            kept.SetSize(0, 4096);
            if (!columns.Valid() || !ReduceWalking(x, y, count, map, columns, kept, stretchEnds)) {
                return false;
            }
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

bool CChartRY::ReduceSampledPath(const double* x, const double* y, int count,
                                 CArray<CPoint, CPoint>& kept)
{
    if (!ContextReduces(count)) {
        return false;
    }
    const DeviceColumns columns(m_pDC);
    if (!columns.Valid()) {
        return false;
    }
    const FastMapping map(*this, GetViewOrigin());
    CArray<CPoint, CPoint> reduced;
    reduced.SetSize(0, 4096);
    if (!ReduceIncreasing(x, y, count, map, m_XAxis.m_dScale, columns, reduced)) {
        return false;
    }
    kept.SetSize(0);
    kept.Append(reduced);
    return true;
}

int CChartRY::ReduceSmoothedLine(const SerialRun& run, int count, int m,
                                 CArray<CPoint, CPoint>& kept)
{
    using vrk::numeric::EvenSampleX;
    using vrk::numeric::SampleBlock;
    if (!ContextReduces(m)) {
        return 0;
    }
    const DeviceColumns columns(m_pDC);
    if (!columns.Valid()) {
        return 0;
    }
    const double xmin = run.xMin;
    const double span = run.xMax - run.xMin;
    if (!(std::isfinite(xmin) && std::isfinite(span) && span >= 0.0)) {
        return -1;
    }
    // The samples' X values never decrease, so the columns are found as ReduceIncreasing
    // finds them, and every sample then only adds to the extremes of its column as the
    // spline produces it: no sample is stored but those of the last column, which keeps
    // all of them.
    const FastMapping map(*this, GetViewOrigin());
    const double xScale = m_XAxis.m_dScale;
    const int step = xScale > 0 ? 1 : (xScale < 0 ? -1 : 0);
    auto xAt = [&](int j) { return EvenSampleX(xmin, span, m, j); };
    CArray<SampleBlock, const SampleBlock&> blocks;
    blocks.SetSize(0, 1024);
    for (int i = 0, width = 0; i < m;) {
        SampleBlock block;
        block.first = i;
        blocks.Add(block);
        const int end = ColumnEnd(xAt, i, m, map, step, columns, width);
        width = end - i;
        i = end;
    }
    const int nBlocks = static_cast<int>(blocks.GetSize());
    const int tailFirst = blocks[nBlocks - 1].first;
    CDoubleArray tail;
    tail.SetSize(m - tailFirst);
    if (!vrk::numeric::SampleSplineEvenlyInBlocks(run.x, run.y, count, run.xMin, run.xMax, m,
                                                  blocks.GetData(), nBlocks, tail.GetData())) {
        return -1;
    }
    kept.SetSize(0, 4096);
    for (int b = 0; b + 1 < nBlocks; ++b) {
        // As KeepExtremes: first point, lowest, highest (at the first point's X), last.
        const SampleBlock& block = blocks[b];
        const double xFirst = xAt(block.first);
        const CPoint pts[4] = {map.Point(xFirst, block.firstY), map.Point(xFirst, block.low),
                               map.Point(xFirst, block.high),
                               map.Point(xAt(blocks[b + 1].first - 1), block.lastY)};
        for (int a = 0; a < 4; ++a) {
            if (a == 0 || pts[a] != pts[a - 1]) {
                kept.Add(pts[a]);
            }
        }
    }
    for (int j = tailFirst; j < m; ++j) {
        kept.Add(map.Point(xAt(j), tail[j - tailFirst]));
    }
    return 1;
}
