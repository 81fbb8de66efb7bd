#include "backup/MessageFiles.h"

#include <cstdio>

#include "contacts/CsvText.h"
#include "host/CodePage.h"

namespace {
// An attribute value: markup characters and every control character as character references,
// so line breaks inside a message survive the round trip.
std::string XmlAttribute(const std::string& utf8)
{
    std::string out;
    for (char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (c < 0x20) {
                // XML 1.0 allows only tab, LF and CR of the control characters
                if (c == '\t' || c == '\n' || c == '\r') {
                    char ref[8];
                    std::snprintf(ref, sizeof ref, "&#%u;", c);
                    out += ref;
                }
            } else {
                out += ch;
            }
        }
    }
    return out;
}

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
    default: return "sent";
    }
}

int MessageType(unsigned status) { return status <= 1 ? 1 : status == 2 ? 3 : 2; }

std::string WriteMessagesXml(const std::vector<PhoneMessage>& messages)
{
    std::string out = "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n";
    out += "<smses count=\"" + std::to_string(messages.size()) + "\">\n";
    for (const PhoneMessage& m : messages) {
        out += "  <sms protocol=\"0\" address=\"" + XmlAttribute(GbkToUtf8(m.address)) + "\"";
        out += " date=\"" + std::to_string(MessageMillis(m)) + "\"";
        out += " type=\"" + std::to_string(MessageType(m.status)) + "\"";
        out += " subject=\"null\" body=\"" + XmlAttribute(GbkToUtf8(m.text)) + "\"";
        out += " toa=\"null\" sc_toa=\"null\" service_center=\"null\"";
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
        for (unsigned i : m.indices) indices += (indices.empty() ? "" : " ") + std::to_string(i);
        std::string line;
        WriteCsvCell(line, m.storage, true);
        WriteCsvCell(line, indices, false);
        WriteCsvCell(line, MessageStatusName(m.status), false);
        WriteCsvCell(line, GbkToUtf8(m.address), false);
        WriteCsvCell(line, TimeText(m), false);
        // Quotes inside a cell are doubled, as spreadsheets read them.
        std::string text = GbkToUtf8(m.text);
        for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2)) text.insert(at, "\"");
        line += ",\"" + text + "\"";
        out += line + "\r\n";
    }
    return out;
}
