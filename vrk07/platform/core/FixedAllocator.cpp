/*
 * Hands out equal slots from 64 KiB blocks and serves small buffers through 32 such allocators.
 * Allocate takes a slot from the first block in the partial list, falling back to the spare block
 * and then to a new mapping; Free finds the block by masking the slot's address. Full blocks are
 * in no list and return to it with their first freed slot. Each allocator's lists and counts
 * change under its own lock, while the total of mapped bytes is one atomic shared by all.
 */
#include <vrk07/platform/core/FixedAllocator.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define VRK07_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRK07_ASAN 1
#endif
#endif
#if defined(VRK07_ASAN)
#include <sanitizer/asan_interface.h>
#define VRK07_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VRK07_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// Without the sanitizer the arguments are still evaluated, which keeps them used, but nothing
// happens to the memory.
#define VRK07_POISON(p, n) ((void)(p), (void)(n))
#define VRK07_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vrk::core {

// A block starts with this header; its slots follow. Blocks are aligned to their size, so a
// slot finds its block by masking its address.
struct FixedAllocator::Block
{
    FixedAllocator* owner;
    Block* prev;
    Block* next;
    void* freeList;      // freed slots, each holding the next
    std::uint32_t used;  // slots handed out
    std::uint32_t fresh; // slots at the end never handed out yet
    std::uint32_t slots; // capacity
    std::uint32_t slotSize;
    // True only while linked from m_pPartial; full blocks and the spare have it false, which tells
    // Free whether to link or unlink.
    bool inPartial;

    char* First() { return reinterpret_cast<char*>(this) + kHeader; }
    static constexpr std::size_t kHeader = 64;
};

namespace {

std::atomic<std::size_t> g_mappedBytes{0};

// Returns n bytes aligned to n, or null on failure. The masks need n to be a power of two.
void* MapAligned(std::size_t n)
{
    // Most mappings come out aligned already; otherwise map twice the size and trim.
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    if ((reinterpret_cast<std::uintptr_t>(p) & (n - 1)) == 0)
        return p;
    munmap(p, n);
    p = mmap(nullptr, 2 * n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(p);
    // Twice the size surely contains an aligned run. With n 0x10000 and base 0x12000, aligned is
    // 0x20000; the 0xE000 bytes before it and the 0x2000 from 0x30000 on are unmapped.
    const std::uintptr_t aligned = (base + n - 1) & ~(n - 1);
    if (aligned > base)
        munmap(p, aligned - base);
    if (aligned + n < base + 2 * n)
        munmap(reinterpret_cast<void*>(aligned + n), base + 2 * n - (aligned + n));
    return reinterpret_cast<void*>(aligned);
}

void Unmap(void* p, std::size_t n) noexcept
{
    // The shadow of the range must be clean before someone else maps it.
    VRK07_UNPOISON(p, n);
    munmap(p, n);
}

} // namespace

void FixedAllocator::Lock::lock() noexcept
{
    for (int spins = 0; m_bLocked.exchange(true, std::memory_order_acquire);) {
        // Waiting only reads, so the waiters don't fight over the cache line; the exchange is
        // retried once the lock looks free.
        while (m_bLocked.load(std::memory_order_relaxed)) {
            // The holder may have been preempted: give way after a short while.
            if (++spins > 64)
                std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
            else
                __builtin_ia32_pause();
#endif
        }
    }
}

// Runs with the lock held. A failed mapping throws before any count changes.
FixedAllocator::Block* FixedAllocator::NewBlock()
{
    static_assert(sizeof(Block) <= Block::kHeader);
    void* mem = MapAligned(kBlockBytes);
    if (mem == nullptr)
        throw std::bad_alloc();
    g_mappedBytes.fetch_add(kBlockBytes, std::memory_order_relaxed);
    ++m_nBlocks;
    Block* b = static_cast<Block*>(mem);
    b->owner = this;
    b->prev = b->next = nullptr;
    b->freeList = nullptr;
    b->used = 0;
    // The division drops the remainder: 24-byte slots give 65472 / 24 = 2728, while 40-byte slots
    // give 1636 and leave 32 bytes unused.
    b->slots = static_cast<std::uint32_t>((kBlockBytes - Block::kHeader) / m_nSlotSize);
    b->fresh = b->slots;
    b->slotSize = static_cast<std::uint32_t>(m_nSlotSize);
    b->inPartial = false;
    VRK07_POISON(b->First(), kBlockBytes - Block::kHeader);
    return b;
}

// The block must be in the partial list: without a predecessor it is taken for the head, and
// m_pPartial is overwritten.
void FixedAllocator::Unlink(Block* b) noexcept
{
    if (b->prev != nullptr)
        b->prev->next = b->next;
    else
        m_pPartial = b->next;
    if (b->next != nullptr)
        b->next->prev = b->prev;
    b->prev = b->next = nullptr;
    b->inPartial = false;
}

void FixedAllocator::PushPartial(Block* b) noexcept
{
    b->prev = nullptr;
    b->next = m_pPartial;
    if (m_pPartial != nullptr)
        m_pPartial->prev = b;
    m_pPartial = b;
    b->inPartial = true;
}

void* FixedAllocator::Allocate()
{
    std::lock_guard<Lock> guard(m_lock);
    Block* b = m_pPartial;
    if (b == nullptr) {
        // The spare is used only when no partly filled block is left, which saves an unmapping and
        // a new mapping when use hovers around a block boundary.
        if (m_pSpare != nullptr) {
            b = m_pSpare;
            m_pSpare = nullptr;
        } else {
            b = NewBlock();
        }
        PushPartial(b);
    }
    void* p;
    if (b->freeList != nullptr) {
        p = b->freeList;
        // The link to the next free slot lies inside the poisoned slot, so it must be unpoisoned
        // before being read.
        VRK07_UNPOISON(p, m_nSlotSize);
        b->freeList = *static_cast<void**>(p);
    } else {
        // Fresh slots go out from the front: with 2728 slots of 24 bytes and fresh at 2726, the
        // index is 2 and the slot starts 64 + 48 = 112 bytes into the block.
        p = b->First() + static_cast<std::size_t>(b->slots - b->fresh) * m_nSlotSize;
        --b->fresh;
        VRK07_UNPOISON(p, m_nSlotSize);
    }
    ++b->used;
    ++m_nInUse;
    if (b->freeList == nullptr && b->fresh == 0)
        Unlink(b); // full
    return p;
}

void FixedAllocator::Free(void* p) noexcept
{
    if (p == nullptr)
        return;
    // Clearing the low 16 bits gives the block, so p must be a slot start from this very
    // allocator; nothing here checks it.
    Block* b = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
    std::lock_guard<Lock> guard(m_lock);
    *static_cast<void**>(p) = b->freeList;
    b->freeList = p;
    // Poisoned only after the link has been written into the slot.
    VRK07_POISON(p, m_nSlotSize);
    --b->used;
    --m_nInUse;
    if (b->used == 0) {
        // A block that holds a single slot goes straight from full to empty and was never
        // relinked, hence the test.
        if (b->inPartial)
            Unlink(b);
        // Back to a clean block, so that a kept block serves its slots in address order.
        b->freeList = nullptr;
        // All slots count as fresh again, so the old links are dropped. Their poisoning stays, as
        // each slot was poisoned when freed.
        b->fresh = b->slots;
        if (m_pSpare == nullptr) {
            m_pSpare = b;
        } else {
            --m_nBlocks;
            g_mappedBytes.fetch_sub(kBlockBytes, std::memory_order_relaxed);
            Unmap(b, kBlockBytes);
        }
    } else if (!b->inPartial) {
        // The block was full until now; at the head of the list it serves the next allocation.
        PushPartial(b);
    }
}

// p must be a slot still in use, since that keeps its block mapped while the header is read.
std::size_t FixedAllocator::SlotSizeOf(const void* p) noexcept
{
    // Set when the block was mapped and never changed: no lock needed.
    const auto* b =
        reinterpret_cast<const Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
    return b->slotSize;
}

std::size_t FixedAllocator::SlotsInUse() const noexcept
{
    std::lock_guard<Lock> guard(m_lock);
    return m_nInUse;
}

std::size_t FixedAllocator::BlocksHeld() const noexcept
{
    std::lock_guard<Lock> guard(m_lock);
    return m_nBlocks;
}

std::size_t FixedAllocatorBytes() noexcept
{
    return g_mappedBytes.load(std::memory_order_relaxed);
}

// ---- small buffers

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kClasses = kSmallBufferMax / kGranule;

template <std::size_t... I> struct SmallClasses
{
    // The pack gives slot sizes 8, 16 and so on up to 256. Allocators can't be copied, so each
    // element is built in place.
    FixedAllocator classes[sizeof...(I)] = {FixedAllocator((I + 1) * kGranule)...};
};

// Constant-initialised, never destroyed.
constinit SmallClasses<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                       22, 23, 24, 25, 26, 27, 28, 29, 30, 31>
    g_small;
// Changing kSmallBufferMax or kGranule so that the class count differs stops the build here, until
// the index list above is adapted.
static_assert(kClasses == 32);

std::size_t ClassOf(std::size_t nBytes) noexcept
{
    // Rounds up to a class: 8 bytes give 0, 9 give 1 and 256 give 31. Zero is caught first,
    // because nBytes - 1 would wrap around.
    return nBytes <= kGranule ? 0 : (nBytes - 1) / kGranule;
}

} // namespace

void* AllocateSmall(std::size_t nBytes)
{
    if (nBytes > kSmallBufferMax) {
        void* p = ::operator new(nBytes);
        return p;
    }
    return g_small.classes[ClassOf(nBytes)].Allocate();
}

void FreeSmall(void* p, std::size_t nBytes) noexcept
{
    if (p == nullptr)
        return;
    // The size alone decides where the buffer goes back, so a different size from the one
    // allocated would reach the wrong class or the wrong heap.
    if (nBytes > kSmallBufferMax) {
        ::operator delete(p);
        return;
    }
    g_small.classes[ClassOf(nBytes)].Free(p);
}

std::size_t SmallGranted(std::size_t nBytes) noexcept
{
    // A request of 20 bytes falls in class 2 and gets 24.
    return nBytes > kSmallBufferMax ? nBytes : (ClassOf(nBytes) + 1) * kGranule;
}

} // namespace vrk::core
