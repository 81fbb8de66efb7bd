#pragma once
// What the picture and ringtone pages share: the favourites or a chosen folder, shown a page at a
// time; the menu of a file (save into the favourites, upload, remove); the upload as page task.
#include <cstddef>
#include <string>
#include <vector>

#include "host/Settings.h"
#include "media/MediaTransfer.h"
#include "shell/PageModule.h"

class CPhoneSession;

class CMediaPage : public CPageModule {
public:
    int OnProgress(uint32_t done, uint32_t total) override;
    int DoTask(intptr_t argument) override; // argument: the file's address, a C string

    std::string m_folder; // view 1: the chosen folder ending with "/"
    int m_page = 1;
    int m_count = 0;

protected:
    // noun: what the menu names ("图片"); folderPrompt: the title of the folder dialog.
    CMediaPage(CPhoneSession& session, const MediaTexts& texts, const char* noun, const char* folderPrompt,
               Settings::Folder folderPurpose);

    CPhoneSession& m_session;

    // "index=0" the favourites, "index=1" a folder the user chooses, "menu=N" a page turned (perPage
    // files a page). The link's answer (1: render anew), or -1 for any other link.
    int HandleViewOrPageLink(const std::string& params, int perPage);
    // The status line ("none" without files, else format with the count, the page and the pages),
    // the paging commands and the count. False for any other group.
    bool GetPagedValue(int group, Variant& result, int perPage, const char* none, const char* format);
    // Keeps the page within the pages of m_count (files were removed: the last page rather than
    // nothing); the index of its first file.
    size_t FirstOnPage(int perPage);
    // The menu of a file: the leading items ("" a separator), then save (not for a favourite), upload
    // and remove (a favourite only); runs the chosen command. The number (from 1) of the leading
    // item chosen, else 0.
    int FileMenu(const std::string& url, const std::string& name, bool favourite,
                 const std::vector<std::string>& leading = {});

    const MediaTexts& m_texts;

private:
    std::string m_noun;
    const char* m_folderPrompt;
    Settings::Folder m_folderPurpose; // where its folder choice is remembered
};
