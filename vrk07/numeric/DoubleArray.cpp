/*
 * Adds comparison, statistics and scaling to the base array of doubles. The range statistics first
 * pass their bounds through ClampRange and then read the block directly; the versions without
 * arguments call them with the whole array. Empty ranges give 0 instead of failing, so a caller
 * who must tell that from a real 0 has to check the size. Construction by copy or move goes
 * through the matching assignment, which decides whether a block is reused or taken over.
 */
#include <vrk07/numeric/DoubleArray.h>

#include <cmath>

IMPLEMENT_DYNCREATE(CDoubleArray, CObject)

namespace {

// |a - b| relative to the mean magnitude of the two; absolute near zero.
// Identical values differ by nothing, so two equal infinities compare equal
// instead of giving inf - inf = NaN.
double RelativeDifference(double dA, double dB)
{
    if (dA == dB) {
        return 0.0;
    }
    double dMean = (std::fabs(dA) + std::fabs(dB)) * 0.5;
    // For 100 and 100.05 the mean is 100.025 and the result about 0.0005, inside the 0.001 that
    // operator== allows. An infinity against a finite value gives NaN, which both callers treat as
    // different.
    double dDivisor = dMean > 1e-6 ? dMean : 1.0;
    return std::fabs((dA - dB) / dDivisor);
}

} // namespace

CDoubleArray::CDoubleArray() {}

CDoubleArray::CDoubleArray(CDoubleArray const& other) : CArray<double, double>()
{
    *this = other;
}

// A new array has no capacity yet, so a source with elements always hands over its block.
CDoubleArray::CDoubleArray(CDoubleArray&& other) noexcept : CArray<double, double>()
{
    *this = static_cast<CDoubleArray&&>(other);
}

CDoubleArray::~CDoubleArray() {}

CDoubleArray& CDoubleArray::operator=(CDoubleArray const& other)
{
    // Sized by the storage rules, then copied as one block.
    Copy(other);
    return *this;
}

CDoubleArray& CDoubleArray::operator=(CDoubleArray&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    // Assignment keeps this array's block whenever it can hold the source, as copying
    // does (earlier pointers into it stay good, the capacity stays); only when a new
    // block is due anyway is the source's taken over instead of allocating one.
    if (other.m_nSize <= m_nMaxSize) {
        Copy(other); // allocates nothing here
        return *this;
    }
    // The blocks are swapped rather than overwritten, so this array's old block ends up in other,
    // where RemoveAll disposes of it.
    double* pData = m_pData;
    const int nSize = m_nSize;
    const int nMaxSize = m_nMaxSize;
    m_pData = other.m_pData;
    m_nSize = other.m_nSize;
    m_nMaxSize = other.m_nMaxSize;
    other.m_pData = pData;
    other.m_nSize = nSize;
    other.m_nMaxSize = nMaxSize;
    other.RemoveAll();
    return *this;
}

int CDoubleArray::operator==(CDoubleArray const& other) const
{
    if (GetSize() != other.GetSize()) {
        return 0;
    }
    const double* pA = GetData();
    const double* pB = other.GetData();
    for (int i = 0; i < GetSize(); i++) {
        // Written as "not within" so that a NaN pair counts as different.
        if (!(RelativeDifference(pA[i], pB[i]) <= 0.001)) {
            return 0;
        }
    }
    return 1;
}

int CDoubleArray::operator!=(CDoubleArray const& other) const
{
    return *this == other ? 0 : 1;
}

int CDoubleArray::IsNumbersEqual(double dA, double dB, double dTolerance) const
{
    // The tolerance is in percent: 0.1 here equals the fixed 0.001 of operator==. A NaN fails the
    // comparison and gives 0.
    return dTolerance * 0.01 >= RelativeDifference(dA, dB) ? 1 : 0;
}

bool CDoubleArray::ClampRange(int& nFirst, int& nLast) const
{
    // Changes the caller's bounds in place. With 5 elements, -2..9 becomes 0..4, while 7..9
    // becomes 7..4 and is reported empty; an empty array makes nLast -1 and fails the same way.
    if (nFirst < 0) {
        nFirst = 0;
    }
    if (nLast >= GetSize()) {
        nLast = GetSize() - 1;
    }
    return nLast >= nFirst;
}

double CDoubleArray::Sum(int nFirst, int nLast) const
{
    if (!ClampRange(nFirst, nLast)) {
        return 0.0;
    }
    const double* pData = GetData();
    double dSum = 0.0;
    for (int i = nFirst; i <= nLast; i++) {
        dSum += pData[i];
    }
    return dSum;
}

double CDoubleArray::Sum() const
{
    return Sum(0, GetSize() - 1);
}

double CDoubleArray::Mean(int nFirst, int nLast) const
{
    if (!ClampRange(nFirst, nLast)) {
        return 0.0;
    }
    // The bounds are already clamped here, so the divisor counts just the elements that were
    // summed.
    return Sum(nFirst, nLast) / (nLast - nFirst + 1);
}

double CDoubleArray::Mean() const
{
    return Mean(0, GetSize() - 1);
}

double CDoubleArray::StdDev(int nFirst, int nLast) const
{
    ClampRange(nFirst, nLast);
    // This also covers the empty range, so ClampRange's answer is not needed. A single element
    // must stop here because the divisor below is the count minus one. For 2, 4, 6 the squares add
    // up to 8, and 8 / 2 gives a deviation of 2.
    if (nLast <= nFirst) {
        return 0.0;
    }
    double dMean = Mean(nFirst, nLast);
    const double* pData = GetData();
    double dSquares = 0.0;
    for (int i = nFirst; i <= nLast; i++) {
        double dDev = pData[i] - dMean;
        dSquares += dDev * dDev;
    }
    int nCount = nLast - nFirst + 1;
    return std::sqrt(dSquares / (nCount - 1));
}

double CDoubleArray::StdDev() const
{
    return StdDev(0, GetSize() - 1);
}

double CDoubleArray::Max(int nFirst, int nLast) const
{
    if (!ClampRange(nFirst, nLast)) {
        return 0.0;
    }
    const double* pData = GetData();
    // Starting from the first element rather than 0 keeps an all-negative range right. A NaN in
    // this place stays the result, while a later one is passed over.
    double dMax = pData[nFirst];
    for (int i = nFirst + 1; i <= nLast; i++) {
        if (pData[i] > dMax) {
            dMax = pData[i];
        }
    }
    return dMax;
}

double CDoubleArray::Max() const
{
    return Max(0, GetSize() - 1);
}

double CDoubleArray::Min(int nFirst, int nLast) const
{
    if (!ClampRange(nFirst, nLast)) {
        return 0.0;
    }
    const double* pData = GetData();
    double dMin = pData[nFirst];
    for (int i = nFirst + 1; i <= nLast; i++) {
        if (pData[i] < dMin) {
            dMin = pData[i];
        }
    }
    return dMin;
}

double CDoubleArray::Min() const
{
    return Min(0, GetSize() - 1);
}

int CDoubleArray::GetMinLoc(int nFirst, int nLast) const
{
    if (!ClampRange(nFirst, nLast)) {
        return 0;
    }
    const double* pData = GetData();
    int nLoc = nFirst;
    for (int i = nFirst + 1; i <= nLast; i++) {
        // The strict comparison keeps the first of equal minima. The result is an index into the
        // whole array, not an offset from nFirst.
        if (pData[i] < pData[nLoc]) {
            nLoc = i;
        }
    }
    return nLoc;
}

int CDoubleArray::GetMinLoc() const
{
    return GetMinLoc(0, GetSize() - 1);
}

void CDoubleArray::MulBy(double dFactor)
{
    double* pData = GetData();
    for (int i = 0; i < GetSize(); i++) {
        pData[i] *= dFactor;
    }
}

void CDoubleArray::AssignAll(double dValue)
{
    double* pData = GetData();
    for (int i = 0; i < GetSize(); i++) {
        pData[i] = dValue;
    }
}

int CDoubleArray::FindFirst(double dValue) const
{
    const double* pData = GetData();
    for (int i = 0; i < GetSize(); i++) {
        // Exact equality, without the tolerance of operator==; a NaN is never found.
        if (pData[i] == dValue) {
            return i;
        }
    }
    return -1;
}

double CDoubleArray::Normalize(double dPeak)
{
    double dMagnitude = std::fabs(Max());
    if (std::fabs(Min()) >= dMagnitude) {
        dMagnitude = std::fabs(Min());
    }
    // An empty or all-zero array is left as it is, since there is nothing to scale by.
    if (dMagnitude < 1e-30) {
        return dMagnitude;
    }
    // The largest magnitude becomes |dPeak| and signs are kept: -4 and 2 with a peak of 1 become
    // -1 and 0.5, and the old magnitude 4 is returned.
    MulBy(std::fabs(dPeak) / dMagnitude);
    return dMagnitude;
}
