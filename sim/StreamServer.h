#pragma once
// Serves one byte stream with a phone session on a thread of its own: reads what comes, lets the
// session answer under the phone's lock, and writes the answers at the speed of the line (the
// slow-line fault) after the turnaround delay.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/PhoneSession.h"

namespace sim {

struct PhoneCore {
    std::mutex& mutex; // taken for each batch of received bytes
    PhoneState& state;
    const PhoneOptions& options;
    RequestLog& log;
    FaultCounters& counters;
};

class StreamServer {
public:
    enum class Kind {
        Socket, // ends when the peer closes
        Pty,    // a pseudo-terminal master: clients come and go; each new one gets a fresh session
    };
    // Makes a new pseudo-terminal after the line-drop fault hung up the old one; answers its master.
    using Reopen = std::function<int()>;

    StreamServer(int fd, Kind kind, PhoneSession::Mode mode, PhoneCore core, Reopen reopen = nullptr);
    ~StreamServer();
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;

    void Stop();
    bool Running() const { return !m_done; }

private:
    void Run();
    void NewSession();
    bool WriteAll(const std::string& bytes);
    void Pause(uint32_t ms);
    void PauseUntil(std::chrono::steady_clock::time_point until);

    int m_fd;
    Kind m_kind;
    PhoneSession::Mode m_mode;
    PhoneCore m_core;
    Reopen m_reopen;
    std::unique_ptr<PhoneSession> m_session;
    // A slow line's next free moment: every byte let out moves it on by its share of a second, so
    // the line never runs ahead of its rate however the pauses round.
    std::chrono::steady_clock::time_point m_lineFree{};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace sim
