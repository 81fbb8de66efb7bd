#include "shell/DataFolder.h"
#include "shell/FileSystemPath.h"

#include <filesystem>
#include <system_error>

#include "host/Host.h"
#include "shell/MessageBoxes.h"

namespace {
void MakeFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directory(FileSystemPath(path), ec); // an existing folder is fine; other failures show later
}
} // namespace

std::string GetDataFolder(const std::string& name, bool create)
{
    const std::optional<std::string> documents = TheHost().DocumentsFolder();
    if (!documents || documents->empty()) {
        ShowWarning("程序碰到异常错误！");
        TheHost().EndProcess(3);
    }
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
