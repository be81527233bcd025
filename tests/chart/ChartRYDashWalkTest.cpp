// The chart's dash walk over whole paths against the walk made of its single steps
// (DrawLine, element after element, as the pattern runs): the same pixels on images for
// every pattern kind, pen width and mapping, for paths that leave the visible area, turn
// at element boundaries or have empty segments; and the work on a segment stays bounded by
// what the context can show, however long the segment is.
#include "ChartRYTestSupport.h"

#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace chartry_test;

namespace {

// Every pixel of an image context, row by row.
std::vector<uint32_t> ImagePixels(CDC& dc)
{
    vrk::gdi::ImageSurface& s = *dc.GetImageSurface();
    s.Flush();
    std::vector<uint32_t> out;
    for (int y = 0; y < s.Height(); ++y) {
        out.insert(out.end(), s.Row(y), s.Row(y) + s.Width());
    }
    return out;
}

// The walk of whole pattern repetitions, each element one DrawLine step.
void StepByStepWalk(CChartRY& chart, CDC& dc, CArray<CPoint, CPoint>& points, int dash, int dot,
                    int gap, unsigned int kind)
{
    int count = static_cast<int>(points.GetSize());
    const int first = kind == 1 ? dot : dash;
    const unsigned int pairs = (dot == 0 && gap == 0 && kind > 2) ? 2 : kind;
    int segment = 1;
    CPoint start = points[0];
    CPoint end = points[1];
    int segmentLength = 0;
    CSize vector;
    chart.GetRadianLine(start, end, segmentLength, vector);
    int position = 0;
    dc.MoveTo(start);
    for (;;) {
        int length = first;
        if (chart.DrawLine(points, segment, count, start, end, length, segmentLength, position,
                           vector, 1) == 0) {
            return;
        }
        length = gap;
        if (chart.DrawLine(points, segment, count, start, end, length, segmentLength, position,
                           vector, 0) == 0) {
            return;
        }
        for (unsigned int k = 1; kind >= 2 && k < pairs; ++k) {
            length = dot;
            if (chart.DrawLine(points, segment, count, start, end, length, segmentLength, position,
                               vector, 1) == 0) {
                return;
            }
            length = gap;
            if (chart.DrawLine(points, segment, count, start, end, length, segmentLength, position,
                               vector, 0) == 0) {
                return;
            }
        }
    }
}

struct Picture
{
    CDC dc;
    CChartRY chart;
    CPen pen;
    CPen* old = nullptr;

    Picture(int mapping, int penWidth)
    {
        dc.CreateImageDC(160, 120);
        if (mapping == MM_ANISOTROPIC) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(480, 360);
            dc.SetViewportExt(160, -120);
            dc.SetViewportOrg(0, 120);
        }
        chart.SetCDC(&dc);
        pen.CreatePen(PS_SOLID, penWidth, RGB(20, 40, 200));
        old = dc.SelectObject(&pen);
        // A clip inside the image, so that paths leave what can be shown.
        CRect clip = mapping == MM_ANISOTROPIC ? CRect(60, 300, 420, 60) : CRect(20, 20, 140, 100);
        clip.NormalizeRect();
        dc.IntersectClipRect(&clip);
    }
    ~Picture() { dc.SelectObject(old); }
    std::vector<uint32_t> Pixels() { return ImagePixels(dc); }
};

void Fill(CArray<CPoint, CPoint>& a, const std::vector<CPoint>& pts)
{
    a.RemoveAll();
    for (const CPoint& p : pts) {
        a.Add(p);
    }
}

TEST(ChartRYDashWalk, WholePathsPaintWhatTheStepsPaint)
{
    std::vector<std::vector<CPoint>> paths = {
        // A corner exactly at an element boundary (8 + 5), then one 3 units in.
        {{0, 40}, {13, 40}, {13, 80}, {40, 83}, {40, 83}, {90, 20}},
        // Long segments far out of the visible area on both sides, through it and back.
        {{-1000, -500}, {4000, 3000}, {80, 60}, {-3000, 70}, {3000, 71}},
        // Steep, flat and empty segments, crossing the clip edges at every angle.
        {{25, 0}, {25, 119}, {26, 119}, {159, 0}, {0, 60}, {159, 61}, {159, 61}, {70, 119}},
    };
    // Dense noise over the whole picture.
    std::vector<CPoint> noise;
    std::uint32_t seed = 5;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.emplace_back(i * 480 / 200 - 60, static_cast<int>((seed >> 8) % 520) - 80);
    }
    paths.push_back(noise);
    // A dense series: runs of points up and down in one column (some repeated), partly
    // beyond the clip, then the next column.
    std::vector<CPoint> columns;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int y = (seed >> 9) % 5 == 0 && !columns.empty()
                          ? columns.back().y
                          : static_cast<int>((seed >> 8) % 130) - 5;
        columns.emplace_back(10 + i / 7 * 3, y);
    }
    paths.push_back(columns);
    struct Lengths
    {
        int dash, dot, gap;
    };
    const Lengths lengths[] = {{8, 3, 5}, {1, 1, 1}, {40, 0, 13}};
    for (int mapping : {MM_TEXT, MM_ANISOTROPIC}) {
        for (int width : {0, 1, 5}) {
            for (unsigned int kind = 0; kind <= 3; ++kind) {
                for (const Lengths& l : lengths) {
                    for (size_t p = 0; p < paths.size(); ++p) {
                        Picture walked(mapping, width);
                        Picture stepped(mapping, width);
                        CArray<CPoint, CPoint> path;
                        Fill(path, paths[p]);
                        EXPECT_EQ(walked.chart.DrawDashDotLP(path, l.dash, l.dot, l.gap, kind), 1);
                        StepByStepWalk(stepped.chart, stepped.dc, path, l.dash, l.dot, l.gap, kind);
                        ASSERT_EQ(walked.Pixels(), stepped.Pixels())
                            << "mapping " << mapping << ", width " << width << ", kind " << kind
                            << ", lengths " << l.dash << "/" << l.dot << "/" << l.gap << ", path "
                            << p;
                        // Both end at the last point.
                        EXPECT_EQ(walked.dc.GetCurrentPosition(), stepped.dc.GetCurrentPosition());
                    }
                }
            }
        }
    }
}

TEST(ChartRYDashWalk, WorkOnASegmentIsBoundedByWhatShows)
{
    // Segments billions of units long through a context 1200 units wide: only the dashes
    // near the visible part are drawn (a walk along the whole length would make about
    // 10^8 of them here, and take minutes).
    RecordedChart r;
    CPen pen;
    pen.CreatePen(PS_SOLID, 4, COLORREF{0});
    CPen* old = r.dc.SelectObject(&pen);
    CArray<CPoint, CPoint> path;
    Fill(path, {{-1000000000, 600}, {1000000000, 600}, {600, -1000000000}, {600, 1000000000}});
    EXPECT_EQ(r.chart.DrawDashDotLP(path, 8, 3, 5, 0), 1);
    const std::vector<Segment> drawn = Segments(r.Recording());
    // Two lines across the 1200 units, dashes of 8 and gaps of 5: about 92 on each, all of
    // them near the context.
    EXPECT_GT(drawn.size(), 150u);
    EXPECT_LT(drawn.size(), 260u);
    for (const Segment& s : drawn) {
        for (const CPoint& p : {s.from, s.to}) {
            EXPECT_LT(std::abs(p.x - 600) + std::abs(p.y - 600), 700) << p.x << ", " << p.y;
        }
    }
    EXPECT_EQ(r.dc.GetCurrentPosition(), CPoint(600, 1000000000));

    // Past the visible part a pattern of enormous kind is not walked element by element
    // either.
    r.Clear();
    EXPECT_EQ(r.chart.DrawDashDotLP(path, 8, 1, 1, 0xFFFFFFF0u), 1);
    EXPECT_LT(Segments(r.Recording()).size(), 2000u);
    r.dc.SelectObject(old);
}

TEST(ChartRYDashWalk, WorkOnAStretchedSegmentIsBoundedByTheDevicePointsItCrosses)
{
    // 1.3 million units to a pixel vertically, dashes of 11 units: a line across the 200
    // rows holds about 3 * 10^7 elements, almost all of them pieces on one device point
    // that an earlier piece painted already. The walk draws a few pieces per row, whatever
    // the raster operation, the pen's width and the pattern, and a document stays small.
    const std::string svg = testing::TempDir() + "/stretched_walk.svg";
    for (int surface = 0; surface < 3; ++surface) {
        for (int rop : {R2_COPYPEN, R2_XORPEN}) {
            for (int width : {0, 3}) {
                for (unsigned int kind : {0u, 3u}) {
                    SCOPED_TRACE(testing::Message() << "surface " << surface << ", rop " << rop
                                                    << ", width " << width << ", kind " << kind);
                    CDC dc;
                    ASSERT_TRUE(surface == 0   ? dc.CreateRecordingDC(200, 200)
                                : surface == 1 ? dc.CreateSvgDC(svg.c_str(), 200, 200)
                                               : dc.CreateImageDC(200, 200));
                    CChartRY chart;
                    chart.SetCDC(&dc);
                    dc.SetMapMode(MM_ANISOTROPIC);
                    dc.SetWindowExt(200, 200 * 1300000);
                    dc.SetViewportExt(200, -200);
                    dc.SetViewportOrg(0, 200);
                    dc.SetROP2(rop);
                    CPen pen;
                    pen.CreatePen(PS_SOLID, width, COLORREF{0});
                    CPen* old = dc.SelectObject(&pen);
                    CArray<CPoint, CPoint> path;
                    // Up, then slanted down through a third of the columns.
                    Fill(path, {{50, -100}, {50, 2100000000}, {120, 2000000}});
                    EXPECT_EQ(chart.DrawDashDotLP(path, 11, 4, 7, kind), 1);
                    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(120, 2000000));
                    if (surface == 0) {
                        const size_t pieces = Segments(*dc.GetRecording()).size();
                        EXPECT_GT(pieces, 200u);
                        EXPECT_LT(pieces, 5000u);
                    }
                    dc.SelectObject(old);
                    dc.DeleteDC();
                    if (surface == 1) {
                        EXPECT_LT(std::filesystem::file_size(svg), 2000000u);
                    }
                }
            }
        }
    }
}

// A small image whose mapping gives sx logical units to a device pixel horizontally and sy
// vertically (negative: the axis runs the other way), clipped inside, with a solid pen of a
// device width and a raster operation.
struct StretchedPicture
{
    static constexpr int kW = 48;
    static constexpr int kH = 36;
    CDC dc;
    CChartRY chart;
    CPen pen;
    CPen* old = nullptr;

    StretchedPicture(int sx, int sy, int deviceWidth, int rop)
    {
        dc.CreateImageDC(kW, kH);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(kW * std::abs(sx), kH * std::abs(sy));
        dc.SetViewportExt(sx < 0 ? -kW : kW, sy < 0 ? -kH : kH);
        dc.SetViewportOrg(sx < 0 ? kW : 0, sy < 0 ? kH : 0);
        chart.SetCDC(&dc);
        pen.CreatePen(PS_SOLID, deviceWidth * std::abs(sx), RGB(20, 40, 200));
        old = dc.SelectObject(&pen);
        dc.SetROP2(rop);
        CRect clip(5, 4, kW - 6, kH - 5);
        dc.DPtoLP(&clip);
        clip.NormalizeRect();
        dc.IntersectClipRect(&clip);
    }
    ~StretchedPicture() { dc.SelectObject(old); }
    // A logical point of device coordinates given in pixels (fractions allowed).
    CPoint At(double x, double y)
    {
        const CSize ext = dc.GetWindowExt();
        const CSize view = dc.GetViewportExt();
        const CPoint org = dc.GetViewportOrg();
        return CPoint(static_cast<int>(std::lround((x - org.x) * ext.cx / view.cx)),
                      static_cast<int>(std::lround((y - org.y) * ext.cy / view.cy)));
    }
    std::vector<uint32_t> Pixels() { return ImagePixels(dc); }
};

TEST(ChartRYDashWalk, StretchedMappingsPaintWhatTheStepsPaint)
{
    // Paths in device pixels: vertical and horizontal ones through the picture and back over
    // themselves (pieces painted twice matter where the raster operation inverts), slanted
    // ones at several angles, vertices between device points, an empty segment, and parts
    // outside the clip and the picture.
    const std::vector<std::vector<std::pair<double, double>>> paths = {
        {{20.3, -3.0}, {20.3, 40.2}, {20.3, 7.7}, {31.9, 7.7}, {2.2, 7.7}},
        {{-4.0, 1.1}, {52.0, 34.6}, {6.4, 30.2}, {44.5, 12.8}, {44.5, 12.8}, {27.1, -6.0}},
        {{10.6, 2.4}, {11.4, 33.9}, {13.0, 3.3}, {41.7, 5.2}, {40.1, 31.6}, {8.2, 29.9}},
        // Just outside the clip, within reach of a wide pen.
        {{-2.0, 3.2}, {50.0, 3.2}, {4.3, 3.4}, {4.3, 40.0}},
    };
    struct Case
    {
        int sx, sy;
    };
    // Units per device pixel: unstretched, one axis stretched either way, both axes.
    const Case stretches[] = {{1, 1},    {1, 120},   {1, -120},  {-1, 400}, {120, 1},
                              {-400, 1}, {40, -250}, {-90, -90}, {3, 60}};
    struct Lengths
    {
        int dash, dot, gap;
    };
    const Lengths lengths[] = {{11, 4, 7}, {40, 0, 13}};
    for (const Case& c : stretches) {
        for (int rop : {R2_COPYPEN, R2_XORPEN, R2_MERGEPENNOT}) {
            for (int width : {0, 1, 3}) {
                for (unsigned int kind = 0; kind <= 3; ++kind) {
                    for (const Lengths& l : lengths) {
                        for (size_t p = 0; p < paths.size(); ++p) {
                            StretchedPicture walked(c.sx, c.sy, width, rop);
                            StretchedPicture stepped(c.sx, c.sy, width, rop);
                            CArray<CPoint, CPoint> path;
                            for (const auto& [x, y] : paths[p]) {
                                path.Add(walked.At(x, y));
                            }
                            EXPECT_EQ(walked.chart.DrawDashDotLP(path, l.dash, l.dot, l.gap, kind),
                                      1);
                            StepByStepWalk(stepped.chart, stepped.dc, path, l.dash, l.dot, l.gap,
                                           kind);
                            ASSERT_EQ(walked.Pixels(), stepped.Pixels())
                                << "stretch " << c.sx << " x " << c.sy << ", rop " << rop
                                << ", width " << width << ", kind " << kind << ", lengths "
                                << l.dash << "/" << l.dot << "/" << l.gap << ", path " << p;
                            EXPECT_EQ(walked.dc.GetCurrentPosition(),
                                      stepped.dc.GetCurrentPosition());
                        }
                    }
                }
            }
        }
    }
}

TEST(ChartRYDashWalk, RandomStretchedPathsPaintWhatTheStepsPaint)
{
    // Stretches, signs, pens, raster operations, patterns and paths drawn at random (seeded),
    // including the inverting operations where runs of pieces must keep their parity.
    std::uint32_t seed = 2024;
    const auto next = [&seed](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    const int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_NOTMERGEPEN, R2_MASKPEN};
    for (int i = 0; i < 80; ++i) {
        const int sx = next(1, 3) == 1 ? next(1, 150) * (next(0, 1) ? 1 : -1) : next(1, 4);
        const int sy = next(1, 3) == 1 ? next(1, 4) : next(1, 150) * (next(0, 1) ? 1 : -1);
        const int width = next(0, 2) == 2 ? 3 : next(0, 1);
        const int rop = rops[next(0, 4)];
        const unsigned int kind = static_cast<unsigned int>(next(0, 3));
        const int dash = next(3, 30);
        const int dot = next(0, 10);
        const int gap = next(2, 20);
        StretchedPicture walked(sx, sy, width, rop);
        StretchedPicture stepped(sx, sy, width, rop);
        CArray<CPoint, CPoint> path;
        const int n = next(2, 6);
        for (int k = 0; k < n; ++k) {
            path.Add(walked.At(next(-80, 560) / 10.0, next(-60, 420) / 10.0));
        }
        EXPECT_EQ(walked.chart.DrawDashDotLP(path, dash, dot, gap, kind), 1);
        StepByStepWalk(stepped.chart, stepped.dc, path, dash, dot, gap, kind);
        ASSERT_EQ(walked.Pixels(), stepped.Pixels())
            << "case " << i << ": stretch " << sx << " x " << sy << ", rop " << rop << ", width "
            << width << ", kind " << kind << ", lengths " << dash << "/" << dot << "/" << gap;
        EXPECT_EQ(walked.dc.GetCurrentPosition(), stepped.dc.GetCurrentPosition());
    }
}

} // namespace
