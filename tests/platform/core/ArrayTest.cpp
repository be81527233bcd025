/*
 * Exercises the storage, editing and failure behaviour of CArray, mostly through arrays of double,
 * and then the pointer, DWORD and string collections. The growth tests feed one array through a
 * table of operations, so each row starts from the state the row before it left, and compare size,
 * capacity and contents after each. The failure tests arm an allocation hook in vrk::core, expect
 * a CMemoryException and check that the array is unchanged. That hook outlives the array under
 * test, so those tests hold a guard that resets it on every way out.
 */
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/DWordArray.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/PtrArray.h>
#include <vrk07/platform/core/StringArray.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using CDoubles = CArray<double, double>;

// Copies the elements into a vector so that a whole array can be compared at once. An empty array
// has null data and size 0, which gives an empty range and so an empty vector.
std::vector<double> Contents(const CDoubles& a)
{
    return std::vector<double>(a.GetData(), a.GetData() + a.GetSize());
}

// Resets the allocation hook even when a test fails half-way.
struct AllocationHookGuard
{
    ~AllocationHookGuard() { vrk::core::ResetAllocationFailures(); }
};

TEST(ArrayStorageTest, GrowthFollowsTheStepRule)
{
    // Each step: the operation, then the expected size and capacity.
    struct Step
    {
        const char* what;
        std::function<void(CDoubles&)> op;
        int size, capacity;
    };
    // The rows are cumulative: adding, dropping or moving one changes the expected numbers of
    // those after it. When the capacity is exceeded, the new one is the larger of the requested
    // size and the old capacity plus the step. The automatic step is an eighth of the size held
    // between 4 and 1024: 100/8 gives 12, so 100 becomes 112, while 20000/8 = 2500 is cut to 1024
    // and gives 21024.
    const Step steps[] = {
        {"new", [](CDoubles&) {}, 0, 0},
        {"SetSize(1): step 4 from an empty array", [](CDoubles& a) { a.SetSize(1); }, 1, 4},
        {"Add x3 within capacity",
         [](CDoubles& a) {
             a.Add(1);
             a.Add(2);
             a.Add(3);
         },
         4, 4},
        {"Add: step max(4/8, 4)", [](CDoubles& a) { a.Add(4); }, 5, 8},
        {"SetSize(100) beyond capacity + step", [](CDoubles& a) { a.SetSize(100); }, 100, 100},
        {"Add: step 100/8 = 12", [](CDoubles& a) { a.Add(5); }, 101, 112},
        {"shrink keeps the capacity", [](CDoubles& a) { a.SetSize(10); }, 10, 112},
        {"SetSize(0) frees", [](CDoubles& a) { a.SetSize(0); }, 0, 0},
        {"large", [](CDoubles& a) { a.SetSize(20000); }, 20000, 20000},
        {"Add: step clamped to 1024", [](CDoubles& a) { a.Add(1); }, 20001, 21024},
        {"FreeExtra", [](CDoubles& a) { a.FreeExtra(); }, 20001, 20001},
        {"RemoveAll frees", [](CDoubles& a) { a.RemoveAll(); }, 0, 0},
        {"grow-by 10", [](CDoubles& a) { a.SetSize(1, 10); }, 1, 10},
        {"grow-by 10 again", [](CDoubles& a) { a.SetSize(11); }, 11, 20},
        {"grow-by kept by SetSize(n, -1)", [](CDoubles& a) { a.SetSize(21, -1); }, 21, 30},
        {"grow-by 0 restores the automatic step", [](CDoubles& a) { a.SetSize(31, 0); }, 31, 34},
        {"negative size is ignored", [](CDoubles& a) { a.SetSize(-1); }, 31, 34},
    };
    CDoubles a;
    for (const auto& s : steps) {
        s.op(a);
        EXPECT_EQ(a.GetSize(), s.size) << s.what;
        EXPECT_EQ(a.GetAllocSize(), s.capacity) << s.what;
        // The upper bound is the last valid index, so it is -1 for an empty array.
        EXPECT_EQ(a.GetUpperBound(), s.size - 1) << s.what;
        // The data pointer is null exactly when no capacity is held. Shrinking to 10 keeps the
        // block, but size 0 releases it.
        EXPECT_EQ(a.GetData() == nullptr, s.capacity == 0) << s.what;
    }
}

TEST(ArrayStorageTest, GrowingAppendsZerosEvenWithinTheCapacity)
{
    CDoubles a;
    a.SetSize(3);
    a[0] = 1;
    a[1] = 2;
    a[2] = 3;
    // Shrinking leaves the block at capacity 4, so the slots that held 2 and 3 still exist. The
    // next SetSize needs no allocation and has to clear them itself.
    a.SetSize(1);
    a.SetSize(3); // the old values 2 and 3 must not come back
    EXPECT_EQ(Contents(a), (std::vector<double>{1, 0, 0}));
    CArray<CPoint, CPoint> points;
    points.SetSize(2);
    EXPECT_EQ(points[1], CPoint(0, 0));
}

TEST(ArrayStorageTest, CopyKeepsTheTargetsCapacity)
{
    CDoubles big, small;
    big.SetSize(10);
    small.Add(7);
    small.Add(8);
    small.Add(9);
    big.Copy(small);
    EXPECT_EQ(Contents(big), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(big.GetAllocSize(), 10);
    // Copying an array onto itself must not empty or free it before reading the source.
    big.Copy(big);
    EXPECT_EQ(big.GetSize(), 3);
}

TEST(ArrayStorageTest, BulkFormsGrowOnceByTheStepRule)
{
    // Each step: the operation, then the expected contents and capacity. A bulk form grows
    // as one SetSize to the final size would, and a source inside the array itself is read
    // after its block has moved.
    struct Step
    {
        const char* what;
        std::function<void(CDoubles&)> op;
        std::vector<double> contents;
        int capacity;
    };
    const double three[] = {1, 2, 3};
    CDoubles five;
    // Ends with 5 elements in a capacity of 8. The last row below expects a capacity of 5 after
    // copying it, which shows that the target follows its own step rule and does not take over the
    // source's capacity.
    for (double v : {5, 6, 7, 8, 9})
        five.Add(v);
    // Again one array passes through all rows. Appending its own 3 elements needs 6 places, and
    // max(6, 4 + 4) gives 8; appending the array to itself then needs 12, and max(12, 8 + 4) gives
    // 12. A null source is ignored even with a count of 3.
    const Step steps[] = {
        {"AppendRange on an empty array: step 4",
         [&](CDoubles& a) { a.AppendRange(three, 3); },
         {1, 2, 3},
         4},
        {"AppendRange of nothing", [&](CDoubles& a) { a.AppendRange(three, 0); }, {1, 2, 3}, 4},
        {"AppendRange of null", [](CDoubles& a) { a.AppendRange(nullptr, 3); }, {1, 2, 3}, 4},
        {"AppendRange of its own elements past the capacity",
         [](CDoubles& a) { a.AppendRange(a.GetData(), 3); },
         {1, 2, 3, 1, 2, 3},
         8},
        {"Append of itself",
         [](CDoubles& a) { a.Append(a); },
         {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3},
         12},
        {"Copy into the capacity keeps it",
         [&](CDoubles& a) { a.Copy(five); },
         {5, 6, 7, 8, 9},
         12},
        {"Reserve raises only the capacity",
         [](CDoubles& a) { a.Reserve(40); },
         {5, 6, 7, 8, 9},
         40},
        {"Reserve below the capacity does nothing",
         [](CDoubles& a) { a.Reserve(2); },
         {5, 6, 7, 8, 9},
         40},
        {"growing after Reserve appends zeros",
         [](CDoubles& a) { a.SetSize(7); },
         {5, 6, 7, 8, 9, 0, 0},
         40},
        {"Copy of nothing frees", [](CDoubles& a) { a.Copy(CDoubles()); }, {}, 0},
        {"Copy past the capacity: max(n, step 4)",
         [&](CDoubles& a) { a.Copy(five); },
         {5, 6, 7, 8, 9},
         5},
    };
    CDoubles a;
    for (const auto& s : steps) {
        s.op(a);
        EXPECT_EQ(Contents(a), s.contents) << s.what;
        EXPECT_EQ(a.GetAllocSize(), s.capacity) << s.what;
        EXPECT_EQ(a.GetUpperBound(), static_cast<int>(s.contents.size()) - 1) << s.what;
    }

    // The grow-by of an array a host grows itself still sets the step.
    CDoubles hosted;
    // Sets a grow-by of 100 while the array stays empty. The append of 3 then gets max(3, 0 + 100)
    // = 100 places.
    hosted.SetSize(0, 100);
    hosted.AppendRange(three, 3);
    EXPECT_EQ(hosted.GetAllocSize(), 100);

    // Elements that are not plain values are assigned one by one, from the moved block too.
    CStringArray strings;
    strings.Add("a");
    strings.Add("b");
    // Two strings become four, which just fills the first capacity of 4. The next append therefore
    // has to move the block while its source, "b", "a", "b", lies inside the old one.
    strings.AppendRange(strings.GetData(), 2);
    strings.AppendRange(strings.GetData() + 1, 3);
    const char* expected[] = {"a", "b", "a", "b", "b", "a", "b"};
    ASSERT_EQ(strings.GetSize(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(strings[i], expected[i]) << i;
    strings.Reserve(20);
    EXPECT_EQ(strings.GetAllocSize(), 20);
    EXPECT_EQ(strings[6], "b");
}

TEST(ArrayEditTest, InsertRemoveAppendAndSetAtGrow)
{
    CDoubles a;
    a.InsertAt(5, 1.0); // beyond the end: the array grows up to the index
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 0, 0, 0, 0, 1}));
    a.RemoveAt(0, 4);
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 1}));
    a.InsertAt(1, 7.0, 3);
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 7, 7, 7, 1}));
    a.RemoveAt(3, 99); // clamped to the elements present
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 7, 7}));
    // These five calls must change nothing: a negative index, an index equal to the size, a count
    // of zero, and the same negative index and zero count for insertion.
    a.RemoveAt(-1);
    a.RemoveAt(3);
    a.RemoveAt(0, 0);
    a.InsertAt(-1, 5.0);
    a.InsertAt(0, 5.0, 0);
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 7, 7}));

    CDoubles b;
    b.Add(8);
    b.Add(9);
    a.InsertAt(1, &b);
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 8, 9, 7, 7}));
    // The source is the array being enlarged and shifted, so its elements have to be read as they
    // were before the insertion.
    a.InsertAt(0, &a); // inserting an array into itself
    EXPECT_EQ(Contents(a), (std::vector<double>{0, 8, 9, 7, 7, 0, 8, 9, 7, 7}));
    // Append returns the index of the first element added, which is the old size, here 2.
    EXPECT_EQ(b.Append(b), 2);
    EXPECT_EQ(Contents(b), (std::vector<double>{8, 9, 8, 9}));
    // Writing at index 6 of a 4-element array fills indices 4 and 5 with zeros. A negative index,
    // as in the next call, is ignored.
    b.SetAtGrow(6, 1.0);
    EXPECT_EQ(Contents(b), (std::vector<double>{8, 9, 8, 9, 0, 0, 1}));
    b.SetAtGrow(-1, 2.0);
    EXPECT_EQ(b.GetSize(), 7);
    EXPECT_EQ(b.Add(3), 7);
    EXPECT_EQ(b.GetAt(7), 3.0);
    b.ElementAt(0) = 4;
    b.SetAt(1, 5);
    EXPECT_EQ(b[0] + b[1], 9.0);
}

TEST(ArrayEditTest, ElementsOfTheArrayItselfSurviveReallocation)
{
    // Non-trivial elements, so a dangling reference shows (under the sanitizer as well).
    CStringArray a;
    for (const char* s : {"zero", "one", "two", "three"})
        a.Add(s);
    // Size and capacity must both be 4 here, or the following Add would not reallocate and the
    // test would prove nothing.
    ASSERT_EQ(a.GetSize(), a.GetAllocSize());
    // Each argument refers to an element of the array being changed. Add moves the full block of 4
    // to a capacity of 8. InsertAt then fits in place but shifts the elements, so the slot of a[2]
    // would hold "one" instead of "two" if read too late. SetAtGrow writes index 9, past the
    // capacity, and moves the block again, leaving empty strings at 6 to 8.
    a.Add(a[0]);
    a.InsertAt(0, a[2]);
    a.SetAtGrow(a.GetSize() + 3, a[1]);
    const char* expected[] = {"two", "zero", "one", "two", "three", "zero", "", "", "", "zero"};
    ASSERT_EQ(a.GetSize(), 10);
    for (int i = 0; i < a.GetSize(); ++i)
        EXPECT_EQ(a[i], expected[i]) << i;
    a.RemoveAt(1, 8);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[1], "zero");
    a.SetSize(0);
    EXPECT_EQ(a.GetAllocSize(), 0);
}

TEST(ArrayFailureTest, EveryGrowingOperationLeavesTheArrayAsItWas)
{
    AllocationHookGuard guard;
    struct Case
    {
        const char* what;
        std::function<void(CDoubles&)> op;
    };
    CDoubles other;
    other.SetSize(50);
    // Each operation must need more than the 4 places the array starts with, otherwise no
    // allocation is refused and nothing is thrown. Reserve(5) is the smallest such request.
    const Case cases[] = {
        {"Add", [](CDoubles& a) { a.Add(9); }},
        {"SetSize", [](CDoubles& a) { a.SetSize(1000); }},
        {"SetAtGrow", [](CDoubles& a) { a.SetAtGrow(10, 1); }},
        {"InsertAt", [](CDoubles& a) { a.InsertAt(1, 5.0, 3); }},
        {"InsertAt beyond the end", [](CDoubles& a) { a.InsertAt(20, 5.0); }},
        {"InsertAt array", [&](CDoubles& a) { a.InsertAt(0, &other); }},
        {"Append", [&](CDoubles& a) { a.Append(other); }},
        {"Copy", [&](CDoubles& a) { a.Copy(other); }},
        {"AppendRange", [&](CDoubles& a) { a.AppendRange(other.GetData(), 50); }},
        {"AppendRange of itself", [](CDoubles& a) { a.AppendRange(a.GetData() + 1, 3); }},
        {"Reserve", [](CDoubles& a) { a.Reserve(5); }},
    };
    for (const auto& c : cases) {
        CDoubles a;
        a.SetSize(4, 0); // full: capacity 4
        for (int i = 0; i < 4; ++i)
            a[i] = i + 0.5;
        const double* data = a.GetData();
        // Armed only after the array is built and filled, so that the refusal hits the operation
        // under test and not the setup.
        vrk::core::FailNextAllocations(1);
        bool bThrown = false;
        try {
            c.op(a);
        } catch (CMemoryException* e) {
            bThrown = true;
            // The exception is caught by pointer, so the handler has to release it through Delete.
            e->Delete();
        }
        // Reset in each round, so a refusal that an operation did not use up cannot reach the
        // setup of the next case.
        vrk::core::ResetAllocationFailures();
        EXPECT_TRUE(bThrown) << c.what;
        EXPECT_EQ(a.GetSize(), 4) << c.what;
        EXPECT_EQ(a.GetAllocSize(), 4) << c.what;
        // The same address shows that the old block was kept, not replaced by an equal copy.
        EXPECT_EQ(a.GetData(), data) << c.what;
        EXPECT_EQ(Contents(a), (std::vector<double>{0.5, 1.5, 2.5, 3.5})) << c.what;
    }
}

TEST(ArrayFailureTest, FreeExtraThatCannotReallocateKeepsTheBlock)
{
    AllocationHookGuard guard;
    CDoubles a;
    a.SetSize(8);
    a.SetSize(3);
    a[2] = 2.5;
    const double* data = a.GetData();
    vrk::core::FailNextAllocations(1);
    bool bThrown = false;
    try {
        // Trimming from 8 places to 3 needs a new, smaller block. When that is refused the
        // exception reaches the caller, and the array keeps its old block with all 8 places.
        a.FreeExtra();
    } catch (CMemoryException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(a.GetData(), data);
    EXPECT_EQ(a.GetAllocSize(), 8);
    EXPECT_EQ(a[2], 2.5);
}

TEST(ArrayFailureTest, HookRefusesExactlyTheRequestedAllocations)
{
    AllocationHookGuard guard;
    // Lets one allocation through and refuses the next two. SetSize(4) uses the free one, the
    // requests for 16 and 24 fail, and 32 succeeds, so the count of 2 and the final size of 32 pin
    // both ends of the refused range.
    vrk::core::FailAllocationsAfter(1, 2);
    CDoubles a;
    a.SetSize(4);
    int nFailures = 0;
    for (int i = 0; i < 3; ++i) {
        try {
            a.SetSize(8 * (i + 2));
        } catch (CMemoryException* e) {
            ++nFailures;
            e->Delete();
        }
    }
    EXPECT_EQ(nFailures, 2);
    EXPECT_EQ(vrk::core::RefusedAllocations(), 2);
    EXPECT_EQ(a.GetSize(), 32);
}

TEST(CollectionsTest, DerivedArraysAndTheirClasses)
{
    CPtrArray ptrs;
    int x = 0;
    ptrs.Add(&x);
    // A null pointer is an ordinary element and counts towards the size.
    ptrs.Add(nullptr);
    EXPECT_EQ(ptrs[0], &x);
    EXPECT_EQ(ptrs.GetSize(), 2);
    EXPECT_TRUE(ptrs.IsKindOf(RUNTIME_CLASS(CPtrArray)));
    EXPECT_TRUE(ptrs.IsKindOf(RUNTIME_CLASS(CObject)));

    CDWordArray words;
    // The largest 32-bit value has to come back unchanged, without sign or narrowing trouble.
    words.Add(0xFFFFFFFFu);
    EXPECT_EQ(words[0], 0xFFFFFFFFu);
    EXPECT_STREQ(words.GetRuntimeClass()->m_lpszClassName, "CDWordArray");
    EXPECT_TRUE(words.IsSerializable());

    CStringArray strings;
    strings.Add(CString("a"));
    strings.Add("b");
    strings.SetAt(0, "c");
    EXPECT_EQ(strings[0] + strings[1], "cb");
    // Finding the class by its name requires that it is registered with the runtime class list,
    // not merely declared.
    EXPECT_NE(CRuntimeClass::FromName("CStringArray"), nullptr);
}

} // namespace
