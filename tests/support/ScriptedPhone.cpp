/*
 * Runs a scripted peer on one stream descriptor. A worker thread polls the descriptor and cuts
 * incoming bytes into AT lines or OBEX packets, depending on the current mode. It logs each one
 * under the mutex, asks the matching handler for a reply and writes that reply chunk by chunk. A
 * reply can switch the mode or hang up, and a switch applies to bytes already buffered behind the
 * request. Tests read the logs through the locked accessors while the thread runs; the destructor
 * stops the thread and joins it.
 */
#include "ScriptedPhone.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

// Every part gets the same pause, the first one included, so Split({"a","b"}, 50) waits 50 ms
// before each of the two writes.
ScriptReply ScriptReply::Split(std::vector<std::string> parts, int pauseMs)
{
    ScriptReply r;
    for (auto& p : parts) r.chunks.push_back({std::move(p), pauseMs});
    return r;
}

ScriptReply AtOk() { return ScriptReply("\r\nOK\r\n"); }
ScriptReply AtAnswer(const std::string& line) { return ScriptReply("\r\n" + line + "\r\n\r\nOK\r\n"); }

ScriptedPhone::AtHandler AtTable(std::map<std::string, std::string> answers)
{
    // Keys are compared after trailing CR and LF are stripped, so the line "AT+CGMI\r" finds the
    // entry "AT+CGMI".
    return [answers = std::move(answers)](const std::string& line) {
        std::string command = line;
        while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) command.pop_back();
        const auto it = answers.find(command);
        return it != answers.end() ? ScriptReply(it->second) : AtOk();
    };
}

StreamPair::StreamPair()
{
    int fds[2];
    // If socketpair fails, both ends stay -1.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
        pc = fds[0];
        phone = fds[1];
    }
}

ScriptedPhone::ScriptedPhone(int fd, AtHandler at, ObexHandler obex)
    : m_fd(fd), m_at(std::move(at)), m_obex(std::move(obex)), m_thread([this] { Run(); })
{
}

ScriptedPhone::~ScriptedPhone()
{
    // Run sees the flag within one poll timeout of 10 ms, so the join does not wait for more data.
    m_stop = true;
    m_thread.join();
    if (m_fd >= 0) close(m_fd);
}

std::vector<std::string> ScriptedPhone::AtLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<std::string> ScriptedPhone::ObexPackets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets;
}

std::vector<std::string> ScriptedPhone::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int ScriptedPhone::Count(const std::string& line) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    // Lines are stored with their terminator, so the argument must include it, e.g. "AT\r".
    for (const auto& l : m_lines) n += l == line;
    return n;
}

bool ScriptedPhone::Answer(const ScriptReply& reply)
{
    for (const auto& c : reply.chunks) {
        if (c.pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
        size_t done = 0;
        while (done < c.bytes.size()) {
            ssize_t w = send(m_fd, c.bytes.data() + done, c.bytes.size() - done, MSG_NOSIGNAL);
            // A descriptor that is not a socket, such as a pipe, falls back to a plain write.
            if (w < 0 && errno == ENOTSOCK) w = write(m_fd, c.bytes.data() + done, c.bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // When a non-blocking descriptor is full, the write is retried every millisecond
                // until the whole chunk is written.
                if (errno == EAGAIN) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                return false;
            }
            done += static_cast<size_t>(w);
        }
    }
    // After a hang-up m_fd is -1 and false is returned, which ends Run; the destructor then has
    // nothing left to close.
    if (reply.hangUp) {
        close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

void ScriptedPhone::Run()
{
    std::string in;
    bool obex = false;
    while (!m_stop && m_fd >= 0) {
        pollfd p{m_fd, POLLIN, 0};
        // The short timeout lets the loop notice m_stop even when no data arrives.
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[4096];
        const ssize_t r = read(m_fd, buf, sizeof buf);
        if (r <= 0) {
            if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            break;
        }
        in.append(buf, static_cast<size_t>(r));
        for (;;) {
            std::string request;
            ScriptReply reply;
            if (obex) {
                if (in.size() < 3) break;
                // Bytes 1 and 2 carry the packet length, big-endian. A length under 3 is taken as
                // 3 so the buffer always shrinks; for example "\xA0\x00\x03" is cut as one 3-byte
                // packet.
                const size_t length = static_cast<unsigned char>(in[1]) << 8 | static_cast<unsigned char>(in[2]);
                const size_t take = length < 3 ? 3 : length;
                if (in.size() < take) break;
                request = in.substr(0, take);
                in.erase(0, take);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_packets.push_back(request);
                    m_requests.push_back(request);
                }
                reply = m_obex ? m_obex(request) : ScriptReply(std::string("\xA0\x00\x03", 3));
            } else {
                // The terminator, CR or Ctrl-Z, stays part of both the logged line and what the
                // handler sees.
                const size_t end = in.find_first_of("\r\x1A");
                if (end == std::string::npos) break;
                request = in.substr(0, end + 1);
                in.erase(0, end + 1);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_lines.push_back(request);
                    m_requests.push_back(request);
                }
                reply = m_at(request);
            }
            // A failed write or a hang-up ends the thread. The mode flags apply only after the
            // answer is sent, so any bytes left in the buffer are parsed in the new mode.
            if (!Answer(reply)) return;
            if (reply.enterObex) obex = true;
            if (reply.leaveObex) obex = false;
        }
    }
}
