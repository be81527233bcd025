// Markers stamped into a cell smaller than their image: a 7 pt marker is a 9-pixel image at
// 96 dpi, and at 4 pixels per logical unit its cell is 2 units = 8 pixels. Shrinking must not
// drop the one-pixel strokes of the shape.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiTypes.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kPixels = 64;
constexpr int kScale = 4;     // pixels per logical unit
constexpr int kCellLeft = 28; // the 8-pixel cell around the point at pixel (32, 32)
constexpr int kCellSize = 8;

// One black transparent marker of 7 pt at logical (8, 8) on a white 64 x 64 image mapped
// anisotropically at 4 pixels per unit, Y down. `mode` is the stretch mode of the image.
void StampMarker(CDC& dc, unsigned int style, int mode)
{
    dc.CreateImageDC(kPixels, kPixels, 96);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kPixels / kScale, kPixels / kScale);
    dc.SetViewportExt(kPixels, kPixels);
    dc.SetStretchBltMode(mode);
    CChartRY chart;
    chart.SetCDC(&dc);
    CArray<CPoint, CPoint> pts;
    pts.Add(CPoint(8, 8));
    LOGPEN pen{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
    chart.MarkLogEx(pts, &pen, style, CSize(7, 7), 1, RGB(0, 0, 0), 1);
    dc.SetMapMode(MM_TEXT); // read the pixels back by their device coordinates
}

bool Dark(CDC& dc, int cx, int cy) // cell coordinates 0..7
{
    return dc.GetPixel(kCellLeft + cx, kCellLeft + cy) == RGB(0, 0, 0);
}

TEST(ChartRYMarkerShrinkTest, StrokesSurviveAShrinkingStamp)
{
    // The premise: the image is wider than the cell it is stamped into.
    {
        CDC dc;
        dc.CreateImageDC(kPixels, kPixels, 96);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(kPixels / kScale, kPixels / kScale);
        dc.SetViewportExt(kPixels, kPixels);
        POINT cell[2] = {{0, 0}, {MulDiv(7, 96, 72), 0}};
        dc.DPtoLP(cell, 2);
        ASSERT_EQ(MulDiv(7, 96, 72), 9);
        ASSERT_EQ((cell[1].x - cell[0].x) * kScale, kCellSize);
    }

    struct Case
    {
        const char* name;
        unsigned int style;
        bool uprightCross; // a dark pixel in the centre row and column of every line
        bool diagonals;    // both corner-to-corner strokes run through every row
        bool frame;        // a closed frame around a white inside
    };
    const Case cases[] = {
        {"square", 0, false, false, true},
        {"diagonal cross", 4, false, true, false},
        {"star", 5, true, true, false},
        {"upright cross", 6, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDC dc;
        StampMarker(dc, c.style, BLACKONWHITE);

        // Nothing dark outside the cell, something dark inside it.
        int inside = 0;
        for (int y = 0; y < kPixels; ++y) {
            for (int x = 0; x < kPixels; ++x) {
                const bool in = x >= kCellLeft && x < kCellLeft + kCellSize && y >= kCellLeft &&
                                y < kCellLeft + kCellSize;
                if (dc.GetPixel(x, y) != RGB(255, 255, 255)) {
                    EXPECT_TRUE(in) << "pixel (" << x << ", " << y << ")";
                    inside += in ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inside, 0);

        if (c.uprightCross) {
            // The vertical stroke is in one column of every row, the horizontal one in one
            // row of every column, both through the middle of the cell.
            int column = -1;
            int row = -1;
            for (int i = 3; i <= 4; ++i) {
                bool full = true;
                bool fullRow = true;
                for (int j = 0; j < kCellSize; ++j) {
                    full = full && Dark(dc, i, j);
                    fullRow = fullRow && Dark(dc, j, i);
                }
                column = full ? i : column;
                row = fullRow ? i : row;
            }
            EXPECT_NE(column, -1) << "no whole centre column";
            EXPECT_NE(row, -1) << "no whole centre row";
        }
        if (c.diagonals) {
            // Each row holds a dark pixel near each diagonal, and the falling one's ends are dark.
            for (int y = 0; y < kCellSize; ++y) {
                SCOPED_TRACE(y);
                bool down = false;
                bool up = false;
                for (int x = 0; x < kCellSize; ++x) {
                    if (Dark(dc, x, y) && std::abs(x - y) <= 1) {
                        down = true;
                    }
                    if (Dark(dc, x, y) && std::abs(x - (kCellSize - 1 - y)) <= 1) {
                        up = true;
                    }
                }
                EXPECT_TRUE(down);
                // The rising stroke starts just below the cell and a line leaves out its
                // last pixel, so it has nothing in the top row.
                EXPECT_TRUE(up || y == 0);
            }
            EXPECT_TRUE(Dark(dc, 0, 0));
            EXPECT_TRUE(Dark(dc, kCellSize - 1, kCellSize - 1));
        }
        if (c.frame) {
            for (int i = 0; i < kCellSize; ++i) {
                SCOPED_TRACE(i);
                EXPECT_TRUE(Dark(dc, i, 0));
                EXPECT_TRUE(Dark(dc, i, kCellSize - 1));
                EXPECT_TRUE(Dark(dc, 0, i));
                EXPECT_TRUE(Dark(dc, kCellSize - 1, i));
            }
            for (int y = 1; y < kCellSize - 1; ++y) {
                for (int x = 1; x < kCellSize - 1; ++x) {
                    EXPECT_FALSE(Dark(dc, x, y)) << "inside (" << x << ", " << y << ")";
                }
            }
        }
    }
}

} // namespace
