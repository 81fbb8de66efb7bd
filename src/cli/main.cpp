// calyxa-cli: the phone from the command line, over the same core, profile and data folder as the
// desktop program.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "shell/DataFolder.h"
#include "link/PhoneSession.h"

#ifndef CALYXA_VERSION
// Used when the build does not define the version.
#define CALYXA_VERSION "0"
#endif

namespace {

std::string Usage()
{
    std::string text = "usage: calyxa-cli [--port COMn|DEVICE|bluetooth:ADDRESS|irda] [--json] [--verbose] COMMAND [ARGS...]\n"
                       "\n"
                       "Commands (COMMAND --help for each):\n";
    size_t count = 0;
    const CliCommand* commands = Commands(count);
    for (size_t i = 0; i < count; ++i) {
        std::string name = commands[i].name;
        // Pads each name to 10 characters so the summaries line up. A longer name is cut to 10.
        name.resize(10, ' ');
        text += "  " + name + commands[i].summary + "\n";
    }
    text += "\n"
            "  --port P     the phone's port for this run: COM3..COM10 (mapped by the profile section\n"
            "               Ports), a device path such as /dev/ttyUSB0, bluetooth:ADDRESS of a paired\n"
            "               phone (calyxa-cli devices lists them), or irda\n"
            "  --json       machine-readable output where a command prints data\n"
            "  --verbose    show what the program is doing\n"
            "  --version    the version\n"
            "\n"
            "Exit status: 0 success, 1 a failure the phone or a file caused, 2 a usage error.\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // argv[0] is left out, so words[0] is the command name.
    const CliOptions options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) return UsageError(options.error, Usage());
    if (options.version) {
        std::printf("calyxa-cli %s\n", CALYXA_VERSION);
        return kExitOk;
    }
    if (options.help || options.words.empty()) {
        // An explicit --help goes to standard output with success. A missing command goes to
        // standard error as a usage error.
        std::fputs(Usage().c_str(), options.help ? stdout : stderr);
        return options.help ? kExitOk : kExitUsage;
    }

    size_t count = 0;
    const CliCommand* commands = Commands(count);
    const CliCommand* command = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (options.words[0] == commands[i].name) command = &commands[i];
    if (!command) return UsageError("unknown command " + options.words[0], Usage());

    CliHost host(options.profile.empty() ? DefaultProfilePath() : options.profile, options.documents);
    if (!host.LoadProfile()) {
        std::fprintf(stderr, "calyxa-cli: cannot read the profile\n");
        return kExitFailure;
    }
    if (!options.port.empty()) {
        std::vector<ProfileOverride> overrides;
        if (!PortOverrides(options.port, overrides))
            return UsageError("--port takes COM3..COM10, an absolute device path, bluetooth:ADDRESS or irda", Usage());
        // Applied after the profile is loaded, so the --port values replace the profile's own
        // entries.
        for (const ProfileOverride& o : overrides) host.Override(o.key.section, o.key.entry, o.value);
    }
    host.SetVerbose(options.verbose);
    // The host is installed before the data-folder check, and cleared on the early return so no
    // pointer to this local object remains after main returns.
    SetHost(&host);
    // The desktop program's check: without a documents folder there is nowhere to keep the data.
    if (!GetDataFolder(std::string(), false)) {
        PrintError(kNoDataFolderText);
        std::fprintf(stderr, "calyxa-cli: there is no documents folder (--documents names one)\n");
        SetHost(nullptr);
        return kExitFailure;
    }
    // Installed only now, so a Ctrl+C during startup still ends the process the default way.
    InstallInterruptHandler();

    CPhoneSession session;
    CliContext context;
    context.session = &session;
    context.args.assign(options.words.begin() + 1, options.words.end());
    context.json = options.json;
    context.host = &host;
    const int status = command->run(context);
    // A connection the command left open is closed, and standard output is flushed before the
    // status is returned.
    if (session.IsConnected()) session.Disconnect();
    std::fflush(stdout);
    return status;
}
