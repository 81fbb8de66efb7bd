#include "link/FolderListing.h"

#include <string>

#include "host/CodePage.h"
#include "shell/AtoL.h"

namespace {
// The value of an attribute: its first occurrence in the line, then the text between the next
// two double quotes. No quotes: no value.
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

// The listing is XML: "&amp;" "&lt;" "&gt;" "&quot;" "&apos;" and "&#38;" / "&#x26;" stand for the
// characters of the name. A reference that is not one of these stays as it is.
std::string DecodeReferences(std::string_view text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t semi = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view ref = text.substr(i + 1, semi - i - 1);
        static const std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& [name, c] : kNamed)
            if (ref == name) {
                out += c;
                done = true;
            }
        if (!done && ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            uint32_t code = 0;
            bool ok = !digits.empty();
            for (char d : digits) {
                const int v = d >= '0' && d <= '9' ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
                if (v < 0 || code > 0x10FFFF) ok = false;
                else code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
            }
            // NUL, surrogates and values past Unicode stay as written.
            if (ok && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                if (code < 0x80) out += static_cast<char>(code);
                else if (code < 0x800) out += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
                else if (code < 0x10000)
                    out += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                            static_cast<char>(0x80 | (code & 0x3F))};
                else
                    out += {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
                            static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
                done = true;
            }
        }
        if (done) i = semi + 1;
        else out += text[i++];
    }
    return out;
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
        if (!name.empty()) entry.name = NameToGbk(DecodeReferences(name));
        std::string_view size;
        if (AttributeValue(line, "size", size)) entry.size = static_cast<int32_t>(AtoL(std::string(size)));
        entries.push_back(std::move(entry));
    }
    return entries;
}
