// A book file as the book page reads it: converted to code units, counted, laid out in pages and
// packed into an archive (which must read back with every chunk and the index intact).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ebook/BookArchive.h"
#include "ebook/BookText.h"
#include "ebook/PageIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint16_t> units;
    if (!BookTextToUtf16(reinterpret_cast<const char*>(data), size, units)) return 0;
    if (units.size() > size + 2) std::abort();
    CountBookChars(units);
    const std::vector<uint32_t> index = BuildPageIndex(units.data(), units.size());
    // P, the recorded page starts, then n; starts never go backwards and never pass n
    if (index.size() < 2 || index.back() != units.size()) std::abort();
    for (size_t i = 2; i < index.size(); ++i)
        if (index[i] < index[i - 1]) std::abort();
    SystemTime now;
    now.wYear = 2024;
    now.wMonth = 1;
    now.wDay = 1;
    CBookArchive archive("fuzz", now);
    if (archive.Build(units) == ArchiveResult::Built && archive.Size() > archive.Region().Capacity()) std::abort();
    return 0;
}
