// CFile: the file interface the archive works on, with a small disk implementation over the
// C library's streams. Errors of the disk file throw CFileException*.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

#include <cstdio>

class CFileException;

class VRK07_API CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    CFile() = default;
    // Opens the file; throws CFileException* when it cannot be opened.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE (and the cause in *pError when given) when the file cannot be opened.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual ULONGLONG GetPosition() const;
    // New position from an offset relative to begin, current or end. A position before the
    // start throws CFileException* (badSeek); one beyond the end is allowed.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);

    // Bytes read, fewer than nCount at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    CString GetFilePath() const { return m_strFileName; }
    BOOL IsOpen() const { return m_pStream != nullptr; }

protected:
    CString m_strFileName;

private:
    std::FILE* m_pStream = nullptr;
    bool m_bWritable = false; // pending writes must reach the file before its size is read
    // The stream's last transfer: switching between reading and writing needs a positioning
    // call in between, which Read and Write make themselves (classic files have no such rule).
    enum class LastTransfer
    {
        None,
        Read,
        Write
    };
    LastTransfer m_lastTransfer = LastTransfer::None;
    void SwitchTransfer(LastTransfer next);
};
