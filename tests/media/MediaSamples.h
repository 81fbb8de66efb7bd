#pragma once
// Small media files for the tests, made in code: MIDI tunes and bitmaps of every depth.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A little MIDI file: format 0, one track of notes.
std::string MakeMidi(int notes, int ticksPerNote);

// A bitmap file of the given depth: pixel (x, y) from colour(x, y) (24 bits) or index(x, y) with the
// palette (1, 4 and 8 bits); rows bottom-up unless topDown.
struct BitmapSpec {
    int bits = 24;
    int width = 0, height = 0;
    bool topDown = false;
    std::vector<uint32_t> palette;                 // 0xRRGGBB
    std::function<uint32_t(int, int)> pixel;       // colour (24 bits) or palette index
};
std::string MakeBitmap(const BitmapSpec& spec);

