/*
 * Builds the media files the simulated phone starts with and writes them into its file system. The
 * pictures are diagonal colour gradients compressed in memory with libjpeg, and the MIDI files are
 * assembled byte by byte. There are also an iMelody text and a theme file. SeedMedia makes the
 * four folders first, then writes each file with a fixed timestamp. The two generators keep no
 * state and return the whole file as a byte string.
 */
#include <cstdio>
#include <jpeglib.h>
#include <vector>

#include "sim/PhoneState.h"
#include "sim/SeedParts.h"

namespace sim {

std::string MakeGradientJpeg(int width, int height, unsigned rgbFrom, unsigned rgbTo)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg's memory destination allocates and grows buffer itself and fills in buffer and size
    // only when compression finishes, so the copy below must follow jpeg_finish_compress and the
    // free must follow the copy.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 80, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            // t grows along the diagonal from 0 at the top-left pixel and stays under 255: at 128
            // x 160 the bottom-right pixel gets (127 + 159) * 255 / 288 = 253.
            const int t = (x + y) * 255 / (width + height);
            for (int c = 0; c < 3; ++c) {
                const int from = (rgbFrom >> (16 - 8 * c)) & 0xFF, to = (rgbTo >> (16 - 8 * c)) & 0xFF;
                // Red going from 0xFF to 0x30 at t = 128 gives 255 + (-207 * 128) / 255 = 255 -
                // 103 = 152.
                row[static_cast<size_t>(x) * 3 + c] = static_cast<unsigned char>(from + (to - from) * t / 255);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

std::string MakeMidi(const std::string& notes, int tempoBpm)
{
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string track;
    // Microseconds per quarter note for the set-tempo event, so tempoBpm must be above zero; 140
    // beats per minute gives 428571, written below as three big-endian bytes.
    const uint32_t usPerQuarter = 60000000u / static_cast<uint32_t>(tempoBpm);
    track += std::string("\x00\xFF\x51\x03", 4);
    track += static_cast<char>(usPerQuarter >> 16);
    track += static_cast<char>(usPerQuarter >> 8);
    track += static_cast<char>(usPerQuarter);
    for (char note : notes) {
        track += std::string("\x00\x90", 2) + note + '\x64';    // note on
        track += std::string("\x60\x80", 2) + note + '\x40';    // a quarter later (96 ticks): off
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    // The header says format 0, one track and 0x60 = 96 ticks per quarter note, which is why the
    // 0x60 delta before each note-off makes every note a quarter; the MTrk length counts the track
    // bytes only.
    return std::string("MThd") + be32(6) + std::string("\x00\x00\x00\x01\x00\x60", 6) + "MTrk" +
           be32(static_cast<uint32_t>(track.size())) + track;
}

void SeedMedia(PhoneState& state)
{
    PhoneFileSystem& fs = state.Files();
    for (const char* folder : {"Pictures", "Sounds", "Themes", "Videos"}) fs.MakeFolder(folder);
    fs.WriteFile("Pictures/sunset.jpg", MakeGradientJpeg(128, 160, 0xFF8030, 0x302060), 1765000000);
    fs.WriteFile("Pictures/海滩.jpg", MakeGradientJpeg(128, 128, 0x40A0FF, 0xF0E0A0), 1765100000);
    fs.WriteFile("Pictures/wallpaper.jpg", MakeGradientJpeg(101, 80, 0x108020, 0xE0FFE0), 1765200000);
    fs.WriteFile("Sounds/morning.imy", "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:Morning\r\n"
                                       "BEAT:120\r\nMELODY:c2d2e2f2g1g1a2a2a2a2g1\r\nEND:IMELODY\r\n",
                 1765000000);
    fs.WriteFile("Sounds/铃声.mid", MakeMidi("\x3C\x40\x43\x48\x43\x40\x3C", 140), 1765050000);
    fs.WriteFile("Sounds/alarm.mid", MakeMidi("\x48\x48\x48\x4F\x4F\x4F", 180), 1765060000);
    fs.WriteFile("Themes/Default.thm", std::string("T610 theme placeholder\n"), 1765000000);
}

} // namespace sim
