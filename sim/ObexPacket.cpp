/*
 * Turns a complete OBEX request packet into an ObexRequest and builds response bytes.
 * ParseObexRequest checks the opcode and the big-endian length, reads the fields that only CONNECT
 * and SETPATH carry, then walks the headers, whose size class comes from the top two bits of each
 * identifier. The builders each put a one-byte code or identifier and a two-byte big-endian
 * length, counting those three bytes, in front of the value.
 */
#include "sim/ObexPacket.h"

#include "sim/ByteReader.h"

namespace sim {

bool Utf16BeToUtf8(const std::string& in, std::string& out)
{
    out.clear();
    if (in.size() % 2 != 0) return false;
    for (size_t i = 0; i + 1 < in.size(); i += 2) {
        uint32_t cp = static_cast<uint8_t>(in[i]) << 8 | static_cast<uint8_t>(in[i + 1]);
        if (cp == 0) break;
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the low unit is skipped.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < in.size()) {
            const uint32_t low = static_cast<uint8_t>(in[i + 2]) << 8 | static_cast<uint8_t>(in[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD; // a lone surrogate
        // UTF-8 takes one, two, three or four bytes as the code point is below 0x80, below 0x800,
        // below 0x10000, or above.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return true;
}

bool ParseObexRequest(const std::string& packet, ObexRequest& out)
{
    out = ObexRequest{};
    ByteReader r(packet);
    uint16_t length = 0;
    // The length field must equal the packet size exactly, so the caller has already framed one
    // whole packet.
    if (!r.TakeByte(out.opcode) || !r.TakeU16(length) || length != packet.size()) return false;
    if (out.opcode == obex::kConnect) {
        if (!r.TakeByte(out.version) || !r.TakeByte(out.flags) || !r.TakeU16(out.maxPacket)) return false;
    } else if (out.opcode == obex::kSetPath) {
        uint8_t constants = 0;
        // The constants byte is read only to move past it.
        if (!r.TakeByte(out.setPathFlags) || !r.TakeByte(constants)) return false;
    }
    ObexHeaders& h = out.headers;
    while (r.Remaining() > 0) {
        uint8_t id = 0;
        r.TakeByte(id);
        // Classes 0x00 (text) and 0x40 (bytes) carry a two-byte length; 0x80 has one byte of value
        // and 0xC0 four.
        const uint8_t encoding = id & 0xC0;
        if (encoding == 0x80) { // one byte
            uint8_t ignored = 0;
            if (!r.TakeByte(ignored)) return false;
            continue;
        }
        if (encoding == 0xC0) { // four bytes
            uint32_t v = 0;
            if (!r.TakeU32(v)) return false;
            if (id == obex::kLength) h.hasLength = true, h.length = v;
            if (id == obex::kConnectionId) h.hasConnectionId = true, h.connectionId = v;
            continue;
        }
        uint16_t headerLength = 0;
        std::string value;
        // The header length counts the identifier and its own two bytes, so a Name of length
        // 0x0005 carries two bytes of value; a length below 3 is malformed.
        if (!r.TakeU16(headerLength) || headerLength < 3 || !r.TakeBytes(headerLength - 3u, value)) return false;
        switch (id) {
        case obex::kName:
            h.hasName = true;
            if (!Utf16BeToUtf8(value, h.name)) return false;
            break;
        case obex::kType:
            h.hasType = true;
            h.type = value.substr(0, value.find('\0'));
            break;
        case obex::kTime: h.time = value; break;
        case obex::kTarget:
            h.hasTarget = true;
            h.target = value;
            break;
        case obex::kBody:
        case obex::kEndOfBody:
            h.hasBody = true;
            // Body headers are appended in order, and End-of-Body stays set once seen.
            h.endOfBody = h.endOfBody || id == obex::kEndOfBody;
            h.body += value;
            break;
        case obex::kAppParams: h.appParams += value; break;
        default: break;
        }
    }
    return true;
}

std::string ObexPacketBytes(uint8_t code, const std::string& payload)
{
    // An empty payload gives the code followed by 00 03.
    const size_t length = payload.size() + 3;
    return std::string{static_cast<char>(code), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} +
           payload;
}

std::string ObexBytesHeader(uint8_t id, const std::string& value)
{
    const size_t length = value.size() + 3;
    return std::string{static_cast<char>(id), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} +
           value;
}

std::string ObexU32Header(uint8_t id, uint32_t v)
{
    // Four-byte headers have no length field: the identifier, then the value big-endian.
    return std::string{static_cast<char>(id), static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

} // namespace sim
