#pragma once
#include <cstdint>
#include <string>

// Writes a baseline JPEG file. pixels: height rows of width × 3 bytes, red, green, blue, top row
// first. colour 0 writes one grey component (0.299 R + 0.587 G + 0.114 B). False on any failure; a
// file already begun stays on disk as far as it was written.
bool WriteJpegFile(const std::string& path, const uint8_t* pixels, int width, int height, int colour,
                   int quality);
