#include <ctime>
#include <vector>

#include "sim/FolderListing.h"
#include "sim/ObexServices.h"

namespace sim {
namespace {

// "20031120T101500" (local time; a trailing "Z" means universal time) to a time_t, 0 when malformed.
time_t ParseObexTime(const std::string& text)
{
    std::tm tm{};
    if (text.size() < 15 || text[8] != 'T') return 0;
    for (size_t i = 0; i < 15; ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return 0;
    auto num = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
    tm.tm_year = num(0, 4) - 1900;
    tm.tm_mon = num(4, 2) - 1;
    tm.tm_mday = num(6, 2);
    tm.tm_hour = num(9, 2);
    tm.tm_min = num(11, 2);
    tm.tm_sec = num(13, 2);
    tm.tm_isdst = -1;
    return text.size() > 15 && text[15] == 'Z' ? timegm(&tm) : mktime(&tm);
}

// Names a hostile phone lists (UTF-8): each tries to leave the folder it is downloaded into, to hide
// in a terminal, to pass the file system's name limit, or to overwrite a sibling.
struct HostileName {
    std::string name;
    bool folder;
};
const std::vector<HostileName>& HostileNames()
{
    static const std::vector<HostileName> names = {
        {"..", true},
        {".", true},
        {"../escaped.txt", false},
        {"../../escaped-twice.txt", false},
        {"sub/../../escaped-nested.txt", false},
        {"/absolute.txt", false},
        {"..\\escaped-backslash.txt", false},
        {"..", false},
        {"ctl\x01\x1b[2Jname\x7f.txt", false},
        {std::string(296, 'n') + ".txt", false},
        {"Case.txt", false},
        {"case.txt", false},
        {"nested/../..", true},
    };
    return names;
}

bool IsHostileFile(const std::string& name)
{
    for (const HostileName& h : HostileNames())
        if (!h.folder && h.name == name) return true;
    return false;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where a T610 files an object that arrives in its root folder: pictures under "Pictures", sounds
// under "Sounds", themes under "Themes"; anything else stays in the root.
std::string FolderForReceived(const std::string& name)
{
    static const struct {
        const char* extension;
        const char* folder;
    } kKinds[] = {{"jpg", "Pictures"}, {"jpeg", "Pictures"}, {"gif", "Pictures"}, {"bmp", "Pictures"},
                  {"png", "Pictures"}, {"wbmp", "Pictures"}, {"mid", "Sounds"},   {"midi", "Sounds"},
                  {"imy", "Sounds"},   {"amr", "Sounds"},    {"wav", "Sounds"},   {"thm", "Themes"}};
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::string();
    std::string extension;
    for (size_t i = dot + 1; i < name.size(); ++i) extension += Lower(name[i]);
    for (const auto& kind : kKinds)
        if (extension == kind.extension) return kind.folder;
    return std::string();
}

} // namespace

uint8_t BrowseGet(ObexContext& ctx, const std::string& folder, const ObexHeaders& h, std::string& object)
{
    PhoneFileSystem& fs = ctx.state.Files();
    if (h.type == "x-obex/folder-listing") {
        const std::string path = h.name.empty() ? folder : PhoneFileSystem::Join(folder, h.name);
        std::vector<PhoneFileEntry> entries;
        if (!PhoneFileSystem::IsSafePath(path) || !fs.List(path, entries)) return obex::kNotFound;
        if (ctx.options.hostileListing)
            for (const HostileName& h : HostileNames()) entries.push_back({h.name, h.folder, h.folder ? 0u : 8u + h.name.size(), 0});
        object = FolderListing(entries, !path.empty(), ctx.options.listingShape);
        return obex::kSuccess;
    }
    if (h.hasType && !h.type.empty() && !h.hasName) return obex::kNotFound; // capability objects and the like
    if (ctx.options.hostileListing && IsHostileFile(h.name)) {
        object = "hostile " + h.name;
        return obex::kSuccess;
    }
    const std::string path = PhoneFileSystem::Join(folder, h.name);
    if (h.name.empty() || !PhoneFileSystem::IsSafePath(path)) return obex::kBadRequest;
    return fs.ReadFile(path, object) ? obex::kSuccess : obex::kNotFound;
}

uint8_t BrowsePut(ObexContext& ctx, const std::string& folder, const ObexHeaders& h)
{
    PhoneFileSystem& fs = ctx.state.Files();
    if (!PhoneFileSystem::IsSafeName(h.name)) return obex::kBadRequest;
    std::string path = PhoneFileSystem::Join(folder, h.name);
    if (h.hasBody && folder.empty()) {
        const std::string kind = FolderForReceived(h.name);
        if (!kind.empty() && (fs.IsFolder(kind) || fs.MakeFolder(kind))) path = PhoneFileSystem::Join(kind, h.name);
    }
    if (!h.hasBody) {
        // A PUT without a body deletes the object (a folder only when it is empty).
        if (!fs.IsFile(path) && !fs.IsFolder(path)) return obex::kNotFound;
        return fs.Remove(path) ? obex::kSuccess : obex::kForbidden;
    }
    if (fs.IsFolder(path)) return obex::kForbidden;
    if (ctx.options.storageBytes >= 0) {
        std::string old;
        const uint64_t replaced = fs.IsFile(path) && fs.ReadFile(path, old) ? old.size() : 0;
        if (fs.UsedBytes() - replaced + h.body.size() > static_cast<uint64_t>(ctx.options.storageBytes))
            return obex::kDatabaseFull;
    }
    return fs.WriteFile(path, h.body, ParseObexTime(h.time)) ? obex::kSuccess : obex::kForbidden;
}

uint8_t BrowseSetPath(ObexContext& ctx, std::string& folder, uint8_t flags, const ObexHeaders& h)
{
    // Flags: bit 0 back up a level first, bit 1 do not create a missing folder.
    PhoneFileSystem& fs = ctx.state.Files();
    std::string target = folder;
    if (flags & 1) {
        if (target.empty()) return obex::kNotFound;
        const size_t slash = target.rfind('/');
        target = slash == std::string::npos ? "" : target.substr(0, slash);
    }
    if (h.name.empty()) {
        if (!(flags & 1)) target.clear(); // an empty or missing name without backing up: the root
    } else {
        if (!PhoneFileSystem::IsSafeName(h.name)) return obex::kNotFound;
        target = PhoneFileSystem::Join(target, h.name);
        if (!fs.IsFolder(target)) {
            if ((flags & 2) || fs.IsFile(target) || !fs.MakeFolder(target)) return obex::kNotFound;
        }
    }
    folder = target;
    return obex::kSuccess;
}

} // namespace sim
