#pragma once
// The one thread that runs phone work: a page's task or a progress dialog's task, one job at a time.
// The user-interface thread starts a job and keeps the user interface alive (the host's PumpUntil)
// until the job ends, so a job never outlives its caller's stack unless the wait is abandoned.
#include <functional>
#include <memory>
#include <mutex>

class CWorker {
public:
    struct Job; // shared between the waiting thread and the job's thread
    using Ticket = std::shared_ptr<Job>;

    CWorker() = default;
    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;
    ~CWorker();

    // Runs the task as a job and waits for it: its result, 0 when another job runs (nothing is run),
    // 255 when the wait was abandoned. A job that runs a step as a job just runs it.
    int Run(const std::function<int()>& task);
    // Run in two halves, for a caller that starts the job from inside a loop of its own (a progress
    // dialog once its window is up) and waits after it. Start answers null when another job runs.
    Ticket Start(std::function<int()> task);
    int Wait(const Ticket& job);

    // True from Start until Wait has returned (the frame asks before closing).
    bool IsRunning() const;
    // Stops waiting for the running job: its Wait returns 255 at once and its thread is left to
    // itself. A thread cannot be killed safely, so the caller must end the process soon after.
    void Abandon();
    // True on the running job's thread.
    bool OnJobThread() const;

private:
    mutable std::mutex m_mutex;
    Ticket m_running; // at most one
};
