// CArray<TYPE, ARG_TYPE>: a growable array of contiguous elements.
//
// Storage rules (the element buffer may be handed out, so elements stay contiguous):
// - growing the size appends value-initialised elements (0 for numbers, (0,0) for points);
// - when the new size exceeds the capacity, a block of max(n, capacity + step) elements takes the
//   elements (plain values are moved by realloc, which may keep the address); step is the grow-by
//   count when one was set (> 0), otherwise size / 8 (the size before growing) clamped to 4..1024;
// - shrinking keeps the capacity; setting the size to 0 frees the block (capacity 0);
// - an allocation failure throws CMemoryException* and leaves the array as it was.
//
// Bulk forms: Copy, Append and AppendRange grow once by the same rules (as one SetSize to the
// final size) and copy plain values as one block, without first clearing the places they fill;
// Reserve only raises the capacity, for callers that know how many elements will follow.
//
// Index rules: GetAt, SetAt, ElementAt and operator[] do not check (as the classic ones in a
// release build); the other operations ignore negative sizes, indexes and counts and clamp
// RemoveAt to the elements present. An element argument may refer into the array itself
// (Add(a[0]), InsertAt(0, a[2])): it is copied before the storage moves.
//
// Serialize stores WriteCount(size) and then the elements; loading reads the count, checks that
// the remaining data hold that many elements (CArchiveException* badIndex otherwise, the array
// untouched), sets the size and reads the elements over it. Element forms: every arithmetic type
// in its CArchive form, POINT/CPoint as two LONGs, SIZE/CSize likewise, CString in its archive
// form; other trivially copyable types as their raw bytes. Any other element type throws
// CArchiveException* (genericException).
#pragma once

#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace vrk::core {

// Bytes one element of TYPE takes in an archive (for CheckCount); 1 for variable-size forms,
// which are then checked element by element as they load.
template <class TYPE> constexpr std::size_t StoredElementSize()
{
    if constexpr (std::is_same_v<TYPE, bool> || std::is_same_v<TYPE, CString>)
        return 1;
    else if constexpr (std::is_arithmetic_v<TYPE>)
        return sizeof(TYPE);
    else if constexpr (std::is_base_of_v<POINT, TYPE> || std::is_base_of_v<SIZE, TYPE>)
        return 8;
    else if constexpr (std::is_trivially_copyable_v<TYPE>)
        return sizeof(TYPE) == 0 ? 1 : sizeof(TYPE);
    else
        return 1;
}

} // namespace vrk::core

// Element archiving used by CArray::Serialize; overload it for an element type of your own.
template <class TYPE> void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        TYPE& e = pElements[i];
        if constexpr (std::is_arithmetic_v<TYPE> || std::is_same_v<TYPE, CString>) {
            if (ar.IsStoring())
                ar << e;
            else
                ar >> e;
        } else if constexpr (std::is_base_of_v<POINT, TYPE>) {
            if (ar.IsStoring())
                ar << static_cast<const POINT&>(e);
            else
                ar >> static_cast<POINT&>(e);
        } else if constexpr (std::is_base_of_v<SIZE, TYPE>) {
            if (ar.IsStoring())
                ar << static_cast<const SIZE&>(e);
            else
                ar >> static_cast<SIZE&>(e);
        } else if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (ar.IsStoring())
                ar.Write(&e, static_cast<UINT>(sizeof(TYPE)));
            else
                ar.ReadExact(&e, sizeof(TYPE));
        } else {
            AfxThrowArchiveException(CArchiveException::genericException);
        }
    }
}

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject
{
public:
    CArray() = default;
    ~CArray() override { FreeAll(); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }
    // Capacity and grow-by count, for callers that check the storage rules.
    int GetAllocSize() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }

    // nGrowBy >= 0 sets the grow-by count (0: the automatic step); -1 keeps it.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
    const TYPE& ElementAt(int nIndex) const { return m_pData[nIndex]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement);
    int Append(const CArray& src);
    void Copy(const CArray& src);
    // Appends nCount elements read from pSrc, which may point into this array; returns the
    // index of the first one.
    int AppendRange(const TYPE* pSrc, int nCount);
    // Raises the capacity to at least nMinCapacity; the size and the elements stay.
    void Reserve(int nMinCapacity);

    TYPE operator[](int nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](int nIndex) { return m_pData[nIndex]; }

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CArray* pNewArray);

    void Serialize(CArchive& ar) override;

protected:
    TYPE* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;

private:
    static constexpr bool kPlain =
        std::is_trivially_copyable_v<TYPE> && std::is_nothrow_default_constructible_v<TYPE>;
    static TYPE* AllocateElements(int nCount);
    // The capacity SetSize(nNewSize) would give when nNewSize exceeds the current one.
    int GrownCapacity(int nNewSize) const;
    // Makes room for nNewSize elements by the storage rules; for plain values the new places
    // are left as they come (the caller fills them), others are value-initialised.
    void GrowForOverwrite(int nNewSize);
    // Moves the elements into a new block of nNewMax (>= nNewSize) and constructs the elements
    // up to nNewSize; nothing changes if it throws.
    void Reallocate(int nNewSize, int nNewMax);
    void FreeAll() noexcept;
    static void DestroyRange(TYPE* p, int n) noexcept
    {
        if constexpr (!std::is_trivially_destructible_v<TYPE>) {
            for (int i = 0; i < n; ++i)
                p[i].~TYPE();
        }
    }
    static void ConstructRange(TYPE* p, int n)
    {
        int i = 0;
        try {
            for (; i < n; ++i)
                ::new (static_cast<void*>(p + i)) TYPE();
        } catch (...) {
            DestroyRange(p, i);
            throw;
        }
    }
};

template <class TYPE, class ARG_TYPE> TYPE* CArray<TYPE, ARG_TYPE>::AllocateElements(int nCount)
{
    const std::size_t n = static_cast<std::size_t>(nCount);
    if (n > static_cast<std::size_t>(-1) / sizeof(TYPE))
        AfxThrowMemoryException();
    return static_cast<TYPE*>(vrk::core::AllocateBlock(n * sizeof(TYPE)));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(int nNewSize, int nNewMax)
{
    if constexpr (kPlain) {
        // Plain values move with realloc, which for large blocks remaps pages instead of
        // copying them; a failure leaves the old block untouched.
        const std::size_t n = static_cast<std::size_t>(nNewMax);
        if (n > static_cast<std::size_t>(-1) / sizeof(TYPE))
            AfxThrowMemoryException();
        m_pData = static_cast<TYPE*>(m_pData != nullptr
                                         ? vrk::core::ReallocateBlock(m_pData, n * sizeof(TYPE))
                                         : vrk::core::AllocateBlock(n * sizeof(TYPE)));
        m_nMaxSize = nNewMax;
        if (nNewSize > m_nSize)
            ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
        m_nSize = nNewSize;
        return;
    }
    TYPE* pNew = AllocateElements(nNewMax);
    const int nKeep = nNewSize < m_nSize ? nNewSize : m_nSize;
    int nMoved = 0;
    try {
        for (; nMoved < nKeep; ++nMoved) {
            if constexpr (std::is_nothrow_move_constructible_v<TYPE>)
                ::new (static_cast<void*>(pNew + nMoved)) TYPE(std::move(m_pData[nMoved]));
            else
                ::new (static_cast<void*>(pNew + nMoved)) TYPE(m_pData[nMoved]);
        }
        ConstructRange(pNew + nKeep, nNewSize - nKeep);
    } catch (...) {
        DestroyRange(pNew, nMoved);
        vrk::core::FreeBlock(pNew);
        throw;
    }
    DestroyRange(m_pData, m_nSize);
    vrk::core::FreeBlock(m_pData);
    m_pData = pNew;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::FreeAll() noexcept
{
    DestroyRange(m_pData, m_nSize);
    vrk::core::FreeBlock(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::GrownCapacity(int nNewSize) const
{
    int nStep = m_nGrowBy;
    if (nStep <= 0) {
        nStep = m_nSize / 8;
        nStep = nStep < 4 ? 4 : (nStep > 1024 ? 1024 : nStep);
    }
    const long long nGrown = static_cast<long long>(m_nMaxSize) + nStep;
    long long nNewMax = nNewSize > nGrown ? nNewSize : nGrown;
    if (nNewMax > INT_MAX)
        nNewMax = INT_MAX;
    return static_cast<int>(nNewMax);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        return;
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        FreeAll();
    } else if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
        else
            DestroyRange(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        Reallocate(nNewSize, GrownCapacity(nNewSize));
    }
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::GrowForOverwrite(int nNewSize)
{
    if constexpr (kPlain) {
        if (nNewSize > m_nMaxSize) {
            const std::size_t n = static_cast<std::size_t>(GrownCapacity(nNewSize));
            if (n > static_cast<std::size_t>(-1) / sizeof(TYPE))
                AfxThrowMemoryException();
            m_pData = static_cast<TYPE*>(m_pData != nullptr
                                             ? vrk::core::ReallocateBlock(m_pData, n * sizeof(TYPE))
                                             : vrk::core::AllocateBlock(n * sizeof(TYPE)));
            m_nMaxSize = static_cast<int>(n);
        }
        m_nSize = nNewSize;
    } else {
        SetSize(nNewSize, -1);
    }
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Reserve(int nMinCapacity)
{
    if (nMinCapacity <= m_nMaxSize)
        return;
    if constexpr (kPlain) {
        const std::size_t n = static_cast<std::size_t>(nMinCapacity);
        if (n > static_cast<std::size_t>(-1) / sizeof(TYPE))
            AfxThrowMemoryException();
        m_pData = static_cast<TYPE*>(m_pData != nullptr
                                         ? vrk::core::ReallocateBlock(m_pData, n * sizeof(TYPE))
                                         : vrk::core::AllocateBlock(n * sizeof(TYPE)));
        m_nMaxSize = nMinCapacity;
    } else {
        Reallocate(m_nSize, nMinCapacity);
    }
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        FreeAll();
        return;
    }
    Reallocate(m_nSize, m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        return;
    TYPE value(newElement); // newElement may live in the block that is about to move
    if (nIndex >= m_nSize) {
        if (nIndex == INT_MAX)
            AfxThrowMemoryException();
        SetSize(nIndex + 1, -1);
    }
    m_pData[nIndex] = std::move(value);
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    const int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::AppendRange(const TYPE* pSrc, int nCount)
{
    const int nOldSize = m_nSize;
    if (pSrc == nullptr || nCount <= 0)
        return nOldSize;
    if (static_cast<long long>(nOldSize) + nCount > INT_MAX)
        AfxThrowMemoryException();
    // A source inside this block moves with it.
    std::less<const TYPE*> before;
    const bool inside =
        m_pData != nullptr && !before(pSrc, m_pData) && before(pSrc, m_pData + m_nMaxSize);
    const std::ptrdiff_t offset = inside ? pSrc - m_pData : 0;
    if constexpr (kPlain) {
        GrowForOverwrite(nOldSize + nCount);
        if (inside)
            pSrc = m_pData + offset;
        vrk::core::PrepareForWrite(m_pData + nOldSize,
                                   static_cast<std::size_t>(nCount) * sizeof(TYPE));
        std::memmove(static_cast<void*>(m_pData + nOldSize), static_cast<const void*>(pSrc),
                     static_cast<std::size_t>(nCount) * sizeof(TYPE));
    } else {
        SetSize(nOldSize + nCount, -1);
        if (inside)
            pSrc = m_pData + offset;
        for (int i = 0; i < nCount; ++i)
            m_pData[nOldSize + i] = pSrc[i];
    }
    return nOldSize;
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    // src may be this array; AppendRange follows the block as it moves.
    return AppendRange(src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    const int n = src.m_nSize;
    if constexpr (kPlain) {
        if (n == 0) {
            FreeAll();
            return;
        }
        if (n > m_nMaxSize) {
            // The old elements are overwritten anyway: a fresh block spares copying them.
            const int nNewMax = GrownCapacity(n);
            TYPE* pNew = AllocateElements(nNewMax);
            vrk::core::FreeBlock(m_pData);
            m_pData = pNew;
            m_nMaxSize = nNewMax;
            vrk::core::PrepareForWrite(m_pData, static_cast<std::size_t>(n) * sizeof(TYPE));
        }
        std::memcpy(static_cast<void*>(m_pData), static_cast<const void*>(src.m_pData),
                    static_cast<std::size_t>(n) * sizeof(TYPE));
        m_nSize = n;
    } else {
        SetSize(n, -1);
        for (int i = 0; i < n; ++i)
            m_pData[i] = src.m_pData[i];
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex < 0 || nCount <= 0)
        return;
    TYPE value(newElement); // may refer into this array
    if (nIndex >= m_nSize) {
        // Inserting beyond the end grows the array up to the index first.
        if (static_cast<long long>(nIndex) + nCount > INT_MAX)
            AfxThrowMemoryException();
        SetSize(nIndex + nCount, -1);
    } else {
        if (static_cast<long long>(m_nSize) + nCount > INT_MAX)
            AfxThrowMemoryException();
        const int nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Shift the tail up; the vacated places keep value-initialised elements.
        for (int i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = value;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    for (int i = nIndex + nCount; i < m_nSize; ++i)
        m_pData[i - nCount] = std::move(m_pData[i]);
    DestroyRange(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray* pNewArray)
{
    if (pNewArray == nullptr || pNewArray->GetSize() == 0 || nStartIndex < 0)
        return;
    if (pNewArray == this) {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->GetSize());
    for (int i = 0; i < pNewArray->GetSize(); ++i)
        SetAt(nStartIndex + i, pNewArray->GetAt(i));
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if constexpr (!std::is_arithmetic_v<TYPE> && !std::is_same_v<TYPE, CString> &&
                  !std::is_base_of_v<POINT, TYPE> && !std::is_base_of_v<SIZE, TYPE> &&
                  !std::is_trivially_copyable_v<TYPE>) {
        AfxThrowArchiveException(CArchiveException::genericException); // no archive form
    }
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        SerializeElements<TYPE>(ar, m_pData, m_nSize);
    } else {
        const DWORD_PTR nCount = ar.ReadCount();
        if (nCount > static_cast<DWORD_PTR>(INT_MAX))
            AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(nCount, vrk::core::StoredElementSize<TYPE>());
        SetSize(static_cast<int>(nCount), -1);
        SerializeElements<TYPE>(ar, m_pData, static_cast<INT_PTR>(nCount));
    }
}
