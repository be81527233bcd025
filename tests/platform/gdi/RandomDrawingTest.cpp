// Random sequences of drawing calls with extreme arguments (a fixed seed, so
// failures repeat): nothing crashes, and nothing is ever drawn outside the
// clip, whatever the mapping, pen, brush or raster operation.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/Pen.h>

#include <climits>
#include <cstring>
#include <random>

namespace {

// Zero and both int limits are here on purpose: the same values serve as coordinates, extents, pen
// widths, font heights and brush origins, so sums, negations and divisions by them meet their
// worst cases.
const int kValues[] = {
    INT_MIN, INT_MIN + 1, -(1 << 29) - 1, -1000000, -300,        -1,     0, 1, 3, 7, 20, 33,
    47,      60,          1000,           1 << 29,  INT_MAX - 1, INT_MAX};

struct Random
{
    std::mt19937 gen;
    explicit Random(unsigned seed) : gen(seed) {}
    // Gives 0 to n - 1 for a positive n. The modulo is taken unsigned, so the result is never
    // negative, and it avoids the standard distributions, whose results differ between libraries.
    int Pick(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }
    int Value()
    {
        // Mostly ordinary coordinates, sometimes extreme ones.
        if (Pick(3) == 0)
            return kValues[Pick(static_cast<int>(sizeof kValues / sizeof kValues[0]))];
        // From -15 to 74: around the 64 x 48 image, with some values past each edge.
        return Pick(90) - 15;
    }
    // Braces evaluate left to right, so x takes its number from the generator before y.
    POINT Point() { return POINT{Value(), Value()}; }
};

// Picks a mode and extents, which may be zero or negative. Each origin changes only half the time;
// otherwise the one from an earlier call stays, so mappings build up within a round.
void RandomMapping(CDC& dc, Random& r)
{
    const int modes[] = {MM_TEXT, MM_LOMETRIC, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC};
    dc.SetMapMode(modes[r.Pick(5)]);
    dc.SetWindowExt(r.Value(), r.Value());
    dc.SetViewportExt(r.Value(), r.Value());
    if (r.Pick(2) == 0)
        dc.SetViewportOrg(r.Value(), r.Value());
    if (r.Pick(2) == 0)
        dc.SetWindowOrg(r.Value(), r.Value());
}

} // namespace

// Each of 300 rounds takes a fresh white image, sets a clip inside it and makes 40 random steps,
// then looks for changed pixels outside the clip's box.
TEST(RandomDrawing, NothingCrashesAndNothingLeavesTheClip)
{
    vrk::gdi::UseSyntheticFonts(true);
    Random r(20240613u);
    // 99 is no pen style. The counts of this table and the next must agree with Pick(8) and
    // Pick(10) below.
    const int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,         PS_DASHDOT,
                          PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME, 99};
    // PatBlt draws from this table too, and so also gets codes that need a source it does not
    // have.
    const DWORD rops[] = {SRCCOPY,   SRCAND,    SRCPAINT,  SRCINVERT, PATCOPY,
                          DSTINVERT, PATINVERT, BLACKNESS, WHITENESS, 0x00E20746};
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap source;
    ASSERT_TRUE(source.CreateCompatibleBitmap(&mem, 16, 16));
    CBitmap* oldSource = mem.SelectObject(&source);
    mem.FillSolidRect(0, 0, 8, 16, RGB(200, 0, 0));

    for (int round = 0; round < 300; ++round) {
        gdi_test::Image img(64, 48);
        CDC& dc = img.dc;
        dc.SetAntialias(r.Pick(4) == 0);
        // The clip is set before the first random mapping, while logical units are still pixels;
        // the check at the end of the round relies on this box in pixels.
        ASSERT_EQ(dc.IntersectClipRect(10, 10, 50, 40), SIMPLEREGION);
        if (r.Pick(2) == 0)
            dc.ExcludeClipRect(20, 20, 30, 30);
        RandomMapping(dc, r);
        for (int step = 0; step < 40; ++step) {
            CPen pen(styles[r.Pick(8)], r.Pick(3) == 0 ? r.Value() : r.Pick(4),
                     RGB(r.Pick(256), 0, 255));
            CBrush brush;
            switch (r.Pick(4)) {
            case 0:
                brush.CreateSolidBrush(RGB(0, r.Pick(256), 0));
                break;
            case 1:
                // Styles -1 to 6, one past the valid hatches (0 to 5) at either end.
                brush.CreateHatchBrush(r.Pick(8) - 1, RGB(0, 0, r.Pick(256)));
                break;
            case 2:
                brush.CreatePatternBrush(&source);
                break;
            default:
                break; // no brush: the selection fails and the old one stays
            }
            LOGFONT lf{};
            lf.lfHeight = r.Value();
            lf.lfEscapement = r.Value();
            std::strcpy(lf.lfFaceName, vrk::gdi::kSyntheticFaceName);
            CFont font;
            font.CreateFontIndirect(&lf);
            CPen* oldPen = dc.SelectObject(&pen);
            CBrush* oldBrush = dc.SelectObject(&brush);
            CFont* oldFont = dc.SelectObject(&font);
            // 1 to 16, the whole range from R2_BLACK to R2_WHITE.
            dc.SetROP2(1 + r.Pick(16));
            dc.SetBkMode(r.Pick(2) == 0 ? OPAQUE : TRANSPARENT);
            dc.SetBrushOrg(r.Value(), r.Value());
            POINT pts[5] = {r.Point(), r.Point(), r.Point(), r.Point(), r.Point()};
            // Drawn before the switch, so every step uses up these numbers whichever call it
            // makes.
            const int a = r.Value(), b = r.Value(), c = r.Value(), d = r.Value();
            switch (r.Pick(18)) {
            case 0:
                dc.MoveTo(a, b);
                dc.LineTo(c, d);
                break;
            case 1:
                dc.Polyline(pts, 2 + r.Pick(4));
                break;
            case 2:
                dc.Polygon(pts, 2 + r.Pick(4));
                break;
            case 3:
                dc.Rectangle(a, b, c, d);
                break;
            case 4:
                dc.Ellipse(a, b, c, d);
                break;
            case 5:
                dc.RoundRect(a, b, c, d, r.Value(), r.Value());
                break;
            case 6:
                dc.PatBlt(a, b, c, d, rops[r.Pick(10)]);
                break;
            case 7:
                dc.StretchBlt(a, b, c, d, &mem, r.Value(), r.Value(), r.Value(), r.Value(),
                              rops[r.Pick(10)]);
                break;
            case 8:
                // Offsets from -2 to 17 on a 16 x 16 source: the copy may start before it or
                // beyond its last pixel.
                dc.BitBlt(a, b, c, d, &mem, r.Pick(20) - 2, r.Pick(20) - 2, SRCCOPY);
                break;
            case 9: {
                CRect rc(a, b, c, d);
                dc.FillRect(&rc, &brush);
                dc.FrameRect(&rc, &brush);
                break;
            }
            case 10:
                dc.FillSolidRect(a, b, c, d, RGB(1, 2, 3));
                break;
            case 11:
                dc.SetPixel(a, b, RGB(9, 9, 9));
                break;
            case 12: {
                dc.SetTextAlign(static_cast<UINT>(r.Pick(32)));
                dc.TextOut(a, b, "Wg\xC2\xB0", 4);
                break;
            }
            case 13: {
                CRect rc(a, b, c, d);
                // Any mix of the low 16 format bits. DT_MODIFYSTRING is 0x10000, just above them,
                // so the literal is never offered for writing.
                dc.DrawText("two\nlines of text", -1, &rc, static_cast<UINT>(r.Pick(0x10000)));
                break;
            }
            case 14: {
                CRect rc(a, b, c, d);
                dc.InvertRect(&rc);
                dc.DrawFocusRect(&rc);
                break;
            }
            // Picks 15 to 17, one step in six, change the mapping in the middle of a round.
            default:
                RandomMapping(dc, r);
                break;
            }
            // The pen, brush and font end with this step, so the context must let go of them
            // first.
            dc.SelectObject(oldFont);
            dc.SelectObject(oldBrush);
            dc.SelectObject(oldPen);
        }
        for (int y = 0; y < img.h; ++y) {
            for (int x = 0; x < img.w; ++x) {
                if (!(x >= 10 && x < 50 && y >= 10 && y < 40)) {
                    ASSERT_EQ(img.At(x, y), RGB(255, 255, 255))
                        << "round " << round << " pixel " << x << "," << y;
                }
            }
        }
    }
    // The bitmap is destroyed before mem, being declared after it, so it is deselected here.
    mem.SelectObject(oldSource);
    vrk::gdi::UseSyntheticFonts(false);
}
