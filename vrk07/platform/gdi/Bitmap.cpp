/*
 * Implements bitmaps whose pixels live in a shared ImageSurface as 0x00RRGGBB words, whatever
 * depth the bitmap claims. The depth in the record matters for the conversions in SetBitmapBits
 * and GetBitmapBits, which translate between those words and the caller's packed rows. The create
 * methods and Load first make the surface and then attach a record for it, so a failure on the way
 * leaves no half-made bitmap behind. Code that touches the pixels directly flushes the surface
 * first and marks it dirty after writing.
 */
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <cstring>

using vrk::gdi::GdiRecord;
using vrk::gdi::ImageSurface;

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

// Bytes in one row of the caller's data. Monochrome rows are padded to 16 bits: 16 pixels take 2
// bytes, 17 take 4.
int WidthBytes(int width, int bitsPixel)
{
    if (bitsPixel == 1)
        return ((width + 15) / 16) * 2;
    return width * (bitsPixel / 8);
}

} // namespace

// Null if the handle belongs to a GDI object of another class.
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return dynamic_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

CBitmap::CBitmap() = default;

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits)
{
    // An object that already holds a handle is refused rather than overwritten, so it has to be
    // deleted before it can be created again.
    if (m_hObject != nullptr || nWidth < 0 || nHeight < 0 || nWidth > kMaxSide ||
        nHeight > kMaxSide || nPlanes != 1)
        return FALSE;
    if (nBitcount != 1 && nBitcount != 24 && nBitcount != 32)
        return FALSE;
    // A size of zero gives a 1 by 1 monochrome bitmap. The caller's bits are dropped, as they do
    // not describe that pixel.
    if (nWidth == 0 || nHeight == 0) {
        nWidth = 1;
        nHeight = 1;
        nBitcount = 1;
        lpBits = nullptr;
    }
    std::shared_ptr<ImageSurface> image = ImageSurface::Create(nWidth, nHeight);
    if (!image)
        return FALSE;
    GdiRecord* record = AttachNew(OBJ_BITMAP);
    if (record == nullptr)
        return FALSE;
    // Image and depth must both be in the record before SetBitmapBits runs, since it reads them
    // from there.
    record->image = image;
    record->bitsPixel = static_cast<WORD>(nBitcount);
    if (lpBits != nullptr)
        SetBitmapBits(static_cast<DWORD>(WidthBytes(nWidth, static_cast<int>(nBitcount)) * nHeight),
                      lpBits);
    return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* lpBitmap)
{
    if (lpBitmap == nullptr)
        return FALSE;
    return CreateBitmap(lpBitmap->bmWidth, lpBitmap->bmHeight, lpBitmap->bmPlanes,
                        lpBitmap->bmBitsPixel, lpBitmap->bmBits);
}

// The context supplies only the resolution; the bitmap has 32 bits per pixel whatever is selected
// in it. Without a context 96 dpi is assumed.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_hObject != nullptr || nWidth < 0 || nHeight < 0 || nWidth > kMaxSide ||
        nHeight > kMaxSide)
        return FALSE;
    // The resolution of the output side, as the context it is compatible with.
    int dpiX = pDC != nullptr ? ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSX) : 96;
    int dpiY = pDC != nullptr ? ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSY) : 96;
    // One unusable value resets both, so the two directions stay consistent.
    if (dpiX <= 0 || dpiY <= 0) {
        dpiX = 96;
        dpiY = 96;
    }
    if (nWidth == 0 || nHeight == 0) {
        nWidth = 1;
        nHeight = 1;
    }
    std::shared_ptr<ImageSurface> image = ImageSurface::Create(nWidth, nHeight, dpiX, dpiY);
    if (!image)
        return FALSE;
    GdiRecord* record = AttachNew(OBJ_BITMAP);
    if (record == nullptr)
        return FALSE;
    record->image = image;
    record->bitsPixel = 32;
    return TRUE;
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}

int CBitmap::GetBitmap(BITMAP* pBitMap)
{
    if (pBitMap == nullptr)
        return 0;
    return GetObject(sizeof(BITMAP), pBitMap);
}

// Takes whole rows only and returns the bytes used. For 10 by 4 pixels at 24 bits a row is 30
// bytes: a count of 100 fills three rows and returns 90, leaving the fourth row as it was.
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    GdiRecord* record = Record();
    if (record == nullptr || !record->image || lpBits == nullptr)
        return 0;
    ImageSurface& img = *record->image;
    img.Flush();
    const int w = img.Width();
    const int h = img.Height();
    const int rowBytes = WidthBytes(w, record->bitsPixel);
    const auto* src = static_cast<const BYTE*>(lpBits);
    DWORD used = 0;
    for (int y = 0; y < h && used + static_cast<DWORD>(rowBytes) <= dwCount; ++y) {
        uint32_t* row = img.Row(y);
        const BYTE* s = src + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
        for (int x = 0; x < w; ++x) {
            if (record->bitsPixel == 1) {
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
                bool white = (s[x / 8] >> (7 - x % 8)) & 1;
                row[x] = white ? 0xFFFFFFu : 0u;
            } else if (record->bitsPixel == 24) {
                // The bytes come as blue, green, red: FF 80 00 becomes 0x0080FF.
                row[x] = static_cast<uint32_t>(s[3 * x]) |
                         (static_cast<uint32_t>(s[3 * x + 1]) << 8) |
                         (static_cast<uint32_t>(s[3 * x + 2]) << 16);
            } else {
                uint32_t v;
                // Copied bytewise, because the caller's buffer need not be aligned for 32-bit
                // reads. The mask then clears the top byte, which the surface's format keeps at
                // zero.
                std::memcpy(&v, s + 4 * x, 4);
                row[x] = v & 0xFFFFFFu;
            }
        }
        used += static_cast<DWORD>(rowBytes);
    }
    img.MarkDirty();
    return used;
}

// The reverse of SetBitmapBits, with the same row layout and the same rule that a row which does
// not fit completely is not written.
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    GdiRecord* record = Record();
    if (record == nullptr || !record->image || lpBits == nullptr)
        return 0;
    const ImageSurface& img = *record->image;
    img.Flush();
    const int w = img.Width();
    const int h = img.Height();
    const int rowBytes = WidthBytes(w, record->bitsPixel);
    auto* dst = static_cast<BYTE*>(lpBits);
    DWORD used = 0;
    for (int y = 0; y < h && used + static_cast<DWORD>(rowBytes) <= dwCount; ++y) {
        const uint32_t* row = img.Row(y);
        BYTE* d = dst + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
        // The monochrome case only sets bits, so black pixels and the padding rely on this
        // clearing.
        std::memset(d, 0, static_cast<size_t>(rowBytes));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x] & 0xFFFFFFu;
            if (record->bitsPixel == 1) {
                // Classic colour to mono rule: lighter than mid grey is white.
                unsigned sum = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
                // Grey 128 sums to 384 and turns white, grey 127 sums to 381 and turns black; pure
                // red, with 255, is black too.
                if (sum >= 384)
                    d[x / 8] = static_cast<BYTE>(d[x / 8] | (0x80 >> (x % 8)));
            } else if (record->bitsPixel == 24) {
                d[3 * x] = static_cast<BYTE>(p);
                d[3 * x + 1] = static_cast<BYTE>(p >> 8);
                d[3 * x + 2] = static_cast<BYTE>(p >> 16);
            } else {
                std::memcpy(d + 4 * x, &p, 4);
            }
        }
        used += static_cast<DWORD>(rowBytes);
    }
    return used;
}

// Just a pair of numbers kept with the bitmap and returned by GetBitmapDimension; the surface
// keeps its size. Returns the previous pair.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    GdiRecord* record = Record();
    if (record == nullptr)
        return CSize(0, 0);
    CSize old(record->dimension.cx, record->dimension.cy);
    record->dimension = SIZE{nWidth, nHeight};
    return old;
}

CSize CBitmap::GetBitmapDimension() const
{
    GdiRecord* record = Record();
    if (record == nullptr)
        return CSize(0, 0);
    return CSize(record->dimension.cx, record->dimension.cy);
}

BOOL CBitmap::Save(LPCTSTR lpszPath) const
{
    GdiRecord* record = Record();
    if (record == nullptr || !record->image || lpszPath == nullptr)
        return FALSE;
    return record->image->SavePng(lpszPath) ? TRUE : FALSE;
}

// Replaces the picture of an existing bitmap or creates a new one, at 32 bits per pixel in both
// cases. A bitmap that is selected somewhere is refused.
BOOL CBitmap::Load(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr)
        return FALSE;
    GdiRecord* old = Record();
    if (old != nullptr && old->selections > 0)
        return FALSE;
    // Loaded before the record is touched, so a file that cannot be read leaves the old picture in
    // place.
    std::shared_ptr<ImageSurface> image = ImageSurface::LoadPng(lpszPath);
    if (!image)
        return FALSE;
    // The record is reused, so the bitmap's handle stays the same.
    if (old != nullptr) {
        old->image = image;
        old->bitsPixel = 32;
        return TRUE;
    }
    // A handle without a record is not replaced by a new one.
    if (m_hObject != nullptr)
        return FALSE;
    GdiRecord* record = AttachNew(OBJ_BITMAP);
    if (record == nullptr)
        return FALSE;
    record->image = image;
    record->bitsPixel = 32;
    return TRUE;
}

// The caller shares ownership: the surface lives on after the bitmap is gone, and after a Load the
// caller still holds the earlier picture.
std::shared_ptr<vrk::gdi::ImageSurface> CBitmap::GetSurface() const
{
    GdiRecord* record = Record();
    return record != nullptr ? record->image : nullptr;
}
