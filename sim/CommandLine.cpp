#include "sim/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace sim {
namespace {

bool ParseNumber(const std::string& text, long min, long max, long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    value = v;
    return true;
}

} // namespace

std::string CommandLineHelp()
{
    return "usage: calyxa-phonesim --state DIR [--link PATH] [--irda ID] [options]\n"
           "\n"
           "The virtual T610. Creates a pseudo-terminal, prints one line \"PTY <slave path>\" and\n"
           "serves AT commands and OBEX on it until SIGTERM or SIGINT.\n"
           "\n"
           "  --state DIR            the phone's state folder; an empty one gets the default seed\n"
           "  --link PATH            make PATH a symbolic link to the pseudo-terminal's slave\n"
           "  --irda ID              also place the phone in range of the emulated infrared layer\n"
           "                         with this device identifier (decimal or 0x hex)\n"
           "  --obex-max-packet N    the maximum OBEX packet length announced (default 1024)\n"
           "  --bytes-per-second N   a slow line: answers trickle out at N bytes per second\n"
           "  --latency-ms N         turnaround delay before each answer\n"
           "  --silent-after-requests N  fall silent after N requests (AT lines and OBEX packets)\n"
           "  --silent-after-obex N      fall silent after N OBEX packets, the last unanswered\n"
           "  --silent-after-bytes N     fall silent after N received bytes\n"
           "  --silent-after-sent-bytes N  fall silent after N sent bytes, midway through an answer\n"
           "  --error-command CMD    answer ERROR to the command CMD (as after AT: +CBC, *EOBEX);\n"
           "                         may be given more than once\n"
           "  --drop-line-after N    hang up the line after N requests of one connection\n"
           "  --changelog-overflow   every IrMC change log reports an overflow (\"*\")\n"
           "  --cards-without-luid N the first N cards of the whole phonebook carry no X-IRMC-LUID\n"
           "  --reset-counter        the IrMC change counters start again from 0\n"
           "  --unsupported-storage S  the message storage S (ME or SM) reports 0 of 0\n"
           "  --full-storage S       the message storage S (ME or SM) is full: writes are refused\n"
           "  --refuse-send N        refuse the N-th message to send (+CMS ERROR: 500)\n"
           "  --drop-line-at-send N  drop the line when the N-th AT+CMGS message has arrived\n"
           "  --drop-line-after-deletes N  drop the line at the delete after N deleted messages\n"
           "  --hostile-listing      folder listings also hold hostile names (\"..\", \"/\", control\n"
           "                         characters, 300-byte names, names differing only in case)\n"
           "  --storage-bytes N      the phone's files hold at most N bytes; a PUT past it is refused\n"
           "  --help                 this text\n"
           "  --version              the version\n";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error)
{
    PhoneOptions& o = out.options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto number = [&](long min, long max, long& n) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseNumber(v, min, max, n)) {
                error = arg + ": not a number in range: " + v;
                return false;
            }
            return true;
        };
        long n = 0;
        std::string text;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--state") {
            if (!value(out.stateFolder)) return false;
        } else if (arg == "--link") {
            if (!value(out.linkPath)) return false;
        } else if (arg == "--irda") {
            if (!number(0, 0xFFFFFFFFL, n)) return false;
            out.irda = true;
            out.irdaId = static_cast<uint32_t>(n);
        } else if (arg == "--obex-max-packet") {
            if (!number(255, 0xFFFF, n)) return false;
            o.obexMaxPacket = static_cast<uint16_t>(n);
        } else if (arg == "--bytes-per-second") {
            if (!number(0, 100000000, n)) return false;
            o.bytesPerSecond = static_cast<uint32_t>(n);
        } else if (arg == "--latency-ms") {
            if (!number(0, 600000, n)) return false;
            o.latencyMs = static_cast<uint32_t>(n);
        } else if (arg == "--silent-after-requests") {
            if (!number(0, 1L << 30, o.silentAfterRequests)) return false;
        } else if (arg == "--silent-after-obex") {
            if (!number(0, 1L << 30, o.silentAfterObexRequests)) return false;
        } else if (arg == "--silent-after-bytes") {
            if (!number(0, 1L << 30, o.silentAfterBytes)) return false;
        } else if (arg == "--silent-after-sent-bytes") {
            if (!number(0, 1L << 30, o.silentAfterSentBytes)) return false;
        } else if (arg == "--error-command") {
            if (!value(text)) return false;
            o.errorCommands.push_back(text);
        } else if (arg == "--drop-line-after") {
            if (!number(0, 1L << 30, o.dropLineAfterRequests)) return false;
        } else if (arg == "--changelog-overflow") {
            o.changeLogOverflow = true;
        } else if (arg == "--cards-without-luid") {
            if (!number(0, 100000, n)) return false;
            o.cardsWithoutLuid = static_cast<int>(n);
        } else if (arg == "--reset-counter") {
            o.resetChangeCounter = true;
        } else if (arg == "--unsupported-storage") {
            if (!value(text)) return false;
            if (text != "ME" && text != "SM") {
                error = "--unsupported-storage takes ME or SM";
                return false;
            }
            o.unsupportedStorages.push_back(text);
        } else if (arg == "--full-storage") {
            if (!value(text)) return false;
            if (text != "ME" && text != "SM") {
                error = "--full-storage takes ME or SM";
                return false;
            }
            o.fullStorages.push_back(text);
        } else if (arg == "--refuse-send") {
            if (!number(1, 1L << 30, o.refuseSendNumber)) return false;
        } else if (arg == "--drop-line-at-send") {
            if (!number(1, 1L << 30, o.dropLineAtSend)) return false;
        } else if (arg == "--drop-line-after-deletes") {
            if (!number(0, 1L << 30, o.dropLineAfterDeletes)) return false;
        } else if (arg == "--hostile-listing") {
            o.hostileListing = true;
        } else if (arg == "--storage-bytes") {
            if (!number(0, 1L << 40, o.storageBytes)) return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (!out.help && !out.version && out.stateFolder.empty()) {
        error = "--state DIR is required";
        return false;
    }
    return true;
}

} // namespace sim
