// The chart on documents (PDF, SVG): markers as shapes instead of combined images, long
// thin lines reduced per device column without changing what they outline, and marker
// images bounded by the plot and shared by every stamp of a recording.
#include "chart/ChartRYTestSupport.h"

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

using namespace chartry_test;
using vrk::gdi::RecordedItem;

namespace {

// A recording that answers as a printer does: a document without pixels, so the chart
// draws on it what it draws on PDF and SVG, and every primitive can be inspected.
class DocumentRecording : public vrk::gdi::RecordingSurface
{
public:
    using RecordingSurface::RecordingSurface;
    int Technology() const override { return DT_RASPRINTER; }
    bool IsPrinting() const override { return true; }
};

struct DocumentChart
{
    CDC dc;
    CChartRY chart;
    std::shared_ptr<DocumentRecording> surface;

    explicit DocumentChart(bool document = true)
    {
        surface = std::make_shared<DocumentRecording>(1200, 1200, 96, 96);
        if (document) {
            dc.CreateSurfaceDC(surface);
        } else {
            dc.CreateRecordingDC(1200, 1200, 96);
        }
        chart.SetChartRect(CRect(0, 1200, 1200, 0));
        chart.SetPlotRect(CRect(100, 1100, 1100, 100));
        chart.SetXScale(0, 10);
        chart.SetYScale(0, 10);
        chart.Scale();
        UseSyntheticFonts(chart, 20);
        chart.SetCDC(&dc);
    }
    vrk::gdi::RecordingSurface& Recording() { return *dc.GetRecording(); }
};

void AddMarkerSeries(CChartRY& chart, CDoubleArray x, CDoubleArray y, unsigned int style,
                     int transparent, COLORREF fill, CSize size = CSize(5, 5))
{
    chart.AddData(x, y, 26, CString("m"), 0);
    const int i = chart.GetDataSerials() - 1;
    chart.GetDataSerialAt(i)->m_Pattern.m_bLine = 0;
    LOGPEN pen{PS_SOLID, {0, 0}, RGB(0, 0, 128)};
    chart.SetMarkerStyle(i, 1, style, &pen, size, transparent, fill);
}

size_t CountBlits(const vrk::gdi::RecordingSurface& rec)
{
    size_t n = 0;
    for (const RecordedItem& it : rec.Items()) {
        n += it.kind == RecordedItem::Kind::Blit;
    }
    return n;
}

} // namespace

TEST(ChartRYDocumentTest, MarkersAreShapesOfTheStampedCell)
{
    // Style, the operation that draws it, and the number of such operations per marker.
    struct Case
    {
        unsigned int style;
        const char* op;
        size_t perMarker;
    };
    const Case cases[] = {{0, "Rectangle", 1}, {1, "Polygon", 1}, {2, "Polygon", 1},
                          {3, "Ellipse", 1},   {4, "LineTo", 2},  {5, "LineTo", 4},
                          {6, "LineTo", 2}};
    for (const Case& c : cases) {
        for (int transparent = 0; transparent < 2; ++transparent) {
            SCOPED_TRACE(testing::Message()
                         << "style " << c.style << " transparent " << transparent);
            DocumentChart d;
            AddMarkerSeries(d.chart, Values({2, 5, 8}), Values({2, 5, 8}), c.style, transparent,
                            RGB(200, 0, 0));
            d.chart.DrawDataSerials();
            EXPECT_EQ(CountBlits(d.Recording()), 0u);
            const auto shapes = d.Recording().ItemsOf(c.op);
            ASSERT_EQ(shapes.size(), 3 * c.perMarker);
            // MulDiv(5, 96, 72) = 7 pixels, centred with offsets -3 as the stamps are.
            const CPoint p = d.chart.TransPhyToLog(5, 5);
            const RecordedItem& mid = *shapes[c.perMarker];
            if (c.style == 0 || c.style == 3) {
                EXPECT_EQ(mid.rect.left, p.x - 3);
                EXPECT_EQ(mid.rect.right, p.x + 4);
                EXPECT_EQ(mid.rect.bottom - mid.rect.top, 7);
            }
            if (c.style <= 3) {
                ASSERT_TRUE(mid.hasBrush != (transparent != 0));
                if (!transparent) {
                    EXPECT_EQ(mid.brush.color, RGB(200, 0, 0));
                }
            }
            ASSERT_TRUE(mid.hasPen);
            EXPECT_EQ(mid.pen.color, RGB(0, 0, 128));
        }
    }
}

TEST(ChartRYDocumentTest, MarkersAreDrawnOncePerVisiblePosition)
{
    // 10,000 points on four device positions, and as many again far outside the surface.
    DocumentChart d;
    CDoubleArray x;
    CDoubleArray y;
    for (int i = 0; i < 10000; ++i) {
        x.Add(i % 2 == 0 ? 3.0 : 7.0);
        y.Add(i % 4 < 2 ? 3.0 : 7.0);
    }
    for (int i = 0; i < 10000; ++i) {
        x.Add(1e6 + i);
        y.Add(5.0);
    }
    AddMarkerSeries(d.chart, x, y, 3, 0, RGB(0, 160, 0));
    d.chart.DrawDataSerials();
    EXPECT_EQ(d.Recording().ItemsOf("Ellipse").size(), 4u);
}

TEST(ChartRYDocumentTest, MarkerImagesAreBoundedByThePlotAndSharedByTheirStamps)
{
    // Marker sizes in points far beyond the plot (1000 pixels): 2,000 and 24,000 points.
    for (int points : {2000, 24000}) {
        SCOPED_TRACE(points);
        DocumentChart d(false); // an ordinary recording keeps the stamps
        CDoubleArray x;
        CDoubleArray y;
        for (int i = 0; i < 50; ++i) {
            x.Add(i * 0.2);
            y.Add(5.0);
        }
        AddMarkerSeries(d.chart, x, y, 3, 0, RGB(0, 0, 200), CSize(points, points));
        d.chart.DrawDataSerials();
        std::vector<const RecordedItem*> stamps;
        for (const RecordedItem& it : d.Recording().Items()) {
            if (it.kind == RecordedItem::Kind::Blit && it.blit.rop == SRCAND) {
                stamps.push_back(&it);
            }
        }
        ASSERT_EQ(stamps.size(), 50u);
        EXPECT_EQ(stamps[0]->blit.cx, 1000);
        EXPECT_EQ(stamps[0]->blit.cy, 1000);
        EXPECT_LE(stamps[0]->sourceWidth, 1004);
        for (const RecordedItem* s : stamps) {
            EXPECT_TRUE(s->sourcePixels.SharesWith(stamps[0]->sourcePixels));
        }
    }
}

namespace {

// What a polyline outlines on whole device pixels: for every device column, the lowest
// and highest point it reaches there, and every segment that crosses from one column to
// another.
struct Outline
{
    std::map<int, std::pair<int, int>> columns;
    std::set<std::tuple<int, int, int, int>> crossings;
};

Outline OutlineOf(const vrk::gdi::RecordingSurface& rec)
{
    Outline o;
    for (const RecordedItem& it : rec.Items()) {
        if (it.kind != RecordedItem::Kind::Path || it.pathKind != vrk::gdi::Path::Polyline) {
            continue;
        }
        for (size_t i = 0; i < it.points.size(); ++i) {
            const POINT p = it.points[i];
            auto [at, fresh] = o.columns.emplace(p.x, std::make_pair(p.y, p.y));
            if (!fresh) {
                at->second.first = std::min(at->second.first, p.y);
                at->second.second = std::max(at->second.second, p.y);
            }
            if (i > 0 && it.points[i - 1].x != p.x) {
                o.crossings.emplace(it.points[i - 1].x, it.points[i - 1].y, p.x, p.y);
            }
        }
    }
    return o;
}

} // namespace

TEST(ChartRYDocumentTest, LongThinLinesAreReducedWithoutChangingTheirOutline)
{
    struct Case
    {
        const char* name;
        int n;
        bool backwards; // X decreasing along the series
        bool gaps;      // NaN now and then
    };
    const Case cases[] = {{"increasing", 200000, false, false},
                          {"decreasing", 100000, true, false},
                          {"with breaks", 100000, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoubleArray x;
        CDoubleArray y;
        x.SetSize(c.n);
        y.SetSize(c.n);
        unsigned state = 7u;
        for (int i = 0; i < c.n; ++i) {
            state = state * 1664525u + 1013904223u;
            const double t = 10.0 * i / (c.n - 1);
            x[i] = c.backwards ? 10.0 - t : t;
            y[i] = 5 + 3 * std::sin(t) + ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
            if (c.gaps && i % 25000 == 12345) {
                y[i] = std::nan("");
            }
        }
        DocumentChart reduced;
        DocumentChart full(false);
        for (DocumentChart* d : {&reduced, &full}) {
            d->chart.AddData(x, y, 26, CString("s"), 0);
            d->chart.SetLineType(0, PS_SOLID);
            d->chart.DrawDataSerials();
        }
        size_t kept = 0;
        for (const auto* it : reduced.Recording().ItemsOf("Polyline")) {
            kept += it->points.size();
        }
        EXPECT_LT(kept, 4u * 1001u + 1000u); // the last column of each stretch keeps its points
        const Outline a = OutlineOf(reduced.Recording());
        const Outline b = OutlineOf(full.Recording());
        EXPECT_EQ(a.columns, b.columns);
        EXPECT_EQ(a.crossings, b.crossings);
    }
}

TEST(ChartRYDocumentTest, SmoothImagesOfReducedLinesMatchTheFullLine)
{
    // The reduced line on an antialiased image against every point of it, recorded and
    // replayed onto an antialiased image of the same size.
    const int n = 300000;
    CDoubleArray x;
    CDoubleArray y;
    x.SetSize(n);
    y.SetSize(n);
    unsigned state = 99u;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = 10.0 * i / (n - 1);
        y[i] = 5 + 3 * std::sin(x[i] * 2) + 0.8 * (((state >> 8) & 0xFFFF) / 65535.0 - 0.5);
    }
    auto draw = [&](CDC& dc) {
        CChartRY chart;
        chart.SetChartRect(CRect(0, 300, 400, 0));
        chart.SetPlotRect(CRect(20, 280, 380, 20));
        chart.SetXScale(0, 10);
        chart.SetYScale(0, 10);
        chart.Scale();
        chart.SetCDC(&dc);
        chart.AddData(x, y, 26, CString("s"), 0);
        chart.SetLineType(0, PS_SOLID);
        chart.DrawDataSerials();
    };
    CDC reduced;
    reduced.CreateImageDC(400, 300);
    reduced.SetAntialias(TRUE);
    draw(reduced);
    CDC recorded;
    recorded.CreateRecordingDC(400, 300, 96);
    draw(recorded);
    vrk::gdi::ImageSurface full(400, 300);
    full.Fill(0xFFFFFF);
    full.SetAntialias(true);
    recorded.GetRecording()->Replay(full);
    int worst = 0;
    long differing = 0;
    for (int py = 0; py < 300; ++py) {
        for (int px = 0; px < 400; ++px) {
            const COLORREF a = reduced.GetPixel(px, py);
            const COLORREF b = full.GetPixel(px, py);
            int d = 0;
            for (int k = 0; k < 24; k += 8) {
                d = std::max(d, std::abs(static_cast<int>((a >> k) & 0xFF) -
                                         static_cast<int>((b >> k) & 0xFF)));
            }
            worst = std::max(worst, d);
            differing += d != 0;
        }
    }
    RecordProperty("worst", worst);
    RecordProperty("differing", static_cast<int>(differing));
    EXPECT_LE(worst, 0) << differing << " pixels differ";
}
