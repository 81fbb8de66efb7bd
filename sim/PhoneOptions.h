#pragma once
// What the virtual phone can be told to do besides behaving well: the faults a test or a demo
// switches on, the link speed and the OBEX packet size it announces.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// The AT+CGMM model code of a model of the family ("T610", "T618", "T628"); "" for another name.
std::string ModelCode(const std::string& model);

struct PhoneOptions {
    // The maximum OBEX packet length announced in the CONNECT response (a T610 announces 0x0400).
    uint16_t obexMaxPacket = 0x0400;
    // No reply packet is longer than this; 0 is the announced size (and the client's). A client that
    // reads a fixed amount at a time and cannot join a packet from two reads (obexftp: 500 bytes)
    // needs it set to that amount.
    uint16_t obexMaxReply = 0;

    // After this many requests (AT command lines and OBEX packets together) the phone stays silent
    // for the rest of its life; -1 never.
    long silentAfterRequests = -1;
    // The phone answers this many OBEX request packets and then stays silent, as a phone that stops
    // in the middle of a transfer; -1 never.
    long silentAfterObexRequests = -1;
    // After this many received bytes the phone stays silent; -1 never.
    long silentAfterBytes = -1;
    // After this many sent bytes the phone stays silent, cutting the answer it is sending; -1 never.
    long silentAfterSentBytes = -1;
    // Commands answered "ERROR" whatever their arguments, named as after "AT": "+CBC", "*EOBEX", "+CPMS".
    std::vector<std::string> errorCommands;
    // Commands refused with a numbered error whatever their arguments: "+CMGL=CMS:314" answers
    // "+CMS ERROR: 314", "+CCLK=CME:24" "+CME ERROR: 24" (each "ERROR" before AT+CMEE=1).
    std::vector<std::string> refusedCommands;
    // The line is dropped (the stream closed, a pseudo-terminal hung up and made anew) after this many
    // requests on one connection; -1 never.
    long dropLineAfterRequests = -1;
    // A slow line: answers trickle out at this many bytes per second (0 is as fast as the host goes),
    // each after this turnaround delay.
    uint32_t bytesPerSecond = 0;
    uint32_t latencyMs = 0;
    // Every IrMC change log answers with the overflow mark "*" (the phone dropped older changes).
    bool changeLogOverflow = false;
    // The first N cards of the whole-store object carry no X-IRMC-LUID.
    int cardsWithoutLuid = 0;
    // The IrMC change counters start again from 0 (a phone that was reset), with empty change logs.
    bool resetChangeCounter = false;
    // Message storages that report 0 of 0 and cannot be used ("SM" or "ME").
    std::vector<std::string> unsupportedStorages;
    // Message storages that are full: they report as many places as they hold messages, and a write
    // (AT+CMGW) answers "+CMS ERROR: 322".
    std::vector<std::string> fullStorages;
    // The N-th message to send (counted from 1 over the phone's life, AT+CMGS and AT+CMSS together) is
    // refused with "+CMS ERROR: 500"; the next attempt goes through. -1 never.
    long refuseSendNumber = -1;
    // When the N-th AT+CMGS message has arrived the line is dropped before it is sent or answered. -1 never.
    long dropLineAtSend = -1;
    // When this many messages have been deleted (AT+CMGD of one index, over the phone's life), the
    // next delete drops the line instead of deleting. -1 never.
    long dropLineAfterDeletes = -1;
    // Every folder listing of the folder-browsing service also lists hostile names ("..", names with
    // "/" or "\\", control characters, a 300-byte name, names that differ only in case); GET of a
    // hostile file name answers a small body, so a client that trusts the names writes them.
    bool hostileListing = false;
    // The phone's files may hold at most this many bytes together; a PUT that would pass it is refused
    // with "database full" (0xE0). -1 no limit.
    long storageBytes = -1;

    // How the phone speaks on the line. The defaults are what a real T610 does; each other value
    // is a firmware variant of the family that a client must cope with too.

    // The model: "T610", "T618" or "T628" sets AT+CGMM to its model code; empty keeps the state's.
    std::string model;
    // A message to send (SMS-SUBMIT) may be written (AT+CMGW) to phone memory "ME" as well; the
    // T610, T618 and T628 keep them in the SIM only.
    bool submitInPhoneMemory = false;
    // Requests after a CONNECT with a Target must carry the Connection-ID it was answered with;
    // one without is refused (0xC3). DISCONNECT and ABORT are always taken.
    bool strictConnectionId = false;
    // After answering AT*EOBEX with CONNECT the phone drops what it receives for this long.
    uint32_t obexPauseMs = 500;
    // On its way back to AT mode after an OBEX DISCONNECT the phone writes an "OK" nobody asked for.
    bool strayOkAfterObex = true;
    // A client that vanishes in OBEX mode leaves the phone there: the next one to open the line
    // meets OBEX until it releases the phone (DISCONNECT or ABORT).
    bool obexModeSurvivesClose = true;
    // AT*EBCA: the number of values in the battery report (14, 16 or 27), and whether the report
    // comes as an unsolicited line after OK (as later firmware sends it) or before OK.
    int batteryDetailFields = 27;
    bool batteryReportAfterOk = true;
    // AT+CCLK: whether the phone keeps a time zone (without one, AT+CCLK? leaves it out and a time
    // set with a zone is refused with +CME ERROR clockZoneRefusal, 24 or 21), the date separator
    // ('/' or '-'), and four-digit years.
    bool clockZone = false;
    int clockZoneRefusal = 24;
    char clockDateSeparator = '/';
    bool clockFourDigitYear = false;
    // AT+CSDF is answered; the T610 refuses it and offers AT*ESDF / AT*ESTF only.
    bool answersCsdf = false;
    // The layout of folder listings: "crlf" (one element a line), "lf" (LF-only line ends),
    // "spread" (elements over several lines), "reordered" (attributes in another order, single
    // quotes), "entities" (every character of the names as a character reference).
    std::string listingShape = "crlf";
    // GET responses carry headers the client does not know (one of each length class) before the body.
    bool unknownResponseHeaders = false;
    // The phone starts in OBEX mode, as a client that was killed in the middle of a transfer left it.
    bool startInObex = false;

    // IrMC write rules. A T610 refuses a PUT whose max-expected change counter (0x11) is missing or
    // below the counter the write would make, and keeps the objects with LUIDs (telecom/xx/luid/...,
    // info.log) for the IRMC-SYNC target; on the default server its pb.vcf carries no X-IRMC-LUID.
    // These switch the lenience of other phones on.
    bool acceptStaleChangeCounter = false;
    bool irmcObjectsOnDefaultTarget = false;
};

} // namespace sim
