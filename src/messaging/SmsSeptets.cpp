#include "messaging/SmsSeptets.h"

uint8_t CharToSeptet(char c)
{
    switch (c) {
    case '@': return 0x00;
    case '$': return 0x02;
    case '_': return 0x11;
    default: return static_cast<uint8_t>(c) & 0x7F;
    }
}

char SeptetToChar(uint8_t septet)
{
    switch (septet) {
    case 0x00: return '@';
    case 0x02: return '$';
    case 0x11: return '_';
    default: return static_cast<char>(septet & 0x7F);
    }
}

std::vector<uint8_t> PackSeptets(const std::vector<uint8_t>& septets, unsigned firstBit)
{
    firstBit &= 7;
    const size_t bits = firstBit + septets.size() * 7;
    std::vector<uint8_t> out((bits + 7) / 8, 0);
    size_t bit = firstBit;
    for (uint8_t s : septets) {
        const unsigned v = s & 0x7F;
        const size_t octet = bit / 8;
        const unsigned shift = bit % 8;
        out[octet] |= static_cast<uint8_t>(v << shift);
        if (shift > 1) out[octet + 1] |= static_cast<uint8_t>(v >> (8 - shift));
        bit += 7;
    }
    return out;
}

std::vector<uint8_t> UnpackSeptets(const uint8_t* octets, size_t size, size_t count)
{
    const size_t fit = size * 8 / 7;
    if (count > fit) count = fit;
    std::vector<uint8_t> out;
    out.reserve(count);
    size_t bit = 0;
    for (size_t i = 0; i < count; ++i, bit += 7) {
        const size_t octet = bit / 8;
        const unsigned shift = bit % 8;
        unsigned v = octets[octet] >> shift;
        if (shift > 1) v |= static_cast<unsigned>(octets[octet + 1]) << (8 - shift);
        out.push_back(static_cast<uint8_t>(v & 0x7F));
    }
    return out;
}
