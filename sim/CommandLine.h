#pragma once
// The command line of calyxa-phonesim.
#include <cstdint>
#include <string>

#include "host/EmulatedIrda.h"
#include "sim/PhoneOptions.h"

namespace sim {

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string stateFolder;
    std::string linkPath;
    bool irda = false;
    uint32_t irdaId = 0;
    PhoneOptions options;
};

// False with a reason for an unknown option, a missing or malformed value, or no --state.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string CommandLineHelp();

} // namespace sim
