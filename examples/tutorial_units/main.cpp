// tutorial_units: pile design values converted between the four unit systems (CUnitSystem):
// the conversion table from one system to another carries a factor and the target's label
// for every quantity.
//
//     tutorial_units
//
// Prints the values in "SI", "ENGLISH", "METRIC" and "MKS" and exits 1 when converting to a
// system and back does not give the value again.
#include <vrk07/vrk07.h>

#include <cmath>
#include <cstdio>

namespace {

struct Value
{
    const char* name;
    UnitF Unit::*quantity; // which entry of a Unit table holds its unit
    double si;             // the value in "SI"
};

const Value kValues[] = {
    {"pile length", &Unit::m_Length, 18.0},
    {"working load", &Unit::m_Force, 1250.0},
    {"concrete fck", &Unit::m_Stress, 30.0},
    {"unit weight", &Unit::m_ForcePerVolume, 19.5},
};

} // namespace

int main()
{
    CUnitSystem units; // starts in "SI"
    int failures = 0;
    for (int to = 0; to < 4; ++to) {
        // GetUnitFromTo(from, to): value_in_to = value_in_from * factor; labels of "to".
        const Unit& conv = units.GetUnitFromTo(0, to);
        const Unit& back = CUnitSystem().GetUnitFromTo(to, 0);
        std::printf("%s\n", static_cast<LPCTSTR>(CUnitSystem::UnitName[to]));
        for (const Value& v : kValues) {
            const UnitF& u = conv.*v.quantity;
            const double converted = v.si * u.m_dFactor;
            std::printf("  %-14s %14.3f %s\n", v.name, converted,
                        static_cast<LPCTSTR>(u.m_strLabel));
            const double again = converted * (back.*v.quantity).m_dFactor;
            if (std::abs(again - v.si) > 1e-9 * std::abs(v.si)) {
                std::fprintf(stderr, "tutorial_units: %s back from %s is %g, not %g\n", v.name,
                             static_cast<LPCTSTR>(CUnitSystem::UnitName[to]), again, v.si);
                ++failures;
            }
        }
    }
    // A host remembers the user's choice by name; the labels of the current system follow.
    units.SetUnitByName("ENGLISH");
    std::printf("current system: %s, stresses in %s\n", static_cast<LPCTSTR>(units.GetUnitName()),
                static_cast<LPCTSTR>(units.GetUnit().m_Stress.m_strLabel));
    return failures == 0 ? 0 : 1;
}
