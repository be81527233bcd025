#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/units/UnitF.h>

// The 22 labelled factors of one unit system, or of one conversion between two
// systems (target factor / source factor per entry). The arithmetic works on
// the seventeen convertible entries; entries 15 and 21 are derived from the
// others by DeriveUnits, which every arithmetic operator runs last; the small
// force (8), the pressure (11) and the energy (19) keep their factors, so a
// conversion table holds the target system's own factor for them. The
// operators change factors only, never a label other than those of the
// derived entries.
class VRK07_API Unit
{
public:
    UnitF m_Length;           //  0 m
    UnitF m_LengthMedium;     //  1 m
    UnitF m_LengthSmall;      //  2 m
    UnitF m_Area;             //  3 m^2
    UnitF m_AreaSmall;        //  4 m^2
    UnitF m_Volume;           //  5 m^3
    UnitF m_Mass;             //  6 tonne
    UnitF m_Force;            //  7 kN
    UnitF m_ForceSmall;       //  8 kN
    UnitF m_ForcePerLength;   //  9 kN/m
    UnitF m_Stress;           // 10 kPa
    UnitF m_Pressure;         // 11 kPa
    UnitF m_ForcePerVolume;   // 12 kN/m^3
    UnitF m_Time;             // 13 s
    UnitF m_TimePerLength;    // 14 s/m
    UnitF m_Acceleration;     // 15 derived from m_Length
    UnitF m_Velocity;         // 16 m/s
    UnitF m_VelocitySmall;    // 17 m/s
    UnitF m_CountPerLength;   // 18 1/m
    UnitF m_Energy;           // 19 kJ
    UnitF m_Gravity;          // 20 value of g in the system's unit
    UnitF m_ForcePerVelocity; // 21 derived from m_Force and m_Velocity

    Unit();
    Unit(Unit const& other);
    Unit& operator=(Unit const& other);
    ~Unit();

    // Element-wise arithmetic over the convertible entries, in index order,
    // finished by DeriveUnits. The scalar is widened to double first.
    Unit& operator=(float const& fValue);
    Unit& operator+=(float const& fValue);
    Unit& operator*=(float const& fValue);
    Unit& operator*=(Unit const& other);
    // No check for zero divisors: they give the infinity or NaN of the division.
    Unit& operator/=(Unit const& other);

    // Rebuilds m_ForcePerVelocity (force / velocity) and m_Acceleration
    // (length per s^2, same factor as length).
    void DeriveUnits();
};
