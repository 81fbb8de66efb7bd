#include "sim/SmsPduWriter.h"

namespace sim {
namespace {

std::string SemiOctets(const std::string& digits)
{
    std::string out;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int lo = digits[i] - '0';
        const int hi = i + 1 < digits.size() ? digits[i + 1] - '0' : 0xF;
        out += static_cast<char>((hi << 4) | (lo & 0xF));
    }
    return out;
}

char SwappedBcd(int value) { return static_cast<char>(((value % 10) << 4) | (value / 10 % 10)); }

std::string Timestamp(const PduTime& t)
{
    std::string out;
    for (int v : {t.year % 100, t.month, t.day, t.hour, t.minute, t.second}) out += SwappedBcd(v);
    const int zone = t.zone < 0 ? -t.zone : t.zone;
    out += static_cast<char>(SwappedBcd(zone) | (t.zone < 0 ? 0x08 : 0));
    return out;
}

std::string ConcatHeader(const SmsConcat& c)
{
    // UDHL 05, element 00 (8-bit reference), length 03, reference, total, part.
    if (c.total == 0) return {};
    return std::string{0x05, 0x00, 0x03, static_cast<char>(c.reference), static_cast<char>(c.total),
                       static_cast<char>(c.part)};
}

// DCS, UDL and UD for the text.
std::string UserData(const std::string& text, SmsCoding coding, const SmsConcat& concat)
{
    const std::string header = ConcatHeader(concat);
    std::string out;
    if (coding == SmsCoding::Ucs2) {
        const std::string ucs2 = Utf8ToUcs2(text);
        out += static_cast<char>(0x08);
        out += static_cast<char>(header.size() + ucs2.size());
        out += header + ucs2;
        return out;
    }
    const std::string septets = GsmSeptets(text);
    const size_t headerSeptets = (header.size() * 8 + 6) / 7;
    out += static_cast<char>(0x00);
    out += static_cast<char>(headerSeptets + septets.size());
    out += header + PackSeptets(septets, header.size());
    return out;
}

} // namespace

std::string EncodeAddress(const std::string& number)
{
    const bool international = !number.empty() && number[0] == '+';
    const std::string digits = international ? number.substr(1) : number;
    std::string out;
    out += static_cast<char>(digits.size());
    out += static_cast<char>(international ? 0x91 : 0x81);
    return out + SemiOctets(digits);
}

std::string EncodeCentre(const std::string& number)
{
    if (number.empty()) return std::string(1, '\0');
    const std::string address = EncodeAddress(number);
    return static_cast<char>(address.size() - 1) + address.substr(1);
}

std::string Utf8ToUcs2(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = '?';
        size_t n = 1;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) cp = (c & 0x1F) << 6 | (text[i + 1] & 0x3F), n = 2;
        else if ((c & 0xF0) == 0xE0 && i + 2 < text.size())
            cp = (c & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F), n = 3;
        else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) n = 4; // outside the basic plane: "?"
        i += n;
        out += static_cast<char>(cp >> 8);
        out += static_cast<char>(cp & 0xFF);
    }
    return out;
}

std::string GsmSeptets(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        const char* extension = nullptr;
        switch (c) {
        case '@': out += '\x00'; continue;
        case '$': out += '\x02'; continue;
        case '_': out += '\x11'; continue;
        case '^': extension = "\x1B\x14"; break;
        case '{': extension = "\x1B\x28"; break;
        case '}': extension = "\x1B\x29"; break;
        case '\\': extension = "\x1B\x2F"; break;
        case '[': extension = "\x1B\x3C"; break;
        case '~': extension = "\x1B\x3D"; break;
        case ']': extension = "\x1B\x3E"; break;
        case '|': extension = "\x1B\x40"; break;
        default: break;
        }
        if (extension) out += extension;
        else if (c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F && c != '`')) out += static_cast<char>(c);
        else out += '?';
    }
    return out;
}

std::string PackSeptets(const std::string& septets, size_t headerOctets)
{
    const size_t headerBits = headerOctets * 8;
    const size_t startBit = (headerBits + 6) / 7 * 7; // the fill bits put the text on a septet boundary
    const size_t totalBits = startBit + septets.size() * 7;
    std::string packed((totalBits + 7) / 8, '\0');
    for (size_t i = 0; i < septets.size(); ++i) {
        const unsigned value = static_cast<unsigned char>(septets[i]) & 0x7F;
        for (int b = 0; b < 7; ++b) {
            if (!(value & (1u << b))) continue;
            const size_t bit = startBit + i * 7 + b;
            packed[bit / 8] = static_cast<char>(packed[bit / 8] | (1 << (bit % 8)));
        }
    }
    return packed.substr(headerOctets);
}

std::string EncodeDeliver(const std::string& centre, const std::string& sender, const PduTime& time,
                          const std::string& text, SmsCoding coding, const SmsConcat& concat)
{
    // First octet: SMS-DELIVER, no more messages to send (0x04), user-data header (0x40).
    std::string pdu = EncodeCentre(centre);
    pdu += static_cast<char>(0x04 | (concat.total ? 0x40 : 0));
    pdu += EncodeAddress(sender);
    pdu += '\0'; // protocol identifier
    const std::string ud = UserData(text, coding, concat);
    pdu += ud[0]; // DCS
    pdu += Timestamp(time);
    return pdu + ud.substr(1);
}

std::string EncodeSubmit(const std::string& centre, const std::string& recipient, const std::string& text,
                         SmsCoding coding, const SmsConcat& concat)
{
    // First octet: SMS-SUBMIT with a relative validity period (0x11), user-data header (0x40).
    std::string pdu = EncodeCentre(centre);
    pdu += static_cast<char>(0x11 | (concat.total ? 0x40 : 0));
    pdu += '\0'; // message reference, given by the phone when sending
    pdu += EncodeAddress(recipient);
    pdu += '\0';
    const std::string ud = UserData(text, coding, concat);
    pdu += ud[0];
    pdu += static_cast<char>(0xAA); // validity: four days
    return pdu + ud.substr(1);
}

int TpduLength(const std::string& pdu)
{
    if (pdu.empty()) return -1;
    const size_t centre = static_cast<unsigned char>(pdu[0]) + 1u;
    return centre > pdu.size() ? -1 : static_cast<int>(pdu.size() - centre);
}

} // namespace sim
