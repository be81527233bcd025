// The exception classes. They are thrown as pointers and caught as pointers, as classic code
// expects:
//
//     try { ... } catch (CMemoryException* e) { AfxMessageBox("Out of memory", MB_ICONSTOP);
//     e->Delete(); }
//
// Delete() releases an exception that was allocated for the throw and leaves a static one alone.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

class VRK07_API CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;

    void Delete();

    // Copies the message into lpszError (at most nMaxError bytes including the terminator).
    // TRUE when there is a message. pnHelpContext, when given, receives 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                 PUINT pnHelpContext = nullptr) const;
    // Shows the message with AfxMessageBox and returns its result.
    virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0) const;

    BOOL m_bAutoDelete;

protected:
    // The message text of this exception; empty when it has none.
    virtual CString GetMessageText() const;
    static BOOL CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError);
};

class VRK07_API CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    explicit CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}

protected:
    CString GetMessageText() const override;
};

class VRK07_API CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() = default;

protected:
    CString GetMessageText() const override;
};

class VRK07_API CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        genericException,
        readOnly,  // tried to write into an archive opened for loading
        endOfFile, // reached the end of the data while loading
        writeOnly, // tried to read from an archive opened for storing
        badIndex,  // a stored count or index the data cannot hold
        badClass,  // a stored object of an unexpected class
        badSchema  // a stored object of a schema this program cannot read
    };

    explicit CArchiveException(int cause = CArchiveException::none,
                               LPCTSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName)
    {
    }

    int m_cause;
    CString m_strFileName;

protected:
    CString GetMessageText() const override;
};

class VRK07_API CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1,
                            LPCTSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
    {
    }

    // The cause for a C library errno value.
    static int OsErrorToException(LONG lOsError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString GetMessageText() const override;
};

// Throwers. The memory one falls back on a static exception when even the exception object
// cannot be allocated.
namespace vrk::core {

// The exception a TRY construct's handler has caught. The construct ends by deleting it, as
// classic code expects (its handlers do not delete what CATCH gave them), unless the handler
// threw it on with THROW_LAST or deleted it itself with Delete(), which the link then learns.
class VRK07_API ExceptionLink
{
public:
    ExceptionLink() noexcept;
    ~ExceptionLink();
    ExceptionLink(const ExceptionLink&) = delete;
    ExceptionLink& operator=(const ExceptionLink&) = delete;

    CException* m_pException = nullptr;

private:
    friend class ::CException;
    ExceptionLink* m_pLinkPrev;
};

} // namespace vrk::core

// Classic exception macros over C++ exceptions (thrown and caught as pointers):
//     TRY { ... } CATCH(CMemoryException, e) { ... } AND_CATCH(CException, e) { ... } END_CATCH
//     TRY { ... } CATCH_ALL(e) { ... THROW_LAST(); } END_CATCH_ALL
#define TRY                                                                                        \
    {                                                                                              \
        ::vrk::core::ExceptionLink vrk07ExceptionLink;                                             \
        try {
#define CATCH(class_name, e)                                                                       \
    }                                                                                              \
    catch (class_name * e)                                                                         \
    {                                                                                              \
        vrk07ExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH                                                                                  \
    }                                                                                              \
    }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw e
#define THROW_LAST()                                                                               \
    do {                                                                                           \
        vrk07ExceptionLink.m_pException = nullptr;                                                 \
        throw;                                                                                     \
    } while (false)

[[noreturn]] VRK07_API void AfxThrowMemoryException();
[[noreturn]] VRK07_API void AfxThrowNotSupportedException();
[[noreturn]] VRK07_API void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] VRK07_API void AfxThrowFileException(int cause, LONG lOsError = -1,
                                                  LPCTSTR lpszFileName = nullptr);
