/*
 * Checks CObList, a doubly linked list of object pointers, by walking it in both directions and
 * comparing the result with a string. Each item carries one character, so Forward and Backward
 * turn the order of the list into text, and a broken link in either direction shows up as a
 * mismatch. Other tests arm allocation failures to see when the list asks for a node block and
 * what it looks like after a refusal. Armed failures outlast the call that sets them, so each such
 * test has to reset them.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/ObList.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CItem : public CObject
{
public:
    explicit CItem(char c) : m_c(c) {}
    char m_c;
};

// GetNext returns the element at pos and moves pos on, leaving it null after the tail, which ends
// the loop. A null element is written as '-'.
std::string Forward(const CObList& list)
{
    std::string s;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const CObject* p = list.GetNext(pos);
        s += p ? static_cast<const CItem*>(p)->m_c : '-';
    }
    return s;
}

std::string Backward(const CObList& list)
{
    std::string s;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
        const CObject* p = list.GetPrev(pos);
        s += p ? static_cast<const CItem*>(p)->m_c : '-';
    }
    return s;
}

// The list holds plain pointers and does not delete them, so the items can be ordinary members and
// one item may be in the list several times.
class ObListTest : public ::testing::Test
{
protected:
    CItem a{'a'}, b{'b'}, c{'c'}, d{'d'};
    CObList list;
};

TEST_F(ObListTest, AddInsertAndWalkBothWays)
{
    list.AddTail(&b);
    list.AddHead(&a);
    const POSITION pc = list.AddTail(&c);
    // The steps give b, ab, abc and then abdc, because d goes in front of the c that pc names.
    list.InsertBefore(pc, &d);
    EXPECT_EQ(Forward(list), "abdc");
    EXPECT_EQ(Backward(list), "cdba");
    // pc still names the same c after d was inserted next to it: abdc becomes abdca, and the c put
    // at the head makes it cabdca.
    list.InsertAfter(pc, &a);
    list.InsertBefore(list.GetHeadPosition(), &c);
    EXPECT_EQ(Forward(list), "cabdca");
    EXPECT_EQ(Backward(list), "acdbac");
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetHead(), &c);
    EXPECT_EQ(list.GetTail(), &a);
}

TEST_F(ObListTest, RemoveAtHeadMiddleAndTail)
{
    for (CItem* p : {&a, &b, &c, &d})
        list.AddTail(p);
    list.RemoveAt(list.Find(&b));
    EXPECT_EQ(Forward(list), "acd");
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(Forward(list), "c");
    EXPECT_EQ(Backward(list), "c");
    // Removing the only element has to clear both ends; a stale head or tail would break the
    // insertion that follows below.
    EXPECT_EQ(list.RemoveHead(), &c);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    list.AddTail(&d);
    EXPECT_EQ(list.RemoveTail(), &d);
    EXPECT_EQ(Forward(list), "");
}

TEST_F(ObListTest, FindAndFindIndex)
{
    for (CItem* p : {&a, &b, &a, &c})
        list.AddTail(p);
    const POSITION first = list.Find(&a);
    // The search begins behind the given position, not on it; otherwise it would return the first
    // a again.
    const POSITION second = list.Find(&a, first);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find(&a, second), nullptr);
    EXPECT_EQ(list.Find(&d), nullptr);
    EXPECT_EQ(list.FindIndex(0), first);
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), &c);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    list.SetAt(list.FindIndex(1), &d);
    EXPECT_EQ(Forward(list), "adac");
}

TEST_F(ObListTest, AddingAListToItselfDoublesIt)
{
    list.AddTail(&a);
    list.AddTail(&b);
    // Source and target are the same list, so the copy has to stop after the two original
    // elements; following the links to a growing tail would never end.
    list.AddTail(&list);
    EXPECT_EQ(Forward(list), "abab");
    list.AddHead(&list);
    EXPECT_EQ(Forward(list), "abababab");
    CObList other;
    other.AddTail(&c);
    list.AddHead(&other);
    EXPECT_EQ(list.GetHead(), &c);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ObListTest, NullPositionsAndEmptyListsAreHarmless)
{
    // GetNext and GetPrev move the position they are given, so the null has to be in a variable.
    POSITION pos = nullptr;
    EXPECT_EQ(list.GetNext(pos), nullptr);
    EXPECT_EQ(list.GetPrev(pos), nullptr);
    EXPECT_EQ(list.GetAt(nullptr), nullptr);
    EXPECT_EQ(list.GetHead(), nullptr);
    list.GetHead() = &a; // writing through the empty reference changes nothing
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    list.RemoveAt(nullptr);
    list.SetAt(nullptr, &a);
    const POSITION after = list.InsertAfter(nullptr, &a); // null: at the tail
    EXPECT_EQ(after, list.GetTailPosition());
    const POSITION before = list.InsertBefore(nullptr, &b); // null: at the head
    EXPECT_EQ(before, list.GetHeadPosition());
    EXPECT_EQ(Forward(list), "ba");
    list.GetAt(list.GetHeadPosition()) = &c; // references to real elements do write
    EXPECT_EQ(Forward(list), "ca");
}

TEST_F(ObListTest, AllocationFailureLeavesTheListUnchanged)
{
    // This list hides the one in the fixture.
    CObList list(1); // a block per node: every insertion needs a new one
    list.AddTail(&a);
    // Three refusals are armed, one for each way of inserting below.
    vrk::core::FailNextAllocations(3);
    int nFailures = 0;
    // The unary plus turns each lambda into a plain function pointer. Without it the three have
    // different types and cannot share one braced list.
    for (auto add :
         {+[](CObList&l, CObject*p) { l.AddTail(p); }, +[](CObList&l, CObject*p) { l.AddHead(p); },
          +[](CObList&l, CObject*p) { l.InsertAfter(l.GetHeadPosition(), p); }}) {
        try {
            add(list, &b);
        } catch (CMemoryException* e) {
            ++nFailures;
            // Exceptions arrive as pointers, and whoever catches one must release it with Delete.
            e->Delete();
        }
    }
    vrk::core::ResetAllocationFailures();
    EXPECT_EQ(nFailures, 3);
    EXPECT_EQ(Forward(list), "a");
    EXPECT_EQ(Backward(list), "a");
    EXPECT_EQ(list.GetCount(), 1);
}

} // namespace

namespace {

// Nodes come in blocks: churn reuses freed nodes without asking for memory, and an emptied
// list gives its blocks back (the next insertion needs a new one).
TEST(ObListBlockTest, ChurnReusesNodesAndAnEmptiedListGivesItsBlocksBack)
{
    // The vector owns the items and is declared before the list, so they outlive the pointers in
    // it.
    std::vector<std::unique_ptr<CItem>> items;
    for (char ch = 'a'; ch <= 'z'; ++ch)
        items.push_back(std::make_unique<CItem>(ch));
    CObList list(4);
    std::string model;
    for (int i = 0; i < 10; ++i) {
        list.AddTail(items[i].get());
        model += items[i]->m_c;
    }

    vrk::core::FailNextAllocations(1 << 30); // any new block would now fail
    unsigned seed = 12345;
    // A fixed seed makes every run the same. The unsigned arithmetic may wrap, and the shift drops
    // the low bits, which vary least in a generator of this kind.
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 100000; ++round) {
        const int at = static_cast<int>(next(static_cast<unsigned>(model.size())));
        // Removing comes before inserting, so the length goes from 10 to 9 and back, and a freed
        // node is there for each insertion.
        list.RemoveAt(list.FindIndex(at));
        model.erase(static_cast<std::size_t>(at), 1);
        CItem* item = items[next(26)].get();
        // Drawn after the removal, so it lies between 0 and 8 and names an existing element;
        // FindIndex does not return null below.
        const int where = static_cast<int>(next(static_cast<unsigned>(model.size())));
        switch (round % 4) {
        case 0:
            list.InsertBefore(list.FindIndex(where), item);
            model.insert(static_cast<std::size_t>(where), 1, item->m_c);
            break;
        case 1:
            list.InsertAfter(list.FindIndex(where), item);
            // Behind element number where is index where + 1 in the string, so where = 8 appends
            // to the nine characters.
            model.insert(static_cast<std::size_t>(where) + 1, 1, item->m_c);
            break;
        case 2:
            list.AddHead(item);
            model.insert(model.begin(), item->m_c);
            break;
        default:
            list.AddTail(item);
            model += item->m_c;
            break;
        }
    }
    // Zero refusals means that none of the 100000 rounds asked for a new block.
    EXPECT_EQ(vrk::core::RefusedAllocations(), 0);
    vrk::core::ResetAllocationFailures();
    EXPECT_EQ(Forward(list), model);
    EXPECT_EQ(Backward(list), std::string(model.rbegin(), model.rend()));
    EXPECT_EQ(list.GetCount(), 10);

    // Arms a single failure, so AddTail throws only if it has to get a block. The reset runs in
    // both cases, since an insertion that reused a node would leave the failure armed for later
    // code. The list must also still be empty after the refusal.
    auto nextInsertionNeedsABlock = [&] {
        vrk::core::FailNextAllocations(1);
        bool bFailed = false;
        try {
            list.AddTail(items[0].get());
        } catch (CMemoryException* e) {
            e->Delete();
            bFailed = true;
        }
        vrk::core::ResetAllocationFailures();
        return bFailed && list.IsEmpty();
    };
    while (!list.IsEmpty())
        list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(nextInsertionNeedsABlock()) << "emptied by RemoveAt";

    for (int i = 0; i < 9; ++i)
        list.AddHead(items[i].get());
    list.RemoveAll();
    EXPECT_TRUE(nextInsertionNeedsABlock()) << "emptied by RemoveAll";
    list.AddTail(items[1].get());
    EXPECT_EQ(Forward(list), "b");
}

} // namespace
