/*
 * Tests the unit table, a set of label-and-factor entries, and the way its operators rebuild the
 * two entries that depend on others. Most tests fill a table with MakeUnit, apply one operation,
 * then loop over the 22 indexes and read the result through Entry, Label and Factor. Entries that
 * IsDerived or IsOpen picks out follow rules of their own, so loops skip them or expect something
 * else there. The last test checks the traits of CUnitConversion at compile time.
 */
#include "UnitTestSupport.h"

#include <vrk07/units/Unit.h>
#include <vrk07/units/UnitConversion.h>
#include <vrk07/units/UnitF.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

using namespace unit_test;

namespace {

// Every entry gets its own label and factor, so a mixed-up entry shows.
Unit MakeUnit(double dBase, double dStep, const char* prefix)
{
    // Fills the derived entries 15 and 21 like the others and does not call DeriveUnits, so they
    // start out not matching their sources. With base 3.0 and step 0.5, entry 7 becomes "a7" with
    // 3.0 + 0.5 * 7 = 6.5. A step of 0 gives every entry the same factor.
    Unit unit;
    for (int i = 0; i < 22; i++) {
        Entry(unit, i).m_strLabel = CString((std::string(prefix) + std::to_string(i)).c_str());
        Entry(unit, i).m_dFactor = dBase + dStep * i;
    }
    return unit;
}

} // namespace

TEST(UnitF, ConstructsCopiesAndAssignsLabelAndFactor)
{
    UnitF empty;
    EXPECT_TRUE(empty.m_strLabel.IsEmpty());

    UnitF kn(CString("kN/m^3"), 9.5);
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(kn.m_strLabel)), "kN/m^3");
    EXPECT_EQ(kn.m_dFactor, 9.5);

    // The copy is changed and the source read again, which fails if both objects use one text
    // buffer.
    UnitF copy(kn);
    copy.m_strLabel = "changed";
    copy.m_dFactor = 1.0;
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(kn.m_strLabel)), "kN/m^3") << "copy shares text";
    EXPECT_EQ(kn.m_dFactor, 9.5);

    UnitF target;
    UnitF& result = (target = kn);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(target.m_strLabel)), "kN/m^3");
    EXPECT_EQ(target.m_dFactor, 9.5);
}

TEST(Unit, EntriesArePublicAndDeclaredInIndexOrder)
{
    // Addresses are compared as integers. If two members trade places in Unit but not in kEntries,
    // a later index lands on a lower address and the message names the pair.
    Unit unit;
    for (int i = 1; i < 22; i++) {
        const auto prev = reinterpret_cast<std::uintptr_t>(&Entry(unit, i - 1));
        const auto cur = reinterpret_cast<std::uintptr_t>(&Entry(unit, i));
        EXPECT_LT(prev, cur) << EntryName(i) << " is declared before " << EntryName(i - 1);
    }
    // A virtual function would add a hidden pointer to the object and change its layout.
    EXPECT_FALSE(std::is_polymorphic_v<Unit>);
    EXPECT_FALSE(std::is_polymorphic_v<UnitF>);
}

TEST(Unit, DefaultHasEmptyLabels)
{
    Unit unit;
    for (int i = 0; i < 22; i++)
        EXPECT_TRUE(Entry(unit, i).m_strLabel.IsEmpty()) << EntryName(i);
}

TEST(Unit, AssigningOneToDefaultUnitSetsFactorsAndDerivesLabelsFromEmpty)
{
    Unit unit;
    // With empty labels only the fixed parts of the derived labels remain: "" + "/s^2" and "" +
    // "/" + "". The derived factors are 1 and 1 / 1, so they can stay in the loop. Open entries
    // are skipped because the assignment does not set them.
    Unit& result = (unit = 1.0f);
    EXPECT_EQ(&result, &unit);
    for (int i = 0; i < 22; i++) {
        if (!IsOpen(i)) {
            EXPECT_EQ(Factor(unit, i), 1.0) << EntryName(i);
        }
    }
    EXPECT_EQ(Label(unit, kAcceleration), "/s^2");
    EXPECT_EQ(Label(unit, kForcePerVelocity), "/");
}

TEST(Unit, DeriveUnitsRebuildsAccelerationAndForcePerVelocity)
{
    Unit unit;
    unit.m_Length = UnitF(CString("ft"), 3.28084);
    unit.m_Force = UnitF(CString("kips"), 0.224809);
    unit.m_Velocity = UnitF(CString("ft/s"), 3.28084);
    // The stale text and -1 make sure that a DeriveUnits which leaves either entry alone is
    // noticed.
    unit.m_Acceleration = UnitF(CString("stale"), -1);
    unit.m_ForcePerVelocity = UnitF(CString("stale"), -1);

    unit.DeriveUnits();

    EXPECT_EQ(Label(unit, kAcceleration), "ft/s^2");
    EXPECT_EQ(Factor(unit, kAcceleration), 3.28084);
    EXPECT_EQ(Label(unit, kForcePerVelocity), "kips/ft/s");
    EXPECT_DOUBLE_EQ(Factor(unit, kForcePerVelocity), 0.224809 / 3.28084);
}

// Each arithmetic operator against the per-entry operation it must perform.
// Derived entries must follow the new length, force and velocity factors, and
// only their labels may change; the small force, pressure and energy keep
// their factors.
TEST(Unit, ArithmeticOperatorsWorkPerEntryAndRederive)
{
    struct Case
    {
        const char* name;
        std::function<Unit&(Unit&, const Unit&)> apply;
        std::function<double(double, double)> expected; // (own factor, other's factor)
    };
    // 2.5 is exact in single precision, so widening it adds no rounding error to the expected
    // values.
    const float fScalar = 2.5f;
    // The explicit Unit& return type matters: without it a lambda would return a copy, and the
    // address check on the result would lose its meaning.
    const Case cases[] = {
        {"= scalar", [&](Unit& u, const Unit&) -> Unit& { return u = fScalar; },
         [&](double, double) { return double(fScalar); }},
        {"+= scalar", [&](Unit& u, const Unit&) -> Unit& { return u += fScalar; },
         [&](double a, double) { return a + double(fScalar); }},
        {"*= scalar", [&](Unit& u, const Unit&) -> Unit& { return u *= fScalar; },
         [&](double a, double) { return a * double(fScalar); }},
        {"*= Unit", [](Unit& u, const Unit& o) -> Unit& { return u *= o; },
         [](double a, double b) { return a * b; }},
        {"/= Unit", [](Unit& u, const Unit& o) -> Unit& { return u /= o; },
         [](double a, double b) { return a / b; }},
    };

    // Both tables stay constant and each case works on a fresh copy of the first. For entry 3 the
    // factors are 4.5 and 10.75, so "*= Unit" must give 48.375.
    const Unit own = MakeUnit(3.0, 0.5, "a");
    const Unit other = MakeUnit(7.0, 1.25, "b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit unit = own;
        Unit& result = c.apply(unit, other);
        EXPECT_EQ(&result, &unit);
        for (int i = 0; i < 22; i++) {
            if (IsDerived(i))
                continue;
            const double expected =
                IsOpen(i) ? Factor(own, i) : c.expected(Factor(own, i), Factor(other, i));
            EXPECT_DOUBLE_EQ(Factor(unit, i), expected) << EntryName(i);
            EXPECT_EQ(Label(unit, i), Label(own, i)) << EntryName(i);
        }
        // Derived factors are checked against the new sources, not against their own old values.
        // For += 2.5, force becomes 9 and velocity 13.5, so entry 21 must be 9 / 13.5 and not 13.5
        // + 2.5 = 16.
        EXPECT_DOUBLE_EQ(Factor(unit, kAcceleration), Factor(unit, 0));
        EXPECT_DOUBLE_EQ(Factor(unit, kForcePerVelocity), Factor(unit, 7) / Factor(unit, 16));
        EXPECT_EQ(Label(unit, kAcceleration), "a0/s^2");
        EXPECT_EQ(Label(unit, kForcePerVelocity), "a7/a16");
    }
}

TEST(Unit, ScalarIsSinglePrecisionWidenedToDouble)
{
    // 0.1 has no exact binary form, so 0.1f widened to double is about 0.1000000015 and differs
    // from the double 0.1.
    Unit unit = MakeUnit(1.0, 0.0, "x");
    unit = 0.1f;
    EXPECT_EQ(Factor(unit, 0), static_cast<double>(0.1f));
    EXPECT_NE(Factor(unit, 0), 0.1);

    Unit sum = MakeUnit(1.0, 0.0, "x");
    sum += 0.1f;
    // Exact equality holds only if the addition is done in double; a single precision sum would
    // round to another value.
    EXPECT_EQ(Factor(sum, 3), 1.0 + static_cast<double>(0.1f));
}

TEST(Unit, AddingToLengthMovesAccelerationWithIt)
{
    Unit unit = MakeUnit(1.0, 0.0, "x");
    // Length and acceleration both start at 3.28084 and must both end at 5.78084. Adding the
    // scalar again to a rebuilt acceleration would give 8.28084.
    unit.m_Length.m_dFactor = 3.28084;
    unit.DeriveUnits();
    unit += 2.5f;
    EXPECT_DOUBLE_EQ(unit.m_Length.m_dFactor, 3.28084 + 2.5);
    EXPECT_DOUBLE_EQ(unit.m_Acceleration.m_dFactor, 3.28084 + 2.5);
}

TEST(Unit, DividingByItselfGivesOnes)
{
    const Unit before = MakeUnit(0.25, 3.5, "u");
    Unit unit = before;
    // The divisor is the object being overwritten, so each factor has to be read before it is
    // replaced. Factors run from 0.25 to 73.75, so there is no zero divisor.
    unit /= unit;
    for (int i = 0; i < 22; i++)
        EXPECT_EQ(Factor(unit, i), IsOpen(i) ? Factor(before, i) : 1.0) << EntryName(i);
}

TEST(Unit, ZeroDivisorsGiveInfinityOrNaNAndComplete)
{
    // Floating-point division by zero yields a value instead of stopping. Length is 2 / 0, while
    // force 9 / 0 and velocity 18 / 0 are both infinite, which makes their quotient NaN.
    Unit unit = MakeUnit(2.0, 1.0, "u");
    Unit zeros = MakeUnit(0.0, 0.0, "z");
    unit.m_Time.m_dFactor = 0.0;
    unit /= zeros;
    EXPECT_TRUE(std::isinf(unit.m_Length.m_dFactor));
    EXPECT_TRUE(std::isnan(unit.m_Time.m_dFactor));             // 0 / 0
    EXPECT_TRUE(std::isnan(unit.m_ForcePerVelocity.m_dFactor)); // inf / inf

    Unit still = MakeUnit(2.0, 1.0, "s");
    still.m_Velocity.m_dFactor = 0.0;
    still.DeriveUnits();
    EXPECT_TRUE(std::isinf(still.m_ForcePerVelocity.m_dFactor));
    EXPECT_EQ(Label(still, kForcePerVelocity), "s7/s16");
}

TEST(Unit, CopyAndAssignmentTakeAllEntriesAsTheyAre)
{
    // Derived entries deliberately inconsistent: a copy must not rebuild them.
    const Unit source = MakeUnit(5.0, 2.0, "c");

    // Acceleration must arrive as "c15" with 35, although deriving it from length would give
    // "c0/s^2" with 5.
    Unit copied(source);
    Unit assigned = MakeUnit(-1.0, 0.0, "old");
    Unit& result = (assigned = source);
    EXPECT_EQ(&result, &assigned);
    for (int i = 0; i < 22; i++) {
        EXPECT_EQ(Label(copied, i), Label(source, i)) << EntryName(i);
        EXPECT_EQ(Factor(copied, i), Factor(source, i)) << EntryName(i);
        EXPECT_EQ(Label(assigned, i), Label(source, i)) << EntryName(i);
        EXPECT_EQ(Factor(assigned, i), Factor(source, i)) << EntryName(i);
    }

    copied.m_Length.m_strLabel = "other";
    EXPECT_EQ(Label(source, 0), "c0") << "copies share label text";
}

TEST(UnitConversion, IsAnEmptyPolymorphicBaseForDerivedClassesOnly)
{
    // These conditions are settled while compiling, so a broken one stops the build. The traits
    // look from outside the class, where a protected constructor counts as not available. Any data
    // member would make the object larger than one pointer.
    static_assert(std::has_virtual_destructor_v<CUnitConversion>);
    static_assert(!std::is_default_constructible_v<CUnitConversion>,
                  "only derived classes construct it");
    static_assert(std::is_copy_constructible_v<CUnitConversion>);
    static_assert(std::is_copy_assignable_v<CUnitConversion>);
    static_assert(sizeof(CUnitConversion) == sizeof(void*), "no data beyond the vtable");
    SUCCEED();
}
