// The folder through which phone entries are dragged out to the desktop.
#include <filesystem>
#include <system_error>

#include "filemanager/Transfers.h"
#include "host/Host.h"
#include "host/FileSystemPath.h"
#include "shell/PrivateFolder.h"

namespace fs = std::filesystem;

std::string GetTransferTempFolder()
{
    std::string folder = TheHost().TempFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "calyxa~/";
}

// The temporary folder is shared: the folder is used only when it is a private one of ours.
bool CreateTransferTempFolder() { return MakePrivateFolder(GetTransferTempFolder()); }

bool EmptyTransferTempFolder()
{
    // Our private folder holds only what our drags put there; anything else is not ours to empty.
    if (!CreateTransferTempFolder()) return false;
    EmptyFolder(GetTransferTempFolder());
    return true;
}

void DeleteFolderTree(const std::string& folder)
{
    // Never through a trailing "/" (that would follow a link at the end) and never a link: a link
    // was not made by us, and remove_all on a real folder removes links inside without following them.
    if (!IsRealFolder(folder)) return;
    std::string path = FileSystemPath(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code ec;
    fs::remove_all(path, ec);
}
