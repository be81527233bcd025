/*
 * Keeps a doubly linked list whose nodes are carved from blocks and recycled through a free list.
 * An insertion gets a node from NewNode, which fills in only that node; the caller then patches
 * the neighbours, the ends and the count. Removing one element unlinks its node before FreeNode,
 * which lowers the count and gives the blocks back at zero. Positions are node pointers under
 * another type, so they are followed without a lookup or a check that they belong to this list.
 */
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/ObList.h>

#include <vector>

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int nBlockSize) : m_nBlockSize(nBlockSize < 1 ? 1 : nBlockSize) {}

CObList::~CObList()
{
    RemoveAll();
}

// The allocation comes before any change to the list, so a throw leaves links, count and free list
// as they were. Callers raise m_nCount themselves once the node is linked.
CObList::CNode* CObList::NewNode(CNode* pPrev, CNode* pNext, CObject* data)
{
    if (m_pNodeFree == nullptr) {
        const std::size_t n = static_cast<std::size_t>(m_nBlockSize);
        // One allocation holds the header and its nodes: with 8-byte pointers and 10 nodes, 8 + 10
        // * 24 = 248 bytes.
        auto* pBlock =
            static_cast<CBlock*>(vrk::core::AllocateBlock(sizeof(CBlock) + n * sizeof(CNode)));
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        // Chained so that the nodes are handed out in address order.
        CNode* pNode = pBlock->Nodes() + n;
        // With n = 3 this pushes nodes 2, 1 and 0, which leaves node 0 at the front of the free
        // list.
        for (std::size_t i = 0; i < n; ++i) {
            --pNode;
            pNode->pNext = m_pNodeFree;
            m_pNodeFree = pNode;
        }
    }
    CNode* p = m_pNodeFree;
    m_pNodeFree = p->pNext;
    ++m_nChanges;
    p->pPrev = pPrev;
    p->pNext = pNext;
    p->data = data;
    return p;
}

// The node must be unlinked and its data copied out before this call: when the count reaches zero,
// the memory it lies in is released too.
void CObList::FreeNode(CNode* pNode) noexcept
{
    ++m_nChanges;
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    if (--m_nCount == 0)
        FreeBlocks();
}

void CObList::FreeBlocks() noexcept
{
    for (CBlock* p = m_pBlocks; p != nullptr;) {
        // The link lies inside the block, so it is read before the block is released.
        CBlock* pNext = p->pNext;
        vrk::core::FreeBlock(p);
        p = pNext;
    }
    m_pBlocks = nullptr;
    // The free nodes lay in the released blocks; a pointer left here would make NewNode hand out
    // released memory.
    m_pNodeFree = nullptr;
}

CObject*& CObList::GetHead()
{
    if (m_pNodeHead == nullptr) {
        // Cleared on each such call, since a caller may have written through a reference returned
        // earlier.
        m_pNone = nullptr;
        return m_pNone;
    }
    return m_pNodeHead->data;
}

CObject* CObList::GetHead() const
{
    return m_pNodeHead ? m_pNodeHead->data : nullptr;
}

CObject*& CObList::GetTail()
{
    if (m_pNodeTail == nullptr) {
        m_pNone = nullptr;
        return m_pNone;
    }
    return m_pNodeTail->data;
}

CObject* CObList::GetTail() const
{
    return m_pNodeTail ? m_pNodeTail->data : nullptr;
}

CObject* CObList::RemoveHead()
{
    if (m_pNodeHead == nullptr)
        return nullptr;
    CNode* pOld = m_pNodeHead;
    CObject* data = pOld->data;
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOld);
    return data;
}

CObject* CObList::RemoveTail()
{
    if (m_pNodeTail == nullptr)
        return nullptr;
    CNode* pOld = m_pNodeTail;
    CObject* data = pOld->data;
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOld);
    return data;
}

POSITION CObList::AddHead(CObject* newElement)
{
    CNode* pNew = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNew;
    else
        m_pNodeTail = pNew;
    m_pNodeHead = pNew;
    ++m_nCount;
    return ToPosition(pNew);
}

POSITION CObList::AddTail(CObject* newElement)
{
    CNode* pNew = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNew;
    else
        m_pNodeHead = pNew;
    m_pNodeTail = pNew;
    ++m_nCount;
    return ToPosition(pNew);
}

// Goes from the other list's tail to its head, because each AddHead lands in front of the last:
// adding {A, B} to {C} puts in B, then A, and gives {A, B, C}.
void CObList::AddHead(CObList* pNewList)
{
    if (pNewList == nullptr || pNewList->IsEmpty())
        return;
    // Walk a snapshot of the other list's ends so that adding a list to itself terminates.
    CNode* p = pNewList->m_pNodeTail;
    const int n = pNewList->m_nCount;
    for (int i = 0; i < n; ++i, p = p->pPrev)
        AddHead(p->data);
}

void CObList::AddTail(CObList* pNewList)
{
    if (pNewList == nullptr || pNewList->IsEmpty())
        return;
    CNode* p = pNewList->m_pNodeHead;
    // The count is taken before the loop: when a list is added to itself, the new nodes extend the
    // very chain being walked, and only this number stops it.
    const int n = pNewList->m_nCount;
    for (int i = 0; i < n; ++i, p = p->pNext)
        AddTail(p->data);
}

// Drops whole blocks without visiting the nodes, and counts as one change whatever the number of
// elements. The objects themselves are not deleted.
void CObList::RemoveAll()
{
    ++m_nChanges;
    FreeBlocks();
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
}

CObject*& CObList::GetNext(POSITION& rPosition)
{
    CNode* p = ToNode(rPosition);
    if (p == nullptr) {
        m_pNone = nullptr;
        return m_pNone;
    }
    // The position moves on before the element is returned, so the caller may remove that element
    // and continue the walk. The returned reference lies in the node and must not be used after
    // the removal.
    rPosition = ToPosition(p->pNext);
    return p->data;
}

CObject* CObList::GetNext(POSITION& rPosition) const
{
    CNode* p = ToNode(rPosition);
    if (p == nullptr)
        return nullptr;
    rPosition = ToPosition(p->pNext);
    return p->data;
}

CObject*& CObList::GetPrev(POSITION& rPosition)
{
    CNode* p = ToNode(rPosition);
    if (p == nullptr) {
        m_pNone = nullptr;
        return m_pNone;
    }
    rPosition = ToPosition(p->pPrev);
    return p->data;
}

CObject* CObList::GetPrev(POSITION& rPosition) const
{
    CNode* p = ToNode(rPosition);
    if (p == nullptr)
        return nullptr;
    rPosition = ToPosition(p->pPrev);
    return p->data;
}

CObject*& CObList::GetAt(POSITION position)
{
    CNode* p = ToNode(position);
    if (p == nullptr) {
        m_pNone = nullptr;
        return m_pNone;
    }
    return p->data;
}

CObject* CObList::GetAt(POSITION position) const
{
    CNode* p = ToNode(position);
    return p ? p->data : nullptr;
}

void CObList::SetAt(POSITION pos, CObject* newElement)
{
    CNode* p = ToNode(pos);
    if (p != nullptr) {
        p->data = newElement;
        ++m_nChanges;
    }
}

void CObList::RemoveAt(POSITION position)
{
    CNode* pOld = ToNode(position);
    if (pOld == nullptr)
        return;
    // Both ends are tested separately: a sole element is head and tail at once, so both pointers
    // become null. Otherwise the neighbour on the side being patched is known to exist.
    if (pOld == m_pNodeHead)
        m_pNodeHead = pOld->pNext;
    else
        pOld->pPrev->pNext = pOld->pNext;
    if (pOld == m_pNodeTail)
        m_pNodeTail = pOld->pPrev;
    else
        pOld->pNext->pPrev = pOld->pPrev;
    FreeNode(pOld);
}

// A null position adds at the head.
POSITION CObList::InsertBefore(POSITION position, CObject* newElement)
{
    CNode* pOld = ToNode(position);
    if (pOld == nullptr)
        return AddHead(newElement);
    CNode* pNew = NewNode(pOld->pPrev, pOld, newElement);
    if (pOld->pPrev != nullptr)
        pOld->pPrev->pNext = pNew;
    else
        m_pNodeHead = pNew;
    // Changed last, because the lines above still need the old predecessor to link it to the new
    // node.
    pOld->pPrev = pNew;
    ++m_nCount;
    return ToPosition(pNew);
}

// The mirror image of InsertBefore: a null position adds at the tail.
POSITION CObList::InsertAfter(POSITION position, CObject* newElement)
{
    CNode* pOld = ToNode(position);
    if (pOld == nullptr)
        return AddTail(newElement);
    CNode* pNew = NewNode(pOld, pOld->pNext, newElement);
    if (pOld->pNext != nullptr)
        pOld->pNext->pPrev = pNew;
    else
        m_pNodeTail = pNew;
    pOld->pNext = pNew;
    ++m_nCount;
    return ToPosition(pNew);
}

// Compares pointers, not object contents. Passing each result back in finds duplicates: in {A, B,
// A}, searching for A gives the first node, then the third, then null. Passing that null again
// starts over from the head.
POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const
{
    CNode* p = ToNode(startAfter);
    p = p == nullptr ? m_pNodeHead : p->pNext;
    for (; p != nullptr; p = p->pNext) {
        if (p->data == searchValue)
            return ToPosition(p);
    }
    return nullptr;
}

// Walks from the head, so the cost grows with the index; GetNext suits a full pass better.
POSITION CObList::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* p = m_pNodeHead;
    while (nIndex-- > 0)
        p = p->pNext;
    return ToPosition(p);
}

// Form: WriteCount(count), then each object with CArchive::WriteObject. Loading appends the
// loaded objects to the list (which then owns nothing more than before: the caller deletes
// them, as with any CObList). A load that fails part-way takes its elements off the list again
// and deletes the objects it created, with what lists among them hold, before the exception
// goes on: nothing it read is left unreachable, and the list is as it was.
void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext)
            ar.WriteObject(p->data);
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckCount(nCount, 2); // every stored object takes at least its two-byte tag
    // Loading appends, so this count separates the elements that were here before from those a
    // failed load must take off.
    const int nOldCount = m_nCount;
    const std::size_t mark = ar.LoadMark();
    CObject* pPending = nullptr; // loaded, not yet on the list
    try {
        while (nCount-- > 0) {
            // Held here until AddTail succeeds: if AddTail throws for want of a node, the object
            // is on no list and only this pointer still reaches it.
            pPending = ar.ReadObject(nullptr);
            AddTail(pPending);
            pPending = nullptr;
        }
    } catch (...) {
        std::vector<CObject*> loaded;
        if (pPending != nullptr)
            loaded.push_back(pPending);
        // With 2 elements before the load and 2 more appended when it fails, this pops from 4 back
        // to 2 and leaves the first two in place.
        while (m_nCount > nOldCount)
            loaded.push_back(RemoveTail());
        ar.DeleteLoadedSince(mark, loaded);
        throw;
    }
}
