// The painter of the classic look: which system colour lands on which pixel.
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/ClassicLook.h>

#include <gtest/gtest.h>

namespace {

using vrk::ui::ClassicLook;

// Paints into a small off-screen image and reads single pixels back, comparing them with the
// current system colours, so the checks follow whatever colour scheme is active. The fixture fills
// the image with a marker colour first, which lets a test tell an untouched pixel from a painted
// one. The table-driven tests call SetUp again for each case to start from that clean image, while
// the last test paints its marks over one another on purpose.
COLORREF Sys(int n)
{
    return ::GetSysColor(n);
}

class ClassicLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs more than once on the same fixture, so the previous DC has to go before a new
        // image is created.
        dc.DeleteDC();
        ASSERT_TRUE(dc.CreateImageDC(60, 40));
        CRect all(0, 0, 60, 40);
        dc.FillSolidRect(&all, RGB(1, 2, 3)); // a colour the painter never uses
    }
    CDC dc;
};

TEST_F(ClassicLookTest, FramesPutTheirTwoLayersWhereTheClassicLookHasThem)
{
    struct Case
    {
        const char* name;
        void (*draw)(CDC&, CRect&);
        // The colour index of each layer's top and left edges (TL) and its bottom and right edges
        // (BR).
        int outerTL, outerBR, innerTL, innerBR;
    };
    const Case cases[] = {
        {"raised", &ClassicLook::RaisedFrame, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT,
         COLOR_BTNSHADOW},
        {"sunken", &ClassicLook::SunkenFrame, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,
         COLOR_3DLIGHT},
        {"etched", &ClassicLook::EtchedFrame, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
         COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    };
    for (const Case& c : cases) {
        SetUp();
        // The frame functions shrink the rectangle they are given, so each case needs a fresh one.
        // Two layers take two pixels from each side: left 10 becomes 12 and right 30 becomes 28.
        CRect r(10, 10, 30, 25);
        c.draw(dc, r);
        EXPECT_EQ(r, CRect(12, 12, 28, 23)) << c.name; // what the frame encloses
        EXPECT_EQ(dc.GetPixel(15, 10), Sys(c.outerTL)) << c.name;
        EXPECT_EQ(dc.GetPixel(10, 15), Sys(c.outerTL)) << c.name;
        // Right and bottom are exclusive, so the outer layer's last column is 29 and its last row
        // 24; the inner layer's last column is 28.
        EXPECT_EQ(dc.GetPixel(29, 15), Sys(c.outerBR)) << c.name;
        EXPECT_EQ(dc.GetPixel(15, 24), Sys(c.outerBR)) << c.name;
        EXPECT_EQ(dc.GetPixel(15, 11), Sys(c.innerTL)) << c.name;
        EXPECT_EQ(dc.GetPixel(28, 15), Sys(c.innerBR)) << c.name;
        EXPECT_EQ(dc.GetPixel(15, 15), RGB(1, 2, 3)) << c.name; // the inside is left alone
    }
}

TEST_F(ClassicLookTest, PushButtonStatesChangeFrameFocusAndLabel)
{
    struct Case
    {
        UINT state;
        COLORREF corner; // (0, 0)
        // A default button has a one-pixel border outside its frame, so the colour found at (0, 0)
        // on a plain button is found here instead.
        COLORREF second; // (1, 1)
        bool focusDots;  // the focus rectangle's dotted line is there
    };
    const Case cases[] = {
        {ClassicLook::kNormal, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DLIGHT), false},
        {ClassicLook::kPressed, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNFACE), false},
        {ClassicLook::kDefault | ClassicLook::kFocused, Sys(COLOR_WINDOWFRAME),
         Sys(COLOR_BTNHIGHLIGHT), true},
        {ClassicLook::kDefault | ClassicLook::kFocused | ClassicLook::kPressed,
         Sys(COLOR_WINDOWFRAME), Sys(COLOR_BTNSHADOW), true},
        {ClassicLook::kFocused | ClassicLook::kDisabled, Sys(COLOR_BTNHIGHLIGHT),
         Sys(COLOR_3DLIGHT), false}, // a disabled button shows no focus
    };
    for (const Case& c : cases) {
        SetUp();
        CRect b(0, 0, 50, 23);
        ClassicLook::PushButton(dc, b, c.state, nullptr);
        EXPECT_EQ(dc.GetPixel(0, 0), c.corner) << c.state;
        EXPECT_EQ(dc.GetPixel(1, 1), c.second) << c.state;
        int dots = 0;
        // Counts along a whole row because a dotted line leaves gaps. The row is 3, or 4 when the
        // default border pushes everything in by one. Without focus, all 40 pixels must have the
        // face colour.
        for (int x = 5; x < 45; ++x)
            dots += dc.GetPixel(x, (c.state & ClassicLook::kDefault) ? 4 : 3) != Sys(COLOR_BTNFACE);
        EXPECT_EQ(dots > 0, c.focusDots) << c.state;
    }
    // The label moves one pixel down and right while pressed.
    CRect b(0, 0, 50, 23);
    EXPECT_EQ(ClassicLook::PushButtonLabel(b, ClassicLook::kPressed).TopLeft(), CPoint(3, 3));
    EXPECT_EQ(ClassicLook::PushButtonLabel(b, 0).TopLeft(), CPoint(2, 2));
}

TEST_F(ClassicLookTest, DisabledTextIsEmbossedAndMarksShowTheirState)
{
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    auto count = [&](COLORREF color, const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += dc.GetPixel(x, y) == color;
        return n;
    };
    CRect t(0, 0, 60, 20);
    ClassicLook::Text(dc, "Wg", t, DT_LEFT | DT_SINGLELINE, false);
    EXPECT_GT(count(Sys(COLOR_GRAYTEXT), t), 0);
    EXPECT_GT(count(Sys(COLOR_BTNHIGHLIGHT), t), 0);
    EXPECT_EQ(count(Sys(COLOR_BTNTEXT), t), 0);
    dc.SelectObject(old);

    CRect box(20, 20, 33, 33);
    // The box less two pixels on each side, 9 by 9, so that its edge is not counted as part of the
    // mark.
    CRect inside(22, 22, 31, 31);
    ClassicLook::CheckMark(dc, box, 0, true, false);
    EXPECT_EQ(count(Sys(COLOR_WINDOWTEXT), inside), 0);
    EXPECT_EQ(dc.GetPixel(26, 26), Sys(COLOR_WINDOW));
    ClassicLook::CheckMark(dc, box, 1, true, false);
    EXPECT_GT(count(Sys(COLOR_WINDOWTEXT), inside), 10);
    // The box still holds the tick from the call before, so the zero count below also proves that
    // each call repaints the inside.
    ClassicLook::CheckMark(dc, box, 2, true, false); // indeterminate: grey
    EXPECT_EQ(count(Sys(COLOR_WINDOWTEXT), inside), 0);
    EXPECT_GT(count(Sys(COLOR_BTNSHADOW), inside), 10);

    CRect radio(40, 20, 52, 32);
    ClassicLook::RadioMark(dc, radio, false, true, false);
    EXPECT_EQ(dc.GetPixel(46, 26), Sys(COLOR_WINDOW));
    ClassicLook::RadioMark(dc, radio, true, true, false);
    // (46, 26) is the middle of the 12-pixel square starting at (40, 20), where the dot lies; (43,
    // 24) below is inside the circle but off the dot.
    EXPECT_EQ(dc.GetPixel(46, 26), Sys(COLOR_WINDOWTEXT));
    ClassicLook::RadioMark(dc, radio, true, false, false);
    EXPECT_EQ(dc.GetPixel(46, 26), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.GetPixel(43, 24), Sys(COLOR_BTNFACE)); // disabled: the face inside
}

} // namespace
