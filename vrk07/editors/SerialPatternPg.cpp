/*
 * Edits the line and marker settings of one data series on a property page. InitData copies the
 * pattern into the page and has to come before the window is created, because OnInitDialog fills
 * the pickers from that copy. While the page is open, the handlers keep the sample drawings and
 * the enabled state of the controls in step with the choices. OnKillActive gathers the controls
 * into the copy, and the owner fetches it with GetData.
 */
#include <vrk07/editors/SerialPatternPg.h>

#include <vrk07/chart/Chart.h>
#include <vrk07/editors/detail/Resources.h>
#include <vrk07/platform/ui/DataExchange.h>

namespace {

// The numbers must match the dialog template. IDC_LINE_NONE and IDC_MARKER_NONE each start a radio
// pair, which makes "none" 0 and "custom" 1 in the members.
enum : int
{
    IDC_SMOOTHED = 2000,
    IDC_LINE_STYLE = 2001,
    IDC_LINE_COLOR = 2002,
    IDC_LINE_WEIGHT = 2003,
    IDC_MARKER_SIZE = 2004,
    IDC_MARKER_STYLE = 2005,
    IDC_MARKER_COLOR_F = 2006,
    IDC_MARKER_COLOR_B = 2007,
    IDC_SPIN = 2009,
    IDC_TRANSPARENT = 2010,
    IDC_LINE_NONE = 2011,
    IDC_LINE_CUSTOM = 2012,
    IDC_MARKER_NONE = 2013,
    IDC_MARKER_CUSTOM = 2014,
};

// The number of entries used from CChart::Colors; kWhite below is an index into the same table.
constexpr int kStandardColors = 8;
constexpr int kWhite = 7;
// Hundredths of a point: 25 is 0.25 pt and 200 is 2 pt.
constexpr unsigned long kWeights[] = {25, 50, 75, 100, 125, 150, 175, 200};

// Fills a colour picker with the standard colours in table order; the index of the one equal
// to color, or -1.
int FillStandardColors(CColorComboBox& box, COLORREF color)
{
    box.ResetContent();
    int found = -1;
    for (int i = 0; i < kStandardColors; ++i) {
        // The list is sorted, but its ordering keeps the standard colours in table order, so the
        // table index returned here can serve as the list index.
        box.AddColorItem(CChart::Colors[i]);
        if (found < 0 && CChart::Colors[i] == color)
            found = i;
    }
    return found;
}

// Guards the getters of the pickers: without a selection they return CB_ERR as unsigned, which
// must not be stored as a colour, style or weight.
bool HasSelection(const CComboBox& box)
{
    return box.GetCurSel() != CB_ERR;
}

} // namespace

IMPLEMENT_DYNCREATE(CSerialPatternPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CSerialPatternPg, CPropertyPage)
ON_CBN_SELCHANGE(IDC_LINE_COLOR, OnSelchangeComboLineColor)
ON_CBN_SELCHANGE(IDC_MARKER_COLOR_B, OnSelchangeComboMarkerColorB)
ON_CBN_SELCHANGE(IDC_MARKER_COLOR_F, OnSelchangeComboMarkerColorF)
ON_BN_CLICKED(IDC_TRANSPARENT, OnCheckTransparent)
ON_BN_CLICKED(IDC_LINE_NONE, OnRadioLine)
ON_BN_CLICKED(IDC_LINE_CUSTOM, OnRadioLine2)
ON_BN_CLICKED(IDC_MARKER_NONE, OnRadioMarker)
ON_BN_CLICKED(IDC_MARKER_CUSTOM, OnRadioMarker2)
END_MESSAGE_MAP()

CSerialPatternPg::CSerialPatternPg()
    : CPropertyPage(2000), m_bSmoothed(0), m_nMarkerSize(0), m_bTransparentMarker(0),
      m_nRadioLine(-1), m_nRadioMarker(-1)
{
    vrk::editors::detail::EnsureResources();
}

CSerialPatternPg::~CSerialPatternPg() = default;

// Flags are reduced to 0 or 1 so that they fit the check box and the radio pairs; a smooth index
// of 3 gives 1. Only the width of the marker is taken, since the page has one size for both
// directions.
void CSerialPatternPg::InitData(CCustomDataSerialDrawing& pattern)
{
    m_Data = pattern;
    m_bTransparentMarker = m_Data.m_bMarkerTransparent;
    m_bSmoothed = m_Data.m_nSmoothIndex != 0 ? 1 : 0;
    m_nMarkerSize = m_Data.m_MarkerSize.cx;
    m_nRadioLine = m_Data.m_bLine != 0 ? 1 : 0;
    m_nRadioMarker = m_Data.m_bMarker != 0 ? 1 : 0;
}

// A reference to the page's own copy, valid as long as the page lives. Edits appear in it only
// after OnKillActive has accepted them.
CCustomDataSerialDrawing& CSerialPatternPg::GetData()
{
    return m_Data;
}

// The first exchange also attaches the picker objects to their windows, so they cannot be filled
// before it has run.
void CSerialPatternPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPIN, m_Spin);
    DDX_Control(pDX, IDC_MARKER_STYLE, m_MarkerStyle);
    DDX_Control(pDX, IDC_MARKER_COLOR_F, m_MarkerColorF);
    DDX_Control(pDX, IDC_MARKER_COLOR_B, m_MarkerColorB);
    DDX_Control(pDX, IDC_LINE_WEIGHT, m_LineWeight);
    DDX_Control(pDX, IDC_LINE_STYLE, m_LineStyle);
    DDX_Control(pDX, IDC_LINE_COLOR, m_LineColor);
    DDX_Check(pDX, IDC_SMOOTHED, m_bSmoothed);
    DDX_Text(pDX, IDC_MARKER_SIZE, m_nMarkerSize);
    DDX_Check(pDX, IDC_TRANSPARENT, m_bTransparentMarker);
    DDX_Radio(pDX, IDC_LINE_NONE, m_nRadioLine);
    DDX_Radio(pDX, IDC_MARKER_NONE, m_nRadioMarker);
}

BOOL CSerialPatternPg::OnInitDialog()
{
    // Without InitData neither button of a pair is chosen: offer the custom settings.
    if (m_nRadioLine < 0)
        m_nRadioLine = 1;
    if (m_nRadioMarker < 0)
        m_nRadioMarker = 1;
    // Runs the first exchange: the radio defaults above must be set before it, and the pickers can
    // be used only after it.
    CPropertyPage::OnInitDialog();

    const COLORREF lineColor = m_Data.m_LinePen.lopnColor;
    const int line = FillStandardColors(m_LineColor, lineColor);
    if (line < 0) {
        // A colour outside the table gets an item of its own. Sorting decides where it lands, so
        // its index is looked up; as the items have no text, the colour itself is passed in place
        // of the string pointer.
        m_LineColor.AddColorItem(lineColor);
        m_LineColor.SetCurSel(m_LineColor.FindStringExact(
            -1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(lineColor))));
    } else {
        m_LineColor.SetCurSel(line);
    }

    // Unlike the line colour, a marker colour outside the table gets no extra item, and the first
    // entry is selected.
    const int fore = FillStandardColors(m_MarkerColorF, m_Data.m_MarkerPen.lopnColor);
    m_MarkerColorF.SetCurSel(fore < 0 ? 0 : fore);

    const int back = FillStandardColors(m_MarkerColorB, m_Data.m_crMarkerColor);
    m_MarkerColorB.SetCurSel(back < 0 ? 0 : back);
    // Comes after the selection above and replaces it: a transparent marker shows white as its
    // background.
    if (m_bTransparentMarker != 0)
        m_MarkerColorB.SetCurSel(kWhite);

    m_LineStyle.ResetContent();
    for (int s = 0; s <= 4; ++s)
        m_LineStyle.AddLineStyle(s);
    // Styles are added from 0 to 4, so the style number serves as the index. A number past the end
    // leaves no selection, and OnKillActive then keeps the pattern's style.
    m_LineStyle.SetCurSel(static_cast<int>(m_Data.m_LinePen.lopnStyle));
    m_LineStyle.SetColor(lineColor);

    m_LineWeight.ResetContent();
    int weight = -1;
    for (int i = 0; i < static_cast<int>(std::size(kWeights)); ++i) {
        m_LineWeight.AddLineWeight(kWeights[i]);
        // A width of 100 finds index 3; a width that is not in the table falls back to the first
        // weight below.
        if (weight < 0 && static_cast<long>(kWeights[i]) == m_Data.m_LinePen.lopnWidth.x)
            weight = i;
    }
    m_LineWeight.SetCurSel(weight < 0 ? 0 : weight);
    m_LineWeight.SetColor(lineColor);

    m_MarkerStyle.ResetContent();
    for (int s = 0; s <= 6; ++s)
        m_MarkerStyle.AddMarkerStyle(s);
    m_MarkerStyle.SetCurSel(static_cast<int>(m_Data.m_nMarkerStyle));

    // Reads the background picker, so its selection must be final by now.
    m_MarkerStyle.m_crBackground = static_cast<COLORREF>(m_MarkerColorB.GetColor());
    m_MarkerStyle.m_LogPen = m_Data.m_MarkerPen;
    m_MarkerStyle.m_bTransparent = m_bTransparentMarker;

    m_Spin.SetRange(2, 72);
    // The position is handed over as a short, hence the low 16 bits.
    m_Spin.SetPos(static_cast<short>(m_nMarkerSize & 0xFFFF));

    ChangeMarkerCtrl();
    ChangeLineCtrl();
    return TRUE;
}

BOOL CSerialPatternPg::OnKillActive()
{
    // A size that does not parse has been reported by the exchange; nothing is written.
    if (!UpdateData(TRUE))
        return FALSE;

    m_Data.m_bMarkerTransparent = m_bTransparentMarker;
    m_Data.m_bMarker = m_nRadioMarker;
    // The single size becomes both width and height: 8 gives 8 by 8.
    m_Data.m_MarkerSize = CSize(m_nMarkerSize, m_nMarkerSize);
    m_Data.m_nSmoothIndex = static_cast<unsigned int>(m_bSmoothed);
    m_Data.m_bLine = m_nRadioLine;

    // A picker without a selection shows no value of its own: the pattern keeps its value.
    if (HasSelection(m_MarkerColorB))
        m_Data.m_crMarkerColor = static_cast<COLORREF>(m_MarkerColorB.GetColor());
    if (HasSelection(m_MarkerStyle))
        m_Data.m_nMarkerStyle = m_MarkerStyle.GetStyle();
    if (HasSelection(m_LineColor))
        m_Data.m_LinePen.lopnColor = static_cast<COLORREF>(m_LineColor.GetColor());
    if (HasSelection(m_LineStyle))
        m_Data.m_LinePen.lopnStyle = m_LineStyle.GetStyle();
    if (HasSelection(m_LineWeight))
        m_Data.m_LinePen.lopnWidth.x = static_cast<LONG>(m_LineWeight.GetWeight());

    // Saved first, because the next line replaces the whole pen, colour included, with the one
    // used for the samples. Without a selected colour the old one is put back.
    const COLORREF markerColor = m_Data.m_MarkerPen.lopnColor;
    m_Data.m_MarkerPen = m_MarkerStyle.m_LogPen;
    m_Data.m_MarkerPen.lopnColor = HasSelection(m_MarkerColorF)
                                       ? static_cast<COLORREF>(m_MarkerColorF.GetColor())
                                       : markerColor;
    return CPropertyPage::OnKillActive();
}

// Greys out the line settings when "none" is chosen. It reads the member and not the buttons, so
// callers must update m_nRadioLine first.
void CSerialPatternPg::ChangeLineCtrl()
{
    for (int id : {IDC_SMOOTHED, IDC_LINE_STYLE, IDC_LINE_WEIGHT, IDC_LINE_COLOR})
        if (CWnd* pCtrl = GetDlgItem(id))
            pCtrl->EnableWindow(m_nRadioLine != 0);
}

void CSerialPatternPg::ChangeMarkerCtrl()
{
    for (int id : {IDC_MARKER_SIZE, IDC_TRANSPARENT, IDC_MARKER_STYLE, IDC_MARKER_COLOR_F,
                   IDC_MARKER_COLOR_B, IDC_SPIN})
        if (CWnd* pCtrl = GetDlgItem(id))
            pCtrl->EnableWindow(m_nRadioMarker != 0);
}

// The samples in the style and weight lists are drawn in the line colour, so both must follow it
// and be repainted.
void CSerialPatternPg::OnSelchangeComboLineColor()
{
    const unsigned long color = m_LineColor.GetColor();
    m_LineStyle.SetColor(color);
    m_LineWeight.SetColor(color);
    m_LineStyle.Invalidate();
    m_LineWeight.Invalidate();
}

// Picking a background means a filled marker, so transparency is switched off. Member and check
// box are cleared together, because OnCheckTransparent flips the member without looking at the
// box.
void CSerialPatternPg::OnSelchangeComboMarkerColorB()
{
    m_MarkerStyle.SetTransparent(0);
    m_MarkerStyle.SetBackgroundColor(m_MarkerColorB.GetColor());
    m_MarkerStyle.Invalidate();
    if (m_bTransparentMarker != 0) {
        m_bTransparentMarker = 0;
        CheckDlgButton(IDC_TRANSPARENT, BST_UNCHECKED);
    }
}

void CSerialPatternPg::OnSelchangeComboMarkerColorF()
{
    m_MarkerStyle.SetForegroundColor(m_MarkerColorF.GetColor());
    m_MarkerStyle.Invalidate();
}

// Each click toggles the member, 0 to 1 and back, in step with the check box, and the marker
// samples turn hollow or filled at once.
void CSerialPatternPg::OnCheckTransparent()
{
    m_bTransparentMarker = m_bTransparentMarker != 0 ? 0 : 1;
    m_MarkerStyle.SetTransparent(m_bTransparentMarker);
    m_MarkerStyle.Invalidate();
}

// Sets the member itself, as no exchange runs on a click. Clicking the button already chosen does
// nothing.
void CSerialPatternPg::OnRadioLine()
{
    if (m_nRadioLine != 0) {
        m_nRadioLine = 0;
        ChangeLineCtrl();
    }
}

void CSerialPatternPg::OnRadioLine2()
{
    if (m_nRadioLine != 1) {
        m_nRadioLine = 1;
        ChangeLineCtrl();
    }
}

void CSerialPatternPg::OnRadioMarker()
{
    if (m_nRadioMarker != 0) {
        m_nRadioMarker = 0;
        ChangeMarkerCtrl();
    }
}

// Counterpart of OnRadioMarker: 1 makes the marker controls available again, with their contents
// kept.
void CSerialPatternPg::OnRadioMarker2()
{
    if (m_nRadioMarker != 1) {
        m_nRadioMarker = 1;
        ChangeMarkerCtrl();
    }
}
