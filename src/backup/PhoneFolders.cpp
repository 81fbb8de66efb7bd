/*
 * Connects phone paths to local folders for the command line. SplitPhonePath turns a typed path
 * into a folder and a name. FindPhoneEntry looks that name up in its folder's listing.
 * FetchPhoneEntries downloads entries, optionally building them in a hidden temporary folder and
 * renaming the result into place. DeletePhoneEntry removes a phone file or folder tree over a link
 * the caller has opened. CountLocal totals the regular files and bytes under a local path.
 */
#include "backup/PhoneFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filemanager/PhoneFolderReader.h"
#include "filemanager/Transfers.h"
#include "backup/LocalTree.h"
#include "backup/TerminalText.h"
#include "link/PhoneSession.h"
#include "host/FileSystemPath.h"

namespace {
// The names in a local folder, without "." and "..".
std::vector<std::string> LocalNames(const std::string& folder)
{
    // An unreadable folder gives an empty list, which FetchPhoneEntries takes as nothing fetched.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* d = ::readdir(dir))
            if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.push_back(d->d_name);
        ::closedir(dir);
    }
    return names;
}
} // namespace

bool SplitPhonePath(const std::string& path, PhonePath& out)
{
    std::vector<std::string> parts;
    size_t at = 0;
    // The "<=" takes the part after the last slash too; empty parts from doubled or trailing
    // slashes are skipped, so "Pictures//a.jpg/" gives "Pictures" and "a.jpg".
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        if (!part.empty()) {
            if (part == "." || part == "..") return false;
            for (char c : part)
                if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
            parts.push_back(part);
        }
        at = end + 1;
    }
    out = PhonePath{};
    // An empty or all-slash path is the root: folder and name both empty.
    if (parts.empty()) return true;
    out.name = parts.back();
    parts.pop_back();
    // Example: parts "DCIM", "Camera", "a.jpg" give folder "/DCIM/Camera" and name "a.jpg".
    for (const std::string& p : parts) out.folder += "/" + p;
    return true;
}

std::string JoinPhonePath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool FindPhoneEntry(CPhoneSession& session, const PhonePath& path, CPhoneFileEntry& entry)
{
    // The root appears in no listing, so a folder entry is made up for it.
    if (path.name.empty()) {
        entry = CPhoneFileEntry{};
        entry.folder = 1;
        return true;
    }
    const auto entries = ListPhoneFolder(session, path.folder.empty() ? "/" : path.folder);
    if (!entries) return false;
    for (const CPhoneFileEntry& e : *entries)
        if (e.name == path.name) {
            entry = e;
            return true;
        }
    return false;
}

bool FetchPhoneEntries(CPhoneSession& session, const std::string& phoneFolder,
                       const std::vector<CPhoneFileEntry>& entries, const std::string& into,
                       const std::string& newName, bool wholeFolder, TransferQuestions& questions)
{
    const std::string folder = phoneFolder.empty() ? std::string("/") : phoneFolder;
    if (newName.empty()) return DownloadEntries(session, folder, CorePath(into), entries, questions);

    // mkdtemp fills in the X's in place and creates the folder inside `into`, so the final rename
    // stays on one file system.
    std::string work = into + "/.calyxa-get-XXXXXX";
    if (!::mkdtemp(work.data())) {
        std::fprintf(stderr, "calyxa-cli: cannot make a folder in %s: %s\n", into.c_str(), std::strerror(errno));
        return false;
    }
    const std::string target = into + "/" + newName;
    bool ok = DownloadEntries(session, folder, CorePath(work), entries, questions);
    if (ok) {
        std::string from = work;
        if (wholeFolder) {
            ::chmod(work.c_str(), 0755);
        } else {
            const std::vector<std::string> made = LocalNames(work);
            // Exactly one entry must have come out; none or several leave the target absent.
            ok = made.size() == 1;
            if (ok) from = work + "/" + made.front();
            else std::fprintf(stderr, "calyxa-cli: nothing was fetched for %s\n", target.c_str());
        }
        if (ok && ::rename(from.c_str(), target.c_str()) != 0) {
            std::fprintf(stderr, "calyxa-cli: cannot put %s in place: %s\n", target.c_str(), std::strerror(errno));
            ok = false;
        }
    }
    struct stat st {};
    // The work folder goes in every case; lstat finds it gone when a whole-folder rename moved it
    // away.
    if (::lstat(work.c_str(), &st) == 0) DeleteFolderTree(CorePath(work));
    return ok;
}

LocalTally CountLocal(const std::string& path)
{
    LocalTally tally;
    ForEachUnder(path, [&](const std::string&, const struct stat& st) {
        // Folders, links and other types count neither as files nor as bytes.
        if (!S_ISREG(st.st_mode)) return;
        ++tally.files;
        tally.bytes += static_cast<uint64_t>(st.st_size);
    });
    return tally;
}

bool DeletePhoneEntry(CPhoneLink& link, const std::string& folder, const CPhoneFileEntry& entry, uint64_t& files,
                      uint64_t& folders)
{
    const std::string phonePath = JoinPhonePath(folder, entry.name);
    // A folder's contents are deleted first, depth first, so the folder itself goes last.
    if (entry.folder) {
        std::vector<CPhoneFileEntry> entries;
        if (!link.SetFolder(phonePath, false) || !link.ListFolder(entries)) {
            std::fprintf(stderr, "calyxa-cli: cannot list the phone folder %s\n", ShownText(phonePath).c_str());
            return false;
        }
        for (const CPhoneFileEntry& child : entries)
            if (!DeletePhoneEntry(link, phonePath, child, files, folders)) return false;
    }
    // The recursion left a child folder selected, so the parent is selected again before each
    // delete.
    if (!link.SetFolder(folder.empty() ? "/" : folder, false) || !link.DeletePhoneFile(entry.name)) {
        std::fprintf(stderr, "calyxa-cli: cannot delete %s\n", ShownText(phonePath).c_str());
        return false;
    }
    // Counts follow only accepted deletes; a failure stops the walk with the earlier counts kept.
    ++(entry.folder ? folders : files);
    return true;
}
