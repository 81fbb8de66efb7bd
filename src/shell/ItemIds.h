#pragma once
// The row identifiers of a list page's items, as its links and the selection name them.
#include <cstdint>
#include <unordered_map>

#include "shell/PageModule.h"

class CItemIds {
public:
    // The item's identifier, given on first use: unique among the page's items for the page's life.
    int32_t Of(const CListItem* item);
    // The item of the list with that identifier; null when none has it.
    CListItem* Find(const ItemList& items, int32_t id) const;
    // Takes a fresh identifier from the same count (for rows that are not items).
    int32_t Take() { return m_next++; }
    // Forgets one item (it is being deleted) or all of them (the list is replaced).
    void Forget(const CListItem* item) { m_ids.erase(item); }
    void Clear() { m_ids.clear(); }

private:
    std::unordered_map<const CListItem*, int32_t> m_ids;
    int32_t m_next = 1;
};
