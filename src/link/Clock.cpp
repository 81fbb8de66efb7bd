// The phone's date format and clock: AT+CSDF, AT+CCLK.
#include "link/AtAnswers.h"
#include "link/PhoneLink.h"

// "AT+CSDF?\r" -> "+CSDF: 1,2": date mode and the auxiliary (year) format.
bool CPhoneLink::GetDateFormat(int& mode, int& auxMode)
{
    mode = auxMode = -1;
    std::string line;
    uint32_t m = 0, a = 0;
    if (!Line() || !m_channel->SendAt("AT+CSDF?\r", "OK", kAtTimeout) ||
        !m_channel->NextResponseLine("+CSDF:", line) || !Parsed(ParseUnsignedPair(line, m, a)))
        return false;
    mode = static_cast<int>(m);
    auxMode = static_cast<int>(a);
    return true;
}

// "AT+CCLK?\r" -> "+CCLK: \"04/05/06,12:34:56+32\"".
bool CPhoneLink::GetClock(SystemTime& time, int& zone)
{
    time = SystemTime{};
    std::string line;
    return Line() && m_channel->SendAt("AT+CCLK?\r", "OK", kAtTimeout) &&
           m_channel->NextResponseLine("+CCLK:", line) && Parsed(ParseClock(line, time, zone));
}

bool CPhoneLink::SetClock(const SystemTime& time, int yearFormat, int zone)
{
    return Line() && m_channel->SendAtFormat("%s", "OK", ClockCommand(time, yearFormat, zone).c_str());
}
