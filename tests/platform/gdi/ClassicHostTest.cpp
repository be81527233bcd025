// Drawing code written the way a host writes it for the classic platform: a
// memory context with a compatible bitmap, objects selected and put back, a
// y-up space, text placed by its measured extent and a marker stamped with
// an AND blit. It has to compile as it stands and give the classic pixels.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/Rgn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The pixels of a bitmap, read the classic way: selected into a plain memory context.
struct BitmapPixels
{
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    explicit BitmapPixels(CBitmap& bmp)
    {
        BITMAP bm{};
        EXPECT_EQ(bmp.GetBitmap(&bm), static_cast<int>(sizeof(BITMAP)));
        w = bm.bmWidth;
        h = bm.bmHeight;
        CDC reader;
        EXPECT_TRUE(reader.CreateCompatibleDC(NULL));
        CBitmap* pOld = reader.SelectObject(&bmp);
        EXPECT_NE(pOld, nullptr) << "the bitmap is still selected elsewhere";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px.push_back(reader.GetPixel(x, y));
        reader.SelectObject(pOld);
    }
    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// Rectangles compared as their four numbers, which failures print readably.
std::array<LONG, 4> Corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

bool In(int x, int y, const RECT& r)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A y-up space of 10 logical units per pixel over a w x h pixel output.
void TenUnitsPerPixelYUp(CDC& dc, int w, int h)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10 * w, 10 * h);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(0, h);
}

LOGFONT SyntheticFont(LONG height)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "VRK Synthetic"); // exact metrics: advance = height / 2
    return lf;
}

// The smallest rectangle holding every pixel that is not white.
RECT InkBounds(const BitmapPixels& p)
{
    RECT r{p.w, p.h, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) != kWhite) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

} // namespace

TEST(ClassicHost, MemoryBitmapDrawingInAYUpSpace)
{
    const int W = 120, H = 90;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, W, H));
    CBitmap* pOldBitmap = dc.SelectObject(&bmp);
    ASSERT_NE(pOldBitmap, nullptr);
    TenUnitsPerPixelYUp(dc, W, H);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt(), CSize(W, -H));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, H));

    // A framed box and a thin line; the new context's objects come back.
    CPen pen(PS_SOLID, 0, kRed);
    CBrush brush(kBlue);
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    ASSERT_NE(pOldPen, nullptr);
    ASSERT_NE(pOldBrush, nullptr);
    EXPECT_EQ(pOldPen->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(pOldBrush->m_hObject, ::GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(dc.Rectangle(100, 800, 500, 400)); // pixels 10..49 both ways
    dc.MoveTo(600, 850);
    EXPECT_TRUE(dc.LineTo(1000, 850)); // y 5, x 60..99; (100, 5) stays white
    EXPECT_EQ(dc.SelectObject(pOldBrush), &brush);
    EXPECT_EQ(dc.SelectObject(pOldPen), &pen);

    // A cyan field and a marker stamped on it: white lets the field through,
    // yellow AND cyan gives green. The negative height keeps the image upright.
    dc.FillSolidRect(CRect(600, 500, 1000, 100), kCyan); // pixels (60..99, 40..79)
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
    CBitmap marker;
    ASSERT_TRUE(marker.CreateCompatibleBitmap(&dc, 8, 8));
    CBitmap* pOldMarker = mem.SelectObject(&marker);
    mem.SetMapMode(dc.GetMapMode()); // extents 1:1 in a fresh context
    mem.PatBlt(0, 0, 8, 8, WHITENESS);
    mem.FillSolidRect(0, 0, 4, 4, kYellow); // the top-left quarter
    CSize cell(8, 8);
    mem.DPtoLP(&cell);
    EXPECT_EQ(cell, CSize(8, 8));
    EXPECT_TRUE(dc.StretchBlt(700, 400, 160, -160, &mem, 0, 0, cell.cx, cell.cy, SRCAND));
    mem.SelectObject(pOldMarker);

    // Inverting and pattern-filling name exactly their pixels.
    EXPECT_TRUE(dc.PatBlt(100, 200, 100, -100, DSTINVERT)); // (10..19, 70..79)
    CBrush fill(kMagenta);
    pOldBrush = dc.SelectObject(&fill);
    EXPECT_TRUE(dc.PatBlt(300, 200, 100, -100, PATCOPY)); // (30..39, 70..79)
    EXPECT_EQ(dc.SelectObject(pOldBrush), &fill);

    // A label centred on x = 800 below y = 750, measured in logical units.
    const LOGFONT lf = SyntheticFont(200); // a cell of 200 units: 20 pixels
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* pOldFont = dc.SelectObject(&font);
    ASSERT_NE(pOldFont, nullptr);
    const CSize ext = dc.GetTextExtent(CString("abc"));
    EXPECT_EQ(ext, CSize(300, 200));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 200);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 100);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), OPAQUE);
    EXPECT_EQ(dc.SetBkColor(kYellow), kCyan); // FillSolidRect left its colour behind
    EXPECT_EQ(dc.SetTextColor(kBlack), kBlack);
    EXPECT_TRUE(dc.TextOut(800 - ext.cx / 2, 750, CString("abc"))); // cell (65..94, 15..34)
    EXPECT_EQ(dc.SelectObject(pOldFont), &font);

    EXPECT_EQ(dc.SelectObject(pOldBitmap), &bmp);
    EXPECT_NE(dc.GetCurrentBitmap(), &bmp);

    const BitmapPixels p(bmp);
    ASSERT_EQ(p.w, W);
    ASSERT_EQ(p.h, H);
    const RECT text{65, 15, 95, 35};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (In(x, y, text))
                continue;
            COLORREF want = kWhite;
            if (In(x, y, RECT{10, 10, 50, 50}))
                want = (x == 10 || x == 49 || y == 10 || y == 49) ? kRed : kBlue;
            else if (y == 5 && x >= 60 && x < 100)
                want = kRed;
            else if (In(x, y, RECT{70, 50, 78, 58})) // stretched twice
                want = kGreen;
            else if (In(x, y, RECT{60, 40, 100, 80}))
                want = kCyan;
            else if (In(x, y, RECT{10, 70, 20, 80}))
                want = kBlack;
            else if (In(x, y, RECT{30, 70, 40, 80}))
                want = kMagenta;
            ASSERT_EQ(p.At(x, y), want) << "pixel (" << x << ", " << y << ")";
        }
    }
    // The opaque cell is exactly the measured extent; the glyph box of 'a'
    // starts after one pixel of bearing, below the internal leading.
    EXPECT_EQ(p.At(65, 15), kYellow);
    EXPECT_EQ(p.At(94, 34), kYellow);
    EXPECT_EQ(p.At(66, 19), kBlack);
    EXPECT_EQ(p.At(73, 30), kBlack);
    EXPECT_EQ(p.At(69, 24), kYellow);
}

TEST(ClassicHost, TextPlacementInPixels)
{
    // "abc" in a 20-pixel synthetic cell: 30 x 20, ascent 16.
    struct Case
    {
        const char* what;
        bool yUp; // 10 units per pixel, y up; otherwise MM_TEXT
        std::function<void(CDC&)> draw;
        RECT cell; // device pixels
    };
    auto textOut = [](UINT align, int x, int y) {
        return [=](CDC& dc) {
            dc.SetTextAlign(align);
            dc.TextOut(x, y, CString("abc"));
        };
    };
    auto drawText = [](RECT r, UINT format) {
        return [=](CDC& dc) {
            CRect rc(r);
            EXPECT_NE(dc.DrawText(CString("abc"), rc, format), 0);
        };
    };
    const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const Case cases[] = {
        {"top left", false, textOut(TA_LEFT | TA_TOP, 50, 40), {50, 40, 80, 60}},
        {"right bottom", false, textOut(TA_RIGHT | TA_BOTTOM, 50, 40), {20, 20, 50, 40}},
        {"centre baseline", false, textOut(TA_CENTER | TA_BASELINE, 50, 40), {35, 24, 65, 44}},
        {"right top", false, textOut(TA_RIGHT | TA_TOP, 50, 40), {20, 40, 50, 60}},
        {"y-up top left", true, textOut(TA_LEFT | TA_TOP, 500, 500), {50, 40, 80, 60}},
        {"y-up centre bottom", true, textOut(TA_CENTER | TA_BOTTOM, 500, 500), {35, 20, 65, 40}},
        {"y-up right baseline", true, textOut(TA_RIGHT | TA_BASELINE, 500, 500), {20, 24, 50, 44}},
        // (101 - 30) / 2 = 35 and (41 - 20) / 2 = 10, halves dropped.
        {"centred", false, drawText({0, 0, 101, 41}, centred), {35, 10, 65, 30}},
        {"centred, offset", false, drawText({10, 20, 111, 61}, centred), {45, 30, 75, 50}},
        {"right bottom",
         false,
         drawText({0, 0, 101, 41}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE),
         {71, 21, 101, 41}},
        {"left, centred vertically", false, drawText({0, 0, 101, 41}, 0x24), {0, 10, 30, 30}},
        {"y-up centred", true, drawText({0, 600, 1010, 190}, centred), {35, 40, 65, 60}},
    };
    for (const Case& c : cases) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 120, 90));
        CBitmap* pOld = dc.SelectObject(&bmp);
        if (c.yUp)
            TenUnitsPerPixelYUp(dc, 120, 90);
        const LOGFONT lf = SyntheticFont(c.yUp ? 200 : 20);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* pOldFont = dc.SelectObject(&font);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kYellow);
        c.draw(dc);
        dc.SelectObject(pOldFont);
        dc.SelectObject(pOld);
        const BitmapPixels p(bmp);
        const RECT ink = InkBounds(p);
        EXPECT_EQ(Corners(ink), Corners(c.cell)) << c.what;
        EXPECT_EQ(p.At(c.cell.left, c.cell.top), kYellow) << c.what;
    }
}

TEST(ClassicHost, LinesAndDashesInAYUpSpace)
{
    struct Case
    {
        const char* what;
        int style;
        CPoint from, to;                       // logical, 10 units per pixel, y up
        std::function<bool(int, int)> painted; // device pixels in red
    };
    const Case cases[] = {
        // Up the screen from (10, 80) to (10, 40): the end pixel stays white.
        {"vertical", PS_SOLID, CPoint(100, 100), CPoint(100, 500),
         [](int x, int y) { return x == 10 && y > 40 && y <= 80; }},
        // Right to left: the end pixel (10, 30) is not painted.
        {"leftward", PS_SOLID, CPoint(500, 600), CPoint(100, 600),
         [](int x, int y) { return y == 30 && x > 10 && x <= 50; }},
        // Dashes are device pixels whatever the mapping: 18 on, 6 off.
        {"dash", PS_DASH, CPoint(0, 600), CPoint(500, 600),
         [](int x, int y) { return y == 30 && x < 50 && x % 24 < 18; }},
        // Dots: 3 on, 3 off.
        {"dot", PS_DOT, CPoint(0, 600), CPoint(300, 600),
         [](int x, int y) { return y == 30 && x < 30 && x % 6 < 3; }},
        // Dash-dot: 9 on, 6 off, 3 on, 6 off.
        {"dash-dot", PS_DASHDOT, CPoint(0, 600), CPoint(480, 600),
         [](int x, int y) {
             const int m = x % 24;
             return y == 30 && x < 48 && (m < 9 || (m >= 15 && m < 18));
         }},
    };
    for (const Case& c : cases) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 60, 90));
        CBitmap* pOld = dc.SelectObject(&bmp);
        TenUnitsPerPixelYUp(dc, 60, 90);
        CPen pen(c.style, 0, kRed);
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.SetBkMode(TRANSPARENT);
        dc.MoveTo(c.from);
        EXPECT_TRUE(dc.LineTo(c.to));
        EXPECT_EQ(dc.GetCurrentPosition(), c.to);
        EXPECT_EQ(dc.SelectObject(pOldPen), &pen);
        dc.SelectObject(pOld);
        const BitmapPixels p(bmp);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                ASSERT_EQ(p.At(x, y), c.painted(x, y) ? kRed : kWhite)
                    << c.what << " at (" << x << ", " << y << ")";
    }
}

TEST(ClassicHost, HandleFunctionsDrawLikeTheMembers)
{
    HDC hdc = ::CreateCompatibleDC(NULL);
    ASSERT_NE(hdc, nullptr);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdc, 40, 30);
    ASSERT_NE(hbm, nullptr);
    HGDIOBJ hOldBitmap = ::SelectObject(hdc, hbm);
    ASSERT_NE(hOldBitmap, nullptr);

    RECT rc{2, 2, 12, 8};
    EXPECT_NE(::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))), 0);
    HBRUSH red = ::CreateSolidBrush(kRed);
    RECT frame{20, 2, 30, 8};
    EXPECT_NE(::FrameRect(hdc, &frame, red), 0);
    EXPECT_EQ(::SetBkMode(hdc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(::GetBkMode(hdc), TRANSPARENT);
    EXPECT_EQ(::SetTextColor(hdc, kBlue), kBlack);
    EXPECT_EQ(::GetTextColor(hdc), kBlue);
    EXPECT_EQ(::SetBkColor(hdc, kGreen), kWhite);
    EXPECT_EQ(::SetTextAlign(hdc, TA_BASELINE), TA_TOP);
    EXPECT_EQ(::GetTextAlign(hdc), TA_BASELINE);

    // The origin moves the drawing; the old one comes back through the pointer.
    POINT oldOrg{-1, -1};
    EXPECT_TRUE(::SetViewportOrgEx(hdc, 0, 10, &oldOrg));
    EXPECT_EQ(CPoint(oldOrg), CPoint(0, 0));
    HPEN pen = ::CreatePen(PS_SOLID, 1, kBlue);
    HGDIOBJ hOldPen = ::SelectObject(hdc, pen);
    EXPECT_EQ(hOldPen, ::GetStockObject(BLACK_PEN));
    POINT oldPos{-1, -1};
    EXPECT_TRUE(::MoveToEx(hdc, 2, 5, &oldPos));
    EXPECT_EQ(CPoint(oldPos), CPoint(0, 0));
    EXPECT_TRUE(::LineTo(hdc, 8, 5)); // device y 15, x 2..7
    POINT pos{};
    EXPECT_TRUE(::GetCurrentPositionEx(hdc, &pos));
    EXPECT_EQ(CPoint(pos), CPoint(8, 5));
    EXPECT_TRUE(::Rectangle(hdc, 20, 5, 26, 9)); // device (20..25, 15..18), white inside
    EXPECT_EQ(::SelectObject(hdc, hOldPen), pen);
    EXPECT_TRUE(::OffsetViewportOrgEx(hdc, 0, -10, &oldOrg));
    EXPECT_EQ(CPoint(oldOrg), CPoint(0, 10));

    // Save, clip, restore.
    const int saved = ::SaveDC(hdc);
    EXPECT_GT(saved, 0);
    EXPECT_EQ(::IntersectClipRect(hdc, 0, 20, 10, 30), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(::GetClipBox(hdc, &box), SIMPLEREGION);
    EXPECT_EQ(Corners(box), Corners(RECT{0, 20, 10, 30}));
    EXPECT_TRUE(::PatBlt(hdc, 0, 20, 20, 10, DSTINVERT)); // only x < 10 changes
    EXPECT_TRUE(::RestoreDC(hdc, saved));
    EXPECT_EQ(::GetClipBox(hdc, &box), SIMPLEREGION);
    EXPECT_EQ(Corners(box), Corners(RECT{0, 0, 40, 30}));
    HRGN rgn = ::CreateRectRgn(30, 20, 40, 30);
    HRGN other = ::CreateRectRgn(35, 25, 40, 30);
    EXPECT_EQ(::CombineRgn(rgn, rgn, other, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(::SelectClipRgn(hdc, rgn), COMPLEXREGION);
    EXPECT_TRUE(::PatBlt(hdc, 30, 20, 10, 10, BLACKNESS));
    EXPECT_EQ(::SelectClipRgn(hdc, NULL), SIMPLEREGION);
    EXPECT_EQ(::SetPixel(hdc, 39, 0, kMagenta), kMagenta);

    // Copied to a second context, read there, then through a shifted window origin.
    HDC copy = ::CreateCompatibleDC(hdc);
    HBITMAP copyBm = ::CreateCompatibleBitmap(hdc, 40, 30);
    HGDIOBJ hOldCopy = ::SelectObject(copy, copyBm);
    EXPECT_TRUE(::BitBlt(copy, 0, 0, 40, 30, hdc, 0, 0, SRCCOPY));
    struct Probe
    {
        int x, y;
        COLORREF c;
    };
    const Probe probes[] = {
        {2, 2, kBlack},   {11, 7, kBlack},   {12, 7, kWhite}, // FillRect: [l, r) x [t, b)
        {20, 2, kRed},    {29, 7, kRed},     {21, 3, kWhite}, // FrameRect: one-unit border
        {2, 15, kBlue},   {7, 15, kBlue},    {8, 15, kWhite}, // LineTo leaves its end point
        {20, 15, kBlue},  {25, 18, kBlue},   {22, 16, kWhite}, {26, 18, kWhite},
        {0, 20, kBlack},  {9, 29, kBlack},   {10, 20, kWhite}, // inverted inside the clip only
        {30, 20, kBlack}, {34, 29, kBlack},  {39, 24, kBlack}, {35, 25, kWhite},
        {39, 29, kWhite}, {39, 0, kMagenta},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(::GetPixel(copy, pr.x, pr.y), pr.c) << pr.x << ", " << pr.y;
    POINT prevOrg{};
    EXPECT_TRUE(::SetWindowOrgEx(copy, 2, 2, &prevOrg));
    EXPECT_EQ(CPoint(prevOrg), CPoint(0, 0));
    EXPECT_EQ(::GetPixel(copy, 4, 4), kBlack);      // device (2, 2)
    EXPECT_EQ(::GetPixel(copy, 2, 2), kWhite);      // device (0, 0)
    EXPECT_EQ(::GetPixel(copy, 0, 0), CLR_INVALID); // off the bitmap
    ::SelectObject(copy, hOldCopy);
    EXPECT_TRUE(::DeleteDC(copy));
    EXPECT_TRUE(::DeleteObject(copyBm));

    EXPECT_EQ(::SelectObject(hdc, hOldBitmap), hbm);
    EXPECT_TRUE(::DeleteDC(hdc));
    for (HGDIOBJ h :
         {static_cast<HGDIOBJ>(hbm), static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(pen),
          static_cast<HGDIOBJ>(rgn), static_cast<HGDIOBJ>(other)})
        EXPECT_TRUE(::DeleteObject(h));
}

TEST(ClassicHost, HandleFunctionsRefuseBadHandles)
{
    HDC bogus = reinterpret_cast<HDC>(static_cast<intptr_t>(0x1234));
    RECT rc{0, 0, 4, 4};
    POINT pt{7, 7};
    SIZE sz{7, 7};
    for (HDC h : {static_cast<HDC>(nullptr), bogus}) {
        EXPECT_FALSE(::MoveToEx(h, 1, 1, &pt));
        EXPECT_EQ(CPoint(pt), CPoint(7, 7));
        EXPECT_FALSE(::LineTo(h, 1, 1));
        EXPECT_FALSE(::Rectangle(h, 0, 0, 4, 4));
        EXPECT_FALSE(::Ellipse(h, 0, 0, 4, 4));
        EXPECT_FALSE(::Polyline(h, &pt, 1));
        EXPECT_EQ(::FillRect(h, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))), 0);
        EXPECT_FALSE(::PatBlt(h, 0, 0, 4, 4, PATCOPY));
        EXPECT_FALSE(::BitBlt(h, 0, 0, 4, 4, h, 0, 0, SRCCOPY));
        EXPECT_EQ(::GetPixel(h, 0, 0), CLR_INVALID);
        EXPECT_EQ(::SetBkColor(h, kRed), CLR_INVALID);
        EXPECT_EQ(::SetBkMode(h, OPAQUE), 0);
        EXPECT_EQ(::SetTextAlign(h, TA_LEFT), GDI_ERROR);
        EXPECT_FALSE(::SetViewportOrgEx(h, 1, 1, &pt));
        EXPECT_FALSE(::SetWindowExtEx(h, 1, 1, &sz));
        EXPECT_EQ(::GetClipBox(h, &rc), ERROR);
        EXPECT_EQ(::IntersectClipRect(h, 0, 0, 1, 1), ERROR);
        EXPECT_EQ(::SaveDC(h), 0);
        EXPECT_FALSE(::RestoreDC(h, -1));
        EXPECT_EQ(::CreateCompatibleBitmap(h, 4, 4), nullptr);
    }
    EXPECT_EQ(::CreateCompatibleDC(bogus), nullptr);

    // A good context refuses bad objects and bad extents.
    HDC hdc = ::CreateCompatibleDC(NULL);
    EXPECT_EQ(::FillRect(hdc, &rc, nullptr), 0);
    EXPECT_EQ(::FillRect(hdc, nullptr, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(::SelectClipRgn(hdc, reinterpret_cast<HRGN>(bogus)), ERROR);
    EXPECT_TRUE(::SetWindowExtEx(hdc, 5, 5, &sz)); // ignored in MM_TEXT
    EXPECT_EQ(CSize(sz), CSize(1, 1));
    ::SetMapMode(hdc, MM_ANISOTROPIC);
    EXPECT_FALSE(::SetViewportExtEx(hdc, 0, 5, &sz));
    EXPECT_TRUE(::SetViewportExtEx(hdc, 3, -3, nullptr));
    SIZE vp{};
    EXPECT_TRUE(::GetViewportExtEx(hdc, &vp));
    EXPECT_EQ(CSize(vp), CSize(3, -3));
    EXPECT_EQ(::CombineRgn(nullptr, nullptr, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(::CreateRectRgnIndirect(nullptr), nullptr);
    EXPECT_EQ(::CreatePatternBrush(nullptr), nullptr);
    EXPECT_TRUE(::DeleteDC(hdc));
}

TEST(ClassicHost, ShapesWithoutAPenFillOnePixelLess)
{
    // The interior leaves out the right column and the bottom row; with the
    // pen the outline covers the whole rectangle.
    struct Case
    {
        const char* what;
        std::function<void(CDC&)> draw;
        RECT withPen, withoutPen; // bounds of the ink
    };
    const POINT triangle[] = {{2, 2}, {20, 2}, {2, 20}};
    const Case cases[] = {
        {"rectangle", [](CDC& dc) { dc.Rectangle(4, 6, 24, 20); }, {4, 6, 24, 20}, {4, 6, 23, 19}},
        {"ellipse", [](CDC& dc) { dc.Ellipse(4, 6, 24, 20); }, {4, 6, 24, 20}, {4, 6, 23, 19}},
        {"circle",
         [](CDC& dc) { dc.Ellipse(CRect(3, 3, 12, 12)); },
         {3, 3, 12, 12},
         {3, 3, 11, 11}},
        {"triangle", [&](CDC& dc) { dc.Polygon(triangle, 3); }, {2, 2, 21, 21}, {2, 2, 20, 20}},
    };
    for (const Case& c : cases) {
        for (bool pen : {true, false}) {
            CDC dc;
            ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
            CBitmap bmp;
            ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 30, 30));
            CBitmap* pOld = dc.SelectObject(&bmp);
            CGdiObject* pOldPen = dc.SelectStockObject(pen ? BLACK_PEN : NULL_PEN);
            CGdiObject* pOldBrush = dc.SelectStockObject(BLACK_BRUSH);
            c.draw(dc);
            dc.SelectObject(pOldBrush);
            dc.SelectObject(pOldPen);
            dc.SelectObject(pOld);
            const BitmapPixels p(bmp);
            EXPECT_EQ(Corners(InkBounds(p)), Corners(pen ? c.withPen : c.withoutPen))
                << c.what << (pen ? " with" : " without") << " a pen";
        }
    }
}

TEST(ClassicHost, MemoryContextsAreCompatibleWithTheOutputSide)
{
    // A preview-like context: drawing goes to a 96 dpi image, measuring asks a
    // 300 dpi device. Off-screen images are made for where they are copied.
    CDC out;
    ASSERT_TRUE(out.CreateImageDC(40, 40, 96));
    CDC attr;
    ASSERT_TRUE(attr.CreateImageDC(10, 10, 300));
    CDC split;
    split.SetOutputDC(out.m_hDC);
    split.SetAttribDC(attr.m_hDC);
    EXPECT_EQ(split.GetDeviceCaps(LOGPIXELSX), 300);

    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&split));
    EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSY), 96);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&split, 8, 8));
    CBitmap* pOld = mem.SelectObject(&bmp);
    ASSERT_NE(pOld, nullptr);
    // One inch in a metric space is the output's 96 pixels.
    mem.SetMapMode(MM_LOMETRIC);
    CSize inch(254, 254);
    mem.LPtoDP(&inch);
    EXPECT_EQ(inch, CSize(96, 96));
    mem.SelectObject(pOld);
    split.ReleaseOutputDC();
    split.ReleaseAttribDC();
}

TEST(ClassicHost, BlackAndWhiteBitmapsTakeTheContextColours)
{
    // The classic transparent copy: a mask made from the image's background
    // colour, then AND with the mask and OR with the masked image.
    constexpr int W = 8, H = 4;
    CDC dst;
    ASSERT_TRUE(dst.CreateImageDC(20, 10));
    dst.FillSolidRect(0, 0, 20, 10, kYellow);

    CDC imgDC;
    ASSERT_TRUE(imgDC.CreateCompatibleDC(&dst));
    CBitmap img;
    ASSERT_TRUE(img.CreateCompatibleBitmap(&dst, W, H));
    CBitmap* pOldImg = imgDC.SelectObject(&img);
    imgDC.FillSolidRect(0, 0, W, H, kMagenta); // the colour to leave out
    imgDC.FillSolidRect(2, 1, 3, 2, kBlue);    // the picture

    CDC maskDC;
    ASSERT_TRUE(maskDC.CreateCompatibleDC(&dst));
    CBitmap mask;
    ASSERT_TRUE(mask.CreateBitmap(W, H, 1, 1, nullptr));
    CBitmap* pOldMask = maskDC.SelectObject(&mask);
    imgDC.SetBkColor(kMagenta);
    EXPECT_TRUE(maskDC.BitBlt(0, 0, W, H, &imgDC, 0, 0, SRCCOPY));
    EXPECT_EQ(maskDC.GetPixel(0, 0), kWhite); // background colour: white
    EXPECT_EQ(maskDC.GetPixel(2, 1), kBlack); // everything else: black

    dst.SetBkColor(kWhite);
    dst.SetTextColor(kBlack);
    EXPECT_TRUE(dst.BitBlt(6, 3, W, H, &maskDC, 0, 0, SRCAND));
    imgDC.SetBkColor(kBlack);
    imgDC.SetTextColor(kWhite);
    EXPECT_TRUE(imgDC.BitBlt(0, 0, W, H, &maskDC, 0, 0, SRCAND));
    EXPECT_TRUE(dst.BitBlt(6, 3, W, H, &imgDC, 0, 0, SRCPAINT));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(dst.GetPixel(x, y), In(x, y, RECT{8, 4, 11, 6}) ? kBlue : kYellow)
                << x << ", " << y;
    maskDC.SelectObject(pOldMask);
    imgDC.SelectObject(pOldImg);

    // A brush of a black-and-white bitmap paints its white bits in the
    // background colour and its black bits in the text colour.
    // Rows of 16 bits, the leftmost pixel in the high bit of the first byte.
    const BYTE rows[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    CBitmap checker;
    ASSERT_TRUE(checker.CreateBitmap(8, 8, 1, 1, rows));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&checker));
    CDC tile;
    ASSERT_TRUE(tile.CreateImageDC(8, 8));
    tile.SetTextColor(kRed);
    tile.SetBkColor(kBlue);
    CBrush* pOldBrush = tile.SelectObject(&brush);
    EXPECT_TRUE(tile.PatBlt(0, 0, 8, 8, PATCOPY));
    tile.SelectObject(pOldBrush);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(tile.GetPixel(x, y), ((y < 4) == (x < 4)) ? kBlue : kRed) << x << ", " << y;
    // A colour pattern keeps its colours whatever the context's.
    CBitmap colour;
    ASSERT_TRUE(colour.CreateCompatibleBitmap(&tile, 8, 8));
    CBrush colourBrush(&colour); // a white tile
    pOldBrush = tile.SelectObject(&colourBrush);
    EXPECT_TRUE(tile.PatBlt(0, 0, 8, 8, PATCOPY));
    tile.SelectObject(pOldBrush);
    EXPECT_EQ(tile.GetPixel(3, 3), kWhite);
}

namespace {

// A host context that watches what library code does through a CDC*, as
// preview and metafile contexts do, by overriding the classic virtuals.
class WatchingDC : public CDC
{
public:
    std::vector<int> stock;
    int fonts = 0;
    int texts = 0;
    CGdiObject* SelectStockObject(int nIndex) override
    {
        stock.push_back(nIndex);
        return CDC::SelectStockObject(nIndex);
    }
    CFont* SelectObject(CFont* pFont) override
    {
        ++fonts;
        return CDC::SelectObject(pFont);
    }
    using CDC::SelectObject;
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) override
    {
        ++texts;
        return CDC::TextOut(x, y, lpszString, nCount);
    }
    using CDC::TextOut;
    BOOL RectVisible(LPCRECT lpRect) const override
    {
        return lpRect != nullptr && lpRect->left >= 0 ? CDC::RectVisible(lpRect) : FALSE;
    }
    using CDC::PtVisible;
};

void LibraryDraws(CDC* pDC, CFont* pFont)
{
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    CFont* pOldFont = pDC->SelectObject(pFont);
    pDC->TextOut(1, 1, CString("x"));
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldPen);
}

} // namespace

TEST(ClassicHost, ContextVirtualsReachTheHostsOverrides)
{
    WatchingDC dc;
    ASSERT_TRUE(dc.CreateImageDC(20, 20));
    const LOGFONT lf = SyntheticFont(10);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LibraryDraws(&dc, &font);
    EXPECT_EQ(dc.stock, std::vector<int>{NULL_PEN});
    EXPECT_EQ(dc.fonts, 2); // the font and the previous one back
    EXPECT_EQ(dc.texts, 1); // the CString form goes through the virtual one
    const CDC* base = &dc;
    const RECT left{-5, 0, 5, 5}, inside{0, 0, 5, 5};
    EXPECT_FALSE(base->RectVisible(&left));
    EXPECT_TRUE(base->RectVisible(&inside));
    EXPECT_TRUE(base->PtVisible(3, 3));
}
