#pragma once
// A progress window on standard error: one redrawn line with a bar on a terminal, a plain line per
// change of the text lines otherwise. Cancel comes from Ctrl+C (see Interrupt.h).
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "host/Host.h"

class TerminalProgress : public ProgressWindow {
public:
    TerminalProgress();
    void SetCaption(const std::string& text) override;
    void SetLine(int index, const std::string& text, bool compactPath) override;
    void SetBar(int index, uint32_t total, uint32_t done) override;
    void ShowBar(int index, bool show) override;
    void EnableCancel(bool enable) override;
    void RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                  const std::function<bool()>& mayClose) override;
    void Close() override;

private:
    void Draw(bool force);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_tty;
    bool m_closeRequested = false;
    std::map<int, std::string> m_lines;
    std::map<int, std::pair<uint32_t, uint32_t>> m_bars;
    std::string m_lastPlain;
    std::string m_lastTitle;
    int m_lastPercent = -1;
};
