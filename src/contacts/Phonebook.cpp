#include "contacts/Phonebook.h"

#include "contacts/VCard.h"

const ItemList* g_phonebook = nullptr;

namespace {
constexpr size_t kKeyLength = 8;

std::string LastBytes(const std::string& text)
{
    return text.size() <= kKeyLength ? text : text.substr(text.size() - kKeyLength);
}
} // namespace

const CVCard* FindContactByNumber(const std::string& number)
{
    if (number.size() < kKeyLength || !g_phonebook) return nullptr;
    const std::string key = LastBytes(number);
    for (const auto& item : *g_phonebook) {
        const auto* card = dynamic_cast<const CVCard*>(item.get());
        if (!card) continue;
        for (const std::string* field :
             {&card->TelHome, &card->TelWork, &card->TelCell, &card->TelFax, &card->TelOther})
            if (!field->empty() && LastBytes(*field) == key) return card;
    }
    return nullptr;
}
