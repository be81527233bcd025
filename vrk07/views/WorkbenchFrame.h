// The workbench: one frame showing the current data set of a CWorkbenchDoc three ways: a
// chart (CChartWnd: zoom, pan, readout), its values in a grid (editing a cell changes the
// chart and the report at once), and a report table page. The unit system switches all
// three together.
//
//   Ctrl+1 .. Ctrl+4        unit system "SI", "ENGLISH", "METRIC", "MKS"
//   Ctrl+Tab, Ctrl+PageDown the next data set; Ctrl+Shift+Tab, Ctrl+PageUp the previous
//   Ctrl+N                  a new row (a new point) at the end of the grid
//   PageUp / PageDown       in the report: the previous / next page
//
// RenderAll writes every view of every data set to PNG, SVG and PDF without a screen.
#pragma once

#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/Menu.h>
#include <vrk07/platform/ui/TabCtrl.h>
#include <vrk07/table/Table.h>
#include <vrk07/views/ChartWnd.h>
#include <vrk07/views/DataSet.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A page of a report table, drawn to fit the window.
class VRK07_API CReportView : public CWnd
{
public:
    CReportView();
    ~CReportView() override;

    void SetTable(CTable* pTable, int headerRows); // not owned
    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPages; }
    int GetHeaderRows() const { return m_nHeaderRows; }
    void SetPage(int page);
    // Draws the page on dc over a device of cx x cy pixels.
    void DrawPage(CDC& dc, int cx, int cy);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    UINT OnGetDlgCode() override;

private:
    CTable* m_pTable = nullptr;
    int m_nHeaderRows = 1;
    int m_nPage = 1;
    int m_nPages = 1;
};

class VRK07_API CWorkbenchFrame : public CFrameWnd
{
public:
    CWorkbenchFrame();
    ~CWorkbenchFrame() override;

    CWorkbenchDoc m_Doc;
    // Told what the frame did, one short line each ("units ENGLISH", "set 2", "edited 3,2",
    // "selected 3,2", "row added"): what a driver of the live program waits for.
    std::function<void(const std::string&)> m_onEvent;

    // A top-level window of the given size showing m_Doc.
    BOOL CreateWorkbench(int cx, int cy);

    // Everything that follows the document: chart, grid and report of the current set.
    void Refresh(BOOL bRescale = TRUE);
    void SetUnitSystem(int system);
    void SelectDataSet(int index);
    void AddRow();
    // Reads what the user typed into the grid back into the document; TRUE when a value
    // changed (the chart and the report then follow).
    BOOL SyncFromGrid();

    CChartWnd& GetChartView() { return m_chart; }
    CTabCtrl& GetTabs() { return m_tabs; }
    CGridCtrl& GetGrid() { return m_grid; }
    CReportView& GetReportView() { return m_report; }
    CTable& GetTable() { return m_table; }

    // The menu commands (File, View, Units, Help). The file items ask for a name in a file
    // dialog; with m_strOutFolder set they use that folder and a name made from the data set
    // instead (scripts and tests).
    enum : UINT
    {
        ID_FILE_OPEN = 0xE300,
        ID_FILE_OPEN_CSV = 0xE320,
        ID_FILE_SAVE_DOC = 0xE301,
        ID_FILE_SAVE_PNG,
        ID_FILE_SAVE_SVG,
        ID_FILE_SAVE_PDF,
        ID_FILE_EXPORT_TEXT,
        ID_FILE_EXPORT_CSV,
        ID_FILE_PRINT_REPORT,
        ID_FILE_EXIT,
        ID_VIEW_NEXT,
        ID_VIEW_PREVIOUS,
        ID_VIEW_RESET,
        ID_VIEW_ADD_ROW,
        ID_VIEW_PROPERTIES,
        ID_UNITS_SI,
        ID_UNITS_ENGLISH,
        ID_UNITS_METRIC,
        ID_UNITS_MKS,
        ID_HELP_ABOUT
    };
    BOOL RunCommand(UINT nID);
    std::string m_strOutFolder;
    // What the last file command wrote, or why it could not.
    std::string m_strLastMessage;

    // Every data set's chart (.png, .svg, .pdf), grid (.png) and report (.pdf, and its first
    // page as .png and .svg) into dir; the paths written, in order. FALSE with error set when
    // a file could not be written.
    static BOOL RenderAll(CWorkbenchDoc& doc, const std::string& dir,
                          std::vector<std::string>& written, std::string& error);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void LayoutChildren(int cx, int cy);
    void BuildMenu();
    void UpdateUnitChecks();
    std::string OutPath(const char* suffix) const;
    // The file a command works on: from the dialog, or from m_strOutFolder; false: cancelled.
    bool AskPath(bool bOpen, const char* defExt, const char* filter, const char* suffix,
                 std::string& path);
    void ApplyToChart(CChartWnd& view, const CDataSet& set) const;
    void Tell(const std::string& what);

    void UpdateTabs();

    CTabCtrl m_tabs; // one tab a data set, above the chart
    CChartWnd m_chart;
    CGridCtrl m_grid;
    CTable m_table;
    CReportView m_report;
    CMenu m_menu;
};
