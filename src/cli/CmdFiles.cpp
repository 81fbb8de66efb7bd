/*
 * Runs the files command, which has four actions on the phone's folders over OBEX folder browsing:
 * ls lists a folder, get fetches a file or folder tree, put uploads local files or trees, and rm
 * deletes entries. RunFiles moves --skip-failed (accepted for get and put only) into the context
 * and passes the other words to the action. Each action parses its phone paths, connects, and
 * calls the shared file-manager routines. Transfers report per-file failures through
 * CliTransferQuestions, whose failure count fails the command even when the routine itself returns
 * success. Each action prints its result as text or as a small JSON value.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "cli/Commands.h"
#include "backup/Json.h"
#include "cli/Interrupt.h"
#include "backup/PhoneFolders.h"
#include "filemanager/PhoneFolderReader.h"
#include "filemanager/TransferNames.h"
#include "filemanager/Transfers.h"
#include "cli/CliHost.h"
#include "cli/CliTransferQuestions.h"
#include "link/PhoneSession.h"
#include "link/ObexSession.h"
#include "host/FileSystemPath.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli files ls [PHONE-PATH]\n"
    "       calyxa-cli files get PHONE-PATH [LOCAL]\n"
    "       calyxa-cli files put PHONE-FOLDER LOCAL...\n"
    "       calyxa-cli files rm PHONE-PATH...\n"
    "\n"
    "The phone's files over OBEX folder browsing; paths such as /Pictures/a.jpg. get fetches a file\n"
    "or a whole folder (\"/\" for all of them): into LOCAL when it is an existing folder, else under\n"
    "the name LOCAL, else under its own name here; a file appears only when it is whole. put stores\n"
    "local files or whole folders in the phone folder (made when missing); rm deletes files and\n"
    "folders with everything in them. Local names are made as the desktop program makes them:\n"
    "\"/\", \"\\\" and control characters become \"_\", and names that could leave the folder\n"
    "(\"..\") are skipped. Ctrl+C aborts the object being sent.\n"
    "A file that cannot be copied ends get and put there; with --skip-failed the others are still\n"
    "copied (the exit status is 1 all the same).\n";

// The argument is converted to the core encoding before it is split. Callers treat an empty name
// as the root.
bool ParsePath(const std::string& utf8, PhonePath& path) { return SplitPhonePath(CorePath(utf8), path); }

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& local)
{
    struct stat st;
    return ::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// For example, "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string ParentOf(const std::string& local)
{
    const size_t slash = local.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : local.substr(0, slash);
}

// A phone folder's listing; a folder the phone cannot list is said as the file manager says it.
bool ListFolder(CliContext& context, const std::string& folder, std::vector<CPhoneFileEntry>& entries)
{
    auto listed = ListPhoneFolder(context.Phone(), folder);
    if (!listed) {
        const LinkError& error = listed.error();
        // Not-supported prints the file manager's fixed text, a not-connected fault prints nothing
        // here, and any other fault prints its cause when it has one.
        if (error.fault == LinkFault::kNotSupported) PrintError(kNotSupportedText);
        else if (error.fault != LinkFault::kNotConnected && !error.Cause().empty()) PrintError(error.Cause());
        return false;
    }
    entries = std::move(*listed);
    return true;
}

void Interruption()
{
    // Tells apart a failure caused by Ctrl+C from other failures.
    if (Interrupted()) std::fprintf(stderr, "calyxa-cli: interrupted\n");
}

int List(CliContext& context, const std::vector<std::string>& rest)
{
    // No argument lists the root.
    if (rest.size() > 1) return UsageError("files ls: one PHONE-PATH at most", kHelp);
    PhonePath path;
    if (!ParsePath(rest.empty() ? "/" : rest[0], path)) return UsageError("files ls: bad phone path", kHelp);
    if (!ConnectPhone(context)) return kExitFailure;
    // The folder and name are joined back together, because the path given to ls names the folder
    // itself.
    const std::string folder = path.name.empty() ? std::string("/") : path.folder + "/" + path.name;
    std::vector<CPhoneFileEntry> entries;
    if (!ListFolder(context, folder, entries)) {
        std::fprintf(stderr, "calyxa-cli: cannot list the phone folder %s\n", ShownText(folder).c_str());
        return kExitFailure;
    }
    if (context.json) {
        JsonWriter j;
        j.BeginArray();
        for (const CPhoneFileEntry& e : entries)
            j.BeginObject().Key("name").Text(TerminalText(e.name)).Key("folder").Bool(e.folder != 0).Key("size").Number(e.size).EndObject();
        j.EndArray();
        std::printf("%s\n", j.Result().c_str());
    } else {
        for (const CPhoneFileEntry& e : entries)
            std::printf("%s %10d  %s\n", e.folder ? "d" : "-", e.size, ShownText(e.name).c_str());
    }
    return kExitOk;
}

int Get(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.empty() || rest.size() > 2) return UsageError("files get: PHONE-PATH [LOCAL]", kHelp);
    PhonePath path;
    if (!ParsePath(rest[0], path)) return UsageError("files get: bad phone path", kHelp);
    if (!ConnectPhone(context)) return kExitFailure;
    // One OBEX session for the lookup and the transfer.
    CObexSession session(context.Phone().Link(), kObexFolderBrowsing);
    const bool whole = path.name.empty();
    std::vector<CPhoneFileEntry> entries;
    std::string ownName;
    // For the whole phone, the root's entries are fetched and gathered locally under the name
    // phone.
    if (whole) {
        if (!ListFolder(context, "/", entries)) return kExitFailure;
        ownName = "phone";
    } else {
        CPhoneFileEntry entry;
        if (!FindPhoneEntry(context.Phone(), path, entry)) {
            std::fprintf(stderr, "calyxa-cli: the phone has no %s\n", rest[0].c_str());
            return kExitFailure;
        }
        // The file manager's own rule for the local name (control characters become "_").
        ownName = TerminalText(SafeLocalName(entry.name));
        // A name that ends up empty, or that IsSinglePhoneName rejects, is refused before anything
        // is written.
        if (ownName.empty() || !IsSinglePhoneName(entry.name)) {
            std::fprintf(stderr, "calyxa-cli: %s cannot be a local file name\n", rest[0].c_str());
            return kExitFailure;
        }
        entries.push_back(entry);
    }

    // LOCAL: an existing folder takes the entry under its own name; another path names it anew.
    std::string into = ".", newName, shown;
    // For example, with an existing folder pics, "get /Pictures/a.jpg pics" gives pics/a.jpg. "get
    // /Pictures/a.jpg x/b.jpg" needs the folder x and stores the file as x/b.jpg.
    if (rest.size() == 2 && IsFolder(rest[1])) {
        into = rest[1];
        if (whole) newName = ownName;
        shown = into + "/" + ownName;
    } else if (rest.size() == 2) {
        std::string local = rest[1];
        while (local.size() > 1 && local.back() == '/') local.pop_back();
        into = ParentOf(local);
        newName = local.substr(local.find_last_of('/') == std::string::npos ? 0 : local.find_last_of('/') + 1);
        if (!IsFolder(into)) {
            std::fprintf(stderr, "calyxa-cli: there is no folder %s\n", into.c_str());
            return kExitFailure;
        }
        shown = local;
    } else {
        if (whole) newName = ownName;
        shown = ownName;
    }
    // Never over an existing file or folder: a fetch adds, it does not replace.
    struct stat st;
    // lstat is used, so a symbolic link at that path, even a dangling one, also counts as
    // existing.
    if (::lstat(shown.c_str(), &st) == 0) {
        std::fprintf(stderr, "calyxa-cli: %s exists already\n", shown.c_str());
        return kExitFailure;
    }

    const std::string phoneFolder = whole ? std::string("/") : path.folder;
    CliTransferQuestions questions(context.skipFailed);
    // With --skip-failed the routine keeps going past a failed file, but the recorded failure
    // still fails the command.
    if (!FetchPhoneEntries(context.Phone(), phoneFolder, entries, into, newName, whole, questions) ||
        questions.Failures() > 0) {
        Interruption();
        std::fprintf(stderr, "calyxa-cli: %s was not fetched\n", rest[0].c_str());
        return kExitFailure;
    }
    // The summary counts what is on disk under shown after the fetch, not what the phone listed.
    const LocalTally tally = CountLocal(shown);
    if (context.json) {
        JsonWriter j;
        j.BeginObject().Key("local").Text(shown).Key("files").Number(static_cast<long long>(tally.files));
        j.Key("bytes").Number(static_cast<long long>(tally.bytes)).EndObject();
        std::printf("%s\n", j.Result().c_str());
    } else {
        std::printf("%s fetched to %s (%llu files, %llu bytes)\n", rest[0].c_str(), shown.c_str(),
                    static_cast<unsigned long long>(tally.files), static_cast<unsigned long long>(tally.bytes));
    }
    return kExitOk;
}

int Put(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.size() < 2) return UsageError("files put: PHONE-FOLDER LOCAL...", kHelp);
    PhonePath path;
    if (!ParsePath(rest[0], path)) return UsageError("files put: bad phone path", kHelp);
    const std::string folder = path.name.empty() ? std::string("/") : path.folder + "/" + path.name;
    std::vector<std::string> locals;
    uint64_t files = 0, bytes = 0;
    // Every local argument is checked and counted before connecting, so a missing one fails
    // without touching the phone. The totals printed at the end come from this count, not from the
    // upload.
    for (size_t i = 1; i < rest.size(); ++i) {
        struct stat st;
        if (::stat(rest[i].c_str(), &st) != 0) {
            std::fprintf(stderr, "calyxa-cli: cannot read %s: %s\n", rest[i].c_str(), std::strerror(errno));
            return kExitFailure;
        }
        std::string local = rest[i];
        while (local.size() > 1 && local.back() == '/') local.pop_back();
        const LocalTally t = CountLocal(local);
        files += t.files;
        bytes += t.bytes;
        locals.push_back(CorePath(local));
    }
    if (!ConnectPhone(context)) return kExitFailure;
    // The phone folder is made when it is missing.
    // One OBEX session for making the folder and the transfer.
    CPhoneLink& link = context.Phone().Link();
    CObexSession session(link, kObexFolderBrowsing);
    if (!session.IsOpen()) {
        std::fprintf(stderr, "calyxa-cli: the phone refused file access\n");
        return kExitFailure;
    }
    // SetFolder with false enters an existing folder. Only when that fails is it called with true,
    // which makes the folder.
    const bool there = link.SetFolder(folder, false) || link.SetFolder(folder, true);
    if (!there) {
        std::fprintf(stderr, "calyxa-cli: cannot make the phone folder %s\n", rest[0].c_str());
        return kExitFailure;
    }
    CliTransferQuestions questions(context.skipFailed);
    if (!UploadFiles(context.Phone(), folder, locals, questions) || questions.Failures() > 0) {
        Interruption();
        std::fprintf(stderr, "calyxa-cli: not everything was stored in %s\n", rest[0].c_str());
        return kExitFailure;
    }
    if (context.json) std::printf("{\"files\":%llu,\"bytes\":%llu}\n", static_cast<unsigned long long>(files),
                                  static_cast<unsigned long long>(bytes));
    else std::printf("%llu files stored in %s (%llu bytes)\n", static_cast<unsigned long long>(files), rest[0].c_str(),
                     static_cast<unsigned long long>(bytes));
    return kExitOk;
}

int Remove(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.empty()) return UsageError("files rm: PHONE-PATH...", kHelp);
    std::vector<PhonePath> paths;
    for (const std::string& r : rest) {
        PhonePath path;
        // A path with an empty name is refused, so the root can never be deleted.
        if (!ParsePath(r, path) || path.name.empty()) return UsageError("files rm: bad phone path " + r, kHelp);
        paths.push_back(path);
    }
    if (!ConnectPhone(context)) return kExitFailure;
    uint64_t files = 0, folders = 0;
    // Entries are removed one at a time, each in its own OBEX session. The first missing entry or
    // failed delete stops the rest, while earlier entries stay deleted.
    for (size_t i = 0; i < paths.size(); ++i) {
        CPhoneFileEntry entry;
        if (!FindPhoneEntry(context.Phone(), paths[i], entry)) {
            std::fprintf(stderr, "calyxa-cli: the phone has no %s\n", rest[i].c_str());
            return kExitFailure;
        }
        // The file list deletes files only; here a folder goes with everything in it.
        CPhoneLink& link = context.Phone().Link();
        if (!link.OpenObex(kObexFolderBrowsing)) {
            std::fprintf(stderr, "calyxa-cli: the phone refused file access\n");
            return kExitFailure;
        }
        // files and folders accumulate across all entries through the references.
        const bool ok = DeletePhoneEntry(link, paths[i].folder, entry, files, folders);
        if (link.IsConnected()) link.CloseObex();
        if (!ok) return kExitFailure;
    }
    if (context.json) std::printf("{\"files\":%llu,\"folders\":%llu}\n", static_cast<unsigned long long>(files),
                                  static_cast<unsigned long long>(folders));
    else std::printf("%llu files and %llu folders deleted\n", static_cast<unsigned long long>(files),
                     static_cast<unsigned long long>(folders));
    return kExitOk;
}
} // namespace

int RunFiles(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    // The first argument is always the action; options and paths follow it.
    if (context.args.empty()) return UsageError("files: expected ls, get, put or rm", kHelp);
    std::vector<std::string> rest;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& r = context.args[i];
        // --skip-failed is accepted anywhere after get or put; after ls or rm it falls to the
        // unexpected-option error. A lone "-" is not an option and goes to rest.
        if (r == "--skip-failed" && (context.args[0] == "get" || context.args[0] == "put")) context.skipFailed = true;
        else if (r.size() > 1 && r[0] == '-') return UsageError("files: unexpected option " + r, kHelp);
        else rest.push_back(r);
    }
    const std::string& action = context.args[0];
    if (action == "ls") return List(context, rest);
    if (action == "get") return Get(context, rest);
    if (action == "put") return Put(context, rest);
    if (action == "rm") return Remove(context, rest);
    return UsageError("files: unknown action " + action, kHelp);
}
