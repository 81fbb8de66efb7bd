#pragma once
// The global options of calyxa-cli, taken from anywhere on the command line, and the command words.
#include <string>
#include <vector>

#include "host/Settings.h"

struct CliOptions {
    std::vector<std::string> words; // the command and its own arguments, options of its own included
    std::string port;               // --port COMn | DEVICE | bluetooth:ADDRESS | irda
    std::string profile;            // --profile FILE (tests; default: the desktop program's profile)
    std::string documents;          // --documents DIR (tests; default: the XDG documents folder)
    bool json = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::string error; // a usage error
};

CliOptions ParseCliOptions(const std::vector<std::string>& args);

// The profile values that --port stands for. False for a port that is none of COM3..COM10, an
// absolute device path, or "irda".
struct ProfileOverride {
    ProfileKey key;
    std::string value;
};
bool PortOverrides(const std::string& port, std::vector<ProfileOverride>& out);
