/*
 * Lists MIDI files of the favourites folder or a chosen folder on the ringtone page and opens the
 * tune menu for a followed link. The paging, view switching and menu come from CMediaPage, fed
 * with the ringtone texts; GetValue answers the page's groups and, for other non-negative groups,
 * renders the current page of files into the main view by script calls. The tune menu's first
 * entry asks the navigation bar's page to play the tune.
 */
#include "media/RingtonePage.h"

#include <algorithm>
#include <cstdio>

#include "host/Host.h"
#include "media/MediaCatalogue.h"
#include "media/MediaFiles.h"
#include "media/MediaGrid.h"
#include "media/MediaTransfer.h"
#include "base/AtoL.h"
#include "shell/DataFolder.h"
#include "shell/ResourceUrl.h"
#include "base/SizeText.h"
#include "base/UrlDecode.h"
#include "base/TextCompare.h"

// Built once on first use; the null last field means ringtones are never converted before upload.
const MediaTexts& RingtoneTexts()
{
    static const MediaTexts texts = {"Ringtones",      "保存铃声%s...\n",   "下载铃声%s...\n", "保存铃声 %i%%...",
                                     "获取铃声失败。", "打开铃声文件失败。", "保存铃声失败。",  nullptr};
    return texts;
}

CRingtonePage::CRingtonePage(CPhoneSession& session)
    : CMediaPage(session, RingtoneTexts(), "铃声", "选择铃声所在目录", Settings::Folder::Ringtone)
{
}

// Links the media page handles give its answer. "index=2" opens the ringtone catalogue in the main
// view, any other index value is taken with 0 and nothing else happens, and an unknown link
// returns 1.
int CRingtonePage::HandleLink(const std::string& params, const FormData&)
{
    const int answer = HandleViewOrPageLink(params, kRingtonesPerPage);
    if (answer >= 0) return answer;
    if (params.starts_with("index=")) {
        if (AtoL(params.c_str() + 6) == 2) TheHost().NavigateMain(RingtoneCatalogueUrl());
        return 0;
    }
    return 1;
}

void CRingtonePage::GetValue(int group, int item, Variant& result)
{
    // Paging groups are answered by the shared code with the empty-page and count texts; the title
    // is four labels split by newlines.
    if (GetPagedValue(group, result, kRingtonesPerPage, "无铃声", "共%u个铃声，第%u/%u页")) return;
    switch (group) {
    case kGroupBodyScript: result.SetInt(349); return;
    case kGroupTitle: result.SetText("铃声\n收藏夹\n本地\n网站"); return;
    default: break;
    }
    // Negative groups go to the base module; every other group re-renders the list and leaves
    // result as it was.
    if (group < 0) {
        CPageModule::GetValue(group, item, result);
        return;
    }
    Render();
}

// View 0 lists the favourites, view 1 the chosen folder; any other view lists nothing and the
// count drops to 0.
void CRingtonePage::Render()
{
    const std::string folder = m_index == 0   ? GetDataFolder(RingtoneTexts().favourites, false).value_or("")
                               : m_index == 1 ? m_folder
                                              : "";
    if (folder.empty()) {
        m_count = 0;
        return;
    }
    // The rows are added only while the main view shows a res: page; otherwise the count is left
    // as it was.
    if (!StartsWithNoCase(TheHost().MainViewUrl(), "res:")) return;
    const std::vector<MediaFile> files = FindMediaFiles(folder, ".mid");
    m_count = static_cast<int>(files.size());
    // Each row gets its place on the page, not in the whole list: if 40 files are found and
    // FirstOnPage gives 32, rows 0 to 7 show files 32 to 39.
    const size_t first = FirstOnPage(kRingtonesPerPage);
    for (size_t i = first; i < files.size() && i < first + kRingtonesPerPage; ++i)
        TheHost().CallPageScript(PageView::Main, "aR",
                                 {ScriptArg::Int(static_cast<int32_t>(i - first)), ScriptArg::Text(files[i].path),
                                  ScriptArg::Text(files[i].name), ScriptArg::Text(FormatSize(files[i].size))});
}

void CRingtonePage::PlayMidi(const std::string& url)
{
    const std::string decoded = UrlDecode(url);
    const std::string name = MediaNameOf(decoded);
    // A tune on a web page is never a favourite, whichever view is current.
    const bool favourite = !IsWebAddress(decoded) && m_index == 0;
    if (FileMenu(url, name, favourite, {"播放铃声", ""}) == 1) {
        // The navigation bar's page shows the tune and asks the player for it.
        TheHost().CallPageScript(PageView::Navbar, "pS", {ScriptArg::Text(decoded), ScriptArg::Text(name)});
    }
}
