/*
 * Shows the scale of one chart axis in a dialog page and takes the user's changes back into its
 * record. On activation the controls are filled from the three pairs of records; on leaving, the
 * fields are read, checked and written to the first pair. In between, the Auto and Default buttons
 * only copy a suggested number into an edit field, so the text of that field alone decides what is
 * stored. A change in a field clears the choice of its two buttons. The owner sets the records,
 * the axis number and the location before the page is shown.
 */
#include <vrk07/editors/ChartScalePG.h>

#include <vrk07/editors/detail/Resources.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/ui/DataExchange.h>

#include <cmath>

namespace {

// The numbers must match the controls of the dialog template; the message map and the data
// exchange both go by them.
enum : int
{
    IDC_SCALE_MIN = 1207,
    IDC_SCALE_MAX = 1208,
    IDC_MAJOR_GRIDS = 1209,
    IDC_MINOR_GRIDS = 1210,
    IDC_LOCATION_ZERO = 1216,
    IDC_LOCATION_OTHER = 1217,
    IDC_AXIS_SCALE = 1262,
    IDC_MIN_AUTO = 1263,
    IDC_MIN_DEFAULT = 1264,
    IDC_MAX_AUTO = 1265,
    IDC_MAX_DEFAULT = 1266,
    IDC_MAJOR_AUTO = 1267,
    IDC_MAJOR_DEFAULT = 1268,
    IDC_MINOR_AUTO = 1269,
    IDC_MINOR_DEFAULT = 1270,
    IDC_LOCATION_FIRST = 1271,
    IDC_LOCATION_SECOND = 1272,
    IDC_CROSS_AT = 1273,
};

// Five significant digits: 0.123456 shows as 0.12346 and 1234567 as 1.2346e+06.
constexpr const char kReal[] = "%.5g";

} // namespace

IMPLEMENT_DYNCREATE(CChartScalePG, CPropertyPage)

BEGIN_MESSAGE_MAP(CChartScalePG, CPropertyPage)
ON_BN_CLICKED(IDC_MIN_AUTO, OnUseMinAuto)
ON_BN_CLICKED(IDC_MIN_DEFAULT, OnUseMinDefualt)
ON_BN_CLICKED(IDC_MAX_AUTO, OnUseMaxAuto)
ON_BN_CLICKED(IDC_MAX_DEFAULT, OnUseMaxDefault)
ON_BN_CLICKED(IDC_MAJOR_AUTO, OnUseMajorGridAuto)
ON_BN_CLICKED(IDC_MAJOR_DEFAULT, OnUseMajorGridDefault)
ON_BN_CLICKED(IDC_MINOR_AUTO, OnUseMinorGridAuto)
ON_BN_CLICKED(IDC_MINOR_DEFAULT, OnUseMinorGridDefault)
ON_EN_CHANGE(IDC_SCALE_MIN, OnChangeScaleMin)
ON_EN_CHANGE(IDC_SCALE_MAX, OnChangeScaleMax)
ON_EN_CHANGE(IDC_MAJOR_GRIDS, OnChangeMajorGrids)
ON_EN_CHANGE(IDC_MINOR_GRIDS, OnChangeMinorGrids)
ON_BN_CLICKED(IDC_LOCATION_FIRST, OnSelectLocation1)
ON_BN_CLICKED(IDC_LOCATION_SECOND, OnSelectLocation2)
ON_BN_CLICKED(IDC_LOCATION_ZERO, OnSelectLocation3)
ON_BN_CLICKED(IDC_LOCATION_OTHER, OnSelectLocation4)
END_MESSAGE_MAP()

CChartScalePG::CChartScalePG()
    : CPropertyPage(2008), m_dCrossAt(0.0), m_nMinorGrids(0), m_nLocation(-1), m_nUseMajorGrid(-1),
      m_nMajorGrids(0), m_nUseMinorGrid(-1), m_nUseMax(-1), m_nUseMin(-1), m_dScaleMax(0.0),
      m_dScaleMin(0.0), m_nAxis(0)
{
    // The page's window is built from its template after construction, so the resources have to be
    // registered by then.
    vrk::editors::detail::EnsureResources();
}

CChartScalePG::~CChartScalePG() = default;

// DDX_Radio counts the buttons of a group from 0 in dialog order and uses -1 for none chosen. So
// m_nLocation is 0 for the first side and 3 for "Other", and each Auto/Default pair gives 0 or 1.
void CChartScalePG::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CROSS_AT, m_editCrossAt);
    DDX_Text(pDX, IDC_CROSS_AT, m_dCrossAt);
    DDX_Text(pDX, IDC_MINOR_GRIDS, m_nMinorGrids);
    DDX_Radio(pDX, IDC_LOCATION_FIRST, m_nLocation);
    DDX_Text(pDX, IDC_AXIS_SCALE, m_strAxisScale);
    DDX_Radio(pDX, IDC_MAJOR_AUTO, m_nUseMajorGrid);
    DDX_Text(pDX, IDC_MAJOR_GRIDS, m_nMajorGrids);
    DDX_Radio(pDX, IDC_MINOR_AUTO, m_nUseMinorGrid);
    DDX_Radio(pDX, IDC_MAX_AUTO, m_nUseMax);
    DDX_Radio(pDX, IDC_MIN_AUTO, m_nUseMin);
    DDX_Text(pDX, IDC_SCALE_MAX, m_dScaleMax);
    DDX_Text(pDX, IDC_SCALE_MIN, m_dScaleMin);
}

BOOL CChartScalePG::OnSetActive()
{
    // The page's own activation first: shown again, it puts the fields back into the
    // controls, and the records below have the last word (a count taken as 0 shows as 0).
    const BOOL result = CPropertyPage::OnSetActive();
    // The axis number decides how the two sides are named; a number other than 0 or 1 leaves the
    // captions as they are.
    if (m_nAxis == 0) {
        SetCtrlValue(IDC_LOCATION_FIRST, CString("Bottom"));
        SetCtrlValue(IDC_LOCATION_SECOND, CString("Top"));
        SetCtrlValue(IDC_AXIS_SCALE, CString("X axis scale"));
    } else if (m_nAxis == 1) {
        SetCtrlValue(IDC_LOCATION_FIRST, CString("Left"));
        SetCtrlValue(IDC_LOCATION_SECOND, CString("Right"));
        SetCtrlValue(IDC_AXIS_SCALE, CString("Y axis scale"));
    }

    SetCtrlValue(IDC_SCALE_MAX, m_Axis[0].m_dMax, kReal);
    SetCtrlValue(IDC_SCALE_MIN, m_Axis[0].m_dMin, kReal);
    // The record counts grid lines while the field shows intervals, one fewer: 6 lines appear as
    // 5, and OnKillActive adds the 1 back.
    SetCtrlValue(IDC_MAJOR_GRIDS, m_Axis[0].m_nGridNum - 1);
    SetCtrlValue(IDC_MINOR_GRIDS, m_SubGrid[0].m_nGridNum - 1);

    // The buttons carry the suggested values as their captions, so the user sees what a click
    // would put into the field.
    SetCtrlValue(IDC_MAX_AUTO, m_Axis[1].m_dMax, kReal);
    SetCtrlValue(IDC_MIN_AUTO, m_Axis[1].m_dMin, kReal);
    SetCtrlValue(IDC_MAJOR_AUTO, m_Axis[1].m_nGridNum - 1);
    SetCtrlValue(IDC_MINOR_AUTO, m_SubGrid[1].m_nGridNum - 1);
    SetCtrlValue(IDC_MAX_DEFAULT, m_Axis[2].m_dMax, kReal);
    SetCtrlValue(IDC_MIN_DEFAULT, m_Axis[2].m_dMin, kReal);
    SetCtrlValue(IDC_MAJOR_DEFAULT, m_Axis[2].m_nGridNum - 1);
    SetCtrlValue(IDC_MINOR_DEFAULT, m_SubGrid[2].m_nGridNum - 1);

    // Only the fourth location, "Other", uses a crossing value; the OnSelectLocation handlers keep
    // to the same rule after a click.
    EnableCtrl(IDC_CROSS_AT, m_nLocation >= 3);

    // Where the axis crosses under "Other": the record's own value, shown and never edited
    // here (it travels through the page unchanged).
    const double at = m_Axis[0].m_dLocation;
    // Leaving the page parses this field too, and infinities and NaN are refused there. Showing 0
    // instead keeps such a record from blocking the page, and m_dLocation itself is not changed.
    m_dCrossAt = std::isfinite(at) ? at : 0.0;
    // The edit object has a window only once DDX_Control has attached it in an exchange.
    if (m_editCrossAt.m_hWnd != nullptr)
        m_editCrossAt.SetReadOnly(TRUE);
    SetCtrlValue(IDC_CROSS_AT, m_dCrossAt, kReal);
    return result;
}

BOOL CChartScalePG::OnKillActive()
{
    // An entry that does not parse has been reported by the exchange; nothing is written.
    if (!UpdateData(TRUE))
        return FALSE;
    // An empty range would make the chart divide by zero.
    if (m_dScaleMin == m_dScaleMax)
        return Refuse(IDC_SCALE_MIN, vrk::editors::kEmptyRange);
    // Checked before the 1 is added below: the largest accepted count, INT_MAX - 1, gives INT_MAX
    // lines, and one more would overflow.
    if (m_nMajorGrids > vrk::editors::kMaxGridIntervals)
        return Refuse(IDC_MAJOR_GRIDS, vrk::editors::kGridCountRange);
    if (m_nMinorGrids > vrk::editors::kMaxGridIntervals)
        return Refuse(IDC_MINOR_GRIDS, vrk::editors::kGridCountRange);

    // The checks are over before the first write, so a refused page leaves the record untouched
    // instead of half updated.
    m_Axis[0].m_dMax = m_dScaleMax;
    m_Axis[0].m_dMin = m_dScaleMin;
    // An entry of -3 becomes 0 intervals and is stored as 1 grid line, the smallest count written
    // here.
    if (m_nMajorGrids < 0)
        m_nMajorGrids = 0;
    m_Axis[0].m_nGridNum = m_nMajorGrids + 1;
    if (m_nMinorGrids < 0)
        m_nMinorGrids = 0;
    m_SubGrid[0].m_nGridNum = m_nMinorGrids + 1;
    return CPropertyPage::OnKillActive();
}

// The result is always FALSE, so OnKillActive can return it directly and the sheet stays on this
// page.
BOOL CChartScalePG::Refuse(int nID, const char* lpszMessage)
{
    AfxMessageBox(lpszMessage, MB_ICONEXCLAMATION);
    if (CWnd* pCtrl = GetDlgItem(nID)) {
        pCtrl->SetFocus();
        pCtrl->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;
}

// The format goes to a printf-style call and must hold exactly one conversion for a double.
void CChartScalePG::SetCtrlValue(int nID, double value, CString format)
{
    CString text;
    text.Format(format, value);
    SetDlgItemText(nID, text);
}

void CChartScalePG::SetCtrlValue(int nID, int value)
{
    CString text;
    text.Format("%d", value);
    SetDlgItemText(nID, text);
}

void CChartScalePG::SetCtrlValue(int nID, CString text)
{
    SetDlgItemText(nID, text);
}

// Sets the state of a single button and, unlike the three-argument function of CWnd that it hides,
// leaves the rest of the group alone. That makes it possible to have no button checked.
// BM_SETCHECK sends no click, so the OnUse handlers do not run.
void CChartScalePG::CheckRadioButton(unsigned int nID, int nCheck)
{
    CWnd* pButton = GetDlgItem(static_cast<int>(nID));
    if (pButton != nullptr && ::IsWindow(pButton->m_hWnd))
        pButton->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

// Acts only when the state really changes, which avoids needless repainting. Both sides are
// reduced to bool first, so a bEnable of 2 counts as equal to TRUE.
void CChartScalePG::EnableCtrl(int nID, int bEnable)
{
    CWnd* pCtrl = GetDlgItem(nID);
    if (pCtrl == nullptr)
        return;
    if ((pCtrl->IsWindowEnabled() != FALSE) != (bEnable != 0)) {
        pCtrl->EnableWindow(bEnable != 0);
        pCtrl->Invalidate();
        pCtrl->UpdateWindow();
    }
}

// Copies the automatic value into the field only; m_Axis[0] receives it when the page is left.
void CChartScalePG::OnUseMinAuto()
{
    SetCtrlValue(IDC_SCALE_MIN, m_Axis[1].m_dMin, kReal);
}

// Record [2] supplies the default value, as in the other Default handlers.
void CChartScalePG::OnUseMinDefualt()
{
    SetCtrlValue(IDC_SCALE_MIN, m_Axis[2].m_dMin, kReal);
}

void CChartScalePG::OnUseMaxAuto()
{
    SetCtrlValue(IDC_SCALE_MAX, m_Axis[1].m_dMax, kReal);
}

void CChartScalePG::OnUseMaxDefault()
{
    SetCtrlValue(IDC_SCALE_MAX, m_Axis[2].m_dMax, kReal);
}

// The same step from lines to intervals as in OnSetActive, so button caption and field agree.
void CChartScalePG::OnUseMajorGridAuto()
{
    SetCtrlValue(IDC_MAJOR_GRIDS, m_Axis[1].m_nGridNum - 1);
}

void CChartScalePG::OnUseMajorGridDefault()
{
    SetCtrlValue(IDC_MAJOR_GRIDS, m_Axis[2].m_nGridNum - 1);
}

void CChartScalePG::OnUseMinorGridAuto()
{
    SetCtrlValue(IDC_MINOR_GRIDS, m_SubGrid[1].m_nGridNum - 1);
}

void CChartScalePG::OnUseMinorGridDefault()
{
    SetCtrlValue(IDC_MINOR_GRIDS, m_SubGrid[2].m_nGridNum - 1);
}

// The field may no longer hold either suggestion. The member is reset along with the buttons, or a
// later exchange towards the controls would check the old choice again.
void CChartScalePG::OnChangeScaleMin()
{
    m_nUseMin = -1;
    CheckRadioButton(IDC_MIN_AUTO, 0);
    CheckRadioButton(IDC_MIN_DEFAULT, 0);
}

void CChartScalePG::OnChangeScaleMax()
{
    m_nUseMax = -1;
    CheckRadioButton(IDC_MAX_AUTO, 0);
    CheckRadioButton(IDC_MAX_DEFAULT, 0);
}

void CChartScalePG::OnChangeMajorGrids()
{
    m_nUseMajorGrid = -1;
    CheckRadioButton(IDC_MAJOR_AUTO, 0);
    CheckRadioButton(IDC_MAJOR_DEFAULT, 0);
}

void CChartScalePG::OnChangeMinorGrids()
{
    m_nUseMinorGrid = -1;
    CheckRadioButton(IDC_MINOR_AUTO, 0);
    CheckRadioButton(IDC_MINOR_DEFAULT, 0);
}

// Adjusts the crossing field only; m_nLocation follows at the next UpdateData(TRUE), when the page
// is left.
void CChartScalePG::OnSelectLocation1()
{
    EnableCtrl(IDC_CROSS_AT, 0);
}

void CChartScalePG::OnSelectLocation2()
{
    EnableCtrl(IDC_CROSS_AT, 0);
}

void CChartScalePG::OnSelectLocation3()
{
    EnableCtrl(IDC_CROSS_AT, 0);
}

// Enabled here means shown as active: OnSetActive has made the field read-only, so it still takes
// no typing.
void CChartScalePG::OnSelectLocation4()
{
    EnableCtrl(IDC_CROSS_AT, 1);
}
