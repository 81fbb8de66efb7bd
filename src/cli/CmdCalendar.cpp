/*
 * Exports the phone's calendar. It reads the whole calendar store as vCalendar text and writes
 * that text to a .vcs file beside FILE. It then writes the parsed entries to FILE as iCalendar and
 * reports how many events and tasks there were.
 */
#include <cstdio>

#include "backup/Backup.h"
#include "backup/ICalendar.h"
#include "backup/OutputFile.h"
#include "backup/VCalendar.h"
#include "cli/Commands.h"
#include "link/IrmcAccess.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli calendar export FILE\n"
    "\n"
    "Writes the phone's calendar entries and tasks to FILE as iCalendar 2.0, the form Thunderbird,\n"
    "GNOME Calendar and Google Calendar import: the phone's local times stay local (floating), UTC\n"
    "times stay UTC, whole days are all-day entries, alarms and recurrence are kept. The phone's own\n"
    "vCalendar 1.0 text is written beside it, with the name ending in .vcs.\n";

std::string VcsName(const std::string& file)
{
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    // A dot counts as an extension only after the last slash and not right after it. So "a.b/c"
    // gives "a.b/c.vcs", and "dir/.ics" gives "dir/.ics.vcs".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string vcs = (hasExtension ? file.substr(0, dot) : file) + ".vcs";
    // A FILE already ending in .vcs would name the same file, so ".vcs" is added again, and
    // "cal.vcs" gives "cal.vcs.vcs".
    return vcs == file ? file + ".vcs" : vcs;
}
} // namespace

int RunCalendar(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.size() != 2 || context.args[0] != "export" || context.args[1].empty() ||
        context.args[1][0] == '-')
        return UsageError("calendar: export FILE", kHelp);
    const std::string file = context.args[1];
    if (!ConnectPhone(context)) return kExitFailure;
    std::string vcs;
    if (!ReadWholeStore(context.Phone().Link(), kIrmcCalendar, vcs)) {
        std::fprintf(stderr, "calyxa-cli: cannot read the phone's calendar\n");
        return kExitFailure;
    }
    const std::vector<CalendarEntry> entries = ParseVCalendar(vcs);
    // The .vcs text is written first; if that fails, FILE is not written.
    if (!WriteOutputFile(VcsName(file), vcs) || !WriteOutputFile(file, WriteICalendar(entries, UtcStampNow())))
        return kExitFailure;
    size_t tasks = 0;
    for (const CalendarEntry& e : entries) tasks += e.todo ? 1 : 0;
    if (context.json)
        std::printf("{\"events\":%zu,\"tasks\":%zu}\n", entries.size() - tasks, tasks);
    else
        std::printf("%zu calendar entries and %zu tasks written to %s\n", entries.size() - tasks, tasks, file.c_str());
    return kExitOk;
}
