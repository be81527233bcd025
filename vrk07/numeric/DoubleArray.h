// A growable array of doubles with range statistics, tolerance comparison and
// the archive form of the base array (count, then the elements as binary64).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/Object.h>

class VRK07_API CDoubleArray : public CArray<double, double>
{
    DECLARE_DYNCREATE(CDoubleArray)

public:
    CDoubleArray();
    // Needed wherever an array is passed by value (CDataSerial::InitDataArray);
    // copies the elements like operator=.
    CDoubleArray(CDoubleArray const& other);
    // A temporary hands its block over instead of being copied.
    CDoubleArray(CDoubleArray&& other) noexcept;
    virtual ~CDoubleArray();

    CDoubleArray& operator=(CDoubleArray const& other);
    // As the copy when this array's block holds the other's elements; otherwise takes the
    // other's block (left empty) instead of allocating. The grow-by count stays this array's.
    CDoubleArray& operator=(CDoubleArray&& other) noexcept;
    int operator==(CDoubleArray const& other) const;
    int operator!=(CDoubleArray const& other) const;

    double& operator[](int nIndex) { return GetData()[nIndex]; }
    double operator[](int nIndex) const { return GetData()[nIndex]; }
    double& Last() { return GetData()[GetSize() - 1]; }

    // Tolerance in percent of the mean magnitude (absolute near zero).
    int IsNumbersEqual(double dA, double dB, double dTolerance) const;

    // Ranges are inclusive and clamped to the array; an empty range gives 0.0
    // (GetMinLoc: 0).
    double Sum(int nFirst, int nLast) const;
    double Sum() const;
    double Mean(int nFirst, int nLast) const;
    double Mean() const;
    double StdDev(int nFirst, int nLast) const;
    double StdDev() const;
    double Max(int nFirst, int nLast) const;
    double Max() const;
    double Min(int nFirst, int nLast) const;
    double Min() const;
    int GetMinLoc(int nFirst, int nLast) const;
    int GetMinLoc() const;

    void MulBy(double dFactor);
    void AssignAll(double dValue);
    int FindFirst(double dValue) const;
    double Normalize(double dPeak);

private:
    // Applies the clamping rule; false when the clamped range is empty.
    bool ClampRange(int& nFirst, int& nLast) const;
};
