#pragma once
// The 25 most recently used recipient numbers, most recent first, kept in the profile section
// "Recipients" as num1 to num25.
#include <string>
#include <vector>

#include "host/Settings.h"

class CRecentRecipients {
public:
    static constexpr size_t kCount = Settings::kRecipientCount;

    void Load();
    void Save() const;
    // Puts number at the head; an entry equal to it without regard to case goes first, else the
    // last entry falls off.
    void Add(const std::string& number);
    // The entries, empty ones included (always kCount).
    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries = std::vector<std::string>(kCount);
};
