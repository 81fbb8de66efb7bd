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
} // namespace

// A0 00 1B C3 00 00 00 05 CB 00 00 00 01 49 00 08 68 65 6C 6C 6F
//   -> total 5, body "hello".
bool WalkObexResponse(const uint8_t* packet, size_t length, uint32_t& total, const ObexDataSink& sink)
{
    PacketReader r(packet, length);
    uint8_t code = 0;
    uint16_t packetLength = 0;
    if (!r.Byte(code) || !r.Word(packetLength)) return true;
    uint8_t id = 0;
    while (r.Byte(id)) {
        switch (id) {
        case kHeaderLength: {
            uint32_t v = 0;
            if (!r.Quad(v)) return true;
            total = v;
            break;
        }
        case kHeaderBody:
        case kHeaderEndOfBody:
        case kHeaderAppParameters: {
            uint16_t h = 0;
            const uint8_t* data = nullptr;
            if (!r.Word(h) || h < 3 || !r.Take(h - 3u, data)) return true;
            if (h > 3 && !sink(data, h - 3u)) return false;
            break;
        }
        case kHeaderConnectionId: {
            uint32_t v = 0;
            if (!r.Quad(v)) return true;
            break;
        }
        case kHeaderName: {
            uint16_t h = 0;
            const uint8_t* skipped = nullptr;
            if (!r.Word(h) || h < 3 || !r.Take(h - 3u, skipped)) return true;
            break;
        }
        default:
            return true;
        }
    }
    return true;
}
