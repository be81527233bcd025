// Line breaking and placement of DrawText, in device pixels (x right, y down).
//
// The device context converts the rectangle to device pixels, lays the text
// out here with the font of its attribute side and draws the lines; working
// in device space gives the same layout in every mapping mode (in a y-up
// space the lines still run down the page).
//
// Rules (the classic ones where they are known):
// * Lines: CR LF, CR and LF break lines unless DT_SINGLELINE. DT_WORDBREAK
//   (not with DT_SINGLELINE) breaks at blanks where a line would pass the
//   rectangle's width; the blanks at a break are dropped; a word wider than
//   the rectangle stands alone on its line and is not split.
// * Line height: tmHeight, plus tmExternalLeading with DT_EXTERNALLEADING.
// * Horizontal: DT_LEFT, DT_CENTER (left + (width - w) / 2), DT_RIGHT
//   (right - w), per line.
// * Vertical, DT_SINGLELINE only: DT_TOP, DT_VCENTER (top + (height - h) / 2),
//   DT_BOTTOM (bottom - h). Multi-line text starts at the top.
// * Prefix: "&x" draws x underlined, "&&" draws "&", unless DT_NOPREFIX; a
//   lone "&" at the end is dropped.
// * Tabs: with DT_EXPANDTABS a tab moves to the next stop, every 8 average
//   character widths, or (DT_TABSTOP) every (format >> 8) & 0xFF of them, in
//   which case bits 8-15 are not flags.
// * DT_END_ELLIPSIS, DT_WORD_ELLIPSIS and DT_PATH_ELLIPSIS: a line wider
//   than the rectangle keeps as many leading characters as fit before "...".
// * DT_CALCRECT: right = left + the widest line, bottom = top + the height of
//   all lines; nothing is drawn.
// * Result: the height of the text; with DT_VCENTER or DT_BOTTOM on a single
//   line, the offset from the top to the bottom of the text.
#pragma once

#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>

#include <string>
#include <string_view>
#include <vector>

namespace vrk::gdi {

class TextLayout
{
public:
    struct Segment
    {
        std::string text;
        int x = 0; // from the line's left
    };
    struct Line
    {
        std::vector<Segment> segments;
        int x = 0; // the line's top-left, device pixels
        int y = 0;
        int width = 0;
    };

    // Lays out text in the rectangle (normalised: left <= right, top <= bottom).
    static TextLayout Make(const FontFace& face, std::string_view text, int left, int top,
                           int right, int bottom, UINT format);

    std::vector<Line> lines;
    // The underline of a prefixed character, when there is one to draw.
    bool hasUnderline = false;
    int underlineLeft = 0, underlineTop = 0, underlineRight = 0, underlineBottom = 0;
    // The rectangle DT_CALCRECT reports.
    int calcLeft = 0, calcTop = 0, calcRight = 0, calcBottom = 0;
    int height = 0; // the value DrawText returns (device pixels)
    int lineHeight = 0;
};

} // namespace vrk::gdi
