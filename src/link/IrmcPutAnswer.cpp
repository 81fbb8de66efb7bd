/*
 * Finds the LUID and the new change counter in an OBEX PUT response. The headers are walked from
 * byte 3 up to the smaller of the declared length and the buffer. Each header's size follows from
 * the top two bits of its identifier. The Application Parameters body goes to ReadParameters as
 * tag, length and value triples.
 */
#include "link/IrmcPutAnswer.h"

#include "link/ObexPacket.h"

namespace {
// The tags inside the Application Parameters header: tag, length, value.
void ReadParameters(const uint8_t* p, size_t n, IrmcPutAnswer& answer)
{
    size_t at = 0;
    // at never passes n, so n - at cannot wrap.
    while (n - at >= 2) {
        const uint8_t tag = p[at];
        const size_t size = p[at + 1];
        at += 2;
        if (n - at < size) return;
        const std::string value(reinterpret_cast<const char*>(p + at), size);
        at += size;
        if (tag == 0x01) {
            answer.luid = value;
        } else if (tag == 0x02) {
            // decimal digits; anything else is no counter
            uint64_t v = 0;
            // Ten digits can exceed UINT32_MAX, as "4294967296" does, so the value is built in 64
            // bits and checked below.
            bool digits = !value.empty() && value.size() <= 10;
            for (char c : value) {
                if (c < '0' || c > '9') digits = false;
                else v = v * 10 + static_cast<uint64_t>(c - '0');
            }
            if (digits && v <= UINT32_MAX) {
                answer.hasCounter = true;
                answer.counter = static_cast<uint32_t>(v);
            }
        }
    }
}
} // namespace

IrmcPutAnswer ParseIrmcPutAnswer(const uint8_t* packet, size_t length)
{
    IrmcPutAnswer answer;
    if (!packet || length < 3) return answer;
    const size_t declared = size_t(packet[1]) << 8 | packet[2];
    // In the header's example the declared length is 0x000E, 14, and the 0x4C header has size
    // 0x000B, 11, so it ends exactly at byte 14.
    const size_t end = declared < length ? declared : length;
    size_t at = 3;
    while (at < end) {
        const uint8_t id = packet[at];
        size_t size = 0; // the whole header, identifier included
        switch (id & 0xC0) {
        case 0x00: // Unicode text and byte sequences: 2-byte length, the header's own bytes counted
        case 0x40:
            if (end - at < 3) return answer;
            size = size_t(packet[at + 1]) << 8 | packet[at + 2];
            if (size < 3) return answer;
            break;
        case 0x80: size = 2; break;
        // An identifier with both top bits set has a four-byte value; with the identifier byte
        // that makes 5.
        default: size = 5; break;
        }
        if (end - at < size) return answer;
        if (id == kHeaderAppParameters) ReadParameters(packet + at + 3, size - 3, answer);
        at += size;
    }
    return answer;
}
