#pragma once
// UCS2 user data and the ANSI code page, one character at a time: a character that has no
// counterpart becomes "?" (the code page's default character) instead of losing the whole text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One ANSI character as a UTF-16 code unit, with the number of ANSI bytes it took (1 or 2).
struct AnsiUcs2Char {
    uint16_t unit;
    uint8_t bytes;
};

// At most maxChars characters from the start of the text.
std::vector<AnsiUcs2Char> AnsiToUcs2(const std::string& text, size_t maxChars = SIZE_MAX);

// The text ends at the first zero code unit, as the code-page conversion reads it.
std::string Ucs2ToAnsi(const std::vector<uint16_t>& units);
