/*
 * Finds the contact for a telephone number: each card's five number fields are scored with
 * MatchNumbers, the strongest score wins, and a best score shared by cards of different names
 * gives no contact.
 */
#include "contacts/Phonebook.h"

#include <algorithm>

#include "contacts/NumberMatch.h"
#include "contacts/ObjectItem.h"
#include "contacts/VCard.h"

// The list holds the phonebook page's items only, each with a card.
const CVCard* PhonebookCard(const CListItem* item)
{
    return item ? static_cast<const CVCard*>(static_cast<const CObjectItem*>(item)->Object()) : nullptr;
}

const CVCard* CPhonebook::FindByNumber(const std::string& number) const
{
    const ItemList* items = Items();
    if (!items) return nullptr;
    const CVCard* best = nullptr;
    NumberMatch bestMatch = NumberMatch::None;
    bool tie = false;
    for (const auto& item : *items) {
        const CVCard* card = PhonebookCard(item.get());
        if (!card) continue;
        NumberMatch match = NumberMatch::None;
        for (const std::string* field :
             {&card->TelHome, &card->TelWork, &card->TelCell, &card->TelFax, &card->TelOther})
            if (!field->empty()) match = std::max(match, MatchNumbers(number, *field));
        // Weaker matches are skipped; at equal strength only a different name makes a tie, so
        // several cards of one person still return the first one found.
        if (match == NumberMatch::None || match < bestMatch) continue;
        if (match > bestMatch) {
            best = card;
            bestMatch = match;
            // A stronger match clears any earlier tie.
            tie = false;
        } else if (card->Name != best->Name) {
            tie = true; // two people fit equally well: the number says more than either name
        }
    }
    return tie ? nullptr : best;
}
