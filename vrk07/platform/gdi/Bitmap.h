// CBitmap: an image of 32-bit pixels that a memory device context draws into.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/gdi/GdiObject.h>

#include <memory>

class CDC;

namespace vrk::gdi {
class ImageSurface;
}

class VRK07_API CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP hBitmap);

    CBitmap();

    // Largest side accepted; bigger requests fail instead of exhausting memory.
    static constexpr int kMaxSide = 32767;

    // nBitcount 1 (black and white: bit 1 white, rows padded to 16 bits) or
    // 24/32 (0x00RRGGBB words); lpBits may be null (white). w or h of 0 gives
    // a 1 x 1 bitmap, as classic; negative or oversized sizes fail.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(const BITMAP* lpBitmap);
    // A colour bitmap of that size, white, with the resolution of pDC's
    // output side (96 dpi for null or screen contexts). Unlike the classic
    // rule, a bitmap compatible with a bare memory context is in colour too.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);

    int GetBitmap(BITMAP* pBitMap);
    // Rows of bmWidthBytes bytes in the bitmap's own format; returns bytes copied.
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
    CSize SetBitmapDimension(int nWidth, int nHeight);
    CSize GetBitmapDimension() const;

    // PNG files. Load replaces the bitmap (the object must not hold one that
    // is selected); FALSE for a missing or unreadable file, nothing changed.
    BOOL Save(LPCTSTR lpszPath) const;
    BOOL Load(LPCTSTR lpszPath);

    // The pixels (null when empty); shared with device contexts drawing on it.
    std::shared_ptr<vrk::gdi::ImageSurface> GetSurface() const;

    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
