// The painter of the classic desktop look, which every control draws with: two-pixel raised,
// sunken and etched frames, the sunken client edge of edit controls and list boxes, button
// faces, push buttons in their states, arrows, check and radio marks, the focus rectangle,
// disabled (embossed) text and the scroll bar, all in the classic system colours
// (GetSysColor). It draws through the CDC it is given and leaves its objects and modes as it
// found them.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/ui/ScrollBarModel.h>

class CDC;

namespace vrk::ui {

class VRK07_API ClassicLook
{
public:
    // A system colour (COLOR_BTNFACE, COLOR_3DSHADOW, ...).
    static COLORREF Color(int nIndex);

    // ---- frames: each draws inside rect and shrinks it to what the frame encloses
    // Raised panel: 3D light and dark shadow outside, highlight and shadow inside.
    static void RaisedFrame(CDC& dc, CRect& rect);
    // Sunken: shadow and highlight outside, dark shadow and 3D light inside; the client edge
    // of edit controls and list boxes.
    static void SunkenFrame(CDC& dc, CRect& rect);
    // Etched: a groove (group boxes, etched statics).
    static void EtchedFrame(CDC& dc, CRect& rect);
    // One pixel: highlight over shadow (raised) or shadow over highlight (sunken).
    static void ThinFrame(CDC& dc, CRect& rect, bool bRaised);

    // A button face: the face colour with a raised frame, or a flat shadow frame when
    // pressed (scroll-bar arrows and thumb).
    static void ButtonFace(CDC& dc, const CRect& rect, bool bPressed);

    // ---- push buttons
    enum ButtonState : UINT
    {
        kNormal = 0,
        kPressed = 0x01,
        kDefault = 0x02, // the black frame of the default button
        kFocused = 0x04, // the focus rectangle
        kDisabled = 0x08,
    };
    // The button's face, frame and centred label (in the font selected into dc, '&' not
    // interpreted).
    static void PushButton(CDC& dc, const CRect& rect, UINT nState, const char* lpszText);
    // Where the label of a push button goes.
    static CRect PushButtonLabel(const CRect& rect, UINT nState);

    // ---- glyphs
    enum class Direction
    {
        Up,
        Down,
        Left,
        Right,
    };
    // A small filled triangle centred in rect: button text colour, or grey when disabled.
    static void Arrow(CDC& dc, const CRect& rect, Direction dir, bool bEnabled);
    static void ArrowGlyph(CDC& dc, const CRect& rect, Direction dir, COLORREF color);
    // A 13 x 13 check box in box: sunken, white (the face colour while pushed or disabled),
    // with a tick for nCheck 1, a grey tick for 2 (indeterminate).
    static void CheckMark(CDC& dc, const CRect& box, int nCheck, bool bEnabled, bool bPushed);
    // A 12 x 12 radio circle with a dot when checked.
    static void RadioMark(CDC& dc, const CRect& box, bool bChecked, bool bEnabled, bool bPushed);
    static void FocusRect(CDC& dc, const CRect& rect);
    // Text through DrawText with nFormat; disabled text is embossed (highlight one pixel
    // down and right, then grey).
    static void Text(CDC& dc, const char* lpszText, const CRect& rect, UINT nFormat, bool bEnabled,
                     COLORREF color = CLR_INVALID);

    // A scroll bar (a window's own or a control) in barRect, with the part being pressed.
    static void ScrollBar(CDC& dc, const ScrollBarState& s, const CRect& barRect, bool bVertical,
                          bool bEnabled, ScrollPart pressed);
};

} // namespace vrk::ui
