/*
 * Holds engineering curves in base units and turns them into charts, grids and report tables in
 * any of four unit systems. A table of pointers into Unit gives each quantity an index; the factor
 * and label found by that index scale values and complete titles on the way out, and SetValue
 * divides by the same factor on the way in. GetValue is the one reader behind both grid and
 * report, so they show the same numbers, while the chart scales copies of whole arrays. The
 * document owns its sets, and its archive reader builds new sets aside before the old ones go.
 */
#include <vrk07/views/DataSet.h>

#include <vrk07/chart/ChartRY.h>
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/File.h>
#include <vrk07/table/Table.h>
#include <vrk07/units/UnitSystem.h>
#include <vrk07/views/ChartFile.h>
#include <vrk07/views/CsvData.h>
#include <vrk07/views/ReportFile.h>

#include <algorithm>
#include <cmath>

namespace {

// Pairs a quantity's name with a pointer to the matching member of Unit, so one table serves
// whichever Unit object it is applied to.
struct QuantityEntry
{
    const char* name;
    UnitF Unit::*entry;
};

// The position here is the index that a set keeps in m_nXQuantity and m_nYQuantity and writes to
// its file. An entry inserted or moved would make stored sets measure something else: a saved 7
// means force as the list stands, and would mean mass if a line were added above it.
const QuantityEntry kQuantities[] = {
    {"length", &Unit::m_Length},
    {"length-medium", &Unit::m_LengthMedium},
    {"length-small", &Unit::m_LengthSmall},
    {"area", &Unit::m_Area},
    {"area-small", &Unit::m_AreaSmall},
    {"volume", &Unit::m_Volume},
    {"mass", &Unit::m_Mass},
    {"force", &Unit::m_Force},
    {"force-small", &Unit::m_ForceSmall},
    {"force-per-length", &Unit::m_ForcePerLength},
    {"stress", &Unit::m_Stress},
    {"pressure", &Unit::m_Pressure},
    {"force-per-volume", &Unit::m_ForcePerVolume},
    {"time", &Unit::m_Time},
    {"time-per-length", &Unit::m_TimePerLength},
    {"acceleration", &Unit::m_Acceleration},
    {"velocity", &Unit::m_Velocity},
    {"velocity-small", &Unit::m_VelocitySmall},
    {"count-per-length", &Unit::m_CountPerLength},
    {"energy", &Unit::m_Energy},
    {"gravity", &Unit::m_Gravity},
    {"force-per-velocity", &Unit::m_ForcePerVelocity},
};
constexpr int kQuantityCount = static_cast<int>(sizeof kQuantities / sizeof kQuantities[0]);

// Guards the lookups against -1, the mark for plain numbers, and against whatever index an archive
// supplied.
bool ValidQuantity(int q)
{
    return q >= 0 && q < kQuantityCount;
}

// The archive form of the document and of a set; a newer form is refused by number.
constexpr int kDocVersion = 1;
constexpr int kSetVersion = 1;
constexpr DWORD kMagic = 0x4B525657; // "WVRK"

// The casts fix the type of each field in the file, whatever the LOGPEN members are on the
// platform. LoadPen must read the same four in the same order.
void StorePen(CArchive& ar, const LOGPEN& p)
{
    ar << static_cast<DWORD>(p.lopnStyle) << static_cast<int>(p.lopnWidth.x)
       << static_cast<int>(p.lopnWidth.y) << static_cast<DWORD>(p.lopnColor);
}

void LoadPen(CArchive& ar, LOGPEN& p)
{
    // Read through locals of the stored types, because the archive takes as many bytes as the
    // variable's type asks for; the assignments then convert to the fields' own types.
    DWORD style = 0, color = 0;
    int wx = 0, wy = 0;
    ar >> style >> wx >> wy >> color;
    p.lopnStyle = style;
    p.lopnWidth.x = wx;
    p.lopnWidth.y = wy;
    p.lopnColor = color;
}

// The pattern has no version of its own. A field added to one branch must go into the other at the
// same place, together with a new kSetVersion, or all that follows in the archive is read out of
// step.
void SerializePattern(CArchive& ar, CCustomDataSerialDrawing& d)
{
    if (ar.IsStoring()) {
        ar << d.m_bLine << d.m_bMarker;
        StorePen(ar, d.m_LinePen);
        ar << static_cast<DWORD>(d.m_nSmoothIndex);
        StorePen(ar, d.m_MarkerPen);
        ar << static_cast<DWORD>(d.m_nMarkerStyle) << static_cast<int>(d.m_MarkerSize.cx)
           << static_cast<int>(d.m_MarkerSize.cy) << static_cast<DWORD>(d.m_crMarkerColor)
           << d.m_bMarkerTransparent;
    } else {
        DWORD smooth = 0, style = 0, color = 0;
        int cx = 0, cy = 0;
        ar >> d.m_bLine >> d.m_bMarker;
        LoadPen(ar, d.m_LinePen);
        ar >> smooth;
        LoadPen(ar, d.m_MarkerPen);
        ar >> style >> cx >> cy >> color >> d.m_bMarkerTransparent;
        d.m_nSmoothIndex = smooth;
        d.m_nMarkerStyle = style;
        d.m_MarkerSize = CSize(cx, cy);
        d.m_crMarkerColor = color;
    }
}

// Either part may be missing: "Depth" with "ft" gives "Depth [ft]", an empty label leaves "Depth"
// without empty brackets, and an empty title gives "[ft]".
CString WithUnit(const CString& title, const CString& label)
{
    if (label.IsEmpty())
        return title;
    return title.IsEmpty() ? "[" + label + "]" : title + " [" + label + "]";
}

} // namespace

// The heading of series s: a single series goes by the Y title when there is one (the blow
// counts' "Depth"), several by their names, unnamed ones by their number.
static CString SeriesHeading(const CDataSet& set, std::size_t s)
{
    if (set.m_Series.size() == 1 && !set.m_strYTitle.IsEmpty())
        return set.m_strYTitle;
    CString name = set.m_Series[s].m_strName;
    // Series count from 0 inside and from 1 for the reader, so an unnamed third one is headed
    // "Series 3".
    if (name.IsEmpty())
        name.Format("Series %d", static_cast<int>(s) + 1);
    return name;
}

int QuantityCount()
{
    return kQuantityCount;
}

const char* QuantityName(int index)
{
    return ValidQuantity(index) ? kQuantities[index].name : "";
}

// The match is exact, case included. The -1 for no match is also a set's mark for plain numbers,
// so a misspelt name gives unscaled values without a unit, not an error.
int FindQuantity(const std::string& name)
{
    for (int i = 0; i < kQuantityCount; ++i)
        if (name == kQuantities[i].name)
            return i;
    return -1;
}

// An invalid index yields the first entry, length, because a reference has to refer to something.
// QuantityFactor and QuantityLabel test the index beforehand and do not reach that fallback.
UnitF& QuantityUnit(Unit& unit, int index)
{
    return unit.*(kQuantities[ValidQuantity(index) ? index : 0].entry);
}

// The factor leads from system 0, in which values are stored, to the system shown. The fallback of
// 1.0 leaves a number unchanged whether the caller multiplies or divides by it.
double QuantityFactor(int quantity, int system)
{
    if (!ValidQuantity(quantity) || system < 0 || system > 3)
        return 1.0;
    CUnitSystem units;
    return QuantityUnit(units.GetUnitFromTo(0, system), quantity).m_dFactor;
}

CString QuantityLabel(int quantity, int system)
{
    if (!ValidQuantity(quantity) || system < 0 || system > 3)
        return CString();
    CUnitSystem units;
    units.SetUnitByIndex(static_cast<unsigned>(system));
    return QuantityUnit(units.GetUnit(), quantity).m_strLabel;
}

// ---------------------------------------------------------------------------

IMPLEMENT_SERIAL(CDataSet, CObject, 1)

CDataSet::CDataSet() = default;
CDataSet::~CDataSet() = default;

// The reference returned is good until the next AddSeries, which may move the elements of
// m_Series. The lengths of x and y are not compared here; GetValue and SetValue check the row
// against each array they index.
CDataSetSeries& CDataSet::AddSeries(const CString& name, const CDoubleArray& x,
                                    const CDoubleArray& y)
{
    m_Series.emplace_back();
    CDataSetSeries& s = m_Series.back();
    s.m_strName = name;
    s.m_X = x;
    s.m_Y = y;
    return s;
}

CString CDataSet::GetXTitle(int system) const
{
    return WithUnit(m_strXTitle, QuantityLabel(m_nXQuantity, system));
}

CString CDataSet::GetYTitle(int system) const
{
    return WithUnit(m_strYTitle, QuantityLabel(m_nYQuantity, system));
}

// The first series decides the number of rows. Points that another series has beyond that length
// are charted but do not appear in the grid or the report.
int CDataSet::GetRowCount() const
{
    return m_Series.empty() ? 0 : m_Series[0].m_X.GetSize();
}

// Column c above 0 is series c - 1, hence an upper bound that includes m_Series.size(). On FALSE,
// value keeps what it had and the callers treat the cell as empty.
BOOL CDataSet::GetValue(int row, int column, int system, double& value) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column > static_cast<int>(m_Series.size()))
        return FALSE;
    if (column == 0) {
        value = m_Series[0].m_X[row] * QuantityFactor(m_nXQuantity, system);
        return TRUE;
    }
    const CDataSetSeries& s = m_Series[static_cast<std::size_t>(column - 1)];
    if (row >= s.m_Y.GetSize())
        return FALSE;
    value = s.m_Y[row] * QuantityFactor(m_nYQuantity, system);
    return TRUE;
}

// NaN, infinity and positions outside the table are refused before anything is changed.
BOOL CDataSet::SetValue(int row, int column, int system, double value)
{
    if (!std::isfinite(value) || row < 0 || row >= GetRowCount() || column < 0 ||
        column > static_cast<int>(m_Series.size()))
        return FALSE;
    if (column == 0) {
        // Undoes the factor that GetValue applies: with a factor of 2, a typed 10 is stored as 5
        // and shows as 10 again. Each series keeps its own X array, so the new value goes into
        // every one that reaches this row.
        const double base = value / QuantityFactor(m_nXQuantity, system);
        for (CDataSetSeries& s : m_Series)
            if (row < s.m_X.GetSize())
                s.m_X[row] = base;
        return TRUE;
    }
    CDataSetSeries& s = m_Series[static_cast<std::size_t>(column - 1)];
    if (row >= s.m_Y.GetSize())
        return FALSE;
    s.m_Y[row] = value / QuantityFactor(m_nYQuantity, system);
    return TRUE;
}

void CDataSet::AppendRow()
{
    if (m_Series.empty())
        return;
    const int n = GetRowCount();
    const CDoubleArray& x = m_Series[0].m_X;
    // The step repeats the last interval, sign included: X of 0, 250, 500 goes on with 750, and a
    // lone 5 with 6. An empty set starts at 0.
    const double step = n >= 2 ? x[n - 1] - x[n - 2] : 1.0;
    // Worked out before the loop, because x refers to the first series' array, which the loop
    // itself extends.
    const double nextX = n >= 1 ? x[n - 1] + step : 0.0;
    for (CDataSetSeries& s : m_Series) {
        const int m = s.m_Y.GetSize();
        s.m_X.Add(nextX);
        s.m_Y.Add(m > 0 ? s.m_Y[m - 1] : 0.0);
    }
}

// Starts by removing the chart's series, so it can be called again after an edit or a change of
// system without doubling them.
void CDataSet::BuildChart(CChartRY& chart, int system) const
{
    chart.RemoveAllDataSerials();
    chart.SetTitle(m_strTitle);
    chart.SetXTitle(GetXTitle(system));
    chart.SetYTitle(GetYTitle(system));
    chart.m_bTopDown = m_bTopDown;
    const double fx = QuantityFactor(m_nXQuantity, system);
    const double fy = QuantityFactor(m_nYQuantity, system);
    for (const CDataSetSeries& s : m_Series) {
        // MulBy works in place, so the scaling is done on copies and the stored base values stay
        // as they are.
        CDoubleArray x = s.m_X;
        CDoubleArray y = s.m_Y;
        x.MulBy(fx);
        y.MulBy(fy);
        chart.AddData(x, y, s.m_nPenNumber, s.m_strName, s.m_Pattern.m_nSmoothIndex);
        CDataSerial* serial = chart.GetDataSerialAt(chart.GetDataSerials() - 1);
        if (serial != nullptr) {
            // The stored pattern wins over the automatic pen, but an empty one (no pen set)
            // keeps the chart's choice.
            CCustomDataSerialDrawing& d = serial->GetSerialPattern();
            // Taken by value before the next line overwrites the whole pattern, or the chart's own
            // pen would be lost.
            const LOGPEN automatic = d.m_LinePen;
            d = s.m_Pattern;
            // Three zeros count as no pen. PS_SOLID and black are both 0, so a solid black pen
            // needs a width other than 0 to be kept.
            if (s.m_Pattern.m_LinePen.lopnWidth.x == 0 && s.m_Pattern.m_LinePen.lopnColor == 0 &&
                s.m_Pattern.m_LinePen.lopnStyle == 0)
                d.m_LinePen = automatic;
        }
    }
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    chart.SetGridPen(0, PS_DOT, 0);
    chart.SetGridPen(0, PS_DOT, 1);
    chart.SetLegend(m_bLegend, 0, CRect(0, 0, 0, 0), 1);
    // Scaling comes last, when the series it has to fit are all in the chart.
    chart.ScaleChart(m_nScaleMode);
}

void CDataSet::FillGrid(CGridCtrl& grid, int system) const
{
    const int cols = 1 + static_cast<int>(m_Series.size());
    // Grid cells count from 1, with titles in row 1 and row numbers in column 1, so value (r, c)
    // lands at (r + 2, c + 2). Two series make cols 3 and the grid 4 columns wide.
    grid.SetCols(cols + 1);
    grid.SetColWidth(1, 44);
    for (int c = 2; c <= cols + 1; ++c)
        grid.SetColWidth(c, 120);
    grid.SetRows(GetRowCount() + 1);
    grid.UpdateCells(0);
    for (int c = 2; c <= cols + 1; ++c)
        grid.SetColStyle(c, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    grid.SetColStyle(1, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    grid.SetFixedRows(1, FALSE);
    grid.SetFixedCols(1, FALSE);
    // Set after the column styles, so that the titles end up centred above right-aligned numbers.
    grid.SetCellStyle(1, 1, 1, cols + 1, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    grid.SetText(1, 1, "No.");
    grid.SetText(1, 2, GetXTitle(system));
    for (std::size_t s = 0; s < m_Series.size(); ++s)
        grid.SetText(1, static_cast<int>(s) + 3,
                     WithUnit(SeriesHeading(*this, s), QuantityLabel(m_nYQuantity, system)));
    for (int r = 0; r < GetRowCount(); ++r) {
        CString n;
        n.Format("%d", r + 1);
        grid.SetText(r + 2, 1, n);
        for (int c = 0; c < cols; ++c) {
            double v = 0.0;
            CString text;
            // A blank keeps right-aligned digits off the cell border.
            if (GetValue(r, c, system, v))
                text.Format("%.6g ", v);
            // Written even when GetValue fails, so a cell past the end of a shorter series is set
            // blank and keeps no earlier text.
            grid.SetText(r + 2, c + 2, text);
        }
    }
}

void CDataSet::FillTable(CTable& table, int system) const
{
    // names, units and values run in parallel with X first, so position c means the same column in
    // all three.
    std::vector<std::string> names;
    std::vector<std::string> units;
    std::vector<std::vector<double>> values(1 + m_Series.size());
    names.emplace_back(static_cast<const char*>(m_strXTitle));
    units.emplace_back(static_cast<const char*>(QuantityLabel(m_nXQuantity, system)));
    for (std::size_t s = 0; s < m_Series.size(); ++s) {
        names.emplace_back(static_cast<const char*>(SeriesHeading(*this, s)));
        units.emplace_back(static_cast<const char*>(QuantityLabel(m_nYQuantity, system)));
    }
    for (int r = 0; r < GetRowCount(); ++r)
        for (std::size_t c = 0; c < values.size(); ++c) {
            double v = 0.0;
            // A missing value adds nothing, yet the rows stay aligned: within these loops GetValue
            // can fail just where a shorter series has ended, so gaps lie at the bottom of a
            // column and not in its middle.
            if (GetValue(r, static_cast<int>(c), system, v))
                values[c].push_back(v);
        }
    std::vector<const std::vector<double>*> columns;
    // The pointers lead into values, which must not be resized from here on and outlives the call
    // below.
    for (const auto& v : values)
        columns.push_back(&v);
    CReportFile::FillTable(table, static_cast<const char*>(m_strTitle), names, units, columns);
}

// On loading, names and settings go straight into the object, so a read that throws partway leaves
// them changed. CWorkbenchDoc therefore loads into new sets that it can drop.
void CDataSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSetVersion << m_strName << m_strTitle << m_strXTitle << m_strYTitle << m_nXQuantity
           << m_nYQuantity << m_bTopDown << m_nScaleMode << m_bLegend << m_bSecondX
           << m_dSecondXFactor << m_strSecondXTitle << static_cast<int>(m_Series.size());
        for (CDataSetSeries& s : m_Series) {
            ar << s.m_strName << s.m_nPenNumber;
            SerializePattern(ar, s.m_Pattern);
            s.m_X.Serialize(ar);
            s.m_Y.Serialize(ar);
        }
        return;
    }
    int version = 0;
    int count = 0;
    ar >> version;
    if (version != kSetVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strName >> m_strTitle >> m_strXTitle >> m_strYTitle >> m_nXQuantity >> m_nYQuantity >>
        m_bTopDown >> m_nScaleMode >> m_bLegend >> m_bSecondX >> m_dSecondXFactor >>
        m_strSecondXTitle >> count;
    // Tested before the count sizes the vector, so a damaged file cannot ask for an enormous
    // allocation.
    if (count < 0 || count > 4096)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The series are read into a local vector and swapped in at the end, so m_Series keeps its old
    // content if one of them fails to load.
    std::vector<CDataSetSeries> series(static_cast<std::size_t>(count));
    for (CDataSetSeries& s : series) {
        ar >> s.m_strName >> s.m_nPenNumber;
        SerializePattern(ar, s.m_Pattern);
        s.m_X.Serialize(ar);
        s.m_Y.Serialize(ar);
    }
    m_Series.swap(series);
}

// ---------------------------------------------------------------------------

CWorkbenchDoc::CWorkbenchDoc() = default;

CWorkbenchDoc::~CWorkbenchDoc()
{
    Clear();
}

// Deletes the owned sets, which makes pointers obtained from GetCurrent or m_Sets invalid. The
// unit system shown is left as it was.
void CWorkbenchDoc::Clear()
{
    for (CDataSet* s : m_Sets)
        delete s;
    m_Sets.clear();
    m_nCurrent = 0;
}

// Returns null when there is no such set, as right after Clear, where the index is 0 and the list
// is empty.
CDataSet* CWorkbenchDoc::GetCurrent() const
{
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_Sets.size()))
        return nullptr;
    return m_Sets[static_cast<std::size_t>(m_nCurrent)];
}

void CWorkbenchDoc::LoadSamples()
{
    Clear();
    // A static load test: settlement against load with a hyperbolic fit drawn smooth.
    {
        auto* set = new CDataSet;
        set->m_strName = "Load test";
        set->m_strTitle = "Static load test, pile P-3";
        set->m_strXTitle = "Load";
        set->m_strYTitle = "Settlement";
        set->m_nXQuantity = FindQuantity("force");
        set->m_nYQuantity = FindQuantity("length-small");
        set->m_bTopDown = 1;
        CDoubleArray load, measured, fit;
        // A fixed scatter in mm, one entry for each load step 0 to 10, so the sample looks the
        // same each time it is loaded.
        const double noise[] = {0.0, 0.12, -0.2, 0.25, -0.1, 0.3, -0.35, 0.2, -0.15, 0.4, -0.3};
        for (int i = 0; i <= 10; ++i) {
            const double p = 250.0 * i;                    // kN
            // The load ends at 2500, below the 4200 at which the divisor would reach zero. The
            // last point is 10 / (1 - 0.595), about 24.7 mm.
            const double s = 0.004 * p / (1 - p / 4200.0); // mm
            load.Add(p);
            fit.Add(s);
            measured.Add(std::max(0.0, s + noise[i]));
        }
        CDataSetSeries& m = set->AddSeries("Measured", load, measured);
        m.m_Pattern.m_bLine = 0;
        m.m_Pattern.m_bMarker = 1;
        m.m_Pattern.m_nMarkerStyle = 3;
        m.m_Pattern.m_MarkerSize = CSize(5, 5);
        m.m_Pattern.m_crMarkerColor = RGB(200, 30, 30);
        m.m_Pattern.m_MarkerPen = LOGPEN{PS_SOLID, {1, 0}, RGB(120, 0, 0)};
        // This call may move the series already added, so m must not be used after it.
        CDataSetSeries& f = set->AddSeries("Hyperbolic fit", load, fit);
        f.m_Pattern.m_nSmoothIndex = 1;
        f.m_Pattern.m_LinePen = LOGPEN{PS_SOLID, {100, 0}, RGB(0, 70, 160)};
        m_Sets.push_back(set);
    }
    // Standard penetration test: blow counts against depth, depth growing downward.
    {
        auto* set = new CDataSet;
        set->m_strName = "Blow counts";
        set->m_strTitle = "SPT blow counts, borehole BH-07";
        set->m_strXTitle = "Blows per 300 mm";
        set->m_strYTitle = "Depth";
        // The X quantity stays at -1, so blow counts are shown unscaled and without a unit in
        // every system, while the depths are converted.
        set->m_nYQuantity = FindQuantity("length");
        set->m_bTopDown = 1;
        set->m_bLegend = 0;
        CDoubleArray blows, depth;
        const int n[] = {4, 6, 7, 9, 12, 11, 15, 18, 22, 21, 26, 31, 29, 35, 38, 42};
        for (int i = 0; i < 16; ++i) {
            blows.Add(n[i]);
            depth.Add(1.5 * (i + 1));
        }
        CDataSetSeries& s = set->AddSeries("N", blows, depth);
        s.m_Pattern.m_bMarker = 1;
        s.m_Pattern.m_nMarkerStyle = 0;
        s.m_Pattern.m_MarkerSize = CSize(4, 4);
        s.m_Pattern.m_crMarkerColor = RGB(0, 110, 0);
        s.m_Pattern.m_LinePen = LOGPEN{PS_SOLID, {50, 0}, RGB(0, 110, 0)};
        s.m_Pattern.m_MarkerPen = LOGPEN{PS_SOLID, {1, 0}, RGB(0, 60, 0)};
        m_Sets.push_back(set);
    }
    // A stress-strain curve, strain in per cent with microstrain as the second scale.
    {
        auto* set = new CDataSet;
        set->m_strName = "Stress-strain";
        set->m_strTitle = "Triaxial test, sample S-2";
        // The unit is part of the title because no X quantity is set and GetXTitle therefore adds
        // none.
        set->m_strXTitle = "Axial strain [%]";
        set->m_strYTitle = "Deviator stress";
        set->m_nYQuantity = FindQuantity("pressure");
        set->m_bSecondX = 1;
        // One per cent is 10000 microstrain, so a strain of 0.25 reads 2500 on the second scale.
        set->m_dSecondXFactor = 10000.0;
        set->m_strSecondXTitle = "Axial strain [microstrain]";
        set->m_bLegend = 0;
        CDoubleArray strain, stress;
        for (int i = 0; i <= 24; ++i) {
            const double e = 0.25 * i; // %
            strain.Add(e);
            // A hyperbola that tends to 320, lowered by 1.2 per cent for each per cent of strain.
            // At the last point, e = 6, it gives 290.9 * 0.928, about 270 kPa.
            stress.Add(320.0 * e / (0.6 + e) * (1.0 - 0.012 * e)); // kPa
        }
        CDataSetSeries& s = set->AddSeries("q", strain, stress);
        s.m_Pattern.m_nSmoothIndex = 1;
        s.m_Pattern.m_LinePen = LOGPEN{PS_SOLID, {75, 0}, RGB(150, 0, 120)};
        m_Sets.push_back(set);
    }
    m_nCurrent = 0;
}

// A file that cannot be read returns before a set is made, so the document is unchanged. The
// quantities of an imported set stay at -1: its numbers are shown as they stand in the file,
// whatever the system.
BOOL CWorkbenchDoc::ImportCsv(const std::string& path, std::string& error)
{
    CCsvData data;
    if (!data.ReadFile(path)) {
        error = data.GetError();
        return FALSE;
    }
    auto* set = new CDataSet;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name. "data/pile.csv" gives "pile.csv".
    const std::string base = path.substr(path.find_last_of('/') + 1);
    set->m_strName = base.c_str();
    set->m_strTitle = base.c_str();
    set->m_strXTitle = data.GetNames()[0].c_str();
    // With a single Y column its name can title the axis. With several, the title stays empty and
    // each series goes by its own name.
    if (data.GetColumnCount() == 2)
        set->m_strYTitle = data.GetNames()[1].c_str();
    CDoubleArray x;
    x.SetSize(data.GetRowCount());
    std::copy(data.GetColumn(0).begin(), data.GetColumn(0).end(), x.GetData());
    for (int c = 1; c < data.GetColumnCount(); ++c) {
        CDoubleArray y;
        y.SetSize(data.GetRowCount());
        std::copy(data.GetColumn(c).begin(), data.GetColumn(c).end(), y.GetData());
        set->AddSeries(data.GetNames()[static_cast<std::size_t>(c)].c_str(), x, y);
    }
    m_Sets.push_back(set);
    m_nCurrent = static_cast<int>(m_Sets.size()) - 1;
    return TRUE;
}

void CWorkbenchDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMagic << kDocVersion << m_nUnitSystem << m_nCurrent
           << static_cast<int>(m_Sets.size());
        for (CDataSet* s : m_Sets)
            s->Serialize(ar);
        return;
    }
    DWORD magic = 0;
    int version = 0, units = 0, current = 0, count = 0;
    ar >> magic >> version;
    if (magic != kMagic)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (version != kDocVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> units >> current >> count;
    // Tested before the first set is created. The current index needs no test here, as it is
    // clamped at the end.
    if (units < 0 || units > 3 || count < 0 || count > 1024)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<CDataSet*> sets;
    try {
        for (int i = 0; i < count; ++i) {
            auto* s = new CDataSet;
            // Entered in the list before it is read, so the handler below also frees the set whose
            // Serialize threw.
            sets.push_back(s);
            s->Serialize(ar);
        }
    } catch (...) {
        for (CDataSet* s : sets)
            delete s;
        throw;
    }
    // Reached once every set has been read; up to here a failure leaves the document as it was.
    Clear();
    m_Sets.swap(sets);
    m_nUnitSystem = units;
    // The inner max keeps the upper bound from falling to -1 when there are no sets. With 3 sets a
    // stored 7 becomes 2.
    m_nCurrent = std::clamp(current, 0, std::max(0, count - 1));
}

// The lambda writes to the temporary path it is given and reports failure as false.
BOOL CWorkbenchDoc::Save(const std::string& path, std::string& error)
{
    return CChartFile::WriteAtomically(
               path,
               [&](const std::string& temp) {
                   CFile file;
                   if (!file.Open(temp.c_str(), CFile::modeCreate | CFile::modeWrite))
                       return false;
                   try {
                       CArchive ar(&file, CArchive::store);
                       Serialize(ar);
                       // Closing the archive sends out what it still buffers, which can fail too,
                       // so it is done inside the try and ahead of closing the file.
                       ar.Close();
                       file.Close();
                   } catch (CException* e) {
                       e->Delete();
                       return false;
                   }
                   return true;
               },
               error)
               ? TRUE
               : FALSE;
}

// Serialize replaces the content as its last step, so when FALSE is returned the document still
// holds what it held before.
BOOL CWorkbenchDoc::Open(const std::string& path, std::string& error)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead)) {
        error = "cannot open '" + path + "'";
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // The exception was thrown as a pointer, and whoever catches it without passing it on has
        // to release it.
        e->Delete();
        error = "'" + path + "' is not a workbench file or is damaged";
        return FALSE;
    }
    return TRUE;
}
