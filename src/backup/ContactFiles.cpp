#include "backup/ContactFiles.h"

#include <cstring>

#include "contacts/CardMerge.h"
#include "contacts/ContactFields.h"
#include "contacts/CsvText.h"
#include "contacts/VCardFields.h"
#include "contacts/VProperty.h"
#include "host/CodePage.h"

namespace {
// RFC 2426 text value: backslash, comma, semicolon and line breaks escaped.
std::string Escape(const std::string& utf8)
{
    std::string out;
    for (char c : utf8) {
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string U(const std::string& core) { return GbkToUtf8(core); }

void Line(std::string& out, const char* name, const std::string& core)
{
    if (core.empty()) return;
    out += name;
    out += ':';
    out += Escape(U(core));
    out += "\r\n";
}

bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A card read from a file or the phone, with its own text: what the nine fields do not hold (more
// numbers and addresses, ADR, URL, BDAY, NOTE, X- fields) goes into the vCard 3.0 as well.
class CSourcedCard : public CVCard {
public:
    std::string source; // core text, as read

    // Back onto a phone (a restore, an import) a vCard 2.1 card goes as it was read: every property
    // the nine fields do not hold is kept, not only those fields. A 3.0 card is written anew as 2.1,
    // which is what the phone takes.
    std::string ToText() const override
    {
        std::string begin;
        bool version3 = false;
        for (const VPropertyLine& line : ParseProperties(source)) version3 = version3 || line.version3;
        if (version3 || !ReadProperty(source, "BEGIN:VCARD", 0, begin)) return CVCard::ToText();
        return MergeCardText(source, *this);
    }
};

// The lines of the card's own text that the nine fields do not hold, as vCard 3.0 lines.
void OtherLines(std::string& out, const std::string& source)
{
    const std::vector<VPropertyLine> lines = ParseProperties(source);
    const std::vector<bool> holding = LinesHoldingFields(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const VPropertyLine& l = lines[i];
        if (holding[i] || l.name.empty() || l.name == "BEGIN" || l.name == "END" || l.name == "VERSION" ||
            l.name == "N" || l.name == "FN" || l.name == "X-IRMC-LUID" || l.encoding == "BASE64")
            continue;
        int count = 1;
        for (size_t k = 0; k < l.value.size(); ++k) {
            if (l.value[k] == '\\') ++k;
            else if (l.value[k] == ';') ++count;
        }
        std::string value;
        bool any = false;
        for (int c = 0; c < count; ++c) {
            const std::string part = DecodeComponent(l, c);
            any = any || !part.empty();
            value += (c ? ";" : "") + Escape(U(part));
        }
        if (!any) continue; // the phone's empty EMAIL lines
        std::string line = l.name;
        for (const std::string& type : l.types) line += ";TYPE=" + type;
        out += line + ":" + value + "\r\n";
    }
}
} // namespace

std::string WriteVCard3(const CardList& cards)
{
    static const struct {
        std::string CVCard::*member;
        const char* name;
    } kTel[] = {{&CVCard::TelCell, "TEL;TYPE=CELL"},
                {&CVCard::TelHome, "TEL;TYPE=HOME"},
                {&CVCard::TelWork, "TEL;TYPE=WORK"},
                {&CVCard::TelFax, "TEL;TYPE=FAX"},
                {&CVCard::TelOther, "TEL;TYPE=VOICE"}};
    std::string out;
    for (const auto& card : cards) {
        // The core keeps "given family" ("伟 张" for N:张;伟); a name without a space is the given
        // name alone, as the core writes it back to the phone.
        const std::string name = U(card->Name);
        const size_t space = name.find(' ');
        const std::string given = name.substr(0, space);
        const std::string family = space == std::string::npos ? std::string() : name.substr(space + 1);
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        out += "N:" + Escape(family) + ";" + Escape(given) + ";;;\r\n";
        // Chinese names are written family name first without a space ("张伟"), others as given.
        bool latin = true;
        for (char c : name) latin = latin && static_cast<unsigned char>(c) < 0x80;
        const std::string shown = given.empty() || family.empty() ? given + family : latin ? given + " " + family : family + given;
        out += "FN:" + Escape(shown) + "\r\n";
        for (const auto& t : kTel) Line(out, t.name, (*card).*t.member);
        Line(out, "EMAIL;TYPE=INTERNET", card->Email);
        Line(out, "TITLE", card->Title);
        if (!card->Org.empty()) out += "ORG:" + Escape(U(card->Org)) + "\r\n";
        if (const auto* sourced = dynamic_cast<const CSourcedCard*>(card.get())) OtherLines(out, sourced->source);
        out += "END:VCARD\r\n";
    }
    return out;
}

std::string WriteContactCsv(const CardList& cards)
{
    std::string out;
    for (int field = 0; field < kContactFieldCount; ++field)
        WriteCsvCell(out, kContactFieldLabels[static_cast<size_t>(field)], field == 0);
    out += "\r\n";
    for (const auto& card : cards) {
        for (int field = 0; field < kContactFieldCount; ++field)
            WriteCsvCell(out, ContactField(*card, field + 1), field == 0);
        out += "\r\n";
    }
    return out;
}

void ReadVCards(const std::string& fileText, CardList& cards, bool keepLuids)
{
    std::string text = fileText;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    const std::string upper = Upper(text);
    for (size_t at = upper.find("BEGIN:VCARD"); at != std::string::npos; at = upper.find("BEGIN:VCARD", at + 1)) {
        const size_t end = upper.find("END:VCARD", at);
        if (end == std::string::npos) break;
        std::string block = text.substr(at, end + 9 - at);
        // The core's reader takes parameters in any order, any CHARSET, folded lines, and UTF-8 as
        // the default of 3.0; a 2.1 card without CHARSET is read in the ANSI code page, so one in
        // UTF-8 (as many programs write them) is brought to it first.
        bool version3 = false;
        for (const VPropertyLine& line : ParseProperties(block)) version3 = version3 || line.version3;
        if (!version3 && IsUtf8(block)) block = Utf8ToGbk(block);
        auto card = std::make_unique<CSourcedCard>();
        card->ParseText(block);
        card->source = block;
        if (!keepLuids) card->Luid.clear();
        if (card->Name.empty() && card->TelCell.empty() && card->TelHome.empty() && card->TelWork.empty() &&
            card->TelOther.empty() && card->TelFax.empty())
            continue;
        cards.push_back(std::move(card));
    }
}

bool ReadContactCsv(const std::string& fileText, CardList& cards)
{
    const std::vector<std::string> lines = SplitCsvLines(IsUtf8(fileText) ? Utf8ToGbk(fileText) : fileText);
    if (lines.empty()) return false;
    const CsvHeading heading = ReadCsvHeading(SplitCsvCells(lines[0]), kContactFieldLabels);
    if (heading.matched == 0) return false;
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> cells = SplitCsvCells(lines[l]);
        auto card = std::make_unique<CVCard>();
        for (int field = 0; field < kContactFieldCount; ++field) {
            const int column = heading.columns[static_cast<size_t>(field)];
            if (column >= 0 && static_cast<size_t>(column) < cells.size())
                (*card).*kContactFieldMembers[static_cast<size_t>(field)] = cells[static_cast<size_t>(column)];
        }
        cards.push_back(std::move(card));
    }
    return true;
}
