#pragma once
// How the phone lays the book out: the width of each UTF-16 code unit in screen units, lines of at
// most kLineWidth units, kPageLines lines a page. The reader on the phone breaks lines the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kLineWidth = 126;
constexpr int kPageLines = 8;

int CharWidth(uint16_t unit);

// Cuts a text into lines, one unit at a time, from the start of a line.
class CLineCutter {
public:
    // True when a line ends at this unit; nextStart is then where the next line starts (this unit,
    // the unit after it, or the start of the word that moves down).
    bool Add(uint16_t unit, size_t at, size_t& nextStart);
    // Nothing on the current line yet.
    bool LineEmpty() const { return m_empty; }

private:
    void Reset();
    int m_width = 0;
    int m_widthSinceBreak = 0; // of the units after the last break opportunity
    uint16_t m_previous = 0;
    bool m_hasBreak = false;
    size_t m_breakAt = 0;
    bool m_empty = true;
};

// The page index "i": P, the code-unit index where each page after the first starts, then n.
// Page k (from 0) runs from 0 or list[k - 1] to list[k], where list is everything after P.
std::vector<uint32_t> BuildPageIndex(const uint16_t* units, size_t count);
