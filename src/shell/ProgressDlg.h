#pragma once
#include <functional>

#include "shell/ProgressDialogBase.h"
#include "base/ProgressSink.h"
#include "base/TransferPace.h"

// The larger progress dialog: five lines, two bars; as the progress sink of OBEX transfers it shows
// the transfer's speed (line 3), its remaining time (line 2) and its bytes (bar 0).
class CProgressDlg : public CProgressDialogBase, public CProgressSink {
public:
    explicit CProgressDlg(CWorker& worker) : CProgressDialogBase(worker, false) {}

    void SetBar(int index, uint32_t total, uint32_t done);
    void ShowBar(int index, bool show);
    // Answers 0 (cancel the transfer) once the stop flag is set.
    int OnProgress(uint32_t done, uint32_t total) override;

    std::function<void(CProgressDlg&)> m_task; // set before DoModal
    TransferPace m_pace;                        // when the speed and time texts are due

protected:
    bool HasTask() const override { return static_cast<bool>(m_task); }
    void RunTask() override { m_task(*this); }
};
