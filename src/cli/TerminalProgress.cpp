/*
 * Implements the host's progress window on standard error. The setters store lines and bars under
 * m_mutex and redraw, and the caption, bar visibility and cancel switches are ignored. RunModal
 * runs onOpen, then waits until Close is called. It calls onCancel once, on the first Ctrl+C.
 */
#include "cli/TerminalProgress.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "cli/CliHost.h"
#include "cli/Interrupt.h"
#include "host/CodePage.h"

// Decides once whether Draw redraws a single line with a bar, or prints plain lines.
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

namespace {
// Columns a UTF-8 text takes on a terminal: wide (CJK) characters take two.
size_t Columns(const std::string& utf8, size_t end)
{
    size_t columns = 0;
    for (size_t i = 0; i < end && i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and a stray continuation byte counts as one.
        // Any 3- or 4-byte sequence counts two columns, and a 1- or 2-byte one counts one.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        columns += length >= 3 ? 2 : 1;
        i += length;
    }
    return columns;
}

// The text cut to at most `columns` columns, at a character boundary.
std::string Fit(const std::string& utf8, size_t columns)
{
    if (Columns(utf8, utf8.size()) <= columns) return utf8;
    size_t end = 0, used = 0;
    while (end < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[end]);
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const size_t width = length >= 3 ? 2 : 1;
        // Three columns are kept for "...". With columns 52, at most 49 columns of text come
        // before it, and a wide character that would pass 49 is left out whole.
        if (used + width + 3 > columns) break;
        used += width;
        end += length;
    }
    return utf8.substr(0, end) + "...";
}
} // namespace

void TerminalProgress::Draw(bool force)
{
    // What is being moved (line 1, else the operation of line 0), how far the current object is
    // (bar 0, else the last bar), and the count line of a transfer of several files (line 4).
    auto line = [this](int index) {
        const auto it = m_lines.find(index);
        return it == m_lines.end() ? std::string() : ShownText(it->second);
    };
    std::string title = line(1);
    if (title.empty()) title = line(0);
    if (title.empty() && !m_lines.empty()) title = ShownText(m_lines.begin()->second);
    const std::string count = line(4);
    int percent = -1;
    if (!m_bars.empty()) {
        // Bar 0 wins, else the bar with the highest index.
        const auto bar = m_bars.count(0) ? m_bars[0] : m_bars.rbegin()->second;
        // done is clamped to total, and the product is taken in 64 bits so that done*100 cannot
        // overflow. Total 200, done 50 gives 25. A total of 0 leaves percent at -1, drawn as 0%.
        if (bar.first > 0) percent = int(uint64_t(bar.second > bar.first ? bar.first : bar.second) * 100 / bar.first);
    }
    const std::string shown = count.empty() ? title : title + "  " + count;
    if (m_tty) {
        // Nothing is written when neither the percentage nor the text changed, unless force is
        // set.
        if (!force && percent == m_lastPercent && shown == m_lastPlain) return;
        char bar[32];
        // 20 cells of 5% each: 37% fills 7 cells.
        const int filled = percent < 0 ? 0 : percent / 5;
        for (int i = 0; i < 20; ++i) bar[i] = i < filled ? '#' : '.';
        bar[20] = '\0';
        // 80 columns less the bar and the percentage.
        std::fprintf(stderr, "\r[%s] %3d%% %s\x1b[K", bar, percent < 0 ? 0 : percent, Fit(shown, 52).c_str());
        std::fflush(stderr);
    } else if (title != m_lastTitle && !title.empty()) {
        std::fprintf(stderr, "%s\n", title.c_str());
    }
    m_lastPlain = shown;
    m_lastTitle = title;
    m_lastPercent = percent;
}

void TerminalProgress::RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                                const std::function<bool()>& mayClose)
{
    onOpen();
    bool cancelled = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Closing needs both Close() and mayClose's consent, and mayClose is asked on every pass.
        if (m_closeRequested && (!mayClose || mayClose())) break;
        if (!cancelled && Interrupted()) {
            cancelled = true;
            // The lock is released around onCancel, since that callback may call Close or the
            // setters, which take the same non-recursive mutex.
            lock.unlock();
            if (onCancel) onCancel();
            lock.lock();
            continue;
        }
        // Polls every 50 ms because the signal handler only bumps a counter and never wakes the
        // condition variable.
        m_wake.wait_for(lock, std::chrono::milliseconds(50));
    }
    // Ends the redrawn line so later output starts on a fresh line.
    if (m_tty) std::fprintf(stderr, "\n");
}

void TerminalProgress::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeRequested = true;
    m_wake.notify_all();
}
