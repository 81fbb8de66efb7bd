/*
 * Runs the backup command. It checks for a single DIR argument and hands the phone session, a step
 * callback and the question answers to MakeBackup. It then turns the result's error into messages
 * and a failure status, or prints the counts as text or JSON.
 */
#include <cstdio>

#include "backup/Backup.h"
#include "backup/Json.h"
#include "cli/CliTransferQuestions.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "host/Host.h"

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
    "  calendar.ics           the calendar entries and tasks as iCalendar 2.0\n"
    "  files/                 the phone's files, mirrored\n"
    "  MANIFEST.sha256        the SHA-256 sum of every file (sha256sum -c MANIFEST.sha256)\n"
    "The folder gets its name only when everything is in it and read back against the manifest;\n"
    "a failed backup leaves nothing. `calyxa-cli restore` puts such a folder back.\n";
} // namespace

int RunBackup(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    // A lone "-" passes as a folder name, but any longer argument starting with '-' is taken for
    // an option and refused.
    if (context.args.size() != 1 || (context.args[0].size() > 1 && context.args[0][0] == '-'))
        return UsageError("backup: DIR is needed, and nothing else", kHelp);

    // With skipFailed false, the first failed file aborts the transfer rather than being skipped.
    CliTransferQuestions questions(false);
    const BackupResult result = MakeBackup(
        context.Phone(), context.args[0],
        [](const std::string& step) {
            if (Interrupted()) {
                std::fprintf(stderr, "calyxa-cli: interrupted\n");
                return false;
            }
            TheHost().SetStatusText(step); // shown with --verbose
            return true;
        },
        questions);
    switch (result.error) {
    case BackupError::None: break;
    case BackupError::Folder:
        std::fprintf(stderr, "calyxa-cli: cannot make the folder %s\n", result.failed.c_str());
        return kExitFailure;
    case BackupError::Phone:
        std::fprintf(stderr, "calyxa-cli: cannot read the phone's %s\n", result.failed.c_str());
        // A phone error prints its own line and then, like every error other than Folder, the
        // common closing line.
        [[fallthrough]];
    default:
        // A write error adds its reason after a colon when there is one, as in "cannot write X:
        // reason".
        if (result.error == BackupError::Write)
            std::fprintf(stderr, "calyxa-cli: cannot write %s%s%s\n", result.failed.c_str(), result.reason.empty() ? "" : ": ",
                         result.reason.c_str());
        std::fprintf(stderr, "calyxa-cli: the backup failed; nothing was kept\n");
        return kExitFailure;
    }
    const BackupCounts& c = result.counts;
    if (context.json) {
        JsonWriter j;
        j.BeginObject().Key("folder").Text(result.folder);
        // The counts are size_t, and each is cast to the long long the JSON writer takes.
        j.Key("contacts").Number(static_cast<long long>(c.contacts)).Key("messages").Number(static_cast<long long>(c.messages));
        j.Key("files").Number(static_cast<long long>(c.files)).Key("events").Number(static_cast<long long>(c.events));
        j.Key("tasks").Number(static_cast<long long>(c.tasks)).EndObject();
        std::printf("%s\n", j.Result().c_str());
    } else {
        std::printf("backup written to %s\n", result.folder.c_str());
        std::printf("%zu contacts, %zu messages, %zu files, %zu calendar entries, %zu tasks\n", c.contacts, c.messages,
                    c.files, c.events, c.tasks);
    }
    return kExitOk;
}
