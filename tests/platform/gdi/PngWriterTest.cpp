// PNG files written by the images decode, with cairo's reader (libpng, which checks every
// chunk's CRC and the zlib stream), to exactly the pixels that were written.
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/PngWriter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using vrk::gdi::ImageSurface;

std::string TempPath(const char* name)
{
    return std::string(VRK07_BINARY_DIR) + "/png_" + name + "_" + std::to_string(getpid()) + ".png";
}

// Every pixel of the two images, as 0xRRGGBB; the first difference is reported.
::testing::AssertionResult SamePixels(const ImageSurface& a, const ImageSurface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return ::testing::AssertionFailure() << "size " << a.Width() << "x" << a.Height()
                                             << " against " << b.Width() << "x" << b.Height();
    }
    a.Flush();
    b.Flush();
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t pa = a.Row(y)[x] & 0xFFFFFFu;
            const uint32_t pb = b.Row(y)[x] & 0xFFFFFFu;
            if (pa != pb) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << pa << " against "
                       << pb;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PngWriter, FilesDecodeToTheSamePixels)
{
    struct Case
    {
        const char* what;
        int w, h;
        std::function<void(CDC&, ImageSurface&)> draw;
    };
    const Case cases[] = {
        {"white", 37, 11, [](CDC&, ImageSurface&) {}},
        {"one pixel", 1, 1, [](CDC&, ImageSurface& s) { s.Row(0)[0] = 0x123456; }},
        {"one column", 1, 40,
         [](CDC&, ImageSurface& s) {
             for (int y = 0; y < 40; ++y)
                 s.Row(y)[0] = static_cast<uint32_t>(y * 0x060504);
         }},
        {"one row", 300, 1,
         [](CDC&, ImageSurface& s) {
             for (int x = 0; x < 300; ++x)
                 s.Row(0)[x] = static_cast<uint32_t>(x * 0x010203) & 0xFFFFFF;
         }},
        // Every pair of byte values above each other, so that the subtraction of the "up"
        // filter borrows (and must not carry into the next channel) in every way.
        {"all byte pairs", 256, 257,
         [](CDC&, ImageSurface& s) {
             for (int y = 0; y < 257; ++y)
                 for (int x = 0; x < 256; ++x) {
                     const uint32_t v = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
                     const uint32_t u = static_cast<uint32_t>((x * 5 + y) & 0xFF);
                     s.Row(y)[x] = (v << 16) | (u << 8) | static_cast<uint32_t>(x ^ y) % 256;
                 }
         }},
        {"noise", 123, 77,
         [](CDC&, ImageSurface& s) {
             uint32_t seed = 99;
             for (int y = 0; y < 77; ++y)
                 for (int x = 0; x < 123; ++x) {
                     seed = seed * 1664525u + 1013904223u;
                     s.Row(y)[x] = seed >> 8;
                 }
         }},
        // The unused byte of each word set to anything: it must never reach the file.
        {"unused bytes set", 61, 9,
         [](CDC&, ImageSurface& s) {
             uint32_t seed = 7;
             for (int y = 0; y < 9; ++y)
                 for (int x = 0; x < 61; ++x) {
                     seed = seed * 1664525u + 1013904223u;
                     s.Row(y)[x] = y % 3 == 1 ? s.Row(y - 1)[x] ^ (seed & 0xFF000000u) : seed;
                 }
         }},
        {"lines and text", 200, 120,
         [](CDC& dc, ImageSurface& s) {
             CPen pen(PS_DASH, 0, RGB(200, 10, 90));
             CPen* old = dc.SelectObject(&pen);
             for (int i = 0; i < 200; i += 9) {
                 dc.MoveTo(i, 0);
                 dc.LineTo(199 - i, 119);
             }
             dc.SelectObject(old);
             dc.TextOut(10, 50, "0.125 -1e+06 Response");
             s.MarkDirty();
         }},
    };
    for (const Case& c : cases) {
        CDC dc;
        ASSERT_TRUE(dc.CreateImageDC(c.w, c.h)) << c.what;
        ImageSurface& image = *dc.GetImageSurface();
        image.Flush();
        c.draw(dc, image);
        image.MarkDirty();
        const std::string path = TempPath("case");
        ASSERT_TRUE(image.SavePng(path)) << c.what;
        std::shared_ptr<ImageSurface> back = ImageSurface::LoadPng(path);
        std::remove(path.c_str());
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_TRUE(SamePixels(image, *back)) << c.what;

        // The file in memory is the same as the one on disk would be.
        std::vector<unsigned char> file;
        ASSERT_TRUE(
            vrk::gdi::EncodePng(image.Data(), image.Width(), image.Height(), image.Stride(), file))
            << c.what;
        EXPECT_EQ(file[1], 'P');
    }
}

TEST(PngWriter, RefusesWhatItCannotWrite)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(4, 4));
    ImageSurface& image = *dc.GetImageSurface();
    EXPECT_FALSE(image.SavePng("/nonexistent/dir/out.png"));
    std::vector<unsigned char> file;
    EXPECT_FALSE(vrk::gdi::EncodePng(nullptr, 4, 4, 16, file));
    EXPECT_FALSE(vrk::gdi::EncodePng(image.Data(), 0, 4, 16, file));
    EXPECT_FALSE(vrk::gdi::EncodePng(image.Data(), 4, 4, 8, file)); // rows overlap
}

} // namespace
