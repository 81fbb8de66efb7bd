#pragma once
// The one seam between the core and the platform. Everything that needs a window, a user or the
// desktop goes through Host; QtHost implements it in the application, TestHost in the tests.
// All text crossing this seam is GBK, as everywhere in the core.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/SystemTime.h"
#include "host/Variant.h"

enum class BoxIcon { None, Information, Warning, Question, Error };
enum class BoxButtons { Ok, OkCancel, YesNo, AbortRetryIgnore };
// Results keep the Windows numbers (IDOK 1 ... IDNO 7), which callers compare and store.
enum BoxResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

enum class PageView { Main, Navbar };

// What the phone link reports about its connection; the link itself says nothing to the user.
enum class LinkReport { Connecting, Connected, ConnectFailed, Disconnected };

// What the tune player answers when asked to play.
enum class TuneResult { Playing, NoSoundFont, NoAudioDevice, Unplayable };

// An argument of a page script call: an integer, a text, or markup the module built itself. As
// with value-query answers (Variant), a text is text: the page function escapes it if it shows it.
struct ScriptArg {
    enum class Kind { Int, Text, Markup } kind = Kind::Int;
    int32_t number = 0;
    std::string text;
    static ScriptArg Int(int32_t v) { return {Kind::Int, v, {}}; }
    static ScriptArg Text(std::string v) { return {Kind::Text, 0, std::move(v)}; }
    static ScriptArg Markup(std::string v) { return {Kind::Markup, 0, std::move(v)}; }
};

struct FileFilter {
    std::string name;     // "文本文件 (*.txt)"
    std::string patterns; // "*.txt;*.htm"
};

// A progress window: the dialog half that the desktop draws. The logic (CProgressDlg,
// CSimpleProgressDlg) lives in the core and drives it. SetLine/SetBar/ShowBar/Close may be
// called from the worker thread.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetLine(int index, const std::string& text, bool compactPath) = 0;
    virtual void SetBar(int index, uint32_t total, uint32_t done) = 0;
    virtual void ShowBar(int index, bool show) = 0;
    virtual void EnableCancel(bool enable) = 0;
    // Shows the window modally, calls onOpen once it is up, returns when Close() was called
    // and the window is allowed to end. onCancel runs on the user-interface thread when the
    // user presses Cancel (or Escape, or the close box).
    virtual void RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                          const std::function<bool()>& mayClose) = 0;
    // Posted from any thread: end the modal loop (it ends only when mayClose answers true).
    virtual void Close() = 0;
};

// The application's own dialogs (contact, recipients, note, composer ...) are a rules half in
// the core and a drawn half in the desktop. The core hands its rules object to the host by kind.
class DialogModel {
public:
    virtual ~DialogModel() = default;
    virtual const char* Kind() const = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Message boxes and the beep.
    virtual int MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons) = 0;
    virtual void Beep() = 0;

    // Status bar: the message pane, and the traffic icon of pane 3 (icon ids 192, 32548, 32549, 32550).
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetTrafficIcon(int iconId) = 0;

    // The phone link's connection changes, from the thread that connects or disconnects; error is
    // that thread's last error when a connection failed. The host tells the user (SayLinkReport)
    // and updates the frame's connection panes.
    virtual void ReportLink(LinkReport report, unsigned long error) = 0;

    // Pages.
    virtual bool CallPageScript(PageView view, const std::string& function, const std::vector<ScriptArg>& args,
                                Variant* result = nullptr) = 0;
    virtual void NavigateMain(const std::string& url) = 0;
    virtual std::string MainViewUrl() = 0;
    virtual void MainViewClientSize(int& width, int& height) = 0;
    virtual void RefreshViews() = 0;
    virtual void ShowPageDialog(int resource, const Variant& argument, Variant* result) = 0;
    // A pop-up menu at the cursor; items are texts, an empty text is a separator. Answers the
    // chosen item's index + 1, or 0 when the menu was dismissed.
    virtual int PopupMenu(const std::vector<std::string>& items) = 0;

    // Runs until done() answers true, keeping the user interface alive (the page task's loop).
    virtual void PumpUntil(const std::function<bool()>& done) = 0;

    // File dialogs and the folder chooser. Empty result: the user cancelled.
    // folder: where the open dialog starts (empty: where the desktop chooses); the folder chooser
    // starts at the folder it is given.
    virtual std::vector<std::string> OpenFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                                                    bool multiple, const std::string& folder = std::string()) = 0;
    virtual std::string SaveFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                                       const std::string& defaultName, const std::string& defaultExt) = 0;
    virtual bool ChooseFolder(const std::string& title, std::string& folder) = 0;

    // Progress windows and the application's own dialogs (true: accepted).
    virtual std::unique_ptr<ProgressWindow> CreateProgressWindow(bool simple) = 0;
    virtual bool RunDialog(DialogModel& model) = 0;

    // The profile: sections with integer and text entries.
    virtual int GetProfileInt(const std::string& section, const std::string& entry, int def) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& entry, int value) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& def) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) = 0;

    // Folders, without a trailing "/". The documents folder may be unknown.
    virtual std::optional<std::string> DocumentsFolder() = 0;
    virtual std::string TempFolder() = 0;
    virtual std::string ExecutablePath() = 0;

    // Web access.
    virtual bool DownloadToFile(const std::string& url, const std::string& path) = 0;
    virtual std::string DownloadToCache(const std::string& url) = 0; // local path or empty
    virtual void OpenInBrowser(const std::string& url) = 0;
    virtual bool IsInternetConnected() = 0;

    // Keyboard, HTML text, clock.
    virtual bool IsLeftCtrlDown() = 0;
    virtual bool LoadHtmlText(const std::string& path, std::string& text) = 0;
    virtual SystemTime LocalTime();
    virtual SystemTime UniversalTime();
    virtual uint32_t TickCount();
    virtual bool SetSystemTime(const SystemTime& utc) = 0;

    // Media. Plays a MIDI file and returns at once; a new tune stops the one playing.
    virtual TuneResult PlayTune(const std::string& path);
    // Hides the main window, shows a frozen copy of the screen to cut a square from, and calls done
    // on the user-interface thread when that window closes: with the 128 × 128 picture (red, green,
    // blue, top row first) when the user captured, else with null. The main window comes back.
    virtual void StartScreenCapture(std::function<void(const std::vector<uint8_t>* pixels)> done);
};

// The host set once at start-up.
void SetHost(Host* host);
Host& TheHost();
