#include <vrk07/numeric/detail/SplineSamples.h>

#include <vrk07/platform/core/Memory.h>

#include <cmath>
#include <cstddef>

namespace vrk::numeric {

namespace {

// The larger of two values that are not NaN, without a branch (which the data would make
// unpredictable). With a NaN anywhere the samples are not used.
inline double Larger(double a, double b)
{
    return a > b ? a : b;
}

// Two doubles in one register: the divisions of the passes that do not wait for each other
// go two at a time (a packed division costs what one alone does, and the divider is what
// the passes share). Each lane is rounded as a single division would be.
using Pair = double __attribute__((vector_size(16)));

// Row i of the system: its diagonal and right-hand side after elimination, then its second
// derivative in place of the side; and the two terms of interval i (from x[i - 1] to x[i])
// that do not depend on where a sample lies in it.
struct Row
{
    double f;
    double r;
    double c0;
    double c1;
};

class RowBuffer
{
public:
    explicit RowBuffer(int n)
        : m_rows(static_cast<Row*>(
              vrk::core::AllocateBlock(static_cast<std::size_t>(n) * sizeof(Row))))
    {
    }
    ~RowBuffer() { vrk::core::FreeBlock(m_rows); }
    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;
    Row* Get() const { return m_rows; }

private:
    Row* m_rows;
};

// The passes. sink(j, x, value) is called for every sample, j going up from 0 to m - 1;
// the result is false (and the sink may have been called for some samples) where the
// values would not be CSpline's.
template <class Sink>
bool SolveAndSample(const double* x, const double* y, int n, double xmin, double xmax, int m,
                    Sink& sink)
{
    if (x == nullptr || y == nullptr || n < 3 || m < 2) {
        return false;
    }
    const double span = xmax - xmin;
    if (!(std::isfinite(xmin) && std::isfinite(span) && span >= 0.0)) {
        return false;
    }
    // Finite ends and a strict increase make every X finite, and a finite span bounds every
    // step and every diagonal before elimination; every Y is checked on the way. What the
    // elimination makes of finite values is checked going left.
    if (!(std::isfinite(x[0]) && std::isfinite(x[n - 1]) &&
          std::isfinite(2.0 * (x[n - 1] - x[0])))) {
        return false;
    }
    RowBuffer buffer(n);
    Row* rows = buffer.Get();

    // Going right: row i of the system, eliminated with the row before it as soon as it is
    // formed (the same operations as forming every row first, then eliminating). With X
    // increasing, every step is positive, and the guard of a positive step is a maximum.
    // The super-diagonal of row i - 1 and the step its sub-diagonal divides are both the
    // guarded step x[i] - x[i - 1].
    auto guarded = [](double step) { return step > 1e-20 ? step : 1e-20; };
    double x0 = x[0];
    double x1 = x[1];
    double y0 = y[0];
    double y1 = y[1];
    double h0 = guarded(x1 - x0);
    if (!(x1 - x0 > 0.0) || !(y0 - y0 == 0.0) || !(y1 - y1 == 0.0)) {
        return false;
    }
    double fBefore = 0.0;
    double rBefore = 0.0;
    // Evenly spaced X values make the diagonal settle on one value after a few rows; the
    // multiplier of such a row is the one before it (the same division), which takes the
    // division off the chain that runs through the rows.
    double divisorBefore = -1.0;
    double stepBefore = 0.0;
    double eBefore = 0.0;
    const Pair six = {6.0, 6.0};
    for (int i = 1; i <= n - 2; i++) {
        const double x2 = x[i + 1];
        const double y2 = y[i + 1];
        const double step = x2 - x1;
        // X not increasing, NaN in X or a Y that is not finite: nothing further is needed.
        if (!(step > 0.0) || !(y2 - y2 == 0.0)) {
            return false;
        }
        const double h1 = guarded(step);
        const double f = guarded(2.0 * (x2 - x0));
        const Pair dy = {y2 - y1, y0 - y1};
        const Pair h = {h1, h0};
        const Pair q = six * dy / h;
        const double r = q[0] + q[1];
        double fi = f;
        double ri = r;
        if (i >= 2) {
            double e = eBefore;
            if (!__builtin_expect(h0 == stepBefore && fBefore == divisorBefore, 1)) {
                e = h0 / fBefore;
            }
            stepBefore = h0;
            divisorBefore = fBefore;
            eBefore = e;
            fi = f - e * h0;
            ri = r - e * rBefore;
        }
        rows[i].f = fi;
        rows[i].r = ri;
        fBefore = fi;
        rBefore = ri;
        x0 = x1;
        x1 = x2;
        y0 = y1;
        y1 = y2;
        h0 = h1;
    }
    // Going left: the second derivatives by back substitution (S[0] and S[n - 1] are zero),
    // and with them the interval terms of Expect. Nothing of this waits for anything but
    // the division of the row before, so the interval terms take no time of their own.
    const double dSixth = 1.0 / 6.0;
    double poison = 0.0; // a diagonal or second derivative that is not finite makes it NaN
    int cancels = 0;     // an interval where CSpline evaluates in a wider range
    rows[n - 1].r = 0.0;
    double S1 = 0.0;
    for (int i = n - 2; i >= 0; i--) {
        double S0 = 0.0;
        if (i >= 1) {
            // A right-hand side that is not finite makes its second derivative so.
            const double f = rows[i].f;
            S0 = i == n - 2 ? rows[i].r / f : (rows[i].r - guarded(x[i + 1] - x[i]) * S1) / f;
            poison += (f - f) + (S0 - S0);
        }
        rows[i].r = S0;
        const int k = i + 1;
        const double h = x[k] - x[i];
        const Pair ends = {y[i], y[k]};
        const Pair hh = {h, h};
        const Pair slope = ends / hh;
        rows[k].c0 = slope[0] - S0 * h * dSixth;
        rows[k].c1 = slope[1] - h * S1 * dSixth;
        const double yMax = Larger(std::fabs(y[i]), std::fabs(y[k]));
        const double bend = h * h * Larger(std::fabs(S0), std::fabs(S1)) * dSixth;
        cancels |= static_cast<int>(yMax > 0.0) & static_cast<int>(bend > 0x1p40 * yMax);
        S1 = S0;
    }
    if (cancels != 0 || poison != 0.0) {
        return false;
    }

    // The samples from left to right: interval k is the first whose right end reaches the
    // sample, as CSpline finds it. The X of the next two samples is worked out while these
    // two are evaluated.
    const double xFirst = x[0];
    const double xLast = x[n - 1];
    const double last = m - 1;
    auto sampleX = [&](int j) { return xmin + j * span / last; };
    double xNext = sampleX(0);
    int k = 1;
    for (int j = 0; j < m; j++) {
        const double xj = xNext;
        xNext = sampleX(j + 1);
        double v;
        if (!(xj >= xFirst)) {
            v = y[0];
        } else if (xj > xLast) {
            v = y[n - 1];
        } else {
            // A plain loop: its branch is predicted (one step a sample where the points
            // are about as dense as the samples), where a computed step would make each
            // sample wait for the load of the one before.
            while (x[k] < xj) {
                ++k;
            }
            const double left = x[k - 1];
            const double right = x[k];
            const double sixH = 6.0 * (right - left);
            const double S0 = rows[k - 1].r;
            const double S1 = rows[k].r;
            const double a = right - xj;
            const double b = xj - left;
            const Pair cubes = {a * a * a * S0, b * b * b * S1};
            const Pair sixes = {sixH, sixH};
            const Pair bent = cubes / sixes;
            v = bent[0] + bent[1] + a * rows[k].c0 + b * rows[k].c1;
            poison += v - v;
        }
        sink(j, xj, v);
    }
    return poison == 0.0;
}

} // namespace

bool SampleSplineEvenly(const double* x, const double* y, int n, double xmin, double xmax, int m,
                        double* xs, double* ys)
{
    if (ys == nullptr) {
        return false;
    }
    auto sink = [xs, ys](int j, double xv, double v) {
        if (xs != nullptr) {
            xs[j] = xv;
        }
        ys[j] = v;
    };
    return SolveAndSample(x, y, n, xmin, xmax, m, sink);
}

bool SampleSplineEvenlyInBlocks(const double* x, const double* y, int n, double xmin, double xmax,
                                int m, SampleBlock* blocks, int nBlocks, double* tail)
{
    if (blocks == nullptr || tail == nullptr || nBlocks < 1 || blocks[0].first != 0 ||
        blocks[nBlocks - 1].first > m - 1) {
        return false;
    }
    for (int b = 1; b < nBlocks; b++) {
        if (!(blocks[b - 1].first < blocks[b].first)) {
            return false;
        }
    }
    const int tailFirst = blocks[nBlocks - 1].first;
    // The block being filled, kept in locals and written out when the next one starts.
    int b = -1;
    int next = 0;
    double low = 0.0;
    double high = 0.0;
    double lastY = 0.0;
    auto close = [&]() {
        if (b >= 0) {
            blocks[b].low = low;
            blocks[b].high = high;
            blocks[b].lastY = lastY;
        }
    };
    auto sink = [&](int j, double, double v) {
        if (j >= tailFirst) {
            if (j == tailFirst) {
                close();
            }
            tail[j - tailFirst] = v;
            return;
        }
        if (j == next) {
            close();
            ++b;
            next = b + 1 < nBlocks ? blocks[b + 1].first : m;
            blocks[b].firstY = v;
            low = v;
            high = v;
        }
        low = v < low ? v : low;
        high = v > high ? v : high;
        lastY = v;
    };
    return SolveAndSample(x, y, n, xmin, xmax, m, sink);
}

} // namespace vrk::numeric
