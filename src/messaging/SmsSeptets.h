#pragma once
// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038 6.2.1), and the septet
// packing of 7-bit user data (septets laid from the least significant bit of each octet upward).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kGsmEscape = 0x1B;

// The character of a septet of the default alphabet (the escape septet gives U+00A0).
char32_t GsmSeptetToUnicode(uint8_t septet);
// The character of an extension septet (after the escape); 0 when the table has none there.
char32_t GsmExtensionToUnicode(uint8_t septet);

// Septets for one character: 1, 2 (the escape, then the extension septet) or 0 when the alphabet
// has no such character.
unsigned UnicodeToGsm(char32_t code, uint8_t septets[2]);

// Text of unpacked septets in the ANSI code page. An escape followed by a septet the extension table
// lacks shows that septet's default character; two escapes show a space; a lone final escape nothing.
std::string GsmSeptetsToAnsi(const uint8_t* septets, size_t count);

// Packs the septets starting at bit firstBit (0..7) of the first octet; the bits before it stay 0.
std::vector<uint8_t> PackSeptets(const std::vector<uint8_t>& septets, unsigned firstBit = 0);

// Unpacks up to count septets from the octets; fewer when the octets run out first.
std::vector<uint8_t> UnpackSeptets(const uint8_t* octets, size_t size, size_t count);
