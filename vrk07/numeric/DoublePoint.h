// One data point in data (physical) coordinates, carried by value between a
// series, the chart's coordinate mapping and the host.
#pragma once

#include <vrk07/platform/core/Api.h>

class VRK07_API CDoublePoint
{
public:
    double x;
    double y;

    // Leaves no coordinate undefined: a default point is (0, 0).
    CDoublePoint() : x(0.0), y(0.0) {}
    CDoublePoint(double dX, double dY) : x(dX), y(dY) {}
    CDoublePoint(CDoublePoint const& other) : x(other.x), y(other.y) {}
    virtual ~CDoublePoint() {}

    CDoublePoint& operator=(CDoublePoint const& other)
    {
        x = other.x;
        y = other.y;
        return *this;
    }

    CDoublePoint operator+(CDoublePoint const& other) const
    {
        return CDoublePoint(x + other.x, y + other.y);
    }
};
