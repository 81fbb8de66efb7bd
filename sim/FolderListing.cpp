#include "sim/FolderListing.h"

#include <ctime>

namespace sim {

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

std::string FolderListing(const std::vector<PhoneFileEntry>& entries, bool withParent)
{
    std::string xml = "<?xml version=\"1.0\"?>\r\n"
                      "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\r\n"
                      "<folder-listing version=\"1.0\">\r\n";
    if (withParent) xml += "<parent-folder/>\r\n";
    for (const auto& e : entries) {
        char modified[32] = "19700101T000000";
        std::tm tm{};
        if (localtime_r(&e.modified, &tm)) std::strftime(modified, sizeof modified, "%Y%m%dT%H%M%S", &tm);
        xml += std::string(e.folder ? "<folder" : "<file") + " name=\"" + XmlEscape(e.name) + "\" size=\"" +
               std::to_string(e.size) + "\" modified=\"" + modified + "\" user-perm=\"RWD\"/>\r\n";
    }
    return xml + "</folder-listing>\r\n";
}

} // namespace sim
