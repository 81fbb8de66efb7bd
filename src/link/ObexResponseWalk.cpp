#include "link/ObexResponseWalk.h"

#include "link/ObexPacket.h"

namespace {
// Bounds-checked reading of a packet.
class PacketReader {
public:
    PacketReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    size_t Left() const { return m_n - m_pos; }
    bool Byte(uint8_t& v)
    {
        if (Left() < 1) return false;
        v = m_p[m_pos++];
        return true;
    }
    bool Word(uint16_t& v)
    {
        if (Left() < 2) return false;
        v = static_cast<uint16_t>(m_p[m_pos] << 8 | m_p[m_pos + 1]);
        m_pos += 2;
        return true;
    }
    bool Quad(uint32_t& v)
    {
        if (Left() < 4) return false;
        v = uint32_t(m_p[m_pos]) << 24 | uint32_t(m_p[m_pos + 1]) << 16 | uint32_t(m_p[m_pos + 2]) << 8 | m_p[m_pos + 3];
        m_pos += 4;
        return true;
    }
    bool Take(size_t n, const uint8_t*& at)
    {
        if (Left() < n) return false;
        at = m_p + m_pos;
        m_pos += n;
        return true;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
};

// A header's identifier says how long it is: its top two bits 00 (text) and 01 (bytes) are followed
// by a 2-byte length of the whole header, 10 by one byte, 11 by four.
bool NextHeader(PacketReader& r, uint8_t& id, uint32_t& value, const uint8_t*& data, size_t& count)
{
    if (!r.Byte(id)) return false;
    data = nullptr;
    count = 0;
    switch (id >> 6) {
    case 0:
    case 1: {
        uint16_t h = 0;
        if (!r.Word(h) || h < 3 || !r.Take(h - 3u, data)) return false;
        count = h - 3u;
        return true;
    }
    case 2: {
        uint8_t v = 0;
        if (!r.Byte(v)) return false;
        value = v;
        return true;
    }
    default: return r.Quad(value);
    }
}
} // namespace

// A0 00 1B C3 00 00 00 05 CB 00 00 00 01 49 00 08 68 65 6C 6C 6F
//   -> total 5, body "hello". Headers of other kinds are passed over by their length.
bool WalkObexResponse(const uint8_t* packet, size_t length, uint32_t& total, const ObexDataSink& sink)
{
    PacketReader r(packet, length);
    uint8_t code = 0;
    uint16_t packetLength = 0;
    if (!r.Byte(code) || !r.Word(packetLength)) return true;
    uint8_t id = 0;
    uint32_t value = 0;
    const uint8_t* data = nullptr;
    size_t count = 0;
    while (NextHeader(r, id, value, data, count)) {
        if (id == kHeaderLength) total = value;
        else if ((id == kHeaderBody || id == kHeaderEndOfBody || id == kHeaderAppParameters) && count > 0 &&
                 !sink(data, count))
            return false;
    }
    return true;
}

bool FindConnectionId(const uint8_t* headers, size_t length, uint32_t& id)
{
    PacketReader r(headers, length);
    uint8_t hid = 0;
    uint32_t value = 0;
    const uint8_t* data = nullptr;
    size_t count = 0;
    while (NextHeader(r, hid, value, data, count))
        if (hid == kHeaderConnectionId) {
            id = value;
            return true;
        }
    return false;
}
