#pragma once
// Reads an uncompressed Windows bitmap (1, 4, 8 or 24 bits a pixel) from bytes of outside origin.
#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // height rows of width × 3 bytes: red, green, blue, top row first
};

// "BM", the 14-byte file header, an information header of at least 40 bytes, the colour table of a
// palette picture, then the rows: bottom-up, or top-down when the height is negative, each padded
// to four bytes. False for anything else (compressed, 16 or 32 bits, short, sizes that the file
// cannot hold); nothing is read past size. A palette index beyond the table is black.
bool ReadBitmap(const uint8_t* data, size_t size, RgbPicture& picture);
