#include <vrk07/series/DataSerial.h>

#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>

#include <climits>
#include <functional>

namespace {

void ReportOutOfMemory(CMemoryException* e)
{
    AfxMessageBox("Out of memory", MB_ICONSTOP);
    e->Delete();
}

// Whether p points into the block of the array (its capacity, not only its size).
bool IsInside(const double* p, const CDoubleArray& array)
{
    const double* pFirst = array.GetData();
    if (pFirst == nullptr) {
        return false;
    }
    std::less<const double*> before;
    return !before(p, pFirst) && before(p, pFirst + array.GetAllocSize());
}

} // namespace

CDataSerial::CDataSerial() : m_nPenIndex(1) {}

CDataSerial::CDataSerial(CDataSerial const& other)
    : m_XArray(other.m_XArray), m_YArray(other.m_YArray), m_nPenIndex(other.m_nPenIndex),
      m_Pattern(other.m_Pattern), m_strName(other.m_strName)
{
}

CDataSerial::~CDataSerial()
{
    m_XArray.RemoveAll();
    m_YArray.RemoveAll();
}

CDataSerial& CDataSerial::operator=(CDataSerial const& other)
{
    if (this == &other) {
        return *this;
    }
    m_XArray.RemoveAll();
    m_YArray.RemoveAll();
    m_XArray = other.m_XArray;
    m_YArray = other.m_YArray;
    m_nPenIndex = other.m_nPenIndex;
    m_strName = other.m_strName;
    m_Pattern = other.m_Pattern;
    return *this;
}

int CDataSerial::GetCount() const
{
    int nX = m_XArray.GetSize();
    int nY = m_YArray.GetSize();
    return nX < nY ? nX : nY;
}

int CDataSerial::GetSize() const
{
    return m_XArray.GetSize();
}

double* CDataSerial::GetXData()
{
    return m_XArray.GetData();
}

double* CDataSerial::GetYData()
{
    return m_YArray.GetData();
}

CDoubleArray& CDataSerial::GetXArray()
{
    return m_XArray;
}

CDoubleArray& CDataSerial::GetYArray()
{
    return m_YArray;
}

CDoublePoint CDataSerial::GetAt(int nIndex) const
{
    return CDoublePoint(m_XArray[nIndex], m_YArray[nIndex]);
}

CDoublePoint CDataSerial::operator[](int nIndex) const
{
    return GetAt(nIndex);
}

double& CDataSerial::ElementXAt(int nIndex)
{
    return m_XArray[nIndex];
}

double& CDataSerial::ElementYAt(int nIndex)
{
    return m_YArray[nIndex];
}

void CDataSerial::CopyAt(int nIndex, CDoublePoint pt)
{
    CopyAt(nIndex, pt.x, pt.y);
}

void CDataSerial::CopyAt(int nIndex, double dX, double dY)
{
    m_XArray[nIndex] = dX;
    m_YArray[nIndex] = dY;
}

namespace {

// Past the point where the classic step stops growing (1024 places once the size reaches
// 8192), a series filled point by point would move its whole block every thousand points;
// an array nobody gave a grow-by of its own grows by an eighth of its size instead.
void MakeRoomForOne(CDoubleArray& array)
{
    const int nSize = array.GetSize();
    if (array.GetGrowBy() == 0 && nSize >= 8192 && nSize == array.GetAllocSize() &&
        nSize <= INT_MAX - nSize / 8) {
        array.Reserve(nSize + nSize / 8);
    }
}

} // namespace

void CDataSerial::AddPair(double dX, double dY)
{
    int nOldX = m_XArray.GetSize();
    MakeRoomForOne(m_XArray);
    MakeRoomForOne(m_YArray);
    m_XArray.Add(dX);
    try {
        m_YArray.Add(dY);
    } catch (CMemoryException*) {
        // Take the lone X back so the arrays stay paired. Shrinking allocates
        // nothing.
        m_XArray.SetSize(nOldX);
        throw;
    }
}

void CDataSerial::Add(double dX, double dY)
{
    try {
        AddPair(dX, dY);
    } catch (CMemoryException* e) {
        ReportOutOfMemory(e);
    }
}

void CDataSerial::Add(CDoublePoint pt)
{
    Add(pt.x, pt.y);
}

void CDataSerial::InsertInto(CDoubleArray& array, int nIndex, double dValue)
{
    if (nIndex < array.GetSize()) {
        array.InsertAt(nIndex, dValue);
        return;
    }
    if (nIndex == INT_MAX) {
        // One past it cannot be counted; no array can get that large anyway.
        throw new CMemoryException();
    }
    array.SetSize(nIndex + 1);
    array[nIndex] = dValue;
}

void CDataSerial::InsertAt(int nIndex, double dX, double dY)
{
    // Before the first element there is nowhere to insert.
    if (nIndex < 0) {
        return;
    }
    int nOldX = m_XArray.GetSize();
    try {
        InsertInto(m_XArray, nIndex, dX);
    } catch (CMemoryException* e) {
        ReportOutOfMemory(e);
        return;
    }
    try {
        InsertInto(m_YArray, nIndex, dY);
    } catch (CMemoryException* e) {
        // Undo the X insertion: left in place, it would shift every later X
        // against its Y.
        if (nIndex < nOldX) {
            m_XArray.RemoveAt(nIndex);
        } else {
            m_XArray.SetSize(nOldX);
        }
        ReportOutOfMemory(e);
    }
}

void CDataSerial::RemoveAt(int nIndex, int nCount)
{
    // A range outside either array is ignored instead of moving memory that
    // is not there.
    if (nIndex < 0 || nCount < 0) {
        return;
    }
    if (nIndex > m_XArray.GetSize() - nCount || nIndex > m_YArray.GetSize() - nCount) {
        return;
    }
    m_XArray.RemoveAt(nIndex, nCount);
    m_YArray.RemoveAt(nIndex, nCount);
}

void CDataSerial::RemoveAll()
{
    m_XArray.RemoveAll();
    m_YArray.RemoveAll();
}

void CDataSerial::InitDataArray(double* pX, double* pY, int nCount)
{
    if (pX == nullptr || pY == nullptr) {
        return;
    }
    // Values taken from this series' own storage would be read from a block that
    // growing has already freed, so such input is copied out first.
    CDoubleArray copyX;
    CDoubleArray copyY;
    if (nCount > 0 && (IsInside(pX, m_XArray) || IsInside(pX, m_YArray) || IsInside(pY, m_XArray) ||
                       IsInside(pY, m_YArray))) {
        try {
            copyX.SetSize(nCount);
            copyY.SetSize(nCount);
        } catch (CMemoryException* e) {
            ReportOutOfMemory(e);
            return;
        }
        for (int i = 0; i < nCount; i++) {
            copyX[i] = pX[i];
            copyY[i] = pY[i];
        }
        pX = copyX.GetData();
        pY = copyY.GetData();
    }
    if (nCount <= 0) {
        return;
    }
    // The count is known: each array grows once and takes its values as one block.
    const int nOldX = m_XArray.GetSize();
    try {
        m_XArray.AppendRange(pX, nCount);
        try {
            m_YArray.AppendRange(pY, nCount);
        } catch (CMemoryException*) {
            m_XArray.SetSize(nOldX);
            throw;
        }
        return;
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // Not enough memory for the whole block: as many pairs as fit, one by one.
    for (int i = 0; i < nCount; i++) {
        try {
            AddPair(pX[i], pY[i]);
        } catch (CMemoryException* e) {
            ReportOutOfMemory(e);
            return;
        }
    }
}

void CDataSerial::InitDataArray(CDoubleArray xArray, CDoubleArray yArray)
{
    // The parameters are this call's own copies: their blocks are taken over, not copied
    // again.
    m_XArray = static_cast<CDoubleArray&&>(xArray);
    m_YArray = static_cast<CDoubleArray&&>(yArray);
}

void CDataSerial::SortDouble(unsigned int nKey)
{
    CDoubleArray* pKey;
    CDoubleArray* pCompanion;
    if (nKey == 0) {
        pKey = &m_XArray;
        pCompanion = &m_YArray;
    } else if (nKey == 1) {
        pKey = &m_YArray;
        pCompanion = &m_XArray;
    } else {
        return;
    }
    int n = GetCount();
    double* key = pKey->GetData();
    double* companion = pCompanion->GetData();
    if (n == 0 || key == nullptr) {
        return;
    }
    for (int i = 0; i < n; i++) {
        double k = key[i];
        double c = companion[i];
        for (int j = i + 1; j < n; j++) {
            if (ComDouble(&k, &key[j]) == 1) {
                ExchDouble(&k, &key[j]);
                ExchDouble(&c, &companion[j]);
            }
        }
        key[i] = k;
        companion[i] = c;
    }
}

int CDataSerial::ComDouble(double* pA, double* pB)
{
    if (*pA > *pB) {
        return 1;
    }
    if (*pA == *pB) {
        return 0;
    }
    return -1;
}

void CDataSerial::ExchDouble(double* pA, double* pB)
{
    double dTemp = *pA;
    *pA = *pB;
    *pB = dTemp;
}

CCustomDataSerialDrawing& CDataSerial::GetSerialPattern()
{
    return m_Pattern;
}

void CDataSerial::SetLineStyle(int bLine, unsigned int nSmoothIndex, LOGPEN* pPen)
{
    m_Pattern.m_bLine = bLine;
    m_Pattern.m_nSmoothIndex = nSmoothIndex;
    if (pPen != nullptr) {
        m_Pattern.m_LinePen = *pPen;
    }
}

int CDataSerial::UsingLine() const
{
    return m_Pattern.m_bLine;
}

unsigned int CDataSerial::GetSmoothIndex() const
{
    return m_Pattern.m_nSmoothIndex;
}

LOGPEN* CDataSerial::GetLinePen()
{
    return &m_Pattern.m_LinePen;
}

LONG CDataSerial::GetLinePenThickness() const
{
    return m_Pattern.m_LinePen.lopnWidth.x;
}

unsigned int CDataSerial::GetLinePenStyle() const
{
    return m_Pattern.m_LinePen.lopnStyle;
}

COLORREF CDataSerial::GetLinePenColor() const
{
    return m_Pattern.m_LinePen.lopnColor;
}

void CDataSerial::SetMarkerStyle(int bMarker, unsigned int nStyle, LOGPEN* pPen, CSize size,
                                 int bTransparent, COLORREF crColor)
{
    // Markers are switched off through the pattern itself, not by this call.
    if (bMarker == 0) {
        return;
    }
    m_Pattern.m_bMarker = bMarker;
    m_Pattern.m_MarkerPen = pPen != nullptr ? *pPen : LOGPEN{};
    m_Pattern.m_nMarkerStyle = nStyle <= 6 ? nStyle : 0;
    m_Pattern.m_MarkerSize = size;
    m_Pattern.m_bMarkerTransparent = bTransparent;
    m_Pattern.m_crMarkerColor = crColor;
}

int CDataSerial::UsingMarker() const
{
    return m_Pattern.m_bMarker;
}

unsigned int CDataSerial::GetMarkerStyle() const
{
    return m_Pattern.m_nMarkerStyle;
}

CSize CDataSerial::GetMarkerSize() const
{
    return m_Pattern.m_MarkerSize;
}

COLORREF CDataSerial::GetMarkerColor() const
{
    return m_Pattern.m_crMarkerColor;
}

int CDataSerial::IsMarkerTransparent() const
{
    return m_Pattern.m_bMarkerTransparent;
}

LOGPEN* CDataSerial::GetMarkerPen()
{
    return &m_Pattern.m_MarkerPen;
}
