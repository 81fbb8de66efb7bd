#pragma once
// The loaded contacts as other pages see them: the phonebook page's items, and the lookup of a
// contact by telephone number.
#include <string>
#include <vector>

#include "shell/PageModule.h"

class CVCard;

// The phonebook page's item list (CVCard items); null while no phonebook page exists.
extern const ItemList* g_phonebook;

// The first contact one of whose five numbers ends in the same 8 bytes as number; none for a
// number of 7 bytes or fewer. So "+8613912345678" and "13912345678" find the same contact.
const CVCard* FindContactByNumber(const std::string& number);
