#include "ebook/PageIndex.h"

namespace {
// Widths of the code units 32 to 127 (the phone's font).
constexpr uint8_t kAsciiWidths[96] = {
    3, 3, 6, 8, 7, 9, 8, 3, 4, 4, 9, 7, 3, 5, 3, 6,   // 0x20
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 6, 6, 6, 7,   // 0x30
    11, 7, 7, 7, 7, 7, 7, 7, 7, 3, 7, 7, 7, 10, 8, 7, // 0x40
    7, 8, 7, 7, 7, 7, 8, 11, 8, 7, 6, 4, 6, 4, 7, 6,  // 0x50
    3, 7, 7, 6, 7, 7, 5, 7, 7, 3, 4, 7, 3, 11, 7, 7,  // 0x60
    7, 7, 5, 6, 5, 7, 8, 11, 7, 7, 6, 5, 3, 5, 8, 14, // 0x70
};
} // namespace

int CharWidth(uint16_t unit)
{
    if (unit >= 256) return 14;
    if (unit >= 32 && unit < 128) return kAsciiWidths[unit - 32];
    return 6;
}

std::vector<uint32_t> BuildPageIndex(const uint16_t* units, size_t count)
{
    std::vector<uint32_t> index{0}; // P, filled in at the end
    uint32_t lines = 0;
    int width = 0;
    auto endLine = [&](size_t nextStart) {
        ++lines;
        width = 0;
        if (lines % kPageLines == 0) index.push_back(static_cast<uint32_t>(nextStart));
    };
    for (size_t j = 0; j < count; ++j) {
        const uint16_t u = units[j];
        if (u == 10) continue;
        if (u == 13) {
            endLine(j + 1);
            continue;
        }
        const int w = CharWidth(u);
        if (width + w > kLineWidth) endLine(j); // this unit starts the next line
        width += w;
    }
    uint32_t pages = static_cast<uint32_t>(index.size() - 1);
    index.push_back(static_cast<uint32_t>(count));
    if (width > 0 || lines % kPageLines != 0) ++pages;
    index[0] = pages;
    return index;
}
