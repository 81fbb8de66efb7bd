#pragma once
// The part of the phone session that the page framework sees: the busy state of user actions and the
// one worker that runs phone work. The phone session (link/PhoneSession.h) adds the link to it; both
// the page framework (shell) and the link see this layer.
#include "host/BusyState.h"
#include "host/Worker.h"

class CWorkSession {
public:
    CWorkSession() = default;
    CWorkSession(const CWorkSession&) = delete;
    CWorkSession& operator=(const CWorkSession&) = delete;
    virtual ~CWorkSession() = default;

    CBusyState& Busy() { return m_busy; }
    bool IsBusy() const { return m_busy.IsBusy(); }
    CWorker& Worker() { return m_worker; }
    // True while a user action is handled or a job runs (closing now may lose data).
    bool IsWorking() const { return m_busy.IsBusy() || m_worker.IsRunning(); }

private:
    CBusyState m_busy;
    CWorker m_worker;
};
