// The subscriber identity and the model: AT+CIMI, AT+CGMM.
#include "link/PhoneLink.h"

// "AT+CIMI\r" -> "\r\n460001234567890\r\n\r\nOK\r\n": the value line, as the phone prints it.
bool CPhoneLink::GetImsi(std::string& text)
{
    return Line() && m_channel->QueryAtLine("AT+CIMI\r", text);
}

// "AT+CGMM\r" -> "\r\nAAB-1021011-BV\r\n\r\nOK\r\n": the model code.
bool CPhoneLink::GetModelCode(std::string& text)
{
    return Line() && m_channel->QueryAtLine("AT+CGMM\r", text);
}
