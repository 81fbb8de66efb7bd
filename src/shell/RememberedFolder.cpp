#include "shell/RememberedFolder.h"

#include "host/Host.h"

namespace {
const char kSection[] = "Folders";
} // namespace

std::string RememberedFolder(const char* purpose) { return TheHost().GetProfileString(kSection, purpose, ""); }

void RememberFolder(const char* purpose, const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (!f.empty()) TheHost().WriteProfileString(kSection, purpose, f);
}

void RememberFolderOf(const char* purpose, const std::string& file)
{
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return;
    RememberFolder(purpose, slash == 0 ? "/" : file.substr(0, slash));
}
