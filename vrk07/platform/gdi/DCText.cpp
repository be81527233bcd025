// The text members of CDC and the classic text functions on handles.
//
// Fonts are realised per context: the selected LOGFONT's height and width are
// logical units, scaled to device pixels with the context's extents (a
// negative height still asks for a character height, a positive one for a
// cell height, whatever the direction of the axes). Measuring converts the
// device results back to logical units; extents are magnitudes, positive in
// every mapping mode.
//
// Text is placed on the device: TextOut turns the reference point into the
// top-left of the text cell by the alignment, and the font's escapement
// (tenths of a degree) turns the baseline. The baseline runs along
// (cos e, -sin e) in logical coordinates, so in a space whose y axis points up
// a negative escapement turns the text counterclockwise on the page: the
// -900 of a chart's Y title reads bottom to top. Glyphs are never mirrored.
// The orientation field, the character extra and the widths of ExtTextOut are
// not used (the classic compatible graphics mode draws glyphs upright along
// the escapement).
#include <vrk07/platform/gdi/DC.h>

#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/Region.h>
#include <vrk07/platform/gdi/detail/Surface.h>
#include <vrk07/platform/gdi/detail/TextLayout.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

using vrk::gdi::DeviceContext;
using vrk::gdi::FontFace;
using vrk::gdi::FontFacePtr;
using vrk::gdi::FontRequest;

namespace {

// Beyond this distance from the surface (device pixels) text is not drawn:
// cairo's fixed-point coordinates end not far past it.
constexpr double kTextLimit = 1 << 22;

int64_t Abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

int Saturate(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// a * b / c for magnitudes, rounded half up, saturated (c > 0).
int ScaleRound(int64_t a, int64_t b, int64_t c)
{
    if (c <= 0)
        return 0;
    long double q = static_cast<long double>(a) * b / c;
    if (q >= INT32_MAX)
        return INT32_MAX;
    return static_cast<int>(std::llround(q));
}

// Logical units of the context to device pixels, magnitudes (x or y axis).
int LogicalToDeviceX(const DeviceContext& dc, int64_t v)
{
    const auto& s = dc.State();
    return ScaleRound(Abs64(v), Abs64(s.viewportExt.cx), Abs64(s.windowExt.cx));
}
int LogicalToDeviceY(const DeviceContext& dc, int64_t v)
{
    const auto& s = dc.State();
    return ScaleRound(Abs64(v), Abs64(s.viewportExt.cy), Abs64(s.windowExt.cy));
}
int DeviceToLogicalX(const DeviceContext& dc, int64_t v)
{
    const auto& s = dc.State();
    return ScaleRound(Abs64(v), Abs64(s.windowExt.cx), Abs64(s.viewportExt.cx));
}
int DeviceToLogicalY(const DeviceContext& dc, int64_t v)
{
    const auto& s = dc.State();
    return ScaleRound(Abs64(v), Abs64(s.windowExt.cy), Abs64(s.viewportExt.cy));
}

const LOGFONT* SelectedFont(const DeviceContext& dc)
{
    vrk::gdi::GdiRecord* r = dc.Current(OBJ_FONT);
    return r ? &r->font : nullptr;
}

FontRequest MakeRequest(const DeviceContext& dc, const LOGFONT& lf)
{
    FontRequest q;
    if (lf.lfHeight != 0) {
        int h = std::max(1, LogicalToDeviceY(dc, lf.lfHeight));
        q.height = lf.lfHeight < 0 ? -h : h;
    }
    if (lf.lfWidth != 0)
        q.width = std::max(1, LogicalToDeviceX(dc, lf.lfWidth));
    q.escapement = lf.lfEscapement;
    q.orientation = lf.lfOrientation;
    q.weight = lf.lfWeight;
    q.italic = lf.lfItalic != 0;
    q.underline = lf.lfUnderline != 0;
    q.strikeOut = lf.lfStrikeOut != 0;
    q.charSet = lf.lfCharSet;
    q.pitchAndFamily = lf.lfPitchAndFamily;
    q.faceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    q.dpi = dc.DpiY();
    return q;
}

uint64_t RequestHash(const FontRequest& q, const void* record)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(reinterpret_cast<uintptr_t>(record));
    for (int v : {q.height, q.width, q.escapement, q.orientation, q.weight, int(q.italic),
                  int(q.underline), int(q.strikeOut), q.charSet, q.pitchAndFamily, q.dpi,
                  int(vrk::gdi::UsingSyntheticFonts())})
        mix(static_cast<uint32_t>(v));
    for (char c : q.faceName)
        mix(static_cast<unsigned char>(c));
    return h | 1; // 0 stays "nothing cached"
}

// The realised font selected in a context (cached on the context).
FontFacePtr FaceOf(DeviceContext& dc)
{
    const LOGFONT* lf = SelectedFont(dc);
    static const LOGFONT kNone{};
    FontRequest q = MakeRequest(dc, lf ? *lf : kNone);
    uint64_t key = RequestHash(q, lf);
    if (dc.fontCache && dc.fontCacheKey == key)
        return dc.fontCache;
    dc.fontCache = vrk::gdi::ResolveFont(q);
    dc.fontCacheKey = key;
    return dc.fontCache;
}

std::string_view TextOf(LPCTSTR s, int64_t n)
{
    if (!s || n <= 0)
        return {};
    return std::string_view(s, static_cast<size_t>(n));
}

SIZE ExtentOn(DeviceContext& dc, std::string_view text)
{
    vrk::gdi::TextSize e = FaceOf(dc)->Extent(text);
    return SIZE{DeviceToLogicalX(dc, e.cx), DeviceToLogicalY(dc, e.cy)};
}

void MetricsOn(DeviceContext& dc, TEXTMETRIC& tm)
{
    FontFacePtr face = FaceOf(dc);
    const vrk::gdi::FontMetrics& m = face->Metrics();
    tm = TEXTMETRIC{};
    tm.tmHeight = DeviceToLogicalY(dc, m.height);
    tm.tmAscent = DeviceToLogicalY(dc, m.ascent);
    tm.tmDescent = DeviceToLogicalY(dc, m.descent);
    tm.tmInternalLeading = DeviceToLogicalY(dc, m.internalLeading);
    tm.tmExternalLeading = DeviceToLogicalY(dc, m.externalLeading);
    tm.tmAveCharWidth = DeviceToLogicalX(dc, m.aveCharWidth);
    tm.tmMaxCharWidth = DeviceToLogicalX(dc, m.maxCharWidth);
    tm.tmWeight = m.weight;
    tm.tmOverhang = DeviceToLogicalX(dc, m.overhang);
    tm.tmDigitizedAspectX = m.digitizedAspectX;
    tm.tmDigitizedAspectY = m.digitizedAspectY;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic ? 0xFF : 0;
    tm.tmUnderlined = m.underlined ? 0xFF : 0;
    tm.tmStruckOut = m.struckOut ? 0xFF : 0;
    tm.tmPitchAndFamily = static_cast<BYTE>(m.pitchAndFamily);
    tm.tmCharSet = static_cast<BYTE>(m.charSet);
}

// The visible angle (degrees counterclockwise on the device) of a font's
// escapement in this context.
double DeviceAngle(const DeviceContext& dc, int escapement)
{
    if (escapement == 0)
        return 0;
    double e = std::fmod(escapement / 10.0, 360.0);
    const auto& s = dc.State();
    bool flipped = (static_cast<int64_t>(s.viewportExt.cx) * s.windowExt.cx < 0) !=
                   (static_cast<int64_t>(s.viewportExt.cy) * s.windowExt.cy < 0);
    return flipped ? -e : e;
}

// Surface pixel of a logical point, as doubles (rounded like LPtoDP).
void SurfacePoint(const DeviceContext& dc, int x, int y, double& sx, double& sy)
{
    int64_t dx = 0, dy = 0;
    dc.LPtoDP64(x, y, dx, dy);
    dc.ToSurface(dx, dy);
    sx = static_cast<double>(dx);
    sy = static_cast<double>(dy);
}

// A clip for text limited to a device rectangle of the surface.
const vrk::gdi::Region* ClipToRect(const vrk::gdi::DrawInfo& info, const RECT& r,
                                   const vrk::gdi::Surface& surface, vrk::gdi::Region& storage)
{
    if (info.clip)
        storage = *info.clip;
    else
        storage.SetRect(RECT{0, 0, surface.Width(), surface.Height()});
    storage.IntersectRect(r);
    return &storage;
}

bool RunOnSurface(const vrk::gdi::Surface& s, double x, double y, const vrk::gdi::TextSize& e)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    double reach = static_cast<double>(e.cx) + e.cy;
    if (reach > kTextLimit)
        return false;
    return x > -reach && y > -reach && x < s.Width() + reach && y < s.Height() + reach;
}

// Draws one run at a device top-left; info carries the state in force.
void DrawRun(DeviceContext& dc, const FontFace& face, double x, double y, double angle,
             std::string_view text, const vrk::gdi::DrawInfo& info)
{
    vrk::gdi::Surface* s = dc.GetSurface();
    if (!s || text.empty())
        return;
    if (!RunOnSurface(*s, x, y, face.Extent(text)))
        return;
    const auto& st = dc.State();
    vrk::gdi::TextRun run;
    run.x = x;
    run.y = y;
    run.angle = angle;
    run.text = text;
    run.textColor = st.textColor & 0xFFFFFF;
    run.bkColor = st.bkColor & 0xFFFFFF;
    run.opaque = st.bkMode == OPAQUE;
    const LOGFONT* lf = SelectedFont(dc);
    run.antialias = !(lf && lf->lfQuality == NONANTIALIASED_QUALITY);
    s->DrawText(face, run, info);
}

BOOL TextOutOn(DeviceContext& dc, int x, int y, std::string_view text, const RECT* clipRect,
               const char* op)
{
    auto& st = dc.State();
    const bool updateCP = (st.textAlign & TA_UPDATECP) != 0;
    if (updateCP) {
        x = st.position.x;
        y = st.position.y;
    }
    FontFacePtr face = FaceOf(dc);
    const vrk::gdi::FontMetrics& m = face->Metrics();
    vrk::gdi::TextSize ext = face->Extent(text);
    const LOGFONT* lf = SelectedFont(dc);
    double angle = DeviceAngle(dc, lf ? lf->lfEscapement : 0);

    int h = 0;
    UINT horz = st.textAlign & TA_CENTER;
    if (horz == TA_CENTER)
        h = -(ext.cx / 2);
    else if (horz == TA_RIGHT)
        h = -ext.cx;
    int v = 0;
    UINT vert = st.textAlign & TA_BASELINE;
    if (vert == TA_BASELINE)
        v = -m.ascent;
    else if (vert == TA_BOTTOM)
        v = -ext.cy;

    double rx, ry;
    SurfacePoint(dc, x, y, rx, ry);
    double a = angle * std::numbers::pi / 180.0;
    double ux = 1, uy = 0; // along the baseline, on the device
    if (angle != 0) {
        ux = std::cos(a);
        uy = -std::sin(a);
    }
    double vx = -uy, vy = ux; // down the glyphs
    double ox = rx + ux * h + vx * v;
    double oy = ry + uy * h + vy * v;
    if (angle == 0) {
        ox = rx + h;
        oy = ry + v;
    }

    if (!text.empty() && !dc.ClipIsEmpty()) {
        vrk::gdi::DrawInfo info = dc.MakeInfo(op);
        POINT ref{x, y};
        info.logical = &ref;
        info.nLogical = 1;
        vrk::gdi::Region clip;
        if (clipRect && dc.GetSurface())
            info.clip = ClipToRect(info, *clipRect, *dc.GetSurface(), clip);
        if (!info.clip || !info.clip->IsEmpty())
            DrawRun(dc, *face, ox, oy, angle, text, info);
    }

    if (updateCP && horz != TA_CENTER) {
        // the current position moves to the far end of the text (left
        // alignment) or to its start (right alignment)
        double d = horz == TA_RIGHT ? -ext.cx : ext.cx;
        double ddx = ux * d;
        double ddy = uy * d;
        const auto& s = dc.State();
        double lx = ddx * s.windowExt.cx / s.viewportExt.cx;
        double ly = ddy * s.windowExt.cy / s.viewportExt.cy;
        st.position.x = Saturate(static_cast<int64_t>(st.position.x) + std::llround(lx));
        st.position.y = Saturate(static_cast<int64_t>(st.position.y) + std::llround(ly));
    }
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// CDC

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    DeviceContext* dc = Out();
    if (!dc || nCount < 0 || (!lpszString && nCount > 0))
        return FALSE;
    return TextOutOn(*dc, x, y, TextOf(lpszString, nCount), nullptr, "TextOut");
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, static_cast<LPCTSTR>(str), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    (void)lpDxWidths;
    DeviceContext* dc = Out();
    if (!dc || (!lpszString && nCount > 0) || nCount > INT32_MAX)
        return FALSE;
    RECT device{0, 0, 0, 0};
    bool haveRect = lpRect && (nOptions & (ETO_OPAQUE | ETO_CLIPPED));
    if (haveRect) {
        double x1, y1, x2, y2;
        SurfacePoint(*dc, lpRect->left, lpRect->top, x1, y1);
        SurfacePoint(*dc, lpRect->right, lpRect->bottom, x2, y2);
        auto clampD = [](double v) {
            return static_cast<LONG>(
                std::clamp<double>(v, -vrk::gdi::kDeviceLimit, vrk::gdi::kDeviceLimit));
        };
        device = RECT{clampD(std::min(x1, x2)), clampD(std::min(y1, y2)), clampD(std::max(x1, x2)),
                      clampD(std::max(y1, y2))};
    }
    if (haveRect && (nOptions & ETO_OPAQUE)) {
        // the rectangle takes the background colour whatever the mode
        dc->FillSolidRect(*lpRect, dc->State().bkColor);
    }
    return TextOutOn(*dc, x, y, TextOf(lpszString, nCount),
                     haveRect && (nOptions & ETO_CLIPPED) ? &device : nullptr, "ExtTextOut");
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                     LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, static_cast<LPCTSTR>(str),
                      static_cast<UINT>(str.GetLength()), lpDxWidths);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!lpRect || (!lpszString && nCount != 0))
        return 0;
    if (nCount < 0)
        nCount = lpszString ? static_cast<int>(std::strlen(lpszString)) : 0;
    std::string_view text = TextOf(lpszString, nCount);
    const bool calc = (nFormat & DT_CALCRECT) != 0;
    // DT_CALCRECT only measures: the attribute side answers it.
    DeviceContext* dc = calc ? Attr() : Out();
    if (!dc)
        return 0;

    // Lay out in the device pixels of that side.
    POINT p1 = dc->LPtoDP(POINT{lpRect->left, lpRect->top});
    POINT p2 = dc->LPtoDP(POINT{lpRect->right, lpRect->bottom});
    auto lim = [](LONG v) {
        return std::clamp<LONG>(v, -vrk::gdi::kDeviceLimit, vrk::gdi::kDeviceLimit);
    };
    int left = lim(std::min(p1.x, p2.x)), right = lim(std::max(p1.x, p2.x));
    int top = lim(std::min(p1.y, p2.y)), bottom = lim(std::max(p1.y, p2.y));
    FontFacePtr face = FaceOf(*dc);
    vrk::gdi::TextLayout layout =
        vrk::gdi::TextLayout::Make(*face, text, left, top, right, bottom, nFormat);
    int heightLogical = DeviceToLogicalY(*dc, layout.height);
    if (layout.height < 0)
        heightLogical = -heightLogical;

    if (calc) {
        // The device rectangle back to logical units, keeping the caller's
        // orientation of the axes: the device top stays the logical top.
        POINT a = dc->DPtoLP(POINT{layout.calcLeft, layout.calcTop});
        POINT b = dc->DPtoLP(POINT{layout.calcRight, layout.calcBottom});
        bool xFlip = p1.x > p2.x;
        bool yFlip = p1.y > p2.y;
        lpRect->left = xFlip ? b.x : a.x;
        lpRect->right = xFlip ? a.x : b.x;
        lpRect->top = yFlip ? b.y : a.y;
        lpRect->bottom = yFlip ? a.y : b.y;
        return heightLogical;
    }
    if (text.empty() || dc->ClipIsEmpty() || !dc->GetSurface())
        return heightLogical;

    vrk::gdi::DrawInfo info = dc->MakeInfo("DrawText");
    vrk::gdi::Region clip;
    POINT origin = dc->GetDeviceOrigin();
    RECT box{left + origin.x, top + origin.y, right + origin.x, bottom + origin.y};
    if (!(nFormat & DT_NOCLIP)) {
        info.clip = ClipToRect(info, box, *dc->GetSurface(), clip);
        if (info.clip->IsEmpty())
            return heightLogical;
    }
    for (const auto& line : layout.lines) {
        for (const auto& seg : line.segments) {
            int dx = line.x + seg.x;
            int dy = line.y;
            POINT ref = dc->DPtoLP(POINT{dx, dy});
            info.logical = &ref;
            info.nLogical = 1;
            DrawRun(*dc, *face, static_cast<double>(dx) + origin.x,
                    static_cast<double>(dy) + origin.y, 0, seg.text, info);
        }
    }
    if (layout.hasUnderline) {
        vrk::gdi::DeviceBrush brush;
        brush.style = BS_SOLID;
        brush.color = dc->State().textColor & 0xFFFFFF;
        RECT u{layout.underlineLeft + origin.x, layout.underlineTop + origin.y,
               layout.underlineRight + origin.x, layout.underlineBottom + origin.y};
        info.logical = nullptr;
        info.nLogical = 0;
        dc->GetSurface()->FillRect(u, brush, info);
    }
    return heightLogical;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(static_cast<LPCTSTR>(str), str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    DeviceContext* dc = Attr();
    if (!dc || nCount < 0)
        return CSize(0, 0);
    SIZE s = ExtentOn(*dc, TextOf(lpszString, nCount));
    return CSize(s.cx, s.cy);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(static_cast<LPCTSTR>(str), str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
{
    DeviceContext* dc = Out();
    if (!dc || nCount < 0)
        return CSize(0, 0);
    SIZE s = ExtentOn(*dc, TextOf(lpszString, nCount));
    return CSize(s.cx, s.cy);
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent(static_cast<LPCTSTR>(str), str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    DeviceContext* dc = Attr();
    if (!dc || !lpMetrics)
        return FALSE;
    MetricsOn(*dc, *lpMetrics);
    return TRUE;
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    DeviceContext* dc = Out();
    if (!dc || !lpMetrics)
        return FALSE;
    MetricsOn(*dc, *lpMetrics);
    return TRUE;
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    DeviceContext* dc = Attr();
    if (!dc)
        return 0;
    const std::string& name = FaceOf(*dc)->FaceName();
    int len = static_cast<int>(name.size());
    if (!lpszFacename)
        return len + 1;
    if (nCount <= 0)
        return 0;
    int n = std::min(len, nCount - 1);
    std::memcpy(lpszFacename, name.data(), static_cast<size_t>(n));
    lpszFacename[n] = '\0';
    return n + 1;
}

int CDC::GetTextFace(CString& rString) const
{
    DeviceContext* dc = Attr();
    if (!dc) {
        rString = CString();
        return 0;
    }
    const std::string& name = FaceOf(*dc)->FaceName();
    rString = CString(name.c_str(), static_cast<int>(name.size()));
    return static_cast<int>(name.size()) + 1;
}

// ---------------------------------------------------------------------------
// Handles

BOOL GetTextExtentPoint32(HDC hDC, LPCSTR lpString, int c, LPSIZE lpSize)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (!dc || !lpSize || c < 0 || (!lpString && c > 0))
        return FALSE;
    *lpSize = ExtentOn(*dc, TextOf(lpString, c));
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hDC, LPCSTR lpString, int c, LPSIZE lpSize)
{
    return GetTextExtentPoint32(hDC, lpString, c, lpSize);
}

BOOL GetTextMetrics(HDC hDC, LPTEXTMETRIC lptm)
{
    DeviceContext* dc = DeviceContext::FromHandle(hDC);
    if (!dc || !lptm)
        return FALSE;
    MetricsOn(*dc, *lptm);
    return TRUE;
}

BOOL GetTextMetricsA(HDC hDC, LPTEXTMETRIC lptm)
{
    return GetTextMetrics(hDC, lptm);
}

namespace {

// The classic handle forms draw through a CDC borrowed for the call.
struct BorrowedDC
{
    CDC dc;
    explicit BorrowedDC(HDC h) { ok = h && DeviceContext::FromHandle(h) && dc.Attach(h); }
    ~BorrowedDC()
    {
        if (ok)
            dc.Detach();
    }
    bool ok = false;
};

} // namespace

BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int c)
{
    BorrowedDC b(hDC);
    return b.ok ? b.dc.TextOut(x, y, lpString, c) : FALSE;
}

BOOL TextOutA(HDC hDC, int x, int y, LPCSTR lpString, int c)
{
    return TextOut(hDC, x, y, lpString, c);
}

BOOL ExtTextOut(HDC hDC, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                const INT* lpDx)
{
    BorrowedDC b(hDC);
    return b.ok ? b.dc.ExtTextOut(x, y, options, lprect, lpString, c, const_cast<LPINT>(lpDx))
                : FALSE;
}

BOOL ExtTextOutA(HDC hDC, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                 const INT* lpDx)
{
    return ExtTextOut(hDC, x, y, options, lprect, lpString, c, lpDx);
}

int DrawText(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    BorrowedDC b(hDC);
    return b.ok ? b.dc.DrawText(lpchText, cchText, lprc, format) : 0;
}

int DrawTextA(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    return DrawText(hDC, lpchText, cchText, lprc, format);
}
