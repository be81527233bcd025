// The multi-series chart: a CChart that owns a list of series, scales its axes from
// them, draws axis lines, major and minor grids, tick labels and a second X scale,
// draws every series with its line and markers, and draws a legend.
#pragma once

#include <vrk07/chart/AxisType.h>
#include <vrk07/chart/Chart.h>
#include <vrk07/chart/ScaleType.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/PtrArray.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/series/DataSerial.h>

class CBitmap;
class CDC;
class CDoubleArray;
class CPen;

class VRK07_API CChartRY : public CChart
{
public:
    CChartRY();
    CChartRY(CChartRY& other);

    // Virtual functions in the order of their slots: the overrides of CChart's table
    // first, then this class's own ones, appended in this order.
    void Scale() override;
    CPoint GetViewOrigin() override;
    void AddLabels() override;
    void AddGrids() override;
    void AddAxis() override;
    ~CChartRY() override;
    virtual void SetShowAxis(int show, int axis);
    virtual int Create2ndX(CRect chartRect, CRect plotRect, CString title, CString xTitle,
                           CString yTitle);
    virtual int CreateChart(CRect chartRect, CRect plotRect, CString title, CString xTitle,
                            CString yTitle);
    virtual void ShowChart(CDC* pDC);
    virtual void DrawDataSerials();
    virtual void AddLabels2ndAxis(double start, double end);

    CChartRY& operator=(CChartRY& other);
    // A copy owned by the caller (destroy it through the virtual destructor).
    CChartRY* Clone();

    // ---- series list
    void AddData(CDoubleArray& xArray, CDoubleArray& yArray, int penNumber, CString name,
                 unsigned int smoothIndex);
    void AddData(CDataSerial* pSource, int penNumber, CString name, unsigned int smoothIndex);
    void AddEmptyDataSerials(int penNumber);
    int GetDataSerials();
    CDataSerial* GetDataSerialAt(int index);
    int FindDataSerial(CString name);
    void RemoveDataSerialAt(int index);
    void RemoveAllDataSerials();
    void ReplaceWithAt(int index, CDoubleArray& xArray, CDoubleArray& yArray);
    void ReplaceWithAt(int index, CDataSerial* pSource);
    void UpdateSeriesAt(int index, int penNumber, CString name);

    // ---- styling of one series (an index outside the list is ignored)
    void SetLineType(int index, LONG style);
    void SetLineThickness(int index, LONG width);
    void SetLineColor(int index, COLORREF color);
    void SetLineStyle(int index, int bLine, unsigned int smoothIndex, LOGPEN* pPen);
    void SetMarkerStyle(int index, int bMarker, unsigned int style, LOGPEN* pPen, CSize size,
                        int bTransparent, COLORREF color);

    // ---- chart areas (0 plot, 1 chart)
    void SetAreaColor(int area, int bColor, COLORREF color);
    void SetAreaUpdate(int bUpdate);
    void SetBorder(int area, int bBorder);

    // ---- automatic scaling
    void ScaleChart(int mode);
    void ScaleChartEx(int axis, DWORD flags, double min, double max);
    void ScaleChartEx(CScaleType xScale, CScaleType yScale);
    double FindUpperScale(double value);
    double FindLowerScale(double value);
    double FindUpperScale(double value, int gridNum);
    double FindLowerScale(double value, int gridNum);
    double FindAutoMax(double value, int intervals);
    double FindAutoXaxis(double extent);
    void GetRange(int axis, DWORD flags, double& min, double& max);
    void GetRangeFromData(int axis, double& min, double& max);
    int GetGridNum(int axis);
    void SetTickPercent(double percent);
    double round(double value);

    // ---- axes, grids and the second X scale
    void Add2ndXtics(double start, double end);
    // A labelled second scale under the ticks of Add2ndXtics(start, end): the tick i of
    // the m_SecondXAxis count c reads from + i (to - from) / c with the given decimals
    // (0..15), every tick that leaves room for its label, and the title, when not empty,
    // is centred under the labels. AddLabels2ndAxis keeps its single count label.
    void AddLabels2ndScale(double start, double end, double from, double to, int decimals,
                           CString title = CString());
    void SetShowGrid(bool show, int axis);
    void SetShowSubGrid(bool show, int axis);
    void SetGridPen(unsigned long colorIndex, int style, int axis);
    void SetAxisSubPen(unsigned long colorIndex, int style, int axis);
    void Set2ndAxisPen(unsigned long colorIndex, int style, int selector);
    void SetAxisSubGridNum(int count, int axis);
    void Set2ndAxisGridNum(int count, int selector);

    // ---- series rendering
    void LineChartEx(CDataSerial* pSerial, unsigned long count);
    void DrawDataSerial(CArray<CPoint, CPoint>& points, CDataSerial* pSerial, int bMarkAll,
                        int bSmooth);
    void PolylineLogEx(CArray<CPoint, CPoint>& points, LOGPEN* pPen);
    // Opt-in: wide dashed lines keep the look of their pattern. The round caps of a pen
    // wider than a pixel add half its width at both ends of every dash and dot, so that
    // dots turn into short dashes and narrow gaps close; with this switch on, the caps are
    // taken out of each dash and added to each gap, and dots become round dots of the
    // pen's width, a gap at least that wide. Off after construction (the classic lengths).
    void SetTrueDashes(BOOL bTrue = TRUE);
    int DrawDashDotLP(CArray<CPoint, CPoint>& points, int dash, int dot, int gap,
                      unsigned int kind);
    int DrawLine(CArray<CPoint, CPoint>& points, int& segment, int& count, CPoint& start,
                 CPoint& end, int& length, int& segmentLength, int& position, CSize& vector,
                 int bDraw);
    void MarkLogEx(CArray<CPoint, CPoint>& points, LOGPEN* pPen, unsigned int style, CSize size,
                   int bTransparent, COLORREF color, int bMarkAll);
    void CreateMarker(CDC* pMemDC, CBitmap* pBitmap, int width, int height, LOGPEN* pPen,
                      unsigned int style, CSize size, int bTransparent, COLORREF color);
    void DrawMarker(CDC* pDC, CRect& cell, unsigned int style);
    CPoint ProjectNewPoint(CSize vector, int numerator, int denominator);
    void GetRadianLine(CPoint from, CPoint to, int& length, CSize& vector);
    int ClipToPlotArea();
    int ClipToChartArea();

    // ---- legend
    void DrawLegend();
    void DrawLegendEx();
    // Opt-in: sizes the legend rectangle to its rows as the chart's context measures them
    // (call it after ShowChart): the top-left corner stays, the right edge leaves an average
    // character after the widest name, and under the last row stays the margin the first
    // row has above it. Returns the rectangle; without a context it is left as it is.
    CRect FitLegend();

    // ---- editing: the modal property sheet (built with the editors); 1 after OK
    int EditProperties();

    AxisType m_XSubGrid;
    AxisType m_YSubGrid;
    AxisType m_SecondXAxis;
    double m_dTickPercent;
    int m_bSecondX;
    int m_bAreaUpdate;
    int m_bTopDown;
    CPtrArray m_Series;
    int m_nSeries;

private:
    // The minor-grid record of axis 0 (X) or 1 (Y); null for any other selector.
    AxisType* SubGridAt(int axis);

    // One stretch of a series to draw, with the data its points came from (for smoothing).
    struct SerialRun
    {
        const double* x = nullptr;
        const double* y = nullptr;
        int count = 0; // values readable through x and y
        double xMin = 0.0;
        double xMax = 0.0;
    };

    // Minimum and maximum of the finite values of an array; [0, 0] without any.
    static void FiniteRange(const CDoubleArray& array, double& min, double& max);
    // Data range of one axis over all series, without the equal-ends rule; false when
    // there is nothing to take it from (no series, or an axis other than 0 and 1).
    bool CollectDataRange(int axis, double& min, double& max);
    // The same with the equal-ends rule applied; the outputs stay untouched on false.
    bool DataRange(int axis, double& min, double& max);
    // The two halves of AddData around the filling of the points: a new series (null
    // after reporting a failure), and its pen number, name and pattern as it joins the list.
    CDataSerial* NewSerial();
    void AppendSerial(CDataSerial* pSerial, int penNumber, CString name, unsigned int smoothIndex);
    void ReplacePen(CPen& pen, unsigned long colorIndex, int style);
    void DrawRun(CArray<CPoint, CPoint>& points, CDataSerial* pSerial, int bMarkAll, int bSmooth,
                 const SerialRun& run);
    // The spline of the run sampled evenly along X; a thin solid pen (bReducible) lets the
    // samples go through the per-column reduction where the context allows it.
    // bTryFast false: SmoothPathFast declined this run already.
    bool SmoothPath(CArray<CPoint, CPoint>& path, int count, const SerialRun& run, bool bReducible,
                    bool bTryFast = true);
    // The same without a spline object, in the common case (points strictly increasing and
    // finite, values within the double range); false when the case is not that one. Throws
    // CMemoryException*.
    bool SmoothPathFast(CArray<CPoint, CPoint>& path, int count, const SerialRun& run,
                        bool bReducible);
    // The points of a thin solid line through (x[i], y[i]), X never decreasing, reduced per
    // device column when the context allows it (as ReducedLineApplies says of a context);
    // false, with kept untouched, when it does not.
    bool ReduceSampledPath(const double* x, const double* y, int count,
                           CArray<CPoint, CPoint>& kept);
    // The reduced points of the run's spline sampled m times, computed in one pass that
    // keeps only what each device column needs: 1 when done, 0 when the context does not
    // reduce, -1 when the samples need CSpline itself (kept is then unspecified).
    int ReduceSmoothedLine(const SerialRun& run, int count, int m, CArray<CPoint, CPoint>& kept);
    // A series without markers whose line is smoothed: only stretches too short for the
    // spline need their points mapped.
    void DrawSmoothedSerial(CDataSerial* pSerial, int count);
    // The line of a series through path, with the pen of its pattern.
    void DrawSeriesLine(CArray<CPoint, CPoint>& path, CCustomDataSerialDrawing& pattern);
    // Whether the line of the first count points may be drawn through the per-pixel-column
    // reduction: a thin solid unsmoothed line without markers, on an image (aliased or
    // smoothed) or a document, with many more points than the plot has device columns.
    bool ReducedLineApplies(CDataSerial* pSerial, int count);
    // The context's half of that: a plain copying pen on an image or a document, measured
    // and drawn by one context, with count well above the plot's device columns.
    bool ContextReduces(int count);
    // Draws that reduced line; false (nothing drawn) when X runs both ways.
    bool DrawReducedSerial(CDataSerial* pSerial, int count);
    void DrawLegendRows(bool bPattern);
    // Markers: the largest cell side in device pixels (the plot's larger side), a side
    // bounded by it, whether the context is a document without pixels, and the markers
    // drawn there as shapes.
    int PlotCellLimit();
    static int BoundCell(int pixels, int limit);
    bool IsVectorTarget();
    void DrawVectorMarkers(CArray<CPoint, CPoint>& points, int first, int last, CRect cell,
                           LOGPEN* pPen, unsigned int style, int bTransparent, COLORREF color);

    BOOL m_bTrueDashes = FALSE; // SetTrueDashes
};
