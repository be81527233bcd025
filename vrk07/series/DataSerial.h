// One curve of a chart: paired X and Y values, a name, a pen number and the
// pattern it is drawn with. Point i is (X[i], Y[i]); every operation that adds,
// inserts or removes points does so in both arrays.
#pragma once

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/numeric/DoublePoint.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/series/CustomDataSerialDrawing.h>

class VRK07_API CDataSerial
{
public:
    CDoubleArray m_XArray;
    CDoubleArray m_YArray;
    int m_nPenIndex; // 1-based entry of the chart's default pens
    CCustomDataSerialDrawing m_Pattern;
    CString m_strName;

    CDataSerial();
    CDataSerial(CDataSerial const& other);
    virtual ~CDataSerial();

    CDataSerial& operator=(CDataSerial const& other);

    // Points. Indexes are not checked by the accessors; stay inside
    // 0..GetCount()-1.
    int GetCount() const; // complete pairs
    int GetSize() const;  // size of the X array
    double* GetXData();
    double* GetYData();
    CDoubleArray& GetXArray();
    CDoubleArray& GetYArray();
    CDoublePoint GetAt(int nIndex) const;
    CDoublePoint operator[](int nIndex) const;
    double& ElementXAt(int nIndex);
    double& ElementYAt(int nIndex);
    void CopyAt(int nIndex, CDoublePoint pt);
    void CopyAt(int nIndex, double dX, double dY);

    // Growth reports an allocation failure as "Out of memory" and returns.
    void Add(double dX, double dY);
    void Add(CDoublePoint pt);
    void InsertAt(int nIndex, double dX, double dY);
    void RemoveAt(int nIndex, int nCount);
    void RemoveAll();
    void InitDataArray(double* pX, double* pY, int nCount);
    void InitDataArray(CDoubleArray xArray, CDoubleArray yArray);

    void SortDouble(unsigned int nKey); // 0: by X, 1: by Y
    int ComDouble(double* pA, double* pB);
    void ExchDouble(double* pA, double* pB);

    // Pattern.
    CCustomDataSerialDrawing& GetSerialPattern();
    void SetLineStyle(int bLine, unsigned int nSmoothIndex, LOGPEN* pPen);
    int UsingLine() const;
    unsigned int GetSmoothIndex() const;
    LOGPEN* GetLinePen();
    LONG GetLinePenThickness() const;
    unsigned int GetLinePenStyle() const;
    COLORREF GetLinePenColor() const;
    void SetMarkerStyle(int bMarker, unsigned int nStyle, LOGPEN* pPen, CSize size,
                        int bTransparent, COLORREF crColor);
    int UsingMarker() const;
    unsigned int GetMarkerStyle() const;
    CSize GetMarkerSize() const;
    COLORREF GetMarkerColor() const;
    int IsMarkerTransparent() const;
    LOGPEN* GetMarkerPen();

private:
    // Appends one pair; throws CMemoryException* with both arrays as they were.
    void AddPair(double dX, double dY);
    // Inserts x or y into one array by the insertion rule; throws on failure.
    static void InsertInto(CDoubleArray& array, int nIndex, double dValue);
};
