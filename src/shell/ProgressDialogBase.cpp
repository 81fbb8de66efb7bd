#include "shell/ProgressDialogBase.h"

CProgressDialogBase::~CProgressDialogBase() = default;

int CProgressDialogBase::DoModal()
{
    m_window = TheHost().CreateProgressWindow(m_simple);
    CWorker::Ticket job;
    m_window->RunModal(
        [&] {
            if (!HasTask()) return;
            job = m_worker.Start([this] {
                RunTask();
                return 0;
            });
            if (!job) {
                m_stop = 1;
                m_window->Close();
            }
        },
        [this] { OnCancel(); }, [this] { return m_stop != 0; });
    // Escape after Cancel may end the window while the task still reports into it: wait for the task,
    // keeping the user interface alive.
    m_worker.Wait(job);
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
