#pragma once
// The row identifiers of a list page's items, as its links and the selection name them.
#include <cstdint>
#include <unordered_map>

#include "shell/PageModule.h"

class CItemIds {
public:
    // The identifier of an item (or of what an item holds), given on first use: unique among the
    // page's items for the page's life.
    int32_t Of(const void* key);
    // Whether the key has that identifier.
    bool Is(const void* key, int32_t id) const;
    // The item of the list with that identifier; null when none has it.
    CListItem* Find(const ItemList& items, int32_t id) const;
    // Takes a fresh identifier from the same count (for rows that are not items).
    int32_t Take() { return m_next++; }
    // Forgets one item (it is being deleted) or all of them (the list is replaced).
    void Forget(const void* key) { m_ids.erase(key); }
    void Clear() { m_ids.clear(); }

private:
    std::unordered_map<const void*, int32_t> m_ids;
    int32_t m_next = 1;
};
