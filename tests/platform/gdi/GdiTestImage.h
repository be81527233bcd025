// A small white image context for pixel tests, and ways to read it back.
#pragma once

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gdi_test {

struct Image
{
    CDC dc;
    int w, h;
    explicit Image(int width = 40, int height = 30) : w(width), h(height)
    {
        EXPECT_TRUE(dc.CreateImageDC(w, h));
    }
    // Device pixel, whatever the mapping mode.
    COLORREF At(int x, int y) const { return dc.GetImageSurface()->GetPixel(x, y); }
    int Count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += At(x, y) == c ? 1 : 0;
        return n;
    }
    // Every pixel is `inside` where the predicate holds and `outside` elsewhere;
    // the first wrong pixel is reported.
    ::testing::AssertionResult Matches(const std::function<bool(int, int)>& in, COLORREF inside,
                                       COLORREF outside = 0xFFFFFF) const
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF want = in(x, y) ? inside : outside;
                if (At(x, y) != want)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << std::hex << At(x, y)
                           << ", expected " << want;
            }
        return ::testing::AssertionSuccess();
    }
};

// Pixels of [l, r) x [t, b).
inline std::function<bool(int, int)> Box(int l, int t, int r, int b)
{
    return [=](int x, int y) { return x >= l && x < r && y >= t && y < b; };
}

// The outline pixels of [l, r) x [t, b).
inline std::function<bool(int, int)> Frame(int l, int t, int r, int b)
{
    return [=](int x, int y) {
        return x >= l && x < r && y >= t && y < b && (x == l || x == r - 1 || y == t || y == b - 1);
    };
}

} // namespace gdi_test
