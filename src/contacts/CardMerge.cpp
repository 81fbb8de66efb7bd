#include "contacts/CardMerge.h"

#include <vector>

#include "contacts/VCardFields.h"
#include "contacts/VProperty.h"

namespace {
// One logical line of the card exactly as it came (its folds, soft breaks and line ends) and read.
struct RawLine {
    std::string raw;
    VPropertyLine line;
};

VPropertyLine ReadLine(const std::string& raw)
{
    std::vector<VPropertyLine> lines = ParseProperties(raw);
    return lines.empty() ? VPropertyLine{} : std::move(lines.front());
}

bool ContinuesLine(const std::string& raw, std::string_view next)
{
    if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) return true; // folded
    if (ReadLine(raw).encoding != "QUOTED-PRINTABLE") return false;
    // A soft break: the physical line ends in "=" (a literal "=" is written "=3D"). The parsed value
    // cannot tell, since the parser has already taken the break out of it.
    std::string_view content(raw);
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.remove_suffix(1);
    return !content.empty() && content.back() == '=';
}

// The card cut into logical lines, the same way ParseProperties joins them.
std::vector<RawLine> SplitLines(const std::string& text)
{
    std::vector<RawLine> out;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        out.push_back({current, ReadLine(current)});
        current.clear();
    };
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t lf = text.find('\n', pos);
        const size_t end = lf == std::string::npos ? text.size() : lf + 1;
        const std::string physical = text.substr(pos, end - pos);
        pos = end;
        std::string_view content(physical);
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.remove_suffix(1);
        if (!current.empty() && ContinuesLine(current, content)) {
            current += physical;
            continue;
        }
        flush();
        current = physical;
    }
    flush();
    return out;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The line's name and parameters as the phone wrote them, less the charset and encoding, which
// the new value brings: "TEL;HOME;PREF;ENCODING=QUOTED-PRINTABLE:..." -> "TEL;HOME;PREF".
std::string HeaderOf(const std::string& raw)
{
    std::string head;
    bool quoted = false;
    for (char c : raw) {
        if (c == '"') quoted = !quoted;
        if ((c == ':' && !quoted) || c == '\r' || c == '\n') break;
        head += c;
    }
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] != ';') continue;
        const std::string part = head.substr(start, i - start);
        start = i + 1;
        const std::string word = Upper(part);
        if (!out.empty() && (word.starts_with("CHARSET=") || word.starts_with("ENCODING=") ||
                             word == "QUOTED-PRINTABLE" || word == "BASE64" || word == "B" || word == "8BIT" ||
                             word == "7BIT"))
            continue;
        if (!out.empty()) out += ';';
        out += part;
    }
    return out;
}

// How many components a value has (separators are ";" not escaped by "\").
int ComponentCount(const std::string& value)
{
    int n = 1;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') ++i;
        else if (value[i] == ';') ++n;
    }
    return n;
}

// The value to write for a field: N as family, separator, given (and the phone's further name
// parts); ORG with the phone's units after the company.
std::string FieldValue(std::string CVCard::*member, const std::string& value, const VPropertyLine* old)
{
    std::string out;
    int keepFrom = 1;
    if (member == &CVCard::Name) {
        const size_t space = value.find(' ');
        const std::string given = value.substr(0, space);
        const std::string family = space == std::string::npos ? std::string() : value.substr(space + 1);
        out = family + '\x01' + given;
        keepFrom = 2;
    } else {
        out = value;
    }
    if (old && (member == &CVCard::Name || member == &CVCard::Org))
        for (int k = keepFrom; k < ComponentCount(old->value); ++k) out += '\x01' + DecodeComponent(*old, k);
    return out;
}

bool IsEnd(const VPropertyLine& line)
{
    std::string v = Upper(line.value);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    return line.name == "END" && v == "VCARD";
}
} // namespace

std::string MergeCardText(const std::string& phoneCard, const CVCard& card)
{
    const std::span<const CardField> fields = CardFields();
    std::vector<bool> held(fields.size());
    CVCard phone;
    phone.ParseText(phoneCard);
    const bool nameChanged = phone.Name != card.Name; // FN follows the name, wherever it stands
    std::string out;
    auto addMissing = [&] {
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string& value = card.*fields[i].member;
            if (held[i] || (value.empty() && i != 0)) continue;
            WriteProperty(fields[i].writeAs, FieldValue(fields[i].member, value, nullptr), i == 0, out);
            held[i] = true;
        }
    };
    bool ended = false;
    for (const RawLine& r : SplitLines(phoneCard)) {
        const VPropertyLine& line = r.line;
        if (ended || line.name == "X-IRMC-LUID") {
            continue;
        }
        if (IsEnd(line)) {
            addMissing();
            out += r.raw;
            ended = true;
            continue;
        }
        std::string CVCard::*member = FieldOfLine(line);
        size_t i = 0;
        while (member && i < fields.size() && fields[i].member != member) ++i;
        if (!member || held[i]) {
            if (line.name == "FN" && nameChanged) WriteProperty(HeaderOf(r.raw), card.Name, true, out);
            else out += r.raw;
            continue;
        }
        const std::string phoneValue = FieldValueOfLine(line);
        if (phoneValue.empty() && i != 0) { // an empty line holds no field: it stays as it is
            out += r.raw;
            continue;
        }
        held[i] = true;
        const std::string& value = card.*member;
        if (value == phoneValue) {
            out += r.raw;
        } else if (!value.empty() || i == 0) {
            WriteProperty(HeaderOf(r.raw), FieldValue(member, value, &line), i == 0, out);
        } // a field the user emptied: its line goes
    }
    if (!ended) { // a card cut off: closed here
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        addMissing();
        WriteProperty("END:VCARD", std::nullopt, false, out);
    }
    return out;
}
