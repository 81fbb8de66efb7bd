/*
 * Sets the phone's clock. It parses the options of "clock set" and takes the daytime server from
 * --server or the profile, or uses this computer's clock with --from-pc. On success it prints the
 * phone time that SyncClock reports.
 */
#include <cstdio>
#include <cstdlib>

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "phoneinfo/ClockSync.h"
#include "phoneinfo/DaytimeClient.h"

namespace {
const char kHelp[] = "usage: calyxa-cli clock set [--server HOST[:PORT] | --from-pc]\n"
                     "\n"
                     "Sets the phone's clock from a daytime server (RFC 867): the one given, else the\n"
                     "profile's Settings/TimeServer and TimePort (time.nist.gov:13 by default); with\n"
                     "--from-pc from this computer's clock. The phone keeps its date format and zone.\n";

// "host", "host:port", "[v6]:port"; false for an empty host or a port outside 1..65535.
bool ParseServer(const std::string& text, DaytimeServer& server)
{
    std::string host = text;
    std::string port;
    // A bracketed host: "[::1]:13" gives host "::1" and port 13, and anything but ":" after "]"
    // fails.
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            port = text.substr(close + 2);
        }
    } else if (text.find(':') == text.rfind(':') && text.find(':') != std::string::npos) {
        host = text.substr(0, text.find(':'));
        port = text.substr(text.find(':') + 1);
    }
    if (host.empty()) return false;
    server.host = host;
    // Without a port, as with "host" or "[::1]:", server keeps the port it already holds.
    if (!port.empty()) {
        char* end = nullptr;
        const long n = std::strtol(port.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > 65535) return false;
        server.port = static_cast<int>(n);
    }
    return true;
}
} // namespace

int RunClock(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.empty() || context.args[0] != "set") return UsageError("clock: expected \"set\"", kHelp);
    // Starting from the profile's server means --server HOST alone keeps the configured port.
    DaytimeServer server = ConfiguredDaytimeServer();
    bool fromPc = false, serverGiven = false;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--from-pc") {
            fromPc = true;
        } else if (a == "--server" && i + 1 < context.args.size()) {
            if (!ParseServer(context.args[++i], server))
                return UsageError("clock set: --server takes HOST or HOST:PORT", kHelp);
            serverGiven = true;
        } else {
            return UsageError("clock set: unexpected argument " + a, kHelp);
        }
    }
    if (fromPc && serverGiven) return UsageError("clock set: --server and --from-pc exclude each other", kHelp);

    InfoClocks clocks;
    const int mode = fromPc ? kSyncPhoneFromPc : kSyncPhoneFromInternet;
    if (const ClockSyncResult synced = SyncClock(context.Phone(), mode, server, clocks); !synced) {
        // no phone: the connect step has said why
        if (const std::string text = ClockSyncFailureText(mode, synced.error()); !text.empty()) PrintError(text);
        return kExitFailure;
    }
    const SystemTime& t = clocks.phoneTime;
    // The time printed is the phone's, as SyncClock left it in clocks.
    std::printf("phone clock set to %04u-%02u-%02u %02u:%02u:%02u\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
    return kExitOk;
}
