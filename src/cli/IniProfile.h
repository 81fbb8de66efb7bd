#pragma once
// The application's profile file as the desktop program writes it (an INI file in Qt's settings
// format: "[Section]" lines and "Entry=value", values quoted and escaped where they need it), read
// and written without Qt so that the command line sees the same device, ports and lists.
#include <map>
#include <optional>
#include <string>
#include <vector>

class CIniProfile {
public:
    explicit CIniProfile(std::string path);

    // Reads the file; a missing file is an empty profile. False only when it exists but cannot be read.
    bool Load();
    // Writes the whole file back atomically (a temporary file renamed over it).
    bool Save() const;

    // Texts are UTF-8.
    std::optional<std::string> Get(const std::string& section, const std::string& entry) const;
    void Set(const std::string& section, const std::string& entry, const std::string& value);
    const std::string& Path() const { return m_path; }

    // The value syntax of the format: "a\\b" and "\"x, y\"" both ways; exposed for tests.
    static std::string UnescapeValue(const std::string& raw);
    static std::string EscapeValue(const std::string& value);

private:
    std::string m_path;
    // Sections in file order, entries in file order, so a rewrite keeps the user's layout.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> m_sections;
};

// $XDG_CONFIG_HOME/Orvelle/Calyxa.conf, or ~/.config/Orvelle/Calyxa.conf.
std::string DefaultProfilePath();
// The XDG documents folder (user-dirs.dirs), or ~/Documents.
std::string DefaultDocumentsFolder();
