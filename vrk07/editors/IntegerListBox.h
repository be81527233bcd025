// CIntegerListBox: an owner-drawn list box of integers for host dialogs. Each item holds
// its value as its data and no text (attach it to a list box with LBS_OWNERDRAWFIXED and
// without LBS_HASSTRINGS); sorted lists order the values as signed integers.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

class VRK07_API CIntegerListBox : public CListBox
{
public:
    CIntegerListBox();
    ~CIntegerListBox() override;

    // The index the list gave the new item, or the list's error value.
    int AddInteger(int value);
    // At nIndex (-1 appends); the index, or the list's error value.
    int InsertInteger(int nIndex, int value);
    // The index of an item holding value, searching from nStart to the end and then from
    // the top up to nStart; -1 when there is none or nStart is past the end. A start below
    // 0 searches the whole list.
    int FindInteger(int nStart, int value);
    // FindInteger, and the item found becomes the selection; returns the index or -1.
    int SelectInteger(int nStart, int value);
    int GetInteger(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    DECLARE_MESSAGE_MAP()
};
