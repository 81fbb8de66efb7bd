/*
 * Parses a ZIP archive held in a string: ReadZip takes the end record from the last 22 bytes,
 * walks the central directory, checks each entry's local header against its central entry, and
 * inflates the data with zlib. The first mismatch stops the walk, leaving ok false and a short
 * reason in error. IndexNumbers and ChunkUnits then decode the page index and the text chunks from
 * an archive already read.
 */
#include "ZipReading.h"

#include <zlib.h>

namespace {
// Little-endian, as every ZIP field is; the caller must keep at + 1 inside the string.
uint32_t U16(const std::string& b, size_t at)
{
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// Raw deflate (window bits -15, no zlib header) into a buffer of exactly the stated size; it
// succeeds only if the stream ends and fills that buffer, so a wrong size in the directory fails
// too.
bool Inflate(const std::string& packed, uint32_t size, std::string& out)
{
    out.assign(size, '\0');
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    s.avail_in = static_cast<uInt>(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = size;
    const int r = inflate(&s, Z_FINISH);
    const bool ok = r == Z_STREAM_END && s.total_out == size;
    inflateEnd(&s);
    return ok;
}
} // namespace

const ReadEntry* ReadArchive::Find(const std::string& name) const
{
    for (const ReadEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> ReadArchive::Names() const
{
    std::vector<std::string> names;
    for (const ReadEntry& e : entries) names.push_back(e.name);
    return names;
}

ReadArchive ReadZip(const std::string& b)
{
    ReadArchive a;
    // The end record must be the last 22 bytes, so an archive with a trailing comment is refused.
    if (b.size() < 22) return a.error = "short", a;
    const size_t end = b.size() - 22;
    if (U32(b, end) != 0x06054B50) return a.error = "no end record", a;
    a.count = static_cast<uint16_t>(U16(b, end + 10));
    a.directorySize = U32(b, end + 12);
    a.directoryOffset = U32(b, end + 16);
    // The entry count on this disk must equal the total, and the directory must end exactly where
    // the end record begins.
    if (U16(b, end + 8) != a.count || a.directoryOffset + a.directorySize != end) return a.error = "end record", a;
    size_t at = a.directoryOffset;
    for (unsigned k = 0; k < a.count; ++k) {
        if (at + 46 > end || U32(b, at) != 0x02014B50) return a.error = "central entry", a;
        ReadEntry e;
        e.versionMade = static_cast<uint16_t>(U16(b, at + 4));
        e.versionNeeded = static_cast<uint16_t>(U16(b, at + 6));
        e.flags = static_cast<uint16_t>(U16(b, at + 8));
        e.method = static_cast<uint16_t>(U16(b, at + 10));
        e.dosTime = U16(b, at + 12) | (U16(b, at + 14) << 16);
        e.crc = U32(b, at + 16);
        e.compressedSize = U32(b, at + 20);
        e.size = U32(b, at + 24);
        const uint32_t n = U16(b, at + 28);
        e.offset = U32(b, at + 42);
        e.name = b.substr(at + 46, n);
        // Steps past only the fixed 46 bytes and the name, so a central entry is expected to carry
        // no extra field or comment.
        at += 46 + n;
        const size_t l = e.offset;
        if (l + 30 > b.size() || U32(b, l) != 0x04034B50) return a.error = "local header of " + e.name, a;
        e.localMethod = static_cast<uint16_t>(U16(b, l + 8));
        e.localDosTime = U16(b, l + 10) | (U16(b, l + 12) << 16);
        if (U32(b, l + 14) != e.crc || U32(b, l + 18) != e.compressedSize || U32(b, l + 22) != e.size ||
            U16(b, l + 26) != n || b.compare(l + 30, n, e.name) != 0)
            return a.error = "local header differs for " + e.name, a;
        // An entry with no compressed bytes, such as a folder, keeps empty data and is not
        // inflated.
        if (e.compressedSize > 0 && !Inflate(b.substr(l + 30 + n, e.compressedSize), e.size, e.data))
            return a.error = "inflate " + e.name, a;
        a.entries.push_back(std::move(e));
    }
    a.ok = true;
    return a;
}

std::vector<uint32_t> IndexNumbers(const std::string& data)
{
    std::vector<uint32_t> v;
    // Four bytes per number, little-endian; a trailing partial number is dropped.
    for (size_t i = 0; i + 4 <= data.size(); i += 4) v.push_back(U32(data, i));
    return v;
}

std::vector<uint16_t> ChunkUnits(const ReadArchive& archive)
{
    std::vector<uint16_t> units;
    // Chunks are looked up as 0, 1, 2 and so on, and the first missing name ends the text, so a
    // gap hides every later chunk.
    for (unsigned k = 0;; ++k) {
        const ReadEntry* e = archive.Find(std::to_string(k));
        if (!e) return units;
        for (size_t i = 0; i + 1 < e->data.size(); i += 2) units.push_back(static_cast<uint16_t>(U16(e->data, i)));
    }
}
