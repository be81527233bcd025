// Natural cubic spline through points with increasing X values: construct with
// the points, Solve once, then Expect at any X.
//
// Equal neighbouring X values split the curve: each piece is a natural spline
// with a zero second derivative where the X is shared, and Expect at that X
// gives the first of the points there. Finite points give finite values, near
// the ends of the double range as well (a second derivative beyond it is kept
// at the largest double; one below the smallest leaves its stretch straight).
//
// Whether the X values increase is noted at construction and by Solve; with
// increasing values GetLocation halves its way to the interval, so sampling a
// curve of n points costs n log n instead of n squared. A host that edits m_X
// out of order calls Solve again before evaluating.
#pragma once

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>

class VRK07_API CSpline : public CObject
{
public:
    int m_nMinData;
    CDoubleArray m_F; // diagonal; work array of Solve
    CDoubleArray m_G; // super-diagonal; work array of Solve
    CDoubleArray m_R; // right-hand side; work array of Solve
    CDoubleArray m_E; // sub-diagonal while solving, then the second derivatives
    CDoubleArray m_X;
    CDoubleArray m_Y;
    int m_nCount;

    CSpline();
    CSpline(int nCount, double* pX, double* pY);
    virtual ~CSpline();

    void Solve();
    double Expect(double dX);
    int GetLocation(double dX);
    // Expect at the nCount values of pX, written to pY (both may be the same buffer). Where
    // those values do not decrease and neither do the points' X values, the curve is walked
    // once from left to right instead of searched for every value; each result is Expect's
    // to the last bit either way.
    void ExpectOrdered(const double* pX, double* pY, int nCount);

protected:
    void FormEFG();
    void SolveBandedSystem();

private:
    // True when the points can be read: at least one, and every array that is
    // read holds m_nCount of them (the fields are public, so a host may have
    // changed them).
    bool HasPoints() const;
    // Records whether the first m_nCount X values are strictly increasing, so that
    // GetLocation can search them by halving instead of scanning every interval.
    void NoteOrder();
    // Grows m_F, m_G and m_R to m_nCount elements where they are shorter.
    void SizeWorkArrays();
    // Solves the system again in a range wider than a double's, for finite points whose
    // solution in doubles overflowed.
    void SolveWide();

    // Number of points found strictly increasing by NoteOrder; 0 when they were not.
    int m_nOrderedCount;
};
