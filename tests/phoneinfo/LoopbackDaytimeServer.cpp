/*
 * Runs a daytime server for tests on a kernel-chosen loopback port: the constructor opens the
 * listener and starts a thread that polls it every 20 ms and counts each accepted connection. In
 * Answer mode a client gets the fixed text, if any, and is closed at once; in Silent mode clients
 * stay open until the destructor sets the stop flag, joins the thread and closes the listener. A
 * helper formats replies in the NIST daytime layout.
 */
#include "LoopbackDaytimeServer.h"

#include <cstdio>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The zero-initialised address has port 0, so the kernel picks a free port, read back with
// getsockname; any failing step closes the socket and answers -1.
int ListenOnLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}
} // namespace

LoopbackDaytimeServer::LoopbackDaytimeServer(Mode mode, std::string text) : m_mode(mode), m_text(std::move(text))
{
    m_listener = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackDaytimeServer::~LoopbackDaytimeServer()
{
    m_stop = true;
    m_thread.join();
    if (m_listener >= 0) close(m_listener);
}

// Opens and at once closes a listener, so the port was free a moment ago and nothing listens on it
// now.
int LoopbackDaytimeServer::ClosedPort()
{
    int port = 0;
    const int fd = ListenOnLoopback(port);
    if (fd >= 0) close(fd);
    return port;
}

void LoopbackDaytimeServer::Serve()
{
    std::vector<int> held;
    while (!m_stop && m_listener >= 0) {
        pollfd p{m_listener, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0) continue;
        ++m_connections;
        if (m_mode == Mode::Silent) {
            held.push_back(client);
            continue;
        }
        if (!m_text.empty()) (void)!write(client, m_text.data(), m_text.size());
        close(client);
    }
    for (int fd : held) close(fd);
}

std::string NistDaytimeText(int year, int month, int day, int hour, int minute, int second)
{
    char text[96];
    // year % 100 gives the two-digit year, so 2004 is written as 04.
    std::snprintf(text, sizeof text, "\n53145 %02d-%02d-%02d %02d:%02d:%02d 50 0 0 345.6 UTC(NIST) * \n", year % 100,
                  month, day, hour, minute, second);
    return text;
}
