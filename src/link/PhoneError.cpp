/*
 * Finds the phone's error report in an AT answer and gives it a readable name. Find takes the
 * first "ERROR", checks whether it ends a "+CME ERROR:" or "+CMS ERROR:", and reads the code
 * number after it. Reason looks that code up in the table for its kind, and Prefix gives back the
 * text as the phone wrote it.
 */
#include "link/PhoneError.h"

namespace {
struct NamedCode {
    int code;
    const char* reason;
};

// Equipment errors, as the phones of this family use them.
constexpr NamedCode kEquipmentCodes[] = {
    {0, "phone failure"},           {3, "operation not allowed"},    {4, "operation not supported"},
    {10, "SIM not inserted"},       {11, "SIM PIN required"},        {12, "SIM PUK required"},
    {13, "SIM failure"},            {14, "SIM busy"},                {15, "SIM wrong"},
    {16, "incorrect password"},     {20, "memory full"},             {21, "invalid index"},
    {22, "not found"},              {23, "memory failure"},          {24, "text too long"},
    {26, "dial string too long"},   {27, "invalid characters in dial string"},
    {30, "no network service"},     {31, "network timeout"},         {32, "emergency calls only"},
    {100, "unknown error"},
};

// Messaging errors (300 and up; below 300 the network's own cause).
constexpr NamedCode kMessagingCodes[] = {
    {300, "phone failure"},         {301, "messaging service reserved"}, {302, "operation not allowed"},
    {303, "operation not supported"}, {304, "invalid PDU parameter"},  {305, "invalid text parameter"},
    {310, "SIM not inserted"},      {311, "SIM PIN required"},       {313, "SIM failure"},
    {314, "SIM busy"},              {315, "SIM wrong"},              {320, "memory failure"},
    {321, "invalid index"},         {322, "memory full"},            {330, "message centre address unknown"},
    {331, "no network service"},    {332, "network timeout"},        {500, "unknown error"},
};

template <size_t N>
const char* Lookup(const NamedCode (&table)[N], int code)
{
    // A linear scan that returns the first entry with the code; a code missing from the table,
    // such as 2 among the equipment codes, gives null.
    for (const NamedCode& entry : table)
        if (entry.code == code) return entry.reason;
    return nullptr;
}
} // namespace

PhoneError PhoneError::Find(std::string_view answer)
{
    PhoneError error;
    const size_t at = answer.find("ERROR");
    // With no "ERROR" in the answer, the result keeps kind kNone and code -1.
    if (at == std::string_view::npos) return error;
    error.kind = kPlain;
    constexpr std::string_view kCme = "+CME ERROR:", kCms = "+CMS ERROR:";
    size_t number = std::string_view::npos;
    // "+CME " is five characters, so the match starts five before "ERROR". For "+CME ERROR: 14",
    // at is 5 and number becomes 11; the space is skipped, code 14 is read, and Reason gives "SIM
    // busy".
    if (at >= 5 && answer.substr(at - 5, kCme.size()) == kCme) {
        error.kind = kEquipment;
        number = at - 5 + kCme.size();
    } else if (at >= 5 && answer.substr(at - 5, kCms.size()) == kCms) {
        error.kind = kMessaging;
        number = at - 5 + kCms.size();
    }
    // A bare "ERROR" stays kPlain with code -1.
    if (number == std::string_view::npos) return error;
    while (number < answer.size() && answer[number] == ' ') ++number;
    int value = 0;
    size_t digits = 0;
    // Four digits at most: every code fits, and a runaway number cannot overflow.
    for (; number < answer.size() && digits < 4 && answer[number] >= '0' && answer[number] <= '9'; ++number, ++digits)
        value = value * 10 + (answer[number] - '0');
    // A text where the number should be leaves code at -1.
    if (digits > 0) error.code = value;
    return error;
}

const char* PhoneError::Reason() const
{
    switch (kind) {
    case kEquipment: return Lookup(kEquipmentCodes, code);
    case kMessaging: return Lookup(kMessagingCodes, code);
    default: return nullptr;
    }
}

std::string_view PhoneError::Prefix() const
{
    switch (kind) {
    case kEquipment: return "+CME ERROR";
    case kMessaging: return "+CMS ERROR";
    case kPlain: return "ERROR";
    // kNone has no prefix and gives an empty view.
    default: return "";
    }
}
