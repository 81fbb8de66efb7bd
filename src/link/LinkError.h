#pragma once
// What went wrong with a phone operation, as the services answer it: one category the caller can
// decide on, with the phone's own report (+CME/+CMS code or OBEX response) and the last-error value
// kept for the log and the user's message. The categories come from one table (LinkError.cpp).
#include <cstdint>
#include <string>

#include "base/Expected.h"
#include "link/PhoneError.h"

enum class LinkFault {
    kNone,
    kNotConnected,  // no line to the phone, or it could not be opened
    kLineLost,      // the line broke during the operation
    kTimeout,       // the phone fell silent
    kBusy,          // another job holds the phone
    kCancelled,     // the user stopped it
    kBadAnswer,     // an answer (or a request) that does not read
    kSimBusy,
    kSimMissing,
    kSimLocked,     // PIN or PUK asked for
    kSimFailure,
    kMemoryFull,
    kMemoryFailure,
    kInvalidIndex,
    kNotFound,
    kNotAllowed,
    kNotSupported,
    kTextTooLong,
    kBadMessage,    // the phone took the PDU or text as invalid
    kNoServiceCentre,
    kNetwork,       // no service, a network time-out or the network's refusal
    kRefused,       // the phone refused and named no reason we know
    kLocalFile,     // a file on this computer could not be read or written
    kDamagedData,   // a stored file or record that does not read
    kOther,
};

struct LinkError {
    LinkFault fault = LinkFault::kOther;
    PhoneError phone;       // the phone's AT error report, when it gave one
    uint8_t obexCode = 0;   // the phone's OBEX response, when it refused a request (0xC4 ...)
    uint32_t lastError = 0; // the thread's last-error value at the failure

    LinkError() = default;
    explicit LinkError(LinkFault f) : fault(f) {}

    // The category of a failure: the phone's report decides where it gave one, else the last error.
    static LinkError From(uint32_t lastError, const PhoneError& phone = {}, uint8_t obexCode = 0);
    // The cause in the user's words (core text), or empty when there is nothing to add to the
    // operation's own message (kOther, or a refusal without a reason).
    std::string Cause() const;
    // The operation's message with the cause after it: "读取短消息失败。" becomes
    // "读取短消息失败。\n原因：SIM卡忙。"
    std::string UserText(const std::string& failure) const;
    // For the log: "+CMS ERROR 314 (SIM busy)", "OBEX 0xC4", "last error 1460".
    std::string Describe() const;
};

template <class T>
using LinkResult = Expected<T, LinkError>;
