/*
 * Checks the fixed-size slot allocator and the small-buffer functions beside it. One test fills
 * several blocks with marked slots, then watches the block and byte counters fall back as the
 * slots are freed. Another runs two threads on one allocator and looks for foreign marks, and the
 * last walks the size classes.
 */
#include <vrk07/platform/core/FixedAllocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using vrk::core::FixedAllocator;

TEST(FixedAllocatorTest, FreedSlotsAreReusedAndEmptyBlocksGoBack)
{
    static FixedAllocator alloc(100); // rounded up to 104
    EXPECT_EQ(alloc.SlotSize(), 104u);
    // 64 bytes of the block are left out of the division, so 3 * perBlock + 1 allocations fill
    // three blocks and need one slot of a fourth.
    const std::size_t perBlock = (FixedAllocator::kBlockBytes - 64) / 104;
    const std::size_t bytesBefore = vrk::core::FixedAllocatorBytes();

    std::vector<void*> slots;
    for (std::size_t i = 0; i < 3 * perBlock + 1; ++i) {
        slots.push_back(alloc.Allocate());
        std::memset(slots.back(), static_cast<int>(i & 0xFF), 104);
    }
    EXPECT_EQ(alloc.BlocksHeld(), 4u);
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(*static_cast<unsigned char*>(slots[i]), i & 0xFF) << "slots overlap";

    void* reused = slots[5];
    alloc.Free(reused);
    // The slot freed last is handed out next, so the list still holds live pointers and the loop
    // below may free each of them once.
    EXPECT_EQ(alloc.Allocate(), reused);

    for (void* p : slots)
        alloc.Free(p);
    EXPECT_EQ(alloc.SlotsInUse(), 0u);
    EXPECT_EQ(alloc.BlocksHeld(), 1u) << "one empty block is kept, the others go back";
    EXPECT_EQ(vrk::core::FixedAllocatorBytes(), bytesBefore + FixedAllocator::kBlockBytes);

    // Churn on the kept block asks the system for nothing more.
    for (int i = 0; i < 100000; ++i)
        alloc.Free(alloc.Allocate());
    EXPECT_EQ(alloc.BlocksHeld(), 1u);
}

TEST(FixedAllocatorTest, TwoThreadsNeverGetTheSameSlot)
{
    static FixedAllocator alloc(24);
    // The allocator is static, so the lambda reaches it without a capture and both threads share
    // it.
    auto work = [](std::uintptr_t tag) {
        std::vector<std::uintptr_t*> mine;
        bool ok = true;
        for (int round = 0; round < 50000; ++round) {
            auto* p = static_cast<std::uintptr_t*>(alloc.Allocate());
            p[0] = tag;
            p[1] = static_cast<std::uintptr_t>(round);
            mine.push_back(p);
            if (mine.size() > 3000) {
                // At 3001 held slots the oldest 1500 go back, leaving 1501, so slots keep moving
                // between the threads.
                for (std::size_t i = 0; i < 1500; ++i) {
                    // The mark is read before Free, since afterwards the other thread may own the
                    // slot.
                    ok = ok && mine[i][0] == tag;
                    alloc.Free(mine[i]);
                }
                mine.erase(mine.begin(), mine.begin() + 1500);
            }
        }
        for (std::uintptr_t* p : mine) {
            ok = ok && p[0] == tag;
            alloc.Free(p);
        }
        return ok;
    };
    bool ok1 = false, ok2 = false;
    std::thread t1([&] { ok1 = work(1); });
    std::thread t2([&] { ok2 = work(2); });
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    EXPECT_EQ(alloc.SlotsInUse(), 0u);
}

TEST(FixedAllocatorTest, SmallBufferClasses)
{
    const struct
    {
        // Up to 256 a request rounds up to a multiple of 8 (9 gives 16); 257 is granted as asked.
        std::size_t request, granted;
    } cases[] = {{1, 8}, {8, 8}, {9, 16}, {20, 24}, {21, 24}, {256, 256}, {257, 257}};
    for (const auto& c : cases) {
        EXPECT_EQ(vrk::core::SmallGranted(c.request), c.granted) << c.request;
        void* p = vrk::core::AllocateSmall(c.request);
        std::memset(p, 0x5A, c.granted);
        // The size given back is the one requested, not the one granted.
        vrk::core::FreeSmall(p, c.request);
    }
}

} // namespace
