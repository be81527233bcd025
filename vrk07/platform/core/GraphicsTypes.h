// The value types that describe drawing objects (pens, brushes, fonts and
// font metrics) and the queued message record, with their classic names and
// layouts. They live in the core so
// that layers which only keep such descriptions (series, chart records) need
// nothing of the drawing layer; GdiTypes.h includes this header.
#pragma once

#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Types.h>

// ---------------------------------------------------------------------------
// Descriptions of drawing objects

// Pen: style (PS_*), width as a point whose x member is the width in logical
// units (0 is the thinnest line), colour 0x00BBGGRR.
struct LOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
using PLOGPEN = LOGPEN*;
using LPLOGPEN = LOGPEN*;

// Brush: style (BS_*), colour, and the hatch style (BS_HATCHED) or a pattern
// id (BS_PATTERN). The classic 32-bit layout of 12 bytes is kept, so a
// GetObject into a 12-byte buffer reads a whole brush. A pattern brush reports
// a non-zero id of its bitmap here; it is not a pointer.
struct LOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    LONG lbHatch;
};
using PLOGBRUSH = LOGBRUSH*;
using LPLOGBRUSH = LOGBRUSH*;
static_assert(sizeof(LOGBRUSH) == 12, "LOGBRUSH keeps the classic 12-byte layout");

inline constexpr int LF_FACESIZE = 32;

// Font: a negative height asks for a character height, a positive one for a
// cell height, 0 for the default; escapement and orientation in tenths of a
// degree; weight 0..1000 (400 normal, 700 bold).
struct LOGFONT
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    TCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;
using PLOGFONT = LOGFONT*;
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRICA = TEXTMETRIC;
using PTEXTMETRIC = TEXTMETRIC*;
using LPTEXTMETRIC = TEXTMETRIC*;

// A queued window message (GetMessage, PeekMessage, PreTranslateMessage).
struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;
