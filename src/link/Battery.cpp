// Battery state: AT+CBC, and the detailed report of AT*EBCA.
#include "link/AtAnswers.h"
#include "link/PhoneLink.h"

namespace {
constexpr int kFullCharge = 100;
} // namespace

// "AT+CBC\r" -> "+CBC: 0,80"; a level above 100 is reported as 100.
bool CPhoneLink::GetBatteryCharge(int& status, int& level)
{
    status = level = -1;
    std::string line;
    uint32_t s = 0, l = 0;
    if (!Line() || !m_channel->SendAt("AT+CBC\r", "OK", kAtTimeout) || !m_channel->NextResponseLine("+CBC:", line) ||
        !Parsed(ParseUnsignedPair(line, s, l)))
        return false;
    status = static_cast<int>(s);
    level = l > kFullCharge ? kFullCharge : static_cast<int>(l);
    return true;
}

// "AT*EBCA=1\r" -> "*EBCA: v1,...,v27" (or 14, or 16 values), before the OK or as an unsolicited
// line after it; the report is switched off again whatever came.
bool CPhoneLink::GetBatteryDetails(BatteryDetails& values)
{
    if (!Line()) return false;
    std::string line;
    const bool ok = m_channel->SendAt("AT*EBCA=1\r", "OK", kAtTimeout) &&
                    (m_channel->NextResponseLine("*EBCA:", line) ||
                     m_channel->AwaitUnsolicitedLine("*EBCA:", kUnsolicitedTimeout, line)) &&
                    Parsed(ParseBatteryDetails(line, values));
    m_channel->SendAt("AT*EBCA=0\r", "OK", kAtTimeout);
    return ok;
}
