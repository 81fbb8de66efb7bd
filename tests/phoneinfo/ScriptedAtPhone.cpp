/*
 * Serves canned AT replies over a Unix socket pair: the caller takes one end, and a thread reads
 * the other byte by byte, polling every 20 ms. A CR ends a command line and LF is dropped; the
 * line's table answer, or a plain OK reply, is written back.
 */
#include "ScriptedAtPhone.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedAtPhone::ScriptedAtPhone(std::map<std::string, std::string> answers) : m_answers(std::move(answers))
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
        m_pc = fds[0];
        m_phone = fds[1];
    }
    m_thread = std::thread([this] { Serve(); });
}

ScriptedAtPhone::~ScriptedAtPhone()
{
    m_stop = true;
    m_thread.join();
    if (m_phone >= 0) close(m_phone);
}

void ScriptedAtPhone::Serve()
{
    std::string line;
    while (!m_stop && m_phone >= 0) {
        pollfd p{m_phone, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char c;
        // A read error or end of file stops serving for good.
        if (read(m_phone, &c, 1) != 1) return;
        if (c == '\n') continue;
        if (c != '\r') {
            line += c;
            continue;
        }
        const auto it = m_answers.find(line);
        const std::string answer = it != m_answers.end() ? it->second : std::string("\r\nOK\r\n");
        line.clear();
        if (write(m_phone, answer.data(), answer.size()) < 0) return;
    }
}
