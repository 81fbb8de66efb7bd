// Both loads of the SMS PDU codec on arbitrary input, then what a page reads from a loaded message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "messaging/SmsPdu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<SmsHeaderElement> elements;
    CSmsPdu pdu;
    pdu.LoadOctets(data, size, 1, 0);
    pdu.ListHeaderElements(elements);
    (void)pdu.ToHex();

    pdu.LoadHex(std::string(reinterpret_cast<const char*>(data), size), 2, 5);
    pdu.ListHeaderElements(elements);
    return 0;
}
