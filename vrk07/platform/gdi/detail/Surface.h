// The device side of drawing: a short list of hooks in device pixels that a
// device context hands its primitives to.
//
// The device context (vrk::gdi::DeviceContext behind every CDC) is the front
// end: it validates arguments, maps logical to device coordinates, applies the
// classic rules (null pen, hollow brush, inside-frame pens, empty clip, zero
// area) once and drops no-ops, so every surface sees the same simple requests:
//
// * Coordinates are device pixels, x to the right and y down, origin at the
//   top-left pixel. A point (x, y) names the pixel whose top-left corner is at
//   (x, y); its centre is (x + 0.5, y + 0.5).
// * Every coordinate a surface receives lies within +-kDeviceLimit: the front
//   end clips lines and polygons geometrically against that guard (in double
//   arithmetic, so slopes are kept) and clamps rectangles, so nothing wraps
//   around. Surfaces that hand geometry to cairo clip it further to their own
//   bounds with the helpers of Geometry.h.
// * Rectangles are right- and bottom-exclusive and normalised (left <= right,
//   top <= bottom).
// * The clip in force comes with every request (DrawInfo::clip, device
//   pixels, null for none) and is the only clip a surface applies.
// * A hook that cannot do a request returns false; the front end then either
//   falls back (e.g. draws a blit some other way) or reports failure.
//
// Ownership: a surface is shared (std::shared_ptr) between the CBitmap or host
// factory that made it and the device contexts drawing on it; the pen, brush
// and text descriptions passed in are only valid during the call.
#pragma once

#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>

#include <cstdint>
#include <memory>

namespace vrk::gdi {

class FontFace; // the font engine's realised font (FontEngine.h)
struct TextRun; // one run of text in device pixels (FontEngine.h)
class Region;   // a set of device rectangles (Region.h)
class ImageSurface;

// Largest magnitude of a device coordinate handed to a surface.
inline constexpr LONG kDeviceLimit = 1 << 29;

// A pen in device terms. Cosmetic pens (width <= 1 after mapping) draw one
// pixel wide with the classic dash patterns; wider pens draw solid with round
// caps and joins unless endCap/join say otherwise.
struct DevicePen
{
    UINT style = PS_SOLID; // PS_SOLID .. PS_DASHDOTDOT, PS_ALTERNATE (never PS_NULL)
    int width = 1;         // device pixels, >= 1
    COLORREF color = 0;
    UINT endCap = PS_ENDCAP_ROUND;
    UINT join = PS_JOIN_ROUND;
    // Gaps of dashed cosmetic lines are painted in bkColor when bkMode is OPAQUE.
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;

    bool IsCosmetic() const { return width <= 1; }
};

// A brush in device terms (never BS_NULL).
struct DeviceBrush
{
    UINT style = BS_SOLID; // BS_SOLID, BS_HATCHED or BS_PATTERN
    COLORREF color = 0;    // solid and hatch colour
    int hatch = 0;         // HS_* for BS_HATCHED
    // Pattern brushes: the tile (a copy taken when the brush was made).
    std::shared_ptr<const ImageSurface> pattern;
    POINT origin{0, 0}; // brush origin in device pixels: the tile's (0, 0)
    // The background of hatch brushes is painted in bkColor when bkMode is OPAQUE.
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
};

// What one primitive is, in device pixels.
struct Path
{
    enum Kind
    {
        Polyline, // open sub-paths; a cosmetic line does not paint the end point of its last
                  // segment
        Polygon,  // closed sub-paths, filled with fillMode and outlined
        Rect,     // rect: the classic Rectangle (frame on left..right-1, top..bottom-1)
        Ellipse,  // rect: the ellipse inscribed in it
    };
    Kind kind = Polyline;
    const POINT* points = nullptr; // Polyline/Polygon: all sub-paths one after another
    const int* counts = nullptr;   // points per sub-path
    int nSubPaths = 0;
    RECT rect{0, 0, 0, 0};    // Rect/Ellipse
    int fillMode = ALTERNATE; // Polygon: ALTERNATE or WINDING
};

// Read access to the pixels of a raster surface: 32-bit native-endian words
// 0x00RRGGBB (cairo's RGB24), rows of stride bytes.
struct PixelView
{
    const uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes
};

// The state in force for one primitive, for surfaces that need more than the
// device geometry (the recording surface stores it; the others read clip,
// rop2 and antialias only). Pointers are valid during the call only.
struct DrawInfo
{
    const char* op = "";            // the CDC operation: "Polyline", "Rectangle", "TextOut", ...
    const POINT* logical = nullptr; // the caller's logical points (or the rectangle's two corners)
    int nLogical = 0;
    const LOGPEN* pen = nullptr; // the selected pen / brush / font, as created (null: none)
    const LOGBRUSH* brush = nullptr;
    const LOGFONT* font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN; // applied by raster surfaces to pens and brushes
    int mapMode = MM_TEXT;
    const Region* clip = nullptr; // device clip; null: the whole surface
    // Cosmetic dash phase in pixels at the start of the stroke, carried across
    // consecutive LineTo calls (the front end advances it with
    // CosmeticDashAdvance of CairoPaint.h; surfaces only read it).
    const int* dashPhase = nullptr;
    // Where a surface that walks a one-pixel dashed line of one sub-path itself may leave
    // the dash position after it (the front end then need not measure the line again);
    // left alone otherwise.
    int* dashPhaseAfter = nullptr;
};

// A blit request: destination and source rectangles in device pixels (either
// may have negative extents: the image is mirrored), raster operation ROP3.
struct BlitRequest
{
    int x = 0, y = 0, cx = 0, cy = 0;  // destination
    const PixelView* source = nullptr; // null for operations without a source (PatBlt)
    int xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    DWORD rop = SRCCOPY;
    const DeviceBrush* pattern = nullptr; // the selected brush for operations with a pattern
    // How a shrinking stretch treats the source pixels it cannot keep one by
    // one (BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE); the context
    // passes its own mode, raster surfaces apply it per axis.
    int stretchMode = COLORONCOLOR;
};

class Surface
{
public:
    virtual ~Surface() = default;

    // ---- what the surface is
    virtual int Width() const = 0; // device pixels
    virtual int Height() const = 0;
    virtual int DpiX() const = 0; // pixels per logical inch
    virtual int DpiY() const = 0;
    virtual bool IsRaster() const = 0; // pixels can be read back (GetPixel, blit source)
    virtual bool IsPrinting() const { return false; } // paged output (PDF)
    virtual int Technology() const { return DT_RASDISPLAY; }
    virtual int BitsPixel() const { return 32; }

    // ---- drawing hooks
    // Fills (brush non-null) then outlines (pen non-null) one path.
    virtual bool DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                          const DrawInfo& info) = 0;
    // Fills a rectangle exactly (FillRect, FillSolidRect, PatBlt PATCOPY).
    virtual bool FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info) = 0;
    // One run of text; the front end has placed it (alignment, escapement).
    virtual bool DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info) = 0;
    // BitBlt, StretchBlt, PatBlt. The source, when given, may be this surface's own pixels.
    virtual bool Blit(const BlitRequest& request, const DrawInfo& info) = 0;
    // CLR_INVALID outside the surface or when it keeps no pixels.
    virtual COLORREF GetPixel(int x, int y) const = 0;
    // Returns the colour set, or CLR_INVALID when nothing was set (outside, clipped).
    virtual COLORREF SetPixel(int x, int y, COLORREF color, const DrawInfo& info) = 0;
    // The pixels of a raster surface; false for vector and recording surfaces.
    virtual bool GetPixels(PixelView& view) const
    {
        (void)view;
        return false;
    }

    // ---- rendering mode
    virtual void SetAntialias(bool on) { (void)on; }
    virtual bool GetAntialias() const { return false; }

    // ---- documents (classic StartDoc/StartPage/EndPage/EndDoc); > 0 success
    virtual int StartDoc(const char* docName)
    {
        (void)docName;
        return 1;
    }
    virtual int StartPage() { return 1; }
    virtual int EndPage() { return 1; }
    virtual int EndDoc() { return 1; }
    virtual int AbortDoc() { return 1; }
    // The first error met (sticky), 0 for none; output formats report write errors here.
    virtual int Status() const { return 0; }
};

using SurfacePtr = std::shared_ptr<Surface>;

} // namespace vrk::gdi
