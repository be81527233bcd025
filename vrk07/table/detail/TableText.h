// The text side of report tables, kept apart from the table class so that it
// can be used (and checked) on any device context: the style keywords, the
// caret superscript, the table font and the text exports.
#pragma once

#include <vrk07/platform/core/GraphicsTypes.h>
#include <vrk07/platform/core/String.h>

#include <functional>

class CDC;
class CFont;

namespace vrk::table {

// Changes `lf` as the style keyword asks ("SUPERSCRIPT", "SUBSCRIPT", "BOLD",
// "ITALIC", "UNDERLINE", "STRIKEOUT", compared exactly). Any other string
// changes nothing and answers false.
bool ApplyStyleKeyword(LOGFONT& lf, const CString& style);

// Draws `text` at (x, y) in the context's current font changed by the style
// keyword; the current font is selected again afterwards.
void FormattedTextOut(CDC* pDC, long x, long y, const CString& text, const CString& style);

// Draws a cell text: the part before the first caret in the current font,
// everything after it as a superscript right behind that part. A text that
// ends in its first caret draws only the part before it.
void CaretTextOut(CDC* pDC, long x, long y, const CString& text);

// The table font from a size in points: a "Courier New" character height of
// points x unitsPerPoint logical units, scaled to the device when bScale is
// set. Deletes what `font` held; returns the height computed.
int CreateTableFont(CDC* pDC, CFont& font, int points, int bScale, int unitsPerPoint);
// The table font from a description whose height is scaled the same way.
void CreateTableFont(CDC* pDC, CFont& font, const LOGFONT* desc, int bScale);

// A font percentage of 0 or below means the default, 66.
int FontPercent(int percent);

// What a reader sees of a cell text: the caret stays as the mark of the
// superscript that follows it (m^2), and a caret with nothing after it,
// which draws nothing, is left out.
CString VisibleText(const CString& text);

// Cell texts by 1-based row and column.
using CellText = std::function<CString(int row, int col)>;

// The fixed-width export: every column as wide as the longest text plus
// two, texts right-aligned, the title centred over the table on the first
// line; every line ends in "\r\n".
CString FixedWidthText(const CString& title, int rows, int cols, const CellText& text);

// One CSV field (RFC 4180): quoted when it holds a quote, a comma, a
// carriage return or a line feed, with its quotes doubled.
CString CsvField(const CString& text);
// Rows of CSV fields, each record ended by "\r\n".
CString CsvText(int rows, int cols, const CellText& text);

} // namespace vrk::table
