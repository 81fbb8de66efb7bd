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

// Lines are cut as the reader cuts them: a CR ends a line, LF is nothing, a line takes units while
// they fit. A Latin word that does not fit moves whole to the next line when a break falls earlier
// on the line (after a space, or after a Chinese character); a space that does not fit stays at the
// end of its line; Chinese text breaks before any character that does not fit.
std::vector<uint32_t> BuildPageIndex(const uint16_t* units, size_t count)
{
    std::vector<uint32_t> index{0}; // P, filled in at the end
    uint32_t lines = 0;
    CLineCutter cutter;
    auto endLine = [&](size_t nextStart) {
        ++lines;
        if (lines % kPageLines == 0) index.push_back(static_cast<uint32_t>(nextStart));
    };
    for (size_t j = 0; j < count; ++j) {
        size_t nextStart = 0;
        if (cutter.Add(units[j], j, nextStart)) endLine(nextStart);
    }
    uint32_t pages = static_cast<uint32_t>(index.size() - 1);
    index.push_back(static_cast<uint32_t>(count));
    if (!cutter.LineEmpty() || lines % kPageLines != 0) ++pages;
    index[0] = pages;
    return index;
}

bool IsWordUnit(uint16_t unit) { return unit < 256 && unit != ' ' && unit != 10 && unit != 13; }

bool CLineCutter::Add(uint16_t unit, size_t at, size_t& nextStart)
{
    if (unit == 10) return false;
    if (unit == 13) {
        nextStart = at + 1;
        Reset();
        return true;
    }
    const int w = CharWidth(unit);
    bool ended = false;
    if (m_width + w > kLineWidth) {
        ended = true;
        if (unit == ' ') { // hangs at the end of the line
            nextStart = at + 1;
            Reset();
            return true;
        }
        if (IsWordUnit(unit) && IsWordUnit(m_previous) && m_hasBreak && m_widthSinceBreak + w <= kLineWidth) {
            nextStart = m_breakAt; // the word so far goes with this unit to the next line
            m_width = m_widthSinceBreak;
            m_hasBreak = false;
        } else {
            nextStart = at;
            m_width = 0;
            m_hasBreak = false;
        }
    }
    m_width += w;
    m_widthSinceBreak += w;
    m_previous = unit;
    m_empty = false;
    if (unit == ' ' || unit >= 256) { // a line may break after a space or a Chinese character
        m_hasBreak = true;
        m_breakAt = at + 1;
        m_widthSinceBreak = 0;
    }
    return ended;
}

void CLineCutter::Reset()
{
    m_width = m_widthSinceBreak = 0;
    m_previous = 0;
    m_hasBreak = false;
    m_empty = true;
}
