#pragma once
// Local media files and the addresses the pages and web pages hand to the menus.
#include <cstdint>
#include <string>
#include <vector>

struct MediaFile {
    std::string path; // full path
    std::string name; // file name with extension
    uint32_t size = 0;
};

// The regular files of a folder whose extension is exactly ext (".bmp"), in any case, sorted by
// name so that paging is stable. A missing folder lists nothing.
std::vector<MediaFile> FindMediaFiles(const std::string& folder, const std::string& ext);

// The file name of an address, after its last "/" or "\", without a query or fragment of a web
// address. Empty when no usable name is left ("", "." or "..").
std::string MediaNameOf(const std::string& decodedUrl);

// An address of the web (http:, https:, ftp:).
bool IsWebAddress(const std::string& url);

// The local path of a "file:" address (percent escapes decoded) or of a plain absolute path;
// empty for any other address.
std::string LocalPathOfUrl(const std::string& url);

// A local copy of what the address holds: the file itself for a local address, else a download
// into the cache. Empty on failure.
std::string FetchToCache(const std::string& url);
