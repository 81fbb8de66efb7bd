#include "link/FolderListing.h"

#include <string>

#include "host/CodePage.h"
#include "shell/PageModule.h"

namespace {
// The value of an attribute: its first occurrence in the line, then the text between the next
// two double quotes. No quotes: no value. Character references stay as they are.
bool AttributeValue(std::string_view line, std::string_view attribute, std::string_view& value)
{
    const size_t at = line.find(attribute);
    if (at == std::string_view::npos) return false;
    const size_t open = line.find('"', at + attribute.size());
    if (open == std::string_view::npos) return false;
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return false;
    value = line.substr(open + 1, close - open - 1);
    return true;
}
} // namespace

std::vector<CPhoneFileEntry> ParseFolderListing(std::string_view text)
{
    std::vector<CPhoneFileEntry> entries;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\r', start);
        const std::string_view line =
            text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;

        CPhoneFileEntry entry;
        std::string_view name;
        if (AttributeValue(line, "folder name", name)) entry.folder = 1;
        else if (!AttributeValue(line, "file name", name)) continue;
        if (!name.empty()) entry.name = Utf8ToGbk(std::string(name));
        std::string_view size;
        if (AttributeValue(line, "size", size)) entry.size = static_cast<int32_t>(AtoL(std::string(size)));
        entries.push_back(std::move(entry));
    }
    return entries;
}
