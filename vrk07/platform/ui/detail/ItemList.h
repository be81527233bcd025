// The items of a list box or combo box as a plain model: texts, item data and heights, sorted
// insertion, searches and the selection, with no window behind it.
#pragma once

#include <vrk07/platform/core/Types.h>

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
