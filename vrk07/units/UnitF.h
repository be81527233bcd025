#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>

// One unit of one engineering quantity: the label shown to the user and the
// number of these units in one base unit. A value in base units times
// m_dFactor is the value in this unit; dividing by it gives the base value.
class VRK07_API UnitF
{
public:
    CString m_strLabel;
    double m_dFactor;

    // The factor has no meaningful value until one is assigned; it starts at
    // 0.0 so that reading it early is at least defined.
    UnitF();
    UnitF(CString strLabel, double dFactor);
    UnitF(UnitF const& other);
    UnitF& operator=(UnitF const& other);
    ~UnitF();
};
