// CTable: a report table drawn onto any device context, with a centred title,
// a frame, cell texts (alignment styles and a caret superscript) and optional
// grid lines, and exported as fixed-width text. It keeps its cells, texts,
// column widths and styles in the grid it derives from, but is normally used
// without a window:
//
//     CTable table;
//     table.CreateTable(tableRect, gridsRect, "Soil layers", 4, 61, 0x24);
//     table.SetText(1, 1, "Depth m");  ...   // the grid's content operations
//     table.SetColWidth(1, 2);              // widths are weights
//     table.SetColumnStyle(2, 0x25);        // centred
//     table.GetHorGridStyle().m_nType = 1;  // one line under row m_nIndex
//     table.FitTableHeight(&dc);
//     table.Draw(&dc);
//
// Coordinates are logical units of a y-up space (titles and rows advance
// toward smaller y); the default font arithmetic counts 20 units per point,
// which suits MM_TWIPS. Cell texts of the form m^2 draw what follows the
// first caret raised and at two thirds of the size.
#pragma once

#include <vrk07/chart/WindowType.h>
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/table/TableGrids.h>

class CDC;

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CTable : public CGridCtrl
{
public:
    WindowType m_TableWnd; // the table rectangle, its fill and (border on) its frame
    WindowType m_GridsWnd; // only its rectangle counts: the area of the cells
    CFont m_TableFont;     // made on first use from m_nFontPoints
    int m_nFontPoints;
    int m_bScaleFont;     // font height times pixels per inch over the viewport extent
    int m_nUnitsPerPoint; // logical units per point of the font height
    int m_nFontPercent;   // font height to row height; 0 or below acts as 66
    int m_nLayoutMode;    // 0: rows fill the grids rectangle; anything else: rows follow the font
    CTableGrids m_HorGrid;
    CTableGrids m_VerGrid;
    CString m_strTitle; // empty: no title

    CTable();
    ~CTable() override;

    // With fewer than one column or row only the message box, nothing changed.
    void CreateTable(CRect tableRect, CRect gridsRect, CString title, int nCols, int nRows,
                     DWORD colStyle);
    // A new size with the current rectangles and title; all texts are lost.
    void OnChangeRowCol(int nCols, int nRows, DWORD colStyle);
    void SetTableRect(CRect tableRect, CRect gridsRect);
    CRect& GetTableRect() { return m_TableWnd.m_Rect; }
    WindowType& GetWindowStyle() { return m_TableWnd; }
    CRect& GetGridsRect() { return m_GridsWnd.m_Rect; }
    WindowType& GetWinGridStyle() { return m_GridsWnd; }
    CTableGrids& GetHorGridStyle() { return m_HorGrid; }
    CTableGrids& GetVerGridStyle() { return m_VerGrid; }

    // Widths act as weights: drawing scales them to the grids rectangle.
    void SetColWidth(int col, DWORD width);
    void SetColumnStyle(int col, DWORD style);

    // Rows that follow the font: both bottoms move to the end of the last row.
    const CRect& FitTableHeight(CDC* pDC);
    // Frame, fill and title, then the cells and lines.
    virtual void Draw(CDC* pDC);
    void ShowTable(CDC* pDC);
    CString ConvertTableToText();

    // ---- formatted text
    // Draws text at (x, y) in the current font changed by one style keyword:
    // "SUPERSCRIPT", "SUBSCRIPT", "BOLD", "ITALIC", "UNDERLINE", "STRIKEOUT".
    void FormatedTextOut(CDC* pDC, long x, long y, CString text, CString style);
    // The table font as "Courier New" of the given points; returns the height computed.
    int SetupFont(CDC* pDC, int points);
    // The table font from a description, its height scaled to the device.
    void SetupFont(CDC* pDC, LOGFONT* font);
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
