// One axis of a chart: range, scale factor, grid positions, switches and pens.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/Pen.h>

class VRK07_API AxisType
{
public:
    AxisType();
    ~AxisType();

    // Sets every field to its default and attaches newly created default pens.
    void InitData();

    // The target gets pens of its own made from the source's descriptions.
    AxisType& operator=(AxisType& other);

    int m_bShowAxis;
    int m_bShowGrid;
    CPen m_GridPen;
    CPen m_AxisPen;
    int m_nGridNum;
    int m_bShowLabels;
    double m_dMin;
    double m_dMax;
    double m_dScale;
    double m_dReserved;
    double m_dLocation;
    short m_nTicDecimal;
};
