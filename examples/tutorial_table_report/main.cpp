// tutorial_table_report: a report table (CTable) of pile load test readings, laid out on A4
// pages by CTableReport and written as PDF, as a PNG of its first page and as CSV.
//
//     tutorial_table_report [output-folder]
//
// Writes tutorial_report.pdf, tutorial_report-1.png and tutorial_report.csv; exits 1 when a
// file could not be written or the CSV does not start with the header row.
#include <vrk07/vrk07.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    constexpr int kCols = 4;
    constexpr int kReadings = 21;

    // Rectangles in the table's own y-up space; the report puts it on its pages.
    CTable table;
    table.CreateTable(CRect(0, 16000, 11000, 1000), CRect(0, 16000, 11000, 1000),
                      "Static load test, pile P1", kCols, kReadings + 2, 0x26);
    const char* names[kCols] = {"Step", "Load", "Settlement", "Stiffness"};
    const char* units[kCols] = {"", "kN", "mm", "kN/mm"};
    for (int c = 1; c <= kCols; ++c) {
        table.SetText(1, c, names[c - 1]);
        table.SetText(2, c, units[c - 1]);
    }
    for (int i = 0; i < kReadings; ++i) {
        const double load = 125.0 * i;
        const double settlement = 0.0035 * load + 6.0 * std::pow(load / 2500.0, 3);
        CString s;
        s.Format("%d ", i);
        table.SetText(i + 3, 1, s);
        s.Format("%.0f ", load);
        table.SetText(i + 3, 2, s);
        s.Format("%.2f ", settlement);
        table.SetText(i + 3, 3, s);
        s.Format(i ? "%.0f " : "- ", i ? load / settlement : 0.0);
        table.SetText(i + 3, 4, s);
    }
    table.SetCellStyle(1, 2, 1, kCols, 0x25); // the two header rows centred
    table.m_nFontPoints = 11;
    table.GetWindowStyle().m_bBorder = 1; // a frame round the table
    table.GetHorGridStyle().m_nType = 1;  // one line under row 2, the header
    table.GetHorGridStyle().m_nIndex = 2;
    table.GetVerGridStyle().m_nType = 2; // lines between the columns

    CTableReport report(table);
    report.m_nHeaderRows = 2; // repeated at the top of every page
    const std::string pdf = dir + "/tutorial_report.pdf";
    const int pages = report.WritePdf(pdf.c_str());
    if (pages == 0) {
        std::fprintf(stderr, "tutorial_table_report: could not write %s\n", pdf.c_str());
        return 1;
    }
    std::printf("%s (%d page%s)\n", pdf.c_str(), pages, pages == 1 ? "" : "s");

    // The first page as a picture at 96 dpi: any context can take the pages.
    CDC dc;
    dc.CreateImageDC(report.m_nPageWidth * 96 / 72, report.m_nPageHeight * 96 / 72);
    dc.SetAntialias(TRUE);
    report.PrepareDC(&dc);
    report.DrawPage(&dc, 1);
    const std::string png = dir + "/tutorial_report-1.png";
    if (!dc.SaveImage(png.c_str())) {
        std::fprintf(stderr, "tutorial_table_report: could not write %s\n", png.c_str());
        return 1;
    }
    std::printf("%s\n", png.c_str());

    const std::string csvPath = dir + "/tutorial_report.csv";
    const std::string csv = report.ConvertToCsv().str();
    std::ofstream(csvPath, std::ios::binary) << csv;
    std::printf("%s\n", csvPath.c_str());
    if (csv.rfind("Step,Load,Settlement,Stiffness", 0) != 0) {
        std::fprintf(stderr, "tutorial_table_report: the CSV starts with \"%s\"\n",
                     csv.substr(0, csv.find('\n')).c_str());
        return 1;
    }
    return 0;
}
