// A soil-profile report over two pages: 60 layers with their depth, unit
// weight (kN/m^3), pile section area (m^2) and strength, two header rows
// with names and units, a separator under the header, vertical lines, a
// frame and a title. Writes table_report.pdf, one PNG per page, and the
// table as text and as CSV into the folder given (the current one by
// default).
//
//     table_report [output-folder]
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/table/Table.h>
#include <vrk07/table/TableReport.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kLayers = 60;
constexpr int kCols = 7;

void FillTable(CTable& table)
{
    table.CreateTable(CRect(0, 16000, 11000, 1000), CRect(0, 16000, 11000, 1000),
                      "Soil profile and pile section, borehole BH-07", kCols, kLayers + 2, 0x24);

    const char* names[kCols] = {"No.", "Soil", "Top", "Bottom", "Unit weight", "Area", "Cohesion"};
    const char* units[kCols] = {"", "", "m", "m", "kN/m^3", "m^2", "kN/m^2"};
    for (int c = 0; c < kCols; ++c) {
        table.SetText(1, c + 1, names[c]);
        table.SetText(2, c + 1, units[c]);
    }
    const char* soils[] = {"Clay", "Silty clay", "Sand", "Gravelly sand", "Silt", "Peat"};
    const double weights[] = {18.5, 19.0, 17.5, 20.5, 18.0, 11.0};
    const double cohesion[] = {25.0, 15.0, 0.0, 0.0, 8.0, 5.0};
    double top = 0.0;
    for (int i = 0; i < kLayers; ++i) {
        const int row = i + 3;
        const int kind = (i * 7 + i / 5) % 6;
        const double thickness = 0.4 + 0.1 * ((i * 3) % 9);
        // Texts stand right at the column edges; a blank on the aligned side
        // keeps them off the lines.
        CString s;
        s.Format("%d", i + 1);
        table.SetText(row, 1, s);
        s.Format(" %s", soils[kind]);
        table.SetText(row, 2, s);
        s.Format("%.2f ", top);
        table.SetText(row, 3, s);
        s.Format("%.2f ", top + thickness);
        table.SetText(row, 4, s);
        s.Format("%.1f ", weights[kind] + 0.1 * (i % 4));
        table.SetText(row, 5, s);
        s.Format("%.4f ", 0.25 * M_PI * std::pow(0.6 + 0.05 * (i / 20), 2));
        table.SetText(row, 6, s);
        s.Format("%.1f ", cohesion[kind]);
        table.SetText(row, 7, s);
        top += thickness;
    }

    // Relative widths: numbers narrow, the soil name wide.
    const DWORD weightsOfCols[kCols] = {5, 14, 8, 8, 11, 9, 10};
    const DWORD styles[kCols] = {0x25, 0x24, 0x26, 0x26, 0x26, 0x26, 0x26};
    for (int c = 0; c < kCols; ++c) {
        table.SetColWidth(c + 1, weightsOfCols[c]);
        table.SetColumnStyle(c + 1, styles[c]);
    }
    // The header is centred over every column.
    table.SetCellStyle(1, 2, 1, kCols, 0x25);

    table.m_nFontPoints = 12;
    table.GetWindowStyle().m_bBorder = 1;
    table.GetHorGridStyle().m_nType = 1; // the separator under the header
    table.GetHorGridStyle().m_nIndex = 2;
    table.GetHorGridStyle().m_LinesPen.lopnWidth.x = 20; // a point
    table.GetVerGridStyle().m_nType = 2;
}

bool WriteText(const std::string& path, const CString& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text.str();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";

    CTable table;
    FillTable(table);
    CTableReport report(table);
    report.m_nHeaderRows = 2;

    const std::string pdf = dir + "/table_report.pdf";
    const int pages = report.WritePdf(pdf.c_str());
    if (pages == 0) {
        std::fprintf(stderr, "table_report: could not write %s\n", pdf.c_str());
        return 1;
    }
    std::printf("%s: %d pages\n", pdf.c_str(), pages);

    // The same pages as pictures, the classic way: a memory context like the
    // screen (96 pixels per inch) and a bitmap of the page's size.
    for (int p = 1; p <= pages; ++p) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dc, report.m_nPageWidth * 96 / 72,
                                   report.m_nPageHeight * 96 / 72);
        CBitmap* old = dc.SelectObject(&bmp);
        dc.SetAntialias(TRUE);
        report.PrepareDC(&dc);
        report.DrawPage(&dc, p);
        dc.SelectObject(old);
        const std::string png = dir + "/table_report-" + std::to_string(p) + ".png";
        if (!bmp.Save(png.c_str())) {
            std::fprintf(stderr, "table_report: could not write %s\n", png.c_str());
            return 1;
        }
        std::printf("%s\n", png.c_str());
    }

    if (!WriteText(dir + "/table_report.txt", report.ConvertToText()) ||
        !WriteText(dir + "/table_report.csv", report.ConvertToCsv())) {
        std::fprintf(stderr, "table_report: could not write the text exports\n");
        return 1;
    }
    return 0;
}
