// POINT and CPoint. Point.h, Size.h and Rect.h include each other so that any one of them
// gives all three classes; the members that mix them are defined at the end of Rect.h.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

struct POINT
{
    LONG x;
    LONG y;
};
typedef POINT tagPOINT;
typedef POINT* LPPOINT;
typedef const POINT* LPCPOINT;

struct SIZE;
struct RECT;
class CSize;
class CRect;

class VRK07_API CPoint : public POINT
{
public:
    // Zero rather than indeterminate: nothing here is ever read uninitialised.
    constexpr CPoint() noexcept : POINT{0, 0} {}
    constexpr CPoint(int initX, int initY) : POINT{initX, initY} {}
    constexpr CPoint(POINT initPt) : POINT{initPt} {}
    CPoint(SIZE initSize);
    // Low word x, high word y, both signed 16 bits (the packed form of mouse messages).
    constexpr CPoint(DWORD dwPoint)
        : POINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))}
    {
    }

    void Offset(int xOffset, int yOffset)
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size);
    void SetPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    // Same-class forms, so that C++20's reversed candidates cannot make a == b ambiguous.
    bool operator==(const CPoint& point) const { return x == point.x && y == point.y; }
    bool operator!=(const CPoint& point) const { return !(*this == point); }
    void operator+=(SIZE size);
    void operator-=(SIZE size);
    void operator+=(POINT point) { Offset(point.x, point.y); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const;
    CPoint operator-(SIZE size) const;
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    CSize operator-(POINT point) const;
    CRect operator+(const RECT* lpRect) const;
    CRect operator-(const RECT* lpRect) const;
};

#include <vrk07/platform/core/Rect.h>
