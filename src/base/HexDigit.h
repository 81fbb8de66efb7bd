#pragma once
#include <cstdint>
#include <string>

// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends a byte as two upper-case hexadecimal digits.
inline void AppendHexByte(std::string& out, uint8_t b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
}
