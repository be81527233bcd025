/*
 * Turns values, strings, geometry and graphs of linked objects into a little-endian byte stream on
 * a CFile and back. Fixed-size operators pass through small byte buffers to Write or ReadExact,
 * and the larger forms are built from those operators, so the mode checks and the end-of-data
 * check sit in a few low-level methods. For objects, the storing side numbers class records and
 * objects in one map while the loading side appends them to one array. Both sides must take
 * numbers at the same moments, or the back references in the stream would point at the wrong
 * entries.
 */
#include <vrk07/platform/core/Archive.h>

#include <vrk07/platform/core/ObList.h>

#include <cstring>
#include <unordered_set>

namespace {

// A tag WORD is read by range: 0 is null, 1 to 0x7FFE an object index, 0x7FFF the escape to a
// DWORD, 0x8001 to 0xFFFE a class index with the top bit set, and 0xFFFF a new class record.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Applied both when storing and when loading, so a name that WriteClass accepts also fits the
// fixed buffer in ReadClass.
constexpr UINT kMaxClassName = 64;

// Shifts the value instead of copying its memory, so the result does not depend on the processor's
// byte order: the WORD 0x1234 becomes the bytes 34 12.
template <class T> void PutLE(BYTE* p, T v)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<BYTE>((static_cast<ULONGLONG>(v) >> (8 * i)) & 0xFF);
}

template <class T> T GetLE(const BYTE* p)
{
    // Collects the bytes in 64 bits because a BYTE is promoted to int, which could not be shifted
    // by 32 or more for the 8-byte types.
    ULONGLONG v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<ULONGLONG>(p[i]) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int /*nBufSize*/, void* /*lpBuf*/)
    : m_pFile(pFile), m_nMode(nMode)
{
}

// Unless the archive was closed, aborted or given bNoFlushOnDelete, the file is still used here,
// so it has to outlive the archive. The CException is deleted rather than passed on because an
// exception leaving a destructor would end the program.
CArchive::~CArchive()
{
    if (m_pFile != nullptr && (m_nMode & bNoFlushOnDelete) == 0) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

// A closed or aborted archive has no file, so that test comes first and gives genericException
// whatever the mode.
void CArchive::CheckStoring() const
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly);
}

// Asks the file again after a short read, so a result below nMax means that the file returned 0
// bytes, not merely that it delivered them in pieces. ReadExact relies on this.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    if (nMax == 0)
        return 0;
    UINT nTotal = 0;
    BYTE* p = static_cast<BYTE*>(lpBuf);
    while (nTotal < nMax) {
        const UINT n = m_pFile->Read(p + nTotal, nMax - nTotal);
        if (n == 0)
            break;
        nTotal += n;
    }
    return nTotal;
}

// Splits a size_t count into chunks of at most 1 GiB, since Read takes a UINT. When the data end
// early, the bytes already read stay in the buffer and the file position has moved on.
void CArchive::ReadExact(void* lpBuf, std::size_t nCount)
{
    CheckLoading();
    BYTE* p = static_cast<BYTE*>(lpBuf);
    while (nCount > 0) {
        const UINT nChunk = nCount > 0x40000000u ? 0x40000000u : static_cast<UINT>(nCount);
        const UINT n = Read(p, nChunk);
        if (n < nChunk)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        p += n;
        nCount -= n;
    }
}

// The mode is checked even for zero bytes, so misuse shows up with empty data too.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax > 0)
        m_pFile->Write(lpBuf, nMax);
}

void CArchive::Flush()
{
    if (m_pFile != nullptr && IsStoring())
        m_pFile->Flush();
}

// Flushes before letting go of the file: if Flush throws, the archive stays attached. A second
// call does nothing.
void CArchive::Close()
{
    if (m_pFile == nullptr)
        return;
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz != nullptr)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Reads byte by byte so that the file position ends just after the newline and binary values can
// follow. An empty line gives an empty string and TRUE; only a call that finds no byte at all
// gives FALSE.
BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    char ch;
    bool bAny = false;
    while (Read(&ch, 1) == 1) {
        bAny = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(std::string_view(line));
    return bAny;
}

// 0xFFFF is the escape, so that count itself needs the long form: 65534 takes 2 bytes, 65535 takes
// 6.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

ULONGLONG CArchive::GetRemaining() const
{
    if (m_pFile == nullptr || IsStoring())
        return 0;
    const ULONGLONG nLength = m_pFile->GetLength();
    const ULONGLONG nPos = m_pFile->GetPosition();
    // A position past the end counts as nothing left; the plain unsigned subtraction would wrap to
    // a huge number.
    return nPos < nLength ? nLength - nPos : 0;
}

void CArchive::CheckCount(DWORD_PTR nCount, std::size_t nElementSize) const
{
    const ULONGLONG nRemaining = GetRemaining();
    if (nElementSize == 0)
        nElementSize = 1;
    // Divides instead of multiplying, so a huge count cannot overflow the test. With 10 bytes left
    // and 4-byte elements, 10 / 4 = 2, so a count of 3 throws.
    if (nCount > nRemaining / nElementSize)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

// Fixed-size values.

#define VRK07_ARCHIVE_VALUE(T, STORED)                                                             \
    CArchive& CArchive::operator<<(T v)                                                            \
    {                                                                                              \
        BYTE buf[sizeof(STORED)];                                                                  \
        PutLE<STORED>(buf, static_cast<STORED>(v));                                                \
        Write(buf, sizeof buf);                                                                    \
        return *this;                                                                              \
    }                                                                                              \
    CArchive& CArchive::operator>>(T& v)                                                           \
    {                                                                                              \
        BYTE buf[sizeof(STORED)];                                                                  \
        ReadExact(buf, sizeof buf);                                                                \
        v = static_cast<T>(GetLE<STORED>(buf));                                                    \
        return *this;                                                                              \
    }

// Signed types pass through the unsigned type of the same width, which keeps their bits without
// sign extension: the short -2 becomes the WORD 0xFFFE, bytes FE FF, and converts back to -2.
VRK07_ARCHIVE_VALUE(BYTE, BYTE)
VRK07_ARCHIVE_VALUE(char, BYTE)
VRK07_ARCHIVE_VALUE(signed char, BYTE)
VRK07_ARCHIVE_VALUE(WORD, WORD)
VRK07_ARCHIVE_VALUE(short, WORD)
VRK07_ARCHIVE_VALUE(DWORD, DWORD)
VRK07_ARCHIVE_VALUE(int, DWORD)
VRK07_ARCHIVE_VALUE(LONGLONG, ULONGLONG)
VRK07_ARCHIVE_VALUE(ULONGLONG, ULONGLONG)
#undef VRK07_ARCHIVE_VALUE

CArchive& CArchive::operator<<(bool b)
{
    return *this << static_cast<BYTE>(b ? 1 : 0);
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    *this >> by;
    b = by != 0;
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    static_assert(sizeof(float) == 4);
    DWORD bits;
    // Copies the bit pattern, since a cast would convert the number: 1.0f is 0x3F800000 and is
    // stored as 00 00 80 3F.
    std::memcpy(&bits, &f, sizeof bits);
    return *this << bits;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits;
    *this >> bits;
    std::memcpy(&f, &bits, sizeof f);
    return *this;
}

CArchive& CArchive::operator<<(double d)
{
    static_assert(sizeof(double) == 8);
    ULONGLONG bits;
    std::memcpy(&bits, &d, sizeof bits);
    return *this << bits;
}

CArchive& CArchive::operator<<(LPCTSTR lpsz)
{
    // The call needs the :: because an unqualified operator<<(...) inside a member function would
    // find only the member overloads.
    return ::operator<<(*this, CString(lpsz));
}

CArchive& CArchive::operator>>(double& d)
{
    ULONGLONG bits;
    *this >> bits;
    std::memcpy(&d, &bits, sizeof d);
    return *this;
}

// Strings and geometry.

CArchive& operator<<(CArchive& ar, const CString& string)
{
    // Lengths move to the next form at the values used as markers: 254 is stored as FE, 255 as FF
    // FF 00, and 65534 as FF FF FF FE FF 00 00. The last goes to the DWORD form because the WORD
    // 0xFFFE would be refused on loading.
    const std::size_t n = string.view().size();
    if (n < 0xFF) {
        ar << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        if (n > 0xFFFFFFFFu)
            AfxThrowArchiveException(CArchiveException::genericException);
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
    }
    ar.Write(string.view().data(), static_cast<UINT>(n));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string)
{
    BYTE by;
    ar >> by;
    DWORD n = by;
    if (by == 0xFF) {
        WORD w;
        ar >> w;
        n = w;
        if (w == 0xFFFE) {
            // The marker of a wide-character string, which this archive never writes.
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        if (w == 0xFFFF)
            ar >> n;
    }
    // Never allocate more than the data can hold.
    if (n > ar.GetRemaining())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::string bytes(n, '\0');
    ar.ReadExact(bytes.data(), n);
    // Assigned only after all bytes have arrived, so a failed load leaves the caller's string as
    // it was.
    string = CString(std::string_view(bytes));
    return ar;
}

CArchive& operator<<(CArchive& ar, POINT point)
{
    return ar << static_cast<int>(point.x) << static_cast<int>(point.y);
}

CArchive& operator>>(CArchive& ar, POINT& point)
{
    // The int locals fix the stored width at 4 bytes a coordinate, and the point stays unchanged
    // if either read throws.
    int x, y;
    ar >> x >> y;
    point.x = x;
    point.y = y;
    return ar;
}

CArchive& operator<<(CArchive& ar, SIZE size)
{
    return ar << static_cast<int>(size.cx) << static_cast<int>(size.cy);
}

CArchive& operator>>(CArchive& ar, SIZE& size)
{
    int cx, cy;
    ar >> cx >> cy;
    size.cx = cx;
    size.cy = cy;
    return ar;
}

CArchive& operator<<(CArchive& ar, const RECT& rect)
{
    return ar << static_cast<int>(rect.left) << static_cast<int>(rect.top)
              << static_cast<int>(rect.right) << static_cast<int>(rect.bottom);
}

CArchive& operator>>(CArchive& ar, RECT& rect)
{
    int l, t, r, b;
    ar >> l >> t >> r >> b;
    rect.left = l;
    rect.top = t;
    rect.right = r;
    rect.bottom = b;
    return ar;
}

// Objects.

void CArchive::WriteTag(DWORD nIndex, bool bClass)
{
    // The limit keeps the short forms clear of the markers: the largest short index, 0x7FFE, gives
    // the class tag 0xFFFE, just below kNewClassTag, and 0x7FFF itself already takes the long
    // form.
    if (nIndex < kBigObjectTag) {
        *this << static_cast<WORD>(bClass ? (kClassTag | nIndex) : nIndex);
    } else {
        *this << kBigObjectTag << static_cast<DWORD>(bClass ? (kBigClassTag | nIndex) : nIndex);
    }
}

// Writes a full record the first time and a short tag afterwards. The checks come before the first
// byte, so a refused class leaves nothing in the file and uses no index.
void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (pClassRef == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    const auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, true);
        return;
    }
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass); // not serializable
    const std::size_t nLen = std::strlen(pClassRef->m_lpszClassName);
    if (nLen > kMaxClassName)
        AfxThrowArchiveException(CArchiveException::badClass);
    *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema & 0xFFFF)
          << static_cast<WORD>(nLen);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nLen));
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

// With a new class, its record takes index 1 and the object 2; a second object of that class is
// written as 0x8001 and takes 3; storing the first object again writes just 0x0002. Identity is
// the address, so a stored object must stay alive while the archive is still storing, or another
// one at its address would pass for it.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    const auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, false);
        return;
    }
    const DepthGuard depth(*this);
    CRuntimeClass* pClass = pOb->GetRuntimeClass();
    WriteClass(pClass);
    // Entered before Serialize, so an object that refers back to itself, directly or through
    // others, meets its own index instead of recursing. The class has to be numbered first, as
    // ReadObject does it.
    m_storeMap.emplace(pOb, m_nMapCount++);
    // Serialize is not const in the classic interface; storing does not change the object.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Returns a class when a new object follows, with *pObTag set to 0. Otherwise it returns null and
// *pObTag holds the index of an earlier object, or 0 for a null pointer.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag)
{
    CheckLoading();
    // The filler keeps array positions equal to stored indexes, which start at 1.
    if (m_loadArray.empty()) {
        m_loadArray.push_back(nullptr); // index 0 is the null tag
        m_loadIsClass.push_back(false);
    }
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);

    if (wTag == kNewClassTag) {
        WORD wSchema, nLen;
        *this >> wSchema >> nLen;
        if (nLen == 0 || nLen > kMaxClassName)
            AfxThrowArchiveException(CArchiveException::badClass);
        char szName[kMaxClassName + 1];
        ReadExact(szName, nLen);
        szName[nLen] = '\0';
        CRuntimeClass* pClass = CRuntimeClass::FromName(szName);
        if (pClass == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        if (pClass->m_wSchema == 0xFFFF || pClass->m_pfnCreateObject == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass); // not serializable
        if ((pClass->m_wSchema & VERSIONABLE_SCHEMA) == 0 && pClass->m_wSchema != wSchema)
            AfxThrowArchiveException(CArchiveException::badSchema);
        if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        m_loadArray.push_back(pClass);
        m_loadIsClass.push_back(true);
        if (pSchema != nullptr)
            *pSchema = wSchema;
        if (pObTag != nullptr)
            *pObTag = 0;
        return pClass;
    }

    if ((obTag & kBigClassTag) == 0) {
        // A null or already loaded object: no class follows.
        if (pObTag != nullptr)
            *pObTag = obTag;
        return nullptr;
    }
    const DWORD nIndex = obTag & ~kBigClassTag;
    // The slot must hold a class record; taking an object's slot would make the cast below treat
    // an object as a CRuntimeClass.
    if (nIndex == 0 || nIndex >= m_loadArray.size() || !m_loadIsClass[nIndex])
        AfxThrowArchiveException(CArchiveException::badIndex);
    CRuntimeClass* pClass = static_cast<CRuntimeClass*>(const_cast<void*>(m_loadArray[nIndex]));
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (pSchema != nullptr)
        *pSchema = pClass->m_wSchema;
    if (pObTag != nullptr)
        *pObTag = 0;
    return pClass;
}

// A back reference returns the same pointer as the first load, so a caller may receive one object
// several times and must not delete it once for each.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClass = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClass == nullptr) {
        if (obTag == 0)
            return nullptr;
        if (obTag >= m_loadArray.size() || m_loadIsClass[obTag])
            AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(const_cast<void*>(m_loadArray[obTag]));
        if (pOb == nullptr) // an object whose loading failed
            AfxThrowArchiveException(CArchiveException::badIndex);
        // ReadClass checks the kind only when a class comes with the tag, so a back reference
        // needs its own test.
        if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        return pOb;
    }
    const DepthGuard depth(*this);
    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr)
        AfxThrowMemoryException();
    // Kept as an index because loads inside Serialize append to the array and may move its
    // storage.
    const std::size_t nSlot = m_loadArray.size();
    try {
        m_loadArray.push_back(pOb);
        m_loadIsClass.push_back(false);
    } catch (...) {
        delete pOb;
        throw;
    }
    // GetObjectSchema clears the value when read, and a nested load overwrites it, so a Serialize
    // that needs the schema has to fetch it before loading further objects.
    SetObjectSchema(nSchema);
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Objects loaded inside this one took the slots after it.
        m_loadArray[nSlot] = nullptr;
        delete pOb;
        throw;
    }
    return pOb;
}

// Tests before counting: when it throws, the destructor does not run, so the depth stays balanced.
// Level 1000 is accepted, the next one throws.
CArchive::DepthGuard::DepthGuard(CArchive& ar) : m_ar(ar)
{
    if (m_ar.m_nDepth >= kMaxObjectDepth)
        AfxThrowArchiveException(CArchiveException::genericException);
    ++m_ar.m_nDepth;
}

// Suppose mark is 5, slot 5 holds list A, 6 a class, 7 an object in A and 8 an object in no list.
// With A as the root, 5 and 7 are deleted and their slots cleared, while 6 and 8 stay.
void CArchive::DeleteLoadedSince(std::size_t mark, const std::vector<CObject*>& roots)
{
    // A failure deep in nested lists passes through every level; those with nothing of
    // their own to give back cost nothing.
    bool bAny = false;
    for (CObject* p : roots)
        bAny = bAny || p != nullptr;
    if (!bAny)
        return;
    // Serves as both filter and visited set: erase succeeds once for each object, which ends
    // cycles and prevents a double delete. A pointer is also looked up here before it is
    // dereferenced.
    std::unordered_set<const void*> created;
    for (std::size_t i = mark; i < m_loadArray.size(); ++i) {
        if (!m_loadIsClass[i] && m_loadArray[i] != nullptr)
            created.insert(m_loadArray[i]);
    }
    // Walked without recursion: lists may nest as deep as the archive allows, and hold
    // themselves or each other.
    std::vector<CObject*> doomed;
    std::vector<CObject*> pending(roots);
    while (!pending.empty()) {
        CObject* p = pending.back();
        pending.pop_back();
        if (p == nullptr || created.erase(p) == 0)
            continue; // loaded before the mark, not loaded by this archive, or already taken
        doomed.push_back(p);
        if (p->IsKindOf(RUNTIME_CLASS(CObList))) {
            const CObList* pList = static_cast<const CObList*>(p);
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
                pending.push_back(pList->GetNext(pos));
        }
    }
    // What is left in `created` survives; the other slots from the mark on are forgotten.
    for (std::size_t i = mark; i < m_loadArray.size(); ++i) {
        if (!m_loadIsClass[i] && m_loadArray[i] != nullptr && created.count(m_loadArray[i]) == 0)
            m_loadArray[i] = nullptr;
    }
    // Deletion waits until the walk is over, because the lists are still being read during it.
    for (CObject* p : doomed)
        delete p;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    // Null accepts an object of any class, so the caller has to check the kind before casting to a
    // derived type.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
