/*
 * Keeps the state behind a device context handle and turns it into what a surface needs to draw.
 * The setters change one state record, which SaveDC copies onto a stack and RestoreDC brings back;
 * resolution, bounds and meta region stand outside it. Window and viewport extents map logical
 * coordinates to device pixels, and the context's origin shifts those onto the surface. Clip, meta
 * region and bounds are combined into a cached effective clip, so a change to one of them has to
 * be followed by ClipChanged, as a change of extents has to be by MappingChanged.
 */
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace vrk::gdi {

namespace {

__extension__ typedef __int128 Int128;

// The set is allocated once and not freed, so that a context ending during program shutdown, after
// other statics are gone, can still erase itself from it.
std::unordered_set<DeviceContext*>& LiveContexts()
{
    static auto* live = new std::unordered_set<DeviceContext*>();
    return *live;
}

// Counts the contexts ended so far. A handle found live stays live until some context ends,
// so the lookups a thread made while this count stood still can be answered again without
// the set (whose hashing costs a 64-bit division per lookup; a stamp makes two).
std::atomic<uint64_t> g_contextsEnded{0};

// One remembered lookup. It counts only while ended still equals g_contextsEnded, since a later
// end may have made the handle stale. The default null handle matches nothing, because FromHandle
// turns null away first.
struct HandleHit
{
    HDC handle = nullptr;
    DeviceContext* dc = nullptr;
    uint64_t ended = 0;
};

// The last two handles found (a copy names two contexts, and they alternate).
struct HandleHits
{
    HandleHit hit[2];
    unsigned next = 0;
};

HandleHits& ThreadHandleHits()
{
    thread_local HandleHits hits;
    return hits;
}

// Integers up to this size convert to double without loss, which keeps the estimated quotient
// close enough for SettleQuotient to put right. Larger numerators go to an integer division.
constexpr int64_t kExactInDouble = int64_t{1} << 53;

// The rounded quotient q of num / den (num >= 0, den > 0, 2num + den without overflow), the
// one with q * 2den <= 2num + den < (q + 1) * 2den, from an estimate of num / den within a
// unit: products settle the last unit exactly, without an integer division (slow on this
// kind of machine). False when the estimate was further off.
bool SettleQuotient(int64_t num, int64_t den, double estimate, int64_t& q)
{
    q = static_cast<int64_t>(estimate + 0.5);
    // rest is what remains of 2num + den after q * 2den, and has to lie in 0 .. 2den - 1. For num
    // 5, den 2 and an estimate of 2.49, q starts at 2 and rest is 10 + 2 - 8 = 4, which is not
    // below 4, so q becomes 3 and rest 0: 2.5 rounds up.
    int64_t rest = 2 * num + den - q * 2 * den;
    if (rest < 0) {
        --q;
        rest += 2 * den;
        return rest >= 0;
    }
    if (rest >= 2 * den) {
        ++q;
        rest -= 2 * den;
        return rest < 2 * den;
    }
    return true;
}

// a * b / c rounded to the nearest, halves away from zero; c != 0.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c)
{
    constexpr int64_t kSmall = int64_t{1} << 30;
    // Below 2^30 each, a and b have a product below 2^60, which leaves room for 2num + den. The
    // work is done on magnitudes and the sign is put back last: -7 * 1 / 2 is settled as 7 / 2 = 4
    // and returned as -4.
    if (a > -kSmall && a < kSmall && b > -kSmall && b < kSmall && c > -kSmall && c < kSmall) {
        // Fits in 64 bits (the usual case): no 128-bit division.
        int64_t num = a * b;
        int64_t den = c;
        const bool negative = (num < 0) != (den < 0);
        if (num < 0)
            num = -num;
        if (den < 0)
            den = -den;
        int64_t q;
        if (num >= kExactInDouble ||
            !SettleQuotient(num, den, static_cast<double>(num) / static_cast<double>(den), q))
            q = (2 * num + den) / (2 * den);
        return negative ? -q : q;
    }
    Int128 num = static_cast<Int128>(a) * b;
    Int128 den = c;
    const bool negative = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    Int128 q = (2 * num + den) / (2 * den);
    // A quotient too large for 64 bits stops at the limit instead of wrapping in the cast; on the
    // negative side it ends at -INT64_MAX.
    if (q > INT64_MAX)
        q = INT64_MAX;
    return negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

LONG Sat32(int64_t v)
{
    return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int Sign(LONG v)
{
    return v < 0 ? -1 : 1;
}

} // namespace

// ---- Selection ---------------------------------------------------------------

Selection::Selection(GdiRecord* record) : m_record(record)
{
    // A selection holds two counts on its record: a reference that keeps it alive, and the
    // selections number, which Select reads to keep a bitmap out of a second context. A null
    // record gets neither.
    if (m_record != nullptr) {
        m_record->AddRef();
        ++m_record->selections;
    }
}

Selection::Selection(const Selection& other) : Selection(other.m_record) {}

Selection& Selection::operator=(const Selection& other)
{
    if (this != &other) {
        // The copy takes its counts before the swap, and the old record is let go when copy leaves
        // scope. A record held by both sides therefore does not lose its last reference in
        // between.
        Selection copy(other);
        std::swap(m_record, copy.m_record);
    }
    return *this;
}

Selection::~Selection()
{
    if (m_record != nullptr) {
        // selections goes down first, because the record may be gone once Release has given up the
        // last reference.
        --m_record->selections;
        m_record->Release();
    }
}

// ---- construction ------------------------------------------------------------

DeviceContext::DeviceContext(Kind kind, SurfacePtr surface, int dpiX, int dpiY)
    : m_kind(kind), m_surface(std::move(surface)), m_dpiX(dpiX > 0 ? dpiX : 96),
      m_dpiY(dpiY > 0 ? dpiY : 96)
{
    // The surface's own resolution replaces the dpi arguments, except in a memory context, which
    // keeps the one it was given whatever bitmap is selected later. Arguments of 0 or less have
    // already become 96.
    if (m_kind != Kind::Memory && m_surface) {
        m_dpiX = m_surface->DpiX();
        m_dpiY = m_surface->DpiY();
    }
    if (m_kind == Kind::Memory) {
        // Each memory context starts with a 1 x 1 bitmap of its own, which it
        // keeps alive so that hosts can select it back.
        m_defaultBitmap = new GdiRecord(OBJ_BITMAP);
        m_defaultBitmap->image = ImageSurface::Create(1, 1, m_dpiX, m_dpiY);
        m_defaultBitmap->bitsPixel = 1;
    }
    // Reset selects the default bitmap in a memory context, so it has to run after that bitmap is
    // made.
    Reset();
    LiveContexts().insert(this);
}

DeviceContext::~DeviceContext()
{
    LiveContexts().erase(this);
    // The count rises after the erase, so a thread that sees the new number drops its remembered
    // handles and searches a set that no longer holds this context.
    g_contextsEnded.fetch_add(1, std::memory_order_release);
    // A wrapper that outlives the context would go on naming a dead handle, so both of its handles
    // are cleared.
    if (tempWrapper != nullptr)
        tempWrapper->m_hDC = tempWrapper->m_hAttribDC = nullptr;
    // The saved and current states give up their selections before the context releases its own
    // reference to the default bitmap.
    m_saved.clear();
    m_state = DCState{};
    if (m_defaultBitmap != nullptr)
        m_defaultBitmap->Release();
}

DeviceContext* DeviceContext::FromHandle(HDC hDC)
{
    if (hDC == nullptr)
        return nullptr;
    // The count is read before the set is searched. If a context ends in between, the hit carries
    // the older number and fails the next comparison, so the handle is looked up again.
    const uint64_t ended = g_contextsEnded.load(std::memory_order_acquire);
    HandleHits& hits = ThreadHandleHits();
    for (const HandleHit& h : hits.hit) {
        if (h.handle == hDC && h.ended == ended)
            return h.dc;
    }
    auto* dc = reinterpret_cast<DeviceContext*>(hDC);
    if (LiveContexts().count(dc) == 0)
        return nullptr; // not remembered: a context made later under this handle is found then
    hits.hit[hits.next] = HandleHit{hDC, dc, ended};
    // The index flips between 0 and 1, so the older of the two hits is the one replaced.
    hits.next ^= 1u;
    return dc;
}

// Puts back the starting state and forgets the saved levels. Bounds, meta region and resolution
// are not part of that state and stay as they are.
void DeviceContext::Reset()
{
    m_saved.clear();
    m_state = DCState{};
    m_state.pen = Selection(GdiRecord::Stock(BLACK_PEN));
    m_state.brush = Selection(GdiRecord::Stock(WHITE_BRUSH));
    m_state.font = Selection(GdiRecord::Stock(SYSTEM_FONT));
    // A memory context draws on its selected bitmap, so surface and selection have to change
    // together; Select and RestoreDC keep to the same rule.
    if (m_kind == Kind::Memory) {
        m_state.bitmap = Selection(m_defaultBitmap);
        m_surface = m_defaultBitmap->image;
    }
    ClipChanged();
}

void DeviceContext::SetSurface(SurfacePtr surface)
{
    m_surface = std::move(surface);
    // A null surface leaves the last resolution in force, so the mapping modes that depend on it
    // still have a value to work with.
    if (m_surface && m_kind != Kind::Memory) {
        m_dpiX = m_surface->DpiX();
        m_dpiY = m_surface->DpiY();
    }
    ClipChanged();
}

void DeviceContext::SetDeviceBounds(const RECT& bounds)
{
    m_hasBounds = true;
    m_bounds = bounds;
    ClipChanged();
}

// The region is copied, and null lifts the limit. It narrows the visible area in addition to the
// clip, and RestoreDC does not touch it because SaveDC does not store it.
void DeviceContext::SetMetaRegion(const Region* region)
{
    m_hasMeta = region != nullptr;
    if (region != nullptr)
        m_meta = *region;
    else
        m_meta.SetEmpty();
    ClipChanged();
}

// ---- device facts ------------------------------------------------------------

int DeviceContext::DpiX() const
{
    return m_dpiX;
}
int DeviceContext::DpiY() const
{
    return m_dpiY;
}

// Bounds win over the surface, so a context limited to part of a surface reports that part as its
// size. With neither, the size is 0.
int DeviceContext::DeviceWidth() const
{
    if (m_hasBounds)
        return m_bounds.right - m_bounds.left;
    return m_surface ? m_surface->Width() : 0;
}

int DeviceContext::DeviceHeight() const
{
    if (m_hasBounds)
        return m_bounds.bottom - m_bounds.top;
    return m_surface ? m_surface->Height() : 0;
}

bool DeviceContext::IsPrinting() const
{
    return m_surface && m_surface->IsPrinting();
}

int DeviceContext::GetDeviceCaps(int index) const
{
    // A context without a surface answers as a raster device.
    const bool raster = !m_surface || m_surface->IsRaster();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        if (m_kind == Kind::Memory)
            return DT_RASDISPLAY;
        return m_surface ? m_surface->Technology() : DT_RASDISPLAY;
    case HORZSIZE:
        // Pixels become millimetres at 25.4 mm to the inch, in integers: both sides are scaled by
        // 10 and half the divisor is added for rounding. 1920 pixels at 96 dpi give (487680 + 480)
        // / 960 = 508.
        return static_cast<int>((DeviceWidth() * 254LL + 5LL * m_dpiX) / (10LL * m_dpiX));
    case VERTSIZE:
        return static_cast<int>((DeviceHeight() * 254LL + 5LL * m_dpiY) / (10LL * m_dpiY));
    case HORZRES:
        return DeviceWidth();
    case VERTRES:
        return DeviceHeight();
    case BITSPIXEL:
        return m_surface ? m_surface->BitsPixel() : 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMMARKERS:
        return 0;
    case CURVECAPS:
        return 0xFF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7E07;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return raster ? (RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT) : 0;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return m_dpiX;
    case LOGPIXELSY:
        return m_dpiY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return IsPrinting() ? DeviceWidth() : 0;
    case PHYSICALHEIGHT:
        return IsPrinting() ? DeviceHeight() : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        return 0;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    default:
        return 0;
    }
}

// ---- state -------------------------------------------------------------------

int DeviceContext::SaveDC()
{
    // The copy includes the selections, so the saved objects stay alive and counted as selected
    // until the level is dropped. The depth returned is the number of the new level, starting at
    // 1.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

BOOL DeviceContext::RestoreDC(int nSavedDC)
{
    const int depth = static_cast<int>(m_saved.size());
    // Negative numbers count back from the newest level: with three saved, -1 means 3 and -3 means
    // 1. Zero, or a level outside 1 .. depth, changes nothing and returns FALSE.
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (nSavedDC == 0 || level < 1 || level > depth)
        return FALSE;
    m_state = m_saved[static_cast<size_t>(level - 1)];
    // Restoring a level discards it together with those saved after it, so going back to level 1
    // of three empties the stack.
    m_saved.resize(static_cast<size_t>(level - 1));
    // The restored state may hold another bitmap than the one drawn on until now, so the surface
    // has to follow it.
    if (m_kind == Kind::Memory && m_state.bitmap)
        m_surface = m_state.bitmap->image;
    ClipChanged();
    return TRUE;
}

// ---- mapping -----------------------------------------------------------------

int DeviceContext::SetMapMode(int mode)
{
    if (mode < MM_MIN || mode > MM_MAX)
        return 0;
    const int old = m_state.mapMode;
    DCState& s = m_state;
    s.mapMode = mode;
    const LONG dx = m_dpiX;
    const LONG dy = m_dpiY;
    switch (mode) {
    case MM_TEXT:
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
        if (mode == MM_ISOTROPIC && old == MM_ISOTROPIC)
            break;
        // Isotropic starts from the extents of MM_LOMETRIC, as classic.
        s.windowExt = SIZE{254, 254};
        s.viewportExt = SIZE{dx, -dy};
        break;
    // The fixed modes set one inch against one inch: here 2540 hundredths of a millimetre against
    // dx pixels. The negative y extent makes logical y grow upwards, so at 96 dpi y = 2540 lands
    // 96 pixels above the origin.
    case MM_HIMETRIC:
        s.windowExt = SIZE{2540, 2540};
        s.viewportExt = SIZE{dx, -dy};
        break;
    case MM_LOENGLISH:
        s.windowExt = SIZE{100, 100};
        s.viewportExt = SIZE{dx, -dy};
        break;
    case MM_HIENGLISH:
        s.windowExt = SIZE{1000, 1000};
        s.viewportExt = SIZE{dx, -dy};
        break;
    case MM_TWIPS:
        s.windowExt = SIZE{1440, 1440};
        s.viewportExt = SIZE{dx, -dy};
        break;
    case MM_ANISOTROPIC:
        break; // keeps the extents in force
    default:
        break;
    }
    MappingChanged();
    return old;
}

POINT DeviceContext::SetWindowOrg(int x, int y)
{
    POINT old = m_state.windowOrg;
    m_state.windowOrg = POINT{x, y};
    return old;
}

POINT DeviceContext::OffsetWindowOrg(int dx, int dy)
{
    POINT old = m_state.windowOrg;
    // The sum is made in 64 bits and saturated, so an origin near the end of the range stops there
    // instead of overflowing.
    m_state.windowOrg = POINT{Sat32(int64_t{old.x} + dx), Sat32(int64_t{old.y} + dy)};
    return old;
}

POINT DeviceContext::SetViewportOrg(int x, int y)
{
    POINT old = m_state.viewportOrg;
    m_state.viewportOrg = POINT{x, y};
    return old;
}

POINT DeviceContext::OffsetViewportOrg(int dx, int dy)
{
    POINT old = m_state.viewportOrg;
    m_state.viewportOrg = POINT{Sat32(int64_t{old.x} + dx), Sat32(int64_t{old.y} + dy)};
    return old;
}

SIZE DeviceContext::SetWindowExt(int cx, int cy, bool* ok)
{
    SIZE old = m_state.windowExt;
    const bool scalable = m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC;
    // ok tells only whether both extents were non-zero. In a fixed mode such as MM_TEXT it is true
    // although the extents in force do not change.
    if (ok != nullptr)
        *ok = cx != 0 && cy != 0;
    if (!scalable || cx == 0 || cy == 0)
        return old;
    m_state.windowExt = SIZE{cx, cy};
    // In isotropic mode this may shrink the viewport, so it has to run before MappingChanged
    // derives the factors from the extents.
    AdjustIsotropic();
    MappingChanged();
    return old;
}

SIZE DeviceContext::SetViewportExt(int cx, int cy, bool* ok)
{
    SIZE old = m_state.viewportExt;
    const bool scalable = m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC;
    if (ok != nullptr)
        *ok = cx != 0 && cy != 0;
    if (!scalable || cx == 0 || cy == 0)
        return old;
    m_state.viewportExt = SIZE{cx, cy};
    AdjustIsotropic();
    MappingChanged();
    return old;
}

SIZE DeviceContext::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE old = m_state.windowExt;
    if (xDenom == 0 || yDenom == 0)
        return old;
    // The division truncates, and SetWindowExt turns a result of 0 away: scaling an extent of 100
    // by 1 / 200 on either axis leaves both extents unchanged.
    const int64_t cx = int64_t{old.cx} * xNum / xDenom;
    const int64_t cy = int64_t{old.cy} * yNum / yDenom;
    SetWindowExt(Sat32(cx), Sat32(cy));
    return old;
}

SIZE DeviceContext::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE old = m_state.viewportExt;
    if (xDenom == 0 || yDenom == 0)
        return old;
    const int64_t cx = int64_t{old.cx} * xNum / xDenom;
    const int64_t cy = int64_t{old.cy} * yNum / yDenom;
    SetViewportExt(Sat32(cx), Sat32(cy));
    return old;
}

void DeviceContext::AdjustIsotropic()
{
    if (m_state.mapMode != MM_ISOTROPIC)
        return;
    SIZE& w = m_state.windowExt;
    SIZE& v = m_state.viewportExt;
    if (w.cx == 0 || w.cy == 0 || v.cx == 0 || v.cy == 0)
        return;
    // Equal physical scales: the smaller of the two wins and the viewport
    // extent of the other direction shrinks to it (pixels per inch counted).
    const Int128 ax = std::llabs(int64_t{v.cx}) * Int128{std::llabs(int64_t{w.cy})} * m_dpiY;
    // ax and ay compare the two scales per inch by cross-multiplying, in 128 bits because three
    // factors can pass 64. With window 100 x 100, viewport 300 x 200 and equal dpi, ay is the
    // smaller, so v.cx shrinks to 100 * 200 / 100 = 200.
    const Int128 ay = std::llabs(int64_t{v.cy}) * Int128{std::llabs(int64_t{w.cx})} * m_dpiX;
    if (ax < ay) {
        // x scale smaller: |v.cy| = |w.cy| * |v.cx| * dpiY / (|w.cx| * dpiX)
        const int64_t cy =
            MulDivRound(std::llabs(int64_t{w.cy}) * m_dpiY, std::llabs(int64_t{v.cx}),
                        std::llabs(int64_t{w.cx}) * m_dpiX);
        // At least one pixel remains, because DPtoLP divides by the viewport extent. The sign is
        // put back so that the axis keeps its direction.
        v.cy = Sign(v.cy) * Sat32(std::max<int64_t>(cy, 1));
    } else if (ay < ax) {
        const int64_t cx =
            MulDivRound(std::llabs(int64_t{w.cx}) * m_dpiX, std::llabs(int64_t{v.cy}),
                        std::llabs(int64_t{w.cy}) * m_dpiY);
        v.cx = Sign(v.cx) * Sat32(std::max<int64_t>(cx, 1));
    }
}

// Stores the ratio of each axis together with the extents it was made from. LPtoDP64Scaled
// compares those with the extents in force and uses MulDivRound when they differ.
void DeviceContext::MappingChanged()
{
    DCState& s = m_state;
    const auto factor = [](LONG viewportExt, LONG windowExt) {
        const int64_t v = std::llabs(int64_t{viewportExt});
        const int64_t w = std::llabs(int64_t{windowExt});
        return AxisFactor{viewportExt, windowExt, static_cast<double>(v) / static_cast<double>(w),
                          v,           w,         (viewportExt < 0) != (windowExt < 0)};
    };
    if (s.windowExt.cx != 0 && s.windowExt.cy != 0) {
        s.factorX = factor(s.viewportExt.cx, s.windowExt.cx);
        s.factorY = factor(s.viewportExt.cy, s.windowExt.cy);
    }
}

void DeviceContext::LPtoDP64Scaled(int64_t x, int64_t y, int64_t& dx, int64_t& dy) const
{
    const DCState& s = m_state;
    // MulDivRound(a, viewportExt, windowExt), estimated with the axis' factor (a product
    // where the formula divides) and settled exactly.
    const auto scale = [](int64_t a, LONG viewportExt, LONG windowExt, const AxisFactor& f) {
        constexpr int64_t kSmall = int64_t{1} << 30;
        // The factor serves only if it belongs to these extents and a is small enough for the
        // product to fit in 64 bits. With viewport 96 and window 254, a = -5 gives 480 / 254,
        // about 1.89, so q is 2 and the result -2.
        if (f.viewportExt == viewportExt && f.windowExt == windowExt && a > -kSmall && a < kSmall) {
            const int64_t magnitude = a < 0 ? -a : a;
            const int64_t num = magnitude * f.viewportMagnitude;
            int64_t q;
            if (num < kExactInDouble &&
                SettleQuotient(num, f.windowMagnitude, static_cast<double>(magnitude) * f.ratio, q))
                return (a < 0) != f.flips ? -q : q;
        }
        return MulDivRound(a, viewportExt, windowExt);
    };
    // The window origin comes off before scaling and the viewport origin goes on after it, so the
    // first is in logical units and the second in device pixels.
    dx = scale(x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx, s.factorX) + s.viewportOrg.x;
    dy = scale(y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy, s.factorY) + s.viewportOrg.y;
}

// The same mapping in doubles, without rounding or saturation, so fractions of a pixel are kept.
void DeviceContext::LPtoDPf(double x, double y, double& dx, double& dy) const
{
    const DCState& s = m_state;
    dx = (x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx + s.viewportOrg.x;
    dy = (y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy + s.viewportOrg.y;
}

void DeviceContext::DPtoLPf(double x, double y, double& lx, double& ly) const
{
    const DCState& s = m_state;
    lx = (x - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx + s.windowOrg.x;
    ly = (y - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy + s.windowOrg.y;
}

double DeviceContext::ScaleX() const
{
    return static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx;
}

double DeviceContext::ScaleY() const
{
    return static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy;
}

POINT DeviceContext::LPtoDP(POINT p) const
{
    int64_t x, y;
    LPtoDP64(p.x, p.y, x, y);
    return POINT{Sat32(x), Sat32(y)};
}

POINT DeviceContext::DPtoLP(POINT p) const
{
    const DCState& s = m_state;
    // The way back swaps the extents and the origins. Rounding makes it inexact: with window 254,
    // viewport 96 and both origins 0, logical 1 goes to device 0 and comes back as 0.
    const int64_t x =
        MulDivRound(int64_t{p.x} - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) +
        s.windowOrg.x;
    const int64_t y =
        MulDivRound(int64_t{p.y} - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) +
        s.windowOrg.y;
    return POINT{Sat32(x), Sat32(y)};
}

SIZE DeviceContext::LPtoDP(SIZE sz) const
{
    // Sizes keep their sign: only the magnitudes of the extents count.
    const DCState& s = m_state;
    return SIZE{Sat32(MulDivRound(sz.cx, std::llabs(int64_t{s.viewportExt.cx}),
                                  std::llabs(int64_t{s.windowExt.cx}))),
                Sat32(MulDivRound(sz.cy, std::llabs(int64_t{s.viewportExt.cy}),
                                  std::llabs(int64_t{s.windowExt.cy})))};
}

SIZE DeviceContext::DPtoLP(SIZE sz) const
{
    const DCState& s = m_state;
    return SIZE{Sat32(MulDivRound(sz.cx, std::llabs(int64_t{s.windowExt.cx}),
                                  std::llabs(int64_t{s.viewportExt.cx}))),
                Sat32(MulDivRound(sz.cy, std::llabs(int64_t{s.windowExt.cy}),
                                  std::llabs(int64_t{s.viewportExt.cy})))};
}

// ---- objects -----------------------------------------------------------------

GdiRecord* DeviceContext::Current(DWORD type) const
{
    switch (type) {
    case OBJ_PEN:
        return m_state.pen.get();
    case OBJ_BRUSH:
        return m_state.brush.get();
    case OBJ_FONT:
        return m_state.font.get();
    case OBJ_BITMAP:
        return m_state.bitmap.get();
    default:
        return nullptr;
    }
}

HGDIOBJ DeviceContext::Select(GdiRecord* record)
{
    // A record marked deleted is refused even if another selection still keeps it alive.
    if (record == nullptr || record->deleted)
        return nullptr;
    Selection* slot = nullptr;
    switch (record->type) {
    case OBJ_PEN:
        slot = &m_state.pen;
        break;
    case OBJ_BRUSH:
        slot = &m_state.brush;
        break;
    case OBJ_FONT:
        slot = &m_state.font;
        break;
    case OBJ_BITMAP:
        // Only memory contexts take bitmaps, and a bitmap goes into one
        // context at a time.
        if (m_kind != Kind::Memory || !record->image)
            return nullptr;
        // selections also counts the bitmap's use in other contexts. Selecting the bitmap that is
        // already current here stays allowed.
        if (record->selections > 0 && record != m_state.bitmap.get())
            return nullptr;
        slot = &m_state.bitmap;
        break;
    default:
        return nullptr;
    }
    GdiRecord* previous = slot->get();
    // The handle is read now because the assignment below gives up this slot's reference to the
    // previous record.
    HGDIOBJ previousHandle = previous != nullptr ? previous->Handle() : nullptr;
    *slot = Selection(record);
    if (record->type == OBJ_BITMAP) {
        m_surface = record->image;
        ClipChanged();
    }
    if (record->type == OBJ_FONT) {
        // The cached face belongs to the font just replaced. Key 0 means that nothing is cached,
        // so the next text call has to resolve the new font.
        fontCache.reset();
        fontCacheKey = 0;
    }
    return previousHandle;
}

// ---- attributes --------------------------------------------------------------

COLORREF DeviceContext::SetTextColor(COLORREF c)
{
    COLORREF old = m_state.textColor;
    m_state.textColor = c & 0xFFFFFF;
    return old;
}

COLORREF DeviceContext::SetBkColor(COLORREF c)
{
    COLORREF old = m_state.bkColor;
    m_state.bkColor = c & 0xFFFFFF;
    return old;
}

int DeviceContext::SetBkMode(int mode)
{
    // A mode out of range returns 0 and leaves the old one in force; SetROP2, SetPolyFillMode and
    // SetStretchBltMode answer in the same way.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    int old = m_state.bkMode;
    m_state.bkMode = mode;
    return old;
}

UINT DeviceContext::SetTextAlign(UINT align)
{
    UINT old = m_state.textAlign;
    // Unknown bits are masked off rather than refused, so this setter has no failure result.
    m_state.textAlign = align & TA_MASK;
    return old;
}

int DeviceContext::SetROP2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    int old = m_state.rop2;
    m_state.rop2 = rop;
    return old;
}

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    int old = m_state.polyFillMode;
    m_state.polyFillMode = mode;
    return old;
}

int DeviceContext::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int old = m_state.stretchMode;
    m_state.stretchMode = mode;
    return old;
}

POINT DeviceContext::SetBrushOrg(int x, int y)
{
    POINT old = m_state.brushOrg;
    m_state.brushOrg = POINT{x, y};
    return old;
}

// ---- clipping ----------------------------------------------------------------

void DeviceContext::ClipChanged()
{
    // The effective clip is only marked stale here and is rebuilt by MakeEffectiveClip, so several
    // changes in a row need not cost a rebuild each.
    m_effectiveValid = false;
}

void DeviceContext::IntersectClipAndMeta(Region& r) const
{
    if (m_state.hasClip) {
        Region t;
        t.Combine(r, m_state.clip, RGN_AND);
        r = t;
    }
    if (m_hasMeta) {
        Region t;
        t.Combine(r, m_meta, RGN_AND);
        r = t;
    }
}

const Region* DeviceContext::MakeEffectiveClip() const
{
    // With no clip, meta region, bounds or origin shift there is nothing to cut, and a null result
    // stands for that. Callers have to tell it from an empty region, as ClipIsEmpty does.
    m_effectiveNone =
        !m_state.hasClip && !m_hasMeta && !m_hasBounds && m_origin.x == 0 && m_origin.y == 0;
    if (!m_effectiveNone) {
        Region r;
        const LONG big = kDeviceLimit;
        r.SetRect(RECT{-big, -big, big, big});
        IntersectClipAndMeta(r);
        // Clip and meta region are in device units but the bounds are in surface pixels, so the
        // origin has to be added between the two steps.
        r.Offset(m_origin.x, m_origin.y);
        if (m_hasBounds)
            r.IntersectRect(m_bounds);
        m_effective = r;
    }
    m_effectiveValid = true;
    return m_effectiveNone ? nullptr : &m_effective;
}

bool DeviceContext::ClipIsEmpty() const
{
    const Region* c = EffectiveClip();
    return c != nullptr && c->IsEmpty();
}

RECT DeviceContext::VisibleDeviceRect() const
{
    // Takes the origin off the bounds to get back to device units: bounds from 100 to 300 with an
    // origin of 100 give 0 to 200.
    if (m_hasBounds)
        return RECT{m_bounds.left - m_origin.x, m_bounds.top - m_origin.y,
                    m_bounds.right - m_origin.x, m_bounds.bottom - m_origin.y};
    return RECT{0, 0, DeviceWidth(), DeviceHeight()};
}

int DeviceContext::GetClipBox(RECT* lpRect) const
{
    // The visible part: the clip within the surface, back in logical units.
    Region vis(VisibleDeviceRect());
    IntersectClipAndMeta(vis);
    const int type = vis.Type();
    if (lpRect != nullptr) {
        RECT b = vis.Bounds();
        POINT a = DPtoLP(POINT{b.left, b.top});
        POINT c = DPtoLP(POINT{b.right, b.bottom});
        *lpRect =
            RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
        // An empty result is reported as all zeros, since mapping its bounds back could give a
        // point away from 0 when the origins are shifted.
        if (type == NULLREGION)
            *lpRect = RECT{0, 0, 0, 0};
    }
    return type;
}

// The region is taken in device units and is not mapped, unlike the logical rectangles of
// IntersectClipRect and ExcludeClipRect.
int DeviceContext::SelectClipRgn(const Region* region, int mode)
{
    if (region == nullptr) {
        // Without a region only RGN_COPY has a meaning, which is to remove the clip; the other
        // modes fail and change nothing.
        if (mode != RGN_COPY)
            return ERROR;
        m_state.hasClip = false;
        m_state.clip.SetEmpty();
        ClipChanged();
        RECT unused;
        return GetClipBox(&unused);
    }
    Region current;
    // With no clip set, combining starts from the whole device range, so RGN_DIFF leaves
    // everything but the region.
    if (m_state.hasClip)
        current = m_state.clip;
    else
        current.SetRect(RECT{-kDeviceLimit, -kDeviceLimit, kDeviceLimit, kDeviceLimit});
    Region result;
    int type = ERROR;
    switch (mode) {
    case RGN_COPY:
        type = result.Combine(*region, *region, RGN_COPY);
        break;
    case RGN_AND:
    case RGN_OR:
    case RGN_XOR:
    case RGN_DIFF:
        type = result.Combine(current, *region, mode);
        break;
    default:
        return ERROR;
    }
    // The state is written only after this test, so a failed combination leaves the old clip in
    // force.
    if (type == ERROR)
        return ERROR;
    m_state.hasClip = true;
    m_state.clip = result;
    ClipChanged();
    RECT unused;
    return GetClipBox(&unused);
}

namespace {

// A logical rectangle's device pixels (normalised, right/bottom exclusive).
RECT DeviceRect(const DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    // The corners are mapped one by one and then sorted, because an axis that runs the other way
    // swaps them.
    POINT a = dc.LPtoDP(POINT{x1, y1});
    POINT b = dc.LPtoDP(POINT{x2, y2});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

int DeviceContext::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    const RECT r = DeviceRect(*this, x1, y1, x2, y2);
    if (!m_state.hasClip) {
        m_state.hasClip = true;
        m_state.clip.SetRect(r);
    } else {
        m_state.clip.IntersectRect(r);
    }
    ClipChanged();
    RECT unused;
    return GetClipBox(&unused);
}

int DeviceContext::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    const RECT r = DeviceRect(*this, x1, y1, x2, y2);
    if (!m_state.hasClip) {
        // There is nothing to cut a hole in while no clip is set, so the clip first becomes the
        // whole device range.
        m_state.hasClip = true;
        m_state.clip.SetRect(RECT{-kDeviceLimit, -kDeviceLimit, kDeviceLimit, kDeviceLimit});
    }
    m_state.clip.SubtractRect(r);
    ClipChanged();
    RECT unused;
    return GetClipBox(&unused);
}

int DeviceContext::OffsetClipRgn(int dx, int dy)
{
    if (m_state.hasClip) {
        // In MM_LOMETRIC at 96 dpi a dy of 254 becomes 96 here, and the negative y scale then
        // turns it into -96, which moves the clip up.
        SIZE d = LPtoDP(SIZE{dx, dy});
        // Sizes lose the direction of the axes; offsets need it.
        if (m_state.viewportExt.cx / static_cast<double>(m_state.windowExt.cx) < 0)
            d.cx = -d.cx;
        if (m_state.viewportExt.cy / static_cast<double>(m_state.windowExt.cy) < 0)
            d.cy = -d.cy;
        m_state.clip.Offset(d.cx, d.cy);
        ClipChanged();
    }
    RECT unused;
    return GetClipBox(&unused);
}

bool DeviceContext::PtVisible(int x, int y) const
{
    const POINT d = LPtoDP(POINT{x, y});
    if (m_state.hasClip && !m_state.clip.Contains(d.x, d.y))
        return false;
    if (m_hasMeta && !m_meta.Contains(d.x, d.y))
        return false;
    const RECT v = VisibleDeviceRect();
    // Left and top are inside, right and bottom are not: on a device 100 pixels wide, x = 99 is
    // visible and x = 100 is not.
    return d.x >= v.left && d.y >= v.top && d.x < v.right && d.y < v.bottom;
}

bool DeviceContext::RectVisible(const RECT& r) const
{
    RECT d = DeviceRect(*this, r.left, r.top, r.right, r.bottom);
    Region vis(VisibleDeviceRect());
    IntersectClipAndMeta(vis);
    return vis.Intersects(d);
}

// ---- helpers -----------------------------------------------------------------

DrawInfo DeviceContext::MakeInfo(const char* op) const
{
    DrawInfo info;
    info.op = op;
    // These pointers lead into the records selected now, so info has to be used before another
    // object is selected.
    info.pen = m_state.pen ? &m_state.pen->pen : nullptr;
    info.brush = m_state.brush ? &m_state.brush->brush : nullptr;
    info.font = m_state.font ? &m_state.font->font : nullptr;
    info.textColor = m_state.textColor;
    info.bkColor = m_state.bkColor;
    info.bkMode = m_state.bkMode;
    info.rop2 = m_state.rop2;
    info.mapMode = m_state.mapMode;
    info.clip = EffectiveClip();
    return info;
}

bool DeviceContext::MakeBrush(const GdiRecord* brush, DeviceBrush& out) const
{
    if (brush == nullptr || brush->type != OBJ_BRUSH)
        return false;
    const LOGBRUSH& lb = brush->brush;
    out = DeviceBrush{};
    switch (lb.lbStyle) {
    case BS_SOLID:
        out.style = BS_SOLID;
        break;
    case BS_HATCHED:
        out.style = BS_HATCHED;
        out.hatch = static_cast<int>(lb.lbHatch);
        break;
    case BS_PATTERN:
        if (!brush->pattern)
            return false;
        out.style = BS_PATTERN;
        out.pattern = brush->pattern;
        if (brush->monoPattern) {
            // As classic, the white bits take the background colour and the
            // black ones the text colour of the context.
            std::shared_ptr<ImageSurface> tile = brush->pattern->Clone();
            if (!tile)
                return false;
            // The colours go into a copy, because the brush's own pattern has to serve later calls
            // with other colours. White text on a black background gives an inverted tile.
            const uint32_t bk = ImageSurface::ToPixel(m_state.bkColor & 0xFFFFFF);
            const uint32_t fg = ImageSurface::ToPixel(m_state.textColor & 0xFFFFFF);
            tile->Flush();
            for (int y = 0; y < tile->Height(); ++y) {
                uint32_t* row = tile->Row(y);
                for (int x = 0; x < tile->Width(); ++x)
                    row[x] = (row[x] & 0xFFFFFF) == 0xFFFFFF ? bk : fg;
            }
            tile->MarkDirty();
            out.pattern = tile;
        }
        break;
    default:
        return false; // hollow
    }
    out.color = lb.lbColor & 0xFFFFFF;
    // The brush origin is in device units, so the context's origin is added to place the pattern
    // on the surface.
    out.origin = POINT{Sat32(int64_t{m_state.brushOrg.x} + m_origin.x),
                       Sat32(int64_t{m_state.brushOrg.y} + m_origin.y)};
    out.bkMode = m_state.bkMode;
    out.bkColor = m_state.bkColor;
    return true;
}

bool DeviceContext::MakePen(DevicePen& out) const
{
    const GdiRecord* pen = m_state.pen.get();
    if (pen == nullptr)
        return false;
    const LOGPEN& lp = pen->pen;
    const UINT style = lp.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL)
        return false;
    out = DevicePen{};
    out.color = lp.lopnColor & 0xFFFFFF;
    // The width in device pixels follows the x scale of the mapping.
    // Absurd widths (huge scales) are limited to what a surface can stroke.
    const double w = std::fabs(lp.lopnWidth.x * ScaleX());
    const double limited = std::min(w, 32767.0);
    // A pen 10 wide in MM_LOMETRIC at 96 dpi comes to 3.78 and is drawn 4 wide. A width of 0
    // becomes 1, so a pen that is not PS_NULL leaves a line.
    out.width = std::max(1, static_cast<int>(std::lround(limited)));
    // Dashes survive only at one device pixel, so a dashed pen of width 1 turns solid once the
    // mapping doubles it.
    if (out.width <= 1) {
        out.width = 1;
        out.style = (style == PS_INSIDEFRAME || style == PS_USERSTYLE) ? PS_SOLID : style;
    } else {
        out.style = PS_SOLID; // wide pens draw solid
    }
    // Cap and join are read from geometric pens only; other pens keep the defaults of DevicePen.
    if ((lp.lopnStyle & PS_TYPE_MASK) == PS_GEOMETRIC) {
        out.endCap = lp.lopnStyle & PS_ENDCAP_MASK;
        out.join = lp.lopnStyle & PS_JOIN_MASK;
    }
    out.bkMode = m_state.bkMode;
    out.bkColor = m_state.bkColor;
    return true;
}

} // namespace vrk::gdi
