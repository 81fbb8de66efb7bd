#pragma once
// What both progress dialogs share: the task on its own worker thread, the stop flag, the lines and
// bars of the window the desktop draws, Cancel and Finish.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "host/Host.h"

class CProgressDialogBase {
public:
    CProgressDialogBase(const CProgressDialogBase&) = delete;
    CProgressDialogBase& operator=(const CProgressDialogBase&) = delete;
    virtual ~CProgressDialogBase();

    // Shows the dialog and starts the task on a worker thread once it is up. Returns when the dialog
    // has closed and the task has returned (so the task never outlives the dialog); IDCANCEL, the
    // only way the dialog ends.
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
    explicit CProgressDialogBase(bool simple) : m_simple(simple) {}
    virtual bool HasTask() const = 0;
    virtual void RunTask() = 0;
    ProgressWindow* Window() const { return m_window.get(); }

private:
    void OnCancel();

    bool m_simple;
    std::unique_ptr<ProgressWindow> m_window; // while DoModal runs
};
