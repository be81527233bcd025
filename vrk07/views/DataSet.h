// Engineering data sets as the workbench keeps them: named series over one X, the
// quantities that X and Y measure, and how the set is charted. Values are kept in the units of
// the "SI" table (its factors are all 1: settlement in mm, stress in MPa, pressure in kPa), so
// switching the system shown changes no stored value: BuildChart, FillGrid and FillTable convert on
// the way out, SetValue converts on the way in.
//
//     CDataSet set;
//     set.m_strName = "Load test";
//     set.m_nXQuantity = FindQuantity("length-small");   // settlement, mm in SI
//     set.AddSeries("Pile 1", x, y);
//     set.BuildChart(chart, 1);                           // the chart in "ENGLISH" units
//
// A document (CWorkbenchDoc) holds several sets and the unit system shown, and is stored in
// the library's archive form.
#pragma once

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/series/CustomDataSerialDrawing.h>

#include <string>
#include <vector>

class CArchive;
class CChartRY;
class CGridCtrl;
class CTable;
class Unit;
class UnitF;

// ---- the quantities of a unit system, in the order of Unit's entries
VRK07_API int QuantityCount();
// "length", "length-medium", ... "force-per-velocity"; "" outside 0..QuantityCount()-1.
VRK07_API const char* QuantityName(int index);
// The index of a name, -1 for none.
VRK07_API int FindQuantity(const std::string& name);
// The entry of a unit table for a quantity index (0..QuantityCount()-1).
VRK07_API UnitF& QuantityUnit(Unit& unit, int index);
// Factor from base units to the system's unit of the quantity (1 for no quantity or a system
// outside 0..3), and the system's label ("" likewise).
VRK07_API double QuantityFactor(int quantity, int system);
VRK07_API CString QuantityLabel(int quantity, int system);

// One series of a data set.
struct VRK07_API CDataSetSeries
{
    CString m_strName;
    CDoubleArray m_X; // base units
    CDoubleArray m_Y;
    CCustomDataSerialDrawing m_Pattern;
    int m_nPenNumber = 0; // 0: the chart's automatic pens
};

class VRK07_API CDataSet : public CObject
{
    DECLARE_SERIAL(CDataSet)

public:
    CDataSet();
    ~CDataSet() override;

    CString m_strName;  // tab text
    CString m_strTitle; // chart and report title
    CString m_strXTitle;
    CString m_strYTitle;
    int m_nXQuantity = -1; // QuantityName index, -1: plain numbers
    int m_nYQuantity = -1;
    int m_bTopDown = 0;   // Y grows downward (depth profiles)
    int m_nScaleMode = 3; // ScaleChart mode of the automatic view
    int m_bLegend = 1;
    // A second X scale under the first: its value is X (in base units) times the factor,
    // labelled with the title.
    int m_bSecondX = 0;
    double m_dSecondXFactor = 1.0;
    CString m_strSecondXTitle;
    std::vector<CDataSetSeries> m_Series;

    CDataSetSeries& AddSeries(const CString& name, const CDoubleArray& x, const CDoubleArray& y);

    // Titles with the unit of the system, "Depth [ft]".
    CString GetXTitle(int system) const;
    CString GetYTitle(int system) const;

    // The grid's picture of the set: one row per point of the first series, X then the Y of
    // every series that has a point at that row.
    int GetRowCount() const;
    // The value shown at (row, column) in the system (column 0 is X), and setting one typed
    // there; FALSE outside the table. Setting X sets it for every series of that row.
    BOOL GetValue(int row, int column, int system, double& value) const;
    BOOL SetValue(int row, int column, int system, double value);
    // A new last row: X one step past the last (or 0), Y as the last row's.
    void AppendRow();

    void BuildChart(CChartRY& chart, int system) const;
    // Header row of titles with units, a fixed column of row numbers, then the values.
    void FillGrid(CGridCtrl& grid, int system) const;
    void FillTable(CTable& table, int system) const;

    void Serialize(CArchive& ar) override;
};

class VRK07_API CWorkbenchDoc
{
public:
    CWorkbenchDoc();
    ~CWorkbenchDoc();
    CWorkbenchDoc(const CWorkbenchDoc&) = delete;
    CWorkbenchDoc& operator=(const CWorkbenchDoc&) = delete;

    std::vector<CDataSet*> m_Sets; // owned
    int m_nUnitSystem = 0;         // 0 "SI", 1 "ENGLISH", 2 "METRIC", 3 "MKS"
    int m_nCurrent = 0;            // the set shown

    void Clear();
    CDataSet* GetCurrent() const;
    // The three bundled engineering examples: a load-settlement curve with a smoothed fit,
    // blow counts against depth drawn top-down, a stress-strain curve with a second X scale.
    void LoadSamples();
    // A set from a CSV file (first column X); FALSE with error set.
    BOOL ImportCsv(const std::string& path, std::string& error);

    void Serialize(CArchive& ar);
    // The document in the archive form (a .vrk file); FALSE with error set.
    BOOL Save(const std::string& path, std::string& error);
    BOOL Open(const std::string& path, std::string& error);
};
