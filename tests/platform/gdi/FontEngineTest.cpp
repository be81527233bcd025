/*
 * Checks how font requests become usable faces and how those faces draw. A request goes through
 * ResolveFont, and the face it returns is asked for metrics and extents or told to draw a TextRun
 * into a small cairo image whose pixels are then read back. The synthetic face follows fixed
 * integer ratios, so its sizes and pixels are compared exactly, while real faces are mostly held
 * to relations between their numbers. The UTF-8 decoder is tested by itself as well, because
 * extents count code points, not bytes. The synthetic switch outlives a single call and has to be
 * off again before real faces are resolved.
 */
#include <vrk07/platform/gdi/detail/FontEngine.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace vrk::gdi;

namespace {

// Fills in just the face and the height; the other fields keep FontRequest's defaults until a test
// sets them. A positive height asks for the whole cell, a negative one for the characters without
// internal leading, and 0 for the default size.
FontRequest Req(const char* face, int height)
{
    FontRequest r;
    r.faceName = face;
    r.height = height;
    return r;
}

// A white RGB24 image with a cairo context, released at scope end.
struct Canvas
{
    // Canvas holds both cairo references as raw pointers and drops them in its destructor, so hand
    // it on by reference: a copy would release them twice.
    cairo_surface_t* surface;
    cairo_t* cr;
    int w, h;
    Canvas(int width, int height) : w(width), h(height)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cr = cairo_create(surface);
        // A new cairo image starts zeroed, which is black in RGB24. Painting it white first is
        // what lets Ink treat a non-white pixel as something drawn.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    uint32_t At(int x, int y)
    {
        // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
        // directly.
        cairo_surface_flush(surface);
        auto* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // The stride is in bytes and can be larger than four times the width, so the row is found
        // on the byte pointer before the cast. The mask removes the top byte, which RGB24 leaves
        // undefined.
        return reinterpret_cast<uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    }
    bool White(int x, int y) { return At(x, y) == 0xFFFFFF; }
    // Bounding box of the non-white pixels: left, top, right, bottom (exclusive).
    std::array<int, 4> Ink()
    {
        // The box starts inside out, so a blank canvas returns {w, h, 0, 0}. Left smaller than
        // right therefore means that something was drawn.
        std::array<int, 4> b{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!White(x, y)) {
                    b[0] = std::min(b[0], x);
                    b[1] = std::min(b[1], y);
                    b[2] = std::max(b[2], x + 1);
                    b[3] = std::max(b[3], y + 1);
                }
        return b;
    }
};

} // namespace

// The cell is worked out first and the rest derived from it by integer division. For -13 the cell
// is 13 + 13 / 4 = 16, descent and internal leading are 16 / 5 = 3, ascent is the remaining 13 and
// the advance is 16 / 2 = 8. Height 0 at 300 dpi gives 12 * 300 / 72 = 50.
TEST(SyntheticFont, MetricsFollowTheDocumentedRatios)
{
    struct Case
    {
        int height;
        int dpi;
        int tmHeight, ascent, descent, internal, advance;
    };
    const Case cases[] = {
        {20, 96, 20, 16, 4, 4, 10},                           // cell height kept
        {-16, 96, 20, 16, 4, 4, 10},                          // character height: 16 + 16 / 4
        {-13, 96, 16, 13, 3, 3, 8},                           // 13 + 3, truncated ratios
        {0, 96, 16, 13, 3, 3, 8},                             // default: 12 points at 96 dpi
        {0, 300, 50, 40, 10, 10, 25}, {1, 96, 1, 1, 0, 0, 1}, // the advance never reaches 0
        {-1, 96, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        FontRequest r = Req(kSyntheticFaceName, c.height);
        r.dpi = c.dpi;
        FontFacePtr f = ResolveFont(r);
        ASSERT_TRUE(f->IsSynthetic());
        const FontMetrics& m = f->Metrics();
        SCOPED_TRACE(testing::Message() << "height " << c.height << " dpi " << c.dpi);
        EXPECT_EQ(m.height, c.tmHeight);
        EXPECT_EQ(m.ascent, c.ascent);
        EXPECT_EQ(m.descent, c.descent);
        EXPECT_EQ(m.ascent + m.descent, m.height);
        EXPECT_EQ(m.internalLeading, c.internal);
        EXPECT_EQ(m.externalLeading, 0);
        EXPECT_EQ(m.aveCharWidth, c.advance);
        EXPECT_EQ(m.maxCharWidth, c.advance);
        EXPECT_EQ(f->Extent("abc").cx, 3 * c.advance);
        EXPECT_EQ(f->Extent("abc").cy, c.tmHeight);
    }
}

TEST(SyntheticFont, CharacterAndCellRequestsMeetAndAttributesAreReported)
{
    // -16 and 20 are the same font seen from both ends.
    EXPECT_EQ(SyntheticCellHeight(-16, 96), 20);
    EXPECT_EQ(SyntheticCellHeight(20, 96), 20);
    // Truncation must not lose a pixel on the way back from cell to character height. For 7 the
    // cell is 7 + 1 = 8 and its internal leading 8 / 5 = 1, which leaves 7 again.
    for (int e = 1; e < 200; ++e) {
        FontFacePtr f = ResolveFont(Req(kSyntheticFaceName, -e));
        ASSERT_EQ(f->Metrics().height - f->Metrics().internalLeading, e) << e;
    }

    FontRequest r = Req(kSyntheticFaceName, -16);
    r.weight = 700;
    r.italic = r.underline = r.strikeOut = true;
    // A width other than 0 replaces the advance derived from the height, so two characters measure
    // 14 here instead of 20.
    r.width = 7;
    r.pitchAndFamily = 0x20;
    FontFacePtr f = ResolveFont(r);
    EXPECT_EQ(f->Metrics().weight, 700);
    EXPECT_TRUE(f->Metrics().italic);
    EXPECT_TRUE(f->Metrics().underlined);
    EXPECT_TRUE(f->Metrics().struckOut);
    EXPECT_EQ(f->Metrics().aveCharWidth, 7);
    EXPECT_EQ(f->Extent("ab").cx, 14);
    // The upper four bits hold the font family and the lower ones the pitch flags, so only the
    // family is compared with the request.
    EXPECT_EQ(f->Metrics().pitchAndFamily & 0xF0, 0x20);
    EXPECT_EQ(ResolveFont(Req(kSyntheticFaceName, -16))->Metrics().weight, 400);
}

TEST(SyntheticFont, ExtremeRequestsAreBounded)
{
    // INT32_MIN has no positive counterpart in 32 bits, so a plain negation of the height would
    // overflow. The positive heights are also used as widths, to put the advance under the same
    // strain.
    for (int h : {INT32_MIN, INT32_MAX, -100000000, 100000000}) {
        FontRequest r = Req(kSyntheticFaceName, h);
        r.width = h > 0 ? h : 0;
        FontFacePtr f = ResolveFont(r);
        EXPECT_GT(f->Metrics().height, 0) << h;
        EXPECT_LE(f->Metrics().height, 8192) << h;
        EXPECT_GT(f->Metrics().aveCharWidth, 0) << h;
        Canvas c(8, 8);
        TextRun run;
        run.text = "x";
        f->Draw(c.cr, run); // must not allocate a glyph of that size
    }
}

TEST(SyntheticFont, SwitchSelectsItForEveryFace)
{
    UseSyntheticFonts(true);
    FontFacePtr f = ResolveFont(Req("Arial", -16));
    // Switched off before the checks, which also shows that a face already resolved stays
    // synthetic.
    UseSyntheticFonts(false);
    EXPECT_TRUE(f->IsSynthetic());
    EXPECT_EQ(f->FaceName(), "Arial");
    EXPECT_EQ(f->Metrics().height, 20);
    // The literal is split because a hex escape takes in every hex digit that follows, and C is
    // one. Two code points of 10 make 20, although the text has three bytes.
    EXPECT_EQ(f->Extent("\xC2\xB0"
                        "C")
                  .cx,
              20);
    // The same request as above now has to give a real face, so a result remembered from the
    // synthetic phase must not be returned here.
    EXPECT_FALSE(ResolveFont(Req("Arial", -16))->IsSynthetic());
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes)
{
    struct Case
    {
        std::string text;
        std::u32string expected;
    };
    // A malformed sequence yields one U+FFFD for each of its bytes, and decoding resumes at the
    // very next byte. That is why the parenthesis after a lone lead byte survives.
    const Case cases[] = {
        {"A\xC2\xB0", U"A\u00B0"},
        {"\xC2\xB2\xC2\xB5\xCF\x83\xCE\xB5", U"\u00B2\u00B5\u03C3\u03B5"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC2", U"\uFFFD"},                               // truncated
        {"\xE2\x82", U"\uFFFD\uFFFD"},                     // truncated, each byte replaced
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\x80x", U"\uFFFDx"},                             // stray continuation
        {"\xC3(", U"\uFFFD("},                             // bad continuation
    };
    // NextCodePoint moves pos forward itself and must consume at least one byte even on bad input,
    // or this loop would not end. CodePointCount has to agree with it, replacements included.
    for (const Case& c : cases) {
        std::u32string got;
        size_t pos = 0;
        while (pos < c.text.size())
            got += NextCodePoint(c.text, pos);
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(CodePointCount(c.text), c.expected.size());
    }
}

TEST(RealFont, ClassicFacesResolveToMetricCompatibleFamilies)
{
    struct Case
    {
        const char* face;
        int pitchAndFamily;
        const char* family;
    };
    // A known face name decides alone and is matched without regard to case. The family bits count
    // only when the name is empty or unknown: 0x10 leads to serif, 0x30 to mono, and 0 or 0x20 to
    // sans.
    const Case cases[] = {
        {"Arial", 0, "Liberation Sans"},
        {"arial", 0x10, "Liberation Sans"}, // the face wins over the family bits
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"System", 0, "Liberation Sans"},
        {"", 0, "Liberation Sans"},
        {"Courier New", 0, "Liberation Mono"},
        {"Times New Roman", 0, "Liberation Serif"},
        {"", 0x31, "Liberation Mono"},
        {"", 0x10, "Liberation Serif"},
        {"No Such Face 123", 0x30, "Liberation Mono"},
        {"No Such Face 123", 0x20, "Liberation Sans"},
    };
    for (const Case& c : cases) {
        FontRequest r = Req(c.face, -16);
        r.pitchAndFamily = c.pitchAndFamily;
        FontFacePtr f = ResolveFont(r);
        EXPECT_FALSE(f->IsSynthetic()) << c.face;
        EXPECT_EQ(f->FamilyName(), c.family) << c.face << " " << c.pitchAndFamily;
        // The face reports the name that was asked for, not the substitute. Only an empty request
        // gets the name of the resolved family.
        EXPECT_EQ(f->FaceName(), *c.face ? std::string(c.face) : f->FamilyName());
    }
}

TEST(RealFont, MetricsAreConsistentForBothKindsOfHeight)
{
    for (const char* face : {"Arial", "Courier New", "Times New Roman"}) {
        for (int e : {8, 12, 13, 16, 24, 100}) {
            SCOPED_TRACE(testing::Message() << face << " " << e);
            FontFacePtr ch = ResolveFont(Req(face, -e));
            const FontMetrics& m = ch->Metrics();
            EXPECT_EQ(m.ascent + m.descent, m.height);
            EXPECT_EQ(m.height - m.internalLeading, e);
            EXPECT_GT(m.aveCharWidth, 0);
            EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
            EXPECT_GE(m.externalLeading, 0);

            // Asks again with the cell height just measured, which must be met exactly. The
            // character height inside it may round differently, hence the tolerance of 1 on the
            // leading.
            FontFacePtr cell = ResolveFont(Req(face, m.height));
            EXPECT_EQ(cell->Metrics().height, m.height);
            EXPECT_NEAR(cell->Metrics().internalLeading, m.internalLeading, 1);
        }
    }
    // Liberation Sans keeps Arial's widths: 2048-unit em, 'x' advance 1024.
    FontFacePtr arial = ResolveFont(Req("Arial", -2048));
    // At a character height of 2048 one font unit is one pixel, so the advances equal the font's
    // own unscaled widths.
    EXPECT_EQ(arial->Advance(U'x'), 1024);
    EXPECT_EQ(arial->Advance(U'W'), 1933);
    // Bigger requests give bigger fonts, and bold is wider than regular.
    EXPECT_LT(ResolveFont(Req("Arial", -12))->Extent("Voltage").cx,
              ResolveFont(Req("Arial", -24))->Extent("Voltage").cx);
    FontRequest bold = Req("Arial", -24);
    bold.weight = 700;
    EXPECT_LT(ResolveFont(Req("Arial", -24))->Extent("Voltage").cx,
              ResolveFont(bold)->Extent("Voltage").cx);
    EXPECT_EQ(ResolveFont(bold)->Metrics().weight, 700);
}

TEST(RealFont, MonoHasEqualAdvancesAndWidthRequestScales)
{
    FontFacePtr mono = ResolveFont(Req("Courier New", -20));
    EXPECT_EQ(mono->Extent("iiii").cx, mono->Extent("WWWW").cx);
    // This bit reads the opposite way from what one expects: set means variable pitch, clear means
    // fixed.
    EXPECT_EQ(mono->Metrics().pitchAndFamily & 0x01, 0); // fixed pitch
    FontFacePtr sans = ResolveFont(Req("Arial", -20));
    EXPECT_NE(sans->Extent("iiii").cx, sans->Extent("WWWW").cx);
    EXPECT_EQ(sans->Metrics().pitchAndFamily & 0x01, 0x01);

    FontRequest narrow = Req("Courier New", -20);
    narrow.width = mono->Metrics().aveCharWidth / 2;
    FontFacePtr n = ResolveFont(narrow);
    EXPECT_EQ(n->Metrics().aveCharWidth, narrow.width);
    // The tolerance allows half a pixel of rounding for each of the eight glyphs. The height
    // checked next must not follow the narrower width.
    EXPECT_NEAR(n->Extent("abcdefgh").cx, 8 * narrow.width, 4);
    EXPECT_EQ(n->Metrics().height, mono->Metrics().height);
}

TEST(RealFont, EngineeringSymbolsHaveGlyphs)
{
    FontFacePtr f = ResolveFont(Req("Arial", -16));
    for (char32_t c : {U'\u00B0', U'\u00B2', U'\u00B3', U'\u00B5', U'\u03BC', U'\u03C3', U'\u03B5',
                       U'\u0394', U'\u2126', U'\u00B1'})
        EXPECT_TRUE(f->HasGlyph(c)) << std::hex << static_cast<uint32_t>(c);
    EXPECT_FALSE(f->HasGlyph(U'\U0001F600'));

    // "°" draws ink that differs from the missing-glyph box.
    auto inkOf = [&](const char* s) {
        Canvas c(40, 40);
        TextRun run;
        run.x = 5;
        run.y = 5;
        run.text = s;
        f->Draw(c.cr, run);
        return c.Ink();
    };
    auto degree = inkOf("\xC2\xB0");
    auto missing = inkOf("\xF0\x9F\x98\x80");
    // Ink was drawn at all, since a blank canvas would give 40 and 0. The emoji, shown above to
    // have no glyph, supplies the missing-glyph box for comparison.
    EXPECT_LT(degree[0], degree[2]);
    EXPECT_NE(degree, missing);
}

TEST(TextDrawing, SyntheticGlyphsAndCellArePixelExact)
{
    FontRequest r = Req(kSyntheticFaceName, 20); // ascent 16, internal 4, advance 10
    FontFacePtr f = ResolveFont(r);
    Canvas c(60, 40);
    TextRun run;
    run.x = 10;
    run.y = 5;
    run.text = "a b";
    // Run colours keep red in the low byte, whereas cairo pixels keep it in the third, so this
    // value reads back as 0xFF0000. Green is the same in both orders.
    run.textColor = 0x0000FF; // red
    run.bkColor = 0x00FF00;
    run.opaque = true;
    f->Draw(c.cr, run);
    // the opaque cell covers exactly 30 x 20 from the origin
    EXPECT_EQ(c.Ink(), (std::array<int, 4>{10, 5, 40, 25}));
    // glyph 'a': box outline from x 11 to 19, y 9 to 20 (internal leading to baseline)
    EXPECT_EQ(c.At(11, 9), 0xFF0000u); // cairo pixels are 0x00RRGGBB
    // The last pixel of the outline: x is 10 + 10 less the side bearing and one, y is 5 + 16 - 1,
    // the row just above the baseline.
    EXPECT_EQ(c.At(18, 20), 0xFF0000u);
    EXPECT_EQ(c.At(14, 14), 0x00FF00u); // hollow inside
    EXPECT_EQ(c.At(10, 9), 0x00FF00u);  // one pixel of side bearing
    EXPECT_EQ(c.At(14, 8), 0x00FF00u);  // internal leading stays empty
    EXPECT_EQ(c.At(14, 21), 0x00FF00u); // descent stays empty
    // the blank draws nothing
    for (int x = 20; x < 30; ++x)
        for (int y = 5; y < 25; ++y)
            ASSERT_EQ(c.At(x, y), 0x00FF00u) << x << "," << y;
    // The third cell begins at 10 + 2 * 10 = 30, so the blank advanced the position like a glyph,
    // and the bearing adds one.
    EXPECT_EQ(c.At(31, 9), 0xFF0000u);
}

TEST(TextDrawing, TransparentRunLeavesTheBackgroundAndLinesSpanTheRun)
{
    FontRequest r = Req(kSyntheticFaceName, 20);
    r.underline = true;
    FontFacePtr f = ResolveFont(r);
    Canvas c(60, 40);
    TextRun run;
    run.x = 10;
    run.y = 5;
    run.text = "  ";
    f->Draw(c.cr, run);
    // blanks only: the underline is the whole ink, one pixel below the baseline
    EXPECT_EQ(c.Ink(), (std::array<int, 4>{10, 5 + 17, 30, 5 + 18}));

    FontRequest s = Req(kSyntheticFaceName, 20);
    s.strikeOut = true;
    Canvas d(60, 40);
    ResolveFont(s)->Draw(d.cr, run);
    // The strike-out line is one pixel high at row 10 of the cell and covers both advances, from
    // 10 to 30, though the run is only blanks.
    EXPECT_EQ(d.Ink(), (std::array<int, 4>{10, 5 + 10, 30, 5 + 11}));
}

TEST(TextDrawing, RotationTurnsTheCellAboutTheOrigin)
{
    struct Case
    {
        double angle;
        std::array<int, 4> ink; // opaque cell of 30 x 20 drawn at (50, 50)
    };
    // Angles are degrees, counterclockwise on a y-down image. At 90 an offset (x, y) becomes (y,
    // -x), so the far corner (30, 20) lands at (70, 20) and the cell fills x 50 to 70 and y 20 to
    // 50.
    const Case cases[] = {
        {0, {50, 50, 80, 70}},
        {90, {50, 20, 70, 50}},  // counterclockwise: runs up, cell to the right
        {-90, {30, 50, 50, 80}}, // clockwise: runs down, cell to the left
        {180, {20, 30, 50, 50}},
    };
    FontFacePtr f = ResolveFont(Req(kSyntheticFaceName, 20));
    for (const Case& k : cases) {
        Canvas c(100, 100);
        TextRun run;
        run.x = 50;
        run.y = 50;
        run.angle = k.angle;
        run.text = "abc";
        run.opaque = true;
        run.bkColor = 0x808080;
        f->Draw(c.cr, run);
        // Quarter turns have to land on whole pixels: rounding noise in the sine or cosine could
        // tint a neighbouring row or column and widen this box.
        EXPECT_EQ(c.Ink(), k.ink) << k.angle;
    }
}

TEST(TextDrawing, NonFiniteOriginDrawsNothing)
{
    FontFacePtr f = ResolveFont(Req("Arial", -16));
    Canvas c(20, 20);
    TextRun run;
    run.text = "x";
    run.opaque = true;
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        run.x = bad;
        f->Draw(c.cr, run);
        // Each value is put back before the next draw, so position and angle are tested
        // separately.
        run.x = 0;
        run.angle = bad;
        f->Draw(c.cr, run);
        run.angle = 0;
    }
    // A cairo context keeps its first error and ignores later drawing, so one bad matrix would
    // silence everything drawn after it on the same context.
    EXPECT_EQ(cairo_status(c.cr), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(c.Ink(), (std::array<int, 4>{20, 20, 0, 0}));
}
