#pragma once

// Polymorphic base of the unit system; it carries no data.
class CUnitConversion
{
protected:
    CUnitConversion();

public:
    CUnitConversion(CUnitConversion const& other);
    CUnitConversion& operator=(CUnitConversion const& other);
    virtual ~CUnitConversion();
};
