// One OBEX request/response exchange of CPhoneChannel, and the session requests built on it.
#include <algorithm>
#include <chrono>

#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneChannel.h"

bool CPhoneChannel::ReadResponseHead(size_t size, int timeoutMs, bool cancellable)
{
    size_t got = 0;
    if (!cancellable || !m_sink || timeoutMs <= kCancelPollInterval)
        return ReadObex(m_response.data(), size, timeoutMs, true, got);
    using Clock = std::chrono::steady_clock;
    auto quietSince = Clock::now();
    for (;;) {
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - quietSince).count();
        if (quiet >= timeoutMs) {
            SetLastError(kErrorTimeout);
            return false;
        }
        const int slice = static_cast<int>(std::min<long long>(kCancelPollInterval, timeoutMs - quiet));
        size_t n = 0;
        const bool ok = ReadObex(m_response.data() + got, size - got, slice, true, n);
        got += n;
        if (ok) return true;
        if (GetLastError() != kErrorTimeout) return false;
        if (n > 0) quietSince = Clock::now();
        // The request is out: a stop ends the phone's half of the object too.
        if (!GoOn(m_progressDone, m_progressTotal, true)) return false;
    }
}

// The response packet lands in the response buffer: A0 00 03, or code, length, fields, headers.
bool CPhoneChannel::ObexRequest(const CObexPacket& packet, size_t& responseLength, int timeoutMs, bool cancellable)
{
    responseLength = 0;
    // A refusal from now on is this request's: no older AT report or OBEX code stands for it.
    m_phoneError = PhoneError();
    m_obexRefusal = 0;
    DiscardPendingObex();
    const bool withId = m_hasConnectionId && packet.Opcode() != kObexConnect;
    const CObexPacket sent = withId ? packet.WithConnectionId(m_connectionId) : packet;
    if (!WriteObex(sent.Data(), sent.Size())) return false;
    if (!ReadResponseHead(3, timeoutMs, cancellable)) return false;
    const auto* r = reinterpret_cast<const uint8_t*>(m_response.data());
    const size_t length = static_cast<size_t>(r[1]) << 8 | r[2];
    if (length > kResponseBufferSize) {
        SetLastError(kErrorInsufficientBuffer);
        return false;
    }
    // Once a packet has begun, the rest follows at line speed: a pause longer than a turnaround
    // means the line fell silent, however long the phone may think before it answers.
    const int restTimeout = std::min(timeoutMs, 2 * kLineTurnaround);
    size_t rest = 0;
    if (length > 3 && !ReadObex(m_response.data() + 3, length - 3, restTimeout, true, rest)) return false;
    responseLength = 3 + rest;
    if (r[0] != kObexSuccess && r[0] != kObexContinue) m_obexRefusal = r[0];
    return true;
}

// The largest body a packet carries: the peer's announced length less the packet head and the
// body header, A0 00 07 10 00 20 00 -> 0x2000 - 6 = 8186. Every PUT packet is filled up to the
// announced length whatever other headers it carries; fewer, larger packets are the fastest a
// line allows.
bool CPhoneChannel::ObexConnect(int target, int timeoutMs)
{
    m_chunkSize = 0;
    m_peerMax = 0;
    m_hasConnectionId = false;
    m_folderKnown = false;
    size_t length = 0;
    if (!ObexRequest(CObexPacket::Connect(target), length, timeoutMs)) return false;
    const auto* r = ObexResponse();
    if (length >= 7) {
        m_peerMax = static_cast<uint32_t>(r[5]) << 8 | r[6];
        if (m_peerMax >= kObexMinimumPacket) m_chunkSize = m_peerMax - 6;
        // A0 00 0C 10 00 04 00 CB 00 00 00 01: the headers after the fields carry the Connection-ID.
        m_hasConnectionId = FindConnectionId(r + 7, length - 7, m_connectionId);
    }
    if (!Succeeded(length)) return false;
    if (m_chunkSize == 0) {
        // A peer that allows less than the OBEX minimum (or never said how much) cannot carry a transfer.
        SetLastError(kErrorInvalidData);
        return false;
    }
    // A new session starts at the root.
    m_folder.clear();
    m_folderKnown = true;
    return true;
}

bool CPhoneChannel::ObexConnectAfterSwitch(int target, int resendMs)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    resendMs = std::max(resendMs, kObexResendMinimum);
    for (;;) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // The last try waits the whole short time-out, as a CONNECT without a switch does.
        const bool last = spent >= kObexSwitchPause;
        if (ObexConnect(target, last ? kObexShortTimeout : resendMs)) return true;
        if (last || GetLastError() != kErrorTimeout) return false;
    }
}

bool CPhoneChannel::ObexDisconnect()
{
    size_t length = 0;
    const bool ok = ObexRequest(CObexPacket(kObexDisconnect), length, kObexShortTimeout) && Succeeded(length);
    m_hasConnectionId = false;
    m_folderKnown = false;
    return ok;
}

void CPhoneChannel::DiscardPendingObex()
{
    char scrap[256];
    size_t n = 0;
    const uint32_t error = GetLastError();
    while (ReadObex(scrap, sizeof scrap, 0, false, n) && n > 0) {
    }
    SetLastError(error);
}

bool CPhoneChannel::ObexAbort()
{
    size_t length = 0;
    return ObexRequest(CObexPacket(kObexAbort), length, kObexShortTimeout) && Succeeded(length);
}

// 85 00 0A 02 00 01 00 05 00 00 -> "go to the root, create nothing"; flags 0 allow creating.
bool CPhoneChannel::ObexSetPath(const char* name, bool create)
{
    CObexPacket p = CObexPacket::SetPath(create ? 0x00 : 0x02);
    if (!p.AddName(name)) {
        SetLastError(kErrorInvalidData);
        return false;
    }
    size_t length = 0;
    if (!ObexRequest(p, length, kObexTimeout) || !Succeeded(length)) {
        m_folderKnown = false;
        return false;
    }
    if (!name || !*name) m_folder.clear();
    else m_folder.emplace_back(name);
    return true;
}

bool CPhoneChannel::ObexSetPathUp()
{
    size_t length = 0;
    if (!ObexRequest(CObexPacket::SetPath(0x03), length, kObexTimeout) || !Succeeded(length)) {
        m_folderKnown = false;
        return false;
    }
    if (!m_folder.empty()) m_folder.pop_back();
    return true;
}

bool CPhoneChannel::Succeeded(size_t responseLength)
{
    if (responseLength >= 3 && ObexResponse()[0] == kObexSuccess) return true;
    SetLastError(kErrorPhoneRefused);
    return false;
}
