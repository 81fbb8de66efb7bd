// The multi-packet OBEX PUT of CPhoneChannel, with progress and cancelling.
#include <algorithm>
#include <vector>

#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneChannel.h"

// Body parts of the chunk size: 02 ... 48 <part> (0x90 each), and last 82 ... 49 <part> (0xA0).
// The first packet carries the caller's headers too. Neither data nor file with length 0 is a
// single final packet without a body header: a delete.
bool CPhoneChannel::ObexPut(CObexPacket& request, const uint8_t* data, uint32_t length, ObexFile* file)
{
    if (!GoOn(0, length, false)) return false;
    if (m_chunkSize == 0) {
        SetLastError(kErrorInvalidData);
        return false;
    }
    const bool hasBody = data || file;
    const uint32_t packets = length == 0 ? 1 : (length - 1) / m_chunkSize + 1;
    std::vector<uint8_t> part(file ? m_chunkSize : 0);
    uint32_t done = 0;
    for (uint32_t i = 0; i < packets; ++i) {
        const bool last = i + 1 == packets;
        const uint32_t n = std::min(length - done, m_chunkSize);
        if (i > 0) request.Reset(kObexPut);
        if (last) request.SetOpcode(kObexPutFinal);
        const uint8_t* body = data ? data + done : part.data();
        if (file && !data && std::fread(part.data(), 1, n, file) != n) {
            // The local file ran short: end the phone's half-open object too.
            if (i > 0) ObexAbort();
            SetLastError(kErrorGenFailure);
            return false;
        }
        if (hasBody && !request.AddHeader(last ? kHeaderEndOfBody : kHeaderBody, body, n)) {
            SetLastError(kErrorInvalidData);
            return false;
        }
        size_t responseLength = 0;
        if (!ObexRequest(request, responseLength, kObexTimeout)) return false;
        const uint8_t code = ObexResponse()[0];
        if (code != kObexSuccess && code != kObexContinue) {
            SetLastError(kErrorGenFailure);
            return false;
        }
        done += n;
        if (!GoOn(done, length, true)) return last;
    }
    return true;
}
