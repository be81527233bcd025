// The chart gallery as a user gets it: its PDF and SVG files hold vector drawing and
// real text only (no image), the million-point PDF stays small, and the PDF and SVG of a
// chart agree in layout with its image of the same physical size.
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kCharts[] = {"gallery_series",  "gallery_markers",  "gallery_ticks",
                               "gallery_topdown", "gallery_second_x", "gallery_dense"};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

int RunCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the gallery once into a folder of its own.
class ChartGalleryTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string gallery = std::string(VRK07_BINARY_DIR) + "/chart_gallery";
        if (!Exists(gallery)) {
            return;
        }
        char tmpl[] = "/tmp/vrk07_gallery_XXXXXX";
        if (::mkdtemp(tmpl) == nullptr) {
            return;
        }
        s_dir = tmpl;
        s_ran = RunCommand(gallery + " " + s_dir + " > /dev/null") == 0;
    }
    static void TearDownTestSuite()
    {
        if (!s_dir.empty()) {
            RunCommand("rm -rf " + s_dir);
        }
    }
    void SetUp() override
    {
        if (s_dir.empty()) {
            GTEST_SKIP() << "chart_gallery is not built";
        }
        ASSERT_TRUE(s_ran) << "chart_gallery failed";
    }
    static std::string Path(const std::string& name) { return s_dir + "/" + name; }

    static inline std::string s_dir;
    static inline bool s_ran = false;
};

} // namespace

TEST_F(ChartGalleryTest, DocumentsHoldVectorsAndTextButNoImage)
{
    for (const char* chart : kCharts) {
        SCOPED_TRACE(chart);
        const std::string svg = ReadFile(Path(std::string(chart) + ".svg"));
        ASSERT_FALSE(svg.empty());
        EXPECT_EQ(Count(svg, "<image"), 0u);
        EXPECT_GT(Count(svg, "<path"), 15u); // frame, grid and data
        EXPECT_GT(Count(svg, "<text"), 5u);
        EXPECT_EQ(Count(svg, "glyph"), 0u); // the text is drawn as text, not as outlines
        const std::string pdf = ReadFile(Path(std::string(chart) + ".pdf"));
        ASSERT_FALSE(pdf.empty());
        EXPECT_EQ(Count(pdf, "/Subtype /Image"), 0u);
        EXPECT_GT(Count(pdf, "/FontFile"), 0u); // the labels are text in embedded fonts
    }
    // The texts can be read back out of the PDF.
    if (Exists("/usr/bin/pdftotext")) {
        const std::string out = Path("series.txt");
        ASSERT_EQ(RunCommand("pdftotext " + Path("gallery_series.pdf") + " " + out), 0);
        const std::string text = ReadFile(out);
        EXPECT_NE(text.find("Damped oscillations"), std::string::npos);
        EXPECT_NE(text.find("light damping"), std::string::npos);
    }
    const std::string svg = ReadFile(Path("gallery_series.svg"));
    EXPECT_NE(svg.find(">Damped oscillations</text>"), std::string::npos);
}

TEST_F(ChartGalleryTest, AMillionPointsMakeASmallDocument)
{
    const std::string pdf = ReadFile(Path("gallery_dense.pdf"));
    const std::string svg = ReadFile(Path("gallery_dense.svg"));
    EXPECT_LT(pdf.size(), 150u * 1024u);
    EXPECT_LT(svg.size(), 400u * 1024u);
}

namespace {

struct Picture
{
    std::shared_ptr<vrk::gdi::ImageSurface> image;
    bool Dark(int x, int y) const
    {
        const uint32_t p = image->Row(y)[x];
        const int luma = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
        return luma < 200;
    }
    // Rows (or columns) where more than a third of the span is dark: lines of the frame
    // and the grid.
    std::vector<int> Lines(bool rows, int from, int to) const
    {
        const int n = rows ? image->Height() : image->Width();
        std::vector<int> lines;
        for (int i = 0; i < n; ++i) {
            int dark = 0;
            for (int j = from; j < to; ++j) {
                dark += rows ? Dark(j, i) : Dark(i, j);
            }
            if (dark * 3 > to - from) {
                lines.push_back(i);
            }
        }
        return lines;
    }
    // The bounding box of the dark pixels in a region: where its labels stand.
    RECT Ink(RECT region) const
    {
        RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int y = region.top; y < region.bottom; ++y) {
            for (int x = region.left; x < region.right; ++x) {
                if (Dark(x, y)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        return box;
    }
};

// Every line of one list lies within tolerance of a line of the other.
void ExpectSameLines(const std::vector<int>& a, const std::vector<int>& b, int tolerance,
                     const char* what)
{
    auto near = [&](int v, const std::vector<int>& in) {
        return std::any_of(in.begin(), in.end(),
                           [&](int w) { return std::abs(v - w) <= tolerance; });
    };
    for (int v : a) {
        EXPECT_TRUE(near(v, b)) << what << " at " << v << " only in the image";
    }
    for (int v : b) {
        EXPECT_TRUE(near(v, a)) << what << " at " << v << " only in the PDF";
    }
}

} // namespace

// The 600 x 450 point page rendered at 96 dpi is the 800 x 600 image. The SVG is
// checked where an SVG renderer is installed.
TEST_F(ChartGalleryTest, DocumentsAndImageOfOneChartAgreeInLayout)
{
    if (!Exists("/usr/bin/pdftoppm")) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    const bool svgRenderer = Exists("/usr/bin/rsvg-convert");
    for (const char* chart : {"gallery_series", "gallery_second_x", "gallery_topdown"}) {
        const std::string name(chart);
        Picture image{vrk::gdi::ImageSurface::LoadPng(Path(name + ".png"))};
        ASSERT_TRUE(image.image);
        image.image->Flush();
        std::vector<std::pair<std::string, std::string>> documents;
        ASSERT_EQ(RunCommand("pdftoppm -r 96 -png -singlefile " + Path(name + ".pdf") + " " +
                             Path(name + "_pdf96")),
                  0);
        documents.emplace_back("pdf", Path(name + "_pdf96.png"));
        if (svgRenderer) {
            ASSERT_EQ(RunCommand("rsvg-convert -d 96 -p 96 -b white -o " +
                                 Path(name + "_svg96.png") + " " + Path(name + ".svg")),
                      0);
            documents.emplace_back("svg", Path(name + "_svg96.png"));
        }
        for (const auto& [kind, png] : documents) {
            SCOPED_TRACE(name + "." + kind);
            Picture doc{vrk::gdi::ImageSurface::LoadPng(png)};
            ASSERT_TRUE(doc.image);
            ASSERT_EQ(doc.image->Width(), 800);
            ASSERT_EQ(doc.image->Height(), 600);
            doc.image->Flush();
            // The plot stands at x 95..620 and y 60..525 (120 .. 525 in the charts with
            // labels along the top): frame and grid lines across it.
            const std::vector<int> rows = image.Lines(true, 100, 615);
            const std::vector<int> columns = image.Lines(false, 130, 520);
            EXPECT_GE(rows.size(), 8u); // the frame's two sides and the grid between them
            EXPECT_GE(columns.size(), 8u);
            ExpectSameLines(rows, doc.Lines(true, 100, 615), 2, "horizontal line");
            ExpectSameLines(columns, doc.Lines(false, 130, 520), 2, "vertical line");
            // The labels left of the plot, and those under and above it.
            for (RECT region :
                 {RECT{2, 40, 92, 560}, RECT{60, 527, 640, 598}, RECT{60, 2, 640, 118}}) {
                const RECT a = image.Ink(region);
                const RECT b = doc.Ink(region);
                EXPECT_NEAR(a.left, b.left, 2) << region.left << "," << region.top;
                EXPECT_NEAR(a.right, b.right, 2) << region.left << "," << region.top;
                EXPECT_NEAR(a.top, b.top, 2) << region.left << "," << region.top;
                EXPECT_NEAR(a.bottom, b.bottom, 2) << region.left << "," << region.top;
            }
        }
    }
}
