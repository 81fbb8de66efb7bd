/*
 * Writes a ZIP archive in place in a CPagedBuffer. Each ZipAdd call writes a local header and name
 * at the caller's offset, plus the raw-deflated data for a file, and records the entry in the
 * ZipDirectory. ZipFinish then writes one central record for each recorded entry, followed by the
 * end record, and empties the directory. Callers advance the offset by each return value, and a 0
 * return means that step failed. Folders are stored with zero sizes and CRC, while files carry the
 * zlib crc32 of their uncompressed bytes.
 */
#include "ebook/ZipWriter.h"

#include <algorithm>
#include <zlib.h>

#include "base/PagedBuffer.h"

namespace {
constexpr uint32_t kLocalSignature = 0x04034B50;   // "PK\3\4"
constexpr uint32_t kCentralSignature = 0x02014B50; // "PK\1\2"
constexpr uint32_t kEndSignature = 0x06054B50;     // "PK\5\6"
// Fixed parts of the three records; the variable part is only the name, since no extra field or
// comment is ever written.
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr uint16_t kVersion = 10;
constexpr uint16_t kMethodDeflate = 8;

// Little-endian fields into a small header array.
class HeaderBytes {
public:
    // Fields are written from the start of the caller's array, which must be sized for the record;
    // Size() reports the bytes written so far.
    explicit HeaderBytes(uint8_t* bytes) : m_bytes(bytes) {}
    HeaderBytes& U16(uint32_t v)
    {
        m_bytes[m_at++] = static_cast<uint8_t>(v);
        m_bytes[m_at++] = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    // Low half first, so U32(0x04034B50) lays down 50 4B 03 04.
    HeaderBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    size_t Size() const { return m_at; }

private:
    uint8_t* m_bytes;
    size_t m_at = 0;
};

// The folder is stored (method 0) in its local header as in the directory: a deflate method with no
// deflate data fails in unzip and other readers that trust the local header.
// A local header, e.g. for "i" deflated from 8 to 10 bytes:
//   50 4B 03 04 | 0A 00 | 00 00 | 08 00 | time | date | crc | 0A 00 00 00 | 08 00 00 00 | 01 00 | 00 00
bool WriteLocalHeader(CPagedBuffer& buffer, size_t offset, const ZipEntry& e)
{
    uint8_t h[kLocalHeaderSize];
    HeaderBytes(h)
        .U32(kLocalSignature)
        .U16(kVersion)
        .U16(0)
        .U16(e.isFile ? kMethodDeflate : 0)
        .U16(e.dosTime & 0xFFFF)
        .U16(e.dosTime >> 16)
        .U32(e.crc)
        .U32(e.compressedSize)
        .U32(e.size)
        .U16(static_cast<uint32_t>(e.name.size()))
        .U16(0);
    // False when either the header or the name cannot be written into the region.
    return buffer.Write(offset, h, sizeof h) && buffer.Write(offset + sizeof h, e.name.data(), e.name.size());
}

bool Remember(ZipDirectory& dir, ZipEntry entry, size_t offset)
{
    // The format holds the local-header offset in 32 bits, so an entry beyond that is refused
    // before it is recorded.
    if (offset > UINT32_MAX) return false;
    entry.offset = static_cast<uint32_t>(offset);
    dir.entries.push_back(std::move(entry));
    return true;
}
} // namespace

void ZipReset(ZipDirectory& dir) { dir.entries.clear(); }

size_t ZipAddFolder(ZipDirectory& dir, CPagedBuffer& buffer, size_t offset, const std::string& name, uint32_t dosTime)
{
    // The name length has a 16-bit field.
    if (name.size() > 0xFFFF) return 0;
    ZipEntry e;
    e.name = name;
    e.dosTime = dosTime;
    e.isFile = 0;
    if (!WriteLocalHeader(buffer, offset, e) || !Remember(dir, e, offset)) return 0;
    return kLocalHeaderSize + name.size();
}

size_t ZipAddFile(ZipDirectory& dir, CPagedBuffer& buffer, size_t offset, const std::string& name, const void* data,
                  size_t size, uint32_t dosTime)
{
    const size_t n = name.size();
    if (n > 0xFFFF || size > UINT32_MAX) return 0;
    const size_t dataAt = offset + kLocalHeaderSize + n;
    // The data must begin inside the region, or there is no room for even one deflated byte.
    if (dataAt >= buffer.Capacity()) return 0;
    // Room for the worst case deflate can give, but never past the region's end.
    const size_t capacity = std::min(buffer.Capacity() - dataAt, 2 * size + 24);
    // Only the span deflate may use is committed, and a failed commit fails the entry.
    if (!buffer.Commit(dataAt + capacity)) return 0;
    // The data is deflated before the header is written, so that the header can carry the real
    // compressed size.
    const size_t packed = DeflateRaw(buffer.Data() + dataAt, capacity, data, size);
    if (packed == 0) return 0;
    ZipEntry e;
    e.name = name;
    e.dosTime = dosTime;
    // The CRC covers the uncompressed bytes, starting from crc32's initial value 0.
    e.crc = static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
    e.compressedSize = static_cast<uint32_t>(packed);
    e.size = static_cast<uint32_t>(size);
    e.isFile = 1;
    if (!WriteLocalHeader(buffer, offset, e) || !Remember(dir, e, offset)) return 0;
    return kLocalHeaderSize + n + packed;
}

size_t ZipFinish(ZipDirectory& dir, CPagedBuffer& buffer, size_t offset)
{
    size_t written = 0;
    // The central directory offset must fit the end record's 32-bit field; if it does not, no
    // record is written and the answer is 0.
    bool ok = offset <= UINT32_MAX;
    for (const ZipEntry& e : dir.entries) {
        if (!ok) break;
        uint8_t h[kCentralHeaderSize];
        HeaderBytes(h)
            .U32(kCentralSignature)
            .U16(kVersion)
            .U16(kVersion)
            .U16(0)
            .U16(e.isFile ? kMethodDeflate : 0)
            .U16(e.dosTime & 0xFFFF)
            .U16(e.dosTime >> 16)
            .U32(e.crc)
            .U32(e.compressedSize)
            .U32(e.size)
            .U16(static_cast<uint32_t>(e.name.size()))
            .U16(0)  // extra field
            .U16(0)  // comment
            .U16(0)  // disk
            .U16(0)  // internal attributes
            .U32(0)  // external attributes
            .U32(e.offset);
        ok = buffer.Write(offset + written, h, sizeof h) &&
             buffer.Write(offset + written + sizeof h, e.name.data(), e.name.size());
        written += sizeof h + e.name.size();
    }
    // The count is masked to the end record's 16-bit fields, which hold the entries on this disk
    // and in total.
    const uint32_t count = static_cast<uint32_t>(dir.entries.size()) & 0xFFFF;
    uint8_t end[kEndRecordSize];
    HeaderBytes(end)
        .U32(kEndSignature)
        .U16(0)
        .U16(0)
        .U16(count)
        .U16(count)
        .U32(static_cast<uint32_t>(written))
        .U32(static_cast<uint32_t>(offset))
        .U16(0);
    ok = ok && buffer.Write(offset + written, end, sizeof end);
    // The directory is emptied whether or not the writes succeeded, so the next archive starts
    // with no entries.
    ZipReset(dir);
    return ok ? written + kEndRecordSize : 0;
}

size_t DeflateRaw(uint8_t* destination, size_t capacity, const void* source, size_t size)
{
    // zlib's avail_in and avail_out are 32-bit counts.
    if (size > UINT32_MAX || capacity > UINT32_MAX) return 0;
    z_stream s{};
    s.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
    s.avail_in = static_cast<uInt>(size);
    s.next_out = destination;
    s.avail_out = static_cast<uInt>(capacity);
    // Window bits of -15 give raw deflate with a 32 KB window and no zlib header or trailer, as
    // ZIP method 8 expects; 9 is the memory level.
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    // A single Z_FINISH call is made, so output that outgrows capacity never reaches Z_STREAM_END
    // and gives 0.
    const int result = deflate(&s, Z_FINISH);
    const size_t produced = s.total_out;
    deflateEnd(&s);
    return result == Z_STREAM_END ? produced : 0;
}

uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The date stores the year minus 1980, so earlier years cannot be encoded.
    if (year < 1980) {
        year = 1980;
        month = 1;
        day = 1;
        hour = minute = second = 0;
    }
    // Seconds are halved to fit 5 bits; e.g. 13:45:31 gives 15 | 45<<5 | 13<<11 = 0x6DAF.
    const uint32_t time = static_cast<uint32_t>((second / 2) | (minute << 5) | (hour << 11));
    // The day takes bits 0–4, the month bits 5–8, and the years since 1980 bits 9–15.
    const uint32_t date = static_cast<uint32_t>(day | (month << 5) | ((year - 1980) << 9));
    return (date << 16) | (time & 0xFFFF);
}
