/*
 * Drives the picture page: it answers the shell's links and value requests, lists the current
 * view's picture files into the main view's page script one grid page at a time, and offers the
 * file menu for an image's context menu. m_index picks the view: 0 the favourites, 1 the chosen
 * folder, 3 the last screen capture. m_folder holds either the chosen folder or the captured
 * file's path. StartCapture writes a capture into the favourites folder and switches to view 3,
 * after which Render shows just that file.
 */
#include "media/LogoPage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/CodePage.h"
#include "base/AtoL.h"
#include "host/FileSystemPath.h"
#include "host/Host.h"
#include "media/CaptureGeometry.h"
#include "media/MediaCatalogue.h"
#include "media/MediaFiles.h"
#include "media/MediaGrid.h"
#include "media/MediaTransfer.h"
#include "shell/DataFolder.h"
#include "shell/ResourceUrl.h"
#include "base/SizeText.h"
#include "base/UrlDecode.h"
#include "base/TextCompare.h"

namespace {
constexpr const char* kPictureTypes[] = {".bmp", ".gif", ".jpg"};

} // namespace

// Built once on first use and kept until exit, so the reference that CMediaPage holds in m_texts
// stays valid.
const MediaTexts& PictureTexts()
{
    static const MediaTexts texts = {"Pictures",       "保存图片%s...\n",   "下载图片%s...\n", "保存图片 %i%%...",
                                     "获取图片失败。", "打开图片文件失败。", "保存图片失败。",  "转换图片失败。"};
    return texts;
}

CLogoPage::CLogoPage(CPhoneSession& session)
    : CMediaPage(session, PictureTexts(), "图片", "选择图片所在目录", Settings::Folder::Logo)
{
}

int CLogoPage::HandleLink(const std::string& params, const FormData&)
{
    // Views 0 and 1 and the paging links are handled by CMediaPage. Here index 2 opens the web
    // picture catalogue in the main view and index 3 starts a capture, and any link that is not an
    // index answers 1.
    const int answer = HandleViewOrPageLink(params, m_grid.rows * m_grid.columns);
    if (answer >= 0) return answer;
    if (params.starts_with("index=")) {
        switch (AtoL(params.c_str() + 6)) {
        case 2: TheHost().NavigateMain(PictureCatalogueUrl()); return 0;
        case 3: StartCapture(); return 0;
        default: return 0;
        }
    }
    return 1;
}

void CLogoPage::GetValue(int group, int item, Variant& result)
{
    // Paging groups are answered first. Any other non-negative group, apart from the body script
    // and the title, makes the page list its pictures again.
    if (GetPagedValue(group, result, m_grid.rows * m_grid.columns, "无图片", "共%u张图片，第%u/%u页")) return;
    switch (group) {
    case kGroupBodyScript: result.SetInt(348); return;
    case kGroupTitle: result.SetText("图片\n收藏夹\n本地\n网站\n屏幕抓拍"); return;
    default: break;
    }
    if (group < 0) {
        CPageModule::GetValue(group, item, result);
        return;
    }
    Render();
}

void CLogoPage::Render()
{
    if (!StartsWithNoCase(TheHost().MainViewUrl(), "res:")) return;
    int width = 0, height = 0;
    TheHost().MainViewClientSize(width, height);
    // The grid is recomputed from the current client size on every rendering, but only while the
    // main view shows a res: page.
    m_grid = GridFromClient(width, height);
    const int columns = m_grid.columns;

    // The capture view shows a single cell. A missing file, for example after m_folder was
    // cleared, leaves the view and the counts as they were.
    if (m_index == 3) {
        std::error_code error;
        const std::filesystem::path file(FileSystemPath(m_folder));
        if (m_folder.empty() || !std::filesystem::is_regular_file(file, error)) return;
        // A size that cannot be read is shown as 0.
        const uintmax_t size = std::filesystem::file_size(file, error);
        TheHost().CallPageScript(PageView::Main, "aP",
                                 {ScriptArg::Int(0), ScriptArg::Text(m_folder), ScriptArg::Text(MediaNameOf(m_folder)),
                                  ScriptArg::Text(FormatSize(error ? 0 : static_cast<uint32_t>(size))), ScriptArg::Int(1)});
        m_count = 1;
        m_page = 1;
        return;
    }

    const std::string folder = m_index == 0 ? GetDataFolder(PictureTexts().favourites, false).value_or("") : m_folder;
    // Index 2, and any index above 1 other than 3, lists nothing; so does an empty folder.
    if (folder.empty() || m_index > 1) {
        m_count = 0;
        return;
    }
    std::vector<MediaFile> files;
    // Each type's files come sorted by name and the types follow in this order, so all .bmp files
    // come before the .gif and .jpg ones.
    for (const char* type : kPictureTypes) {
        std::vector<MediaFile> found = FindMediaFiles(folder, type);
        files.insert(files.end(), found.begin(), found.end());
    }
    m_count = static_cast<int>(files.size());
    const int perPage = m_grid.rows * columns;
    // FirstOnPage also pulls m_page back into range. With 20 files at 16 a page, page 2 sends
    // files 16 to 19 as cells 0 to 3.
    const size_t first = FirstOnPage(perPage);
    for (size_t i = first; i < files.size() && i < first + static_cast<size_t>(perPage); ++i)
        TheHost().CallPageScript(PageView::Main, "aP",
                                 {ScriptArg::Int(static_cast<int32_t>(i - first)), ScriptArg::Text(files[i].path),
                                  ScriptArg::Text(files[i].name), ScriptArg::Text(FormatSize(files[i].size)),
                                  ScriptArg::Int(columns)});
}

int CLogoPage::OnViewResize()
{
    if (!StartsWithNoCase(TheHost().MainViewUrl(), "res:")) return 0;
    // A new size can change which files a page holds, so the page restarts at 1; 1 is answered
    // only for our own page.
    m_page = 1;
    return 1;
}

int CLogoPage::OnImageContextMenu(const ImageElement& element)
{
    const std::string& url = element.src;
    if (StartsWithNoCase(url, "res:")) return 0;
    // On our own page only files of the current view get the menu. Views 0 and 3 count as
    // favourites because a capture is kept in the favourites folder.
    if (StartsWithNoCase(TheHost().MainViewUrl(), "res:")) {
        // Local-file actions (upload the file, remove the favourite) only for a picture our page shows.
        if (!ShowsLocalPicture(url)) return 0;
        FileMenu(url, MediaNameOf(UrlDecode(url)), m_index == 0 || m_index == 3);
        return 1;
    }
    // A web page's picture is a web picture, saved or uploaded after its download; a local file or
    // anything else a web page shows gets no menu of ours.
    if (!IsWebAddress(url)) return 0;
    // Not a favourite, so the menu offers saving and upload but no removal.
    FileMenu(url, MediaNameOf(UrlDecode(url)), false);
    return 1;
}

bool CLogoPage::ShowsLocalPicture(const std::string& url) const
{
    if (!StartsWithNoCase(url, "file:")) return false;
    const std::string local = LocalPathOfUrl(url);
    if (local.empty()) return false;
    if (m_index == 3) return local == m_folder; // the capture: that one file
    const std::string folder = m_index == 0   ? GetDataFolder(PictureTexts().favourites, false).value_or("")
                               : m_index == 1 ? m_folder
                                              : "";
    // The file must lie directly in the folder. With folder "/p/", "/p/a.bmp" passes, while
    // "/p/sub/a.bmp" and "/p/" itself do not; the comparison is case-sensitive.
    return !folder.empty() && local.size() > folder.size() && local.compare(0, folder.size(), folder) == 0 &&
           local.find('/', folder.size()) == std::string::npos;
}

void CLogoPage::StartCapture()
{
    if (TheHost().MessageBox("屏幕抓拍说明：\r\n鼠标移动选择抓拍范围\r\n鼠标左键开始抓拍\r\n鼠标右键取消操作\r\n"
                             "Page Up键扩大抓拍范围\r\nPage Down键缩小抓拍范围\r\n\r\n是否开始抓拍？",
                             BoxIcon::Question, BoxButtons::YesNo) != IDYES)
        return;
    const std::optional<std::string> favourites = GetDataFolder(PictureTexts().favourites, true);
    if (!favourites) return; // nowhere to keep the capture
    // m_folder becomes the capture's full path and view 3 is chosen before the capture runs, so
    // the callback writes to that path and Render shows it.
    m_folder = *favourites + CaptureFileName(TheHost().LocalTime());
    m_index = 3;
    TheHost().StartScreenCapture([this](const std::vector<uint8_t>* pixels) {
        // A file that cannot be written leaves the view empty, without a message.
        if (!pixels) m_folder.clear();
        else WriteCaptureBitmap(m_folder, *pixels);
        TheHost().RefreshViews();
    });
}
