#pragma once
// The address bar's typed addresses: 25 entries, most recent first, kept in the profile
// (Settings::TypedUrl).
#include <array>
#include <string>

#include "host/Settings.h"

class CTypedUrlList {
public:
    static constexpr int kSize = static_cast<int>(Settings::kTypedUrlCount);
    void Load();
    void Save() const;
    // Puts the address first; an entry equal to it in any case moves up instead of being repeated.
    void Add(const std::string& address);
    const std::array<std::string, kSize>& Entries() const { return m_entries; }

    // Adds "http://" unless the text already begins with it in any case; trims spaces at both ends.
    static std::string Normalise(const std::string& text);

private:
    std::array<std::string, kSize> m_entries;
};
