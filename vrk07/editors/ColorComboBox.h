// CColorComboBox: an owner-drawn drop-down list of colours. Each item holds one colour
// (0x00BBGGRR) as its data and no text; the item is painted in its colour. The list keeps
// the eight standard chart colours in the order they are added (see CompareItem), so an
// item's index equals the colour's place in CChart::Colors.
//
// Attach it to a combo box with CBS_OWNERDRAWVARIABLE (or FIXED), CBS_SORT and no
// CBS_HASSTRINGS.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

class VRK07_API CColorComboBox : public CComboBox
{
public:
    CColorComboBox();
    ~CColorComboBox() override;

    void AddColorItem(unsigned long color);
    // The selected colour; CB_ERR as unsigned (0xFFFFFFFF) without a selection.
    unsigned long GetColor();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Darker colours first (smaller red + green + blue); between colours of equal sum the
    // first one goes first when its blue, else its green, else its red is greater.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    DECLARE_MESSAGE_MAP()
};
