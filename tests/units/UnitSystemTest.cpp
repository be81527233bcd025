/*
 * Compares CUnitSystem with the hand-written kExpectedSystems: its four unit tables, the
 * selection, the conversions, the label sets and copying. Entries are addressed by index 0 to 21,
 * so one loop can check a whole table. Selecting a system moves the current index into the
 * previous one, and GetUnitFromTo without arguments converts between those two. With valid indexes
 * it fills the member m_ConvUnit and returns a reference to it, which the next conversion
 * overwrites, so tests that need two results at once copy them. An index outside 0 to 3 leaves
 * m_ConvUnit alone and yields a table of NaN factors.
 */
#include "ExpectedSystems.h"
#include "UnitTestSupport.h"

#include <vrk07/units/UnitSystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

using namespace unit_test;

namespace {

// Built from pointer and stored length, so an embedded NUL would be kept and show up in the
// comparison instead of ending the text early.
std::string Text(const CString& str)
{
    return std::string(static_cast<LPCTSTR>(str), static_cast<size_t>(str.GetLength()));
}

void ExpectLabelsOfSystem(const Unit& unit, int nSystem)
{
    for (int i = 0; i < 22; i++)
        EXPECT_EQ(Label(unit, i), kExpectedSystems[i][nSystem].label)
            << EntryName(i) << " of " << kSystemNames[nSystem];
}

// Every convertible and derived factor 1.0; the three open entries keep the
// factors of the system the table was copied from.
void ExpectAllFactorsOne(const Unit& unit, int nOpenFrom)
{
    for (int i = 0; i < 22; i++) {
        // The open entries are 8, 11 and 19. Their factor stays at the table's own value even when
        // source and target are the same, such as 1000 for entry 8 of SI.
        const double expected = IsOpen(i) ? kExpectedSystems[i][nOpenFrom].factor : 1.0;
        EXPECT_DOUBLE_EQ(Factor(unit, i), expected) << EntryName(i);
    }
}

// What a conversion table holds for entry i: target over source, except for
// the open entries, which keep the target system's own factor.
double ConversionFactor(int i, int from, int to)
{
    if (IsOpen(i))
        return kExpectedSystems[i][to].factor;
    // Entry 10 from SI to ENGLISH gives 0.000145 / 0.001 = 0.145, while open entry 8 has already
    // returned 224.809 instead of 224.809 / 1000. The expected table holds no zero factor, so the
    // quotient is defined for each pair.
    return kExpectedSystems[i][to].factor / kExpectedSystems[i][from].factor;
}

// Exposes the label-set operation to the tests.
class LabelledSystem : public CUnitSystem
{
public:
    using CUnitSystem::SetLabels;
};

} // namespace

// --- the four tables -------------------------------------------------------

TEST(UnitSystemTables, EveryQuantityOfEverySystemHasItsLabelAndFactor)
{
    CUnitSystem system;
    for (int s = 0; s < 4; s++) {
        for (int i = 0; i < 22; i++) {
            const ExpectedCell& cell = kExpectedSystems[i][s];
            SCOPED_TRACE(std::string(kSystemNames[s]) + " " + EntryName(i));
            EXPECT_EQ(Label(system.m_SystemUnits[s], i), cell.label);
            EXPECT_DOUBLE_EQ(Factor(system.m_SystemUnits[s], i), cell.factor);
        }
    }
}

TEST(UnitSystemTables, GetUnitReturnsTheSelectedTableAndFallsBackToSI)
{
    struct Case
    {
        unsigned int index;
        int table;
    };
    // An index above 3 is accepted with result 1 but reads table 0. The check below compares
    // addresses, so GetUnit has to hand out the member table itself and not a copy.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        CUnitSystem system;
        ASSERT_EQ(system.SetUnitByIndex(c.index), 1);
        EXPECT_EQ(&system.GetUnit(), &system.m_SystemUnits[c.table]) << "index " << c.index;
    }
}

TEST(UnitSystemTables, UnitNameListsTheFourSystemsInIndexOrder)
{
    static_assert(std::extent_v<decltype(CUnitSystem::UnitName)> == 4);
    for (int s = 0; s < 4; s++)
        EXPECT_EQ(Text(CUnitSystem::UnitName[s]), kSystemNames[s]);
}

TEST(UnitSystemTables, FieldsArePublicInDeclarationOrder)
{
    CUnitSystem system;
    // Addresses are compared as integers, because the language leaves the order of pointers to
    // unrelated types and objects open.
    const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    EXPECT_LT(at(&system.m_nUnitIndex), at(&system.m_nPrevUnitIndex));
    EXPECT_LT(at(&system.m_nPrevUnitIndex), at(&system.m_SystemUnits));
    EXPECT_LT(at(&system.m_SystemUnits), at(&system.m_ConvUnit));
    EXPECT_LT(at(&system.m_ConvUnit), at(&system.m_Labels));
    EXPECT_LT(at(&system.m_Labels), at(&system.m_Reserved));
    static_assert(sizeof(system.m_nUnitIndex) == 4 && sizeof(system.m_nPrevUnitIndex) == 4);
    static_assert(std::extent_v<decltype(system.m_SystemUnits)> == 4);
    static_assert(std::extent_v<decltype(system.m_Labels)> == 14);
    static_assert(sizeof(system.m_Reserved) == 224);
    static_assert(std::is_base_of_v<CUnitConversion, CUnitSystem>);
    static_assert(std::has_virtual_destructor_v<CUnitSystem>);
}

// --- a new object ----------------------------------------------------------

TEST(UnitSystemState, NewObjectSelectsSIWithUnitConversion)
{
    CUnitSystem system;
    EXPECT_EQ(system.GetUnitIndex(), 0u);
    EXPECT_EQ(system.m_nPrevUnitIndex, 0u);
    EXPECT_EQ(Text(system.GetUnitName()), "SI");
    EXPECT_EQ(system.IsSame(), 1);
    EXPECT_EQ(&system.GetUnit(), &system.m_SystemUnits[0]);
    for (int i = 0; i < 14; i++)
        EXPECT_TRUE(system.m_Labels[i].IsEmpty()) << "label " << i;

    // Before any request the conversion table is a copy of "SI".
    ExpectLabelsOfSystem(system.m_ConvUnit, 0);
    for (int i = 0; i < 22; i++)
        EXPECT_DOUBLE_EQ(Factor(system.m_ConvUnit, i), kExpectedSystems[i][0].factor)
            << EntryName(i);

    // Previous and current index are both 0 here, so this first request turns the copied SI
    // factors into ones: entry 1 goes from 100 to 1, while open entry 8 keeps its 1000.
    Unit& conv = system.GetUnitFromTo();
    EXPECT_EQ(&conv, &system.m_ConvUnit);
    ExpectLabelsOfSystem(conv, 0);
    ExpectAllFactorsOne(conv, 0);
}

// --- selection -------------------------------------------------------------

TEST(UnitSystemSelection, ByNameMatchesExactBytesOnly)
{
    struct Case
    {
        const char* name;
        int result;
        unsigned int index; // after selecting from METRIC (2)
    };
    const Case cases[] = {
        {"SI", 1, 0},  {"ENGLISH", 1, 1}, {"METRIC", 1, 2},  {"MKS", 1, 3},       {"", 0, 2},
        {"si", 0, 2},  {"Si", 0, 2},      {"english", 0, 2}, {"Mks", 0, 2},       {" SI", 0, 2},
        {"SI ", 0, 2}, {"S", 0, 2},       {"SIX", 0, 2},     {"ENGLISH\t", 0, 2}, {"METRIC-", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\"");
        CUnitSystem system;
        system.SetUnitByIndex(2);
        system.SetUnitByIndex(2); // both indices 2, so any change shows
        EXPECT_EQ(system.SetUnitByName(CString(c.name)), c.result);
        EXPECT_EQ(system.GetUnitIndex(), c.index);
        // Holds for accepted and rejected names alike: an accepted name moves the old 2 here, a
        // rejected one leaves the 2 in place. For METRIC the index does not change either, so
        // there only the return value tells success.
        EXPECT_EQ(system.m_nPrevUnitIndex, 2u);
        EXPECT_EQ(system.IsSame(), c.index == 2 ? 1 : 0);
    }
}

TEST(UnitSystemSelection, ByNameComparesTheWholeLengthPastEmbeddedNul)
{
    using namespace std::string_view_literals;
    // The sv literals carry their length, 3, 5 and 3 bytes. Passed as a plain C string, the first
    // would end at its NUL, become SI and match.
    for (std::string_view name : {"SI\0"sv, "MKS\0X"sv, "\0SI"sv}) {
        CUnitSystem system;
        system.SetUnitByIndex(2);
        EXPECT_EQ(system.SetUnitByName(CString(name)), 0) << name.size() << " bytes";
        EXPECT_EQ(system.GetUnitIndex(), 2u);
        EXPECT_EQ(system.m_nPrevUnitIndex, 0u);
    }
}

TEST(UnitSystemSelection, EachStepRemembersThePreviousSystem)
{
    // Written as previous and current index, the steps run 0,0 to 0,3 to 3,1, stay at 3,1 for the
    // unknown name, and end at 1,1.
    CUnitSystem system;
    EXPECT_EQ(system.SetUnitByName(CString("MKS")), 1);
    EXPECT_EQ(system.GetUnitIndex(), 3u);
    EXPECT_EQ(system.m_nPrevUnitIndex, 0u);
    EXPECT_EQ(system.IsSame(), 0);
    EXPECT_EQ(Text(system.GetUnitName()), "MKS");

    EXPECT_EQ(system.SetUnitByIndex(1), 1);
    EXPECT_EQ(system.GetUnitIndex(), 1u);
    EXPECT_EQ(system.m_nPrevUnitIndex, 3u);
    EXPECT_EQ(Text(system.GetUnitName()), "ENGLISH");

    // A failed name leaves both indices alone.
    EXPECT_EQ(system.SetUnitByName(CString("IMPERIAL")), 0);
    EXPECT_EQ(system.GetUnitIndex(), 1u);
    EXPECT_EQ(system.m_nPrevUnitIndex, 3u);

    // Selecting the current system again makes both indices equal.
    EXPECT_EQ(system.SetUnitByName(CString("ENGLISH")), 1);
    EXPECT_EQ(system.m_nPrevUnitIndex, 1u);
    EXPECT_EQ(system.IsSame(), 1);
}

TEST(UnitSystemSelection, IndexOutsideTheFourSystemsIsStoredAndNamedEmpty)
{
    const unsigned int bad[] = {4, 7, 1000, 0x80000000u, 0xFFFFFFFFu};
    for (unsigned int index : bad) {
        SCOPED_TRACE(index);
        CUnitSystem system;
        EXPECT_EQ(system.SetUnitByIndex(index), 1);
        EXPECT_EQ(system.GetUnitIndex(), index);
        EXPECT_EQ(system.GetUnitName().GetLength(), 0);
        EXPECT_EQ(&system.GetUnit(), &system.m_SystemUnits[0]);
        // IsSame goes by the stored indexes, not by the tables they lead to: GetUnit answers with
        // SI for both the previous 0 and the bad index, yet the two count as different.
        EXPECT_EQ(system.IsSame(), 0);
    }
}

// --- conversion factors ----------------------------------------------------

TEST(UnitSystemConversion, FactorsAreTargetOverSourceWithTargetLabels)
{
    CUnitSystem system;
    for (int from = 0; from < 4; from++) {
        for (int to = 0; to < 4; to++) {
            SCOPED_TRACE(std::string(kSystemNames[from]) + " to " + kSystemNames[to]);
            // One object serves all 16 pairs, so each conversion overwrites the result of the one
            // before; a factor or label left over from the last pair would fail here.
            const Unit& conv = system.GetUnitFromTo(from, to);
            ExpectLabelsOfSystem(conv, to);
            for (int i = 0; i < 22; i++)
                EXPECT_DOUBLE_EQ(Factor(conv, i), ConversionFactor(i, from, to)) << EntryName(i);
        }
    }
}

TEST(UnitSystemConversion, PublishedExamples)
{
    struct Case
    {
        int from, to, entry;
        double factor;
        const char* label;
    };
    const Case cases[] = {
        {0, 1, 0, 3.28084, "ft"},
        {0, 1, 10, 0.145, "ksi"},
        {0, 1, 13, 1.0, "ms"},
        {0, 1, 21, 0.224809 / 3.28084, "kips/ft/s"},
        {1, 0, 0, 1.0 / 3.28084, "m"},
        {0, 3, 7, 1000.0, "N"},
        {0, 3, 13, 0.001, "s"},
        {0, 3, 15, 1.0, "m/s^2"},
        {0, 2, 5, 1000000.0, "cm^3"},
        {2, 0, 21, 1.0 / 0.101971621, "kN/m/s"},
        // The small force, pressure and energy carry the target system's own factor.
        {0, 1, 8, 224.809, "lb"},
        {1, 3, 11, 1000.0, "Pa"},
        {3, 2, 19, 0.101971621, "tonne-m"},
    };
    CUnitSystem system;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kSystemNames[c.from]) + " to " + kSystemNames[c.to] + " " +
                     EntryName(c.entry));
        const Unit& conv = system.GetUnitFromTo(c.from, c.to);
        // The tolerance is relative, since the factors run from 0.001 to 1000000 and no single
        // absolute bound would suit both ends.
        EXPECT_NEAR(Factor(conv, c.entry), c.factor, std::abs(c.factor) * 1e-12);
        EXPECT_EQ(Label(conv, c.entry), c.label);
    }
}

TEST(UnitSystemConversion, RoundTripsReturnTheValue)
{
    CUnitSystem system;
    const double values[] = {1.0, -12.5, 1e-6, 3.5e7};
    for (int from = 0; from < 4; from++) {
        for (int to = 0; to < 4; to++) {
            SCOPED_TRACE(std::string(kSystemNames[from]) + " to " + kSystemNames[to]);
            // Both results are copies. Held as references they would name the same m_ConvUnit, and
            // after the second call forward would read as back.
            const Unit forward = system.GetUnitFromTo(from, to);
            const Unit back = system.GetUnitFromTo(to, from);
            for (int i = 0; i < 22; i++) {
                // An open entry carries the target's own factor both ways, so it does not cancel:
                // entry 8 from SI to MKS and back would multiply by 1000 * 1000.
                if (IsOpen(i))
                    continue;
                for (double v : values) {
                    const double there = v * Factor(forward, i);
                    EXPECT_NEAR(there * Factor(back, i), v, std::abs(v) * 1e-12) << EntryName(i);
                    // Agrees with going through base units by the published tables.
                    const double viaBase =
                        v / kExpectedSystems[i][from].factor * kExpectedSystems[i][to].factor;
                    EXPECT_NEAR(there, viaBase, std::abs(viaBase) * 1e-12) << EntryName(i);
                }
            }
        }
    }
}

TEST(UnitSystemConversion, ChainedConversionsAgreeWithTheDirectOne)
{
    CUnitSystem system;
    for (int a = 0; a < 4; a++)
        for (int b = 0; b < 4; b++)
            for (int c = 0; c < 4; c++) {
                SCOPED_TRACE(std::to_string(a) + "->" + std::to_string(b) + "->" +
                             std::to_string(c));
                // Has to be a copy, because the call on the next line rewrites m_ConvUnit before
                // the product is taken. Multiplying entry by entry gives (b / a) * (c / b) = c /
                // a, and the label must not matter for that; open entries do not cancel this way
                // and are skipped.
                Unit chained = system.GetUnitFromTo(a, b);
                chained *= system.GetUnitFromTo(b, c);
                const Unit direct = system.GetUnitFromTo(a, c);
                for (int i = 0; i < 22; i++) {
                    if (IsOpen(i))
                        continue;
                    EXPECT_NEAR(Factor(chained, i), Factor(direct, i),
                                std::abs(Factor(direct, i)) * 1e-12)
                        << EntryName(i);
                }
            }
}

TEST(UnitSystemConversion, WithoutArgumentsConvertsFromPreviousToCurrent)
{
    CUnitSystem system;
    // A new object starts at index 0, so this makes SI the previous system and MKS the current
    // one: force becomes 1000 / 1, time 1 / 1000.
    system.SetUnitByName(CString("MKS"));
    const Unit& conv = system.GetUnitFromTo();
    EXPECT_EQ(&conv, &system.m_ConvUnit);
    ExpectLabelsOfSystem(conv, 3);
    EXPECT_DOUBLE_EQ(conv.m_Force.m_dFactor, 1000.0);
    EXPECT_DOUBLE_EQ(conv.m_Time.m_dFactor, 0.001);

    system.SetUnitByIndex(1);
    // The returned reference is dropped and the member read instead, as both are the same table.
    // The source is now MKS, the system selected before ENGLISH, hence the division by 1000 below.
    system.GetUnitFromTo();
    ExpectLabelsOfSystem(system.m_ConvUnit, 1);
    EXPECT_DOUBLE_EQ(system.m_ConvUnit.m_Force.m_dFactor, 0.224809 / 1000.0);
}

TEST(UnitSystemConversion, SameSystemGivesOnesWithThatSystemsLabels)
{
    CUnitSystem system;
    for (int s = 0; s < 4; s++) {
        SCOPED_TRACE(kSystemNames[s]);
        system.GetUnitFromTo(0, 3); // leave something else in the table first
        const Unit& conv = system.GetUnitFromTo(s, s);
        ExpectLabelsOfSystem(conv, s);
        ExpectAllFactorsOne(conv, s);
    }
}

TEST(UnitSystemConversion, TablesAreNotChangedByConversions)
{
    CUnitSystem system;
    for (int from = 0; from < 4; from++)
        for (int to = 0; to < 4; to++)
            system.GetUnitFromTo(from, to);
    // Checked after all 16 pairs, because a conversion that scaled a system table in place would
    // distort each later one that reads it.
    for (int s = 0; s < 4; s++)
        for (int i = 0; i < 22; i++) {
            EXPECT_EQ(Label(system.m_SystemUnits[s], i), kExpectedSystems[i][s].label);
            EXPECT_DOUBLE_EQ(Factor(system.m_SystemUnits[s], i), kExpectedSystems[i][s].factor);
        }
}

// A conversion with an index outside 0..3 changes nothing, however often it is asked
// for, and answers with a table that cannot pass for a conversion.
void ExpectNoConversion(const Unit& unit)
{
    // NaN never compares equal, even to itself, so isnan is needed. It also carries through
    // multiplication, so a value converted with such a table cannot pass for a real result.
    for (int i = 0; i < 22; i++) {
        EXPECT_EQ(Label(unit, i), "") << EntryName(i);
        EXPECT_TRUE(std::isnan(Factor(unit, i))) << EntryName(i);
    }
}

TEST(UnitSystemConversion, BadIndexesChangeNothingAndAreReported)
{
    const int bad[] = {-1, 4, 7, -2147483647 - 1, 2147483647};
    for (int b : bad) {
        SCOPED_TRACE(b);
        CUnitSystem system;
        // Fills m_ConvUnit with SI to ENGLISH first, so that it differs from its state at
        // construction and a reset by a bad call would be noticed as well as an overwrite.
        system.GetUnitFromTo(0, 1);
        const CUnitSystem before = system;
        // The bad index is tried as source, as target and as both. SetConvFacters is called
        // directly too, since it must leave m_ConvUnit alone just as GetUnitFromTo does.
        const std::pair<int, int> calls[] = {{b, 2}, {2, b}, {0, b}, {b, b}};
        for (const auto& [from, to] : calls) {
            for (int repeat = 0; repeat < 3; repeat++) {
                ExpectNoConversion(system.GetUnitFromTo(from, to));
                system.SetConvFacters(from, to);
            }
        }
        ExpectLabelsOfSystem(system.m_ConvUnit, 1);
        for (int i = 0; i < 22; i++)
            EXPECT_EQ(Factor(system.m_ConvUnit, i), Factor(before.m_ConvUnit, i)) << EntryName(i);
        // A good conversion afterwards is the plain one.
        const Unit& back = system.GetUnitFromTo(1, 0);
        for (int i = 0; i < 22; i++)
            EXPECT_DOUBLE_EQ(Factor(back, i), ConversionFactor(i, 1, 0)) << EntryName(i);
    }
}

TEST(UnitSystemConversion, StoredBadIndexIsReportedByTheConversion)
{
    const unsigned int bad[] = {4, 0x80000000u, 0xFFFFFFFFu};
    for (unsigned int b : bad) {
        SCOPED_TRACE(b);
        CUnitSystem system;
        // The bad index is first the current one, with 2 before it, and after the next selection
        // the previous one, with 1 after it; both orders must be refused. Selecting 1 once more
        // pushes the bad index out, leaving 1 and 1, and conversions work again.
        system.SetUnitByIndex(2);
        system.SetUnitByIndex(b);
        ExpectNoConversion(system.GetUnitFromTo());
        ExpectLabelsOfSystem(system.m_ConvUnit, 0); // the SI table from construction
        for (int i = 0; i < 22; i++)
            EXPECT_DOUBLE_EQ(Factor(system.m_ConvUnit, i), kExpectedSystems[i][0].factor);
        system.SetUnitByIndex(1);
        ExpectNoConversion(system.GetUnitFromTo()); // from the bad one
        system.SetUnitByIndex(1);
        ExpectAllFactorsOne(system.GetUnitFromTo(), 1);
    }
}

// --- label sets ------------------------------------------------------------

TEST(UnitSystemLabels, SetLabelsWritesTheMetricOrEnglishSet)
{
    const char* const metric[14] = {"cm^2",   "MPa", "mm",  "kN/mm", "mm", "kN",  "m",
                                    "kN/m^3", "MPa", "s/m", "mm",    "kN", "kPa", "M^2"};
    const char* const english[14] = {"in^2",    "ksi", "ft",   "kips/in", "in",   "kips", "ft",
                                     "lb/ft^3", "ksi", "s/ft", "in",      "kips", "ksf",  "ft^2"};
    LabelledSystem system;
    system.SetLabels(0);
    for (int i = 0; i < 14; i++)
        EXPECT_EQ(Text(system.m_Labels[i]), metric[i]) << "position " << i;

    system.SetLabels(1);
    for (int i = 0; i < 14; i++)
        EXPECT_EQ(Text(system.m_Labels[i]), english[i]) << "position " << i;

    // Runs with the English set in place from the call above; a set number other than 0 and 1 must
    // still show those labels afterwards.
    for (int other : {2, -1, 100}) {
        system.SetLabels(other);
        for (int i = 0; i < 14; i++)
            EXPECT_EQ(Text(system.m_Labels[i]), english[i]) << "set " << other << " position " << i;
    }
}

// --- copies ----------------------------------------------------------------

TEST(UnitSystemCopy, CopyAndAssignmentTakeEveryField)
{
    // Gives the fields values a new object does not have: indexes 3 and 1, the English labels, an
    // altered mass in METRIC, a conversion from METRIC to MKS and a pattern in the reserved bytes.
    // A field skipped by the copy would show its default.
    LabelledSystem source;
    source.SetUnitByIndex(3);
    source.SetUnitByIndex(1);
    source.SetLabels(1);
    source.m_SystemUnits[2].m_Mass = UnitF(CString("slug"), 68.5);
    source.GetUnitFromTo(2, 3);
    // The step of 7 shares no factor with 256, so the 224 bytes are all different even after the
    // cast wraps (byte 37 is 260 - 256 = 4), and a shifted or partial copy is caught.
    for (size_t i = 0; i < sizeof(source.m_Reserved); i++)
        source.m_Reserved[i] = static_cast<BYTE>(i * 7 + 1);

    // Captures source by reference and compares with its present state, so it has to run before
    // the copy or the source is altered below. Factors are compared exactly, since copying
    // involves no arithmetic.
    const auto expectSame = [&](const CUnitSystem& copy) {
        EXPECT_EQ(copy.m_nUnitIndex, 1u);
        EXPECT_EQ(copy.m_nPrevUnitIndex, 3u);
        for (int s = 0; s < 4; s++)
            for (int i = 0; i < 22; i++) {
                EXPECT_EQ(Label(copy.m_SystemUnits[s], i), Label(source.m_SystemUnits[s], i));
                EXPECT_EQ(Factor(copy.m_SystemUnits[s], i), Factor(source.m_SystemUnits[s], i));
            }
        for (int i = 0; i < 22; i++) {
            EXPECT_EQ(Label(copy.m_ConvUnit, i), Label(source.m_ConvUnit, i));
            EXPECT_EQ(Factor(copy.m_ConvUnit, i), Factor(source.m_ConvUnit, i));
        }
        for (int i = 0; i < 14; i++)
            EXPECT_EQ(Text(copy.m_Labels[i]), Text(source.m_Labels[i]));
        EXPECT_EQ(std::memcmp(copy.m_Reserved, source.m_Reserved, sizeof(source.m_Reserved)), 0);
    };

    CUnitSystem copied(source);
    expectSame(copied);

    CUnitSystem assigned;
    CUnitSystem& result = (assigned = source);
    EXPECT_EQ(&result, &assigned);
    expectSame(assigned);

    // The copy is independent: changing it leaves the source alone.
    copied.m_SystemUnits[2].m_Mass.m_strLabel = "changed";
    copied.m_Labels[0] = "changed";
    EXPECT_EQ(Label(source.m_SystemUnits[2], 6), "slug");
    EXPECT_EQ(Text(source.m_Labels[0]), "in^2");
    // References into a copy point into the copy.
    EXPECT_EQ(&copied.GetUnitFromTo(), &copied.m_ConvUnit);
}
