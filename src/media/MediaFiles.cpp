/*
 * Finds local media files and turns addresses into file names and local paths for the pages'
 * menus. FindMediaFiles lists one folder by extension. MediaNameOf and LocalPathOfUrl take names
 * and paths out of addresses. FetchToCache uses LocalPathOfUrl to choose between the local file
 * and a download through the host.
 */
#include "media/MediaFiles.h"

#include <algorithm>
#include <filesystem>

#include "host/CodePage.h"
#include "host/FileSystemPath.h"
#include "host/Host.h"
#include "base/UrlDecode.h"
#include "base/TextCompare.h"

namespace fs = std::filesystem;

std::vector<MediaFile> FindMediaFiles(const std::string& folder, const std::string& ext)
{
    std::vector<MediaFile> files;
    std::error_code error;
    fs::directory_iterator it(fs::path(FileSystemPath(folder)), error);
    // The folder is joined to each name with a single "/", which is added only when it is missing.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    if (error) return files;
    for (const fs::directory_entry& entry : it) {
        std::error_code e;
        if (!entry.is_regular_file(e)) continue;
        const std::string onDisk = entry.path().filename().string();
        // Names are shown and joined in GBK; a conversion that yields nothing falls back to the
        // name as stored on disk.
        std::string name = Utf8ToGbk(onDisk);
        if (name.empty()) name = onDisk;
        // "*.mid" must not take "a.midi": the extension is the whole rest after the last dot.
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.size() - dot != ext.size() || !EndsWithNoCase(name, ext)) continue;
        const uintmax_t size = entry.file_size(e);
        // Sizes above UINT32_MAX are clamped to it, and a size that cannot be read counts as 0.
        files.push_back({prefix + name, name, e ? 0u : static_cast<uint32_t>(std::min<uintmax_t>(size, UINT32_MAX))});
    }
    // Byte order of the converted names, case-sensitive.
    std::sort(files.begin(), files.end(), [](const MediaFile& a, const MediaFile& b) { return a.name < b.name; });
    return files;
}

std::string MediaNameOf(const std::string& decodedUrl)
{
    std::string text = decodedUrl;
    if (!StartsWithNoCase(text, "file:")) {
        const size_t cut = text.find_first_of("?#");
        if (cut != std::string::npos) text.resize(cut);
    }
    const size_t slash = text.find_last_of("/\\");
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (name == "." || name == "..") return std::string();
    return name;
}

bool IsWebAddress(const std::string& url)
{
    return StartsWithNoCase(url, "http:") || StartsWithNoCase(url, "https:") || StartsWithNoCase(url, "ftp:");
}

std::string LocalPathOfUrl(const std::string& url)
{
    if (StartsWithNoCase(url, "file:")) {
        std::string rest = url.substr(5);
        // "file:///home/a.bmp" and "file://localhost/home/a.bmp" both name /home/a.bmp.
        if (rest.compare(0, 2, "//") == 0) {
            const size_t slash = rest.find('/', 2);
            if (slash == std::string::npos) return std::string();
            rest = rest.substr(slash);
        }
        return UrlDecode(rest);
    }
    // A plain absolute path is returned as it stands, without percent decoding.
    if (!url.empty() && url[0] == '/') return url;
    return std::string();
}

std::string FetchToCache(const std::string& url)
{
    const std::string local = LocalPathOfUrl(url);
    if (!local.empty()) {
        std::error_code error;
        // A local address is never downloaded; it is returned only when a regular file exists at
        // that path.
        return fs::is_regular_file(fs::path(FileSystemPath(local)), error) ? local : std::string();
    }
    return TheHost().DownloadToCache(url);
}
