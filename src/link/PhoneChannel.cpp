#include "link/PhoneChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "host/Traffic.h"

namespace {
// Waits until fd is readable (or writable); 0 on time-out, -1 on error, 1 when ready.
int WaitReady(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return r;
        // A hang-up with bytes still queued is read first; read() then reports the end.
        return 1;
    }
}

// Waits as WaitReady does; a time-out (1460) or a failed wait leaves the last error and answers false.
bool WaitOrFail(int fd, short events, int timeoutMs)
{
    const int ready = WaitReady(fd, events, timeoutMs);
    if (ready > 0) return true;
    SetLastError(ready == 0 ? kErrorTimeout : LastErrorFromErrno(errno));
    return false;
}

// One read of what is there now: >0 bytes, 0 nothing yet, -1 the line is closed or failed.
ssize_t ReadSome(int fd, char* p, size_t n)
{
    for (;;) {
        const ssize_t r = read(fd, p, n);
        if (r > 0) return r;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        SetLastError(r == 0 ? kErrorBrokenPipe : LastErrorFromErrno(errno));
        return -1;
    }
}

ssize_t WriteSome(int fd, const char* p, size_t n)
{
    // send() keeps a closed socket from raising SIGPIPE; a terminal is no socket.
    ssize_t r = send(fd, p, n, MSG_NOSIGNAL);
    if (r < 0 && errno == ENOTSOCK) r = write(fd, p, n);
    return r;
}
} // namespace

CPhoneChannel::CPhoneChannel() : m_response(kResponseBufferSize, '\0') {}

CPhoneChannel::~CPhoneChannel() = default;

bool CPhoneChannel::EnterObex(int target) { return ObexConnect(target); }

bool CPhoneChannel::LeaveObex() { return ObexDisconnect(); }

// Each single read waits at most timeoutMs for its first byte. A read then takes whatever follows
// until the line has been quiet for a millisecond, as a serial port with a 1 ms interval time-out
// does; waitAll repeats reads until size bytes have come.
bool CPhoneChannel::ReadStream(int fd, void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count)
{
    count = 0;
    char* out = static_cast<char*>(buffer);
    if (fd < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    while (count < size) {
        if (!WaitOrFail(fd, POLLIN, timeoutMs)) return false;
        size_t got = 0;
        for (;;) {
            const ssize_t r = ReadSome(fd, out + count + got, size - count - got);
            if (r < 0) {
                if (got) CountTraffic(true, got);
                count += got;
                return false;
            }
            got += static_cast<size_t>(r);
            if (count + got == size || WaitReady(fd, POLLIN, 1) <= 0) break;
        }
        if (got) {
            count += got;
            CountTraffic(true, got);
            if (!waitAll) break;
        }
    }
    return true;
}

void CPhoneChannel::CountTraffic(bool received, size_t bytes)
{
    if (m_traffic) m_traffic->Report(received, static_cast<uint32_t>(bytes));
}

void CPhoneChannel::DiscardPending()
{
    char scrap[256];
    while (m_at >= 0 && WaitReady(m_at, POLLIN, 0) > 0) {
        const ssize_t r = read(m_at, scrap, sizeof scrap);
        if (r > 0) continue;
        if (r < 0 && errno == EINTR) continue;
        break; // nothing more, or the end: the command's own read reports that
    }
}

bool CPhoneChannel::WriteStream(int fd, const void* data, size_t length)
{
    if (fd < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    // A serial write of n bytes may take 2n + 100 ms; other streams wait as long as it takes.
    const int bound = m_boundedWrites ? static_cast<int>(2 * length + 100) : -1;
    while (done < length) {
        const ssize_t w = WriteSome(fd, p + done, length - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            SetLastError(LastErrorFromErrno(errno));
            return false;
        }
        if (!WaitOrFail(fd, POLLOUT, bound)) return false;
    }
    CountTraffic(false, length);
    return true;
}
