#pragma once
// The loaded contacts as other pages see them: the phonebook page's items, and the lookup of a
// contact by telephone number. The application keeps one and hands it to the phonebook page, which
// publishes its items there, and to the message page, its dialogs and its sending job, which look
// contacts up.
#include <atomic>
#include <string>

#include "shell/PageModule.h"

class CVCard;

// The card an item of the phonebook page's list holds.
const CVCard* PhonebookCard(const CListItem* item);

class CPhonebook {
public:
    CPhonebook() = default;
    CPhonebook(const CPhonebook&) = delete;
    CPhonebook& operator=(const CPhonebook&) = delete;

    // The phonebook page's item list (items holding CVCard objects); null while no phonebook page exists.
    const ItemList* Items() const { return m_items.load(); }
    void Publish(const ItemList* items) { m_items = items; }
    // Forgets items when they are the published ones (their page goes).
    void Withdraw(const ItemList* items)
    {
        const ItemList* expected = items;
        m_items.compare_exchange_strong(expected, nullptr);
    }

    // The contact whose numbers agree best with number (see MatchNumbers): an exact match, then one
    // with the same country code, then the same last digits, so "+8613912345678" and "13912345678"
    // find the same contact but "+46701234567" does not find "+8613901234567". None for a number of
    // 7 characters or fewer, and none when contacts of different names agree equally well.
    const CVCard* FindByNumber(const std::string& number) const;

private:
    std::atomic<const ItemList*> m_items{nullptr};
};
