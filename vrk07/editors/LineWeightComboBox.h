// CLineWeightComboBox: an owner-drawn drop-down list of line weights in hundredths of a
// point. Each item holds the weight as its data and "0.25 pt" style text, and shows the text
// followed by a sample line of that weight drawn with m_LogPen.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

class VRK07_API CLineWeightComboBox : public CComboBox
{
public:
    CLineWeightComboBox();
    ~CLineWeightComboBox() override;

    // The pen of the samples; its width is replaced by each item's weight while it is drawn.
    LOGPEN m_LogPen;

    void AddLineWeight(unsigned long weight);
    // The selected weight; CB_ERR as unsigned without a selection.
    unsigned long GetWeight();
    void SetColor(unsigned long color);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    DECLARE_MESSAGE_MAP()
};
