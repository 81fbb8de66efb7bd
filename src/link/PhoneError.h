#pragma once
// The phone's own error report at the end of a refused AT request: "ERROR", "+CME ERROR: <n>"
// (equipment) or "+CMS ERROR: <n>" (messaging), with the common codes named for the log.
#include <string_view>

struct PhoneError {
    enum Kind { kNone, kPlain, kEquipment, kMessaging };
    Kind kind = kNone;
    int code = -1; // -1 when the answer carried no number (or a text instead of one)

    // The error report in an answer, or kNone when it holds no "ERROR".
    static PhoneError Find(std::string_view answer);
    // "SIM busy", "memory full" ...; null for a code without a common name.
    const char* Reason() const;
    // As the phone wrote it: "+CME ERROR: 14", "ERROR".
    std::string_view Prefix() const;
};
