// CTableReport: a report table printed on pages. Each page is a twentieth-of-
// a-point space whose y axis points up (MM_TWIPS, origin at the bottom-left
// corner), the table's own space; rows that do not fit continue on the next
// page, which repeats the title and the header rows, and every page carries
// "Page n of m" in its footer.
//
//     CTableReport report(table);
//     report.m_nHeaderRows = 1;
//     int pages = report.WritePdf("soil.pdf");     // 0 when it could not be written
//
//     CDC dc; dc.CreateImageDC(...);                // or any other context
//     report.PrepareDC(&dc);
//     report.DrawPage(&dc, 2);
//
// The pages are drawn by the table's own drawing (frame, title, alignment,
// superscripts, lines), with rows that follow the table font whatever the
// table's layout mode: a page has no fixed number of rows to fill. The font
// is made for each page's context from the table's point size.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

class CDC;
class CTable;

class VRK07_API CTableReport
{
public:
    explicit CTableReport(CTable& table);
    ~CTableReport();
    CTableReport(const CTableReport&) = delete;
    CTableReport& operator=(const CTableReport&) = delete;

    int m_nPageWidth;  // points; A4 by default
    int m_nPageHeight; // points
    int m_nMargin;     // points, on every side
    int m_nHeaderRows; // rows repeated at the top of every page; the table's fixed rows at first

    // Sets the page space on a context: MM_TWIPS with the origin at the
    // bottom-left of its output.
    void PrepareDC(CDC* pDC);
    // Pages needed on a prepared context (at least 1).
    int CountPages(CDC* pDC);
    // Draws page nPage (1-based) of the report on a prepared context.
    void DrawPage(CDC* pDC, int nPage);
    // The whole report as a PDF; the number of pages written, 0 on failure.
    int WritePdf(LPCTSTR lpszPath);

    // The table as fixed-width text and as CSV (RFC 4180, no title line),
    // with the texts as a reader sees them: m^2 stays m^2, a trailing caret,
    // which draws nothing, is left out, and so are blanks around a text.
    CString ConvertToText();
    CString ConvertToCsv();

private:
    struct Layout
    {
        int line = 0;     // height plus external leading of the table font
        int step = 0;     // row step (positive: rows advance downward by it)
        CRect table;      // the table's rectangle on a page before fitting
        int gridsTop = 0; // below the title
        int headerRows = 0;
        int rowsPerPage = 1; // data rows after the header
        int pages = 1;
    };
    Layout Measure(CDC* pDC);
    CString CellText(int row, int col);

    CTable& m_Table;
};
