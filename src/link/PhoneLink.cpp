#include "link/PhoneLink.h"

#include "host/LastError.h"
#include "host/Log.h"
#include "link/IrdaSocket.h"
#include "link/LinkErrors.h"
#include "link/PortChannel.h"
#include "link/SerialPort.h"

namespace {
constexpr int kProbeTries = 4;
constexpr int kAliveTries = 2;
} // namespace

CPhoneLink::~CPhoneLink() { Disconnect(); }

bool CPhoneLink::Connect(int type, int port, int baud, bool flowControl)
{
    if (type == kTransportSerial) return Connect(OpenPortChannel(port, baud, flowControl, m_bluetooth));
    if (type == kTransportInfrared) return Connect(std::make_unique<CIrdaSocket>());
    SetLastError(kErrorInvalidData);
    return false;
}

void CPhoneLink::UseBluetoothSockets(BluetoothSockets sockets)
{
    const BluetoothSockets system = SystemBluetoothSockets();
    if (!sockets.query) sockets.query = system.query;
    if (!sockets.connect) sockets.connect = system.connect;
    m_bluetooth = std::move(sockets);
}

// A line that answers the probe gets echo switched off and numbered error reports switched on
// (a refusal then says why: "+CMS ERROR: 314", not a bare "ERROR"); the transport's last error
// stays for the caller's message when it does not.
bool CPhoneLink::Connect(std::unique_ptr<CPhoneChannel> channel)
{
    if (m_channel) {
        SetLastError(kErrorInUse);
        return false;
    }
    SetChannel(std::move(channel));
    if (m_channel && m_channel->IsOpen() && Probe()) {
        m_channel->SendAt("ATE0\r", "OK", kAtTimeout);
        m_channel->SendAt("AT+CMEE=1\r", "OK", kAtTimeout);
        m_connected = true;
        return true;
    }
    Disconnect();
    return false;
}

bool CPhoneLink::Disconnect()
{
    m_connected = false;
    SetChannel(nullptr);
    return true;
}

// The old channel closes outside the lock: closing a line may wait.
void CPhoneLink::SetChannel(std::unique_ptr<CPhoneChannel> channel)
{
    {
        std::lock_guard lock(m_swap);
        m_channel.swap(channel);
        if (m_channel) {
            m_channel->SetProgressSink(m_sink);
            m_channel->SetTrafficCounter(&m_traffic);
        }
        m_obexDepth = 0;
    }
    channel.reset();
}

// A phone that does not answer the first "AT" may be one left in OBEX mode: it is released
// (the line's own way) before the probe goes on.
bool CPhoneLink::Probe()
{
    if (!Line()) return false;
    for (int i = 0; i < kProbeTries; ++i) {
        if (m_channel->SendAt("AT\r", "OK", kProbeTimeout)) return true;
        if (i == 0 && GetLastError() == kErrorTimeout && m_channel->ReleaseObexMode()) {
            LogLine("the phone was left in OBEX mode; released it");
            return true;
        }
    }
    return false;
}

bool CPhoneLink::IsAlive()
{
    if (!m_channel) return false;
    // In an open OBEX session the phone takes no AT command; the session's own exchanges tell.
    if (m_obexDepth > 0) return true;
    for (int i = 0; i < kAliveTries; ++i)
        if (m_channel->ProbeAt(kProbeTimeout)) return true;
    Disconnect();
    return false;
}

CPhoneChannel* CPhoneLink::Line()
{
    if (!m_channel) SetLastError(kErrorInvalidHandle);
    return m_channel.get();
}

bool CPhoneLink::Parsed(bool ok)
{
    if (!ok) SetLastError(kErrorInvalidData);
    return ok;
}

LinkError CPhoneLink::LastError() const
{
    const uint32_t error = GetLastError();
    if (!m_channel) return LinkError::From(error);
    return LinkError::From(error, m_channel->LastPhoneError(), m_channel->LastObexRefusal());
}

void CPhoneLink::AttachSink(CProgressSink* sink)
{
    std::lock_guard lock(m_swap);
    m_sink = sink;
    if (m_channel) m_channel->SetProgressSink(sink);
}

CPhoneLink::ProgressScope::ProgressScope(CPhoneLink& link, CProgressSink* sink) : m_link(link), m_previous(link.m_sink)
{
    m_link.AttachSink(sink);
}

CPhoneLink::ProgressScope::~ProgressScope() { m_link.AttachSink(m_previous); }
