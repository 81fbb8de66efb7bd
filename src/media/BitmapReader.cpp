/*
 * Decodes an uncompressed Windows bitmap held in memory into top-down red, green, blue triples.
 * TakeLe pulls little-endian fields from a COctetReader. ReadHeaders checks the "BM" signature and
 * reads the 14-byte file header and the 40-byte core of the information header. ReadBitmap then
 * reads the colour table of a palette picture, moves to the pixel offset, takes all rows as one
 * span and converts them. Every read goes through the reader, and any failed read makes the result
 * false.
 */
#include "media/BitmapReader.h"

#include <new>

#include "base/OctetReader.h"

namespace {
// Reads bytes bytes as an unsigned little-endian number, last byte first: 36 C0 00 00 becomes
// 0x0000C036. When the reader cannot supply them the result is false and value is left untouched.
bool TakeLe(COctetReader& reader, int bytes, uint32_t& value)
{
    const uint8_t* span = nullptr;
    if (!reader.TakeSpan(static_cast<size_t>(bytes), span)) return false;
    value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | span[i];
    return true;
}

struct InfoHeader {
    uint32_t size = 0, width = 0, height = 0, planes = 0, bits = 0, compression = 0, imageSize = 0, xRes = 0,
             yRes = 0, used = 0, important = 0;
};

// The bitmap file header and information header, e.g. "BM" 36 C0 00 00 | 00 00 00 00 | 36 00 00 00 |
// 28 00 00 00 | 80 00 00 00 | 80 00 00 00 | 01 00 | 18 00 | 00 00 00 00 ...
bool ReadHeaders(COctetReader& reader, uint32_t& dataOffset, InfoHeader& info)
{
    uint32_t type = 0, fileSize = 0, reserved = 0;
    if (!TakeLe(reader, 2, type) || type != 0x4D42) return false; // "BM"
    if (!TakeLe(reader, 4, fileSize) || !TakeLe(reader, 4, reserved) || !TakeLe(reader, 4, dataOffset)) return false;
    // Headers shorter than the 40-byte core are refused, and longer ones are skipped past after
    // the core fields; a 124-byte header leaves 84 bytes to skip.
    if (!TakeLe(reader, 4, info.size) || info.size < 40) return false;
    if (!TakeLe(reader, 4, info.width) || !TakeLe(reader, 4, info.height) || !TakeLe(reader, 2, info.planes) ||
        !TakeLe(reader, 2, info.bits) || !TakeLe(reader, 4, info.compression) || !TakeLe(reader, 4, info.imageSize) ||
        !TakeLe(reader, 4, info.xRes) || !TakeLe(reader, 4, info.yRes) || !TakeLe(reader, 4, info.used) ||
        !TakeLe(reader, 4, info.important))
        return false;
    // Later header versions carry more fields before the colour table.
    return reader.Skip(info.size - 40);
}
} // namespace

bool ReadBitmap(const uint8_t* data, size_t size, RgbPicture& picture)
{
    if (!data) return false;
    COctetReader reader(data, size);
    uint32_t dataOffset = 0;
    InfoHeader info;
    if (!ReadHeaders(reader, dataOffset, info) || info.compression != 0) return false;
    const int32_t width = static_cast<int32_t>(info.width);
    const int32_t signedHeight = static_cast<int32_t>(info.height);
    // INT32_MIN is refused because its negation does not fit in int32_t. A negative height marks
    // top-down rows.
    if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN) return false;
    const bool topDown = signedHeight < 0;
    const uint32_t height = static_cast<uint32_t>(topDown ? -signedHeight : signedHeight);
    const uint32_t bits = info.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;

    uint8_t table[256][3] = {};
    uint32_t colours = 0;
    if (bits != 24) {
        // A zero colours-used field means the full table for the depth: 2, 16 or 256 entries. A
        // larger declared count is refused because the table holds 256.
        colours = info.used ? info.used : (1u << bits);
        if (colours > 256) return false;
        for (uint32_t i = 0; i < colours; ++i) {
            const uint8_t* entry = nullptr;
            if (!reader.TakeSpan(4, entry)) return false;
            // File entries are blue, green, red, reserved, and they are stored here as red, green,
            // blue.
            table[i][0] = entry[2];
            table[i][1] = entry[1];
            table[i][2] = entry[0];
        }
    }
    // An offset that points back into the headers or the table is refused; otherwise any gap up to
    // it is skipped.
    if (dataOffset < reader.Position() || !reader.Skip(dataOffset - reader.Position())) return false;

    // Rows are padded to whole 32-bit words. Width 100 at 24 bits gives (2400 + 31) / 32 × 4 = 300
    // bytes, and width 10 at 1 bit gives 4.
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    // Compare before allocating: a short file claiming a huge picture fails here.
    if (stride * height > reader.Remaining()) return false;
    const uint8_t* rows = nullptr;
    if (!reader.TakeSpan(static_cast<size_t>(stride * height), rows)) return false;
    try {
        // The buffer starts all zero, which is the black left for out-of-table palette indices. A
        // failed allocation returns false before width and height are set.
        picture.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    picture.width = width;
    picture.height = static_cast<int>(height);

    for (uint32_t y = 0; y < height; ++y) {
        // Output row y comes from file row y in a top-down file and from row height − 1 − y in a
        // bottom-up one.
        const uint8_t* row = rows + stride * (topDown ? y : height - 1 - y);
        uint8_t* out = picture.pixels.data() + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            if (bits == 24) {
                out[0] = row[x * 3 + 2];
                out[1] = row[x * 3 + 1];
                out[2] = row[x * 3];
                continue;
            }
            // Palette pixels: the most significant bits of each byte come first.
            const uint64_t bit = static_cast<uint64_t>(x) * bits;
            const uint8_t byte = row[bit / 8];
            // At 4 bits, x = 3 gives bit 12, byte 1 and shift 0, which is the low nibble; at 1
            // bit, x = 0 takes bit 7.
            const uint32_t shift = 8 - bits - static_cast<uint32_t>(bit % 8);
            const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
            if (index >= colours) continue; // black
            out[0] = table[index][0];
            out[1] = table[index][1];
            out[2] = table[index][2];
        }
    }
    return true;
}
