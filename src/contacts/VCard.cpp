#include "contacts/VCard.h"

#include <cstring>
#include <iterator>

#include "contacts/ContactRecord.h"
#include "contacts/FixedField.h"
#include "contacts/VProperty.h"

namespace {

struct CardField {
    std::string CVCard::*member;
    ContactRecordField record;
    const char* readAs;  // property looked up by ParseText
    const char* writeAs; // property written by ToText
};

// Name first: it is compared apart and written in two parts.
const CardField kFields[] = {
    {&CVCard::Name, kRecordName, "N", "N"},
    {&CVCard::Email, kRecordEmail, "EMAIL;INTERNET", "EMAIL;INTERNET"},
    {&CVCard::Title, kRecordTitle, "TITLE", "TITLE"},
    {&CVCard::Org, kRecordOrg, "ORG", "ORG"},
    {&CVCard::TelHome, kRecordTelHome, "TEL;HOME", "TEL;HOME"},
    {&CVCard::TelWork, kRecordTelWork, "TEL;WORK", "TEL;WORK"},
    {&CVCard::TelCell, kRecordTelCell, "TEL;CELL", "TEL;CELL"},
    {&CVCard::TelFax, kRecordTelFax, "TEL;FAX", "TEL;FAX"},
    {&CVCard::TelOther, kRecordTelOther, "TEL;OTHER", "TEL"},
};
constexpr size_t kNameIndex = 0;

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void CVCard::CopyFrom(const CVObject& other)
{
    const auto* card = dynamic_cast<const CVCard*>(&other);
    if (!card) return;
    Luid = card->Luid;
    for (const CardField& f : kFields) this->*f.member = card->*f.member;
}

bool CVCard::Load(const uint8_t* record, size_t size)
{
    if (!record || size < kContactRecordSize) return false;
    Luid = ReadFixedField(record, kRecordLuid.offset, kRecordLuid.width);
    for (const CardField& f : kFields) this->*f.member = ReadFixedField(record, f.record.offset, f.record.width);
    return true;
}

bool CVCard::Store(uint8_t* record, size_t& size) const
{
    if (!record) {
        size = kContactRecordSize;
        return true;
    }
    if (size < kContactRecordSize) return false;
    std::memset(record, 0, kContactRecordSize);
    WriteFixedField(record, kRecordLuid.offset, kRecordLuid.width, Luid);
    for (const CardField& f : kFields) WriteFixedField(record, f.record.offset, f.record.width, this->*f.member);
    return true;
}

bool CVCard::ParseText(const std::string& text)
{
    // A plain telephone number is the "other" number; so is one whose first parameter is its
    // encoding (how "TEL" comes out of ToText for "010 6234 5678").
    std::string card = ReplaceAll(text, "TEL:", "TEL;OTHER:");
    card = ReplaceAll(std::move(card), "TEL;CHARSET=", "TEL;OTHER;CHARSET=");
    card = ReplaceAll(std::move(card), "TEL;ENCODING=", "TEL;OTHER;ENCODING=");
    std::string scratch;
    if (!ReadProperty(card, "BEGIN:VCARD", 0, scratch) || !ReadProperty(card, "END:VCARD", 0, scratch))
        return false;

    // "N:Zhang;San" is San Zhang: given name, then the family name when there is one.
    ReadProperty(card, "N", 1, Name);
    ReadProperty(card, "N", 0, scratch);
    if (!scratch.empty()) Name += " " + scratch;

    for (size_t i = 0; i < std::size(kFields); ++i)
        if (i != kNameIndex) ReadProperty(card, kFields[i].readAs, 0, this->*kFields[i].member);
    return CVObject::ParseText(card);
}

std::string CVCard::ToText() const
{
    std::string text;
    WriteProperty("BEGIN:VCARD", std::nullopt, false, text);
    WriteProperty("VERSION", "2.1", false, text);

    // Family part, separator, given part: "San Zhang" -> "N:Zhang;San".
    const size_t space = Name.find(' ');
    const std::string given = Name.substr(0, space);
    const std::string family = space == std::string::npos ? std::string() : Name.substr(space + 1);
    WriteProperty("N", family + '\x01' + given, true, text);

    for (size_t i = 0; i < std::size(kFields); ++i)
        if (i != kNameIndex) WriteProperty(kFields[i].writeAs, this->*kFields[i].member, false, text);
    WriteProperty("END:VCARD", std::nullopt, false, text);
    return text;
}

int CVCard::Compare(const CVObject& other) const
{
    const auto* card = dynamic_cast<const CVCard*>(&other);
    if (!card) return -1;
    if (Name != card->Name) return -1;
    for (const CardField& f : kFields)
        if (this->*f.member != card->*f.member) return 1;
    return 0;
}

bool CVCard::Contains(const std::string& text) const
{
    for (const CardField& f : kFields)
        if ((this->*f.member).find(text) != std::string::npos) return true;
    return false;
}
