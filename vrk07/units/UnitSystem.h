#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/units/Unit.h>
#include <vrk07/units/UnitConversion.h>

// The four unit systems a host can show its quantities in, the current and the
// previous selection, and a conversion table filled on request.
//
// Indexes: 0 "SI", 1 "ENGLISH", 2 "METRIC", 3 "MKS" (the order of UnitName).
// SetUnitByIndex stores any value; the operations that use an index check it
// against the four tables (GetUnit falls back to "SI", GetUnitName returns "").
// A conversion with either index outside them changes nothing: SetConvFacters
// leaves the conversion table as it was, and GetUnitFromTo reports it by
// returning, instead of that table, one with empty labels and NaN factors
// (kept per thread and refilled by every such call), so that a value
// converted with it shows the failure instead of a plausible wrong number.
class VRK07_API CUnitSystem : public CUnitConversion
{
public:
    unsigned int m_nUnitIndex;
    unsigned int m_nPrevUnitIndex;
    Unit m_SystemUnits[4];
    Unit m_ConvUnit;
    CString m_Labels[14];
    // Carried and copied with the object, never interpreted here. Zeroed at
    // construction so that copying a fresh object copies defined bytes.
    BYTE m_Reserved[224];

    // The system names, indexed like m_nUnitIndex. A static array defined in
    // UnitSystem.cpp: its strings are constructed when the library is loaded
    // and destroyed when it is unloaded. No start-up code of the library reads
    // it, so the order of static initialisation does not matter.
    static const CString UnitName[4];

    CUnitSystem();
    CUnitSystem(CUnitSystem const& other);
    CUnitSystem& operator=(CUnitSystem const& other);
    virtual ~CUnitSystem();

    int SetUnitByIndex(unsigned int nIndex);
    int SetUnitByName(CString strName);
    unsigned int GetUnitIndex();
    CString GetUnitName();
    int IsSame();
    Unit& GetUnit();
    void SetConvFacters(int nSource, int nTarget);
    Unit& GetUnitFromTo();
    Unit& GetUnitFromTo(int nSource, int nTarget);

protected:
    void SetLabels(int nSet);

private:
    // What GetUnitFromTo returns for an index outside the four systems.
    static Unit& NoConversion();
};
