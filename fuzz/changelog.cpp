// The change log and change counter texts a phone answers, as the sync engine reads them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "link/ChangeLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ChangeLogInfo info;
    std::vector<ChangeEntry> entries;
    ParseChangeLog(text, info, &entries);
    ParseChangeLog(text, info, nullptr);
    ParseChangeCounter(text);
    return 0;
}
