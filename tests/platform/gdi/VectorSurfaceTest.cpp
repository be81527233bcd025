#include <vrk07/platform/gdi/detail/VectorSurface.h>

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>

#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vrk::gdi;

namespace {

std::string TempPath(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / "vrk07_vector_test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string Slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

size_t Count(const std::string& hay, const std::string& needle)
{
    size_t n = 0;
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1))
        ++n;
    return n;
}

// One of each kind of primitive, as a device context would hand them over.
void DrawSample(Surface& s)
{
    DrawInfo info;
    DevicePen pen;
    pen.width = 1;
    pen.style = PS_DASH;
    pen.color = 0x0000FF;
    DeviceBrush brush;
    brush.style = BS_HATCHED;
    brush.hatch = HS_DIAGCROSS;
    brush.color = 0x00FF00;
    POINT pts[] = {{10, 10}, {200, 10}, {200, 100}, {10, 100}};
    int counts[] = {4};
    Path poly;
    poly.kind = Path::Polygon;
    poly.points = pts;
    poly.counts = counts;
    poly.nSubPaths = 1;
    s.DrawPath(poly, &pen, &brush, info);

    Path ell;
    ell.kind = Path::Ellipse;
    ell.rect = RECT{20, 120, 120, 180};
    DevicePen wide;
    wide.width = 5;
    DeviceBrush solid;
    solid.color = 0xFF0000;
    s.DrawPath(ell, &wide, &solid, info);

    s.FillRect(RECT{150, 120, 190, 160}, solid, info);

    FontRequest r;
    r.faceName = "Arial";
    r.height = -14;
    TextRun run;
    run.x = 10;
    run.y = 190;
    run.text = "Temperature 25 \xC2\xB0"
               "C, \xCF\x83 = 3 \xC2\xB5m\xC2\xB2";
    s.DrawText(*ResolveFont(r), run, info);

    BlitRequest inv;
    inv.x = 150;
    inv.y = 120;
    inv.cx = 20;
    inv.cy = 20;
    inv.rop = DSTINVERT;
    s.Blit(inv, info);

    ImageSurface stamp(4, 4);
    stamp.Fill(0x00FFFF);
    PixelView view;
    stamp.GetPixels(view);
    BlitRequest and_;
    and_.x = 60;
    and_.y = 40;
    and_.cx = 16;
    and_.cy = 16;
    and_.source = &view;
    and_.cxSrc = 4;
    and_.cySrc = 4;
    and_.rop = SRCAND;
    s.Blit(and_, info);
}

} // namespace

TEST(VectorSurface, PdfHasOnePagePerEndPageAndPrints)
{
    struct Case
    {
        const char* name;
        int pages;       // EndPage calls
        bool drawAfter;  // drawing after the last EndPage
        size_t expected; // pages in the file
    };
    const Case cases[] = {
        {"simple form", 0, true, 1},
        {"nothing drawn", 0, false, 1}, // still a valid document of one page
        {"two pages", 2, false, 2},
        {"open page finished by EndDoc", 1, true, 2},
    };
    for (const Case& c : cases) {
        std::string path = TempPath(std::string("pages_") + std::to_string(c.pages) +
                                    (c.drawAfter ? "d" : "") + ".pdf");
        {
            auto pdf = VectorSurface::CreatePdf(path, 400, 300);
            ASSERT_TRUE(pdf) << c.name;
            EXPECT_TRUE(pdf->IsPrinting());
            EXPECT_FALSE(pdf->IsRaster());
            EXPECT_EQ(pdf->DpiX(), 72);
            EXPECT_EQ(pdf->GetPixel(1, 1), CLR_INVALID);
            EXPECT_EQ(pdf->StartDoc("doc"), 1);
            for (int i = 0; i < c.pages; ++i) {
                EXPECT_EQ(pdf->StartPage(), 1);
                DrawSample(*pdf);
                EXPECT_EQ(pdf->EndPage(), 1);
            }
            if (c.drawAfter)
                DrawSample(*pdf);
            EXPECT_EQ(pdf->EndDoc(), 1) << c.name;
            EXPECT_EQ(pdf->Status(), 0);
            EXPECT_EQ(pdf->PagesWritten(), static_cast<int>(c.expected));
            // the document is closed: more drawing and pages are refused quietly
            DrawSample(*pdf);
            EXPECT_EQ(pdf->EndPage(), -1);
        }
        std::string data = Slurp(path);
        ASSERT_GT(data.size(), 100u) << c.name;
        EXPECT_EQ(data.substr(0, 5), "%PDF-") << c.name;
        EXPECT_NE(data.find("%%EOF", data.size() - 16), std::string::npos) << c.name;
        EXPECT_NE(data.find("/Count " + std::to_string(c.expected)), std::string::npos) << c.name;
    }
}

TEST(VectorSurface, PageSizeFollowsTheResolution)
{
    std::string path = TempPath("dpi.pdf");
    {
        auto pdf = VectorSurface::CreatePdf(path, 600, 300, 300); // 2 x 1 inch
        ASSERT_TRUE(pdf);
        EXPECT_EQ(pdf->DpiY(), 300);
        DrawSample(*pdf);
    } // written when the last owner lets go
    std::string data = Slurp(path);
    EXPECT_NE(data.find("/MediaBox [ 0 0 144 72 ]"), std::string::npos);
}

TEST(VectorSurface, SvgIsOneWellFormedPage)
{
    std::string path = TempPath("sample.svg");
    {
        auto svg = VectorSurface::CreateSvg(path, 320, 240);
        ASSERT_TRUE(svg);
        EXPECT_FALSE(svg->IsPrinting());
        DrawSample(*svg);
        EXPECT_EQ(svg->EndPage(), 1);
        // a second page has no place in an SVG file: dropped
        DrawInfo info;
        DeviceBrush b;
        b.color = 0x123456;
        svg->FillRect(RECT{0, 0, 320, 240}, b, info);
        EXPECT_EQ(svg->EndDoc(), 1);
    }
    std::string data = Slurp(path);
    EXPECT_NE(data.find("<svg"), std::string::npos);
    EXPECT_NE(data.find("</svg>"), std::string::npos);
    EXPECT_NE(data.find("width=\"240pt\""), std::string::npos); // 320 px at 96 dpi
    EXPECT_EQ(data.find("rgb(33.7"), std::string::npos);        // 0x56 of the dropped fill
    EXPECT_EQ(Count(data, "<svg"), 1u);
}

TEST(VectorSurface, WriteErrorsStickAndAreReportedAtTheEnd)
{
    // an unwritable place fails at once
    EXPECT_FALSE(VectorSurface::CreatePdf("/nonexistent-dir/x.pdf", 100, 100));
    EXPECT_FALSE(VectorSurface::CreateSvg("/nonexistent-dir/x.svg", 100, 100));
    // bad sizes
    EXPECT_FALSE(VectorSurface::CreatePdf(TempPath("bad.pdf"), 0, 100));
    EXPECT_FALSE(VectorSurface::CreatePdf(TempPath("bad.pdf"), 100, -5));
    EXPECT_FALSE(VectorSurface::CreatePdf(TempPath("bad.pdf"), 100, 100, 0));

    // a device that accepts the file but not its bytes: the failure waits for EndDoc
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    auto pdf = VectorSurface::CreatePdf("/dev/full", 400, 300);
    ASSERT_TRUE(pdf);
    for (int i = 0; i < 3; ++i) {
        DrawSample(*pdf);
        pdf->EndPage();
    }
    EXPECT_EQ(pdf->EndDoc(), -1);
    EXPECT_NE(pdf->Status(), 0);
    int first = pdf->Status();
    EXPECT_EQ(pdf->EndDoc(), -1);
    EXPECT_EQ(pdf->Status(), first);
}

TEST(VectorSurface, FarCoordinatesAndEmptyClipsAreHarmless)
{
    std::string path = TempPath("far.pdf");
    auto pdf = VectorSurface::CreatePdf(path, 200, 200);
    ASSERT_TRUE(pdf);
    DrawInfo info;
    DevicePen pen;
    pen.width = 3;
    DeviceBrush brush;
    const LONG L = kDeviceLimit;
    POINT pts[] = {{-L, -L}, {L, L}, {L, -L}, {-L, 100}};
    int counts[] = {4};
    for (Path::Kind kind : {Path::Polyline, Path::Polygon}) {
        Path p;
        p.kind = kind;
        p.points = pts;
        p.counts = counts;
        p.nSubPaths = 1;
        EXPECT_TRUE(pdf->DrawPath(p, &pen, &brush, info));
    }
    for (Path::Kind kind : {Path::Rect, Path::Ellipse}) {
        Path p;
        p.kind = kind;
        p.rect = RECT{-L, -L, L, 50};
        EXPECT_TRUE(pdf->DrawPath(p, &pen, &brush, info));
    }
    EXPECT_TRUE(pdf->FillRect(RECT{-L, -L, L, L}, brush, info));
    BlitRequest b;
    b.x = -L;
    b.y = -L;
    b.cx = L;
    b.cy = L;
    b.rop = DSTINVERT;
    EXPECT_TRUE(pdf->Blit(b, info));
    Region empty;
    info.clip = &empty;
    EXPECT_TRUE(pdf->FillRect(RECT{0, 0, 10, 10}, brush, info));
    EXPECT_EQ(pdf->SetPixel(5, 5, 0, info), CLR_INVALID);
    info.clip = nullptr;
    EXPECT_EQ(pdf->SetPixel(5, 5, 0x010203, info), 0x010203u);
    EXPECT_EQ(pdf->SetPixel(-1, 5, 0, info), CLR_INVALID);
    EXPECT_EQ(pdf->EndDoc(), 1);
    EXPECT_EQ(pdf->Status(), 0);
}

TEST(VectorSurface, HostContextsPrintPagesThroughTheClassicCalls)
{
    std::string path = TempPath("host.pdf");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreatePdfDC(path.c_str(), 612, 792));
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 72);
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(dc.GetPixel(5, 5), CLR_INVALID);
        EXPECT_GT(dc.StartDoc("report"), 0);
        for (int page = 0; page < 3; ++page) {
            EXPECT_GT(dc.StartPage(), 0);
            dc.SetMapMode(MM_LOENGLISH); // y up, 0.01 inch
            CFont font;
            font.CreatePointFont(120, "Times New Roman", &dc);
            CFont* old = dc.SelectObject(&font);
            dc.TextOut(100, -100, CString("Page ") + CString(page == 0 ? "one" : "more"));
            dc.SelectObject(old);
            // a stamp made in a memory context, as the charts make markers
            CDC mem;
            ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
            CBitmap bmp;
            ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 8, 8));
            CBitmap* oldBmp = mem.SelectObject(&bmp);
            mem.FillSolidRect(0, 0, 8, 8, RGB(255, 0, 0));
            dc.StretchBlt(100, -300, 100, -100, &mem, 0, 0, 8, 8, SRCAND);
            dc.PatBlt(300, -300, 100, -100, DSTINVERT);
            mem.SelectObject(oldBmp);
            EXPECT_GT(dc.EndPage(), 0);
        }
        EXPECT_GT(dc.EndDoc(), 0);
    }
    std::string data = Slurp(path);
    EXPECT_EQ(data.substr(0, 5), "%PDF-");
    EXPECT_NE(data.find("/Count 3"), std::string::npos);
    EXPECT_NE(data.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
    EXPECT_NE(data.find("LiberationSerif"), std::string::npos); // the font is embedded

    {
        // no document calls at all: the file is complete when the context goes
        CDC svg;
        ASSERT_TRUE(svg.CreateSvgDC(TempPath("host.svg").c_str(), 100, 100));
        EXPECT_FALSE(svg.IsPrinting());
        EXPECT_EQ(svg.GetDeviceCaps(LOGPIXELSX), 96);
        svg.Ellipse(10, 10, 90, 90);
    }
    std::string svgData = Slurp(TempPath("host.svg"));
    EXPECT_NE(svgData.find("</svg>"), std::string::npos);
    EXPECT_NE(svgData.find("<path"), std::string::npos);
    CDC bad;
    EXPECT_FALSE(bad.CreatePdfDC("/nonexistent-dir/x.pdf", 100, 100));
    EXPECT_FALSE(bad.CreateSvgDC(nullptr, 100, 100));
    EXPECT_EQ(bad.GetSafeHdc(), nullptr);
}

TEST(VectorSurface, BlendsNeverTurnAPageIntoOneImageAndStampsAreWrittenOnce)
{
    // Five SRCAND stamps of one marker image and an inversion: SVG has no blends, PDF
    // does; either way the page stays vector and the stamp is one image referred to.
    for (const char* ext : {"svg", "pdf"}) {
        SCOPED_TRACE(ext);
        const std::string path = TempPath(std::string("stamps.") + ext);
        {
            CDC dc;
            ASSERT_TRUE(std::string(ext) == "svg" ? dc.CreateSvgDC(path.c_str(), 200, 100)
                                                  : dc.CreatePdfDC(path.c_str(), 200, 100));
            CDC mem;
            mem.CreateCompatibleDC(&dc);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&dc, 8, 8);
            CBitmap* old = mem.SelectObject(&bmp);
            mem.PatBlt(0, 0, 8, 8, WHITENESS);
            mem.Ellipse(0, 0, 8, 8);
            dc.MoveTo(0, 50);
            dc.LineTo(200, 50);
            for (int i = 0; i < 5; ++i) {
                dc.StretchBlt(10 + 30 * i, 46, 8, 8, &mem, 0, 0, 8, 8, SRCAND);
            }
            dc.PatBlt(150, 10, 20, 20, DSTINVERT);
            mem.SelectObject(old);
            dc.EndDoc();
        }
        const std::string data = Slurp(path);
        if (std::string(ext) == "svg") {
            EXPECT_EQ(Count(data, "<image"), 1u);
            EXPECT_GE(Count(data, "<path"), 1u);
        } else {
            EXPECT_EQ(Count(data, "/Subtype /Image"), 1u);
        }
    }
}

TEST(VectorSurface, ThinLinesBendRoundAndShapesKeepTheirCorners)
{
    // Mitred joins of a line that turns back grow spikes far beyond it.
    const std::string path = TempPath("joins.svg");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateSvgDC(path.c_str(), 100, 100));
        const POINT zigzag[] = {{10, 10}, {11, 90}, {12, 10}, {13, 90}};
        dc.Polyline(zigzag, 4);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(40, 40, 80, 80);
        dc.DeleteDC();
    }
    const std::string data = Slurp(path);
    EXPECT_EQ(Count(data, "stroke-linejoin:round"), 1u);
    EXPECT_EQ(Count(data, "stroke-linejoin:miter"), 1u);
}

TEST(VectorSurface, RepeatedSmallShapesAreWrittenOnceAndReferredInPdf)
{
    const std::string pdfPath = TempPath("repeat.pdf");
    const std::string path = TempPath("repeat.svg");
    for (const std::string& file : {pdfPath, path}) {
        CDC dc;
        ASSERT_TRUE(file == path ? dc.CreateSvgDC(file.c_str(), 400, 100)
                                 : dc.CreatePdfDC(file.c_str(), 400, 100));
        CBrush red(RGB(255, 0, 0));
        dc.SelectObject(&red);
        for (int i = 0; i < 40; ++i) {
            dc.Ellipse(5 + 9 * i, 10, 12 + 9 * i, 17);
        }
        dc.Ellipse(5, 50, 25, 70); // another size: drawn as it is
        const POINT diamond[] = {{0, 3}, {3, 0}, {6, 3}, {3, 6}};
        for (int i = 0; i < 10; ++i) {
            POINT at[4];
            for (int k = 0; k < 4; ++k) {
                at[k] = POINT{diamond[k].x + 30 * i, diamond[k].y + 80};
            }
            dc.Polygon(at, 4);
        }
        dc.SelectStockObject(WHITE_BRUSH);
        dc.DeleteDC();
    }
    // PDF: the two stamps as two forms, referred to by all but the first of each look.
    const std::string pdf = Slurp(pdfPath);
    EXPECT_EQ(Count(pdf, "/Subtype /Form"), 2u);
    // SVG draws every shape (cairo would leak the stamps there), each as it was.
    const std::string svg = Slurp(path);
    EXPECT_GE(Count(svg, "<path"), 51u);
}

TEST(VectorSurface, SvgTextIsRealTextInItsPlaceInTheDrawing)
{
    const std::string path = TempPath("text.svg");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateSvgDC(path.c_str(), 200, 100));
        CBrush blue(RGB(0, 0, 255));
        dc.FillRect(CRect(0, 0, 40, 40), &blue);
        dc.SetTextColor(RGB(200, 0, 0));
        dc.TextOut(10, 10, "Flow <l/s> & \"head\"");
        CBrush green(RGB(0, 255, 0));
        dc.FillRect(CRect(60, 60, 90, 90), &green); // drawn over the text's line
        dc.IntersectClipRect(0, 0, 50, 50);
        dc.TextOut(120, 60, "clipped away");
        dc.DeleteDC();
    }
    const std::string data = Slurp(path);
    EXPECT_EQ(Count(data, "<text"), 1u);
    const size_t text = data.find(">Flow &lt;l/s&gt; &amp; &quot;head&quot;</text>");
    ASSERT_NE(text, std::string::npos);
    EXPECT_EQ(data.find("clipped away"), std::string::npos);
    // Visible, in the text colour, and the only copy of the glyphs.
    const size_t open = data.rfind("<text", text);
    const std::string element = data.substr(open, text - open);
    EXPECT_NE(element.find("fill=\"#c80000\""), std::string::npos) << element;
    EXPECT_EQ(element.find("opacity"), std::string::npos) << element;
    EXPECT_EQ(data.find("glyph"), std::string::npos);
    EXPECT_EQ(data.find("fill-opacity:0.00"), std::string::npos); // no place holder left
    // Between what was drawn before it and what was drawn after it.
    const size_t before = data.find("fill:rgb(0%,0%,100%)");
    const size_t after = data.find("fill:rgb(0%,100%,0%)");
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(before, open);
    EXPECT_GT(after, text);
    EXPECT_EQ(data.rfind("</svg>"), data.size() - 7); // "</svg>\n" ends the file
}

TEST(VectorSurface, WhitePaintOverWhitePaperIsLeftOutAndAllElseKept)
{
    // A chart's areas: a white page with a frame, a white plot inside it. Renderers spend
    // time on every area painted, so white over white paper goes; white over anything
    // drawn stays (it erases).
    const std::string path = TempPath("white.svg");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateSvgDC(path.c_str(), 200, 100));
        dc.Rectangle(0, 0, 200, 100); // the page's backdrop and its frame
        dc.SelectStockObject(NULL_PEN);
        dc.Rectangle(20, 20, 181, 81); // white plot, clear of the frame: left out
        CBrush black(RGB(0, 0, 0));
        CBrush white(RGB(255, 255, 255));
        dc.FillRect(CRect(30, 30, 60, 60), &black);
        dc.FillRect(CRect(40, 40, 100, 70), &white);  // over the black: kept
        dc.FillRect(CRect(120, 30, 150, 60), &white); // over paper: left out
        dc.DeleteDC();
    }
    const std::string data = Slurp(path);
    EXPECT_EQ(Count(data, "fill:rgb(100%,100%,100%)"), 2u);
    EXPECT_EQ(Count(data, "fill:rgb(0%,0%,0%)"), 1u);
    // The first rectangle is the backdrop (cairo writes a paint of the whole page as one
    // <rect>): no second white page under it.
    EXPECT_EQ(Count(data, "<rect"), 1u);
    // The frame as four sides with corners closed by square caps.
    EXPECT_EQ(Count(data, "stroke-linecap:square"), 4u);
}

TEST(VectorSurface, AnInversionStillSeesWhitePaperWhenTheFirstPaintIsTheBackdrop)
{
    if (!std::filesystem::exists("/usr/bin/pdftoppm")) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    const std::string path = TempPath("invert.pdf");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreatePdfDC(path.c_str(), 100, 100, 72));
        dc.Rectangle(0, 0, 100, 100);         // white backdrop, black frame
        dc.Rectangle(20, 20, 81, 81);         // white over white: left out
        dc.PatBlt(30, 30, 20, 20, DSTINVERT); // white paper inverted: black
        dc.EndDoc();
    }
    const std::string png = TempPath("invert");
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile " + path + " " + png).c_str()), 0);
    auto image = vrk::gdi::ImageSurface::LoadPng(png + ".png");
    ASSERT_TRUE(image);
    image->Flush();
    EXPECT_EQ(image->Row(40)[40] & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image->Row(60)[60] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image->Row(0)[50] & 0xFFFFFF, 0x000000u); // the frame
}

TEST(VectorSurface, ADenseLineInColumnsIsFilledAsTheAreaItsStrokePaints)
{
    if (!std::filesystem::exists("/usr/bin/rsvg-convert")) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    // A line that runs up and down columns one pixel apart, as a dense series reduced per
    // column does (first, lowest, highest, last), with a column of one point, a gap of
    // two columns and a jump between columns whose ranges do not meet.
    std::vector<POINT> line;
    unsigned state = 7;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(range));
    };
    for (int x = 10; x < 190; ++x) {
        if (x == 100 || x == 101) {
            continue; // the gap
        }
        const int base = x < 150 ? 30 : 70;
        if (x == 60) {
            line.push_back(POINT{x, 20}); // one point
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            line.push_back(POINT{x, base + next(30)});
        }
    }
    ASSERT_GT(line.size(), 256u);
    const std::string path = TempPath("columns.svg");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateSvgDC(path.c_str(), 200, 120));
        dc.Polyline(line.data(), static_cast<int>(line.size()));
        dc.DeleteDC();
    }
    const std::string data = Slurp(path);
    EXPECT_EQ(Count(data, "stroke-linejoin"), 0u); // filled, not stroked
    // The same line stroked by the SVG renderer itself: round joins, flat ends, one
    // pixel (0.75 pt) wide through the pixel centres.
    std::ostringstream ref;
    ref << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150pt\" height=\"90pt\" "
           "viewBox=\"0 0 150 90\"><rect width=\"150\" height=\"90\" fill=\"white\"/>"
           "<polyline fill=\"none\" stroke=\"black\" stroke-width=\"0.75\" "
           "stroke-linejoin=\"round\" stroke-linecap=\"butt\" points=\"";
    for (const POINT& p : line) {
        ref << (p.x + 0.5) * 0.75 << "," << (p.y + 0.5) * 0.75 << " ";
    }
    ref << "\"/></svg>\n";
    const std::string refPath = TempPath("columns_ref.svg");
    std::ofstream(refPath) << ref.str();
    // At 16 pixels to a line width, where any wrong part of the outline would show.
    for (const std::string& p : {path, refPath}) {
        ASSERT_EQ(
            std::system(("rsvg-convert -d 1536 -p 1536 -b white -o " + p + ".png " + p).c_str()),
            0);
    }
    auto a = vrk::gdi::ImageSurface::LoadPng(path + ".png");
    auto b = vrk::gdi::ImageSurface::LoadPng(refPath + ".png");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Width(), b->Width());
    ASSERT_EQ(a->Height(), b->Height());
    a->Flush();
    b->Flush();
    int largest = 0;
    for (int y = 0; y < a->Height(); ++y) {
        for (int x = 0; x < a->Width(); ++x) {
            const int d = std::abs(static_cast<int>(a->Row(y)[x] & 0xFF) -
                                   static_cast<int>(b->Row(y)[x] & 0xFF));
            largest = std::max(largest, d);
        }
    }
    // Edge pixels of the round parts differ in their last shades (the renderer's round
    // joins and the outline's arcs are flattened differently); a part too many or too few
    // would differ by the whole ink.
    EXPECT_LE(largest, 64);
}
