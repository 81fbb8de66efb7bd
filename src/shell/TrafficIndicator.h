#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/Traffic.h"

// The thread that flashes the traffic icon in the status bar: it waits for reported traffic, shows
// the icon for the bytes' direction for a time that grows with their number, then the idle icon.
class CTrafficIndicator {
public:
    explicit CTrafficIndicator(CTrafficCounter& counter) : m_counter(counter) {}
    ~CTrafficIndicator() { Stop(); }
    CTrafficIndicator(const CTrafficIndicator&) = delete;
    CTrafficIndicator& operator=(const CTrafficIndicator&) = delete;

    void Start();
    // Ends the thread (at once, also in the middle of a flash) and waits for it.
    void Stop();

private:
    void Run();

    CTrafficCounter& m_counter;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stopping = false;
};
