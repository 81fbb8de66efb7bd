/*
 * Counts the bytes moved in each direction under a mutex and hands them out as timed flashes.
 * Report adds bytes and wakes the waiter, and WaitPending blocks until that happens. Take turns
 * the counts into one flash, while Interrupt and Resume end and restart the waiting.
 */
#include "host/Traffic.h"

#include <algorithm>

TrafficFlash TakeTrafficFlash(uint32_t& received, uint32_t& sent)
{
    TrafficFlash flash;
    if (received && sent) {
        // Example: 600 received and 200 sent give a 200-byte flash and leave 400 received for the
        // next Take.
        flash.bytes = std::min(received, sent);
        received -= flash.bytes;
        sent -= flash.bytes;
        flash.icon = kTrafficIconBoth;
    } else if (received) {
        flash.bytes = received;
        received = 0;
        flash.icon = kTrafficIconReceiving;
    } else {
        flash.bytes = sent;
        sent = 0;
        flash.icon = kTrafficIconSending;
    }
    // Example: 200 bytes give 33 ms, raised to 100; 9000 bytes give 1500, cut to 1000.
    flash.durationMs = std::clamp<uint32_t>(flash.bytes / 6, 100, 1000);
    return flash;
}

void CTrafficCounter::Report(bool received, uint32_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        (received ? m_received : m_sent) += bytes;
        m_pending = true;
    }
    m_cv.notify_one();
}

bool CTrafficCounter::WaitPending()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_pending || m_interrupted; });
    if (m_interrupted) return false;
    m_pending = false;
    return true;
}

TrafficFlash CTrafficCounter::Take()
{
    std::lock_guard lock(m_mutex);
    return TakeTrafficFlash(m_received, m_sent);
}

void CTrafficCounter::Interrupt()
{
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_cv.notify_all();
}

void CTrafficCounter::Resume()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = false;
}
