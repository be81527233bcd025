// Cells have their own allocator: cells of exactly the cell's size share fixed slots, anything
// else (a derived cell with more data) must not be squeezed into one.
#include <vrk07/grid/CellObj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct WideCell : CCellObj
{
    WideCell(int row) : CCellObj(CRect(), "wide", row, 0)
    {
        std::memset(payload, 0x7E, sizeof payload);
    }
    unsigned char payload[4000];
};

struct SameSizeCell : CCellObj
{
    using CCellObj::CCellObj;
};
static_assert(sizeof(SameSizeCell) == sizeof(CCellObj));

TEST(CellAllocation, FreedCellsAreReusedAndOtherSizesGoElsewhere)
{
    CCellObj* first = new CCellObj(CRect(), "a", 0, 0);
    delete first;
    CCellObj* again = new CCellObj(CRect(), "b", 1, 1);
    EXPECT_EQ(again, first) << "the freed slot is handed out again";
    delete static_cast<CObject*>(again); // through the base, as the grid's list deletes

    // Interleaved plain and wide cells: a wide cell put into a cell slot would overwrite its
    // neighbours (and trip the address sanitizer).
    std::vector<CObject*> cells;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 1)
            cells.push_back(new WideCell(i));
        else if (i % 3 == 2)
            cells.push_back(new SameSizeCell(CRect(), "same", i, 0));
        else
            cells.push_back(new CCellObj(CRect(i, 0, i + 1, 1), "plain", i, 0));
    }
    for (int i = 0; i < 300; ++i) {
        auto* cell = static_cast<CCellObj*>(cells[static_cast<std::size_t>(i)]);
        EXPECT_EQ(cell->m_nRow, i);
        EXPECT_EQ(cell->m_strText, i % 3 == 1 ? "wide" : i % 3 == 2 ? "same" : "plain");
        if (i % 3 == 1) {
            EXPECT_EQ(static_cast<WideCell*>(cell)->payload[3999], 0x7E);
        }
    }
    for (CObject* p : cells)
        delete p;

    // Dynamic creation (archive loading) takes the same path.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CCellObj)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CCellObj)));
}

} // namespace
