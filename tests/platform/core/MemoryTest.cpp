#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Memory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeeps = false;
#else
constexpr bool kKeeps = true;
#endif
#else
constexpr bool kKeeps = true;
#endif

constexpr std::size_t kLarge = std::size_t{4} << 20;

struct KeptBlocksGuard
{
    KeptBlocksGuard() { vrk::core::ReleaseKeptBlocks(); }
    ~KeptBlocksGuard()
    {
        vrk::core::ResetAllocationFailures();
        vrk::core::ReleaseKeptBlocks();
    }
};

TEST(KeptBlocksTest, ALargeBlockComesBackToARequestOfItsSize)
{
    if (!kKeeps) {
        GTEST_SKIP() << "sanitizer builds release every block at once";
    }
    KeptBlocksGuard guard;
    void* p = vrk::core::AllocateBlock(kLarge);
    vrk::core::FreeBlock(p);
    void* q = vrk::core::AllocateBlock(kLarge - 4096);
    EXPECT_EQ(q, p);
    vrk::core::FreeBlock(q);
    // Far smaller requests get a block of their own; the kept one is not wasted on them.
    void* r = vrk::core::AllocateBlock(kLarge / 2);
    EXPECT_NE(r, p);
    vrk::core::FreeBlock(r);
}

// An idle loop learns how long until the kept block is due back, and nothing once it is gone.
TEST(KeptBlocksTest, ReleaseExpiredBlocksTellsWhenTheNextIsDue)
{
    KeptBlocksGuard guard;
    EXPECT_EQ(vrk::core::ReleaseExpiredBlocks(), -1);
    vrk::core::FreeBlock(vrk::core::AllocateBlock(kLarge));
    const int due = vrk::core::ReleaseExpiredBlocks();
    if (kKeeps) {
        EXPECT_GT(due, 0);
        EXPECT_LE(due, 10001);
    } else {
        EXPECT_EQ(due, -1);
    }
    vrk::core::ReleaseKeptBlocks();
    EXPECT_EQ(vrk::core::ReleaseExpiredBlocks(), -1);
}

TEST(KeptBlocksTest, TheFailureHookStillRefusesAKeptSize)
{
    KeptBlocksGuard guard;
    vrk::core::FreeBlock(vrk::core::AllocateBlock(kLarge));
    vrk::core::FailNextAllocations(1);
    bool thrown = false;
    try {
        vrk::core::AllocateBlock(kLarge);
    } catch (CMemoryException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(vrk::core::RefusedAllocations(), 1);
}

// A block handed out again holds what its last owner left; arrays must not rely on fresh
// pages being zero.
TEST(KeptBlocksTest, ArraysGrownIntoAKeptBlockStartAtZero)
{
    KeptBlocksGuard guard;
    const int n = static_cast<int>(kLarge / sizeof(double));
    {
        CArray<double, double> a;
        a.SetSize(n);
        for (int i = 0; i < n; ++i) {
            a[i] = 7.0;
        }
    }
    CArray<double, double> b;
    b.SetSize(n);
    int nonZero = 0;
    for (int i = 0; i < n; ++i) {
        nonZero += b[i] != 0.0 ? 1 : 0;
    }
    EXPECT_EQ(nonZero, 0);
}

// Threads taking and returning blocks of a few sizes at once: no block is ever held by two
// owners (each fills its block with its own mark and finds it intact before releasing).
TEST(KeptBlocksTest, NoBlockGoesToTwoOwners)
{
    KeptBlocksGuard guard;
    std::atomic<int> broken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &broken] {
            for (int round = 0; round < 40; ++round) {
                const std::size_t size = (std::size_t{1} << 20) * (1 + (round + t) % 3);
                auto* p = static_cast<std::uint32_t*>(vrk::core::AllocateBlock(size));
                const std::uint32_t mark = static_cast<std::uint32_t>(t * 1000 + round);
                const std::size_t words = size / sizeof(std::uint32_t);
                for (std::size_t i = 0; i < words; i += 1024) {
                    p[i] = mark;
                }
                std::this_thread::yield();
                for (std::size_t i = 0; i < words; i += 1024) {
                    if (p[i] != mark) {
                        ++broken;
                        break;
                    }
                }
                vrk::core::FreeBlock(p);
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
    EXPECT_EQ(broken.load(), 0);
}

} // namespace
