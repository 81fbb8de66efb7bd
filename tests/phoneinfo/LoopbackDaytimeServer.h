#pragma once
// A daytime server on 127.0.0.1 for the tests: answers each connection with a fixed text and
// closes, or stays silent until it is destroyed.
#include <atomic>
#include <string>
#include <thread>

class LoopbackDaytimeServer {
public:
    enum class Mode { Answer, Silent };
    LoopbackDaytimeServer(Mode mode, std::string text = {});
    ~LoopbackDaytimeServer();

    int Port() const { return m_port; }
    int Connections() const { return m_connections; }
    // A loopback port where nothing listens: connecting is refused.
    static int ClosedPort();

private:
    void Serve();

    Mode m_mode;
    std::string m_text;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A reply in the NIST format for a universal time.
std::string NistDaytimeText(int year, int month, int day, int hour, int minute, int second);
