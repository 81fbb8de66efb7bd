#pragma once
// A changed contact written over the phone's own card: the properties the program holds (the
// first line of each of its nine fields, and FN with the name) take the contact's values, and
// every other line of the phone's card (more numbers and addresses, ADR, URL, BDAY, X- fields,
// folded or quoted-printable as they came) goes back byte for byte. X-IRMC-LUID is left out: the
// phone addresses the record by its object name.
#include <string>

#include "contacts/VCard.h"

std::string MergeCardText(const std::string& phoneCard, const CVCard& card);
