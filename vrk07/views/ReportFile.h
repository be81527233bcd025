// Report tables of columns of numbers, and their files: the whole report as a PDF of as
// many pages as the rows need, or its first page as PNG or SVG.
//
//     CTable table;
//     CReportFile::FillTable(table, "Load test", {"Settlement", "Load"}, {"mm", "kN"}, {&x, &y});
//     std::string error;
//     int pages = CReportFile::Write(table, 2, "report.pdf", error); // 0 on failure
#pragma once

#include <vrk07/platform/core/Api.h>

#include <string>
#include <vector>

class CTable;

class VRK07_API CReportFile
{
public:
    // A header row of names, a row of units when any column has one (written as m^2, kN/m^3:
    // the table raises what follows a caret), then one row per value, numbers right-aligned
    // with six significant digits. Columns of different lengths leave cells empty.
    static void FillTable(CTable& table, const std::string& title,
                          const std::vector<std::string>& names,
                          const std::vector<std::string>& units,
                          const std::vector<const std::vector<double>*>& columns);

    // The header rows FillTable made (1 or 2).
    static int HeaderRows(const std::vector<std::string>& units);

    // Writes the report by the path's extension (.pdf all pages, .png and .svg the first)
    // through a temporary file; the number of pages of the report, 0 with error set. Pages
    // are A4 unless a size in points is given (a PNG or SVG has 4/3 pixels per point).
    static int Write(CTable& table, int headerRows, const std::string& path, std::string& error,
                     int pageWidth = 0, int pageHeight = 0);
};
