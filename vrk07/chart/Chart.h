// The base chart: setting records, data-to-device mapping, fonts, titles, areas,
// header lines, legend placement, and the base drawing of axes, grids and labels.
#pragma once

#include <vrk07/chart/AxisType.h>
#include <vrk07/chart/LegendType.h>
#include <vrk07/chart/TitleType.h>
#include <vrk07/chart/WindowType.h>
#include <vrk07/numeric/DoublePoint.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiTypes.h>

class CDC;

class VRK07_API CChart
{
public:
    CChart();

    // Virtual functions in the order of their slots; derived charts depend on it.
    virtual void Scale();
    virtual CPoint GetViewOrigin();
    virtual void DrawTitles();
    virtual void AddLabels();
    virtual void AddGrids();
    virtual int Create(CDC* pDC, CRect chartRect, CRect plotRect, CString title, CString xTitle,
                       CString yTitle);
    virtual void LineChart(double* x, double* y, unsigned long count, int penNumber);
    virtual void AddAxis();
    virtual ~CChart();

    // The palette: black, blue, red, green, cyan, magenta, yellow, white.
    static const COLORREF Colors[8];

    // Construction and defaults.
    void InitEnvironment();
    int AutoCreatePenForSerials(LOGPEN* pPen, int nSerial);

    // Fonts.
    void CreateFonts(int size);
    void SetupDefaultFonts(int size);
    void SetupFonts(CFont& titleFont, CFont& spareFont, CFont& labelFont);

    // Areas and mapping state.
    void SetChartRect(CRect rect);
    void SetPlotRect(CRect rect);
    CRect& GetChartRect();
    CRect& GetPlotRect();
    WindowType& GetChartWndType();
    WindowType& GetPlotWndType();
    void SetXScale(double min, double max);
    void SetYScale(double min, double max);
    void SetScale(double xMin, double yMin, double xMax, double yMax);
    double GetXMin();
    double GetXMax();
    double GetYMin();
    double GetYMax();
    void SetCDC(CDC* pDC);
    void SetXloc(short mode, double location);
    void SetYloc(short mode, double location);
    double GetXAxisLocation();
    double GetYAxisLocation();

    // Physical (data) and logical coordinates.
    CPoint TransPhyToLog(double x, double y);
    CPoint TransPhyToLog(CDoublePoint pt);
    CRect TransPhyToLog(double x1, double y1, double x2, double y2);
    CDoublePoint TransLogToPhy(CPoint pt);
    CDoublePoint TransLogToPhy(int x, int y);
    CRect TransPhyToDP(double x1, double y1, double x2, double y2);

    // Drawing primitives taking data coordinates.
    void MoveToPhy(double x, double y);
    void MoveToPhy(CDoublePoint pt);
    void LineToPhy(double x, double y);
    void LineToPhy(CDoublePoint pt);
    void LineFromToPhy(double x1, double y1, double x2, double y2);
    void LineFromToPhy(CDoublePoint p1, CDoublePoint p2);
    void TextOutPhy(double x, double y, CString text);
    void TextOutPhy(CDoublePoint pt, CString text);
    void PolylinePhy(double* x, double* y, int count);

    // Titles, records and areas.
    void SetTitle(CString text);
    void SetXTitle(CString text);
    void SetYTitle(CString text);
    TitleType& GetTitle();
    TitleType& GetXlabel();
    TitleType& GetYlabel();
    AxisType& GetXaxisType();
    AxisType& GetYaxisType();
    LegendType& GetLegendType();
    void SetWindows();
    void SetChartBorder(bool border);
    void SetPlotBorder(bool border);
    CBrush* GetAreaBrush(unsigned int area);
    CPen* GetAreaPen(unsigned int area);
    int Header(CDC* pDC, CRect chartRect, CRect plotRect, CString* const lines, int count);
    int DrawHeaders(CDC* pDC, CString* const lines, int count);

    // Legend area.
    void SetLegend(int show, unsigned int position, const CRect& rect, int border);
    void SetLegendRect(CRect rect);
    void SetLegendRect(unsigned int position);

    // Axes, grids and labels.
    void SetGridNum(int num, int axis);
    void SetTicDecimal(int decimals, int axis);
    void SetTitleView(bool show, int axis);
    void SetGridView(bool show);
    void SetGridColor(COLORREF color);
    CPen* GetXGridPen();
    void LineChart(double* x, double* y, unsigned long first, unsigned long end, int color,
                   int width, int style);

    CDC* m_pDC;
    short m_nReserved;
    short m_bHideXLabels;
    short m_nYAxisLoc;
    short m_nXAxisLoc;
    WindowType m_ChartWnd;
    WindowType m_PlotWnd;
    TitleType m_Title;
    TitleType m_XLabel;
    TitleType m_YLabel;
    AxisType m_XAxis;
    AxisType m_YAxis;
    LegendType m_Legend;
    LOGPEN m_SerialPens[8];
    LOGFONT m_LogFont;
    CFont m_TitleFont;
    CFont m_SpareFont;
    CFont m_LabelFont;
    int m_bRecreateFonts;
    int m_nFontSize;
    int m_nFontScale;
    int m_bLargeCoords;

    // Each chart owns its fonts, pens and brushes; a derived chart that copies itself
    // copies the fields one by one.
    CChart(CChart const&) = delete;
    CChart& operator=(CChart const&) = delete;

protected:
    // The record of axis 0 (X) or 1 (Y); null for any other selector, which the
    // per-axis setters ignore.
    AxisType* AxisAt(int axis);

    // Logical units per data unit for a plot extent over [min, max]; finite for finite
    // ends whose difference overflows.
    static double ScaleFactor(double extent, double min, double max);

    // Device pixels the plot spans along axis 0 (X) or 1 (Y): at least 1, at most the
    // surface's size that way. Grid lines, ticks and labels closer together than a pixel
    // show nothing more, so no axis draws more of them than this.
    int PlotPixels(int axis);
    // The step through `count` grid positions that visits at most `pixels` of them.
    static long long GridStride(long long count, int pixels);
    // lo + i * ((hi - lo) / n), and lo + i * (hi - lo) / n: the two ways the grids and the
    // labels place their positions, taken on halved ends where the plain form overflows.
    static double GridStep(double lo, double hi, long long i, long long n);
    static double GridFraction(double lo, double hi, long long i, long long n);
    // Sums of label coordinates and text extents, kept within the int range.
    static int AddCoordinates(long long a, long long b);
};
