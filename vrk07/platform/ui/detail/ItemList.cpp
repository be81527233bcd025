/*
 * Holds the list model's item storage and the bookkeeping around it. Control messages come in
 * through FromParam and AddOrInsert, which turn a raw parameter into an item and pick its
 * position; Insert then does the actual storing for both the sorted and the unsorted path. Insert
 * and Delete also move the selection, caret and anchor, so those indices keep following their
 * items as positions shift. The searches and the sorted order share one case folding, so texts
 * that differ only in case count as equal in both.
 */
#include <vrk07/platform/ui/detail/ItemList.h>

#include <cctype>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vrk::ui::detail {

namespace {

// Takes an unsigned char because std::tolower is undefined for negative values other than EOF,
// which a plain char above 127 may become.
int Fold(unsigned char c)
{
    return std::tolower(c);
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || Fold(static_cast<unsigned char>(text[i])) !=
                                    Fold(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

} // namespace

int ItemList::CompareText(const std::string& a, const std::string& b)
{
    // Only the common length is compared byte by byte; if that part ties, the shorter text goes
    // first, so "ab" precedes "ABC".
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int ca = Fold(static_cast<unsigned char>(a[i]));
        int cb = Fold(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ItemList::Add(ListItem item, const Compare* sorted)
{
    int pos = Count();
    if (sorted && *sorted) {
        // Binary insertion: each probe compares an existing item (first) with the new one.
        int lo = 0, hi = Count();
        // Finds the first position whose item orders after the new one. Adding "b" to a, b, b, c
        // probes index 2 (equal, lo = 3), then index 3 (greater, hi = 3), and inserts at 3.
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if ((*sorted)(mid, item) > 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        pos = lo;
    }
    return Insert(pos, std::move(item));
}

int ItemList::Insert(int nIndex, ListItem item)
{
    if (nIndex == -1)
        nIndex = Count();
    if (nIndex < 0 || nIndex > Count())
        return -1;
    try {
        m_items.insert(m_items.begin() + nIndex, std::move(item));
    } catch (const std::bad_alloc&) {
        return -2;
    } catch (const std::length_error&) {
        return -2;
    }
    // Reached only once the item is stored, so a failed insert leaves the indices alone. An index
    // of -1 stays put, as nIndex is at least 0 here.
    if (m_nSel >= nIndex)
        ++m_nSel;
    if (m_nCaret >= nIndex)
        ++m_nCaret;
    if (m_nAnchor >= nIndex)
        ++m_nAnchor;
    return nIndex;
}

bool ItemList::Delete(int nIndex)
{
    if (!Valid(nIndex))
        return false;
    m_items.erase(m_items.begin() + nIndex);
    if (m_nSel == nIndex)
        m_nSel = -1;
    else if (m_nSel > nIndex)
        --m_nSel;
    // Count() is already the reduced count. A caret on the deleted item stays at the same index,
    // now the next item, or drops to the new last one; emptying the list gives -1.
    if (m_nCaret >= Count())
        m_nCaret = Count() - 1;
    else if (m_nCaret > nIndex)
        --m_nCaret;
    if (m_nAnchor >= Count())
        m_nAnchor = Count() - 1;
    else if (m_nAnchor > nIndex)
        --m_nAnchor;
    if (m_nTop >= Count())
        m_nTop = Count() > 0 ? Count() - 1 : 0;
    return true;
}

void ItemList::Clear()
{
    m_items.clear();
    m_nSel = -1;
    m_nTop = 0;
    m_nCaret = -1;
    m_nAnchor = -1;
}

int ItemList::FindText(int nStart, const char* lpsz, bool bExact) const
{
    int n = Count();
    if (n == 0 || !lpsz)
        return -1;
    if (nStart < -1 || nStart >= n)
        nStart = -1;
    for (int k = 1; k <= n; ++k) {
        // With nStart 1 and four items the order is 2, 3, 0, 1, so the starting item itself is
        // tried last.
        int i = (nStart + k) % n;
        const std::string& t = m_items[static_cast<size_t>(i)].text;
        if (bExact ? CompareText(t, lpsz) == 0 : StartsWithNoCase(t, lpsz))
            return i;
    }
    return -1;
}

int ItemList::FindData(int nStart, ULONG_PTR value) const
{
    int n = Count();
    if (n == 0)
        return -1;
    if (nStart < -1 || nStart >= n)
        nStart = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (nStart + k) % n;
        if (m_items[static_cast<size_t>(i)].data == value)
            return i;
    }
    return -1;
}

ListItem ItemList::FromParam(LPARAM lParam, bool bHasStrings)
{
    ListItem item;
    if (bHasStrings) {
        const char* text = reinterpret_cast<const char*>(lParam);
        item.text = text ? text : "";
    } else {
        item.data = static_cast<ULONG_PTR>(lParam);
    }
    return item;
}

int ItemList::AddOrInsert(int nIndex, ListItem item, bool bAppend, bool bSorted, bool bHasStrings,
                          UINT nCtlType, UINT nCtlID, HWND hWnd,
                          const std::function<int(LPCOMPAREITEMSTRUCT)>& compareItem)
{
    // An explicit insert keeps its requested index even in a sorted list; only an add is ordered.
    if (!bAppend || !bSorted)
        return Insert(bAppend ? -1 : nIndex, std::move(item));
    Compare cmp;
    if (bHasStrings) {
        cmp = [this](int e, const ListItem& added) { return CompareText(At(e)->text, added.text); };
    } else {
        // Capturing by reference is fine because cmp is used only within this call. compareItem
        // must hold a function once there are items to compare with.
        cmp = [&](int e, const ListItem& added) {
            COMPAREITEMSTRUCT cis{
                nCtlType,   nCtlID, hWnd, static_cast<UINT>(e), At(e)->data, static_cast<UINT>(-1),
                added.data, 0};
            return compareItem(&cis);
        };
    }
    return Add(std::move(item), &cmp);
}

LRESULT ItemList::CopyText(int nIndex, char* lpszBuffer, bool bHasStrings) const
{
    const ListItem* it = At(nIndex);
    if (!it || !lpszBuffer)
        return -1;
    if (!bHasStrings) {
        std::memcpy(lpszBuffer, &it->data, sizeof it->data);
        return static_cast<LRESULT>(sizeof it->data);
    }
    // The buffer must have room for TextLength plus one byte, as the returned length leaves out
    // the terminating zero.
    std::memcpy(lpszBuffer, it->text.c_str(), it->text.size() + 1);
    return static_cast<LRESULT>(it->text.size());
}

LRESULT ItemList::TextLength(int nIndex, bool bHasStrings) const
{
    const ListItem* it = At(nIndex);
    if (!it)
        return -1;
    return bHasStrings ? static_cast<LRESULT>(it->text.size())
                       : static_cast<LRESULT>(sizeof it->data);
}

int ItemList::Find(int nStart, LPARAM lParam, bool bHasStrings, bool bExact) const
{
    return bHasStrings ? FindText(nStart, reinterpret_cast<const char*>(lParam), bExact)
                       : FindData(nStart, static_cast<ULONG_PTR>(lParam));
}

} // namespace vrk::ui::detail
