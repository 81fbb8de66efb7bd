/*
 * Encodes SMS PDUs as raw bytes. Each public encoder writes the service-centre part, then the TPDU
 * header fields, then the user data from UserData, which picks UCS-2 or packed GSM 7-bit and puts
 * a concatenation header in front when one is asked for. Text goes from UTF-8 to code points, then
 * either to UTF-16 units or to septets looked up in the default and extension tables, which
 * PackSeptets packs seven bits at a time. Addresses and timestamps use swapped semi-octets.
 */
#include "sim/SmsPduWriter.h"

#include <utility>

namespace sim {
namespace {

// Digits go in pairs with the first in the low nibble, and an odd count is padded with F: "12345"
// gives 0x21 0x43 0xF5.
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

// Only the last two decimal digits survive, tens in the low nibble: 26 gives 0x62 and 7 gives
// 0x70.
char SwappedBcd(int value) { return static_cast<char>(((value % 10) << 4) | (value / 10 % 10)); }

std::string Timestamp(const PduTime& t)
{
    std::string out;
    for (int v : {t.year % 100, t.month, t.day, t.hour, t.minute, t.second}) out += SwappedBcd(v);
    const int zone = t.zone < 0 ? -t.zone : t.zone;
    // The sign is bit 3 of the low nibble, which holds the tens digit, so the zone must stay under
    // 80 quarter hours: zone 32 gives 0x23 and zone -20 gives 0x02 | 0x08 = 0x0A.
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
    // The result is DCS, UDL, then the data; the callers split off the DCS because the timestamp
    // or validity period sits between it and the UDL.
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
    // For 7-bit text the UDL counts septets, header and fill bits included: a 6-octet header takes
    // (48 + 6) / 7 = 7 septets, so 153 text septets give a UDL of 160.
    const size_t headerSeptets = (header.size() * 8 + 6) / 7;
    out += static_cast<char>(0x00);
    out += static_cast<char>(headerSeptets + septets.size());
    out += header + PackSeptets(septets, header.size());
    return out;
}

} // namespace

std::string EncodeAddress(const std::string& number)
{
    // A sender with letters ("BANK", "O2") is alphanumeric: type 0xD0, packed septets, the length
    // counting the semi-octets used.
    const bool alphanumeric = number.find_first_not_of("+0123456789") != std::string::npos;
    if (alphanumeric) {
        const std::string septets = GsmSeptets(number);
        std::string out;
        // The address length counts semi-octets of the packed septets: "BANK" is 4 septets, 28
        // bits, so (28 + 3) / 4 = 7.
        out += static_cast<char>((septets.size() * 7 + 3) / 4);
        out += static_cast<char>(0xD0);
        return out + PackSeptets(septets, 0);
    }
    const bool international = !number.empty() && number[0] == '+';
    const std::string digits = international ? number.substr(1) : number;
    std::string out;
    // A TP address counts digits, and a leading "+" is not one but selects the international type.
    out += static_cast<char>(digits.size());
    out += static_cast<char>(international ? 0x91 : 0x81);
    return out + SemiOctets(digits);
}

std::string EncodeCentre(const std::string& number)
{
    if (number.empty()) return std::string(1, '\0');
    const std::string address = EncodeAddress(number);
    // A centre address counts octets instead of digits, so the digit count is replaced by the size
    // of the rest: "+12345" gives 5 address bytes and a length of 4.
    return static_cast<char>(address.size() - 1) + address.substr(1);
}

namespace {
// Code points of UTF-8 text; a damaged sequence gives "?".
std::u32string CodePoints(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A continuation byte or an unknown lead byte gets n = 0, and like a sequence running past
        // the end it becomes "?" and moves on by one byte.
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > text.size()) {
            out += U'?';
            ++i;
            continue;
        }
        // The lead byte keeps 0x7F >> n bits (0x1F, 0x0F or 0x07): C3 A9 gives 3 << 6 | 0x29 =
        // 0xE9.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) cp = cp << 6 | (text[i + k] & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

// The GSM 7-bit default alphabet (TS 23.038 6.2.1) as UTF-8, by septet; 0x1B is the escape.
const char* const kGsmDefault[128] = {
    "@", "£", "$", "¥", "è", "é", "ù", "ì", "ò", "Ç", "\n", "Ø", "ø", "\r", "Å", "å",
    "Δ", "_", "Φ", "Γ", "Λ", "Ω", "Π", "Ψ", "Σ", "Θ", "Ξ", "", "Æ", "æ", "ß", "É",
    " ", "!", "\"", "#", "¤", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "¡", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Ä", "Ö", "Ñ", "Ü", "§",
    "¿", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "ä", "ö", "ñ", "ü", "à",
};
// The extension table: septet after the escape, character.
const std::pair<char, const char*> kGsmExtension[] = {
    {0x0A, "\f"}, {0x14, "^"}, {0x28, "{"}, {0x29, "}"}, {0x2F, "\\"},
    {0x3C, "["}, {0x3D, "~"}, {0x3E, "]"}, {0x40, "|"}, {0x65, "€"},
};

// Septets of one character, "" when the alphabet lacks it.
std::string GsmCharacter(char32_t cp)
{
    // A linear search decoding each table entry; the escape septet is skipped so no character ever
    // encodes as a bare escape.
    const std::u32string one(1, cp);
    for (int s = 0; s < 128; ++s)
        if (s != 0x1B && CodePoints(kGsmDefault[s]) == one) return std::string(1, static_cast<char>(s));
    for (const auto& [septet, text] : kGsmExtension)
        if (CodePoints(text) == one) return std::string{'\x1B', septet};
    return {};
}
} // namespace

std::string Utf8ToUcs2(const std::string& text)
{
    std::string out;
    auto unit = [&out](char32_t u) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    };
    for (char32_t cp : CodePoints(text)) {
        if (cp > 0xFFFF) { // a surrogate pair
            // U+1F600 leaves 0xF600 after the subtraction, giving 0xD83D and 0xDE00.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

bool IsGsmText(const std::string& text)
{
    for (char32_t cp : CodePoints(text))
        if (GsmCharacter(cp).empty()) return false;
    return true;
}

std::string GsmSeptets(const std::string& text)
{
    std::string out;
    for (char32_t cp : CodePoints(text)) {
        const std::string septets = GsmCharacter(cp);
        // The literal "?" is also the right septet, since "?" sits at 0x3F in the default table as
        // in ASCII.
        out += septets.empty() ? std::string("?") : septets;
    }
    return out;
}

std::string PackSeptets(const std::string& septets, size_t headerOctets)
{
    const size_t headerBits = headerOctets * 8;
    // With a 6-octet header the text starts at bit 49, after one fill bit; the buffer includes the
    // header octets, which stay zero and are cut off at the end.
    const size_t startBit = (headerBits + 6) / 7 * 7; // the fill bits put the text on a septet boundary
    const size_t totalBits = startBit + septets.size() * 7;
    std::string packed((totalBits + 7) / 8, '\0');
    for (size_t i = 0; i < septets.size(); ++i) {
        const unsigned value = static_cast<unsigned char>(septets[i]) & 0x7F;
        for (int b = 0; b < 7; ++b) {
            if (!(value & (1u << b))) continue;
            const size_t bit = startBit + i * 7 + b;
            // Bits go in least significant first, so the second septet starts at bit 7 of the
            // first octet.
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
    // ud[0] is the DCS; the timestamp follows it, and the UDL and data come last.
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
    // A relative validity from 167 to 196 counts days as value minus 166, so 0xAA = 170 is four.
    pdu += static_cast<char>(0xAA); // validity: four days
    return pdu + ud.substr(1);
}

std::string EncodeStatusReport(const std::string& centre, const std::string& recipient, uint8_t reference,
                               const PduTime& sent, const PduTime& discharged, uint8_t status)
{
    // First octet: SMS-STATUS-REPORT (0x02), no more messages to send (0x04).
    std::string pdu = EncodeCentre(centre);
    pdu += static_cast<char>(0x06);
    pdu += static_cast<char>(reference);
    pdu += EncodeAddress(recipient);
    pdu += Timestamp(sent);
    pdu += Timestamp(discharged);
    pdu += static_cast<char>(status);
    return pdu;
}

int TpduLength(const std::string& pdu)
{
    if (pdu.empty()) return -1;
    // The first octet counts the centre octets after it, so a centre length of 8 skips 9 bytes and
    // a 30-byte PDU answers 21.
    const size_t centre = static_cast<unsigned char>(pdu[0]) + 1u;
    return centre > pdu.size() ? -1 : static_cast<int>(pdu.size() - centre);
}

} // namespace sim
