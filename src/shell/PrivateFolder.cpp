#include "shell/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/FileSystemPath.h"

namespace fs = std::filesystem;

namespace {
// The path without trailing "/": with one, the system follows a link at the end of the path.
std::string WithoutSlash(const std::string& folder)
{
    std::string path = FileSystemPath(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
} // namespace

bool MakePrivateFolder(const std::string& folder)
{
    const std::string path = WithoutSlash(folder);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 022) != 0) return false;
    return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

bool IsRealFolder(const std::string& folder)
{
    struct stat st {};
    return ::lstat(WithoutSlash(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void EmptyFolder(const std::string& folder)
{
    const std::string path = WithoutSlash(folder);
    if (!IsRealFolder(folder)) return;
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    // remove_all of an entry's own path removes a link itself and never descends through one
    for (const fs::path& entry : entries) fs::remove_all(entry, ec);
}
