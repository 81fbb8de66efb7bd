/*
 * Counts nested jobs by depth and times only the outermost one from its Begin. While a job runs it
 * remembers the last box text, the last status text and whether any box reported a failure. It
 * sends at most one notification per job, and only when the job has run at least kJobNoticeAfterMs
 * while the window is inactive. If OnBox has already notified, End sends nothing more.
 */
#include "shell/JobNotice.h"

#include "host/CodePage.h"
#include "host/DesktopNotification.h"

CJobNotice::CJobNotice(Sender sender) : m_sender(std::move(sender))
{
    // The default sender converts both texts from GBK to UTF-8 for the desktop.
    if (!m_sender)
        m_sender = [](const std::string& summary, const std::string& body) {
            SendDesktopNotification(GbkToUtf8(summary), GbkToUtf8(body), "calyxa");
        };
}

void CJobNotice::Begin(uint32_t tick)
{
    // A nested Begin only deepens the count, so the start tick and the remembered texts stay those
    // of the outermost job.
    if (m_depth++ > 0) return;
    m_start = tick;
    m_notified = m_failed = false;
    m_lastBox.clear();
    m_lastStatus.clear();
}

void CJobNotice::OnBox(uint32_t tick, bool windowActive, const std::string& text, bool failure)
{
    if (m_depth == 0) return;
    m_lastBox = text;
    m_failed = m_failed || failure;
    // Long uses unsigned subtraction, so the elapsed time survives tick wraparound: a start of
    // 4294967000 and a tick of 4704 give 5000.
    if (windowActive || m_notified || !Long(tick)) return;
    Send(failure ? "Calyxa：任务出错" : "Calyxa：需要您的确认", text);
}

void CJobNotice::OnStatus(const std::string& text)
{
    if (m_depth > 0 && !text.empty()) m_lastStatus = text;
}

bool CJobNotice::End(uint32_t tick, bool windowActive)
{
    // An End without a matching Begin, at depth 0, is ignored.
    if (m_depth == 0 || --m_depth > 0) return false;
    if (windowActive || m_notified || !Long(tick)) return false;
    // The body prefers the last box text, then the last status text, then a generic completion
    // text.
    const std::string& body = !m_lastBox.empty() ? m_lastBox : !m_lastStatus.empty() ? m_lastStatus : "任务已完成。";
    Send(m_failed ? "Calyxa：任务出错" : "Calyxa：任务已完成", body);
    return true;
}

void CJobNotice::Send(const std::string& summary, const std::string& body)
{
    m_notified = true;
    m_sender(summary, body);
}
