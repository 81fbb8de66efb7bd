#include "sim/StreamServer.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

constexpr int kPollMs = 50;
constexpr int kQuietMs = 3000; // a half OBEX packet older than this is forgotten

} // namespace

StreamServer::StreamServer(int fd, Kind kind, PhoneSession::Mode mode, PhoneCore core, Reopen reopen)
    : m_fd(fd), m_kind(kind), m_mode(mode), m_core(core), m_reopen(std::move(reopen))
{
    // Never block in a write: Stop must be able to end the thread while a peer reads nothing.
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    NewSession();
    m_thread = std::thread([this] { Run(); });
}

StreamServer::~StreamServer() { Stop(); }

void StreamServer::Stop()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

void StreamServer::NewSession()
{
    std::lock_guard<std::mutex> lock(m_core.mutex);
    m_session = std::make_unique<PhoneSession>(m_core.state, m_core.options, m_core.log, m_core.counters, m_mode);
}

void StreamServer::Pause(uint32_t ms)
{
    PauseUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void StreamServer::PauseUntil(std::chrono::steady_clock::time_point until)
{
    while (!m_stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), until - std::chrono::steady_clock::now()));
}

bool StreamServer::WriteAll(const std::string& bytes)
{
    const uint32_t rate = m_core.options.bytesPerSecond;
    // A slow line lets out a slice every 10 ms or so, each when the bytes before it are due; a fast
    // one writes the answer at once.
    const size_t slice = rate == 0 ? bytes.size() : std::max<size_t>(1, rate / 100);
    m_lineFree = std::max(m_lineFree, std::chrono::steady_clock::now());
    size_t done = 0;
    while (done < bytes.size() && !m_stop) {
        size_t n = std::min(slice, bytes.size() - done);
        if (m_core.options.silentAfterSentBytes >= 0) {
            // A line that falls silent midway through an answer: the rest never goes out.
            std::lock_guard<std::mutex> lock(m_core.mutex);
            const long room = m_core.options.silentAfterSentBytes - m_core.counters.sentBytes;
            if (room <= 0) {
                m_core.counters.silent = true;
                return true;
            }
            n = std::min(n, static_cast<size_t>(room));
            m_core.counters.sentBytes += static_cast<long>(n);
        }
        // A socket whose peer has gone must not raise SIGPIPE in the host program.
        const ssize_t w = m_kind == Kind::Socket ? send(m_fd, bytes.data() + done, n, MSG_NOSIGNAL)
                                                 : write(m_fd, bytes.data() + done, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{m_fd, POLLOUT, 0};
                poll(&p, 1, kPollMs);
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(w);
        if (rate != 0) {
            m_lineFree += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(static_cast<double>(w) / rate));
            PauseUntil(m_lineFree);
        }
    }
    return true;
}

void StreamServer::Run()
{
    char buffer[4096];
    bool clientGone = m_kind == Kind::Pty; // a pseudo-terminal starts with no client on it
    auto lastInput = std::chrono::steady_clock::now();
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = poll(&p, 1, kPollMs);
        if (ready < 0 && errno != EINTR) break;
        if (m_kind == Kind::Pty && (p.revents & POLLHUP) && !(p.revents & POLLIN)) {
            // No client holds the slave end. Whoever opens it next meets a phone just switched on.
            if (!clientGone) {
                tcflush(m_fd, TCIOFLUSH);
                clientGone = true;
            }
            Pause(20);
            continue;
        }
        if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) {
            if (std::chrono::steady_clock::now() - lastInput > std::chrono::milliseconds(kQuietMs)) {
                std::lock_guard<std::mutex> lock(m_core.mutex);
                m_session->OnQuiet();
            }
            continue;
        }
        if (clientGone) {
            NewSession();
            clientGone = false;
        }
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            if (m_kind == Kind::Pty && n < 0 && errno == EIO) {
                clientGone = true;
                Pause(20);
                continue;
            }
            break; // the peer closed the stream
        }
        lastInput = std::chrono::steady_clock::now();
        std::vector<std::string> writes;
        bool hungUp = false;
        {
            std::lock_guard<std::mutex> lock(m_core.mutex);
            m_session->Feed(buffer, static_cast<size_t>(n), writes);
            hungUp = m_session->HungUp();
        }
        if (!writes.empty() && m_core.options.latencyMs) Pause(m_core.options.latencyMs);
        bool ok = true;
        for (const auto& w : writes) ok = ok && WriteAll(w);
        if (hungUp && m_reopen) {
            close(m_fd);
            m_fd = m_reopen();
            if (m_fd < 0) break;
            NewSession();
            clientGone = true;
            continue;
        }
        if (!ok || hungUp) break;
    }
    m_done = true;
    if (m_kind == Kind::Socket && m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
}

} // namespace sim
