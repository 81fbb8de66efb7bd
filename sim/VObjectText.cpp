#include "sim/VObjectText.h"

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

} // namespace

std::string VObjectLine(const std::string& name, const std::vector<std::string>& components)
{
    bool ascii = true;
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
