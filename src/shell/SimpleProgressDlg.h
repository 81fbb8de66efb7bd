#pragma once
#include <functional>

#include "shell/ProgressDialogBase.h"

// The smaller progress dialog: three lines and one bar, no transfer figures.
class CSimpleProgressDlg : public CProgressDialogBase {
public:
    explicit CSimpleProgressDlg(CWorker& worker) : CProgressDialogBase(worker, true) {}

    void SetBar(uint32_t total, uint32_t done)
    {
        if (Window()) Window()->SetBar(0, total, done);
    }

    std::function<void(CSimpleProgressDlg&)> m_task; // set before DoModal

protected:
    bool HasTask() const override { return static_cast<bool>(m_task); }
    void RunTask() override { m_task(*this); }
};
