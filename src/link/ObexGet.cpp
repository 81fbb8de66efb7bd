// The multi-packet OBEX GET of CPhoneChannel, with progress and cancelling.
#include <cstring>

#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneChannel.h"
#include "base/PagedBuffer.h"
#include "base/ProgressSink.h"

bool CPhoneChannel::GoOn(uint32_t done, uint32_t total, bool abort)
{
    m_progressDone = done;
    m_progressTotal = total;
    if (!m_sink || m_sink->OnProgress(done, total)) return true;
    if (abort) ObexAbort();
    SetLastError(kErrorCancelled);
    return false;
}

// The caller's request, then bare 83 00 03 for as long as the phone answers 0x90 (continue);
// 0xA0 ends the object.
bool CPhoneChannel::ObexGetInto(const CObexPacket& request, const ObexDataSink& sink, uint32_t& received)
{
    received = 0;
    if (!GoOn(0, 0, false)) return false;
    uint32_t total = 0;
    const CObexPacket next(kObexGet);
    bool sinkFull = false;
    const ObexDataSink count = [&](const uint8_t* data, size_t n) {
        if (!sink(data, n)) {
            sinkFull = true;
            return false;
        }
        received += static_cast<uint32_t>(n);
        return true;
    };
    for (bool first = true;; first = false) {
        if (!GoOn(received, total, true)) return false;
        size_t length = 0;
        if (!ObexRequest(first ? request : next, length, kObexTimeout, true)) return false;
        const uint8_t code = ObexResponse()[0];
        if (code != kObexSuccess && code != kObexContinue) {
            SetLastError(kErrorGenFailure);
            return false;
        }
        if (!WalkObexResponse(ObexResponse(), length, total, count)) {
            // The destination is full (it set the last error): end the phone's side of the transfer too.
            const uint32_t error = GetLastError();
            if (sinkFull && code == kObexContinue) ObexAbort();
            SetLastError(error);
            return false;
        }
        if (!GoOn(received, total, true)) return false;
        if (code == kObexSuccess) return true;
    }
}

bool CPhoneChannel::ObexGet(const CObexPacket& request, uint8_t* memory, size_t memorySize, uint32_t& received,
                            ObexFile* file)
{
    size_t used = 0;
    const ObexDataSink sink = [&](const uint8_t* data, size_t n) {
        if (memory) {
            if (n > memorySize - used) {
                SetLastError(kErrorInsufficientBuffer);
                return false;
            }
            std::memcpy(memory + used, data, n);
            used += n;
            return true;
        }
        if (file && std::fwrite(data, 1, n, file) == n) return true;
        SetLastError(kErrorGenFailure);
        return false;
    };
    return ObexGetInto(request, sink, received);
}

// The received bytes and a closing zero, so that the result reads as text. A body that does not
// fit (with its zero) fails; the buffer then holds the part that fitted.
bool CPhoneChannel::ObexGetToMemory(const CObexPacket& request, CPagedBuffer& buffer, uint32_t& received)
{
    received = 0;
    if (!buffer.Reserve()) {
        SetLastError(kErrorInsufficientBuffer);
        return false;
    }
    const ObexDataSink sink = [&](const uint8_t* data, size_t n) {
        if (buffer.Append(data, n)) return true;
        SetLastError(kErrorInsufficientBuffer);
        return false;
    };
    const uint8_t zero = 0;
    if (!ObexGetInto(request, sink, received)) return false;
    if (!buffer.Append(&zero, 1)) {
        SetLastError(kErrorInsufficientBuffer);
        return false;
    }
    return true;
}
