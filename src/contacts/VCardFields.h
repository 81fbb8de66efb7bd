#pragma once
// Which of a card's nine fields a vCard property line fills, shared by reading a card and by
// writing a card over the phone's own.
#include <span>
#include <string>
#include <vector>

#include "contacts/ContactRecord.h"
#include "contacts/VCard.h"
#include "contacts/VProperty.h"

struct CardField {
    std::string CVCard::*member;
    ContactRecordField record;
    const char* writeAs; // property written by ToText
};

// Name first: it is compared apart and written in two parts.
std::span<const CardField> CardFields();

// The field a line fills, or null: N the name, EMAIL, TITLE, ORG, and TEL by its kinds (a fax is a
// fax whether at home or at work; a line without one of the four kinds, "TEL:", "TEL;VOICE:", is
// the other number).
std::string CVCard::*FieldOfLine(const VPropertyLine& line);

// The value a line gives its field: for N the given name, a space and the family name ("N:Zhang;San"
// is "San Zhang"); for the others component 0.
std::string FieldValueOfLine(const VPropertyLine& line);

// For each line of a card, whether it is the one that holds a field as CVCard::ParseText reads it:
// the first N, and the first line of each other field that has a value.
std::vector<bool> LinesHoldingFields(const std::vector<VPropertyLine>& lines);
