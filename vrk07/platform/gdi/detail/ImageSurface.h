// ImageSurface: pixels in memory (a cairo RGB24 image), the surface of
// bitmaps, windows and host images.
//
// Aliased by default, with the classic pixel rules: cosmetic pens (one pixel)
// are drawn by an integer line walk straight into the pixels, with the classic
// dash patterns and without the end point of the last segment; a Rectangle
// covers left..right-1 and top..bottom-1 with its frame; brushes, hatches and
// raster operations (ROP2 for pens and brushes, ROP3 for blits) combine pixel
// values bitwise. A stretch that shrinks an axis combines, for each
// destination pixel, the source pixels whose centres fall inside it before
// the raster operation: AND for BLACKONWHITE, OR for WHITEONBLACK, the mean
// of each channel for HALFTONE; COLORONCOLOR keeps the pixel under the
// centre only. Enlarging repeats pixels in every mode. Cairo only computes coverage for wide pens,
// polygons and ellipses; in antialiased mode it draws everything with smooth edges (and raster
// operations other than copying fall back to copying for pens and brushes).
#pragma once

#include <vrk07/platform/gdi/detail/Surface.h>

// Cairo's own declaration, so that this header needs no cairo headers.
typedef struct _cairo_surface cairo_surface_t;

#include <memory>
#include <string>

namespace vrk::gdi {

class ImageSurface : public Surface
{
public:
    // A white image; sizes are clamped to 1 .. 32767 (use Create to learn of failure).
    ImageSurface(int width, int height, int dpiX = 96, int dpiY = 96);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // Null for sizes outside 1 .. 32767 or when memory runs out.
    static std::shared_ptr<ImageSurface> Create(int width, int height, int dpiX = 96,
                                                int dpiY = 96);
    // Null when the file is missing or not a PNG image.
    static std::shared_ptr<ImageSurface> LoadPng(const std::string& path, int dpi = 96);
    bool SavePng(const std::string& path) const;
    std::shared_ptr<ImageSurface> Clone() const;

    // ---- pixels: 0x00RRGGBB words, rows of Stride() bytes
    uint32_t* Data() { return m_data; }
    const uint32_t* Data() const { return m_data; }
    int Stride() const { return m_stride; }
    uint32_t* Row(int y)
    {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(m_data) +
                                           static_cast<ptrdiff_t>(y) * m_stride);
    }
    const uint32_t* Row(int y) const
    {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(m_data) +
                                                 static_cast<ptrdiff_t>(y) * m_stride);
    }
    void Fill(COLORREF color);
    // The cairo image (for text and host drawing); call MarkDirty after
    // drawing on it behind our back, Flush before reading Data() after.
    cairo_surface_t* CairoSurface() const
    {
        // Cairo may keep something of the pixels or draw from now on: the next Flush and
        // MarkDirty tell it.
        m_flushDue = true;
        m_markDue = true;
        return m_surface;
    }
    // Both tell cairo only once after it last had the image: stamps by the thousand would
    // otherwise call it twice each for nothing.
    void Flush() const;
    void MarkDirty();
    void SetDpi(int dpiX, int dpiY);
    // Tests compare the path of small stretched stamps with the general stretch through
    // this; on by default.
    static void UseSmallStampPath(bool bUse);
    // Tests compare the short strokes of wide pens copied from kept stencils with cairo's
    // strokes through this; on by default.
    static void UseStrokeStencils(bool bUse);

    static uint32_t ToPixel(COLORREF c)
    {
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    static COLORREF ToColor(uint32_t p)
    {
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }

    // ---- Surface
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int DpiX() const override { return m_dpiX; }
    int DpiY() const override { return m_dpiY; }
    bool IsRaster() const override { return true; }
    bool DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                  const DrawInfo& info) override;
    bool FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info) override;
    bool DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info) override;
    bool Blit(const BlitRequest& request, const DrawInfo& info) override;
    COLORREF GetPixel(int x, int y) const override;
    COLORREF SetPixel(int x, int y, COLORREF color, const DrawInfo& info) override;
    bool GetPixels(PixelView& view) const override;
    void SetAntialias(bool on) override { m_antialias = on; }
    bool GetAntialias() const override { return m_antialias; }

private:
    struct Impl;
    struct StampRuns;
    cairo_surface_t* m_surface = nullptr;
    // The source runs of the last few small stretched stamps drawn here (made on first use).
    std::unique_ptr<StampRuns> m_stampRuns;
    uint32_t* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    int m_dpiX = 96;
    int m_dpiY = 96;
    bool m_antialias = false;
    mutable bool m_flushDue = true;
    mutable bool m_markDue = true;
};

using ImageSurfacePtr = std::shared_ptr<ImageSurface>;

} // namespace vrk::gdi
