// Sending and storing messages in PDU form: AT+CMGS, AT+CMSS, AT+CMGW.
#include <cstdio>
#include <cstdlib>

#include "host/LastError.h"
#include "link/AtAnswers.h"
#include "link/LinkErrors.h"
#include "link/PhoneLink.h"

namespace {
// "AT+CMGS=16\r" -> "> ", then "0791...\x1A" -> "+CMGS: 42\r\n\r\nOK".
bool SendPdu(CPhoneChannel& channel, const char* command, const uint8_t* pdu, size_t count, int pduTimeout,
             const char* prefix, long& result)
{
    std::string line;
    // The PDU text is sent only after the phone answers the command with its "> " prompt.
    if (!channel.SendAt(command, ">", kAtTimeout)) return false;
    // The PDU goes out as PduText, and this step waits up to pduTimeout for the final OK.
    if (!channel.SendAt(PduText(pdu, count).c_str(), "OK", pduTimeout)) return false;
    // The +CMGS: or +CMGW: line is read back from the answer already received.
    if (!channel.NextResponseLine(prefix, line)) return false;
    // atol takes the leading number, "42" giving 42, and gives 0 when the line holds no digits.
    result = std::atol(line.c_str());
    return true;
}

bool CheckedTpduLength(const uint8_t* pdu, size_t count, unsigned& length)
{
    // A null PDU, or one whose TPDU length TpduLength cannot work out, fails as kErrorInvalidData,
    // which LinkError::From sorts as kBadAnswer.
    if (pdu && TpduLength(pdu, count, length)) return true;
    SetLastError(kErrorInvalidData);
    return false;
}
} // namespace

bool CPhoneLink::SendMessagePdu(const uint8_t* pdu, size_t count, long& reference)
{
    unsigned length = 0;
    if (!Line() || !CheckedTpduLength(pdu, count, length)) return false;
    char command[32];
    std::snprintf(command, sizeof command, "AT+CMGS=%u\r", length);
    // Sending gets the long time-out for the PDU step, whereas writing to storage in
    // WriteMessagePdu uses the ordinary one.
    return SendPdu(*m_channel, command, pdu, count, kAtLongTimeout, "+CMGS:", reference);
}

// "AT+CMSS=3\r" -> "+CMSS: 42".
bool CPhoneLink::SendStoredMessage(unsigned index, long& reference)
{
    char command[32];
    std::snprintf(command, sizeof command, "AT+CMSS=%u\r", index);
    std::string line;
    // Line() is tested first, so the channel is touched only when it passes.
    if (!Line() || !m_channel->SendAt(command, "OK", kAtLongTimeout) || !m_channel->NextResponseLine("+CMSS:", line))
        return false;
    reference = std::atol(line.c_str());
    return true;
}

// Status -1 leaves the status to the phone: "AT+CMGW=16\r", else "AT+CMGW=16,2\r".
bool CPhoneLink::WriteMessagePdu(const uint8_t* pdu, size_t count, int status, long& index)
{
    unsigned length = 0;
    if (!Line() || !CheckedTpduLength(pdu, count, length)) return false;
    char command[48];
    if (status == -1) std::snprintf(command, sizeof command, "AT+CMGW=%u\r", length);
    else std::snprintf(command, sizeof command, "AT+CMGW=%u,%u\r", length, static_cast<unsigned>(status));
    return SendPdu(*m_channel, command, pdu, count, kAtTimeout, "+CMGW:", index);
}
