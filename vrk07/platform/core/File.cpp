/*
 * Wraps one C library stream in the CFile interface and turns stream failures into CFileException.
 * Open chooses the fopen mode, and the other methods work on m_pStream, whose null value means
 * closed. Read and Write both pass through SwitchTransfer, which keeps the stream's rule for
 * changing direction. After Close, position and length read as 0, while seeking, resizing and
 * non-empty transfers throw.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/File.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // Open reports through this local record, whose fields are handed over one by one, so nothing
    // refers to it once the constructor has thrown.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening drops the previous stream first, so even a failed Open leaves the object closed.
    // m_strFileName changes only on success.
    Abort();
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        if (pError != nullptr) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ENOENT;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    const UINT access = nOpenFlags & 3;
    const bool bCreate = (nOpenFlags & modeCreate) != 0;
    // With modeCreate and modeWrite (0x1001) the file is emptied through "wb"; adding
    // modeNoTruncate (0x3001) leads to the "r+b" branch, which keeps the contents.
    const bool bTruncate = bCreate && (nOpenFlags & modeNoTruncate) == 0;
    const char* mode = "rb";
    if (access == modeRead) {
        mode = "rb";
    } else if (bTruncate) {
        mode = access == modeWrite ? "wb" : "w+b";
    } else {
        // Open for writing without truncating; create the file first when asked to.
        if (bCreate) {
            // Append mode creates a missing file and leaves an existing one intact. It isn't kept
            // for the real stream, because it would send every write to the end regardless of
            // Seek. The open below decides success.
            std::FILE* f = std::fopen(lpszFileName, "ab");
            if (f != nullptr)
                std::fclose(f);
        }
        mode = "r+b";
    }
    m_pStream = std::fopen(lpszFileName, mode);
    if (m_pStream == nullptr) {
        if (pError != nullptr) {
            pError->m_lOsError = errno;
            pError->m_cause = CFileException::OsErrorToException(errno);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_strFileName = lpszFileName;
    m_bWritable = access != modeRead;
    m_lastTransfer = LastTransfer::None;
    return TRUE;
}

ULONGLONG CFile::GetPosition() const
{
    if (m_pStream == nullptr)
        return 0;
    const long pos = std::ftell(m_pStream);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // A value of nFrom other than current or end counts as begin.
    const int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    if (std::fseek(m_pStream, static_cast<long>(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    // The fseek above already allows either direction next, so SwitchTransfer need not add its
    // own.
    m_lastTransfer = LastTransfer::None;
    return GetPosition();
}

ULONGLONG CFile::GetLength() const
{
    if (m_pStream == nullptr)
        return 0;
    // fstat sees only what reached the system; bytes still in the stream's buffer would be missing
    // from the size.
    if (m_bWritable)
        std::fflush(m_pStream);
    struct stat st;
    if (fstat(fileno(m_pStream), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Buffered bytes must go out first, or a later flush could write them past the new end and
    // lengthen the file again. The stream position isn't moved.
    std::fflush(m_pStream);
    if (ftruncate(fileno(m_pStream), static_cast<off_t>(dwNewLen)) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

void CFile::SwitchTransfer(LastTransfer next)
{
    // A seek by zero keeps the position but meets the C rule for update streams, where a read and
    // a write may not follow each other directly.
    if (m_lastTransfer != LastTransfer::None && m_lastTransfer != next)
        std::fseek(m_pStream, 0, SEEK_CUR);
    m_lastTransfer = next;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (m_pStream == nullptr || lpBuf == nullptr)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    SwitchTransfer(LastTransfer::Read);
    const std::size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
    // A short count alone may just be the end of the file; only ferror makes it a failure.
    if (n < nCount && std::ferror(m_pStream))
        AfxThrowFileException(CFileException::hardIO, errno, m_strFileName);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (m_pStream == nullptr || lpBuf == nullptr)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    SwitchTransfer(LastTransfer::Write);
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

void CFile::Flush()
{
    if (m_pStream != nullptr && std::fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

void CFile::Close()
{
    if (m_pStream == nullptr)
        return;
    std::FILE* f = m_pStream;
    // Cleared before fclose, which ends the stream even when it fails, so a throw leaves the file
    // closed and the destructor won't close it twice.
    m_pStream = nullptr;
    if (std::fclose(f) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

void CFile::Abort()
{
    if (m_pStream != nullptr) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
}
