/*
 * Runs one job at a time on a thread of its own while the calling thread pumps the host until the
 * job finishes or is abandoned. Each Job is shared by the waiter, the thread's lambda and
 * m_running, so whichever lets go of it last frees it. Start publishes the job under m_mutex, and
 * Wait collects its result and unpublishes it.
 */
#include "host/Worker.h"

#include <atomic>
#include <exception>
#include <thread>

#include "host/Host.h"
#include "host/Log.h"

struct CWorker::Job {
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};
    std::atomic<int> result{0};
    std::thread thread;
    std::thread::id id;
};

CWorker::~CWorker()
{
    // A job still published here was abandoned with the process ending: leave its thread alone.
    std::lock_guard lock(m_mutex);
    if (m_running && m_running->thread.joinable()) m_running->thread.detach();
}

int CWorker::Run(const std::function<int()>& task)
{
    // Without this, a job calling Run would be refused, because Start finds the job's own ticket
    // still published and Run answers 0.
    if (OnJobThread()) return task();
    const Ticket job = Start(task);
    if (!job) return 0;
    return Wait(job);
}

CWorker::Ticket CWorker::Start(std::function<int()> task)
{
    // The lock is held across thread creation, so a new job that at once calls OnJobThread or Run
    // blocks until its id and m_running are set below.
    std::lock_guard lock(m_mutex);
    if (m_running) return nullptr;
    auto job = std::make_shared<Job>();
    job->thread = std::thread([job, task = std::move(task)] {
        int result = 0;
        // Jobs report their own failures; an escaping exception must not end the process, but a
        // developer needs to know it escaped.
        try {
            result = task();
        } catch (const std::exception& e) {
            LogLine("a job ended with an exception: %s", e.what());
            result = 0;
        } catch (...) {
            LogLine("a job ended with an exception of an unknown kind");
            result = 0;
        }
        job->result = result;
        job->finished = true;
    });
    job->id = job->thread.get_id();
    m_running = job;
    return job;
}

int CWorker::Wait(const Ticket& job)
{
    if (!job) return 0;
    TheHost().PumpUntil([&job] { return job->finished || job->abandoned; });
    // 255 stays only when the job was abandoned before it finished; an unfinished thread is
    // detached and keeps its shared Job alive by itself.
    int result = 255;
    std::lock_guard lock(m_mutex);
    if (job->finished) {
        if (job->thread.joinable()) job->thread.join();
        result = job->result;
    } else if (job->thread.joinable()) {
        job->thread.detach();
    }
    // A ticket waited on twice must not clear a newer job published meanwhile.
    if (m_running == job) m_running.reset();
    return result;
}

bool CWorker::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running != nullptr;
}

void CWorker::Abandon()
{
    std::lock_guard lock(m_mutex);
    if (m_running) m_running->abandoned = true;
}

bool CWorker::OnJobThread() const
{
    std::lock_guard lock(m_mutex);
    return m_running && m_running->id == std::this_thread::get_id();
}
