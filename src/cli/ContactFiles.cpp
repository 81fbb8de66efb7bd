/*
 * Converts phonebook cards to and from vCard 3.0 and CSV text. The writers take card fields held
 * in GBK, convert each value to UTF-8 and escape it. The readers take a whole file, rewrite other
 * phones' vCard lines into the narrower form that CVCard::ParseText accepts, convert UTF-8 input
 * back to GBK and parse each card. The private helpers unfold, decode and rewrite single lines, so
 * ReadVCards only has to split the file into BEGIN/END blocks. CSV goes through the shared contact
 * field table, so column order and labels come from kContactFieldLabels.
 */
#include "cli/ContactFiles.h"

#include <cstring>

#include "contacts/ContactFields.h"
#include "contacts/CsvText.h"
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
    // An empty field produces no property line at all.
    if (core.empty()) return;
    out += name;
    out += ':';
    out += Escape(U(core));
    out += "\r\n";
}

// Checks structure only: the lead byte gives the length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3,
// 11110xxx 4) and each following byte must be 10xxxxxx. A GBK pair such as D6 D0 fails, because D0
// >> 6 is 3. Empty text passes.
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
    // Only ASCII letters change, so multibyte characters keep their bytes and their offsets.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Quoted-printable bytes of a value (soft line breaks already joined).
std::string DecodeQuotedPrintable(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // An '=' not followed by two hex digits is kept as it is: "a=3Db" gives "a=b", while "=G1"
        // stays unchanged.
        if (value[i] == '=' && i + 2 < value.size() + 0 && HexValue(value[i + 1]) >= 0 && HexValue(value[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Brings one property line of another phone's card into the form the core's reader takes: the
// parameters as bare words with the kind first ("TEL;TYPE=voice,CELL" -> "TEL;CELL"), quoted-printable
// values other than UTF-7 ones decoded, the character set named only for UTF-7, and 3.0 escapes
// of ",", ";" inside single-component values undone. The value bytes stay as they came.
std::string NormaliseLine(const std::string& line)
{
    const size_t colon = line.find(':');
    // A line with no colon is returned unchanged.
    if (colon == std::string::npos) return line;
    std::string head = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    std::vector<std::string> params;
    size_t start = 0;
    // Splits the name part on ';': "item1.TEL;TYPE=voice,CELL" gives "item1.TEL" and
    // "TYPE=voice,CELL".
    for (size_t semi; (semi = head.find(';', start)) != std::string::npos; start = semi + 1)
        params.push_back(head.substr(start, semi - start));
    params.push_back(head.substr(start));
    std::string name = Upper(params[0]);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1); // "item1.TEL"

    bool utf7 = false, qp = false;
    std::vector<std::string> words;
    // CHARSET and ENCODING parameters other than the two flags, and PREF, are dropped; anything
    // else loses a TYPE= prefix and is split on commas, so "TYPE=voice,CELL" gives VOICE and CELL.
    for (size_t i = 1; i < params.size(); ++i) {
        std::string p = Upper(params[i]);
        if (p == "CHARSET=UTF-7") utf7 = true;
        else if (p == "ENCODING=QUOTED-PRINTABLE" || p == "QUOTED-PRINTABLE") qp = true;
        else if (p.rfind("CHARSET=", 0) == 0 || p.rfind("ENCODING=", 0) == 0 || p.rfind("PREF=", 0) == 0) continue;
        else {
            if (p.rfind("TYPE=", 0) == 0) p = p.substr(5);
            size_t s = 0;
            for (size_t comma; (comma = p.find(',', s)) != std::string::npos; s = comma + 1)
                words.push_back(p.substr(s, comma - s));
            words.push_back(p.substr(s));
        }
    }
    // A UTF-7 value stays encoded, so only then does the output line still name
    // ENCODING=QUOTED-PRINTABLE.
    if (qp && !utf7) {
        value = DecodeQuotedPrintable(value);
        qp = false;
    }
    std::string kind;
    if (name == "TEL") {
        // The kind follows the fixed priority CELL, HOME, WORK, FAX and not word order:
        // "TEL;HOME;CELL" gives TEL;CELL, and no match gives OTHER. Properties other than TEL and
        // EMAIL lose all their words.
        for (const char* k : {"CELL", "HOME", "WORK", "FAX"})
            for (const std::string& w : words)
                if (kind.empty() && w == k) kind = k;
        if (kind.empty()) kind = "OTHER";
    } else if (name == "EMAIL") {
        kind = "INTERNET";
    }
    std::string out = name;
    if (!kind.empty()) out += ";" + kind;
    if (utf7) out += ";CHARSET=UTF-7";
    if (qp) out += ";ENCODING=QUOTED-PRINTABLE";
    // N is skipped because its semicolons separate components. Elsewhere each backslash passes the
    // next byte through, except n or N, which become a space: "a\,b\nc" gives "a,b c". A trailing
    // lone backslash is kept.
    if (name != "N" && value.find('\\') != std::string::npos) {
        std::string plain;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) {
                const char next = value[++i];
                plain += next == 'n' || next == 'N' ? ' ' : next;
            } else {
                plain += value[i];
            }
        }
        value = plain;
    }
    return out + ":" + value;
}

// Lines of a card with folding undone: a line that begins with a space or tab continues the one
// before (RFC 2425), and a quoted-printable line ending in "=" continues on the next.
std::vector<std::string> UnfoldedLines(const std::string& block)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        std::string line = block.substr(start, end - start);
        // CRLF and LF endings read alike, and empty lines are dropped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        // A continuation loses exactly its first blank: "TEL:12" followed by " 34" gives
        // "TEL:1234".
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back() += line.substr(1);
            continue;
        }
        // A soft break joins lines only when the previous line names QUOTED-PRINTABLE before its
        // colon, so a plain value ending in '=' is not merged. The '=' is removed and the next
        // line is appended whole.
        if (!lines.empty() && !lines.back().empty() && lines.back().back() == '=' &&
            Upper(lines.back()).find("QUOTED-PRINTABLE") != std::string::npos &&
            Upper(lines.back()).find("QUOTED-PRINTABLE") < lines.back().find(':')) {
            lines.back().pop_back();
            lines.back() += line;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}
} // namespace

std::string WriteVCard3(const CardList& cards)
{
    // TelOther is written as VOICE; on reading, NormaliseLine maps VOICE back to OTHER because it
    // matches none of CELL, HOME, WORK and FAX.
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
        // "John Smith" gives given "John" and family "Smith"; "Madonna" gives the given name only
        // and an empty family.
        const std::string family = space == std::string::npos ? std::string() : name.substr(space + 1);
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        out += "N:" + Escape(family) + ";" + Escape(given) + ";;;\r\n";
        // Chinese names are written family name first without a space ("张伟"), others as given.
        bool latin = true;
        // Any byte at or above 0x80 makes the name non-Latin. When either part is empty, the two
        // parts are simply joined, so a one-word name is written as it stands.
        for (char c : name) latin = latin && static_cast<unsigned char>(c) < 0x80;
        const std::string shown = given.empty() || family.empty() ? given + family : latin ? given + " " + family : family + given;
        out += "FN:" + Escape(shown) + "\r\n";
        // The pointer-to-member table lets one loop write all five phone fields in table order,
        // skipping empty ones through Line.
        for (const auto& t : kTel) Line(out, t.name, (*card).*t.member);
        Line(out, "EMAIL;TYPE=INTERNET", card->Email);
        Line(out, "TITLE", card->Title);
        // Escape also escapes ';', so a multi-unit organisation stays one ORG component.
        if (!card->Org.empty()) out += "ORG:" + Escape(U(card->Org)) + "\r\n";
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

void ReadVCards(const std::string& fileText, CardList& cards)
{
    std::string text = fileText;
    // A UTF-8 byte order mark is removed before searching.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Cards are located in an upper-cased copy so that "begin:vcard" matches; the offsets hold in
    // text too, because Upper changes bytes one for one.
    const std::string upper = Upper(text);
    for (size_t at = upper.find("BEGIN:VCARD"); at != std::string::npos; at = upper.find("BEGIN:VCARD", at + 1)) {
        const size_t end = upper.find("END:VCARD", at);
        // A card without END:VCARD ends the scan, and nothing after it is read.
        if (end == std::string::npos) break;
        std::string block;
        // The block runs from BEGIN up to, but not including, END:VCARD; that line is appended
        // after the loop.
        for (const std::string& line : UnfoldedLines(text.substr(at, end - at)))
            block += NormaliseLine(line) + "\r\n";
        block += "END:VCARD\r\n";
        // Values other than UTF-7 ones are UTF-8 in today's cards; older ones may already be GB18030.
        if (IsUtf8(block)) block = Utf8ToGbk(block);
        auto card = std::make_unique<CVCard>();
        card->ParseText(block);
        card->Luid.clear();
        // A card with neither a name nor any phone number is dropped, even if it has an email.
        if (card->Name.empty() && card->TelCell.empty() && card->TelHome.empty() && card->TelWork.empty() &&
            card->TelOther.empty() && card->TelFax.empty())
            continue;
        cards.push_back(std::move(card));
    }
}

bool ReadContactCsv(const std::string& fileText, CardList& cards)
{
    // The whole file is converted to GBK when it passes IsUtf8; otherwise it is taken as GBK
    // already.
    const std::vector<std::string> lines = SplitCsvLines(IsUtf8(fileText) ? Utf8ToGbk(fileText) : fileText);
    if (lines.empty()) return false;
    const CsvHeading heading = ReadCsvHeading(SplitCsvCells(lines[0]), kContactFieldLabels);
    // Returns false when the file is empty or when no heading cell matches a known label; then no
    // card is added.
    if (heading.matched == 0) return false;
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> cells = SplitCsvCells(lines[l]);
        auto card = std::make_unique<CVCard>();
        for (int field = 0; field < kContactFieldCount; ++field) {
            // columns holds, for each field, the CSV column of its label or a negative value;
            // fields missing from a short row stay empty.
            const int column = heading.columns[static_cast<size_t>(field)];
            if (column >= 0 && static_cast<size_t>(column) < cells.size())
                (*card).*kContactFieldMembers[static_cast<size_t>(field)] = cells[static_cast<size_t>(column)];
        }
        cards.push_back(std::move(card));
    }
    return true;
}
