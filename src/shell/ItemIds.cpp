/*
 * Hands out identifiers keyed by object address from one counter that starts at 1. The same key
 * always gets the same number, and a forgotten key's number is never given out again.
 */
#include "shell/ItemIds.h"

int32_t CItemIds::Of(const void* key)
{
    // The key is stored with m_next only when it is new, and only then does the counter advance.
    // For example, Of(a) gives 1, Of(b) gives 2, and Of(a) again gives 1.
    auto [it, added] = m_ids.try_emplace(key, m_next);
    if (added) ++m_next;
    return it->second;
}

bool CItemIds::Is(const void* key, int32_t id) const
{
    auto it = m_ids.find(key);
    return it != m_ids.end() && it->second == id;
}

CListItem* CItemIds::Find(const ItemList& items, int32_t id) const
{
    for (const auto& item : items)
        if (Is(item.get(), id)) return item.get();
    return nullptr;
}
