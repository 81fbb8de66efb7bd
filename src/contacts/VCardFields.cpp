/*
 * Maps vCard property lines to the nine CVCard fields. The table ties each member to its record
 * field and to the property that ToText writes. FieldOfLine picks a line's field, FieldValueOfLine
 * extracts its value, and LinesHoldingFields marks the lines that ParseText's first-value rule
 * would use.
 */
#include "contacts/VCardFields.h"

#include <algorithm>

namespace {
// The order is relied on elsewhere: Name must stay at index 0, which VCard.cpp treats as the
// name's index.
const CardField kFields[] = {
    {&CVCard::Name, kRecordName, "N"},
    {&CVCard::Email, kRecordEmail, "EMAIL;INTERNET"},
    {&CVCard::Title, kRecordTitle, "TITLE"},
    {&CVCard::Org, kRecordOrg, "ORG"},
    {&CVCard::TelHome, kRecordTelHome, "TEL;HOME"},
    {&CVCard::TelWork, kRecordTelWork, "TEL;WORK"},
    {&CVCard::TelCell, kRecordTelCell, "TEL;CELL"},
    {&CVCard::TelFax, kRecordTelFax, "TEL;FAX"},
    {&CVCard::TelOther, kRecordTelOther, "TEL"},
};
} // namespace

std::span<const CardField> CardFields() { return kFields; }

std::string CVCard::*FieldOfLine(const VPropertyLine& line)
{
    if (line.name == "N") return &CVCard::Name;
    if (line.name == "EMAIL") return &CVCard::Email; // "EMAIL:", "EMAIL;INTERNET:", "EMAIL;TYPE=INTERNET:"
    if (line.name == "TITLE") return &CVCard::Title;
    if (line.name == "ORG") return &CVCard::Org;
    if (line.name != "TEL") return nullptr;
    // The kinds are tested in this order, so "TEL;HOME;FAX" fills the fax field and
    // "TEL;CELL;WORK" fills the cell field.
    if (HasType(line, "FAX")) return &CVCard::TelFax;
    if (HasType(line, "CELL")) return &CVCard::TelCell;
    if (HasType(line, "HOME")) return &CVCard::TelHome;
    if (HasType(line, "WORK")) return &CVCard::TelWork;
    return &CVCard::TelOther;
}

std::string FieldValueOfLine(const VPropertyLine& line)
{
    if (line.name != "N") return DecodeComponent(line, 0);
    const std::string family = DecodeComponent(line, 0);
    std::string name = DecodeComponent(line, 1);
    // With no family part the value is just the given name: "N:;San" gives "San".
    if (!family.empty()) name += " " + family;
    return name;
}

std::vector<bool> LinesHoldingFields(const std::vector<VPropertyLine>& lines)
{
    std::vector<bool> holding(lines.size());
    std::vector<std::string CVCard::*> held;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string CVCard::*member = FieldOfLine(lines[i]);
        // Only the first line that fills a member is marked; later lines for the same field are
        // left unmarked.
        if (!member || std::find(held.begin(), held.end(), member) != held.end()) continue;
        // An empty N line still holds the name, as in ParseText, but empty lines for other fields
        // are passed over. A blank "EMAIL;INTERNET:" therefore leaves the field to a later line
        // that has a value.
        if (member != &CVCard::Name && FieldValueOfLine(lines[i]).empty()) continue;
        held.push_back(member);
        holding[i] = true;
    }
    return holding;
}
