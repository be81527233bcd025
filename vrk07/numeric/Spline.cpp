#include <vrk07/numeric/Spline.h>

#include <vrk07/platform/core/MessageBox.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// A step too small to divide by becomes +-1e-20, keeping its sign, so
// duplicate X values do not divide by zero while the system is solved.
template <class T> T Safe(T dStep)
{
    if (std::fabs(dStep) <= T(1e-20)) {
        return std::copysign(T(1e-20), dStep);
    }
    return dStep;
}

// Row i of the system is cut loose when point i shares its X with a neighbour: equal X
// values split the curve into pieces, each a natural spline whose second derivative is
// zero at the shared X, instead of dividing by a step of zero.
bool SharesX(const CDoubleArray& x, int i, int n)
{
    return (i > 0 && x[i] == x[i - 1]) || (i + 1 < n && x[i] == x[i + 1]);
}

bool AllFinite(const CDoubleArray& a, int n)
{
    for (int i = 0; i < n; i++) {
        if (!std::isfinite(a[i])) {
            return false;
        }
    }
    return true;
}

// std::fmax, which the compiler calls out of line: the other one where one is NaN.
double Larger(double a, double b)
{
    return (a > b || b != b) ? a : b;
}

double ClampToDouble(long double v)
{
    constexpr long double kMax = std::numeric_limits<double>::max();
    if (v > kMax) {
        return std::numeric_limits<double>::max();
    }
    if (v < -kMax) {
        return -std::numeric_limits<double>::max();
    }
    return static_cast<double>(v);
}

} // namespace

CSpline::CSpline() : m_nMinData(3), m_nCount(0), m_nOrderedCount(0)
{
    m_F.SetSize(0, 100);
    m_G.SetSize(0, 100);
    m_R.SetSize(0, 100);
    m_E.SetSize(0, 100);
    m_X.SetSize(0, 100);
    m_Y.SetSize(0, 100);
}

CSpline::CSpline(int nCount, double* pX, double* pY)
    : m_nMinData(3), m_nCount(0), m_nOrderedCount(0)
{
    // A negative count or a missing buffer makes an empty spline rather than
    // reading through a bad pointer.
    if (nCount < 0 || (nCount > 0 && (pX == nullptr || pY == nullptr))) {
        nCount = 0;
    }
    m_X.SetSize(nCount, nCount);
    m_Y.SetSize(nCount, nCount);
    m_E.SetSize(nCount, nCount);
    for (int i = 0; i < nCount; i++) {
        m_X[i] = pX[i];
        m_Y[i] = pY[i];
    }
    m_nCount = nCount;
    NoteOrder();
}

CSpline::~CSpline() {}

bool CSpline::HasPoints() const
{
    return m_nCount >= 1 && m_X.GetSize() >= m_nCount && m_Y.GetSize() >= m_nCount &&
           m_E.GetSize() >= m_nCount;
}

void CSpline::NoteOrder()
{
    m_nOrderedCount = 0;
    if (!HasPoints()) {
        return;
    }
    for (int i = 1; i < m_nCount; i++) {
        if (!(m_X[i - 1] < m_X[i])) {
            return;
        }
    }
    m_nOrderedCount = m_nCount;
}

void CSpline::SizeWorkArrays()
{
    for (CDoubleArray* pWork : {&m_F, &m_G, &m_R}) {
        if (pWork->GetSize() < m_nCount) {
            pWork->SetSize(m_nCount);
        }
    }
}

void CSpline::Solve()
{
    NoteOrder();
    int n = m_nCount > 0 ? m_nCount : 0;
    // Both steps refuse too few points; the user hears about it once.
    if (n < m_nMinData || !HasPoints()) {
        AfxMessageBox("Not enough data!", 0);
        m_F.SetSize(0);
        m_G.SetSize(0);
        m_R.SetSize(0);
        return;
    }
    m_F.SetSize(n);
    m_G.SetSize(n);
    m_R.SetSize(n);
    FormEFG();
    SolveBandedSystem();
    // Finite points whose steps, slopes or curvatures leave the range of a double (values
    // near 1e308, or far apart and close together at once) are solved again in a wider
    // one. Every intermediate value lands in one of the four arrays.
    const bool bOverflow =
        !(AllFinite(m_E, n) && AllFinite(m_F, n) && AllFinite(m_G, n) && AllFinite(m_R, n));
    m_F.SetSize(0);
    m_G.SetSize(0);
    m_R.SetSize(0);
    if (bOverflow && AllFinite(m_X, n) && AllFinite(m_Y, n)) {
        SolveWide();
    }
}

void CSpline::SolveWide()
{
    using Wide = long double;
    const int n = m_nCount;
    const CDoubleArray& x = m_X;
    const CDoubleArray& y = m_Y;
    if (n < 3) {
        return; // no row to solve (a minimum lowered below three points)
    }
    std::vector<Wide> E(n, 0), F(n, 1), G(n, 0), R(n, 0);
    for (int i = 1; i <= n - 2; i++) {
        if (SharesX(x, i, n)) {
            continue;
        }
        const Wide h0 = Wide(x[i]) - Wide(x[i - 1]);
        const Wide h1 = Wide(x[i + 1]) - Wide(x[i]);
        E[i] = (i == 1) ? 0 : Safe(h0);
        F[i] = Safe(2 * (Wide(x[i + 1]) - Wide(x[i - 1])));
        G[i] = (i == n - 2) ? 0 : Safe(h1);
        R[i] = 6 * (Wide(y[i + 1]) - Wide(y[i])) / Safe(h1) +
               6 * (Wide(y[i - 1]) - Wide(y[i])) / Safe(h0);
    }
    for (int j = 2; j <= n - 2; j++) {
        E[j] = E[j] / F[j - 1];
        F[j] = F[j] - E[j] * G[j - 1];
        R[j] = R[j] - E[j] * R[j - 1];
    }
    E[n - 2] = R[n - 2] / F[n - 2];
    for (int i = n - 3; i >= 1; i--) {
        E[i] = (R[i] - G[i] * E[i + 1]) / F[i];
    }
    E[0] = 0;
    E[n - 1] = 0;
    // Curvatures beyond the largest double are kept at it; a system that cannot be solved
    // even so (X out of order) leaves the curve straight between the points.
    bool bSolved = true;
    for (int i = 0; i < n; i++) {
        bSolved = bSolved && std::isfinite(E[i]);
    }
    for (int i = 0; i < n; i++) {
        m_E[i] = bSolved ? ClampToDouble(E[i]) : 0.0;
    }
}

void CSpline::FormEFG()
{
    int n = m_nCount;
    if (n < m_nMinData || !HasPoints()) {
        AfxMessageBox("Not enough data!", 0);
        return;
    }
    // Solve sizes the work arrays; a derived class calling this directly may not have.
    SizeWorkArrays();
    CDoubleArray& x = m_X;
    CDoubleArray& y = m_Y;
    for (int i = 1; i <= n - 2; i++) {
        if (SharesX(x, i, n)) {
            m_E[i] = 0.0;
            m_F[i] = 1.0;
            m_G[i] = 0.0;
            m_R[i] = 0.0;
            continue;
        }
        m_E[i] = (i == 1) ? 0.0 : Safe(x[i] - x[i - 1]);
        m_F[i] = Safe(2.0 * (x[i + 1] - x[i - 1]));
        m_G[i] = (i == n - 2) ? 0.0 : Safe(x[i + 1] - x[i]);
        m_R[i] = 6.0 * (y[i + 1] - y[i]) / Safe(x[i + 1] - x[i]) +
                 6.0 * (y[i - 1] - y[i]) / Safe(x[i] - x[i - 1]);
    }
}

void CSpline::SolveBandedSystem()
{
    int n = m_nCount;
    if (n < m_nMinData || !HasPoints()) {
        AfxMessageBox("Not enough data!", 0);
        return;
    }
    SizeWorkArrays();
    CDoubleArray& E = m_E;
    CDoubleArray& F = m_F;
    CDoubleArray& G = m_G;
    CDoubleArray& R = m_R;
    for (int j = 2; j <= n - 2; j++) {
        E[j] = E[j] / F[j - 1];
        F[j] = F[j] - E[j] * G[j - 1];
        R[j] = R[j] - E[j] * R[j - 1];
    }
    // With the minimum lowered to a single point there is no row to solve.
    if (n >= 2) {
        E[n - 2] = R[n - 2] / F[n - 2];
    }
    for (int i = n - 3; i >= 1; i--) {
        E[i] = (R[i] - G[i] * E[i + 1]) / F[i];
    }
    E[0] = 0.0;
    E[n - 1] = 0.0;
}

int CSpline::GetLocation(double dX)
{
    // Without points there is no interval; answer as for a value below them.
    if (!HasPoints()) {
        return 0;
    }
    int n = m_nCount;
    CDoubleArray& x = m_X;
    if (!(dX >= x[0])) {
        return 0;
    }
    if (dX > x[n - 1]) {
        return n;
    }
    if (m_nOrderedCount == n && n >= 2) {
        // Increasing X: the first interval holding dX ends at the first x[i] >= dX
        // (i >= 1). A host may have changed m_X since; the scan below settles any
        // answer that no longer holds.
        int lo = 1;
        int hi = n - 1;
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (x[mid] < dX) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        int i = lo;
        if (x[i - 1] <= dX && dX <= x[i]) {
            return i;
        }
    }
    for (int i = 1; i <= n - 1; i++) {
        if (x[i - 1] <= dX && dX <= x[i]) {
            return i;
        }
    }
    return 0;
}

double CSpline::Expect(double dX)
{
    if (!HasPoints()) {
        return 0.0;
    }
    int n = m_nCount;
    CDoubleArray& x = m_X;
    CDoubleArray& y = m_Y;
    int k = GetLocation(dX);
    if (k == 0) {
        return y[0];
    }
    if (k == n) {
        return y[n - 1];
    }
    // At an X shared by two points, the first of them.
    if (x[k] == x[k - 1]) {
        return y[k - 1];
    }
    const double dSixth = 1.0 / 6.0;
    double h = x[k] - x[k - 1];
    double a = x[k] - dX;
    double b = dX - x[k - 1];
    double S0 = m_E[k - 1];
    double S1 = m_E[k];
    double v = a * a * a * S0 / (6.0 * h) + b * b * b * S1 / (6.0 * h) +
               a * (y[k - 1] / h - S0 * h * dSixth) + b * (y[k] / h - h * S1 * dSixth);
    // The curvature terms above cancel each other at the ends of the interval; where they
    // outweigh the values by far (a step much shorter than its neighbours) the cancellation
    // would leave nothing of the values.
    const double yMax = std::fmax(std::fabs(y[k - 1]), std::fabs(y[k]));
    const double bend = h * h * std::fmax(std::fabs(S0), std::fabs(S1)) * dSixth;
    const bool bCancels = yMax > 0.0 && bend > 0x1p40 * yMax;
    if (std::isfinite(v) && !bCancels) {
        return v;
    }
    // Finite points and curvatures: the same curve in a wider range, written with the
    // fractions of the interval, so that a tiny step is not divided into a large value; the
    // value is kept within the double range.
    for (double d : {dX, x[k - 1], x[k], y[k - 1], y[k], S0, S1}) {
        if (!std::isfinite(d)) {
            return v;
        }
    }
    using Wide = long double;
    const Wide hw = Wide(x[k]) - Wide(x[k - 1]);
    const Wide u = (Wide(x[k]) - Wide(dX)) / hw;
    const Wide t = (Wide(dX) - Wide(x[k - 1])) / hw;
    const Wide w = u * Wide(y[k - 1]) + t * Wide(y[k]) +
                   hw * hw / 6 * ((u * u * u - u) * Wide(S0) + (t * t * t - t) * Wide(S1));
    return ClampToDouble(w);
}

void CSpline::ExpectOrdered(const double* pX, double* pY, int nCount)
{
    if (pX == nullptr || pY == nullptr || nCount <= 0) {
        return;
    }
    const int n = m_nCount;
    bool walk = HasPoints() && n >= 2;
    const double* x = walk ? m_X.GetData() : nullptr;
    const double* y = walk ? m_Y.GetData() : nullptr;
    const double* e = walk ? m_E.GetData() : nullptr;
    // With X values that never decrease, GetLocation's interval for a value is the first
    // one whose right end reaches it, which only moves right as the values grow.
    if (walk && m_nOrderedCount != n) {
        for (int i = 1; i < n && walk; i++) {
            walk = x[i - 1] <= x[i];
        }
    }
    if (!walk) {
        for (int j = 0; j < nCount; j++) {
            pY[j] = Expect(pX[j]);
        }
        return;
    }
    const double dSixth = 1.0 / 6.0;
    // The terms of Expect that depend on the interval only, for interval k.
    int k = 1;
    int cached = 0;
    bool shared = false;
    double h = 0.0, sixH = 0.0, c0 = 0.0, c1 = 0.0, S0 = 0.0, S1 = 0.0;
    bool bCancels = false;
    double previous = 0.0;
    for (int j = 0; j < nCount; j++) {
        const double dX = pX[j];
        if (j > 0 && !(previous <= dX)) {
            k = 1; // a step back (or NaN): the walk starts again from the left
        }
        previous = dX;
        if (!(dX >= x[0])) {
            pY[j] = y[0];
            continue;
        }
        if (dX > x[n - 1]) {
            pY[j] = y[n - 1];
            continue;
        }
        while (k < n - 1 && x[k] < dX) {
            k++;
        }
        if (k != cached) {
            cached = k;
            shared = x[k] == x[k - 1];
            h = x[k] - x[k - 1];
            sixH = 6.0 * h;
            S0 = e[k - 1];
            S1 = e[k];
            c0 = y[k - 1] / h - S0 * h * dSixth;
            c1 = y[k] / h - h * S1 * dSixth;
            const double yMax = Larger(std::fabs(y[k - 1]), std::fabs(y[k]));
            const double bend = h * h * Larger(std::fabs(S0), std::fabs(S1)) * dSixth;
            bCancels = yMax > 0.0 && bend > 0x1p40 * yMax;
        }
        if (shared) {
            pY[j] = y[k - 1];
            continue;
        }
        const double a = x[k] - dX;
        const double b = dX - x[k - 1];
        const double v = a * a * a * S0 / sixH + b * b * b * S1 / sixH + a * c0 + b * c1;
        pY[j] = (std::isfinite(v) && !bCancels) ? v : Expect(dX);
    }
}
