// Drives a unit system with any sequence of selections and conversions. A conversion between
// two of the four systems gives the same factors however often it is asked for (target over
// source, finite); one with another index changes nothing and answers with NaN factors.
#include <vrk07/units/UnitSystem.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UnitF Unit::*kEntries[] = {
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

// Bit for bit, so that NaN factors compare equal to themselves.
bool SameFactors(const Unit& a, const Unit& b)
{
    for (UnitF Unit::*e : kEntries) {
        if (std::memcmp(&(a.*e).m_dFactor, &(b.*e).m_dFactor, sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

int Index(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 5) : in.ConsumeIntegral<int>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    CUnitSystem system;
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
            system.SetUnitByIndex(static_cast<unsigned int>(Index(in)));
            break;
        case 1:
            system.SetUnitByName(CString(in.ConsumeRandomLengthString(12).c_str()));
            break;
        case 2: {
            const int from = Index(in);
            const int to = Index(in);
            const Unit before = system.m_ConvUnit;
            const Unit first = system.GetUnitFromTo(from, to);
            const Unit second = system.GetUnitFromTo(from, to);
            const bool valid = from >= 0 && from < 4 && to >= 0 && to < 4;
            if (!SameFactors(first, second)) {
                std::abort(); // conversions drift
            }
            if (valid != std::isfinite(first.m_Length.m_dFactor)) {
                std::abort();
            }
            if (!valid && !SameFactors(before, system.m_ConvUnit)) {
                std::abort(); // a bad index changed the object
            }
            break;
        }
        case 3:
            (void)system.GetUnitFromTo();
            (void)system.GetUnitName();
            (void)system.GetUnit();
            break;
        default: {
            CUnitSystem copy(system);
            system = copy;
            break;
        }
        }
    }
    return 0;
}
