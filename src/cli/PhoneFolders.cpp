/*
 * Copies and deletes whole phone folders over the shared link from TheLink(), and splits and joins
 * phone paths. FindPhoneEntry turns a path into an entry by listing its parent folder.
 * GetPhoneEntry, PutLocalEntry and DeletePhoneEntry then walk folders depth first. Recursion moves
 * the link's current folder, so each step selects its own folder again with SetFolder before it
 * acts. Every step adds its files, folders, bytes and failures to one TransferTally that the
 * caller passes in.
 */
#include "cli/PhoneFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliHost.h"
#include "host/CodePage.h"
#include "cli/Interrupt.h"
#include "cli/OutputFile.h"
#include "cli/SafeName.h"
#include "cli/TransferProgress.h"
#include "host/CodePage.h"
#include "link/EnsureConnected.h"

namespace {
std::string Utf8(const std::string& core)
{
    // Falls back to the core bytes as they are when the conversion gives an empty string, so a
    // message never loses the name.
    const std::string u = GbkToUtf8(core);
    return u.empty() ? core : u;
}

void Say(const char* what, const std::string& corePath)
{
    std::fprintf(stderr, "calyxa-cli: %s %s\n", what, Utf8(corePath).c_str());
}

std::string LocalBaseName(const std::string& path)
{
    // Trailing slashes go first, so "/home/u/pics/" gives "pics". A bare "/" keeps its slash and
    // then yields an empty name.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}
} // namespace

bool SplitPhonePath(const std::string& path, PhonePath& out)
{
    std::vector<std::string> parts;
    size_t at = 0;
    // Using <= reads the last segment even without a trailing slash. After it, at moves past the
    // end and the loop stops. Empty segments from "//" or edge slashes are skipped, so "//a//b/"
    // gives {"/a", "b"}.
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
    // out is written only on success. A path with no segments, such as "" or "/", is the root with
    // both fields empty.
    out = PhonePath{};
    if (parts.empty()) return true;
    out.name = parts.back();
    parts.pop_back();
    for (const std::string& p : parts) out.folder += "/" + p;
    return true;
}

// The root folder is "", so a root entry joins to "/a.jpg".
std::string JoinPhonePath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool FindPhoneEntry(const PhonePath& path, CPhoneFileEntry& entry)
{
    // The root is never listed by a parent, so it gets a made-up folder entry with an empty name.
    // GetPhoneEntry then treats that empty name as "the folder itself".
    if (path.name.empty()) {
        entry = CPhoneFileEntry{};
        entry.folder = 1;
        return true;
    }
    CPhoneLink& link = TheLink();
    std::vector<CPhoneFileEntry> entries;
    // Leaves the link's current folder at the parent, where the entry was found.
    if (!link.SetFolder(path.folder.empty() ? "/" : path.folder, false) || !link.ListFolder(entries)) return false;
    for (const CPhoneFileEntry& e : entries)
        if (e.name == path.name) {
            entry = e;
            return true;
        }
    return false;
}

bool GetPhoneEntry(const std::string& folder, const CPhoneFileEntry& entry, const std::string& localPath,
                   TransferTally& tally)
{
    if (Interrupted()) return false;
    CPhoneLink& link = TheLink();
    const std::string phonePath = entry.name.empty() ? folder : JoinPhonePath(folder, entry.name);
    if (entry.folder) {
        // EEXIST is accepted, so fetching into a folder that already exists merges into it.
        if (::mkdir(localPath.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "calyxa-cli: cannot make the folder %s: %s\n", localPath.c_str(), std::strerror(errno));
            ++tally.failed;
            return false;
        }
        std::vector<CPhoneFileEntry> entries;
        // The folder is selected again here because a sibling's recursion may have left the link
        // elsewhere.
        if (!link.SetFolder(phonePath.empty() ? "/" : phonePath, false) || !link.ListFolder(entries)) {
            Say("cannot list the phone folder", phonePath.empty() ? "/" : phonePath);
            ++tally.failed;
            return false;
        }
        ++tally.folders;
        bool ok = true;
        for (const CPhoneFileEntry& child : entries) {
            const std::string local = Utf8(child.name);
            // Phone names become UTF-8 and must pass IsSafeLocalName before they become path
            // parts. A rejected name is counted as skipped and makes the result false, but its
            // siblings still come.
            if (!IsSafeLocalName(local)) {
                Say("skipped a name that cannot be a local file name in", phonePath);
                ++tally.skipped;
                ok = false;
                continue;
            }
            if (!GetPhoneEntry(phonePath, child, localPath + "/" + local, tally)) {
                ok = false;
                // A failed child stops the walk only when the user interrupted or the link
                // dropped. Any other failure moves on to the next sibling.
                if (Interrupted() || !link.IsConnected()) return false;
            }
        }
        return ok;
    }

    // The file is written under a temporary name and renamed only when GetFile succeeds, so a
    // partial download never takes the final name.
    const std::string partial = PartialName(localPath);
    // The parent folder is selected again because an earlier sibling folder changed the current
    // one.
    bool ok = link.SetFolder(folder.empty() ? "/" : folder, false);
    if (ok) {
        // The progress sink is attached for the duration of this one GetFile call.
        TransferProgress progress(link, phonePath);
        // The link takes core (GB18030) paths, like every path of the core.
        ok = link.GetFile(entry.name, Utf8ToGbk(partial));
    }
    struct stat st;
    // Bytes are counted from the size on disk before the rename. If stat fails, the file still
    // counts but its bytes do not.
    if (ok && ::stat(partial.c_str(), &st) == 0) tally.bytes += static_cast<uint64_t>(st.st_size);
    if (ok && ::rename(partial.c_str(), localPath.c_str()) != 0) ok = false;
    // Every failure path, including a failed rename, removes the temporary file.
    if (!ok) {
        ::unlink(partial.c_str());
        Say(Interrupted() ? "interrupted while fetching" : "cannot fetch", phonePath);
        ++tally.failed;
        return false;
    }
    ++tally.files;
    tally.written.push_back(localPath);
    return true;
}

bool PutLocalEntry(const std::string& phoneFolder, const std::string& localPath, TransferTally& tally)
{
    if (Interrupted()) return false;
    CPhoneLink& link = TheLink();
    struct stat st;
    // stat follows symbolic links, so a link to a folder is sent as a folder.
    if (::stat(localPath.c_str(), &st) != 0) {
        std::fprintf(stderr, "calyxa-cli: cannot read %s: %s\n", localPath.c_str(), std::strerror(errno));
        ++tally.failed;
        return false;
    }
    const std::string name = LocalBaseName(localPath);
    std::string phoneName = Utf8ToGbk(name);
    // Like Utf8 above, an empty conversion result falls back to the raw local bytes.
    if (phoneName.empty()) phoneName = name;
    if (S_ISDIR(st.st_mode)) {
        const std::string target = JoinPhonePath(phoneFolder, phoneName);
        // true asks SetFolder to make the folder when it is missing, and it leaves the link inside
        // it.
        if (!link.SetFolder(target, true)) {
            Say("cannot make the phone folder", target);
            ++tally.failed;
            return false;
        }
        ++tally.folders;
        DIR* dir = ::opendir(localPath.c_str());
        if (!dir) {
            ++tally.failed;
            return false;
        }
        // Children are collected and the directory is closed before recursing, so each level holds
        // no open handle. They are sent in readdir order.
        std::vector<std::string> children;
        while (dirent* d = ::readdir(dir))
            if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) children.push_back(d->d_name);
        ::closedir(dir);
        bool ok = true;
        for (const std::string& c : children)
            if (!PutLocalEntry(target, localPath + "/" + c, tally)) {
                ok = false;
                if (Interrupted() || !link.IsConnected()) return false;
            }
        return ok;
    }

    std::ifstream in(localPath, std::ios::binary);
    // The whole file is read into memory. PutData takes a 32-bit length, so the check below
    // refuses files of 4 GiB or more.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool ok = !in.bad() && bytes.size() <= 0xFFFFFFFFu && link.SetFolder(phoneFolder.empty() ? "/" : phoneFolder, true);
    if (ok) {
        TransferProgress progress(link, JoinPhonePath(phoneFolder, phoneName));
        ok = link.PutData(phoneName, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    }
    if (!ok) {
        Say(Interrupted() ? "interrupted while storing" : "cannot store", JoinPhonePath(phoneFolder, phoneName));
        ++tally.failed;
        return false;
    }
    ++tally.files;
    tally.bytes += bytes.size();
    return true;
}

// Deletes depth first: every child first, then the entry itself from its parent folder. Unlike
// fetching and storing, it stops at the first failure.
bool DeletePhoneEntry(const std::string& folder, const CPhoneFileEntry& entry, TransferTally& tally)
{
    CPhoneLink& link = TheLink();
    const std::string phonePath = JoinPhonePath(folder, entry.name);
    if (entry.folder) {
        std::vector<CPhoneFileEntry> entries;
        if (!link.SetFolder(phonePath, false) || !link.ListFolder(entries)) {
            Say("cannot list the phone folder", phonePath);
            ++tally.failed;
            return false;
        }
        for (const CPhoneFileEntry& child : entries)
            if (!DeletePhoneEntry(phonePath, child, tally)) return false;
    }
    if (!link.SetFolder(folder.empty() ? "/" : folder, false) || !link.DeletePhoneFile(entry.name)) {
        Say("cannot delete", phonePath);
        ++tally.failed;
        return false;
    }
    // Counts a folder or a file depending on the entry, only after the phone accepted the delete.
    ++(entry.folder ? tally.folders : tally.files);
    return true;
}
