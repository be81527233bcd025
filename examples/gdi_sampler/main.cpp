// gdi_sampler: one page of everything the drawing layer offers, written as
// PNG, SVG and PDF. The left half draws in MM_TEXT (pixels, y down), the
// right half the same scene in a y-up MM_ANISOTROPIC space of 1200 x 1200
// units, as the charts use.
//
//     gdi_sampler [output-folder]
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/Pen.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Renders one test page through four device contexts: a bitmap in memory, an antialiased image, an
// SVG and a PDF. main sets up each context and passes it to DrawSampler, which paints the title
// strip and then runs the same scene functions once per panel. Those functions speak in grid
// coordinates and go through Panel for positions, so Prepare must have set the matching mapping
// first. They share the context's state, so each one takes its own pens, brushes and fonts out
// again before they are destroyed. A failed output is counted and the remaining ones are still
// tried.
constexpr int kPanel = 600; // pixels per panel side
constexpr int kWidth = 2 * kPanel;
// The extra 40 pixels are the title strip; Prepare's origins and the fill in DrawSampler repeat
// that number and must change with it.
constexpr int kHeight = kPanel + 40;

// A panel's coordinates: the scene is laid out on a 600 x 600 grid with y
// down; each panel turns a grid point into its own logical units.
struct Panel
{
    bool yUp;
    int x(int gx) const { return yUp ? gx * 2 : gx; }
    // Flips and doubles so that both panels hit the same pixel. Grid y 145 becomes 1200 - 290 =
    // 910 units, which Prepare's mapping puts at 640 - 910 / 2 = 185, the same as 40 + 145 on the
    // left.
    int y(int gy) const { return yUp ? 1200 - gy * 2 : gy; }
    // Scales without flipping, so the result is a magnitude; callers that need a height running
    // down the page negate it themselves in the y-up panel.
    int len(int g) const { return yUp ? g * 2 : g; } // a length, for pen widths and fonts
};

void Prepare(CDC& dc, const Panel& p, int left)
{
    if (p.yUp) {
        // The mode comes first because GDI ignores window and viewport extents while the fixed
        // MM_TEXT mapping is active.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1200, 1200);
        // 600 pixels over 1200 units is half a pixel per unit, and the minus sign makes y grow
        // upward. The origin therefore sits at the panel's bottom edge, device y 640.
        dc.SetViewportExt(kPanel, -kPanel);
        dc.SetViewportOrg(left, 40 + kPanel);
    } else {
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(left, 40);
    }
}

void Label(CDC& dc, const Panel& p, int gx, int gy, const char* text)
{
    // The alignment stays set after the call, while font and colours are whatever the caller has
    // selected.
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(p.x(gx), p.y(gy), text);
}

void PenStyles(CDC& dc, const Panel& p)
{
    const int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                          PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    // These widths go to the pen unscaled, unlike the p.len(3) in Shapes, so they count logical
    // units in both panels. Width 0 is GDI's one-pixel pen under any mapping.
    const int widths[] = {0, 1, 3};
    dc.SetBkMode(TRANSPARENT);
    for (int w = 0; w < 3; ++w) {
        for (int s = 0; s < 7; ++s) {
            CPen pen(styles[s], widths[w], RGB(0, 0, 160));
            CPen* old = dc.SelectObject(&pen);
            const int gy = 20 + s * 12;
            dc.MoveTo(p.x(20 + w * 90), p.y(gy));
            dc.LineTo(p.x(100 + w * 90), p.y(gy));
            // The pen dies at the end of each pass, so the previous one has to be back in the
            // context by then.
            dc.SelectObject(old);
        }
        char text[32];
        std::snprintf(text, sizeof text, "width %d", widths[w]);
        Label(dc, p, 20 + w * 90, 104, text);
    }
    // Opaque background: the gaps of the dashes take the background colour.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 220, 120));
    CPen dash(PS_DASHDOT, 0, RGB(160, 0, 0));
    CPen* old = dc.SelectObject(&dash);
    dc.MoveTo(p.x(20), p.y(125));
    dc.LineTo(p.x(280), p.y(125));
    dc.SelectObject(old);
    // The mode stays OPAQUE, so white must return here: hatch gaps and text backgrounds drawn
    // later use this colour too.
    dc.SetBkColor(RGB(255, 255, 255));
}

void Brushes(CDC& dc, const Panel& p)
{
    const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                           HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
    for (int i = 0; i < 6; ++i) {
        CBrush hatch(hatches[i], RGB(0, 120, 0));
        CBrush* old = dc.SelectObject(&hatch);
        dc.Rectangle(p.x(20 + i * 45), p.y(145), p.x(60 + i * 45), p.y(185));
        dc.SelectObject(old);
    }
    CBrush solid(RGB(255, 160, 0));
    CBrush* old = dc.SelectObject(&solid);
    dc.Rectangle(p.x(290), p.y(145), p.x(330), p.y(185));
    // The returned brush is ignored because old already holds the one from before solid; restoring
    // old below serves both selections.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(p.x(340), p.y(145), p.x(380), p.y(185));
    dc.SelectObject(old);
    Label(dc, p, 20, 190, "hatches, solid, hollow");
}

void Shapes(CDC& dc, const Panel& p)
{
    CPen thick(PS_SOLID, p.len(3), RGB(90, 0, 120));
    CBrush fill(RGB(200, 180, 255));
    CPen* oldPen = dc.SelectObject(&thick);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Rectangle(p.x(20), p.y(215), p.x(100), p.y(275));
    dc.Ellipse(p.x(115), p.y(215), p.x(215), p.y(275));
    // The points visit every second tip of a five-pointed star, so the outline crosses itself and
    // winds twice round the middle. That is what makes the two fill modes differ; star2 is the
    // same figure moved 85 to the right.
    const POINT star[] = {{p.x(270), p.y(210)},
                          {p.x(290), p.y(275)},
                          {p.x(235), p.y(235)},
                          {p.x(305), p.y(235)},
                          {p.x(250), p.y(275)}};
    dc.Polygon(star, 5); // alternate fill leaves the middle open
    dc.SetPolyFillMode(WINDING);
    const POINT star2[] = {{p.x(355), p.y(210)},
                           {p.x(375), p.y(275)},
                           {p.x(320), p.y(235)},
                           {p.x(390), p.y(235)},
                           {p.x(335), p.y(275)}};
    dc.Polygon(star2, 5);
    dc.SetPolyFillMode(ALTERNATE);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // One-pixel frames: the classic rectangle covers left..right-1.
    dc.SelectStockObject(NULL_BRUSH);
    // The hollow brush remains selected after this function; the RestoreDC in DrawSampler removes
    // it at the end of the panel.
    dc.Rectangle(p.x(410), p.y(215), p.x(470), p.y(275));
    dc.RoundRect(p.x(480), p.y(215), p.x(580), p.y(275), p.len(24), p.len(24));
    Label(dc, p, 20, 280, "rectangle, ellipse, polygons, frames");
}

void Texts(CDC& dc, const Panel& p)
{
    CFont font;
    LOGFONT lf{};
    // A negative height asks GDI for the character height rather than the cell height. It is 16
    // units on the left and 32 on the right, 16 pixels in both.
    lf.lfHeight = -p.len(16);
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    struct Align
    {
        UINT flags;
        const char* name;
        int gx, gy;
    };
    const Align aligns[] = {{TA_LEFT | TA_TOP, "left top", 30, 310},
                            {TA_RIGHT | TA_TOP, "right top", 280, 310},
                            {TA_CENTER | TA_BASELINE, "centre baseline", 150, 360},
                            {TA_LEFT | TA_BOTTOM, "left bottom", 30, 400}};
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    for (const Align& a : aligns) {
        // A small cross marks the reference point.
        dc.MoveTo(p.x(a.gx - 4), p.y(a.gy));
        // GDI's LineTo leaves out the end point, so +5 balances the -4: in the left panel, around
        // x 30 the stroke covers 26 to 34.
        dc.LineTo(p.x(a.gx + 5), p.y(a.gy));
        dc.MoveTo(p.x(a.gx), p.y(a.gy - 4));
        dc.LineTo(p.x(a.gx), p.y(a.gy + 5));
        dc.SetTextAlign(a.flags);
        dc.TextOut(p.x(a.gx), p.y(a.gy), a.name);
    }
    dc.SelectObject(oldPen);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetTextColor(RGB(0, 90, 160));
    // The bytes are UTF-8. The literal is split before the C because a hex escape takes every hex
    // digit that follows, and C would be read as part of it.
    dc.TextOut(p.x(30), p.y(420),
               "Engineering: 20 \xC2\xB0"
               "C, 3 m\xC2\xB2, 5 \xC2\xB5m, \xCF\x83 = E\xC2\xB7\xCE\xB5");
    dc.SetTextColor(RGB(0, 0, 0));
    // Rotated by -90 degrees: reads downward on the screen; in the y-up
    // space the same escapement reads upward, as the charts' Y titles do.
    lf.lfEscapement = lf.lfOrientation = -900;
    CFont rotated;
    rotated.CreateFontIndirect(&lf);
    // old still holds the font from before both selections, so the one restore at the end frees
    // font and rotated alike.
    dc.SelectObject(&rotated);
    dc.TextOut(p.x(330), p.y(360), "rotated -90");
    dc.SelectObject(old);
}

void RasterOps(CDC& dc, const Panel& p)
{
    // A coloured field, stamped with a marker image by SRCAND: the white of
    // the image lets the field show through.
    CBrush field(RGB(120, 200, 255));
    CBrush* old = dc.SelectObject(&field);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(p.x(380), p.y(310), p.x(580), p.y(400));
    dc.SelectObject(old);
    dc.SelectStockObject(BLACK_PEN);

    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap marker;
    marker.CreateCompatibleBitmap(&dc, 21, 21);
    CBitmap* oldBmp = mem.SelectObject(&marker);
    CPen pen(PS_SOLID, 2, RGB(160, 0, 0));
    CBrush inside(RGB(255, 255, 0));
    CPen* oldPen = mem.SelectObject(&pen);
    CBrush* oldBrush = mem.SelectObject(&inside);
    // Plain pixels without Panel, since mem keeps its own default mapping and not the one set on
    // dc.
    const POINT diamond[] = {{10, 1}, {19, 10}, {10, 19}, {1, 10}};
    mem.Polygon(diamond, 4);
    mem.SelectObject(oldBrush);
    mem.SelectObject(oldPen);
    // The stamp is 21 x 21 pixels in either panel.
    CSize cell(21, 21);
    // Needs the mapping from Prepare: at half a pixel per unit, 21 pixels become 42 units on the
    // right and stay 21 on the left.
    dc.DPtoLP(&cell);
    for (int i = 0; i < 6; ++i) {
        const int gx = 395 + i * 30;
        const int gy = 330 + (i % 2) * 30;
        // The anchor is the stamp's top edge, so in the y-up panel the height must be negative to
        // reach down the page.
        dc.StretchBlt(p.x(gx), p.y(gy), cell.cx, p.yUp ? -cell.cy : cell.cy, &mem, 0, 0, 21, 21,
                      SRCAND);
    }
    // marker is destroyed before mem, so it must be out of that context first.
    mem.SelectObject(oldBmp);
    // An inverted square over the field and its border.
    dc.PatBlt(p.x(540), p.y(370), p.len(50), p.yUp ? -p.len(50) : p.len(50), DSTINVERT);
    Label(dc, p, 380, 425, "SRCAND stamps, DSTINVERT");
}

void Clipping(CDC& dc, const Panel& p)
{
    // Clip calls only narrow the region further; the way back to the full panel is RestoreDC,
    // without which the label below would be cut off.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(p.x(20), p.y(460), p.x(280), p.y(580));
    dc.ExcludeClipRect(p.x(100), p.y(490), p.x(200), p.y(550));
    CPen pen(PS_SOLID, 0, RGB(0, 140, 70));
    CPen* old = dc.SelectObject(&pen);
    // The lines deliberately overshoot: they start at y 440 to 752 and rise 150 across the width,
    // so the clip region alone shapes the result.
    for (int i = 0; i < 40; ++i) {
        dc.MoveTo(p.x(0), p.y(440 + i * 8));
        dc.LineTo(p.x(300), p.y(440 + i * 8 - 150));
    }
    dc.SelectObject(old);
    dc.RestoreDC(saved);
    Label(dc, p, 20, 585, "clip: rectangle minus a hole");
    // The mapping at work: a grid of 100-unit squares.
    CPen grid(PS_DOT, 0, RGB(120, 120, 120));
    old = dc.SelectObject(&grid);
    for (int g = 0; g <= 5; ++g) {
        dc.MoveTo(p.x(320 + g * 50), p.y(460));
        dc.LineTo(p.x(320 + g * 50), p.y(580));
    }
    for (int g = 0; g <= 3; ++g) {
        dc.MoveTo(p.x(320), p.y(460 + g * 40));
        dc.LineTo(p.x(570), p.y(460 + g * 40));
    }
    dc.SelectObject(old);
    Label(dc, p, 320, 585, p.yUp ? "MM_ANISOTROPIC, y up" : "MM_TEXT, y down");
}

void DrawSampler(CDC& dc)
{
    // Page title, in pixels.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.FillSolidRect(0, 0, kWidth, 40, RGB(230, 230, 230));
    CFont title;
    // Sizes are in tenths of a point, so this is 14 points.
    title.CreatePointFont(140, "Arial", &dc);
    CFont* old = dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 8, "VRK07 drawing sampler: MM_TEXT (left) and a y-up 1200 x 1200 space (right)");
    dc.SelectObject(old);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    CPen divider(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&divider);
    dc.MoveTo(kPanel, 40);
    dc.LineTo(kPanel, kHeight);
    dc.SelectObject(oldPen);

    for (int i = 0; i < 2; ++i) {
        const Panel p{i == 1};
        // Saved before Prepare, so the mapping and whatever the scene leaves selected are dropped
        // and the second panel starts from the page's state.
        const int saved = dc.SaveDC();
        Prepare(dc, p, i * kPanel);
        CFont small;
        // Created after Prepare because the point size is converted through the context's current
        // mapping; made earlier, it would have the wrong size in the y-up panel.
        small.CreatePointFont(90, "Arial", &dc);
        CFont* prev = dc.SelectObject(&small);
        PenStyles(dc, p);
        Brushes(dc, p);
        Shapes(dc, p);
        Texts(dc, p);
        RasterOps(dc, p);
        Clipping(dc, p);
        dc.SelectObject(prev);
        dc.RestoreDC(saved);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    int failures = 0;

    // PNG, the classic way: a memory context and a compatible bitmap.
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        CBitmap* old = dc.SelectObject(&bmp);
        DrawSampler(dc);
        // The bitmap leaves the context before it is saved, and before it is destroyed ahead of
        // dc.
        dc.SelectObject(old);
        const std::string path = dir + "/gdi_sampler.png";
        if (!bmp.Save(path.c_str())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // The same page antialiased.
    {
        CDC dc;
        dc.CreateImageDC(kWidth, kHeight);
        dc.SetAntialias(TRUE);
        DrawSampler(dc);
        const std::string path = dir + "/gdi_sampler_smooth.png";
        if (!dc.GetImageSurface()->SavePng(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // SVG and PDF, one call each.
    for (const char* ext : {"svg", "pdf"}) {
        const std::string path = dir + "/gdi_sampler." + ext;
        CDC dc;
        const BOOL made = std::strcmp(ext, "pdf") == 0
                              ? dc.CreatePdfDC(path.c_str(), kWidth, kHeight, 96)
                              : dc.CreateSvgDC(path.c_str(), kWidth, kHeight, 96);
        if (!made) {
            std::fprintf(stderr, "cannot create %s\n", path.c_str());
            ++failures;
            continue;
        }
        dc.StartDoc("gdi sampler");
        dc.StartPage();
        DrawSampler(dc);
        dc.EndPage();
        // EndDoc reports success with a positive value, so problems in finishing the document are
        // noticed here and not at creation.
        if (dc.EndDoc() <= 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    std::printf("gdi_sampler: wrote %s/gdi_sampler.{png,svg,pdf} and gdi_sampler_smooth.png\n",
                dir.c_str());
    return failures == 0 ? 0 : 1;
}
