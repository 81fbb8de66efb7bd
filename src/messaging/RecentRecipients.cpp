/*
 * Loads, saves and updates the recent recipient list; Add erases one entry and inserts one, so the
 * size stays kCount.
 */
#include "messaging/RecentRecipients.h"

#include <strings.h>

#include "host/Settings.h"

void CRecentRecipients::Load()
{
    for (size_t i = 0; i < kCount; ++i) m_entries[i] = Settings::Recipient(i);
}

void CRecentRecipients::Save() const
{
    for (size_t i = 0; i < kCount; ++i) Settings::SetRecipient(i, m_entries[i]);
}

void CRecentRecipients::Add(const std::string& number)
{
    // A match is dropped instead of the last entry: adding "b" to A, B, C gives b, A, C.
    size_t drop = kCount - 1;
    for (size_t i = 0; i < kCount; ++i)
        if (!m_entries[i].empty() && ::strcasecmp(m_entries[i].c_str(), number.c_str()) == 0) {
            drop = i;
            break;
        }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(drop));
    m_entries.insert(m_entries.begin(), number);
}
