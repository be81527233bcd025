/*
 * Checks that drawing calls can be stored as items and played back later with the same result as
 * drawing at once. The replay test runs each scene on an ImageSurface and on a RecordingSurface
 * through the Surface interface, then compares pixels. The other tests read the stored items
 * themselves: the state kept with a call, the piece of a blit source that is copied, and when
 * copies are shared. Much of this rests on lifetime: clips, brushes and source images in the
 * scenes are locals that are gone when Replay runs, so an item must hold what it needs.
 */
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vrk::gdi;

namespace {

// Number of pixels that differ between two images of the same size.
int Differences(const ImageSurface& a, const ImageSurface& b)
{
    // Both images are flushed before their rows are read, so that the count is taken from finished
    // drawing. The mask drops the top byte, so pixels that differ in it alone count as equal. The
    // loops run to the size of a, so b must be at least as large.
    a.Flush();
    b.Flush();
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.Row(y)[x] & 0xFFFFFF) != (b.Row(y)[x] & 0xFFFFFF))
                ++n;
    return n;
}

// Counts the pixels that are not white, ignoring the top byte as Differences does.
int Ink(const ImageSurface& a)
{
    a.Flush();
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF)
                ++n;
    return n;
}

// One drawing that takes a plain Surface, so the same code feeds both the direct image and the
// recording. Scenes made in one loop share a name, which is why failures also print an index.
struct Scene
{
    const char* name;
    std::function<void(Surface&)> draw;
};

// Sets only style, width and colour; the other fields keep their defaults, and a scene that cares
// about the gaps of a dashed line sets bkMode and bkColor afterwards.
DevicePen Pen(UINT style, int width, COLORREF c)
{
    DevicePen p;
    p.style = style;
    p.width = width;
    p.color = c;
    return p;
}

} // namespace

TEST(RecordingSurface, ReplayDrawsTheSamePixelsAsTheDirectDrawing)
{
    // These arrays are static because Path only points at them and because the helper lambdas
    // below, which capture nothing, can still name static variables.
    static const POINT zigzag[] = {{5, 5}, {60, 40}, {10, 70}, {90, 90}, {95, 10}};
    static const int zigCount[] = {5};
    // The star crosses itself, so the fill mode shows: its middle is wound twice, which ALTERNATE
    // leaves empty and WINDING fills.
    static const POINT star[] = {{50, 5}, {80, 95}, {5, 35}, {95, 35}, {20, 95}};
    static const int starCount[] = {5};
    auto polyline = [](Surface& s, const DevicePen& pen, const DrawInfo& info) {
        Path p;
        p.kind = Path::Polyline;
        p.points = zigzag;
        p.counts = zigCount;
        p.nSubPaths = 1;
        s.DrawPath(p, &pen, nullptr, info);
    };
    // Pen and brush are pointers because either may be absent: the hatch scenes pass no pen, the
    // rop2 scenes pass both.
    auto polygon = [](Surface& s, const DevicePen* pen, const DeviceBrush* brush, int fill,
                      const DrawInfo& info) {
        Path p;
        p.kind = Path::Polygon;
        p.points = star;
        p.counts = starCount;
        p.nSubPaths = 1;
        p.fillMode = fill;
        s.DrawPath(p, pen, brush, info);
    };
    static ImageSurface tile(8, 8);
    tile.Fill(0x00FF00);
    // Row exposes raw pixels, which hold red and blue the other way round from the COLORREF that
    // Fill takes. So this draws a blue diagonal on the green tile.
    for (int i = 0; i < 8; ++i)
        tile.Row(i)[i] = 0x0000FF;
    // Writing through Row bypasses the surface's drawing calls, so the change has to be announced
    // before the tile is used as a pattern.
    tile.MarkDirty();

    std::vector<Scene> scenes;
    for (UINT style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
        for (int width : {1, 4}) {
            for (int phase : {0, 7}) {
                scenes.push_back({"pen", [=](Surface& s) {
                                      DrawInfo info;
                                      // The lambda captured phase by value, so this points at the
                                      // copy inside the stored scene, which lives as long as the
                                      // scenes vector and not just for one turn of the loop.
                                      info.dashPhase = &phase;
                                      info.bkMode = TRANSPARENT;
                                      DevicePen pen = Pen(style, width, 0x0000C0);
                                      // Phase 0 goes with transparent gaps and phase 7 with opaque
                                      // ones. The pen's own bkMode is set apart from the one in
                                      // info, which stays TRANSPARENT in both cases.
                                      pen.bkMode = phase ? OPAQUE : TRANSPARENT;
                                      pen.bkColor = 0x00C0C0;
                                      polyline(s, pen, info);
                                  }});
            }
        }
    }
    for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_MASKPEN, R2_NOP}) {
        scenes.push_back({"rop2", [=](Surface& s) {
                              DrawInfo info;
                              info.rop2 = rop2;
                              DeviceBrush b;
                              b.color = 0x3080F0;
                              // The rectangle goes down first so that the polygon, which reaches
                              // past it, combines with two different backgrounds under operations
                              // such as XOR and MASKPEN.
                              s.FillRect(RECT{0, 0, 60, 60}, b, info);
                              DevicePen pen = Pen(PS_SOLID, 1, 0xF04010);
                              polygon(s, &pen, &b, ALTERNATE, info);
                          }});
    }
    for (int hatch :
         {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS}) {
        scenes.push_back({"hatch", [=](Surface& s) {
                              DrawInfo info;
                              DeviceBrush b;
                              b.style = BS_HATCHED;
                              b.hatch = hatch;
                              b.color = 0x800000;
                              b.origin = POINT{3, 5};
                              // Odd hatch values (vertical, backward diagonal, diagonal cross) get
                              // opaque gaps and WINDING, even ones transparent gaps and ALTERNATE,
                              // so both settings are covered without doubling the scenes.
                              b.bkMode = hatch % 2 ? OPAQUE : TRANSPARENT;
                              b.bkColor = 0xE0E0E0;
                              polygon(s, nullptr, &b, hatch % 2 ? WINDING : ALTERNATE, info);
                          }});
    }
    scenes.push_back({"pattern brush, ellipse, rectangle", [](Surface& s) {
                          DrawInfo info;
                          DeviceBrush b;
                          b.style = BS_PATTERN;
                          // The deleter does nothing because the tile is a static object: the
                          // shared_ptr only lends it out and must not delete it when the last copy
                          // goes.
                          b.pattern = std::shared_ptr<const ImageSurface>(&tile, [](auto*) {});
                          b.origin = POINT{1, 2};
                          Path e;
                          e.kind = Path::Ellipse;
                          e.rect = RECT{10, 20, 90, 70};
                          DevicePen pen = Pen(PS_SOLID, 3, 0x202020);
                          s.DrawPath(e, &pen, &b, info);
                          Path r;
                          r.kind = Path::Rect;
                          r.rect = RECT{30, 60, 80, 95};
                          DevicePen thin = Pen(PS_DOT, 1, 0x0000FF);
                          s.DrawPath(r, &thin, &b, info);
                      }});
    for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGEPAINT}) {
        scenes.push_back({"blit", [=](Surface& s) {
                              DrawInfo info;
                              DeviceBrush b;
                              b.color = 0x00A0FF;
                              s.FillRect(RECT{0, 0, 100, 50}, b, info);
                              // The source image lives only for this call. When the scene runs on
                              // a recording, src is destroyed before Replay, so the replay can
                              // match only if the pixels were copied while recording.
                              ImageSurface src(10, 6);
                              src.Fill(0x808080);
                              src.Row(2)[3] = 0x00FF0000;
                              src.MarkDirty();
                              PixelView v;
                              src.GetPixels(v);
                              BlitRequest q;
                              q.source = &v;
                              q.x = 20, q.y = 10, q.cx = 40, q.cy = 60;
                              // The piece is stretched unevenly as well as flipped: 6 columns
                              // become 40, and 4 rows become 60.
                              q.xSrc = 2, q.ySrc = 1, q.cxSrc = 6, q.cySrc = -4; // mirrored
                              q.rop = rop;
                              s.Blit(q, info);
                          }});
    }
    for (DWORD rop : {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS}) {
        scenes.push_back({"patblt", [=](Surface& s) {
                              DrawInfo info;
                              DeviceBrush b;
                              b.style = BS_HATCHED;
                              b.hatch = HS_CROSS;
                              b.color = 0x0000FF;
                              s.FillRect(RECT{10, 10, 70, 70}, b, info);
                              BlitRequest q;
                              // No source is set here. PATCOPY and PATINVERT use the yellow
                              // pattern below, while DSTINVERT, BLACKNESS and WHITENESS do not
                              // depend on it. The target overlaps the hatched square only in part.
                              q.x = 30, q.y = 30, q.cx = 50, q.cy = 40;
                              q.rop = rop;
                              DeviceBrush pat;
                              pat.color = 0x00FFFF;
                              q.pattern = &pat;
                              s.Blit(q, info);
                          }});
    }
    scenes.push_back({"clipped text and pixels", [](Surface& s) {
                          Region clip(RECT{0, 0, 60, 100});
                          // The hole lies inside the clip, so the region is more than one
                          // rectangle and a replay that kept just its bounding box would show.
                          clip.SubtractRect(RECT{20, 20, 30, 30});
                          DrawInfo info;
                          info.clip = &clip;
                          FontRequest r;
                          r.faceName = "Arial";
                          r.height = -18;
                          r.escapement = 0;
                          TextRun run;
                          run.x = 5;
                          run.y = 10;
                          run.text = "Stress \xCF\x83";
                          run.textColor = 0x0000FF;
                          run.opaque = true;
                          run.bkColor = 0xC0FFC0;
                          s.DrawText(*ResolveFont(r), run, info);
                          // The rotation comes from the run, since the font request keeps
                          // escapement 0. The same request then serves an upright and a vertical
                          // text.
                          run.angle = 90;
                          run.x = 40;
                          run.y = 95;
                          run.antialias = false;
                          s.DrawText(*ResolveFont(r), run, info);
                          // This sets 34 pixels along a diagonal. The clip ends at x = 60, so the
                          // 20 with x from 0 to 57 lie inside it and the other 14 do not.
                          for (int i = 0; i < 100; i += 3)
                              s.SetPixel(i, 99 - i, 0x00FF00, info);
                      }});

    for (const Scene& sc : scenes) {
        SCOPED_TRACE(sc.name);
        ImageSurface direct(100, 100);
        sc.draw(direct);
        RecordingSurface rec(100, 100);
        sc.draw(rec);
        // If a scene happened to leave the direct image blank, two blank images would agree even
        // with nothing recorded, so the record is checked on its own.
        ASSERT_FALSE(rec.Items().empty());
        ImageSurface replay(100, 100);
        rec.Replay(replay);
        // The index tells scenes of one name apart: 0 to 19 are pens, 20 to 24 rop2, 25 to 30
        // hatches, 31 the pattern brush, 32 to 37 blits, 38 to 42 patblts and 43 the text.
        EXPECT_EQ(Differences(direct, replay), 0) << "scene " << (&sc - scenes.data());
        // replaying twice onto the same image gives what drawing twice gives
        sc.draw(direct);
        // The second round also shows that Replay leaves the record usable, and it starts from a
        // drawn image, where operations that read the target meet other pixels than in the first
        // round.
        rec.Replay(replay);
        EXPECT_EQ(Differences(direct, replay), 0) << "scene " << (&sc - scenes.data());
    }
}

TEST(RecordingSurface, KeepsTheStateInForceWithEachItem)
{
    // The two resolutions differ so that a mix-up of the horizontal and vertical value would be
    // noticed.
    RecordingSurface rec(200, 100, 120, 150);
    EXPECT_EQ(rec.Width(), 200);
    EXPECT_EQ(rec.DpiX(), 120);
    EXPECT_EQ(rec.DpiY(), 150);
    EXPECT_FALSE(rec.IsRaster());
    // A recording holds calls and no pixels, so reading one back gives CLR_INVALID even inside its
    // bounds.
    EXPECT_EQ(rec.GetPixel(1, 1), CLR_INVALID);

    LOGPEN lp{PS_DASH, {0, 0}, 0x0000FF};
    LOGBRUSH lb{BS_SOLID, 0x00FF00, 0};
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    // Logical and device points have unrelated values here, because an item keeps both lists and
    // the checks must tell them apart.
    POINT logical[] = {{100, 1200}, {300, 1000}};
    Region clip(RECT{10, 10, 50, 50});
    int phase = 9;
    DrawInfo info;
    info.op = "LineTo";
    info.logical = logical;
    info.nLogical = 2;
    info.pen = &lp;
    info.brush = &lb;
    info.font = &lf;
    info.textColor = 0x112233;
    info.bkColor = 0x445566;
    info.bkMode = TRANSPARENT;
    info.rop2 = R2_XORPEN;
    info.mapMode = MM_ANISOTROPIC;
    info.clip = &clip;
    info.dashPhase = &phase;
    POINT dev[] = {{8, 9}, {24, 26}};
    int counts[] = {2};
    Path p;
    p.points = dev;
    p.counts = counts;
    p.nSubPaths = 1;
    DevicePen pen = Pen(PS_DASH, 1, 0x0000FF);
    rec.DrawPath(p, &pen, nullptr, info);

    // The same info is reused for the text call with clip and dash phase taken away, so the second
    // item shows that these belong to a single call and are not carried over from the item before.
    info.op = "TextOut";
    info.nLogical = 1;
    info.dashPhase = nullptr;
    info.clip = nullptr;
    FontFacePtr face = ResolveFont(FontRequest{});
    TextRun run;
    run.x = 3.5;
    run.y = 4;
    run.angle = -90;
    // The literal is split because C is a hex digit: written in one piece, the escape before it
    // would swallow the letter.
    run.text = "\xC2\xB0"
               "C";
    run.textColor = 0x112233;
    rec.DrawText(*face, run, info);

    info.op = "SetPixel";
    EXPECT_EQ(rec.SetPixel(7, 8, 0x0A0B0C, info), 0x0A0B0Cu);
    // The surface is 200 wide, so x runs from 0 to 199 and 200 is the first column outside.
    EXPECT_EQ(rec.SetPixel(200, 8, 0x0A0B0C, info), CLR_INVALID); // outside: not recorded
    EXPECT_EQ(rec.EndPage(), 1);

    // Three items for five calls: the refused pixel and EndPage add none. This is an ASSERT
    // because the lines below index into the list.
    ASSERT_EQ(rec.Items().size(), 3u);
    const RecordedItem& line = rec.Items()[0];
    EXPECT_EQ(line.kind, RecordedItem::Kind::Path);
    EXPECT_EQ(line.op, "LineTo");
    ASSERT_EQ(line.logical.size(), 2u);
    EXPECT_EQ(line.logical[1].y, 1000);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[1].x, 24);
    EXPECT_EQ(line.counts, std::vector<int>{2});
    EXPECT_TRUE(line.hasPen);
    // No device brush was passed to DrawPath, yet the logical brush from info is still recorded,
    // as the logBrush check below shows. The two are kept independently.
    EXPECT_FALSE(line.hasBrush);
    EXPECT_EQ(line.pen.style, PS_DASH);
    EXPECT_TRUE(line.hasLogPen);
    EXPECT_EQ(line.logPen.lopnColor, 0x0000FFu);
    EXPECT_EQ(line.logBrush.lbColor, 0x00FF00u);
    EXPECT_EQ(line.logFont.lfHeight, -12);
    EXPECT_STREQ(line.logFont.lfFaceName, "Arial");
    EXPECT_EQ(line.textColor, 0x112233u);
    EXPECT_EQ(line.bkColor, 0x445566u);
    EXPECT_EQ(line.bkMode, TRANSPARENT);
    EXPECT_EQ(line.rop2, R2_XORPEN);
    EXPECT_EQ(line.mapMode, MM_ANISOTROPIC);
    EXPECT_TRUE(line.hasClip);
    EXPECT_EQ(line.clip, clip);
    EXPECT_TRUE(line.hasDashPhase);
    EXPECT_EQ(line.dashPhase, 9);

    const RecordedItem& text = rec.Items()[1];
    EXPECT_EQ(text.kind, RecordedItem::Kind::Text);
    EXPECT_EQ(text.text, "\xC2\xB0"
                         "C");
    EXPECT_EQ(text.x, 3.5);
    EXPECT_EQ(text.angle, -90);
    // The item refers to the very face that was passed in; the comparison is between pointers, not
    // font properties.
    EXPECT_EQ(text.face, face);
    EXPECT_FALSE(text.hasClip);
    EXPECT_FALSE(text.hasDashPhase);

    EXPECT_EQ(rec.Items()[2].kind, RecordedItem::Kind::Pixel);
    // A pixel item keeps its position in rect, with x in left.
    EXPECT_EQ(rec.Items()[2].rect.left, 7);
    EXPECT_EQ(rec.ItemsOf("TextOut").size(), 1u);
    EXPECT_EQ(rec.ItemsOf("Ellipse").size(), 0u);
    EXPECT_EQ(rec.Pages(), 1);

    // the caller's buffers may change: the record keeps its own copies
    logical[1].y = -1;
    dev[1].x = -1;
    lp.lopnColor = 0;
    EXPECT_EQ(rec.Items()[0].logical[1].y, 1000);
    EXPECT_EQ(rec.Items()[0].points[1].x, 24);
    EXPECT_EQ(rec.Items()[0].logPen.lopnColor, 0x0000FFu);
    rec.Clear();
    EXPECT_TRUE(rec.Items().empty());
}

TEST(RecordingSurface, BlitSourcesAreCopiedWithoutTheirSurroundings)
{
    // The image is much larger than the piece blitted from it, so a record that copied the whole
    // source would fail the size checks.
    ImageSurface big(300, 200);
    big.Fill(0x00FF00);
    big.Row(150)[250] = 0x00123456;
    big.MarkDirty();
    PixelView v;
    big.GetPixels(v);
    RecordingSurface rec(100, 100);
    BlitRequest q;
    q.source = &v;
    q.x = 10, q.y = 10, q.cx = 20, q.cy = 20;
    // Source and target are both 20 by 20, so nothing is scaled. The marked pixel at column 250,
    // row 150 is 10 in from the corner of the piece and lands at (20, 20).
    q.xSrc = 240, q.ySrc = 140, q.cxSrc = 20, q.cySrc = 20;
    rec.Blit(q, DrawInfo{});
    const RecordedItem& it = rec.Items().at(0);
    ASSERT_TRUE(it.hasSource);
    EXPECT_EQ(it.sourceWidth, 24); // 20 and a margin of 2 on each side
    EXPECT_EQ(it.sourceHeight, 24);
    // The copy starts at column 238, two before the requested 240, so the stored xSrc is rebased
    // from 240 to 2.
    EXPECT_EQ(it.blit.xSrc, 2);
    // The caller's view is not kept in the item; the replay has to work from the item's own
    // pixels.
    EXPECT_EQ(it.blit.source, nullptr);
    // the source changes after the recording: the replay keeps the recorded pixels
    big.Fill(0x0000FF);
    ImageSurface out(100, 100);
    rec.Replay(out);
    // The raw pixel 0x123456 comes back as 0x563412, because GetPixel returns a COLORREF with red
    // in the low byte.
    EXPECT_EQ(out.GetPixel(10 + 10, 10 + 10), 0x563412u);
    EXPECT_EQ(out.GetPixel(12, 12), 0x00FF00u);
    EXPECT_GT(Ink(out), 0);

    // a source rectangle outside the image copies nothing and replays harmlessly
    q.xSrc = 1000;
    RecordingSurface far(100, 100);
    far.Blit(q, DrawInfo{});
    // The blit is still recorded as an item, only with no pixels. The replay after it has no
    // expectation on the picture; it just has to get through.
    EXPECT_EQ(far.Items().at(0).sourcePixels.size(), 0u);
    ImageSurface out2(100, 100);
    far.Replay(out2);
}

TEST(RecordingSurface, EqualBlitSourcesShareOneCopy)
{
    ImageSurface stamp(8, 8);
    stamp.Fill(0xFF0000); // blue
    stamp.MarkDirty();
    PixelView v;
    stamp.GetPixels(v);
    RecordingSurface rec(100, 100);
    BlitRequest q;
    q.source = &v;
    q.cx = q.cy = q.cxSrc = q.cySrc = 8;
    // SRCAND onto white yields the source colour itself, which is why the output is filled with
    // white before the replay and can be compared with the stamp's colours.
    q.rop = SRCAND;
    for (int i = 0; i < 3; ++i) {
        q.x = 10 * i;
        rec.Blit(q, DrawInfo{});
    }
    // The stamp changes: the next blit records what it reads now, the earlier ones keep theirs.
    stamp.Row(3)[3] = 0x00FF0000; // red, as the pixels hold it
    stamp.MarkDirty();
    // The view is fetched again after the change so that the fourth blit is given the stamp's new
    // pixels.
    stamp.GetPixels(v);
    q.x = 50;
    rec.Blit(q, DrawInfo{});
    const auto& items = rec.Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[1].sourcePixels.SharesWith(items[0].sourcePixels));
    EXPECT_TRUE(items[2].sourcePixels.SharesWith(items[0].sourcePixels));
    // One changed pixel out of 64 is enough to need a copy of its own.
    EXPECT_FALSE(items[3].sourcePixels.SharesWith(items[0].sourcePixels));
    ImageSurface out(100, 100);
    out.Fill(0xFFFFFF);
    out.MarkDirty();
    rec.Replay(out);
    EXPECT_EQ(out.GetPixel(3, 3), 0xFF0000u);
    // The fourth stamp sits at x = 50, so its changed pixel (3, 3) appears at (53, 3) in red,
    // while the first stamp still shows blue at (3, 3).
    EXPECT_EQ(out.GetPixel(53, 3), 0x0000FFu);
}
