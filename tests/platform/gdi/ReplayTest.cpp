// A drawing made directly on an image and the same drawing recorded and
// replayed onto an image must agree pixel for pixel, whatever the mapping
// mode, pen, brush, raster operation, clip or text.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The image is wider than high, so that the isotropic space, which must use one scale for both
// axes, differs from the anisotropic one.
constexpr int W = 160;
constexpr int H = 120;

// The coordinate systems each scene is run in; SetSpace turns a value into the mapping calls, and
// Name into text for failure messages.
enum class Space
{
    Text,
    LoMetric,
    YUp,
    Isotropic
};

const char* Name(Space s)
{
    switch (s) {
    case Space::Text:
        return "MM_TEXT";
    case Space::LoMetric:
        return "MM_LOMETRIC";
    case Space::YUp:
        return "MM_ANISOTROPIC y-up";
    case Space::Isotropic:
        return "MM_ISOTROPIC";
    }
    return "";
}

// Sets the space and returns a logical box covering most of the image.
CRect SetSpace(CDC& dc, Space s)
{
    // The box is in logical units and its top is the upper edge on the image in each space. Where
    // y grows upward, top is therefore the larger number, and scenes can use left, top, right and
    // bottom without knowing the direction.
    switch (s) {
    case Space::Text:
        return CRect(5, 5, W - 5, H - 5);
    case Space::LoMetric:
        dc.SetMapMode(MM_LOMETRIC);
        // With y growing upward the origin has to move to the lower left corner, or positive
        // coordinates would fall above the image. At 96 dpi the box's right edge, 400 units or 40
        // mm, is about 151 pixels.
        dc.SetViewportOrg(0, H);
        return CRect(10, 300, 400, 10); // 0.1 mm, y up
    case Space::YUp:
        dc.SetMapMode(MM_ANISOTROPIC);
        // The extents come after the mode because the fixed modes ignore them. Here 1200 units
        // span the 160 by 120 image with y negated, so logical y 1150 lands at 120 - 115 = 5
        // pixels from the top.
        dc.SetWindowExt(1200, 1200);
        dc.SetViewportExt(W, -H);
        dc.SetViewportOrg(0, H);
        return CRect(50, 1150, 1150, 50);
    case Space::Isotropic:
        dc.SetMapMode(MM_ISOTROPIC);
        // In MM_ISOTROPIC the window extent must be set before the viewport extent, since GDI then
        // shrinks the viewport to equal scales. The smaller ratio wins, 120 / 1000, so x = 980
        // ends near pixel 118.
        dc.SetWindowExt(1000, 1000);
        dc.SetViewportExt(W, H);
        return CRect(20, 20, 980, 700);
    }
    return CRect();
}

using Scene = std::function<void(CDC&, const CRect&)>;

// Draws the scene on an image, and on a recording replayed onto an image;
// returns the number of pixels that differ and checks something was drawn.
int Compare(Space space, const Scene& scene, bool drawsSomething = true)
{
    // SetSpace is called once per context, so both get the same mapping and the scene receives the
    // same logical box. The scene has returned, and its pens, fonts and bitmaps are gone, before
    // Replay runs.
    CDC direct;
    EXPECT_TRUE(direct.CreateImageDC(W, H));
    scene(direct, SetSpace(direct, space));
    CDC rec;
    EXPECT_TRUE(rec.CreateRecordingDC(W, H));
    scene(rec, SetSpace(rec, space));
    vrk::gdi::ImageSurface replay(W, H);
    rec.GetRecording()->Replay(replay);

    const vrk::gdi::ImageSurface* a = direct.GetImageSurface();
    EXPECT_NE(a, nullptr);
    // The earlier EXPECT does not stop the function. Returning -1 instead of a count makes the
    // caller's comparison with 0 fail too.
    if (!a)
        return -1;
    a->Flush();
    replay.Flush();
    int diff = 0, ink = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t p = a->Row(y)[x] & 0xFFFFFF, q = replay.Row(y)[x] & 0xFFFFFF;
            diff += p != q;
            ink += p != 0xFFFFFF;
        }
    // Two blank images would agree, so ink is required on the direct image unless the scene is
    // meant to draw nothing.
    if (drawsSomething) {
        EXPECT_GT(ink, 0) << "nothing drawn";
        EXPECT_FALSE(rec.GetRecording()->Items().empty());
    }
    return diff;
}

const Space kSpaces[] = {Space::Text, Space::LoMetric, Space::YUp, Space::Isotropic};

} // namespace

// Runs 4 spaces, 7 styles, 3 widths and 2 background modes, 168 comparisons in all. Widths are
// logical: 12 is 12 pixels in MM_TEXT but about 1.6 in the y-up space, while 0 means one pixel
// everywhere.
TEST(Replay, PensInEverySpace)
{
    for (Space sp : kSpaces)
        for (int style :
             {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME})
            for (int width : {0, 1, 12}) {
                for (int bkMode : {TRANSPARENT, OPAQUE}) {
                    Scene s = [=](CDC& dc, const CRect& b) {
                        CPen pen;
                        pen.CreatePen(style, width, RGB(200, 0, 40));
                        CPen* old = dc.SelectObject(&pen);
                        dc.SetBkMode(bkMode);
                        dc.SetBkColor(RGB(0, 200, 200));
                        dc.MoveTo(b.left, b.top);
                        dc.LineTo(b.right, b.bottom); // the dash phase runs on
                        dc.LineTo(b.right, b.top);
                        dc.LineTo(b.CenterPoint().x, b.bottom);
                        POINT pts[] = {{b.left, b.bottom}, b.CenterPoint(), {b.right, b.top}};
                        dc.Polyline(pts, 3);
                        // Without a fill the shapes stay hollow, so the earlier lines remain
                        // visible and the null pen leaves no ink at all.
                        dc.SelectStockObject(NULL_BRUSH);
                        dc.Rectangle(b.left, b.top, b.CenterPoint().x, b.CenterPoint().y);
                        dc.Ellipse(b);
                        // The old pen goes back before the local pen is destroyed at the end of
                        // the scene, so that the context is not left holding a deleted object.
                        dc.SelectObject(old);
                    };
                    EXPECT_EQ(Compare(sp, s, style != PS_NULL), 0)
                        << Name(sp) << " style " << style << " width " << width << " bk " << bkMode;
                }
            }
}

TEST(Replay, BrushesFillsAndRop2)
{
    // Holds a maker and not a brush, because the scene runs twice and builds a new brush for each
    // context.
    struct Fill
    {
        const char* name;
        std::function<void(CBrush&)> make;
    };
    const Fill fills[] = {
        {"solid", [](CBrush& b) { b.CreateSolidBrush(RGB(30, 120, 230)); }},
        {"hatch cross", [](CBrush& b) { b.CreateHatchBrush(HS_CROSS, RGB(0, 90, 0)); }},
        {"hatch diagonal", [](CBrush& b) { b.CreateHatchBrush(HS_BDIAGONAL, RGB(90, 0, 0)); }},
        {"null",
         [](CBrush& b) {
             LOGBRUSH lb{BS_NULL, 0, 0};
             b.CreateBrushIndirect(&lb);
         }},
    };
    for (Space sp : kSpaces)
        for (const Fill& f : fills)
            for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_MASKPEN}) {
                // Capturing the loop variables by reference works because Compare calls the scene
                // before it returns and does not keep it.
                Scene s = [&](CDC& dc, const CRect& b) {
                    CBrush brush;
                    f.make(brush);
                    CBrush* old = dc.SelectObject(&brush);
                    dc.SetROP2(rop2);
                    // The origin shifts where the hatch lines start, so a recording that lost it
                    // would differ in the hatched fills.
                    dc.SetBrushOrg(3, 1);
                    // Lays colour under the left half, so the raster operations below act on both
                    // a coloured and an untouched background, and the null brush case has ink too.
                    dc.FillSolidRect(CRect(b.left, b.top, b.CenterPoint().x, b.bottom),
                                     RGB(250, 200, 0));
                    POINT star[] = {{b.left, b.CenterPoint().y},
                                    {b.right, b.top},
                                    {b.CenterPoint().x, b.bottom},
                                    {b.CenterPoint().x, b.top},
                                    {b.right, b.bottom}};
                    dc.SetPolyFillMode(rop2 == R2_XORPEN ? WINDING : ALTERNATE);
                    dc.Polygon(star, 5);
                    dc.Rectangle(b.left, b.top, b.CenterPoint().x, b.CenterPoint().y);
                    dc.FillRect(CRect(b.CenterPoint(), b.BottomRight()), &brush);
                    dc.SelectObject(old);
                };
                EXPECT_EQ(Compare(sp, s), 0) << Name(sp) << " " << f.name << " rop2 " << rop2;
            }
}

TEST(Replay, RasterOperationsAndBitmaps)
{
    for (Space sp : kSpaces)
        for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, PATCOPY, DSTINVERT, PATINVERT,
                          BLACKNESS, NOTSRCCOPY}) {
            Scene s = [=](CDC& dc, const CRect& b) {
                CBrush brush;
                brush.CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
                CBrush* oldBrush = dc.SelectObject(&brush);
                dc.FillSolidRect(b, RGB(240, 180, 60));
                // a marker-like stamp made in a memory context
                CDC mem;
                // The memory context is made from the context under test, so in the second run it
                // is derived from a recording one and the stamp still has to yield pixels for the
                // blits.
                mem.CreateCompatibleDC(&dc);
                CBitmap bmp;
                bmp.CreateCompatibleBitmap(&dc, 12, 9);
                CBitmap* oldBmp = mem.SelectObject(&bmp);
                mem.FillSolidRect(0, 0, 12, 9, RGB(255, 255, 255));
                mem.FillSolidRect(2, 2, 7, 4, RGB(0, 128, 255));
                CPoint c = b.CenterPoint();
                CSize unit(30, 20);
                // Converts 30 by 20 pixels to logical units so that the blits have about the same
                // size on the image in each space. In the y-up space that is 225 by 200 units.
                dc.DPtoLP(&unit);
                dc.StretchBlt(c.x, c.y, unit.cx, unit.cy, &mem, 0, 0, 12, 9, rop);
                // In MM_TEXT this asks for 30 by 20 pixels from a 12 by 9 bitmap, starting at (1,
                // 1). It runs past the source's edge, and both ways of drawing must treat that
                // part alike.
                dc.BitBlt(b.left, b.top, unit.cx, unit.cy, &mem, 1, 1, rop);
                dc.PatBlt(c.x, b.top, unit.cx, unit.cy, rop == SRCCOPY ? PATCOPY : rop);
                dc.PatBlt(b.left, c.y, unit.cx, unit.cy, DSTINVERT);
                // The bitmap is declared after mem and so destroyed before it; it has to be
                // deselected first.
                mem.SelectObject(oldBmp);
                dc.SelectObject(oldBrush);
            };
            EXPECT_EQ(Compare(sp, s), 0) << Name(sp) << " rop " << std::hex << rop;
        }
}

TEST(Replay, TextClipsAndPixels)
{
    for (Space sp : kSpaces)
        for (const char* face : {vrk::gdi::kSyntheticFaceName, "Arial", "Courier New"})
            for (int escapement : {0, -900, 450}) {
                Scene s = [=](CDC& dc, const CRect& b) {
                    CSize h(0, 14);
                    dc.DPtoLP(&h);
                    LOGFONT lf{};
                    // A negative height asks for the character height instead of the cell height.
                    // Taking the absolute value first makes the result negative whichever sign the
                    // conversion gave; 14 pixels become -140 in the y-up space.
                    lf.lfHeight = -std::abs(h.cy);
                    // Escapement is in tenths of a degree, so the runs cover level text, a quarter
                    // turn and 45 degrees.
                    lf.lfEscapement = escapement;
                    lf.lfWeight = FW_BOLD;
                    lf.lfUnderline = escapement == 450;
                    // The copy stops one short of the array and lf was zeroed, so the name is
                    // terminated even if it is cut.
                    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
                    CFont font;
                    font.CreateFontIndirect(&lf);
                    CFont* old = dc.SelectObject(&font);
                    dc.SetTextColor(RGB(160, 0, 0));
                    dc.SetBkColor(RGB(200, 255, 200));
                    dc.SetBkMode(OPAQUE);
                    dc.IntersectClipRect(b.left, b.top, b.right, b.CenterPoint().y);
                    // Takes the right half out of the upper half, which leaves the upper left
                    // quarter. The text centred on the middle of the box is therefore cut by the
                    // clip.
                    dc.ExcludeClipRect(b.CenterPoint().x, b.top, b.right, b.CenterPoint().y);
                    CPoint c = b.CenterPoint();
                    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
                    dc.TextOut(c.x, c.y,
                               CString("25.0 \xC2\xB0"
                                       "C"));
                    dc.SetTextAlign(TA_LEFT | TA_TOP);
                    dc.TextOut(b.left, b.top, CString("\xCF\x83 = 3 \xC2\xB5m\xC2\xB2"));
                    // Drops the clip, since the cell and the pixels below lie in the lower half,
                    // where it would hide them.
                    dc.SelectClipRgn(nullptr);
                    dc.SetBkMode(TRANSPARENT);
                    CRect cell(b.left, c.y, b.right, b.bottom);
                    dc.DrawText(CString("&Grid cell text that is long"), &cell,
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
                    // The step is 7 logical units: 7 pixels in MM_TEXT, but under one pixel in the
                    // y-up space, where some calls hit the same pixel again.
                    for (int i = 0; i < 20; ++i)
                        dc.SetPixel(b.left + i * 7, c.y, RGB(0, 0, 0));
                    dc.SelectObject(old);
                };
                EXPECT_EQ(Compare(sp, s), 0) << Name(sp) << " " << face << " " << escapement;
            }
}
