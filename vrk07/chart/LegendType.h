// Legend switch, automatic placement code and legend area.
#pragma once

#include <vrk07/chart/WindowType.h>
#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

class VRK07_API LegendType
{
public:
    LegendType();
    ~LegendType();

    // Resets switch, position, rectangle and border; the area's brush and pen stay.
    void InitData();

    LegendType& operator=(LegendType& other);

    int m_bShow;
    WORD m_nPosition;
    WindowType m_Window;
};
