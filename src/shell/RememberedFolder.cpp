/*
 * Normalises a path before storing it for a purpose: trailing slashes are trimmed but "/" stays,
 * and a file yields its folder.
 */
#include "shell/RememberedFolder.h"

void RememberFolder(Settings::Folder purpose, const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (!f.empty()) Settings::SetRememberedFolder(purpose, f);
}

void RememberFolderOf(Settings::Folder purpose, const std::string& file)
{
    const size_t slash = file.rfind('/');
    // A bare name with no slash remembers nothing.
    if (slash == std::string::npos) return;
    RememberFolder(purpose, slash == 0 ? "/" : file.substr(0, slash));
}
