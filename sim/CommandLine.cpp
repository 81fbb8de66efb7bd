/*
 * Turns calyxa-phonesim's arguments into a CommandLine. Each option either sets a flag or takes
 * the next argument as its value. Numeric values go through ParseNumber with a range of their own,
 * and text values are checked against their allowed words. Parsing stops at the first problem and
 * sets error. At the end, --state is required unless help or version was asked for.
 */
#include "sim/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace sim {
namespace {

// Base 0 lets strtol read decimal, 0x hex and a leading-0 octal, so "010" gives 8. strtol skips
// leading blanks, and a minus sign is left for the range check. value is written only on success.
bool ParseNumber(const std::string& text, long min, long max, long& value)
{
    // strtol would read an empty string as 0 with end at its terminator, so the empty case must be
    // refused here first.
    if (text.empty()) return false;
    char* end = nullptr;
    // errno is cleared so that an ERANGE from this call alone is caught.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 0);
    // A nonzero *end rejects trailing text, so "12abc" is refused.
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
           "  --obex-max-reply N     no reply packet longer than N bytes (default: the announced\n"
           "                         size; obexftp needs 500, as it reads 500 bytes at a time)\n"
           "  --bytes-per-second N   a slow line: answers trickle out at N bytes per second\n"
           "  --latency-ms N         turnaround delay before each answer\n"
           "  --silent-after-requests N  fall silent after N requests (AT lines and OBEX packets)\n"
           "  --silent-after-obex N      fall silent after N OBEX packets, the last unanswered\n"
           "  --silent-after-bytes N     fall silent after N received bytes\n"
           "  --silent-after-sent-bytes N  fall silent after N sent bytes, midway through an answer\n"
           "  --error-command CMD    answer ERROR to the command CMD (as after AT: +CBC, *EOBEX);\n"
           "                         may be given more than once\n"
           "  --refuse-command CMD=CMS:N  answer \"+CMS ERROR: N\" to CMD (CME:N for +CME ERROR);\n"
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
           "\n"
           "How the phone speaks on the line (the defaults are a real T610's; the options are the\n"
           "variants of other firmware of the family):\n"
           "  --model M              T610 (default), T618 or T628: the model code of AT+CGMM\n"
           "  --submit-in-me         messages to send may be written to phone memory (ME) too;\n"
           "                         by default AT+CMGW of an SMS-SUBMIT to ME is refused (+CMS ERROR: 302)\n"
           "  --strict-connection-id refuse requests of a targeted OBEX connection that leave its\n"
           "                         Connection-ID out (0xC3)\n"
           "  --obex-pause-ms N      after CONNECT to AT*EOBEX, drop what arrives for N ms (default 500)\n"
           "  --no-stray-ok          no unasked OK on the way back to AT mode after OBEX DISCONNECT\n"
           "  --obex-mode-ends-with-line  a line closed in OBEX mode leaves the phone in AT mode;\n"
           "                         by default the next client meets OBEX until it releases the phone\n"
           "  --start-in-obex        start in OBEX mode, as a killed client leaves the phone\n"
           "  --ebca-fields N        values in the *EBCA battery report: 27 (default), 16 or 14\n"
           "  --ebca-before-ok       the *EBCA report comes before OK (by default after it, unasked)\n"
           "  --clock-zone           the clock keeps a time zone: +CCLK? shows it and +CCLK= takes it;\n"
           "                         by default it shows none and refuses a time with one\n"
           "  --clock-zone-refusal N +CME ERROR code for a time with a zone: 24 (default) or 21\n"
           "  --clock-dash           +CCLK? writes the date with \"-\" instead of \"/\"\n"
           "  --clock-four-digit-year  +CCLK? writes four-digit years\n"
           "  --csdf                 answer AT+CSDF (by default only AT*ESDF and AT*ESTF)\n"
           "  --listing-shape S      folder listings: crlf (default), lf, spread, reordered, entities\n"
           "  --unknown-headers      GET responses carry headers no client knows before the body\n"
           "  --accept-stale-counter IrMC writes without the max-expected change counter (0x11), or\n"
           "                         with a stale one, are taken (by default refused, 0xCC)\n"
           "  --irmc-objects-on-default-target  the LUID objects and info.log are served without\n"
           "                         the IRMC-SYNC target too (by default only with it)\n"
           "\n"
           "  --help                 this text\n"
           "  --version              the version\n";
}

// Arguments are read left to right. A repeated single-value option keeps its last value, and list
// options such as --error-command gather every occurrence. An error after --help still returns
// false.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error)
{
    PhoneOptions& o = out.options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and advances it past the value it takes, so the loop does not
        // read that value again as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        // On an out-of-range value, n is left unchanged, because ParseNumber writes only on
        // success.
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
            // The identifier may be given in decimal or 0x hex. It is stored as 32 bits once it
            // has passed the range check.
            if (!number(0, 0xFFFFFFFFL, n)) return false;
            out.irda = true;
            out.irdaId = static_cast<uint32_t>(n);
        } else if (arg == "--obex-max-packet") {
            if (!number(255, 0xFFFF, n)) return false;
            o.obexMaxPacket = static_cast<uint16_t>(n);
        } else if (arg == "--obex-max-reply") {
            if (!number(255, 0xFFFF, n)) return false;
            o.obexMaxReply = static_cast<uint16_t>(n);
        } else if (arg == "--bytes-per-second") {
            if (!number(0, 100000000, n)) return false;
            o.bytesPerSecond = static_cast<uint32_t>(n);
        } else if (arg == "--latency-ms") {
            if (!number(0, 600000, n)) return false;
            o.latencyMs = static_cast<uint32_t>(n);
        } else if (arg == "--silent-after-requests") {
            // Writes straight into the options field, with no temporary in between.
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
        } else if (arg == "--refuse-command") {
            if (!value(text)) return false;
            // The CMD=CMS:N text is stored as given, without being split or checked here.
            o.refusedCommands.push_back(text);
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
        } else if (arg == "--model") {
            if (!value(text)) return false;
            // A name for which ModelCode returns an empty code is refused.
            if (ModelCode(text).empty()) {
                error = "--model takes T610, T618 or T628";
                return false;
            }
            o.model = text;
        } else if (arg == "--submit-in-me") {
            o.submitInPhoneMemory = true;
        } else if (arg == "--strict-connection-id") {
            o.strictConnectionId = true;
        } else if (arg == "--obex-pause-ms") {
            if (!number(0, 60000, n)) return false;
            o.obexPauseMs = static_cast<uint32_t>(n);
        } else if (arg == "--no-stray-ok") {
            o.strayOkAfterObex = false;
        } else if (arg == "--obex-mode-ends-with-line") {
            o.obexModeSurvivesClose = false;
        } else if (arg == "--start-in-obex") {
            o.startInObex = true;
        } else if (arg == "--ebca-fields") {
            if (!number(14, 27, n)) return false;
            // The range check runs first, so 13 gets the range message and 20 gets this one.
            if (n != 14 && n != 16 && n != 27) {
                error = "--ebca-fields takes 14, 16 or 27";
                return false;
            }
            o.batteryDetailFields = static_cast<int>(n);
        } else if (arg == "--ebca-before-ok") {
            o.batteryReportAfterOk = false;
        } else if (arg == "--clock-zone") {
            o.clockZone = true;
        } else if (arg == "--clock-zone-refusal") {
            if (!number(21, 24, n)) return false;
            // Same two-step check as --ebca-fields. 22 and 23 pass the range but are refused here.
            if (n != 21 && n != 24) {
                error = "--clock-zone-refusal takes 21 or 24";
                return false;
            }
            o.clockZoneRefusal = static_cast<int>(n);
        } else if (arg == "--clock-dash") {
            o.clockDateSeparator = '-';
        } else if (arg == "--clock-four-digit-year") {
            o.clockFourDigitYear = true;
        } else if (arg == "--csdf") {
            o.answersCsdf = true;
        } else if (arg == "--listing-shape") {
            if (!value(text)) return false;
            if (text != "crlf" && text != "lf" && text != "spread" && text != "reordered" && text != "entities") {
                error = "--listing-shape takes crlf, lf, spread, reordered or entities";
                return false;
            }
            o.listingShape = text;
        } else if (arg == "--unknown-headers") {
            o.unknownResponseHeaders = true;
        } else if (arg == "--accept-stale-counter") {
            o.acceptStaleChangeCounter = true;
        } else if (arg == "--irmc-objects-on-default-target") {
            o.irmcObjectsOnDefaultTarget = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // --help and --version are exempt from the check, so they work without a state folder.
    if (!out.help && !out.version && out.stateFolder.empty()) {
        error = "--state DIR is required";
        return false;
    }
    return true;
}

} // namespace sim
