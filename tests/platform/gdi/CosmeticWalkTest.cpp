// One-pixel lines on images against a plain pixel-by-pixel walk kept here as the reference:
// the k-th pixel of a segment advances the major coordinate by k and the minor one by
// k * minor / major rounded to the nearest (halves toward the start), the end point is left
// out, the dash position runs on from segment to segment, gaps are painted with the
// background colour when the background mode is opaque, and the last step over a pixel
// decides it. The drawing gathers vertical steps per column; these cases put many such
// steps in one column, reverse over them, cross 64-row boundaries, leave the image and the
// clip, and mix them with slanted segments, so that any difference in order, phase or
// extent shows as a pixel.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/PolylinePieces.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

struct Pattern
{
    std::vector<int> lengths;
    int total = 0;
    bool On(int pos) const
    {
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (pos < lengths[i])
                return i % 2 == 0;
            pos -= lengths[i];
        }
        return false;
    }
};

Pattern PatternOf(int style)
{
    switch (style) {
    case PS_DASH:
        return {{18, 6}, 24};
    case PS_DOT:
        return {{3, 3}, 6};
    case PS_DASHDOT:
        return {{9, 6, 3, 6}, 24};
    case PS_DASHDOTDOT:
        return {{9, 3, 3, 3, 3, 3}, 24};
    case PS_ALTERNATE:
        return {{1, 1}, 2};
    default:
        return {};
    }
}

struct Reference
{
    int w, h;
    RECT clip;
    std::vector<uint32_t> px;
    Reference(int width, int height, RECT c)
        : w(width), h(height), clip(c), px(static_cast<size_t>(width) * height, kWhite)
    {
    }

    void Put(int64_t x, int64_t y, uint32_t c, int rop)
    {
        if (x < std::max<LONG>(0, clip.left) || x >= std::min<LONG>(w, clip.right) ||
            y < std::max<LONG>(0, clip.top) || y >= std::min<LONG>(h, clip.bottom))
            return;
        uint32_t& p = px[static_cast<size_t>(y * w + x)];
        p = rop == R2_XORPEN ? (p ^ c) & 0xFFFFFF : c;
    }

    // Returns the dash position after the polyline.
    int Polyline(const std::vector<POINT>& pts, int style, bool opaque, uint32_t color, uint32_t bk,
                 int rop, int phase)
    {
        const Pattern pat = PatternOf(style);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const int64_t dx = int64_t{pts[i + 1].x} - pts[i].x;
            const int64_t dy = int64_t{pts[i + 1].y} - pts[i].y;
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
            const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
            const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
            const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
            for (int64_t k = 0; k < major; ++k) {
                const int64_t q = (2 * k * minor + major - 1) / (2 * major);
                const int64_t mj = (xMajor ? pts[i].x : pts[i].y) + sMajor * k;
                const int64_t mn = (xMajor ? pts[i].y : pts[i].x) + sMinor * q;
                const bool on = pat.total == 0 || pat.On(static_cast<int>((phase + k) % pat.total));
                if (on)
                    Put(xMajor ? mj : mn, xMajor ? mn : mj, color, rop);
                else if (opaque)
                    Put(xMajor ? mj : mn, xMajor ? mn : mj, bk, rop);
            }
            if (pat.total != 0)
                phase = static_cast<int>((phase + major) % pat.total);
        }
        return phase;
    }
};

std::vector<uint32_t> Pixels(CDC& dc)
{
    vrk::gdi::ImageSurface& s = *dc.GetImageSurface();
    s.Flush();
    std::vector<uint32_t> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            out.push_back(s.Row(y)[x] & 0xFFFFFF);
    return out;
}

::testing::AssertionResult Same(const std::vector<uint32_t>& got, const Reference& want)
{
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want.px[i])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % want.w << ", " << i / want.w << ") is " << std::hex << got[i]
                   << ", expected " << want.px[i];
    return ::testing::AssertionSuccess();
}

struct Fixture
{
    std::string name;
    std::vector<std::vector<POINT>> lines; // each drawn with one Polyline
};

std::vector<Fixture> Fixtures(int w, int h)
{
    std::vector<Fixture> out;
    uint32_t seed = 7;
    auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<LONG>(lo +
                                 static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo)));
    };
    // Up and down one column over the 64-row boundaries, reversing over painted pixels, with
    // steps of one pixel and of none.
    out.push_back({"one column",
                   {{{5, 10},
                     {5, 70},
                     {5, 60},
                     {5, 130},
                     {5, 129},
                     {5, 129},
                     {5, 63},
                     {5, 64},
                     {5, 0},
                     {5, 199},
                     {5, 100}}}});
    // Dense noise: many points per column, columns one after another, the odd step across.
    {
        std::vector<POINT> line;
        for (int i = 0; i < 3000; ++i)
            line.push_back(POINT{2 + i / 100, next(20, h - 20)});
        out.push_back({"dense columns", {line}});
    }
    // The same but running past the image's top and bottom and jumping between columns.
    {
        std::vector<POINT> line;
        for (int i = 0; i < 2000; ++i)
            line.push_back(POINT{(i % 7 == 0) ? next(-3, w + 3) : 10 + i / 300, next(-40, h + 40)});
        out.push_back({"leaving the image", {line}});
    }
    // Far outside vertically, and columns outside the image.
    out.push_back({"far outside",
                   {{{3, -100000}, {3, 100000}, {3, 50}, {4, 60}, {4, -777}, {4, 150}},
                    {{-1, 5}, {-1, 150}, {w, 150}, {w, 3}, {w - 1, 3}, {w - 1, 160}}}});
    // Long runs in one column that go far outside (beyond 16 bits too) and come back, and
    // stay in rows already painted for a while between.
    {
        std::vector<POINT> line;
        const LONG far[] = {-70000, 40000, -33000, 70000};
        for (int i = 0; i < 1200; ++i) {
            const LONG y = i % 97 == 0 ? far[(i / 97) % 4] : next(30, 60 + (i % 200) / 2);
            line.push_back(POINT{6 + i / 150, y});
        }
        out.push_back({"far columns", {line}});
    }
    // Long enough to reach the surface in pieces.
    {
        std::vector<POINT> line;
        for (int i = 0; i < 20000; ++i)
            line.push_back(POINT{1 + i / 600 + (i % 97 == 0), next(-5, h + 5)});
        out.push_back({"long line", {line}});
    }
    // Many short polylines in few columns (as a dashed line drawn piece by piece).
    {
        Fixture f{"short pieces", {}};
        for (int i = 0; i < 300; ++i) {
            const LONG x = 20 + i / 60;
            const LONG y = next(0, h);
            f.lines.push_back({{x, y}, {x, y + next(-30, 30)}, {x + (i % 5 == 0), next(0, h)}});
        }
        out.push_back(f);
    }
    return out;
}

TEST(CosmeticWalk, PaintsWhatThePixelWalkPaints)
{
    constexpr int w = 40, h = 200;
    // Solid after a dashed style: nothing of the pattern may stay behind for it.
    const int styles[] = {PS_DASH, PS_SOLID, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE};
    const RECT clips[] = {{-100, -100, 1000, 1000}, {4, 33, 31, 150}};
    for (const Fixture& f : Fixtures(w, h)) {
        for (int style : styles) {
            for (bool opaque : {true, false}) {
                for (int rop : {R2_COPYPEN, R2_XORPEN}) {
                    for (const RECT& clip : clips) {
                        SCOPED_TRACE(f.name + " style " + std::to_string(style) +
                                     (opaque ? " opaque" : " transparent") + " rop " +
                                     std::to_string(rop) + " clip top " + std::to_string(clip.top));
                        gdi_test::Image img(w, h);
                        CPen pen(style, 0, RGB(200, 0, 0));
                        img.dc.SelectObject(&pen);
                        img.dc.SetBkColor(RGB(0, 90, 0));
                        img.dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
                        img.dc.SetROP2(rop);
                        img.dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
                        Reference ref(w, h, clip);
                        for (const auto& line : f.lines) {
                            img.dc.Polyline(line.data(), static_cast<int>(line.size()));
                            ref.Polyline(line, style, opaque, 0xC80000, 0x005A00, rop, 0);
                        }
                        ASSERT_TRUE(Same(Pixels(img.dc), ref));
                    }
                }
            }
        }
    }
}

// LineTo carries the dash position on from one call to the next, also over vertical steps
// gathered in one column and segments of other directions between them.
TEST(CosmeticWalk, LineToCarriesTheDashPositionOverGatheredSteps)
{
    constexpr int w = 30, h = 150;
    const std::vector<POINT> path = {{7, 3},  {7, 140}, {7, 100}, {8, 101}, {8, 20},
                                     {8, 21}, {8, 149}, {2, 80},  {2, 81},  {2, 0}};
    for (int style : {PS_DASH, PS_DASHDOTDOT, PS_ALTERNATE}) {
        SCOPED_TRACE(style);
        gdi_test::Image img(w, h);
        CPen pen(style, 0, RGB(200, 0, 0));
        img.dc.SelectObject(&pen);
        img.dc.SetBkColor(RGB(0, 90, 0));
        img.dc.MoveTo(path[0].x, path[0].y);
        Reference ref(w, h, RECT{0, 0, w, h});
        int phase = 0;
        for (size_t i = 1; i < path.size(); ++i) {
            img.dc.LineTo(path[i].x, path[i].y);
            phase = ref.Polyline({path[i - 1], path[i]}, style, true, 0xC80000, 0x005A00,
                                 R2_COPYPEN, phase);
        }
        // A long PolylineTo (drawn in pieces) carries the position on, and LineTo after it.
        std::vector<POINT> more{path.back()};
        for (int i = 0; i < 12000; ++i)
            more.push_back(POINT{12 + i / 1000, (i * 37) % 160 - 5});
        img.dc.PolylineTo(more.data() + 1, static_cast<int>(more.size() - 1));
        phase = ref.Polyline(more, style, true, 0xC80000, 0x005A00, R2_COPYPEN, phase);
        img.dc.LineTo(25, 140);
        ref.Polyline({more.back(), POINT{25, 140}}, style, true, 0xC80000, 0x005A00, R2_COPYPEN,
                     phase);
        EXPECT_TRUE(Same(Pixels(img.dc), ref));
    }
}

RECT Bounds(const POINT* pts, size_t n)
{
    RECT r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (size_t i = 1; i < n; ++i) {
        r.left = std::min(r.left, pts[i].x);
        r.right = std::max(r.right, pts[i].x);
        r.top = std::min(r.top, pts[i].y);
        r.bottom = std::max(r.bottom, pts[i].y);
    }
    return r;
}

// A long line handed over in pieces paints what one Polyline of all its points paints, in
// a scaled mapping too; a piece that cannot be drawn so is refused, and the whole line drawn
// after it paints each pixel as it does alone.
TEST(CosmeticWalk, PolylinePiecesPaintWhatTheWholeLinePaints)
{
    constexpr int w = 60, h = 150;
    std::vector<POINT> line;
    uint32_t seed = 11;
    for (int i = 0; i < 30000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        line.push_back(
            POINT{3 + i / 550 + (i % 89 == 0), static_cast<LONG>((seed >> 8) % 170) - 10});
    }
    // Piece sizes: the largest, small ones, and a mix.
    const std::vector<std::vector<int>> sizes = {
        {vrk::gdi::PolylinePieces::kPoints}, {2, 3, 17}, {4097, 2, 1000, 5, 4096}};
    for (int style : {PS_DASH, PS_SOLID, PS_DOT, PS_DASHDOTDOT}) {
        for (bool opaque : {true, false}) {
            for (bool scaled : {false, true}) {
                SCOPED_TRACE(std::to_string(style) + (opaque ? " opaque" : " transparent") +
                             (scaled ? " scaled" : ""));
                auto prepare = [&](gdi_test::Image& img, CPen& pen) {
                    img.dc.SelectObject(&pen);
                    img.dc.SetBkColor(RGB(0, 90, 0));
                    img.dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
                    img.dc.IntersectClipRect(2, 5, 55, 140);
                    if (scaled) {
                        img.dc.SetMapMode(MM_ANISOTROPIC);
                        img.dc.SetWindowExt(3, 3);
                        img.dc.SetViewportExt(2, -2);
                        img.dc.SetViewportOrg(0, h);
                    }
                };
                gdi_test::Image whole(w, h);
                CPen pen(style, 0, RGB(200, 0, 0));
                prepare(whole, pen);
                whole.dc.Polyline(line.data(), static_cast<int>(line.size()));
                const std::vector<uint32_t> want = Pixels(whole.dc);
                for (const std::vector<int>& pattern : sizes) {
                    gdi_test::Image img(w, h);
                    prepare(img, pen);
                    img.dc.MoveTo(7, 7); // neither the position nor LineTo's dash position moves
                    img.dc.LineTo(7, 10);
                    vrk::gdi::PolylinePieces pieces(img.dc);
                    ASSERT_TRUE(pieces.Applies());
                    size_t at = 0;
                    for (size_t k = 0; at + 1 < line.size(); ++k) {
                        const size_t n =
                            std::min<size_t>(pattern[k % pattern.size()], line.size() - at);
                        // Without bounds, with the points' own, and with a larger box.
                        RECT box = Bounds(line.data() + at, n);
                        if (k % 3 == 2)
                            InflateRect(&box, 1000, 3);
                        ASSERT_TRUE(k % 3 == 0
                                        ? pieces.Add(line.data() + at, static_cast<int>(n))
                                        : pieces.Add(line.data() + at, static_cast<int>(n), box));
                        at += n - 1;
                    }
                    img.dc.LineTo(7, 30);
                    gdi_test::Image check(w, h);
                    prepare(check, pen);
                    check.dc.MoveTo(7, 7);
                    check.dc.LineTo(7, 10);
                    check.dc.Polyline(line.data(), static_cast<int>(line.size()));
                    check.dc.LineTo(7, 30);
                    const std::vector<uint32_t> got = Pixels(img.dc);
                    ASSERT_EQ(got, Pixels(check.dc));
                    EXPECT_EQ(img.dc.GetCurrentPosition(), CPoint(7, 30));
                }
            }
        }
    }

    // A point beyond what the context maps: that piece is refused, and the line drawn whole
    // over what the pieces before it drew paints what it paints alone.
    std::vector<POINT> far = line;
    far[20000].y = 1 << 30;
    for (int style : {PS_DASH, PS_DOT}) {
        CPen pen(style, 0, RGB(200, 0, 0));
        gdi_test::Image alone(w, h);
        alone.dc.SelectObject(&pen);
        alone.dc.Polyline(far.data(), static_cast<int>(far.size()));
        gdi_test::Image img(w, h);
        img.dc.SelectObject(&pen);
        vrk::gdi::PolylinePieces pieces(img.dc);
        size_t at = 0;
        bool refused = false;
        while (at + 1 < far.size() && !refused) {
            const size_t n = std::min<size_t>(vrk::gdi::PolylinePieces::kPoints, far.size() - at);
            refused = style == PS_DASH ? !pieces.Add(far.data() + at, static_cast<int>(n))
                                       : !pieces.Add(far.data() + at, static_cast<int>(n),
                                                     Bounds(far.data() + at, n));
            at += n - 1;
        }
        EXPECT_TRUE(refused);
        EXPECT_GT(at, 20000u);
        img.dc.Polyline(far.data(), static_cast<int>(far.size()));
        EXPECT_EQ(Pixels(img.dc), Pixels(alone.dc)) << style;
    }

    // Where pieces could paint otherwise, they are not taken at all.
    struct Case
    {
        const char* name;
        std::function<void(CDC&)> set;
    };
    const Case refused[] = {
        {"wide pen", [](CDC&) {}},
        {"mixing", [](CDC& dc) { dc.SetROP2(R2_XORPEN); }},
        {"smooth", [](CDC& dc) { dc.SetAntialias(TRUE); }},
        {"null pen", [](CDC& dc) { dc.SelectStockObject(NULL_PEN); }},
    };
    for (const Case& c : refused) {
        gdi_test::Image img(w, h);
        CPen wide(PS_DASH, 3, RGB(0, 0, 0));
        CPen thin(PS_DASH, 0, RGB(0, 0, 0));
        img.dc.SelectObject(std::string(c.name) == "wide pen" ? &wide : &thin);
        c.set(img.dc);
        EXPECT_FALSE(vrk::gdi::PolylinePieces(img.dc).Applies()) << c.name;
    }
    CDC recording;
    ASSERT_TRUE(recording.CreateRecordingDC(50, 50));
    EXPECT_FALSE(vrk::gdi::PolylinePieces(recording).Applies());
}

} // namespace
