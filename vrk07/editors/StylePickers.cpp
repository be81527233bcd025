// The five owner-drawn pickers: item values, ordering and drawing.
#include <vrk07/editors/ColorComboBox.h>
#include <vrk07/editors/IntegerListBox.h>
#include <vrk07/editors/LineStyleComboBox.h>
#include <vrk07/editors/LineWeightComboBox.h>
#include <vrk07/editors/MarkerStyleComboBox.h>

#include <vrk07/chart/ChartRY.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/SelectedObject.h>

#include <cstdlib>

namespace {

// Item height in pixels, shared by the four combo pickers; the integer list does not use it.
constexpr UINT kComboItemHeight = 20;
// Windows sends this item number when an empty list or an empty selection field has to be drawn.
// There is no item data then, so each DrawItem returns before reading any.
constexpr UINT kNoItem = static_cast<UINT>(-1);

// An item value as the data of an item without text: the list keeps the "string" pointer.
LPCTSTR AsItem(unsigned long value)
{
    // Going through UINT keeps the low 32 bits and leaves the upper half of a 64-bit pointer zero:
    // -1 is stored as 0xFFFFFFFF, and AsInt turns that back into -1. The result is a number and
    // not an address, so it suits only a control without the "has strings" style, which would read
    // it as text.
    return reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(static_cast<UINT>(value)));
}

int AsInt(ULONG_PTR data)
{
    return static_cast<int>(static_cast<UINT>(data));
}

int CompareSigned(ULONG_PTR a, ULONG_PTR b)
{
    // The values are compared as signed numbers, so -1 sorts before 0 although it is stored as
    // 0xFFFFFFFF. Comparing instead of subtracting avoids overflow for values far apart.
    const int x = AsInt(a);
    const int y = AsInt(b);
    if (x == y)
        return 0;
    return x < y ? -1 : 1;
}

COLORREF Inverse(COLORREF c)
{
    // Each channel is mirrored on its own: red (255, 0, 0) gives cyan (0, 255, 255).
    return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}

void Frame(CDC& dc, const RECT& rc, COLORREF color)
{
    CBrush brush;
    brush.CreateSolidBrush(color);
    dc.FrameRect(&rc, &brush);
}

// The selected item's data, or CB_ERR as unsigned.
// An item shown by its text and known by its value.
void AddValueItem(CComboBox& box, const CString& text, UINT value)
{
    // AddString returns the place where the item landed, which in a sorted list need not be the
    // end, so the value must be attached to that index. A negative result is an error code, and no
    // value is set then.
    const int i = box.AddString(text);
    if (i >= 0)
        box.SetItemData(i, static_cast<DWORD_PTR>(value));
}

DWORD_PTR SelectedData(const CComboBox& box)
{
    const int i = box.GetCurSel();
    // The cast through UINT makes "nothing selected" 0xFFFFFFFF in both 32-bit and 64-bit builds.
    // GetColor, GetStyle and GetWeight pass it on, so their callers must test for it before using
    // the result as a colour, style or weight.
    if (i == CB_ERR)
        return static_cast<UINT>(CB_ERR);
    return box.GetItemData(i);
}

// Text and background colours of the drawing request, put back on leaving.
class ColorsKept
{
public:
    // The colours are read when the object is made, so it must be declared before the drawing code
    // changes them. Back() goes on giving the original background after a SetBkColor.
    explicit ColorsKept(CDC& dc) : m_dc(dc), m_text(dc.GetTextColor()), m_back(dc.GetBkColor()) {}
    ~ColorsKept()
    {
        m_dc.SetTextColor(m_text);
        m_dc.SetBkColor(m_back);
    }
    // A copy would put the colours back a second time, at the end of its own life.
    ColorsKept(const ColorsKept&) = delete;
    ColorsKept& operator=(const ColorsKept&) = delete;
    COLORREF Back() const { return m_back; }

private:
    CDC& m_dc;
    COLORREF m_text;
    COLORREF m_back;
};

// The frames of the style and weight pickers, in the remembered background colour.
// A line across an item in the pen lp, from x0 to x1 at y.
void PenLine(CDC& dc, const LOGPEN& lp, int x0, int x1, int y)
{
    // The pen is declared before usePen because locals are destroyed in reverse order: the
    // selection ends first, and GDI must not be asked to delete a pen that is still selected.
    CPen pen;
    pen.CreatePenIndirect(&lp);
    vrk::gdi::SelectedObject usePen(dc, &pen);
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
}

void LineItemFrame(CDC& dc, const DRAWITEMSTRUCT& dis, COLORREF back)
{
    // A selected item gets a frame in the inverse of the background, both on a full draw and when
    // the selection arrives. An item that loses the selection has its frame painted over in the
    // background colour, which saves redrawing the content. A change of focus alone draws nothing.
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    if (selected && (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        Frame(dc, dis.rcItem, Inverse(back));
    else if (!selected && (dis.itemAction & ODA_SELECT) != 0)
        Frame(dc, dis.rcItem, back);
}

LOGPEN DefaultPen()
{
    // Width 0 is GDI's one-pixel pen at any scale. The style picker relies on it, since GDI draws
    // dashed and dotted styles only with thin pens; the weight picker replaces the width for each
    // item.
    LOGPEN p{};
    p.lopnStyle = PS_SOLID;
    p.lopnWidth.x = 0;
    p.lopnWidth.y = 0;
    p.lopnColor = RGB(0, 0, 0);
    return p;
}

} // namespace

// ---- colour

BEGIN_MESSAGE_MAP(CColorComboBox, CComboBox)
END_MESSAGE_MAP()

CColorComboBox::CColorComboBox() = default;
CColorComboBox::~CColorComboBox() = default;

void CColorComboBox::AddColorItem(unsigned long color)
{
    AddString(AsItem(color));
}

unsigned long CColorComboBox::GetColor()
{
    // The step through UINT cuts the item data to 32 bits, so the result is the same where
    // unsigned long has 64.
    return static_cast<unsigned long>(static_cast<UINT>(SelectedData(*this)));
}

void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr || dis.itemID == kNoItem)
        return;
    ColorsKept kept(*pDC);
    const COLORREF color = static_cast<COLORREF>(dis.itemData);
    // The swatch is filled only on a full draw. For a mere selection change the frame below is
    // enough, because the inside of the item is unchanged.
    if ((dis.itemAction & ODA_DRAWENTIRE) != 0) {
        CBrush brush;
        brush.CreateSolidBrush(color);
        pDC->FillRect(&dis.rcItem, &brush);
    }
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    // The frame is derived from the item's own colour and not from the background, so it stands
    // out on the swatch. Drawing it in the plain item colour on deselection makes it melt back
    // into the swatch.
    if (selected && (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        Frame(*pDC, dis.rcItem, Inverse(color));
    else if (!selected && (dis.itemAction & ODA_SELECT) != 0)
        Frame(*pDC, dis.rcItem, color);
}

void CColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kComboItemHeight;
}

int CColorComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    const COLORREF a = static_cast<COLORREF>(lpCompareItemStruct->itemData1);
    const COLORREF b = static_cast<COLORREF>(lpCompareItemStruct->itemData2);
    if (a == b)
        return 0;
    // Items are ordered by the sum of their channels, darker first: RGB(0, 0, 128) with 128 comes
    // before RGB(255, 0, 0) with 255.
    const int sa = GetRValue(a) + GetGValue(a) + GetBValue(a);
    const int sb = GetRValue(b) + GetGValue(b) + GetBValue(b);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (GetBValue(a) > GetBValue(b))
        return -1;
    if (GetGValue(a) > GetGValue(b))
        return -1;
    if (GetRValue(a) > GetRValue(b))
        return -1;
    return 1;
}

// ---- pen style

BEGIN_MESSAGE_MAP(CLineStyleComboBox, CComboBox)
END_MESSAGE_MAP()

CLineStyleComboBox::CLineStyleComboBox() : m_LogPen(DefaultPen()) {}
CLineStyleComboBox::~CLineStyleComboBox() = default;

void CLineStyleComboBox::AddLineStyle(int style)
{
    // The text is just the style number. DrawItem never shows it; it draws from the item data,
    // which is also what GetStyle returns.
    CString text;
    text.Format("%d", style);
    AddValueItem(*this, text, static_cast<UINT>(style));
}

unsigned int CLineStyleComboBox::GetStyle()
{
    return static_cast<unsigned int>(SelectedData(*this));
}

void CLineStyleComboBox::SetColor(unsigned long color)
{
    // This changes the stored pen only. Items already on screen keep the old colour until they are
    // drawn again, so the caller has to ask for the repaint.
    m_LogPen.lopnColor = static_cast<COLORREF>(color);
}

void CLineStyleComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr || dis.itemID == kNoItem)
        return;
    ColorsKept kept(*pDC);
    const CRect rc(dis.rcItem);
    if ((dis.itemAction & ODA_DRAWENTIRE) != 0) {
        // A copy of the shared pen takes the item's style, so one item's style does not leak into
        // the next. The line runs at half height: an item from 20 to 40 has it at 30.
        LOGPEN lp = m_LogPen;
        lp.lopnStyle = static_cast<UINT>(dis.itemData);
        PenLine(*pDC, lp, rc.left, rc.right, (rc.top + rc.bottom) / 2);
    }
    LineItemFrame(*pDC, dis, kept.Back());
}

void CLineStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kComboItemHeight;
}

int CLineStyleComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    return CompareSigned(lpCompareItemStruct->itemData1, lpCompareItemStruct->itemData2);
}

// ---- line weight

BEGIN_MESSAGE_MAP(CLineWeightComboBox, CComboBox)
END_MESSAGE_MAP()

CLineWeightComboBox::CLineWeightComboBox() : m_LogPen(DefaultPen()) {}
CLineWeightComboBox::~CLineWeightComboBox() = default;

void CLineWeightComboBox::AddLineWeight(unsigned long weight)
{
    CString text;
    // Weights are whole hundredths of a point: 75 is shown as "0.75 pt". The number itself becomes
    // the item data, so GetWeight never has to parse the text.
    text.Format("%.2lf pt", static_cast<double>(weight) * 0.01);
    AddValueItem(*this, text, static_cast<UINT>(weight));
}

unsigned long CLineWeightComboBox::GetWeight()
{
    return static_cast<unsigned long>(static_cast<UINT>(SelectedData(*this)));
}

void CLineWeightComboBox::SetColor(unsigned long color)
{
    m_LogPen.lopnColor = static_cast<COLORREF>(color);
}

void CLineWeightComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr || dis.itemID == kNoItem)
        return;
    ColorsKept kept(*pDC);
    const CRect rc(dis.rcItem);
    if ((dis.itemAction & ODA_DRAWENTIRE) != 0) {
        CString text;
        // The label comes from the list itself, so this picker needs a list that stores strings;
        // the data alone gives the line width.
        GetLBText(static_cast<int>(dis.itemID), text);
        const CSize ext = pDC->GetTextExtent(text);
        const int mid = (rc.top + rc.bottom) / 2;
        // Half the text height above the middle centres the label on the same axis as the sample
        // line.
        pDC->TextOut(rc.left, mid - ext.cy / 2, text);
        LOGPEN lp = m_LogPen;
        // Hundredths of a point become pixels: an inch has 72 points, hence 7200. At 96 dpi a
        // weight of 150 (1.5 pt) gives 150 * 96 / 7200 = 2 pixels. GDI takes a pen's width from x
        // and ignores y.
        lp.lopnWidth.x = MulDiv(AsInt(dis.itemData), pDC->GetDeviceCaps(LOGPIXELSY), 7200);
        // The sample starts 10 units after the label, so lines of different weights begin at
        // slightly different places when their labels differ in width.
        PenLine(*pDC, lp, rc.left + ext.cx + 10, rc.right, mid);
    }
    LineItemFrame(*pDC, dis, kept.Back());
}

void CLineWeightComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kComboItemHeight;
}

int CLineWeightComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    return CompareSigned(lpCompareItemStruct->itemData1, lpCompareItemStruct->itemData2);
}

// ---- marker shape

BEGIN_MESSAGE_MAP(CMarkerStyleComboBox, CComboBox)
END_MESSAGE_MAP()

CMarkerStyleComboBox::CMarkerStyleComboBox()
    : m_LogPen(DefaultPen()), m_crBackground(GetSysColor(COLOR_WINDOW)), m_bTransparent(1)
{
}
CMarkerStyleComboBox::~CMarkerStyleComboBox() = default;

void CMarkerStyleComboBox::AddMarkerStyle(int style)
{
    CString text;
    text.Format("%d", style);
    AddValueItem(*this, text, static_cast<UINT>(style));
}

unsigned int CMarkerStyleComboBox::GetStyle()
{
    return static_cast<unsigned int>(SelectedData(*this));
}

void CMarkerStyleComboBox::SetForegroundColor(unsigned long color)
{
    m_LogPen.lopnColor = static_cast<COLORREF>(color);
}

void CMarkerStyleComboBox::SetBackgroundColor(unsigned long color)
{
    m_crBackground = static_cast<COLORREF>(color);
}

void CMarkerStyleComboBox::SetTransparent(int bTransparent)
{
    m_bTransparent = bTransparent;
}

void CMarkerStyleComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr || dis.itemID == kNoItem)
        return;
    ColorsKept kept(*pDC);
    if ((dis.itemAction & ODA_DRAWENTIRE) != 0) {
        CPen pen;
        pen.CreatePenIndirect(&m_LogPen);
        // The previous pen and brush are remembered by hand here and selected again at the end of
        // the block, before pen and fill go out of scope. An early return added in between would
        // leave the context holding objects about to be deleted.
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush fill;
        CGdiObject* pOldBrush = nullptr;
        // With the null brush only the outline is painted and the item's background shows through
        // the marker.
        if (m_bTransparent != 0) {
            pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        } else {
            fill.CreateSolidBrush(m_crBackground);
            pOldBrush = pDC->SelectObject(&fill);
        }
        CRect cell(dis.rcItem);
        const int h = std::abs(cell.Height());
        // A fifth of the height stays free above and below: an item of 20 loses 4 on each side,
        // leaving 12 for the marker.
        cell.top += h / 5;
        cell.bottom -= h / 5;
        // A square of the same physical size both ways, centred in the item.
        const int points = MulDiv(cell.Height(), 72, pDC->GetDeviceCaps(LOGPIXELSY));
        const int width = MulDiv(points, pDC->GetDeviceCaps(LOGPIXELSX), 72);
        cell.left = (cell.left + cell.right) / 2 - width / 2;
        // Doubling the halved width keeps the cell symmetrical about the centre, so an odd width
        // of 13 becomes 12.
        cell.right = cell.left + 2 * (width / 2);
        CChartRY chart;
        chart.DrawMarker(pDC, cell, static_cast<unsigned int>(dis.itemData));
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    // Only a selection change touches the frame: black when the item gains it, the remembered
    // background when it loses it.
    if ((dis.itemAction & ODA_SELECT) != 0)
        Frame(*pDC, dis.rcItem, selected ? RGB(0, 0, 0) : kept.Back());
}

void CMarkerStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kComboItemHeight;
}

int CMarkerStyleComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    return CompareSigned(lpCompareItemStruct->itemData1, lpCompareItemStruct->itemData2);
}

// ---- integers

BEGIN_MESSAGE_MAP(CIntegerListBox, CListBox)
END_MESSAGE_MAP()

CIntegerListBox::CIntegerListBox() = default;
CIntegerListBox::~CIntegerListBox() = default;

int CIntegerListBox::AddInteger(int value)
{
    // The return value is the place the list chose, or a negative error code.
    return AddString(AsItem(static_cast<UINT>(value)));
}

int CIntegerListBox::InsertInteger(int nIndex, int value)
{
    return InsertString(nIndex, AsItem(static_cast<UINT>(value)));
}

int CIntegerListBox::FindInteger(int nStart, int value)
{
    // The search starts at nStart itself and wraps round: with 5 items and a start of 3 it looks
    // at 3, 4, 0, 1, 2. A start past the end finds nothing instead of wrapping, and an empty list
    // gives -1 for any start.
    const int n = GetCount();
    if (nStart >= n)
        return -1;
    if (nStart < 0)
        nStart = 0; // a start before the first item searches the whole list
    for (int k = 0; k < n; ++k) {
        const int i = (nStart + k) % n;
        if (GetInteger(i) == value)
            return i;
    }
    return -1;
}

int CIntegerListBox::SelectInteger(int nStart, int value)
{
    // When the value is not found the present selection stays as it was and -1 is returned.
    const int i = FindInteger(nStart, value);
    if (i >= 0 && i < GetCount())
        SetCurSel(i);
    return i;
}

int CIntegerListBox::GetInteger(int nIndex) const
{
    return AsInt(GetItemData(nIndex));
}

void CIntegerListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr || dis.itemID == kNoItem)
        return;
    ColorsKept kept(*pDC);
    CString text;
    // The number is formatted anew on each draw because the list holds no text. Every request
    // repaints the whole item, whatever its action, so no old frame has to be erased.
    text.Format("%d", AsInt(dis.itemData));
    CRect rc(dis.rcItem);
    if ((dis.itemState & ODS_SELECTED) != 0) {
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        pDC->FillSolidRect(&rc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        pDC->FillSolidRect(&rc, kept.Back());
    }
    // The focus frame comes after the fill, which would cover it, and before the text.
    if ((dis.itemState & ODS_FOCUS) != 0)
        Frame(*pDC, rc, RGB(255, 0, 0));
    pDC->DrawText(text, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

// Nothing is written, so itemHeight keeps the value the request came with.
void CIntegerListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CIntegerListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    return CompareSigned(lpCompareItemStruct->itemData1, lpCompareItemStruct->itemData2);
}
