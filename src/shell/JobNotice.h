#pragma once
// A desktop notification for a long job (a synchronisation, a backup, an upload of many files)
// that ends, or stops to ask, while the window is in the background: the user is not looking,
// so the desktop tells them. The desktop reports jobs and boxes; the rules live here.
#include <cstdint>
#include <functional>
#include <string>

// A job shorter than this ends under the user's eyes or nearly so: no notification.
constexpr uint32_t kJobNoticeAfterMs = 5000;

class CJobNotice {
public:
    // Sends summary and body (both in the program's code page); the desktop's notification by default.
    using Sender = std::function<void(const std::string& summary, const std::string& body)>;
    explicit CJobNotice(Sender sender = {});

    // Jobs nest (a progress window inside a page task): only the outermost one counts.
    void Begin(uint32_t tick);
    // A message box during a job: a long job that asks or reports while the window is inactive
    // notifies at once with the box's text (once per job).
    void OnBox(uint32_t tick, bool windowActive, const std::string& text, bool failure);
    void OnStatus(const std::string& text);
    // The job ended; answers whether a notification went out.
    bool End(uint32_t tick, bool windowActive);
    bool Running() const { return m_depth > 0; }

private:
    bool Long(uint32_t tick) const { return tick - m_start >= kJobNoticeAfterMs; }
    void Send(const std::string& summary, const std::string& body);

    Sender m_sender;
    int m_depth = 0;
    uint32_t m_start = 0;
    bool m_notified = false;
    bool m_failed = false;
    std::string m_lastBox;
    std::string m_lastStatus;
};
