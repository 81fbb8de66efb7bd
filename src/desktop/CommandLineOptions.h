#pragma once
// What "calyxa" accepts on its command line: --demo, --help, --version. Anything else (file
// arguments from the desktop entry's %F, Qt's own -platform, -style ...) is left to Qt and ignored.
#include <string>
#include <vector>

struct CCommandLineOptions {
    bool demo = false;
    bool help = false;
    bool version = false;
};

CCommandLineOptions ParseCommandLineOptions(const std::vector<std::string>& args);
std::string CommandLineUsage();
std::string VersionText();
