/*
 * Carries out the contacts command. export reads the phone's or the local phonebook and writes
 * vCard 3.0 or CSV. import reads a vCard or CSV file into the local phonebook, or sends it card by
 * card to the phone. sync pairs the two phonebooks' differing records and copies the chosen sides.
 * Each action parses its own arguments after the action word; usage faults go through UsageError
 * and other failures print their text and answer kExitFailure.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

#include "cli/Commands.h"
#include "backup/ContactFiles.h"
#include "backup/OutputFile.h"
#include "contacts/ContactRecord.h"
#include "contacts/PhonebookKind.h"
#include "contacts/SyncTexts.h"
#include "contacts/VCard.h"
#include "host/CodePage.h"
#include "contacts/RecordFile.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "link/IrmcAccess.h"
#include "shell/DataFolder.h"
#include "host/FileSystemPath.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli contacts export FILE [--from phone|local] [--format vcard|csv]\n"
    "       calyxa-cli contacts import FILE [--to local|phone]\n"
    "       calyxa-cli contacts sync --check|--to-phone|--to-local\n"
    "\n"
    "export writes the phone's phonebook (or the local one of the desktop program, pb.dat) to FILE:\n"
    "vCard 3.0 in UTF-8, one file, as today's phones and address books import it, or the CSV of the\n"
    "phonebook page (GB18030). The format follows --format, else the name (.csv), else vCard.\n"
    "import reads vCard 2.1/3.0 (UTF-8, UTF-7, quoted-printable, folded lines) or the phonebook\n"
    "page's CSV into the local phonebook (cards equal to one there are skipped) or onto the phone.\n"
    "sync compares the local phonebook with the phone's by name, as the phonebook page does: --check\n"
    "lists the differences, --to-phone copies every local side of them to the phone, --to-local\n"
    "every phone side to the local phonebook (nothing is deleted on either side).\n";

// Reads the whole file as bytes; after opening, only a stream fault (badbit) counts as a failure,
// and reaching the end does not.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Only s is lowered, so end must be given in lower case; "X.CSV" then matches ".csv".
bool EndsWith(const std::string& s, const std::string& end)
{
    if (s.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i]) return false;
    return true;
}
} // namespace

namespace {
int Export(CliContext& context)
{
    std::string file, from = "phone", format;
    // The first argument not starting with '-' is FILE; a second one, or an option without a
    // value, is refused.
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--from" && i + 1 < context.args.size()) from = context.args[++i];
        else if (a == "--format" && i + 1 < context.args.size()) format = context.args[++i];
        else if (file.empty() && (a.empty() || a[0] != '-')) file = a;
        else return UsageError("contacts export: unexpected argument " + a, kHelp);
    }
    if (file.empty()) return UsageError("contacts export: FILE is missing", kHelp);
    if (from != "phone" && from != "local") return UsageError("contacts export: --from takes phone or local", kHelp);
    // Without --format, a name ending in .csv in any case picks CSV, and every other name gets
    // vCard.
    if (format.empty()) format = EndsWith(file, ".csv") ? "csv" : "vcard";
    if (format != "vcard" && format != "csv") return UsageError("contacts export: --format takes vcard or csv", kHelp);

    CardList cards;
    // The failure text names the store that failed to read, and an empty text prints nothing.
    if (LinkResult<void> read = from == "phone" ? ReadPhoneContacts(context.Phone(), cards) : ReadLocalContacts(cards); !read) {
        const std::string said =
            ContactStoreText(from == "phone" ? ContactStoreStep::kReadPhone : ContactStoreStep::kReadLocal, read.error());
        if (!said.empty()) PrintError(said);
        return kExitFailure;
    }
    if (!WriteOutputFile(file, format == "csv" ? WriteContactCsv(cards) : WriteVCard3(cards))) return kExitFailure;
    if (context.json) std::printf("{\"contacts\":%zu}\n", cards.size());
    else std::printf("%zu contacts written to %s\n", cards.size(), file.c_str());
    return kExitOk;
}

int Import(CliContext& context)
{
    std::string file, to = "local";
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--to" && i + 1 < context.args.size()) to = context.args[++i];
        else if (file.empty() && (a.empty() || a[0] != '-')) file = a;
        else return UsageError("contacts import: unexpected argument " + a, kHelp);
    }
    if (file.empty()) return UsageError("contacts import: FILE is missing", kHelp);
    if (to != "phone" && to != "local") return UsageError("contacts import: --to takes local or phone", kHelp);

    std::string text;
    if (!ReadFile(file, text)) {
        std::fprintf(stderr, "calyxa-cli: cannot read %s\n", file.c_str());
        return kExitFailure;
    }
    CardList cards;
    // Text holding BEGIN:VCARD in all upper or all lower case is read as vCards, and anything else
    // must parse as CSV; a mixed case such as "Begin:VCard" goes to CSV.
    if (text.find("BEGIN:VCARD") != std::string::npos || text.find("begin:vcard") != std::string::npos) {
        ReadVCards(text, cards);
    } else if (!ReadContactCsv(text, cards)) {
        PrintError("导入失败：指定的CSV文件中没有有效字段。");
        return kExitFailure;
    }

    size_t added = 0;
    if (to == "local") {
        LinkResult<size_t> stored = AddLocalContacts(cards);
        if (!stored) {
            PrintError(ContactStoreText(ContactStoreStep::kAddLocal, stored.error()));
            return kExitFailure;
        }
        added = *stored;
    } else {
        if (!ConnectPhone(context)) return kExitFailure;
        CPhoneLink& link = context.Phone().Link();
        uint32_t counter = 0;
        // Opening the sync channel and reading the phonebook's change counter must both succeed
        // before the first card is sent. The counter then goes with each CreateRecord.
        bool ok = link.OpenObex(kObexIrmcSync) && ReadChangeCounter(link, kIrmcPhonebook, counter);
        // Stops at the first card that fails, so added counts only the cards before it; the
        // channel is closed either way.
        for (size_t i = 0; ok && i < cards.size(); ++i) {
            // Each card's text is sent as raw bytes with its byte length.
            const std::string card = cards[i]->ToText();
            ok = CreateRecord(link, kIrmcPhonebook, reinterpret_cast<const uint8_t*>(card.data()),
                              static_cast<uint32_t>(card.size()), counter);
            if (ok) ++added;
        }
        link.CloseObex();
        if (!ok) {
            PrintError("导入时碰到错误！");
            std::fprintf(stderr, "calyxa-cli: %zu of %zu contacts reached the phone\n", added, cards.size());
            return kExitFailure;
        }
    }
    if (context.json) std::printf("{\"read\":%zu,\"added\":%zu}\n", cards.size(), added);
    else std::printf("%zu contacts read, %zu added to the %s phonebook\n", cards.size(), added, to.c_str());
    return kExitOk;
}
// Names a pair's side: no phone record means local only, no local record means phone only, and
// both mean they differ.
const char* PairState(const SyncPair& pair)
{
    if (!pair.phone) return "only local";
    if (!pair.local) return "only on the phone";
    return "differs";
}

std::string PairName(const SyncPair& pair)
{
    // The local record is preferred for the name, and a record that is not a vCard gives an empty
    // name.
    const CVObject* object = pair.local ? pair.local : pair.phone.get();
    const auto* card = dynamic_cast<const CVCard*>(object);
    return card ? ShownText(card->Name) : std::string(); // a plain output line
}

// The check's notices on standard error; the reading steps with --verbose.
class CliSyncObserver : public SyncObserver {
public:
    void FirstRead() override { PrintError("这可能是第一次进行通讯录同步，需要比较长的时间。"); }
    void Fetching(int number, int total) override
    {
        TheHost().SetStatusText("读取通讯录(第" + std::to_string(number) + "/" + std::to_string(total) + "条)...");
    }
};

int SyncFailed(const SyncError& error, const std::string& failure)
{
    PrintError(SyncFailureText(error, failure));
    return kExitFailure;
}

int Sync(CliContext& context)
{
    std::string mode;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        // A second mode, or any other argument, is a usage error.
        if ((a == "--check" || a == "--to-phone" || a == "--to-local") && mode.empty()) mode = a;
        else return UsageError("contacts sync: one of --check, --to-phone, --to-local", kHelp);
    }
    if (mode.empty()) return UsageError("contacts sync: one of --check, --to-phone, --to-local", kHelp);

    if (!ConnectPhone(context)) return kExitFailure;
    CSyncService service(context.Phone().Link(), PhonebookStoreKind());
    // The local phonebook is read before the phone's, and a failure of either ends the run with
    // its own text.
    SyncResult<ObjectList> local = service.ReadLocal();
    if (!local) return SyncFailed(local.error(), "读取本地通讯录失败。");
    CliSyncObserver observer;
    SyncResult<ObjectList> phone = service.ReadPhone(observer);
    if (!phone) return SyncFailed(phone.error(), "检查同步状态失败。");
    // Compare gets the local records as plain pointers, which local still owns, and takes over the
    // phone records.
    std::vector<CVObject*> localObjects;
    for (const auto& object : *local) localObjects.push_back(object.get());
    const std::vector<std::unique_ptr<SyncPair>> pairs = CSyncService::Compare(localObjects, std::move(*phone));
    // No pairs means no differences, so it prints a notice and succeeds.
    if (pairs.empty()) {
        PrintError("没有需要同步的通讯录。");
        std::printf("the local phonebook and the phone's are in step\n");
        return kExitOk;
    }

    std::vector<SyncPair*> chosen;
    for (const auto& pair : pairs) {
        if (mode == "--check") std::printf("%-18s %s\n", PairState(*pair), PairName(*pair).c_str());
        else if (mode == "--to-phone" ? pair->local != nullptr : pair->phone != nullptr) chosen.push_back(pair.get());
    }
    if (mode == "--check") return kExitOk;
    const char* where = mode == "--to-phone" ? "to the phone" : "to the local phonebook";
    if (chosen.empty()) {
        std::printf("nothing to copy %s\n", where);
        return kExitOk;
    }
    // the command itself is the confirmation
    const SyncResult<void> copied =
        mode == "--to-phone" ? service.CopyToPhone(chosen, observer, [](SyncPair&) {})
                             : service.CopyToLocal(chosen, observer, [](SyncPair&, std::unique_ptr<CVObject>) {});
    if (!copied) return SyncFailed(copied.error(), "同步记录失败。");
    // The count printed is the number of pairs chosen.
    std::printf("%zu contacts copied %s\n", chosen.size(), where);
    return kExitOk;
}
} // namespace

int RunContacts(CliContext& context)
{
    // Help is checked across all arguments before the action word, so both "contacts --help" and
    // "contacts export --help" print it.
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.empty()) return UsageError("contacts: expected export or import", kHelp);
    if (context.args[0] == "export") return Export(context);
    if (context.args[0] == "import") return Import(context);
    if (context.args[0] == "sync") return Sync(context);
    return UsageError("contacts: unknown action " + context.args[0], kHelp);
}
