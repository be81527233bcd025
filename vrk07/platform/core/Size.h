// SIZE and CSize (see Point.h for how the three geometry headers fit together).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

// An extent or a signed distance: negative values are valid and move a CRect left or up when added
// to it.
struct SIZE
{
    LONG cx;
    LONG cy;
};
typedef SIZE tagSIZE;
typedef SIZE* LPSIZE;

struct POINT;
struct RECT;
class CPoint;
class CRect;

// Adds functions but no fields to SIZE. Members that involve POINT, CPoint or CRect are only
// declared here, since those types may still be incomplete at this place.
class VRK07_API CSize : public SIZE
{
public:
    constexpr CSize() noexcept : SIZE{0, 0} {}
    constexpr CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    constexpr CSize(SIZE initSize) : SIZE{initSize} {}
    CSize(POINT initPt);
    // The low word is cx and the high word cy, each read as a signed 16-bit number: 0x0005FFFE
    // gives (-2, 5).
    constexpr CSize(DWORD dwSize)
        : SIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))}
    {
    }

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    // Chosen when both sides are CSize, which keeps that comparison unambiguous.
    bool operator==(const CSize& size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(const CSize& size) const { return !(*this == size); }
    void operator+=(SIZE size)
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size)
    {
        cx -= size.cx;
        cy -= size.cy;
    }
    void SetSize(int CX, int CY)
    {
        cx = CX;
        cy = CY;
    }

    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const;
    CPoint operator-(POINT point) const;
    CRect operator+(const RECT* lpRect) const;
    CRect operator-(const RECT* lpRect) const;
};

#include <vrk07/platform/core/Rect.h>
