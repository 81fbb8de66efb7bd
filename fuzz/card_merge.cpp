// A contact written over the phone's card as last read: whatever the phone's text holds (folds,
// soft breaks, cut-off lines, no END), the merge stays inside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "contacts/CardMerge.h"
#include "contacts/VCard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string phone(reinterpret_cast<const char*>(data), size);
    CVCard card;
    card.ParseText(phone);
    MergeCardText(phone, card); // nothing changed
    card.Name = "San Zhang";
    card.TelCell = "+8613900000000";
    card.Org = "Orvelle";
    card.Email.clear();
    MergeCardText(phone, card);
    return 0;
}
