#pragma once
// What the picture and ringtone menus do with a file: save it into the favourites, upload it to
// the phone. The two pages differ in their texts and in the picture page's bitmap conversion.
#include <cstdint>
#include <string>

class CPhoneSession;
class CProgressSink;

struct MediaTexts {
    const char* favourites;    // subfolder of the data folder: "Pictures"
    const char* saveStatus;    // "保存图片%s...\n"
    const char* fetchStatus;   // "下载图片%s...\n"
    const char* progress;      // "保存图片 %i%%..."
    const char* fetchFailed;   // "获取图片失败。"
    const char* openFailed;    // "打开图片文件失败。"
    const char* storeFailed;   // "保存图片失败。"
    const char* convertFailed; // "转换图片失败。"; null: files are sent as they are
};

// Downloads (or copies) the address into the favourites folder under name; warns on failure.
bool SaveToFavourites(const std::string& url, const std::string& name, const MediaTexts& texts);

// Deletes name from the favourites folder.
bool RemoveFromFavourites(const std::string& name, const MediaTexts& texts);

// The upload on the page task thread: connect, fetch, convert a bitmap to JPEG when the texts say
// so, and store the file by OBEX in the folder the folder-browsing connection starts in; sink
// sees the progress. Warns on every failure. Always 0 (no refresh).
int UploadMedia(CPhoneSession& session, CProgressSink& sink, const std::string& url, const MediaTexts& texts);

// The status text of the upload's progress.
void ShowUploadProgress(const MediaTexts& texts, uint32_t done, uint32_t total);
