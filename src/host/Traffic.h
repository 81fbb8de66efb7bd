#pragma once
// Bytes moved to and from the phone, waiting to be shown by the traffic indicator.
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Status bar icons of the traffic pane.
constexpr int kTrafficIconBoth = 192;
constexpr int kTrafficIconIdle = 32548;
constexpr int kTrafficIconSending = 32549;
constexpr int kTrafficIconReceiving = 32550;

// What the indicator shows for one look at the counts.
struct TrafficFlash {
    int icon = kTrafficIconIdle;
    uint32_t bytes = 0;      // 0: nothing to show
    uint32_t durationMs = 0; // bytes / 6, from 100 to 1000
};

// Takes the bytes to show from the counts: both directions at once while both have bytes (the
// rest of the larger count stays for the next look), else all of the one that has.
TrafficFlash TakeTrafficFlash(uint32_t& received, uint32_t& sent);

class CTrafficCounter {
public:
    // Adds bytes to the received or the sent count and signals that traffic is pending.
    void Report(bool received, uint32_t bytes);
    // Waits until traffic is pending (clearing the signal) or Interrupt was called; false then.
    bool WaitPending();
    // Takes the next flash from the counts.
    TrafficFlash Take();
    // Wakes every waiter for good (the indicator is ending).
    void Interrupt();
    // Clears the interrupt so the counter can serve a new indicator.
    void Resume();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    uint32_t m_received = 0;
    uint32_t m_sent = 0;
    bool m_pending = false;
    bool m_interrupted = false;
};
