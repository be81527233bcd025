// CMemFile: a file in memory, either growing in steps of nGrowBytes or over a caller's buffer.
// Reads stop at the end of the data and writes beyond a fixed buffer throw CMemoryException*,
// so nothing outside the buffer is ever touched. A gap left by seeking past the end and then
// writing reads as zeros.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/File.h>
#include <vrk07/platform/core/Types.h>

class VRK07_API CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty file that allocates its own buffer in steps of nGrowBytes (0 is taken as 1024).
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A file over the caller's buffer (not owned). With nGrowBytes 0 the file holds the whole
    // buffer (its length is nBufferSize) and cannot grow beyond it; otherwise the file starts
    // empty and, when it outgrows the buffer, moves to a block of its own, leaving the
    // caller's buffer as it was written so far.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Closes the current contents and uses the caller's buffer as the constructor above does.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller and leaves the file empty. A block the file allocated
    // itself must then be released with free(). May be null for a file that never held data.
    BYTE* Detach();

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // The buffer and its allocated size (for inspection; the data are the first GetLength bytes).
    const BYTE* GetBuffer() const { return m_lpBuffer; }
    UINT GetBufferSize() const { return m_nBufferSize; }

protected:
    // Makes room for at least dwNewLen bytes; throws CMemoryException* when it cannot.
    virtual void GrowFile(ULONGLONG dwNewLen);

    UINT m_nGrowBytes = 1024;
    ULONGLONG m_nPosition = 0;
    UINT m_nBufferSize = 0;
    UINT m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = FALSE; // the buffer is ours to free

private:
    void FreeBuffer();
};
