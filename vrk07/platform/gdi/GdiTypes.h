// Value types and constants of the drawing layer, with their classic names,
// layouts and numbers, so that code written for the classic platform compiles
// unchanged. Header-only: layers that only describe pens or fonts (series,
// chart records) may include it without linking the drawing layer.
#pragma once

#include <vrk07/platform/core/GraphicsTypes.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Types.h>

#include <cstdint>

// CGdiObject::GetObject fills this for bitmaps and copies it out as raw bytes, cut to the caller's
// count, so the order and size of the fields are part of the contract.
struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes in one row. For one-bit bitmaps GetObject rounds up to 16-bit words, so a width of 33
    // gives 3 words, or 6 bytes.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    // GetObject reports null here, so the pixels cannot be reached through this structure.
    void* bmBits;
};
using PBITMAP = BITMAP*;
using LPBITMAP = BITMAP*;

// A print job (CDC::StartDoc).
struct DOCINFO
{
    // By convention the caller sets this to sizeof(DOCINFO) before starting the job.
    int cbSize;
    LPCTSTR lpszDocName;
    LPCTSTR lpszOutput;
    LPCTSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFO = DOCINFO*;
// Negative, so it cannot be confused with a job number, which is positive.
inline constexpr int SP_ERROR = -1;

// ---------------------------------------------------------------------------
// Pen styles

inline constexpr UINT PS_SOLID = 0;
inline constexpr UINT PS_DASH = 1;       // -------
inline constexpr UINT PS_DOT = 2;        // .......
inline constexpr UINT PS_DASHDOT = 3;    // _._._._
inline constexpr UINT PS_DASHDOTDOT = 4; // _.._.._
// Draws no line at all; the stock NULL_PEN is built with it.
inline constexpr UINT PS_NULL = 5;
// On a wide pen, keeps the whole outline inside the shape's bounding rectangle instead of centring
// it on the edge.
inline constexpr UINT PS_INSIDEFRAME = 6;
inline constexpr UINT PS_USERSTYLE = 7;
inline constexpr UINT PS_ALTERNATE = 8;
// Style, end cap, join and type each have their own bit field, so one value carries all four.
// PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DOT is 0x10202, and this mask takes PS_DOT, 2, back out of
// it.
inline constexpr UINT PS_STYLE_MASK = 0x0000000F;
// Zero has no bit to test. Compare the masked field instead, as in (style & PS_ENDCAP_MASK) ==
// PS_ENDCAP_ROUND; the same holds for PS_JOIN_ROUND and PS_COSMETIC.
inline constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
inline constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
inline constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
inline constexpr UINT PS_JOIN_ROUND = 0x00000000;
inline constexpr UINT PS_JOIN_BEVEL = 0x00001000;
inline constexpr UINT PS_JOIN_MITER = 0x00002000;
inline constexpr UINT PS_JOIN_MASK = 0x0000F000;
inline constexpr UINT PS_COSMETIC = 0x00000000;
inline constexpr UINT PS_GEOMETRIC = 0x00010000;
inline constexpr UINT PS_TYPE_MASK = 0x000F0000;

// ---------------------------------------------------------------------------
// Brush styles and hatches

inline constexpr UINT BS_SOLID = 0;
// Paints nothing, so a shape filled with it keeps what lies underneath. The stock NULL_BRUSH uses
// it.
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
// With this style the hatch member of LOGBRUSH holds one of the HS_ values below.
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr UINT BS_INDEXED = 4;
inline constexpr UINT BS_DIBPATTERN = 5;
inline constexpr UINT BS_DIBPATTERNPT = 6;
inline constexpr UINT BS_PATTERN8X8 = 7;
inline constexpr UINT BS_DIBPATTERN8X8 = 8;

inline constexpr int HS_HORIZONTAL = 0; // -----
inline constexpr int HS_VERTICAL = 1;   // |||||
inline constexpr int HS_FDIAGONAL = 2;  // \\\\\ (top left to bottom right)
inline constexpr int HS_BDIAGONAL = 3;  // ///// (bottom left to top right)
inline constexpr int HS_CROSS = 4;      // +++++
inline constexpr int HS_DIAGCROSS = 5;  // xxxxx

// ---------------------------------------------------------------------------
// Mapping modes

inline constexpr int MM_TEXT = 1;        // one unit per device pixel, y down
// In the modes with y up, moving down the page means negative y. At 96 dots per inch, 254 units
// here are 25.4 mm, one inch, and so 96 pixels.
inline constexpr int MM_LOMETRIC = 2;    // 0.1 mm, y up
inline constexpr int MM_HIMETRIC = 3;    // 0.01 mm, y up
inline constexpr int MM_LOENGLISH = 4;   // 0.01 inch, y up
inline constexpr int MM_HIENGLISH = 5;   // 0.001 inch, y up
// A typographic point is 1/72 inch, so it is 1440 / 72 = 20 of these units.
inline constexpr int MM_TWIPS = 6;       // 1/1440 inch, y up
// Only this mode and the next take their scale from the extents, so only they react to
// SetViewportExtEx and SetWindowExtEx.
inline constexpr int MM_ISOTROPIC = 7;   // window/viewport extents, equal scales
inline constexpr int MM_ANISOTROPIC = 8; // window/viewport extents, free scales
inline constexpr int MM_MIN = MM_TEXT;
inline constexpr int MM_MAX = MM_ANISOTROPIC;
// Splits the modes by number: up to this value the scale is fixed, and the two above it are
// scalable.
inline constexpr int MM_MAX_FIXEDSCALE = MM_TWIPS;

// ---------------------------------------------------------------------------
// Text alignment (SetTextAlign)

inline constexpr UINT TA_NOUPDATECP = 0;
// Text then starts at the current position, the one MoveToEx sets, and moves it along instead of
// using the coordinates of the call.
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Contains the TA_RIGHT bit: TA_CENTER & TA_RIGHT is 2. Code has to compare the whole field,
// (align & TA_CENTER) == TA_RIGHT, or centred text is taken for right-aligned.
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
// Contains the TA_BOTTOM bit, 8, in the same way, so the vertical field also has to be compared as
// a whole.
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT TA_RTLREADING = 256;
// The parts share no bits, so adding them equals OR: 24 + 6 + 1 + 256 = 287, or 0x11F.
inline constexpr UINT TA_MASK = TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// ExtTextOut options
inline constexpr UINT ETO_OPAQUE = 0x0002;
// Like ETO_OPAQUE, this refers to the rectangle passed with the text: one fills it, the other
// limits the output to it.
inline constexpr UINT ETO_CLIPPED = 0x0004;

// ---------------------------------------------------------------------------
// DrawText formats

inline constexpr UINT DT_TOP = 0x00000000;
// Zero, like DT_TOP, so it cannot be tested for; it applies when neither DT_CENTER nor DT_RIGHT is
// set.
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
// Takes effect only together with DT_SINGLELINE, as does DT_BOTTOM.
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
// Makes bits 8 to 15 of the format hold the tab width, so the flags in those bits cannot be used
// with it. A width of 4 is 0x400, the same bit as DT_CALCRECT.
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Measures the text and adjusts the rectangle without drawing.
inline constexpr UINT DT_CALCRECT = 0x00000400;
// Without this flag an ampersand is not drawn but underlines the character after it.
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
// Writes the shortened text back to the caller's buffer when an ellipsis flag cuts it, so the
// buffer must be writable.
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;

// ---------------------------------------------------------------------------
// Raster operations: ternary codes for BitBlt, StretchBlt and PatBlt, and the
// binary ones for SetROP2.

inline constexpr DWORD SRCCOPY = 0x00CC0020;     // dest = source
// Bits 16 to 23 are a truth table, indexed by pattern * 4 + source * 2 + dest. Here they are 0xEE,
// with only bits 0 and 4 clear, the two cases where source and dest are both 0, which is OR.
inline constexpr DWORD SRCPAINT = 0x00EE0086;    // dest = source OR dest
inline constexpr DWORD SRCAND = 0x008800C6;      // dest = source AND dest
inline constexpr DWORD SRCINVERT = 0x00660046;   // dest = source XOR dest
inline constexpr DWORD SRCERASE = 0x00440328;    // dest = source AND (NOT dest)
inline constexpr DWORD NOTSRCCOPY = 0x00330008;  // dest = NOT source
inline constexpr DWORD NOTSRCERASE = 0x001100A6; // dest = NOT (source OR dest)
inline constexpr DWORD MERGECOPY = 0x00C000CA;   // dest = source AND pattern
inline constexpr DWORD MERGEPAINT = 0x00BB0226;  // dest = (NOT source) OR dest
// The table byte 0xF0 is the same for source 0 and source 1, so this code needs no source context
// and suits PatBlt.
inline constexpr DWORD PATCOPY = 0x00F00021;     // dest = pattern
inline constexpr DWORD PATPAINT = 0x00FB0A09;    // dest = pattern OR (NOT source) OR dest
inline constexpr DWORD PATINVERT = 0x005A0049;   // dest = pattern XOR dest
// Depends on the destination alone, so applying it twice brings the picture back.
inline constexpr DWORD DSTINVERT = 0x00550009;   // dest = NOT dest
inline constexpr DWORD BLACKNESS = 0x00000042;   // dest = 0
inline constexpr DWORD WHITENESS = 0x00FF0062;   // dest = 1

// The value minus 1 is a four-bit truth table, indexed by pen * 2 + dest. R2_COPYPEN gives 12,
// binary 1100, which is set exactly where the pen is 1.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
// Drawing the same line twice in this mode restores what was there, which suits rubber-band
// outlines.
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Background modes, polygon fill modes, stretch modes
inline constexpr int TRANSPARENT = 1;
// Gaps in text cells, dashed lines and hatches are filled with the background colour, where
// TRANSPARENT leaves them alone.
inline constexpr int OPAQUE = 2;
// Fills by crossing parity, so the centre of a five-pointed star drawn in one stroke stays empty;
// WINDING fills it, since the outline goes round it twice.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
// The STRETCH_ names repeat the values above, so a switch cannot list both spellings of a mode.
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---------------------------------------------------------------------------
// Stock objects (GetStockObject, CDC::SelectStockObject)

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// A second name for index 5, so both names give the same stock record.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
// Index 9 is skipped, and GdiRecord::Stock returns null for it.
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
// Has a number but no record: GdiRecord::Stock returns null for it.
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;
// Sizes the table in GdiRecord::Stock, 20 entries for 0 to 19, and bounds its index check, so it
// has to grow with any index added above it.
inline constexpr int STOCK_LAST = 19;

// Object types (GetObjectType)
inline constexpr DWORD OBJ_PEN = 1;
// These values are stored as the type of a GdiRecord and choose the wrapper class. None is 0,
// because GetObjectType returns 0 for failure.
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
// GetObject has no description to copy for regions and returns 0 for them.
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

// ---------------------------------------------------------------------------
// Font constants

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_EXTRALIGHT = 200;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_REGULAR = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_EXTRABOLD = 800;
inline constexpr int FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
// Not 0, so a zero-filled LOGFONT asks for ANSI_CHARSET and not for the default set.
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;

inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_STRING_PRECIS = 1;
inline constexpr BYTE OUT_CHARACTER_PRECIS = 2;
inline constexpr BYTE OUT_STROKE_PRECIS = 3;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_DEVICE_PRECIS = 5;
inline constexpr BYTE OUT_RASTER_PRECIS = 6;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE OUT_OUTLINE_PRECIS = 8;

inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
inline constexpr BYTE CLIP_STROKE_PRECIS = 2;
// Covers the precision value in the low four bits; the two flags below lie above it and can be
// added with OR.
inline constexpr BYTE CLIP_MASK = 0x0F;
inline constexpr BYTE CLIP_LH_ANGLES = 0x10; // classic left-handed angles flag (kept, not read)
inline constexpr BYTE CLIP_TT_ALWAYS = 0x20;

inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;

inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
// Pitch uses the low bits and family the high four, so both fit in one byte: VARIABLE_PITCH |
// FF_SWISS is 0x22.
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;

// TEXTMETRIC tmPitchAndFamily bits
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01; // set for VARIABLE pitch fonts (classic quirk)
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
inline constexpr BYTE TMPF_DEVICE = 0x08;

// ---------------------------------------------------------------------------
// GetDeviceCaps indexes and values

inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4; // width in millimetres
inline constexpr int VERTSIZE = 6; // height in millimetres
inline constexpr int HORZRES = 8;  // width in pixels
inline constexpr int VERTRES = 10; // height in pixels
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMBRUSHES = 16;
inline constexpr int NUMPENS = 18;
inline constexpr int NUMMARKERS = 20;
inline constexpr int NUMFONTS = 22;
inline constexpr int NUMCOLORS = 24;
inline constexpr int PDEVICESIZE = 26;
inline constexpr int CURVECAPS = 28;
inline constexpr int LINECAPS = 30;
inline constexpr int POLYGONALCAPS = 32;
inline constexpr int TEXTCAPS = 34;
inline constexpr int CLIPCAPS = 36;
inline constexpr int RASTERCAPS = 38;
inline constexpr int ASPECTX = 40;
inline constexpr int ASPECTY = 42;
inline constexpr int ASPECTXY = 44;
inline constexpr int LOGPIXELSX = 88;
// Turns point sizes into pixels: 8 points at 96 are 8 * 96 / 72 = 10.67, rounded to 11, the size
// used for DEFAULT_GUI_FONT.
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int COLORRES = 108;
// On printers this is the whole sheet, including margins that cannot be printed, while HORZRES
// covers only the printable width.
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int SCALINGFACTORX = 114;
inline constexpr int SCALINGFACTORY = 115;

// TECHNOLOGY values
inline constexpr int DT_PLOTTER = 0;
// Shares its prefix with the DrawText formats but not its meaning: this and DT_CENTER are both 1.
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_RASCAMERA = 3;
inline constexpr int DT_CHARSTREAM = 4;
inline constexpr int DT_METAFILE = 5;
inline constexpr int DT_DISPFILE = 6;

// RASTERCAPS bits
inline constexpr int RC_BITBLT = 1;
// The RC_ values are single bits, to be tested with AND against the RASTERCAPS result.
inline constexpr int RC_BANDING = 2;
inline constexpr int RC_SCALING = 4;
inline constexpr int RC_BITMAP64 = 8;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_STRETCHBLT = 0x0800;

// ---------------------------------------------------------------------------
// Regions

inline constexpr int ERROR = 0;
// A successful result that happens to be empty, so test for ERROR and not for this value to detect
// failure.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = ERROR;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// The only mode but RGN_COPY where the order of the sources matters: it keeps the first minus the
// second.
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
inline constexpr int RGN_MIN = RGN_AND;
inline constexpr int RGN_MAX = RGN_COPY;

// ---------------------------------------------------------------------------
// System colour indexes (GetSysColor; the values are listed in GdiApi.h)

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
// Shares its index with COLOR_BTNFACE, so both names give the same cached brush.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
// The highest index; the brush table in GdiRecord::SysColorBrush has 31 entries because of it.
inline constexpr int COLOR_MENUBAR = 30;

// DrawEdge
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
// Joins both outer bits, 1 | 2, so it serves as a mask for the outer edge, as BDR_INNER, 4 | 8,
// does for the inner one.
inline constexpr UINT BDR_OUTER = 0x0003;
inline constexpr UINT BDR_INNER = 0x000C;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
// A sunken outer edge with a raised inner one looks like a groove; EDGE_BUMP swaps the two and
// looks like a ridge.
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;
// Shrinks the caller's rectangle to the area inside the drawn edges.
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;
