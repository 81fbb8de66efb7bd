/*
 * Turns phone folder listings into what the folder tree and file list show: tree-item paths,
 * child-folder labels, visible row indices, the size column text, a column comparison and the
 * status line. The functions are free and keep no state. FolderChildren and ListedEntries both
 * hide a root "telecom" entry through IsTelecom's case-insensitive match, and FolderChildren also
 * drops any name IsSinglePhoneName refuses.
 */
#include "filemanager/FolderItems.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "filemanager/TransferNames.h"

namespace {
bool IsTelecom(const std::string& name) { return strcasecmp(name.c_str(), "telecom") == 0; }
} // namespace

std::string FolderItemPath(const std::vector<std::string>& labels)
{
    std::string path;
    for (const std::string& l : labels) path += "/" + l;
    // Each label adds a leading "/", so only an empty vector leaves path empty, and that case
    // gives the root "/".
    return path.empty() ? "/" : path;
}

std::vector<std::string> FolderChildren(const std::vector<CPhoneFileEntry>& listing, bool isRoot)
{
    std::vector<std::string> names;
    for (const CPhoneFileEntry& e : listing)
        if (e.folder && IsSinglePhoneName(e.name) && !(isRoot && IsTelecom(e.name))) names.push_back(e.name);
    // stable_sort keeps listing order among names equal apart from case, such as "Music" and
    // "music".
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

std::vector<size_t> ListedEntries(const std::vector<CPhoneFileEntry>& listing, const std::string& path)
{
    std::vector<size_t> rows;
    // Only an exact "/" counts as the root; the returned values are indices into listing, not
    // copies of entries.
    const bool root = path == "/";
    for (size_t i = 0; i < listing.size(); ++i)
        if (!(root && IsTelecom(listing[i].name))) rows.push_back(i);
    return rows;
}

std::string FileSizeText(int32_t size)
{
    // The int32 is read as uint32, the same reading CompareListed uses for the size column.
    const auto bytes = static_cast<uint32_t>(size);
    // Rounds up to whole kilobytes: 1025 gives 1 + 1 = 2, 1024 gives exactly 1, 0 gives 0.
    const uint32_t kb = bytes / 1024 + (bytes % 1024 ? 1 : 0);
    const std::string digits = std::to_string(kb);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left are a multiple of three: "1206" at i =
        // 1 has 3 left, giving "1,206".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out + " KB";
}

int CompareListed(const CPhoneFileEntry& a, const CPhoneFileEntry& b, const std::string& typeA,
                  const std::string& typeB, int column, bool ascending)
{
    int r = 0;
    if (column == 0) {
        // Folders sort first only when ascending, because the sign is flipped for descending
        // order.
        if (a.folder != b.folder) r = a.folder ? -1 : 1;
        else r = strcasecmp(a.name.c_str(), b.name.c_str());
    } else if (column == 1) {
        const auto sa = static_cast<uint32_t>(a.size), sb = static_cast<uint32_t>(b.size);
        r = sa < sb ? -1 : sa > sb ? 1 : 0;
    } else {
        r = strcasecmp(typeA.c_str(), typeB.c_str());
    }
    // Reduced to -1, 0 or 1 so the result is only a sign before it is negated.
    r = r < 0 ? -1 : r > 0 ? 1 : 0;
    return ascending ? r : -r;
}

std::string ListStatusText(int selected, int count)
{
    char text[64];
    if (selected > 0) std::snprintf(text, sizeof text, "选定 %i 个对象", selected);
    else std::snprintf(text, sizeof text, "%i 个对象", count);
    return text;
}
