// StretchBlt and the stretch modes: what a shrinking stretch does with the
// source pixels it cannot keep one by one, pixel by pixel, and that the mode
// is context state like any other.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <string>
#include <vector>

namespace {

// The three channels differ and none is 0 or 255, so untouched field can be told from black and
// white stamp pixels. Under SRCAND a white pixel leaves this colour as it is, a black one gives 0,
// and grey 128 (0x80) gives RGB(0x00, 0x80, 0x80).
constexpr COLORREF kField = RGB(0x40, 0xC0, 0xA0);

// A 9 x 9 marker image, white with one-pixel black strokes in columns 1 and 4
// and rows 4 and 7 (or the inverse: white strokes on black). Columns and rows
// differ so that swapped axes show.
struct Marker
{
    CDC dc;
    CBitmap bmp;
    // The bitmap the context held at first, kept so that the destructor can select it again.
    CBitmap* old = nullptr;
    explicit Marker(bool whiteStrokes)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bmp.CreateCompatibleBitmap(&dc, 9, 9));
        old = dc.SelectObject(&bmp);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool stroke = x == 1 || x == 4 || y == 4 || y == 7;
                // Comparing the two bools with != swaps the colours. With whiteStrokes false a
                // stroke gives true != false and is black; with whiteStrokes true it gives true !=
                // true and is white, and the rest turns black.
                dc.SetPixel(x, y, stroke != whiteStrokes ? RGB(0, 0, 0) : RGB(255, 255, 255));
            }
    }
    // Takes bmp out of the context before the members go. They are destroyed in reverse order of
    // declaration, bmp before dc, so without this the bitmap would be deleted while still
    // selected.
    ~Marker() { dc.SelectObject(old); }
};

// Picture characters: grey levels of the stretched marker.
COLORREF Grey(char c)
{
    // The greys come from averaging under HALFTONE. 'o' is one black and one white pixel, 255 / 2
    // rounded up to 128. '+' is one white pixel among four, 255 / 4 = 63.75 rounded to 64, found
    // where a merged row crosses a merged column. '.' has no case of its own and falls through to
    // white.
    switch (c) {
    case '#':
        return RGB(0, 0, 0);
    case '+':
        return RGB(64, 64, 64);
    case 'o':
        return RGB(128, 128, 128);
    case '-':
        return RGB(191, 191, 191);
    default:
        return RGB(255, 255, 255);
    }
}

using Picture = std::vector<std::string>;

// The marker doubled: enlarging repeats every pixel whatever the mode.
// clang-format off
const Picture kDoubled = {
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "##################",
    "##################",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "..##....##........",
    "##################",
    "##################",
    "..##....##........",
    "..##....##........",
};
// clang-format on

struct StretchCase
{
    // Where a stroke shares a destination pixel with its background, BLACKONWHITE keeps black
    // strokes and loses white ones, and WHITEONBLACK does the reverse. It takes both markers to
    // see both effects.
    bool whiteStrokes;
    // In a 9 -> 8 stretch destination column 4 takes source columns 4 and 5. With black strokes
    // BLACKONWHITE ANDs them to black, WHITEONBLACK ORs them to white, COLORONCOLOR keeps column 5
    // alone (white) and HALFTONE averages them to 128. The other destination columns take one
    // source column each, so the stroke in column 1 survives in each mode.
    int mode;
    int cx, cy; // destination extents; negative mirrors
    // One string per destination row, as it lies after mirroring. The picture for -8 is not the
    // one for 8 read backwards: the source is walked from its right edge and destination column 4
    // still takes two source columns, now 4 and 3. The stroke of column 4 therefore lands in
    // destination column 4, where plain reversal would put it in 3.
    Picture picture;
};

// clang-format off
const StretchCase kCases[] = {
    {false, BLACKONWHITE, 8, 8, {
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        "########",
        ".#..#...",
        "########",
        ".#..#...",
    }},
    {false, BLACKONWHITE, 5, 5, {
        "#.#..",
        "#.#..",
        "#####",
        "#.#..",
        "#####",
    }},
    {false, BLACKONWHITE, 18, 18, kDoubled},
    {false, BLACKONWHITE, 8, 18, {
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        "########",
        "########",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        ".#..#...",
        "########",
        "########",
        ".#..#...",
        ".#..#...",
    }},
    {false, BLACKONWHITE, -8, 8, {
        "....#.#.",
        "....#.#.",
        "....#.#.",
        "....#.#.",
        "########",
        "....#.#.",
        "########",
        "....#.#.",
    }},
    {false, BLACKONWHITE, 5, -5, {
        "#####",
        "#.#..",
        "#####",
        "#.#..",
        "#.#..",
    }},
    {false, WHITEONBLACK, 8, 8, {
        ".#......",
        ".#......",
        ".#......",
        ".#......",
        ".#......",
        ".#......",
        "########",
        ".#......",
    }},
    {false, WHITEONBLACK, 5, 5, {
        "..#..",
        "..#..",
        "#####",
        "..#..",
        "..#..",
    }},
    {false, WHITEONBLACK, 18, 18, kDoubled},
    {false, COLORONCOLOR, 8, 8, {
        ".#......",
        ".#......",
        ".#......",
        ".#......",
        ".#......",
        ".#......",
        "########",
        ".#......",
    }},
    {false, COLORONCOLOR, 5, 5, {
        "..#..",
        "..#..",
        "#####",
        "..#..",
        "..#..",
    }},
    {false, COLORONCOLOR, 18, 18, kDoubled},
    {false, HALFTONE, 8, 8, {
        ".#..o...",
        ".#..o...",
        ".#..o...",
        ".#..o...",
        "o#oo+ooo",
        ".#..o...",
        "########",
        ".#..o...",
    }},
    {false, HALFTONE, 5, 5, {
        "o.#..",
        "o.#..",
        "#####",
        "o.#..",
        "+o#oo",
    }},
    {false, HALFTONE, 18, 18, kDoubled},
    {true, BLACKONWHITE, 8, 8, {
        "#.######",
        "#.######",
        "#.######",
        "#.######",
        "#.######",
        "#.######",
        "........",
        "#.######",
    }},
    {true, BLACKONWHITE, 5, 5, {
        "##.##",
        "##.##",
        ".....",
        "##.##",
        "##.##",
    }},
    {true, WHITEONBLACK, 8, 8, {
        "#.##.###",
        "#.##.###",
        "#.##.###",
        "#.##.###",
        "........",
        "#.##.###",
        "........",
        "#.##.###",
    }},
    {true, WHITEONBLACK, 5, 5, {
        ".#.##",
        ".#.##",
        ".....",
        ".#.##",
        ".....",
    }},
    {true, WHITEONBLACK, -8, 8, {
        "####.#.#",
        "####.#.#",
        "####.#.#",
        "####.#.#",
        "........",
        "####.#.#",
        "........",
        "####.#.#",
    }},
};
// clang-format on

const char* ModeName(int mode)
{
    switch (mode) {
    case BLACKONWHITE:
        return "BLACKONWHITE";
    case WHITEONBLACK:
        return "WHITEONBLACK";
    case COLORONCOLOR:
        return "COLORONCOLOR";
    case HALFTONE:
        return "HALFTONE";
    }
    return "?";
}

// The stamp's top-left pixel on the destination.
constexpr int kLeft = 4;
// Left and top differ, so a stamp placed with its axes swapped misses the expected pixels.
constexpr int kTop = 3;

} // namespace

// Compares the whole 26 x 26 image in each pass, so a stamp that paints one pixel too far fails
// just as a wrong grey does.
TEST(StretchMode, ShrinkingCombinesTheDroppedPixelsByMode)
{
    // And shows that source pixels are merged first and only the result meets the destination
    // through SRCAND. ClippedCopy shows that a clip hides pixels without changing how the
    // remaining ones are merged.
    enum class Pass
    {
        Copy,
        And,
        ClippedCopy
    };
    for (const StretchCase& c : kCases) {
        const int w = std::abs(c.cx), h = std::abs(c.cy);
        // An ASSERT, because the rows are indexed by py - kTop below and a picture with fewer than
        // h strings would be read past its end.
        ASSERT_EQ(static_cast<int>(c.picture.size()), h);
        for (Pass pass : {Pass::Copy, Pass::And, Pass::ClippedCopy}) {
            SCOPED_TRACE(::testing::Message()
                         << ModeName(c.mode) << (c.whiteStrokes ? " white strokes " : " ") << c.cx
                         << " x " << c.cy << " pass " << static_cast<int>(pass));
            Marker marker(c.whiteStrokes);
            // The largest stamp, 18 x 18 at (4, 3), ends before column 22 and row 21, so a border
            // of field is left on each side to show an overrun.
            gdi_test::Image img(26, 26);
            img.dc.FillSolidRect(0, 0, 26, 26, kField);
            // The setter returns the mode it replaces, so this also checks that a new image
            // context begins with BLACKONWHITE.
            EXPECT_EQ(img.dc.SetStretchBltMode(c.mode), BLACKONWHITE);
            // The clipped pass leaves out the stamp's first column, its first
            // two rows and its last column.
            const CRect clip(kLeft + 1, kTop + 2, kLeft + w - 1, kTop + h);
            // The right and bottom edges of a rectangle lie outside it. For an 8 x 8 stamp the
            // clip is (5, 5, 11, 11): columns 5 to 10 and rows 5 to 10 are painted, and the rest
            // of the stamp's area must still show the field.
            if (pass == Pass::ClippedCopy)
                img.dc.IntersectClipRect(&clip);
            // A negative extent runs back from the starting point, so a mirrored stamp is anchored
            // at its far edge. With cx = -8 it starts at x = 12 and covers columns 4 to 11, the
            // same ones that cx = 8 covers from x = 4.
            const int x = c.cx < 0 ? kLeft + w : kLeft;
            const int y = c.cy < 0 ? kTop + h : kTop;
            EXPECT_TRUE(img.dc.StretchBlt(x, y, c.cx, c.cy, &marker.dc, 0, 0, 9, 9,
                                          pass == Pass::And ? SRCAND : SRCCOPY));
            for (int py = 0; py < 26; ++py)
                for (int px = 0; px < 26; ++px) {
                    const bool inStamp =
                        px >= kLeft && px < kLeft + w && py >= kTop && py < kTop + h;
                    COLORREF want = kField;
                    if (inStamp && (pass != Pass::ClippedCopy || clip.PtInRect(CPoint(px, py)))) {
                        const COLORREF s = Grey(c.picture[py - kTop][px - kLeft]);
                        // A COLORREF keeps each channel in a byte of its own, so one & works on
                        // all three at once, as SRCAND does.
                        want = pass == Pass::And ? (s & kField) : s;
                    }
                    ASSERT_EQ(img.At(px, py), want) << "pixel " << px << ", " << py;
                }
        }
    }
}

TEST(StretchMode, IsContextStateWithTheClassicDefaultAndChecks)
{
    EXPECT_EQ(STRETCH_ANDSCANS, BLACKONWHITE);
    EXPECT_EQ(STRETCH_ORSCANS, WHITEONBLACK);
    EXPECT_EQ(STRETCH_DELETESCANS, COLORONCOLOR);
    EXPECT_EQ(STRETCH_HALFTONE, HALFTONE);

    // Every kind of new context starts with BLACKONWHITE.
    CDC image, memory, recording;
    ASSERT_TRUE(image.CreateImageDC(10, 10));
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(recording.CreateRecordingDC(10, 10));
    for (CDC* dc : {&image, &memory, &recording})
        EXPECT_EQ(dc->GetStretchBltMode(), BLACKONWHITE);

    // Setters return the previous mode; unknown modes fail with 0 and change nothing.
    EXPECT_EQ(image.SetStretchBltMode(HALFTONE), BLACKONWHITE);
    EXPECT_EQ(image.SetStretchBltMode(STRETCH_DELETESCANS), HALFTONE);
    // The modes run from 1 to 4, so these values lie just outside the range at both ends and below
    // zero. 0 can mean failure because no mode has that value.
    for (int bad : {0, 5, -1})
        EXPECT_EQ(image.SetStretchBltMode(bad), 0) << bad;
    EXPECT_EQ(image.GetStretchBltMode(), COLORONCOLOR);

    // SaveDC / RestoreDC bring the mode back.
    const int saved = image.SaveDC();
    // Changes the mode after the save, so that RestoreDC has something to undo.
    EXPECT_EQ(image.SetStretchBltMode(WHITEONBLACK), COLORONCOLOR);
    EXPECT_TRUE(image.RestoreDC(saved));
    EXPECT_EQ(image.GetStretchBltMode(), COLORONCOLOR);

    // The functions on handles, and the classic 0 for a bad handle.
    EXPECT_EQ(::SetStretchBltMode(memory.m_hDC, WHITEONBLACK), BLACKONWHITE);
    // The handle functions and the CDC methods work on one state: a mode set through the handle is
    // read back both ways.
    EXPECT_EQ(::GetStretchBltMode(memory.m_hDC), WHITEONBLACK);
    EXPECT_EQ(memory.GetStretchBltMode(), WHITEONBLACK);
    EXPECT_EQ(::SetStretchBltMode(memory.m_hDC, 9), 0);
    EXPECT_EQ(::SetStretchBltMode(nullptr, BLACKONWHITE), 0);
    EXPECT_EQ(::GetStretchBltMode(nullptr), 0);
}

TEST(StretchMode, TheDestinationsRestoredModeDecides)
{
    // Column 4 of the marker is dropped by COLORONCOLOR in a 9 -> 8 stretch
    // and kept by BLACKONWHITE; the source context's own mode plays no part.
    struct Step
    {
        const char* name;
        int before, inside; // mode before SaveDC and between SaveDC and RestoreDC
        // In each step this is the opposite of the mode that should decide, so a stretch that
        // asked the source context would fail all of them.
        int sourceMode;
        // Without RestoreDC the mode set after SaveDC stays in force: in the third step
        // BLACKONWHITE decides although COLORONCOLOR was saved.
        bool restore;
        bool strokeKept;
    };
    const Step steps[] = {
        {"restored BLACKONWHITE", BLACKONWHITE, COLORONCOLOR, COLORONCOLOR, true, true},
        {"restored COLORONCOLOR", COLORONCOLOR, BLACKONWHITE, BLACKONWHITE, true, false},
        {"saved but not restored", COLORONCOLOR, BLACKONWHITE, COLORONCOLOR, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Marker marker(false);
        marker.dc.SetStretchBltMode(s.sourceMode);
        gdi_test::Image img(10, 10);
        img.dc.SetStretchBltMode(s.before);
        const int saved = img.dc.SaveDC();
        img.dc.SetStretchBltMode(s.inside);
        if (s.restore) {
            EXPECT_TRUE(img.dc.RestoreDC(saved));
        }
        EXPECT_TRUE(img.dc.StretchBlt(0, 0, 8, 8, &marker.dc, 0, 0, 9, 9, SRCCOPY));
        // Row 0 crosses no horizontal stroke, so this pixel depends on the columns alone. It takes
        // source columns 4 (black) and 5 (white), which BLACKONWHITE merges to black while
        // COLORONCOLOR leaves white.
        EXPECT_EQ(img.At(4, 0), s.strokeKept ? RGB(0, 0, 0) : RGB(255, 255, 255));
        EXPECT_EQ(img.At(1, 0), RGB(0, 0, 0)); // column 1 is kept in every mode
    }
}

TEST(StretchMode, ReplayOfARecordingGivesTheDirectPixels)
{
    const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE};
    for (int mode : modes) {
        SCOPED_TRACE(ModeName(mode));
        // Both contexts get identical calls from this lambda. The markers live inside it and are
        // gone when it returns, so the recording must hold the source pixels itself to replay them
        // later.
        const auto draw = [mode](CDC& dc) {
            Marker black(false), white(true);
            dc.FillSolidRect(0, 0, 60, 40, kField);
            dc.SetStretchBltMode(mode);
            // Shrinking, enlarging, one axis of each, mirrored, and a clip.
            dc.StretchBlt(1, 1, 8, 8, &black.dc, 0, 0, 9, 9, SRCAND);
            dc.StretchBlt(11, 1, 5, 5, &white.dc, 0, 0, 9, 9, SRCCOPY);
            dc.StretchBlt(18, 1, 18, 18, &black.dc, 0, 0, 9, 9, SRCAND);
            dc.StretchBlt(38, 1, 5, 18, &black.dc, 0, 0, 9, 9, SRCCOPY);
            // With both extents negative the stamp runs back from (52, 21) and covers columns 45
            // to 51 and rows 15 to 20.
            dc.StretchBlt(52, 21, -7, -6, &white.dc, 0, 0, 9, 9, SRCAND);
            // Set after the other stretches so that it limits only the next one, whose 7 x 9 area
            // at (1, 21) loses its first column and first row.
            dc.IntersectClipRect(2, 22, 12, 30);
            dc.StretchBlt(1, 21, 7, 9, &black.dc, 0, 0, 9, 9, SRCCOPY);
        };
        CDC direct;
        ASSERT_TRUE(direct.CreateImageDC(60, 40));
        draw(direct);
        CDC rec;
        ASSERT_TRUE(rec.CreateRecordingDC(60, 40));
        draw(rec);
        const vrk::gdi::RecordingSurface* recording = rec.GetRecording();
        ASSERT_NE(recording, nullptr);
        int blits = 0;
        // The test on hasSource leaves out items that carry no source image. Each remaining blit
        // must carry the mode in force when it was recorded, not one looked up at replay.
        for (const vrk::gdi::RecordedItem& it : recording->Items())
            if (it.kind == vrk::gdi::RecordedItem::Kind::Blit && it.hasSource) {
                EXPECT_EQ(it.blit.stretchMode, mode) << it.op;
                ++blits;
            }
        // One item for each of the six StretchBlt calls, so none was dropped, merged or split.
        EXPECT_EQ(blits, 6);
        vrk::gdi::ImageSurface replay(60, 40);
        recording->Replay(replay);
        const vrk::gdi::ImageSurface* a = direct.GetImageSurface();
        ASSERT_NE(a, nullptr);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(replay.GetPixel(x, y), a->GetPixel(x, y)) << "pixel " << x << ", " << y;
    }
}
