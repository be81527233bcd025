// RecordingSurface: a surface that keeps every primitive instead of drawing
// it, with the caller's logical coordinates, the device geometry and the
// state in force (pen, brush and font as created, colours, modes, clip), so
// tests can assert exactly what was drawn, and a drawing can be replayed onto
// any other surface.
//
//     CDC dc; dc.CreateRecordingDC(800, 600);
//     chart.ShowChart(&dc);
//     for (const vrk::gdi::RecordedItem& it : dc.GetRecording()->Items()) ...
//     dc.GetRecording()->Replay(image);   // draws the same pixels as a direct drawing
//
// It keeps no pixels: GetPixel answers CLR_INVALID and it cannot be the
// source of a blit. Like the screen it is not printing; code that double-
// buffers on screens (drawing into a memory context, then one BitBlt) draws
// straight onto the recording when the host sets the CDC's m_bPrinting.
#pragma once

#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/Region.h>
#include <vrk07/platform/gdi/detail/Surface.h>

#include <memory>
#include <string>
#include <vector>

namespace vrk::gdi {

// The pixels a recorded blit read. A drawing that stamps one image many times
// (chart markers) records one copy of it: items whose pixels are equal share them.
class RecordedPixels
{
public:
    RecordedPixels() = default;
    explicit RecordedPixels(std::shared_ptr<const std::vector<uint32_t>> pixels)
        : m_pixels(std::move(pixels))
    {
    }
    size_t size() const { return m_pixels ? m_pixels->size() : 0; }
    bool empty() const { return size() == 0; }
    const uint32_t* data() const { return m_pixels ? m_pixels->data() : nullptr; }
    uint32_t operator[](size_t i) const { return (*m_pixels)[i]; }
    // Whether two items hold the very same copy.
    bool SharesWith(const RecordedPixels& other) const
    {
        return m_pixels != nullptr && m_pixels == other.m_pixels;
    }

private:
    std::shared_ptr<const std::vector<uint32_t>> m_pixels;
};

struct RecordedItem
{
    enum class Kind
    {
        Path,     // DrawPath: lines, polygons, rectangles, ellipses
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
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int mapMode = MM_TEXT;
    bool hasClip = false; // device clip, surface pixels
    Region clip;

    // ---- Path: the device geometry and the device pen and brush used
    Path::Kind pathKind = Path::Polyline;
    std::vector<POINT> points; // every sub-path, one after another
    std::vector<int> counts;   // points per sub-path
    RECT rect{0, 0, 0, 0};     // Rect/Ellipse paths, FillRect, Pixel (x, y, x + 1, y + 1)
    int fillMode = ALTERNATE;
    bool hasPen = false;
    DevicePen pen;
    bool hasBrush = false; // also the brush of FillRect
    DeviceBrush brush;
    bool hasDashPhase = false; // cosmetic dash phase at the start of the stroke
    int dashPhase = 0;

    // ---- Text: the run as placed by the device context
    std::string text;
    double x = 0, y = 0; // top-left of the text cell, device pixels
    double angle = 0;    // degrees counterclockwise on the device
    bool opaque = false;
    bool antialias = true;
    uint32_t runTextColor = 0;
    uint32_t runBkColor = 0xFFFFFF;
    FontFacePtr face;

    // ---- Blit
    BlitRequest blit;       // source and pattern pointers cleared; see below
    bool hasSource = false; // the part of the source the blit reads, copied
    RecordedPixels sourcePixels;
    int sourceWidth = 0, sourceHeight = 0;
    bool hasPattern = false;
    DeviceBrush pattern;

    // ---- Pixel
    COLORREF color = 0;
};

class RecordingSurface : public Surface
{
public:
    RecordingSurface(int width, int height, int dpiX = 96, int dpiY = 96);

    const std::vector<RecordedItem>& Items() const { return m_items; }
    // The items of one CDC operation, in order.
    std::vector<const RecordedItem*> ItemsOf(const char* op) const;
    void Clear() { m_items.clear(); }
    // Pages ended with EndPage (0 until one is).
    int Pages() const { return m_pages; }

    // Draws every item onto target, in order, with the state it was recorded with.
    void Replay(Surface& target) const;

    // ---- Surface
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int DpiX() const override { return m_dpiX; }
    int DpiY() const override { return m_dpiY; }
    bool IsRaster() const override { return false; }
    int Technology() const override { return DT_METAFILE; }
    bool DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                  const DrawInfo& info) override;
    bool FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info) override;
    bool DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info) override;
    bool Blit(const BlitRequest& request, const DrawInfo& info) override;
    COLORREF GetPixel(int x, int y) const override;
    COLORREF SetPixel(int x, int y, COLORREF color, const DrawInfo& info) override;
    int EndPage() override;

private:
    RecordedItem& Add(RecordedItem::Kind kind, const DrawInfo& info);

    int m_width;
    int m_height;
    int m_dpiX;
    int m_dpiY;
    int m_pages = 0;
    std::vector<RecordedItem> m_items;
    // The pixels of the last blit with a source, for sharing with the next equal one.
    RecordedPixels m_lastPixels;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};

} // namespace vrk::gdi
