#pragma once
// A row of a synchronised list page: the page's item that holds one contact or note. The object
// itself is a plain domain object; only the page knows it as an item.
#include <memory>

#include "contacts/VObject.h"
#include "shell/PageModule.h"

class CObjectItem : public CListItem {
public:
    explicit CObjectItem(std::unique_ptr<CVObject> object) : m_object(std::move(object)) {}
    CVObject* Object() const { return m_object.get(); }

private:
    std::unique_ptr<CVObject> m_object;
};

// The object of a page item, or null for an item of another kind.
inline CVObject* ObjectOf(const CListItem* item)
{
    const auto* held = dynamic_cast<const CObjectItem*>(item);
    return held ? held->Object() : nullptr;
}
