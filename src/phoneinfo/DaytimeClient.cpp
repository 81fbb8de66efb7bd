/*
 * Fetches a daytime server's text with a time-out on each blocking step. The name lookup runs on a
 * detached thread, the connect is non-blocking and watched with poll, and the read loop stops at
 * the first real line. FetchDaytimeText tries the resolved addresses in order and reads only from
 * the first one that connects. The tick of the first received bytes is kept with the text.
 */
#include "phoneinfo/DaytimeClient.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/Host.h"
#include "host/Settings.h"

namespace {
// getaddrinfo cannot be given a time-out; it runs on a thread of its own that may outlive the
// wait, so what it fills is shared and freed by whichever side finishes last.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    addrinfo* result = nullptr;
    ~Lookup()
    {
        if (result) freeaddrinfo(result);
    }
};

std::shared_ptr<Lookup> Resolve(const std::string& host, int port, int timeoutMs)
{
    auto lookup = std::make_shared<Lookup>();
    // The thread holds its own copy of the shared pointer. This keeps the Lookup, and the addrinfo
    // list its destructor frees, alive until whichever side finishes last.
    std::thread([lookup, host, service = std::to_string(port)] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // A failed lookup leaves result null, which the waiting side reports as no answer, just
        // like a time-out.
        if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) found = nullptr;
        std::lock_guard lock(lookup->mutex);
        lookup->result = found;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    // The predicate guards against spurious wake-ups. On time-out the thread keeps running, and
    // its result is freed when both sides are done.
    if (!lookup->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return lookup->finished; }))
        return nullptr;
    return lookup->result ? lookup : nullptr;
}

// Owns one descriptor and closes it on scope exit, so each failed address in FetchDaytimeText
// releases its socket before the next one is tried.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0) close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int r;
    // An interrupted poll is restarted with the full time-out again.
    do r = poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    // A time-out (zero) and an error both count as not ready.
    return r > 0;
}

bool ConnectWithin(int fd, const addrinfo& address, int timeoutMs)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    // The socket stays non-blocking afterwards, which is why Receive polls before each recv.
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return false;
    if (!WaitFor(fd, POLLOUT, timeoutMs)) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // Writability alone does not mean the connect succeeded; SO_ERROR holds the outcome of the
    // attempt.
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// True once the text holds a whole reply line: a line end after something other than white space.
bool HasReplyLine(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    // A lone leading newline, as in the NIST reply "\n60085 ...", does not count. The text needs
    // something other than white space before a newline.
    return start != std::string::npos && text.find('\n', start) != std::string::npos;
}

std::string Receive(int fd, int timeoutMs, uint32_t& arrivalTick)
{
    std::string text;
    char buffer[kDaytimeMaxText];
    while (text.size() < kDaytimeMaxText && !HasReplyLine(text)) {
        if (!WaitFor(fd, POLLIN, timeoutMs)) break;
        // Asking for no more than the space left keeps the text within kDaytimeMaxText bytes.
        const ssize_t n = recv(fd, buffer, kDaytimeMaxText - text.size(), 0);
        // EINTR and EAGAIN retry on the non-blocking socket, while end of stream or any other
        // error ends the read.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        // Only the first received bytes set the tick.
        if (text.empty()) arrivalTick = TheHost().TickCount();
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}
} // namespace

DaytimeServer ConfiguredDaytimeServer()
{
    DaytimeServer server;
    server.host = Settings::TimeServer();
    server.port = Settings::TimePort();
    return server;
}

bool IsLoopbackServer(const DaytimeServer& server)
{
    const std::string& h = server.host;
    // Names are compared as written, without any lookup.
    return h == "localhost" || h == "::1" || h.rfind("127.", 0) == 0;
}

DaytimeAnswer FetchDaytimeText(const DaytimeServer& server)
{
    DaytimeAnswer answer;
    auto lookup = Resolve(server.host, server.port, server.resolveTimeoutMs);
    if (!lookup) return answer;
    for (const addrinfo* a = lookup->result; a; a = a->ai_next) {
        Socket socket(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (socket.fd() < 0) continue;
        // A socket that cannot be created or connected is closed by Socket, and the next address
        // is tried.
        if (!ConnectWithin(socket.fd(), *a, server.connectTimeoutMs)) continue;
        answer.text = Receive(socket.fd(), server.receiveTimeoutMs, answer.arrivalTick);
        // The first address that connects ends the search, even if its text is empty.
        break;
    }
    return answer;
}
