/*
 * Implements the plain rectangle functions that CRect's members forward to. They work on
 * rectangles owned by the caller and answer a null pointer through the return value. IsRectEmpty
 * is the base of the set operations: it decides which sources count, and a null source counts as
 * empty. Those operations work out their result before storing it, so the destination may also be
 * a source.
 */
#include <vrk07/platform/core/Rect.h>

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left = xLeft;
    lprc->top = yTop;
    lprc->right = xRight;
    lprc->bottom = yBottom;
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc)
{
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, LPCRECT lprcSrc)
{
    if (lprcDst == nullptr || lprcSrc == nullptr)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT lprc)
{
    return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

// Compares coordinates, not areas: (0,0,0,0) and (5,5,5,5) are both empty but not equal.
BOOL EqualRect(LPCRECT lprc1, LPCRECT lprc2)
{
    if (lprc1 == nullptr || lprc2 == nullptr)
        return FALSE;
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

BOOL PtInRect(LPCRECT lprc, POINT pt)
{
    if (lprc == nullptr)
        return FALSE;
    // Left and top belong to the rectangle, right and bottom do not: (0,0,10,10) holds (0,0) and
    // (9,9) but not (10,9).
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

// Both sides of an axis move, so the width changes by twice dx. A negative amount can push sides
// past each other: (0,0,10,10) by -6 gives (6,6,4,4), which counts as empty.
BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    if (lprcDst == nullptr)
        return FALSE;
    // The emptiness tests come first because they also catch null sources before the comparisons
    // read them. Rectangles that only touch do not overlap, hence >=.
    if (IsRectEmpty(lprcSrc1) || IsRectEmpty(lprcSrc2) || lprcSrc1->left >= lprcSrc2->right ||
        lprcSrc2->left >= lprcSrc1->right || lprcSrc1->top >= lprcSrc2->bottom ||
        lprcSrc2->top >= lprcSrc1->bottom) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    // Read both sources before writing: the destination may be one of them.
    const RECT r{lprcSrc1->left > lprcSrc2->left ? lprcSrc1->left : lprcSrc2->left,
                 lprcSrc1->top > lprcSrc2->top ? lprcSrc1->top : lprcSrc2->top,
                 lprcSrc1->right < lprcSrc2->right ? lprcSrc1->right : lprcSrc2->right,
                 lprcSrc1->bottom < lprcSrc2->bottom ? lprcSrc1->bottom : lprcSrc2->bottom};
    *lprcDst = r;
    return TRUE;
}

// The result is the smallest rectangle around both: (0,0,10,10) and (20,20,30,30) give
// (0,0,30,30).
BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    if (lprcDst == nullptr)
        return FALSE;
    const bool bEmpty1 = IsRectEmpty(lprcSrc1) != 0;
    const bool bEmpty2 = IsRectEmpty(lprcSrc2) != 0;
    if (bEmpty1 && bEmpty2) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    RECT r;
    if (bEmpty1) {
        r = *lprcSrc2;
    } else if (bEmpty2) {
        r = *lprcSrc1;
    } else {
        r.left = lprcSrc1->left < lprcSrc2->left ? lprcSrc1->left : lprcSrc2->left;
        r.top = lprcSrc1->top < lprcSrc2->top ? lprcSrc1->top : lprcSrc2->top;
        r.right = lprcSrc1->right > lprcSrc2->right ? lprcSrc1->right : lprcSrc2->right;
        r.bottom = lprcSrc1->bottom > lprcSrc2->bottom ? lprcSrc1->bottom : lprcSrc2->bottom;
    }
    *lprcDst = r;
    return TRUE;
}

// Works from the overlap: (0,0,100,100) minus (0,0,100,30) gives (0,30,100,100). A full-width
// strip out of the middle touches neither end, so r stays whole.
BOOL SubtractRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    if (lprcDst == nullptr || lprcSrc1 == nullptr)
        return FALSE;
    RECT r = *lprcSrc1;
    RECT cut;
    if (lprcSrc2 != nullptr && IntersectRect(&cut, lprcSrc1, lprcSrc2)) {
        const bool bFullWidth = cut.left == r.left && cut.right == r.right;
        const bool bFullHeight = cut.top == r.top && cut.bottom == r.bottom;
        if (bFullWidth && bFullHeight) {
            r = RECT{0, 0, 0, 0};
        } else if (bFullWidth) {
            if (cut.top == r.top)
                r.top = cut.bottom;
            else if (cut.bottom == r.bottom)
                r.bottom = cut.top;
        } else if (bFullHeight) {
            if (cut.left == r.left)
                r.left = cut.right;
            else if (cut.right == r.right)
                r.right = cut.left;
        }
    }
    *lprcDst = r;
    // An empty Src1 also ends up here; storing zeros gives empty results one common form.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    return TRUE;
}

// Each axis is ordered by itself: (10,5,0,20) becomes (0,5,10,20).
void CRect::NormalizeRect()
{
    if (left > right) {
        const LONG t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        const LONG t = top;
        top = bottom;
        bottom = t;
    }
}
