// The SMS-SUBMIT encoder on arbitrary text, part by part as the sending loop runs it: no part may
// pass the PDU buffer, and the parts never claim more text than there is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "messaging/SmsPdu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Three parts of the longest coding are enough to reach every path.
    const std::string text(reinterpret_cast<const char*>(data), size < 480 ? size : 480);
    const unsigned parts = CSmsPdu::CountParts(text);
    size_t pos = 0;
    for (unsigned j = 1; j <= parts; ++j) {
        CSmsPdu part;
        pos += part.EncodeSubmit("+8613800138000", text.substr(pos), j == 2, j == 3, static_cast<int>(j), parts, j);
        if (part.GetLength() > CSmsPdu::kMaxPdu || pos > text.size()) __builtin_trap();
    }
    return 0;
}
