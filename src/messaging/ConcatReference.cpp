/*
 * Hands out the reference shared by the parts of one long message and writes it into an already
 * encoded SMS-SUBMIT PDU by walking the PDU's fields to the concatenation element of its user-data
 * header.
 */
#include "messaging/ConcatReference.h"

#include "host/Settings.h"
#include "base/OctetReader.h"

uint8_t NextConcatReference()
{
    const int last = Settings::SmsReference();
    // A stored value outside 1 to 254 restarts at 1, so 254 gives 255 and 255 wraps to 1; 0 is
    // never handed out.
    const int next = last >= 1 && last < 255 ? last + 1 : 1;
    Settings::SetSmsReference(next);
    return static_cast<uint8_t>(next);
}

bool SetConcatReference(std::vector<uint8_t>& pdu, uint8_t reference)
{
    COctetReader r(pdu.data(), pdu.size());
    uint8_t centre = 0, first = 0, digits = 0, dummy = 0, headerLength = 0;
    // The first octet must mark an SMS-SUBMIT (low two bits 01) with a user-data header (bit 6);
    // the service-centre part is skipped by its own length octet.
    if (!r.Take(centre) || !r.Skip(centre) || !r.Take(first) || (first & 0x03) != 1 || !(first & 0x40)) return false;
    // message reference, address (digits, type, semi-octets), protocol identifier, coding scheme
    if (!r.Take(dummy) || !r.Take(digits) || !r.Skip(1u + (digits + 1u) / 2u) || !r.Skip(2)) return false;
    const unsigned validity = (first >> 3) & 0x03;
    // The validity format in bits 3 and 4: none takes no octet, the relative form one, the other
    // two forms seven.
    if (!r.Skip(validity == 0 ? 0 : validity == 2 ? 1 : 7)) return false;
    if (!r.Take(dummy) || !r.Take(headerLength)) return false; // user-data length, header length
    const size_t end = r.Position() + headerLength;
    if (end > pdu.size()) return false;
    // Elements are walked as id, length, data inside the header; any element running past the
    // header's end refuses the PDU. Only the first 8-bit concatenation element (id 0, three data
    // octets) is changed, in its first octet.
    while (r.Position() + 2 <= end) {
        uint8_t id = 0, length = 0;
        if (!r.Take(id) || !r.Take(length)) return false;
        const size_t data = r.Position();
        if (data + length > end) return false;
        if (id == 0x00 && length == 3) {
            pdu[data] = reference;
            return true;
        }
        r.Skip(length);
    }
    return false;
}
