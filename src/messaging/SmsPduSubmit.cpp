#include "messaging/SmsPdu.h"

#include <algorithm>

#include "messaging/SmsSeptets.h"
#include "messaging/SmsUcs2.h"

namespace {
constexpr unsigned kSevenBitSingle = 160;
constexpr unsigned kSevenBitPart = 153;
constexpr unsigned kUcs2Single = 70;
constexpr unsigned kUcs2Part = 67;

// The text's characters with what each costs in its coding: septets (1 or 2) for a GSM text,
// UTF-16 units (1 or 2) otherwise.
struct Measured {
    std::vector<AnsiChar> chars;
    std::vector<uint8_t> cost;
    bool gsm = true;
};

Measured Measure(const std::string& text)
{
    Measured m;
    m.chars = SplitAnsi(text);
    m.cost.reserve(m.chars.size());
    uint8_t septets[2];
    for (const AnsiChar& c : m.chars) {
        const unsigned n = UnicodeToGsm(c.code, septets);
        if (n == 0) m.gsm = false;
        m.cost.push_back(static_cast<uint8_t>(n));
    }
    if (!m.gsm)
        for (size_t i = 0; i < m.chars.size(); ++i) m.cost[i] = static_cast<uint8_t>(Ucs2Units(m.chars[i].code));
    return m;
}

// Characters from `from` that fit in `room`: an escape pair or a surrogate pair goes whole.
size_t CharsThatFit(const Measured& m, size_t from, unsigned room)
{
    size_t i = from;
    unsigned used = 0;
    while (i < m.cost.size() && used + m.cost[i] <= room) used += m.cost[i++];
    return i - from;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '-' || c == '.' || c == '(' || c == ')'; }

uint8_t ValidityOctet(int index)
{
    switch (index) {
    case 0: return 0x0B; // 1 hour
    case 1: return 0x8F; // 12 hours
    case 3: return 0xAD; // 1 week
    case 4: return 0xFF; // the maximum
    default: return 0xA7; // 1 day
    }
}
} // namespace

bool CSmsPdu::ParseNumber(const std::string& number, std::string& digits, bool& international)
{
    std::string kept;
    for (char c : number)
        if (!IsSeparator(c)) kept.push_back(c);
    international = false;
    size_t from = 0;
    if (kept.compare(0, 1, "+") == 0) {
        international = true;
        from = 1;
    } else if (kept.compare(0, 2, "00") == 0) {
        international = true;
        from = 2;
    }
    digits = kept.substr(from);
    if (digits.empty() || digits.size() > kMaxNumberDigits) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool CSmsPdu::IsGsmText(const std::string& text) { return Measure(text).gsm; }

unsigned CSmsPdu::CountParts(const std::string& text, unsigned* partSize, unsigned* length)
{
    const Measured m = Measure(text);
    unsigned total = 0;
    for (uint8_t c : m.cost) total += c;
    const unsigned single = m.gsm ? kSevenBitSingle : kUcs2Single;
    unsigned size = single;
    unsigned count = 1;
    if (total > single) {
        size = m.gsm ? kSevenBitPart : kUcs2Part;
        count = 0;
        for (size_t i = 0; i < m.cost.size(); ++count) i += CharsThatFit(m, i, size);
    }
    if (partSize) *partSize = size;
    if (length) *length = total;
    return count;
}

// Part 2 of 3 of a 7-bit text to +8613800138000, 1 day validity:
//   00 51 00 0D 91 683108108300F0 00 00 A7   centre, first octet (header follows), reference,
//                                            number, protocol id, 7-bit, validity
//   A0 05 00 03 00 03 02 <packed septets>     length in septets (header included), header
// The user data never passes 140 octets (160 septets or 70 UCS2 characters; 153 and 67 beside the
// header of a multi-part message), so a PDU never passes 159 octets.
size_t CSmsPdu::EncodeSubmit(const std::string& number, const std::string& text, bool statusReport, bool class0,
                             int validityIndex, unsigned partCount, unsigned partNumber)
{
    Clear();
    std::string digits;
    bool international = false;
    if (!ParseNumber(number, digits, international)) return 0;
    const bool multi = partCount >= 2;
    // The coding of each part is chosen from the rest of the text.
    const Measured measured = Measure(text);
    const bool sevenBit = measured.gsm;

    std::vector<uint8_t> pdu;
    pdu.reserve(kMaxPdu);
    pdu.push_back(0x00); // the phone's default service centre
    pdu.push_back(static_cast<uint8_t>(0x11 | (statusReport ? 0x20 : 0) | (multi ? 0x40 : 0)));
    pdu.push_back(0x00); // message reference: the phone assigns it
    pdu.push_back(static_cast<uint8_t>(digits.size()));
    pdu.push_back(international ? 0x91 : 0x81);
    for (size_t i = 0; i < digits.size(); i += 2) {
        const uint8_t low = static_cast<uint8_t>(digits[i] - '0');
        const uint8_t high = i + 1 < digits.size() ? static_cast<uint8_t>(digits[i + 1] - '0') : 0x0F;
        pdu.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    pdu.push_back(0x00); // protocol identifier
    pdu.push_back(static_cast<uint8_t>((sevenBit ? 0x00 : 0x08) | (class0 ? 0x10 : 0x00)));
    pdu.push_back(ValidityOctet(validityIndex));
    const size_t lengthAt = pdu.size();
    pdu.push_back(0x00);
    if (multi) {
        // one concatenation element, 8-bit reference 0
        const uint8_t header[] = {0x05, 0x00, 0x03, 0x00, static_cast<uint8_t>(partCount),
                                  static_cast<uint8_t>(partNumber)};
        pdu.insert(pdu.end(), std::begin(header), std::end(header));
    }

    size_t carried = 0;
    if (sevenBit) {
        const size_t n = CharsThatFit(measured, 0, multi ? kSevenBitPart : kSevenBitSingle);
        std::vector<uint8_t> septets;
        uint8_t two[2];
        for (size_t i = 0; i < n; ++i) {
            const unsigned k = UnicodeToGsm(measured.chars[i].code, two);
            septets.insert(septets.end(), two, two + k);
            carried += measured.chars[i].bytes;
        }
        // After the 6-octet header one fill bit brings the first septet to a septet boundary.
        const std::vector<uint8_t> packed = PackSeptets(septets, multi ? 1 : 0);
        pdu.insert(pdu.end(), packed.begin(), packed.end());
        pdu[lengthAt] = static_cast<uint8_t>(septets.size() + (multi ? 7 : 0));
    } else {
        const size_t n = CharsThatFit(measured, 0, multi ? kUcs2Part : kUcs2Single);
        std::vector<uint16_t> units;
        for (size_t i = 0; i < n; ++i) {
            AppendUtf16(units, measured.chars[i].code);
            carried += measured.chars[i].bytes;
        }
        for (uint16_t u : units) {
            pdu.push_back(static_cast<uint8_t>(u >> 8));
            pdu.push_back(static_cast<uint8_t>(u & 0xFF));
        }
        pdu[lengthAt] = static_cast<uint8_t>(2 * units.size() + (multi ? 6 : 0));
    }

    m_pdu = std::move(pdu);
    Decode();
    return carried;
}
