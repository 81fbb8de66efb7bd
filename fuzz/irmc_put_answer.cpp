// The response a phone gives to an IrMC PUT: its LUID and change counter parameters.
#include <cstddef>
#include <cstdint>

#include "link/IrmcPutAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParseIrmcPutAnswer(data, size);
    return 0;
}
