// CArchive: binary storing and loading of values over a CFile.
//
// Stored forms, all little-endian:
//   BYTE, char, signed char, bool      1 byte (bool as 0 or 1; any non-zero byte loads as true)
//   WORD, short                        2 bytes
//   DWORD, UINT, int, LONG, float      4 bytes (float as IEEE 754 binary32)
//   LONGLONG, ULONGLONG, double        8 bytes (double as IEEE 754 binary64)
//   POINT, SIZE                        two LONGs (x, y / cx, cy); RECT four (left, top, right,
//   bottom) counts (WriteCount/ReadCount)      a WORD below 0xFFFF; otherwise the WORD 0xFFFF and a
//   DWORD CString                            a length prefix, then the UTF-8 bytes without
//   terminator.
//                                      The prefix is one BYTE for lengths below 0xFF; otherwise
//                                      the BYTE 0xFF and a WORD for lengths below 0xFFFE;
//                                      otherwise 0xFF, the WORD 0xFFFF and a DWORD.
//
// Loading checks every read against the data that remain: reading past the end throws
// CArchiveException* (endOfFile) and a string longer than the remaining bytes throws the same
// before anything is allocated. Loaders of collections call CheckCount before they grow, so a
// corrupt count cannot make them allocate more than the data can describe. Writing into a
// loading archive throws readOnly, reading from a storing one writeOnly.
//
// Objects (WriteObject/ReadObject, and << / >> of CObject pointers) use the classic tagged form:
// a WORD 0 for a null pointer; for the first object of a class the WORD 0xFFFF, the class's
// schema (WORD), its name's length (WORD) and the name's bytes, then the object's Serialize;
// a later object of a class already written the WORD 0x8000 | class index before its Serialize;
// an object written before the WORD of its index. Classes and objects share one index sequence
// that starts at 1. Indexes from 0x7FFF on use the WORD 0x7FFF and a DWORD (with bit 31 set for
// a class). Loading creates objects through the class registry; an unknown class or one that
// is not of the requested kind or not serializable (schema 0xFFFF) throws badClass, a stored
// schema that differs from the class's throws badSchema (unless the class was implemented with
// VERSIONABLE_SCHEMA | schema: then GetObjectSchema tells the object which one it reads), and an
// index that refers to nothing loaded throws badIndex. Objects nest (an object's Serialize
// storing or loading further objects) at most kMaxObjectDepth deep: one level deeper throws
// genericException instead of running out of stack, when storing and when loading alike.
//
// The archive does not buffer: every value goes straight to (or comes straight from) the file,
// so the file's position always matches what has been stored or loaded.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/File.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

class VRK07_API CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    // nBufSize and lpBuf are accepted for the classic signature and not used.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive unless bNoFlushOnDelete was given (errors are swallowed here;
    // call Close to see them).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return TRUE; }
    CFile* GetFile() const { return m_pFile; }

    UINT GetObjectSchema()
    {
        UINT n = m_nObjectSchema;
        m_nObjectSchema = static_cast<UINT>(-1);
        return n;
    }
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes: Read returns the number read (fewer at the end, no exception); Write stores all.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Reads exactly nCount bytes or throws endOfFile.
    void ReadExact(void* lpBuf, std::size_t nCount);

    void Flush();
    // Flushes and detaches from the file (the file stays open). Further use throws.
    void Close();
    void Abort();

    // Text lines: WriteString writes the text as it is; ReadString reads up to and without the
    // next "\n" (a "\r" before it is dropped). FALSE at the end of the data.
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);

    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    // Bytes left to load (0 for a storing archive).
    ULONGLONG GetRemaining() const;
    // Throws CArchiveException* (badIndex) unless nCount elements of nElementSize stored bytes
    // each fit in the remaining data. Call it after ReadCount and before allocating.
    void CheckCount(DWORD_PTR nCount, std::size_t nElementSize) const;

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(signed char ch);
    CArchive& operator<<(bool b);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short w);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(int i);
    CArchive& operator<<(LONGLONG ll);
    CArchive& operator<<(ULONGLONG ull);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    // A character pointer is stored in the string form (null as ""), read back into a CString;
    // without this a literal would convert to bool and be stored as one byte.
    CArchive& operator<<(LPCTSTR lpsz);
    // long long and unsigned long long are other types than LONGLONG and ULONGLONG here (those
    // are long): stored in the same 8-byte form instead of being ambiguous.
    template <class T>
    requires(std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long>) &&
        (!std::is_same_v<T, LONGLONG> && !std::is_same_v<T, ULONGLONG>)CArchive& operator<<(T v)
    {
        if constexpr (std::is_signed_v<T>)
            return *this << static_cast<LONGLONG>(v);
        else
            return *this << static_cast<ULONGLONG>(v);
    }
    // Other pointers that are not objects have no stored form (they would otherwise be stored
    // as a bool); object pointers use the tagged form below.
    template <class T, std::enable_if_t<!std::is_base_of_v<CObject, T>, int> = 0>
    CArchive& operator<<(const T* p) = delete;

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(signed char& ch);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& w);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(int& i);
    CArchive& operator>>(LONGLONG& ll);
    CArchive& operator>>(ULONGLONG& ull);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    template <class T>
    requires(std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long>) &&
        (!std::is_same_v<T, LONGLONG> && !std::is_same_v<T, ULONGLONG>)CArchive& operator>>(T& v)
    {
        std::conditional_t<std::is_signed_v<T>, LONGLONG, ULONGLONG> stored = 0;
        *this >> stored;
        v = static_cast<T>(stored);
        return *this;
    }

    void WriteObject(const CObject* pOb);
    // The next stored object, which must be of pClassRefRequested's kind (any when null).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);

    // The host's document, for classic code that looks at it; never used here.
    void* m_pDocument = nullptr;

    // How many objects may be stored or loaded inside one another.
    static constexpr int kMaxObjectDepth = 1000;

private:
    // A list's load deletes what it created when it fails part-way (see ObList.cpp).
    friend class CObList;

    // Loading: a mark for the objects created from now on.
    std::size_t LoadMark() const { return m_loadArray.size(); }
    // Deletes every object created since mark that is one of roots or is reachable from them
    // through lists, each once, and forgets it (a later reference to it throws badIndex).
    void DeleteLoadedSince(std::size_t mark, const std::vector<CObject*>& roots);
    // Counts one more level of objects inside objects for as long as it lives.
    class DepthGuard
    {
    public:
        explicit DepthGuard(CArchive& ar);
        ~DepthGuard() { --m_ar.m_nDepth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        CArchive& m_ar;
    };

    void CheckStoring() const;
    void CheckLoading() const;

    void WriteTag(DWORD nIndex, bool bClass);
    void MapNewIndex();

    CFile* m_pFile;
    UINT m_nMode;
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap; // class records and objects written
    std::vector<const void*> m_loadArray;              // index -> record or object loaded
    std::vector<bool> m_loadIsClass;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nDepth = 0; // objects being stored or loaded inside one another
};

VRK07_API CArchive& operator<<(CArchive& ar, const CObject* pOb);
VRK07_API CArchive& operator>>(CArchive& ar, CObject*& pOb);
VRK07_API CArchive& operator>>(CArchive& ar, const CObject*& pOb);
VRK07_API CArchive& operator<<(CArchive& ar, const CString& string);
VRK07_API CArchive& operator>>(CArchive& ar, CString& string);
VRK07_API CArchive& operator<<(CArchive& ar, POINT point);
VRK07_API CArchive& operator>>(CArchive& ar, POINT& point);
VRK07_API CArchive& operator<<(CArchive& ar, SIZE size);
VRK07_API CArchive& operator>>(CArchive& ar, SIZE& size);
VRK07_API CArchive& operator<<(CArchive& ar, const RECT& rect);
VRK07_API CArchive& operator>>(CArchive& ar, RECT& rect);
