#include "link/SerialPort.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/LastError.h"
#include "host/PortHolder.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "host/Settings.h"

namespace {
speed_t SpeedOf(int baud)
{
    switch (baud) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    default: return B0;
    }
}

// Raw 8N1 at the rate, RTS/CTS flow control when asked for, never XON/XOFF (OBEX is binary);
// reads return what is there (the channel polls for its own time-outs).
bool ApplyLineSettings(int fd, int baud, bool flowControl)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    if (flowControl) tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedOf(baud);
    if (speed == B0 || cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    // DTR and RTS raised, as the phone's cable expects. A pseudo-terminal has no modem lines;
    // that is no failure.
    int lines = TIOCM_RTS | TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &lines);
    return true;
}

void SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}
} // namespace

CSerialPort::CSerialPort(int port, int baud, bool flowControl)
{
    m_boundedWrites = true;
    const std::string path = Settings::PortPath(port);
    if (path.empty()) {
        SetLastError(kErrorFileNotFound);
        return;
    }
    Open(path, baud, flowControl);
}

CSerialPort::CSerialPort(const std::string& path, int baud, bool flowControl)
{
    m_boundedWrites = true;
    Open(path, baud, flowControl);
}

CSerialPort::CSerialPort(int fd)
{
    m_boundedWrites = isatty(fd) != 0;
    if (fd < 0) return;
    SetNonBlocking(fd);
    m_at = fd;
}

void CSerialPort::Open(const std::string& path, int baud, bool flowControl)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EBUSY) NoteBusyDevice(path); // held in exclusive mode
        SetLastError(LastErrorFromErrno(errno));
        return;
    }
    // Only a character device is a port; a profile entry naming a plain file opens nothing.
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) {
        close(fd);
        SetLastError(kErrorFileNotFound);
        return;
    }
    // Not shared: a port another program holds answers "in use". The lock covers programs that
    // lock the port; exclusive mode covers later opens by anyone but root.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        const int error = errno;
        close(fd);
        const bool busy = error == EWOULDBLOCK || error == EBUSY;
        if (busy) NoteBusyDevice(path);
        SetLastError(busy ? kErrorInUse : LastErrorFromErrno(error));
        return;
    }
    if (!ApplyLineSettings(fd, baud, flowControl)) {
        SetLastError(LastErrorFromErrno(errno));
        ioctl(fd, TIOCNXCL);
        close(fd);
        return;
    }
    m_at = fd;
}

CSerialPort::~CSerialPort()
{
    if (m_at < 0) return;
    // Exclusive mode outlives us while the other side keeps the terminal open: give it back.
    if (isatty(m_at)) ioctl(m_at, TIOCNXCL);
    close(m_at);
    m_at = -1;
}

// "AT*EOBEX\r" -> "\r\nCONNECT\r\n", then OBEX CONNECT on the same line. The phone is deaf for a
// moment after CONNECT; the CONNECT goes out again after twice the time the phone took to answer
// AT*EOBEX (plus a margin) until it is answered, so a fast line pays little more than the phone's
// pause and a slow one gets no copies it would answer twice.
bool CSerialPort::EnterObex(int target)
{
    using Clock = std::chrono::steady_clock;
    const auto asked = Clock::now();
    if (!SendAt("AT*EOBEX\r", "CONNECT", kAtTimeout)) return false;
    const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    if (ObexConnectAfterSwitch(target, static_cast<int>(2 * roundTrip) + kObexResendMargin)) return true;
    LeaveObex();
    return false;
}

// DISCONNECT: the phone goes back to AT mode by itself and may say "OK" unasked, while a bare CR
// would get no answer at all. The line is brought to a known AT state before it is next used (see
// m_atUnsettled); the result is the DISCONNECT's.
bool CSerialPort::LeaveObex()
{
    const bool ok = ObexDisconnect();
    m_atUnsettled = true;
    return ok;
}

// A break first (a phone that took an AT command for the start of an OBEX packet forgets it),
// then DISCONNECT: the phone answers it in OBEX and returns to AT mode.
bool CSerialPort::ReleaseObexMode()
{
    SendBreak();
    size_t length = 0;
    if (!ObexRequest(CObexPacket(kObexDisconnect), length, kProbeTimeout)) return false;
    return ResyncAt();
}

void CSerialPort::SendBreak()
{
    if (m_at >= 0 && isatty(m_at)) tcsendbreak(m_at, 0);
}

bool CSerialPort::ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count)
{
    return ReadStream(m_at, buffer, size, timeoutMs, waitAll, count);
}

bool CSerialPort::WriteObex(const void* data, size_t length) { return WriteStream(m_at, data, length); }
