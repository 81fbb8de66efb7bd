#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/Commands.h"
#include "cli/ContactFiles.h"
#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/MessageFiles.h"
#include "cli/OutputFile.h"
#include "cli/PhoneFolders.h"
#include "cli/PhoneMessages.h"
#include "cli/Sha256.h"
#include "host/Host.h"
#include "link/EnsureConnected.h"
#include "filemanager/PhoneFolderReader.h"
#include "filemanager/Transfers.h"
#include "link/IrmcAccess.h"
#include "shell/FileSystemPath.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli backup DIR\n"
    "\n"
    "Everything of the phone in one go, into a new folder DIR/calyxa-backup-YYYYMMDD-HHMMSS (an\n"
    "earlier backup is never overwritten):\n"
    "  device.json            identity, battery, signal, clock and store levels\n"
    "  contacts.vcf/.csv      the phonebook as vCard 3.0 (UTF-8) and as the phonebook page's CSV\n"
    "  messages.xml/.csv      the messages of the phone and the SIM card (SMS Backup & Restore XML)\n"
    "  notes.vnt, calendar.vcs the notes and the calendar as the phone gives them\n"
    "  files/                 the phone's files, mirrored\n"
    "  MANIFEST.sha256        the SHA-256 sum of every file (sha256sum -c MANIFEST.sha256)\n"
    "The folder gets its name only when everything is in it; a failed backup leaves nothing. It is\n"
    "the user's alone: folders 0700, files 0600.\n";

// A backup holds a person's whole phone: its folders are the user's alone, and so are its files.
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

std::vector<std::string>* g_found = nullptr;
size_t g_rootLength = 0;
// Notes every file, and makes what the file download wrote (its folders take the umask's mode) private.
int NoteFile(const char* path, const struct stat* st, int type, struct FTW*)
{
    if (type == FTW_F) {
        g_found->push_back(std::string(path).substr(g_rootLength));
        if (S_ISREG(st->st_mode)) ::chmod(path, kPrivateFile);
    } else if (type == FTW_D) {
        ::chmod(path, kPrivateFolder);
    }
    return 0;
}

// sha256sum's format: digest, two spaces, the path relative to the backup folder.
bool WriteManifest(const std::string& folder)
{
    std::vector<std::string> files;
    g_found = &files;
    g_rootLength = folder.size() + 1;
    ::nftw(folder.c_str(), NoteFile, 16, FTW_PHYS);
    g_found = nullptr;
    std::sort(files.begin(), files.end());
    std::string manifest;
    for (const std::string& f : files) {
        const std::string sum = Sha256OfFile(folder + "/" + f);
        if (sum.empty()) {
            std::fprintf(stderr, "calyxa-cli: cannot read %s/%s\n", folder.c_str(), f.c_str());
            return false;
        }
        manifest += sum + "  " + f + "\n";
    }
    return WriteOutputFile(folder + "/MANIFEST.sha256", manifest, kPrivateFile);
}

// Reads one IrMC store whole, as the phone gives it.
bool ReadWholeStore(int store, const char* what, std::string& text)
{
    CPhoneLink& link = TheLink();
    const bool open = link.OpenObex(kObexIrmcSync);
    const bool ok = open && ReadRecords(link, store, nullptr, text);
    if (open && link.IsConnected()) link.CloseObex();
    if (!ok) std::fprintf(stderr, "calyxa-cli: cannot read the phone's %s\n", what);
    return ok;
}

bool Step(const char* what)
{
    if (Interrupted()) {
        std::fprintf(stderr, "calyxa-cli: interrupted\n");
        return false;
    }
    if (what) TheHost().SetStatusText(what);
    return true;
}

bool Fill(const std::string& folder)
{
    if (!ConnectPhone()) return false;

    InfoPageData info;
    if (!Step("device information") || !ReadPhoneInformation(info) ||
        !WriteOutputFile(folder + "/device.json", DeviceInfoJson(info) + "\n", kPrivateFile))
        return false;

    std::vector<PhoneMessage> messages;
    if (!Step("messages") || !ReadPhoneMessages(kStoragePhone, messages) || !ReadPhoneMessages(kStorageSim, messages) ||
        !WriteOutputFile(folder + "/messages.xml", WriteMessagesXml(messages), kPrivateFile) ||
        !WriteOutputFile(folder + "/messages.csv", WriteMessagesCsv(messages), kPrivateFile))
        return false;

    CardList cards;
    if (!Step("contacts") || !ReadPhoneContacts(cards) ||
        !WriteOutputFile(folder + "/contacts.vcf", WriteVCard3(cards), kPrivateFile) ||
        !WriteOutputFile(folder + "/contacts.csv", WriteContactCsv(cards), kPrivateFile))
        return false;

    std::string notes, calendar;
    if (!Step("notes and calendar") || !ReadWholeStore(kIrmcNotes, "notes", notes) ||
        !WriteOutputFile(folder + "/notes.vnt", notes, kPrivateFile) || !ReadWholeStore(kIrmcCalendar, "calendar", calendar) ||
        !WriteOutputFile(folder + "/calendar.vcs", calendar, kPrivateFile))
        return false;

    if (!Step("files")) return false;
    // The phone's files with the file manager's download, the whole tree from the root.
    std::vector<CPhoneFileEntry> root;
    if (!ReadPhoneFolder("/", root)) return false;
    const std::string files = folder + "/files";
    if (::mkdir(files.c_str(), kPrivateFolder) != 0 || !FetchPhoneEntries("/", root, files, "", false)) {
        std::fprintf(stderr, "calyxa-cli: cannot copy the phone's files\n");
        return false;
    }

    return Step("manifest") && WriteManifest(folder);
}
} // namespace

int RunBackup(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.size() != 1 || (context.args[0].size() > 1 && context.args[0][0] == '-'))
        return UsageError("backup: DIR is needed, and nothing else", kHelp);
    std::string dir = context.args[0];
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "calyxa-cli: cannot make the folder %s: %s\n", dir.c_str(), std::strerror(errno));
        return kExitFailure;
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
            std::fprintf(stderr, "calyxa-cli: cannot make the folder %s: %s\n", partial.c_str(), std::strerror(errno));
            return kExitFailure;
        }
    }
    const std::string final = dir + "/" + name;
    if (!Fill(partial) || ::rename(partial.c_str(), final.c_str()) != 0) {
        DeleteFolderTree(CorePath(partial));
        std::fprintf(stderr, "calyxa-cli: the backup failed; nothing was kept\n");
        return kExitFailure;
    }
    if (context.json) std::printf("{\"folder\":%s}\n", JsonString(final).c_str());
    else std::printf("backup written to %s\n", final.c_str());
    return kExitOk;
}
