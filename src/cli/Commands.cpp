#include "cli/Commands.h"

#include <cstdio>

#include "link/EnsureConnected.h"

namespace {
const CliCommand kCommands[] = {
    {"info", "identity, battery, signal, clock, store levels and battery details", RunInfo},
};
} // namespace

const CliCommand* Commands(size_t& count)
{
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
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(help.c_str(), stdout);
            return true;
        }
    return false;
}

bool ConnectPhone() { return EnsureConnected(); }
