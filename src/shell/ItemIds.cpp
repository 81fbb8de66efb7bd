#include "shell/ItemIds.h"

int32_t CItemIds::Of(const CListItem* item)
{
    auto [it, added] = m_ids.try_emplace(item, m_next);
    if (added) ++m_next;
    return it->second;
}

CListItem* CItemIds::Find(const ItemList& items, int32_t id) const
{
    for (const auto& item : items) {
        auto it = m_ids.find(item.get());
        if (it != m_ids.end() && it->second == id) return item.get();
    }
    return nullptr;
}
