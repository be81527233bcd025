/*
 * Runs the workbench window: tabs and a chart on the left, a grid above a paged report on the
 * right, fed from the current data set of m_Doc. Menu commands, Ctrl shortcuts and tab clicks
 * change m_Doc and then call Refresh, which refills the chart, the grid and m_table; the report
 * page and the table exports read m_table. Edits travel the other way: a grid notification reaches
 * WindowProc, SyncFromGrid stores the typed values in m_Doc, and only the chart and the report are
 * rebuilt. Creating the window already runs a Refresh, so m_Doc is best filled before
 * CreateWorkbench, or Refresh called after a later change. RenderAll needs no frame and writes
 * each data set straight to files.
 */
#include <vrk07/views/WorkbenchFrame.h>

#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/ui/FileDialog.h>
#include <vrk07/table/Table.h>
#include <vrk07/table/TableReport.h>
#include <vrk07/units/UnitSystem.h>
#include <vrk07/views/ChartFile.h>
#include <vrk07/views/ReportFile.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Child window ids. They must stay outside the ID_ values of the menu commands, because OnCommand
// passes the id of either kind to RunCommand.
constexpr UINT kChartId = 101;
constexpr UINT kGridId = 102;
constexpr UINT kReportId = 103;
constexpr UINT kTabsId = 104;
// In pixels; LayoutChildren starts the chart right below this strip.
constexpr int kTabsHeight = 26;

// The high bit of GetKeyState means "down", as of the message being handled; the low bit is only
// the toggle state.
bool Pressed(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// File names from data-set names: letters and digits, the rest as one '-'.
std::string Slug(const CString& name)
{
    // For example "Pump A (2)" becomes "pump-a-2": the blank and the bracket after A give a single
    // '-', and the one left by the closing bracket is trimmed below. A leading run gives none,
    // since out is still empty.
    std::string out;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep)
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    // A name without an ASCII letter or digit still needs a file name.
    return out.empty() ? "set" : out;
}

// True only when the whole text, apart from blanks and tabs around it, is one finite number. On
// false v may have been overwritten, so callers must not use it then.
bool ParseDouble(const CString& text, double& v)
{
    std::string s(static_cast<const char*>(text));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i == s.size())
        return false;
    const char* b = s.data() + i;
    const char* e = s.data() + s.size();
    // from_chars ignores the locale, so the decimal sign is a '.', and it skips no leading blanks,
    // hence the trimming above. "1.5 kg" stops before e and is refused; "inf" and "nan" do parse,
    // which is why isfinite is asked.
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

} // namespace

// ---------------------------------------------------------------------------
// Report page

CReportView::CReportView() = default;
CReportView::~CReportView() = default;

// Keeps the pointer, so the table must outlive its use here. The view goes back to page 1; a
// caller that only changed the table's values and wants to stay on the page calls Invalidate
// instead, as SyncFromGrid does.
void CReportView::SetTable(CTable* pTable, int headerRows)
{
    m_pTable = pTable;
    m_nHeaderRows = headerRows;
    m_nPage = 1;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CReportView::SetPage(int page)
{
    // m_nPages dates from the last DrawPage and is 1 before the first one; DrawPage clamps again
    // once it has counted afresh.
    m_nPage = std::clamp(page, 1, std::max(m_nPages, 1));
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// Besides drawing, this updates m_nPages and m_nPage, so GetPageCount follows the table and the
// window size only after a draw.
void CReportView::DrawPage(CDC& dc, int cx, int cy)
{
    // Filled before the checks, so a view with no table or under 40 pixels a side still shows a
    // blank page rather than old pixels.
    dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
    if (m_pTable == nullptr || cx < 40 || cy < 40)
        return;
    CTableReport report(*m_pTable);
    report.m_nHeaderRows = m_nHeaderRows;
    // The page is the view: its size in points at 96 pixels per inch.
    report.m_nPageWidth = cx * 72 / 96;
    report.m_nPageHeight = cy * 72 / 96;
    // At most 24 points, less on small pages: a shorter side of 150 points gives 150 / 12 = 12.
    report.m_nMargin = std::min(24, std::min(report.m_nPageWidth, report.m_nPageHeight) / 12);
    // Paired with RestoreDC below, so that what the report changes on dc does not affect the
    // BitBlt in OnPaint.
    const int saved = dc.SaveDC();
    report.PrepareDC(&dc);
    m_nPages = report.CountPages(&dc);
    // The page count depends on the view's size, so a larger window may have fewer pages than the
    // one now selected. clamp needs m_nPages to be at least 1 here.
    m_nPage = std::clamp(m_nPage, 1, m_nPages);
    report.DrawPage(&dc, m_nPage);
    dc.RestoreDC(saved);
}

void CReportView::OnPaint()
{
    // Constructed even when the bitmap below cannot be made: it is what validates the update
    // region, without which WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Drawn off screen first: the page appears whole.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    // Made compatible with the window's dc, not with mem: a new memory DC holds a monochrome
    // bitmap and would give a monochrome copy. The size is kept at 1 or more for a window shrunk
    // to nothing.
    if (!bmp.CreateCompatibleBitmap(&dc, std::max(rc.Width(), 1), std::max(rc.Height(), 1)))
        return;
    // Declared after mem and bmp, so it is destroyed before both of them.
    vrk::gdi::SelectedObject useBitmap(mem, &bmp);
    mem.SetAntialias(TRUE);
    DrawPage(mem, rc.Width(), rc.Height());
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}

// Reports the background as done, since OnPaint covers the whole client area; erasing first would
// flicker.
BOOL CReportView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// VK_NEXT is PageDown and VK_PRIOR is PageUp. SetPage does the clamping, so paging past either end
// stays on the last or first page.
void CReportView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_NEXT) {
        SetPage(m_nPage + 1);
        return;
    }
    if (nChar == VK_PRIOR) {
        SetPage(m_nPage - 1);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Page keys go to the window with the focus, so a click has to take it.
void CReportView::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    SetFocus();
}

// Asks for the arrow keys, which dialog-style keyboard handling would otherwise use to move
// between controls.
UINT CReportView::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

// ---------------------------------------------------------------------------
// Frame

CWorkbenchFrame::CWorkbenchFrame() = default;

// The window goes while the child members and this class's overrides still exist; in the base
// destructor, messages would no longer reach the overrides.
CWorkbenchFrame::~CWorkbenchFrame()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// cx and cy are the outer size, with borders, caption and menu. OnCreate runs inside CreateEx, and
// its -1 makes this return FALSE.
BOOL CWorkbenchFrame::CreateWorkbench(int cx, int cy)
{
    return CreateEx(0, nullptr, "VRK07 workbench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, cx, cy,
                    nullptr, nullptr);
}

int CWorkbenchFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The rectangles are placeholders; LayoutChildren sets the real ones once all four children
    // exist.
    if (!m_tabs.Create(child | WS_TABSTOP, CRect(0, 0, 10, kTabsHeight), this, kTabsId) ||
        !m_chart.Create(child, CRect(0, 0, 10, 10), this, kChartId) ||
        !m_grid.Create(nullptr, "", child | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 10, 10), this) ||
        !m_report.Create(nullptr, "", child, CRect(0, 0, 10, 10), this, kReportId))
        return -1;
    // The grid's Create takes no id, unlike those of its siblings, so it is set afterwards.
    m_grid.SetDlgCtrlID(kGridId);
    BuildMenu();
    // Read after BuildMenu, because the menu bar takes its height from the client area.
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
    // Last, since it fills the child windows and the caption.
    Refresh(TRUE);
    return 0;
}

// A client area of 1000 x 600 gives the left column 600 wide: tabs 26 high, the chart 574 below
// them. The right column is 400 wide, with the grid and the report 300 high each.
void CWorkbenchFrame::LayoutChildren(int cx, int cy)
{
    // WM_SIZE can arrive while the frame is still being created, before the children exist.
    if (m_chart.m_hWnd == nullptr)
        return;
    // The chart on the left, the grid above the report on the right (the menu bar is above
    // the client area).
    const int bar = 0;
    const int h = std::max(cy - bar, 1);
    const int left = std::max(cx * 3 / 5, 1);
    const int top = std::max(h / 2, 1);
    m_tabs.MoveWindow(0, bar, left, kTabsHeight);
    m_chart.MoveWindow(0, bar + kTabsHeight, left, std::max(h - kTabsHeight, 1));
    m_grid.MoveWindow(left, bar, cx - left, top);
    m_report.MoveWindow(left, bar + top, cx - left, h - top);
}

// The text after \t is only a label; it binds no key. Ctrl+Tab, Ctrl+N and Ctrl+1 to Ctrl+4 are
// handled in PreTranslateMessage, so a changed shortcut has to be changed in both places.
void CWorkbenchFrame::BuildMenu()
{
    m_menu.CreateMenu();
    CMenu file, view, units, help;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_FILE_OPEN, "&Open...");
    file.AppendMenu(MF_STRING, ID_FILE_OPEN_CSV, "Open &CSV...");
    file.AppendMenu(MF_STRING, ID_FILE_SAVE_DOC, "&Save as...");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_SAVE_PNG, "Save chart as &PNG...");
    file.AppendMenu(MF_STRING, ID_FILE_SAVE_SVG, "Save chart as S&VG...");
    file.AppendMenu(MF_STRING, ID_FILE_SAVE_PDF, "Save chart as P&DF...");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_EXPORT_TEXT, "Export table as &text...");
    file.AppendMenu(MF_STRING, ID_FILE_EXPORT_CSV, "Export table as CS&V...");
    file.AppendMenu(MF_STRING, ID_FILE_PRINT_REPORT, "P&rint report to PDF...");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_EXIT, "E&xit");
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING, ID_VIEW_NEXT, "&Next data set\tCtrl+Tab");
    view.AppendMenu(MF_STRING, ID_VIEW_PREVIOUS, "&Previous data set\tCtrl+Shift+Tab");
    view.AppendMenu(MF_SEPARATOR);
    view.AppendMenu(MF_STRING, ID_VIEW_RESET, "&Reset chart\tHome");
    view.AppendMenu(MF_STRING, ID_VIEW_ADD_ROW, "&Add row\tCtrl+N");
    view.AppendMenu(MF_SEPARATOR);
    view.AppendMenu(MF_STRING, ID_VIEW_PROPERTIES, "Chart &Properties...");
    units.CreatePopupMenu();
    units.AppendMenu(MF_STRING, ID_UNITS_SI, "&SI\tCtrl+1");
    units.AppendMenu(MF_STRING, ID_UNITS_ENGLISH, "&ENGLISH\tCtrl+2");
    units.AppendMenu(MF_STRING, ID_UNITS_METRIC, "&METRIC\tCtrl+3");
    units.AppendMenu(MF_STRING, ID_UNITS_MKS, "M&KS\tCtrl+4");
    help.CreatePopupMenu();
    help.AppendMenu(MF_STRING, ID_HELP_ABOUT, "&About VRK07 workbench");
    // Detach hands each popup to m_menu, which then owns it; otherwise the local CMenu objects
    // would destroy the handles on return.
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(units.Detach()), "&Units");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
    SetMenu(&m_menu);
    UpdateUnitChecks();
}

void CWorkbenchFrame::UpdateUnitChecks()
{
    // The four unit ids must follow one another in the order of the unit system numbers: system 2
    // checks ID_UNITS_SI + 2, which is ID_UNITS_METRIC. Without a menu, as before the window is
    // created, there is nothing to check.
    if (m_menu.GetSafeHmenu() != nullptr)
        m_menu.CheckMenuRadioItem(ID_UNITS_SI, ID_UNITS_MKS,
                                  ID_UNITS_SI + static_cast<UINT>(m_Doc.m_nUnitSystem),
                                  MF_BYCOMMAND);
}

// With the folder "out", a current set "Pump A" and the suffix "-chart.png" this gives
// "out/pump-a-chart.png"; without a current set the middle part is "workbench".
std::string CWorkbenchFrame::OutPath(const char* suffix) const
{
    const std::string folder = m_strOutFolder.empty() ? std::string(".") : m_strOutFolder;
    const CDataSet* set = m_Doc.GetCurrent();
    return folder + "/" + (set ? Slug(set->m_strName) : std::string("workbench")) + suffix;
}

bool CWorkbenchFrame::AskPath(bool bOpen, const char* defExt, const char* filter,
                              const char* suffix, std::string& path)
{
    // Holds for opening too: the file read is then the one named after the current data set. No
    // dialog appears and nothing can be cancelled.
    if (!m_strOutFolder.empty()) {
        path = OutPath(suffix);
        return true;
    }
    // m_strOutFolder is empty here, so OutPath has used "." and the result does start with "./".
    const std::string name = OutPath(suffix).substr(2); // without "./"
    CFileDialog dlg(bOpen ? TRUE : FALSE, defExt, bOpen ? nullptr : name.c_str(),
                    bOpen ? (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST)
                          : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
                    filter, this);
    if (dlg.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dlg.GetPathName());
    return !path.empty();
}

// TRUE means the id is known, not that the command worked: a cancelled or failed one returns TRUE
// as well. The outcome of a file command is in m_strLastMessage, which a cancel leaves as it was.
BOOL CWorkbenchFrame::RunCommand(UINT nID)
{
    std::string error;
    std::string path;
    // Takes error by reference. The write is an argument of the call, so it has run and filled
    // error before this body reads it.
    auto report = [&](bool ok, const std::string& done) {
        m_strLastMessage = ok ? "Wrote " + done : error;
    };
    switch (nID) {
    case ID_FILE_OPEN:
    case ID_FILE_OPEN_CSV: {
        const bool csv = nID == ID_FILE_OPEN_CSV;
        if (!AskPath(true, csv ? "csv" : "vrk",
                     csv ? "CSV files (*.csv)|*.csv|All files (*.*)|*.*||"
                         : "Workbench files (*.vrk)|*.vrk|All files (*.*)|*.*||",
                     csv ? ".csv" : ".vrk", path))
            break;
        const bool ok =
            csv ? m_Doc.ImportCsv(path, error) != FALSE : m_Doc.Open(path, error) != FALSE;
        m_strLastMessage = ok ? "Opened " + path : error;
        if (ok) {
            // The document's unit system may have changed with the opening, so the menu's mark has
            // to follow as well.
            UpdateUnitChecks();
            Refresh(TRUE);
        } else {
            AfxMessageBox(error.c_str(), MB_OK | MB_ICONSTOP);
        }
        break;
    }
    case ID_FILE_SAVE_DOC:
        if (AskPath(false, "vrk", "Workbench files (*.vrk)|*.vrk||", ".vrk", path))
            report(m_Doc.Save(path, error) != FALSE, path);
        break;
    case ID_FILE_SAVE_PNG:
    case ID_FILE_SAVE_SVG:
    case ID_FILE_SAVE_PDF: {
        static const char* const kExt[] = {"-chart.png", "-chart.svg", "-chart.pdf"};
        static const char* const kFilter[] = {
            "PNG files (*.png)|*.png||", "SVG files (*.svg)|*.svg||", "PDF files (*.pdf)|*.pdf||"};
        // Relies on the PNG, SVG and PDF ids being consecutive, in the order of both arrays.
        const int k = static_cast<int>(nID - ID_FILE_SAVE_PNG);
        // Skipping the 7 characters of "-chart." leaves "png", "svg" or "pdf" as the default
        // extension.
        if (AskPath(false, kExt[k] + 7, kFilter[k], kExt[k], path))
            report(m_chart.SaveAs(path, error) != FALSE, path);
        break;
    }
    case ID_FILE_EXPORT_TEXT:
    case ID_FILE_EXPORT_CSV: {
        const bool csv = nID == ID_FILE_EXPORT_CSV;
        if (!AskPath(false, csv ? "csv" : "txt",
                     csv ? "CSV files (*.csv)|*.csv||" : "Text files (*.txt)|*.txt||",
                     csv ? "-report.csv" : "-report.txt", path))
            break;
        CTableReport tr(m_table);
        const CString body = csv ? tr.ConvertToCsv() : tr.ConvertToText();
        // The lambda only fills the temporary file it is given; its false comes back as a failed
        // write.
        report(CChartFile::WriteAtomically(
                   path,
                   [&](const std::string& temp) {
                       std::FILE* f = std::fopen(temp.c_str(), "wb");
                       if (!f)
                           return false;
                       const std::size_t n = static_cast<std::size_t>(body.GetLength());
                       const bool ok = std::fwrite(body.GetString(), 1, n, f) == n;
                       // fclose stands first so that the file is closed even after a short write.
                       // Its own result counts too, as buffered bytes may only reach the disk
                       // here.
                       return std::fclose(f) == 0 && ok;
                   },
                   error),
               path);
        break;
    }
    case ID_FILE_PRINT_REPORT:
        // Uses m_table and the header row count as the last Refresh left them, so the PDF matches
        // the report on screen. Write returns 0 on failure.
        if (AskPath(false, "pdf", "PDF files (*.pdf)|*.pdf||", "-report.pdf", path))
            report(CReportFile::Write(m_table, m_report.GetHeaderRows(), path, error) > 0, path);
        break;
    case ID_FILE_EXIT:
        // Posted rather than sent, so this command returns before the window starts to close.
        PostMessage(WM_CLOSE);
        break;
    case ID_VIEW_NEXT:
        // May be one past the end, or -1 in the case below; SelectDataSet wraps both round.
        SelectDataSet(m_Doc.m_nCurrent + 1);
        break;
    case ID_VIEW_PREVIOUS:
        SelectDataSet(m_Doc.m_nCurrent - 1);
        break;
    case ID_VIEW_RESET:
        m_chart.ResetView();
        break;
    case ID_VIEW_ADD_ROW:
        AddRow();
        break;
    case ID_VIEW_PROPERTIES:
        // The sheet edits the shown chart; the document keeps its own patterns.
        m_chart.RunCommand(CChartWnd::ID_CHART_PROPERTIES);
        break;
    case ID_UNITS_SI:
    case ID_UNITS_ENGLISH:
    case ID_UNITS_METRIC:
    case ID_UNITS_MKS:
        SetUnitSystem(static_cast<int>(nID - ID_UNITS_SI));
        break;
    case ID_HELP_ABOUT:
        AfxMessageBox(
            "VRK07 workbench\n\nCharts, grids, report tables and unit systems for engineers.",
            MB_OK | MB_ICONINFORMATION);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

// Ids unknown to RunCommand, such as those of the child windows, go on to the base class.
BOOL CWorkbenchFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (RunCommand(LOWORD(wParam)))
        return TRUE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CWorkbenchFrame::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    LayoutChildren(cx, cy);
}

// Shared by Refresh and SyncFromGrid. RenderAll is static and cannot call it, so it copies the
// same settings itself; a new one must be added there too.
void CWorkbenchFrame::ApplyToChart(CChartWnd& view, const CDataSet& set) const
{
    set.BuildChart(view.m_Chart, m_Doc.m_nUnitSystem);
    view.m_nScaleMode = set.m_nScaleMode;
    view.m_bSecondX = set.m_bSecondX;
    view.m_dSecondXFactor = set.m_dSecondXFactor;
    view.m_strSecondXTitle = set.m_strSecondXTitle;
}

void CWorkbenchFrame::UpdateTabs()
{
    if (m_tabs.m_hWnd == nullptr)
        return;
    // Tabs are inserted in the order of m_Sets, so a tab's index is also the data set's index.
    // OnNotify and the SetCurSel below depend on that.
    if (m_tabs.GetItemCount() != static_cast<int>(m_Doc.m_Sets.size())) {
        m_tabs.DeleteAllItems();
        for (std::size_t i = 0; i < m_Doc.m_Sets.size(); ++i)
            m_tabs.InsertItem(static_cast<int>(i), m_Doc.m_Sets[i]->m_strName);
    }
    m_tabs.SetCurSel(m_Doc.m_nCurrent);
}

BOOL CWorkbenchFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr != nullptr && hdr->idFrom == kTabsId && hdr->code == TCN_SELCHANGE) {
        SelectDataSet(m_tabs.GetCurSel());
        *pResult = 0;
        return TRUE;
    }
    return CFrameWnd::OnNotify(wParam, lParam, pResult);
}

// Without a current set this leaves the views as they are. The window checks let it run before the
// frame has been created.
void CWorkbenchFrame::Refresh(BOOL bRescale)
{
    CDataSet* set = m_Doc.GetCurrent();
    if (set == nullptr)
        return;
    UpdateTabs();
    // Read before ApplyToChart rebuilds the chart, as the old limits could not be recovered
    // afterwards.
    const double x0 = m_chart.m_Chart.GetXMin(), x1 = m_chart.m_Chart.GetXMax();
    const double y0 = m_chart.m_Chart.GetYMin(), y1 = m_chart.m_Chart.GetYMax();
    ApplyToChart(m_chart, *set);
    if (!bRescale) {
        // An edit keeps the view the user zoomed to.
        m_chart.m_Chart.ScaleChartEx(0, 0, x0, x1);
        m_chart.m_Chart.ScaleChartEx(1, 0, y0, y1);
    }
    m_chart.ChartChanged(FALSE);
    if (m_grid.m_hWnd != nullptr) {
        set->FillGrid(m_grid, m_Doc.m_nUnitSystem);
        m_grid.Invalidate(FALSE);
    }
    set->FillTable(m_table, m_Doc.m_nUnitSystem);
    // The x quantity's label comes first and the y quantity's second; RenderAll passes them in the
    // same order.
    std::vector<std::string> units(
        1, static_cast<const char*>(QuantityLabel(set->m_nXQuantity, m_Doc.m_nUnitSystem)));
    units.push_back(
        static_cast<const char*>(QuantityLabel(set->m_nYQuantity, m_Doc.m_nUnitSystem)));
    // The report keeps a pointer to m_table, which is declared before m_report and so outlives it.
    // This also returns the report to page 1.
    m_report.SetTable(&m_table, CReportFile::HeaderRows(units));
    CString caption;
    // The clamp keeps the index within the four unit names whatever number the document holds.
    caption.Format(
        "VRK07 workbench - %s [%s]", static_cast<const char*>(set->m_strName),
        static_cast<const char*>(CUnitSystem::UnitName[std::clamp(m_Doc.m_nUnitSystem, 0, 3)]));
    if (m_hWnd != nullptr)
        SetWindowText(caption);
}

void CWorkbenchFrame::Tell(const std::string& what)
{
    // Calling an empty std::function would throw. The methods here call Tell after their updates,
    // so a listener sees the new state.
    if (m_onEvent)
        m_onEvent(what);
}

// A system outside 0 to 3, or the one already in use, does nothing and sends no event. The values
// are not converted here: Refresh passes the number on to BuildChart, FillGrid and FillTable.
void CWorkbenchFrame::SetUnitSystem(int system)
{
    if (system < 0 || system > 3 || system == m_Doc.m_nUnitSystem)
        return;
    m_Doc.m_nUnitSystem = system;
    UpdateUnitChecks();
    Refresh(TRUE);
    Tell(std::string("units ") + static_cast<const char*>(CUnitSystem::UnitName[system]));
}

void CWorkbenchFrame::SelectDataSet(int index)
{
    const int n = static_cast<int>(m_Doc.m_Sets.size());
    if (n == 0)
        return;
    // C++ keeps the sign of the dividend in %, hence the added n. With 3 sets, index 3 gives 0,
    // and -1 gives (-1 + 3) % 3 = 2.
    m_Doc.m_nCurrent = ((index % n) + n) % n;
    Refresh(TRUE);
    Tell("set " + std::to_string(m_Doc.m_nCurrent));
}

// The row goes into the document first; Refresh then brings it to the grid, the chart and the
// report.
void CWorkbenchFrame::AddRow()
{
    CDataSet* set = m_Doc.GetCurrent();
    if (set == nullptr)
        return;
    set->AppendRow();
    Refresh(FALSE);
    m_chart.ResetView();
    Tell("row added");
}

// Compares every shown cell with the document instead of tracking which one was edited, so it may
// be called at any time and returns FALSE when nothing differs.
BOOL CWorkbenchFrame::SyncFromGrid()
{
    CDataSet* set = m_Doc.GetCurrent();
    if (set == nullptr || m_grid.m_hWnd == nullptr)
        return FALSE;
    BOOL changed = FALSE;
    // Column 0 is x; columns 1 and up are the series.
    const int columns = 1 + static_cast<int>(set->m_Series.size());
    // Grid rows and columns count from 1 and the first of each holds headings, so document cell
    // (0, 0) is grid cell (2, 2).
    for (int r = 0; r < set->GetRowCount() && r + 2 <= m_grid.GetRows(); ++r) {
        for (int c = 0; c < columns && c + 2 <= m_grid.GetCols(); ++c) {
            double shown = 0.0;
            double typed = 0.0;
            // A cell that is empty or does not parse is passed over, and the document keeps its
            // value.
            if (!set->GetValue(r, c, m_Doc.m_nUnitSystem, shown) ||
                !ParseDouble(m_grid.GetText(r + 2, c + 2, FALSE), typed))
                continue;
            // Compared at six significant digits: a stored 3.14159265 and a cell reading 3.14159
            // both format as "3.14159", so an untouched, rounded cell does not cut the stored
            // value short.
            CString before;
            before.Format("%.6g", shown);
            CString after;
            after.Format("%.6g", typed);
            if (before != after && set->SetValue(r, c, m_Doc.m_nUnitSystem, typed))
                changed = TRUE;
        }
    }
    // The grid is not refilled, and the report is only invalidated, which keeps it on the current
    // page. One "edited" is sent however many cells changed.
    if (changed) {
        ApplyToChart(m_chart, *set);
        m_chart.ChartChanged(FALSE);
        set->FillTable(m_table, m_Doc.m_nUnitSystem);
        m_report.Invalidate(FALSE);
        Tell("edited");
    }
    return changed;
}

// Looks at keys before they are dispatched, so the shortcuts work whichever child has the focus.
// Returning TRUE consumes the key.
BOOL CWorkbenchFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && Pressed(VK_CONTROL)) {
        const UINT vk = static_cast<UINT>(pMsg->wParam);
        // The virtual key codes of digits and letters equal their ASCII codes: Ctrl+3 gives '3' -
        // '1' = 2, METRIC.
        if (vk >= '1' && vk <= '4') {
            SetUnitSystem(static_cast<int>(vk - '1'));
            return TRUE;
        }
        if (vk == VK_TAB || vk == VK_NEXT || vk == VK_PRIOR) {
            // Shift reverses Tab only; the page keys carry their own direction.
            const bool back = vk == VK_PRIOR || (vk == VK_TAB && Pressed(VK_SHIFT));
            SelectDataSet(m_Doc.m_nCurrent + (back ? -1 : 1));
            return TRUE;
        }
        if (vk == 'N') {
            AddRow();
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CWorkbenchFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The grid's notifications: after an edit ends (its editor closes, or the selection
    // moves on) the typed values go into the document.
    if (message == GN_EDITKILLFOCUS || message == GN_SELECTED || message == GN_ROWCHANGED ||
        message == GN_COLCHANGED) {
        // The base class handles the message first, and its result is what the sender gets. An
        // "edited" event therefore comes before the "selected" one of the same message.
        const LRESULT r = CFrameWnd::WindowProc(message, wParam, lParam);
        SyncFromGrid();
        if (message == GN_SELECTED)
            Tell("selected " + std::to_string(static_cast<int>(wParam)) + "," +
                 std::to_string(static_cast<int>(lParam)));
        return r;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Batch rendering

BOOL CWorkbenchFrame::RenderAll(CWorkbenchDoc& doc, const std::string& dir,
                                std::vector<std::string>& written, std::string& error)
{
    // A folder that already exists is fine. mkdir makes only the last part of the path, so the
    // parents must exist.
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot make the folder '" + dir + "'";
        return FALSE;
    }
    // Each set adds eight paths, in the order of doc.m_Sets. The first failure ends the run: files
    // already made stay on disk, and written lists just those.
    for (CDataSet* set : doc.m_Sets) {
        const std::string base = dir + "/" + Slug(set->m_strName);
        // The chart as the window shows it, without the status line.
        CChartWnd view;
        // The view is new for each set, so no setting carries over from the one before.
        view.m_nStatusHeight = 0;
        view.m_bSecondX = set->m_bSecondX;
        view.m_dSecondXFactor = set->m_dSecondXFactor;
        view.m_strSecondXTitle = set->m_strSecondXTitle;
        set->BuildChart(view.m_Chart, doc.m_nUnitSystem);
        view.m_nScaleMode = set->m_nScaleMode;
        // There is no window to take a size from, so it is given here.
        view.SetViewSize(800, 600);
        for (const char* ext : {".png", ".svg", ".pdf"}) {
            const std::string path = base + "-chart" + ext;
            if (!view.SaveAs(path, error))
                return FALSE;
            written.push_back(path);
        }
        CTable table;
        set->FillTable(table, doc.m_nUnitSystem);
        std::vector<std::string> units{
            static_cast<const char*>(QuantityLabel(set->m_nXQuantity, doc.m_nUnitSystem)),
            static_cast<const char*>(QuantityLabel(set->m_nYQuantity, doc.m_nUnitSystem))};
        for (const char* ext : {".pdf", ".png", ".svg"}) {
            const std::string path = base + "-report" + ext;
            if (CReportFile::Write(table, CReportFile::HeaderRows(units), path, error) == 0)
                return FALSE;
            written.push_back(path);
        }
        const std::string text = base + "-report.txt";
        const std::string csv = base + "-report.csv";
        for (const std::string& path : {text, csv}) {
            CTableReport report(table);
            const CString body = &path == &text ? report.ConvertToText() : report.ConvertToCsv();
            if (!CChartFile::WriteAtomically(
                    path,
                    [&](const std::string& temp) {
                        std::FILE* f = std::fopen(temp.c_str(), "wb");
                        if (!f)
                            return false;
                        const bool ok =
                            std::fwrite(body.GetString(), 1,
                                        static_cast<std::size_t>(body.GetLength()),
                                        f) == static_cast<std::size_t>(body.GetLength());
                        return std::fclose(f) == 0 && ok;
                    },
                    error))
                return FALSE;
            written.push_back(path);
        }
    }
    return TRUE;
}
