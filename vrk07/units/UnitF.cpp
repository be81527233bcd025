/*
 * Pairs a label with its factor; the label is taken by value and moved in, which spares a second
 * copy.
 */
#include <vrk07/units/UnitF.h>

#include <utility>

UnitF::UnitF() : m_strLabel(), m_dFactor(0.0) {}

UnitF::UnitF(CString strLabel, double dFactor) : m_strLabel(std::move(strLabel)), m_dFactor(dFactor)
{
}

UnitF::UnitF(UnitF const& other) = default;

UnitF& UnitF::operator=(UnitF const& other) = default;

UnitF::~UnitF() = default;
