/*
 * Maps phone paths onto real files under m_root. Every method that reaches a file by path checks
 * it with IsSafePath before Local joins it to the root. The std::filesystem calls take an
 * error_code, so failures come back as false rather than as exceptions. Writes and folder creation
 * go through the FileUtil helpers.
 */
#include "sim/PhoneFileSystem.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <system_error>

#include "sim/FileUtil.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

time_t ModifiedTime(const std::string& path)
{
    // Zero stands for a file that stat could not read.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

} // namespace

PhoneFileSystem::PhoneFileSystem(std::string root) : m_root(std::move(root)) {}

bool PhoneFileSystem::IsSafeName(const std::string& name)
{
    // A component longer than 255 bytes is refused as well.
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The length 3 keeps the NUL in the set; a plain literal would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool PhoneFileSystem::IsSafePath(const std::string& path)
{
    if (path.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Splitting on each '/' makes "a//b" and "a/" fail on their empty component.
        if (!IsSafeName(part)) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::string PhoneFileSystem::Join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

std::string PhoneFileSystem::Local(const std::string& path) const
{
    // The empty path is the root itself.
    return path.empty() ? m_root : m_root + "/" + path;
}

bool PhoneFileSystem::IsFolder(const std::string& path) const
{
    std::error_code ec;
    return IsSafePath(path) && fs::is_directory(Local(path), ec);
}

bool PhoneFileSystem::IsFile(const std::string& path) const
{
    std::error_code ec;
    // The root is never a file.
    return !path.empty() && IsSafePath(path) && fs::is_regular_file(Local(path), ec);
}

bool PhoneFileSystem::ReadFile(const std::string& path, std::string& bytes) const
{
    return IsFile(path) && ReadWholeFile(Local(path), bytes);
}

bool PhoneFileSystem::WriteFile(const std::string& path, const std::string& bytes, time_t modified)
{
    if (path.empty() || !IsSafePath(path) || IsFolder(path)) return false;
    const size_t slash = path.rfind('/');
    // The parent folder must already exist; unlike MakeFolder, this method makes no folders.
    if (!IsFolder(slash == std::string::npos ? "" : path.substr(0, slash))) return false;
    if (!WriteWholeFile(Local(path), bytes)) return false;
    if (modified != 0) {
        // Both the access and modification times are set to the given second; the call's result
        // does not change the return value.
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        utimensat(AT_FDCWD, Local(path).c_str(), times, 0);
    }
    return true;
}

bool PhoneFileSystem::MakeFolder(const std::string& path)
{
    return !path.empty() && IsSafePath(path) && !IsFile(path) && MakeFolders(Local(path));
}

bool PhoneFileSystem::Remove(const std::string& path)
{
    if (path.empty() || !IsSafePath(path)) return false;
    std::error_code ec;
    // A folder with anything in it is kept.
    if (IsFolder(path) && !fs::is_empty(Local(path), ec)) return false;
    return fs::remove(Local(path), ec) && !ec;
}

bool PhoneFileSystem::List(const std::string& path, std::vector<PhoneFileEntry>& entries) const
{
    entries.clear();
    if (!IsFolder(path)) return false;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(Local(path), ec)) {
        PhoneFileEntry e;
        e.name = item.path().filename().string();
        if (e.name.ends_with(kPartialSuffix)) continue; // a write in progress
        e.folder = item.is_directory(ec);
        e.size = e.folder ? 0 : item.file_size(ec);
        e.modified = ModifiedTime(item.path().string());
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const PhoneFileEntry& a, const PhoneFileEntry& b) {
        // A folder sorts before a file; names then compare byte by byte.
        if (a.folder != b.folder) return a.folder;
        return a.name < b.name;
    });
    return !ec;
}

} // namespace sim

namespace sim {

uint64_t PhoneFileSystem::UsedBytes() const
{
    uint64_t total = 0;
    std::error_code ec;
    // Walks every file below the root and stops at the first iteration error; files with the
    // partial suffix count too.
    for (fs::recursive_directory_iterator it(m_root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    return total;
}

} // namespace sim
