// Natural cubic spline through points with strictly increasing X values:
// construct with the points, Solve once, then Expect at any X.
#pragma once

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Object.h>

class CSpline : public CObject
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

protected:
    void FormEFG();
    void SolveBandedSystem();

private:
    // True when the points can be read: at least one, and every array that is
    // read holds m_nCount of them (the fields are public, so a host may have
    // changed them).
    bool HasPoints() const;
};
