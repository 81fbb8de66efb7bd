/*
 * Runs one background thread that turns counter reports into timed icon flashes. Stop wakes both
 * the counter's wait and the flash wait, so the join returns promptly.
 */
#include "shell/TrafficIndicator.h"

#include <chrono>

#include "host/Host.h"

void CTrafficIndicator::Start()
{
    if (m_thread.joinable()) return;
    m_stopping = false;
    m_counter.Resume();
    m_thread = std::thread([this] { Run(); });
}

void CTrafficIndicator::Stop()
{
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        // Setting the flag under the mutex keeps the wakeup from slipping between the predicate
        // check and the wait.
        m_stopping = true;
    }
    m_cv.notify_all();
    m_counter.Interrupt();
    m_thread.join();
}

void CTrafficIndicator::Run()
{
    while (m_counter.WaitPending()) {
        const TrafficFlash flash = m_counter.Take();
        // Empty reports flash nothing.
        if (flash.bytes == 0) continue;
        TheHost().SetTrafficIcon(flash.icon);
        std::unique_lock lock(m_mutex);
        if (m_cv.wait_for(lock, std::chrono::milliseconds(flash.durationMs), [this] { return m_stopping; })) return;
        lock.unlock();
        TheHost().SetTrafficIcon(kTrafficIconIdle);
    }
}
