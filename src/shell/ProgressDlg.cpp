/*
 * Feeds transfer progress from the sink callback into the larger dialog's window. The pace decides
 * when the speed and remaining-time lines are rewritten, while bar 0 is updated on every report.
 */
#include "shell/ProgressDlg.h"

#include <cstdio>

#include "base/SizeText.h"
#include "base/TransferPace.h"

void CProgressDlg::SetBar(int index, uint32_t total, uint32_t done)
{
    if (Window()) Window()->SetBar(index, total, done);
}

void CProgressDlg::ShowBar(int index, bool show)
{
    if (Window()) Window()->ShowBar(index, show);
}

int CProgressDlg::OnProgress(uint32_t done, uint32_t total)
{
    uint32_t rate = 0, remaining = 0;
    if (m_pace.Report(TheHost().TickCount(), done, total, rate, remaining)) {
        SetLine(3, TransferSpeedText(rate));
        char text[256];
        std::snprintf(text, sizeof text, "估计剩余时间:\t%s (已复制 %s, 共 %s)", FormatDuration(remaining).c_str(),
                      FormatSize(done).c_str(), FormatSize(total).c_str());
        SetLine(2, text);
    }
    SetBar(0, total, done);
    // Returning 0 tells the transfer to stop once Cancel or Finish has set the flag.
    return m_stop == 0 ? 1 : 0;
}
