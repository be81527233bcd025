// Fixed-size allocation for objects that come by the hundred thousand (grid cells, short string
// buffers): every slot of an allocator has the same size, slots are carved from 64 KiB blocks
// mapped from the system, a freed slot is handed out again, and a block whose slots are all free
// goes back to the system (one empty block per allocator is kept against churn). An allocation
// costs its slot size and nothing more; malloc would add its chunk header and round up.
//
// Thread-safe: each allocator has its own lock. Allocators have constant initialisation and are
// never torn down, so statics of any translation unit may use them at any time.
#pragma once

#include <vrk07/platform/core/Api.h>

#include <atomic>
#include <cstddef>

namespace vrk::core {

class VRK07_API FixedAllocator
{
public:
    // Slot sizes are rounded up to a multiple of 8 (and to at least 8).
    explicit constexpr FixedAllocator(std::size_t nSlotSize) noexcept
        : m_nSlotSize(nSlotSize < 8 ? 8 : (nSlotSize + 7) & ~std::size_t{7})
    {
    }
    FixedAllocator(const FixedAllocator&) = delete;
    FixedAllocator& operator=(const FixedAllocator&) = delete;

    // One slot; throws std::bad_alloc when the system has no memory.
    void* Allocate();
    // Gives back a slot from this allocator (null is fine).
    void Free(void* p) noexcept;

    std::size_t SlotSize() const noexcept { return m_nSlotSize; }
    // The slot size of the allocator that handed out p (a slot of any FixedAllocator): read
    // from the slot's block, without the allocator's lock.
    static std::size_t SlotSizeOf(const void* p) noexcept;
    std::size_t SlotsInUse() const noexcept;
    // Blocks held from the system, the kept empty one included.
    std::size_t BlocksHeld() const noexcept;

    static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

private:
    struct Block;
    void Unlink(Block* b) noexcept;
    void PushPartial(Block* b) noexcept;
    Block* NewBlock();

    // A spin lock: the critical sections are a few pointer moves, and a mutex would cost more
    // than the allocation itself.
    class Lock
    {
    public:
        void lock() noexcept;
        void unlock() noexcept { m_bLocked.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> m_bLocked{false};
    };

    std::size_t m_nSlotSize;
    mutable Lock m_lock;
    Block* m_pPartial = nullptr; // blocks with a free slot
    Block* m_pSpare = nullptr;   // an empty block kept for the next allocation
    std::size_t m_nInUse = 0;
    std::size_t m_nBlocks = 0;
};

// Bytes of blocks all fixed allocators hold from the system now (memory figures add these to
// what malloc reports, since the blocks are mapped directly).
VRK07_API std::size_t FixedAllocatorBytes() noexcept;

// Buffers of up to kSmallBufferMax bytes from fixed allocators in classes of 8 bytes; the
// caller passes the same size to FreeSmall. Larger sizes go to the global operator new and delete.
inline constexpr std::size_t kSmallBufferMax = 256;
VRK07_API void* AllocateSmall(std::size_t nBytes);
VRK07_API void FreeSmall(void* p, std::size_t nBytes) noexcept;
// The bytes a request of nBytes actually receives (its class size).
VRK07_API std::size_t SmallGranted(std::size_t nBytes) noexcept;
// The class size of a buffer that AllocateSmall gave for a request of at most kSmallBufferMax
// bytes, from the buffer alone (so its owner need not keep it).
inline std::size_t SmallGrantedOf(const void* p) noexcept
{
    return FixedAllocator::SlotSizeOf(p);
}

} // namespace vrk::core
