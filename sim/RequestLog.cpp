#include "sim/RequestLog.h"

namespace sim {

void RequestLog::Add(ReceivedRequest::Kind kind, std::string bytes, std::string summary)
{
    // A long-running demo must not grow without bound; tests look at far fewer requests.
    constexpr size_t kMaxEntries = 100000;
    if (m_entries.size() >= kMaxEntries) m_entries.erase(m_entries.begin(), m_entries.begin() + kMaxEntries / 2);
    m_entries.push_back({kind, std::move(bytes), std::move(summary)});
}

} // namespace sim
