#include "contacts/Phonebook.h"

#include <algorithm>

#include "contacts/NumberMatch.h"
#include "contacts/VCard.h"

const CVCard* CPhonebook::FindByNumber(const std::string& number) const
{
    const ItemList* items = Items();
    if (!items) return nullptr;
    const CVCard* best = nullptr;
    NumberMatch bestMatch = NumberMatch::None;
    bool tie = false;
    for (const auto& item : *items) {
        const auto* card = dynamic_cast<const CVCard*>(item.get());
        if (!card) continue;
        NumberMatch match = NumberMatch::None;
        for (const std::string* field :
             {&card->TelHome, &card->TelWork, &card->TelCell, &card->TelFax, &card->TelOther})
            if (!field->empty()) match = std::max(match, MatchNumbers(number, *field));
        if (match == NumberMatch::None || match < bestMatch) continue;
        if (match > bestMatch) {
            best = card;
            bestMatch = match;
            tie = false;
        } else if (card->Name != best->Name) {
            tie = true; // two people fit equally well: the number says more than either name
        }
    }
    return tie ? nullptr : best;
}
