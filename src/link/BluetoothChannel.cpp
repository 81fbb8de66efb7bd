/*
 * Opens a phone's Bluetooth link in a fixed order: BlueZ's view of the phone, an SDP query for its
 * RFCOMM services, the choice of channels, then a non-blocking socket to the serial channel for AT
 * commands. Every failure sets the last error and returns a channel built on descriptor -1 rather
 * than null. Once the channel is open, OBEX calls use a second socket for targets with a channel
 * of their own and otherwise pass to CSerialPort; EnterObex creates that socket and LeaveObex
 * closes it.
 */
#include "link/BluetoothChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/BluetoothErrors.h"
#include "host/BluetoothSockets.h"
#include "host/BluezDevices.h"
#include "host/LastError.h"
#include "link/LinkErrors.h"

namespace {
// Sets the error and answers false, so a failure path can end in a single return.
bool Fail(uint32_t error)
{
    SetLastError(error);
    return false;
}

uint32_t ErrorOfState(BluetoothState state)
{
    // Only Ready maps to kErrorSuccess, which lets OpenBluetoothChannel go on.
    switch (state) {
    case BluetoothState::NoAdapter: return kErrorBluetoothNoAdapter;
    case BluetoothState::Off: return kErrorBluetoothOff;
    case BluetoothState::NotPaired: return kErrorBluetoothNotPaired;
    case BluetoothState::Ready: break;
    }
    return kErrorSuccess;
}

// A connected RFCOMM socket made non-blocking (the channel polls for its own time-outs), or -1
// with the last error set.
int ConnectChannel(const BluetoothSockets& sockets, const std::string& address, uint8_t channel)
{
    const int fd = sockets.connect(address, channel);
    if (fd < 0) {
        // errno is read right after the failing connect, before another call can change it.
        SetLastError(BluetoothErrorFromErrno(errno));
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK | O_CLOEXEC) != 0) {
        SetLastError(LastErrorFromErrno(errno));
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

uint32_t BluetoothErrorFromErrno(int error)
{
    switch (error) {
    case EAFNOSUPPORT:
    case EPROTONOSUPPORT:
    case ENODEV:
    case EADDRNOTAVAIL: return kErrorBluetoothNoAdapter;
    case ENETDOWN: return kErrorBluetoothOff;
    case EACCES:
    case EPERM:
    case EKEYREJECTED: return kErrorBluetoothNotPaired;
    // Any errno not listed is taken to mean the phone cannot be reached.
    default: return kErrorBluetoothOutOfReach; // EHOSTDOWN, ETIMEDOUT, ECONNREFUSED, EIO, ...
    }
}

std::unique_ptr<CPhoneChannel> OpenBluetoothChannel(const std::string& address, const BluetoothSockets& sockets)
{
    // Callers always get an object and test IsOpen rather than null.
    auto closed = [] { return std::make_unique<CSerialPort>(-1); };
    if (const uint32_t error = ErrorOfState(CheckBluetoothPhone(address))) {
        Fail(error);
        return closed();
    }
    std::vector<RfcommService> services;
    if (!sockets.query(address, services)) {
        // The errno of a failed query is mapped the same way as that of a failed connection.
        Fail(BluetoothErrorFromErrno(errno));
        return closed();
    }
    const BluetoothChannels channels = ChooseBluetoothChannels(services);
    // ChooseBluetoothChannels already falls back to Dial-up Networking, so 0 here means neither
    // service was offered.
    if (channels.serial == 0) {
        Fail(kErrorBluetoothNoSerial);
        return closed();
    }
    const int at = ConnectChannel(sockets, address, channels.serial);
    if (at < 0) return closed();
    return std::unique_ptr<CPhoneChannel>(new CBluetoothChannel(at, address, channels, sockets));
}

CBluetoothChannel::CBluetoothChannel(int atFd, std::string address, BluetoothChannels channels,
                                     BluetoothSockets sockets)
    : CSerialPort(atFd), m_address(std::move(address)), m_sockets(std::move(sockets)), m_channels(channels)
{
}

CBluetoothChannel::~CBluetoothChannel()
{
    if (m_obex >= 0) close(m_obex);
    m_obex = -1;
}

// A target with a channel of its own: connect to it and send OBEX CONNECT there at once; the AT
// channel is left as it is.
bool CBluetoothChannel::EnterObex(int target)
{
    const uint8_t channel = m_channels.ForTarget(target);
    if (channel == 0) return CSerialPort::EnterObex(target);
    // A stream left from an earlier session is closed, so each OBEX session starts on a fresh
    // connection.
    if (m_obex >= 0) {
        close(m_obex);
        m_obex = -1;
    }
    m_obex = ConnectChannel(m_sockets, m_address, channel);
    if (m_obex < 0) return false;
    if (ObexConnect(target)) return true;
    // The OBEX failure is taken before the close and set again afterwards, so the caller sees why
    // CONNECT failed.
    const uint32_t error = GetLastError();
    close(m_obex);
    m_obex = -1;
    return Fail(error);
}

bool CBluetoothChannel::LeaveObex()
{
    if (m_obex < 0) return CSerialPort::LeaveObex();
    const bool ok = ObexDisconnect();
    // The socket is closed whether or not DISCONNECT succeeded, and a failure still reports the
    // disconnect's error.
    const uint32_t error = GetLastError();
    close(m_obex);
    m_obex = -1;
    return ok || Fail(error);
}

bool CBluetoothChannel::ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count)
{
    if (m_obex < 0) return CSerialPort::ReadObex(buffer, size, timeoutMs, waitAll, count);
    // While m_obex is open, all OBEX reads and writes go to it and leave the AT descriptor
    // untouched.
    return ReadStream(m_obex, buffer, size, timeoutMs, waitAll, count);
}

bool CBluetoothChannel::WriteObex(const void* data, size_t length)
{
    if (m_obex < 0) return CSerialPort::WriteObex(data, length);
    return WriteStream(m_obex, data, length);
}
