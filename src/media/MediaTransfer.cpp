/*
 * Saves a file into the favourites folder, removes it from there, and uploads one to the phone,
 * for pages that give their wording and conversion choice through MediaTexts. Saving copies a
 * local file or downloads a web one. Uploading fetches the file into the cache, may turn a bitmap
 * into a JPEG in a temporary file, reads it whole and stores it on the phone over OBEX. Each of
 * the three sets a status text while it works and clears it on every way out, warning through the
 * texts when it fails.
 */
#include "media/MediaTransfer.h"

#include <cstdio>
#include <filesystem>

#include "host/CodePage.h"
#include "host/FileSystemPath.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "media/BitmapToJpeg.h"
#include "media/MediaFiles.h"
#include "shell/CalyxaDoc.h"
#include "shell/DataFolder.h"
#include "shell/MessageBoxes.h"
#include "host/TempFileName.h"
#include "base/UrlDecode.h"
#include "base/TextCompare.h"

namespace fs = std::filesystem;

namespace {
// Errors are swallowed: a file that is already gone, or cannot be removed, is left as it is
// without a message.
void RemoveFile(const std::string& path)
{
    std::error_code error;
    fs::remove(fs::path(FileSystemPath(path)), error);
}

// Removes the converted JPEG whichever way the upload ends.
struct TempFile {
    std::string path;
    ~TempFile()
    {
        if (!path.empty()) RemoveFile(path);
    }
};

// False without a connection. The progress scope ties sink to the link only while this runs.
// CloseObex is still called when PutData fails, so the OBEX session is always closed once it was
// opened, and the upload counts only when both the put and the close succeed.
bool StoreOnPhone(CPhoneLink& link, CProgressSink& sink, const std::string& name, const std::string& bytes)
{
    if (!link.IsConnected()) return false;
    CPhoneLink::ProgressScope progress(link, &sink);
    bool stored = false;
    if (link.OpenObex(1)) {
        stored = link.PutData(name, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
        const bool closed = link.CloseObex();
        stored = stored && closed;
    }
    return stored;
}
} // namespace

// The status text is cleared on each return, and any failure except the user refusing to overwrite
// shows the fetch warning. An empty name or no favourites folder counts as a failure.
bool SaveToFavourites(const std::string& url, const std::string& name, const MediaTexts& texts)
{
    SetStatusText(texts.saveStatus, name.c_str());
    bool saved = false;
    const std::optional<std::string> favourites = GetDataFolder(texts.favourites, true);
    if (!name.empty() && favourites) {
        const std::string target = *favourites + name;
        const std::string local = LocalPathOfUrl(url);
        std::error_code error;
        // A local file that already is the target (same file through another path or link) needs
        // no copy; an error from the comparison leaves same false.
        const bool same = !local.empty() && fs::equivalent(fs::path(FileSystemPath(local)), fs::path(FileSystemPath(target)), error);
        // A favourite of the same name is replaced only when the user says so, as the file manager asks.
        if (!same && fs::symlink_status(fs::path(FileSystemPath(target)), error).type() != fs::file_type::not_found &&
            TheHost().MessageBox("文件已经存在，是否覆盖:\r\n" + target, BoxIcon::Question, BoxButtons::YesNo) != IDYES) {
            SetStatusText(nullptr);
            return false;
        }
        if (same) {
            saved = true;
        } else if (!local.empty()) {
            const fs::path from(FileSystemPath(local)), to(FileSystemPath(target));
            saved = fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        } else {
            // Into a name of its own first: a failed download leaves the favourite it would replace.
            const std::string part = *favourites + "." + name + ".part";
            saved = TheHost().DownloadToFile(url, part) &&
                    std::rename(FileSystemPath(part).c_str(), FileSystemPath(target).c_str()) == 0;
            if (!saved) RemoveFile(part);
        }
    }
    SetStatusText(nullptr);
    if (!saved) ShowWarning(texts.fetchFailed);
    return saved;
}

bool RemoveFromFavourites(const std::string& name, const MediaTexts& texts)
{
    const std::optional<std::string> favourites = GetDataFolder(texts.favourites, false);
    if (name.empty() || !favourites) return false;
    std::error_code error;
    return fs::remove(fs::path(FileSystemPath(*favourites + name)), error);
}

// Every failure ends here with its own warning and a cleared status; the result is 0 whatever
// happens. A name that decodes to nothing is treated as a failed fetch without fetching.
int UploadMedia(CPhoneSession& session, CProgressSink& sink, const std::string& url, const MediaTexts& texts)
{
    if (!session.EnsureConnected()) return 0;
    std::string name = MediaNameOf(UrlDecode(url));
    SetStatusText(texts.fetchStatus, name.c_str());
    const std::string fetched = name.empty() ? std::string() : FetchToCache(url);
    if (fetched.empty()) {
        SetStatusText(nullptr);
        ShowWarning(texts.fetchFailed);
        return 0;
    }
    std::string send = fetched;
    // Declared before any early return so that the converted file is deleted on every path out,
    // including failed reads.
    TempFile jpeg;
    // Only pages whose texts carry a conversion warning convert; ringtone texts leave it null, so
    // their files go unchanged. The check ignores case, so ".BMP" also converts.
    if (texts.convertFailed && EndsWithNoCase(name, ".bmp")) {
        jpeg.path = MakeTempFileName();
        if (jpeg.path.empty() || !ConvertBitmapToJpeg(fetched, jpeg.path)) {
            SetStatusText(nullptr);
            ShowWarning(texts.convertFailed);
            return 0;
        }
        // The name ends in ".bmp" here, so cutting four characters is in range: "logo.bmp" is sent
        // as "logo.jpg".
        name = name.substr(0, name.size() - 4) + ".jpg";
        send = jpeg.path;
    }
    std::string bytes;
    if (!ReadWholeFile(send, bytes)) {
        SetStatusText(nullptr);
        ShowWarning(texts.openFailed);
        return 0;
    }
    const bool stored = StoreOnPhone(session.Link(), sink, name, bytes);
    SetStatusText(nullptr);
    if (!stored) ShowWarning(texts.storeFailed);
    return 0;
}

void ShowUploadProgress(const MediaTexts& texts, uint32_t done, uint32_t total)
{
    // The product is taken in 64 bits so that done times 100 cannot overflow: 3000 of 12000 gives
    // 25. A total of zero shows 100.
    const int percent = total ? static_cast<int>(static_cast<uint64_t>(done) * 100 / total) : 100;
    SetStatusText(texts.progress, percent);
}
