// The folder through which phone entries are dragged out to the desktop.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "filemanager/Transfers.h"
#include "host/Host.h"
#include "shell/FileSystemPath.h"

namespace fs = std::filesystem;

std::string GetTransferTempFolder()
{
    std::string folder = TheHost().TempFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "calyxa~/";
}

bool CreateTransferTempFolder()
{
    std::string path = FileSystemPath(GetTransferTempFolder());
    path.pop_back();
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // The temporary folder is shared: use the folder only when it is a real one of ours.
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

void DeleteFolderTree(const std::string& folder)
{
    // remove_all removes links themselves and never descends through them.
    std::error_code ec;
    fs::remove_all(FileSystemPath(folder), ec);
}
