/*
 * Holds the state and behaviour that the picture and ringtone pages share: the view index, the
 * chosen folder, the page number and the file count. HandleViewOrPageLink switches views and turns
 * pages. GetPagedValue answers the status and paging groups from that state. FirstOnPage clamps
 * the page before a listing. FileMenu builds a file's popup menu and runs the chosen command,
 * passing DoTask to RunPageTask for an upload.
 */
#include "media/MediaPage.h"

#include <algorithm>
#include <cstdio>

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "media/MediaGrid.h"
#include "base/AtoL.h"
#include "shell/RememberedFolder.h"
#include "shell/ResourceUrl.h"

namespace {
// The menu's own commands; the leading items count from 1 below them.
enum FileCommand { kNone = 0, kSave = 1000, kUpload, kRemove };
} // namespace

// texts is kept by reference, so it must outlive the page.
CMediaPage::CMediaPage(CPhoneSession& session, const MediaTexts& texts, const char* noun, const char* folderPrompt,
                       Settings::Folder folderPurpose)
    : CPageModule(session), m_session(session), m_texts(texts), m_noun(noun), m_folderPrompt(folderPrompt),
      m_folderPurpose(folderPurpose)
{
}

int CMediaPage::OnProgress(uint32_t done, uint32_t total)
{
    ShowUploadProgress(m_texts, done, total);
    return 1;
}

int CMediaPage::DoTask(intptr_t argument)
{
    const char* url = reinterpret_cast<const char*>(argument);
    // A null argument uploads nothing and answers 0.
    return url ? UploadMedia(m_session, *this, url, m_texts) : 0;
}

int CMediaPage::HandleViewOrPageLink(const std::string& params, int perPage)
{
    if (params.starts_with("index=")) {
        switch (AtoL(params.c_str() + 6)) {
        case 0:
            m_index = 0;
            m_page = 1;
            return 1;
        case 1: {
            // The dialog starts from the folder in use, or else from the one remembered for this
            // purpose. Cancelling forgets the chosen folder and answers 0.
            std::string folder = m_folder.empty() ? Settings::RememberedFolder(m_folderPurpose) : m_folder;
            if (!TheHost().ChooseFolder(m_folderPrompt, folder)) {
                m_folder.clear();
                return 0;
            }
            RememberFolder(m_folderPurpose, folder);
            // The folder is remembered as chosen, then given a trailing "/": "/home/p" becomes
            // "/home/p/", which ShowsLocalPicture's prefix check relies on.
            if (folder.empty() || folder.back() != '/') folder += '/';
            m_folder = folder;
            m_page = 1;
            m_index = 1;
            return 1;
        }
        default: return -1;
        }
    }
    if (params.starts_with("menu=")) {
        // Answers 1 only when the page really changes; "menu=2" on the last page answers 0.
        const int page = TurnPage(m_page, static_cast<int>(AtoL(params.c_str() + 5)), PageCount(m_count, perPage));
        const bool changed = page != m_page;
        m_page = page;
        return changed ? 1 : 0;
    }
    return -1;
}

bool CMediaPage::GetPagedValue(int group, Variant& result, int perPage, const char* none, const char* format)
{
    switch (group) {
    case kGroupStatusText: {
        if (m_count == 0) {
            result.SetText(none);
            return true;
        }
        char text[96];
        // 20 files at 16 a page, on page 2, fill in the count 20, page 2 and 2 pages.
        std::snprintf(text, sizeof text, format, static_cast<unsigned>(m_count), static_cast<unsigned>(m_page),
                      static_cast<unsigned>(PageCount(m_count, perPage)));
        result.SetText(text);
        return true;
    }
    // The four paging commands, in the order of TurnPage's commands 0 to 3.
    case kGroupCommands: result.SetText("首页\n上页\n下页\n末页"); return true;
    case kGroupListedCount: result.SetInt(m_count); return true;
    default: return false;
    }
}

size_t CMediaPage::FirstOnPage(int perPage)
{
    // If 17 files drop to 16 while on page 2, the page moves back to 1 and the index to 0; with no
    // files the page is 1 and the index 0.
    m_page = std::max(1, std::min(m_page, PageCount(m_count, perPage)));
    return static_cast<size_t>(m_page - 1) * static_cast<size_t>(perPage);
}

int CMediaPage::FileMenu(const std::string& url, const std::string& name, bool favourite,
                         const std::vector<std::string>& leading)
{
    std::vector<std::string> items;
    std::vector<int> commands;
    for (size_t k = 0; k < leading.size(); ++k) {
        items.push_back(leading[k]);
        // Empty leading items are separators and choose nothing. The others are numbered from 1,
        // below kSave.
        commands.push_back(leading[k].empty() ? kNone : static_cast<int>(k) + 1);
    }
    if (!favourite) {
        items.push_back("保存" + m_noun + ": " + name + " 到" + m_noun + "收藏夹");
        commands.push_back(kSave);
    }
    items.push_back("上传" + m_noun + ": " + name + " 到手机");
    commands.push_back(kUpload);
    if (favourite) {
        items.push_back("");
        commands.push_back(kNone);
        items.push_back("从收藏夹删除");
        commands.push_back(kRemove);
    }
    const int chosen = TheHost().PopupMenu(items);
    // Menu choices count from 1; any answer outside the list counts as no command.
    const int command =
        chosen >= 1 && chosen <= static_cast<int>(commands.size()) ? commands[static_cast<size_t>(chosen - 1)] : kNone;
    switch (command) {
    case kNone: return 0;
    case kSave: SaveToFavourites(url, name, m_texts); return 0;
    case kUpload: RunPageTask(&CPageModule::DoTask, reinterpret_cast<intptr_t>(url.c_str())); return 0;
    case kRemove:
        RemoveFromFavourites(name, m_texts);
        // After the removal the main view is sent to resource page 300.
        TheHost().NavigateMain(ResourceUrl(300));
        return 0;
    default: return command; // a leading item
    }
}
