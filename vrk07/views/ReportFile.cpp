/*
 * Lays out columns of numbers as a report table and writes that table to a PDF, PNG or SVG file.
 * FillTable and Write are tied together by the number of header rows: HeaderRows derives it from
 * the units, FillTable places the values below that many rows, and the caller hands the same
 * number to Write. Write picks the format from the path and draws inside a callback that fills a
 * temporary file.
 */
#include <vrk07/views/ReportFile.h>

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/table/Table.h>
#include <vrk07/table/TableReport.h>
#include <vrk07/views/ChartFile.h>

#include <algorithm>

namespace {

constexpr DWORD kCentre = 0x25;
constexpr DWORD kRight = 0x26;

} // namespace

// One unit that is not empty is enough for a second row: {"", "kN"} gives 2, while {"", ""} and an
// empty list give 1.
int CReportFile::HeaderRows(const std::vector<std::string>& units)
{
    const bool any =
        std::any_of(units.begin(), units.end(), [](const std::string& u) { return !u.empty(); });
    return any ? 2 : 1;
}

void CReportFile::FillTable(CTable& table, const std::string& title,
                            const std::vector<std::string>& names,
                            const std::vector<std::string>& units,
                            const std::vector<const std::vector<double>*>& columns)
{
    // The names set the width of the table, with at least one column even when there are none.
    const int cols = static_cast<int>(std::max<std::size_t>(names.size(), 1));
    std::size_t longest = 0;
    for (const std::vector<double>* c : columns)
        longest = std::max(longest, c ? c->size() : 0);
    const int header = HeaderRows(units);
    // The longest column sets the height, a null one counting as empty: 11 values under names and
    // units make 13 rows.
    const int rows = header + static_cast<int>(longest);
    // An A4 page of twentieths of a point less its margins: the report helper places it.
    table.CreateTable(CRect(0, 16000, 11000, 1000), CRect(0, 16000, 11000, 1000),
                      CString(title.c_str()), cols, rows, kRight);
    for (int c = 0; c < cols; ++c) {
        if (c < static_cast<int>(names.size()))
            table.SetText(1, c + 1, CString(names[c].c_str()));
        if (header == 2 && c < static_cast<int>(units.size()))
            table.SetText(2, c + 1, CString(units[c].c_str()));
        table.SetColWidth(c + 1, 10);
        table.SetColumnStyle(c + 1, kRight);
        // A column without data keeps its heading and has empty cells below it.
        if (c >= static_cast<int>(columns.size()) || columns[c] == nullptr)
            continue;
        const std::vector<double>& v = *columns[c];
        for (std::size_t r = 0; r < v.size(); ++r) {
            CString s;
            // A blank on the aligned side keeps the digits off the line.
            s.Format("%.6g ", v[r]);
            // Table rows count from 1, so with two header rows the first value goes to row 3.
            table.SetText(header + 1 + static_cast<int>(r), c + 1, s);
        }
    }
    table.SetCellStyle(1, header, 1, cols, kCentre);
    table.m_nFontPoints = 10;
    table.GetWindowStyle().m_bBorder = 1;
    table.GetHorGridStyle().m_nType = 1; // a line under the header
    table.GetHorGridStyle().m_nIndex = header;
    table.GetHorGridStyle().m_LinesPen.lopnWidth.x = 20;
    table.GetVerGridStyle().m_nType = 2;
}

int CReportFile::Write(CTable& table, int headerRows, const std::string& path, std::string& error,
                       int pageWidth, int pageHeight)
{
    const CChartFile::Kind kind = CChartFile::KindOf(path);
    // An unknown type is refused here, before any output is begun.
    if (kind == CChartFile::KindUnknown) {
        error = "'" + path + "': unknown output type (use .png, .svg or .pdf)";
        return 0;
    }
    CTableReport report(table);
    report.m_nHeaderRows = headerRows;
    if (pageWidth > 0 && pageHeight > 0) {
        report.m_nPageWidth = pageWidth;
        report.m_nPageHeight = pageHeight;
        // A tenth of the shorter side, at most 54 points: a page of 300 by 400 gets 30.
        report.m_nMargin = std::min(54, std::min(pageWidth, pageHeight) / 10);
    }
    // Set inside the callback and returned if the whole write succeeds.
    int pages = 0;
    const bool ok = CChartFile::WriteAtomically(
        path,
        [&](const std::string& temp) {
            if (kind == CChartFile::KindPdf) {
                pages = report.WritePdf(temp.c_str());
                return pages > 0;
            }
            // Points to pixels at 96 per inch. Multiplying first matters in whole numbers, where
            // 96 / 72 alone would be 1; 595 points become 793 pixels.
            const int w = report.m_nPageWidth * 96 / 72;
            const int h = report.m_nPageHeight * 96 / 72;
            CDC dc;
            if (kind == CChartFile::KindSvg) {
                if (!dc.CreateSvgDC(temp.c_str(), w, h))
                    return false;
                dc.StartDoc("report");
                dc.StartPage();
                report.PrepareDC(&dc);
                // Counts all pages although page 1 alone is drawn, so the caller can tell that the
                // report goes on.
                pages = report.CountPages(&dc);
                report.DrawPage(&dc, 1);
                dc.EndPage();
                return dc.EndDoc() > 0;
            }
            dc.CreateCompatibleDC(nullptr);
            CBitmap bmp;
            if (!bmp.CreateCompatibleBitmap(&dc, w, h))
                return false;
            {
                // The block ends the bitmap's selection before the bitmap is saved below.
                vrk::gdi::SelectedObject useBitmap(dc, &bmp);
                dc.SetAntialias(TRUE);
                report.PrepareDC(&dc);
                pages = report.CountPages(&dc);
                report.DrawPage(&dc, 1);
            }
            return bmp.Save(temp.c_str()) != FALSE;
        },
        error);
    return ok ? pages : 0;
}
