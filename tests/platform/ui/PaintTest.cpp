// Painting into the backing surface: update regions, erasing, children clipped to their
// rectangles, client and paint contexts, scrolling of window contents.
#include "UiTesting.h"

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/FrameWnd.h>

using namespace uitest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Fills its client area with one colour and remembers what it was asked to paint.
class Solid : public CWnd
{
public:
    explicit Solid(COLORREF c) : color(c) {}
    COLORREF color;
    int paints = 0;
    CRect lastPaint;
    CRect lastClip;
    BOOL lastErase = TRUE;
    void OnPaint() override
    {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        dc.GetClipBox(&lastClip);
        lastErase = dc.m_ps.fErase;
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, color);
    }
};

class PaintTest : public UiTest
{
};

TEST_F(PaintTest, ChildrenPaintOverTheirParentAndStayInsideTheirRectangles)
{
    Solid top(kRed);
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    Solid child(kBlue);
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 10, 40, 30), &top, 1));
    // A grandchild sticking out of its parent is cut at the parent's edge.
    Solid grand(RGB(0, 255, 0));
    ASSERT_TRUE(grand.Create(nullptr, nullptr, WS_VISIBLE, CRect(20, 10, 80, 60), &child, 2));
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&top, 5, 5), kRed);
    EXPECT_EQ(InputDriver::PixelShown(&top, 12, 12), kBlue);
    EXPECT_EQ(InputDriver::PixelShown(&top, 35, 25), RGB(0, 255, 0));
    EXPECT_EQ(InputDriver::PixelShown(&top, 45, 25),
              kRed); // outside the child: the grandchild was clipped
    EXPECT_EQ(InputDriver::PixelShown(&top, 35, 35), kRed);
    // Repainting the parent repaints the child over it (the parent does not clip children).
    top.Invalidate();
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&top, 12, 12), kBlue);
    top.DestroyWindow();
}

TEST_F(PaintTest, ClipChildrenKeepsAParentOffItsChildren)
{
    Solid top(kRed);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 60, 60,
                             nullptr, nullptr));
    Solid child(kBlue);
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 10, 30, 30), &top, 1));
    input.Pump();
    int childPaints = child.paints;
    top.color = RGB(0, 0, 0);
    top.Invalidate();
    input.Pump();
    EXPECT_EQ(child.paints, childPaints); // not asked again
    EXPECT_EQ(InputDriver::PixelShown(&top, 15, 15), kBlue);
    EXPECT_EQ(InputDriver::PixelShown(&top, 5, 5), RGB(0, 0, 0));
    top.DestroyWindow();
}

TEST_F(PaintTest, InvalidRectanglesMergeIntoOneUpdateRectanglePaintedOnce)
{
    Solid w(kRed);
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    input.Pump();
    int paints = w.paints;
    CRect a(10, 10, 20, 20), b(50, 30, 60, 40);
    w.InvalidateRect(&a, FALSE);
    w.InvalidateRect(&b, FALSE);
    CRect update;
    EXPECT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(10, 10, 60, 40));
    input.Pump();
    EXPECT_EQ(w.paints, paints + 1);
    EXPECT_EQ(w.lastPaint, CRect(10, 10, 60, 40));
    EXPECT_FALSE(w.GetUpdateRect(&update));
    // Outside the client area nothing is invalid; ValidateRect takes a part back.
    CRect outside(300, 300, 400, 400);
    w.InvalidateRect(&outside);
    EXPECT_FALSE(w.GetUpdateRect(&update));
    w.Invalidate();
    CRect left(0, 0, 100, 100);
    w.ValidateRect(&left);
    EXPECT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(100, 0, 200, 100));
    input.Pump();
    w.DestroyWindow();
}

TEST_F(PaintTest, PaintDrawsOnlyInsideTheUpdateRegion)
{
    Solid w(kRed);
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    input.Pump();
    w.color = kBlue;
    CRect part(0, 0, 50, 100);
    w.InvalidateRect(&part, FALSE);
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&w, 10, 10), kBlue);
    EXPECT_EQ(InputDriver::PixelShown(&w, 60, 10), kRed);
    EXPECT_EQ(w.lastClip, part); // the clip box is the update rectangle
    w.DestroyWindow();
}

TEST_F(PaintTest, ErasingUsesTheWindowColourUnlessTheHandlerDoesItAndReportsIt)
{
    struct NoErase : Solid
    {
        NoErase() : Solid(kRed) {}
        BOOL OnEraseBkgnd(CDC*) override { return FALSE; }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    input.Pump();
    EXPECT_TRUE(w.lastErase); // not erased: the painter is told
    Solid v(kRed);
    ASSERT_TRUE(v.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    input.Pump();
    EXPECT_FALSE(v.lastErase);
    // The default erase paints the window colour.
    struct Blank : CWnd
    {
    } blank;
    ASSERT_TRUE(
        blank.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&blank, 20, 20), ::GetSysColor(COLOR_WINDOW));
    w.DestroyWindow();
    v.DestroyWindow();
    blank.DestroyWindow();
}

// The default erase uses the window class's background brush: a system colour given as its
// index plus one, a brush of the program's own, the face colour of the dialog class, and the
// window colour for a class without a brush. Classes alike but for the brush stay apart.
TEST_F(PaintTest, ErasingUsesTheWindowClassBackground)
{
    CBrush own;
    ASSERT_TRUE(own.CreateSolidBrush(RGB(10, 20, 30)));
    auto sys = [](int n) { return reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(n + 1)); };
    struct Case
    {
        const char* what;
        LPCTSTR cls;
        COLORREF expected;
    } cases[] = {
        {"no brush", AfxRegisterWndClass(0), ::GetSysColor(COLOR_WINDOW)},
        {"face", AfxRegisterWndClass(0, nullptr, sys(COLOR_BTNFACE)), ::GetSysColor(COLOR_BTNFACE)},
        {"highlight", AfxRegisterWndClass(0, nullptr, sys(COLOR_HIGHLIGHT)),
         ::GetSysColor(COLOR_HIGHLIGHT)},
        {"own brush", AfxRegisterWndClass(0, nullptr, own), RGB(10, 20, 30)},
        {"dialog class", WC_DIALOG, ::GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd w;
        ASSERT_TRUE(
            w.CreateEx(0, c.cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
        input.Pump();
        EXPECT_EQ(InputDriver::PixelShown(&w, 20, 20), c.expected);
        w.DestroyWindow();
    }
}

// A window lower in the z-order repainting on its own (or drawing through a client context)
// must not cover a sibling above it when it clips its siblings, nor ever a floating sibling
// (WS_EX_TOPMOST: an open drop-down list or menu), also when the one painting is a
// grandchild; a plain lower sibling paints over a plain upper one, as classic.
TEST_F(PaintTest, LowerSiblingsDoNotPaintOverClippedOrFloatingOnes)
{
    struct Case
    {
        const char* what;
        DWORD lowerStyle;
        DWORD upperExStyle;
        bool grandchild; // the painter is a child of the lower sibling
        COLORREF overlap;
    } cases[] = {
        {"floating upper", 0, WS_EX_TOPMOST, false, kBlue},
        {"lower clips siblings", WS_CLIPSIBLINGS, 0, false, kBlue},
        {"grandchild under floating", 0, WS_EX_TOPMOST, true, kBlue},
        {"plain over plain", 0, 0, false, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Solid top(RGB(255, 255, 255));
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 100, nullptr, nullptr));
        Solid lower(kRed);
        ASSERT_TRUE(lower.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | c.lowerStyle,
                                 CRect(10, 10, 70, 70), &top, 1));
        Solid inner(kRed);
        if (c.grandchild) {
            ASSERT_TRUE(inner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 60),
                                     &lower, 3));
        }
        Solid upper(kBlue);
        ASSERT_TRUE(upper.CreateEx(c.upperExStyle, nullptr, "", WS_CHILD | WS_VISIBLE, 40, 40, 60,
                                   50, top.m_hWnd, reinterpret_cast<HMENU>(2)));
        upper.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        input.Pump();
        ASSERT_EQ(InputDriver::PixelShown(&top, 50, 50), kBlue);
        CWnd& painter = c.grandchild ? static_cast<CWnd&>(inner) : lower;
        painter.Invalidate();
        painter.UpdateWindow();
        EXPECT_EQ(InputDriver::PixelShown(&top, 50, 50), c.overlap) << "painting";
        EXPECT_EQ(InputDriver::PixelShown(&top, 20, 20), kRed); // its own part is painted
        {
            CClientDC dc(&painter);
            dc.FillSolidRect(0, 0, 60, 60, kRed);
        }
        EXPECT_EQ(InputDriver::PixelShown(&top, 52, 52), c.overlap) << "client context";
        if (c.upperExStyle & WS_EX_TOPMOST) {
            // Bringing the lower one to the top leaves the floating one above it.
            lower.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            input.Pump();
            POINT p{50, 50};
            top.ClientToScreen(&p);
            EXPECT_EQ(::WindowFromPoint(p), upper.m_hWnd);
            EXPECT_EQ(InputDriver::PixelShown(&top, 50, 50), kBlue);
        }
        top.DestroyWindow();
    }
}

TEST_F(PaintTest, ClientContextDrawsAtOnceAndUpdateWindowPaintsWithoutTheQueue)
{
    Solid w(kRed);
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(InputDriver::PixelShown(&w, 1, 1), kRed);
    {
        CClientDC dc(&w);
        dc.SetPixel(3, 4, kBlue);
    }
    EXPECT_EQ(InputDriver::PixelShown(&w, 3, 4), kBlue);
    CDC* pDC = w.GetDC();
    ASSERT_NE(pDC, nullptr);
    pDC->SetPixel(5, 5, kBlue);
    EXPECT_EQ(w.ReleaseDC(pDC), 1);
    EXPECT_EQ(InputDriver::PixelShown(&w, 5, 5), kBlue);
    w.DestroyWindow();
}

TEST_F(PaintTest, ContextsOfHiddenOrDestroyedWindowsMeasureButDrawNothing)
{
    Solid top(kRed);
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    input.Pump();
    Solid hidden(kBlue);
    ASSERT_TRUE(hidden.Create(nullptr, nullptr, 0, CRect(0, 0, 20, 20), &top, 1));
    {
        CClientDC dc(&hidden);
        dc.FillSolidRect(0, 0, 20, 20, kBlue);
        EXPECT_GT(dc.GetTextExtent("abc", 3).cx, 0);
    }
    EXPECT_EQ(InputDriver::PixelShown(&top, 5, 5), kRed);
    hidden.DestroyWindow();
    {
        CClientDC dc(&hidden); // no window any more
        dc.FillSolidRect(0, 0, 20, 20, kBlue);
    }
    EXPECT_EQ(InputDriver::PixelShown(&top, 5, 5), kRed);
    top.DestroyWindow();
}

// Paints rows of colours offset by a scroll position, like a document view.
class Stripes : public CWnd
{
public:
    int offset = 0;
    int paints = 0;
    CRect lastPaint;
    static COLORREF Row(int y) { return (y / 10) % 2 ? kRed : kBlue; }
    void OnPaint() override
    {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        CRect rc;
        GetClientRect(&rc);
        for (int y = 0; y < rc.Height(); ++y)
            dc.FillSolidRect(0, y, rc.Width(), 1, Row(y + offset));
    }
};

TEST_F(PaintTest, ScrollWindowMovesPixelsAndRepaintsOnlyTheUncoveredStrip)
{
    Stripes w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 100, nullptr, nullptr));
    input.Pump();
    w.offset = 25;
    w.ScrollWindow(0, -25);
    CRect update;
    ASSERT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(0, 75, 40, 100));
    input.Pump();
    EXPECT_EQ(w.lastPaint, CRect(0, 75, 40, 100));
    for (int y = 0; y < 100; y += 7)
        EXPECT_EQ(InputDriver::PixelShown(&w, 20, y), Stripes::Row(y + 25)) << y;
    // Scrolling back within a clip rectangle leaves the rest alone.
    w.offset = 15;
    CRect clip(0, 20, 40, 100);
    w.ScrollWindow(0, 10, &clip, &clip);
    ASSERT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(0, 20, 40, 30));
    w.ValidateRect(nullptr);
    EXPECT_EQ(InputDriver::PixelShown(&w, 20, 5),
              Stripes::Row(5 + 25)); // outside the clip: unchanged
    EXPECT_EQ(InputDriver::PixelShown(&w, 20, 45), Stripes::Row(45 + 15));
    // A part scrolled without a clip rectangle may cover what lies beyond it.
    input.Pump();
    COLORREF was = InputDriver::PixelShown(&w, 20, 45);
    CRect part(0, 0, 40, 50);
    w.ScrollWindow(0, 10, &part, nullptr);
    ASSERT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(0, 0, 40, 10));
    EXPECT_EQ(InputDriver::PixelShown(&w, 20, 55), was);
    w.ValidateRect(nullptr);
    w.DestroyWindow();
}

// A floating sibling above the scrolled window (a drop-down list, say) keeps its pixels, and
// what lay under it is painted afresh instead of being dragged along.
TEST_F(PaintTest, ScrollWindowLeavesAFloatingSiblingAboveAlone)
{
    Solid top(RGB(128, 128, 128));
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 100, nullptr, nullptr));
    Stripes w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 40, 100), &top, 1));
    constexpr COLORREF kGreen = RGB(0, 255, 0);
    Solid floating(kGreen);
    ASSERT_TRUE(floating.CreateEx(WS_EX_TOPMOST, nullptr, "", WS_CHILD | WS_VISIBLE, 10, 30, 30, 20,
                                  top.m_hWnd, nullptr));
    floating.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    input.Pump();
    ASSERT_EQ(InputDriver::PixelShown(&top, 15, 35), kGreen);
    const int floatPaints = floating.paints;
    w.offset = 25;
    w.ScrollWindow(0, -25);
    input.Pump();
    EXPECT_EQ(floating.paints, floatPaints); // nothing of it was touched
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 40; x += 3) {
            const bool under = x >= 10 && x < 40 && y >= 30 && y < 50;
            ASSERT_EQ(InputDriver::PixelShown(&top, x, y), under ? kGreen : Stripes::Row(y + 25))
                << x << "," << y;
        }
    top.DestroyWindow();
}

TEST_F(PaintTest, MovingAChildRepaintsWhereItWasAndWhereItGoes)
{
    Solid top(kRed);
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    Solid child(kBlue);
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), &top, 1));
    input.Pump();
    child.MoveWindow(50, 50, 20, 20);
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&top, 5, 5), kRed);
    EXPECT_EQ(InputDriver::PixelShown(&top, 55, 55), kBlue);
    child.ShowWindow(SW_HIDE);
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&top, 55, 55), kRed);
    top.DestroyWindow();
}

TEST_F(PaintTest, SeparateInvalidAreasRepaintOnlyTheirOwnPixels)
{
    Solid w(kRed);
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    input.Pump();
    ASSERT_EQ(InputDriver::PixelShown(&w, 100, 50), kRed);
    w.color = kBlue;
    CRect left(0, 0, 10, 10), right(190, 90, 200, 100);
    w.InvalidateRect(&left, FALSE);
    w.InvalidateRect(&right, FALSE);
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(w.GetUpdateRgn(&update), COMPLEXREGION);
    EXPECT_FALSE(update.PtInRegion(100, 50)); // the gap between them is not part of it
    EXPECT_TRUE(update.PtInRegion(5, 5));
    EXPECT_TRUE(update.PtInRegion(195, 95));
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(w.lastPaint, CRect(0, 0, 200, 100)); // rcPaint: the box around both
    EXPECT_EQ(InputDriver::PixelShown(&w, 5, 5), kBlue);
    EXPECT_EQ(InputDriver::PixelShown(&w, 195, 95), kBlue);
    EXPECT_EQ(InputDriver::PixelShown(&w, 100, 50), kRed); // painted nowhere between
    EXPECT_EQ(InputDriver::PixelShown(&w, 15, 5), kRed);
    EXPECT_EQ(w.GetUpdateRgn(&update), NULLREGION);

    // Regions in, regions out: ValidateRgn takes a part back, InvalidateRgn adds a region.
    CRgn band, hole;
    band.CreateRectRgn(0, 40, 200, 60);
    hole.CreateRectRgn(90, 40, 110, 60);
    w.color = kBlue;
    w.InvalidateRgn(&band, FALSE);
    w.ValidateRgn(&hole);
    w.UpdateWindow();
    EXPECT_EQ(InputDriver::PixelShown(&w, 50, 50), kBlue);
    EXPECT_EQ(InputDriver::PixelShown(&w, 100, 50), kRed);
    EXPECT_EQ(InputDriver::PixelShown(&w, 50, 20), kRed);
    w.DestroyWindow();
}

// Windows bigger than a backing surface can be: size, backing store and paint agree, and a
// paint validates the window for good.
TEST_F(PaintTest, AWindowBeyondTheLargestSurfacePaintsOnce)
{
    struct Case
    {
        int cx, cy;
    };
    for (Case c : {Case{40000, 50}, Case{50, 40000}, Case{32768, 40}}) {
        Solid w(kBlue);
        ASSERT_TRUE(
            w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, c.cx, c.cy, nullptr, nullptr));
        input.Pump();
        EXPECT_EQ(w.paints, 1) << c.cx << "x" << c.cy;
        CRect inv;
        EXPECT_FALSE(w.GetUpdateRect(&inv)) << c.cx << "x" << c.cy;
        EXPECT_EQ(InputDriver::PixelShown(&w, 10, 10), kBlue);
        w.DestroyWindow();
    }
}

} // namespace
