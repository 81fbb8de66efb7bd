// A book file as the book page reads it: converted to code units, counted and laid out in pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
    return 0;
}
