// The subscriber identity: AT+CIMI.
#include "link/PhoneLink.h"

// "AT+CIMI\r" -> "\r\n460001234567890\r\n\r\nOK\r\n": the value line, as the phone prints it.
bool CPhoneLink::GetImsi(std::string& text)
{
    return Line() && m_channel->QueryAtLine("AT+CIMI\r", text);
}
