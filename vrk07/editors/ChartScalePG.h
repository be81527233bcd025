// CChartScalePG: the property page (template 2008) for the range, the grid counts and the
// place of one chart axis. It edits copies of the axis record and of its minor-grid record:
// [0] the record being edited, [1] what automatic scaling would choose, [2] a freshly built
// record. Leaving the page writes the typed minimum, maximum and grid counts into [0]; the
// owner of the page reads [0] and m_nLocation back.
//
// Leaving refuses, with a message and the focus on the field, a number that does not parse
// (also infinities and NaN), a minimum equal to the maximum and a grid count whose number of
// grid lines does not fit an int; negative grid counts are taken as 0. A minimum above the
// maximum is taken as it stands: the axis then runs the other way.
#pragma once

#include <climits>

#include <vrk07/chart/AxisType.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/PropertyPage.h>

class CDataExchange;

namespace vrk::editors {
// The grid lines are one more than the intervals and are kept in an int.
inline constexpr int kMaxGridIntervals = INT_MAX - 1;
inline constexpr const char kEmptyRange[] = "The minimum must differ from the maximum.";
inline constexpr const char kGridCountRange[] = "The number of grid intervals is too large.";
} // namespace vrk::editors

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CChartScalePG : public CPropertyPage
{
    DECLARE_DYNCREATE(CChartScalePG)

public:
    CChartScalePG();
    ~CChartScalePG() override;

    CEdit m_editCrossAt;
    double m_dCrossAt;
    int m_nMinorGrids;
    int m_nLocation;
    CString m_strAxisScale;
    int m_nUseMajorGrid;
    int m_nMajorGrids;
    int m_nUseMinorGrid;
    int m_nUseMax;
    int m_nUseMin;
    double m_dScaleMax;
    double m_dScaleMin;
    int m_nAxis;
    AxisType m_Axis[3];
    AxisType m_SubGrid[3];

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void SetCtrlValue(int nID, double value, CString format);
    void SetCtrlValue(int nID, int value);
    void SetCtrlValue(int nID, CString text);
    void CheckRadioButton(unsigned int nID, int nCheck);
    void EnableCtrl(int nID, int bEnable);

protected:
    afx_msg void OnUseMinAuto();
    afx_msg void OnUseMinDefualt();
    afx_msg void OnUseMaxAuto();
    afx_msg void OnUseMaxDefault();
    afx_msg void OnUseMajorGridAuto();
    afx_msg void OnUseMajorGridDefault();
    afx_msg void OnUseMinorGridAuto();
    afx_msg void OnUseMinorGridDefault();
    afx_msg void OnChangeScaleMin();
    afx_msg void OnChangeScaleMax();
    afx_msg void OnChangeMajorGrids();
    afx_msg void OnChangeMinorGrids();
    afx_msg void OnSelectLocation1();
    afx_msg void OnSelectLocation2();
    afx_msg void OnSelectLocation3();
    afx_msg void OnSelectLocation4();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the message, puts the focus on the control with its text selected; FALSE.
    BOOL Refuse(int nID, const char* lpszMessage);
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
