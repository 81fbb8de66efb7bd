/*
 * Sorts a failed phone operation into one LinkFault and words it for the user and the log.
 * LinkError::From first picks a category from the last-error value, letting an OBEX response code
 * refine a refusal, and then lets a +CME or +CMS code from the phone override it through the code
 * tables and MessagingCause. Cause and UserText look the category up in kCauses for the user's
 * message, while Describe formats the raw phone report, OBEX code or last error for the log.
 */
#include "link/LinkError.h"

#include <cstdio>

#include "host/LastError.h"
#include "link/LinkErrors.h"

namespace {
// One row of a code table: the numeric code the phone reported and the category it stands for;
// Lookup scans the rows in order.
struct CodeFault {
    int code;
    LinkFault fault;
};

using F = LinkFault;

// +CME ERROR codes (27.007 9.2) of the phones of this family.
constexpr CodeFault kEquipment[] = {
    {0, F::kRefused},        {3, F::kNotAllowed},     {4, F::kNotSupported},  {5, F::kSimLocked},
    {10, F::kSimMissing},    {11, F::kSimLocked},     {12, F::kSimLocked},    {13, F::kSimFailure},
    {14, F::kSimBusy},       {15, F::kSimFailure},    {16, F::kNotAllowed},   {17, F::kSimLocked},
    {18, F::kSimLocked},     {20, F::kMemoryFull},    {21, F::kInvalidIndex}, {22, F::kNotFound},
    {23, F::kMemoryFailure}, {24, F::kTextTooLong},   {25, F::kBadMessage},   {26, F::kTextTooLong},
    {27, F::kBadMessage},    {30, F::kNetwork},       {31, F::kNetwork},      {32, F::kNetwork},
    {100, F::kRefused},
};

// +CMS ERROR codes (27.005 3.2.5) from 300 up.
constexpr CodeFault kMessaging[] = {
    {300, F::kRefused},       {301, F::kNotAllowed},    {302, F::kNotAllowed},     {303, F::kNotSupported},
    {304, F::kBadMessage},    {305, F::kBadMessage},    {310, F::kSimMissing},     {311, F::kSimLocked},
    {312, F::kSimLocked},     {313, F::kSimFailure},    {314, F::kSimBusy},        {315, F::kSimFailure},
    {316, F::kSimLocked},     {317, F::kSimLocked},     {318, F::kSimLocked},      {320, F::kMemoryFailure},
    {321, F::kInvalidIndex},  {322, F::kMemoryFull},    {330, F::kNoServiceCentre}, {331, F::kNetwork},
    {332, F::kNetwork},       {340, F::kNotAllowed},    {500, F::kRefused},
};

// Below 300 a +CMS code is a cause from the network or the message centre: 0-127 the network's
// (24.011), 128-255 the TP-Failure-Cause of 23.040 9.2.3.22.
LinkFault MessagingCause(int code)
{
    // From passes only codes of 0 and up below 300 here, so 0-127 all count as the network's.
    if (code < 128) return F::kNetwork;
    switch (code) {
    case 0xD0: // SIM SMS storage full
    case 0xD3: // memory capacity exceeded
        return F::kMemoryFull;
    case 0xD4: return F::kSimBusy; // SIM application toolkit busy
    case 0xC0: // SC busy
    case 0xC1: // no SC subscription
    case 0xC2: // SC system failure
    case 0xC3: // invalid SME address
    case 0xC4: // destination SME barred
        return F::kNetwork;
    // Other causes in 0x80-0x9F, such as 0x96 (150), count as a bad message; anything else, such
    // as 0xC5 or 0xFF, counts as a plain refusal.
    default: return code >= 0x80 && code <= 0x9F ? F::kBadMessage : F::kRefused;
    }
}

// The first row with the code wins; a code in no row, such as +CME 7, counts as a refusal without
// a known reason, so Cause adds nothing for it.
template <size_t N>
LinkFault Lookup(const CodeFault (&table)[N], int code)
{
    for (const CodeFault& entry : table)
        if (entry.code == code) return entry.fault;
    return F::kRefused;
}

// OBEX response codes (IrOBEX 3.2.1) a phone answers a refused request with.
LinkFault ObexFault(uint8_t code)
{
    // The high bit of a response code is the final bit, so masking it maps 0xC4 and 0x44 alike to
    // kNotFound.
    switch (code & 0x7F) {
    case 0x41: // Unauthorized
    case 0x43: // Forbidden
    case 0x45: // Method Not Allowed
    case 0x46: // Not Acceptable
        return F::kNotAllowed;
    case 0x44: return F::kNotFound;
    case 0x4D: return F::kMemoryFull;    // Request Entity Too Large
    case 0x51: return F::kNotSupported;  // Not Implemented
    case 0x53: return F::kBusy;          // Service Unavailable
    case 0x60: return F::kMemoryFull;    // Database Full
    case 0x61: return F::kNotAllowed;    // Database Locked
    case 0x48: return F::kTimeout;       // Request Time Out
    default: return F::kRefused;
    }
}

struct FaultText {
    LinkFault fault;
    const char* cause;
};

// kNone, kRefused and kOther have no row, so Cause returns empty for them.
constexpr FaultText kCauses[] = {
    {F::kNotConnected, "没有连接到手机"},
    {F::kLineLost, "与手机的连接已断开"},
    {F::kTimeout, "手机没有应答"},
    {F::kBusy, "手机正忙于另一项操作"},
    {F::kCancelled, "操作已取消"},
    {F::kBadAnswer, "手机的应答无法识别"},
    {F::kSimBusy, "SIM卡忙"},
    {F::kSimMissing, "没有插入SIM卡"},
    {F::kSimLocked, "SIM卡需要输入PIN码"},
    {F::kSimFailure, "SIM卡故障"},
    {F::kMemoryFull, "存储器已满"},
    {F::kMemoryFailure, "存储器故障"},
    {F::kInvalidIndex, "无效的位置"},
    {F::kNotFound, "找不到该项"},
    {F::kNotAllowed, "手机不允许此操作"},
    {F::kNotSupported, "手机不支持此操作"},
    {F::kTextTooLong, "文本太长"},
    {F::kBadMessage, "手机认为短消息格式无效"},
    {F::kNoServiceCentre, "短消息中心号码未知"},
    {F::kNetwork, "网络错误或没有网络服务"},
    {F::kLocalFile, "无法读写电脑上的文件"},
    {F::kDamagedData, "文件已损坏"},
};
} // namespace

LinkError LinkError::From(uint32_t lastError, const PhoneError& phone, uint8_t obexCode)
{
    LinkError error;
    error.lastError = lastError;
    error.phone = phone;
    error.obexCode = obexCode;
    // The last error gives the first category: kErrorPhoneRefused with OBEX code 0xC3 gives
    // kNotAllowed, while the same refusal with +CMS 314 ends as kSimBusy once the phone's report
    // overrides it below.
    switch (lastError) {
    case kErrorSuccess: error.fault = F::kOther; break;
    case kErrorTimeout: error.fault = F::kTimeout; break;
    case kErrorCancelled: error.fault = F::kCancelled; break;
    case kErrorBrokenPipe: error.fault = F::kLineLost; break;
    case kErrorInvalidHandle:
    case kErrorInUse:
    case kErrorNoSocket:
    case kErrorConnectionRefused: error.fault = F::kNotConnected; break;
    case kErrorBusy: error.fault = F::kBusy; break;
    case kErrorInvalidData:
    case kErrorInsufficientBuffer: error.fault = F::kBadAnswer; break;
    case kErrorFileNotFound: error.fault = F::kLocalFile; break;
    case kErrorPhoneRefused:
    // An ERROR answer or generic failure names no reason by itself; a nonzero OBEX code supplies
    // one, else it stays a bare refusal.
    case kErrorGenFailure: error.fault = obexCode ? ObexFault(obexCode) : F::kRefused; break;
    default: error.fault = F::kOther; break;
    }
    // The phone's own report is the better witness of why it refused.
    if (phone.kind == PhoneError::kEquipment && phone.code >= 0) error.fault = Lookup(kEquipment, phone.code);
    else if (phone.kind == PhoneError::kMessaging && phone.code >= 0)
        error.fault = phone.code >= 300 ? Lookup(kMessaging, phone.code) : MessagingCause(phone.code);
    else if (phone.kind == PhoneError::kPlain && error.fault == F::kOther) error.fault = F::kRefused;
    // A negative phone code, or kind kNone, leaves the last error's category in place.
    return error;
}

std::string LinkError::Cause() const
{
    for (const FaultText& entry : kCauses)
        if (entry.fault == fault) return entry.cause;
    return {};
}

std::string LinkError::UserText(const std::string& failure) const
{
    const std::string cause = Cause();
    // A fault without user text leaves the operation's own message as it is, with no empty reason
    // line.
    if (cause.empty()) return failure;
    return failure + "\n原因：" + cause + "。";
}

std::string LinkError::Describe() const
{
    // snprintf cuts a longer report to the 96 bytes and always ends it with a zero, so text is a
    // valid string after every branch.
    char text[96];
    if (phone.kind != PhoneError::kNone) {
        const std::string_view prefix = phone.Prefix();
        const char* reason = phone.Reason();
        // A report without a number (code below zero) prints only its prefix.
        if (phone.code >= 0)
            std::snprintf(text, sizeof text, "%.*s %d (%s)", static_cast<int>(prefix.size()), prefix.data(), phone.code,
                          reason ? reason : "no common name");
        else
            std::snprintf(text, sizeof text, "%.*s", static_cast<int>(prefix.size()), prefix.data());
    } else if (obexCode)
        std::snprintf(text, sizeof text, "OBEX 0x%02X", obexCode);
    else
        std::snprintf(text, sizeof text, "last error %u", lastError);
    return text;
}
