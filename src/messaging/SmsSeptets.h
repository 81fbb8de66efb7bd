#pragma once
// The 7-bit default alphabet as this program sends it: only "@", "$" and "_" move to their GSM
// positions, every other character keeps its code; and the septet packing of 7-bit user data
// (septets laid from the least significant bit of each octet upward).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

uint8_t CharToSeptet(char c);
char SeptetToChar(uint8_t septet);

// Packs the septets starting at bit firstBit (0..7) of the first octet; the bits before it stay 0.
std::vector<uint8_t> PackSeptets(const std::vector<uint8_t>& septets, unsigned firstBit = 0);

// Unpacks up to count septets from the octets; fewer when the octets run out first.
std::vector<uint8_t> UnpackSeptets(const uint8_t* octets, size_t size, size_t count);
