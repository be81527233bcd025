// RECT and CRect with the classic rectangle rules: right and bottom are exclusive, a rectangle
// whose width or height is not positive is empty. Also the plain rectangle functions of the
// classic window system (IntersectRect, UnionRect, ...), which CRect uses.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/Types.h>

// The field order matters: the braced initialisers are positional, and CRect::TopLeft and
// BottomRight view left/top and right/bottom as points.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT tagRECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

VRK07_API BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
VRK07_API BOOL SetRectEmpty(LPRECT lprc);
VRK07_API BOOL CopyRect(LPRECT lprcDst, LPCRECT lprcSrc);
VRK07_API BOOL IsRectEmpty(LPCRECT lprc);
VRK07_API BOOL EqualRect(LPCRECT lprc1, LPCRECT lprc2);
VRK07_API BOOL PtInRect(LPCRECT lprc, POINT pt);
VRK07_API BOOL OffsetRect(LPRECT lprc, int dx, int dy);
VRK07_API BOOL InflateRect(LPRECT lprc, int dx, int dy);
// FALSE and (0,0,0,0) when the rectangles do not overlap or either one is empty.
VRK07_API BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
// Empty rectangles take no part; FALSE and (0,0,0,0) when both are empty.
VRK07_API BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
// Src1 minus Src2 when Src2 covers Src1 completely along one axis and cuts one side off;
// otherwise Src1 unchanged. FALSE when the result is empty.
VRK07_API BOOL SubtractRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);

// Adds only functions to RECT, no fields or virtual members, so a CRect can be passed where the
// plain functions expect a rectangle pointer. Adding or subtracting a POINT or SIZE moves the
// rectangle, while a rectangle pointer is read as four margins that move the sides. The operators
// & and | form the overlap and the enclosing rectangle.
class VRK07_API CRect : public RECT
{
public:
    constexpr CRect() noexcept : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& srcRect) : RECT{srcRect} {}
    // Reads through the pointer without a check, so it must not be null.
    CRect(LPCRECT lpSrcRect)
        : RECT{lpSrcRect->left, lpSrcRect->top, lpSrcRect->right, lpSrcRect->bottom}
    {
    }
    // Point (10,20) with size (30,40) gives (10,20,40,60).
    CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    // The corners are stored as given; call NormalizeRect when they may be in reverse order.
    CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    // Computed without overflow; a result beyond int wraps as any int conversion does.
    int Width() const { return static_cast<int>(static_cast<LONGLONG>(right) - left); }
    // Negative when bottom lies above top: top 20 and bottom 5 give -15.
    int Height() const { return static_cast<int>(static_cast<LONGLONG>(bottom) - top); }
    CSize Size() const { return CSize(Width(), Height()); }
    // References into the rectangle itself, as the classic ones are.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // The sums are made in 64 bits, so two large coordinates cannot overflow. Division rounds
    // towards zero: 0 and 5 give 2, -5 and 0 give -2.
    CPoint CenterPoint() const
    {
        return CPoint(static_cast<int>((static_cast<LONGLONG>(left) + right) / 2),
                      static_cast<int>((static_cast<LONGLONG>(top) + bottom) / 2));
    }
    // Swaps without comparing, and leaves top and bottom alone; NormalizeRect is the conditional
    // form for both axes.
    void SwapLeftRight()
    {
        LONG t = left;
        left = right;
        right = t;
    }

    // The pointer is to this object, so a function that writes through it changes the rectangle.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // The :: is needed in these wrappers, because the member of the same name hides the plain
    // function.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than empty: (5,5,5,5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }

    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    // A null source leaves the rectangle as it was, and the caller is not told.
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }

    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    // The fields of lpRect are margins, not a position: (10,10,20,20) inflated by (1,2,3,4)
    // becomes (9,8,23,24). The pointer must not be null.
    void InflateRect(LPCRECT lpRect)
    {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Deflating too far is not stopped: the sides can cross, which leaves an empty rectangle.
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
    // Moves each side inwards by its own margin; lpRect must not be null.
    void DeflateRect(LPCRECT lpRect)
    {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    void NormalizeRect();

    // Either source may be this rectangle, since the result is stored last. The return value tells
    // whether anything is left.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
    {
        return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
    }
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
    {
        return ::IntersectRect(this, lpRect1, lpRect2);
    }
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }

    // Takes a plain RECT; assignment between two CRects uses the implicit copy assignment.
    CRect& operator=(const RECT& srcRect)
    {
        ::CopyRect(this, &srcRect);
        return *this;
    }
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != 0; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    bool operator==(const CRect& rect) const { return ::EqualRect(this, &rect) != 0; }
    bool operator!=(const CRect& rect) const { return !(*this == rect); }
    void operator+=(POINT point) { OffsetRect(point.x, point.y); }
    void operator+=(SIZE size) { OffsetRect(size.cx, size.cy); }
    void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
    // This rectangle is source and destination at once. Without an overlap it becomes (0,0,0,0).
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }

    // The binary forms work on a copy and leave this rectangle unchanged.
    CRect operator+(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(point.x, point.y);
        return r;
    }
    CRect operator-(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator+(SIZE size) const
    {
        CRect r(*this);
        r.OffsetRect(size.cx, size.cy);
        return r;
    }
    CRect operator-(SIZE size) const
    {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    CRect operator+(LPCRECT lpRect) const
    {
        CRect r(*this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(LPCRECT lpRect) const
    {
        CRect r(*this);
        r.DeflateRect(lpRect);
        return r;
    }
    CRect operator&(const RECT& rect2) const
    {
        CRect r;
        ::IntersectRect(&r, this, &rect2);
        return r;
    }
    // An empty operand is ignored, so the result is the other one, or (0,0,0,0) if both are empty.
    CRect operator|(const RECT& rect2) const
    {
        CRect r;
        ::UnionRect(&r, this, &rect2);
        return r;
    }
};

// Members of CPoint and CSize that need all three classes.
inline CPoint::CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}
inline void CPoint::Offset(SIZE size)
{
    Offset(size.cx, size.cy);
}
inline void CPoint::operator+=(SIZE size)
{
    Offset(size.cx, size.cy);
}
inline void CPoint::operator-=(SIZE size)
{
    Offset(-size.cx, -size.cy);
}
inline CPoint CPoint::operator+(SIZE size) const
{
    return CPoint(x + size.cx, y + size.cy);
}
inline CPoint CPoint::operator-(SIZE size) const
{
    return CPoint(x - size.cx, y - size.cy);
}
// Two points differ by a size: (10,20) minus (4,5) is (6,15).
inline CSize CPoint::operator-(POINT point) const
{
    return CSize(x - point.x, y - point.y);
}
// Copies the rectangle, whose pointer must not be null, and moves the copy by this point.
inline CRect CPoint::operator+(const RECT* lpRect) const
{
    return CRect(lpRect) + *this;
}
// Despite the operand order this is rectangle minus point: the copy moves by the negated
// coordinates.
inline CRect CPoint::operator-(const RECT* lpRect) const
{
    return CRect(lpRect) - *this;
}

inline CSize::CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}
inline CPoint CSize::operator+(POINT point) const
{
    return CPoint(cx + point.x, cy + point.y);
}
inline CPoint CSize::operator-(POINT point) const
{
    return CPoint(cx - point.x, cy - point.y);
}
// The size selects the moving overload of CRect, so the copy changes place but not extent.
inline CRect CSize::operator+(const RECT* lpRect) const
{
    return CRect(lpRect) + *this;
}
inline CRect CSize::operator-(const RECT* lpRect) const
{
    return CRect(lpRect) - *this;
}
