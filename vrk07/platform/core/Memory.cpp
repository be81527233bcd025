#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Memory.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vrk::core {
namespace {

int g_nOkBeforeFailure = 0;
int g_nFailuresLeft = 0;
int g_nRefused = 0;

// True when the test hook refuses this allocation.
bool HookRefuses()
{
    if (g_nFailuresLeft <= 0)
        return false;
    if (g_nOkBeforeFailure > 0) {
        --g_nOkBeforeFailure;
        return false;
    }
    --g_nFailuresLeft;
    ++g_nRefused;
    return true;
}

// Large blocks kept after their release for the next request of about their size.
//
// A block of hundreds of kilobytes or more comes straight from the system, and each of its fresh
// pages costs a fault and a clearing on first touch: more than the copy that fills the block
// (several microseconds a page on virtual machines). A host that draws one chart after another asks
// for the same sizes each time, so a released large block is kept and handed out again to a
// request it fits closely. A block is kept for kKeepSeconds at most (checked whenever a large
// block is asked for or released), a large request that fits none of the kept blocks releases
// all of them first (so keeping never adds to what a new size needs), and the kept total is
// bounded. (Marking the kept pages free to the system with MADV_FREE was tried: it costs
// almost as much on the next use as the faults it spares.)
//
// Sanitizer builds keep nothing: a kept block would hide a use after its release.
#if defined(__SANITIZE_ADDRESS__)
#define VRK07_KEEP_LARGE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRK07_KEEP_LARGE_BLOCKS 0
#endif
#endif
#ifndef VRK07_KEEP_LARGE_BLOCKS
#define VRK07_KEEP_LARGE_BLOCKS 1
#endif

class KeptBlocks
{
public:
    static constexpr std::size_t kLarge = std::size_t{1} << 18;
    static constexpr std::size_t kMaxTotal = std::size_t{1} << 28;
    static constexpr int kSlots = 32;
    static constexpr int kKeepSeconds = 10;

    // A kept block of at least nBytes and at most an eighth more, or null.
    void* Take(std::size_t nBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        ReleaseOld(now);
        int best = -1;
        for (int i = 0; i < m_count; ++i) {
            const std::size_t size = m_slots[i].size;
            if (size >= nBytes && size - nBytes <= nBytes / 8 &&
                (best < 0 || size < m_slots[best].size))
                best = i;
        }
        if (best < 0) {
            ReleaseAll();
            return nullptr;
        }
        void* p = m_slots[best].p;
        m_total -= m_slots[best].size;
        m_slots[best] = m_slots[--m_count];
        return p;
    }

    // Keeps p (of usable size nBytes) instead of releasing it; false when it cannot be kept.
    bool Keep(void* p, std::size_t nBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        ReleaseOld(now);
        if (nBytes > kMaxTotal)
            return false;
        while (m_count > 0 && (m_count == kSlots || m_total + nBytes > kMaxTotal))
            ReleaseSlot(Oldest());
        m_slots[m_count++] = Slot{p, nBytes, now};
        m_total += nBytes;
        return true;
    }

    // Milliseconds until the oldest kept block's time is up (after releasing those whose time
    // is up already), -1 with none kept.
    int ReleaseExpired()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        ReleaseOld(now);
        if (m_count == 0)
            return -1;
        const Clock::duration left =
            m_slots[Oldest()].since + std::chrono::seconds(kKeepSeconds) - now;
        // One millisecond past the limit, since a block is released only once it is over it.
        return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()) + 1;
    }

    void ReleaseAllNow()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ReleaseAll();
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Slot
    {
        void* p;
        std::size_t size;
        Clock::time_point since;
    };

    int Oldest() const
    {
        int oldest = 0;
        for (int i = 1; i < m_count; ++i) {
            if (m_slots[i].since < m_slots[oldest].since)
                oldest = i;
        }
        return oldest;
    }

    void ReleaseSlot(int i)
    {
        std::free(m_slots[i].p);
        m_total -= m_slots[i].size;
        m_slots[i] = m_slots[--m_count];
    }

    void ReleaseOld(Clock::time_point now)
    {
        for (int i = m_count - 1; i >= 0; --i) {
            if (now - m_slots[i].since > std::chrono::seconds(kKeepSeconds))
                ReleaseSlot(i);
        }
    }

    void ReleaseAll()
    {
        while (m_count > 0)
            ReleaseSlot(m_count - 1);
    }

    std::mutex m_mutex;
    Slot m_slots[kSlots] = {};
    int m_count = 0;
    std::size_t m_total = 0;
};

// Never destroyed: blocks may be released while other statics are torn down.
KeptBlocks& Kept()
{
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

} // namespace

void* AllocateBlock(std::size_t nBytes)
{
    if (HookRefuses())
        AfxThrowMemoryException();
    if (VRK07_KEEP_LARGE_BLOCKS && nBytes >= KeptBlocks::kLarge) {
        if (void* kept = Kept().Take(nBytes))
            return kept;
    }
    void* p = std::malloc(nBytes == 0 ? 1 : nBytes);
    if (p == nullptr)
        AfxThrowMemoryException();
    return p;
}

void* ReallocateBlock(void* pBlock, std::size_t nBytes)
{
    if (pBlock == nullptr)
        return AllocateBlock(nBytes);
    if (HookRefuses())
        AfxThrowMemoryException();
    void* p = std::realloc(pBlock, nBytes == 0 ? 1 : nBytes);
    if (p == nullptr)
        AfxThrowMemoryException();
    return p;
}

void PrepareForWrite(void* p, std::size_t nBytes) noexcept
{
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kWorthIt = std::size_t{1} << 20;
    if (p == nullptr || nBytes < kWorthIt)
        return;
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + nBytes) & ~(page - 1);
    if (end <= begin)
        return;
    // A block handed out again is present already; asking again would walk its pages for
    // nothing. Its last page tells: a fresh block has touched only its first.
    unsigned char present = 0;
    if (mincore(reinterpret_cast<void*>(end - page), page, &present) == 0 && (present & 1) != 0)
        return;
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)nBytes;
#endif
}

void FreeBlock(void* pBlock) noexcept
{
    if (VRK07_KEEP_LARGE_BLOCKS && pBlock != nullptr) {
        const std::size_t size = malloc_usable_size(pBlock);
        if (size >= KeptBlocks::kLarge && Kept().Keep(pBlock, size))
            return;
    }
    std::free(pBlock);
}

int ReleaseExpiredBlocks() noexcept
{
#if VRK07_KEEP_LARGE_BLOCKS
    return Kept().ReleaseExpired();
#else
    return -1;
#endif
}

void ReleaseKeptBlocks() noexcept
{
    if (VRK07_KEEP_LARGE_BLOCKS)
        Kept().ReleaseAllNow();
}

void FailAllocationsAfter(int nOk, int nFail)
{
    g_nOkBeforeFailure = nOk < 0 ? 0 : nOk;
    g_nFailuresLeft = nFail < 0 ? 0 : nFail;
    g_nRefused = 0;
}

void FailNextAllocations(int nFail)
{
    FailAllocationsAfter(0, nFail);
}

void ResetAllocationFailures()
{
    FailAllocationsAfter(0, 0);
}

int RefusedAllocations()
{
    return g_nRefused;
}

} // namespace vrk::core
