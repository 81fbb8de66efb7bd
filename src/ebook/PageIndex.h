#pragma once
// How the phone lays the book out: the width of each UTF-16 code unit in screen units, lines of at
// most kLineWidth units, kPageLines lines a page. The reader on the phone breaks lines the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kLineWidth = 126;
constexpr int kPageLines = 8;

int CharWidth(uint16_t unit);

// The page index "i": P, the code-unit index where each page after the first starts, then n.
// Page k (from 0) runs from 0 or list[k - 1] to list[k], where list is everything after P.
std::vector<uint32_t> BuildPageIndex(const uint16_t* units, size_t count);
