// One rectangular area (the chart area, the plot area, a legend or a table frame).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/Pen.h>

class VRK07_API WindowType
{
public:
    WindowType();
    ~WindowType();

    // Rectangle (0, 1200, 1200, 0), border on, new solid white brush and black pen.
    void InitData();

    // The target gets a brush and a pen of its own made from the source's descriptions.
    WindowType& operator=(WindowType& other);

    CRect m_Rect;
    int m_bBorder;
    CBrush m_Brush;
    CPen m_Pen;
};
