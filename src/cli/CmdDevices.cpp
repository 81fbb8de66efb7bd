/*
 * Lists what the devices command reports: each COM number in the configured range with its mapped
 * device path and state, the serial devices in /dev that no COM entry names, and the phones BlueZ
 * has paired. All three lists are gathered first and then printed either as one JSON object or as
 * text, so both output forms always show the same data. A Bluetooth COM entry gets the marker
 * state -2 instead of a probe, and both printers check for that marker before calling StateName.
 */
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/Commands.h"
#include "backup/Json.h"
#include "host/BluetoothAddress.h"
#include "host/BluezDevices.h"
#include "host/CodePage.h"
#include "host/Settings.h"
#include "phoneinfo/ConnectionDevices.h"

namespace {
const char kHelp[] = "usage: calyxa-cli devices\n"
                     "\n"
                     "Lists the ports COM3..COM10 with the device each stands for (profile section\n"
                     "Ports) and whether it opens, the serial devices present that no COM name maps,\n"
                     "and the phones paired with this computer over Bluetooth (from BlueZ). Use one\n"
                     "with --port: --port COM5, --port /dev/ttyUSB0, --port bluetooth:ADDRESS.\n";

// Every value other than 0 and 1 reads as absent, so callers test for the -2 Bluetooth marker
// first.
const char* StateName(int state) { return state == 0 ? "free" : state == 1 ? "in use" : "absent"; }

// Serial devices present now: cables (ttyUSB, ttyACM) and bound Bluetooth links (rfcomm).
std::vector<std::string> PresentSerialDevices()
{
    std::vector<std::string> out;
    DIR* dev = opendir("/dev");
    // An unreadable /dev gives an empty list, not an error.
    if (!dev) return out;
    // Names are matched by prefix only, so ttyUSB0 and rfcomm12 both match. No name can match two
    // of the prefixes, so each device is pushed at most once.
    while (dirent* e = readdir(dev))
        for (const char* prefix : {"ttyUSB", "ttyACM", "rfcomm"})
            if (std::strncmp(e->d_name, prefix, std::strlen(prefix)) == 0) out.push_back(std::string("/dev/") + e->d_name);
    closedir(dev);
    // readdir returns entries in no set order, so the list is sorted to print in a stable order.
    std::sort(out.begin(), out.end());
    return out;
}

// Outside text (a phone's name, a profile entry) as the terminal shows it, control characters escaped.
std::string Shown(const std::string& utf8) { return TerminalText(Utf8ToGbk(utf8)); }
} // namespace

int RunDevices(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (!context.args.empty()) return UsageError("devices: unexpected argument " + context.args[0], kHelp);
    // state holds SerialPortState's value, or -2 for a Bluetooth entry that was not opened.
    struct Port {
        int number;
        std::string path;
        int state;
    };
    std::vector<Port> ports;
    // The range is inclusive at both ends.
    for (int n = kFirstSerialPort; n <= kLastSerialPort; ++n) {
        std::string path = Settings::PortPath(n);
        std::string address;
        // A Bluetooth entry is reached when used; opening it here would page the phone.
        const int state = ParseBluetoothPort(path, address) ? -2 : SerialPortState(n);
        ports.push_back({n, path, state});
    }
    std::vector<std::string> unmapped;
    // A device counts as mapped only when a COM path equals it exactly, so another spelling of the
    // same device still shows as unmapped.
    for (const std::string& path : PresentSerialDevices())
        if (std::none_of(ports.begin(), ports.end(), [&](const Port& p) { return p.path == path; }))
            unmapped.push_back(path);
    const std::vector<PairedPhone> phones = ListPairedPhones();

    if (context.json) {
        JsonWriter j;
        j.BeginObject().Key("ports").BeginArray();
        for (const Port& p : ports) {
            // Port paths are held in GBK and are converted for the JSON text. Phone names go in
            // unchanged, since Shown treats them as UTF-8.
            j.BeginObject().Key("name").Text("COM" + std::to_string(p.number)).Key("device").Text(GbkToUtf8(p.path));
            j.Key("state").Text(p.state == -2 ? "bluetooth" : StateName(p.state)).EndObject();
        }
        j.EndArray().Key("unmapped").BeginArray();
        for (const std::string& path : unmapped) j.Text(path);
        j.EndArray().Key("bluetooth").BeginArray();
        for (const PairedPhone& p : phones)
            j.BeginObject().Key("name").Text(p.name).Key("address").Text(p.address).Key("connected").Bool(p.connected).EndObject();
        j.EndArray().EndObject();
        std::printf("%s\n", j.Result().c_str());
        return kExitOk;
    }
    std::printf("Serial ports:\n");
    for (const Port& p : ports)
        std::printf("  COM%-3d %-28s %s\n", p.number, TerminalText(p.path).c_str(),
                    p.state == -2 ? "Bluetooth" : StateName(p.state));
    // Each unmapped device is shown with the --port argument that would select it directly.
    for (const std::string& path : unmapped) std::printf("  -      %-28s not mapped (use --port %s)\n", path.c_str(), path.c_str());
    std::printf("Paired phones (Bluetooth):\n");
    // An empty list still prints a hint line, so the section is never blank.
    if (phones.empty()) std::printf("  none (pair the phone in the desktop's Bluetooth settings first)\n");
    for (const PairedPhone& p : phones)
        std::printf("  %-20s %s%s   --port bluetooth:%s\n", Shown(p.name).c_str(), p.address.c_str(),
                    p.connected ? " connected" : "", p.address.c_str());
    return kExitOk;
}
