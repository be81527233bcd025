// CObList: a doubly linked list of CObject pointers, walked with POSITION values.
// The list does not own the objects. A POSITION stays valid until its element is removed.
// Operations given a null POSITION do nothing (GetAt/GetNext/GetPrev then return a reference
// to a null pointer, and GetNext/GetPrev leave the position null); GetHead and GetTail of an
// empty list likewise return a reference to a null pointer. Nodes come in blocks of nBlockSize
// from the collections' allocator: a removed node is reused by the next insertion, and every
// block goes back when the list becomes empty. A failure to get a block throws
// CMemoryException* and leaves the list unchanged.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Types.h>

#include <cstdint>

class VRK07_API CObList : public CObject
{
    DECLARE_SERIAL(CObList)
public:
    // nBlockSize: nodes per block (at least 1).
    explicit CObList(int nBlockSize = 10);
    ~CObList() override;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    CObject*& GetHead();
    CObject* GetHead() const;
    CObject*& GetTail();
    CObject* GetTail() const;

    // Null for an empty list.
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* newElement);
    POSITION AddTail(CObject* newElement);
    // Copies the other list's pointers to the front / the end (the other list may be this one).
    void AddHead(CObList* pNewList);
    void AddTail(CObList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves to the next (previous) one, null past the end.
    CObject*& GetNext(POSITION& rPosition);
    CObject* GetNext(POSITION& rPosition) const;
    CObject*& GetPrev(POSITION& rPosition);
    CObject* GetPrev(POSITION& rPosition) const;

    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;
    void SetAt(POSITION pos, CObject* newElement);
    void RemoveAt(POSITION position);

    POSITION InsertBefore(POSITION position, CObject* newElement);
    POSITION InsertAfter(POSITION position, CObject* newElement);

    // The first position holding searchValue after startAfter (from the head when null), or null.
    POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;
    // The position of the 0-based nIndex-th element, or null when out of range.
    POSITION FindIndex(int nIndex) const;

    // Stores the count and each object's class name and contents; loading creates the objects
    // through the class registry (see Serialize in ObList.cpp).
    void Serialize(CArchive& ar) override;

protected:
    // Insertions, removals and SetAt so far: a derived list that keeps a lookup of its own can
    // tell whether it still describes the list, whichever class's members made the change.
    // Assigning through the references GetAt, GetNext and GetPrev return is not counted.
    std::uint64_t ChangeCount() const { return m_nChanges; }

private:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        CObject* data;
    };
    static POSITION ToPosition(CNode* p) { return reinterpret_cast<POSITION>(p); }
    static CNode* ToNode(POSITION p) { return reinterpret_cast<CNode*>(p); }
    struct CBlock
    {
        CBlock* pNext;
        CNode* Nodes() { return reinterpret_cast<CNode*>(this + 1); }
    };
    CNode* NewNode(CNode* pPrev, CNode* pNext, CObject* data);
    // Puts the node on the free list and counts it off; the last one takes the blocks along.
    void FreeNode(CNode* pNode) noexcept;
    void FreeBlocks() noexcept;

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    CBlock* m_pBlocks = nullptr;
    int m_nBlockSize;
    // What GetAt and friends refer to when there is no element.
    CObject* m_pNone = nullptr;
    std::uint64_t m_nChanges = 0;
};
