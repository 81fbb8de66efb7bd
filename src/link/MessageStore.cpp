// Message storage: selection, fill level, service centre, listing and deleting.
#include <cstdlib>
#include <string>

#include "link/AtAnswers.h"
#include "link/PhoneLink.h"

namespace {
const char* StorageName(int storage)
{
    switch (storage) {
    case kStoragePhone: return "ME";
    case kStorageSim: return "SM";
    default: return nullptr;
    }
}
} // namespace

// "AT+CPMS=\"SM\",\"SM\"\r": reading and writing storage both the chosen one.
bool CPhoneLink::SelectMessageStorage(int storage)
{
    const char* name = StorageName(storage);
    return name && Line() && m_channel->SendAtFormat("AT+CPMS=\"%s\",\"%s\"\r", "OK", name, name);
}

// "AT+CPMS?\r" -> "+CPMS: \"ME\",5,100,\"ME\",5,100".
bool CPhoneLink::GetMessageStorageUse(int& used, int& total)
{
    std::string line;
    uint32_t u = 0, t = 0;
    if (!Line() || !m_channel->SendAt("AT+CPMS?\r", "OK", kAtTimeout) ||
        !m_channel->NextResponseLine("+CPMS:", line) || !Parsed(ParseStorageUse(line, u, t)))
        return false;
    used = static_cast<int>(u);
    total = static_cast<int>(t);
    return true;
}

// "AT+CSCA?\r" -> "+CSCA: \"+8613800100500\",145".
bool CPhoneLink::GetServiceCentre(std::string& number)
{
    number.clear();
    std::string line;
    return Line() && m_channel->SendAt("AT+CSCA?\r", "OK", kAtTimeout) &&
           m_channel->NextResponseLine("+CSCA:", line) && Parsed(ParseServiceCentre(line, number));
}

// "AT+CMGL=4\r": the whole listing stays in the response buffer for NextListedMessage. A full
// memory of long messages outgrows the buffer every other answer fits, so this one may grow it.
bool CPhoneLink::ListMessages(unsigned status)
{
    const std::string command = "AT+CMGL=" + std::to_string(status) + "\r";
    return Line() && m_channel->SendAt(command.c_str(), "OK", kAtTimeout, kListingBufferLimit);
}

// "+CMGL: 1,1,,24\r\n07915892...\r\n": index and status, then the PDU line.
bool CPhoneLink::NextListedMessage(unsigned& index, unsigned& status, std::string& pdu)
{
    std::string line;
    uint32_t i = 0, s = 0;
    if (!Line() || !m_channel->NextResponseLine("+CMGL:", line) || !Parsed(ParseUnsignedPair(line, i, s))) return false;
    index = i;
    status = s;
    return m_channel->NextResponseLine(nullptr, pdu);
}

bool CPhoneLink::DeleteMessage(unsigned index)
{
    return Line() && m_channel->SendAtFormat("AT+CMGD=%u\r", "OK", index);
}
