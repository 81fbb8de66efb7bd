#include "cli/TerminalProgress.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "cli/Interrupt.h"
#include "host/CodePage.h"

TerminalProgress::TerminalProgress() : m_tty(::isatty(STDERR_FILENO) != 0) {}

void TerminalProgress::SetCaption(const std::string&) {}

void TerminalProgress::SetLine(int index, const std::string& text, bool)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines[index] = text;
    Draw(false);
}

void TerminalProgress::SetBar(int index, uint32_t total, uint32_t done)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bars[index] = {total, done};
    Draw(false);
}

void TerminalProgress::ShowBar(int, bool) {}
void TerminalProgress::EnableCancel(bool) {}

void TerminalProgress::Draw(bool force)
{
    // The first line names the item, the last bar is the overall one.
    std::string line = m_lines.empty() ? std::string() : GbkToUtf8(m_lines.begin()->second);
    int percent = -1;
    if (!m_bars.empty()) {
        const auto [total, done] = m_bars.rbegin()->second;
        if (total > 0) percent = int(uint64_t(done > total ? total : done) * 100 / total);
    }
    if (m_tty) {
        if (!force && percent == m_lastPercent && line == m_lastPlain) return;
        char bar[32];
        const int filled = percent < 0 ? 0 : percent / 5;
        for (int i = 0; i < 20; ++i) bar[i] = i < filled ? '#' : '.';
        bar[20] = '\0';
        if (line.size() > 50) line = line.substr(0, 47) + "...";
        std::fprintf(stderr, "\r[%s] %3d%% %-50s", bar, percent < 0 ? 0 : percent, line.c_str());
        std::fflush(stderr);
    } else if (line != m_lastPlain && !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    m_lastPlain = line;
    m_lastPercent = percent;
}

void TerminalProgress::RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                                const std::function<bool()>& mayClose)
{
    onOpen();
    bool cancelled = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_closeRequested && (!mayClose || mayClose())) break;
        if (!cancelled && Interrupted()) {
            cancelled = true;
            lock.unlock();
            if (onCancel) onCancel();
            lock.lock();
            continue;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (m_tty) std::fprintf(stderr, "\n");
}

void TerminalProgress::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeRequested = true;
    m_wake.notify_all();
}
