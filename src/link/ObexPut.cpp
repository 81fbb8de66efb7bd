// The multi-packet OBEX PUT of CPhoneChannel, with progress and cancelling.
#include <algorithm>
#include <vector>

#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneChannel.h"

// Body parts that fill each packet to the peer's announced length: 02 ... 48 <part> (0x90 each),
// and last 82 ... 49 <part> (0xA0). The first packet carries the caller's headers too, so its part
// is shorter (or, when the headers fill the packet, the headers go alone). Neither data nor file with length 0 is a single final packet without a
// body header: a delete.
bool CPhoneChannel::ObexPut(CObexPacket& request, const uint8_t* data, uint32_t length, ObexFile* file)
{
    if (!GoOn(0, length, false)) return false;
    if (m_chunkSize == 0) {
        SetLastError(kErrorInvalidData);
        return false;
    }
    const bool hasBody = data || file;
    std::vector<uint8_t> part(file ? m_chunkSize : 0);
    uint32_t done = 0;
    for (bool first = true;; first = false) {
        if (!first) request.Reset(kObexPut);
        const size_t used = request.Size() + (hasBody ? 3 : 0) + (m_hasConnectionId ? 5 : 0);
        if (m_peerMax && used > m_peerMax) {
            // The caller's headers alone do not fit the peer's packet.
            if (!first) ObexAbort();
            SetLastError(kErrorInvalidData);
            return false;
        }
        const uint32_t room = m_peerMax ? static_cast<uint32_t>(m_peerMax - used) : m_chunkSize;
        const uint32_t n = std::min(length - done, room);
        const bool last = done + n == length;
        if (last) request.SetOpcode(kObexPutFinal);
        const uint8_t* body = data ? data + done : part.data();
        if (file && !data && std::fread(part.data(), 1, n, file) != n) {
            // The local file ran short: end the phone's half-open object too.
            if (!first) ObexAbort();
            SetLastError(kErrorGenFailure);
            return false;
        }
        // A packet with no room left for body bytes carries no body header.
        if (hasBody && (n > 0 || last) && !request.AddHeader(last ? kHeaderEndOfBody : kHeaderBody, body, n)) {
            SetLastError(kErrorInvalidData);
            return false;
        }
        size_t responseLength = 0;
        if (!ObexRequest(request, responseLength, kObexTimeout, true)) return false;
        const uint8_t code = ObexResponse()[0];
        if (code != kObexSuccess && code != kObexContinue) {
            SetLastError(kErrorGenFailure);
            return false;
        }
        done += n;
        if (!GoOn(done, length, true)) return last;
        if (last) return true;
    }
}
