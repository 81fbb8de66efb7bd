#pragma once
// The loaded contacts as other pages see them: the phonebook page's items, and the lookup of a
// contact by telephone number.
#include <string>
#include <vector>

#include "shell/PageModule.h"

class CVCard;

// The phonebook page's item list (items holding CVCard objects); null while no phonebook page exists.
extern const ItemList* g_phonebook;
// The card an item of that list holds.
const CVCard* PhonebookCard(const CListItem* item);

// The contact whose numbers agree best with number (see MatchNumbers): an exact match, then one
// with the same country code, then the same last digits, so "+8613912345678" and "13912345678"
// find the same contact but "+46701234567" does not find "+8613901234567". None for a number of
// 7 characters or fewer, and none when contacts of different names agree equally well.
const CVCard* FindContactByNumber(const std::string& number);
