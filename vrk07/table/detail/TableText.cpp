/*
 * Builds the fonts of a table, draws its cell texts and turns its contents into fixed-width text
 * or CSV. CaretTextOut splits a text at its first caret and hands the rest to FormattedTextOut,
 * which draws with a changed copy of the current font. Both therefore need the table font, made by
 * a CreateTableFont overload, to be selected beforehand. The exporters know nothing of the table:
 * they fetch each cell through a callback. Sizes and positions are computed in 64 bits and
 * saturated where they could leave the int range.
 */
#include <vrk07/table/detail/TableText.h>

#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/SelectedObject.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace vrk::table {

namespace {

// Two thirds in integers, truncating toward zero (0 stays 0).
LONG TwoThirds(LONG v)
{
    // Doubling in 64 bits cannot overflow. The sign is kept, so a character height of -100 becomes
    // -66.
    return static_cast<LONG>((2 * static_cast<long long>(v)) / 3);
}

int Saturate(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The description of the font selected in the context; a zeroed one (the
// platform's default font) when none can be read.
LOGFONT CurrentLogFont(CDC* pDC)
{
    LOGFONT lf{};
    CFont* current = pDC->GetCurrentFont();
    if (current == nullptr || current->GetLogFont(&lf) == 0) {
        // Cleared again, so that a failed read cannot leave a partly filled description behind.
        lf = LOGFONT{};
    }
    return lf;
}

// The description of the font selected on the attribute side, the side that
// measures the text; what the context reports when that side has none.
LOGFONT AttributeLogFont(CDC* pDC)
{
    LOGFONT lf{};
    const HGDIOBJ font = ::GetCurrentObject(pDC->m_hAttribDC, OBJ_FONT);
    if (font != nullptr && ::GetObject(font, sizeof lf, &lf) != 0) {
        return lf;
    }
    return CurrentLogFont(pDC);
}

// Scales a height in logical units per point to the device: pixels per inch
// over the viewport extent of the attribute side, as the classic table does.
int ScaleToDevice(CDC* pDC, int h)
{
    return MulDiv(h, pDC->GetDeviceCaps(LOGPIXELSY), pDC->GetViewportExt().cy);
}

void AppendRightAligned(std::string& out, const CString& text, long long width)
{
    // printf's "%<width>s": blanks before a shorter text, a longer one whole.
    const long long pad = width - text.GetLength();
    if (pad > 0) {
        out.append(static_cast<std::size_t>(pad), ' ');
    }
    out += text.str();
}

} // namespace

// The keywords exclude one another. Superscript and subscript shrink the font alike and move
// nothing, so the vertical place is up to the caller. A width of 0 stays 0, which leaves the
// choice of width to the font mapper.
bool ApplyStyleKeyword(LOGFONT& lf, const CString& style)
{
    const std::string_view s = style.view();
    if (s == "SUPERSCRIPT" || s == "SUBSCRIPT") {
        lf.lfHeight = TwoThirds(lf.lfHeight);
        lf.lfWidth = TwoThirds(lf.lfWidth);
    } else if (s == "BOLD") {
        lf.lfWeight = 700;
    } else if (s == "ITALIC") {
        lf.lfItalic = 1;
    } else if (s == "UNDERLINE") {
        lf.lfUnderline = 1;
    } else if (s == "STRIKEOUT") {
        lf.lfStrikeOut = 1;
    } else {
        return false;
    }
    return true;
}

void FormattedTextOut(CDC* pDC, long x, long y, const CString& text, const CString& style)
{
    if (pDC == nullptr) {
        return;
    }
    LOGFONT lf = AttributeLogFont(pDC);
    // The answer is ignored on purpose of the contract: an unknown style leaves the copy
    // unchanged, and the text is drawn in the same font as before.
    ApplyStyleKeyword(lf, style);
    CFont font;
    font.CreateFontIndirect(&lf); // without it the text goes out in the current font
    vrk::gdi::SelectedObject useFont(*pDC, &font);
    pDC->TextOut(Saturate(x), Saturate(y), text);
    // The old font goes back into the context first, because a font must not be deleted while it
    // is selected.
    useFont.Restore();
    font.DeleteObject();
}

void CaretTextOut(CDC* pDC, long x, long y, const CString& text)
{
    if (pDC == nullptr) {
        return;
    }
    // Only the first caret splits the text: "a^b^c" draws "a" and then "b^c" small, with the
    // second caret visible.
    const int caret = text.Find('^');
    if (caret < 0) {
        pDC->TextOut(Saturate(x), Saturate(y), text);
        return;
    }
    const CString before = text.Left(caret);
    const CString after = text.Mid(caret + 1);
    long w = 0;
    if (!before.IsEmpty()) {
        pDC->TextOut(Saturate(x), Saturate(y), before);
        // Measured while the normal font is still selected, so the superscript starts where that
        // part ends. For "^2" the width stays 0 and the superscript starts at x itself.
        w = pDC->GetTextExtent(before).cx;
    }
    if (!after.IsEmpty()) {
        // Both parts share the same y. With text aligned at its top, the smaller font hangs from
        // the same upper edge and so looks raised.
        FormattedTextOut(pDC, Saturate(static_cast<long long>(x) + w), y, after, "SUPERSCRIPT");
    }
}

// Without a context the font stays empty and only the unscaled height is returned. Ten points at
// 20 units each give 200.
int CreateTableFont(CDC* pDC, CFont& font, int points, int bScale, int unitsPerPoint)
{
    font.DeleteObject();
    int h = Saturate(static_cast<long long>(points) * unitsPerPoint);
    if (pDC == nullptr) {
        return h;
    }
    if (bScale != 0) {
        h = ScaleToDevice(pDC, h);
    }
    LOGFONT lf = CurrentLogFont(pDC);
    // A negative lfHeight asks for a character height, without internal leading; the returned
    // height keeps the opposite sign.
    lf.lfHeight = Saturate(-static_cast<long long>(h));
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = 400;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 0;
    lf.lfPitchAndFamily = 0x30;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    // The name is cut one short of the buffer, and the zeroed last byte keeps it terminated.
    std::strncpy(lf.lfFaceName, "Courier New", LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
    return h;
}

void CreateTableFont(CDC* pDC, CFont& font, const LOGFONT* desc, int bScale)
{
    font.DeleteObject();
    if (desc == nullptr) {
        return;
    }
    LOGFONT lf = *desc;
    // The sign is flipped for scaling and flipped back below, so without scaling a height of -200
    // comes out as -200. Negating in 64 bits keeps the smallest int from overflowing.
    int h = Saturate(-static_cast<long long>(lf.lfHeight));
    if (bScale != 0 && pDC != nullptr) {
        h = ScaleToDevice(pDC, h);
    }
    lf.lfHeight = Saturate(-static_cast<long long>(h));
    font.CreateFontIndirect(&lf);
}

int FontPercent(int percent)
{
    return percent > 0 ? percent : 66;
}

// Looks at the first caret, as CaretTextOut does: "5^" becomes "5", while "m^2" and "a^b^" come
// back whole.
CString VisibleText(const CString& text)
{
    const int caret = text.Find('^');
    if (caret >= 0 && caret == text.GetLength() - 1) {
        return text.Left(caret);
    }
    return text;
}

CString FixedWidthText(const CString& title, int rows, int cols, const CellText& text)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // The texts are read once; the widest decides every column.
    std::vector<CString> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    long long widest = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CString& cell = cells[static_cast<std::size_t>(r) * cols + c];
            // The callback counts from 1, the storage from 0. Keeping the texts means that each
            // cell is asked for once, although the width must be known before the first line is
            // written.
            cell = text(r + 1, c + 1);
            widest = std::max<long long>(widest, cell.GetLength());
        }
    }
    const long long field = widest + 2;
    const long long total = field * cols;
    const long long titleLength = title.GetLength();

    std::string out;
    if (total > titleLength) {
        // Right-aligning in half the sum centres the title: 4 characters over a table 14 wide end
        // at position 9, with 5 blanks on either side. A title at least as wide as the table
        // starts at the left edge.
        AppendRightAligned(out, title, (total + titleLength) / 2);
    } else {
        out += title.str();
    }
    out += "\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            AppendRightAligned(out, cells[static_cast<std::size_t>(r) * cols + c], field);
        }
        out += "\r\n";
    }
    return CString(std::string_view(out));
}

// A text such as 5" pipe becomes "5"" pipe"; one without special characters is returned unchanged.
CString CsvField(const CString& text)
{
    const std::string& s = text.str();
    if (s.find_first_of("\",\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"') {
            out += '"';
        }
        out += ch;
    }
    out += '"';
    return CString(std::string_view(out));
}

// Zero or negative rows give an empty text; rows without columns still give one empty line each.
CString CsvText(int rows, int cols, const CellText& text)
{
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1) {
                out += ',';
            }
            out += CsvField(text(r, c)).str();
        }
        out += "\r\n";
    }
    return CString(std::string_view(out));
}

} // namespace vrk::table
