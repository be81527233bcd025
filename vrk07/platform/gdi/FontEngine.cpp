/*
 * Turns font requests into faces that can measure and draw UTF-8 text. ResolveFont looks in the
 * face cache, then maps the face name, asks fontconfig for a file, loads it with FreeType and
 * wraps it in a RealFace; if that yields no file, or synthetic fonts are on, it builds a
 * SyntheticFace that draws boxes. FontFace::Extent and FontFace::Draw hold the shared layout and
 * painting, and call the virtual Advance, DrawGlyphs and LinePositions for the parts that differ.
 * The caches and the lazily filled parts of FontFile are guarded by one mutex.
 */
#include <vrk07/platform/gdi/detail/FontEngine.h>

#include <vrk07/platform/core/Utf8.h>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vrk::gdi {

namespace {

// Larger requests are drawn at this size: a glyph mask of a font taller than
// this would cost more memory than any readable text needs.
constexpr int kMaxPixelHeight = 4096;
// The cache is cleared when it grows past this many requests; faces already
// handed out stay alive through their shared pointers.
constexpr size_t kMaxCachedFaces = 512;

// Atomic because ResolveFont reads it before it takes g_mutex.
std::atomic<bool> g_synthetic{false};
// Recursive because ResolveFont holds it while the RealFace constructor calls CairoFace, which
// locks it again. A plain mutex would deadlock there.
std::recursive_mutex g_mutex;

// Halves round away from zero, so 2.5 gives 3. Some callers also pass negative values and clamp
// the result themselves.
int RoundPositive(double v)
{
    return static_cast<int>(std::lround(v));
}

// The sign survives the clamp because it later chooses between em height (negative) and cell
// height (positive).
int ClampHeight(int h)
{
    // Written so that INT_MIN cannot overflow.
    if (h < -kMaxPixelHeight)
        return -kMaxPixelHeight;
    if (h > kMaxPixelHeight)
        return kMaxPixelHeight;
    return h;
}

int DefaultCellHeight(int dpi)
{
    if (dpi <= 0)
        dpi = 96;
    // Twelve points in pixels, with 36 added to round to nearest: at 96 dpi, (1152 + 36) / 72
    // gives 16. The 12LL keeps the product from overflowing an int.
    return static_cast<int>((12LL * dpi + 36) / 72);
}

std::string Lower(std::string_view s)
{
    std::string r(s);
    // tolower is undefined for negative values other than EOF, so bytes above 0x7F must pass
    // through unsigned char.
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Blank characters move the pen in both DrawGlyphs versions but put nothing on the surface.
bool IsBlank(char32_t c)
{
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x3000;
}

// ---------------------------------------------------------------------------
// Font files

FT_Library Library()
{
    // Initialised once, even with several threads calling. A failure is remembered as null, and
    // LoadFile then gives up, so text falls back to the synthetic face.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

struct Glyph
{
    // Index 0 is the font's missing-glyph entry, which is what HasGlyph tests for.
    FT_UInt index = 0;
    FT_Fixed advance = 0; // font units
};

// One face of one font file, shared by every size drawn from it.
struct FontFile
{
    std::string path;
    int faceIndex = 0;
    std::string family;
    FT_Face face = nullptr; // tables and advances only; cairo has its own
    int unitsPerEm = 2048;
    // In font units. winDescent counts downward as a positive number, while hheaDescender is
    // normally negative below the baseline, so the two need opposite signs when a cell height is
    // formed.
    int winAscent = 0;
    int winDescent = 0;
    int lineGap = 0;
    int hheaAscender = 0;
    int hheaDescender = 0;
    int avgCharWidth = 0;
    int maxAdvance = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
    int strikePosition = 0;
    int strikeSize = 0;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    // Filled by LoadFile before the file is shared and not written afterwards, which is why Get
    // can read it without the lock.
    std::array<Glyph, 256> latin{};
    // Filled on demand by Get under g_mutex.
    std::unordered_map<char32_t, Glyph> others;
    // cairo faces by synthesis flags (bit 0 bold, bit 1 oblique)
    std::array<cairo_font_face_t*, 4> cairoFaces{};

    // The cairo faces are reference counted, so this gives up our reference and cairo may still
    // hold one. The FreeType face closed here is separate from those the cairo faces use.
    ~FontFile()
    {
        for (cairo_font_face_t* f : cairoFaces)
            if (f)
                cairo_font_face_destroy(f);
        if (face)
            FT_Done_Face(face);
    }

    Glyph Lookup(char32_t c)
    {
        Glyph g;
        g.index = FT_Get_Char_Index(face, c);
        FT_Fixed adv = 0;
        // FT_LOAD_NO_SCALE yields font units, so no pixel size has to be set on the face and one
        // entry serves every size. On failure the advance stays 0.
        if (FT_Get_Advance(face, g.index, FT_LOAD_NO_SCALE, &adv) == 0)
            g.advance = adv;
        return g;
    }

    Glyph Get(char32_t c)
    {
        if (c < latin.size())
            return latin[c];
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        auto it = others.find(c);
        if (it != others.end())
            return it->second;
        Glyph g = Lookup(c);
        // Caps the memory one file can take. Past the limit characters are still found, but looked
        // up afresh on each call.
        if (others.size() < 65536)
            others.emplace(c, g);
        return g;
    }

    // Returns the cached cairo face for a synthesis combination, creating it on first use; bold
    // plus oblique lands in slot 3. The caller gets no reference of its own, and null means the
    // file could not be opened or wrapped.
    cairo_font_face_t* CairoFace(bool synthBold, bool synthOblique)
    {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        int k = (synthBold ? 1 : 0) | (synthOblique ? 2 : 0);
        if (cairoFaces[k])
            return cairoFaces[k];
        FT_Face ft = nullptr;
        if (FT_New_Face(Library(), path.c_str(), faceIndex, &ft) != 0)
            return nullptr;
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
        // The address of this static is the key. The callback closes the FreeType face when the
        // last reference to the cairo face goes, which may be after this FontFile is gone, so ft
        // must not be closed in the destructor.
        static cairo_user_data_key_t key;
        if (cairo_font_face_status(cf) != CAIRO_STATUS_SUCCESS ||
            cairo_font_face_set_user_data(cf, &key, ft, [](void* p) {
                FT_Done_Face(static_cast<FT_Face>(p));
            }) != CAIRO_STATUS_SUCCESS) {
            // The callback was not attached on this path, so ft is closed by hand, after the cairo
            // face that uses it.
            cairo_font_face_destroy(cf);
            FT_Done_Face(ft);
            return nullptr;
        }
        unsigned flags = 0;
        if (synthBold)
            flags |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (synthOblique)
            flags |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        // The flags belong to the cairo face itself, hence one slot per combination rather than
        // one shared face.
        if (flags)
            cairo_ft_font_face_set_synthesize(cf, flags);
        cairoFaces[k] = cf;
        return cf;
    }
};

// Opens one face of a font file and fills in metrics, replacing absent or unusable values so that
// later divisions have a positive divisor. On an early return the FontFile destructor closes
// whatever was opened. ResolveFont holds g_mutex throughout.
std::shared_ptr<FontFile> LoadFile(const std::string& path, int index, const std::string& family)
{
    FT_Library lib = Library();
    if (!lib)
        return nullptr;
    auto file = std::make_shared<FontFile>();
    file->path = path;
    file->faceIndex = index;
    file->family = family;
    if (FT_New_Face(lib, path.c_str(), index, &file->face) != 0) {
        file->face = nullptr;
        return nullptr;
    }
    FT_Face f = file->face;
    // Bitmap-only faces are turned away, since the sizes in RealFace come from scaling font units
    // by unitsPerEm.
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0)
        return nullptr;
    file->unitsPerEm = f->units_per_EM;
    file->hheaAscender = f->ascender;
    file->hheaDescender = f->descender;
    file->maxAdvance = f->max_advance_width;
    file->underlinePosition = f->underline_position;
    file->underlineThickness = f->underline_thickness;
    file->fixedPitch = FT_IS_FIXED_WIDTH(f);
    file->bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    file->italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // FreeType's generic ascender and descender may come from another table, so the hhea values
    // replace them when that table is present.
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    if (hhea) {
        file->hheaAscender = hhea->Ascender;
        file->hheaDescender = hhea->Descender;
        file->lineGap = hhea->Line_Gap;
        file->maxAdvance = hhea->advance_Width_Max;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // Version 0xFFFF is how FreeType marks a missing OS/2 table. Both win values being 0 also
    // counts as missing, because their sum sets the cell height.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        file->winAscent = os2->usWinAscent;
        file->winDescent = os2->usWinDescent;
        file->avgCharWidth = os2->xAvgCharWidth;
        file->strikePosition = os2->yStrikeoutPosition;
        file->strikeSize = os2->yStrikeoutSize;
        // The same limit of 600 decides wantBold in RealFace, so a semi-bold file is not
        // emboldened a second time.
        file->bold = file->bold || os2->usWeightClass >= 600;
    } else {
        file->winAscent = file->hheaAscender;
        file->winDescent = -file->hheaDescender;
    }
    if (file->winAscent + file->winDescent <= 0) {
        file->winAscent = file->unitsPerEm * 4 / 5;
        file->winDescent = file->unitsPerEm / 5;
    }
    // Without a usable strikeout size, the bar takes the underline's thickness and sits a third of
    // the ascent above the baseline. The thickness may still be 0 here, hence the minimum of 1.
    if (file->strikeSize <= 0) {
        file->strikeSize = std::max(1, file->underlineThickness);
        file->strikePosition = file->winAscent / 3;
    }
    if (file->underlineThickness <= 0)
        file->underlineThickness = file->unitsPerEm / 20;
    // Must come before the width fallback below, which reads the advance of 'x' from this table.
    for (char32_t c = 0; c < file->latin.size(); ++c)
        file->latin[c] = file->Lookup(c);
    // The average width is a divisor when a request gives an explicit width, so it falls back to
    // the advance of 'x' and then to half an em.
    if (file->avgCharWidth <= 0)
        file->avgCharWidth = static_cast<int>(file->latin['x'].advance);
    if (file->avgCharWidth <= 0)
        file->avgCharWidth = file->unitsPerEm / 2;
    return file;
}

// ---------------------------------------------------------------------------
// fontconfig

struct Match
{
    std::string path;
    int index = 0;
    // The family fontconfig actually chose, which may differ from the one asked for; FindFile
    // compares the two.
    std::string family;
};

bool FontconfigReady()
{
    // The outcome is kept for the life of the process, so a failed start is not tried again.
    static bool ok = [] {
        if (FcInit() != FcTrue)
            return false;
        // fontconfig keeps its configuration until FcFini; releasing it at
        // exit keeps leak checkers quiet about memory that was never lost
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ok;
}

// Asks fontconfig for its best scalable match. An empty result means no answer or no file path in
// it; a match of some other family is still returned, and judging that is left to FindFile.
std::optional<Match> MatchFamily(const std::string& family, int weight, bool italic)
{
    if (!FontconfigReady())
        return std::nullopt;
    FcPattern* pat = FcPatternCreate();
    if (!pat)
        return std::nullopt;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // fontconfig has its own weight scale, on which an OpenType weight of 400 becomes 80.
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have run on the pattern; without them the user's
    // rules and the default properties would be absent from the match.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!m)
        return std::nullopt;
    Match r;
    // Both strings belong to m, so they are copied into r before m is destroyed.
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
        r.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch)
            r.index = index;
        if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            r.family = reinterpret_cast<const char*>(fam);
    }
    FcPatternDestroy(m);
    if (r.path.empty())
        return std::nullopt;
    return r;
}

// The pitch bits are tested before the serif family: 0x12 gives Liberation Serif, but 0x11 asks
// for fixed pitch and gives Liberation Mono.
std::string FallbackFamily(int pitchAndFamily)
{
    int family = pitchAndFamily & 0xF0;
    if ((pitchAndFamily & 0x03) == 1 || family == 0x30)
        return "Liberation Mono";
    if (family == 0x10)
        return "Liberation Serif";
    return "Liberation Sans";
}

// ---------------------------------------------------------------------------
// The faces

class SyntheticFace final : public FontFace
{
public:
    // Derives a complete set of metrics from the request alone, so layout does not depend on
    // installed fonts. A height of -16 gives a cell of 20, descent 4, ascent 16, internal leading
    // 4 and, with no width asked for, an advance of 10.
    explicit SyntheticFace(const FontRequest& req) : FontFace(req, true)
    {
        int h = req.height;
        if (h != 0)
            h = ClampHeight(h);
        int cell = SyntheticCellHeight(h, req.dpi);
        // The upper limit of 5120 is the cell for the largest em height, 4096 plus a quarter. The
        // lower limit keeps the cell at one pixel or more.
        cell = std::clamp(cell, 1, kMaxPixelHeight + kMaxPixelHeight / 4);
        m_advance = req.width > 0 ? std::min(req.width, kMaxPixelHeight) : std::max(1, cell / 2);
        FontMetrics& m = m_metrics;
        m.height = cell;
        m.descent = cell / 5;
        m.ascent = cell - m.descent;
        m.internalLeading = cell / 5;
        m.externalLeading = 0;
        m.aveCharWidth = m_advance;
        m.maxCharWidth = m_advance;
        m.weight = req.weight <= 0 ? 400 : std::min(req.weight, 1000);
        m.italic = req.italic;
        m.underlined = req.underline;
        m.struckOut = req.strikeOut;
        m.digitizedAspectX = m.digitizedAspectY = req.dpi > 0 ? req.dpi : 96;
        // fixed pitch (bit 0 clear), vector, family from the request
        m.pitchAndFamily = 0x02 | (req.pitchAndFamily & 0xF0);
        m.charSet = req.charSet;
        // The face name echoes the request, while the family name below tells that the synthetic
        // face was used.
        m_faceName = req.faceName.empty() ? std::string(kSyntheticFaceName) : req.faceName;
        m_familyName = kSyntheticFaceName;
    }

    int Advance(char32_t) const override { return m_advance; }
    bool HasGlyph(char32_t) const override { return true; }

protected:
    // Draws a one-pixel frame for each character that is not blank. With the cell of 20 and
    // advance of 10, the outer box is 8 by 12, from y 4 down to the baseline at 16, and the inner
    // one is 6 by 10. One pixel stays free on either side so that neighbours do not touch.
    void DrawGlyphs(cairo_t* cr, std::string_view utf8) const override
    {
        const FontMetrics& m = m_metrics;
        const double top = m.internalLeading;
        const double h = m.ascent - m.internalLeading;
        const double w = m_advance - 2;
        if (h <= 0 || w <= 0)
            return;
        size_t pos = 0;
        double x = 0;
        bool any = false;
        while (pos < utf8.size()) {
            char32_t c = NextCodePoint(utf8, pos);
            if (!IsBlank(c)) {
                cairo_rectangle(cr, x + 1, top, w, h);
                // A box too small to have an inside is left solid.
                if (w > 2 && h > 2)
                    cairo_rectangle(cr, x + 2, top + 1, w - 2, h - 2);
                any = true;
            }
            x += m_advance;
        }
        if (any) {
            // a box is the outer rectangle less the inner one
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            // Draw later fills underline and strikeout as one path; under the even-odd rule, any
            // overlap of the two bars would stay empty.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }

    void LinePositions(int& underlineY, int& underlineSize, int& strikeY,
                       int& strikeSize) const override
    {
        const FontMetrics& m = m_metrics;
        underlineSize = strikeSize = std::max(1, m.height / 20);
        // Leaves one pixel between baseline and bar when the descent has room for both. For a cell
        // of 20, the underline is at 17 and the strikeout at 10, each one pixel thick.
        underlineY = m.descent >= 2 ? m.ascent + 1 : m.ascent;
        strikeY = (m.internalLeading + m.ascent) / 2;
    }

private:
    int m_advance = 1;
};

// Scales the font-unit values of a shared FontFile to one request. Metrics, scales and Latin
// advances are settled in the constructor, and measuring and drawing then just read them.
class RealFace final : public FontFace
{
public:
    RealFace(const FontRequest& req, std::shared_ptr<FontFile> file)
        : FontFace(req, false), m_file(std::move(file))
    {
        const FontFile& f = *m_file;
        int h = req.height == 0 ? DefaultCellHeight(req.dpi) : ClampHeight(req.height);
        int wa = f.winAscent;
        int wd = f.winDescent;
        FontMetrics& m = m_metrics;
        int em;
        // A negative height is the em size and the cell follows from it. For -16 with 2048 units
        // per em, win ascent 1854 and descent 434, the scale is 1/128, giving ascent 14, descent
        // 3, height 17 and internal leading 1.
        if (h < 0) {
            em = -h;
            m_scale = static_cast<double>(em) / f.unitsPerEm;
            m.ascent = RoundPositive(wa * m_scale);
            m.descent = RoundPositive(wd * m_scale);
            m.height = m.ascent + m.descent;
        } else {
            // A positive height is the whole cell and the em follows from it. For 20 with the same
            // font, the ascent is 16, the descent 4, the em 18 and the internal leading 2.
            m_scale = static_cast<double>(h) / (wa + wd);
            m.height = h;
            m.ascent = RoundPositive(wa * m_scale);
            // Taken as the remainder, not rounded on its own, so that ascent and descent add up to
            // exactly the requested height.
            m.descent = h - m.ascent;
            em = RoundPositive(f.unitsPerEm * m_scale);
        }
        m_em = f.unitsPerEm * m_scale;
        m.internalLeading = std::max(0, m.height - em);
        // The line gap counts only as far as the win cell has not already used it up: a gap of 100
        // with a win cell of 2200 and an hhea cell of 2150 leaves 50. A negative remainder becomes
        // 0.
        int gap = f.lineGap - ((wa + wd) - (f.hheaAscender - f.hheaDescender));
        m.externalLeading = std::max(0, RoundPositive(gap * m_scale));
        int width = req.width > 0 ? std::min(req.width, kMaxPixelHeight) : 0;
        // An explicit width stretches the glyphs horizontally so that the average character gets
        // that width: 10 pixels for an average of 1000 units gives 0.01 pixel per unit. The
        // vertical scale is unaffected.
        m_xscale = width > 0 ? static_cast<double>(width) / f.avgCharWidth : m_scale;
        m.aveCharWidth = width > 0 ? width : RoundPositive(f.avgCharWidth * m_scale);
        m.maxCharWidth = RoundPositive(f.maxAdvance * m_xscale);
        m.weight = req.weight <= 0 ? 400 : std::min(req.weight, 1000);
        m.italic = req.italic;
        m.underlined = req.underline;
        m.struckOut = req.strikeOut;
        m.digitizedAspectX = m.digitizedAspectY = req.dpi > 0 ? req.dpi : 96;
        int family = req.pitchAndFamily & 0xF0;
        if (family == 0) {
            if (f.fixedPitch)
                family = 0x30;
            else if (f.family.find("Serif") != std::string::npos)
                family = 0x10;
            else
                family = 0x20;
        }
        // bit 0 set means variable pitch; 0x02 vector, 0x04 TrueType
        m.pitchAndFamily = (f.fixedPitch ? 0 : 0x01) | 0x02 | 0x04 | family;
        m.charSet = req.charSet;
        m_faceName = req.faceName.empty() ? f.family : req.faceName;
        m_familyName = f.family;
        bool wantBold = m.weight >= 600;
        // Bold and slant are synthesised when the request wants them and the file lacks them. The
        // result may be null; measuring still works then, and DrawGlyphs draws nothing.
        m_cairo = m_file->CairoFace(wantBold && !f.bold, req.italic && !f.italic);
        for (size_t c = 0; c < m_latin.size(); ++c)
            m_latin[c] = RoundPositive(static_cast<double>(f.latin[c].advance) * m_xscale);
    }

    // Each advance is rounded to whole pixels on its own, so the width of a text is the plain sum
    // of its characters, without kerning.
    int Advance(char32_t ch) const override
    {
        if (ch < m_latin.size())
            return m_latin[ch];
        return RoundPositive(static_cast<double>(m_file->Get(ch).advance) * m_xscale);
    }
    bool HasGlyph(char32_t ch) const override { return m_file->Get(ch).index != 0; }

protected:
    // Places glyphs by the same rounded advances that Extent adds up, so the drawn text matches
    // its measured width. The baseline lies m_metrics.ascent below the top of the cell, which is
    // the origin Draw has set.
    void DrawGlyphs(cairo_t* cr, std::string_view utf8) const override
    {
        if (!m_cairo || utf8.empty())
            return;
        std::vector<cairo_glyph_t> glyphs;
        // A code point takes at least one byte, so the byte count is enough room.
        glyphs.reserve(utf8.size());
        size_t pos = 0;
        double x = 0;
        while (pos < utf8.size()) {
            char32_t c = NextCodePoint(utf8, pos);
            Glyph g = m_file->Get(c);
            if (!IsBlank(c))
                glyphs.push_back({g.index, x, static_cast<double>(m_metrics.ascent)});
            x += Advance(c);
        }
        if (glyphs.empty())
            return;
        cairo_set_font_face(cr, m_cairo);
        cairo_matrix_t fm;
        // The horizontal factor works out as unitsPerEm * m_xscale. With 2048 units and 0.01 pixel
        // per unit it is 20.48, whatever the em height is.
        cairo_matrix_init_scale(&fm, m_em * m_xscale / m_scale, m_em);
        cairo_set_font_matrix(cr, &fm);
        cairo_font_options_t* opt = cairo_font_options_create();
        cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
        // Hinting and metric rounding are off so that glyph shapes scale in proportion to the font
        // units, as the advances do.
        cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
        // Follows the mode Draw has set on the context, because glyph rendering takes its
        // antialiasing from the font options.
        cairo_font_options_set_antialias(opt, cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE
                                                  ? CAIRO_ANTIALIAS_NONE
                                                  : CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, opt);
        cairo_font_options_destroy(opt);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }

    // Works in font units up from the baseline and returns pixels down from the cell top. With
    // ascent 14, scale 1/128, position -217 and thickness 150, the bar's top edge is at -142
    // units, so it starts at y 15 and is one pixel thick.
    void LinePositions(int& underlineY, int& underlineSize, int& strikeY,
                       int& strikeSize) const override
    {
        const FontFile& f = *m_file;
        const FontMetrics& m = m_metrics;
        underlineSize = std::max(1, RoundPositive(f.underlineThickness * m_scale));
        // underline_position is the centre of the bar, up from the baseline
        double top = f.underlinePosition + f.underlineThickness / 2.0;
        underlineY = m.ascent + std::max(0, RoundPositive(-top * m_scale));
        // A bar that would leave the cell is moved up, but not above the baseline.
        if (underlineY + underlineSize > m.height)
            underlineY = std::max(m.ascent, m.height - underlineSize);
        strikeSize = std::max(1, RoundPositive(f.strikeSize * m_scale));
        strikeY = m.ascent - RoundPositive(f.strikePosition * m_scale);
    }

private:
    // Shared ownership keeps the file, and with it m_cairo, alive after the caches have dropped
    // it.
    std::shared_ptr<FontFile> m_file;
    std::array<int, 256> m_latin{};       // advances of U+0000 .. U+00FF in pixels
    double m_scale = 1;                   // pixels per font unit, vertical
    double m_xscale = 1;                  // pixels per font unit, horizontal
    double m_em = 1;                      // em size in pixels
    cairo_font_face_t* m_cairo = nullptr; // owned by the file
};

// ---------------------------------------------------------------------------
// Caches

std::map<std::string, std::shared_ptr<FontFile>>& FileCache()
{
    // Null entries are allowed and mean that a lookup failed. Callers hold g_mutex, as they do for
    // FaceCache.
    static std::map<std::string, std::shared_ptr<FontFile>> cache;
    return cache;
}

std::map<std::string, FontFacePtr>& FaceCache()
{
    static std::map<std::string, FontFacePtr> cache;
    return cache;
}

// The file for a family and style, or null when nothing usable is installed.
std::shared_ptr<FontFile> FindFile(const FontRequest& req)
{
    int weight = req.weight <= 0 ? 400 : std::clamp(req.weight, 1, 1000);
    std::string family = MapFaceName(req.faceName, req.pitchAndFamily);
    // Size is left out, so requests that differ just in height share one file. The pitch is in the
    // key because the fallback family depends on it.
    std::string key = Lower(family) + '|' + std::to_string(weight) + '|' +
                      (req.italic ? "i" : "r") + '|' + std::to_string(req.pitchAndFamily);
    auto& files = FileCache();
    auto it = files.find(key);
    if (it != files.end())
        return it->second;

    std::shared_ptr<FontFile> file;
    std::optional<Match> m = MatchFamily(family, weight, req.italic);
    if (!m || Lower(m->family) != Lower(family)) {
        // fontconfig always answers; an answer of another family means the
        // face is not installed, so take the classic stand-in by pitch.
        std::string fallback = FallbackFamily(req.pitchAndFamily);
        // If the fallback has no match either, the first answer stays in use, even though its
        // family differs.
        std::optional<Match> f = MatchFamily(fallback, weight, req.italic);
        if (f)
            m = f;
    }
    if (m)
        file = LoadFile(m->path, m->index, m->family.empty() ? family : m->family);
    // A null result is stored too, so a face that cannot be loaded is not searched for again until
    // ClearFontCache.
    files.emplace(key, file);
    return file;
}

// Builds the face cache key. The numbers come first, each ended by a comma, and the name comes
// last, so a comma inside the name cannot be confused with a separator. A field that changes a
// face's metrics or drawing must be added here, or requests differing in it would share one face.
std::string RequestKey(const FontRequest& r, bool synthetic)
{
    std::string k;
    k.reserve(64 + r.faceName.size());
    for (int v :
         {r.height, r.width, r.escapement, r.orientation, r.weight, int(r.italic), int(r.underline),
          int(r.strikeOut), r.charSet, r.pitchAndFamily, r.dpi, int(synthetic)}) {
        k += std::to_string(v);
        k += ',';
    }
    k += Lower(r.faceName);
    return k;
}

} // namespace

// ---------------------------------------------------------------------------

void UseSyntheticFonts(bool on)
{
    // Affects later ResolveFont calls. Faces already handed out keep their kind, and the flag is
    // part of the cache key, so the two kinds do not mix.
    g_synthetic = on;
}
bool UsingSyntheticFonts()
{
    return g_synthetic;
}

// Zero means the default size and a positive height is already the cell. A negative one is an em
// height and gets a quarter more for leading: -16 gives 16 + 4 = 20.
int SyntheticCellHeight(int height, int dpi)
{
    if (height == 0)
        return DefaultCellHeight(dpi);
    if (height > 0)
        return height;
    // INT32_MIN has no positive counterpart, so it is replaced before the negation below.
    if (height == INT32_MIN)
        height = -kMaxPixelHeight;
    int e = -height;
    return e + e / 4;
}

std::string MapFaceName(std::string_view faceName, int pitchAndFamily)
{
    // The name is lowercased before the lookup, so new keys must be written in lower case or they
    // will not be found.
    static const std::map<std::string, std::string> table = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},
        {"terminal", "Liberation Mono"},
        {"lucida console", "Liberation Mono"},
        {"consolas", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
    };
    if (faceName.empty())
        return FallbackFamily(pitchAndFamily);
    auto it = table.find(Lower(faceName));
    if (it != table.end())
        return it->second;
    // An unlisted name passes through unchanged, and fontconfig decides whether that family is
    // installed.
    return std::string(faceName);
}

// Returns the cached face for a request or builds one; the result is not null, because
// SyntheticFace needs no file. The lock is held through the search and loading, so two threads
// with the same request do not both build it.
FontFacePtr ResolveFont(const FontRequest& request)
{
    bool synthetic = g_synthetic || Lower(request.faceName) == Lower(kSyntheticFaceName);
    std::string key = RequestKey(request, synthetic);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto& faces = FaceCache();
    auto it = faces.find(key);
    if (it != faces.end())
        return it->second;
    // Emptied before the insertion, so the map holds at most 512 faces. The files stay in
    // FileCache, which makes rebuilding a face cheap.
    if (faces.size() >= kMaxCachedFaces)
        faces.clear();

    FontFacePtr face;
    if (!synthetic) {
        std::shared_ptr<FontFile> file = FindFile(request);
        if (file)
            face = std::make_shared<RealFace>(request, std::move(file));
    }
    if (!face)
        face = std::make_shared<SyntheticFace>(request);
    faces.emplace(std::move(key), face);
    return face;
}

void ClearFontCache()
{
    // Faces still in use keep their own FontFile; the next request for the same font opens the
    // file again.
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    FaceCache().clear();
    FileCache().clear();
}

// Decodes one code point and moves pos past it. The loops in this engine end when pos reaches the
// end of the text, so they rely on pos moving forward with every call.
char32_t NextCodePoint(std::string_view s, size_t& pos)
{
    return vrk::core::Utf8Decode(s, pos);
}

size_t CodePointCount(std::string_view utf8)
{
    return vrk::core::Utf8Count(utf8);
}

// The width is the sum of the advances and the height is the cell height, even for empty text.
TextSize FontFace::Extent(std::string_view utf8) const
{
    TextSize s;
    s.cy = m_metrics.height;
    long long cx = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        cx += Advance(NextCodePoint(utf8, pos));
        // The sum is kept in 64 bits and capped here, so a very long text cannot overflow the int
        // in TextSize.
        if (cx > INT32_MAX) {
            cx = INT32_MAX;
            break;
        }
    }
    s.cx = static_cast<int>(cx);
    return s;
}

// Paints from back to front: background cell, glyphs, then underline and strikeout. A non-finite
// position or angle is refused up front, as it would put the cairo context into an error state
// that stops later drawing.
void FontFace::Draw(cairo_t* cr, const TextRun& run) const
{
    if (!cr || !std::isfinite(run.x) || !std::isfinite(run.y) || !std::isfinite(run.angle))
        return;
    TextSize ext = Extent(run.text);
    auto setColor = [cr](uint32_t c) {
        // Red is in the lowest byte, as in a COLORREF, so 0x0000FF is pure red.
        cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                             ((c >> 16) & 0xFF) / 255.0);
    };
    cairo_save(cr);
    cairo_antialias_t aa = run.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE;
    cairo_set_antialias(cr, aa);
    cairo_translate(cr, run.x, run.y);
    // cairo's positive angles turn clockwise when y points down, so the sign is flipped to make
    // positive run angles counterclockwise. The turn is about the top left corner of the cell,
    // since the translation comes first.
    if (run.angle != 0)
        cairo_rotate(cr, -run.angle * std::numbers::pi / 180.0);
    if (run.opaque && ext.cx > 0) {
        // the cell is pixel-exact on the grid, whatever the text antialiasing
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        setColor(run.bkColor);
        cairo_rectangle(cr, 0, 0, ext.cx, ext.cy);
        cairo_fill(cr);
        cairo_set_antialias(cr, aa);
    }
    setColor(run.textColor);
    // The synthetic boxes lie on whole pixels relative to the cell, and without antialiasing their
    // one-pixel frames stay sharp.
    if (m_synthetic)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // With glyphs off, the background and the lines are still drawn.
    if (run.glyphs)
        DrawGlyphs(cr, run.text);
    cairo_set_antialias(cr, aa);
    // The bars span the full measured width, including blanks, so text made of spaces is
    // underlined too.
    if ((m_request.underline || m_request.strikeOut) && ext.cx > 0) {
        int uy = 0, us = 1, sy = 0, ss = 1;
        LinePositions(uy, us, sy, ss);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (m_request.underline)
            cairo_rectangle(cr, 0, uy, ext.cx, us);
        if (m_request.strikeOut)
            cairo_rectangle(cr, 0, sy, ext.cx, ss);
        cairo_fill(cr);
    }
    // Brings back the caller's transformation, colour, antialiasing and font settings.
    cairo_restore(cr);
}

} // namespace vrk::gdi
