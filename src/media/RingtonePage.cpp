#include "media/RingtonePage.h"

#include <algorithm>
#include <cstdio>

#include "host/Host.h"
#include "media/MediaCatalogue.h"
#include "media/MediaFiles.h"
#include "media/MediaGrid.h"
#include "media/MediaTransfer.h"
#include "shell/AtoL.h"
#include "shell/DataFolder.h"
#include "shell/ResourceUrl.h"
#include "shell/SizeText.h"
#include "shell/UrlDecode.h"

namespace {
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A tune on a web page is never a favourite, whichever view is current.
bool IsWebAddress(const std::string& url)
{
    return StartsWithNoCase(url, "http:") || StartsWithNoCase(url, "https:") || StartsWithNoCase(url, "ftp:");
}

enum TuneCommand { kPlay = 1, kSave, kUpload, kRemove };
} // namespace

const MediaTexts& RingtoneTexts()
{
    static const MediaTexts texts = {"Ringtones",      "保存铃声%s...\n",   "下载铃声%s...\n", "保存铃声 %i%%...",
                                     "获取铃声失败。", "打开铃声文件失败。", "保存铃声失败。",  nullptr};
    return texts;
}

int CRingtonePage::OnProgress(uint32_t done, uint32_t total)
{
    ShowUploadProgress(RingtoneTexts(), done, total);
    return 1;
}

int CRingtonePage::HandleLink(const std::string& params, const FormData&)
{
    if (StartsWith(params, "index=")) {
        switch (AtoL(params.c_str() + 6)) {
        case 0:
            m_index = 0;
            m_page = 1;
            return 1;
        case 1: {
            std::string folder = m_folder;
            if (!TheHost().ChooseFolder("选择铃声所在目录", folder)) {
                m_folder.clear();
                return 0;
            }
            if (folder.empty() || folder.back() != '/') folder += '/';
            m_folder = folder;
            m_page = 1;
            m_index = 1;
            return 1;
        }
        case 2: TheHost().NavigateMain(RingtoneCatalogueUrl()); return 0;
        default: return 0;
        }
    }
    if (StartsWith(params, "menu=")) {
        const int page = TurnPage(m_page, static_cast<int>(AtoL(params.c_str() + 5)), PageCount(m_count, kRingtonesPerPage));
        const bool changed = page != m_page;
        m_page = page;
        return changed ? 1 : 0;
    }
    return 1;
}

void CRingtonePage::GetValue(int group, int item, Variant& result)
{
    switch (group) {
    case kGroupBodyScript: result.SetInt(349); return;
    case kGroupStatusText: {
        if (m_count == 0) {
            result.SetText("无铃声");
            return;
        }
        char text[96];
        std::snprintf(text, sizeof text, "共%u个铃声，第%u/%u页", static_cast<unsigned>(m_count), static_cast<unsigned>(m_page),
                      static_cast<unsigned>(PageCount(m_count, kRingtonesPerPage)));
        result.SetText(text);
        return;
    }
    case kGroupCommands: result.SetText("首页\n上页\n下页\n末页"); return;
    case kGroupTitle: result.SetText("铃声\n收藏夹\n本地\n网站"); return;
    case kGroupListedCount: result.SetInt(m_count); return;
    default: break;
    }
    if (group < 0) {
        CPageModule::GetValue(group, item, result);
        return;
    }
    Render();
}

void CRingtonePage::Render()
{
    const std::string folder = m_index == 0 ? GetDataFolder(RingtoneTexts().favourites, false) : m_index == 1 ? m_folder : "";
    if (folder.empty()) {
        m_count = 0;
        return;
    }
    if (!StartsWithNoCase(TheHost().MainViewUrl(), "res:")) return;
    const std::vector<MediaFile> files = FindMediaFiles(folder, ".mid");
    m_count = static_cast<int>(files.size());
    // A page beyond the last (tunes were removed) shows the last one rather than nothing.
    m_page = std::max(1, std::min(m_page, PageCount(m_count, kRingtonesPerPage)));
    const size_t first = static_cast<size_t>(m_page - 1) * kRingtonesPerPage;
    for (size_t i = first; i < files.size() && i < first + kRingtonesPerPage; ++i)
        TheHost().CallPageScript(PageView::Main, "aR",
                                 {ScriptArg::Int(static_cast<int32_t>(i - first)), ScriptArg::Text(files[i].path),
                                  ScriptArg::Text(files[i].name), ScriptArg::Text(FormatSize(files[i].size))});
}

void CRingtonePage::PlayMidi(const std::string& url)
{
    const std::string decoded = UrlDecode(url);
    const std::string name = MediaNameOf(decoded);
    const bool favourite = !IsWebAddress(decoded) && m_index == 0;

    std::vector<std::string> items = {"播放铃声", ""};
    std::vector<int> commands = {kPlay, 0};
    if (!favourite) {
        items.push_back("保存铃声: " + name + " 到铃声收藏夹");
        commands.push_back(kSave);
    }
    items.push_back("上传铃声: " + name + " 到手机");
    commands.push_back(kUpload);
    if (favourite) {
        items.push_back("");
        commands.push_back(0);
        items.push_back("从收藏夹删除");
        commands.push_back(kRemove);
    }
    const int chosen = TheHost().PopupMenu(items);
    const int command = chosen >= 1 && chosen <= static_cast<int>(commands.size()) ? commands[static_cast<size_t>(chosen - 1)] : 0;
    switch (command) {
    case kPlay:
        // The navigation bar's page shows the tune and asks the player for it.
        TheHost().CallPageScript(PageView::Navbar, "pS", {ScriptArg::Text(decoded), ScriptArg::Text(name)});
        break;
    case kSave: SaveToFavourites(url, name, RingtoneTexts()); break;
    case kUpload: RunPageTask(&CPageModule::DoTask, reinterpret_cast<intptr_t>(url.c_str())); break;
    case kRemove:
        RemoveFromFavourites(name, RingtoneTexts());
        TheHost().NavigateMain(ResourceUrl(300));
        break;
    default: break;
    }
}

int CRingtonePage::DoTask(intptr_t argument)
{
    const char* url = reinterpret_cast<const char*>(argument);
    return url ? UploadMedia(*this, url, RingtoneTexts()) : 0;
}
