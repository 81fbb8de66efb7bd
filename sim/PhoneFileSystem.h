#pragma once
// The phone's file system, kept as real files under <state>/fs. Phone paths are UTF-8 and
// "/"-separated, relative to the root ("Pictures/beach.jpg"); a path with an empty, "." or ".."
// component, a backslash or a NUL is refused, so no name from the PC reaches outside the root.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace sim {

struct PhoneFileEntry {
    std::string name;
    bool folder = false;
    uint64_t size = 0;
    time_t modified = 0;
};

class PhoneFileSystem {
public:
    explicit PhoneFileSystem(std::string root);

    static bool IsSafeName(const std::string& name);  // one component
    static bool IsSafePath(const std::string& path);  // "" is the root
    static std::string Join(const std::string& folder, const std::string& name);

    bool IsFolder(const std::string& path) const;
    bool IsFile(const std::string& path) const;
    bool ReadFile(const std::string& path, std::string& bytes) const;
    // Creates or replaces a file in an existing folder; modified 0 keeps the current time.
    bool WriteFile(const std::string& path, const std::string& bytes, time_t modified = 0);
    bool MakeFolder(const std::string& path);    // also the missing folders above it
    bool Remove(const std::string& path);        // a file or an empty folder
    // Folders first, then files, each by name.
    bool List(const std::string& path, std::vector<PhoneFileEntry>& entries) const;
    // Bytes held by all files together.
    uint64_t UsedBytes() const;
    const std::string& Root() const { return m_root; }

private:
    std::string Local(const std::string& path) const;
    std::string m_root;
};

} // namespace sim
