#pragma once
// What the virtual phone can be told to do besides behaving well: the faults a test or a demo
// switches on, the link speed and the OBEX packet size it announces.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct PhoneOptions {
    // The maximum OBEX packet length announced in the CONNECT response (a T610 announces 0x0400).
    uint16_t obexMaxPacket = 0x0400;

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
};

} // namespace sim
