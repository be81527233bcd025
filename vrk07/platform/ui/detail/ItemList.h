// The items of a list box or combo box as a plain model: texts, item data and heights, sorted
// insertion, searches and the selection, with no window behind it.
#pragma once

#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/ui/Msg.h>

#include <functional>
#include <string>
#include <vector>

namespace vrk::ui::detail {

struct ListItem
{
    std::string text;
    ULONG_PTR data = 0;
    int height = 0;        // variable-height owner-drawn lists only
    bool selected = false; // lists that select several items
};

class ItemList
{
public:
    // The comparison of a sorted list: the existing item at index nExisting against the item
    // being added; below 0 when the existing one goes first, above 0 when the new one does.
    using Compare = std::function<int(int nExisting, const ListItem& added)>;

    // Adds an item: at the end, or for a sorted list by binary insertion (ties go after the
    // equal items already there, so equal items keep the order they were added in). Returns
    // the index, or -2 (no room).
    int Add(ListItem item, const Compare* sorted);
    // Inserts at nIndex (-1: at the end); -1 for an index beyond the end, -2 for no room.
    int Insert(int nIndex, ListItem item);
    bool Delete(int nIndex);
    void Clear();

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < Count(); }
    ListItem* At(int nIndex)
    {
        return Valid(nIndex) ? &m_items[static_cast<size_t>(nIndex)] : nullptr;
    }
    const ListItem* At(int nIndex) const
    {
        return Valid(nIndex) ? &m_items[static_cast<size_t>(nIndex)] : nullptr;
    }

    // The first item after nStart (-1: from the top), wrapping around, whose text begins with
    // (bExact: equals) lpsz, ignoring case; for lists without texts, whose data equals value.
    // -1 when none.
    int FindText(int nStart, const char* lpsz, bool bExact) const;
    int FindData(int nStart, ULONG_PTR value) const;

    // What the list controls' messages share (their errors are -1, no such item, and -2, no
    // room, under either family's name).
    //
    // The item an add or insert message makes of its lParam: a copy of the text it points at
    // (none: an empty text), or for a list without texts the value itself.
    static ListItem FromParam(LPARAM lParam, bool bHasStrings);
    // An add message (bAppend) or an insert at nIndex. A sorted list added to orders texts by
    // CompareText and items without texts through the owner's comparison, asked with the
    // control's record (type, id, window) about an existing item against the new one.
    int AddOrInsert(int nIndex, ListItem item, bool bAppend, bool bSorted, bool bHasStrings,
                    UINT nCtlType, UINT nCtlID, HWND hWnd,
                    const std::function<int(LPCOMPAREITEMSTRUCT)>& compareItem);
    // The text of an item copied with its terminating zero (a list without texts: the bytes of
    // the item data); its length, or -1 for no such item or no buffer.
    LRESULT CopyText(int nIndex, char* lpszBuffer, bool bHasStrings) const;
    LRESULT TextLength(int nIndex, bool bHasStrings) const;
    // The find messages: the text lParam points at, or for a list without texts its value.
    int Find(int nStart, LPARAM lParam, bool bHasStrings, bool bExact) const;

    // Case-insensitive order of two texts (ASCII letters fold; other bytes compare as bytes).
    static int CompareText(const std::string& a, const std::string& b);

    int m_nSel = -1; // the selected item, -1 for none
    int m_nTop = 0;  // the first item shown
    int m_nCaret = -1;
    int m_nAnchor = -1; // where a range selection starts (several items)

private:
    std::vector<ListItem> m_items;
};

} // namespace vrk::ui::detail
