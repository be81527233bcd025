// The fixed system colour scheme, the replaceable beep, window contexts
// without a window system, and the host recipe of an image drawn the classic way.
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/PaintDC.h>

#include <gtest/gtest.h>

#include <vector>

TEST(SystemColours, TheClassicSchemeAndItsBrushes)
{
    struct Case
    {
        int index;
        COLORREF value;
    };
    // The last four rows are indices without a colour: a hole in the numbering, a negative one and
    // two past the end. They give 0, which is also the value of black, so GetSysColor alone cannot
    // tell an unknown index from COLOR_WINDOWTEXT.
    const Case cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {25, 0},
        {-1, 0},
        {31, 0},
        {1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
    // The numbers the library's records use directly.
    EXPECT_EQ(COLOR_WINDOW, 5);
    EXPECT_EQ(COLOR_WINDOWTEXT, 8);
    EXPECT_EQ(COLOR_HIGHLIGHT, 13);
    EXPECT_EQ(COLOR_HIGHLIGHTTEXT, 14);

    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_NE(window, nullptr);
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(window, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(window)); // a stock brush: harmless, it stays
    // The same handle comes back after DeleteObject, and the next line shows that it can still be
    // read. Callers may therefore delete a system colour brush without spoiling it for others.
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), window);
    EXPECT_EQ(GetObject(window, sizeof lb, &lb), static_cast<int>(sizeof lb));
    // Unlike the colour, the brush does tell an unknown index apart: it is null.
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    CBrush face;
    EXPECT_TRUE(face.CreateSysColorBrush(COLOR_BTNFACE));
    face.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

TEST(SystemServices, MessageBeepIsSilentUntilAHandlerRecordsIt)
{
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF)); // silent by default
    std::vector<UINT> beeps;
    // Installing a handler hands back the one before it. The lambda refers to the local vector, so
    // it must be taken out again before this test returns.
    vrk::gdi::BeepHandler previous =
        vrk::gdi::SetBeepHandler([&](UINT type) { beeps.push_back(type); });
    EXPECT_FALSE(static_cast<bool>(previous));
    MessageBeep(0xFFFFFFFF);
    MessageBeep(0x10);
    EXPECT_EQ(beeps, (std::vector<UINT>{0xFFFFFFFF, 0x10}));
    // Putting back the empty handler restores the silent default. The call after it must not reach
    // the vector, which stays at two entries.
    vrk::gdi::BeepHandler mine = vrk::gdi::SetBeepHandler(previous);
    EXPECT_TRUE(static_cast<bool>(mine));
    MessageBeep(0);
    EXPECT_EQ(beeps.size(), 2u);
}

TEST(SystemServices, WindowContextsWithoutAWindowSystemAreLikeTheScreen)
{
    CClientDC client(nullptr);
    EXPECT_NE(client.GetSafeHdc(), nullptr);
    EXPECT_EQ(client.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(client.GetMapMode(), MM_TEXT);
    CPaintDC paint(nullptr);
    // The paint structure and the context object must name the same handle, since painting code
    // may use either.
    EXPECT_EQ(paint.m_ps.hdc, paint.GetSafeHdc());
    EXPECT_TRUE(paint.Rectangle(0, 0, 10, 10));
}

TEST(SystemServices, WindowHooksMakeAndReleaseTheContexts)
{
    // Being static, the counters can be changed by the hook lambdas without a capture.
    static int released = 0;
    static int ended = 0;
    vrk::gdi::WindowDCHooks hooks;
    hooks.getDC = [](CWnd*, BOOL, HWND* phWnd) {
        *phWnd = reinterpret_cast<HWND>(0x1234);
        // Each context made in a hook is deleted in its partner: getDC with releaseDC, beginPaint
        // with endPaint. Dropping either deletion would leave a context behind.
        return vrk::gdi::CreateScreenDC();
    };
    hooks.releaseDC = [](HWND, HDC hDC) {
        ++released;
        vrk::gdi::DeleteScreenDC(hDC);
    };
    hooks.beginPaint = [](CWnd*, PAINTSTRUCT* ps, HWND* phWnd) {
        *phWnd = reinterpret_cast<HWND>(0x1234);
        ps->rcPaint = RECT{1, 2, 3, 4};
        ps->hdc = vrk::gdi::CreateScreenDC();
        return ps->hdc;
    };
    hooks.endPaint = [](HWND, const PAINTSTRUCT* ps) {
        ++ended;
        vrk::gdi::DeleteScreenDC(ps->hdc);
    };
    vrk::gdi::WindowDCHooks old = vrk::gdi::SetWindowDCHooks(hooks);
    // The hooks ignore their window argument, so any address that is not null serves here; it must
    // not be used as a real window.
    auto* fakeWindow = reinterpret_cast<CWnd*>(&released);
    {
        // The inner block ends the lives of both contexts, and their destructors call the release
        // hooks. The counters can only be checked after it.
        CClientDC dc(fakeWindow);
        CPaintDC pdc(fakeWindow);
        // 3 is the right edge set in beginPaint, so the hook's rectangle has reached m_ps.
        EXPECT_EQ(pdc.m_ps.rcPaint.right, 3);
    }
    EXPECT_EQ(released, 1);
    EXPECT_EQ(ended, 1);
    // The hooks outlive the test unless replaced, so the earlier ones are put back for the tests
    // that follow.
    vrk::gdi::SetWindowDCHooks(old);
}

TEST(SystemServices, TheHostRecipeDrawsIntoACompatibleBitmap)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 800, 600));
    CBitmap* old = dc.SelectObject(&bmp);
    // The mode comes first because MM_TEXT ignores the extents. With those below, device x = x *
    // 800 / 1200 and device y = 600 - y * 600 / 1200, so y grows upwards from the bottom edge.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1200, 1200);
    dc.SetViewportExt(800, -600);
    dc.SetViewportOrg(0, 600);
    dc.SelectStockObject(BLACK_BRUSH);
    // Logical 600 is half of 1200 on both axes: the rectangle covers device columns 0 to 400 and
    // rows 300 to 600.
    dc.Rectangle(0, 600, 600, 0); // the bottom-left quarter
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
    // Logical (900, 900) is device (600, 150), outside the rectangle. Nothing was drawn there, so
    // white is what a new bitmap starts with.
    EXPECT_EQ(dc.GetPixel(900, 900), RGB(255, 255, 255));
    // The size is in pixels of the selected bitmap, untouched by the mapping.
    EXPECT_EQ(dc.GetDeviceSize(), CSize(800, 600));
    dc.SelectObject(old);
}
