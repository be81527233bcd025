/*
 * Keeps a file's contents in one memory block, either its own or one lent by the caller, with
 * m_bAutoDelete recording which. Write and SetLength call GrowFile when the capacity is too small,
 * and growing a lent buffer moves the data to an owned block. The data length stays within the
 * capacity, but the position may lie beyond both until a write fills the gap.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/Memory.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
constexpr ULONGLONG kMaxFile = 0xFFFFFFFFu; // lengths are UINT
}

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes == 0 ? 1024 : nGrowBytes)
{
    // Set before any buffer exists, so the first growth takes the ReallocateBlock path with a null
    // block.
    m_bAutoDelete = TRUE;
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    FreeBuffer();
}

void CMemFile::FreeBuffer()
{
    // Only an owned block is released. The ownership flag and the growth step stay as they were,
    // and callers that need others set them afterwards.
    if (m_bAutoDelete)
        vrk::core::FreeBlock(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    FreeBuffer();
    if (lpBuffer == nullptr)
        nBufferSize = 0;
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    m_nGrowBytes = nGrowBytes;
    // A lent buffer of 256 bytes reads as a 256-byte file with step 0, but as an empty one with
    // any other step.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

// The sizes are reset too, so a caller who needs the length must ask for it before detaching.
BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    // A step of 0 would forbid growth, and the now empty file could never be written again.
    if (m_nGrowBytes == 0)
        m_nGrowBytes = 1024;
    return p;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = 0;
    if (nFrom == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    else if (nFrom != begin)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    // Compute without signed overflow.
    const bool bOverflow = (lOff > 0 && base > INT64_MAX - lOff);
    // The base is never negative, so only a positive offset can overflow; the position then stops
    // at INT64_MAX.
    const LONGLONG pos = bOverflow ? INT64_MAX : base + lOff;
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<ULONGLONG>(pos);
    return m_nPosition;
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

// Virtual: an override must update m_lpBuffer and m_nBufferSize, which Write and SetLength use
// right after the call.
void CMemFile::GrowFile(ULONGLONG dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0 || dwNewLen > kMaxFile)
        AfxThrowMemoryException();
    ULONGLONG nNew = m_nBufferSize;
    if (nNew < dwNewLen) {
        // Rounds up to whole steps: from 1024 to at least 3000 bytes with step 1024 takes 2 steps
        // and gives 3072.
        const ULONGLONG steps = (dwNewLen - nNew + m_nGrowBytes - 1) / m_nGrowBytes;
        nNew += steps * m_nGrowBytes;
    }
    // The cap still leaves room for dwNewLen, which was checked against the same limit.
    if (nNew > kMaxFile)
        nNew = kMaxFile;
    BYTE* pNew;
    if (m_bAutoDelete) {
        pNew = static_cast<BYTE*>(
            vrk::core::ReallocateBlock(m_lpBuffer, static_cast<std::size_t>(nNew)));
    } else {
        // The caller's buffer is not ours to resize: move to a block of our own.
        pNew = static_cast<BYTE*>(vrk::core::AllocateBlock(static_cast<std::size_t>(nNew)));
        // Copies only the data, not the spare capacity; an empty file may have a null buffer,
        // which memcpy must not be given.
        if (m_nFileSize > 0)
            std::memcpy(pNew, m_lpBuffer, m_nFileSize);
        m_bAutoDelete = TRUE;
    }
    m_lpBuffer = pNew;
    m_nBufferSize = static_cast<UINT>(nNew);
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > kMaxFile)
        AfxThrowMemoryException();
    if (dwNewLen > m_nBufferSize)
        GrowFile(dwNewLen);
    // Bytes past the old end may be left from before a shrink, so they are cleared here.
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<std::size_t>(dwNewLen - m_nFileSize));
    // Shrinking pulls the position back to the new end but keeps the buffer at its size.
    if (dwNewLen < m_nPosition)
        m_nPosition = dwNewLen;
    m_nFileSize = static_cast<UINT>(dwNewLen);
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    // Can't wrap, since a position at or past the end has already returned 0.
    const ULONGLONG left = m_nFileSize - m_nPosition;
    const UINT n = left < nCount ? static_cast<UINT>(left) : nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    // Seek keeps the position within INT64_MAX, so adding a 32-bit count can't wrap the unsigned
    // sum.
    const ULONGLONG nEnd = m_nPosition + nCount;
    if (m_nPosition > kMaxFile || nEnd > kMaxFile)
        AfxThrowMemoryException();
    if (nEnd > m_nBufferSize)
        GrowFile(nEnd);
    // With length 10 and position 15, bytes 10 to 14 are zeroed; writing 5 bytes then makes the
    // length 20.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0,
                    static_cast<std::size_t>(m_nPosition - m_nFileSize));
    // The source may overlap the target, for example when lpBuf points into the attached buffer,
    // which memcpy wouldn't allow.
    std::memmove(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    // Overwriting bytes in the middle leaves the length alone.
    if (nEnd > m_nFileSize)
        m_nFileSize = static_cast<UINT>(nEnd);
}

void CMemFile::Flush() {}

// Closing discards the contents; to keep an owned block, call Detach first.
void CMemFile::Close()
{
    FreeBuffer();
}

void CMemFile::Abort()
{
    FreeBuffer();
}
