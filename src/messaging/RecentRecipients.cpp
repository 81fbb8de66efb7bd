#include "messaging/RecentRecipients.h"

#include <strings.h>

#include "host/Host.h"

namespace {
std::string EntryName(size_t i) { return "num" + std::to_string(i + 1); }
} // namespace

void CRecentRecipients::Load()
{
    for (size_t i = 0; i < kCount; ++i) m_entries[i] = TheHost().GetProfileString("Recipients", EntryName(i), "");
}

void CRecentRecipients::Save() const
{
    for (size_t i = 0; i < kCount; ++i) TheHost().WriteProfileString("Recipients", EntryName(i), m_entries[i]);
}

void CRecentRecipients::Add(const std::string& number)
{
    size_t drop = kCount - 1;
    for (size_t i = 0; i < kCount; ++i)
        if (!m_entries[i].empty() && ::strcasecmp(m_entries[i].c_str(), number.c_str()) == 0) {
            drop = i;
            break;
        }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(drop));
    m_entries.insert(m_entries.begin(), number);
}
