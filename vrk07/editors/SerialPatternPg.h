// CSerialPatternPg: the property page (template 2000) for how one series is drawn: its line
// (none or custom: pen style, colour, weight, smoothing) and its markers (none or custom:
// shape, outline and fill colour or hollow, size). It edits its own copy of the pattern:
// InitData gives it, leaving the page writes the controls into it, GetData hands it back.
//
// A page shown without InitData offers "Custom" for both the line and the markers. A pen
// style or marker shape that no picker item shows selects nothing, and leaving the page then
// keeps the pattern's value.
#pragma once

#include <vrk07/editors/ColorComboBox.h>
#include <vrk07/editors/LineStyleComboBox.h>
#include <vrk07/editors/LineWeightComboBox.h>
#include <vrk07/editors/MarkerStyleComboBox.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>
#include <vrk07/series/CustomDataSerialDrawing.h>

class CDataExchange;

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CSerialPatternPg : public CPropertyPage
{
    DECLARE_DYNCREATE(CSerialPatternPg)

public:
    CSerialPatternPg();
    ~CSerialPatternPg() override;

    CSpinButtonCtrl m_Spin;
    CMarkerStyleComboBox m_MarkerStyle;
    CColorComboBox m_MarkerColorF;
    CColorComboBox m_MarkerColorB;
    CLineWeightComboBox m_LineWeight;
    CLineStyleComboBox m_LineStyle;
    CColorComboBox m_LineColor;
    int m_bSmoothed;
    int m_nMarkerSize;
    int m_bTransparentMarker;
    int m_nRadioLine;
    int m_nRadioMarker;
    CCustomDataSerialDrawing m_Data;

    void InitData(CCustomDataSerialDrawing& pattern);
    CCustomDataSerialDrawing& GetData();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    void ChangeLineCtrl();
    void ChangeMarkerCtrl();

protected:
    afx_msg void OnSelchangeComboLineColor();
    afx_msg void OnSelchangeComboMarkerColorB();
    afx_msg void OnSelchangeComboMarkerColorF();
    afx_msg void OnCheckTransparent();
    afx_msg void OnRadioLine();
    afx_msg void OnRadioLine2();
    afx_msg void OnRadioMarker();
    afx_msg void OnRadioMarker2();
    DECLARE_MESSAGE_MAP()
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
