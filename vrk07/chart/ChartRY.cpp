// CChartRY: construction, copying, the series list and the styling of series and areas.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/Pen.h>

#include <cstring>
#include <new>

namespace {

// Gives the target font a font of its own made from the source's description; a source
// without a font leaves the target without one.
void CopyFont(CFont& target, CFont& source)
{
    // The old font goes before the source is read, so target and source must be different objects;
    // operator= ensures this by returning early on self-assignment.
    target.DeleteObject();
    LOGFONT lf;
    // lf is filled only by a successful GetLogFont, so both tests must pass before it is used;
    // otherwise the target stays empty.
    if (source.m_hObject != nullptr && source.GetLogFont(&lf) != 0) {
        target.CreateFontIndirect(&lf);
    }
}

void ReportOutOfMemory()
{
    AfxMessageBox("Out of memory", MB_ICONSTOP);
}

} // namespace

// Both minor grids and the second X axis start with a grid count of 11 and a pen of colour index
// 2, style 0. The last argument of SetAxisSubPen selects the axis, 0 for X and 1 for Y.
CChartRY::CChartRY()
    : m_dTickPercent(1.0), m_bSecondX(0), m_bAreaUpdate(1), m_bTopDown(0), m_nSeries(0)
{
    m_XSubGrid.m_nGridNum = 11;
    m_YSubGrid.m_nGridNum = 11;
    m_SecondXAxis.m_nGridNum = 11;
    SetAxisSubPen(2, 0, 0);
    SetAxisSubPen(2, 0, 1);
    Set2ndAxisPen(2, 0, 0);
}

// The base is default-constructed and the assignment then fills in the rest, so fields that
// operator= skips keep their construction values here. The initialisers matter because operator=
// works on an existing chart and first empties its series list.
CChartRY::CChartRY(CChartRY& other)
    : m_dTickPercent(1.0), m_bSecondX(0), m_bAreaUpdate(1), m_bTopDown(0), m_nSeries(0)
{
    *this = other;
}

// The list holds plain pointers, so its own destructor would not free the series; they have to be
// deleted here.
CChartRY::~CChartRY()
{
    RemoveAllDataSerials();
}

// Makes a deep copy of the fonts and series, while the device context pointer is shared by both
// charts. Series already in this chart are deleted, so pointers obtained earlier from
// GetDataSerialAt become invalid.
CChartRY& CChartRY::operator=(CChartRY& other)
{
    if (&other == this) {
        return *this;
    }
    // The chart base, field by field; m_nFontScale and m_bLargeCoords stay this chart's.
    m_pDC = other.m_pDC;
    m_nReserved = other.m_nReserved;
    m_bHideXLabels = other.m_bHideXLabels;
    m_nYAxisLoc = other.m_nYAxisLoc;
    m_nXAxisLoc = other.m_nXAxisLoc;
    m_ChartWnd = other.m_ChartWnd;
    m_PlotWnd = other.m_PlotWnd;
    m_Title = other.m_Title;
    m_XLabel = other.m_XLabel;
    m_YLabel = other.m_YLabel;
    m_XAxis = other.m_XAxis;
    m_YAxis = other.m_YAxis;
    m_Legend = other.m_Legend;
    std::memcpy(m_SerialPens, other.m_SerialPens, sizeof(m_SerialPens));
    m_LogFont = other.m_LogFont;
    // Fonts are rebuilt rather than assigned, so each chart owns its own GDI handles and
    // destroying one chart leaves the other's fonts intact.
    CopyFont(m_TitleFont, other.m_TitleFont);
    CopyFont(m_SpareFont, other.m_SpareFont);
    CopyFont(m_LabelFont, other.m_LabelFont);
    m_nFontSize = other.m_nFontSize;
    m_bRecreateFonts = other.m_bRecreateFonts;

    m_XSubGrid = other.m_XSubGrid;
    m_YSubGrid = other.m_YSubGrid;
    m_SecondXAxis = other.m_SecondXAxis;
    m_dTickPercent = other.m_dTickPercent;
    m_bSecondX = other.m_bSecondX;
    m_bAreaUpdate = other.m_bAreaUpdate;
    m_bTopDown = other.m_bTopDown;
    // A copy draws its dashes as the original does.
    m_bTrueDashes = other.m_bTrueDashes;

    RemoveAllDataSerials();
    for (int i = 0; i < other.m_Series.GetSize(); ++i) {
        auto* pSource = static_cast<CDataSerial*>(other.m_Series[i]);
        CDataSerial* pCopy = nullptr;
        try {
            pCopy = new CDataSerial(*pSource);
            m_Series.Add(pCopy);
        } catch (CMemoryException* e) {
            // pCopy is still null when the allocation itself failed, and deleting null does
            // nothing. When Add failed, the copy is not in the list yet and this is its only
            // owner. Series copied before the failure stay in the list.
            delete pCopy;
            e->Delete();
            ReportOutOfMemory();
            break;
        } catch (std::bad_alloc&) {
            delete pCopy;
            ReportOutOfMemory();
            break;
        }
    }
    m_nSeries = other.m_nSeries;
    return *this;
}

// Not virtual: called on an object of a derived class, it still yields a plain CChartRY.
CChartRY* CChartRY::Clone()
{
    return new CChartRY(*this);
}

// ---------------------------------------------------------------------------
// Series list

void CChartRY::AddData(CDoubleArray& xArray, CDoubleArray& yArray, int penNumber, CString name,
                       unsigned int smoothIndex)
{
    CDataSerial* pSerial = NewSerial();
    if (pSerial == nullptr) {
        return;
    }
    // Only complete pairs are taken: 5 X values with 3 Y values give a series of 3 points, and the
    // surplus X values are dropped.
    const int count = xArray.GetSize() < yArray.GetSize() ? xArray.GetSize() : yArray.GetSize();
    // The pairs go in as Add would put them, each array sized once and copied as a block
    // (one by one only when memory runs short).
    pSerial->InitDataArray(xArray.GetData(), yArray.GetData(), count);
    AppendSerial(pSerial, penNumber, name, smoothIndex);
}

// Copies only the points; pen number and name come from the arguments, and the source remains the
// caller's.
void CChartRY::AddData(CDataSerial* pSource, int penNumber, CString name, unsigned int smoothIndex)
{
    CDataSerial* pSerial = NewSerial();
    if (pSerial == nullptr) {
        return;
    }
    // A null source adds an empty series, as an empty one would.
    if (pSource != nullptr && pSource != pSerial) {
        pSerial->InitDataArray(pSource->GetXData(), pSource->GetYData(), pSource->GetCount());
    }
    AppendSerial(pSerial, penNumber, name, smoothIndex);
}

// Handles both ways an allocation can fail, the platform's exception pointer, which must be
// released with Delete, and std::bad_alloc. Callers need only test for null, as the user has
// already been told.
CDataSerial* CChartRY::NewSerial()
{
    try {
        return new CDataSerial;
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (std::bad_alloc&) {
    }
    ReportOutOfMemory();
    return nullptr;
}

// Takes ownership of pSerial: the list keeps it, or it is deleted here when the list cannot grow.
// The caller must not use the pointer afterwards.
void CChartRY::AppendSerial(CDataSerial* pSerial, int penNumber, CString name,
                            unsigned int smoothIndex)
{
    pSerial->m_nPenIndex = penNumber;
    pSerial->m_strName = name;
    try {
        m_Series.Add(pSerial);
    } catch (CMemoryException* e) {
        e->Delete();
        delete pSerial;
        ReportOutOfMemory();
        return;
    }
    const int n = static_cast<int>(m_Series.GetSize());
    m_nSeries = n;
    // A pen number outside 0 to 25 still adds the series, but its pattern is left as constructed
    // and smoothIndex is not applied.
    if (penNumber >= 0 && penNumber <= 25) {
        LOGPEN pen;
        // Pen number 0 picks the pen by place in the list, and n already counts the new series.
        // The third series added with 0 gets position 2, the same as an explicit pen number 3.
        const int position = penNumber >= 1 ? penNumber - 1 : n - 1;
        if (AutoCreatePenForSerials(&pen, position) != 0) {
            CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
            pattern.m_bLine = 1;
            pattern.m_nSmoothIndex = smoothIndex;
            pattern.m_LinePen = pen;
        }
    }
}

// The local series may go out of scope because AddData copies from it and does not keep its
// address.
void CChartRY::AddEmptyDataSerials(int penNumber)
{
    CDataSerial empty;
    AddData(&empty, penNumber, CString(""), 0);
}

int CChartRY::GetDataSerials()
{
    return static_cast<int>(m_Series.GetSize());
}

// The bounds check that the index-based methods here rely on: they treat null as nothing to do.
// The list still owns the returned series, so the pointer is valid only until that series is
// removed.
CDataSerial* CChartRY::GetDataSerialAt(int index)
{
    if (index < 0 || index >= m_Series.GetSize()) {
        return nullptr;
    }
    return static_cast<CDataSerial*>(m_Series[index]);
}

// The comparison is exact and case-sensitive. With duplicate names the lowest index wins; -1 means
// no match.
int CChartRY::FindDataSerial(CString name)
{
    for (int i = 0; i < m_Series.GetSize(); ++i) {
        const CDataSerial* pSerial = static_cast<CDataSerial*>(m_Series[i]);
        if (std::strcmp(static_cast<LPCTSTR>(pSerial->m_strName), static_cast<LPCTSTR>(name)) ==
            0) {
            return i;
        }
    }
    return -1;
}

// Series behind the removed one move down by one index, so a loop removing several should run from
// the end.
void CChartRY::RemoveDataSerialAt(int index)
{
    CDataSerial* pSerial = GetDataSerialAt(index);
    if (pSerial == nullptr) {
        return;
    }
    // RemoveAt drops only the pointer, so the series has to be deleted first, while the list still
    // leads to it.
    delete pSerial;
    m_Series.RemoveAt(index);
}

void CChartRY::RemoveAllDataSerials()
{
    for (int i = 0; i < m_Series.GetSize(); ++i) {
        // The list stores untyped pointers; without the cast the destructor of the series would
        // not run.
        delete static_cast<CDataSerial*>(m_Series[i]);
    }
    m_Series.RemoveAll();
}

void CChartRY::ReplaceWithAt(int index, CDoubleArray& xArray, CDoubleArray& yArray)
{
    CDataSerial* pSerial = GetDataSerialAt(index);
    if (pSerial == nullptr) {
        return;
    }
    pSerial->m_XArray.Copy(xArray);
    pSerial->m_YArray.Copy(yArray);
}

// Takes over points, pen number and name but not m_Pattern, so the series keeps its line and
// marker look. A null source or the series itself changes nothing.
void CChartRY::ReplaceWithAt(int index, CDataSerial* pSource)
{
    CDataSerial* pSerial = GetDataSerialAt(index);
    if (pSerial == nullptr || pSource == nullptr || pSource == pSerial) {
        return;
    }
    pSerial->m_XArray.Copy(pSource->m_XArray);
    pSerial->m_YArray.Copy(pSource->m_YArray);
    pSerial->m_nPenIndex = pSource->m_nPenIndex;
    pSerial->m_strName = pSource->m_strName;
}

// A pen number of 0 or less, or an empty name, means keep the present value. The pen in the
// pattern is not recreated for a new number.
void CChartRY::UpdateSeriesAt(int index, int penNumber, CString name)
{
    CDataSerial* pSerial = GetDataSerialAt(index);
    if (pSerial == nullptr) {
        return;
    }
    if (penNumber > 0) {
        pSerial->m_nPenIndex = penNumber;
    }
    if (!name.IsEmpty()) {
        pSerial->m_strName = name;
    }
}

// ---------------------------------------------------------------------------
// Styling of one series

void CChartRY::SetLineType(int index, LONG style)
{
    if (CDataSerial* pSerial = GetDataSerialAt(index)) {
        pSerial->m_Pattern.m_LinePen.lopnStyle = static_cast<UINT>(style);
    }
}

void CChartRY::SetLineThickness(int index, LONG width)
{
    if (CDataSerial* pSerial = GetDataSerialAt(index)) {
        // The width of a LOGPEN is a POINT of which GDI uses only x.
        pSerial->m_Pattern.m_LinePen.lopnWidth.x = width;
    }
}

void CChartRY::SetLineColor(int index, COLORREF color)
{
    if (CDataSerial* pSerial = GetDataSerialAt(index)) {
        pSerial->m_Pattern.m_LinePen.lopnColor = color;
    }
}

// Can only switch a line on or restyle it: with bLine 0 the pattern is left alone. Without pPen
// the pen is chosen by the series' index, the same zero-based position AppendSerial uses.
void CChartRY::SetLineStyle(int index, int bLine, unsigned int smoothIndex, LOGPEN* pPen)
{
    CDataSerial* pSerial = GetDataSerialAt(index);
    if (pSerial == nullptr || bLine == 0) {
        return;
    }
    LOGPEN pen;
    if (pPen != nullptr) {
        pen = *pPen;
    } else if (AutoCreatePenForSerials(&pen, index) == 0) {
        return;
    }
    // The pattern is written only once a pen is known, so a failed automatic choice leaves the old
    // style whole.
    CCustomDataSerialDrawing& pattern = pSerial->m_Pattern;
    pattern.m_bLine = 1;
    pattern.m_nSmoothIndex = smoothIndex;
    pattern.m_LinePen = pen;
}

void CChartRY::SetMarkerStyle(int index, int bMarker, unsigned int style, LOGPEN* pPen, CSize size,
                              int bTransparent, COLORREF color)
{
    CDataSerial* pSerial = GetDataSerialAt(index);
    if (pSerial == nullptr || bMarker == 0) {
        return;
    }
    pSerial->SetMarkerStyle(bMarker, style, pPen, size, bTransparent, color);
}

// ---------------------------------------------------------------------------
// Chart areas

void CChartRY::SetAreaColor(int area, int bColor, COLORREF color)
{
    // Checked before the cast below, which would turn a negative area into a large unsigned
    // number.
    if (area != 0 && area != 1) {
        return;
    }
    CBrush* pBrush = GetAreaBrush(static_cast<unsigned int>(area));
    if (pBrush == nullptr) {
        return;
    }
    // These defaults describe a solid white brush and stand in when GetLogBrush has nothing to
    // report.
    LOGBRUSH lb{BS_SOLID, 0xFFFFFF, 0};
    pBrush->GetLogBrush(&lb);
    if (bColor != 0) {
        lb.lbColor = color;
    } else {
        lb.lbStyle = BS_NULL;
    }
    // The description was read into lb above, so the old GDI brush can be released before the same
    // CBrush object receives its replacement.
    pBrush->DeleteObject();
    pBrush->CreateBrushIndirect(&lb);
}

void CChartRY::SetAreaUpdate(int bUpdate)
{
    m_bAreaUpdate = bUpdate;
}
