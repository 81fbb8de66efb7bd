/*
 * Reads and writes an INI-style profile held as an ordered list of sections, each an ordered list
 * of entry and value pairs. Load parses the file into that list through Set, unescaping values,
 * and Save writes it back in the same order with each value escaped. Save also creates the folder
 * and keeps the old file's mode. Get and Set match exact names, and Set appends unknown ones, so
 * the file's order survives a round trip. The free functions derive the default profile path and
 * documents folder from the XDG environment.
 */
#include "cli/IniProfile.h"

#include "backup/OutputFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Trims spaces and tabs at both ends and a carriage return only at the end, so CRLF files read
// like LF files.
std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Code points of 0x110000 and above append nothing; 0xE9 appends C3 A9.
void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to "/".
    return home && *home ? home : "/";
}

} // namespace

CIniProfile::CIniProfile(std::string path) : m_path(std::move(path)) {}

std::string CIniProfile::UnescapeValue(const std::string& raw)
{
    // '"' toggles quoting; outside quotes, white space is dropped and ',' would separate a list.
    std::string out;
    bool quoted = false;
    const std::string value = Trim(raw);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // A backslash as the last character is kept literally.
        if (c != '\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const char n = value[++i];
        switch (n) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case '0': out += '\0'; break;
        // \x takes up to eight hex digits and writes the code point as UTF-8: "\x41" gives "A" and
        // "\xe9" gives C3 A9. A "\x" with no digits writes a zero byte.
        case 'x': {
            unsigned long cp = 0;
            size_t digits = 0;
            while (i + 1 < value.size() && digits < 8 && HexValue(value[i + 1]) >= 0) {
                cp = cp * 16 + unsigned(HexValue(value[++i]));
                ++digits;
            }
            AppendUtf8(out, cp);
            break;
        }
        case '\n': break; // a continued line
        default: out += n; break;
        }
    }
    // A text that begins with "@" is stored with one more, quoted or not.
    if (out.rfind("@@", 0) == 0) out.erase(0, 1);
    return out;
}

std::string CIniProfile::EscapeValue(const std::string& value)
{
    // Quotes are added when a leading or trailing space would be lost to Trim, or when the value
    // holds ';', ',' or '='.
    bool needQuotes = value.empty() ? false : (value.front() == ' ' || value.back() == ' ');
    std::string out;
    // A "\x" escape takes every hex digit after it, so a digit that follows one is escaped too.
    bool afterHex = false;
    for (char c : value) {
        // A byte 0x01 followed by '5' is written "\x1\x35", because "\x15" would read back as one
        // character. afterHex stays set, so a whole run of digits is escaped one by one.
        if (afterHex && HexValue(c) >= 0) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%x", unsigned(static_cast<unsigned char>(c)));
            out += buf;
            continue;
        }
        afterHex = false;
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case ';':
        case ',':
        case '=':
            needQuotes = true;
            out += c;
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%x", unsigned(static_cast<unsigned char>(c)));
                out += buf;
                afterHex = true;
            } else {
                out += c;
            }
        }
    }
    // Matches the single '@' that UnescapeValue removes on reading.
    if (!out.empty() && out[0] == '@') out.insert(0, "@");
    return needQuotes ? "\"" + out + "\"" : out;
}

bool CIniProfile::Load()
{
    // Load replaces everything already held.
    m_sections.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        struct stat st;
        // A file that exists but cannot be opened is a failure; a missing one leaves an empty
        // profile and returns true.
        return ::stat(m_path.c_str(), &st) != 0; // missing: an empty profile
    }
    std::string line;
    // Entries before the first section header go to "General".
    std::string section = "General";
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = t.substr(1, t.size() - 2);
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        // Through Set, a repeated entry keeps its last value in the position of the first.
        Set(section, Trim(t.substr(0, eq)), UnescapeValue(t.substr(eq + 1)));
    }
    return true;
}

bool CIniProfile::Save() const
{
    std::ostringstream out;
    bool first = true;
    // Sections are written in stored order and separated by a blank line.
    for (const auto& [section, entries] : m_sections) {
        if (!first) out << "\n";
        first = false;
        out << "[" << section << "]\n";
        for (const auto& [entry, value] : entries) out << entry << "=" << EscapeValue(value) << "\n";
    }
    const size_t slash = m_path.rfind('/');
    if (slash != std::string::npos) {
        // Create the profile's folder the way the desktop program does on its first run.
        std::string folder = m_path.substr(0, slash);
        // Creates each ancestor in turn with mode 0700, for example "/home", then "/home/u", and
        // so on; the results of mkdir, such as an existing folder, are ignored.
        for (size_t p = 1; p <= folder.size(); ++p)
            if (p == folder.size() || folder[p] == '/') ::mkdir(folder.substr(0, p).c_str(), 0700);
    }
    // The profile may hold the store key: a rewrite keeps the mode of the file it replaces, and a new
    // profile is the user's alone.
    return ReplaceFileWhole(m_path, out.str(), ExistingMode(m_path, 0600), true) == 0;
}

std::optional<std::string> CIniProfile::Get(const std::string& section, const std::string& entry) const
{
    // Load goes through Set, so a section name occurs once and the first match is the only one.
    for (const auto& [name, entries] : m_sections) {
        if (name != section) continue;
        for (const auto& [key, value] : entries)
            if (key == entry) return value;
    }
    return std::nullopt;
}

void CIniProfile::Set(const std::string& section, const std::string& entry, const std::string& value)
{
    for (auto& [name, entries] : m_sections) {
        if (name != section) continue;
        for (auto& [key, v] : entries)
            if (key == entry) {
                v = value;
                return;
            }
        entries.emplace_back(entry, value);
        return;
    }
    // An unknown section is appended at the end together with its first entry.
    m_sections.push_back({section, {{entry, value}}});
}

std::string DefaultProfilePath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used when set and non-empty, else ~/.config.
    const std::string base = xdg && *xdg ? xdg : HomeFolder() + "/.config";
    return base + "/Orvelle/Calyxa.conf";
}

std::string DefaultDocumentsFolder()
{
    // user-dirs.dirs holds lines such as XDG_DOCUMENTS_DIR="$HOME/文档".
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && *xdg ? xdg : HomeFolder() + "/.config";
    // A missing file yields no lines, so the ~/Documents fallback applies.
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        // Only a value wrapped in double quotes is unquoted, and $HOME is expanded only at the
        // start.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = HomeFolder() + v.substr(5);
        // Only an absolute folder other than the home folder itself is accepted; otherwise the
        // search goes on and ends at ~/Documents.
        if (!v.empty() && v[0] == '/' && v != HomeFolder() && v != HomeFolder() + "/") return v;
    }
    return HomeFolder() + "/Documents";
}
