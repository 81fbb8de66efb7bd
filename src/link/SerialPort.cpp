#include "link/SerialPort.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "host/LastError.h"
#include "host/PortHolder.h"
#include "link/LinkErrors.h"
#include "link/SerialDevicePath.h"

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

// Raw 8N1 at the rate, no flow control of any kind; reads return what is there (the channel
// polls for its own time-outs).
bool ApplyLineSettings(int fd, int baud)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedOf(baud);
    if (speed == B0 || cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    // RTS held on, DTR off. A pseudo-terminal has no modem lines; that is no failure.
    int rts = TIOCM_RTS, dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &rts);
    ioctl(fd, TIOCMBIC, &dtr);
    return true;
}

void SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}
} // namespace

CSerialPort::CSerialPort(int port, int baud)
{
    m_boundedWrites = true;
    const std::string path = SerialDevicePath(port);
    if (path.empty()) {
        SetLastError(kErrorFileNotFound);
        return;
    }
    Open(path, baud);
}

CSerialPort::CSerialPort(const std::string& path, int baud)
{
    m_boundedWrites = true;
    Open(path, baud);
}

CSerialPort::CSerialPort(int fd)
{
    m_boundedWrites = isatty(fd) != 0;
    if (fd < 0) return;
    SetNonBlocking(fd);
    m_at = fd;
}

void CSerialPort::Open(const std::string& path, int baud)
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
    if (!ApplyLineSettings(fd, baud)) {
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

// "AT*EOBEX\r" -> "\r\nCONNECT\r\n", then OBEX CONNECT on the same line.
bool CSerialPort::EnterObex(int target)
{
    if (!SendAt("AT*EOBEX\r", "CONNECT", kAtTimeout)) return false;
    if (ObexConnect(target)) return true;
    LeaveObex();
    return false;
}

// DISCONNECT, then a lone CR brings the line back to AT mode; the result is the DISCONNECT's.
bool CSerialPort::LeaveObex()
{
    const bool ok = ObexDisconnect();
    SendAt("\r", "OK", kAtTimeout);
    return ok;
}

bool CSerialPort::ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count)
{
    return ReadStream(m_at, buffer, size, timeoutMs, waitAll, count);
}

bool CSerialPort::WriteObex(const void* data, size_t length) { return WriteStream(m_at, data, length); }
