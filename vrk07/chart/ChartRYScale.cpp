// CChartRY: automatic scaling of the axes from the data of all series.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/numeric/DoubleArray.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// ceil(v) as an int that leaves room for adding one; NaN gives 0.
int CeilToInt(double v)
{
    v = std::ceil(v);
    if (!(v == v)) {
        return 0;
    }
    if (v >= static_cast<double>(INT_MAX - 1)) {
        return INT_MAX - 1;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

constexpr double kMax = std::numeric_limits<double>::max();

// A range end that overflowed is kept at the largest double of its sign, so that every
// finite input gives a finite range; NaN stays NaN.
double Saturate(double v)
{
    if (v > kMax) {
        return kMax;
    }
    if (v < -kMax) {
        return -kMax;
    }
    return v;
}

// (a - b) * f for finite a and b whose difference may overflow: halved first when it does.
double ScaledDifference(double a, double b, double f)
{
    const double d = a - b;
    if (std::isfinite(d) || !std::isfinite(a) || !std::isfinite(b)) {
        return d * f;
    }
    return (a * 0.5 - b * 0.5) * f * 2.0;
}

// (d + 1/2) decades, as (2d + 1) p / 2; taken in the other order when the product
// overflows on its way (d = 1 in the last decade), which gives the same value otherwise.
// Below about 1e-323 the decade of a positive value underflows to 0 in double and
// the plain rounding would answer 0, under the value. The same steps in long double
// keep the decade; the half or whole step rounds to the nearest double, never below
// the value, which is itself a double.
double UpperScaleOfSubnormal(double value)
{
    const long double x = value;
    const long double p = std::pow(10.0L, std::floor(std::log10(x)));
    const long double d = std::trunc(x / p);
    const long double h = (2.0L * d + 1.0L) * p * 0.5L;
    return static_cast<double>(x < h ? h : (d + 1.0L) * p);
}

double HalfStep(double d, double p)
{
    const double h = (2.0 * d + 1.0) * p * 0.5;
    if (std::isinf(h) && std::isfinite(p)) {
        return (2.0 * d + 1.0) * (p * 0.5);
    }
    return h;
}

} // namespace

void CChartRY::FiniteRange(const CDoubleArray& array, double& min, double& max)
{
    const double* p = array.GetData();
    const int n = array.GetSize();
    // NaN never wins a comparison, so this pass already skips it; infinities need a
    // second, slower pass. Four lanes, element i going to lane i % 4 (the last n % 4 to
    // lane 0), kept as two pairs that the compiler turns into two-wide instructions; among
    // equal values (zeros of both signs) each lane keeps its first, and the lanes are
    // joined in a fixed order, so the result does not depend on how the work is split.
    // Reading runs ahead a few pages: the pass is bound by memory, not by comparisons.
    using Pair = double __attribute__((vector_size(16)));
    Pair lo01 = {kInf, kInf}, lo23 = lo01;
    Pair hi01 = {-kInf, -kInf}, hi23 = hi01;
    constexpr int kAhead = 512;
    int i = 0;
    for (; i + 3 < n; i += 4) {
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p + i) +
                                                         kAhead * sizeof(double)));
        Pair a;
        Pair b;
        std::memcpy(&a, p + i, sizeof a);
        std::memcpy(&b, p + i + 2, sizeof b);
        lo01 = a < lo01 ? a : lo01;
        hi01 = a > hi01 ? a : hi01;
        lo23 = b < lo23 ? b : lo23;
        hi23 = b > hi23 ? b : hi23;
    }
    double lo0 = lo01[0], lo1 = lo01[1], lo2 = lo23[0], lo3 = lo23[1];
    double hi0 = hi01[0], hi1 = hi01[1], hi2 = hi23[0], hi3 = hi23[1];
    for (; i < n; ++i) {
        const double v = p[i];
        lo0 = v < lo0 ? v : lo0;
        hi0 = v > hi0 ? v : hi0;
    }
    double lo = lo0 < lo1 ? lo0 : lo1;
    lo = lo2 < lo ? lo2 : lo;
    lo = lo3 < lo ? lo3 : lo;
    double hi = hi0 > hi1 ? hi0 : hi1;
    hi = hi2 > hi ? hi2 : hi;
    hi = hi3 > hi ? hi3 : hi;
    if (lo == -kInf || hi == kInf) {
        lo = kInf;
        hi = -kInf;
        for (i = 0; i < n; ++i) {
            const double v = p[i];
            if (std::isfinite(v)) {
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
        }
    }
    if (lo > hi) {
        lo = 0.0;
        hi = 0.0;
    } else if (lo == 0.0 || hi == 0.0) {
        // The lanes cannot tell which of two equal zeros came first, and the sign shows
        // (a label of "-0"). A zero minimum means no value lies below it, so the first zero
        // of the array is the one a plain scan keeps; likewise for a zero maximum.
        for (i = 0; i < n; ++i) {
            if (p[i] == 0.0) {
                lo = lo == 0.0 ? p[i] : lo;
                hi = hi == 0.0 ? p[i] : hi;
                break;
            }
        }
    }
    min = lo;
    max = hi;
}

bool CChartRY::CollectDataRange(int axis, double& min, double& max)
{
    if (AxisAt(axis) == nullptr || m_Series.GetSize() == 0) {
        return false;
    }
    for (int i = 0; i < m_Series.GetSize(); ++i) {
        CDataSerial* pSerial = static_cast<CDataSerial*>(m_Series[i]);
        double lo = 0.0;
        double hi = 0.0;
        FiniteRange(axis == 0 ? pSerial->m_XArray : pSerial->m_YArray, lo, hi);
        if (i == 0) {
            min = lo;
            max = hi;
            continue;
        }
        if (lo <= min) {
            min = lo;
        }
        if (hi >= max) {
            max = hi;
        }
    }
    return true;
}

bool CChartRY::DataRange(int axis, double& min, double& max)
{
    double lo = 0.0;
    double hi = 0.0;
    if (!CollectDataRange(axis, lo, hi)) {
        return false;
    }
    if (lo == hi) {
        if (lo != 0.0) {
            lo = 0.0;
        } else {
            hi = 1.0;
        }
    }
    min = lo;
    max = hi;
    return true;
}

void CChartRY::Scale()
{
    if (m_bTopDown == 0) {
        CChart::Scale();
        return;
    }
    double whole = 0.0;
    const double fraction = std::modf(m_XAxis.m_dMax, &whole);
    if (fraction != 0.0) {
        const double d = static_cast<double>(m_XAxis.m_nTicDecimal);
        const double t = (std::pow(10.0, d) == 0.0) ? whole + 1.0 : whole + std::pow(10.0, -d);
        if (!(m_XAxis.m_dMax > t)) {
            SetXScale(m_XAxis.m_dMin, t);
        }
    }
    const CRect& r = m_PlotWnd.m_Rect;
    m_XAxis.m_dScale =
        ScaleFactor(static_cast<double>(r.right) - r.left, m_XAxis.m_dMin, m_XAxis.m_dMax);
    m_YAxis.m_dScale =
        ScaleFactor(static_cast<double>(r.bottom) - r.top, m_YAxis.m_dMin, m_YAxis.m_dMax);
}

void CChartRY::ScaleChart(int mode)
{
    if (mode == 7) {
        Scale();
        return;
    }
    if (m_Series.GetSize() == 0) {
        return;
    }
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    DataRange(0, xmin, xmax);
    DataRange(1, ymin, ymax);

    if (mode == 0) {
        if (xmax > xmin) {
            SetXScale(xmin, xmax);
        }
        if (ymax > ymin) {
            SetYScale(ymin, ymax);
        }
        Scale();
        return;
    }

    const int gy = m_YAxis.m_nGridNum;
    double y0 = ymin;
    double y1 = ymax;
    switch (mode) {
    case 1: {
        // The zero line one third of the height from the side the data reach farther.
        const double a = std::fabs(ymin);
        const double b = std::fabs(ymax);
        if (a > b) {
            const double m = a > 2.0 * b ? a : Saturate(2.0 * b);
            const double A = FindAutoMax(m, gy);
            y0 = -A;
            y1 = A / 2.0;
        } else {
            const double m = b > 2.0 * a ? b : Saturate(2.0 * a);
            const double A = FindAutoMax(m, gy);
            y0 = -A / 2.0;
            y1 = A;
        }
        break;
    }
    case 2:
        y1 = FindUpperScale(ymax);
        y0 = FindLowerScale(ymin);
        break;
    case 3:
        y1 = FindUpperScale(ymax, gy);
        y0 = FindLowerScale(ymin, gy);
        break;
    case 4:
    case 6:
        y1 = FindUpperScale(ymax, gy);
        y0 = 0.0;
        break;
    default:
        break;
    }
    if (y1 > y0) {
        SetYScale(y0, y1);
    }

    const int gx = m_XAxis.m_nGridNum;
    double x0 = xmin;
    double x1 = xmax;
    switch (mode) {
    case 1:
        x0 = GetXMin();
        x1 = Saturate(x0 + FindAutoXaxis(ScaledDifference(xmax, x0, 1.0)));
        break;
    case 2:
        x1 = FindUpperScale(xmax);
        x0 = FindLowerScale(xmin);
        break;
    case 3:
        x1 = FindUpperScale(xmax, gx);
        x0 = FindLowerScale(xmin, gx);
        break;
    case 5:
    case 6:
        x1 = FindUpperScale(xmax, gx);
        x0 = 0.0;
        break;
    default:
        break;
    }
    if (x1 > x0) {
        SetXScale(x0, x1);
    }
    Scale();
}

void CChartRY::ScaleChartEx(int axis, DWORD flags, double min, double max)
{
    const bool bGrid = (flags & 0x40) != 0;
    auto roundUp = [&](double v) {
        return bGrid ? FindUpperScale(v, GetGridNum(axis)) : FindUpperScale(v);
    };
    auto roundDown = [&](double v) {
        return bGrid ? FindLowerScale(v, GetGridNum(axis)) : FindLowerScale(v);
    };

    if ((flags & 0x08) != 0) {
        if (m_Series.GetSize() > 0) {
            DataRange(axis, min, max);
        }
        max = roundUp(max);
        min = roundDown(min);
    } else {
        // Without series there are no data to compare with; the given bound stands in
        // for them, so the bits still round what was given.
        if ((flags & 0x20) != 0) {
            double dataMin = min;
            GetRangeFromData(axis, dataMin, max);
            if (dataMin < min) {
                min = roundDown(min);
            }
            max = roundUp(max);
        }
        if ((flags & 0x10) != 0) {
            double dataMax = max;
            GetRangeFromData(axis, min, dataMax);
            if ((flags & 0x20) != 0 && dataMax > max) {
                max = roundUp(max);
            }
            min = roundDown(min);
        }
    }
    if (max > min) {
        if (axis == 0) {
            SetXScale(min, max);
        } else {
            SetYScale(min, max);
        }
    }
    Scale();
}

void CChartRY::ScaleChartEx(CScaleType xScale, CScaleType yScale)
{
    ScaleChartEx(0, xScale.m_dwFlags, xScale.m_dMin, xScale.m_dMax);
    ScaleChartEx(1, yScale.m_dwFlags, yScale.m_dMin, yScale.m_dMax);
}

double CChartRY::FindUpperScale(double value)
{
    if (value < 0.0) {
        return -FindLowerScale(std::fabs(value));
    }
    const double p = std::pow(10.0, std::floor(std::log10(value)));
    if (p == 0.0 && value > 0.0) {
        return UpperScaleOfSubnormal(value);
    }
    const double d = (p == 0.0) ? 0.0 : std::trunc(value / p);
    const double h = HalfStep(d, p);
    if (value < h) {
        return h;
    }
    // Past the largest double there is no rounder value above: the largest double.
    return Saturate((d + 1.0) * p);
}

double CChartRY::FindLowerScale(double value)
{
    if (value < 0.0) {
        return -FindUpperScale(std::fabs(value));
    }
    const double p = std::pow(10.0, std::floor(std::log10(value)));
    const double d = (p == 0.0) ? 0.0 : std::trunc(value / p);
    const double lo = d * p;
    const double h = HalfStep(d, p);
    if (value >= h) {
        return h;
    }
    if (value > lo) {
        return lo;
    }
    return lo - (h - lo);
}

double CChartRY::FindUpperScale(double value, int gridNum)
{
    if (value <= 0.0) {
        return -FindLowerScale(std::fabs(value), gridNum);
    }
    const double u = FindUpperScale(value);
    if (gridNum <= 1) {
        return u;
    }
    const double k = static_cast<double>(gridNum) - 1.0;
    const double c = std::ceil(u / k);
    const double v = (c >= u) ? c / k : c;
    if (v * k == u) {
        return v * k;
    }
    const double q = std::pow(10.0, std::floor(std::log10(v)));
    const double w = (q == 0.0) ? 0.0 : v / q;
    return Saturate(std::ceil(w) * q * k);
}

double CChartRY::FindLowerScale(double value, int gridNum)
{
    if (value < 0.0) {
        return -FindUpperScale(std::fabs(value), gridNum);
    }
    const double l = FindLowerScale(value);
    if (gridNum <= 1) {
        return l;
    }
    const double k = static_cast<double>(gridNum) - 1.0;
    const double c = std::floor(l / k);
    const double v = (c <= l) ? c / k : c;
    if (v * k == l) {
        return v * k;
    }
    const double q = std::pow(10.0, std::floor(std::log10(v)));
    const double w = (q == 0.0) ? 0.0 : v / q;
    return std::floor(w) * q * k;
}

double CChartRY::FindAutoMax(double value, int intervals)
{
    // The walk below needs a finite positive step to stop at: a count below one
    // interval counts as one, and a value with no nice step above it comes back as it is.
    if (intervals < 1) {
        intervals = 1;
    }
    const double t = value / intervals;
    if (std::isnan(t) || t == kInf) {
        return value;
    }
    static const double kSteps[9] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 7.5};
    int e = -10;
    if (t > 0.0) {
        e = -4;
    }
    if (t > 10.0) {
        e = 0;
    }
    // A finite t is passed before the decades overflow to infinity, near e = 308.
    for (;; ++e) {
        const double decade = std::pow(10.0, static_cast<double>(e));
        for (double s : kSteps) {
            const double f = decade * s;
            if (f > t) {
                return Saturate(f * intervals);
            }
        }
    }
}

double CChartRY::FindAutoXaxis(double extent)
{
    const int m = CeilToInt(extent * 0.1);
    double r = 10.0 * m;
    // Beyond the int range the grid count stays at its largest and the extent is still
    // covered in whole tens.
    const double tens = std::ceil(extent * 0.1);
    if (m == INT_MAX - 1 && tens > m) {
        r = Saturate(10.0 * tens);
    }
    SetGridNum(m + 1, 0);
    SetAxisSubGridNum(11, 0);
    return r;
}

void CChartRY::GetRange(int axis, DWORD flags, double& min, double& max)
{
    if ((flags & 0x01) != 0) {
        return;
    }
    if ((flags & 0x02) != 0) {
        DataRange(axis, min, max);
        return;
    }
    if (AxisType* a = AxisAt(axis)) {
        min = a->m_dMin;
        max = a->m_dMax;
    }
}

void CChartRY::GetRangeFromData(int axis, double& min, double& max)
{
    DataRange(axis, min, max);
}

int CChartRY::GetGridNum(int axis)
{
    // Any other selector comes back as it was given.
    const AxisType* a = AxisAt(axis);
    return a != nullptr ? a->m_nGridNum : axis;
}

void CChartRY::SetTickPercent(double percent)
{
    m_dTickPercent = percent;
}

double CChartRY::round(double value)
{
    return std::floor(value + 0.5);
}
