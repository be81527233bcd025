// DeviceContext: the device context an HDC names, a state machine of our own.
//
// It keeps the classic state (mapping mode, window and viewport origins and
// extents, selected pen/brush/font/bitmap, colours and modes, text alignment,
// current position, clip region, brush origin), converts logical to device
// coordinates and hands device-space primitives to its Surface. CDC forwards
// to the DeviceContext of its output side (m_hDC) for drawing and of its
// attribute side (m_hAttribDC) for measuring and converting; setters go to
// both, as classic.
//
// Device coordinates as the caller sees them (LPtoDP, GetClipBox) are
// relative to the context's own origin; a window context's origin is its
// client area's place on the window's backing surface (SetDeviceOrigin) and
// its drawing never leaves SetDeviceBounds.
//
// Mapping: device = (logical - windowOrg) * viewportExt / windowExt +
// viewportOrg with a 64-bit intermediate, rounded to the nearest integer,
// halves away from zero (as MulDiv); DPtoLP is the same the other way. The
// fixed modes take their extents from the resolution (MM_LOMETRIC: window
// 254 x 254 to viewport dpiX x -dpiY, MM_HIMETRIC 2540, MM_LOENGLISH 100,
// MM_HIENGLISH 1000, MM_TWIPS 1440), so y points up.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/Region.h>
#include <vrk07/platform/gdi/detail/Surface.h>

#include <cstdint>
#include <memory>
#include <vector>

class CDC;

namespace vrk::gdi {

class FontFace;
struct DashPattern;

// A selection held by a context: keeps the record alive while selected.
class Selection
{
public:
    Selection() = default;
    explicit Selection(GdiRecord* record);
    Selection(const Selection& other);
    Selection& operator=(const Selection& other);
    ~Selection();
    GdiRecord* get() const { return m_record; }
    GdiRecord* operator->() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }

private:
    GdiRecord* m_record = nullptr;
};

// |viewport extent| / |window extent| of one axis, worked out when the extents were set, with
// the extents it belongs to (a state whose extents were changed some other way is told apart
// by them and converted without it).
struct AxisFactor
{
    LONG viewportExt = 1;
    LONG windowExt = 1;
    double ratio = 1.0;
    int64_t viewportMagnitude = 1;
    int64_t windowMagnitude = 1;
    bool flips = false; // the extents' signs differ
};

// The part of a context's state that SaveDC saves and RestoreDC restores.
struct DCState
{
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    Selection pen;
    Selection brush;
    Selection font;
    Selection bitmap;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int textCharExtra = 0;
    POINT position{0, 0}; // logical
    POINT brushOrg{0, 0}; // device
    bool hasClip = false;
    Region clip;       // device, when hasClip
    int dashPhase = 0; // cosmetic dash position carried from one LineTo to the next
    AxisFactor factorX;
    AxisFactor factorY;
};

class DeviceContext
{
public:
    // kind: memory contexts draw on their selected bitmap; the others on the
    // surface given.
    enum class Kind
    {
        Memory,
        Surface,
        Window,
    };
    DeviceContext(Kind kind, SurfacePtr surface, int dpiX = 96, int dpiY = 96);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The context a handle names; null for null or unknown handles.
    static DeviceContext* FromHandle(HDC hDC);
    HDC Handle() { return reinterpret_cast<HDC>(this); }

    Kind GetKind() const { return m_kind; }
    Surface* GetSurface() const { return m_surface.get(); }
    const SurfacePtr& GetSurfacePtr() const { return m_surface; }
    void SetSurface(SurfacePtr surface); // window contexts: the backing store
    void SetDeviceOrigin(POINT origin) { m_origin = origin; }
    POINT GetDeviceOrigin() const { return m_origin; }
    // The part of the surface (surface pixels) this context may touch; the whole surface by
    // default.
    void SetDeviceBounds(const RECT& bounds);
    // A region (context device pixels) always intersected with the clip: the
    // update region of a paint context. Null removes it.
    void SetMetaRegion(const Region* region);
    const Region* GetMetaRegion() const { return m_hasMeta ? &m_meta : nullptr; }

    // ---- device facts
    int DpiX() const;
    int DpiY() const;
    int GetDeviceCaps(int index) const;
    bool IsPrinting() const;
    int DeviceWidth() const;  // HORZRES
    int DeviceHeight() const; // VERTRES

    // ---- state
    DCState& State() { return m_state; }
    const DCState& State() const { return m_state; }
    int SaveDC();
    BOOL RestoreDC(int nSavedDC); // negative: relative to the current level
    void Reset();                 // the state of a new context

    // ---- mapping
    int SetMapMode(int mode); // previous mode, 0 on failure
    int GetMapMode() const { return m_state.mapMode; }
    POINT SetWindowOrg(int x, int y);
    POINT OffsetWindowOrg(int dx, int dy);
    POINT SetViewportOrg(int x, int y);
    POINT OffsetViewportOrg(int dx, int dy);
    // Extents: ignored (previous returned, nothing changed) outside
    // MM_ISOTROPIC/MM_ANISOTROPIC and for a zero component.
    SIZE SetWindowExt(int cx, int cy, bool* ok = nullptr);
    SIZE SetViewportExt(int cx, int cy, bool* ok = nullptr);
    SIZE ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    SIZE ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);

    // Logical to device and back, saturated to the 32-bit range.
    POINT LPtoDP(POINT p) const;
    POINT DPtoLP(POINT p) const;
    // Sizes: the difference of two converted points (0,0)-(cx,cy), as classic CDC does.
    SIZE LPtoDP(SIZE s) const;
    SIZE DPtoLP(SIZE s) const;
    // Exact forms for drawing: 64-bit device coordinates, and doubles for text.
    void LPtoDP64(int64_t x, int64_t y, int64_t& dx, int64_t& dy) const
    {
        const DCState& s = m_state;
        if (s.viewportExt.cx == s.windowExt.cx && s.viewportExt.cy == s.windowExt.cy) {
            // One unit per pixel (MM_TEXT and its like): no division at all.
            dx = x - s.windowOrg.x + s.viewportOrg.x;
            dy = y - s.windowOrg.y + s.viewportOrg.y;
            return;
        }
        LPtoDP64Scaled(x, y, dx, dy);
    }
    void LPtoDPf(double x, double y, double& dx, double& dy) const;
    void DPtoLPf(double x, double y, double& lx, double& ly) const;
    // Device pixels per logical unit (signed) in x and y.
    double ScaleX() const;
    double ScaleY() const;

    // ---- objects
    // Selects a pen, brush, font or bitmap record; returns the handle of the
    // previous one of that type (dead when it was deleted while selected), or
    // null on failure (a deleted record, a bitmap selected elsewhere or into a
    // context that is not a memory context, a region: see SelectClipRgn).
    HGDIOBJ Select(GdiRecord* record);
    GdiRecord* Current(DWORD type) const;

    // ---- attributes (each returns the previous value)
    COLORREF SetTextColor(COLORREF c);
    COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int mode); // 0 for a bad mode
    UINT SetTextAlign(UINT align);
    int SetROP2(int rop);
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    POINT SetBrushOrg(int x, int y);

    // ---- clipping (device pixels; return region types)
    int GetClipBox(RECT* lpRect) const; // logical units
    int SelectClipRgn(const Region* region, int mode = RGN_COPY);
    int IntersectClipRect(int x1, int y1, int x2, int y2); // logical
    int ExcludeClipRect(int x1, int y1, int x2, int y2);   // logical
    int OffsetClipRgn(int dx, int dy);                     // logical
    bool PtVisible(int x, int y) const;                    // logical
    bool RectVisible(const RECT& r) const;                 // logical
    // The clip handed to the surface: clip, meta region and bounds, in surface
    // pixels (offset by the device origin). Null when nothing limits drawing.
    const Region* EffectiveClip() const
    {
        if (m_effectiveValid)
            return m_effectiveNone ? nullptr : &m_effective;
        return MakeEffectiveClip();
    }
    // True when nothing can be drawn (empty effective clip).
    bool ClipIsEmpty() const;

    // ---- drawing (logical coordinates)
    POINT MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Polyline(const POINT* pts, int n);
    BOOL PolylineTo(const POINT* pts, int n);
    BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int nPolys);
    // A long polyline handed over in pieces that share their end points (see
    // PolylinePieces): whether this context draws such pieces exactly as one Polyline of
    // all their points (a one-pixel pen, copying, on an aliased image), and one piece, its
    // first pixel at dash position phase, which it moves on. A piece with a point beyond
    // the guard is not drawn (false). bounds, where given, hold every point of the piece.
    bool DrawsPolylinePieces() const;
    static constexpr int kPiece = 4096; // segments per piece
    bool PolylinePiece(const POINT* pts, int n, int& phase, const RECT* bounds);
    BOOL Polygon(const POINT* pts, int n);
    BOOL PolyPolygon(const POINT* pts, const int* counts, int nPolys);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    BOOL FillRect(const RECT& r, GdiRecord* brush);
    BOOL FrameRect(const RECT& r, GdiRecord* brush);
    BOOL InvertRect(const RECT& r);
    BOOL FillSolidRect(const RECT& r, COLORREF c);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF c);
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc,
                    int hSrc, DWORD rop);
    BOOL DrawFocusRect(const RECT& r);

    // ---- helpers for drawing code (the text members use them too)
    DrawInfo MakeInfo(const char* op) const;
    // Device brush of a record (null for hollow brushes or a null record).
    bool MakeBrush(const GdiRecord* brush, DeviceBrush& out) const;
    // Device pen of the selected pen (false for the null pen).
    bool MakePen(DevicePen& out) const;
    // Device pixel of logical (x, y) on the surface (adds the device origin).
    void ToSurface(int64_t& x, int64_t& y) const
    {
        x += m_origin.x;
        y += m_origin.y;
    }

    // The temporary CDC that CDC::FromHandle made for this context, if any.
    CDC* tempWrapper = nullptr;

    // The font engine may cache the realised font of the selected font here.
    std::shared_ptr<const FontFace> fontCache;
    uint64_t fontCacheKey = 0;

private:
    BOOL StrokePolyline(const POINT* pts, int n, bool continueDash, const char* op);
    // Several polylines (sizes[i] points each, one after another in pts) as one path.
    // Up to kPiece + 1 points of a cosmetic line drawn with the dash position phase, moved on.
    // bounds, where given, hold every point (else they are found here).
    bool StrokePiece(const POINT* pts, int n, const DevicePen& pen, const DashPattern& dash,
                     int& phase, const char* op, const RECT* bounds = nullptr);
    BOOL StrokePolylines(const POINT* pts, const int* sizes, int nPolys, bool continueDash,
                         const char* op);
    BOOL DrawShape(Path::Kind kind, int x1, int y1, int x2, int y2, const char* op);
    BOOL FillDeviceRect(const RECT& deviceRect, const DeviceBrush& brush, int rop2, const char* op,
                        const POINT* logical, int nLogical);
    void AdjustIsotropic();
    void MappingChanged(); // the extents changed: their factors are worked out again
    void LPtoDP64Scaled(int64_t x, int64_t y, int64_t& dx, int64_t& dy) const;
    RECT VisibleDeviceRect() const; // the drawable part, in this context's device pixels
    void ClipChanged();
    // r within the clip region and the meta region, where they are set (device coordinates).
    void IntersectClipAndMeta(Region& r) const;
    const Region* MakeEffectiveClip() const;

    Kind m_kind;
    SurfacePtr m_surface;
    GdiRecord* m_defaultBitmap = nullptr; // memory contexts: their first 1 x 1 bitmap
    int m_dpiX;
    int m_dpiY;
    POINT m_origin{0, 0};
    bool m_hasBounds = false;
    RECT m_bounds{0, 0, 0, 0};
    bool m_hasMeta = false;
    Region m_meta;
    DCState m_state;
    std::vector<DCState> m_saved;
    mutable bool m_effectiveValid = false;
    mutable bool m_effectiveNone = true;
    mutable Region m_effective;
};

} // namespace vrk::gdi
