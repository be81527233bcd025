// Font matching, metrics, measuring and glyph drawing for every surface.
//
// A font request (a LOGFONT already converted to device pixels by the device
// context) resolves to a shared, immutable FontFace. Two engines stand behind
// it:
//
// * the real engine: fontconfig finds the file, FreeType reads its tables and
//   advances, cairo draws the glyphs. The classic face names resolve to
//   metric-compatible families: "Arial", "MS Sans Serif", "System" and the
//   empty name to Liberation Sans, "Courier New" to Liberation Mono,
//   "Times New Roman" to Liberation Serif. An unknown face falls back by its
//   pitch and family bits (fixed pitch or modern: mono; roman: serif; else
//   sans).
// * the synthetic engine, chosen by UseSyntheticFonts(true) or by the face
//   name "VRK Synthetic": exact integer metrics that do not depend on the
//   fonts installed, so tests can assert text positions to the pixel. For a
//   cell height H (see SyntheticCellHeight):
//       tmHeight = H, tmDescent = H / 5, tmAscent = H - H / 5,
//       tmInternalLeading = H / 5, tmExternalLeading = 0,
//       every glyph advances by max(1, H / 2) (or by the requested width),
//       tmAveCharWidth = tmMaxCharWidth = that advance.
//   A character-height request E (a negative height) gives H = E + E / 4, so
//   -16 and 20 ask for the same font; 0 asks for 12 points at the request's
//   dpi (16 pixels at 96). Glyphs are drawn as aliased box outlines over the
//   character height, one pixel in from each side of the advance; blanks draw
//   nothing. Underline: max(1, H / 20) pixels thick, one pixel below the
//   baseline (on it when the descent is under 2 pixels); strike-out as thick,
//   at (tmInternalLeading + tmAscent) / 2 from the top.
//
// All sizes are integer device pixels; text is UTF-8, one glyph per code
// point, and malformed bytes count as U+FFFD.
#pragma once

#include <vrk07/platform/gdi/SyntheticFonts.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// cairo's context, declared as cairo.h does, so that this header needs no
// cairo include path
typedef struct _cairo cairo_t;

namespace vrk::gdi {

// A font request in device pixels; the fields follow LOGFONT.
struct FontRequest
{
    int height = 0;      // < 0 character height, > 0 cell height, 0 default
    int width = 0;       // average character width, 0 for the natural one
    int escapement = 0;  // tenths of a degree (drawing uses the run's angle)
    int orientation = 0; // tenths of a degree (compatible mode: ignored)
    int weight = 0;      // 0 default (400), 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int pitchAndFamily = 0; // low bits pitch (1 fixed), high nibble family
    std::string faceName;
    int dpi = 96; // device resolution; only the default height uses it
};

// TEXTMETRIC in device pixels.
struct FontMetrics
{
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    int overhang = 0;
    int digitizedAspectX = 96;
    int digitizedAspectY = 96;
    char32_t firstChar = 0x20;
    char32_t lastChar = 0xFFFC;
    char32_t defaultChar = 0x1F;
    char32_t breakChar = 0x20;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    int pitchAndFamily = 0; // TMPF_* bits and the family
    int charSet = 0;
};

// An integer text extent in device pixels.
struct TextSize
{
    int cx = 0;
    int cy = 0;
};

// One text run to draw: origin is the top-left of the text cell (the
// reference point after alignment), in device pixels; the run is rotated
// counterclockwise by angle (degrees, as seen on the device) about it.
struct TextRun
{
    double x = 0;
    double y = 0;
    double angle = 0;
    std::string_view text;
    uint32_t textColor = 0; // 0x00BBGGRR
    uint32_t bkColor = 0xFFFFFF;
    bool opaque = false;   // fill the text cell with bkColor first
    bool antialias = true; // grey-level glyph edges
    bool glyphs = true;    // false: the cell and the lines only (the glyphs go elsewhere)
};

// Shared so that a recording can keep the faces its text runs were drawn with
// (shared_from_this).
class FontFace : public std::enable_shared_from_this<FontFace>
{
public:
    virtual ~FontFace() = default;

    const FontMetrics& Metrics() const { return m_metrics; }
    const FontRequest& Request() const { return m_request; }
    // The face name a host reads back: the one asked for, or the family the
    // engine chose when none was given.
    const std::string& FaceName() const { return m_faceName; }
    // The family that actually draws ("Liberation Sans", "VRK Synthetic").
    const std::string& FamilyName() const { return m_familyName; }
    bool IsSynthetic() const { return m_synthetic; }

    // Width of the run (sum of the integer advances) and tmHeight.
    TextSize Extent(std::string_view utf8) const;
    // The integer advance of one code point.
    virtual int Advance(char32_t ch) const = 0;
    // True when the face has a glyph of its own for ch (not the missing-glyph
    // box); the synthetic engine has every glyph.
    virtual bool HasGlyph(char32_t ch) const = 0;

    // Draws the run on cr (device space, cr's transformation is saved and
    // restored). Underline and strike-out come from the request.
    void Draw(cairo_t* cr, const TextRun& run) const;

protected:
    FontFace(const FontRequest& request, bool synthetic)
        : m_request(request), m_synthetic(synthetic)
    {
    }
    // Glyphs of the run along the baseline starting at (0, ascent).
    virtual void DrawGlyphs(cairo_t* cr, std::string_view utf8) const = 0;
    virtual void LinePositions(int& underlineY, int& underlineSize, int& strikeY,
                               int& strikeSize) const = 0;

    FontRequest m_request;
    FontMetrics m_metrics;
    std::string m_faceName;
    std::string m_familyName;
    bool m_synthetic;
};

using FontFacePtr = std::shared_ptr<const FontFace>;

// Resolves a request; never fails (no usable font file: synthetic engine).
FontFacePtr ResolveFont(const FontRequest& request);

// The synthetic engine's tmHeight for a height request: a cell height is
// kept, a character height E gives E + E / 4, and 0 gives 12 points at dpi.
int SyntheticCellHeight(int height, int dpi);

// The face family the real engine would use for a face name and pitch and
// family byte ("Liberation Sans", "Liberation Mono", ...), before fontconfig.
std::string MapFaceName(std::string_view faceName, int pitchAndFamily);

// Decodes one code point from utf8 at pos and advances pos (vrk::core::Utf8Decode:
// malformed or truncated sequences give U+FFFD and consume one byte).
char32_t NextCodePoint(std::string_view utf8, size_t& pos);

// Number of code points of utf8.
size_t CodePointCount(std::string_view utf8);

// Drops every cached face (tests; fonts already handed out stay valid).
void ClearFontCache();

} // namespace vrk::gdi
