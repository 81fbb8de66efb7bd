#include "contacts/VCard.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "contacts/ContactRecord.h"
#include "contacts/FixedField.h"
#include "contacts/CardMerge.h"
#include "contacts/VCardFields.h"
#include "contacts/VProperty.h"

namespace {
constexpr size_t kNameIndex = 0;
} // namespace

void CVCard::CopyFrom(const CVObject& other)
{
    const auto* card = dynamic_cast<const CVCard*>(&other);
    if (!card) return;
    Luid = card->Luid;
    for (const CardField& f : CardFields()) this->*f.member = card->*f.member;
}

bool CVCard::Load(const uint8_t* record, size_t size)
{
    if (!record || size < kContactRecordSize) return false;
    Luid = ReadFixedField(record, kRecordLuid.offset, kRecordLuid.width);
    for (const CardField& f : CardFields()) this->*f.member = ReadFixedField(record, f.record.offset, f.record.width);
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
    for (const CardField& f : CardFields()) WriteFixedField(record, f.record.offset, f.record.width, this->*f.member);
    return true;
}

bool CVCard::ParseText(const std::string& text)
{
    // Parameters in any order and case, folded lines, any charset: cards from other phones and
    // programs read as well as the T610's own. The first line of each kind with a value wins (the
    // phone writes empty "EMAIL;INTERNET:" lines before the real one).
    const std::vector<VPropertyLine> lines = ParseProperties(text);
    auto isLine = [](const VPropertyLine& l, const char* name, const char* value) {
        std::string v = l.value;
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return l.name == name && v == value;
    };
    // A card cut off, or closed by a damaged END line, keeps the fields read so far.
    bool begin = false;
    for (const VPropertyLine& l : lines) begin = begin || isLine(l, "BEGIN", "VCARD");
    if (!begin) return false;

    const std::span<const CardField> fields = CardFields();
    for (const CardField& f : fields) (this->*f.member).clear();
    Luid.clear();
    std::vector<bool> seen(fields.size());
    std::string formatted;
    for (const VPropertyLine& l : lines) {
        if (l.name == "FN" && formatted.empty()) {
            formatted = DecodeComponent(l, 0);
        } else if (l.name == "X-IRMC-LUID" && Luid.empty()) {
            Luid = DecodeComponent(l, 0);
        } else if (std::string CVCard::*member = FieldOfLine(l)) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].member != member || seen[i]) continue;
                const std::string value = FieldValueOfLine(l);
                if (value.empty() && i != kNameIndex) break;
                this->*member = value;
                seen[i] = true;
            }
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

    const std::span<const CardField> fields = CardFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (i != kNameIndex) WriteProperty(fields[i].writeAs, this->*fields[i].member, false, text);
    WriteProperty("END:VCARD", std::nullopt, false, text);
    return text;
}

std::string CVCard::ToTextOver(const std::string& previous) const
{
    std::string begin;
    if (!ReadProperty(previous, "BEGIN:VCARD", 0, begin)) return ToText(); // nothing of a card to keep
    return MergeCardText(previous, *this);
}

int CVCard::Compare(const CVObject& other) const
{
    const auto* card = dynamic_cast<const CVCard*>(&other);
    if (!card) return -1;
    if (Name != card->Name) return -1;
    for (const CardField& f : CardFields())
        if (this->*f.member != card->*f.member) return 1;
    return 0;
}

bool CVCard::Contains(const std::string& text) const
{
    for (const CardField& f : CardFields())
        if ((this->*f.member).find(text) != std::string::npos) return true;
    return false;
}
