/*
 * Holds the factors of four unit systems and builds conversion tables between them. The
 * constructor fills one Unit per system from a constant table. Selecting a system moves the
 * current index into the previous one, and GetUnitFromTo without arguments converts between these
 * two. Conversions are written into one shared member, m_ConvUnit, so each valid request
 * overwrites the result of the last. Indexes are stored unchecked by SetUnitByIndex, and the
 * methods that read them handle the invalid ones.
 */
#include <vrk07/units/UnitSystem.h>

#include <cstring>
#include <limits>

// The position of a name is the system index; the cells of kSystemTable and the entries of
// m_SystemUnits follow the same order.
const CString CUnitSystem::UnitName[4] = {"SI", "ENGLISH", "METRIC", "MKS"};

namespace {

struct SystemCell
{
    const char* label;
    double factor;
};

struct SystemRow
{
    // The entry is named by a member pointer, so the order of the rows does not matter. An entry
    // with no row would keep an empty label and a factor of 0 unless DeriveUnits builds it.
    UnitF Unit::*entry;
    SystemCell cell[4]; // "SI", "ENGLISH", "METRIC", "MKS"
};

// Labels and factors (units per base unit) of the four systems. The derived
// entries m_Acceleration and m_ForcePerVelocity are not listed: DeriveUnits
// builds them.
const SystemRow kSystemTable[] = {
    {&Unit::m_Length, {{"m", 1}, {"ft", 3.28084}, {"m", 1}, {"m", 1}}},
    {&Unit::m_LengthMedium, {{"cm", 100}, {"in", 39.37008}, {"cm", 100}, {"m", 1}}},
    {&Unit::m_LengthSmall, {{"mm", 1000}, {"in", 39.37008}, {"mm", 1000}, {"m", 1}}},
    {&Unit::m_Area, {{"m^2", 1}, {"ft^2", 10.76391111}, {"m^2", 1}, {"m^2", 1}}},
    {&Unit::m_AreaSmall, {{"cm^2", 10000}, {"in^2", 1550.003}, {"cm^2", 10000}, {"m^2", 1}}},
    {&Unit::m_Volume, {{"m^3", 1}, {"ft^3", 35.31467}, {"cm^3", 1000000}, {"m^3", 1}}},
    {&Unit::m_Mass, {{"kg", 1000}, {"lb", 2204.622622}, {"tons", 1}, {"kg", 1000}}},
    {&Unit::m_Force, {{"kN", 1}, {"kips", 0.224809}, {"tons", 0.101971621}, {"N", 1000}}},
    {&Unit::m_ForceSmall, {{"N", 1000}, {"lb", 224.809}, {"kg", 101.971621}, {"N", 1000}}},
    {&Unit::m_ForcePerLength,
     {{"kN/m", 1}, {"kips/ft", 0.068522}, {"tons/m", 0.101971621}, {"N/m", 1000}}},
    {&Unit::m_Stress,
     {{"MPa", 0.001}, {"ksi", 0.000145}, {"tons/cm^2", 0.0000101972}, {"Pa", 1000}}},
    {&Unit::m_Pressure,
     {{"kPa", 1}, {"ksf", 0.02088543247976729}, {"tons/m^2", 0.101972}, {"Pa", 1000}}},
    {&Unit::m_ForcePerVolume,
     {{"kN/m^3", 1}, {"lb/ft^3", 6.36588}, {"tons/m^3", 0.101972}, {"N/m^3", 1000}}},
    {&Unit::m_Time, {{"ms", 1000}, {"ms", 1000}, {"ms", 1000}, {"s", 1}}},
    {&Unit::m_TimePerLength, {{"s/m", 1}, {"s/ft", 0.3048}, {"s/m", 1}, {"s/m", 1}}},
    {&Unit::m_Velocity, {{"m/s", 1}, {"ft/s", 3.28084}, {"m/s", 1}, {"m/s", 1}}},
    {&Unit::m_VelocitySmall, {{"cm/s", 100}, {"in/s", 39.37008}, {"cm/s", 100}, {"m/s", 1}}},
    {&Unit::m_CountPerLength, {{"b/m", 1}, {"b/ft", 0.3048}, {"b/m", 1}, {"b/m", 1}}},
    {&Unit::m_Energy, {{"kJ", 1}, {"kip-ft", 0.737562121}, {"tonne-m", 0.101971621}, {"J", 1000}}},
    {&Unit::m_Gravity,
     {{"m/s^2", 9.80665}, {"slugs", 32.17}, {"m/s^2", 9.80665}, {"m/s^2", 9.80665}}},
};

// The two label sets of SetLabels: metric (0) and English (1).
const char* const kLabelSets[2][14] = {
    {"cm^2", "MPa", "mm", "kN/mm", "mm", "kN", "m", "kN/m^3", "MPa", "s/m", "mm", "kN", "kPa",
     "M^2"},
    {"in^2", "ksi", "ft", "kips/in", "in", "kips", "ft", "lb/ft^3", "ksi", "s/ft", "in", "kips",
     "ksf", "ft^2"},
};

// Must agree with the length of UnitName and of the cell array in SystemRow, which are both
// indexed up to this limit.
constexpr int kSystemCount = 4;

// Every entry of Unit, including the derived ones and those its arithmetic leaves alone, so that
// NoConversion can blank the whole table.
constexpr UnitF Unit::*kAllEntries[] = {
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

bool IsSystemIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < kSystemCount;
}

} // namespace

CUnitSystem::CUnitSystem() : m_nUnitIndex(0), m_nPrevUnitIndex(0), m_Reserved{}
{
    for (int nSystem = 0; nSystem < kSystemCount; nSystem++) {
        Unit& unit = m_SystemUnits[nSystem];
        for (const SystemRow& row : kSystemTable)
            unit.*row.entry = UnitF(row.cell[nSystem].label, row.cell[nSystem].factor);
        // Must follow the rows, because it reads force, velocity and length. For ENGLISH it gives
        // the label "kips/ft/s" and the factor 0.224809 / 3.28084, about 0.0685.
        unit.DeriveUnits();
    }
    // Until the first conversion is requested, this holds a copy of the SI table.
    m_ConvUnit = m_SystemUnits[0];
}

CUnitSystem::CUnitSystem(CUnitSystem const& other) = default;

CUnitSystem& CUnitSystem::operator=(CUnitSystem const& other) = default;

CUnitSystem::~CUnitSystem() = default;

// Takes any index and answers 1. An index of 4 or more makes GetUnit fall back to SI, GetUnitName
// return an empty string and GetUnitFromTo return the table of NaNs.
int CUnitSystem::SetUnitByIndex(unsigned int nIndex)
{
    m_nPrevUnitIndex = m_nUnitIndex;
    m_nUnitIndex = nIndex;
    return 1;
}

// An empty or unknown name answers 0 and leaves both indexes alone, so the previous selection
// stays valid.
int CUnitSystem::SetUnitByName(CString strName)
{
    if (strName.IsEmpty())
        return 0;
    // Byte for byte over the whole length: no case folding, no trimming, and a
    // name with an embedded NUL does not match on its prefix.
    const int nLength = strName.GetLength();
    for (int nSystem = 0; nSystem < kSystemCount; nSystem++) {
        const CString& strSystem = UnitName[nSystem];
        if (strSystem.GetLength() == nLength &&
            std::memcmp(static_cast<LPCTSTR>(strSystem), static_cast<LPCTSTR>(strName),
                        static_cast<size_t>(nLength)) == 0) {
            // Saved before the index is overwritten. Selecting the same system twice makes both
            // indexes equal, and IsSame then answers 1.
            m_nPrevUnitIndex = m_nUnitIndex;
            m_nUnitIndex = static_cast<unsigned int>(nSystem);
            return 1;
        }
    }
    return 0;
}

unsigned int CUnitSystem::GetUnitIndex()
{
    return m_nUnitIndex;
}

CString CUnitSystem::GetUnitName()
{
    // Any index can be stored; never read past the four names.
    if (m_nUnitIndex < static_cast<unsigned int>(kSystemCount))
        return UnitName[m_nUnitIndex];
    return CString();
}

// Compares only the last two selections; a new object answers 1, since both indexes start at 0.
int CUnitSystem::IsSame()
{
    return m_nPrevUnitIndex == m_nUnitIndex ? 1 : 0;
}

// The reference leads to the stored system itself, so a change made through it also alters every
// later conversion with that system.
Unit& CUnitSystem::GetUnit()
{
    switch (m_nUnitIndex) {
    case 1:
        return m_SystemUnits[1];
    case 2:
        return m_SystemUnits[2];
    case 3:
        return m_SystemUnits[3];
    default:
        return m_SystemUnits[0];
    }
}

void CUnitSystem::SetConvFacters(int nSource, int nTarget)
{
    // Skipping only the step of the bad index would divide the table left by the call
    // before once more on every call, or hand out a system's own factors as ratios.
    if (!IsSystemIndex(nSource) || !IsSystemIndex(nTarget))
        return;
    // Starting from the target keeps its labels, since the arithmetic changes factors only. From
    // ENGLISH to SI the length becomes 1 / 3.28084, about 0.3048, so 10 ft times the factor gives
    // 3.048 m labelled "m".
    m_ConvUnit = m_SystemUnits[nTarget];
    // For equal systems this is Unit's scalar assignment, not a copy: the convertible factors
    // become exactly 1, while small force, pressure and energy keep the system's own factors.
    if (nSource == nTarget)
        m_ConvUnit = 1.0f;
    else
        m_ConvUnit /= m_SystemUnits[nSource];
}

Unit& CUnitSystem::GetUnitFromTo()
{
    // Stored indexes are unsigned; one above INT_MAX is as invalid as any other.
    const unsigned int nLimit = static_cast<unsigned int>(kSystemCount);
    // Checked while still unsigned, before the casts to int below.
    if (m_nPrevUnitIndex >= nLimit || m_nUnitIndex >= nLimit)
        return NoConversion();
    return GetUnitFromTo(static_cast<int>(m_nPrevUnitIndex), static_cast<int>(m_nUnitIndex));
}

// The result refers to m_ConvUnit and changes with the next conversion on this object; copy it to
// keep it.
Unit& CUnitSystem::GetUnitFromTo(int nSource, int nTarget)
{
    if (!IsSystemIndex(nSource) || !IsSystemIndex(nTarget))
        return NoConversion();
    SetConvFacters(nSource, nTarget);
    return m_ConvUnit;
}

// Gives NaN factors, so that a value converted with them turns into NaN instead of a plausible
// number. The table is refilled on each call, which undoes anything a caller wrote through an
// earlier reference, and each thread has its own.
Unit& CUnitSystem::NoConversion()
{
    static thread_local Unit none;
    for (UnitF Unit::*entry : kAllEntries) {
        (none.*entry).m_strLabel.Empty();
        (none.*entry).m_dFactor = std::numeric_limits<double>::quiet_NaN();
    }
    return none;
}

// Any other set number leaves the labels as they were. The labels are independent of the selected
// system, so changing the system does not update them.
void CUnitSystem::SetLabels(int nSet)
{
    if (nSet != 0 && nSet != 1)
        return;
    // The count must match the row length of kLabelSets.
    for (int nPosition = 0; nPosition < 14; nPosition++)
        m_Labels[nPosition] = kLabelSets[nSet][nPosition];
}
