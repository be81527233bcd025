/*
 * Implements one grid cell: archiving, painting and in-place editing, together with a process-wide
 * list of the cells whose editor is open. Opening goes from OnOpen through OnEditData to
 * CreateEditor, which places the edit control and lists the cell. OnClose restores the old text or
 * takes over the typed one, evaluates it in a number cell, destroys the window and strikes the
 * cell off the list. Whether a cell is open is decided by its window alone; the list is brought
 * into line with that. It holds plain pointers, so a cell must leave it before its memory goes.
 */
#include <vrk07/grid/CellObj.h>

#include <vrk07/grid/detail/CellText.h>
#include <vrk07/grid/detail/OpenEditors.h>
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/FixedAllocator.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/ui/Wnd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

IMPLEMENT_SERIAL(CCellObj, CObject, 0)

namespace vrk::grid {

namespace {

// The lock guards cells. The counter mirrors cells.size() and is written only while the lock is
// held, but may be read without it.
struct EditorList
{
    std::mutex lock;
    std::vector<CCellObj*> cells;
    // Lets the destructor of the million cells that never opened skip the lock.
    std::atomic<size_t> count{0};
};

EditorList& Editors()
{
    static EditorList* list = new EditorList; // cells may outlive static destruction
    return *list;
}

} // namespace

// Returns a copy made under the lock. The caller can therefore close editors while walking the
// result, although each closing changes the list and takes the same non-recursive lock. The
// pointers are good only as long as the cells live.
std::vector<CCellObj*> OpenEditors()
{
    EditorList& e = Editors();
    if (e.count.load(std::memory_order_acquire) == 0)
        return {};
    std::lock_guard<std::mutex> hold(e.lock);
    // An editor whose window went with its parent is no longer open.
    std::erase_if(e.cells, [](CCellObj* c) { return !c->IsOpen(); });
    e.count.store(e.cells.size(), std::memory_order_release);
    return e.cells;
}

void NoteEditorOpened(CCellObj* cell)
{
    EditorList& e = Editors();
    std::lock_guard<std::mutex> hold(e.lock);
    // A cell whose editor is created again without a close in between must not appear twice.
    if (std::find(e.cells.begin(), e.cells.end(), cell) == e.cells.end())
        e.cells.push_back(cell);
    e.count.store(e.cells.size(), std::memory_order_release);
}

// Harmless for a cell that is not listed, so OnClose and the destructor may both call it.
void NoteEditorGone(CCellObj* cell)
{
    EditorList& e = Editors();
    if (e.count.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> hold(e.lock);
    std::erase(e.cells, cell);
    e.count.store(e.cells.size(), std::memory_order_release);
}

} // namespace vrk::grid

CCellObj::CCellObj() : m_nRow(0), m_nCol(0)
{
    InitDefaults();
    // A cell made for loading has no format of its own until the host gives one.
    m_strNumberFormat = CString();
}

CCellObj::CCellObj(const CRect& rect, CString text, int row, int col)
    : m_rcCell(rect), m_strText(text), m_nRow(row), m_nCol(col)
{
    InitDefaults();
}

CCellObj::~CCellObj()
{
    vrk::grid::NoteEditorGone(this);
}

namespace {

// Constant initialisation makes the allocator ready before any constructor of a static object
// runs, so even such a constructor may create cells.
constinit vrk::core::FixedAllocator g_cellSlots(sizeof(CCellObj));

// Every cell starts with the same format: one shared string instead of a copy per cell.
const CString& DefaultNumberFormat()
{
    static const CString format("%.4g");
    return format;
}

} // namespace

void* CCellObj::operator new(std::size_t nSize)
{
    return nSize == sizeof(CCellObj) ? g_cellSlots.Allocate() : ::operator new(nSize);
}

void CCellObj::operator delete(void* p, std::size_t nSize) noexcept
{
    // The virtual destructor makes the compiler pass the size of the real class. The test must
    // stay the mirror image of the one in operator new, or a block would go back to the wrong
    // allocator.
    if (nSize == sizeof(CCellObj))
        g_cellSlots.Free(p);
    else
        ::operator delete(p);
}

void CCellObj::InitDefaults()
{
    m_bSelected = 0;
    m_bHighlighted = 0;
    m_bEditable = 1;
    m_nDrawFormat = DT_SINGLELINE | DT_VCENTER;
    m_nNumberType = 0;
    m_strNumberFormat = DefaultNumberFormat();
    m_bBorder = 1;
    m_BorderPen = LOGPEN{PS_SOLID, POINT{1, 1}, RGB(0xC0, 0xC0, 0xC0)};
    m_bFill = 0;
    m_FillBrush = LOGBRUSH{BS_SOLID, ::GetSysColor(COLOR_WINDOW), 0};
    m_pFont = nullptr;
    m_crHighlight = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
}

void CCellObj::Serialize(CArchive& ar)
{
    // The order and the integer widths here are the archive format, and the reading part below
    // must match them step by step. Number type and format, draw flags, font, highlight colour and
    // editability are not stored, so a loaded cell keeps the values it had.
    if (ar.IsStoring()) {
        ar << m_rcCell;
        ar << m_strText;
        ar << m_nRow << m_nCol;
        ar << static_cast<WORD>(m_bBorder);
        ar << static_cast<DWORD>(m_BorderPen.lopnStyle) << static_cast<int>(m_BorderPen.lopnWidth.x)
           << static_cast<int>(m_BorderPen.lopnWidth.y)
           << static_cast<DWORD>(m_BorderPen.lopnColor);
        ar << static_cast<WORD>(m_bFill);
        ar << static_cast<DWORD>(m_FillBrush.lbStyle) << static_cast<DWORD>(m_FillBrush.lbColor)
           << static_cast<int>(m_FillBrush.lbHatch);
        return;
    }
    // Everything is read before anything changes: a short archive throws and leaves the cell
    // as it was.
    CRect rc;
    CString text;
    int row, col;
    WORD border, fill;
    DWORD penStyle, penColor, brushStyle, brushColor;
    int penX, penY, hatch;
    ar >> rc;
    ar >> text;
    ar >> row >> col;
    ar >> border;
    ar >> penStyle >> penX >> penY >> penColor;
    ar >> fill;
    ar >> brushStyle >> brushColor >> hatch;
    m_rcCell = rc;
    m_strText = text;
    m_nRow = row;
    m_nCol = col;
    m_bBorder = border;
    m_BorderPen = LOGPEN{penStyle, POINT{penX, penY}, penColor};
    m_bFill = fill;
    m_FillBrush = LOGBRUSH{brushStyle, brushColor, hatch};
}

void CCellObj::SetLineColor(COLORREF color)
{
    m_BorderPen.lopnColor = color;
    Invalidate();
}

void CCellObj::SetFillColor(COLORREF color)
{
    m_FillBrush.lbColor = color;
    Invalidate();
}

void CCellObj::Draw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // Working on a copy keeps the highlight out of m_FillBrush, so the cell's own colour returns
    // once the highlight ends.
    LOGBRUSH lb = m_FillBrush;
    if (m_bHighlighted)
        lb.lbColor = m_crHighlight;
    // This test comes last on purpose of precedence: a cell without fill gets the window colour
    // even when it is highlighted.
    if (!m_bFill)
        lb.lbColor = ::GetSysColor(COLOR_WINDOW);
    CBrush brush;
    CPen pen;
    if (!brush.CreateBrushIndirect(&lb) || !pen.CreatePenIndirect(&m_BorderPen))
        return;
    using vrk::gdi::SelectedObject;
    // The selections are declared after brush and pen and so end before those are deleted.
    SelectedObject useBrush(*pDC, &brush);
    SelectedObject usePen =
        m_bBorder ? SelectedObject(*pDC, &pen) : SelectedObject::Stock(*pDC, NULL_PEN);
    SelectedObject useFont(*pDC, m_pFont);

    pDC->Rectangle(&m_rcCell);
    // Text is drawn with its own background box, which has to match the fill just painted.
    pDC->SetBkColor(lb.lbColor);
    pDC->SetTextColor(::GetSysColor(
        lb.lbColor == ::GetSysColor(COLOR_HIGHLIGHT) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect rc = m_rcCell;
    pDC->DrawText(m_strText, &rc, m_nDrawFormat);
}

void CCellObj::DrawTracker(CDC* pDC, TrackerState state)
{
    if (pDC == nullptr || (state != selected && state != active))
        return;
    const POINT corners[4] = {{m_rcCell.left, m_rcCell.top},
                              {m_rcCell.left, m_rcCell.bottom},
                              {m_rcCell.right, m_rcCell.bottom},
                              {m_rcCell.right, m_rcCell.top}};
    for (const POINT& c : corners)
        pDC->PatBlt(c.x - 3, c.y - 3, 7, 7, DSTINVERT);
}

int CCellObj::Intersects(const CRect& rect)
{
    // Both rectangles are normalised as copies, so swapped corners do not matter. Cells that
    // merely touch do not intersect (0 to 10 and 10 to 20), and neither does an empty rectangle,
    // so a point must be tested as a rectangle of at least 1 by 1.
    CRect a = m_rcCell;
    a.NormalizeRect();
    CRect b = rect;
    b.NormalizeRect();
    CRect c;
    return c.IntersectRect(&a, &b) ? 1 : 0;
}

void CCellObj::CreateEditor(CWnd* pParent, CDC* pDC, DWORD dwStyle)
{
    // The cell lies in document coordinates, the control in client ones, and the mapping of the
    // context makes the difference: with its origin moved up by 100, a top of 120 becomes 20. The
    // context must therefore be prepared for the present scroll position.
    POINT pts[2] = {{m_rcCell.left, m_rcCell.top}, {m_rcCell.right, m_rcCell.bottom}};
    ::LPtoDP(pDC->m_hAttribDC, pts, 2);
    const CRect rc(pts[0], pts[1]);
    m_Edit.Create(dwStyle, rc, pParent, editorId);
    // A failed creation leaves no window, and the cell is then not listed.
    if (IsOpen())
        vrk::grid::NoteEditorOpened(this);
}

void CCellObj::OnEditProperties(CWnd* pParent, CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CreateEditor(pParent, pDC, WS_CHILD | WS_VISIBLE | WS_BORDER);
    m_Edit.SetWindowText(m_strText);
    m_strOldText = m_strText;
    m_Edit.ShowWindow(SW_SHOW);
    m_Edit.UpdateWindow();
}

void CCellObj::OnEditData(CWnd* pParent, CDC* pDC, const char* text)
{
    if (pDC == nullptr)
        return;
    CreateEditor(pParent, pDC, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
    // A null text means editing the present one; an empty string is not null and opens an empty
    // editor.
    const CString s = text ? CString(text) : m_strText;
    // Saved before the control is filled: setting its text notifies the parent, whose handler may
    // call UpdateData and overwrite m_strText.
    m_strOldText = m_strText;
    m_Edit.SetWindowText(s);
    m_Edit.SendMessage(EM_SETSEL, 0, s.GetLength());
    m_Edit.SendMessage(EM_SCROLLCARET, 0, 0);
    m_Edit.SetFocus();
    m_Edit.ShowWindow(SW_SHOW);
    m_Edit.UpdateWindow();
}

void CCellObj::Remove()
{
    // The cell must come from new, and neither the caller nor an overriding method may touch it
    // afterwards.
    delete this;
}

void CCellObj::OnOpen(CWnd* pParent, CDC* pDC, const char* text)
{
    if (m_bEditable)
        OnEditData(pParent, pDC, text);
}

void CCellObj::OnClose(int bCommit)
{
    if (!bCommit) {
        // Cancelling relies on m_strOldText, which is filled when the editor opens, so it belongs
        // after an opening.
        m_strText = m_strOldText;
        if (IsOpen())
            m_Edit.SetWindowText(m_strText);
        m_Edit.DestroyWindow();
        vrk::grid::NoteEditorGone(this);
        return;
    }
    // The window may already have gone with its parent; the text last stored in the cell is then
    // used.
    if (IsOpen())
        m_Edit.GetWindowText(m_strText);
    if (m_nNumberType != 0) {
        // Text that is not an operation stays as typed. In an integer cell "2*3.5" gives 7, which
        // is then written with the cell's number format.
        if (const auto op = vrk::grid::ParseOperation(m_strText)) {
            const double result = op->Result();
            std::optional<CString> text;
            if (m_nNumberType == 1) {
                // A result beyond int saturates; one without a value leaves the text as typed.
                if (const auto n = vrk::grid::TruncateToInt(result))
                    text = vrk::grid::FormatInteger(m_strNumberFormat, *n);
            } else {
                text = vrk::grid::FormatReal(m_strNumberFormat, result);
            }
            if (text) {
                m_strText = *text;
                // The control gets the result too, so whoever reads it during the destruction
                // below does not find the typed expression.
                if (IsOpen())
                    m_Edit.SetWindowText(m_strText);
            }
        }
    }
    m_Edit.DestroyWindow();
    if (!IsOpen())
        vrk::grid::NoteEditorGone(this);
}

void CCellObj::UpdateData(int bSave)
{
    if (!IsOpen())
        return;
    // Nonzero moves the control's text into the cell, zero the cell's text into the control.
    // m_strOldText is untouched, so a later cancel still goes back to the text from before the
    // opening.
    if (bSave) {
        m_Edit.GetWindowText(m_strText);
        return;
    }
    m_Edit.SetWindowText(m_strText);
    const int n = m_strText.GetLength();
    // Equal start and end select nothing and put the caret behind the last character.
    m_Edit.SendMessage(EM_SETSEL, n, n);
    m_Edit.SendMessage(EM_SCROLLCARET, 0, 0);
}

int CCellObj::IsOpen()
{
    return m_Edit.GetSafeHwnd() != nullptr ? 1 : 0;
}

int CCellObj::SendMessageToEdit(MSG* pMsg)
{
    // Zero tells the caller that the message was not consumed, which is also the answer for a
    // closed editor.
    return pMsg && IsOpen() ? m_Edit.PreTranslateMessage(pMsg) : 0;
}

void CCellObj::SetFont(CFont* pFont)
{
    // A null font or one without a handle is ignored and the previous font stays. The pointer is
    // only borrowed, so the font must outlive its use by the cell.
    if (pFont && pFont->GetSafeHandle())
        m_pFont = pFont;
}

void CCellObj::SetHLColor(COLORREF color)
{
    m_crHighlight = color;
}

void CCellObj::SetFill(int bFill)
{
    m_bFill = bFill;
}

void CCellObj::EnableEdit(int bEditable)
{
    m_bEditable = bEditable;
}

// Does nothing, so the colour setters that call it only store the value, and it shows at the next
// Draw.
void CCellObj::Invalidate() {}
