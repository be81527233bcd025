/*
 * Defines the special members of a base without data; assignment has nothing to copy.
 */
#include <vrk07/units/UnitConversion.h>

CUnitConversion::CUnitConversion() = default;

CUnitConversion::CUnitConversion(CUnitConversion const&) = default;

CUnitConversion& CUnitConversion::operator=(CUnitConversion const&)
{
    return *this;
}

CUnitConversion::~CUnitConversion() = default;
