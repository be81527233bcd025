#pragma once

#include <vrk07/platform/core/Api.h>

// Polymorphic base of the unit system; it carries no data.
class VRK07_API CUnitConversion
{
protected:
    CUnitConversion();

public:
    CUnitConversion(CUnitConversion const& other);
    CUnitConversion& operator=(CUnitConversion const& other);
    virtual ~CUnitConversion();
};
