/*
 * Throws exceptions as pointers, settles who deletes them, and builds their message texts. Each
 * TRY construct puts an ExceptionLink on a per-thread chain, and its handler records the caught
 * pointer there. When the construct ends, the link deletes that exception through Delete, which
 * also clears the pointer from the chain so that an explicit Delete in a handler is not repeated.
 * GetErrorMessage and ReportError both take their text from the virtual GetMessageText, which the
 * derived classes override.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>

#include <cerrno>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {
// The innermost TRY construct of this thread; each link points to the one around it.
thread_local vrk::core::ExceptionLink* t_pLinkTop = nullptr;
} // namespace

// Links must be destroyed in reverse order of construction, as block-scoped objects are, or the
// chain would point at a dead link.
vrk::core::ExceptionLink::ExceptionLink() noexcept : m_pLinkPrev(t_pLinkTop)
{
    t_pLinkTop = this;
}

vrk::core::ExceptionLink::~ExceptionLink()
{
    t_pLinkTop = m_pLinkPrev;
    // Null here means that nothing was caught, the handler already called Delete, or THROW_LAST
    // passed the exception on to an outer construct.
    if (m_pException != nullptr) {
        CException* pException = m_pException;
        m_pException = nullptr;
        pException->Delete();
    }
}

void CException::Delete()
{
    // A handler that deletes what CATCH gave it: the construct must not delete it again.
    for (vrk::core::ExceptionLink* p = t_pLinkTop; p != nullptr; p = p->m_pLinkPrev) {
        // The whole chain is searched, because a handler may call Delete inside a nested TRY,
        // where the link holding this exception is not the top one.
        if (p->m_pException == this)
            p->m_pException = nullptr;
    }
    // For an auto-deleted exception the object is gone after this, so callers must not touch the
    // pointer again.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError)
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // One byte is kept for the terminator: with nMaxError 5, "Out of memory." is cut to "Out " and
    // the zero goes to index 4. A size of 0 had to be rejected first, since nMaxError - 1 would
    // wrap around.
    const UINT nCopy = static_cast<UINT>(text.GetLength()) < nMaxError - 1
                           ? static_cast<UINT>(text.GetLength())
                           : nMaxError - 1;
    std::memcpy(lpszError, text.GetString(), nCopy);
    lpszError[nCopy] = '\0';
    // A truncated message still counts as TRUE; only an empty text gives FALSE.
    return !text.IsEmpty();
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    return CopyMessage(GetMessageText(), lpszError, nMaxError);
}

int CException::ReportError(UINT nType, UINT /*nMessageID*/) const
{
    CString text = GetMessageText();
    if (text.IsEmpty())
        text = "An unknown error occurred.";
    return AfxMessageBox(text, nType);
}

CString CException::GetMessageText() const
{
    return CString();
}

CString CMemoryException::GetMessageText() const
{
    return "Out of memory.";
}

CString CNotSupportedException::GetMessageText() const
{
    return "The operation is not supported.";
}

CString CArchiveException::GetMessageText() const
{
    // Indexed by m_cause, so the order must follow the enum in CArchiveException, from none (0) to
    // badSchema (7).
    static const char* const kCauses[] = {
        "No error occurred.",
        "An unknown error occurred while accessing the archive.",
        "Tried to write to an archive opened for loading.",
        "Unexpected end of the archive.",
        "Tried to read from an archive opened for storing.",
        "The archive holds a count or index that its data cannot hold.",
        "The archive holds an object of an unexpected class.",
        "The archive holds an object of an unknown version.",
    };
    // A cause outside the enum, such as 8 or -1, gets the generic text instead of reading past the
    // table.
    CString text = (m_cause >= 0 && m_cause <= badSchema) ? kCauses[m_cause] : kCauses[1];
    if (!m_strFileName.IsEmpty())
        text = m_strFileName + ": " + text;
    return text;
}

CString CFileException::GetMessageText() const
{
    // Same rule as for archives: one text per CFileException cause, in enum order up to endOfFile
    // (14).
    static const char* const kCauses[] = {
        "No error occurred.",
        "An unknown error occurred while accessing the file.",
        "The file could not be found.",
        "The path is invalid.",
        "Too many files are open.",
        "Access to the file was denied.",
        "The file is invalid.",
        "The current directory cannot be removed.",
        "The directory is full.",
        "The position could not be set.",
        "A hardware error occurred.",
        "A sharing violation occurred.",
        "A locking violation occurred.",
        "The disk is full.",
        "The end of the file was reached.",
    };
    CString text = (m_cause >= 0 && m_cause <= endOfFile) ? kCauses[m_cause] : kCauses[1];
    if (!m_strFileName.IsEmpty())
        text = m_strFileName + ": " + text;
    return text;
}

// Several errno values share one cause, so the mapping cannot be reversed; keep the original value
// in m_lOsError if it matters. Unlisted values, including the default -1, become genericException.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void AfxThrowMemoryException()
{
    // The exception itself may be what cannot be allocated: then throw the static one, which
    // Delete leaves alone.
    static CMemoryException s_reserve(FALSE);
    CMemoryException* e = new (std::nothrow) CMemoryException;
    // Both branches have type CMemoryException*, so handlers catch either one the same way.
    throw e != nullptr ? e : &s_reserve;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

// The cause is not derived from lOsError here; a caller holding only an errno value converts it
// with OsErrorToException first.
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
