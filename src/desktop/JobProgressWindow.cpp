/*
 * Wraps another progress window and passes every call on to it. Its modal run is bracketed with
 * Begin and End on the shared CJobNotice, stamped by the tick function, and End also learns
 * whether the window is active.
 */
#include "desktop/JobProgressWindow.h"

#include "desktop/QtHost.h"

CJobProgressWindow::CJobProgressWindow(std::unique_ptr<ProgressWindow> window, CJobNotice& jobs,
                                       std::function<uint32_t()> tick)
    : m_window(std::move(window)), m_jobs(jobs), m_tick(std::move(tick))
{
}

void CJobProgressWindow::RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                                  const std::function<bool()>& mayClose)
{
    m_jobs.Begin(m_tick());
    m_window->RunModal(onOpen, onCancel, mayClose);
    m_jobs.End(m_tick(), QtHost::WindowActive());
}
