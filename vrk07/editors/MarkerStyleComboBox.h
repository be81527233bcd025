// CMarkerStyleComboBox: an owner-drawn drop-down list of the chart's marker shapes 0..6.
// Each item holds the shape number as its data and as its text, and shows the shape as the
// chart draws it (CChartRY::DrawMarker) with m_LogPen as outline, filled with
// m_crBackground unless m_bTransparent is set.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

class VRK07_API CMarkerStyleComboBox : public CComboBox
{
public:
    CMarkerStyleComboBox();
    ~CMarkerStyleComboBox() override;

    LOGPEN m_LogPen;         // outline of the samples
    COLORREF m_crBackground; // fill of the samples
    int m_bTransparent;      // non-zero: hollow samples

    void AddMarkerStyle(int style);
    // The selected shape; CB_ERR as unsigned without a selection.
    unsigned int GetStyle();
    void SetForegroundColor(unsigned long color);
    void SetBackgroundColor(unsigned long color);
    void SetTransparent(int bTransparent);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    DECLARE_MESSAGE_MAP()
};
