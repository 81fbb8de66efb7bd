#pragma once
// A host for benchmarks that run the application's operations without a window: no user, quiet
// progress windows, every message box printed and answered with its first button.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "host/HeadlessHost.h"

// A window that shows nothing and closes when asked.
class QuietWindow : public ProgressWindow {
public:
    void SetCaption(const std::string&) override {}
    void SetLine(int, const std::string&, bool) override {}
    void SetBar(int, uint32_t, uint32_t) override {}
    void ShowBar(int, bool) override {}
    void EnableCancel(bool) override {}
    void RunModal(const std::function<void()>& onOpen, const std::function<void()>&,
                  const std::function<bool()>& mayClose) override
    {
        onOpen();
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_closed && mayClose(); });
    }
    void Close() override
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_closed = false;
};

// The host of the benchmark: no user; every box is reported and answered with its first button.
class BenchHost : public HeadlessHost {
public:
    void ReportLink(LinkReport, unsigned long) override {}
    int MessageBox(const std::string& text, BoxIcon, BoxButtons buttons) override
    {
        std::printf("message box: %s\n", text.c_str());
        return buttons == BoxButtons::AbortRetryIgnore ? IDABORT : buttons == BoxButtons::YesNo ? IDYES : IDOK;
    }
    void SetStatusText(const std::string&) override {}
    void PumpUntil(const std::function<bool()>& done) override
    {
        while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_ptr<ProgressWindow> CreateProgressWindow(bool) override { return std::make_unique<QuietWindow>(); }
    int GetProfileInt(const std::string&, const std::string&, int def) override { return def; }
    void WriteProfileInt(const std::string&, const std::string&, int) override {}
    std::string GetProfileString(const std::string&, const std::string&, const std::string& def) override { return def; }
    void WriteProfileString(const std::string&, const std::string&, const std::string&) override {}
    std::optional<std::string> DocumentsFolder() override { return std::nullopt; }
    std::string TempFolder() override { return "/tmp"; }
    std::string ExecutablePath() override { return {}; }
    bool IsInternetConnected() override { return false; }
    bool LoadHtmlText(const std::string&, std::string&) override { return false; }
};

