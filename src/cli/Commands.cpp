/*
 * Holds the table of top-level commands and the small helpers that the command files share. Usage
 * errors go to stderr followed by the help text and return kExitUsage, help goes to stdout, and
 * link errors are printed through the error's own UserText before returning kExitFailure.
 */
#include "cli/Commands.h"

#include <cstdio>

#include "link/PhoneSession.h"

namespace {
const CliCommand kCommands[] = {
    {"devices", "the serial devices and the paired phones this computer can reach", RunDevices},
    {"info", "identity, battery, signal, clock, store levels and battery details", RunInfo},
    {"clock", "set the phone's clock from a time server or this computer", RunClock},
    {"contacts", "export and import the phonebook (vCard 3.0, CSV)", RunContacts},
    {"sms", "list, export (SMS Backup & Restore XML, CSV) and send short messages", RunSms},
    {"files", "list, fetch, store and delete the phone's files and folders", RunFiles},
    {"ebook", "make the phone's e-book from a text file, and upload it", RunEbook},
    {"backup", "everything into a new dated folder: contacts, messages, notes, calendar, files", RunBackup},
    {"restore", "put a backup folder back: contacts, messages to the archive, files", RunRestore},
    {"calendar", "export the phone's calendar entries and tasks as iCalendar 2.0", RunCalendar},
};
} // namespace

const CliCommand* Commands(size_t& count)
{
    // The count is derived from the array itself, so adding a row to kCommands needs no other
    // change here.
    count = sizeof kCommands / sizeof kCommands[0];
    return kCommands;
}

int UsageError(const std::string& message, const std::string& help)
{
    std::fprintf(stderr, "calyxa-cli: %s\n%s", message.c_str(), help.c_str());
    return kExitUsage;
}

bool WantsHelp(const std::vector<std::string>& args, const std::string& help)
{
    // A help flag in any position counts, so "sms send --help" prints help without checking the
    // rest.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(help.c_str(), stdout);
            return true;
        }
    return false;
}

// Returns only whether EnsureConnected succeeded; callers treat false as already reported and
// print nothing more.
bool ConnectPhone(const CliContext& context) { return context.Phone().EnsureConnected(); }

int ExitWithError(const LinkError& error, const std::string& failure)
{
    PrintError(error.UserText(failure));
    return kExitFailure;
}
