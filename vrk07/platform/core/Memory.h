// Raw blocks for the collections and memory files, and the allocation-failure test hook.
#pragma once

#include <vrk07/platform/core/Api.h>

#include <cstddef>

namespace vrk::core {

// Allocates nBytes with malloc (so a block handed to a caller, such as CMemFile::Detach, can be
// released with free). Throws CMemoryException* when the system has no memory or when the test
// hook below says so. nBytes 0 gives a valid one-byte block.
VRK07_API void* AllocateBlock(std::size_t nBytes);
// Grows or shrinks a block allocated above, keeping its contents; on failure throws
// CMemoryException* and the old block is left as it was.
VRK07_API void* ReallocateBlock(void* pBlock, std::size_t nBytes);
// Makes the pages of [p, p + nBytes) of a block allocated above present and writable before
// a large copy fills them: the system then maps them in one pass instead of one fault per
// page, which costs more than the copy itself on fresh memory. Small ranges and systems
// without the request are left alone; the contents do not change.
void PrepareForWrite(void* p, std::size_t nBytes) noexcept;
// Releases a block allocated above (null is fine). Blocks of 256 KB or more are kept for
// a few seconds and handed out again to a request of about their size, since fresh pages cost
// more to fault in than to fill; the system may take their pages back meanwhile.
VRK07_API void FreeBlock(void* pBlock) noexcept;
// Releases every block kept by FreeBlock now (for a host that wants the memory back at once).
VRK07_API void ReleaseKeptBlocks() noexcept;
// Releases the kept blocks whose time is up and answers the milliseconds until the next one's
// time is up, or -1 when none is kept. Message loops call it before they wait, so that an idle
// program hands its kept memory back after a few seconds rather than at its next allocation.
VRK07_API int ReleaseExpiredBlocks() noexcept;

// Test hook: after nOk further successful allocations through AllocateBlock/ReallocateBlock,
// the next nFail ones fail as if memory were exhausted; after that allocation works again.
// FailNextAllocations(n) is FailAllocationsAfter(0, n). ResetAllocationFailures() cancels.
// CArray and the arrays derived from it, CObList and CMemFile allocate through this path;
// CString does not.
VRK07_API void FailAllocationsAfter(int nOk, int nFail);
VRK07_API void FailNextAllocations(int nFail);
VRK07_API void ResetAllocationFailures();
// Number of allocations refused by the hook since the last reset (to check a path was taken).
VRK07_API int RefusedAllocations();

} // namespace vrk::core
