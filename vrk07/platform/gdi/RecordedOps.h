// What a recording context (CDC::CreateRecordingDC) kept, for a host's own
// tests: every primitive with the caller's logical coordinates, where it
// landed in device pixels and the state it was drawn with.
//
//     CDC rec; rec.CreateRecordingDC(800, 600);
//     chart.ShowChart(&rec);
//     for (const vrk::gdi::RecordedOp& op : vrk::gdi::GetRecordedOps(rec))
//         if (op.op == "TextOut") ... op.text, op.x, op.y ...
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/GraphicsTypes.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>

#include <string>
#include <vector>

class CDC;

namespace vrk::gdi {

struct RecordedOp
{
    enum class Kind
    {
        Path,     // lines, polygons, rectangles, ellipses
        FillRect, // exact rectangle fills (FillRect, FillSolidRect, PatBlt PATCOPY ...)
        Text,     // one text run
        Blit,     // BitBlt, StretchBlt, PatBlt
        Pixel,    // SetPixel
    };
    Kind kind = Kind::Path;
    std::string op;             // the CDC operation: "LineTo", "Rectangle", "TextOut", ...
    std::vector<POINT> logical; // the caller's logical points (or rectangle corners)

    // ---- the state in force
    bool hasLogPen = false; // the selected pen, brush and font as created
    LOGPEN logPen{};
    bool hasLogBrush = false;
    LOGBRUSH logBrush{};
    bool hasLogFont = false;
    LOGFONT logFont{};
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 0;
    int rop2 = 0;
    int mapMode = 0;
    bool hasClip = false;
    RECT clipBox{0, 0, 0, 0}; // device pixels: the bounds of the clip in force

    // ---- where it landed, device pixels
    std::vector<POINT> points; // paths: every sub-path, one after another
    std::vector<int> counts;   // points per sub-path
    RECT rect{0, 0, 0, 0};     // rectangles and ellipses, fills, the pixel (x, y, x + 1, y + 1)

    // ---- Text
    std::string text; // UTF-8
    int x = 0;        // top-left of the text cell (rounded)
    int y = 0;

    // ---- Pixel
    COLORREF color = 0;
};

// The operations kept by dc's output, in drawing order; empty when dc is not
// a recording context.
VRK07_API std::vector<RecordedOp> GetRecordedOps(const CDC& dc);

} // namespace vrk::gdi
