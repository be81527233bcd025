// One title of a chart (chart title, X-axis title or Y-axis title).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

class VRK07_API TitleType
{
public:
    TitleType();
    TitleType(TitleType const& other);
    TitleType& operator=(TitleType const& other);
    ~TitleType();

    void InitData();

    CString m_strText;
    COLORREF m_crColor;
    short m_nReserved1;
    int m_nReserved2;
    int m_bShow;
};
