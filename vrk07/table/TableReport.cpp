/*
 * Splits a table into pages and draws, counts or exports them. Measure works out the page
 * geometry, the rows per page and the page count from the table font on the given context;
 * CountPages and DrawPage both start from it, so they agree as long as context and table stay the
 * same. DrawPage copies the rows of one page into a temporary table and lets that table draw
 * itself, then adds the footer. WritePdf runs these steps over a PDF context, while the text
 * exports bypass pages and read the cells through CellText.
 */
#include <vrk07/table/TableReport.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/table/Table.h>
#include <vrk07/table/detail/TableText.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int kTwipsPerPoint = 20;

// The product is formed in 64 bits and clamped, so an oversized page setting saturates instead of
// wrapping. A width of 595 points gives 11900.
int Twips(int points)
{
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(points) * kTwipsPerPoint, INT_MIN, INT_MAX));
}

} // namespace

CTableReport::CTableReport(CTable& table)
    : m_nPageWidth(595), m_nPageHeight(842), m_nMargin(54), m_nHeaderRows(table.GetFixedRows()),
      m_Table(table)
{
}

CTableReport::~CTableReport() = default;

void CTableReport::PrepareDC(CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    pDC->SetMapMode(MM_TWIPS);
    // The viewport origin is given in device units, whose y runs downward, so the device height
    // puts logical y = 0 on the bottom edge.
    pDC->SetViewportOrg(0, pDC->GetDeviceSize().cy);
}

CTableReport::Layout CTableReport::Measure(CDC* pDC)
{
    Layout l;
    const int margin = std::max(m_nMargin, 0);
    // With y pointing up, top is the larger value: the default page gives left 1080, top 15760,
    // right 10820 and bottom 1080.
    l.table = CRect(Twips(margin), Twips(m_nPageHeight - margin), Twips(m_nPageWidth - margin),
                    Twips(margin));

    vrk::gdi::DCSaver saver(pDC);
    CFont font;
    vrk::table::CreateTableFont(pDC, font, m_Table.m_nFontPoints, m_Table.m_bScaleFont,
                                m_Table.m_nUnitsPerPoint);
    pDC->SelectObject(&font);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    l.line = tm.tmHeight + tm.tmExternalLeading;
    // The row step of rows that follow the font, as the table fits its height.
    l.step = (100 / vrk::table::FontPercent(m_Table.m_nFontPercent)) * l.line;

    l.gridsTop = l.table.top;
    if (!m_Table.m_strTitle.IsEmpty()) {
        const CSize extent = pDC->GetTextExtent(m_Table.m_strTitle);
        // The title takes its own height plus an eighth of it above and below, each eighth rounded
        // down: a height of 240 puts the grid 300 under the table's top.
        l.gridsTop = l.table.top - 2 * (extent.cy / 8) - extent.cy;
    }
    // The font must be out of the context before it is deleted, hence Restore first; the footer
    // code in DrawPage keeps the same order.
    saver.Restore();
    font.DeleteObject();

    const int rows = std::max(m_Table.GetRows(), 0);
    l.headerRows = std::clamp(m_nHeaderRows, 0, rows);
    // Rows end above the footer, which takes two lines over the bottom margin.
    const long long room = static_cast<long long>(l.gridsTop) - (l.table.bottom + 2LL * l.line);
    // Without a title and with a line and step of 240, the default page leaves 15760 - (1080 +
    // 480) = 14200, which holds 59 rows; one header row leaves 58 for data.
    long long fit = l.step > 0 ? room / l.step : LLONG_MAX;
    // Every page shows at least one row of data, so the page count stays
    // bounded by the rows even when the header alone fills a page.
    fit = std::max<long long>(fit - l.headerRows, 1);
    l.rowsPerPage = static_cast<int>(std::min<long long>(fit, INT_MAX));
    const int data = rows - l.headerRows;
    // Rounds up: 99 data rows at 58 a page give 156 / 58 = 2 pages. A table without data rows
    // still gets one page.
    l.pages = std::max(1, (data + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

int CTableReport::CountPages(CDC* pDC)
{
    return pDC != nullptr ? Measure(pDC).pages : 0;
}

void CTableReport::DrawPage(CDC* pDC, int nPage)
{
    if (pDC == nullptr) {
        return;
    }
    // Measured anew for each page, because the split depends on the font of the context being
    // drawn on. A page number outside 1 to l.pages draws nothing, not even a footer.
    const Layout l = Measure(pDC);
    if (nPage < 1 || nPage > l.pages) {
        return;
    }
    const int rows = std::max(m_Table.GetRows(), 0);
    const int cols = std::max(m_Table.GetCols(), 0);
    // With 100 rows, one header row and 58 data rows a page, page 2 starts at row 59 and ends
    // before row 100, so it holds 1 + 41 = 42 rows.
    const int first = l.headerRows + (nPage - 1) * l.rowsPerPage; // 0-based, first data row
    const int last = std::min(rows, first + l.rowsPerPage);       // one past
    const int pageRows = l.headerRows + std::max(last - first, 0);

    // The rows are copied into a table of their own, so fitting the height and moving the frame
    // leave the report's table as it is.
    CTable page;
    page.m_nFontPoints = m_Table.m_nFontPoints;
    page.m_bScaleFont = m_Table.m_bScaleFont;
    page.m_nUnitsPerPoint = m_Table.m_nUnitsPerPoint;
    page.m_nFontPercent = m_Table.m_nFontPercent;
    page.m_nLayoutMode = 1;
    page.m_HorGrid = m_Table.m_HorGrid;
    page.m_VerGrid = m_Table.m_VerGrid;
    page.m_TableWnd = m_Table.m_TableWnd;
    page.m_strTitle = m_Table.m_strTitle;

    const CRect gridsRect(l.table.left, l.gridsTop, l.table.right, l.table.bottom);
    if (cols >= 1 && pageRows >= 1) {
        page.CreateTable(l.table, gridsRect, m_Table.m_strTitle, cols, pageRows, 0x24);
        for (int c = 0; c < cols && c < m_Table.m_ColWidths.GetSize(); ++c) {
            page.m_ColWidths[c] = m_Table.m_ColWidths[c];
            // A column beyond the end of the style list takes the style of the first column.
            page.m_ColStyles[c] = m_Table.m_ColStyles[c < m_Table.m_ColStyles.GetSize() ? c : 0];
        }
        for (int r = 0; r < pageRows; ++r) {
            // The header rows come from the top of the table on every page, the rest from this
            // page's block: with one header row and first = 59, page row 3 reads source row 61.
            const int source = r < l.headerRows ? r : first + (r - l.headerRows);
            for (int c = 0; c < cols; ++c) {
                CCellObj* from = m_Table.GetCell(source, c);
                CCellObj* to = page.GetCell(r, c);
                if (from != nullptr && to != nullptr) {
                    to->m_strText = from->m_strText;
                    to->m_nDrawFormat = from->m_nDrawFormat;
                }
            }
        }
        vrk::gdi::DCSaver saver(pDC); // fitting leaves the table font selected
        page.FitTableHeight(pDC);
        // A text stands an eighth of its height below its row's top, so the
        // last row reaches below the fitted bottom: the frame and the column
        // lines go a quarter line further to clear it.
        CRect& tableRect = page.GetTableRect();
        CRect& grids = page.GetGridsRect();
        // Subtracting moves the edge down the page, since y points up. Both rectangles are
        // references into the page table, so Draw sees the change.
        tableRect.bottom -= l.line / 4;
        grids.bottom = tableRect.bottom;
    } else {
        page.SetTableRect(CRect(l.table.left, l.table.top, l.table.right, l.gridsTop), gridsRect);
    }
    page.Draw(pDC);

    // The footer, centred over the bottom margin.
    vrk::gdi::DCSaver saver(pDC);
    CFont font;
    vrk::table::CreateTableFont(pDC, font, m_Table.m_nFontPoints, m_Table.m_bScaleFont,
                                m_Table.m_nUnitsPerPoint);
    pDC->SelectObject(&font);
    CString footer;
    footer.Format("Page %d of %d", nPage, l.pages);
    const CSize extent = pDC->GetTextExtent(footer);
    const int mid = static_cast<int>((static_cast<long long>(l.table.left) + l.table.right) / 2);
    // The text starts one line above the bottom margin; aligned at its top, it fills the lower of
    // the two lines that Measure keeps free of rows.
    pDC->TextOut(mid - extent.cx / 2, l.table.bottom + l.line, footer);
    saver.Restore();
    font.DeleteObject();
}

// The pages are counted before the document starts, since every footer needs the total. A page
// that fails to start or end aborts the whole document, and the count is returned only once EndDoc
// has succeeded.
int CTableReport::WritePdf(LPCTSTR lpszPath)
{
    CDC dc;
    if (lpszPath == nullptr || !dc.CreatePdfDC(lpszPath, m_nPageWidth, m_nPageHeight, 72)) {
        return 0;
    }
    PrepareDC(&dc);
    const int pages = CountPages(&dc);
    if (dc.StartDoc(m_Table.m_strTitle) <= 0) {
        return 0;
    }
    for (int p = 1; p <= pages; ++p) {
        if (dc.StartPage() <= 0) {
            dc.AbortDoc();
            return 0;
        }
        // The page space is set again for each page, so that drawing does not depend on the
        // mapping surviving StartPage.
        PrepareDC(&dc);
        DrawPage(&dc, p);
        if (dc.EndPage() <= 0) {
            dc.AbortDoc();
            return 0;
        }
    }
    return dc.EndDoc() > 0 ? pages : 0;
}

// Row and column are 1-based here, as the exporters pass them, unlike the 0-based GetCell calls in
// DrawPage.
CString CTableReport::CellText(int row, int col)
{
    // Blanks that only pad a cell on the page mean nothing to a reader.
    CString text = vrk::table::VisibleText(m_Table.GetText(row, col, 0));
    text.Trim();
    return text;
}

CString CTableReport::ConvertToText()
{
    return vrk::table::FixedWidthText(m_Table.m_strTitle, m_Table.GetRows(), m_Table.GetCols(),
                                      [this](int r, int c) { return CellText(r, c); });
}

CString CTableReport::ConvertToCsv()
{
    return vrk::table::CsvText(m_Table.GetRows(), m_Table.GetCols(),
                               [this](int r, int c) { return CellText(r, c); });
}
