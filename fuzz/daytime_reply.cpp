// The daytime server's reply comes from the network.
#include <cstddef>
#include <cstdint>

#include "phoneinfo/DaytimeReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DaytimeReply reply;
    if (ParseDaytimeReply(reinterpret_cast<const char*>(data), size, reply)) {
        // a parsed reply is a real date
        if (reply.universal.wMonth < 1 || reply.universal.wMonth > 12 || reply.universal.wDay < 1 ||
            reply.universal.wDay > 31 || reply.universal.wHour > 23 || reply.universal.wMinute > 59 ||
            reply.universal.wSecond > 59)
            __builtin_trap();
    }
    return 0;
}
