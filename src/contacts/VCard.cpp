#include "contacts/VCard.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "contacts/ContactRecord.h"
#include "contacts/FixedField.h"
#include "contacts/VProperty.h"

namespace {

struct CardField {
    std::string CVCard::*member;
    ContactRecordField record;
    const char* writeAs; // property written by ToText
};

// Name first: it is compared apart and written in two parts.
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
constexpr size_t kNameIndex = 0;

// Which number field a TEL line fills: a fax is a fax whether at home or at work; a line without
// one of the four kinds ("TEL:", "TEL;VOICE:", "TEL;PREF:") is the other number.
std::string CVCard::*TelField(const VPropertyLine& line)
{
    if (HasType(line, "FAX")) return &CVCard::TelFax;
    if (HasType(line, "CELL")) return &CVCard::TelCell;
    if (HasType(line, "HOME")) return &CVCard::TelHome;
    if (HasType(line, "WORK")) return &CVCard::TelWork;
    return &CVCard::TelOther;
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
    // Parameters in any order and case, folded lines, any charset: cards from other phones and
    // programs read as well as the T610's own. The first line of each kind wins.
    const std::vector<VPropertyLine> lines = ParseProperties(text);
    auto isLine = [](const VPropertyLine& l, const char* name, const char* value) {
        std::string v = l.value;
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return l.name == name && v == value;
    };
    bool begin = false, end = false;
    for (const VPropertyLine& l : lines) {
        begin = begin || isLine(l, "BEGIN", "VCARD");
        end = end || isLine(l, "END", "VCARD");
    }
    if (!begin || !end) return false;

    for (const CardField& f : kFields) (this->*f.member).clear();
    Luid.clear();
    bool seen[std::size(kFields)] = {};
    auto fill = [&](std::string CVCard::*member, const std::string& value) {
        for (size_t i = 0; i < std::size(kFields); ++i)
            if (kFields[i].member == member) {
                if (!seen[i]) this->*member = value;
                seen[i] = true;
            }
    };
    std::string formatted;
    for (const VPropertyLine& l : lines) {
        if (l.name == "N" && !seen[kNameIndex]) {
            // "N:Zhang;San" is San Zhang: given name, then the family name when there is one.
            const std::string family = DecodeComponent(l, 0);
            std::string name = DecodeComponent(l, 1);
            if (!family.empty()) name += " " + family;
            fill(&CVCard::Name, name);
        } else if (l.name == "FN" && formatted.empty()) {
            formatted = DecodeComponent(l, 0);
        } else if (l.name == "EMAIL") {
            fill(&CVCard::Email, DecodeComponent(l, 0)); // "EMAIL:", "EMAIL;INTERNET:", "EMAIL;TYPE=INTERNET:"
        } else if (l.name == "TITLE") {
            fill(&CVCard::Title, DecodeComponent(l, 0));
        } else if (l.name == "ORG") {
            fill(&CVCard::Org, DecodeComponent(l, 0));
        } else if (l.name == "TEL") {
            fill(TelField(l), DecodeComponent(l, 0));
        } else if (l.name == "X-IRMC-LUID" && Luid.empty()) {
            Luid = DecodeComponent(l, 0);
        }
    }
    // A card with only a formatted name (some programs write "N:;;;;") keeps it.
    if (Name.empty()) Name = formatted;
    return !Luid.empty(); // as CVObject::ParseText answers, without reading the text a second time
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
