// The text members of the device context, checked through the recording
// surface with the synthetic font engine (exact sizes) and on images.
#include <vrk07/platform/gdi/DC.h>

#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using vrk::gdi::RecordedItem;

namespace {

// lfHeight in logical units; synthetic: cell 20 -> ascent 16, advance 10.
LOGFONT Synthetic(int height, int escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    std::strcpy(lf.lfFaceName, vrk::gdi::kSyntheticFaceName);
    return lf;
}

// A recording context of 400 x 300 with a synthetic font selected.
struct RecordingFixture
{
    CDC dc;
    CFont font;
    CFont* old = nullptr;
    explicit RecordingFixture(int height = 20, int escapement = 0)
    {
        EXPECT_TRUE(dc.CreateRecordingDC(400, 300));
        LOGFONT lf = Synthetic(height, escapement);
        EXPECT_TRUE(font.CreateFontIndirect(&lf));
        old = dc.SelectObject(&font);
    }
    ~RecordingFixture()
    {
        if (dc.GetSafeHdc())
            dc.SelectObject(old);
    }
    const std::vector<RecordedItem>& Items() { return dc.GetRecording()->Items(); }
    const RecordedItem& Last()
    {
        static const RecordedItem none;
        EXPECT_FALSE(Items().empty());
        return Items().empty() ? none : Items().back();
    }
    // Sets the y-up space of the charts: 1200 x 1200 units on 600 x 600 pixels.
    void YUp()
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1200, 1200);
        dc.SetViewportExt(600, -600);
        dc.SetViewportOrg(0, 600);
    }
};

} // namespace

TEST(DCText, TextOutPlacesTheCellByTheAlignment)
{
    struct Case
    {
        UINT align;
        double x, y; // top-left of the 30 x 20 cell of "abc" drawn at (50, 40)
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 50, 40},      {TA_RIGHT | TA_TOP, 20, 40},
        {TA_CENTER | TA_TOP, 35, 40},    {TA_LEFT | TA_BOTTOM, 50, 20},
        {TA_LEFT | TA_BASELINE, 50, 24}, {TA_CENTER | TA_BASELINE, 35, 24},
        {TA_RIGHT | TA_BOTTOM, 20, 20},
    };
    for (const Case& c : cases) {
        RecordingFixture f;
        f.dc.SetTextAlign(c.align);
        f.dc.SetTextColor(0x0000FF);
        ASSERT_TRUE(f.dc.TextOut(50, 40, CString("abc")));
        const RecordedItem& it = f.Last();
        EXPECT_EQ(it.kind, RecordedItem::Kind::Text);
        EXPECT_EQ(it.op, "TextOut");
        EXPECT_EQ(it.text, "abc");
        EXPECT_EQ(it.x, c.x) << c.align;
        EXPECT_EQ(it.y, c.y) << c.align;
        EXPECT_EQ(it.angle, 0);
        ASSERT_EQ(it.logical.size(), 1u);
        EXPECT_EQ(it.logical[0].x, 50);
        EXPECT_EQ(it.runTextColor, 0x0000FFu);
        EXPECT_TRUE(it.hasLogFont);
        EXPECT_EQ(it.logFont.lfHeight, 20);
    }
}

TEST(DCText, UpdateCpMovesAlongTheText)
{
    RecordingFixture f;
    f.dc.SetTextAlign(TA_UPDATECP);
    f.dc.MoveTo(10, 15);
    f.dc.TextOut(999, 999, "ab", 2); // the coordinates are ignored
    f.dc.TextOut(0, 0, "cde", 3);
    EXPECT_EQ(f.Items()[0].x, 10);
    EXPECT_EQ(f.Items()[1].x, 30);
    EXPECT_EQ(f.Items()[1].y, 15);
    EXPECT_EQ(f.dc.GetCurrentPosition(), CPoint(60, 15));

    f.dc.SetTextAlign(TA_UPDATECP | TA_RIGHT);
    f.dc.TextOut(0, 0, "xy", 2); // ends at the position, which moves to its start
    EXPECT_EQ(f.Last().x, 40);
    EXPECT_EQ(f.dc.GetCurrentPosition(), CPoint(40, 15));
    f.dc.SetTextAlign(TA_UPDATECP | TA_CENTER);
    f.dc.TextOut(0, 0, "xy", 2);
    EXPECT_EQ(f.dc.GetCurrentPosition(), CPoint(40, 15));

    // in a scaled y-up space the position moves in logical units
    RecordingFixture g;
    g.YUp();
    g.dc.SetTextAlign(TA_UPDATECP);
    g.dc.MoveTo(100, 1000);
    g.dc.TextOut(0, 0, "abc", 3); // font 20 units = 10 px: advance 5 px = 10 units
    EXPECT_EQ(g.dc.GetCurrentPosition(), CPoint(130, 1000));
}

TEST(DCText, MeasuringAndMetricsAreLogicalUnits)
{
    RecordingFixture f(40);
    CSize e = f.dc.GetTextExtent("abc", 3);
    EXPECT_EQ(e, CSize(60, 40));
    f.YUp(); // 2 logical units per pixel: the font becomes 20 px, the same in units
    EXPECT_EQ(f.dc.GetTextExtent(CString("abc")), CSize(60, 40));
    TEXTMETRIC tm{};
    ASSERT_TRUE(f.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 40);
    EXPECT_EQ(tm.tmAscent, 32);
    EXPECT_EQ(tm.tmDescent, 8);
    EXPECT_EQ(tm.tmInternalLeading, 8);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 20);
    EXPECT_EQ(tm.tmWeight, 400);
    EXPECT_EQ(tm.tmItalic, 0);
    EXPECT_EQ(tm.tmFirstChar, 0x1E);
    SIZE s{};
    ASSERT_TRUE(GetTextExtentPoint32A(f.dc.m_hAttribDC, "abcd", 4, &s));
    EXPECT_EQ(s.cx, 80);
    EXPECT_EQ(s.cy, 40);
    TEXTMETRIC tm2{};
    ASSERT_TRUE(GetTextMetricsA(f.dc.m_hDC, &tm2));
    EXPECT_EQ(tm2.tmHeight, 40);
    // the drawn cell is in device pixels: 20 px high, at the mapped point
    f.dc.TextOut(200, 1000, "abc", 3);
    EXPECT_EQ(f.Last().x, 100);
    EXPECT_EQ(f.Last().y, 100);
    // an empty string measures no width and a line's height
    EXPECT_EQ(f.dc.GetTextExtent("", 0), CSize(0, 40));
    // UTF-8: one glyph per code point
    EXPECT_EQ(f.dc.GetTextExtent(CString("25\xC2\xB0"
                                         "C"))
                  .cx,
              80);
    // lower layers' spelling: extents of a character-height request
    LOGFONT lf = Synthetic(-16);
    CFont small;
    small.CreateFontIndirect(&lf);
    f.dc.SelectObject(&small);
    EXPECT_EQ(f.dc.GetTextExtent("a", 1).cy, 20); // -16 units = 8 px -> cell 10 px = 20 units
}

TEST(DCText, EscapementTurnsTheBaselineInLogicalSpace)
{
    struct Case
    {
        bool yUp;
        int escapement;
        double angle;
    };
    const Case cases[] = {
        {false, 900, 90}, {false, -900, -90},
        {false, 450, 45}, {true, -900, 90}, // the chart's Y title: reads bottom to top
        {true, 900, -90}, {false, 3600 + 300, 30},
    };
    for (const Case& c : cases) {
        RecordingFixture f(20, c.escapement);
        if (c.yUp)
            f.YUp();
        f.dc.TextOut(100, c.yUp ? 1000 : 200, "abc", 3);
        EXPECT_NEAR(f.Last().angle, c.angle, 1e-9) << c.escapement << " " << c.yUp;
    }
    // alignment follows the turned baseline: TA_RIGHT of a text running up
    RecordingFixture g(20, 900);
    g.dc.SetTextAlign(TA_RIGHT | TA_TOP);
    g.dc.TextOut(100, 200, "abc", 3);
    EXPECT_NEAR(g.Last().x, 100, 1e-9);
    EXPECT_NEAR(g.Last().y, 230, 1e-9); // the run ends at the reference point
}

TEST(DCText, DrawTextPlacesLinesInTheRectangle)
{
    struct Case
    {
        const char* name;
        RECT rect;
        UINT format;
        const char* text;
        std::vector<POINT> cells; // device top-left of each run
        int result;
    };
    const Case cases[] = {
        {"grid cell 0x24", {10, 5, 110, 35}, 0x24, "abc", {{10, 10}}, 25},
        {"centre bottom",
         {0, 0, 100, 50},
         DT_CENTER | DT_BOTTOM | DT_SINGLELINE,
         "ab",
         {{40, 30}},
         50},
        {"right", {0, 0, 100, 50}, DT_RIGHT, "ab\nc", {{80, 0}, {90, 20}}, 40},
        {"prefix", {0, 0, 100, 50}, 0, "&ab", {{0, 0}}, 20},
        {"ellipsis", {0, 0, 55, 20}, DT_END_ELLIPSIS | DT_SINGLELINE, "abcdefgh", {{0, 0}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFixture f;
        RECT r = c.rect;
        EXPECT_EQ(f.dc.DrawText(c.text, -1, &r, c.format), c.result);
        std::vector<const RecordedItem*> runs = f.dc.GetRecording()->ItemsOf("DrawText");
        std::vector<const RecordedItem*> texts;
        for (auto* it : runs)
            if (it->kind == RecordedItem::Kind::Text)
                texts.push_back(it);
        ASSERT_EQ(texts.size(), c.cells.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->x, c.cells[i].x);
            EXPECT_EQ(texts[i]->y, c.cells[i].y);
            // clipped to the rectangle unless DT_NOCLIP
            ASSERT_TRUE(texts[i]->hasClip);
            EXPECT_EQ(texts[i]->clip.Bounds().left, c.rect.left);
            EXPECT_EQ(texts[i]->clip.Bounds().bottom, c.rect.bottom);
        }
        EXPECT_EQ(r.left, c.rect.left); // drawing leaves the rectangle alone
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
    // the prefix underline is a fill under the first glyph
    RecordingFixture f;
    RECT r{0, 0, 100, 50};
    f.dc.DrawText("&ab", -1, &r, 0);
    const RecordedItem& u = f.Last();
    EXPECT_EQ(u.kind, RecordedItem::Kind::FillRect);
    EXPECT_EQ(u.rect.left, 0);
    EXPECT_EQ(u.rect.right, 10);
    EXPECT_EQ(u.rect.top, 17);
    // DT_NOCLIP leaves the clip as it is
    RecordingFixture g;
    r = RECT{0, 0, 10, 10};
    g.dc.DrawText("abc", 3, &r, DT_NOCLIP);
    EXPECT_FALSE(g.Last().hasClip);
}

TEST(DCText, DrawTextCalcRectInEveryDirectionOfTheAxes)
{
    RecordingFixture f;
    RECT r{10, 20, 11, 21};
    EXPECT_EQ(f.dc.DrawText("abc\nde", -1, &r, DT_CALCRECT), 40);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_TRUE(f.Items().empty()); // measuring draws nothing

    // y-up: 2 units per pixel, the rectangle's top is its larger y
    f.YUp();
    r = RECT{100, 1100, 500, 900};
    // the 20-unit font is 10 px high with advances of 5 px
    EXPECT_EQ(f.dc.DrawText(CString("abc"), &r, DT_CALCRECT | DT_SINGLELINE), 20);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 1100);
    EXPECT_EQ(r.right, 130);
    EXPECT_EQ(r.bottom, 1080);
    // drawing there: the text hangs down from the top edge on the device
    r = RECT{100, 1100, 500, 900};
    f.dc.DrawText(CString("abc"), &r, DT_SINGLELINE);
    EXPECT_EQ(f.Last().x, 50);
    EXPECT_EQ(f.Last().y, 50);
}

TEST(DCText, FaceNamesAndStockFonts)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(100, 100));
    CString face;
    dc.GetTextFace(face);
    EXPECT_EQ(face, CString("System")); // a new context has the system font
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont arial;
    arial.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&arial);
    char buf[32];
    EXPECT_EQ(dc.GetTextFace(sizeof buf, buf), 6);
    EXPECT_STREQ(buf, "Arial");
    EXPECT_EQ(dc.GetTextFace(3, buf), 3);
    EXPECT_STREQ(buf, "Ar");
    EXPECT_EQ(dc.GetTextFace(0, nullptr), 6);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    dc.SelectObject(old);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.GetTextFace(face);
    EXPECT_EQ(face, CString("MS Sans Serif"));
}

TEST(DCText, MeasuringUsesTheAttributeSideAndDrawingTheOutput)
{
    CDC out, attr;
    ASSERT_TRUE(out.CreateRecordingDC(200, 200));
    ASSERT_TRUE(attr.CreateRecordingDC(200, 200));
    LOGFONT big = Synthetic(40), small = Synthetic(10);
    CFont fb, fs;
    fb.CreateFontIndirect(&big);
    fs.CreateFontIndirect(&small);
    ::SelectObject(out.m_hDC, fs.m_hObject);
    ::SelectObject(attr.m_hDC, fb.m_hObject);
    CDC split;
    split.m_hDC = out.m_hDC;
    split.m_hAttribDC = attr.m_hDC;
    EXPECT_EQ(split.GetTextExtent("ab", 2), CSize(40, 40));
    EXPECT_EQ(split.GetOutputTextExtent("ab", 2), CSize(10, 10));
    TEXTMETRIC tm{};
    split.GetOutputTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 10);
    split.TextOut(0, 0, "ab", 2);
    EXPECT_EQ(out.GetRecording()->Items().size(), 1u);
    EXPECT_TRUE(attr.GetRecording()->Items().empty());
    split.m_hDC = split.m_hAttribDC = nullptr; // not split's to delete
    ::SelectObject(out.m_hDC, GetStockObject(SYSTEM_FONT));
    ::SelectObject(attr.m_hDC, GetStockObject(SYSTEM_FONT));
}

TEST(DCText, BadInputIsHarmless)
{
    RecordingFixture f;
    EXPECT_FALSE(f.dc.TextOut(0, 0, nullptr, 3));
    EXPECT_FALSE(f.dc.TextOut(0, 0, "abc", -1));
    EXPECT_TRUE(f.dc.TextOut(0, 0, "", 0));
    EXPECT_TRUE(f.Items().empty());
    // far away or beyond the surface: nothing reaches it
    for (int v : {INT32_MAX, INT32_MIN, 1 << 30, -(1 << 30)}) {
        EXPECT_TRUE(f.dc.TextOut(v, v, "abc", 3));
        EXPECT_TRUE(f.dc.TextOut(v, 10, "abc", 3));
    }
    EXPECT_TRUE(f.Items().empty());
    RECT far{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    f.dc.DrawText("abc", 3, &far, DT_CALCRECT);
    f.dc.DrawText("abc", 3, &far, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(f.dc.DrawText("abc", 3, nullptr, 0), 0);
    EXPECT_EQ(f.dc.DrawText(nullptr, 3, &far, 0), 0);
    CSize none = f.dc.GetTextExtent(nullptr, 0);
    EXPECT_EQ(none.cx, 0);
    EXPECT_FALSE(f.dc.GetTextMetrics(nullptr));
    SIZE s;
    EXPECT_FALSE(GetTextExtentPoint32(nullptr, "a", 1, &s));
    EXPECT_FALSE(GetTextExtentPoint32(f.dc.m_hDC, "a", 1, nullptr));

    // absurd font sizes and a font deleted while selected
    for (LONG h : {INT32_MIN, INT32_MAX, 0}) {
        LOGFONT lf = Synthetic(h);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = f.dc.SelectObject(&font);
        font.DeleteObject();
        EXPECT_TRUE(f.dc.TextOut(10, 10, "abc", 3));
        TEXTMETRIC tm{};
        EXPECT_TRUE(f.dc.GetTextMetrics(&tm));
        EXPECT_GT(tm.tmHeight, 0);
        f.dc.SelectObject(old);
    }
    // mapping that makes a font tiny still gives a font of a pixel
    f.dc.SetMapMode(MM_ANISOTROPIC);
    f.dc.SetWindowExt(1000000, 1000000);
    f.dc.SetViewportExt(1, 1);
    TEXTMETRIC tm{};
    f.dc.GetTextMetrics(&tm);
    EXPECT_GT(tm.tmHeight, 0);
}

TEST(DCText, ImageTextIsDrawnWhereItIsMeasured)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(200, 100));
    LOGFONT lf = Synthetic(20);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkColor(0x00FF00);
    dc.SetBkMode(OPAQUE);
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.TextOut(100, 50, "ab", 2); // cell (90, 30) - (110, 50)
    EXPECT_EQ(dc.GetPixel(90, 30), 0x00FF00u);
    EXPECT_EQ(dc.GetPixel(109, 49), 0x00FF00u);
    EXPECT_EQ(dc.GetPixel(89, 40), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(110, 40), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(100, 50), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(91, 34), 0x000000u); // the first box's corner
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(100, 90, "  ", 2);
    EXPECT_EQ(dc.GetPixel(95, 80), 0xFFFFFFu);
    // a clip region limits text like everything else
    dc.IntersectClipRect(0, 0, 100, 100);
    dc.SetBkMode(OPAQUE);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(90, 60, "ab", 2);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(95, 65), 0x00FF00u);
    EXPECT_EQ(dc.GetPixel(105, 65), 0xFFFFFFu);
    dc.SelectObject(old);
}

TEST(DCText, HandleFormsDrawThroughTheContext)
{
    RecordingFixture f;
    HDC h = f.dc.GetSafeHdc();
    EXPECT_TRUE(::TextOutA(h, 5, 6, "ab", 2));
    EXPECT_EQ(f.Last().op, "TextOut");
    EXPECT_EQ(f.Last().x, 5);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(::DrawTextA(h, "abc", -1, &r, DT_CALCRECT | DT_SINGLELINE), 20);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(::DrawText(h, "abc", 3, &r, DT_SINGLELINE), 20);
    // ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED clips the run to it
    f.dc.SetBkColor(RGB(1, 2, 3));
    RECT box{10, 10, 25, 40};
    EXPECT_TRUE(::ExtTextOutA(h, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &box, "abc", 3, nullptr));
    const auto& items = f.Items();
    ASSERT_GE(items.size(), 2u);
    const RecordedItem& fill = items[items.size() - 2];
    EXPECT_EQ(fill.kind, RecordedItem::Kind::FillRect);
    EXPECT_EQ(fill.brush.color, RGB(1, 2, 3));
    EXPECT_EQ(fill.rect.right, 25);
    EXPECT_EQ(f.Last().op, "ExtTextOut");
    ASSERT_TRUE(f.Last().hasClip);
    EXPECT_EQ(f.Last().clip.Bounds().right, 25);
    // the context is still the fixture's after the borrowed calls
    EXPECT_EQ(f.dc.GetSafeHdc(), h);
    EXPECT_TRUE(f.dc.TextOut(0, 0, "x", 1));
    // unknown handles
    EXPECT_FALSE(::TextOut(nullptr, 0, 0, "a", 1));
    EXPECT_FALSE(::TextOut(reinterpret_cast<HDC>(&r), 0, 0, "a", 1));
    EXPECT_EQ(::DrawText(nullptr, "a", 1, &r, 0), 0);
    EXPECT_FALSE(::ExtTextOut(nullptr, 0, 0, 0, nullptr, "a", 1, nullptr));
}
