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

// The X values of the samples from the last down to the first, two divisions at a time.
class FallingSampleX
{
public:
    FallingSampleX(double xmin, double span, int m)
        : m_xmin(xmin), m_span(span), m_last(m - 1), m_j(m - 1)
    {
        Fill();
    }
    int Index() const { return m_j; }
    double X() const { return m_x[m_at]; }
    void Next()
    {
        --m_j;
        if (++m_at == 2) {
            Fill();
        }
    }

private:
    // As EvenSampleX for j and j - 1.
    void Fill()
    {
        const Pair num = {m_j * m_span, (m_j - 1) * m_span};
        const double d = m_last;
        const Pair den = {d, d};
        const Pair q = num / den;
        m_x[0] = m_xmin + q[0];
        m_x[1] = m_xmin + q[1];
        m_at = 0;
    }

    double m_xmin;
    double m_span;
    int m_last;
    int m_j;
    int m_at = 0;
    double m_x[2] = {0.0, 0.0};
};

// Diagonal and right-hand side of one row after elimination.
struct Row
{
    double f;
    double r;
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

// The two passes. sink(j, x, value) is called for every sample, j going down from m - 1 to
// 0; the result is false (and the sink may have been called for some samples) where the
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
    // step and every diagonal before elimination. The right-hand sides read every Y, so a Y
    // that is not finite shows in them, which the pass going left checks.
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
    int bad = !(x1 - x0 > 0.0);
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
        bad |= !(step > 0.0);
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
    if (bad != 0) {
        return false;
    }
    // Going left: the second derivatives by back substitution (S[0] and S[n - 1] are
    // zero). The samples of interval k lie above
    // x[k - 1] up to x[k] (for the first interval x[0] itself as well) and need S[k - 1] and
    // S[k]; they are taken a few rows behind the substitution, so that their work never waits
    // for the division that the substitution is waiting for.
    const double dSixth = 1.0 / 6.0;
    FallingSampleX sample(xmin, span, m);
    while (sample.Index() >= 0 && sample.X() > x[n - 1]) {
        sink(sample.Index(), sample.X(), y[n - 1]);
        sample.Next();
    }
    // The second derivatives of the last few rows, by row index modulo the size.
    constexpr int kLag = 4;
    constexpr int kRecentMask = 7;
    double recent[kRecentMask + 1] = {};
    auto sampleInterval = [&](int k) __attribute__((always_inline))
    {
        const double left = x[k - 1];
        auto inInterval = [&]() {
            return sample.Index() >= 0 && (sample.X() > left || (k == 1 && sample.X() >= left));
        };
        if (!inInterval()) {
            return true;
        }
        const double S0 = recent[(k - 1) & kRecentMask];
        const double S1 = recent[k & kRecentMask];
        const double right = x[k];
        const double h = right - left;
        const double sixH = 6.0 * h;
        const Pair ends = {y[k - 1], y[k]};
        const Pair hh = {h, h};
        const Pair slope = ends / hh;
        const double c0 = slope[0] - S0 * h * dSixth;
        const double c1 = slope[1] - h * S1 * dSixth;
        const double yMax = Larger(std::fabs(y[k - 1]), std::fabs(y[k]));
        const double bend = h * h * Larger(std::fabs(S0), std::fabs(S1)) * dSixth;
        if (yMax > 0.0 && bend > 0x1p40 * yMax) {
            return false; // evaluated in a wider range by CSpline
        }
        const Pair six = {sixH, sixH};
        do {
            const double xj = sample.X();
            const double a = right - xj;
            const double b = xj - left;
            const Pair cubes = {a * a * a * S0, b * b * b * S1};
            const Pair bent = cubes / six;
            const double v = bent[0] + bent[1] + a * c0 + b * c1;
            if (!std::isfinite(v)) {
                return false;
            }
            sink(sample.Index(), xj, v);
            sample.Next();
        } while (inInterval());
        return true;
    };
    // A diagonal or second derivative that is not finite makes this NaN (a right-hand side
    // that is not finite makes its second derivative so).
    double poison = 0.0;
    recent[(n - 1) & kRecentMask] = 0.0;
    double S1 = 0.0;
    for (int i = n - 2; i >= 1; i--) {
        const double f = rows[i].f;
        const double S0 =
            i == n - 2 ? rows[i].r / f : (rows[i].r - guarded(x[i + 1] - x[i]) * S1) / f;
        poison += (f - f) + (S0 - S0);
        recent[i & kRecentMask] = S0;
        S1 = S0;
        const int k = i + 1 + kLag;
        if (k <= n - 1 && !sampleInterval(k)) {
            return false;
        }
    }
    recent[0] = 0.0;
    for (int k = n - 1 < kLag + 1 ? n - 1 : kLag + 1; k >= 1; k--) {
        if (!sampleInterval(k)) {
            return false;
        }
    }
    while (sample.Index() >= 0) {
        sink(sample.Index(), sample.X(), y[0]);
        sample.Next();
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
    int b = nBlocks - 1;
    SampleBlock* block = nullptr;
    auto sink = [&](int j, double, double v) {
        if (j >= tailFirst) {
            tail[j - tailFirst] = v;
            return;
        }
        if (block == nullptr || j < block->first) {
            block = &blocks[--b];
            block->lastY = v;
            block->low = v;
            block->high = v;
        }
        block->firstY = v;
        block->low = v < block->low ? v : block->low;
        block->high = v > block->high ? v : block->high;
    };
    return SolveAndSample(x, y, n, xmin, xmax, m, sink);
}

} // namespace vrk::numeric
