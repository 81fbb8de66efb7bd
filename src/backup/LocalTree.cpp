/*
 * Visits a root and, when it is a folder, every entry below it, calling visit with each path and
 * its lstat.
 */
#include "backup/LocalTree.h"

#include <filesystem>

void ForEachUnder(const std::string& root, const std::function<void(const std::string&, const struct stat&)>& visit)
{
    namespace fs = std::filesystem;
    struct stat st {};
    // A root that lstat cannot read is not visited; a link to a folder is visited but not entered.
    if (::lstat(root.c_str(), &st) != 0) return;
    visit(root, st);
    if (!S_ISDIR(st.st_mode)) return;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // Iteration stops at the first error it reports.
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &st) == 0) visit(path, st);
    }
}
