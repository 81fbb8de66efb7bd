#include "backup/Backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/ContactFiles.h"
#include "backup/DeviceInfo.h"
#include "backup/ICalendar.h"
#include "backup/LocalTree.h"
#include "backup/MessageFiles.h"
#include "backup/OutputFile.h"
#include "backup/PhoneFolders.h"
#include "backup/PhoneMessages.h"
#include "backup/Sha256.h"
#include "backup/VCalendar.h"
#include "contacts/RecordFile.h"
#include "filemanager/Transfers.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "link/IrmcAccess.h"
#include "link/LineWatch.h"
#include "link/ObexSession.h"
#include "host/FileSystemPath.h"
#include "phoneinfo/DeviceInfoReader.h"
#include "phoneinfo/InfoReader.h"
#include "phoneinfo/PhoneInfoService.h"

namespace {
// A backup holds a person's whole phone: its folders are the user's alone, and so are its files.
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// What the file download wrote takes the umask's modes: make it private.
void MakePrivate(const std::string& folder)
{
    ForEachUnder(folder, [](const std::string& path, const struct stat& st) {
        if (S_ISREG(st.st_mode)) ::chmod(path.c_str(), kPrivateFile);
        else if (S_ISDIR(st.st_mode)) ::chmod(path.c_str(), kPrivateFolder);
    });
}

// The files under a folder, relative to it, sorted.
std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    ForEachUnder(folder, [&](const std::string& path, const struct stat& st) {
        if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) files.push_back(path.substr(folder.size() + 1));
    });
    std::sort(files.begin(), files.end());
    return files;
}

// sha256sum's format: digest, two spaces, the path relative to the backup folder.
// 0, or the errno of the failure (EIO when a file could not be read back for its sum).
int WriteManifest(const std::string& folder)
{
    MakePrivate(folder);
    std::string manifest;
    for (const std::string& f : FilesUnder(folder)) {
        const std::string sum = Sha256OfFile(folder + "/" + f);
        if (sum.empty()) return EIO;
        manifest += sum + "  " + f + "\n";
    }
    return ReplaceFileWhole(folder + "/MANIFEST.sha256", manifest, kPrivateFile, false);
}

std::string UtcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

struct Filler {
    CPhoneSession& session;
    const std::string& folder;
    const BackupStep& step;
    CProgressDlg* dialog;
    TransferQuestions& questions;
    BackupResult& result;

    bool Step(const char* what)
    {
        if (step && !step(what)) {
            result.error = BackupError::Cancelled;
            return false;
        }
        return true;
    }
    bool Fail(BackupError error, const char* what)
    {
        result.error = error;
        result.failed = what;
        return false;
    }
    // The phone did not give a part: whoever started the backup is told why.
    bool PhoneFailed(const char* what, const std::string& text)
    {
        questions.Warn(text);
        return Fail(BackupError::Phone, what);
    }
    // The system's reason goes with the result: this runs for the desktop as well as the
    // command line, and each tells it in its own way.
    bool WriteFailed(const char* what, int error)
    {
        result.reason = std::strerror(error);
        return Fail(BackupError::Write, what);
    }
    bool Write(const char* name, const std::string& bytes)
    {
        const int error = ReplaceFileWhole(folder + "/" + name, bytes, kPrivateFile, false);
        return error == 0 || WriteFailed(name, error);
    }

    // Every part of every message as the message page's files keep them (restore reads these).
    bool WriteMessageRecords(const std::vector<PhoneMessage>& messages)
    {
        const std::string path = CorePath(folder + "/messages.sml");
        CRecordFile store;
        bool ok = store.Open(path, false, kSmsRecordSize, true);
        for (size_t i = 0; ok && i < messages.size(); ++i)
            for (const SmsRecord& r : messages[i].records) {
                int32_t slot = -1;
                ok = ok && store.Append(r, slot);
            }
        return ok || Fail(BackupError::Write, "messages.sml");
    }

    // The phonebook, the notes and the calendar; each store's read joins the caller's IrMC session.
    bool ReadIrmcStores()
    {
        CardList cards;
        std::string phonebook;
        if (!Step("contacts")) return false;
        if (!ReadWholeStore(session.Link(), kIrmcPhonebook, phonebook))
            return PhoneFailed("contacts", "读取手机通讯录失败。");
        ReadVCards(phonebook, cards);
        if (!Write("contacts.vcf", WriteVCard3(cards)) || !Write("contacts.csv", WriteContactCsv(cards)) ||
            !Write("phonebook.vcf", phonebook))
            return false;
        result.counts.contacts = cards.size();

        std::string notes, calendar;
        if (!Step("notes and calendar")) return false;
        if (!ReadWholeStore(session.Link(), kIrmcNotes, notes)) return Fail(BackupError::Phone, "notes");
        if (!Write("notes.vnt", notes)) return false;
        if (!ReadWholeStore(session.Link(), kIrmcCalendar, calendar)) return Fail(BackupError::Phone, "calendar");
        const std::vector<CalendarEntry> entries = ParseVCalendar(calendar);
        if (!Write("calendar.vcs", calendar) || !Write("calendar.ics", WriteICalendar(entries, UtcStamp())))
            return false;
        for (const CalendarEntry& e : entries) ++(e.todo ? result.counts.tasks : result.counts.events);
        return true;
    }

    bool Run()
    {
        if (!session.EnsureConnected()) return Fail(BackupError::Phone, "connection");

        // Everything of the IrMC target in one session first (the device information's identity
        // and store use, then the three stores), the AT commands after it: each switch to OBEX
        // costs the phone's pause, and the phone takes no AT command inside a session.
        InfoPageData info;
        if (!Step("device information")) return false;
        {
            CObexSession irmc(session.Link(), kObexIrmcSync);
            CLineWatch watch;
            ReadDeviceInfo(session.Link(), info, watch);
            if (watch.LineFailed()) return PhoneFailed("device information", kInfoReadFailed);
            if (!ReadIrmcStores()) return false;
        }
        auto read = CPhoneInfoService(session.Link()).ReadAll(&info);
        if (!read) return PhoneFailed("device information", read.error().UserText(kInfoReadFailed));
        info = std::move(*read);
        if (!Write("device.json", DeviceInfoJson(info) + "\n")) return false;

        std::vector<PhoneMessage> messages;
        if (!Step("messages")) return false;
        for (int storage : {kStoragePhone, kStorageSim})
            if (const LinkResult<void> listed = ReadStorageMessages(session.Link(), storage, messages); !listed)
                return PhoneFailed("messages", listed.error().UserText("读取短信失败。"));
        if (!Write("messages.xml", WriteMessagesXml(messages)) || !Write("messages.csv", WriteMessagesCsv(messages)) ||
            !WriteMessageRecords(messages))
            return false;
        result.counts.messages = messages.size();

        if (!Step("files")) return false;
        // The phone's files with the file manager's download, the whole tree from the root in one
        // walk through the folders. The session is opened first: the download joins it, and the
        // job, which has just spoken with the phone, is spared a second probe of the line.
        CObexSession browsing(session.Link(), kObexFolderBrowsing);
        const std::string files = folder + "/files";
        if (::mkdir(files.c_str(), kPrivateFolder) != 0) return WriteFailed("files", errno);
        if (!(dialog ? DownloadTreeIn(session, *dialog, "/", CorePath(files), questions)
                     : DownloadTree(session, "/", CorePath(files), questions))) {
            if (step && !step("files")) result.error = BackupError::Cancelled;
            return result.error == BackupError::Cancelled ? false : Fail(BackupError::Phone, "files");
        }
        result.counts.files = CountLocal(files).files;

        if (!Step("manifest")) return false;
        std::string bad;
        if (const int error = WriteManifest(folder)) return WriteFailed("manifest", error);
        if (!CheckBackupManifest(folder, bad)) return Fail(BackupError::Write, "manifest");
        return true;
    }
};
} // namespace

bool ReadWholeStore(CPhoneLink& link, int store, std::string& text)
{
    const bool open = link.OpenObex(kObexIrmcSync);
    const bool ok = open && ReadRecords(link, store, nullptr, text);
    if (open && link.IsConnected()) link.CloseObex();
    return ok;
}

std::string UtcStampNow() { return UtcStamp(); }

BackupResult MakeBackup(CPhoneSession& session, const std::string& dirGiven, const BackupStep& step,
                        TransferQuestions& questions, CProgressDlg* dialog)
{
    BackupResult result;
    std::string dir = dirGiven;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        result.error = BackupError::Folder;
        result.failed = dir;
        return result;
    }

    // A new name each time: the time of the backup, and a number when that is taken already.
    const SystemTime now = TheHost().LocalTime();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "calyxa-backup-%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    std::string name, partial;
    for (int n = 1;; ++n) {
        name = n == 1 ? std::string(stamp) : std::string(stamp) + "-" + std::to_string(n);
        partial = dir + "/." + name + ".partial";
        struct stat st;
        if (::stat((dir + "/" + name).c_str(), &st) == 0) continue;
        if (::mkdir(partial.c_str(), kPrivateFolder) == 0) break;
        if (errno != EEXIST) {
            result.error = BackupError::Folder;
            result.failed = partial;
            return result;
        }
    }
    const std::string final = dir + "/" + name;
    Filler filler{session, partial, step, dialog, questions, result};
    if (!filler.Run() || ::rename(partial.c_str(), final.c_str()) != 0) {
        if (result.error == BackupError::None) {
            result.error = BackupError::Folder;
            result.failed = final;
        }
        DeleteFolderTree(CorePath(partial));
        return result;
    }
    result.folder = final;
    return result;
}

bool CheckBackupManifest(const std::string& folder, std::string& badName)
{
    std::string manifest;
    if (!ReadWholeFile(CorePath(folder + "/MANIFEST.sha256"), manifest)) {
        badName = "MANIFEST.sha256";
        return false;
    }
    std::map<std::string, std::string> listed;
    size_t at = 0;
    while (at < manifest.size()) {
        size_t end = manifest.find('\n', at);
        if (end == std::string::npos) end = manifest.size();
        const std::string line = manifest.substr(at, end - at);
        at = end + 1;
        if (line.size() < 67 || line.compare(64, 2, "  ") != 0) {
            badName = "MANIFEST.sha256";
            return false;
        }
        listed[line.substr(66)] = line.substr(0, 64);
    }
    for (const std::string& f : FilesUnder(folder)) {
        if (f == "MANIFEST.sha256") continue;
        const auto it = listed.find(f);
        if (it == listed.end() || Sha256OfFile(folder + "/" + f) != it->second) {
            badName = f;
            return false;
        }
        listed.erase(it);
    }
    if (!listed.empty()) {
        badName = listed.begin()->first; // listed, but gone
        return false;
    }
    return true;
}

BackupCounts CountBackup(const std::string& folder)
{
    BackupCounts counts;
    std::string text;
    if (ReadWholeFile(CorePath(folder + "/contacts.vcf"), text)) {
        CardList cards;
        ReadVCards(text, cards);
        counts.contacts = cards.size();
    }
    if (ReadWholeFile(CorePath(folder + "/messages.xml"), text))
        for (size_t at = text.find("<sms "); at != std::string::npos; at = text.find("<sms ", at + 1)) ++counts.messages;
    if (ReadWholeFile(CorePath(folder + "/calendar.vcs"), text))
        for (const CalendarEntry& e : ParseVCalendar(text)) ++(e.todo ? counts.tasks : counts.events);
    counts.files = CountLocal(folder + "/files").files;
    return counts;
}
