#pragma once
// The IrMC change log a phone answers for "telecom/pb/luid/<counter>.log": a header of key:value
// lines and one line per change since the given counter, for example
//   SN:35112000123456\r\nDID:A1B2\r\nTotal-Records:12\r\nMaximum-Records:512\r\n
//   *\r\nM:58::12\r\nD:59::7\r\n
// A "*" line means the phone has dropped older changes (the log overflowed).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum ChangeKind { kChangeModified = 1, kChangeDeleted = 2 };

// One line of a change log.
struct ChangeEntry {
    std::string luid;
    int kind = kChangeModified;
    uint32_t counter = 0;
};

// What the header lines of a change log say.
struct ChangeLogInfo {
    std::string serial;     // "SN"
    std::string databaseId; // "DID"
    long total = 0;         // "Total-Records"
    long maximum = 0;       // "Maximum-Records"
    bool overflow = false;  // a line began with "*"
};

// Reads the log text into info (cleared first) and, when entries is given, appends its change
// lines. Never reads past the text.
void ParseChangeLog(std::string_view text, ChangeLogInfo& info, std::vector<ChangeEntry>* entries);

// The change counter object "luid/cc.log" holds the counter as decimal text; read as atol does.
uint32_t ParseChangeCounter(std::string_view text);
