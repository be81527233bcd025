// What hosts and library code ask of a context's output without reaching into
// the engine: saving its pixels, its raster kind, and its device columns.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DeviceColumns.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/RecordedOps.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Each test makes a context, draws or sets state on it, then checks what comes back through the
// public calls: a PNG loaded into a second context, a RasterInfo, a device column or a list of
// recorded operations. Contexts that cannot answer, such as a CDC with nothing created, are asked
// too and must give false, zero or an empty list. TempPng builds the paths in the temporary
// folder, and each test that creates files there removes them at its end.
std::string TempPng(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

TEST(SaveImageTest, WritesThePixelsOfImagesAndMemoryContexts)
{
    // An image context: the pixels drawn come back through a CBitmap.
    CDC img;
    ASSERT_TRUE(img.CreateImageDC(30, 20));
    // The fill covers x 5 to 14 and y 4 to 9, so the checks below read its first and last pixels
    // and a white neighbour just outside on each side.
    img.FillSolidRect(5, 4, 10, 6, RGB(200, 10, 30));
    const std::string path = TempPng("vrk07_save_image.png");
    ASSERT_TRUE(img.SaveImage(path.c_str()));
    CBitmap loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    CDC check;
    ASSERT_TRUE(check.CreateCompatibleDC(nullptr));
    // The bitmap the context began with is kept so that it can be selected back at the end. The
    // two bitmaps declared after check are destroyed before it and must not still be selected
    // then.
    CBitmap* old = check.SelectObject(&loaded);
    EXPECT_EQ(check.GetPixel(5, 4), RGB(200, 10, 30));
    EXPECT_EQ(check.GetPixel(14, 9), RGB(200, 10, 30));
    EXPECT_EQ(check.GetPixel(15, 9), RGB(255, 255, 255));
    EXPECT_EQ(check.GetPixel(4, 4), RGB(255, 255, 255));

    // A memory context saves the bitmap selected into it.
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&check, 8, 8));
    check.SelectObject(&bmp);
    check.SetPixel(3, 3, RGB(0, 0, 255));
    const std::string memPath = TempPng("vrk07_save_memory.png");
    ASSERT_TRUE(check.SaveImage(memPath.c_str()));
    CBitmap again;
    ASSERT_TRUE(again.Load(memPath.c_str()));
    check.SelectObject(&again);
    EXPECT_EQ(check.GetPixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(check.GetPixel(2, 3), RGB(255, 255, 255));
    check.SelectObject(old);
    std::remove(path.c_str());
    std::remove(memPath.c_str());
}

TEST(SaveImageTest, FailsWhereThereAreNoPixelsOrNoFile)
{
    CDC none;
    // Both failing saves use the same file name, so the single exists check below covers them. It
    // needs a temporary folder that does not already hold that file.
    EXPECT_FALSE(none.SaveImage(TempPng("vrk07_never.png").c_str()));
    CDC rec;
    ASSERT_TRUE(rec.CreateRecordingDC(10, 10));
    EXPECT_FALSE(rec.SaveImage(TempPng("vrk07_never.png").c_str()));
    EXPECT_FALSE(std::filesystem::exists(TempPng("vrk07_never.png")));
    CDC img;
    ASSERT_TRUE(img.CreateImageDC(10, 10));
    EXPECT_FALSE(img.SaveImage(nullptr));
    EXPECT_FALSE(img.SaveImage("/nonexistent-folder/out.png"));
}

TEST(RasterInfoTest, TellsPixelsFromVectorOutput)
{
    using vrk::gdi::RasterKind;
    const std::string pdf = TempPng("vrk07_raster_info.pdf");
    struct Case
    {
        const char* what;
        // Returns whether the context was set up. The first case creates nothing and returns true,
        // so the bare CDC gets past the assertion and is measured.
        std::function<bool(CDC&)> make;
        RasterKind kind;
        int width, height;
    };
    // The recording and PDF contexts are created as 64 by 48 yet expect 0 by 0, because the
    // reported size is that of a pixel surface and they have none.
    const Case cases[] = {
        {"no context", [](CDC&) { return true; }, RasterKind::None, 0, 0},
        {"image", [](CDC& dc) { return dc.CreateImageDC(64, 48); }, RasterKind::Aliased, 64, 48},
        {"antialiased image",
         [](CDC& dc) {
             const BOOL ok = dc.CreateImageDC(64, 48);
             dc.SetAntialias(TRUE);
             return ok;
         },
         RasterKind::Antialiased, 64, 48},
        {"memory context with its 1 x 1 bitmap",
         [](CDC& dc) { return dc.CreateCompatibleDC(nullptr); }, RasterKind::Aliased, 1, 1},
        {"recording", [](CDC& dc) { return dc.CreateRecordingDC(64, 48); }, RasterKind::None, 0, 0},
        {"pdf", [&](CDC& dc) { return dc.CreatePdfDC(pdf.c_str(), 64, 48); }, RasterKind::None, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each case keeps state such as antialiasing from carrying over, and it
        // destroys the PDF context before the file is removed.
        CDC dc;
        ASSERT_TRUE(c.make(dc));
        const vrk::gdi::RasterInfo info = vrk::gdi::GetRasterInfo(dc);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
    }
    std::remove(pdf.c_str());
}

TEST(DeviceColumnMapTest, AgreesWithLPtoDPAndFollowsTheMapping)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(800, 600));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(800, -600);
    dc.SetViewportOrg(0, 600);
    const vrk::gdi::DeviceColumnMap map(dc);
    ASSERT_TRUE(map.Valid());
    // The mapping is x * 800 / 1200, so 1 gives 0.67 and column 1, while 599 gives 399.33 and
    // column 399. The two billions make a product far beyond 32 bits.
    for (int x : {-2000000000, -7, -1, 0, 1, 2, 3, 599, 1199, 1200, 2000000000}) {
        POINT p{x, 0};
        dc.LPtoDP(&p);
        EXPECT_EQ(map.Column(x), p.x) << "x = " << x;
    }
    dc.SetViewportOrg(100, 600); // a later change is seen
    EXPECT_EQ(map.Column(0), 100);

    CDC none;
    const vrk::gdi::DeviceColumnMap invalid(none);
    EXPECT_FALSE(invalid.Valid());
    EXPECT_EQ(invalid.Column(5), 0);
}

TEST(RecordedOpsTest, ListWhatWasDrawnWithItsStateAndPlace)
{
    CDC rec;
    ASSERT_TRUE(rec.CreateRecordingDC(200, 100));
    rec.SetMapMode(MM_ANISOTROPIC);
    rec.SetWindowExt(400, 200);
    rec.SetViewportExt(200, 100); // two logical units a pixel
    CPen pen(PS_DASH, 0, RGB(0, 0, 255));
    CPen* oldPen = rec.SelectObject(&pen);
    rec.MoveTo(10, 20);
    rec.LineTo(110, 20);
    rec.SelectObject(oldPen);
    rec.SetTextColor(RGB(200, 0, 0));
    rec.TextOut(40, 60, CString("abc"));
    rec.IntersectClipRect(0, 0, 100, 100);
    rec.SetPixel(30, 30, RGB(1, 2, 3));

    // Only the three drawing calls leave an entry. MoveTo adds none, but its point comes back as
    // the first point of the LineTo.
    const std::vector<vrk::gdi::RecordedOp> ops = vrk::gdi::GetRecordedOps(rec);
    ASSERT_EQ(ops.size(), 3u);
    const vrk::gdi::RecordedOp& line = ops[0];
    EXPECT_EQ(line.kind, vrk::gdi::RecordedOp::Kind::Path);
    EXPECT_EQ(line.op, "LineTo");
    ASSERT_EQ(line.logical.size(), 2u);
    EXPECT_EQ(line.logical[1].x, 110);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0].x, 5); // device pixels
    EXPECT_EQ(line.points[1].x, 55);
    EXPECT_EQ(line.points[1].y, 10);
    EXPECT_TRUE(line.hasLogPen);
    EXPECT_EQ(line.logPen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(line.logPen.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(line.mapMode, MM_ANISOTROPIC);
    // The clip was set after the line was drawn, so this entry must hold the state of its own
    // moment, not the state when the list is read. The same goes for the pen, which was deselected
    // long before.
    EXPECT_FALSE(line.hasClip);

    const vrk::gdi::RecordedOp& text = ops[1];
    EXPECT_EQ(text.kind, vrk::gdi::RecordedOp::Kind::Text);
    EXPECT_EQ(text.text, "abc");
    EXPECT_EQ(text.x, 20);
    EXPECT_EQ(text.y, 30);
    EXPECT_EQ(text.textColor, RGB(200, 0, 0));

    const vrk::gdi::RecordedOp& pixel = ops[2];
    EXPECT_EQ(pixel.kind, vrk::gdi::RecordedOp::Kind::Pixel);
    EXPECT_EQ(pixel.color, RGB(1, 2, 3));
    // Logical 30 halves to device 15, and the clip edge at 100 halves to 50.
    EXPECT_EQ(pixel.rect.left, 15);
    EXPECT_EQ(pixel.rect.top, 15);
    EXPECT_TRUE(pixel.hasClip);
    EXPECT_EQ(pixel.clipBox.right, 50);
    EXPECT_EQ(pixel.clipBox.bottom, 50);

    CDC img;
    ASSERT_TRUE(img.CreateImageDC(10, 10));
    img.SetPixel(1, 1, 0);
    EXPECT_TRUE(vrk::gdi::GetRecordedOps(img).empty());
    EXPECT_TRUE(vrk::gdi::GetRecordedOps(CDC()).empty());
}

} // namespace
