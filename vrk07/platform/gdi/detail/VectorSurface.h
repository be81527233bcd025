// VectorSurface: PDF and SVG output through cairo.
//
// The surface is width x height device pixels at dpi pixels per inch; a page
// is width * 72 / dpi by height * 72 / dpi points (the default 72 dpi gives
// one pixel per point). PDF is printing output (IsPrinting), with pages:
//
//     StartDoc("Report"); StartPage(); ...draw...; EndPage(); StartPage(); ...; EndDoc();
//
// The simpler form works too: drawing without StartPage goes to the first
// page, and ending the document (EndDoc, or the surface's destruction when the
// last device context lets it go) writes whatever page is still open. An SVG
// file holds one page: drawing after its first EndPage is dropped.
//
// Pages start white (painted when something is first drawn on them), like
// paper and like images. Raster operations have no vector form; they degrade
// to the nearest blend. In PDF: SRCAND draws the source multiplied onto what
// is there, SRCPAINT lightens, SRCINVERT and DSTINVERT use the difference with
// the source or with white. SVG 1.1 only paints over (and cairo would make the
// whole page one image for anything else), so there the pixels that leave the
// destination alone (white for SRCAND, black for SRCPAINT and SRCINVERT) are
// transparent and the rest is painted over, and DSTINVERT and PATINVERT show
// what they would make of white paper. PATCOPY fills with the brush,
// BLACKNESS and WHITENESS fill; any other code copies the source (or the
// pattern). A source blitted again with the same pixels is written once and
// referred to. Pen and brush ROP2 modes other than R2_NOP draw as
// R2_COPYPEN. Output is always antialiased. Thin lines bend round (no mitre
// spikes where dense data turn back); a small shape drawn again as it was,
// elsewhere, is written once and referred to in PDF. Text is embedded fonts in PDF;
// in SVG, where cairo writes glyph outlines, each run is also written as
// transparent real text over its outlines, for search and copy.
//
// Errors stick: the first cairo error (a file that cannot be written, memory)
// is kept in Status() and reported by EndDoc as a failure (SP_ERROR, -1).
#pragma once

#include <vrk07/platform/gdi/detail/Surface.h>

#include <memory>
#include <string>
#include <vector>

// cairo's types, declared as cairo.h does, so that this header needs no
// cairo include path
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vrk::gdi {

class VectorSurface : public Surface
{
public:
    enum class Format
    {
        Pdf,
        Svg,
    };

    // Null when the file cannot be created or the size is not 1 .. 1 << 20 pixels.
    static std::shared_ptr<VectorSurface> CreatePdf(const std::string& path, int width, int height,
                                                    int dpi = 72);
    static std::shared_ptr<VectorSurface> CreateSvg(const std::string& path, int width, int height,
                                                    int dpi = 96);
    ~VectorSurface() override;
    VectorSurface(const VectorSurface&) = delete;
    VectorSurface& operator=(const VectorSurface&) = delete;

    Format GetFormat() const { return m_format; }
    // Pages written so far.
    int PagesWritten() const { return m_pagesWritten; }
    // Ends the document now (as EndDoc); later drawing is ignored.
    bool Finish();

    // ---- Surface
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int DpiX() const override { return m_dpi; }
    int DpiY() const override { return m_dpi; }
    bool IsRaster() const override { return false; }
    bool IsPrinting() const override { return m_format == Format::Pdf; }
    int Technology() const override
    {
        return m_format == Format::Pdf ? DT_RASPRINTER : DT_RASDISPLAY;
    }
    bool DrawPath(const Path& path, const DevicePen* pen, const DeviceBrush* brush,
                  const DrawInfo& info) override;
    bool FillRect(const RECT& rect, const DeviceBrush& brush, const DrawInfo& info) override;
    bool DrawText(const FontFace& face, const TextRun& run, const DrawInfo& info) override;
    bool Blit(const BlitRequest& request, const DrawInfo& info) override;
    COLORREF GetPixel(int x, int y) const override;
    COLORREF SetPixel(int x, int y, COLORREF color, const DrawInfo& info) override;
    bool GetAntialias() const override { return true; }

    int StartDoc(const char* docName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int Status() const override { return m_status; }

    // How a small shape looks, placed at a fixed spot (for sharing repeated shapes).
    struct ShapeKey
    {
        int kind = -1;
        std::vector<POINT> points;
        RECT rect{0, 0, 0, 0};
        int fillMode = 0;
        bool hasPen = false;
        UINT penStyle = 0;
        int penWidth = 0;
        COLORREF penColor = 0;
        UINT penCap = 0;
        UINT penJoin = 0;
        bool hasBrush = false;
        COLORREF brushColor = 0;
    };

private:
    VectorSurface(Format format, int width, int height, int dpi);
    // Draws one path onto the current cairo context.
    void DrawShape(const Path& path, const DevicePen* pen, const DeviceBrush* brush, int phase);
    // Draws a small shape as a reference to one drawn before; false: draw it plainly.
    bool Stamp(const Path& path, const DevicePen* pen, const DeviceBrush* brush);
    static std::shared_ptr<VectorSurface> Open(Format format, const std::string& path, int width,
                                               int height, int dpi);
    // What one operation does to the page, where it is known: a page starts as white
    // paper, and as long as everything else drawn on it lies in the boxes of m_inked,
    // white paint outside them changes nothing and is left out (renderers spend time on
    // every area painted, seen or not).
    struct PageUse
    {
        bool coversPage = false;   // an opaque paint of the whole page: it is the backdrop
        const RECT* ink = nullptr; // boxes holding all it paints in colours other than white
        int nInk = 0;
    };
    bool Begin(const DrawInfo& info, const PageUse* use = nullptr); // false: draw nothing
    bool CoversPage(const RECT& area, const DeviceBrush& brush, const DrawInfo& info) const;
    bool WhiteOnWhite(const RECT& area, const DeviceBrush& brush, const DrawInfo& info) const;
    void End();
    void Check();
    void SetBrushSource(const DeviceBrush& brush);
    void FillPath(const DeviceBrush& brush); // fills and clears the current path
    // A cairo image of the part of a blit source read (a new reference), the one made
    // for the previous blit when the pixels are the same.
    cairo_surface_t* SharedCopy(const PixelView& src, int x0, int y0, int w, int h, DWORD rop);

    Format m_format;
    int m_width;
    int m_height;
    int m_dpi;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_status = 0;
    bool m_finished = false;
    bool m_pageDirty = false; // something drawn since the last page break
    bool m_pageWhite = true;  // the page is white outside the boxes of m_inked
    std::vector<RECT> m_inked;
    int m_pagesWritten = 0;
    cairo_surface_t* m_lastImage = nullptr; // the last blit source, shared by equal ones
    std::vector<uint32_t> m_lastPixels;
    int m_lastW = 0;
    int m_lastH = 0;
    bool m_lastKeyed = false;
    uint32_t m_lastKey = 0;
    struct StampEntry
    {
        ShapeKey key;
        cairo_surface_t* surface;
    };
    std::vector<StampEntry> m_stamps; // the shapes written once, referred to since
    ShapeKey m_lastShape;             // the last small shape drawn plainly
    // SVG: the texts drawn, written as real text in place of their place holders when
    // the file is complete.
    struct SvgText
    {
        std::string text;
        double x, y, angle, ascent, size, width;
        std::string family;
        int weight;
        bool italic;
        uint32_t color; // 0x00BBGGRR
    };
    std::vector<SvgText> m_texts;
    std::string m_path;
    std::string SvgTextElement(const SvgText& t) const;
    void WriteSvgTexts();
};

} // namespace vrk::gdi
