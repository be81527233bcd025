#include <vrk07/numeric/Spline.h>

#include <vrk07/platform/core/MessageBox.h>

#include <cmath>
#include <initializer_list>

namespace {

// A step too small to divide by becomes +-1e-20, keeping its sign, so
// duplicate X values do not divide by zero while the system is solved.
double Safe(double dStep)
{
    if (std::fabs(dStep) <= 1e-20) {
        return std::copysign(1e-20, dStep);
    }
    return dStep;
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
    m_F.SetSize(n);
    m_G.SetSize(n);
    m_R.SetSize(n);
    FormEFG();
    SolveBandedSystem();
    m_F.SetSize(0);
    m_G.SetSize(0);
    m_R.SetSize(0);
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
    const double dSixth = 1.0 / 6.0;
    double h = x[k] - x[k - 1];
    double a = x[k] - dX;
    double b = dX - x[k - 1];
    double S0 = m_E[k - 1];
    double S1 = m_E[k];
    return a * a * a * S0 / (6.0 * h) + b * b * b * S1 / (6.0 * h) +
           a * (y[k - 1] / h - S0 * h * dSixth) + b * (y[k] / h - h * S1 * dSixth);
}
