/*
 * Builds MIDI and BMP files byte by byte in memory for the media tests. Two local helpers append
 * an integer low byte first for the BMP fields or high byte first for the MIDI chunk fields.
 * MakeMidi writes an MThd header and a single track of note-on and note-off pairs. MakeBitmap
 * writes a 14-byte file header, a 40-byte info header, an optional palette and rows padded to four
 * bytes.
 */
#include "MediaSamples.h"

namespace {
// Low byte first: 54 in four bytes gives 36 00 00 00.
void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
// High byte first: 6 in four bytes gives 00 00 00 06.
void PutBe(std::string& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::string MakeMidi(int notes, int ticksPerNote)
{
    // MThd, format 0, one track, 96 ticks a quarter note (120 beats a minute: 0.5 s a quarter).
    std::string track;
    for (int i = 0; i < notes; ++i) {
        // Pitches step 60, 62, ... 70 and repeat every six notes.
        const char note = static_cast<char>(60 + (i * 2) % 12);
        track += std::string("\x00\x90", 2) + note + '\x64';
        // the delta time as a variable-length number
        const int ticks = ticksPerNote;
        // Two bytes of the variable-length form cover ticks up to 16383; for example, 200 gives
        // 0x81 then 0x48.
        if (ticks >= 128) track += static_cast<char>(0x80 | (ticks >> 7));
        track += static_cast<char>(ticks & 0x7F);
        track += std::string("\x80", 1) + note + '\x40';
    }
    // End-of-track meta event, required at the end of every track.
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string midi = "MThd";
    PutBe(midi, 6, 4);
    PutBe(midi, 0, 2);
    PutBe(midi, 1, 2);
    PutBe(midi, 96, 2);
    midi += "MTrk";
    PutBe(midi, static_cast<uint32_t>(track.size()), 4);
    return midi + track;
}

std::string MakeBitmap(const BitmapSpec& spec)
{
    // A 24-bit file carries no palette, even when spec.palette is filled.
    const uint32_t colours = spec.bits == 24 ? 0 : static_cast<uint32_t>(spec.palette.size());
    // Rows are padded to whole 32-bit words: width 64 at 24 bits gives 192 bytes, and width 4 at 1
    // bit gives 4.
    const uint32_t stride = (static_cast<uint32_t>(spec.width) * spec.bits + 31) / 32 * 4;
    // The 14 + 40 header bytes, plus 4 bytes for each palette entry.
    const uint32_t offset = 54 + colours * 4;
    std::string out = "BM";
    PutLe(out, offset + stride * spec.height, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(spec.width), 4);
    // A negative height marks a top-down file.
    PutLe(out, static_cast<uint32_t>(spec.topDown ? -spec.height : spec.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(spec.bits), 2);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, colours, 4);
    PutLe(out, 0, 4);
    for (uint32_t c : spec.palette) {
        if (spec.bits == 24) break;
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>((c >> 16) & 0xFF);
        out += '\0';
    }
    for (int row = 0; row < spec.height; ++row) {
        // A bottom-up file stores the last image row first.
        const int y = spec.topDown ? row : spec.height - 1 - row;
        std::string line(stride, '\0');
        for (int x = 0; x < spec.width; ++x) {
            const uint32_t v = spec.pixel(x, y);
            if (spec.bits == 24) {
                line[x * 3] = static_cast<char>(v & 0xFF);
                line[x * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
                line[x * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
            } else {
                const int bit = x * spec.bits;
                // Indices are packed from the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
                // 0 into the same byte.
                const int shift = 8 - spec.bits - bit % 8;
                line[bit / 8] = static_cast<char>(static_cast<uint8_t>(line[bit / 8]) | (v << shift));
            }
        }
        out += line;
    }
    return out;
}
