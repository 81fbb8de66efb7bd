// A folder listing from the phone on its way into the tree and the list: parsed, its child folders
// taken (each one plain component), the rows listed and sorted, the sizes written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filemanager/FolderItems.h"
#include "link/FolderListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<CPhoneFileEntry> listing = ParseFolderListing(text);
    for (bool root : {true, false}) {
        std::vector<std::string> labels;
        for (const std::string& child : FolderChildren(listing, root)) {
            if (child.empty() || child == "." || child == ".." || child.find('/') != std::string::npos) std::abort();
            labels.push_back(child);
        }
        const std::string path = FolderItemPath(labels);
        if (path.empty() || path[0] != '/') std::abort();
        std::vector<size_t> rows = ListedEntries(listing, root ? "/" : path + "/");
        for (size_t i : rows)
            if (i >= listing.size()) std::abort();
        std::sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
            return CompareListed(listing[a], listing[b], listing[a].name, listing[b].name, 0, root) < 0;
        });
        for (size_t i : rows) FileSizeText(listing[i].size);
    }
    return 0;
}
