#pragma once
// The host of a program without pages, dialogs or a web browser (the command line): the part of
// the seam that only the desktop has answers "none" here, once, so that such a program implements
// only what a terminal has: questions and notices, the status line, progress, the profile and
// its folders. Nothing a headless program runs reaches a page (calyxa-cli links no page code).
#include "host/Host.h"

class HeadlessHost : public Host {
public:
    void Beep() final {}
    void SetTrafficIcon(int) final {}
    bool CallPageScript(PageView, const std::string&, const std::vector<ScriptArg>&, Variant*) final { return false; }
    void NavigateMain(const std::string&) final {}
    std::string MainViewUrl() final { return {}; }
    void MainViewClientSize(int& width, int& height) final { width = height = 0; }
    void RefreshViews() final {}
    void ShowPageDialog(int, const Variant&, Variant*) final {}
    int PopupMenu(const std::vector<std::string>&) final { return 0; }
    std::vector<std::string> OpenFileDialog(const std::string&, const std::vector<FileFilter>&, bool,
                                            const std::string&) final { return {}; }
    std::string SaveFileDialog(const std::string&, const std::vector<FileFilter>&, const std::string&,
                               const std::string&) final { return {}; }
    bool ChooseFolder(const std::string&, std::string&) final { return false; }
    bool RunDialog(DialogModel&) final { return false; }
    bool DownloadToFile(const std::string&, const std::string&) final { return false; }
    std::string DownloadToCache(const std::string&) final { return {}; }
    void OpenInBrowser(const std::string&) final {}
    bool IsLeftCtrlDown() final { return false; }
    bool SetSystemTime(const SystemTime&) final { return false; }
};
