/*
 * Splits the command line into global options and command words, and turns a --port value into the
 * profile entries that pick the device for this run.
 */
#include "cli/CliOptions.h"

#include <cstdlib>

#include "host/BluetoothAddress.h"
#include "host/Settings.h"

CliOptions ParseCliOptions(const std::vector<std::string>& args)
{
    CliOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value. At the end of the list it sets the error
        // instead, and the check at the bottom of the loop stops parsing.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return;
            }
            v = args[++i];
        };
        if (a == "--port") value(o.port);
        else if (a.rfind("--port=", 0) == 0) o.port = a.substr(7);
        else if (a == "--profile") value(o.profile);
        else if (a == "--documents") value(o.documents);
        else if (a == "--json") o.json = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--version") o.version = true;
        else if ((a == "--help" || a == "-h") && o.words.empty()) o.help = true;
        else o.words.push_back(a);
        if (!o.error.empty()) break;
    }
    return o;
}

bool PortOverrides(const std::string& port, std::vector<ProfileOverride>& out)
{
    out.clear();
    if (port == "irda" || port == "IRDA") {
        out.push_back({Settings::DeviceKey(), "0"});
        return true;
    }
    // A bare "COM" skips this branch and is tried as the other forms.
    if ((port.rfind("COM", 0) == 0 || port.rfind("com", 0) == 0) && port.size() > 3) {
        char* end = nullptr;
        // Parsing starts after the prefix: "COM5" gives 5, while "COM5x" or a number outside the
        // serial range fails.
        const long n = std::strtol(port.c_str() + 3, &end, 10);
        if (*end != '\0' || n < Settings::kFirstSerialPort || n > Settings::kLastSerialPort) return false;
        out.push_back({Settings::DeviceKey(), std::to_string(n)});
        return true;
    }
    std::string address;
    if (ParseBluetoothPort(port, address)) {
        // A paired phone over Bluetooth stands in for COM3 for this run.
        out.push_back({Settings::DeviceKey(), "3"});
        out.push_back({Settings::PortKey(3), kBluetoothPortPrefix + address});
        return true;
    }
    if (!port.empty() && port[0] == '/') {
        // A device path stands in for COM3 for this run.
        out.push_back({Settings::DeviceKey(), "3"});
        out.push_back({Settings::PortKey(3), port});
        return true;
    }
    return false;
}
