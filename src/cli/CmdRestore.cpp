/*
 * Runs the restore command in two phases on one CRestore. Plan checks the backup folder against
 * its manifest and counts what would change, then Apply carries it out. The plan is always printed
 * before Apply in text mode, and --dry-run stops after printing it. The argument parsing decides
 * which parts run and where contacts go, and passes both to CRestore in a RestoreParts.
 */
#include <cstdio>

#include "backup/Json.h"
#include "backup/Restore.h"
#include "cli/CliTransferQuestions.h"
#include "cli/Commands.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli restore DIR [--contacts] [--messages] [--files] [--to phone|local|both]\n"
    "                              [--dry-run]\n"
    "\n"
    "Puts a backup folder (made by `calyxa-cli backup` or the program's 备份) back, after checking\n"
    "it against its manifest. Without a part named, every part goes back.\n"
    "  --contacts  onto the phone (--to phone, the default): a card of the same phone updates its\n"
    "              record by LUID, any other card is added; cards the phone holds are left alone.\n"
    "              --to local adds them to the desktop program's phonebook (pb.dat), --to both\n"
    "              to both.\n"
    "  --messages  into the desktop program's message archive (sms.dat); a message the archive\n"
    "              holds already is not added again.\n"
    "  --files     into the phone's folders: missing files, and files of another size.\n"
    "What will change is shown first; --dry-run stops there.\n";

// Prints one line per chosen part and destination; counts for parts that were not chosen are left
// out.
void PrintPlan(const RestoreParts& parts, const RestorePlan& p)
{
    if (parts.contacts && parts.contactsToPhone)
        std::printf("contacts to the phone: %zu to add, %zu to update, %zu there already%s\n", p.phoneAdd,
                    p.phoneUpdate, p.phoneSame, p.samePhone ? "" : " (the backup is of another phone)");
    if (parts.contacts && parts.contactsToLocal)
        std::printf("contacts to the local phonebook: %zu to add, %zu there already\n", p.localAdd, p.localSame);
    if (parts.messages)
        std::printf("messages to the archive: %zu to add, %zu there already\n", p.messagesAdd, p.messagesPresent);
    if (parts.files)
        std::printf("files to the phone: %zu to add, %zu to replace, %zu there already\n", p.filesAdd, p.filesReplace,
                    p.filesSame);
}

// Prints every count whatever parts were chosen; the size_t counts are cast for JsonWriter's
// Number.
void PrintPlanJson(const RestorePlan& p)
{
    auto n = [](size_t v) { return static_cast<long long>(v); };
    JsonWriter j;
    j.BeginObject().Key("samePhone").Bool(p.samePhone);
    j.Key("phoneAdd").Number(n(p.phoneAdd)).Key("phoneUpdate").Number(n(p.phoneUpdate)).Key("phoneSame").Number(n(p.phoneSame));
    j.Key("localAdd").Number(n(p.localAdd)).Key("localSame").Number(n(p.localSame));
    j.Key("messagesAdd").Number(n(p.messagesAdd)).Key("messagesPresent").Number(n(p.messagesPresent));
    j.Key("filesAdd").Number(n(p.filesAdd)).Key("filesReplace").Number(n(p.filesReplace)).Key("filesSame").Number(n(p.filesSame));
    j.EndObject();
    std::printf("%s\n", j.Result().c_str());
}

// Only NotABackup names the offending file from BadName; every other error gets one generic line.
int Failed(RestoreError error, const CRestore& restore)
{
    if (error == RestoreError::NotABackup)
        std::fprintf(stderr, "calyxa-cli: not a whole backup folder (%s does not match its manifest)\n",
                     restore.BadName().c_str());
    else
        std::fprintf(stderr, "calyxa-cli: the restore failed\n");
    return kExitFailure;
}
} // namespace

int RunRestore(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    std::string dir, to;
    RestoreParts parts;
    bool dryRun = false;
    for (size_t i = 0; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--contacts") parts.contacts = true;
        else if (a == "--messages") parts.messages = true;
        else if (a == "--files") parts.files = true;
        else if (a == "--dry-run") dryRun = true;
        else if (a == "--to" && i + 1 < context.args.size()) to = context.args[++i];
        else if (dir.empty() && !a.empty() && a[0] != '-') dir = a;
        else return UsageError("restore: unexpected argument " + a, kHelp);
    }
    if (dir.empty()) return UsageError("restore: DIR is missing", kHelp);
    if (!to.empty() && to != "phone" && to != "local" && to != "both")
        return UsageError("restore: --to takes phone, local or both", kHelp);
    // Naming no part selects all three.
    if (!parts.contacts && !parts.messages && !parts.files) parts.contacts = parts.messages = parts.files = true;
    // Contacts go to the phone unless --to local is given; for example, --to local makes
    // contactsToPhone false and contactsToLocal true, while --to both sets both.
    parts.contactsToPhone = to.empty() || to == "phone" || to == "both";
    parts.contactsToLocal = to == "local" || to == "both";

    // No file is replaced after a failure; why a step failed is printed.
    CliTransferQuestions questions(false);
    CRestore restore(context.Phone(), dir, parts, questions);
    RestorePlan plan;
    RestoreError error = restore.Plan(plan);
    if (error != RestoreError::None) return Failed(error, restore);
    // In JSON mode the plan is printed here only on a dry run, and otherwise after Apply, so the
    // output is always exactly one JSON object.
    if (context.json && dryRun) PrintPlanJson(plan);
    else if (!context.json) PrintPlan(parts, plan);
    if (dryRun) return kExitOk;
    // Apply runs only after Plan has succeeded, and its error goes through the same Failed
    // reporting.
    if ((error = restore.Apply()) != RestoreError::None) return Failed(error, restore);
    if (context.json) PrintPlanJson(plan);
    else std::printf("restored from %s\n", dir.c_str());
    return kExitOk;
}
