// CLineStyleComboBox: an owner-drawn drop-down list of pen styles (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot). Each item holds the style as its data and its number as its
// text, and shows a sample line drawn with m_LogPen in that style.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

class VRK07_API CLineStyleComboBox : public CComboBox
{
public:
    CLineStyleComboBox();
    ~CLineStyleComboBox() override;

    // The pen of the samples; its style is replaced by each item's own while it is drawn.
    LOGPEN m_LogPen;

    void AddLineStyle(int style);
    // The selected style; CB_ERR as unsigned without a selection.
    unsigned int GetStyle();
    void SetColor(unsigned long color);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    DECLARE_MESSAGE_MAP()
};
