// The antialiased line walk: crisp where a line runs along pixels, as much ink as cairo's
// one-pixel stroke elsewhere, one stroke however often a path passes a pixel, and clipped.
#include <vrk07/platform/gdi/detail/CoverageLine.h>

#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace vrk::gdi;

namespace {

struct Canvas
{
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0xFFFFFF) {}
    CoverageTarget Target() { return CoverageTarget{px.data(), w, h, w * 4}; }
    // Darkness 0..255 of a pixel (black lines on white).
    int Ink(int x, int y) const { return 255 - static_cast<int>(px[y * w + x] & 0xFF); }
    long TotalInk() const
    {
        long s = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s += Ink(x, y);
        return s;
    }
};

void Stroke(Canvas& c, std::vector<POINT> pts, const Region* clip = nullptr,
            Path::Kind kind = Path::Polyline)
{
    const int n = static_cast<int>(pts.size());
    Path path;
    path.kind = kind;
    path.points = pts.data();
    path.counts = &n;
    path.nSubPaths = 1;
    StrokeCoverage(c.Target(), path, 0x000000, clip);
}

// The same lines stroked by cairo one pixel wide through the pixel centres.
Canvas CairoStroke(int w, int h, const std::vector<POINT>& pts)
{
    Canvas c(w, h);
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(c.px.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
    cairo_t* cr = cairo_create(s);
    cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return c;
}

} // namespace

TEST(CoverageLine, LinesAlongPixelsAreCrisp)
{
    Canvas c(40, 40);
    Stroke(c, {{5, 10}, {30, 10}, {30, 35}});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool on = (y == 10 && x >= 5 && x <= 30) || (x == 30 && y >= 10 && y <= 35);
            ASSERT_EQ(c.Ink(x, y), on ? 255 : 0) << x << "," << y;
        }
}

TEST(CoverageLine, SlopedLinesCarryAsMuchInkAsCairosStroke)
{
    struct Case
    {
        POINT a, b;
    };
    const Case cases[] = {{{5, 5}, {55, 55}},
                          {{5, 50}, {58, 8}},
                          {{3, 20}, {60, 31}},
                          {{20, 2}, {31, 60}},
                          {{60, 40}, {2, 37}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a.x << "," << k.a.y << " - " << k.b.x << "," << k.b.y);
        Canvas ours(64, 64);
        Stroke(ours, {k.a, k.b});
        const Canvas theirs = CairoStroke(64, 64, {k.a, k.b});
        const double len = std::hypot(k.b.x - k.a.x, k.b.y - k.a.y);
        // Ink of a line one pixel wide: its length (ours also covers the end pixels).
        EXPECT_NEAR(ours.TotalInk() / 255.0, len, 0.08 * len + 2);
        EXPECT_NEAR(ours.TotalInk(), theirs.TotalInk(), 0.08 * theirs.TotalInk() + 2 * 255);
        int worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                worst = std::max(worst, std::abs(ours.Ink(x, y) - theirs.Ink(x, y)));
        EXPECT_LE(worst, 140); // the ends differ: cairo's butt caps cut the end pixels in half
    }
}

TEST(CoverageLine, APathPassingAPixelAgainDoesNotDarkenIt)
{
    Canvas once(64, 64);
    Stroke(once, {{4, 4}, {60, 31}});
    Canvas often(64, 64);
    std::vector<POINT> zigzag;
    for (int i = 0; i < 50; ++i) {
        zigzag.push_back(i % 2 == 0 ? POINT{4, 4} : POINT{60, 31});
    }
    Stroke(often, zigzag);
    EXPECT_EQ(once.px, often.px);

    // A closed polygon gets its closing side.
    Canvas square(20, 20);
    Stroke(square, {{2, 2}, {15, 2}, {15, 15}, {2, 15}}, nullptr, Path::Polygon);
    EXPECT_EQ(square.Ink(2, 8), 255);
}

TEST(CoverageLine, StaysInTheClipAndTheTarget)
{
    Region clip;
    clip.SetRect(RECT{10, 0, 20, 40});
    Canvas c(40, 40);
    Stroke(c, {{-100000000, -50000000}, {100000000, 50000000}}, &clip);
    Stroke(c, {{0, 20}, {39, 20}}, &clip);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (x < 10 || x >= 20) {
                ASSERT_EQ(c.Ink(x, y), 0) << x << "," << y;
            }
        }
    EXPECT_EQ(c.Ink(15, 20), 255);
}

TEST(CoverageLine, AntialiasedImagesUseItForThinSolidLines)
{
    // Through the surface: a dense polyline on an antialiased image gives the same
    // pixels as the walk itself, and wide or dashed pens still go to cairo.
    ImageSurface img(64, 64);
    img.Fill(0xFFFFFF);
    img.SetAntialias(true);
    std::vector<POINT> pts = {{3, 60}, {20, 5}, {40, 50}, {60, 9}};
    const int n = 4;
    Path path;
    path.points = pts.data();
    path.counts = &n;
    path.nSubPaths = 1;
    DevicePen pen;
    img.DrawPath(path, &pen, nullptr, DrawInfo{});
    Canvas c(64, 64);
    Stroke(c, pts);
    img.Flush();
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            differing += (img.Row(y)[x] & 0xFFFFFF) != c.px[y * 64 + x];
    EXPECT_EQ(differing, 0);
}
