#include "messaging/SmsPdu.h"

#include <algorithm>
#include <cstdio>

#include "base/OctetReader.h"
#include "messaging/SmsSeptets.h"
#include "messaging/SmsUcs2.h"
#include "base/HexDigit.h"

namespace {
constexpr uint8_t kTypeMask = 0x03;
constexpr uint8_t kTypeDeliver = 0x00;
constexpr uint8_t kTypeSubmit = 0x01;
constexpr uint8_t kTypeStatusReport = 0x02;
constexpr uint8_t kTonMask = 0x70;
constexpr uint8_t kTonAlphanumeric = 0x50;
constexpr uint8_t kHeaderIndicator = 0x40;
constexpr uint8_t kInternational = 0x91;
constexpr size_t kMaxAddressOctets = 12;

// Two decimal digits, the first in the low nibble: 0x21 is 12.
uint16_t SwappedBcd(uint8_t octet) { return static_cast<uint16_t>((octet & 0x0F) * 10 + (octet >> 4)); }

int32_t KnownStatus(int32_t status) { return status >= 0 && status <= 3 ? status : -1; }

// Address field: digit count, type of address, semi-octets. "0B 91 6831158238F2" is +86135128832
// (eleven digits, the last octet padded with F). An alphanumeric address (type of number 101, as
// operators and banks send) holds packed GSM septets instead, its length counting the semi-octets
// used: "07 D0 C2A07309" is "BANK". Answers false when the field runs past the end; the digits read
// until then are kept.
bool DecodeAddress(COctetReader& reader, std::string& address)
{
    uint8_t digits = 0, type = 0;
    if (!reader.Take(digits) || !reader.Take(type)) return false;
    const size_t octets = (digits + 1u) / 2u;
    const size_t present = std::min(octets, reader.Remaining());
    const uint8_t* field = nullptr;
    reader.TakeSpan(present, field);

    if ((type & kTonMask) == kTonAlphanumeric) {
        // Whole septets in the semi-octets used: the padding bits after the last one are no "@".
        const std::vector<uint8_t> septets = UnpackSeptets(field, present, digits * 4u / 7u);
        address = GsmSeptetsToAnsi(septets.data(), septets.size());
        return present == octets;
    }

    if (type == kInternational) address = "+";
    const size_t shown = std::min({present * 2, kMaxAddressOctets * 2, size_t(digits)});
    for (size_t i = 0; i < shown; ++i) {
        const uint8_t nibble = (i % 2 == 0) ? (field[i / 2] & 0x0F) : (field[i / 2] >> 4);
        if (nibble > 9) break;
        address.push_back(static_cast<char>('0' + nibble));
    }
    if (octets > kMaxAddressOctets) address += "...";
    return present == octets;
}

// The year has two digits: 90-99 are 1990-1999 (GSM networks sent messages then), the rest 2000-2089.
SystemTime DecodeTimeStamp(const uint8_t* stamp)
{
    SystemTime t;
    const unsigned year = SwappedBcd(stamp[0]);
    t.wYear = static_cast<uint16_t>(year >= 90 ? 1900 + year : 2000 + year);
    t.wMonth = SwappedBcd(stamp[1]);
    t.wDay = SwappedBcd(stamp[2]);
    t.wHour = SwappedBcd(stamp[3]);
    t.wMinute = SwappedBcd(stamp[4]);
    t.wSecond = SwappedBcd(stamp[5]);
    return t;
}

// The alphabet by the coding group of the data coding scheme (TS 23.038 4):
//   00xx, 01xx  general (01: marked for deletion): bit 5 compressed, bits 3-2 the alphabet
//   1000-1011   reserved
//   1100, 1101  message waiting, GSM 7-bit; 1110 message waiting, UCS2
//   1111        data coding / message class: bit 2 chooses 8-bit data or GSM 7-bit
SmsCoding CodingOf(uint8_t dcs)
{
    switch (dcs >> 4) {
    case 0x0: case 0x1: case 0x2: case 0x3:
    case 0x4: case 0x5: case 0x6: case 0x7:
        if (dcs & 0x20) return SmsCoding::Unreadable;
        switch ((dcs >> 2) & 0x03) {
        case 0: return SmsCoding::Gsm7;
        case 1: return SmsCoding::Data8;
        case 2: return SmsCoding::Ucs2;
        default: return SmsCoding::Unreadable;
        }
    case 0xC: case 0xD: return SmsCoding::Gsm7;
    case 0xE: return SmsCoding::Ucs2;
    case 0xF: return (dcs & 0x04) ? SmsCoding::Data8 : SmsCoding::Gsm7;
    default: return SmsCoding::Unreadable;
    }
}

uint32_t DataOctet(const uint8_t* data, size_t length, size_t i) { return i < length ? data[i] : 0; }

SmsHeaderElement MakeElement(uint8_t id, const uint8_t* data, size_t length)
{
    SmsHeaderElement e;
    e.id = id;
    switch (id) {
    case 0x00: // concatenation, 8-bit reference: reference, total, part
        if (length == 3) {
            e.value = data[0];
            e.second = data[1];
            e.third = data[2];
        }
        break;
    case 0x08: // concatenation, 16-bit reference
        if (length == 4) {
            e.value = (uint32_t(data[0]) << 8) | data[1];
            e.second = data[2];
            e.third = data[3];
        }
        break;
    case 0x0A: // text formatting: start, length, format, colour
        e.value = DataOctet(data, length, 0);
        e.second = DataOctet(data, length, 1);
        e.third = DataOctet(data, length, 2);
        e.fourth = DataOctet(data, length, 3);
        break;
    case 0x0B: // predefined sound
    case 0x0D: // predefined animation
        if (length == 2) e.value = data[0];
        break;
    case 0x0C: // user sound
    case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12: // animations and pictures
    case 0x18: case 0x19:
        e.value = DataOctet(data, length, 0);
        break;
    default: break;
    }
    return e;
}
} // namespace

void CSmsPdu::Clear()
{
    m_pdu.clear();
    m_reference = 0;
    m_time = SystemTime{};
    m_address.clear();
    m_header = -1;
    m_text.clear();
    m_kind = SmsKind::Deliver;
    m_coding = SmsCoding::Gsm7;
    m_reportStatus = 0;
    m_deliveryTime = SystemTime{};
}

bool CSmsPdu::LoadHex(const std::string& hex, int32_t index, int32_t status)
{
    std::vector<uint8_t> octets;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) break;
        if (octets.size() == kMaxPdu) return LoadOctets(nullptr, kMaxPdu + 1, index, status); // over-long
        octets.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return LoadOctets(octets.data(), octets.size(), index, status);
}

bool CSmsPdu::LoadOctets(const uint8_t* octets, size_t count, int32_t index, int32_t status)
{
    Clear();
    m_index = index;
    m_status = KnownStatus(status);
    if (count == 0 || count > kMaxPdu || !octets) return false;
    m_pdu.assign(octets, octets + count);
    return Decode();
}

// A DELIVER as the phone lists it:
//   00                       no service-centre field
//   04 0B 91 6831158238F2    first octet (header-less DELIVER), originator +86135128832
//   00 08 62 21 31 41 05 00 23   protocol id, UCS2, time stamp 2026-12-13 14:50:00 (+8 h)
//   04 4E2D 6587             user-data length 4, "中文"
// Any length that runs past the octets ends decoding with a failure; what was decoded until then
// stays.
bool CSmsPdu::Decode()
{
    COctetReader reader(m_pdu.data(), m_pdu.size());
    uint8_t centreLength = 0, first = 0;
    if (!reader.Take(centreLength) || !reader.Skip(centreLength) || !reader.Take(first)) return false;
    const uint8_t type = first & kTypeMask;
    // Type 2 is a status report when the phone lists it as received; stored ones would be commands.
    if (type == kTypeStatusReport && m_status != 2 && m_status != 3) return DecodeStatusReport(reader);
    if (type != kTypeDeliver && type != kTypeSubmit) return false;
    const bool submit = type == kTypeSubmit;
    m_kind = submit ? SmsKind::Submit : SmsKind::Deliver;
    if (submit && !reader.Take(m_reference)) return false;
    if (!DecodeAddress(reader, m_address)) return false;

    uint8_t protocol = 0, coding = 0;
    if (!reader.Take(protocol) || !reader.Take(coding)) return false;
    if (submit) {
        switch ((first >> 3) & 0x03) {
        case 0: break;
        case 2: if (!reader.Skip(1)) return false; break;
        default: if (!reader.Skip(7)) return false; break;
        }
    } else {
        const uint8_t* stamp = nullptr;
        if (!reader.TakeSpan(7, stamp)) return false;
        m_time = DecodeTimeStamp(stamp);
    }
    m_coding = CodingOf(coding);

    uint8_t dataLength = 0;
    if (!reader.Take(dataLength)) return false;
    const size_t start = reader.Position();
    const uint8_t* data = m_pdu.data() + start;
    const size_t present = reader.Remaining();
    const bool sevenBit = m_coding == SmsCoding::Gsm7;
    // Octets the user data claims: 7-bit lengths count septets.
    const size_t claimed = sevenBit ? (dataLength * 7u + 7u) / 8u : dataLength;

    size_t headerOctets = 0;
    if (first & kHeaderIndicator) {
        if (present < 1) return false;
        headerOctets = data[0] + 1u;
        if (headerOctets > claimed || headerOctets > present) return false;
        m_header = static_cast<int>(start);
    }

    if (sevenBit) {
        const std::vector<uint8_t> septets = UnpackSeptets(data, present, dataLength);
        // The header and the fill bits that align the text to a septet boundary.
        const size_t skip = (headerOctets * 8 + 6) / 7;
        if (skip < septets.size()) m_text = GsmSeptetsToAnsi(septets.data() + skip, septets.size() - skip);
        return septets.size() == dataLength;
    }

    const size_t wanted = claimed - headerOctets;
    const size_t length = std::min(wanted, present - headerOctets);
    const uint8_t* text = data + headerOctets;
    if (m_coding == SmsCoding::Unreadable) {
        // Compressed or reserved: no text to show. The lengths were still checked.
    } else if (m_coding == SmsCoding::Data8) {
        m_text.assign(reinterpret_cast<const char*>(text), length);
    } else {
        std::vector<uint16_t> units;
        for (size_t i = 0; i + 1 < length; i += 2)
            units.push_back(static_cast<uint16_t>(text[i] << 8 | text[i + 1]));
        m_text = Ucs2ToAnsi(units);
    }
    return length == wanted;
}

// A status report (TS 23.040 9.2.2.3): first octet, message reference, recipient address, the
// centre's time stamp, the discharge time, the status; optional parameters may follow and are not
// needed. Status 0x00-0x1F: the message was delivered; 0x20-0x3F: still trying; above: failed.
//   06 2A 0B 91 6831158238F2  62213141050023  62213141150023  00
bool CSmsPdu::DecodeStatusReport(COctetReader& reader)
{
    m_kind = SmsKind::StatusReport;
    if (!reader.Take(m_reference)) return false;
    if (!DecodeAddress(reader, m_address)) return false;
    const uint8_t* stamps = nullptr;
    if (!reader.TakeSpan(14, stamps) || !reader.Take(m_reportStatus)) return false;
    m_time = DecodeTimeStamp(stamps);
    m_deliveryTime = DecodeTimeStamp(stamps + 7);
    m_text = IsDelivered() ? "已送达" : "未送达";
    return true;
}

// "05 00 03 2A 03 01" lists one element: concatenation, reference 0x2A, 3 parts, part 1.
void CSmsPdu::ListHeaderElements(std::vector<SmsHeaderElement>& elements) const
{
    elements.clear();
    if (m_header < 0 || static_cast<size_t>(m_header) >= m_pdu.size()) return;
    const size_t end = std::min(m_pdu.size(), size_t(m_header) + 1 + m_pdu[m_header]);
    size_t pos = size_t(m_header) + 1;
    while (pos + 1 < end) {
        const uint8_t id = m_pdu[pos];
        const uint8_t length = m_pdu[pos + 1];
        const size_t dataPos = pos + 2;
        if (length > end - dataPos) break; // the element runs past the header
        elements.push_back(MakeElement(id, m_pdu.data() + dataPos, length));
        pos = dataPos + length;
    }
}

std::string CSmsPdu::ToHex() const
{
    std::string hex;
    hex.reserve(m_pdu.size() * 2);
    char two[3];
    for (uint8_t o : m_pdu) {
        std::snprintf(two, sizeof two, "%02X", o);
        hex += two;
    }
    return hex;
}
