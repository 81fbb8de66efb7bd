#pragma once
// What both progress dialogs share: the task as a job of the session's worker, the stop flag, the
// lines and bars of the window the desktop draws, Cancel and Finish.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/Worker.h"

class CProgressDialogBase {
public:
    CProgressDialogBase(const CProgressDialogBase&) = delete;
    CProgressDialogBase& operator=(const CProgressDialogBase&) = delete;
    virtual ~CProgressDialogBase();

    // Shows the dialog and starts the task as a job of the worker once it is up. Returns when the
    // dialog has closed and the task has returned (so the task never outlives the dialog); IDCANCEL,
    // the only way the dialog ends. While another job runs the dialog closes without running the task.
    int DoModal();

    void SetCaption(const std::string& text);
    // compactPath: the text is a file path that the window shortens with ellipses to fit.
    void SetLine(int index, const std::string& text, bool compactPath = false);
    // Called by the task as its last action: sets the stop flag and asks the dialog to close.
    void Finish();
    // Non-zero once the user pressed Cancel (or Finish was called); the task polls it between steps.
    bool Stopped() const { return m_stop != 0; }

    std::atomic<int> m_stop{0};
    void* m_context = nullptr; // the caller's data for the task, not owned

protected:
    CProgressDialogBase(CWorker& worker, bool simple) : m_worker(worker), m_simple(simple) {}
    virtual bool HasTask() const = 0;
    virtual void RunTask() = 0;
    ProgressWindow* Window() const { return m_window.get(); }

private:
    void OnCancel();

    CWorker& m_worker;
    bool m_simple;
    std::unique_ptr<ProgressWindow> m_window; // while DoModal runs
};
