#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Memory.h>

#include <cstdint>
#include <cstdlib>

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

} // namespace

void* AllocateBlock(std::size_t nBytes)
{
    if (HookRefuses())
        AfxThrowMemoryException();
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
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)nBytes;
#endif
}

void FreeBlock(void* pBlock) noexcept
{
    std::free(pBlock);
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
