#include <vrk07/numeric/detail/SplineSamples.h>

#include <vrk07/platform/core/Memory.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#define VRK07_INLINE __attribute__((always_inline)) inline

// The four-double lanes are only ever inlined into the function built for AVX, so the
// calling convention of a vector passed between functions built without it never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vrk::numeric {

namespace {

bool g_bPairLanesOnly = false;

constexpr double kTiny = 1e-20;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSixth = 1.0 / 6.0;

// The larger of two values that are not NaN, without a branch (which the data would make
// unpredictable). With a NaN anywhere the samples are not used.
VRK07_INLINE double Larger(double a, double b)
{
    return a > b ? a : b;
}

// With X increasing every step is positive, and CSpline's guard of a positive step (or of
// twice a span) is a maximum.
VRK07_INLINE double Guarded(double step)
{
    return step > kTiny ? step : kTiny;
}

VRK07_INLINE bool SameBits(double a, double b)
{
    unsigned long long ua;
    unsigned long long ub;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub;
}

// W doubles in one register. Every lane is rounded as the scalar operation would be, so a
// lane gives the bits one value alone gives; the divisions of W lanes cost what one does.
template <int W> struct Lanes;
template <> struct Lanes<2>
{
    using V = double __attribute__((vector_size(16)));
    using M = long long __attribute__((vector_size(16)));
};
template <> struct Lanes<4>
{
    using V = double __attribute__((vector_size(32)));
    using M = long long __attribute__((vector_size(32)));
};

template <class V> VRK07_INLINE V Splat(double v)
{
    V r;
    for (int l = 0; l < static_cast<int>(sizeof(V) / sizeof(double)); l++) {
        r[l] = v;
    }
    return r;
}

template <class V> VRK07_INLINE V Load(const double* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> VRK07_INLINE void Store(double* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

template <class V> VRK07_INLINE V GuardedV(V step)
{
    const V tiny = Splat<V>(kTiny);
    return step > tiny ? step : tiny;
}

template <class V> VRK07_INLINE V LargerV(V a, V b)
{
    return a > b ? a : b;
}

template <class V> VRK07_INLINE V Abs(V a)
{
    return a < V{} ? -a : a; // a zero keeps its sign, which no test below sees
}

// The work arrays: the diagonal and right-hand side of each row after elimination, and the
// second derivatives.
struct Work
{
    double* f;
    double* r;
    double* s;
};

class WorkBuffer
{
public:
    explicit WorkBuffer(int n)
        : m_block(static_cast<double*>(
              vrk::core::AllocateBlock(3 * static_cast<std::size_t>(n) * sizeof(double))))
    {
        m_work.f = m_block;
        m_work.r = m_block + n;
        m_work.s = m_block + 2 * static_cast<std::size_t>(n);
    }
    ~WorkBuffer() { vrk::core::FreeBlock(m_block); }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    const Work& Get() const { return m_work; }

private:
    double* m_block;
    Work m_work;
};

// Row i (1 <= i <= n - 2) formed as CSpline forms it (FormEFG's operations) and eliminated
// with the row before (SolveBandedSystem's), whose diagonal and side come in f and r and
// are replaced by row i's. Row 1 has no row before it: f = inf and r = +0 leave it as
// formed (the multiplier is +0, and subtracting +0 changes no value, -0 included).
VRK07_INLINE void ForwardRow(const double* x, const double* y, int i, double& f, double& r)
{
    using P = Lanes<2>::V;
    const double x0 = x[i - 1];
    const double x1 = x[i];
    const double x2 = x[i + 1];
    const double h0 = Guarded(x1 - x0);
    const double h1 = Guarded(x2 - x1);
    const double diagonal = Guarded(2.0 * (x2 - x0));
    const P six = {6.0, 6.0};
    const P dy = {y[i + 1] - y[i], y[i - 1] - y[i]};
    const P h = {h1, h0};
    const P q = six * dy / h;
    const double side = q[0] + q[1];
    const double e = h0 / f;
    f = diagonal - e * h0;
    r = side - e * r;
}

// Row i of the back substitution: its second derivative from the one of row i + 1. Row
// n - 2 has none after it: s = +0 leaves R / F.
VRK07_INLINE double BackRow(const double* x, const Work& w, int i, double s)
{
    return (w.r[i] - Guarded(x[i + 1] - x[i]) * s) / w.f[i];
}

// How a chain of rows is cut: the first kSolveLeadRows rows go alone, then `blocks`
// blocks of `size` rows (lane l of round k takes block k * lanes + l, whose lead starts
// size rows before it), then the rest goes alone.
struct Cut
{
    int blocks = 0;
    int size = 0;
};

Cut CutChain(int count, int lanes)
{
    Cut cut;
    const int spread = count - kSolveLeadRows;
    if (spread < lanes * kSolveBlockRows) {
        return cut; // too short to gain from the lanes
    }
    // A whole number of rounds of blocks of about kLongBlockRows rows (at least
    // kSolveBlockRows), so that the leads cost little.
    constexpr int kLongBlockRows = 2048;
    const int rounds = spread / (lanes * kLongBlockRows);
    cut.blocks = (rounds > 1 ? rounds : 1) * lanes;
    cut.size = spread / cut.blocks;
    return cut;
}

template <int W> struct Passes
{
    using V = typename Lanes<W>::V;
    using M = typename Lanes<W>::M;
    static constexpr int G = 2; // two registers of lanes: the chains' latency is covered
    static constexpr int L = G * W;

    // Lane l from p[at[l]], built in registers (element by element the compiler would go
    // through memory, and the vector load after the scalar stores waits for them).
    static VRK07_INLINE V Pick(const double* p, const int* at)
    {
        if constexpr (W == 2) {
            return V{p[at[0]], p[at[1]]};
        } else {
            return V{p[at[0]], p[at[1]], p[at[2]], p[at[3]]};
        }
    }

    // Lane l holds row first + l * stride; the values of W lanes from one array.
    static VRK07_INLINE V Gather(const double* p, int first, int stride)
    {
        if constexpr (W == 2) {
            return V{p[first], p[first + stride]};
        } else {
            return V{p[first], p[first + stride], p[first + 2 * stride], p[first + 3 * stride]};
        }
    }

    static VRK07_INLINE void Scatter(double* p, int first, int stride, V v)
    {
        for (int l = 0; l < W; l++) {
            p[first + l * stride] = v[l];
        }
    }

    // Going right, one round: L consecutive blocks of `size` rows, lane l starting its lead
    // at row start + l * size from the carry of row 1 (the guess). The side's second
    // division of a row is the first of the row before with the sign turned (the same
    // operands up to sign give the same quotient up to sign), unless the difference it
    // divides is a zero, which keeps its own sign.
    static VRK07_INLINE void ForwardRound(const double* x, const double* y, const Work& w,
                                          int start, int size)
    {
        const V six = Splat<V>(6.0);
        const V zero = V{};
        V x0[G], x1[G], y0[G], y1[G], q0[G], f[G], r[G];
        for (int g = 0; g < G; g++) {
            const int first = start + g * W * size;
            x0[g] = Gather(x, first - 1, size);
            x1[g] = Gather(x, first, size);
            y0[g] = Gather(y, first - 1, size);
            y1[g] = Gather(y, first, size);
            q0[g] = six * (y1[g] - y0[g]) / GuardedV(x1[g] - x0[g]);
            f[g] = Splat<V>(kInf);
            r[g] = zero;
        }
        auto row = [&](int t, bool keep) __attribute__((always_inline))
        {
            for (int g = 0; g < G; g++) {
                const int i = start + g * W * size + t;
                const V x2 = Gather(x, i + 1, size);
                const V y2 = Gather(y, i + 1, size);
                const V h0 = GuardedV(x1[g] - x0[g]);
                const V h1 = GuardedV(x2 - x1[g]);
                const V diagonal = GuardedV(2.0 * (x2 - x0[g]));
                const V q = six * (y2 - y1[g]) / h1;
                const V back = y0[g] - y1[g];
                const V side = q + (back == zero ? back : -q0[g]);
                const V e = h0 / f[g];
                f[g] = diagonal - e * h0;
                r[g] = side - e * r[g];
                if (keep) {
                    Scatter(w.f, i, size, f[g]);
                    Scatter(w.r, i, size, r[g]);
                }
                x0[g] = x1[g];
                x1[g] = x2;
                y0[g] = y1[g];
                y1[g] = y2;
                q0[g] = q;
            }
        };
        for (int t = 0; t < kSolveLeadRows; t++) {
            row(t, false);
        }
        for (int t = kSolveLeadRows; t < kSolveLeadRows + size; t++) {
            row(t, true);
        }
    }

    // Going left, one round: lane l starts its lead at row start - l * size from s = +0.
    static VRK07_INLINE void BackRound(const double* x, const Work& w, int start, int size)
    {
        V x1[G], s[G];
        for (int g = 0; g < G; g++) {
            x1[g] = Gather(x, start - g * W * size + 1, -size);
            s[g] = V{};
        }
        auto row = [&](int t, bool keep) __attribute__((always_inline))
        {
            for (int g = 0; g < G; g++) {
                const int i = start - g * W * size - t;
                const V x0 = Gather(x, i, -size);
                const V side = Gather(w.r, i, -size);
                const V diagonal = Gather(w.f, i, -size);
                s[g] = (side - GuardedV(x1[g] - x0) * s[g]) / diagonal;
                if (keep) {
                    Scatter(w.s, i, -size, s[g]);
                }
                x1[g] = x0;
            }
        };
        for (int t = 0; t < kSolveLeadRows; t++) {
            row(t, false);
        }
        for (int t = kSolveLeadRows; t < kSolveLeadRows + size; t++) {
            row(t, true);
        }
    }

    // Going right: the system formed and eliminated row by row. Each block is then taken
    // from the exact carry of the one before and redone until a row comes out as it was
    // kept, after which every row of the block does (the same operations on the same
    // values). A lane that went wide or NaN simply never matches.
    static VRK07_INLINE void Forward(const double* x, const double* y, int n, const Work& w)
    {
        const int count = n - 2; // rows 1 .. n - 2
        const Cut cut = CutChain(count, L);
        const int alone = cut.blocks > 0 ? kSolveLeadRows : count;
        double f = kInf;
        double r = 0.0;
        for (int i = 1; i <= alone; i++) {
            ForwardRow(x, y, i, f, r);
            w.f[i] = f;
            w.r[i] = r;
        }
        if (cut.blocks == 0) {
            return;
        }
        for (int b = 0; b < cut.blocks; b += L) {
            ForwardRound(x, y, w, 1 + b * cut.size, cut.size);
        }
        for (int b = 0; b < cut.blocks; b++) {
            const int lo = 1 + kSolveLeadRows + b * cut.size;
            f = w.f[lo - 1];
            r = w.r[lo - 1];
            for (int i = lo; i < lo + cut.size; i++) {
                ForwardRow(x, y, i, f, r);
                if (SameBits(f, w.f[i]) && SameBits(r, w.r[i])) {
                    break;
                }
                w.f[i] = f;
                w.r[i] = r;
            }
        }
        const int next = 1 + kSolveLeadRows + cut.blocks * cut.size;
        f = w.f[next - 1];
        r = w.r[next - 1];
        for (int i = next; i <= n - 2; i++) {
            ForwardRow(x, y, i, f, r);
            w.f[i] = f;
            w.r[i] = r;
        }
    }

    // Going left: the second derivatives by back substitution (S[0] and S[n - 1] are zero),
    // cut and checked as going right.
    static VRK07_INLINE void Back(const double* x, int n, const Work& w)
    {
        const int count = n - 2;
        const Cut cut = CutChain(count, L);
        const int alone = cut.blocks > 0 ? kSolveLeadRows : count;
        double s = 0.0;
        for (int i = n - 2; i > n - 2 - alone; i--) {
            s = BackRow(x, w, i, s);
            w.s[i] = s;
        }
        if (cut.blocks > 0) {
            for (int b = 0; b < cut.blocks; b += L) {
                BackRound(x, w, n - 2 - b * cut.size, cut.size);
            }
            for (int b = 0; b < cut.blocks; b++) {
                const int hi = n - 2 - kSolveLeadRows - b * cut.size;
                s = w.s[hi + 1];
                for (int i = hi; i > hi - cut.size; i--) {
                    s = BackRow(x, w, i, s);
                    if (SameBits(s, w.s[i])) {
                        break;
                    }
                    w.s[i] = s;
                }
            }
            const int next = n - 2 - kSolveLeadRows - cut.blocks * cut.size;
            s = w.s[next + 1];
            for (int i = next; i >= 1; i--) {
                s = BackRow(x, w, i, s);
                w.s[i] = s;
            }
        }
        w.s[0] = 0.0;
        w.s[n - 1] = 0.0;
    }

    // The checks for every interval k (from x[k - 1] to x[k]): X strictly increasing,
    // every Y, diagonal and second derivative finite, and no interval where Expect would
    // evaluate in the wider range (the cancellation test it makes).
    static VRK07_INLINE bool Checks(const double* x, const double* y, int n, const Work& w)
    {
        w.f[n - 1] = 0.0; // no row n - 1
        const V sixth = Splat<V>(kSixth);
        const V limit = Splat<V>(0x1p40);
        const V zero = V{};
        V poison = zero; // NaN once anything checked is not finite
        M bad = M{};     // X not increasing, or an interval evaluated wider
        int k = 1;
        for (; k + W <= n; k += W) {
            const V left = Load<V>(x + k - 1);
            const V right = Load<V>(x + k);
            const V y0 = Load<V>(y + k - 1);
            const V y1 = Load<V>(y + k);
            const V S0 = Load<V>(w.s + k - 1);
            const V S1 = Load<V>(w.s + k);
            const V f = Load<V>(w.f + k);
            const V h = right - left;
            poison += (f - f) + (S1 - S1) + (y1 - y1);
            const V yMax = LargerV(Abs(y0), Abs(y1));
            const V bend = h * h * LargerV(Abs(S0), Abs(S1)) * sixth;
            bad |= ~(h > zero) | ((yMax > zero) & (bend > limit * yMax));
        }
        double poisonRest = y[0] - y[0];
        bool badRest = false;
        for (; k <= n - 1; k++) {
            const int i = k - 1;
            const double h = x[k] - x[i];
            const double S0 = w.s[i];
            const double S1 = w.s[k];
            const double f = w.f[k];
            poisonRest += (f - f) + (S1 - S1) + (y[k] - y[k]);
            const double yMax = Larger(std::fabs(y[i]), std::fabs(y[k]));
            const double bend = h * h * Larger(std::fabs(S0), std::fabs(S1)) * kSixth;
            badRest |= !(h > 0.0) || (yMax > 0.0 && bend > 0x1p40 * yMax);
        }
        for (int l = 0; l < W; l++) {
            poisonRest += poison[l];
            badRest |= bad[l] != 0;
        }
        return !badRest && poisonRest == 0.0;
    }

    // The samples from left to right, a chunk at a time: their X values W at a time, then W
    // at a time the interval of each (the first whose right end reaches the sample, as
    // CSpline finds it) and their values, handed to sink.Take(first, xs, values, count).
    // False where a sample is not finite.
    template <class Sink>
    static VRK07_INLINE bool Samples(const double* x, const double* y, int n, double xmin,
                                     double span, int m, const Work& w, Sink& sink)
    {
        constexpr int kChunk = 256;
        alignas(32) double xsAt[kChunk];
        alignas(32) double values[kChunk];
        const double xFirst = x[0];
        const double xLast = x[n - 1];
        const V lastV = Splat<V>(m - 1);
        const V spanV = Splat<V>(span);
        const V xminV = Splat<V>(xmin);
        const V xFirstV = Splat<V>(xFirst);
        const V xLastV = Splat<V>(xLast);
        const V countV = Splat<V>(m);
        const V sixV = Splat<V>(6.0);
        const V yFirst = Splat<V>(y[0]);
        const V yLast = Splat<V>(y[n - 1]);
        const V sixthV = Splat<V>(kSixth);
        V step;
        for (int l = 0; l < W; l++) {
            step[l] = l;
        }
        V poison = V{};
        int k = 1;
        for (int first = 0; first < m; first += kChunk) {
            const int count = m - first < kChunk ? m - first : kChunk;
            // Whole groups of W; samples past the last one are worked out and not used.
            const int lanes = (count + W - 1) / W * W;
            for (int t = 0; t < lanes; t += W) {
                Store(xsAt + t, xminV + (Splat<V>(first + t) + step) * spanV / lastV);
            }
            for (int t = 0; t < lanes; t += W) {
                const V xs = Load<V>(xsAt + t);
                const V lane = Splat<V>(first + t) + step;
                V x0, x1, y0, y1, S0, S1;
                M inside;
                // Where the points are as dense as the samples (evenly spaced points, a sample
                // for each), the next W samples lie in the next W intervals, one in each: a
                // check of W lanes instead of a search per sample. The check also says every
                // sample lies within the points.
                const int k0 = k + 1;
                bool inRow = k0 + W - 1 <= n - 1;
                if (inRow) {
                    x0 = Load<V>(x + k0 - 1);
                    x1 = Load<V>(x + k0);
                    const M fits = (x0 < xs) & (xs <= x1);
                    for (int l = 0; l < W; l++) {
                        inRow &= fits[l] != 0;
                    }
                }
                if (inRow) {
                    y0 = Load<V>(y + k0 - 1);
                    y1 = Load<V>(y + k0);
                    S0 = Load<V>(w.s + k0 - 1);
                    S1 = Load<V>(w.s + k0);
                    k = k0 + W - 1;
                    inside = lane < countV;
                } else {
                    // A plain loop: its branch is predicted (one step a sample where the
                    // points are about as dense as the samples), where a computed step would
                    // make each sample wait for the load of the one before. Samples outside
                    // the points take interval 1, whose value is not used.
                    int right[W];
                    int left[W];
                    for (int l = 0; l < W; l++) {
                        const double xj = xsAt[t + l];
                        int interval = 1;
                        if (xj >= xFirst && !(xj > xLast)) {
                            while (x[k] < xj) {
                                ++k;
                            }
                            interval = k;
                        }
                        right[l] = interval;
                        left[l] = interval - 1;
                    }
                    x0 = Pick(x, left);
                    x1 = Pick(x, right);
                    y0 = Pick(y, left);
                    y1 = Pick(y, right);
                    S0 = Pick(w.s, left);
                    S1 = Pick(w.s, right);
                    inside = (xs >= xFirstV) & ~(xs > xLastV) & (lane < countV);
                }
                // Expect's value in its order, with the terms of the interval.
                const V h = x1 - x0;
                const V sixH = sixV * h;
                const V a = x1 - xs;
                const V b = xs - x0;
                const V c0 = y0 / h - S0 * h * sixthV;
                const V c1 = y1 / h - h * S1 * sixthV;
                const V v = a * a * a * S0 / sixH + b * b * b * S1 / sixH + a * c0 + b * c1;
                poison += inside ? v - v : V{};
                Store(values + t, inside ? v : (xs >= xFirstV ? yLast : yFirst));
            }
            sink.Take(first, xsAt, values, count);
        }
        double sum = 0.0;
        for (int l = 0; l < W; l++) {
            sum += poison[l];
        }
        return sum == 0.0;
    }

    template <class Sink>
    static VRK07_INLINE bool Run(const double* x, const double* y, int n, double xmin, double span,
                                 int m, const Work& w, Sink& sink)
    {
        Forward(x, y, n, w);
        Back(x, n, w);
        if (!Checks(x, y, n, w)) {
            return false;
        }
        return Samples(x, y, n, xmin, span, m, w, sink);
    }
};

template <class Sink>
__attribute__((target("avx"))) bool RunWide(const double* x, const double* y, int n, double xmin,
                                            double span, int m, const Work& w, Sink& sink)
{
    return Passes<4>::Run(x, y, n, xmin, span, m, w, sink);
}

// The passes. The samples go to sink.Take in order; the result is false (and some
// samples may have gone to the sink) where the values would not be CSpline's.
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
    // step and every diagonal before elimination. The increase, every Y and what the
    // elimination makes of them are checked before any sample; until then values
    // that are not the common case only make values that are not used.
    if (!(std::isfinite(x[0]) && std::isfinite(x[n - 1]) &&
          std::isfinite(2.0 * (x[n - 1] - x[0])))) {
        return false;
    }
    WorkBuffer buffer(n);
    const Work& w = buffer.Get();
    static const bool bWide = __builtin_cpu_supports("avx");
    if (bWide && !g_bPairLanesOnly) {
        return RunWide(x, y, n, xmin, span, m, w, sink);
    }
    return Passes<2>::Run(x, y, n, xmin, span, m, w, sink);
}

} // namespace

void UsePairLanesOnly(bool bOnly)
{
    g_bPairLanesOnly = bOnly;
}

namespace {

// Every sample written out.
struct AllSamples
{
    double* xs;
    double* ys;

    VRK07_INLINE void Take(int first, const double* x, const double* v, int count)
    {
        if (xs != nullptr) {
            std::memcpy(xs + first, x, static_cast<std::size_t>(count) * sizeof(double));
        }
        std::memcpy(ys + first, v, static_cast<std::size_t>(count) * sizeof(double));
    }
};

// The samples summed up per block; the last block's written out.
struct BlockSamples
{
    SampleBlock* blocks;
    int nBlocks;
    int m;
    double* tail;
    int tailFirst;
    // The block being filled, written out when the next one starts.
    int b = -1;
    int next = 0;
    double low = 0.0;
    double high = 0.0;
    double lastY = 0.0;

    VRK07_INLINE void Take(int first, const double*, const double* v, int count)
    {
        const int end = tailFirst - first < count ? tailFirst - first : count;
        int t = 0;
        while (t < end) {
            if (first + t == next) {
                Close();
                ++b;
                next = b + 1 < nBlocks ? blocks[b + 1].first : m;
                blocks[b].firstY = v[t];
                low = v[t];
                high = v[t];
            }
            // Up to the end of the block or of the chunk, the running values in registers.
            const int stop = next - first < end ? next - first : end;
            double lo = low;
            double hi = high;
            for (; t < stop; t++) {
                lo = v[t] < lo ? v[t] : lo;
                hi = v[t] > hi ? v[t] : hi;
            }
            low = lo;
            high = hi;
            lastY = v[t - 1];
        }
        if (t < count) {
            if (first + t == tailFirst) {
                Close();
            }
            std::memcpy(tail + (first + t - tailFirst), v + t,
                        static_cast<std::size_t>(count - t) * sizeof(double));
        }
    }

    VRK07_INLINE void Close()
    {
        if (b >= 0) {
            blocks[b].low = low;
            blocks[b].high = high;
            blocks[b].lastY = lastY;
        }
    }
};

} // namespace

bool SampleSplineEvenly(const double* x, const double* y, int n, double xmin, double xmax, int m,
                        double* xs, double* ys)
{
    if (ys == nullptr) {
        return false;
    }
    AllSamples sink{xs, ys};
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
    BlockSamples sink{blocks, nBlocks, m, tail, blocks[nBlocks - 1].first};
    return SolveAndSample(x, y, n, xmin, xmax, m, sink);
}

} // namespace vrk::numeric
