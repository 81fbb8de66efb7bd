#pragma once
// Message text between the ANSI code page (GB18030) and Unicode, one character at a time where it
// must: a character that has no counterpart becomes "?" instead of losing the whole text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One ANSI character: its Unicode code point and the ANSI bytes it took (1, 2 or 4).
struct AnsiChar {
    char32_t code;
    uint8_t bytes;
};

std::vector<AnsiChar> SplitAnsi(const std::string& text);

// UTF-16 code units a character takes in UCS2 user data: two (a surrogate pair) beyond the basic plane.
inline unsigned Ucs2Units(char32_t code) { return code > 0xFFFF ? 2u : 1u; }
void AppendUtf16(std::vector<uint16_t>& units, char32_t code);

std::string UnicodeToAnsi(const std::u32string& text);

// The text ends at the first zero code unit, as the code-page conversion reads it. A surrogate
// without its partner becomes "?".
std::string Ucs2ToAnsi(const std::vector<uint16_t>& units);
