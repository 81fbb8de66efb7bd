#pragma once
// Reads an archive back for the tests: the central directory, each entry's local header and its
// inflated data, with every field kept as written.
#include <cstdint>
#include <string>
#include <vector>

struct ReadEntry {
    std::string name;
    uint16_t method = 0, localMethod = 0, versionMade = 0, versionNeeded = 0, flags = 0;
    uint32_t dosTime = 0, localDosTime = 0;
    uint32_t crc = 0, compressedSize = 0, size = 0, offset = 0;
    std::string data; // inflated
};

struct ReadArchive {
    bool ok = false;
    std::string error;
    uint16_t count = 0;
    uint32_t directorySize = 0, directoryOffset = 0;
    std::vector<ReadEntry> entries;
    const ReadEntry* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
};

ReadArchive ReadZip(const std::string& bytes);
// The page index "i" as numbers.
std::vector<uint32_t> IndexNumbers(const std::string& data);
// The text of the chunks "0", "1" ... joined, as code units.
std::vector<uint16_t> ChunkUnits(const ReadArchive& archive);
