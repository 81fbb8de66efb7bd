// Phone names turned into local names: whatever the phone lists, the local name is one plain
// component within the file systems' limit, and a run never hands out one name twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filemanager/TransferNames.h"
#include "host/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string local = SafeLocalName(name);
    if (local.empty()) return 0;
    if (local == "." || local == ".." || local.find('/') != std::string::npos || local.find('\0') != std::string::npos)
        std::abort();
    for (unsigned char c : local)
        if (c < 0x20 || c == 0x7F) std::abort();
    const std::string utf8 = GbkToUtf8(local);
    if (utf8.empty() || utf8.size() > kMaxLocalNameBytes) std::abort();
    CUniqueNames names;
    const std::string first = names.Claim("/d", local);
    const std::string second = names.Claim("/d", local);
    if (first == second || second.find('/') != std::string::npos) std::abort();
    IsSinglePhoneName(name);
    return 0;
}
