/*
 * Checks CDoubleArray, and briefly CDoublePoint, against literal expected values: range
 * statistics, element operations, tolerant comparison, copying, moving and growth, run-time
 * creation, and the archived byte form. Arrays are built by Fill and Make and read back through
 * Contents, so results are compared exactly rather than with the array's own tolerant operator==.
 * Store and Load turn an array into bytes and back through an in-memory file, which lets the
 * archive tests inspect or damage the stream. Two tests arm a process-wide allocation failure, so
 * they hold an AllocationGuard that clears it on every way out.
 */
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/numeric/DoublePoint.h>
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/Memory.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace {

// NaN compares unequal even to itself, so tests that expect one use std::isnan or compare the
// bytes.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// SetSize has to come first, because operator[] reaches existing elements and does not append.
// Earlier contents are replaced.
void Fill(CDoubleArray& a, std::initializer_list<double> values)
{
    a.SetSize(static_cast<int>(values.size()));
    int i = 0;
    for (double v : values) {
        a[i++] = v;
    }
}

// Returns by value, so a call can stand directly on the right of an assignment as a temporary; the
// move test relies on this.
CDoubleArray Make(std::initializer_list<double> values)
{
    CDoubleArray a;
    Fill(a, values);
    return a;
}

// Takes a snapshot that later changes to the array do not touch. An empty array has a null data
// pointer and size 0, which gives an empty range and so an empty vector.
std::vector<double> Contents(const CDoubleArray& a)
{
    return std::vector<double>(a.GetData(), a.GetData() + a.GetSize());
}

// Returns exactly the bytes that Serialize writes, with nothing added, so tests can compare them
// with a hand-written stream.
std::vector<BYTE> Store(CDoubleArray& a)
{
    CMemFile file;
    {
        // The archive buffers its output, so it must be closed before the file length is read
        // below; otherwise the length could miss bytes still waiting in the buffer.
        CArchive ar(&file, CArchive::store);
        a.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the file position at the end, so without the rewind the read would deliver
    // nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The bytes are taken by value because CMemFile works on a writable buffer that must outlive the
// archive; the caller's vector stays as it was. Exceptions from Serialize pass through to the
// caller, which the bad-input test depends on.
void Load(CDoubleArray& a, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    a.Serialize(ar);
}

// Gives the in-memory bytes of a double, lowest byte first: 1.5 becomes six zero bytes, then F8,
// 3F.
std::vector<BYTE> Binary64(double v)
{
    std::vector<BYTE> bytes(8);
    std::memcpy(bytes.data(), &v, 8); // the build machine is little-endian
    return bytes;
}

// Clears the injected failures in its destructor, so a refusal still pending when a test ends
// early or throws cannot hit a later test.
struct AllocationGuard
{
    ~AllocationGuard() { vrk::core::ResetAllocationFailures(); }
};

// ---------------------------------------------------------------------------
// Range statistics

enum class Stat
{
    Sum,
    Mean,
    StdDev,
    Max,
    Min,
    MinLoc
};

// Brings every statistic to one return type so that a table can drive them all. The index from
// GetMinLoc is an int, which a double holds exactly.
double Evaluate(const CDoubleArray& a, Stat stat, int first, int last)
{
    switch (stat) {
    case Stat::Sum:
        return a.Sum(first, last);
    case Stat::Mean:
        return a.Mean(first, last);
    case Stat::StdDev:
        return a.StdDev(first, last);
    case Stat::Max:
        return a.Max(first, last);
    case Stat::Min:
        return a.Min(first, last);
    case Stat::MinLoc:
        return a.GetMinLoc(first, last);
    }
    // Reached only for a value outside the enumeration; NaN then fails any equality check instead
    // of passing by chance.
    return kNaN;
}

// The counterpart of Evaluate for the forms without arguments, kept apart so that the two can be
// compared with each other.
double EvaluateWhole(const CDoubleArray& a, Stat stat)
{
    switch (stat) {
    case Stat::Sum:
        return a.Sum();
    case Stat::Mean:
        return a.Mean();
    case Stat::StdDev:
        return a.StdDev();
    case Stat::Max:
        return a.Max();
    case Stat::Min:
        return a.Min();
    case Stat::MinLoc:
        return a.GetMinLoc();
    }
    return kNaN;
}

// Both first and last are inclusive. For MinLoc the expected value is an index into the whole
// array, not an offset from first.
struct RangeCase
{
    const char* what;
    std::vector<double> values;
    Stat stat;
    int first;
    int last;
    double expected;
};

TEST(DoubleArrayStatistics, RangesAreInclusiveAndClamped)
{
    const std::vector<double> v1234{1, 2, 3, 4};
    // Sample deviation divides by n - 1: for 1, 2, 3, 4 the mean is 2.5 and the squared
    // differences add up to 5, giving sqrt(5 / 3); a single element gives 0 instead of dividing by
    // zero. Bounds are clamped before use, so -5 to 1 becomes 0 to 1 with mean 1.5, and 3 to 99
    // becomes 3 to 3. A range of 9 to 12 has nothing left in four elements and yields 0, like a
    // reversed one.
    const RangeCase cases[] = {
        {"sum of all", v1234, Stat::Sum, 0, 3, 10.0},
        {"mean of all", v1234, Stat::Mean, 0, 3, 2.5},
        {"sample deviation", v1234, Stat::StdDev, 0, 3, std::sqrt(5.0 / 3.0)},
        {"deviation of one element", v1234, Stat::StdDev, 2, 2, 0.0},
        {"deviation of an inner pair", v1234, Stat::StdDev, 1, 2, std::sqrt(0.5)},
        {"first below zero clamped", v1234, Stat::Mean, -5, 1, 1.5},
        {"last beyond the end clamped", v1234, Stat::Sum, 3, 99, 4.0},
        {"both clamped", v1234, Stat::Max, -7, 70, 4.0},
        {"reversed range is empty", v1234, Stat::Max, 2, 1, 0.0},
        {"reversed range sum", v1234, Stat::Sum, 3, 0, 0.0},
        {"reversed range min loc", v1234, Stat::MinLoc, 3, 0, 0.0},
        {"range wholly beyond the end", v1234, Stat::Min, 9, 12, 0.0},
        {"inner range min", v1234, Stat::Min, 1, 3, 2.0},
        {"inner range min loc", v1234, Stat::MinLoc, 1, 3, 1.0},
        {"max of negatives is not 0", {-3, -1}, Stat::Max, 0, 1, -1.0},
        {"min of positives is not 0", {3, 1, 2}, Stat::Min, 0, 2, 1.0},
        {"lowest index among equal minima", {3, 1, 1}, Stat::MinLoc, 0, 2, 1.0},
        {"min loc of a later range", {0, 5, 4, 4}, Stat::MinLoc, 1, 3, 2.0},
        {"max found last", {1, 2, 9}, Stat::Max, 0, 2, 9.0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDoubleArray a;
        a.SetSize(static_cast<int>(c.values.size()));
        for (size_t i = 0; i < c.values.size(); i++) {
            a[static_cast<int>(i)] = c.values[i];
        }
        // Allows a few units in the last place, since the square roots may be rounded along a
        // different path than the expected expression.
        EXPECT_DOUBLE_EQ(Evaluate(a, c.stat, c.first, c.last), c.expected);
        EXPECT_EQ(Contents(a), c.values); // statistics never change the data
    }
}

TEST(DoubleArrayStatistics, WholeArrayFormsMatchTheFullRange)
{
    CDoubleArray a = Make({4, -2, 7.5, 0.25, -2, 3});
    for (Stat stat : {Stat::Sum, Stat::Mean, Stat::StdDev, Stat::Max, Stat::Min, Stat::MinLoc}) {
        // Compared exactly: both forms must add up in the same order, as even a last-bit
        // difference fails here.
        EXPECT_EQ(EvaluateWhole(a, stat), Evaluate(a, stat, 0, a.GetSize() - 1));
    }
    // The minimum -2 stands at indexes 1 and 4, and the lower one is reported.
    EXPECT_EQ(a.GetMinLoc(), 1);
}

TEST(DoubleArrayStatistics, EmptyArrayGivesZeros)
{
    CDoubleArray a;
    for (Stat stat : {Stat::Sum, Stat::Mean, Stat::StdDev, Stat::Max, Stat::Min, Stat::MinLoc}) {
        // MinLoc gives 0 here too, so a caller cannot tell an empty array from a minimum at index
        // 0 without checking the size. FindFirst below reports -1 instead.
        EXPECT_EQ(EvaluateWhole(a, stat), 0.0);
        EXPECT_EQ(Evaluate(a, stat, -3, 3), 0.0);
    }
    EXPECT_EQ(a.FindFirst(0.0), -1);
    EXPECT_EQ(a.Normalize(5.0), 0.0);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(DoubleArrayStatistics, NonFiniteElementsGiveDefinedResults)
{
    CDoubleArray withNaN = Make({1, kNaN, 3});
    EXPECT_TRUE(std::isnan(withNaN.Sum()));
    EXPECT_TRUE(std::isnan(withNaN.Mean()));
    EXPECT_TRUE(std::isnan(withNaN.StdDev()));
    // A NaN never wins a strict comparison: the scan keeps the finite extremes.
    EXPECT_EQ(withNaN.Max(), 3.0);
    EXPECT_EQ(withNaN.Min(), 1.0);
    EXPECT_EQ(withNaN.GetMinLoc(), 0);
    // The search uses ==, which no NaN satisfies, so a NaN cannot be found even where one is
    // stored.
    EXPECT_EQ(withNaN.FindFirst(kNaN), -1);

    CDoubleArray withInf = Make({1, kInf, -kInf});
    EXPECT_EQ(withInf.Max(), kInf);
    EXPECT_EQ(withInf.Min(), -kInf);
    EXPECT_EQ(withInf.GetMinLoc(), 2);
    EXPECT_EQ(withInf.FindFirst(-kInf), 2);
    // Adding inf and -inf gives NaN, while a single infinity, as in the next check, carries
    // through the sum.
    EXPECT_TRUE(std::isnan(withInf.Sum()));
    EXPECT_EQ(Make({1, kInf}).Sum(), kInf);
}

// ---------------------------------------------------------------------------
// Element operations

TEST(DoubleArrayElements, FindFirstIsExact)
{
    // The near miss at index 1 would be found first if the search used the tolerance of
    // operator==; the exact search skips it and returns the first of the two equal elements.
    CDoubleArray a = Make({1.0, 2.0000001, 2.0, 2.0});
    EXPECT_EQ(a.FindFirst(2.0), 2);
    EXPECT_EQ(a.FindFirst(1.0), 0);
    EXPECT_EQ(a.FindFirst(2.0000001), 1);
    EXPECT_EQ(a.FindFirst(3.0), -1);
    EXPECT_EQ(Make({-0.0}).FindFirst(0.0), 0); // plain ==, so the zeros match
}

TEST(DoubleArrayElements, MulByAssignAllAndLastChangeEveryElementInPlace)
{
    CDoubleArray a = Make({1, -2, 3});
    a.MulBy(-1.5);
    EXPECT_EQ(Contents(a), (std::vector<double>{-1.5, 3.0, -4.5}));
    a.AssignAll(7.0);
    EXPECT_EQ(Contents(a), (std::vector<double>{7, 7, 7}));
    // Last returns a reference to the element, so it can be assigned through. It needs at least
    // one element, which is why the empty array below is not asked for it.
    a.Last() = 9.0;
    a[0] = -1.0;
    EXPECT_EQ(Contents(a), (std::vector<double>{-1, 7, 9}));

    CDoubleArray empty;
    empty.MulBy(2.0);
    empty.AssignAll(1.0);
    EXPECT_EQ(empty.GetSize(), 0);
}

// The field returned holds the largest magnitude found before scaling, not the peak that was asked
// for.
struct NormalizeCase
{
    const char* what;
    std::vector<double> values;
    double peak;
    double returned;
    std::vector<double> after;
};

TEST(DoubleArrayElements, NormalizeScalesTheLargestMagnitudeToThePeak)
{
    // The factor is |peak| divided by the largest magnitude: for {-4, 2} and peak 10 it is 10 / 4
    // = 2.5, giving {-10, 5}, so signs survive. Tiny arrays still report their magnitude but are
    // not scaled, which avoids dividing by zero or nearly zero. Peak 0 gives factor 0; -1 then
    // becomes -0.0, which compares equal to 0.
    const NormalizeCase cases[] = {
        {"negative extreme wins", {-4, 2}, 10.0, 4.0, {-10, 5}},
        {"sign of the peak ignored", {-4, 2}, -10.0, 4.0, {-10, 5}},
        {"positive extreme", {1, 8, -2}, 4.0, 8.0, {0.5, 4, -1}},
        {"equal magnitudes", {-2, 2}, 1.0, 2.0, {-1, 1}},
        {"all zero is left alone", {0, 0}, 3.0, 0.0, {0, 0}},
        {"below the threshold is left alone", {1e-31, -5e-31}, 3.0, 5e-31, {1e-31, -5e-31}},
        {"peak zero", {3, -1}, 0.0, 3.0, {0, 0}},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDoubleArray a;
        a.SetSize(static_cast<int>(c.values.size()));
        for (size_t i = 0; i < c.values.size(); i++) {
            a[static_cast<int>(i)] = c.values[i];
        }
        EXPECT_DOUBLE_EQ(a.Normalize(c.peak), c.returned);
        std::vector<double> got = Contents(a);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of one.
        ASSERT_EQ(got.size(), c.after.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_DOUBLE_EQ(got[i], c.after[i]) << "element " << i;
        }
    }
}

TEST(DoubleArrayElements, NormalizeWithNonFiniteElementsIsDefined)
{
    CDoubleArray withInf = Make({kInf, 2});
    // The factor is 1 / inf = 0, which wipes out the finite element and turns the infinite one
    // into NaN.
    EXPECT_EQ(withInf.Normalize(1.0), kInf);
    EXPECT_TRUE(std::isnan(withInf[0])); // inf * 0
    EXPECT_EQ(withInf[1], 0.0);

    // A leading NaN is the scan's start value and never replaced.
    CDoubleArray withNaN = Make({kNaN, 2});
    EXPECT_TRUE(std::isnan(withNaN.Normalize(1.0)));
    EXPECT_TRUE(std::isnan(withNaN[1]));

    // Elsewhere it is skipped by the comparisons and only itself stays NaN.
    CDoubleArray laterNaN = Make({4, kNaN, -2});
    // The factor is 2 / 4 = 0.5, taken from the finite elements.
    EXPECT_EQ(laterNaN.Normalize(2.0), 4.0);
    EXPECT_EQ(laterNaN[0], 2.0);
    EXPECT_TRUE(std::isnan(laterNaN[1]));
    EXPECT_EQ(laterNaN[2], -1.0);
}

// ---------------------------------------------------------------------------
// Comparison

struct NumbersCase
{
    double a;
    double b;
    // In percent: 1 allows a relative difference of 0.01.
    double tolerance;
    int expected;
};

TEST(DoubleArrayComparison, IsNumbersEqualUsesPercentOfTheMeanMagnitude)
{
    // With m = (|a| + |b|) / 2, r is |a - b| / m when m is above 1e-6 and plain |a - b| otherwise;
    // the numbers are equal when r <= tolerance / 100. For 100 and 101, r is about 0.00995 and
    // passes at 1 %; for 100 and 102 it is about 0.0198 and does not. Equal infinities need
    // accepting apart from this formula, as inf - inf is NaN.
    const NumbersCase cases[] = {
        {100, 101, 1, 1},      // r = 1/100.5
        {100, 102, 1, 0},      // r = 2/101
        {101, 100, 1, 1},      // symmetric
        {-100, -101, 1, 1},    // magnitudes, not signed values
        {100, -100, 199, 0},   // r = 2
        {100, -100, 200, 1},   // r = 2, tolerance 2.0 accepts it
        {0, 1e-7, 0, 0},       // absolute below 1e-6
        {0, 1e-7, 0.00001, 1}, // r = 1e-7, 0.00001 % = 1e-7
        {0, 0, 0, 1},          // r = 0 accepted by tolerance 0
        {5, 5, 0, 1},          // identical values
        {2e-6, 0, 100, 1},     // m = 1e-6 is not above it: absolute 2e-6
        {4e-6, 0, 100, 0},     // m = 2e-6: relative r = 2
        {kNaN, 1, 100, 0},     // NaN is never within tolerance
        {kNaN, kNaN, 100, 0},  //
        {kInf, kInf, 0, 1},    // equal infinities are equal
        {kInf, -kInf, 100, 0}, //
        {kInf, 1e308, 100, 0}, //
    };
    // The elements play no part in the result; the array is merely the object to call the member
    // on.
    CDoubleArray unrelated = Make({1, 2, 3});
    for (const NumbersCase& c : cases) {
        EXPECT_EQ(unrelated.IsNumbersEqual(c.a, c.b, c.tolerance), c.expected)
            << c.a << " vs " << c.b << " at " << c.tolerance << " %";
    }
}

struct EqualityCase
{
    const char* what;
    std::vector<double> a;
    std::vector<double> b;
    int equal;
};

TEST(DoubleArrayComparison, EqualityAllowsOneTenthPercentPerElement)
{
    // Each pair of elements is held to r <= 0.001 after the sizes have matched. 1000 and 1002 give
    // 2 / 1001, about 0.002, and differ. 0 and 2e-6 have mean 1e-6, so the absolute difference
    // counts and passes; 0 and 3e-6 have mean 1.5e-6, so r = 2 fails. An array holding a NaN is
    // unequal even to one with the same contents.
    const EqualityCase cases[] = {
        {"both empty", {}, {}, 1},
        {"same values", {1, 2, 3}, {1, 2, 3}, 1},
        {"0.05 % apart", {1000.0}, {1000.5}, 1},
        {"0.2 % apart", {1000.0}, {1002.0}, 0},
        {"differing sizes", {1, 2}, {1}, 0},
        {"prefix only", {1}, {1, 2}, 0},
        {"last element differs", {1, 2, 3}, {1, 2, 4}, 0},
        {"near zero is absolute", {0.0}, {5e-7}, 1},
        {"mean magnitude 1e-6 is still absolute", {0.0}, {2e-6}, 1},
        {"just above it is relative", {0.0}, {3e-6}, 0},
        {"NaN element", {1, kNaN}, {1, 5}, 0},
        {"NaN both sides", {kNaN}, {kNaN}, 0},
        {"equal infinities", {kInf, 1}, {kInf, 1}, 1},
    };
    for (const EqualityCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDoubleArray a;
        CDoubleArray b;
        a.SetSize(static_cast<int>(c.a.size()));
        b.SetSize(static_cast<int>(c.b.size()));
        for (size_t i = 0; i < c.a.size(); i++) {
            a[static_cast<int>(i)] = c.a[i];
        }
        for (size_t i = 0; i < c.b.size(); i++) {
            b[static_cast<int>(i)] = c.b[i];
        }
        // The operators return int 1 or 0. Both orders are tried because the result must not
        // depend on which side an array stands.
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(b == a, c.equal);
        EXPECT_EQ(a != b, 1 - c.equal);
    }
}

TEST(DoubleArrayComparison, ExactlyOneTenthPercentCountsAsEqual)
{
    // 1999 and 2001: mean 2000, difference 2, so r is the division 2 / 2000, which rounds to
    // the same double as the limit 0.001.
    EXPECT_EQ(Make({1999}) == Make({2001}), 1);
    // Just past the limit: the difference 2.01 over the mean 2000.005 is about 0.001005.
    EXPECT_EQ(Make({1999}) == Make({2001.01}), 0);
    EXPECT_EQ(Make({1}).IsNumbersEqual(1999, 2001, 0.1), 1);
}

// ---------------------------------------------------------------------------
// Copying and storage

TEST(DoubleArrayStorage, AssignmentTakesTheSourceSizeAndKeepsCapacity)
{
    CDoubleArray big;
    big.SetSize(10);
    big.AssignAll(9.0);
    CDoubleArray small = Make({1, 2, 3});

    // Ten elements of room hold the three, so the block is reused and the capacity stays at 10.
    big = small;
    EXPECT_EQ(Contents(big), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(big.GetAllocSize(), 10);

    CDoubleArray grown;
    grown = big;
    EXPECT_EQ(Contents(grown), (std::vector<double>{1, 2, 3}));
    EXPECT_NE(grown.GetData(), big.GetData()); // a copy, not a shared block

    CDoubleArray empty;
    big = empty;
    EXPECT_EQ(big.GetSize(), 0);
    EXPECT_EQ(big.GetData(), nullptr); // size 0 frees the block

    // Source and target are the same object here, so an assignment that cleared the target before
    // copying would lose the elements.
    CDoubleArray& self = grown;
    grown = self;
    EXPECT_EQ(Contents(grown), (std::vector<double>{1, 2, 3}));
}

TEST(DoubleArrayStorage, CopyConstructionIsDeep)
{
    CDoubleArray source = Make({1, 2});
    CDoubleArray copy(source);
    copy[0] = 5.0;
    EXPECT_EQ(Contents(source), (std::vector<double>{1, 2}));
    EXPECT_EQ(Contents(copy), (std::vector<double>{5, 2}));
}

TEST(DoubleArrayStorage, MovingHandsTheBlockOverOnlyWhereANewOneIsDue)
{
    CDoubleArray source = Make({1, 2, 3});
    // Kept to compare addresses: the same pointer after a move proves that the block changed hands
    // and was not copied.
    const double* block = source.GetData();
    CDoubleArray moved(static_cast<CDoubleArray&&>(source));
    EXPECT_EQ(Contents(moved), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(moved.GetData(), block);
    EXPECT_EQ(source.GetSize(), 0);
    EXPECT_EQ(source.GetData(), nullptr);

    // A target too small for the source would need a new block: it takes the source's.
    CDoubleArray small = Make({7});
    // The trim matters: a first SetSize(1) reserves room for four elements, as the growth test
    // shows, and that would hold the three being moved in. The assignment would then copy instead
    // of taking the block. The 50 is the grow step whose survival is checked afterwards.
    small.SetSize(1, 50);
    small.FreeExtra();
    small = static_cast<CDoubleArray&&>(moved);
    EXPECT_EQ(Contents(small), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(small.GetData(), block);
    EXPECT_EQ(small.GetGrowBy(), 50);    // the host's step stays with the array it set it on
    EXPECT_EQ(moved.GetData(), nullptr); // the old block went with the source

    // A target whose block holds the source is assigned as by a copy: a temporary on the
    // right leaves the size and the elements and keeps the block, its capacity and every
    // pointer into it.
    CDoubleArray big;
    big.SetSize(10);
    const double* bigBlock = big.GetData();
    big = Make({4, 5, 6});
    EXPECT_EQ(Contents(big), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(big.GetAllocSize(), 10);
    EXPECT_EQ(big.GetData(), bigBlock);
    big = CDoubleArray();
    EXPECT_EQ(big.GetSize(), 0);
    EXPECT_EQ(big.GetData(), nullptr); // size 0 frees the block

    // Moving an array onto itself must leave it intact; releasing the old block before taking the
    // source's would destroy the only copy.
    CDoubleArray& self = small;
    small = static_cast<CDoubleArray&&>(self);
    EXPECT_EQ(Contents(small), (std::vector<double>{1, 2, 3}));
}

TEST(DoubleArrayStorage, GrowthAppendsZerosInTheDocumentedSteps)
{
    CDoubleArray a;
    a.SetSize(1);
    EXPECT_EQ(a[0], 0.0);
    EXPECT_EQ(a.GetAllocSize(), 4); // max(1, 0 + 4)
    // Growing adds a step to the current capacity: 4 + 4 = 8, which covers the five elements asked
    // for.
    a.SetSize(5);
    EXPECT_EQ(a.GetAllocSize(), 8); // step size/8 = 0 clamped to 4
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(a[i], 0.0);
    }
    // Here the request exceeds capacity plus step (8 + 4 = 12), so exactly 100 are reserved. The
    // next call then grows by the step for size 100.
    a.SetSize(100);
    a.SetSize(101);
    EXPECT_EQ(a.GetAllocSize(), 112); // step 100/8 = 12
    a.SetSize(2);
    EXPECT_EQ(a.GetAllocSize(), 112); // shrinking keeps the block
}

TEST(DoubleArrayStorage, AllocationFailureLeavesTheTargetAsItWas)
{
    AllocationGuard guard;
    CDoubleArray target = Make({1, 2});
    CDoubleArray source;
    source.SetSize(50);
    source.AssignAll(3.0);

    // Armed after both arrays are built, so the refusal meets the assignment and not the setup.
    // The target's small block cannot hold 50 elements, which forces a new allocation.
    vrk::core::FailNextAllocations(1);
    bool thrown = false;
    try {
        target = source;
    } catch (CMemoryException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // Confirms that the injected refusal is what raised the exception.
    EXPECT_EQ(vrk::core::RefusedAllocations(), 1);
    EXPECT_EQ(Contents(target), (std::vector<double>{1, 2}));
}

// ---------------------------------------------------------------------------
// Run-time class and dynamic creation

TEST(DoubleArrayRuntimeClass, CreatedByNameAndDescribedByItsRecord)
{
    // The name is looked up among the registered classes, and the caller owns the new object;
    // unique_ptr deletes it through the base class.
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CDoubleArray"));
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CDoubleArray)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
    auto* array = dynamic_cast<CDoubleArray*>(obj.get());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetSize(), 0);
    EXPECT_EQ(array->GetAllocSize(), 0);

    CRuntimeClass* record = CRuntimeClass::FromName("CDoubleArray");
    ASSERT_EQ(record, RUNTIME_CLASS(CDoubleArray));
    EXPECT_STREQ(record->m_lpszClassName, "CDoubleArray");
    // 0xFFFF is the schema MFC gives to classes that can be created dynamically but are not
    // declared for serial object streaming; the tests call Serialize directly.
    EXPECT_EQ(record->m_wSchema, 0xFFFFu);
    EXPECT_EQ(record->m_nObjectSize, static_cast<int>(sizeof(CDoubleArray)));
    EXPECT_EQ(record->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(array->GetRuntimeClass(), record);

    std::unique_ptr<CObject> viaRecord(record->CreateObject());
    EXPECT_NE(dynamic_cast<CDoubleArray*>(viaRecord.get()), nullptr);
}

// ---------------------------------------------------------------------------
// Archive form

TEST(DoubleArrayArchive, StoresCountThenBinary64Elements)
{
    CDoubleArray a = Make({1.5, -2});
    // The count comes first as a 16-bit little-endian 2, then two elements of 8 bytes each: 2 + 16
    // = 18 bytes.
    std::vector<BYTE> expected{0x02, 0x00};
    for (double v : {1.5, -2.0}) {
        std::vector<BYTE> b = Binary64(v);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    ASSERT_EQ(expected.size(), 18u);
    EXPECT_EQ(expected[2 + 6], 0xF8); // 1.5 = 0x3FF8000000000000, little-endian
    EXPECT_EQ(expected[2 + 7], 0x3F);
    EXPECT_EQ(Store(a), expected);

    CDoubleArray empty;
    EXPECT_EQ(Store(empty), (std::vector<BYTE>{0x00, 0x00}));
}

TEST(DoubleArrayArchive, LoadingReplacesContentsAndSize)
{
    CDoubleArray source = Make({1.5, -2, kInf, -0.0});
    std::vector<BYTE> bytes = Store(source);

    // Longer than the stored array, so the load must shrink it from seven elements to four and not
    // leave old ones behind.
    CDoubleArray target = Make({7, 7, 7, 7, 7, 7, 7});
    Load(target, bytes);
    ASSERT_EQ(target.GetSize(), 4);
    EXPECT_EQ(target[0], 1.5);
    EXPECT_EQ(target[1], -2.0);
    EXPECT_EQ(target[2], kInf);
    // -0.0 == 0.0 holds, so the sign bit is tested to show that the zero kept its sign.
    EXPECT_TRUE(std::signbit(target[3]));

    // Loading through the base reaches the same virtual Serialize.
    CDoubleArray viaBase = Make({1});
    CObject& base = viaBase;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    base.Serialize(ar);
    EXPECT_EQ(viaBase == source, 1);
}

TEST(DoubleArrayArchive, NaNSurvivesBitForBit)
{
    CDoubleArray a = Make({kNaN});
    std::vector<BYTE> bytes = Store(a);
    CDoubleArray b;
    Load(b, bytes);
    ASSERT_EQ(b.GetSize(), 1);
    // Compares bytes, because == would be false for two NaNs however well the value survived.
    EXPECT_EQ(std::memcmp(&a[0], &b[0], sizeof(double)), 0);
}

TEST(DoubleArrayArchive, LargeCountsUseTheEscape)
{
    CDoubleArray a;
    // 0xFFFF is the smallest count that no longer fits the short form, since that 16-bit value
    // itself marks the escape. The stream is then FF FF, the count as 32 bits (FF FF 00 00), and
    // the elements.
    a.SetSize(0xFFFF);
    for (int i = 0; i < a.GetSize(); i++) {
        a[i] = i * 0.5;
    }
    std::vector<BYTE> bytes = Store(a);
    ASSERT_EQ(bytes.size(), 2u + 4u + 8u * 0xFFFF);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 0x00);
    EXPECT_EQ(bytes[5], 0x00);

    CDoubleArray b;
    Load(b, bytes);
    ASSERT_EQ(b.GetSize(), 0xFFFF);
    EXPECT_EQ(b[0xFFFE], 0xFFFE * 0.5);

    CDoubleArray small;
    // One less is the largest count still written in two bytes, so no wide count follows.
    small.SetSize(0xFFFE);
    EXPECT_EQ(Store(small).size(), 2u + 8u * 0xFFFE);
}

struct BadArchiveCase
{
    const char* what;
    std::vector<BYTE> bytes;
    int cause;
};

TEST(DoubleArrayArchive, BadInputThrowsAndKeepsThePreviousContents)
{
    std::vector<BYTE> oneElement = Binary64(4.0);
    std::vector<BYTE> countThreeOneElement{0x03, 0x00};
    countThreeOneElement.insert(countThreeOneElement.end(), oneElement.begin(), oneElement.end());
    std::vector<BYTE> truncatedElement{0x01, 0x00, 0x00, 0x00, 0x00};

    // Running out of bytes within the count is endOfFile. Once the count is known it is checked
    // against what remains, and too large a count is badIndex: three elements need 24 bytes where
    // 8 follow. The last two counts are 0x7FFFFFFF, the largest int, and 0xFFFFFFFF, which no int
    // can hold.
    const BadArchiveCase cases[] = {
        {"no bytes at all", {}, CArchiveException::endOfFile},
        {"count cut in half", {0x02}, CArchiveException::endOfFile},
        {"escape without its wide count", {0xFF, 0xFF, 0x01}, CArchiveException::endOfFile},
        {"count larger than the elements that follow", countThreeOneElement,
         CArchiveException::badIndex},
        {"element cut short", truncatedElement, CArchiveException::badIndex},
        {"huge escaped count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::badIndex},
        {"count beyond int", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, CArchiveException::badIndex},
    };
    for (const BadArchiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDoubleArray a = Make({1, 2, 3});
        // Matches none of the expected causes, so a load that throws nothing fails the check
        // below.
        int cause = -1;
        try {
            Load(a, c.bytes);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(Contents(a), (std::vector<double>{1, 2, 3}));
    }
}

TEST(DoubleArrayArchive, AllocationFailureWhileLoadingKeepsThePreviousContents)
{
    AllocationGuard guard;
    CDoubleArray source;
    source.SetSize(40);
    source.AssignAll(2.0);
    std::vector<BYTE> bytes = Store(source);

    CDoubleArray a = Make({1, 2, 3});
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Armed once the file and the archive exist, so the refusal falls on an allocation made while
    // Serialize runs. That is why the steps of Load are written out here. Forty elements do not
    // fit the small block of a, so a new one is needed.
    vrk::core::FailNextAllocations(1);
    bool thrown = false;
    try {
        a.Serialize(ar);
    } catch (CMemoryException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(Contents(a), (std::vector<double>{1, 2, 3}));
}

// ---------------------------------------------------------------------------
// CDoublePoint

TEST(DoublePoint, CarriesTwoCoordinatesByValue)
{
    // The class has virtual functions, so it is more than a bare pair of doubles and must not be
    // treated as raw coordinate memory.
    static_assert(std::is_polymorphic_v<CDoublePoint>);
    CDoublePoint sum = CDoublePoint(1, 2) + CDoublePoint(3, 4);
    EXPECT_EQ(sum.x, 4.0);
    EXPECT_EQ(sum.y, 6.0);

    CDoublePoint copy(sum);
    CDoublePoint assigned(-1, -1);
    assigned = copy;
    // Changing the copy afterwards shows that the assigned point holds its own coordinates.
    copy.x = 0.0;
    EXPECT_EQ(assigned.x, 4.0);
    EXPECT_EQ(assigned.y, 6.0);

    CDoublePoint origin;
    EXPECT_EQ(origin.x, 0.0);
    EXPECT_EQ(origin.y, 0.0);
}

} // namespace
