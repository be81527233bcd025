// CCellObj: one cell of the grid window. It knows its rectangle in the grid's document
// coordinates, its text, its place and how it is drawn, draws itself, answers hit tests and runs
// its own in-place editor: a child edit control laid exactly over the cell. Closing the editor
// with confirmation evaluates one arithmetic operation in a number cell ("2*3.5" becomes 7).
//
// The cell never knows its grid: the grid passes itself as the parent window and a prepared
// device context into the calls that need them. The grid owns its cells; a cell points to the
// grid's font without owning it.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/GraphicsTypes.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/ui/Edit.h>

#include <cstddef>

class CArchive;
class CDC;
class CFont;
class CWnd;

class VRK07_API CCellObj : public CObject
{
    DECLARE_SERIAL(CCellObj)

public:
    // What DrawTracker is asked to draw: selected and active draw the four handles.
    enum TrackerState
    {
        normal,
        selected,
        active
    };

    // The control identifier of every cell's in-place editor; the grid listens for it.
    static constexpr UINT editorId = 2009;

    CRect m_rcCell;            // document coordinates of the grid
    CString m_strText;         // the text shown
    CString m_strOldText;      // the text from before the editor opened
    int m_nRow;                // 0-based
    int m_nCol;                // 0-based
    CEdit m_Edit;              // the in-place editor: open exactly while it has a window
    int m_bSelected;           // the grid draws the tracker after the cell
    int m_bHighlighted;        // part of the highlighted row: background m_crHighlight
    int m_bEditable;           // opening starts the editor
    UINT m_nDrawFormat;        // DrawText flags (the cell style)
    int m_nNumberType;         // 0 text, 1 integer, anything else real
    CString m_strNumberFormat; // format of an arithmetic result
    int m_bBorder;             // border drawn with m_BorderPen, else no border
    LOGPEN m_BorderPen;
    int m_bFill; // background from the brush (or m_crHighlight), else the window colour
    LOGBRUSH m_FillBrush;
    CFont* m_pFont; // not owned
    COLORREF m_crHighlight;

    // Used when loading from an archive; gives the same defaults as the full constructor with an
    // empty rectangle, an empty text and row and column 0.
    CCellObj();
    CCellObj(const CRect& rect, CString text, int row, int col);
    ~CCellObj() override;

    // Cells come by the hundred thousand: each takes exactly one slot of a fixed-size allocator
    // (no heap chunk header, no rounding), and freed slots are reused. A derived class of
    // another size is allocated by the global operator new.
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize) noexcept;

    // Virtual operations after those of CObject, in slot order.
    void Serialize(CArchive& ar) override;
    virtual void SetLineColor(COLORREF color);
    virtual void SetFillColor(COLORREF color);
    virtual void Draw(CDC* pDC);
    virtual void DrawTracker(CDC* pDC, TrackerState state);
    virtual int Intersects(const CRect& rect);
    virtual void OnEditProperties(CWnd* pParent, CDC* pDC);
    virtual void OnEditData(CWnd* pParent, CDC* pDC, const char* text);
    virtual void Remove();

    void OnOpen(CWnd* pParent, CDC* pDC, const char* text);
    void OnClose(int bCommit);
    void UpdateData(int bSave);
    int IsOpen();
    int SendMessageToEdit(MSG* pMsg);
    void SetFont(CFont* pFont);
    void SetHLColor(COLORREF color);
    void SetFill(int bFill);
    void EnableEdit(int bEditable);
    void Invalidate();

private:
    void InitDefaults();
    void CreateEditor(CWnd* pParent, CDC* pDC, DWORD dwStyle);
};
