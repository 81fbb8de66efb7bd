/*
 * Writes and reads single vObject property lines. VObjectLine joins components with ";", escaping
 * each ";" inside one. When any component holds a non-ASCII byte, it sends every component through
 * UTF-7 and quoted-printable and adds CHARSET and ENCODING parameters. ReadVObjectProperty undoes
 * this for the first line whose name matches once those two parameters are dropped. WithLuid
 * inserts an X-IRMC-LUID line before the last "END:" that starts a line.
 */
#include "sim/VObjectText.h"

#include <strings.h>

#include <string_view>

#include "host/CodePage.h"

namespace sim {
namespace {

bool IsAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Quoted-printable for what is not a plain printable character (and "=" itself).
std::string QuotedPrintable(const std::string& s)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        // Space, control bytes, bytes from 0x7F up and "=" are escaped: a space gives "=20" and
        // "=" gives "=3D".
        if (c > 0x20 && c < 0x7F && c != '=') {
            out += static_cast<char>(c);
        } else {
            out += '=';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::string Escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == ';') out += '\\';
        out += c;
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string FromQuotedPrintable(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A "=" without two hex digits after it is kept as it stands.
        if (s[i] == '=' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at ";" that no "\" escapes, and drops the escapes.
std::vector<std::string> Components(std::string_view value)
{
    // parts starts with one empty string, so an empty value gives one empty component and "a;;b"
    // gives "a", "", "b".
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            parts.back() += ';';
            ++i;
        } else if (value[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    return parts;
}

// A trailing newline adds no empty last line: "A\r\nB\r\n" gives "A" and "B".
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

bool ReadVObjectProperty(const std::string& text, const std::string& property, std::vector<std::string>& components)
{
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string key, charset;
        bool quoted = false;
        std::string_view head = line.substr(0, colon);
        // The first item is the property name; later items other than CHARSET and ENCODING are
        // appended with ";", so "TEL;CELL;CHARSET=UTF-7" gives the key "TEL;CELL".
        for (size_t part = 0; !head.empty(); ++part) {
            const size_t semi = head.find(';');
            const std::string_view item = head.substr(0, semi);
            head = semi == std::string_view::npos ? std::string_view() : head.substr(semi + 1);
            if (part > 0 && item.size() >= 8 && strncasecmp(item.data(), "CHARSET=", 8) == 0)
                charset.assign(item.substr(8));
            else if (part > 0 && item.size() >= 9 && strncasecmp(item.data(), "ENCODING=", 9) == 0)
                quoted = strncasecmp(item.data() + 9, "QUOTED-PRINTABLE", item.size() - 9) == 0;
            else
                key += (part > 0 ? ";" : "") + std::string(item);
        }
        // The comparison ignores case but not parameter order, so "CELL;TEL" does not match
        // "TEL;CELL".
        if (strcasecmp(key.c_str(), property.c_str()) != 0) continue;
        std::string value(line.substr(colon + 1));
        // A quoted-printable value goes on in the next line after a closing "=".
        while (quoted && !value.empty() && value.back() == '=' && n + 1 < lines.size()) {
            value.pop_back();
            value += lines[++n];
        }
        // Splitting happens before decoding, so an encoded "=3B" stays inside its component
        // instead of splitting it.
        components = Components(value);
        for (std::string& c : components) {
            if (quoted) c = FromQuotedPrintable(c);
            // Only UTF-7 is converted; any other charset leaves the decoded bytes as they are.
            if (strcasecmp(charset.c_str(), "UTF-7") == 0) c = ConvertCodePage(c, kCpUtf7, kCpUtf8);
        }
        return true;
    }
    return false;
}

std::string VObjectLine(const std::string& name, const std::vector<std::string>& components)
{
    bool ascii = true;
    // One non-ASCII component switches every component of the line to UTF-7 and quoted-printable.
    for (const auto& c : components) ascii = ascii && IsAscii(c);
    std::string value;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i) value += ';';
        if (ascii) {
            value += Escaped(components[i]);
        } else {
            // example: N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-;+Tgk-
            value += QuotedPrintable(Escaped(ConvertCodePage(components[i], kCpUtf8, kCpUtf7)));
        }
    }
    return name + (ascii ? "" : ";CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE") + ":" + value + "\r\n";
}

std::string WithLuid(const std::string& text, const std::string& luid)
{
    const std::string line = "X-IRMC-LUID:" + luid + "\r\n";
    size_t end = text.rfind("END:");
    while (end != std::string::npos && end != 0 && text[end - 1] != '\n') end = end == 0 ? std::string::npos : text.rfind("END:", end - 1);
    // With no such line, the LUID is appended, after a CR LF when the text does not end with a
    // newline.
    if (end == std::string::npos) {
        std::string out = text;
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        return out + line;
    }
    // A vCalendar ends with END:VEVENT then END:VCALENDAR: the LUID belongs to the whole object,
    // so it goes before the last END line.
    return text.substr(0, end) + line + text.substr(end);
}

} // namespace sim
