#include "shell/ProgressDialogBase.h"

#include <thread>

CProgressDialogBase::~CProgressDialogBase() = default;

int CProgressDialogBase::DoModal()
{
    m_window = TheHost().CreateProgressWindow(m_simple);
    std::atomic<bool> taskDone{true};
    std::thread worker;
    m_window->RunModal(
        [&] {
            if (!HasTask()) return;
            taskDone = false;
            worker = std::thread([&] {
                try {
                    RunTask();
                } catch (...) {
                    // A task reports its own failures; an escaping exception must not end the process.
                }
                taskDone = true;
            });
        },
        [this] { OnCancel(); }, [this] { return m_stop != 0; });
    // Escape after Cancel may end the window while the task still reports into it: wait for the task,
    // keeping the user interface alive.
    TheHost().PumpUntil([&] { return taskDone.load(); });
    if (worker.joinable()) worker.join();
    m_window.reset();
    return IDCANCEL;
}

void CProgressDialogBase::OnCancel()
{
    m_stop = 1;
    if (m_window) m_window->EnableCancel(false);
}

void CProgressDialogBase::SetCaption(const std::string& text)
{
    if (m_window) m_window->SetCaption(text);
}

void CProgressDialogBase::SetLine(int index, const std::string& text, bool compactPath)
{
    if (m_window) m_window->SetLine(index, text, compactPath);
}

void CProgressDialogBase::Finish()
{
    if (!HasTask()) return;
    m_stop = 1;
    if (m_window) m_window->Close();
}
