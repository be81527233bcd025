// The text side of report tables: style keywords, the caret superscript, the
// table font and the fixed-width and CSV exports.
#include "table/TableTestSupport.h"

#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/table/Table.h>
#include <vrk07/table/detail/TableText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using table_test::SyntheticFonts;
using table_test::TwipsDC;
using vrk::table::ApplyStyleKeyword;

namespace {

// Value-initialised first, so italic, underline and strike-out start at 0; with the weight at 400,
// the tests can read 0 and 400 as untouched.
LOGFONT Font(LONG height, LONG width)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Courier New");
    return lf;
}

struct KeywordCase
{
    const char* style;
    LONG height, width; // before
    bool matches;
    LONG wantHeight, wantWidth, wantWeight;
    BYTE italic, underline, strikeOut;
};

TEST(TableStyleKeyword, ChangesOnlyWhatTheKeywordNames)
{
    // The two script keywords scale height and width alike to two thirds in integer arithmetic,
    // which drops the fraction and keeps the sign: width 7 gives 14 / 3 = 4, height 13 gives 26 /
    // 3 = 8. The other four keywords set a single field each.
    const KeywordCase cases[] = {
        {"SUPERSCRIPT", -12, 0, true, -8, 0, 400, 0, 0, 0},
        {"SUPERSCRIPT", -13, 7, true, -8, 4, 400, 0, 0, 0}, // -26 / 3 truncates to -8
        {"SUBSCRIPT", 13, 5, true, 8, 3, 400, 0, 0, 0},
        {"BOLD", 12, 0, true, 12, 0, 700, 0, 0, 0},
        {"ITALIC", 12, 0, true, 12, 0, 400, 1, 0, 0},
        {"UNDERLINE", 12, 0, true, 12, 0, 400, 0, 1, 0},
        {"STRIKEOUT", 12, 0, true, 12, 0, 400, 0, 0, 1},
        // Exact, whole and case-sensitive: nothing else is a keyword.
        {"bold", 12, 0, false, 12, 0, 400, 0, 0, 0},
        {"BOLD ITALIC", 12, 0, false, 12, 0, 400, 0, 0, 0},
        {"SUPER", -12, 0, false, -12, 0, 400, 0, 0, 0},
        {"SUPERSCRIPTS", -12, 0, false, -12, 0, 400, 0, 0, 0},
        {" BOLD", 12, 0, false, 12, 0, 400, 0, 0, 0},
        {"", 12, 0, false, 12, 0, 400, 0, 0, 0},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.style);
        LOGFONT lf = Font(c.height, c.width);
        EXPECT_EQ(ApplyStyleKeyword(lf, c.style), c.matches);
        EXPECT_EQ(lf.lfHeight, c.wantHeight);
        EXPECT_EQ(lf.lfWidth, c.wantWidth);
        EXPECT_EQ(lf.lfWeight, c.wantWeight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, c.strikeOut);
        EXPECT_STREQ(lf.lfFaceName, "Courier New");
    }
}

// The order of the members matters: the synthetic engine is switched on before the context and the
// font are made, and members are destroyed in reverse, so it is switched back last.
class TableTextDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LOGFONT lf = Font(180, 0); // a cell height of 12 pixels
        font.CreateFontIndirect(&lf);
        before = rec.dc.SelectObject(&font);
    }
    // The font is destroyed before the context, being declared after it, and a font should not be
    // deleted while it is still selected; the former font therefore goes back first.
    void TearDown() override { rec.dc.SelectObject(before); }

    SyntheticFonts synthetic;
    TwipsDC rec;
    CFont font;
    CFont* before = nullptr;
};

TEST_F(TableTextDrawing, FormattedTextKeepsThePlaceAndPutsTheFontBack)
{
    // Three calls on one context show that a style lasts for one call: the second text has weight
    // 400 again, and its height is 180 * 2 / 3 = 120. The lower-case keyword is not recognised,
    // yet its text is still drawn, in the plain font.
    vrk::table::FormattedTextOut(&rec.dc, 1500, 9000, "kN", "BOLD");
    vrk::table::FormattedTextOut(&rec.dc, 1500, 9000, "x", "SUPERSCRIPT");
    vrk::table::FormattedTextOut(&rec.dc, 1500, 9000, "y", "superscript");

    const auto texts = rec.Texts();
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& t : texts) {
        EXPECT_EQ(t.at, CPoint(1500, 9000)) << t.text;
    }
    EXPECT_EQ(texts[0].font.lfWeight, 700);
    EXPECT_EQ(texts[0].font.lfHeight, 180);
    EXPECT_EQ(texts[1].font.lfHeight, 120);
    EXPECT_EQ(texts[1].font.lfWeight, 400);
    EXPECT_EQ(texts[2].font.lfHeight, 180);
    EXPECT_EQ(rec.dc.GetCurrentFont(), &font);
}

TEST(TableTextSides, FormattedTextChangesTheFontOfTheMeasuringSide)
{
    // A print preview draws on one context and measures on another; each
    // still holds a font of its own when the table gets them.
    SyntheticFonts synthetic;
    TwipsDC out;
    CDC attr;
    ASSERT_TRUE(attr.CreateRecordingDC(100, 100, 96));
    LOGFONT screen = Font(120, 0);
    LOGFONT printer = Font(-300, 0);
    std::strcpy(printer.lfFaceName, "Arial");
    CFont screenFont, printerFont;
    screenFont.CreateFontIndirect(&screen);
    printerFont.CreateFontIndirect(&printer);
    // Selecting by raw handle gives the two contexts different fonts, height 120 on the output
    // side and -300 in Arial on the measuring side, so the drawn font shows which one the style
    // was derived from.
    HGDIOBJ outBefore = ::SelectObject(out.dc.m_hDC, screenFont.GetSafeHandle());
    HGDIOBJ attrBefore = ::SelectObject(attr.m_hDC, printerFont.GetSafeHandle());

    CDC split;
    split.SetOutputDC(out.dc.m_hDC);
    split.SetAttribDC(attr.m_hDC);
    CTable table;
    table.FormatedTextOut(&split, 100, 200, "x", "SUPERSCRIPT");
    table.FormatedTextOut(&split, 100, 200, "y", "BOLD");
    split.ReleaseOutputDC();
    split.ReleaseAttribDC();

    const auto drawn = out.Texts();
    ASSERT_EQ(drawn.size(), 2u);
    // Starting from the measuring font gives -300 * 2 / 3 = -200; the output font would have given
    // 80. The second text is back at -300, so the superscript height did not stay selected.
    EXPECT_EQ(drawn[0].font.lfHeight, -200);
    EXPECT_STREQ(drawn[0].font.lfFaceName, "Arial");
    EXPECT_EQ(drawn[1].font.lfHeight, -300);
    EXPECT_EQ(drawn[1].font.lfWeight, 700);
    EXPECT_STREQ(drawn[1].font.lfFaceName, "Arial");
    ::SelectObject(out.dc.m_hDC, outBefore);
    ::SelectObject(attr.m_hDC, attrBefore);
}

struct CaretCase
{
    const char* text;
    std::vector<std::string> runs; // what is drawn, in order
    std::vector<int> dx;           // x of each run from the cell position
    std::vector<LONG> heights;     // font height of each run
};

TEST_F(TableTextDrawing, CaretRaisesWhatFollowsIt)
{
    // The table font advances 90 units a character; the superscript is drawn
    // at two thirds of its height, right after the part before the caret.
    const CaretCase cases[] = {
        {"m^2", {"m", "2"}, {0, 90}, {180, 120}},
        {"kN/m^3", {"kN/m", "3"}, {0, 360}, {180, 120}},
        {"m^", {"m"}, {0}, {180}},
        {"^2", {"2"}, {0}, {120}},
        {"^", {}, {}, {}},
        {"a^b^c", {"a", "b^c"}, {0, 90}, {180, 120}},
        {"m2", {"m2"}, {0}, {180}},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.text);
        rec.Clear();
        // The text is split at the first caret, and later carets are drawn as text: a^b^c gives a
        // and b^c. An empty part draws nothing. In kN/m^3 the four characters before the caret
        // advance 4 * 90 = 360, which is where the 3 begins.
        vrk::table::CaretTextOut(&rec.dc, 3000, 12000, c.text);
        const auto texts = rec.Texts();
        ASSERT_EQ(texts.size(), c.runs.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.runs[i]);
            EXPECT_EQ(texts[i].at, CPoint(3000 + c.dx[i], 12000));
            EXPECT_EQ(texts[i].font.lfHeight, c.heights[i]);
            // Top edges aligned: the raised text shares the top of the line.
            EXPECT_DOUBLE_EQ(texts[i].top, texts[0].top);
        }
        EXPECT_EQ(rec.dc.GetCurrentFont(), &font);
    }
}

struct FontCase
{
    int points;
    int scale;
    int extent; // vertical viewport extent
    LONG wantHeight;
    int wantReturn;
};

TEST(TableFont, HeightFromPointsScaledByResolutionOverExtent)
{
    // The height starts as -(points * 20), so 10 points give -200. Scale 0 leaves it there
    // whatever the extent; scale 1 multiplies it by 96 / extent, so 9 points at extent -192 give
    // -180 * 96 / -192 = 90. The return value is the height with its sign turned.
    const FontCase cases[] = {
        {10, 0, -96, -200, 200},
        {10, 1, 96, -200, 200},
        {10, 1, -96, 200, -200},
        {9, 1, -192, 90, -90}, // half the extent: half the height
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.extent);
        CDC dc;
        dc.CreateRecordingDC(200, 200, 96);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1440, 1440);
        dc.SetViewportExt(96, c.extent);
        CFont font;
        EXPECT_EQ(vrk::table::CreateTableFont(&dc, font, c.points, c.scale, 20), c.wantReturn);
        LOGFONT lf{};
        ASSERT_NE(font.GetLogFont(&lf), 0);
        EXPECT_EQ(lf.lfHeight, c.wantHeight);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_EQ(lf.lfPitchAndFamily, 0x30);
        EXPECT_STREQ(lf.lfFaceName, "Courier New");
    }
}

TEST(TableFont, RemadeFontReplacesTheOldOne)
{
    CDC dc;
    dc.CreateRecordingDC(200, 200, 96);
    CFont font;
    vrk::table::CreateTableFont(&dc, font, 9, 0, 20);
    vrk::table::CreateTableFont(&dc, font, 12, 0, 20);
    LOGFONT lf{};
    ASSERT_NE(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -240);
}

TEST(TableFont, DescriptionKeepsEverythingButTheScaledHeight)
{
    LOGFONT desc = Font(-20, 3);
    desc.lfWeight = 700;
    std::strcpy(desc.lfFaceName, "Arial");
    // Scale 0 keeps the described height; scale 1 multiplies it by 96 / extent, so extent -96
    // turns -20 into 20. The width stays 3 throughout.
    struct
    {
        int scale, extent;
        LONG want;
    } cases[] = {{0, -96, -20}, {1, 96, -20}, {1, -96, 20}};
    for (const auto& c : cases) {
        CDC dc;
        dc.CreateRecordingDC(200, 200, 96);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportExt(96, c.extent);
        CFont font;
        vrk::table::CreateTableFont(&dc, font, &desc, c.scale);
        LOGFONT lf{};
        ASSERT_NE(font.GetLogFont(&lf), 0);
        EXPECT_EQ(lf.lfHeight, c.want);
        EXPECT_EQ(lf.lfWidth, 3);
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
}

// Rows and columns count from 1, as the exports pass them, hence the - 1 on both. There is no
// bounds check, so a grid must be at least as large as the counts given to the export.
CString Cell(const std::vector<std::vector<const char*>>& rows, int r, int c)
{
    return rows[r - 1][c - 1];
}

TEST(TableTextExport, FixedWidthByteForByte)
{
    const std::vector<std::vector<const char*>> grid = {{"1", "22"}, {"333", "4"}};
    const auto text = [&](int r, int c) { return Cell(grid, r, c); };
    // Cells are right-aligned in the widest cell of the whole table plus two: 333 makes 3 + 2 = 5,
    // for the second column as well. The title is right-aligned in half the sum of table width and
    // title length, (10 + 1) / 2 = 5, which centres it.
    EXPECT_EQ(vrk::table::FixedWidthText("T", 2, 2, text).str(), "    T\r\n"
                                                                 "    1   22\r\n"
                                                                 "  333    4\r\n");
    // A title wider than the table stands as it is; markup stays as stored.
    const std::vector<std::vector<const char*>> units = {{"m^2"}};
    EXPECT_EQ(vrk::table::FixedWidthText("Section areas", 1, 1,
                                         [&](int r, int c) { return Cell(units, r, c); })
                  .str(),
              "Section areas\r\n"
              "  m^2\r\n");
}

TEST(TableTextExport, EmptyTablesStillGiveTheTitleLine)
{
    const auto none = [](int, int) { return CString(); };
    EXPECT_EQ(vrk::table::FixedWidthText("Title", 0, 0, none).str(), "Title\r\n");
    // Two empty columns are two characters wide each; the title field is (4 + 1) / 2.
    EXPECT_EQ(vrk::table::FixedWidthText("T", 1, 2, none).str(), " T\r\n    \r\n");
}

TEST(TableTextExport, VisibleTextDropsOnlyTheCaretThatDrawsNothing)
{
    // A caret goes only when it is the last character, matching what CaretTextOut draws for m^ and
    // ^. A caret with text after it stays, so the export still shows where the raised part begins.
    const std::pair<const char*, const char*> cases[] = {
        {"m^2", "m^2"}, {"m^", "m"}, {"^", ""}, {"^2", "^2"}, {"a^b^c", "a^b^c"}, {"abc", "abc"},
    };
    for (const auto& [in, want] : cases) {
        EXPECT_EQ(vrk::table::VisibleText(in).str(), want) << in;
    }
}

TEST(TableTextExport, CsvQuotesOnlyWhatNeedsIt)
{
    // A comma, a double quote or a line break (CR LF or LF alone) puts the field in quotes, and
    // quotes inside it are doubled; spaces and tabs do not.
    const std::pair<const char*, const char*> fields[] = {
        {"plain", "plain"},
        {"", ""},
        {" spaced ", " spaced "},
        {"1,5", "\"1,5\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"tab\there", "tab\there"},
    };
    for (const auto& [in, want] : fields) {
        EXPECT_EQ(vrk::table::CsvField(in).str(), want) << in;
    }
    // The empty last cell leaves a comma at the end of its row, and the last row ends in CR LF
    // like the first.
    const std::vector<std::vector<const char*>> grid = {{"Load", "kN/m^3"}, {"1,5", ""}};
    EXPECT_EQ(vrk::table::CsvText(2, 2, [&](int r, int c) { return Cell(grid, r, c); }).str(),
              "Load,kN/m^3\r\n\"1,5\",\r\n");
}

} // namespace
