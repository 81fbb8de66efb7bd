/*
 * Turns the argument list into three flags and supplies the usage and version texts.
 */
#include "desktop/CommandLineOptions.h"

#ifndef CALYXA_VERSION
// Without a version from the build, the version text reads "calyxa 0".
#define CALYXA_VERSION "0"
#endif

CCommandLineOptions ParseCommandLineOptions(const std::vector<std::string>& args)
{
    CCommandLineOptions o;
    bool filesOnly = false;
    for (const std::string& a : args) {
        // Empty arguments, ones without a leading dash, unknown options and everything after "--"
        // are skipped; {"-v", "--", "--demo"} sets only version.
        if (filesOnly || a.empty() || a[0] != '-') continue;
        if (a == "--") filesOnly = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version" || a == "-v") o.version = true;
    }
    return o;
}

std::string CommandLineUsage()
{
    return "usage: calyxa [--demo] [--help] [--version]\n"
           "\n"
           "Manages a Sony Ericsson T610-family phone: identity, battery and signal, clock, phonebook,\n"
           "messages, pictures, ringtones, e-books and the phone's files, over a serial line (cable or\n"
           "Bluetooth) or infrared.\n"
           "\n"
           "  --demo      start with a temporary profile and data folder and the virtual phone\n"
           "              (calyxa-phonesim) as the connection device\n"
           "  --help      this text\n"
           "  --version   the version\n"
           "\n"
           "The connection device is chosen on the information page (信息 -> 连接设备); the profile is\n"
           "~/.config/Orvelle/Calyxa.conf. See calyxa(1).\n";
}

std::string VersionText() { return std::string("calyxa ") + CALYXA_VERSION + "\n"; }
