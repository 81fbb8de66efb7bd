#pragma once
// A progress window whose modal run is a job for the desktop notification (CJobNotice): an upload
// or a backup that ends while the user looks elsewhere is told.
#include <functional>
#include <memory>

#include "host/Host.h"
#include "shell/JobNotice.h"

class CJobProgressWindow : public ProgressWindow {
public:
    CJobProgressWindow(std::unique_ptr<ProgressWindow> window, CJobNotice& jobs, std::function<uint32_t()> tick);

    void SetCaption(const std::string& text) override { m_window->SetCaption(text); }
    void SetLine(int index, const std::string& text, bool compactPath) override
    {
        m_window->SetLine(index, text, compactPath);
    }
    void SetBar(int index, uint32_t total, uint32_t done) override { m_window->SetBar(index, total, done); }
    void ShowBar(int index, bool show) override { m_window->ShowBar(index, show); }
    void EnableCancel(bool enable) override { m_window->EnableCancel(enable); }
    void RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                  const std::function<bool()>& mayClose) override;
    void Close() override { m_window->Close(); }

private:
    std::unique_ptr<ProgressWindow> m_window;
    CJobNotice& m_jobs;
    std::function<uint32_t()> m_tick;
};
