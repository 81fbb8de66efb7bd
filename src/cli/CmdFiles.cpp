#include <cstdio>
#include <sys/stat.h>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/PhoneFolders.h"
#include "cli/SafeName.h"
#include "host/CodePage.h"
#include "link/EnsureConnected.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli files ls [PHONE-PATH]\n"
    "       calyxa-cli files get PHONE-PATH [LOCAL]\n"
    "       calyxa-cli files put PHONE-FOLDER LOCAL...\n"
    "       calyxa-cli files rm PHONE-PATH...\n"
    "\n"
    "The phone's files over OBEX folder browsing; paths such as /Pictures/a.jpg. get fetches a file\n"
    "or a whole folder (to LOCAL, an existing folder to hold it, or its own name here); put stores\n"
    "local files or whole folders in the phone folder (made when missing); rm deletes files and\n"
    "folders with everything in them. Names the phone lists that could leave the local folder\n"
    "(\"/\", \"..\", control characters) are skipped. Ctrl+C aborts the object being sent.\n";

std::string U(const std::string& core)
{
    const std::string u = GbkToUtf8(core);
    return u.empty() ? core : u;
}

bool ParsePath(const std::string& utf8, PhonePath& path)
{
    std::string core = Utf8ToGbk(utf8);
    if (core.empty()) core = utf8;
    return SplitPhonePath(core, path);
}

// OBEX folder browsing for the command's life.
class ObexSession {
public:
    ObexSession() : m_open(ConnectPhone() && TheLink().OpenObex(kObexFolderBrowsing))
    {
        if (!m_open && TheLink().IsConnected()) std::fprintf(stderr, "calyxa-cli: the phone refused file access\n");
    }
    ~ObexSession()
    {
        if (m_open) TheLink().CloseObex();
    }
    bool Open() const { return m_open; }

private:
    bool m_open;
};

int Report(const TransferTally& t, bool json, bool ok, const char* verb)
{
    if (json) {
        JsonWriter j;
        j.BeginObject().Key("files").Number(static_cast<long long>(t.files));
        j.Key("folders").Number(static_cast<long long>(t.folders)).Key("bytes").Number(static_cast<long long>(t.bytes));
        j.Key("failed").Number(static_cast<long long>(t.failed)).Key("skipped").Number(static_cast<long long>(t.skipped));
        j.EndObject();
        std::printf("%s\n", j.Result().c_str());
    } else {
        std::printf("%zu files %s (%llu bytes), %zu folders", t.files, verb, static_cast<unsigned long long>(t.bytes),
                    t.folders);
        if (t.failed || t.skipped) std::printf(", %zu failed, %zu skipped", t.failed, t.skipped);
        std::printf("\n");
    }
    return ok && t.failed == 0 && t.skipped == 0 ? kExitOk : kExitFailure;
}

int List(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.size() > 1) return UsageError("files ls: one PHONE-PATH at most", kHelp);
    PhonePath path;
    if (!ParsePath(rest.empty() ? "/" : rest[0], path)) return UsageError("files ls: bad phone path", kHelp);
    ObexSession session;
    if (!session.Open()) return kExitFailure;
    const std::string folder = path.name.empty() ? std::string("/") : path.folder + "/" + path.name;
    std::vector<CPhoneFileEntry> entries;
    if (!TheLink().SetFolder(folder, false) || !TheLink().ListFolder(entries)) {
        std::fprintf(stderr, "calyxa-cli: cannot list the phone folder %s\n", U(folder).c_str());
        return kExitFailure;
    }
    if (context.json) {
        JsonWriter j;
        j.BeginArray();
        for (const CPhoneFileEntry& e : entries)
            j.BeginObject().Key("name").Text(U(e.name)).Key("folder").Bool(e.folder != 0).Key("size").Number(e.size).EndObject();
        j.EndArray();
        std::printf("%s\n", j.Result().c_str());
    } else {
        for (const CPhoneFileEntry& e : entries)
            std::printf("%s %10d  %s\n", e.folder ? "d" : "-", e.size, U(e.name).c_str());
    }
    return kExitOk;
}

int Get(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.empty() || rest.size() > 2) return UsageError("files get: PHONE-PATH [LOCAL]", kHelp);
    PhonePath path;
    if (!ParsePath(rest[0], path)) return UsageError("files get: bad phone path", kHelp);
    ObexSession session;
    if (!session.Open()) return kExitFailure;
    CPhoneFileEntry entry;
    if (!FindPhoneEntry(path, entry)) {
        std::fprintf(stderr, "calyxa-cli: the phone has no %s\n", rest[0].c_str());
        return kExitFailure;
    }
    const std::string own = path.name.empty() ? std::string("phone") : U(path.name);
    if (!IsSafeLocalName(own)) {
        std::fprintf(stderr, "calyxa-cli: %s cannot be a local file name\n", rest[0].c_str());
        return kExitFailure;
    }
    std::string local = rest.size() == 2 ? rest[1] : own;
    struct stat st;
    if (rest.size() == 2 && ::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !entry.folder)
        local += "/" + own;
    TransferTally tally;
    const bool ok = GetPhoneEntry(path.folder, entry, local, tally);
    return Report(tally, context.json, ok, "fetched");
}

int Put(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.size() < 2) return UsageError("files put: PHONE-FOLDER LOCAL...", kHelp);
    PhonePath path;
    if (!ParsePath(rest[0], path)) return UsageError("files put: bad phone path", kHelp);
    const std::string folder = path.name.empty() ? std::string() : path.folder + "/" + path.name;
    ObexSession session;
    if (!session.Open()) return kExitFailure;
    TransferTally tally;
    bool ok = true;
    for (size_t i = 1; i < rest.size() && ok; ++i) ok = PutLocalEntry(folder, rest[i], tally);
    return Report(tally, context.json, ok, "stored");
}

int Remove(CliContext& context, const std::vector<std::string>& rest)
{
    if (rest.empty()) return UsageError("files rm: PHONE-PATH...", kHelp);
    std::vector<PhonePath> paths;
    for (const std::string& r : rest) {
        PhonePath path;
        if (!ParsePath(r, path) || path.name.empty()) return UsageError("files rm: bad phone path " + r, kHelp);
        paths.push_back(path);
    }
    ObexSession session;
    if (!session.Open()) return kExitFailure;
    TransferTally tally;
    bool ok = true;
    for (size_t i = 0; i < paths.size() && ok; ++i) {
        CPhoneFileEntry entry;
        if (!FindPhoneEntry(paths[i], entry)) {
            std::fprintf(stderr, "calyxa-cli: the phone has no %s\n", rest[i].c_str());
            return kExitFailure;
        }
        ok = DeletePhoneEntry(paths[i].folder, entry, tally);
    }
    return Report(tally, context.json, ok, "deleted");
}
} // namespace

int RunFiles(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.empty()) return UsageError("files: expected ls, get, put or rm", kHelp);
    const std::vector<std::string> rest(context.args.begin() + 1, context.args.end());
    for (const std::string& r : rest)
        if (r.size() > 1 && r[0] == '-') return UsageError("files: unexpected option " + r, kHelp);
    const std::string& action = context.args[0];
    if (action == "ls") return List(context, rest);
    if (action == "get") return Get(context, rest);
    if (action == "put") return Put(context, rest);
    if (action == "rm") return Remove(context, rest);
    return UsageError("files: unknown action " + action, kHelp);
}
