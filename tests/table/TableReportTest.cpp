// Reports: a table continued over pages with the title and header rows on
// each, the page footer, the PDF, and the exports with markup stripped.
#include "table/TableTestSupport.h"

#include <vrk07/table/Table.h>
#include <vrk07/table/TableReport.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using table_test::SyntheticFonts;
using table_test::Text;
using table_test::TwipsDC;

namespace {

constexpr int kLine = 180; // the synthetic 9-point line in twips

// A header row and `data` rows r1, r2, ... in two columns.
void Fill(CTable& table, int data, const char* title = "Report")
{
    table.CreateTable(CRect(0, 1000, 1000, 0), CRect(0, 1000, 1000, 0), title, 2, data + 1, 0x24);
    table.SetText(1, 1, "Name");
    table.SetText(1, 2, "A m^2");
    for (int r = 1; r <= data; ++r) {
        table.SetText(r + 1, 1, ("r" + std::to_string(r)).c_str());
        table.SetText(r + 1, 2, std::to_string(r * 10).c_str());
    }
}

class TableReportPages : public ::testing::Test
{
protected:
    TableReportPages() : report(table)
    {
        // The 8.5 x 11 inch page of the recording context, half-inch margins.
        report.m_nPageWidth = 612;
        report.m_nPageHeight = 792;
        report.m_nMargin = 36;
        report.m_nHeaderRows = 1;
    }
    std::vector<Text> Page(int n)
    {
        rec.Clear();
        report.PrepareDC(&rec.dc);
        report.DrawPage(&rec.dc, n);
        return rec.Texts();
    }

    SyntheticFonts synthetic;
    TwipsDC rec;
    CTable table;
    CTableReport report;
};

// The page: the table from 720 to 11520 across and from 15120 down to 720;
// the title takes 2 x 22 + 180, so the rows start at 14896 and may go down to
// 720 + 2 lines: 76 rows, one of them the header.
constexpr int kGridsTop = 15120 - 224;
constexpr int kRowsPerPage = 75;

TEST_F(TableReportPages, RowsContinueWithTitleAndHeaderRepeated)
{
    Fill(table, 100);
    report.PrepareDC(&rec.dc);
    ASSERT_EQ(report.CountPages(&rec.dc), 2);

    std::map<std::string, int> seen;
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        int titles = 0, headers = 0, footers = 0;
        int lowest = INT32_MAX;
        for (const Text& t : Page(page)) {
            if (t.text == "Report") {
                ++titles;
                EXPECT_EQ(t.at.y, 15120 - 22);
            } else if (t.text == "Name") {
                ++headers;
                EXPECT_EQ(t.at, CPoint(720, kGridsTop - kLine / 8));
            } else if (t.text.rfind("Page ", 0) == 0) {
                ++footers;
                EXPECT_EQ(t.text, "Page " + std::to_string(page) + " of 2");
                EXPECT_EQ(t.at.y, 720 + kLine);
            } else if (t.text[0] == 'r') {
                ++seen[t.text];
                lowest = std::min(lowest, t.at.y);
            }
        }
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(headers, 1);
        EXPECT_EQ(footers, 1);
        // Every row ends above the footer's two lines.
        EXPECT_GE(lowest - kLine, 720 + 2 * kLine);
    }
    ASSERT_EQ(seen.size(), 100u);
    for (const auto& [text, count] : seen) {
        EXPECT_EQ(count, 1) << text;
    }

    // Page 2 starts right under the header with the first row page 1 left out.
    const auto second = Page(2);
    const auto first =
        std::find_if(second.begin(), second.end(), [](const Text& t) { return t.text == "r76"; });
    ASSERT_NE(first, second.end());
    EXPECT_EQ(first->at, CPoint(720, kGridsTop - kLine - kLine / 8));
}

TEST_F(TableReportPages, FramedAndLinedLikeTheTable)
{
    Fill(table, 100);
    table.GetWindowStyle().m_bBorder = 1;
    table.m_HorGrid.m_nType = 1;
    table.m_HorGrid.m_nIndex = 1;
    table.m_VerGrid.m_nType = 2;
    Page(2);
    // 26 rows on the last page: the frame ends with them.
    const auto frames = rec.Recording().ItemsOf("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(CPoint(frames[0]->logical[0]), CPoint(720, 15120));
    // A quarter line below the last row clears its text.
    const int bottom = kGridsTop - 26 * kLine - kLine / 4;
    EXPECT_EQ(CPoint(frames[0]->logical[1]), CPoint(11520, bottom));
    const auto lines = rec.Lines();
    ASSERT_EQ(lines.size(), 3u); // the header separator, two column edges
    EXPECT_EQ(lines[0].from, CPoint(720, kGridsTop - kLine));
    EXPECT_EQ(lines[2].from, CPoint(11520, bottom));
    EXPECT_EQ(lines[2].to, CPoint(11520, kGridsTop));
}

TEST_F(TableReportPages, PageCountsAtTheEdges)
{
    struct
    {
        int data, header;
        int pages;
    } cases[] = {
        {kRowsPerPage, 1, 1},
        {kRowsPerPage + 1, 1, 2},
        {3 * kRowsPerPage, 1, 3},
        {0, 1, 1},
        {10, 0, 1},
        // A header taller than the page still moves on by a row a page.
        {4, 80, 1},
        {90, 85, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << " rows, header " << c.header);
        Fill(table, c.data);
        report.m_nHeaderRows = c.header;
        report.PrepareDC(&rec.dc);
        EXPECT_EQ(report.CountPages(&rec.dc), c.pages);
    }
}

TEST_F(TableReportPages, EmptyTableGivesOnePageWithTitleAndFooter)
{
    CTable empty;
    empty.m_strTitle = "Nothing";
    CTableReport blank(empty);
    blank.PrepareDC(&rec.dc);
    EXPECT_EQ(blank.CountPages(&rec.dc), 1);
    rec.Clear();
    blank.DrawPage(&rec.dc, 1);
    blank.DrawPage(&rec.dc, 2); // no such page
    const auto drawn = rec.Texts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Nothing");
    EXPECT_EQ(drawn[1].text, "Page 1 of 1");
}

TEST(TableReportExport, MarkupStrippedForReaders)
{
    CTable table;
    table.CreateTable(CRect(0, 100, 100, 0), CRect(0, 100, 100, 0), "Loads", 3, 2, 0x24);
    const char* texts[2][3] = {{"Item", "Unit", "Value"}, {" gamma", "kN/m^3 ", "1,5^"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            table.SetText(r + 1, c + 1, texts[r][c]);
        }
    }
    CTableReport report(table);
    EXPECT_EQ(report.ConvertToCsv().str(), "Item,Unit,Value\r\ngamma,kN/m^3,\"1,5\"\r\n");
    EXPECT_EQ(report.ConvertToText().str(), "         Loads\r\n"
                                            "    Item    Unit   Value\r\n"
                                            "   gamma  kN/m^3     1,5\r\n");
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TableReportPdf, RealTextOnEveryPage)
{
    CTable table;
    Fill(table, 120, "Pile loads");
    table.SetText(5, 2, "kN/m^3");
    CTableReport report(table);
    report.m_nHeaderRows = 1;
    const std::string pdf = std::string(VRK07_BINARY_DIR) + "/table_report_test.pdf";
    const int pages = report.WritePdf(pdf.c_str());
    ASSERT_GE(pages, 2);
    EXPECT_EQ(Slurp(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(report.WritePdf("/nonexistent-folder/x.pdf"), 0);

    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const std::string txt = pdf + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + txt).c_str()), 0);
    const std::string text = Slurp(txt);
    for (const char* want : {"r1 ", "r120", "1200", "kN/m3", "Name"}) {
        EXPECT_NE(text.find(want), std::string::npos) << want;
    }
    for (int p = 1; p <= pages; ++p) {
        const std::string footer = "Page " + std::to_string(p) + " of " + std::to_string(pages);
        EXPECT_NE(text.find(footer), std::string::npos) << footer;
    }
    // The title on every page.
    int titles = 0;
    for (std::size_t at = text.find("Pile loads"); at != std::string::npos;
         at = text.find("Pile loads", at + 1)) {
        ++titles;
    }
    EXPECT_EQ(titles, pages);
    std::remove(txt.c_str());
}

} // namespace
