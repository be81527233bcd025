// Drawing objects: descriptions read back, selection returning the previous
// object, stock objects, deletion while selected, bitmaps and PNG files.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/Rgn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using gdi_test::Image;

// Each kind of object is created from known values and its description is read back. The getters
// return the size of the structure they filled, so a count of 0 or a short copy fails the test
// before the fields are looked at.
TEST(Objects, DescriptionsReadBackAsCreated)
{
    CPen pen(PS_DASHDOT, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, PS_DASHDOT);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // The pen width of a LOGPEN is in lopnWidth.x. The y value has no meaning for drawing, yet it
    // is set to 1 here and expected back as 1.
    LOGPEN in{PS_DOT, {0, 1}, RGB(9, 8, 7)};
    CPen indirect;
    ASSERT_TRUE(indirect.CreatePenIndirect(&in));
    EXPECT_EQ(indirect.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    EXPECT_EQ(lp.lopnWidth.y, 1);
    EXPECT_FALSE(indirect.CreatePenIndirect(&in)); // already holds a pen
    // A style outside the known range makes the creation fail, and the object must stay empty, so
    // the handle is checked as well as the result.
    CPen bad;
    EXPECT_FALSE(bad.CreatePen(42, 1, COLORREF{0}));
    EXPECT_EQ(bad.m_hObject, nullptr);

    // The brush description is the classic 12 bytes, readable through GetObject.
    static_assert(sizeof(LOGBRUSH) == 12);
    // One brush description, used both as the input and as the expected result.
    struct Case
    {
        UINT style;
        COLORREF color;
        LONG hatch;
    };
    const Case brushes[] = {
        {BS_SOLID, RGB(255, 0, 0), 0}, {BS_HATCHED, RGB(0, 0, 255), HS_CROSS}, {BS_NULL, 0, 0}};
    for (const Case& c : brushes) {
        LOGBRUSH lb{c.style, c.color, c.hatch};
        CBrush b;
        ASSERT_TRUE(b.CreateBrushIndirect(&lb));
        // The description is read into plain bytes and then copied with memcpy, so no LOGBRUSH
        // pointer is ever aimed at a byte buffer. The 12 bytes fill the structure completely,
        // which the static_assert above guarantees.
        unsigned char raw[12];
        EXPECT_EQ(b.GetObject(sizeof raw, raw), 12);
        LOGBRUSH back;
        std::memcpy(&back, raw, 12);
        EXPECT_EQ(back.lbStyle, c.style);
        EXPECT_EQ(back.lbColor, c.color);
        EXPECT_EQ(back.lbHatch, c.hatch);
    }
    // For BS_HATCHED the hatch value has to name a known pattern. 17 does not, so no brush is
    // created.
    LOGBRUSH badHatch{BS_HATCHED, 0, 17};
    CBrush b;
    EXPECT_FALSE(b.CreateBrushIndirect(&badHatch));

    LOGFONT lf{};
    // A negative height asks for a character height instead of a cell height, and the escapement
    // is in tenths of a degree, so -900 is a quarter turn. Both signs have to survive the round
    // trip.
    lf.lfHeight = -20;
    lf.lfEscapement = -900;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName); // no end byte
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONT got;
    EXPECT_EQ(font.GetLogFont(&got), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(got.lfHeight, -20);
    EXPECT_EQ(got.lfEscapement, -900);
    EXPECT_EQ(got.lfWeight, FW_BOLD);
    // The name put in had no terminator, so strlen is only valid here if the font cut it to
    // LF_FACESIZE - 1 characters and added the end byte itself.
    EXPECT_EQ(std::strlen(got.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
}

// Selecting hands back what was selected before, and the caller needs that pointer to restore the
// context. For objects made here the very same C++ object must come back. For the defaults of a
// new context only the handle is known beforehand, so m_hObject is compared with the stock handle.
TEST(Objects, SelectObjectReturnsThePreviousObject)
{
    Image img;
    CDC& dc = img.dc;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* first = dc.SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, ::GetStockObject(BLACK_PEN)); // a new context has the black pen
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    // Putting the first pen back goes through the same call, so it returns the pen it replaces,
    // here blue.
    EXPECT_EQ(dc.SelectObject(first), &blue);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));

    CBrush brush(RGB(0, 255, 0));
    CBrush* oldBrush = dc.SelectObject(&brush);
    ASSERT_NE(oldBrush, nullptr);
    EXPECT_EQ(oldBrush->m_hObject, ::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectObject(oldBrush), &brush);

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    CFont* oldFont = dc.SelectObject(&font);
    ASSERT_NE(oldFont, nullptr);
    EXPECT_EQ(oldFont->m_hObject, ::GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.SelectObject(oldFont), &font);

    // Stock objects through SelectStockObject, which returns the previous one too.
    CGdiObject* prev = dc.SelectStockObject(NULL_PEN);
    // prev wraps the stock black pen and is kept for the deletion checks further down.
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(prev->m_hObject, ::GetStockObject(BLACK_PEN));
    // The null pen was selected just before, so it is what comes back. Each of these lines depends
    // on the selection left by the one above it.
    EXPECT_EQ(dc.SelectStockObject(WHITE_PEN)->m_hObject, ::GetStockObject(NULL_PEN));
    // An index that names no stock object gives null. The next line selects a brush and still gets
    // the white one back, so the failed call left the brush alone.
    EXPECT_EQ(dc.SelectStockObject(99), nullptr);
    EXPECT_EQ(dc.SelectStockObject(HOLLOW_BRUSH)->m_hObject, ::GetStockObject(WHITE_BRUSH));
    // The two names stand for one object, so code may compare handles without caring which name
    // was used.
    EXPECT_EQ(::GetStockObject(HOLLOW_BRUSH), ::GetStockObject(NULL_BRUSH));
    for (int stock : {NULL_PEN, BLACK_PEN, WHITE_PEN, NULL_BRUSH, WHITE_BRUSH, BLACK_BRUSH,
                      SYSTEM_FONT, DEFAULT_GUI_FONT})
        EXPECT_NE(::GetStockObject(stock), nullptr) << stock;
    // Deleting a stock object is harmless: it stays.
    EXPECT_TRUE(::DeleteObject(::GetStockObject(BLACK_PEN)));
    // Deleting through the wrapper of a stock object reports success, but the wrapper keeps its
    // handle and FromHandle goes on finding the same wrapper.
    EXPECT_TRUE(prev->DeleteObject());
    EXPECT_EQ(CGdiObject::FromHandle(::GetStockObject(BLACK_PEN)), prev);
    EXPECT_EQ(prev->m_hObject, ::GetStockObject(BLACK_PEN));
    // A pen attached with CreateStockObject behaves differently from the wrapper above:
    // DeleteObject empties this C++ object, while the stock pen behind it can still be described
    // afterwards.
    CPen stock;
    EXPECT_TRUE(stock.CreateStockObject(NULL_PEN));
    EXPECT_TRUE(stock.DeleteObject());
    EXPECT_EQ(stock.m_hObject, nullptr);
    LOGPEN lp;
    EXPECT_EQ(::GetObject(::GetStockObject(NULL_PEN), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_NULL);
}

// Two saves are nested, with changes made after each, so that every restore shows exactly which
// changes belong to its level. SaveDC counts levels from 1, and RestoreDC takes either such a
// level or a negative number counted back from the latest save.
TEST(Objects, SaveAndRestoreBringBackTheSelectedObjectsAndModes)
{
    Image img;
    CDC& dc = img.dc;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SelectObject(&red);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetTextColor(RGB(1, 1, 1));
    // In MM_LOMETRIC the y axis points up, so the area below the origin has negative y, and the
    // bottom of this clip rectangle is -10.
    dc.IntersectClipRect(0, 0, 10, -10);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    // -1 undoes the latest save only. The background mode was changed after that save and goes
    // back to OPAQUE, while the map mode was set before it and stays.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    // Going back to level 1 undoes the pen, map mode, text colour and clip together. The clip box
    // afterwards is the whole image again.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, img.w, img.h));
    // Unbalanced restores fail and change nothing.
    EXPECT_FALSE(dc.RestoreDC(1));
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(-3));
    // Set without a save, so a failed restore that still touched the state would be seen in the
    // map mode.
    dc.SetMapMode(MM_TWIPS);
    EXPECT_FALSE(dc.RestoreDC(5));
    EXPECT_EQ(dc.GetMapMode(), MM_TWIPS);
}

// A pen may be deleted, and its C++ object destroyed, while a context still draws with it. The
// drawing object lives on until the context lets go of it, and only then does the handle die.
TEST(Objects, DeletingASelectedObjectIsHarmless)
{
    Image img;
    CDC& dc = img.dc;
    // Both are declared outside the block because they are needed after the red pen's C++ object
    // has gone: handle to ask about the dead object, old to select it away.
    HGDIOBJ handle = nullptr;
    CPen* old = nullptr;
    {
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        // Taken before DeleteObject, which sets m_hObject to null even though it returns FALSE
        // here.
        handle = red.m_hObject;
        old = dc.SelectObject(&red);
        // As classic, deleting a selected object fails; here it is freed later.
        EXPECT_FALSE(red.DeleteObject());
        EXPECT_EQ(red.m_hObject, nullptr);
        // The C++ object holds no handle any more, so a second deletion has nothing to work on and
        // fails too.
        EXPECT_FALSE(red.DeleteObject());
    } // and the C++ object is gone
    dc.MoveTo(0, 5);
    EXPECT_TRUE(dc.LineTo(10, 5)); // still drawn with the red pen
    EXPECT_EQ(img.At(3, 5), RGB(255, 0, 0));
    // Selecting the old pen releases the last use of the red one. The null result does not mean
    // failure here, as the current pen checked below is the black one again.
    CPen* back = dc.SelectObject(old);
    EXPECT_EQ(back, nullptr);               // the deleted pen has no object to return
    EXPECT_EQ(::GetObjectType(handle), 0u); // and its handle is dead now
    EXPECT_FALSE(::DeleteObject(handle));
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));

    // A pen deleted while not selected cannot be selected any more.
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    // Not selected anywhere, this pen is deleted at once and the call succeeds, unlike the red one
    // above. Afterwards it counts as empty, and selecting an empty or null pen returns null and
    // keeps the current pen.
    EXPECT_TRUE(blue.DeleteObject());
    EXPECT_EQ(dc.SelectObject(&blue), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    CPen empty;
    EXPECT_EQ(dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
    // Null and empty brushes in the brush members do nothing.
    CRect r(0, 0, 5, 5);
    dc.FillRect(&r, nullptr);
    CBrush none;
    dc.FillRect(&r, &none);
    dc.FrameRect(&r, &none);
    // The pixel lies inside the rectangle, so any fill by the calls above would have changed it
    // from white.
    EXPECT_EQ(img.At(1, 1), RGB(255, 255, 255));
    // A CDC without a context answers every call harmlessly.
    CDC nothing;
    EXPECT_FALSE(nothing.LineTo(3, 3));
    EXPECT_FALSE(nothing.Rectangle(0, 0, 5, 5));
    EXPECT_EQ(nothing.GetPixel(0, 0), CLR_INVALID);
    // Without a context each call returns its own failure value: FALSE, CLR_INVALID, null or 0.
    EXPECT_EQ(nothing.SelectObject(&blue), nullptr);
    EXPECT_EQ(nothing.GetDeviceCaps(LOGPIXELSX), 0);
    EXPECT_FALSE(nothing.DeleteDC());
    CPoint p(4, 4);
    // With no mapping to apply, the point has to come out as it went in.
    nothing.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(4, 4));
}

// A memory context draws on whichever bitmap is selected into it. The test covers what such a
// bitmap looks like when new, that one bitmap serves one context at a time, which sizes are
// accepted, and how monochrome bits are laid out.
TEST(Objects, BitmapsInMemoryContexts)
{
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 80, 60));
    BITMAP bm{};
    EXPECT_EQ(bmp.GetBitmap(&bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 80);
    EXPECT_EQ(bm.bmHeight, 60);
    EXPECT_EQ(bm.bmBitsPixel, 32); // in colour, even for a bare memory context
    CBitmap* old = mem.SelectObject(&bmp);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(mem.GetPixel(10, 10), RGB(255, 255, 255)); // white at first
    // The size of a memory context is that of its selected bitmap, so it follows each selection.
    EXPECT_EQ(mem.GetDeviceSize(), CSize(80, 60));
    EXPECT_NE(mem.GetImageSurface(), nullptr);
    EXPECT_EQ(mem.GetCurrentBitmap(), &bmp);
    // A bitmap goes into one context at a time.
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(&mem));
    // Null because mem still holds the bitmap. The same call is made again below once mem has
    // released it, and then it succeeds.
    EXPECT_EQ(other.SelectObject(&bmp), nullptr);
    // Putting the first bitmap back works, and frees this one for others.
    EXPECT_EQ(mem.SelectObject(old), &bmp);
    EXPECT_NE(other.SelectObject(&bmp), nullptr);

    // A requested size, whether it is accepted, and the width the bitmap then reports.
    struct Case
    {
        int w, h;
        bool ok;
        int gotW;
    };
    // A zero in either dimension still gives a bitmap, one pixel wide: asked for 5 x 0, the width
    // is 1 and not 5. Negative sizes are refused. 32767 is accepted in full and 40000 is not.
    const Case sizes[] = {{0, 5, true, 1},
                          {5, 0, true, 1},
                          {-1, 5, false, 0},
                          {40000, 1, false, 0},
                          {32767, 1, true, 32767}};
    for (const Case& c : sizes) {
        CBitmap b;
        // CreateCompatibleBitmap returns a BOOL, and the comparison with FALSE turns it into the
        // bool the table holds.
        EXPECT_EQ(b.CreateCompatibleBitmap(&mem, c.w, c.h) != FALSE, c.ok) << c.w << "x" << c.h;
        if (c.ok) {
            BITMAP info{};
            b.GetBitmap(&info);
            EXPECT_EQ(info.bmWidth, c.gotW);
        }
    }
    // Monochrome bits: rows padded to 16 bits, bit 1 is white.
    const BYTE bits[4] = {0xA0, 0x00, 0x40, 0x00}; // 3 x 2: row 0 = W B W, row 1 = B W B
    CBitmap mono;
    // 0xA0 is 1010 0000, so the first three bits give white, black, white. 0x40 is 0100 0000 and
    // gives black, white, black. The second byte of each row is only padding.
    ASSERT_TRUE(mono.CreateBitmap(3, 2, 1, 1, bits));
    BITMAP mb{};
    mono.GetBitmap(&mb);
    EXPECT_EQ(mb.bmBitsPixel, 1);
    // Three pixels of one bit each are rounded up to 16 bits, which makes 2 bytes for each row and
    // 4 for the bitmap.
    EXPECT_EQ(mb.bmWidthBytes, 2);
    CDC monoDC;
    monoDC.CreateCompatibleDC(nullptr);
    CBitmap* prevMono = monoDC.SelectObject(&mono);
    EXPECT_EQ(monoDC.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(monoDC.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(monoDC.GetPixel(1, 1), RGB(255, 255, 255));
    monoDC.SelectObject(prevMono);
    BYTE back[4] = {};
    // The count returned is in bytes, and the comparison includes the padding byte of each row.
    EXPECT_EQ(mono.GetBitmapBits(sizeof back, back), 4u);
    EXPECT_EQ(std::memcmp(back, bits, 4), 0);
}

// A bitmap is drawn, saved and loaded into another object, and its size and a few pixels are
// compared. Loading over a selected bitmap, from a missing file or from a file that is no PNG must
// fail.
TEST(Objects, PngFilesRoundTrip)
{
    // The process id in the name keeps test processes that run at the same time from writing to
    // the same file.
    const std::string path =
        std::string(VRK07_BINARY_DIR) + "/objects_png_" + std::to_string(getpid()) + ".png";
    {
        // The drawing context and its bitmap live only in this block, so what is read later can
        // come only from the file.
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 30, 20));
        CBitmap* old = dc.SelectObject(&bmp);
        // Covers x 5 to 14 and y 5 to 8, so the probe at (6, 6) after loading falls inside it and
        // (0, 0) stays white.
        dc.FillSolidRect(5, 5, 10, 4, RGB(10, 200, 30));
        // The last pixel of a 30 x 20 image, which shows whether the final row and column survive
        // the round trip.
        dc.SetPixel(29, 19, RGB(1, 2, 3));
        dc.SelectObject(old);
        ASSERT_TRUE(bmp.Save(path.c_str()));
    }
    CBitmap loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    BITMAP bm{};
    loaded.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 20);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&loaded);
    EXPECT_EQ(dc.GetPixel(6, 6), RGB(10, 200, 30));
    EXPECT_EQ(dc.GetPixel(29, 19), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
    // A selected bitmap is not replaced under the context's feet.
    EXPECT_FALSE(loaded.Load(path.c_str()));
    dc.SelectObject(old);
    std::remove(path.c_str());

    CBitmap missing;
    EXPECT_FALSE(missing.Load("/nonexistent/dir/none.png"));
    EXPECT_EQ(missing.m_hObject, nullptr);
    const std::string junk = path + ".junk";
    // If the file cannot be opened for writing, Load below meets a missing file instead and still
    // has to fail.
    if (FILE* f = std::fopen(junk.c_str(), "wb")) {
        std::fputs("not a png", f);
        std::fclose(f);
    }
    EXPECT_FALSE(missing.Load(junk.c_str()));
    std::remove(junk.c_str());
    CBitmap empty;
    // There is no bitmap behind this object, so there is nothing to write and Save reports
    // failure.
    EXPECT_FALSE(empty.Save(path.c_str()));
}

// The tile is a 2 x 2 checkerboard. Filling with it shows where the tiling starts, and moving the
// brush origin by one pixel swaps the two colours.
TEST(Objects, PatternBrushesTileTheirBitmapAtTheBrushOrigin)
{
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap tile;
    ASSERT_TRUE(tile.CreateCompatibleBitmap(&mem, 2, 2));
    CBitmap* old = mem.SelectObject(&tile);
    // New bitmaps are white, so the two black pixels on the diagonal make the tile black where x +
    // y is even.
    mem.SetPixel(0, 0, RGB(0, 0, 0));
    mem.SetPixel(1, 1, RGB(0, 0, 0));
    mem.SelectObject(old);
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&tile));
    tile.DeleteObject(); // the brush keeps its own copy
    LOGBRUSH lb;
    brush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, BS_PATTERN);
    // For a pattern brush this field refers to the pattern instead of a hatch style. It must be
    // usable after the tile has been deleted, because the next brush is created from it.
    EXPECT_NE(lb.lbHatch, 0);
    // The description makes the same brush again.
    CBrush again;
    EXPECT_TRUE(again.CreateBrushIndirect(&lb));

    Image img(6, 6);
    CRect all(0, 0, 6, 6);
    img.dc.FillRect(&all, &again);
    EXPECT_TRUE(img.Matches([](int x, int y) { return (x + y) % 2 == 0; }, RGB(0, 0, 0)));
    // Tile pixel (0, 0) now falls on x = 1, so image pixel (0, 0) gets tile pixel (1, 0), which is
    // white, and black moves to the odd sums. The first brush is used here, so both brushes are
    // seen to work.
    img.dc.SetBrushOrg(1, 0);
    img.dc.FillRect(&all, &brush);
    EXPECT_TRUE(img.Matches([](int x, int y) { return (x + y) % 2 == 1; }, RGB(0, 0, 0)));
}

// A square region with a hole serves as a clip. Regions include their left and top edges and leave
// out the right and bottom ones, like rectangles.
TEST(Objects, RegionsSelectedAsClips)
{
    Image img(20, 20);
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(2, 2, 8, 8));
    CRgn hole;
    hole.CreateRectRgn(4, 4, 6, 6);
    // The region is both the target and the first source, which must work in place. A square with
    // a hole is no single rectangle, so the result is COMPLEXREGION.
    EXPECT_EQ(rgn.CombineRgn(&rgn, &hole, RGN_DIFF), COMPLEXREGION);
    EXPECT_TRUE(rgn.PtInRegion(2, 2));
    EXPECT_FALSE(rgn.PtInRegion(4, 4));
    EXPECT_FALSE(rgn.PtInRegion(8, 8));
    CRect box;
    EXPECT_EQ(rgn.GetRgnBox(&box), COMPLEXREGION);
    // The box encloses the region and takes no notice of the hole.
    EXPECT_EQ(box, CRect(2, 2, 8, 8));
    EXPECT_EQ(img.dc.SelectClipRgn(&rgn), COMPLEXREGION);
    // The blit covers the whole image, so only the clip decides which pixels turn black.
    img.dc.PatBlt(0, 0, 20, 20, BLACKNESS);
    EXPECT_TRUE(img.Matches(
        [](int x, int y) {
            return x >= 2 && x < 8 && y >= 2 && y < 8 && !(x >= 4 && x < 6 && y >= 4 && y < 6);
        },
        RGB(0, 0, 0)));
    // The region is copied: changing it later does not move the clip.
    rgn.SetRectRgn(0, 0, 20, 20);
    img.dc.PatBlt(0, 0, 20, 20, WHITENESS);
    EXPECT_EQ(img.At(0, 0), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(img.At(4, 4), RGB(0xFF, 0xFF, 0xFF));
    CRgn emptyRgn;
    // An object that holds no region is refused with ERROR, and so is a combine mode that does not
    // exist.
    EXPECT_EQ(img.dc.SelectClipRgn(&emptyRgn), ERROR);
    EXPECT_EQ(rgn.CombineRgn(&rgn, &hole, 42), ERROR);
}

// FromHandle finds or makes a C++ object for a bare handle. The pointer stays the same until
// DeleteTempMap drops the temporary wrappers; the handle itself lives until it is deleted.
TEST(Objects, HandlesWithoutAnObjectGetOneTemporaryWrapper)
{
    // Objects made by the free functions have no C++ object of their own.
    HPEN raw = ::CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    ASSERT_NE(raw, nullptr);
    CPen* a = CPen::FromHandle(raw);
    CPen* b = CPen::FromHandle(raw);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b); // asked for twice, one wrapper
    LOGPEN lp;
    EXPECT_EQ(a->GetLogPen(&lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // A memory context's first bitmap comes back as the same object each time.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&mem, 4, 4);
    CBitmap* first = mem.SelectObject(&bmp);
    EXPECT_EQ(mem.SelectObject(first), &bmp);
    // Selecting the bitmap a second time gives the same pointer as the first time, so callers may
    // compare it.
    EXPECT_EQ(mem.SelectObject(&bmp), first);
    mem.SelectObject(first);
    EXPECT_EQ(CDC::FromHandle(mem.m_hDC), CDC::FromHandle(mem.m_hDC));
    // Pointers to temporary wrappers must not be used past these two calls. That is why first goes
    // back into the context before them and a and b are not touched again.
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    // After the clean-up the handle still works and gets a new wrapper.
    CPen* c = CPen::FromHandle(raw);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_hObject, raw);
    // Deleted through the free function, since no C++ object owns this pen. From then on the
    // handle has no type and FromHandle gives null for it.
    EXPECT_TRUE(::DeleteObject(raw));
    EXPECT_EQ(::GetObjectType(raw), 0u);
    EXPECT_EQ(CPen::FromHandle(raw), nullptr);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

// DCSaver saves the context when it is made and restores it when its scope ends. The nested scopes
// show that an early Restore by the inner one does not disturb the level of the outer one.
TEST(Objects, SaverPutsTheStateBackAtTheEndOfItsScope)
{
    Image img;
    // Declared outside the scope of the saver, so the pen is still alive when the saver takes it
    // out of the context.
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    {
        vrk::gdi::DCSaver saver(&img.dc);
        EXPECT_EQ(saver.Level(), 1);
        img.dc.SelectObject(&red);
        img.dc.SetMapMode(MM_HIENGLISH);
        {
            vrk::gdi::DCSaver inner(&img.dc);
            img.dc.SetBkMode(TRANSPARENT);
            // Restores early, before the scope ends. The destructor must then do nothing: a second
            // restore would take the outer level with it, and the map mode checked after this
            // block would be MM_TEXT already.
            inner.Restore();
            EXPECT_EQ(img.dc.GetBkMode(), OPAQUE);
        }
        EXPECT_EQ(img.dc.GetMapMode(), MM_HIENGLISH);
    }
    EXPECT_EQ(img.dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(img.dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_FALSE(img.dc.RestoreDC(-1)); // nothing left saved
    vrk::gdi::DCSaver none(nullptr);    // harmless without a context
    // Level 0 tells that nothing was saved, since real levels start at 1.
    EXPECT_EQ(none.Level(), 0);
}
