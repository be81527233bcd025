/*
 * Lets the Unit tests reach the named members of a Unit by number. A table of member pointers maps
 * an index to an entry, and Entry, Label and Factor all go through it. Indexes must lie in 0 to
 * 21, as nothing checks them. The table, the name list and the index numbers in the helpers must
 * be changed together.
 */
#pragma once

#include <vrk07/units/Unit.h>

#include <string>

namespace unit_test {

// The 22 entries of a Unit in their index order.
inline constexpr UnitF Unit::*kEntries[22] = {
    &Unit::m_Length,         &Unit::m_LengthMedium,
    &Unit::m_LengthSmall,    &Unit::m_Area,
    &Unit::m_AreaSmall,      &Unit::m_Volume,
    &Unit::m_Mass,           &Unit::m_Force,
    &Unit::m_ForceSmall,     &Unit::m_ForcePerLength,
    &Unit::m_Stress,         &Unit::m_Pressure,
    &Unit::m_ForcePerVolume, &Unit::m_Time,
    &Unit::m_TimePerLength,  &Unit::m_Acceleration,
    &Unit::m_Velocity,       &Unit::m_VelocitySmall,
    &Unit::m_CountPerLength, &Unit::m_Energy,
    &Unit::m_Gravity,        &Unit::m_ForcePerVelocity,
};

// Positions of m_Acceleration and m_ForcePerVelocity in kEntries, counted from 0.
inline constexpr int kAcceleration = 15;
inline constexpr int kForcePerVelocity = 21;

inline bool IsDerived(int nEntry)
{
    return nEntry == kAcceleration || nEntry == kForcePerVelocity;
}

// The small force, the pressure and the energy: the arithmetic leaves their
// factors alone.
inline bool IsOpen(int nEntry)
{
    return nEntry == 8 || nEntry == 11 || nEntry == 19;
}

inline const char* EntryName(int nEntry)
{
    // Must keep the order of kEntries, or failure messages name the wrong member.
    static const char* const names[22] = {
        "m_Length",         "m_LengthMedium",
        "m_LengthSmall",    "m_Area",
        "m_AreaSmall",      "m_Volume",
        "m_Mass",           "m_Force",
        "m_ForceSmall",     "m_ForcePerLength",
        "m_Stress",         "m_Pressure",
        "m_ForcePerVolume", "m_Time",
        "m_TimePerLength",  "m_Acceleration",
        "m_Velocity",       "m_VelocitySmall",
        "m_CountPerLength", "m_Energy",
        "m_Gravity",        "m_ForcePerVelocity",
    };
    return names[nEntry];
}

inline UnitF& Entry(Unit& unit, int nEntry)
{
    // The subscript binds before .*, so the member pointer is picked first. The reference points
    // into the caller's unit and lives no longer than it.
    return unit.*kEntries[nEntry];
}

inline const UnitF& Entry(const Unit& unit, int nEntry)
{
    return unit.*kEntries[nEntry];
}

inline std::string Label(const Unit& unit, int nEntry)
{
    const UnitF& entry = Entry(unit, nEntry);
    // Passing the length keeps the whole text, even past an embedded null character.
    return std::string(static_cast<LPCTSTR>(entry.m_strLabel),
                       static_cast<size_t>(entry.m_strLabel.GetLength()));
}

inline double Factor(const Unit& unit, int nEntry)
{
    return Entry(unit, nEntry).m_dFactor;
}

} // namespace unit_test
