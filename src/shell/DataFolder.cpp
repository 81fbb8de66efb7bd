#include "shell/DataFolder.h"
#include "host/FileSystemPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/Host.h"

namespace {
// The data folder holds the user's phonebook, messages and pictures: the user's alone (0700). An
// existing folder is fine (other failures show later); one of ours that others may read is made
// private. A link the user put there is the user's choice and is left as it is.
void MakeFolder(const std::string& folder)
{
    std::string path = FileSystemPath(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (::mkdir(path.c_str(), 0700) == 0 || errno != EEXIST) return;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}
} // namespace

std::optional<std::string> GetDataFolder(const std::string& name, bool create)
{
    const std::optional<std::string> documents = TheHost().DocumentsFolder();
    // Only an absolute folder: a relative one would put the user's data wherever the program runs.
    if (!documents || documents->empty() || documents->front() != '/') return std::nullopt;
    std::string path = *documents;
    if (path.back() != '/') path += '/';
    path += "Calyxa for T610/";
    if (create) MakeFolder(path);
    if (!name.empty()) {
        path += name;
        path += '/';
        if (create) MakeFolder(path);
    }
    return path;
}
