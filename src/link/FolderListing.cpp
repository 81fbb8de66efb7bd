#include "link/FolderListing.h"

#include <string>

#include "host/CodePage.h"
#include "shell/AtoL.h"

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

// UTF-8 to GBK; a character GBK does not have (or a broken sequence) becomes "?", so that an
// entry keeps a name instead of losing it whole.
std::string NameToGbk(std::string_view utf8)
{
    std::string converted = Utf8ToGbk(std::string(utf8));
    if (!converted.empty()) return converted;
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        bool complete = n <= utf8.size() - i;
        for (size_t k = 1; complete && k < n; ++k)
            complete = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        const std::string one = complete ? Utf8ToGbk(std::string(utf8.substr(i, n))) : std::string();
        out += one.empty() ? "?" : one;
        i += complete ? n : 1;
    }
    return out;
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
        if (!name.empty()) entry.name = NameToGbk(name);
        std::string_view size;
        if (AttributeValue(line, "size", size)) entry.size = static_cast<int32_t>(AtoL(std::string(size)));
        entries.push_back(std::move(entry));
    }
    return entries;
}
