#pragma once
// The small ZIP writer of the e-book archive: entries are deflated straight into their final place
// in a paged region, then the central directory and the end record follow them.
//
//   ZipDirectory dir;                                   // the entries of one archive
//   offset += ZipAddFolder(dir, buffer, offset, "META-INF/", time);
//   offset += ZipAddFile(dir, buffer, offset, "0", units, 16384, time);
//   offset += ZipFinish(dir, buffer, offset);           // the archive is buffer[0, offset)
//
// Every function writes only inside the region's capacity and answers 0 when the entry does not fit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPagedBuffer;

struct ZipEntry {
    std::string name;
    uint32_t dosTime = 0; // date in the high 16 bits, time in the low 16 bits
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t offset = 0; // of the local header
    int isFile = 0;      // 1 a file, 0 a folder
};

// The entries written so far, in order (one archive's worth).
struct ZipDirectory {
    std::vector<ZipEntry> entries;
};

void ZipReset(ZipDirectory& dir);
// Local header of a stored entry with zero sizes and CRC, then the name; 0 when it does not fit.
size_t ZipAddFolder(ZipDirectory& dir, CPagedBuffer& buffer, size_t offset, const std::string& name, uint32_t dosTime);
// The data deflated into place behind its local header; 0 (nothing counts) when compression fails
// or the entry would pass the region's end.
size_t ZipAddFile(ZipDirectory& dir, CPagedBuffer& buffer, size_t offset, const std::string& name, const void* data,
                  size_t size, uint32_t dosTime);
// The central directory at offset and the end record; forgets the entries. 0 when they do not fit.
size_t ZipFinish(ZipDirectory& dir, CPagedBuffer& buffer, size_t offset);

// Raw deflate (no zlib header) at the default level; at most capacity bytes are written.
// Answers the compressed size, 0 on failure (including output that would not fit).
size_t DeflateRaw(uint8_t* destination, size_t capacity, const void* source, size_t size);

// DOS date and time; a year before 1980 gives 1980-01-01 00:00:00.
uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);
