/*
 * Builds each control part from small steps. Colours are read through GetSysColor at the moment of
 * drawing, and the calls share no state but the CDC they are handed. The frame methods shrink the
 * caller's rectangle as they draw, so whatever comes next lands inside the frame, while the
 * methods for whole parts take a const rectangle and work on copies. PushButton lays frame, bevel,
 * label and focus rectangle over the face in that order; ScrollBar puts ButtonFace and Arrow over
 * its shaft.
 */
#include <vrk07/platform/ui/ClassicLook.h>

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>

#include <algorithm>

namespace vrk::ui {

namespace {

COLORREF Sys(int n)
{
    return ::GetSysColor(n);
}

// Two one-pixel layers, outer then inner, each as Draw3dRect draws them.
void TwoLayers(CDC& dc, CRect& rect, int outerTL, int outerBR, int innerTL, int innerBR)
{
    // Below two pixels either way a layer has no room for both its edges. A 10 x 10 rectangle gets
    // both layers and comes back 6 x 6; a 3 x 3 one gets the outer layer alone and comes back 1 x
    // 1.
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    dc.Draw3dRect(&rect, Sys(outerTL), Sys(outerBR));
    rect.DeflateRect(1, 1);
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    dc.Draw3dRect(&rect, Sys(innerTL), Sys(innerBR));
    rect.DeflateRect(1, 1);
}

// Selects a pen and a brush of one colour for the scope.
class SolidScope
{
public:
    SolidScope(CDC& dc, COLORREF pen, COLORREF brush)
        : m_dc(dc), m_pen(PS_SOLID, 1, pen), m_brush(brush)
    {
        // SelectObject returns what was selected before, which the destructor needs to put back.
        m_oldPen = m_dc.SelectObject(&m_pen);
        m_oldBrush = m_dc.SelectObject(&m_brush);
    }
    ~SolidScope()
    {
        // This body runs before m_pen and m_brush are destroyed, so neither is deleted while still
        // selected.
        m_dc.SelectObject(m_oldPen);
        m_dc.SelectObject(m_oldBrush);
    }
    // A copy would put the old objects back a second time.
    SolidScope(const SolidScope&) = delete;
    SolidScope& operator=(const SolidScope&) = delete;

private:
    CDC& m_dc;
    CPen m_pen;
    CBrush m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
};

} // namespace

COLORREF ClassicLook::Color(int nIndex)
{
    return Sys(nIndex);
}

void ClassicLook::RaisedFrame(CDC& dc, CRect& rect)
{
    TwoLayers(dc, rect, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

void ClassicLook::SunkenFrame(CDC& dc, CRect& rect)
{
    TwoLayers(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void ClassicLook::EtchedFrame(CDC& dc, CRect& rect)
{
    // The inner layer reverses the outer one: a raised edge within a sunken one reads as a groove.
    TwoLayers(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

void ClassicLook::ThinFrame(CDC& dc, CRect& rect, bool bRaised)
{
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    dc.Draw3dRect(&rect, Sys(bRaised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW),
                  Sys(bRaised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    rect.DeflateRect(1, 1);
}

void ClassicLook::ButtonFace(CDC& dc, const CRect& rect, bool bPressed)
{
    dc.FillSolidRect(&rect, Sys(COLOR_BTNFACE));
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    if (bPressed) {
        dc.Draw3dRect(&rect, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
        return;
    }
    // RaisedFrame shrinks what it is given, so it gets a copy of the const rectangle.
    CRect r = rect;
    RaisedFrame(dc, r);
}

CRect ClassicLook::PushButtonLabel(const CRect& rect, UINT nState)
{
    CRect label = rect;
    // Three pixels clear the default frame and the two-layer bevel, two the bevel alone. A pressed
    // default button of 75 x 23 at the origin gets (3, 3, 72, 20), then moves to (4, 4, 73, 21).
    label.DeflateRect((nState & kDefault) ? 3 : 2, (nState & kDefault) ? 3 : 2);
    if (nState & kPressed)
        label.OffsetRect(1, 1);
    return label;
}

void ClassicLook::PushButton(CDC& dc, const CRect& rect, UINT nState, const char* lpszText)
{
    CRect r = rect;
    dc.FillSolidRect(&r, Sys(COLOR_BTNFACE));
    // The default frame takes the outermost pixel; the bevel and focus rectangle then work from
    // the smaller r.
    if ((nState & kDefault) && r.Width() >= 2 && r.Height() >= 2) {
        dc.Draw3dRect(&r, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
        r.DeflateRect(1, 1);
    }
    if (nState & kPressed) {
        if (r.Width() >= 2 && r.Height() >= 2)
            dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
    } else {
        // A push button's bevel: the highlight outside, the 3D light inside.
        CRect b = r;
        TwoLayers(dc, b, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW);
    }
    if (lpszText && *lpszText)
        Text(dc, lpszText, PushButtonLabel(rect, nState),
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, !(nState & kDisabled),
             Sys(COLOR_BTNTEXT));
    if ((nState & kFocused) && !(nState & kDisabled)) {
        // Measured from r, so the focus rectangle lies three pixels inside the button, or four on
        // a default one.
        CRect f = r;
        f.DeflateRect(3, 3);
        if (!f.IsRectEmpty())
            FocusRect(dc, f);
    }
}

void ClassicLook::ArrowGlyph(CDC& dc, const CRect& r, Direction dir, COLORREF color)
{
    int cx = r.left + r.Width() / 2;
    int cy = r.top + r.Height() / 2;
    // s is half the triangle's base, at least 1 so that tiny rectangles still work. In a 16 x 16
    // rectangle at the origin it is 4, so Up has its tip at (8, 5) and its base from (4, 9) to
    // (12, 9).
    int s = std::max(1, std::min(r.Width(), r.Height()) / 4);
    POINT p[3];
    switch (dir) {
    case Direction::Up:
        p[0] = {cx, cy - s + 1};
        p[1] = {cx - s, cy + 1};
        p[2] = {cx + s, cy + 1};
        break;
    case Direction::Down:
        p[0] = {cx, cy + s - 1};
        p[1] = {cx - s, cy - 1};
        p[2] = {cx + s, cy - 1};
        break;
    case Direction::Left:
        p[0] = {cx - s + 1, cy};
        p[1] = {cx + 1, cy - s};
        p[2] = {cx + 1, cy + s};
        break;
    case Direction::Right:
        p[0] = {cx + s - 1, cy};
        p[1] = {cx - 1, cy - s};
        p[2] = {cx - 1, cy + s};
        break;
    }
    SolidScope scope(dc, color, color);
    dc.Polygon(p, 3);
}

void ClassicLook::Arrow(CDC& dc, const CRect& rect, Direction dir, bool bEnabled)
{
    ArrowGlyph(dc, rect, dir, Sys(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

void ClassicLook::CheckMark(CDC& dc, const CRect& box, int nCheck, bool bEnabled, bool bPushed)
{
    // Only the top left corner of box counts; the mark keeps its size whatever box measures.
    CRect r(box.left, box.top, box.left + 13, box.top + 13);
    SunkenFrame(dc, r);
    // SunkenFrame has shrunk r to the 9 x 9 interior, and the tick's offsets below count from
    // there.
    dc.FillSolidRect(&r, Sys(bEnabled && !bPushed ? COLOR_WINDOW : COLOR_BTNFACE));
    if (nCheck == 0)
        return;
    COLORREF tick = Sys(nCheck == 2 || !bEnabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    // The classic tick: three rows of a short stroke down and a long stroke up.
    CPen pen(PS_SOLID, 1, tick);
    CPen* old = dc.SelectObject(&pen);
    // LineTo leaves out its end point, so the long stroke stops at x offset 7. The lowest point,
    // with i at 2, is at y offset 7, so the tick stays within the interior.
    for (int i = 0; i < 3; ++i) {
        dc.MoveTo(r.left + 1, r.top + 3 + i);
        dc.LineTo(r.left + 3, r.top + 5 + i);
        dc.LineTo(r.left + 8, r.top + i);
    }
    dc.SelectObject(old);
}

void ClassicLook::RadioMark(CDC& dc, const CRect& box, bool bChecked, bool bEnabled, bool bPushed)
{
    CRect r(box.left, box.top, box.left + 12, box.top + 12);
    {
        // The block puts the old pen and brush back before the dot selects its own.
        SolidScope outer(dc, Sys(COLOR_BTNSHADOW),
                         Sys(bEnabled && !bPushed ? COLOR_WINDOW : COLOR_BTNFACE));
        dc.Ellipse(&r);
    }
    if (bChecked) {
        COLORREF dot = Sys(bEnabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
        // Four pixels in from each side of the 12 x 12 circle leaves a centred 4 x 4 dot.
        CRect d(r.left + 4, r.top + 4, r.left + 8, r.top + 8);
        SolidScope inner(dc, dot, dot);
        dc.Ellipse(&d);
    }
}

void ClassicLook::FocusRect(CDC& dc, const CRect& rect)
{
    dc.DrawFocusRect(&rect);
}

void ClassicLook::Text(CDC& dc, const char* lpszText, const CRect& rect, UINT nFormat,
                       bool bEnabled, COLORREF color)
{
    if (!lpszText)
        return;
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColor;
    if (bEnabled) {
        oldColor = dc.SetTextColor(color == CLR_INVALID ? Sys(COLOR_BTNTEXT) : color);
        CRect r = rect;
        dc.DrawText(lpszText, -1, &r, nFormat);
    } else {
        // This call returns the caller's colour, which is restored at the end; the next one
        // returns just the highlight, so its result is dropped. The color argument has no effect
        // on disabled text.
        oldColor = dc.SetTextColor(Sys(COLOR_BTNHIGHLIGHT));
        CRect r = rect;
        r.OffsetRect(1, 1);
        dc.DrawText(lpszText, -1, &r, nFormat);
        dc.SetTextColor(Sys(COLOR_GRAYTEXT));
        // Grey goes on last, over the highlight, and from the unmoved rectangle.
        r = rect;
        dc.DrawText(lpszText, -1, &r, nFormat);
    }
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

void ClassicLook::ScrollBar(CDC& dc, const ScrollBarState& s, const CRect& barRect, bool bVertical,
                            bool bEnabled, ScrollPart pressed)
{
    if (barRect.IsRectEmpty())
        return;
    ScrollBarLayout l = ScrollBarModel::Layout(s, barRect, bVertical);
    // Where the scroll bar colour is the face colour, a lighter shaft sets the thumb apart.
    COLORREF shaft =
        Sys(COLOR_SCROLLBAR) == Sys(COLOR_BTNFACE) ? Sys(COLOR_3DLIGHT) : Sys(COLOR_SCROLLBAR);
    dc.FillSolidRect(&barRect, shaft);
    // When this is false both arrows turn grey and no thumb is drawn; when true, disabledArrows
    // can still grey one arrow alone.
    bool scrollable = ScrollBarModel::IsScrollable(s) && bEnabled;
    ButtonFace(dc, l.lineUp, pressed == ScrollPart::LineUp);
    ButtonFace(dc, l.lineDown, pressed == ScrollPart::LineDown);
    Arrow(dc, l.lineUp, bVertical ? Direction::Up : Direction::Left,
          scrollable && !(s.disabledArrows & ESB_DISABLE_LTUP));
    Arrow(dc, l.lineDown, bVertical ? Direction::Down : Direction::Right,
          scrollable && !(s.disabledArrows & ESB_DISABLE_RTDN));
    if (scrollable && !l.thumb.IsRectEmpty())
        ButtonFace(dc, l.thumb, false);
}

} // namespace vrk::ui
