#include "link/FolderListing.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "host/CodePage.h"
#include "base/AtoL.h"

namespace {
// XML has no place for most control characters, nor for bytes that are no UTF-8, yet a phone may
// put them in a name. Before the parser sees the text each becomes a character of the private use
// area, and the names get the control character (or "?" for a broken byte) back afterwards, so
// that such an entry is listed, named as the phone names it, instead of ending the listing.
constexpr uint32_t kStandInFirst = 0xF700; // U+F700 + the control character
constexpr uint32_t kStandInBroken = 0xF7FF;

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) out += static_cast<char>(code);
    else if (code < 0x800) out += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    else
        out += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))};
}

// The length of the well-formed UTF-8 sequence at i (1 to 4), or 0.
size_t SequenceLength(std::string_view text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    const size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || n > text.size() - i) return 0;
    uint32_t code = lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = code << 6 | (c & 0x3Fu);
    }
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

std::string StandInForUnfit(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            AppendUtf8(out, kStandInFirst + c);
            ++i;
            continue;
        }
        const size_t n = SequenceLength(text, i);
        if (n == 0) {
            AppendUtf8(out, kStandInBroken);
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

// The stand-ins of a parsed name back to what the phone wrote.
std::string RestoreUnfit(std::string_view name)
{
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        if (static_cast<unsigned char>(name[i]) == 0xEF && name.size() - i >= 3) {
            const uint32_t code = (static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 6 |
                                  (static_cast<unsigned char>(name[i + 2]) & 0x3Fu) | 0xF000u;
            if (code == kStandInBroken || (code >= kStandInFirst && code < kStandInFirst + 0x20)) {
                out += code == kStandInBroken ? '?' : static_cast<char>(code - kStandInFirst);
                i += 3;
                continue;
            }
        }
        out += name[i++];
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

// <folder name="..."/> and <file name="..." size="..."/>, wherever they stand and whatever else
// they carry; attributes come in any order. An element without a name is no entry.
void XMLCALL OnStart(void* data, const XML_Char* element, const XML_Char** attributes)
{
    const bool folder = std::strcmp(element, "folder") == 0;
    if (!folder && std::strcmp(element, "file") != 0) return;
    CPhoneFileEntry entry;
    entry.folder = folder ? 1 : 0;
    bool named = false;
    for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
        if (std::strcmp(a[0], "name") == 0) {
            named = true;
            if (*a[1]) entry.name = NameToGbk(RestoreUnfit(a[1]));
        } else if (std::strcmp(a[0], "size") == 0) {
            entry.size = static_cast<int32_t>(AtoL(a[1]));
        }
    }
    if (named) static_cast<std::vector<CPhoneFileEntry>*>(data)->push_back(std::move(entry));
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};


// Parses one document from the start of text: true with `used` set when another element follows
// the document's own (a listing of bare elements without their root), false at its end or fault.
bool ParseDocument(std::string_view text, std::vector<CPhoneFileEntry>& entries, size_t& used)
{
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return false;
    XML_SetUserData(parser.get(), &entries);
    XML_SetStartElementHandler(parser.get(), OnStart);
    // The DOCTYPE names an external DTD, which is never fetched.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    // In pieces: the parser takes an int length.
    constexpr size_t kPiece = size_t(1) << 20;
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const size_t n = std::min(kPiece, text.size() - at);
        if (XML_Parse(parser.get(), text.data() + at, static_cast<int>(n), XML_FALSE) == XML_STATUS_OK) continue;
        const XML_Index index = XML_GetCurrentByteIndex(parser.get());
        if (XML_GetErrorCode(parser.get()) != XML_ERROR_JUNK_AFTER_DOC_ELEMENT || index <= 0) return false;
        used = static_cast<size_t>(index);
        return used < text.size();
    }
    XML_Parse(parser.get(), nullptr, 0, XML_TRUE);
    return false;
}
} // namespace

// A listing cut short, or one that breaks the rules of XML somewhere, gives the entries before
// the fault.
std::vector<CPhoneFileEntry> ParseFolderListing(std::string_view text)
{
    std::vector<CPhoneFileEntry> entries;
    const std::string fit = StandInForUnfit(text);
    std::string_view rest(fit);
    size_t used = 0;
    while (ParseDocument(rest, entries, used)) rest.remove_prefix(used);
    return entries;
}
