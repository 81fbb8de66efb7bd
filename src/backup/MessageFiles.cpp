/*
 * Writes the phone's messages as an XML backup of sms elements and as a six-column CSV, converting
 * core text to UTF-8. XmlAttribute walks the UTF-8 with NextCodePoint so that it can escape markup
 * characters and replace anything XML 1.0 cannot carry with U+FFFD, one per bad byte.
 * MessageStatusName and MessageType map the phone's status number to the CSV's words and the XML's
 * type.
 */
#include "backup/MessageFiles.h"

#include <cstdio>

#include "contacts/CsvText.h"
#include "host/CodePage.h"

namespace {
// The code point of the UTF-8 sequence at text[at] and its length; a malformed sequence (cut, overlong,
// a surrogate, beyond U+10FFFF) is one byte read as U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    length = 1;
    if (c < 0x80) return c;
    // Lead bytes C2 to DF start two bytes, E0 to EF three, F0 to F4 four; continuation bytes, C0,
    // C1 and F5 up start none.
    const size_t need = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? (c <= 0xEF ? 3 : 0) : c >= 0xC2 ? 2 : 0;
    // A lone 0xE4 at the end fails here: three bytes are needed but only one is left.
    if (need == 0 || at + need > text.size()) return 0xFFFD;
    char32_t cp = c & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < need; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (byte(at + i) & 0x3F);
    }
    // Overlong three- and four-byte forms, values past U+10FFFF and surrogates are caught after
    // decoding; the C2 floor has already excluded two-byte overlongs.
    if ((need == 3 && cp < 0x800) || (need == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    length = need;
    return cp;
}
} // namespace

bool XmlAllows(char32_t c)
{
    // The Char production of XML 1.0: tab, LF, CR and ranges that leave out other controls,
    // surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string XmlAttribute(const std::string& utf8)
{
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        const char32_t c = NextCodePoint(utf8, at, length);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // Line breaks and tabs as references: an attribute value's own would read back as spaces.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // Bytes E4 B8 followed by 'a' give two U+FFFD and then the 'a', since each malformed
            // step consumes only one byte.
            if (c == 0xFFFD || !XmlAllows(c)) out += "\xEF\xBF\xBD"; // U+FFFD, see the header
            else out.append(utf8, at, length);
        }
        at += length;
    }
    return out;
}

namespace {
std::string TimeText(const PhoneMessage& m)
{
    if (!m.hasTime) return {};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", m.time.wYear, m.time.wMonth, m.time.wDay,
                  m.time.wHour, m.time.wMinute, m.time.wSecond);
    return buf;
}
} // namespace

const char* MessageStatusName(unsigned status)
{
    switch (status) {
    case 0: return "received unread";
    case 1: return "received";
    case 2: return "unsent";
    // Every status above 2 reads as sent.
    default: return "sent";
    }
}

// XML type: 1 for both received states, 3 for unsent, 2 for every other status.
int MessageType(unsigned status) { return status <= 1 ? 1 : status == 2 ? 3 : 2; }

std::string WriteMessagesXml(const std::vector<PhoneMessage>& messages)
{
    std::string out = "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n";
    out += "<smses count=\"" + std::to_string(messages.size()) + "\">\n";
    for (const PhoneMessage& m : messages) {
        out += "  <sms protocol=\"0\" address=\"" + XmlAttribute(GbkToUtf8(m.address)) + "\"";
        // MessageMillis gives the date attribute; readable_date is empty for a message without a
        // time.
        out += " date=\"" + std::to_string(MessageMillis(m)) + "\"";
        out += " type=\"" + std::to_string(MessageType(m.status)) + "\"";
        out += " subject=\"null\" body=\"" + XmlAttribute(GbkToUtf8(m.text)) + "\"";
        out += " toa=\"null\" sc_toa=\"null\" service_center=\"null\"";
        // Only an unread received message is marked read="0".
        out += std::string(" read=\"") + (m.status == 0 ? "0" : "1") + "\"";
        out += " status=\"-1\" locked=\"0\" date_sent=\"0\"";
        out += " readable_date=\"" + TimeText(m) + "\" contact_name=\"(Unknown)\" />\n";
    }
    out += "</smses>\n";
    return out;
}

std::string WriteMessagesCsv(const std::vector<PhoneMessage>& messages)
{
    std::string out = "storage,index,status,address,date,text\r\n";
    for (const PhoneMessage& m : messages) {
        std::string indices;
        // A message held at several indices lists them in one cell, separated by spaces.
        for (unsigned i : m.indices) indices += (indices.empty() ? "" : " ") + std::to_string(i);
        // Senders and texts are outside text: every cell quoted with its quotes doubled, formula starts
        // neutralised (no import of ours reads this file back).
        const std::string cells[] = {m.storage, indices, MessageStatusName(m.status), GbkToUtf8(m.address), TimeText(m),
                                     GbkToUtf8(m.text)};
        std::string line;
        for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + CsvCell(cell);
        out += line + "\r\n";
    }
    return out;
}
