// CChartWnd: a child window that shows a CChartRY at any size and lets the user explore it.
//
//   drag with the left button       zoom to the rectangle
//   wheel                           zoom around the cursor (Ctrl: X only, Shift: Y only)
//   drag with the middle button,    pan
//   or Shift + left button
//   Home, or a double-click away    back to the chart's own automatic scaling
//   from every point                (ScaleChart with m_nScaleMode)
//   moving the mouse                a crosshair, the data coordinates under the cursor and the
//                                   nearest point of any series in the status line
//   right button                    OnContextMenu: hosts add "Copy image", "Copy data",
//                                   "Save as..." and "Chart Properties..." there
//
// The window lays the chart out for its size (chart area above the status line, plot with
// margins for labels and titles, the legend on the right when the chart shows one), draws
// it into an off-screen image and copies that to the screen, so nothing flickers; moving
// the mouse redraws only the overlay. A zoom re-rounds the ranges to whole steps of 1, 2,
// 2.5 or 5 times a power of ten and sets the grid count and tick decimals to match, so the
// labels stay round; ResetView gives the host's grid counts and decimals back.
#pragma once

#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoublePoint.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/ui/Wnd.h>

#include <string>

class VRK07_API CChartWnd : public CWnd
{
public:
    CChartWnd();
    ~CChartWnd() override;

    // The chart shown; the host fills it, then calls ChartChanged.
    CChartRY m_Chart;
    // The scaling mode of ResetView (the chart's own automatic scaling).
    int m_nScaleMode = 3;
    // Height of the status line at the bottom, in pixels (0: none).
    int m_nStatusHeight = 20;
    // Antialiased drawing of the chart.
    BOOL m_bAntialias = FALSE;
    // A second X scale under the plot, following every zoom: it reads X times the factor
    // at round values, with its title under it.
    BOOL m_bSecondX = FALSE;
    double m_dSecondXFactor = 1.0;
    CString m_strSecondXTitle;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The data or the settings of m_Chart changed: scale again when bRescale, repaint.
    void ChartChanged(BOOL bRescale = TRUE);

    // ---- the view (client pixels; usable without a window after SetViewSize)
    void SetViewSize(int cx, int cy);
    CRect GetPlotClientRect() const;
    CDoublePoint ClientToData(CPoint pt);
    CPoint DataToClient(double x, double y);
    // Zooms to a rectangle of client pixels; FALSE when it is too small to mean a zoom.
    BOOL ZoomToRect(const CRect& rect);
    // Zooms by factor (< 1 in, > 1 out) keeping the data point under pt in place; axes: 1 X,
    // 2 Y, 3 both.
    void ZoomAt(CPoint pt, double factor, int axes = 3);
    // Moves the view by a distance in pixels (the content follows the mouse).
    void PanBy(CSize pixels);
    void ResetView();
    // The nearest point of any series within radius pixels of pt; FALSE when none.
    BOOL FindNearestPoint(CPoint pt, int radius, int& series, int& index);
    // The status line for the cursor at pt: "x = ..., y = ...", then the nearest point.
    CString GetReadout(CPoint pt);
    CString GetStatusText() const { return m_strStatus; }

    // ---- output
    // Every series as tab-separated text: a header of names, then X and Y per point.
    CString GetDataText();
    // The chart as it is shown, into a PNG, SVG or PDF file; FALSE with error set.
    BOOL SaveAs(const std::string& path, std::string& error);
    // Puts the data text on the clipboard.
    BOOL CopyData();

    // The items of the context menu, as their WM_COMMAND identifiers.
    enum : UINT
    {
        ID_CHART_COPY_DATA = 0xE201,
        ID_CHART_SAVE_PNG,
        ID_CHART_SAVE_SVG,
        ID_CHART_SAVE_PDF,
        ID_CHART_RESET,
        ID_CHART_PROPERTIES
    };
    // Runs one of them; the "Save as" items ask for a file name, or, with m_strSaveFolder set,
    // write chart.png, .svg or .pdf there. FALSE for an unknown identifier.
    BOOL RunCommand(UINT nID);
    // Where the "Save as" items write without asking (scripts and tests).
    std::string m_strSaveFolder;
    // Draws the chart in its current view onto dc, whose device is cx x cy pixels.
    void DrawChart(CDC& dc, int cx, int cy);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnMButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    UINT OnGetDlgCode() override;

    // The right button was released at pt (client): shows the chart's menu ("Copy data",
    // "Save as PNG/SVG/PDF", "Reset view", "Chart Properties...") and runs the chosen item.
    virtual void OnContextMenu(CPoint pt);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // "Chart Properties...": the chart's property sheet; TRUE when the user changed the chart.
    virtual BOOL CanEditChartProperties() const;
    virtual BOOL EditChartProperties();

private:
    enum class Drag
    {
        None,
        Zoom,
        Pan
    };

    void Layout();
    void DrawSecondScale(CDC& dc);
    void DrawAll(CDC& dc);
    void SetRange(int axis, double lo, double hi, bool bOutward);
    void RememberHostScale();
    void RenderCache();
    void SetStatus(const CString& text);

    int m_cx = 0;
    int m_cy = 0;
    CBitmap m_cache; // the chart as last drawn
    bool m_bCacheValid = false;
    Drag m_drag = Drag::None;
    CPoint m_dragStart;
    CPoint m_dragNow;
    CPoint m_mouse{-1, -1};
    bool m_bMouseIn = false;
    int m_hotSeries = -1;
    int m_hotIndex = -1;
    CString m_strStatus;
    // What the host set before the first zoom, for ResetView.
    bool m_bHostSaved = false;
    int m_hostGrids[2] = {0, 0};
    int m_hostDecimals[2] = {0, 0};
};
