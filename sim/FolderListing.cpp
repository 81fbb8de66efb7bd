/*
 * Builds the XML text of a folder listing from file entries, in one of several layouts chosen by a
 * shape string. The listing has a fixed header, an optional parent-folder element, then one
 * element per entry in the given order. Each element carries a name, size, modification time and
 * permissions, and the shape decides line ends, attribute layout and order, the quote character
 * and how names are escaped.
 */
#include "sim/FolderListing.h"

#include <ctime>

namespace sim {
namespace {

// Every character outside ASCII as a numeric reference ("海" -> "&#28023;"), the rest as XmlEscape
// writes it: a listing in this shape names nothing in plain text.
std::string ReferenceEscape(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length of a UTF-8 sequence comes from its lead byte. A byte that starts no sequence,
        // such as a stray continuation byte, counts as one byte and is copied through unchanged.
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        // A sequence cut short by the end of the text is written byte by byte instead of being
        // decoded.
        if (n == 1 || i + n > text.size()) {
            out += lead == '\'' ? "&apos;" : XmlEscape(std::string(1, text[i]));
            ++i;
            continue;
        }
        // The lead byte keeps its low 7 - n bits. For example, "é" is C3 A9: n is 2, 0xC3 & 0x1F
        // is 3, and (3 << 6) | 0x29 is 233, which gives "&#233;".
        uint32_t code = lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += "&#" + std::to_string(code) + ";";
        i += n;
    }
    return out;
}

struct Attribute {
    const char* name;
    std::string value;
};

} // namespace

// Only these four characters are replaced; an apostrophe passes through unchanged.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FolderListing(const std::vector<PhoneFileEntry>& entries, bool withParent, const std::string& shape)
{
    const bool spread = shape == "spread";
    const bool reordered = shape == "reordered";
    // The "spread" shape also uses LF line ends; every other shape, including unknown ones, uses
    // CR LF.
    const char* eol = shape == "lf" || spread ? "\n" : "\r\n";
    std::string xml = std::string("<?xml version=\"1.0\"?>") + eol +
                      "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">" + eol +
                      "<folder-listing version=\"1.0\">" + eol;
    // The caller in the browsing service passes true for any folder other than the root.
    if (withParent) xml += std::string("<parent-folder/>") + eol;
    for (const auto& e : entries) {
        // This value stays when localtime_r fails. The 15-character format fits easily in 32
        // bytes.
        char modified[32] = "19700101T000000";
        std::tm tm{};
        if (localtime_r(&e.modified, &tm)) std::strftime(modified, sizeof modified, "%Y%m%dT%H%M%S", &tm);
        const std::string name = shape == "entities" ? ReferenceEscape(e.name) : XmlEscape(e.name);
        std::vector<Attribute> attributes = {
            {"name", name}, {"size", std::to_string(e.size)}, {"modified", modified}, {"user-perm", "RWD"}};
        // Reordered shape: user-perm, size, modified, then name.
        if (reordered) attributes = {attributes[3], attributes[1], attributes[2], attributes[0]};
        xml += e.folder ? "<folder" : "<file";
        for (const auto& a : attributes) {
            xml += spread ? std::string(eol) + "    " : std::string(" ");
            // The reordered shape quotes with apostrophes, which XML allows as well.
            xml += reordered ? std::string(a.name) + "='" + a.value + "'" : std::string(a.name) + "=\"" + a.value + "\"";
        }
        // A spread element closes "/>" on a line of its own.
        xml += spread ? std::string(eol) + "/>" + eol : std::string("/>") + eol;
    }
    return xml + "</folder-listing>" + eol;
}

} // namespace sim
