// CGridCtrl: a spreadsheet-like grid window of m_nRows x m_nCols cells (CCellObj), the first
// m_nFixedRows rows and m_nFixedCols columns of which can be fixed headers that stay in view while
// the rest scrolls. A current cell and a highlighted row follow the mouse and the keyboard; the
// host's cell block (CRange) is coloured, locked or repainted on request; typing opens the cell's
// in-place editor, and the whole grid exports as tab-separated text.
//
// Host row and column numbers count from 1; cells store 0-based indexes, and GetCell(int, int)
// takes 0-based indexes. Cell rectangles are in document coordinates (the unscrolled layout);
// client coordinates are those minus the scroll position, which lives in the scroll bars.
//
// The grid tells its parent window about events with the GN_ messages below: the first parameter
// is the 1-based current row, the second the 1-based current column.
//
// Content, style and colour operations never repaint; the host (or the grid's own input) asks for
// repaints. Without a window the grid still keeps cells, texts, widths and styles (the report
// table uses it that way).
#pragma once

#include <vrk07/grid/CellObj.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/DWordArray.h>
#include <vrk07/platform/core/ObList.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/ui/FrameWnd.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class CDC;
class CRgn;
class CScrollBar;
struct CPrintInfo;

constexpr UINT GN_TEXTCHANGED = 0x801;   // sent: the in-place editor's text changed
constexpr UINT GN_EDITKILLFOCUS = 0x802; // sent: the in-place editor lost the focus
constexpr UINT GN_SELECTED = 0x804;      // posted: a cell was selected
constexpr UINT GN_ROWCHANGED = 0x805;    // posted: the current row moved
constexpr UINT GN_CELLOPENED = 0x806;    // sent: a double-click opened a cell (its row, column)
constexpr UINT GN_COLCHANGED = 0x807;    // posted: a selection moved the current column

// A list of cell pointers: a CObList that tells its changes apart, so the grid knows when its
// fast row-and-column lookup still describes the list, however the list was changed (through
// this class or through a CObList pointer). Assigning through the references that GetAt,
// GetNext and GetPrev return is not counted; use SetAt to replace an element.
class VRK07_API CCellList : public CObList
{
public:
    explicit CCellList(int nBlockSize = 10) : CObList(nBlockSize) {}

    // Changes so far; any change makes it differ from every value it had before.
    std::uint64_t Version() const { return ChangeCount(); }
};

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CGridCtrl : public CFrameWnd
{
    DECLARE_DYNCREATE(CGridCtrl)

public:
    // The host's block of cells, in cell numbers (1-based, inclusive): left = first column,
    // top = first row, right = last column, bottom = last row. It always works on the grid it
    // belongs to; copying copies the numbers only.
    class VRK07_API CRange
    {
    public:
        CRect m_rcRange;

        CRange();
        explicit CRange(CGridCtrl* pGrid);
        ~CRange();
        CRange(const CRange& other);
        CRange& operator=(const CRange& other);

        int Select(int firstRow, int firstCol, int lastRow, int lastCol);
        int Select(CRect& rect);
        int IsValid();
        void SetBkColor(COLORREF color);
        void Setting(COLORREF color, int bEditable);
        void Update();

    private:
        template <class F> void ForEachCell(F&& f);
        CGridCtrl* m_pGrid;
    };

    int m_nCols;
    int m_nRows;
    int m_nFixedCols;
    int m_nFixedRows;
    int m_nCurCol; // 0-based
    int m_nCurRow; // 0-based
    CFont m_Font;
    int m_nRowHeight;
    int m_nDefColWidth;
    int m_bFixedRowsEditable;
    int m_bFixedColsEditable;
    CRect m_rcFixedRows; // client coordinates
    CRect m_rcFixedCols; // client coordinates
    CSize m_sizeTotal;
    CSize m_sizePage;
    CSize m_sizeLine;
    CCellList m_Cells;         // owns the cells, row-major
    CCellList m_FixedRowCells; // does not own
    CCellList m_FixedColCells; // does not own
    CDWordArray m_ColStyles;   // index = column - 1
    CDWordArray m_ColWidths;   // index = column - 1
    CRange m_Range;

    CGridCtrl();
    ~CGridCtrl() override;

    // ---- cell list
    CCellList* GetCells() { return &m_Cells; }
    int GetCols() { return m_nCols; }
    int GetRows() { return m_nRows; }
    int GetFixedCols() { return m_nFixedCols; }
    int GetFixedRows() { return m_nFixedRows; }
    CCellObj* GetCell(int row, int col); // 0-based
    CCellObj* GetCell();                 // the current cell
    void Remove(CCellObj* cell);
    void RemoveAllCells();

    // ---- the grid's own virtual operations (after those of the frame window)
    virtual void CloseCell(CCellObj* cell, int bCommit);
    virtual void OpenCell(CCellObj* cell, const char* text);

    // ---- current cell (1-based)
    void SetRow(int row);
    void SetCol(int col);
    int GetRow() { return m_nCurRow + 1; }
    int GetCol() { return m_nCurCol + 1; }

    // ---- size and layout
    void CreateFonts(int size);
    void InitCells(CRect rect);
    void SetRows(int n);
    void SetCols(int n);
    void SetCols(int n, CDWordArray* widths, CDWordArray* styles);
    void SetColWidth(int col, DWORD width);
    DWORD GetWidth(int first, int last);
    void ResizeColWidth(DWORD width);
    void UpdateCells(int bRecreate);
    void UpdateCells(CRect rect, int rowHeight, int bRecreate);
    void UpdateScrollSize(int bReset);

    // ---- rows
    void AddRows(int n);
    void InsertRows(int n);
    void DeleteRows(int n);

    // ---- fixed rows and columns
    void SetFixedRows(int n, int bEditable);
    void SetFixedCols(int n, int bEditable);
    int IsInFixedRow(CCellObj* cell);
    int IsInFixedCol(CCellObj* cell);

    // ---- coordinates and repaint requests
    void OnPrepareScrollDC(CDC* pDC, CPrintInfo* pInfo);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    CPoint GetDeviceScrollPosition();
    void DocToClient(CRect& rect);
    void DocToClient(CPoint& point);
    void ClientToDoc(CRect& rect);
    void ClientToDoc(CPoint& point);
    void InvalObj(CCellObj* cell);
    void InvalOneRow(int row);

    // ---- selection and the host's range
    int SelectRange(int firstRow, int firstCol, int lastRow, int lastCol);
    CRange& GetRange() { return m_Range; }
    void GetRange(CRect& rect);
    void SetBkColor(COLORREF color);
    void Select(CCellObj* cell);
    // Commits every open editor of the grid's cells and clears every selection mark, in list
    // order. With vrk::grid::DeselectKnownCellsOnly (GridOptions.h) only the marks the grid
    // knows of and the open editors are visited.
    void DeselectAllCells();
    void HighLightRow(int row, int bOn);
    void SetRowHLColor(int row, COLORREF color, int bOn);

    // ---- content
    void SetText(CString text);
    void SetText(int value);
    void SetText(double value, CString format, int bCellFormat);
    void SetText(int row, int col, CString text);
    CString GetText(int bOld);
    CString GetText(int row, int col, int bOld);
    double GetDouble(int bOld);
    double GetDouble(int row, int col, int bOld);
    int GetInt(int row, int col, int bOld);
    void ResetTextForAll(CString text);
    CString ConvertToText();

    // ---- styles, editability and colours
    void SetColStyle(int col, DWORD style);
    void SetCellStyle(int firstRow, int lastRow, int firstCol, int lastCol, DWORD style);
    DWORD GetCellStyle(int row, int col);
    void EnableColEditale(int col, int bEnable);
    void SetCellBkColor(int row, int col, COLORREF color);
    void SetRowBkColor(int row, COLORREF color);
    void SetColBkColor(int col, COLORREF color);

    // ---- window
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void DrawCells(CDC* pDC, CObList& cells);
    void DrawFixedCells(CDC* pDC);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnScroll(int bar, CPoint oldPos, CPoint newPos);
    void ScrollFixedCell(CSize delta);
    int OnScrollBy(CSize delta, int bDoScroll);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void EnsureVisible(CCellObj* cell);

    // ---- input
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    int IntersectFixed(const CRect& rect);
    CCellObj* IntersectFixedCol(CRect rect);
    CCellObj* IntersectFixedRow(CRect rect);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void MoveSelection(int direction);
    void OnChangeCellData();
    void OnKillfocusCell();

    const vrk::ui::MessageMap* GetMessageMap() const override;

private:
    friend struct GridAccess; // the painter's and the tests' look behind the scenes

    // The fast lookup: valid while m_Cells holds exactly one cell per place in row-major order.
    // It keeps the list position of every kIndexStride-th place only; a cell between is that
    // many steps along the list at most, and the list's nodes come in blocks, so the steps stay
    // in nearby memory. A pointer per cell would cost more than the cell's text.
    static constexpr size_t kIndexStride = 8;
    bool Indexed()
    {
        if (m_nIndexVersion == m_Cells.Version() && m_nIndexRows == m_nRows &&
            m_nIndexCols == m_nCols)
            return m_bIndexed;
        return BuildIndex();
    }
    bool BuildIndex();
    CCellObj* IndexedCell(size_t place) const
    {
        // Walks over the cells in order (paint, lookups row by row) go on from the place after
        // the last one.
        size_t from = place - place % kIndexStride;
        POSITION pos;
        if (m_nNextPlace <= place && m_nNextPlace > from) {
            from = m_nNextPlace;
            pos = m_nextPos;
        } else {
            pos = m_index[from / kIndexStride];
        }
        for (; from < place; ++from)
            m_Cells.GetNext(pos);
        CObject* cell = m_Cells.GetNext(pos);
        m_nNextPlace = place + 1;
        m_nextPos = pos;
        return static_cast<CCellObj*>(cell);
    }
    CCellObj* IndexedCell(int row, int col) const
    {
        return IndexedCell(static_cast<size_t>(row) * static_cast<size_t>(m_nCols) +
                           static_cast<size_t>(col));
    }
    CCellObj* SearchCell(int row, int col) const;
    void Notify(UINT message, bool bPost);
    void Notify(UINT message, bool bPost, int row, int col);
    void ColourCell(CCellObj* cell, COLORREF color);
    void NoteStyle(DWORD style);
    void RebuildFixedCols();
    CCellObj* NewCell(const CRect& rect, const CString& text, int row, int col);
    CRect InvalRect(CCellObj* cell);
    // The walks by the index (painting, hit tests) find what walking the three lists finds: the
    // cell list is row-major and the fixed lists are the ones SetFixedRows/SetFixedCols built for
    // the present counts.
    bool IndexWalkHolds();
    void PaintCells(CDC* pDC, const CRect& clip, const CRgn* pUpdate);
    LRESULT OnWheelMessage(WPARAM wParam, LPARAM lParam);
    std::vector<CCellObj*> CellsMeeting(const CRect& rect);
    // Of the rows below the fixed ones and the columns right of them, those whose cells meet
    // area: [*pRow0, *pRow1) and [*pCol0, *pCol1). Needs the index.
    void MovableSpans(const CRect& area, int* pRow0, int* pRow1, int* pCol0, int* pCol1) const;
    void NoteMarked(CCellObj* cell);
    bool ReaddressToEditor(MSG* pMsg);

    void DeselectEveryCell();

    std::vector<POSITION> m_index;
    size_t m_nIndexed = 0;                  // places the index covers
    mutable size_t m_nNextPlace = SIZE_MAX; // after the last place looked up, and its position
    mutable POSITION m_nextPos = nullptr;
    std::uint64_t m_nIndexVersion = ~std::uint64_t{0};
    int m_nIndexRows = -1;
    int m_nIndexCols = -1;
    bool m_bIndexed = false;
    // The fixed lists as SetFixedRows/SetFixedCols built them (for the painter's fast walk).
    std::uint64_t m_nFixedRowVersion = ~std::uint64_t{0};
    std::uint64_t m_nFixedColVersion = ~std::uint64_t{0};
    // A style with DT_NOCLIP was given: texts may leave their cells, so paint every cell.
    bool m_bNoClipStyle = false;
    // Cells seen with m_bSelected set since the last DeselectAllCells (selected, painted or
    // asked to repaint), with the index place they had then. DeselectAllCells visits these and
    // the open editors instead of every cell.
    std::unordered_map<CCellObj*, size_t> m_marked;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
