// Signal quality: AT+CSQ.
#include "link/AtAnswers.h"
#include "link/PhoneLink.h"

// "AT+CSQ\r" -> "+CSQ: 17,99": strength code 0..31 or 99, bit error rate code.
bool CPhoneLink::GetSignalQuality(int& rssi, int& ber)
{
    rssi = ber = -1;
    std::string line;
    uint32_t r = 0, b = 0;
    if (!Line() || !m_channel->SendAt("AT+CSQ\r", "OK", kAtTimeout) || !m_channel->NextResponseLine("+CSQ:", line) ||
        !Parsed(ParseUnsignedPair(line, r, b)))
        return false;
    rssi = static_cast<int>(r);
    ber = static_cast<int>(b);
    return true;
}
