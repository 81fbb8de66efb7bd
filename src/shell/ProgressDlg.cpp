#include "shell/ProgressDlg.h"

#include <cstdio>

#include "base/SizeText.h"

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
    const uint32_t now = TheHost().TickCount();
    if (done == 0) {
        m_startTime = now;
    } else if (now - m_lastUpdate > 1000) {
        // 64-bit: done × 1000 passes 32 bits from 4 MB on.
        const uint32_t elapsed = now - m_startTime;
        const uint64_t rate64 = elapsed == 0 ? 0 : static_cast<uint64_t>(done) * 1000 / elapsed;
        const uint32_t rate = rate64 > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rate64);
        char text[256];
        std::snprintf(text, sizeof text, "传输速度:\t%s/秒", FormatSize(rate).c_str());
        SetLine(3, text);
        // A transfer that reports more than its total has no time left rather than a wrapped one.
        const uint32_t remaining = rate == 0 || done >= total ? 0 : (total - done) / rate;
        std::snprintf(text, sizeof text, "估计剩余时间:\t%s (已复制 %s, 共 %s)", FormatDuration(remaining).c_str(),
                      FormatSize(done).c_str(), FormatSize(total).c_str());
        SetLine(2, text);
        m_lastUpdate = now;
    }
    SetBar(0, total, done);
    return m_stop == 0 ? 1 : 0;
}
