#include <vrk07/units/Unit.h>

namespace {

// The entries the arithmetic visits, in index order: the seventeen convertible
// ones. The derived entries are rebuilt by DeriveUnits instead, and the small
// force, the pressure and the energy keep their factors as they are, so a
// conversion table holds the target system's own factor for those three.
constexpr UnitF Unit::*kArithmeticEntries[] = {
    &Unit::m_Length,         &Unit::m_LengthMedium,   &Unit::m_LengthSmall,
    &Unit::m_Area,           &Unit::m_AreaSmall,      &Unit::m_Volume,
    &Unit::m_Mass,           &Unit::m_Force,          &Unit::m_ForcePerLength,
    &Unit::m_Stress,         &Unit::m_ForcePerVolume, &Unit::m_Time,
    &Unit::m_TimePerLength,  &Unit::m_Velocity,       &Unit::m_VelocitySmall,
    &Unit::m_CountPerLength, &Unit::m_Gravity,
};

} // namespace

Unit::Unit() = default;

Unit::Unit(Unit const& other) = default;

Unit& Unit::operator=(Unit const& other) = default;

Unit::~Unit() = default;

Unit& Unit::operator=(float const& fValue)
{
    const double dValue = fValue;
    for (UnitF Unit::*entry : kArithmeticEntries)
        (this->*entry).m_dFactor = dValue;
    DeriveUnits();
    return *this;
}

Unit& Unit::operator+=(float const& fValue)
{
    const double dValue = fValue;
    for (UnitF Unit::*entry : kArithmeticEntries)
        (this->*entry).m_dFactor += dValue;
    DeriveUnits();
    return *this;
}

Unit& Unit::operator*=(float const& fValue)
{
    const double dValue = fValue;
    for (UnitF Unit::*entry : kArithmeticEntries)
        (this->*entry).m_dFactor *= dValue;
    DeriveUnits();
    return *this;
}

Unit& Unit::operator*=(Unit const& other)
{
    for (UnitF Unit::*entry : kArithmeticEntries)
        (this->*entry).m_dFactor *= (other.*entry).m_dFactor;
    DeriveUnits();
    return *this;
}

Unit& Unit::operator/=(Unit const& other)
{
    for (UnitF Unit::*entry : kArithmeticEntries)
        (this->*entry).m_dFactor /= (other.*entry).m_dFactor;
    DeriveUnits();
    return *this;
}

void Unit::DeriveUnits()
{
    m_ForcePerVelocity.m_strLabel = m_Force.m_strLabel + "/" + m_Velocity.m_strLabel;
    m_ForcePerVelocity.m_dFactor = m_Force.m_dFactor / m_Velocity.m_dFactor;
    m_Acceleration.m_strLabel = m_Length.m_strLabel + "/s^2";
    m_Acceleration.m_dFactor = m_Length.m_dFactor;
}
