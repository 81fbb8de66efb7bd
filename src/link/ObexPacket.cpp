/*
 * Builds OBEX request packets byte by byte in a vector whose first three bytes are the opcode and
 * the big-endian packet length. Each change that adds bytes ends with UpdateLength, so the length
 * field follows the vector's size, and additions that would pass the 16-bit limit are refused.
 * CONNECT and SETPATH carry fixed fields before any header, and FieldsEnd reports where these end.
 */
#include "link/ObexPacket.h"

#include <cstring>
#include <string>

#include "host/CodePage.h"
#include "link/PhoneChannel.h"

namespace {
constexpr uint8_t kFolderBrowsingUuid[16] = {0xF9, 0xEC, 0x7B, 0xC4, 0x95, 0x3C, 0x11, 0xD2,
                                             0x98, 0x4E, 0x52, 0x54, 0x00, 0xDC, 0x9E, 0x09};
constexpr char kIrmcSync[] = "IRMC-SYNC";
} // namespace

CObexPacket::CObexPacket(uint8_t opcode) { Reset(opcode); }

void CObexPacket::Reset(uint8_t opcode)
{
    m_bytes.assign({opcode, 0x00, 0x03});
}

void CObexPacket::UpdateLength()
{
    // High byte first: a 26-byte packet gets 00 1A.
    m_bytes[1] = static_cast<uint8_t>(m_bytes.size() >> 8);
    m_bytes[2] = static_cast<uint8_t>(m_bytes.size());
}

// Version 0x10 (OBEX 1.0), flags 0, our largest packet 0xA000.
CObexPacket CObexPacket::Connect(int target)
{
    CObexPacket p(kObexConnect);
    p.m_bytes.insert(p.m_bytes.end(), {0x10, 0x00, 0xA0, 0x00});
    p.UpdateLength();
    // A target other than the two known ones gets a CONNECT without a Target header; the IRMC-SYNC
    // name goes without its closing zero.
    if (target == kObexFolderBrowsing) p.AddHeader(kHeaderTarget, kFolderBrowsingUuid, sizeof kFolderBrowsingUuid);
    else if (target == kObexIrmcSync) p.AddHeader(kHeaderTarget, kIrmcSync, sizeof kIrmcSync - 1);
    return p;
}

CObexPacket CObexPacket::SetPath(uint8_t flags)
{
    CObexPacket p(kObexSetPath);
    p.m_bytes.insert(p.m_bytes.end(), {flags, 0x00});
    p.UpdateLength();
    return p;
}

size_t CObexPacket::FieldsEnd() const
{
    switch (Opcode()) {
    case kObexConnect: return 7;
    case kObexSetPath: return 5;
    default: return 3;
    }
}

CObexPacket CObexPacket::WithConnectionId(uint32_t id) const
{
    CObexPacket p = *this;
    // The copy comes back unchanged when the five header bytes would pass kObexMaxPacket or the
    // packet is shorter than its opcode's fields.
    if (p.m_bytes.size() + 5 > kObexMaxPacket || p.m_bytes.size() < FieldsEnd()) return p;
    const uint8_t header[5] = {kHeaderConnectionId, static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16),
                               static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
    p.m_bytes.insert(p.m_bytes.begin() + static_cast<std::ptrdiff_t>(FieldsEnd()), header, header + 5);
    p.UpdateLength();
    return p;
}

bool CObexPacket::AddHeader(uint8_t id, const void* data, uint32_t length)
{
    // The Length header is always five bytes, the id and a 4-byte big-endian value: 1000 gives C3
    // 00 00 03 E8.
    if (id == kHeaderLength) {
        if (m_bytes.size() + 5 > kObexMaxPacket) return false;
        m_bytes.insert(m_bytes.end(), {id, static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                                       static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    } else {
        if (length > kObexMaxPacket - 3 || m_bytes.size() + 3 + length > kObexMaxPacket) return false;
        // The header's own length counts the id and these two bytes: 10 data bytes give 48 00 0D.
        const uint32_t headerLength = length + 3;
        m_bytes.insert(m_bytes.end(),
                       {id, static_cast<uint8_t>(headerLength >> 8), static_cast<uint8_t>(headerLength)});
        if (length) {
            const auto* p = static_cast<const uint8_t*>(data);
            m_bytes.insert(m_bytes.end(), p, p + length);
        }
    }
    UpdateLength();
    return true;
}

bool CObexPacket::AddName(const char* text)
{
    if (!text) return AddHeader(kHeaderName, nullptr, 0);
    std::string name;
    if (*text) {
        name = ConvertCodePage(text, kCpAnsi, kCpUtf16Be);
        if (name.empty()) return false; // not GBK text: send no name rather than a wrong one
    }
    // The two zero bytes close the UTF-16 text, so an empty text gives 01 00 05 00 00.
    name.append(2, '\0');
    return AddHeader(kHeaderName, name.data(), static_cast<uint32_t>(name.size()));
}
